/*
 * Keeps actions, their links and their lists pointing at each other consistently, and carries
 * property changes from an action to its links. A link's FAction and the action's FClients always
 * change together, through RegisterChanges, UnRegisterChanges or the action's destructor. A
 * property setter compares, tells the links, and stores the value only if the action outlived the
 * telling. List membership is likewise kept on both sides by SetActionList, which the destructors
 * of action and list both depend on.
 */
#include "classlib/Actions.h"

#include <algorithm>

#include "classlib/TypInfo.h"

// ---------------------------------------------------------------------------
// TBasicActionLink

const TClassInfo& TBasicActionLink::StaticClassInfo() {
  // Built on the first call, which also builds the parent's information, so classes can be asked
  // in whatever order.
  static const TClassInfo Info = TClassBuilder<TBasicActionLink>("TBasicActionLink", TObject::StaticClassInfo());
  return Info;
}

TBasicActionLink::~TBasicActionLink() {
  // Without this the action would keep a pointer to a destroyed link and call it at the next
  // change.
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  // This also clears FAction, so a null Value leaves the link without an action. RegisterChanges
  // sets the field again for a new one.
  if (FAction) FAction->UnRegisterChanges(this);
  if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute() { return FAction && FAction->Execute(); }

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() { FOnChange(FAction); }

// ---------------------------------------------------------------------------
// TBasicAction

const TClassInfo& TBasicAction::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TBasicAction>("TBasicAction", TComponent::StaticClassInfo());
  return Info;
}

// FAction is cleared directly because UnRegisterChanges would erase from FClients in the middle of
// the walk.
TBasicAction::~TBasicAction() {
  // Clients that asked to be told have let go already (free notification);
  // the links of any others are left without an action.
  for (TBasicActionLink* Link : FClients) Link->FAction = nullptr;
  FClients.clear();
}

bool TBasicAction::Execute() {
  if (!FOnExecute) return false;
  FOnExecute(this);
  // True means that a handler ran, not that it succeeded. No member is read after the handler
  // returns.
  return true;
}

bool TBasicAction::Update() {
  if (!FOnUpdate) return false;
  FOnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // The action's own event comes last and is skipped when a link's client has freed the action.
  if (ForEachLink([](TBasicActionLink* Link) { Link->Change(); })) FOnChange(this);
}

bool TBasicAction::IsRegistered(const TBasicActionLink* Link) const {
  // Compares addresses without following them, so ForEachLink can ask about a link from its copied
  // list that has since been destroyed.
  return std::find(FClients.begin(), FClients.end(), Link) != FClients.end();
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  // A link already in the list is not added twice, so it hears of each change once.
  if (!Value || IsRegistered(Value)) return;
  // Must come before FAction is overwritten: the field is the only way back to the old action,
  // whose list would otherwise keep the link.
  if (Value->FAction) Value->FAction->UnRegisterChanges(Value);
  Value->FAction = this;
  FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  auto It = std::find(FClients.begin(), FClients.end(), Value);
  // A link that is not in this list keeps its FAction, which may name another action.
  if (It == FClients.end()) return;
  FClients.erase(It);
  Value->FAction = nullptr;
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
  // The same handler with different data counts as a change.
  if (Value.SameHandler(FOnExecute) && Value.Data() == FOnExecute.Data()) return;
  if (ForEachLink([&](TBasicActionLink* Link) { Link->SetOnExecute(Value); })) FOnExecute = Value;
}

// ---------------------------------------------------------------------------
// TActionLink

const TClassInfo& TActionLink::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TActionLink>("TActionLink", TBasicActionLink::StaticClassInfo());
  return Info;
}

// The cast also gives null when there is no action, so an unattached link reports its properties
// as not linked.
bool TActionLink::ActionIsCustom() const { return dynamic_cast<TCustomAction*>(GetAction()) != nullptr; }
bool TActionLink::IsCaptionLinked() const { return ActionIsCustom(); }
bool TActionLink::IsCheckedLinked() const { return ActionIsCustom(); }
bool TActionLink::IsEnabledLinked() const { return ActionIsCustom(); }
bool TActionLink::IsHelpContextLinked() const { return ActionIsCustom(); }
bool TActionLink::IsHintLinked() const { return ActionIsCustom(); }
bool TActionLink::IsImageIndexLinked() const { return ActionIsCustom(); }
bool TActionLink::IsShortCutLinked() const { return ActionIsCustom(); }
bool TActionLink::IsVisibleLinked() const { return ActionIsCustom(); }

// ---------------------------------------------------------------------------
// TCustomAction

