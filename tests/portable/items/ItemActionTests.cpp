// Menu items bound to actions, and what a chosen item runs, without the
// platform (a chosen item runs at once; the delivery through the
// application's loop is tested under Windows).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "classlib/Actions.h"
#include "items/QvItems.h"

namespace {

// One linkable property with its action and item sides, and values
// numbered 0 to Values - 1.
struct TLinkedProperty {
  const char* Name;
  // The follow test uses Values - 1 as the item's own value, so 3 leaves a value that the action
  // doesn't take there, while 2 makes the two collide.
  int Values;
  // The int is an index, not the property's value; the lambdas translate it, and ItemValue
  // translates back.
  std::function<void(TCustomAction*, int)> SetOnAction;
  std::function<void(TQvCustomItem*, int)> SetOnItem;
  std::function<int(const TQvCustomItem*)> ItemValue;  // -1 for none of them
};

// T is deduced from both arguments, so the value and the list elements must have the same type. An
// unexpected value yields -1, which matches no index and so fails the comparison in the test.
template <class T>
int IndexIn(const T& Value, std::initializer_list<T> Values) {
  int I = 0;
  for (const T& V : Values) {
    if (V == Value) return I;
    ++I;
  }
  return -1;
}

const std::vector<TLinkedProperty>& LinkedProperties() {
  // Static locals can be used in the lambdas below without a capture, and they stay alive as long
  // as the table that refers to them.
  static const std::string Texts[] = {"Zero", "One", "Two"};
  static const TShortCut Keys[] = {scCtrl | 'A', scCtrl | 'B', scAlt | 'C'};
  static const std::vector<TLinkedProperty> Properties{
      {"Caption", 3, [](TCustomAction* A, int V) { A->SetCaption(Texts[V]); },
       [](TQvCustomItem* I, int V) { I->SetCaption(Texts[V]); },
       [](const TQvCustomItem* I) {
         return IndexIn(I->GetCaption(), {Texts[0], Texts[1], Texts[2]});
       }},
      {"Hint", 3, [](TCustomAction* A, int V) { A->SetHint(Texts[V]); },
       [](TQvCustomItem* I, int V) { I->SetHint(Texts[V]); },
       [](const TQvCustomItem* I) {
         return IndexIn(I->GetHint(), {Texts[0], Texts[1], Texts[2]});
       }},
      {"HelpContext", 3, [](TCustomAction* A, int V) { A->SetHelpContext(10 + V); },
       [](TQvCustomItem* I, int V) { I->SetHelpContext(10 + V); },
       [](const TQvCustomItem* I) {
         // Reverses the 10 + V of the setters: V = 2 is stored as 12 and found at index 2.
         return IndexIn(I->GetHelpContext(), {10, 11, 12});
       }},
      {"ImageIndex", 3, [](TCustomAction* A, int V) { A->SetImageIndex(4 + V); },
       [](TQvCustomItem* I, int V) { I->SetImageIndex(4 + V); },
       [](const TQvCustomItem* I) {
         return IndexIn(I->GetImageIndex(), {4, 5, 6});
       }},
      {"ShortCut", 3, [](TCustomAction* A, int V) { A->SetShortCut(Keys[V]); },
       [](TQvCustomItem* I, int V) { I->SetShortCut(Keys[V]); },
       [](const TQvCustomItem* I) {
         return IndexIn(I->GetShortCut(), {Keys[0], Keys[1], Keys[2]});
       }},
      {"Checked", 2, [](TCustomAction* A, int V) { A->SetChecked(V); },
       [](TQvCustomItem* I, int V) { I->SetChecked(V); },
       [](const TQvCustomItem* I) { return I->GetChecked() ? 1 : 0; }},
      {"Enabled", 2, [](TCustomAction* A, int V) { A->SetEnabled(V); },
       [](TQvCustomItem* I, int V) { I->SetEnabled(V); },
       [](const TQvCustomItem* I) { return I->GetEnabled() ? 1 : 0; }},
      {"Visible", 2, [](TCustomAction* A, int V) { A->SetVisible(V); },
       [](TQvCustomItem* I, int V) { I->SetVisible(V); },
       [](const TQvCustomItem* I) { return I->GetVisible() ? 1 : 0; }},
  };
  return Properties;
}

TEST(ItemAction, AssigningAnActionCopiesItsValuesAndClearingItKeepsThem) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->SetCaption("&New");
  Action->SetChecked(true);
  Action->SetEnabled(false);
  Action->SetHelpContext(5);
  Action->SetHint("New document");
  Action->SetImageIndex(3);
  Action->SetShortCut(scCtrl | 'N');
  Action->SetVisible(false);
  int Runs = 0;
  Action->SetOnExecute([&](TObject*) { ++Runs; });
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  Item->SetCaption("&Old");  // an action assigned in code wins over what the item had
  int Changes = 0;
  // Installed after "&Old" was set, so the count starts with the assignment of the action.
  Item->SetOnChange([&](TObject*) { ++Changes; });
  Item->SetAction(Action.get());
  EXPECT_EQ(Item->GetAction(), Action.get());
  // Fatal on failure, because the next line dereferences the link.
  ASSERT_NE(Item->GetActionLink(), nullptr);
  EXPECT_EQ(Item->GetActionLink()->Client(), Item.get());
  EXPECT_EQ(Action->LinkCount(), 1);
  EXPECT_EQ(Item->GetCaption(), "&New");
  EXPECT_TRUE(Item->GetChecked());
  EXPECT_FALSE(Item->GetEnabled());
  EXPECT_EQ(Item->GetHelpContext(), 5);
  EXPECT_EQ(Item->GetHint(), "New document");
  EXPECT_EQ(Item->GetImageIndex(), 3);
  EXPECT_EQ(Item->GetShortCut(), scCtrl | 'N');
  EXPECT_FALSE(Item->GetVisible());
  // The action's OnExecute arrives as the item's OnClick. Click and later handler changes depend
  // on being able to recognise it as the same handler.
  EXPECT_TRUE(Item->GetOnClick().SameHandler(Action->GetOnExecute()));
  // Caption, Checked, Enabled, ImageIndex and Visible go through the setters.
  EXPECT_EQ(Changes, 5);
  // Clearing the action removes the link on both sides, but the copied values stay, the handler
  // included; nothing is restored to what the item had before.
  Item->SetAction(nullptr);
  EXPECT_EQ(Item->GetActionLink(), nullptr);
  EXPECT_EQ(Action->LinkCount(), 0);
  EXPECT_EQ(Item->GetCaption(), "&New");
  EXPECT_EQ(Item->GetShortCut(), scCtrl | 'N');
  EXPECT_TRUE(static_cast<bool>(Item->GetOnClick()));
}

