#include "classlib/Classes.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "classlib/Parser.h"
#include "classlib/TypInfo.h"

// ---------------------------------------------------------------------------
// TObject

const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo Info("TObject", nullptr);
  return Info;
}

std::string TObject::ClassName() const { return ClassInfo().Name(); }

bool TObject::InheritsFrom(const TClassInfo& Class) const { return ClassInfo().InheritsFrom(Class); }

void TObject::Free(TObject* Object) {
  if (!Object) return;
  Object->BeforeDestruction();
  delete Object;
}

// ---------------------------------------------------------------------------
// TPersistent

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TPersistent>("TPersistent", TObject::StaticClassInfo());
  return Info;
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
  std::string Source = ClassName();
  if (!Dest) throw EConvertError("Cannot assign a " + Source + " to a nil");
  throw EConvertError("Cannot assign a " + Source + " to a " + Dest->ClassName());
}

// ---------------------------------------------------------------------------
// TComponent

namespace {
// Drops Item from a list that holds it at most once. Lists of owned
// components and of free notifications mostly lose what was added last, so
// the search starts at the back.
void EraseOnce(std::vector<TComponent*>& List, const TComponent* Item) {
  auto It = std::find(List.rbegin(), List.rend(), Item);
  if (It != List.rend()) List.erase(std::next(It).base());
}

// Names are ASCII identifiers (SetName sees to it), so folding ASCII
// letters is the whole of their case-insensitive match; the locale's tolower
// is a call per character, and look-ups are the heart of reading.
char FoldCase(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C; }
}  // namespace

size_t TComponent::TNameHash::operator()(std::string_view Name) const {
  uint64_t Hash = 14695981039346656037ull;  // FNV-1a
  for (char C : Name) {
    Hash ^= static_cast<unsigned char>(FoldCase(C));
    Hash *= 1099511628211ull;
  }
  return static_cast<size_t>(Hash);
}

bool TComponent::TNameEqual::SameName(std::string_view X, std::string_view Y) {
  if (X.size() != Y.size()) return false;
  for (size_t I = 0; I < X.size(); ++I)
    if (FoldCase(X[I]) != FoldCase(Y[I])) return false;
  return true;
}

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TComponent>("TComponent", TPersistent::StaticClassInfo())
                                     .Property("Name", &TComponent::GetName, &TComponent::SetName)
                                     .Stored(false)
                                     .Property("Tag", &TComponent::GetTag, &TComponent::SetTag)
                                     .Default(0);
  return Info;
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  SendFreeNotifications();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  Destroying();
  // Told while the whole object still exists: a listener may still ask it
  // things (a hook unsubclassing a window asks whether the window exists),
  // which the descendants' destructors would no longer allow.
  SendFreeNotifications();
}

void TComponent::SendFreeNotifications() {
  // Each side unlinks the other before the listener hears of it.
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    EraseOnce(Other->FFreeNotifies, this);
    Other->Notification(this, opRemove);
  }
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* C : FComponents) C->Destroying();
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(ListIndexError(Index));
  return FComponents[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  if (FNamesAmbiguous) {
    for (TComponent* C : FComponents)
      if (SameText(C->FName, AName)) return C;
    return nullptr;
  }
  auto It = FNameIndex.find(std::string_view(AName));
  return It == FNameIndex.end() ? nullptr : *It;
}

void TComponent::IndexName(TComponent* AComponent) {
  if (!AComponent->FName.empty() && !FNameIndex.insert(AComponent).second) FNamesAmbiguous = true;
}

// Runs while the component still has the name it was indexed under.
void TComponent::UnindexName(TComponent* AComponent) {
  if (AComponent->FName.empty()) return;
  auto It = FNameIndex.find(AComponent);
  if (It != FNameIndex.end() && *It == AComponent) FNameIndex.erase(It);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  ValidateRename(AComponent, std::string(), AComponent->FName);
  Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  if (AComponent->FHearsSiblingRemovals) FRemovalListeners.push_back(AComponent);
  AComponent->FOwner = this;
  IndexName(AComponent);
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->FOwner = nullptr;
  EraseOnce(FComponents, AComponent);
  if (AComponent->FHearsSiblingRemovals) EraseOnce(FRemovalListeners, AComponent);
  UnindexName(AComponent);
}

