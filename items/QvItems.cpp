#include "items/QvItems.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "classlib/CharacterCase.h"
#include "classlib/ComponentWatch.h"
#include "classlib/TypInfo.h"
#include "classlib/Utf8Text.h"
#include "forms/QvCommonConst.h"

TQvItemPlatform ItemPlatform;

namespace {

// Never freed: items may still be going away while the program's globals
// are torn down.
std::unordered_map<uint64_t, TQvCustomItem*>& LiveItems() {
  static auto* Items = new std::unordered_map<uint64_t, TQvCustomItem*>;
  return *Items;
}
uint64_t LastSerial = 0;

std::unique_ptr<std::vector<TQvItemContainerRec>>& ContainerList() {
  static std::unique_ptr<std::vector<TQvItemContainerRec>> List;
  return List;
}

TQvCustomItem* RootOf(TQvCustomItem* Item) {
  while (Item->GetParent()) Item = Item->GetParent();
  return Item;
}

// Whether following the parent components up from Start comes back to an
// item already passed. A root item reports its ParentComponent for its
// children, so one set to an item below it would send whoever walks up
// (a designer, a writer) round for ever. Only items are followed: a
// container's own parents are not part of the tree.
bool ParentComponentsLoop(const TQvCustomItem* Start) {
  std::unordered_set<const TComponent*> Passed;
  const TComponent* Current = Start;
  while (auto* Item = dynamic_cast<const TQvCustomItem*>(Current)) {
    if (!Passed.insert(Item).second) return true;
    Current = Item->GetParentComponent();
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// TQvCustomItemActionLink

const TClassInfo& TQvCustomItemActionLink::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TQvCustomItemActionLink>("TQvCustomItemActionLink", TActionLink::StaticClassInfo());
  return Info;
}

TQvCustomItemActionLink::TQvCustomItemActionLink(TObject* AClient) { AssignClient(AClient); }

void TQvCustomItemActionLink::AssignClient(TObject* AClient) { FClient = As<TQvCustomItem>(AClient); }

const TCustomAction* TQvCustomItemActionLink::CustomAction() const {
  return dynamic_cast<const TCustomAction*>(GetAction());
}

bool TQvCustomItemActionLink::IsOnExecuteLinked() const {
  return TActionLink::IsOnExecuteLinked() && GetAction() && FClient &&
         FClient->GetOnClick().SameHandler(GetAction()->GetOnExecute());
}

bool TQvCustomItemActionLink::IsCaptionLinked() const {
  return TActionLink::IsCaptionLinked() && FClient && FClient->GetCaption() == CustomAction()->GetCaption();
}

bool TQvCustomItemActionLink::IsCheckedLinked() const {
  return TActionLink::IsCheckedLinked() && FClient && FClient->GetChecked() == CustomAction()->GetChecked();
}

bool TQvCustomItemActionLink::IsEnabledLinked() const {
  return TActionLink::IsEnabledLinked() && FClient && FClient->GetEnabled() == CustomAction()->GetEnabled();
}

bool TQvCustomItemActionLink::IsHelpContextLinked() const {
  return TActionLink::IsHelpContextLinked() && FClient && FClient->GetHelpContext() == CustomAction()->GetHelpContext();
}

bool TQvCustomItemActionLink::IsHintLinked() const {
  return TActionLink::IsHintLinked() && FClient && FClient->GetHint() == CustomAction()->GetHint();
}

bool TQvCustomItemActionLink::IsImageIndexLinked() const {
  return TActionLink::IsImageIndexLinked() && FClient && FClient->GetImageIndex() == CustomAction()->GetImageIndex();
}

bool TQvCustomItemActionLink::IsShortCutLinked() const {
  return TActionLink::IsShortCutLinked() && FClient && FClient->GetShortCut() == CustomAction()->GetShortCut();
}

bool TQvCustomItemActionLink::IsVisibleLinked() const {
  return TActionLink::IsVisibleLinked() && FClient && FClient->GetVisible() == CustomAction()->GetVisible();
}

// The action calls these before it stores the new value, so "linked" still
// compares with the value the action had: an item that showed it follows.
void TQvCustomItemActionLink::SetOnExecute(const TNotifyEvent& Value) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(Value);
}

void TQvCustomItemActionLink::SetCaption(const std::string& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TQvCustomItemActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetChecked(Value);
}

void TQvCustomItemActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TQvCustomItemActionLink::SetHelpContext(THelpContext Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}

void TQvCustomItemActionLink::SetHint(const std::string& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}

void TQvCustomItemActionLink::SetImageIndex(int32_t Value) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}

void TQvCustomItemActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FClient->SetShortCut(Value);
}

void TQvCustomItemActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// ---------------------------------------------------------------------------
// TQvCustomItem: construction, the child list and look-ups

const TClassInfo& TQvCustomItem::StaticClassInfo() {
  using T = TQvCustomItem;
  static const TClassInfo Info =
      TClassBuilder<T>("TQvCustomItem", TComponent::StaticClassInfo())
          .Property("Action", &T::GetAction, &T::SetAction)
          .Property("Count", &T::Count, nullptr)
          .Stored(false)
          .Property("HelpContext", &T::GetHelpContext, &T::SetHelpContext)
          .Default(TActionDefaults::HelpContext)
          .Stored(&T::IsHelpContextStored)
          .Property("Hint", &T::GetHint, &T::SetHint)
          .Stored(&T::IsHintStored)
          .Property("Parent", &T::GetParent, nullptr)
          .Stored(false)
          .Property("ParentComponent", &T::GetParentComponentField, &T::SetParentComponentField)
          .Property("PopupBlend", &T::GetPopupBlend, &T::SetPopupBlend)
          .Property("PopupBlendValue", &T::GetPopupBlendValue, &T::SetPopupBlendValue)
          .Property("Checked", &T::GetChecked, &T::SetChecked)
          .Default(TActionDefaults::Checked)
          .Stored(&T::IsCheckedStored)
          .Property("Enabled", &T::GetEnabled, &T::SetEnabled)
          .Default(TActionDefaults::Enabled)
          .Stored(&T::IsEnabledStored)
          .Property("Caption", &T::GetCaption, &T::SetCaption)
          .Stored(&T::IsCaptionStored)
          .Property("ImageIndex", &T::GetImageIndex, &T::SetImageIndex)
          .Default(TActionDefaults::ImageIndex)
          .Stored(&T::IsImageIndexStored)
          .Property("Images", &T::GetImages, &T::SetImages)
          .Property("ShortCut", &T::GetShortCut, &T::SetShortCut)
          .Default(TActionDefaults::ShortCut)
          .Stored(&T::IsShortCutStored)
          .TextValues(ShortCutTexts)
          .Property("Visible", &T::GetVisible, &T::SetVisible)
          .Default(TActionDefaults::Visible)
          .Stored(&T::IsVisibleStored)
          .Property("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Stored(&T::IsOnClickStored);
  return Info;
}

void RegisterQvItemClasses() { RegisterClasses({&TQvCustomItem::StaticClassInfo()}); }

TQvCustomItem::TQvCustomItem(TComponent* AOwner) : TComponent(AOwner) {
  FSerial = ++LastSerial;
  LiveItems().emplace(FSerial, this);
  // Everything an item refers to tells it through a free notification; a
  // form of thousands of items would otherwise tell each of them of each
  // one freed.
  SetHearsSiblingRemovals(false);
}

TQvCustomItem::~TQvCustomItem() {
  LiveItems().erase(FSerial);
  DestroyChildren();
  if (FParent) FParent->Remove(this);
  FActionLink.reset();
}

// As though each child were freed in turn, the last first, and freed its own
// children the same way: every item is told of its going (its free
// notifications) before the items below it go, and is destroyed after them.
// But a tree thousands of levels deep must not take a nested destructor call
// per level, so the walk keeps its own path instead.
void TQvCustomItem::DestroyChildren() {
  if (Count() == 0) return;
  // Many items below leave their owners first, each owner's at once: one by
  // one, an owner finds each in its list from the end, which is quick where
  // they were made top down (read from a description) but not where a tree
  // was made from the bottom up. A few go the ordinary way; a whole pass
  // over the owner's list would cost more.
  std::vector<TQvCustomItem*> Below;
  ForEachItemInTree(this, [&](TQvCustomItem* Item) {
    if (Item != this && Item->Owner()) Below.push_back(Item);
  });
  constexpr size_t ManyItems = 64;
  if (Below.size() >= ManyItems) {
    std::vector<std::pair<TComponent*, std::vector<TComponent*>>> ByOwner;
    for (TQvCustomItem* Item : Below) {
      TComponent* ItemOwner = Item->Owner();
      auto It =
          std::find_if(ByOwner.begin(), ByOwner.end(), [&](const auto& Entry) { return Entry.first == ItemOwner; });
      if (It == ByOwner.end()) It = ByOwner.insert(ByOwner.end(), {ItemOwner, {}});
      It->second.push_back(Item);
    }
    for (auto& [ItemOwner, Items] : ByOwner) ItemOwner->RemoveComponents(Items);
  }
  std::vector<TQvCustomItem*> Path{this};
  while (!Path.empty()) {
    TQvCustomItem* Current = Path.back();
    if (Current->Count() > 0) {
      TQvCustomItem* Child = Current->FItems.Last();
      LiveItems().erase(Child->FSerial);
      Child->BeforeDestruction();
      Path.push_back(Child);
      continue;
    }
    Path.pop_back();
    // Without children now, so its destructor frees nothing more; it leaves
    // its parent's list, from the end.
    if (Current != this) delete Current;
  }
}

TQvCustomItem* FindLiveItem(uint64_t Serial) {
  auto It = LiveItems().find(Serial);
  return It == LiveItems().end() ? nullptr : It->second;
}

bool TQvCustomItem::IsAncestorOf(const TQvCustomItem* Item) const {
  for (const TQvCustomItem* Above = Item ? Item->FParent : nullptr; Above; Above = Above->FParent)
    if (Above == this) return true;
  return false;
}

void TQvCustomItem::Insert(int Index, TQvCustomItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EQvItemError(SItemAlreadyInserted);
  if (Item == this || Item->IsAncestorOf(this)) throw EQvItemError(SItemInsideItself);
  FItems.Insert(Index, Item);
  Item->FParent = this;
  if (ParentComponentsLoop(Item)) {
    FItems.Delete(Index);
    Item->FParent = nullptr;
    throw EQvItemError(SItemInsideItself);
  }
}

void TQvCustomItem::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FItems.Items(Index)->FParent = nullptr;
  FItems.Delete(Index);
}