// An item follows a change as long as its value equals the action's previous one. No flag records
// that it was set apart, so an item whose value happens to match the old one follows again.
TEST(ItemAction, AChangedActionUpdatesOnlyTheItemsStillShowingItsPreviousValue) {
  for (const TLinkedProperty& P : LinkedProperties()) {
    TOwned<TAction> Action(New<TAction>(nullptr));
    // Set before the items are linked, so both of them start at value 0.
    P.SetOnAction(Action.get(), 0);
    TOwned<TQvCustomItem> Follows(New<TQvCustomItem>(nullptr));
    TOwned<TQvCustomItem> Apart(New<TQvCustomItem>(nullptr));
    Follows->SetAction(Action.get());
    Apart->SetAction(Action.get());
    EXPECT_EQ(P.ItemValue(Apart.get()), 0) << P.Name;
    // Set on the item itself, away from the action's value.
    int Own = P.Values - 1;
    // With three values Own is 2, which differs from the action's 0 and 1 and survives both
    // changes. With two values Own is 1, the same value the action takes next.
    P.SetOnItem(Apart.get(), Own);
    P.SetOnAction(Action.get(), 1);
    EXPECT_EQ(P.ItemValue(Follows.get()), 1) << P.Name;
    EXPECT_EQ(P.ItemValue(Apart.get()), Own) << P.Name;
    // A two-valued property set apart ends up at the action's new value; from
    // then on it shows the action's value again and follows it.
    P.SetOnAction(Action.get(), 0);
    EXPECT_EQ(P.ItemValue(Follows.get()), 0) << P.Name;
    // The action goes from 1 to 0. A two-valued Apart shows 1, equal to the previous value, and is
    // updated; a three-valued one shows 2 and is left alone.
    EXPECT_EQ(P.ItemValue(Apart.get()), P.Values == 2 ? 0 : Own) << P.Name;
  }
}