const TClassInfo& TCustomAction::StaticClassInfo() {
  using T = TCustomAction;
  // The defaults are the same constants the fields start with. If they differed, a value left out
  // of a form description would come back as something else. Values are set through the setters,
  // so links hear of them.
  static const TClassInfo Info = TClassBuilder<T>("TCustomAction", TBasicAction::StaticClassInfo())
                                     .Property("Caption", &T::GetCaption, &T::SetCaption)
                                     .Property("Checked", &T::GetChecked, &T::SetChecked)
                                     .Default(TActionDefaults::Checked)
                                     .Property("Enabled", &T::GetEnabled, &T::SetEnabled)
                                     .Default(TActionDefaults::Enabled)
                                     .Property("HelpContext", &T::GetHelpContext, &T::SetHelpContext)
                                     .Default(TActionDefaults::HelpContext)
                                     .Property("Hint", &T::GetHint, &T::SetHint)
                                     .Property("ImageIndex", &T::GetImageIndex, &T::SetImageIndex)
                                     .Default(TActionDefaults::ImageIndex)
                                     .Property("ShortCut", &T::GetShortCut, &T::SetShortCut)
                                     .Default(TActionDefaults::ShortCut)
                                     .TextValues(ShortCutTexts)
                                     .Property("Visible", &T::GetVisible, &T::SetVisible)
                                     .Default(TActionDefaults::Visible)
                                     .Property("OnExecute", &T::GetOnExecute, &T::SetOnExecute)
                                     .Property("OnUpdate", &T::GetOnUpdate, &T::SetOnUpdate);
  return Info;
}

// Runs before the base destructor and takes the action off its list. TActionList's destructor
// needs this for its loop to end.
TCustomAction::~TCustomAction() { SetActionList(nullptr); }

template <class F>
bool TCustomAction::ForEachActionLink(F&& Fn) {
  return ForEachLink([&](TBasicActionLink* Link) {
    // Links of other kinds are skipped without affecting the result, which only tells whether the
    // action still exists.
    if (auto* ActionLink = dynamic_cast<TActionLink*>(Link)) Fn(ActionLink);
  });
}

bool TCustomAction::Execute() {
  // OnUpdate may free the action.
  TComponentWatch Watch(this);
  // Runs first so that OnUpdate can decide: if it sets Enabled to false, OnExecute does not run
  // and the result is false.
  Update();
  // Alive must be tested first, since FEnabled cannot be read once the action is gone.
  return Watch.Alive() && FEnabled && TBasicAction::Execute();
}

void TCustomAction::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  // While the links run, GetCaption still gives the old text. On a change from "Open" to "Save", a
  // link receives "Save" and can compare its client's caption with "Open". Storing first would
  // make an untouched client look as if it had its own caption.
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetCaption(Value); })) FCaption = Value;
}

void TCustomAction::SetChecked(bool Value) {
  if (Value == FChecked) return;
  // The early return above compares with the stored value, so it recognises a repeated value only
  // after this line has finished, not while the links run.
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetChecked(Value); })) FChecked = Value;
}

void TCustomAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  // Execute reads this field, so a new value governs the action only once the links have been
  // told.
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetEnabled(Value); })) FEnabled = Value;
}

void TCustomAction::SetHelpContext(THelpContext Value) {
  if (Value == FHelpContext) return;
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetHelpContext(Value); })) FHelpContext = Value;
}

void TCustomAction::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetHint(Value); })) FHint = Value;
}

void TCustomAction::SetImageIndex(int32_t Value) {
  if (Value == FImageIndex) return;
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetImageIndex(Value); })) FImageIndex = Value;
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetShortCut(Value); })) FShortCut = Value;
}

void TCustomAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  if (ForEachActionLink([&](TActionLink* Link) { Link->SetVisible(Value); })) FVisible = Value;
}

void TCustomAction::SetActionList(TActionList* Value) {
  if (Value == FActionList) return;
  // The old list lets go before the new one takes the action, so it is never in two lists. It
  // joins at the end: moved to a list of 3, it gets index 3. Null only removes it.
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = Value;
  if (Value) Value->FActions.push_back(this);
}

TComponent* TCustomAction::GetParentComponent() const { return FActionList; }

// A parent that is not an action list casts to null, which takes the action off the list it was
// on.
void TCustomAction::SetParentComponent(TComponent* Value) { SetActionList(dynamic_cast<TActionList*>(Value)); }

const TClassInfo& TAction::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TAction>("TAction", TCustomAction::StaticClassInfo());
  return Info;
}

// ---------------------------------------------------------------------------
// TActionList

const TClassInfo& TActionList::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TActionList>("TActionList", TComponent::StaticClassInfo());
  return Info;
}

// Freeing an action erases it from FActions through its own destructor, so the loop takes the last
// one until none is left. With 3 actions the size goes 2, 1, 0. Walking the vector with an
// iterator would break as it shrinks.
TActionList::~TActionList() {
  while (!FActions.empty()) TObject::Free(FActions.back());
}

TCustomAction* TActionList::Actions(int Index) const {
  // Valid indexes run from 0 to ActionCount() - 1, so an empty list throws for any index.
  if (Index < 0 || Index >= ActionCount()) throw EListError(ListIndexError(Index));
  return FActions[static_cast<size_t>(Index)];
}

void TActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Goes through the live vector in list order, so Proc must not add, move or free actions of this
  // list.
  for (TCustomAction* Action : FActions) Proc(Action);
}

// Only the concrete classes are registered; TBasicAction and TCustomAction serve as bases.
void RegisterActionClasses() { RegisterClasses({&TActionList::StaticClassInfo(), &TAction::StaticClassInfo()}); }