void TQvCustomItem::Remove(TQvCustomItem* Item) {
  // Children are destroyed last first: searched from the end, a parent of
  // many loses each at once.
  int Index = FItems.LastIndexOf(Item);
  if (Index >= 0) Delete(Index);
}

TCustomImageList* TQvCustomItem::GetImageList() const {
  if (FImages) return FImages;
  const TQvCustomItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  return Root->FImages;
}

namespace {
// Whether an ampersand in Caption comes before the character Upper (already
// upper-cased). Each ampersand counts, an escaped one too, as the caption's
// text is looked through character by character.
bool MarksAccelerator(std::string_view Caption, char32_t Upper) {
  for (size_t Pos = 0; Pos < Caption.size();) {
    const bool Ampersand = Caption[Pos] == '&';
    ++Pos;
    if (!Ampersand || Pos >= Caption.size()) continue;
    size_t Next = Pos;
    if (CharacterUpperCase(ReadCharacter(Caption, Next)) == Upper) return true;
  }
  return false;
}
}  // namespace

TQvCustomItem* TQvCustomItem::FindAccelItem(char32_t Key) const {
  const char32_t Upper = CharacterUpperCase(Key);
  for (TQvCustomItem* Child : FItems)
    if (MarksAccelerator(Child->FCaption, Upper)) return Child;
  return nullptr;
}

TQvCustomItem* TQvCustomItem::FindAccelItem(char Key) const {
  return FindAccelItem(Windows1252Character(static_cast<unsigned char>(Key)));
}