TEST(ItemAction, ChangingEnabledDisablesALinkedItemButNotOneSetApart) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->SetEnabled(true);
  TOwned<TQvCustomItem> Linked(New<TQvCustomItem>(nullptr));
  TOwned<TQvCustomItem> Apart(New<TQvCustomItem>(nullptr));
  Linked->SetAction(Action.get());
  Apart->SetAction(Action.get());
  // Apart now differs from the action's true, so the next change skips it; it reads false because
  // of this call, not because of the action.
  Apart->SetEnabled(false);
  Action->SetEnabled(false);
  EXPECT_FALSE(Linked->GetEnabled());
  EXPECT_FALSE(Apart->GetEnabled());
  Apart->SetEnabled(true);
  // The previous value is false and Apart is already true, so again just Linked is updated.
  // Afterwards both match the action, which is why the next disabling reaches both.
  Action->SetEnabled(true);
  EXPECT_TRUE(Linked->GetEnabled());
  EXPECT_TRUE(Apart->GetEnabled());
  Action->SetEnabled(false);
  EXPECT_FALSE(Linked->GetEnabled());
  EXPECT_FALSE(Apart->GetEnabled());
  // Set apart again, it still follows the action's other properties.
  Apart->SetEnabled(true);
  // The comparison is made per property: a differing Enabled doesn't stop the caption from being
  // copied.
  Action->SetCaption("Renamed");
  EXPECT_EQ(Apart->GetCaption(), "Renamed");
  EXPECT_TRUE(Apart->GetEnabled());
  EXPECT_FALSE(Linked->GetEnabled());
}

TEST(ItemAction, AnOnExecuteChangeReachesOnlyItemsRunningTheOldOne) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  std::vector<std::string> Log;
  Action->SetOnExecute([&](TObject*) { Log.push_back("old"); });
  TOwned<TQvCustomItem> Follows(New<TQvCustomItem>(nullptr));
  TOwned<TQvCustomItem> Own(New<TQvCustomItem>(nullptr));
  Follows->SetAction(Action.get());
  Own->SetAction(Action.get());
  // Replacing the copied handler sets this item apart: its OnClick no longer equals the action's
  // old OnExecute when that is exchanged below.
  Own->SetOnClick([&](TObject*) { Log.push_back("own"); });
  Action->SetOnExecute([&](TObject*) { Log.push_back("new"); });
  // The handlers are called directly rather than through Click, which could run the action instead
  // and hide what OnClick holds.
  Follows->GetOnClick()(Follows.get());
  Own->GetOnClick()(Own.get());
  EXPECT_EQ(Log, (std::vector<std::string>{"new", "own"}));
}

TEST(ItemAction, AGeneralChangeCopiesEveryPropertyAgain) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->SetCaption("Act");
  Action->SetHint("Hint");
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  Item->SetAction(Action.get());
  Item->SetCaption("Mine");
  Item->SetEnabled(false);
  Item->SetOnClick([](TObject*) {});
  // Unlike a property setter, Change overwrites values that were set apart: "Mine", the disabled
  // state and the item's own handler are all replaced. The action has no OnExecute here, so its
  // empty handler takes the place of the item's.
  Action->Change();
  EXPECT_EQ(Item->GetCaption(), "Act");
  EXPECT_TRUE(Item->GetEnabled());
  EXPECT_TRUE(Item->GetOnClick().SameHandler(Action->GetOnExecute()));
}

TEST(ItemAction, DestroyingTheActionClearsTheItemsActionAndLink) {
  // Held as a plain pointer because the test itself frees the action while the item is still
  // linked to it.
  auto* Action = New<TAction>(nullptr);
  Action->SetCaption("Gone");
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  Item->SetAction(Action);
  TObject::Free(Action);
  EXPECT_EQ(Item->GetAction(), nullptr);
  EXPECT_EQ(Item->GetActionLink(), nullptr);
  EXPECT_EQ(Item->GetCaption(), "Gone");
}

TEST(ItemAction, LoadedFillsInWhatTheItemStillHasAtTheDefault) {
  // While both are loaded, an action given to the item fills in only what
  // the item has at the default then; Loaded fills in once more what it has
  // at the default in the end, and leaves its own values alone.
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->BeginLoading();
  Action->SetCaption("Act");
  Action->SetHint("Act hint");
  Action->SetVisible(false);
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  Item->BeginLoading();
  Item->SetCaption("Placeholder");
  Item->SetHint("Own hint");
  // The caption and hint are already filled in and stay, whereas Visible is still at its default
  // of true and takes the action's false. Outside loading, the assignment would overwrite them
  // all.
  Item->SetAction(Action.get());
  EXPECT_EQ(Item->GetCaption(), "Placeholder");
  EXPECT_FALSE(Item->GetVisible());
  Item->SetCaption("");
  // Putting a property back to its default makes it count as unset: Loaded replaces this true with
  // the action's false, just as it replaces the empty caption with "Act".
  Item->SetVisible(true);
  Item->EndReading();
  Item->Loaded();
  EXPECT_EQ(Item->GetCaption(), "Act");
  EXPECT_EQ(Item->GetHint(), "Own hint");
  EXPECT_FALSE(Item->GetVisible());
  EXPECT_FALSE(Item->ComponentState().Contains(csLoading));
}