void TComponent::SetHearsSiblingRemovals(bool Value) {
  if (Value == FHearsSiblingRemovals) return;
  FHearsSiblingRemovals = Value;
  if (!FOwner) return;
  if (Value)
    FOwner->FRemovalListeners.push_back(this);
  else
    EraseOnce(FOwner->FRemovalListeners, this);
}

void TComponent::RemoveComponents(const std::vector<TComponent*>& Which) {
  // A sorted list to look the leaving ones up in: a tree of thousands of
  // items may leave at once, and one block is quicker to make, search and
  // free than a node for each.
  std::vector<TComponent*> Leaving;
  for (TComponent* C : Which)
    if (C && C->FOwner == this) Leaving.push_back(C);
  if (Leaving.empty()) return;
  std::sort(Leaving.begin(), Leaving.end());
  Leaving.erase(std::unique(Leaving.begin(), Leaving.end()), Leaving.end());
  auto Find = [&](TComponent* C) { return std::lower_bound(Leaving.begin(), Leaving.end(), C); };
  auto IsLeaving = [&](TComponent* C) {
    auto At = Find(C);
    return At != Leaving.end() && *At == C;
  };
  for (TComponent* C : Leaving) C->Destroying();
  std::erase_if(FComponents, IsLeaving);
  std::erase_if(FRemovalListeners, IsLeaving);
  for (TComponent* C : Leaving) {
    UnindexName(C);
    C->FOwner = nullptr;
  }
  // Each once, the last listed first.
  std::vector<bool> Told(Leaving.size());
  for (auto It = Which.rbegin(); It != Which.rend(); ++It) {
    auto At = Find(*It);
    if (At == Leaving.end() || *At != *It) continue;
    auto Index = static_cast<size_t>(At - Leaving.begin());
    if (Told[Index]) continue;
    Told[Index] = true;
    Notification(*It, opRemove);
  }
}

void TComponent::DestroyComponents() {
  // Last created goes first; unlink before freeing so the child does not
  // call back into an owner that is half destroyed.
  while (!FComponents.empty()) {
    TComponent* Instance = FComponents.back();
    Remove(Instance);
    TObject::Free(Instance);
  }
}

void TComponent::SetName(const std::string& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  // The name is what a form description writes for the component and for
  // every reference to it; a reserved word there would make the text
  // unreadable.
  if (IsReservedFormWord(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name: form descriptions reserve the word");
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  std::string Name = NewName;
  if (FOwner) FOwner->UnindexName(this);
  FName.swap(Name);
  if (FOwner) FOwner->IndexName(this);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
  if (!AComponent || NewName.empty() || SameText(CurName, NewName)) return;
  if (TComponent* Existing = FindComponent(NewName); Existing && Existing != AComponent)
    throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* C : FComponents) C->SetDesigning(Value);
}

bool TComponent::LinkedForFreeNotification(const TComponent* AComponent) const {
  // Each side lists the other, so the shorter list tells: one component
  // that many are linked with (a form, the reader's tracker) would otherwise
  // be searched through on every link, unlink and free.
  bool Mine = FFreeNotifies.size() <= AComponent->FFreeNotifies.size();
  const auto& Shorter = Mine ? FFreeNotifies : AComponent->FFreeNotifies;
  return std::find(Shorter.begin(), Shorter.end(), Mine ? AComponent : this) != Shorter.end();
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this || LinkedForFreeNotification(AComponent)) return;
  FFreeNotifies.push_back(AComponent);
  AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent || !LinkedForFreeNotification(AComponent)) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) { EraseOnce(FFreeNotifies, AComponent); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation != opRemove) return;
  if (AComponent) RemoveFreeNotification(AComponent);
  // Pass the news down so owned components can drop references too. Only
  // a removal: an insertion passed down would tell every component of a
  // form about every one created after it, which makes reading a large
  // form quadratic, and nothing needs to hear of a new sibling. By index:
  // a listener may free components, and with them change the list.
  for (size_t I = 0; I < FRemovalListeners.size(); ++I)
    if (TComponent* C = FRemovalListeners[I]; C != AComponent) C->Notification(AComponent, Operation);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Components with a parent are written by that parent instead.
  if (Root != this) return;
  for (TComponent* C : FComponents)
    if (!C->HasParent()) Proc(C);
}