void TQvCustomItem::DispatchShortCut(uint16_t Key, TShiftState Shift) {
  // Key is a virtual-key code as a key message brings it: letters are
  // upper case already, and the codes of lower-case letters are those of
  // the number pad and of F1 to F11 (F5 is 't'), so nothing is upper-cased.
  TShortCut Wanted = ShortCut(Key, Shift);
  // A key beyond one byte makes no shortcut; items without one must not
  // match it.
  if (Wanted == 0) return;
  // Without a click handler a click runs at once, and its handler may
  // change or free items: each level's children are taken down by serial
  // number before any of them is clicked, and each is found again by it.
  // The walk keeps its own path rather than recursing: a tree may be
  // thousands of levels deep.
  auto ChildSerials = [](const TQvCustomItem* Item) {
    std::vector<uint64_t> Serials;
    for (TQvCustomItem* Child : Item->FItems) Serials.push_back(Child->FSerial);
    return Serials;
  };
  struct TLevel {
    std::vector<uint64_t> Children;
    size_t Next;
  };
  std::vector<TLevel> Path;
  Path.push_back({ChildSerials(this), 0});
  while (!Path.empty()) {
    if (Path.back().Next == Path.back().Children.size()) {
      Path.pop_back();
      continue;
    }
    const uint64_t Serial = Path.back().Children[Path.back().Next++];
    TQvCustomItem* Child = FindLiveItem(Serial);
    if (Child && Child->FShortCut == Wanted) Child->Click();
    // A match's own children are searched as well.
    Child = FindLiveItem(Serial);
    if (Child) Path.push_back({ChildSerials(Child), 0});
  }
}

// ---------------------------------------------------------------------------
// Setters

void TQvCustomItem::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TQvCustomItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Changed();
}

void TQvCustomItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed();
}

void TQvCustomItem::SetImageIndex(int32_t Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed();
}

void TQvCustomItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TQvCustomItem::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  Changed();
}

void TQvCustomItem::SetParentComponentField(TComponent* Value) {
  if (Value == FParentComponent) return;
  TComponent* Old = FParentComponent;
  FParentComponent = Value;
  // Every child reports Value as its parent component, so one child shows
  // where the walk up leads.
  if (Count() > 0 && ParentComponentsLoop(Items(0))) {
    FParentComponent = Old;
    throw EQvItemError(SItemInsideItself);
  }
  if (Value) Value->FreeNotification(this);
}

// The popup settings go down the whole subtree, parents before children.
void TQvCustomItem::ApplyPopupSettings(const TQvPopupSettings& Value) {
  ForEachItemInTree(this, [&Value](TQvCustomItem* Item) { Item->FPopup = Value; });
}

void TQvCustomItem::SetAnimatePending(bool Value) {
  ForEachItemInTree(this, [Value](TQvCustomItem* Item) { Item->FAnimatePending = Value; });
}

void TQvCustomItem::SetAnimateOnce(bool Value) {
  ForEachItemInTree(this, [Value](TQvCustomItem* Item) { Item->FAnimateOnce = Value; });
}

void TQvCustomItem::SetSysForm(TQvCustomForm* Value) {
  ForEachItemInTree(this, [Value](TQvCustomItem* Item) { Item->FSysForm = Value; });
}

// ---------------------------------------------------------------------------
// Virtual operations and the click

void TQvCustomItem::Changed() {
  // The handler may free this item.
  const uint64_t Serial = FSerial;
  FOnChange(this);
  if (!FindLiveItem(Serial)) return;
  TQvCustomItem* Root = RootOf(this);
  if (Root != this) Root->FOnChange(this);
}

void TQvCustomItem::MeasureItem(TQvBitmap* Bitmap, TQvItemView* View, int32_t& Width, int32_t& Height) {
  if (ItemPlatform.MeasureItem) ItemPlatform.MeasureItem(*this, Bitmap, View, Width, Height);
}

void TQvCustomItem::DrawItem(TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected, bool Hot) {
  if (ItemPlatform.DrawItem) ItemPlatform.DrawItem(*this, Bitmap, View, R, Selected, Hot);
}

void TQvCustomItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

void TQvCustomItem::Click() {
  if (IsSeparator() || Count() > 0 || !FEnabled) return;
  if (ItemPlatform.PostClick) {
    ItemPlatform.PostClick(FSerial);
    return;
  }
  ExecuteClick();
}