TEST(ItemAction, ALinkServesOnlyItems) {
  TOwned<TComponent> NotAnItem(New<TComponent>(nullptr));
  // The client's type is checked in the constructor, so a wrong one is refused before any property
  // is copied.
  EXPECT_THROW(TQvCustomItemActionLink Link(NotAnItem.get()), EInvalidCast);
}

TEST(ItemAction, InitiateActionLetsTheActionUpdateItself) {
  TOwned<TAction> Action(New<TAction>(nullptr));
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  Item->InitiateAction();  // no action: nothing
  Item->SetAction(Action.get());
  // The handler changes just the action, so a checked item proves that the new value travelled
  // through the link.
  Action->SetOnUpdate([&](TObject*) { Action->SetChecked(true); });
  Item->InitiateAction();
  EXPECT_TRUE(Item->GetChecked());
}

// Click compares OnClick with the action's OnExecute. If they differ, the item's own handler runs;
// if they are the same or OnClick is empty, the action executes. While designing, the action isn't
// executed, and whatever OnClick holds is run with the item as sender.
TEST(ItemClick, RunsItsOwnHandlerOrItsAction) {
  // Who runs is told by the sender: the action runs its handler with
  // itself, the item with the item.
  enum TSetup { OwnHandler, ActionsHandler, NoHandler, OnlyOwnHandler };
  struct TCase {
    const char* Name;
    TSetup Setup;
    bool Designing;
    std::vector<std::string> Expected;
  };
  const TCase Cases[] = {
      {"own handler beside an action", OwnHandler, false, {"own by item"}},
      {"the action's handler as OnClick", ActionsHandler, false, {"execute by action"}},
      {"an action and no OnClick", NoHandler, false, {"execute by action"}},
      {"no action", OnlyOwnHandler, false, {"own by item"}},
      {"the action's handler while designing", ActionsHandler, true, {"execute by item"}},
      {"an action and no OnClick while designing", NoHandler, true, {}},
  };
  for (const TCase& C : Cases) {
    std::vector<std::string> Log;
    TOwned<TAction> Action(New<TAction>(nullptr));
    TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
    auto Who = [&](TObject* Sender) {
      return Sender == Action.get() ? std::string("action") : Sender == Item.get() ? std::string("item") : "?";
    };
    Action->SetOnExecute([&](TObject* Sender) { Log.push_back("execute by " + Who(Sender)); });
    if (C.Setup != OnlyOwnHandler) Item->SetAction(Action.get());
    // Has to come after SetAction, which copies OnExecute into OnClick and would replace a handler
    // set earlier. The same goes for the clearing below.
    if (C.Setup == OwnHandler || C.Setup == OnlyOwnHandler)
      Item->SetOnClick([&](TObject* Sender) { Log.push_back("own by " + Who(Sender)); });
    if (C.Setup == NoHandler) Item->SetOnClick(nullptr);
    if (C.Designing) Item->SetDesigning(true);
    Item->Click();
    EXPECT_EQ(Log, C.Expected) << C.Name;
  }
}

TEST(ItemClick, SeparatorsDisabledItemsAndParentsAreNeverClicked) {
  int Runs = 0;
  auto Count = [&](TObject*) { ++Runs; };
  TOwned<TQvCustomItem> Separator(New<TQvCustomItem>(nullptr));
  Separator->SetCaption("-");
  TOwned<TQvCustomItem> Disabled(New<TQvCustomItem>(nullptr));
  Disabled->SetEnabled(false);
  TOwned<TQvCustomItem> Parent(New<TQvCustomItem>(nullptr));
  Parent->Add(New<TQvCustomItem>(Parent.get()));
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->SetOnExecute(Count);
  Action->SetEnabled(false);
  TOwned<TQvCustomItem> DisabledByAction(New<TQvCustomItem>(nullptr));
  // Assigning the disabled action copies its Enabled, so this item is refused for the same reason
  // as Disabled.
  DisabledByAction->SetAction(Action.get());
  for (TQvCustomItem* Item : {Separator.get(), Disabled.get(), Parent.get(), DisabledByAction.get()}) {
    // Set after the action was assigned. Item handlers and the action share one counter, so a
    // click that got through by either way would show in Runs.
    Item->SetOnClick(Count);
    Item->Click();
  }
  EXPECT_EQ(Runs, 0);
  // Hidden items have no such rule: a shortcut reaches them.
  TOwned<TQvCustomItem> Hidden(New<TQvCustomItem>(nullptr));
  Hidden->SetVisible(false);
  Hidden->SetOnClick(Count);
  Hidden->Click();
  EXPECT_EQ(Runs, 1);
}