void TQvCustomItem::Popup(TQvItemView* View, int32_t X, int32_t Y, const TRect& R) {
  if (ItemPlatform.Popup) ItemPlatform.Popup(*this, View, X, Y, R);
}

void TQvCustomItem::ExecuteClick() {
  TBasicAction* Action = GetAction();
  if (FOnClick && Action && !FOnClick.SameHandler(Action->GetOnExecute())) {
    FOnClick(this);
  } else if (!ComponentState().Contains(csDesigning) && FActionLink) {
    FActionLink->Execute();
  } else if (FOnClick) {
    FOnClick(this);
  }
}

// ---------------------------------------------------------------------------
// The action

TBasicAction* TQvCustomItem::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

void TQvCustomItem::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  const bool CheckDefaults = Value->ComponentState().Contains(csLoading);
  // What the item shows of the action it had is not its own: an action
  // still being read would let it stand as if it were (and the writer
  // would store it as the item's).
  if (CheckDefaults && FActionLink && FActionLink->GetAction() != Value && !ForgetLinkedValues()) return;
  if (!FActionLink) FActionLink.reset(New<TQvCustomItemActionLink>(this));
  FActionLink->SetAction(Value);
  FActionLink->SetOnChange([this](TObject* Sender) { DoActionChange(Sender); });
  Value->FreeNotification(this);
  // An action still being read may get its values later; the item's own
  // survive until Loaded copies the action's over the defaults.
  ActionChange(Value, CheckDefaults);
}

bool TQvCustomItem::ForgetLinkedValues() {
  const TQvCustomItemActionLink& Link = *FActionLink;
  const bool Caption = Link.IsCaptionLinked(), Checked = Link.IsCheckedLinked(), Enabled = Link.IsEnabledLinked(),
             HelpContext = Link.IsHelpContextLinked(), Hint = Link.IsHintLinked(),
             ImageIndex = Link.IsImageIndexLinked(), ShortCut = Link.IsShortCutLinked(),
             Visible = Link.IsVisibleLinked(), OnClick = Link.IsOnExecuteLinked();
  if (HelpContext) FHelpContext = 0;
  if (Hint) FHint.clear();
  if (ShortCut) FShortCut = 0;
  if (OnClick) FOnClick = nullptr;
  // The setters tell of a change, whose handler may free this item.
  const uint64_t Serial = FSerial;
  if (Caption) SetCaption(std::string());
  if (!FindLiveItem(Serial)) return false;
  if (Checked) SetChecked(false);
  if (!FindLiveItem(Serial)) return false;
  if (Enabled) SetEnabled(true);
  if (!FindLiveItem(Serial)) return false;
  if (ImageIndex) SetImageIndex(-1);
  if (!FindLiveItem(Serial)) return false;
  if (Visible) SetVisible(true);
  return FindLiveItem(Serial) != nullptr;
}

void TQvCustomItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* Action = dynamic_cast<TCustomAction*>(Sender);
  if (!Action || Sender != GetAction()) return;
  // The setters that tell of a change run OnChange, which may free this
  // item (or the action): nothing is touched after that.
  const uint64_t Serial = FSerial;
  TComponentWatch ActionWatch(Action);
  auto Gone = [&] { return !FindLiveItem(Serial) || !ActionWatch.Alive(); };
  if (!CheckDefaults || FCaption.empty()) SetCaption(Action->GetCaption());
  if (Gone()) return;
  if (!CheckDefaults || !FChecked) SetChecked(Action->GetChecked());
  if (Gone()) return;
  if (!CheckDefaults || FEnabled) SetEnabled(Action->GetEnabled());
  if (Gone()) return;
  if (!CheckDefaults || FHelpContext == 0) SetHelpContext(Action->GetHelpContext());
  if (!CheckDefaults || FHint.empty()) SetHint(Action->GetHint());
  if (!CheckDefaults || FImageIndex == -1) SetImageIndex(Action->GetImageIndex());
  if (Gone()) return;
  if (!CheckDefaults || FShortCut == 0) SetShortCut(Action->GetShortCut());
  if (!CheckDefaults || FVisible) SetVisible(Action->GetVisible());
  if (Gone()) return;
  if (!CheckDefaults || !FOnClick) SetOnClick(Action->GetOnExecute());
}