// A handler that frees the item it belongs to (or the tree, or the action the
// item runs) still has its own captures when it goes on afterwards: the
// event keeps the handler alive for the call. Under AddressSanitizer a
// handler destroyed while it runs shows as a use after free.
TEST(ItemClick, AHandlerMayFreeTheItemItBelongsTo) {
  struct TCase {
    const char* Name;
    // Sets the handler up (Done frees and then uses its captures) and
    // makes it run.
    std::function<void(TQvCustomItem* Root, TQvCustomItem* Item, TAction* Action,
                       const std::function<void(TObject* Victim)>& Done)>
        Run;
    bool ItemGoes;
  };
  const TCase Cases[] = {
      {"OnClick frees its item",
       [](TQvCustomItem*, TQvCustomItem* Item, TAction*, const auto& Done) {
         Item->SetOnClick([Item, Done](TObject*) { Done(Item); });
         Item->Click();
       },
       true},
      {"OnClick frees the whole tree",
       [](TQvCustomItem* Root, TQvCustomItem* Item, TAction*, const auto& Done) {
         Item->SetOnClick([Root, Done](TObject*) { Done(Root); });
         Item->Click();
       },
       true},
      {"OnChange frees its item",
       [](TQvCustomItem*, TQvCustomItem* Item, TAction*, const auto& Done) {
         Item->SetOnChange([Item, Done](TObject*) { Done(Item); });
         Item->SetCaption("Changed");
       },
       true},
      {"the root's OnChange frees the tree",
       [](TQvCustomItem* Root, TQvCustomItem* Item, TAction*, const auto& Done) {
         Root->SetOnChange([Root, Done](TObject*) { Done(Root); });
         Item->SetChecked(true);
       },
       true},
      {"OnChange frees its item while the action is copied",
       [](TQvCustomItem*, TQvCustomItem* Item, TAction* Action, const auto& Done) {
         Action->SetCaption("Copied");
         Action->SetEnabled(false);
         Item->SetOnChange([Item, Done](TObject*) { Done(Item); });
         Item->SetAction(Action);
       },
       true},
      {"the action's OnExecute frees the item",
       [](TQvCustomItem*, TQvCustomItem* Item, TAction* Action, const auto& Done) {
         Action->SetOnExecute([Item, Done](TObject*) { Done(Item); });
         Item->SetAction(Action);
         Item->Click();
       },
       true},
      {"the action's OnExecute frees the action",
       [](TQvCustomItem*, TQvCustomItem* Item, TAction* Action, const auto& Done) {
         Action->SetOnExecute([Action, Done](TObject*) { Done(Action); });
         Item->SetAction(Action);
         Item->Click();
       },
       false},
  };
  for (const TCase& C : Cases) {
    std::vector<std::string> Log;
    TOwned<TComponent> Form(New<TComponent>(nullptr));
    auto* Action = New<TAction>(Form.get());
    auto* Root = New<TQvCustomItem>(Form.get());
    auto* Item = New<TQvCustomItem>(Form.get());
    Item->SetCaption("Item");
    Root->Add(Item);
    const uint64_t ItemSerial = Item->Serial();
    // Long enough to live on the heap: a freed handler takes it along.
    const std::string Tag = std::string(C.Name) + std::string(48, '.');
    C.Run(Root, Item, Action, [&Log, Tag](TObject* Victim) {
      TObject::Free(Victim);
      Log.push_back(Tag);
    });
    EXPECT_EQ(Log, (std::vector<std::string>{Tag})) << C.Name;
    EXPECT_EQ(FindLiveItem(ItemSerial) == nullptr, C.ItemGoes) << C.Name;
  }
}

}  // namespace