void TQvCustomItem::DoActionChange(TObject* Sender) {
  if (Sender == GetAction()) ActionChange(Sender, false);
}

bool TQvCustomItem::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TQvCustomItem::IsCheckedStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }
bool TQvCustomItem::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TQvCustomItem::IsHelpContextStored() const { return !FActionLink || !FActionLink->IsHelpContextLinked(); }
bool TQvCustomItem::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TQvCustomItem::IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
bool TQvCustomItem::IsShortCutStored() const { return !FActionLink || !FActionLink->IsShortCutLinked(); }
bool TQvCustomItem::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TQvCustomItem::IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

// ---------------------------------------------------------------------------
// Streaming and notifications

void TQvCustomItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TQvCustomItem* Child : FItems) Proc(Child);
}

TComponent* TQvCustomItem::GetParentComponent() const {
  if (!FParent) return nullptr;
  if (FParent->FParentComponent) return FParent->FParentComponent;
  return FParent;
}

void TQvCustomItem::SetParentComponent(TComponent* Value) {
  if (FParent) FParent->Remove(this);
  if (!Value) return;
  if (auto* Item = dynamic_cast<TQvCustomItem*>(Value)) {
    Item->Add(this);
    return;
  }
  // The last registered container class that Value is one of takes it.
  if (const auto* Containers = ItemContainers())
    for (auto It = Containers->rbegin(); It != Containers->rend(); ++It)
      if (Value->InheritsFrom(*It->ContainerClass)) {
        It->AddItem(Value, this);
        return;
      }
}

void TQvCustomItem::Loaded() {
  inherited::Loaded();
  if (TBasicAction* Action = GetAction()) ActionChange(Action, true);
}

void TQvCustomItem::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  if (AComponent == FParentComponent) FParentComponent = nullptr;
  if (AComponent == GetAction()) SetAction(nullptr);
  // Last: clearing the images tells of a change, whose handler may free
  // this item.
  if (AComponent == FImages) SetImages(nullptr);
}

// ---------------------------------------------------------------------------
// Measuring

void MeasureItemSize(const TQvCustomItem& Item, bool MenuBarMode,
                     const std::function<int32_t(const std::string&)>& TextWidth, int32_t& Width, int32_t& Height,
                     int32_t Dpi) {
  const int32_t Minimum = QvScaleToDpi(20, Dpi);
  Width = std::max(Width, Minimum);
  Height = std::max(Height, Minimum);
  if (!TextWidth) return;
  if (MenuBarMode) {
    Width = CheckedAdd(TextWidth(Item.GetCaption()), QvScaleToDpi(12, Dpi));
    if (Item.GetKind() != TQvItemKind::ikNormal) Width = Height;
    return;
  }
  Width = CheckedAdd(TextWidth(Item.GetCaption()), QvScaleToDpi(22 + 20 + 16, Dpi));
  if (Item.GetShortCut() != 0) Width = CheckedAdd(Width, TextWidth(ShortCutToText(Item.GetShortCut())));
  if (Item.IsSeparator()) Height = QvScaleToDpi(15, Dpi);
}

// ---------------------------------------------------------------------------
// Item containers

void RegisterItemContainer(const TClassInfo& AClass, TQvAddItemProc AddItem, TQvGetItemClassProc GetItemClass) {
  auto& List = ContainerList();
  if (!List) List = std::make_unique<std::vector<TQvItemContainerRec>>();
  for (TQvItemContainerRec& Rec : *List)
    if (Rec.ContainerClass == &AClass) {
      ++Rec.RefCount;
      Rec.AddItem = AddItem;
      Rec.GetItemClass = GetItemClass;
      return;
    }
  List->push_back(TQvItemContainerRec{&AClass, AddItem, GetItemClass, 1});
}

void UnregisterItemContainer(const TClassInfo& AClass) {
  auto& List = ContainerList();
  if (!List) return;
  for (auto It = List->begin(); It != List->end(); ++It)
    if (It->ContainerClass == &AClass) {
      if (--It->RefCount == 0) List->erase(It);
      break;
    }
  if (List->empty()) List.reset();
}

const std::vector<TQvItemContainerRec>* ItemContainers() { return ContainerList().get(); }
