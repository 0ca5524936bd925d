// The menu item tree without the platform: the child list and what it
// guarantees about lifetime, the popup settings that go down a tree, the
// look-ups, shortcut dispatch, change notification, free notification and
// the serial numbers that queued clicks go by.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classlib/ImgList.h"
#include "classlib/TypInfo.h"
#include "forms/QvCommonConst.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"

namespace {

// The name serves as caption too, so a test can tell items apart by either. With a null Owner only
// a parent frees the item, as part of its own end; with neither, that is left to the caller.
TQvCustomItem* NewItem(TComponent* Owner, const std::string& Name, TQvCustomItem* Parent = nullptr) {
  auto* Item = New<TQvCustomItem>(Owner);
  Item->SetName(Name);
  Item->SetCaption(Name);
  if (Parent) Parent->Add(Item);
  return Item;
}

std::vector<std::string> ChildNames(const TQvCustomItem* Item) {
  std::vector<std::string> Names;
  for (int I = 0; I < Item->Count(); ++I) Names.push_back(Item->Items(I)->GetName());
  return Names;
}

// Hears of every component it watches as that component is freed.
class TWatcher : public TComponent {
 public:
  // It has no owner, so it can live on the stack without a component trying to free it.
  TWatcher() : TComponent(nullptr) {}
  std::vector<std::string> Freed;
  void Watch(TComponent* C) { C->FreeNotification(this); }

 protected:
  // The name is read while the component is still on its way out, so the log keeps text and no
  // pointer to something gone. The base class gets the call afterwards for its own bookkeeping.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove) Freed.push_back(AComponent->GetName());
    TComponent::Notification(AComponent, Operation);
  }
};

// Just enough of an image list to be assigned, compared and freed. It reports no images, so a test
// that uses it says nothing about whether an image index is in range.
class TTestImageList : public TCustomImageList {
 public:
  QV_CLASS(TTestImageList, TCustomImageList)
  using TCustomImageList::TCustomImageList;
  int Count() const override { return 0; }
  int32_t Width() const override { return 16; }
  int32_t Height() const override { return 16; }
};

const TClassInfo& TTestImageList::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestImageList>("TTestImageList", TCustomImageList::StaticClassInfo());
  return Info;
}

// Other tests lean on these values: a setting is only seen to arrive if the value used there
// differs from the default here. Being a separator is no stored setting but follows from the
// caption "-".
TEST(ItemTree, ANewItemHasTheDefaults) {
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  EXPECT_EQ(Item->GetCaption(), "");
  EXPECT_FALSE(Item->GetChecked());
  EXPECT_TRUE(Item->GetEnabled());
  EXPECT_TRUE(Item->GetVisible());
  EXPECT_EQ(Item->GetImageIndex(), -1);
  EXPECT_EQ(Item->GetImages(), nullptr);
  EXPECT_EQ(Item->GetShortCut(), 0);
  EXPECT_EQ(Item->GetHelpContext(), 0);
  EXPECT_EQ(Item->GetHint(), "");
  EXPECT_EQ(Item->Count(), 0);
  EXPECT_EQ(Item->GetParent(), nullptr);
  EXPECT_EQ(Item->GetAction(), nullptr);
  EXPECT_EQ(Item->GetActionLink(), nullptr);
  EXPECT_EQ(Item->GetKind(), TQvItemKind::ikNormal);
  EXPECT_FALSE(Item->GetPopupBlend());
  EXPECT_EQ(Item->GetPopupBlendValue(), 150);
  EXPECT_FALSE(Item->GetDropShadow());
  EXPECT_EQ(Item->GetShadowWidth(), 0);
  EXPECT_EQ(Item->GetShowAnimation(), TQvAnimation::qaNone);
  EXPECT_EQ(Item->GetShowAnimationTime(), 0);
  EXPECT_FALSE(Item->GetAnimatePending());
  EXPECT_FALSE(Item->GetAnimateOnce());
  EXPECT_EQ(Item->GetSysForm(), nullptr);
  EXPECT_FALSE(Item->IsSeparator());
  Item->SetCaption("-");
  EXPECT_TRUE(Item->IsSeparator());
  TOwned<TQvGlazeItem> Glaze(New<TQvGlazeItem>(nullptr));
  EXPECT_EQ(Glaze->GetStyle(), TQvGlazeStyle::gslExperimental);
  EXPECT_EQ(Glaze->GetPopupBlendValue(), 150);
}

// The tree is spread over two owners, and Recent has none. Freeing Root must follow the parent
// links and not the ownership, and each destroyed item must also leave its owner's list, or the
// form would later free it a second time.
TEST(ItemTree, DestroyingAParentDestroysItsSubtreeWhoeverOwnsIt) {
  TOwned<TComponent> FormA(New<TComponent>(nullptr));
  TOwned<TComponent> FormB(New<TComponent>(nullptr));
  TWatcher Watcher;
  TQvCustomItem* Root = NewItem(FormA.get(), "Root");
  TQvCustomItem* File = NewItem(FormA.get(), "File", Root);
  TQvCustomItem* New1 = NewItem(FormB.get(), "New", File);
  TQvCustomItem* Open = NewItem(FormA.get(), "Open", File);
  TQvCustomItem* Recent = NewItem(nullptr, "Recent", Open);
  TQvCustomItem* Edit = NewItem(FormB.get(), "Edit", Root);
  std::vector<uint64_t> Serials;
  for (TQvCustomItem* Item : {Root, File, New1, Open, Recent, Edit}) {
    Watcher.Watch(Item);
    Serials.push_back(Item->Serial());
  }
  TObject::Free(Root);
  // Each parent goes before its children, the last child first.
  EXPECT_EQ(Watcher.Freed, (std::vector<std::string>{"Root", "Edit", "File", "Open", "Recent", "New"}));
  for (uint64_t Serial : Serials) EXPECT_EQ(FindLiveItem(Serial), nullptr);
  EXPECT_EQ(FormA->ComponentCount(), 0);
  EXPECT_EQ(FormB->ComponentCount(), 0);
}

TEST(ItemTree, DestroyingAChildTakesItOutOfItsParentsList) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  NewItem(Form.get(), "A", Root);
  TQvCustomItem* B = NewItem(Form.get(), "B", Root);
  NewItem(Form.get(), "C", B);
  NewItem(Form.get(), "D", Root);
  // C is a child of B and goes with it, so of the five items Root, A and D are left.
  TObject::Free(B);
  EXPECT_EQ(ChildNames(Root), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(Form->ComponentCount(), 3);
  // The owner freeing its components in its own order reaches every item once.
  Form.reset();
}

// An item is not moved silently from one parent to another; the caller has to remove it first. The
// refusal must come before either list is touched, otherwise the item could stand in two lists and
// be destroyed twice.
TEST(ItemTree, AddOfAnItemWithAParentRaisesAndChangesNoList) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  TQvCustomItem* First = NewItem(Form.get(), "First");
  TQvCustomItem* Second = NewItem(Form.get(), "Second");
  TQvCustomItem* A = NewItem(Form.get(), "A", First);
  TQvCustomItem* B = NewItem(Form.get(), "B", First);
  NewItem(Form.get(), "C", Second);
  try {
    Second->Add(A);
    FAIL() << "added";
  } catch (const EQvItemError& E) {
    EXPECT_STREQ(E.what(), "Toolbar item already inserted");
  }
  EXPECT_THROW(First->Insert(0, B), EQvItemError);
  EXPECT_EQ(ChildNames(First), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ChildNames(Second), (std::vector<std::string>{"C"}));
  EXPECT_EQ(A->GetParent(), First);
  // Detached, it goes anywhere.
  First->Remove(A);
  EXPECT_EQ(A->GetParent(), nullptr);
  Second->Insert(0, A);
  EXPECT_EQ(ChildNames(First), (std::vector<std::string>{"B"}));
  EXPECT_EQ(ChildNames(Second), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(A->GetParent(), Second);
  First->Remove(A);  // not a child: nothing
  EXPECT_EQ(A->GetParent(), Second);
}

// Root has no parent, so the rule about items already inserted cannot be what stops it here. The
// targets are the item itself, its child and its grandchild, which means the check has to climb
// all the way up from the target. A closed ring would have no root, and a walk up its parents
// would not end.
TEST(ItemTree, AnItemCannotGoInsideItself) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  TQvCustomItem* Child = NewItem(Form.get(), "Child", Root);
  TQvCustomItem* Grandchild = NewItem(Form.get(), "Grandchild", Child);
  for (TQvCustomItem* Into : {Root, Child, Grandchild}) {
    try {
      Into->Add(Root);
      FAIL() << "added into " << Into->GetName();
    } catch (const EQvItemError& E) {
      EXPECT_EQ(E.Message(), SItemInsideItself);
    }
  }
  EXPECT_EQ(Root->GetParent(), nullptr);
  EXPECT_EQ(ChildNames(Grandchild), std::vector<std::string>{});
  EXPECT_EQ(ChildNames(Root), (std::vector<std::string>{"Child"}));
}

// Insert takes 0 to Count, since Count appends, while Items and Delete take 0 to Count - 1. With
// one child in Root, 2 is too far for the first and 1 for the other two.
TEST(ItemTree, IndexErrorsRaiseTheListErrorAndChangeNothing) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  NewItem(Form.get(), "A", Root);
  TQvCustomItem* Loose = NewItem(Form.get(), "Loose");
  EXPECT_THROW(Root->Insert(2, Loose), EListError);
  EXPECT_THROW(Root->Insert(-1, Loose), EListError);
  EXPECT_EQ(Loose->GetParent(), nullptr);
  EXPECT_THROW(Root->Items(1), EListError);
  EXPECT_THROW(Root->Delete(1), EListError);
  try {
    Root->Delete(-1);
  } catch (const EListError& E) {
    EXPECT_STREQ(E.what(), "List index out of bounds (-1)");
  }
  EXPECT_EQ(ChildNames(Root), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Root->IndexOf(Loose), -1);
  // From [A] this makes [A, Loose]; inserting B at 0 then gives [B, A, Loose], which puts Loose at
  // 2.
  Root->Insert(1, Loose);
  Root->Insert(0, NewItem(Form.get(), "B"));
  EXPECT_EQ(ChildNames(Root), (std::vector<std::string>{"B", "A", "Loose"}));
  EXPECT_EQ(Root->IndexOf(Loose), 2);
  // Deleting detaches; the item lives on.
  Root->Delete(2);
  EXPECT_EQ(Loose->GetParent(), nullptr);
  EXPECT_EQ(FindLiveItem(Loose->Serial()), Loose);
}

// Each row sets one property on Child, then on Root, and looks at who has it. The value must reach
// every level below, but neither the parent nor a sibling. It is pushed down at the moment of
// setting and not looked up through the parent later, which is why an item added afterwards still
// shows its default.
TEST(ItemTree, PopupSettingsGoDownTheWholeTree) {
  struct TSetting {
    const char* Name;
    std::function<void(TQvCustomItem*)> Set;
    // True only for the value that Set gives. That value therefore has to differ from the default,
    // as 90 does from 150.
    std::function<bool(const TQvCustomItem*)> IsSet;
  };
  // The form in the SysForm row is the item's own address under another type. It only has to be
  // something other than null, so neither the setter nor the getter may look at what it points to.
  const TSetting Settings[] = {
      {"PopupBlend", [](TQvCustomItem* I) { I->SetPopupBlend(true); },
       [](const TQvCustomItem* I) { return I->GetPopupBlend(); }},
      {"PopupBlendValue", [](TQvCustomItem* I) { I->SetPopupBlendValue(90); },
       [](const TQvCustomItem* I) { return I->GetPopupBlendValue() == 90; }},
      {"DropShadow", [](TQvCustomItem* I) { I->SetDropShadow(true); },
       [](const TQvCustomItem* I) { return I->GetDropShadow(); }},
      {"ShadowWidth", [](TQvCustomItem* I) { I->SetShadowWidth(4); },
       [](const TQvCustomItem* I) { return I->GetShadowWidth() == 4; }},
      {"ShowAnimation", [](TQvCustomItem* I) { I->SetShowAnimation(TQvAnimation::qaSlide); },
       [](const TQvCustomItem* I) { return I->GetShowAnimation() == TQvAnimation::qaSlide; }},
      {"ShowAnimationTime", [](TQvCustomItem* I) { I->SetShowAnimationTime(250); },
       [](const TQvCustomItem* I) { return I->GetShowAnimationTime() == 250; }},
      {"AnimatePending", [](TQvCustomItem* I) { I->SetAnimatePending(true); },
       [](const TQvCustomItem* I) { return I->GetAnimatePending(); }},
      {"AnimateOnce", [](TQvCustomItem* I) { I->SetAnimateOnce(true); },
       [](const TQvCustomItem* I) { return I->GetAnimateOnce(); }},
      {"SysForm", [](TQvCustomItem* I) { I->SetSysForm(reinterpret_cast<TQvCustomForm*>(I)); },
       [](const TQvCustomItem* I) { return I->GetSysForm() != nullptr; }},
  };
  for (const TSetting& S : Settings) {
    TOwned<TComponent> Form(New<TComponent>(nullptr));
    TQvCustomItem* Root = NewItem(Form.get(), "Root");
    TQvCustomItem* Child = NewItem(Form.get(), "Child", Root);
    TQvCustomItem* Grandchild = NewItem(Form.get(), "Grandchild", Child);
    TQvCustomItem* Sibling = NewItem(Form.get(), "Sibling", Root);
    S.Set(Child);
    EXPECT_FALSE(S.IsSet(Root)) << S.Name;
    EXPECT_FALSE(S.IsSet(Sibling)) << S.Name;
    EXPECT_TRUE(S.IsSet(Grandchild)) << S.Name;
    S.Set(Root);
    for (TQvCustomItem* Item : {Root, Child, Grandchild, Sibling}) EXPECT_TRUE(S.IsSet(Item)) << S.Name;
    // A child added later keeps its own settings.
    TQvCustomItem* Late = NewItem(Form.get(), "Late", Root);
    EXPECT_FALSE(S.IsSet(Late)) << S.Name;
  }
}

// The look-up has two steps, the item's own list and then the root's. A list on a parent in
// between is passed over: Grandchild gets RootImages although Child has ChildImages.
TEST(ItemTree, AGrandchildWithoutImagesUsesTheRootsList) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  auto* RootImages = New<TTestImageList>(Form.get());
  auto* ChildImages = New<TTestImageList>(Form.get());
  auto* OwnImages = New<TTestImageList>(Form.get());
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  TQvCustomItem* Child = NewItem(Form.get(), "Child", Root);
  TQvCustomItem* Grandchild = NewItem(Form.get(), "Grandchild", Child);
  EXPECT_EQ(Grandchild->GetImageList(), nullptr);
  Root->SetImages(RootImages);
  Child->SetImages(ChildImages);
  EXPECT_EQ(Grandchild->GetImageList(), RootImages);
  EXPECT_EQ(Child->GetImageList(), ChildImages);
  EXPECT_EQ(Root->GetImageList(), RootImages);
  Grandchild->SetImages(OwnImages);
  EXPECT_EQ(Grandchild->GetImageList(), OwnImages);
}

// A caption matches where an ampersand is followed by the key, whatever the case of either letter.
// If several match, list order decides: "Save &as" comes before "S&ave" and wins.
TEST(ItemTree, FindAccelItemFindsTheFirstChildMarkingTheKey) {
  struct TCase {
    std::vector<std::string> Captions;
    char Key;
    int Found;  // index of the child, -1 for none
  };
  const TCase Cases[] = {
      {{"&File", "&Edit"}, 'e', 1},
      {{"&File", "&Edit"}, 'E', 1},
      {{"&file", "&edit"}, 'F', 0},
      {{"File", "Edit"}, 'f', -1},  // no ampersand, no accelerator
      {{"Save &as", "S&ave"}, 'a', 0},
      {{"-", "E&xit"}, 'x', 1},
      // The two characters are looked for as they are: an escaped ampersand
      // before a C counts too.
      {{"Tile &&Cascade", "&Close"}, 'c', 0},
      {{"&\xE9lan", "&Open"}, '\xC9', 0},  // e acute against E acute
      {{}, 'a', -1},
  };
  for (const TCase& C : Cases) {
    TOwned<TComponent> Form(New<TComponent>(nullptr));
    TQvCustomItem* Root = NewItem(Form.get(), "Root");
    for (const std::string& Caption : C.Captions) {
      TQvCustomItem* Child = NewItem(Form.get(), "", Root);
      Child->SetCaption(Caption);
    }
    // Hidden and disabled children are found like the others.
    if (Root->Count() > 0) {
      // It is the first child that is changed, so the rows expecting index 0 need a hidden and
      // disabled item to be found. The row without children has to skip this, since Items(0) would
      // raise.
      Root->Items(0)->SetVisible(false);
      Root->Items(0)->SetEnabled(false);
    }
    TQvCustomItem* Found = Root->FindAccelItem(C.Key);
    EXPECT_EQ(Found, C.Found < 0 ? nullptr : Root->Items(C.Found)) << C.Key;
  }
}

// Captions are UTF-8 and the key is a whole code point, so the marked character has to be decoded
// before it is compared without case. Comparing single bytes would not do: U+017E and U+017C both
// begin with C5, while the Cyrillic letter used here begins with D1 in lower case and with D0 in
// upper case.
TEST(ItemTree, AcceleratorsAreWholeCharactersOfAnyScript) {
  struct TCase {
    std::vector<std::string> Captions;
    char32_t Key;
    int Found;  // index of the child, -1 for none
  };
  const TCase Cases[] = {
      // "&Ž" answers z caron in either case, and not its base letter or
      // another letter that shares its first byte.
      {{"&Open", "&\xC5\xBDluty"}, 0x17E, 1},
      {{"&Open", "&\xC5\xBDluty"}, 0x17D, 1},
      {{"&Open", "&\xC5\xBDluty"}, 'z', -1},
      {{"&\xC5\xBDluty"}, 0x17C, -1},
      // Greek and Cyrillic, marked in lower case and typed in upper case.
      {{"\xCE\xA6\xCE\xB1&\xCE\xB9"}, 0x399, 0},
      {{"&\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB", "&Edit"}, 0x424, 0},
      // A character beyond the basic plane, and one after an escaped ampersand.
      {{"Save", "&\xF0\x9F\x98\x80 Smile"}, 0x1F600, 1},
      {{"R&&\xC3\xA9sum\xC3\xA9"}, 0xC9, 0},
      // An ampersand at the very end marks nothing.
      {{"Tail&"}, '&', -1},
  };
  for (const TCase& C : Cases) {
    TOwned<TComponent> Form(New<TComponent>(nullptr));
    TQvCustomItem* Root = NewItem(Form.get(), "Root");
    for (const std::string& Caption : C.Captions) NewItem(Form.get(), "", Root)->SetCaption(Caption);
    EXPECT_EQ(Root->FindAccelItem(C.Key), C.Found < 0 ? nullptr : Root->Items(C.Found)) << static_cast<uint32_t>(C.Key);
  }
}

// One branch is finished before the next begins: Save, then Deep below Sub, then Store under Edit.
// Off has the same shortcut but is disabled, and Other has another key, so both stay out of the
// first round.
TEST(ItemTree, DispatchShortCutClicksEveryMatchDepthFirstInListOrder) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  std::vector<std::string> Clicked;
  auto Clicks = [&](TObject* Sender) { Clicked.push_back(static_cast<TComponent*>(Sender)->GetName()); };
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  TQvCustomItem* File = NewItem(Form.get(), "File", Root);
  TQvCustomItem* Save = NewItem(Form.get(), "Save", File);
  TQvCustomItem* Sub = NewItem(Form.get(), "Sub", File);
  TQvCustomItem* Deep = NewItem(Form.get(), "Deep", Sub);
  TQvCustomItem* Edit = NewItem(Form.get(), "Edit", Root);
  TQvCustomItem* Store = NewItem(Form.get(), "Store", Edit);
  TQvCustomItem* Other = NewItem(Form.get(), "Other", Edit);
  TQvCustomItem* Off = NewItem(Form.get(), "Off", Edit);
  for (TQvCustomItem* Item : {Save, Deep, Store, Off}) Item->SetShortCut(scCtrl | 'S');
  Other->SetShortCut(scCtrl | 'O');
  Off->SetEnabled(false);
  for (TQvCustomItem* Item : {Save, Deep, Store, Other, Off}) Item->SetOnClick(Clicks);
  // Without the platform each click runs at once.
  Root->DispatchShortCut('S', TShiftState{ssCtrl});
  EXPECT_EQ(Clicked, (std::vector<std::string>{"Save", "Deep", "Store"}));
  Clicked.clear();
  // The modifiers must match exactly: Shift in addition to Ctrl is as wrong as no Ctrl at all.
  Root->DispatchShortCut('S', TShiftState{ssCtrl, ssShift});
  Root->DispatchShortCut('S', TShiftState{});
  EXPECT_TRUE(Clicked.empty());
  // A key beyond one byte makes no shortcut; items without one stay quiet.
  TQvCustomItem* Plain = NewItem(Form.get(), "Plain", Root);
  Plain->SetOnClick(Clicks);
  // Plain's shortcut is 0. If a key that makes no shortcut came out as 0 and were compared all the
  // same, each enabled item without a shortcut would count as a match.
  Root->DispatchShortCut(0x153, TShiftState{});
  EXPECT_TRUE(Clicked.empty());
  Root->DispatchShortCut('O', TShiftState{ssCtrl});
  EXPECT_EQ(Clicked, (std::vector<std::string>{"Other"}));
}

TEST(ItemTree, DispatchShortCutSearchesBelowAMatchToo) {
  // A matching item with children is not clicked (it opens a submenu), but
  // what lies below it is searched like any other branch.
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  std::vector<std::string> Clicked;
  auto Clicks = [&](TObject* Sender) { Clicked.push_back(static_cast<TComponent*>(Sender)->GetName()); };
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  TQvCustomItem* Matches = NewItem(Form.get(), "Matches", Root);
  TQvCustomItem* Inner = NewItem(Form.get(), "Inner", Matches);
  TQvCustomItem* Leaf = NewItem(Form.get(), "Leaf", Inner);
  TQvCustomItem* After = NewItem(Form.get(), "After", Root);
  // All four get the same key and handler, so only their children keep Matches and Inner out of
  // the log. Leaf lies two levels below the first match.
  for (TQvCustomItem* Item : {Matches, Inner, Leaf, After}) {
    Item->SetShortCut(vkF(6));
    Item->SetOnClick(Clicks);
  }
  Root->DispatchShortCut(vkF(6), TShiftState{});
  EXPECT_EQ(Clicked, (std::vector<std::string>{"Leaf", "After"}));
}

// Each of the two special keys has a rival letter that it would become if the dispatcher turned
// lower-case codes into upper case: 0x74 for F5 would end as 0x54, which is T, and 0x61 for the
// pad's 1 as 0x41, which is A. The log must name F5 and Num1 and neither letter.
TEST(ItemTree, FunctionAndNumberPadKeysAreNoLetters) {
  // Their key codes are those of lower-case letters: F5 is 't', the number
  // pad's 1 is 'a'.
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  std::vector<std::string> Clicked;
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  struct TKeyItem {
    const char* Name;
    TShortCut ShortCut;
  };
  for (TKeyItem K : {TKeyItem{"F5", vkF(5)}, TKeyItem{"T", 'T'}, TKeyItem{"Num1", vkNumpad0 + 1}, TKeyItem{"A", 'A'}}) {
    TQvCustomItem* Item = NewItem(Form.get(), K.Name, Root);
    Item->SetShortCut(K.ShortCut);
    Item->SetOnClick([&](TObject* Sender) { Clicked.push_back(static_cast<TComponent*>(Sender)->GetName()); });
  }
  Root->DispatchShortCut(vkF(5), TShiftState{});
  Root->DispatchShortCut(vkNumpad0 + 1, TShiftState{});
  EXPECT_EQ(Clicked, (std::vector<std::string>{"F5", "Num1"}));
}

// The handler of First frees Group while the walk is still busy with Root's children, and Inner
// goes with it. The walk must not enter Group through a pointer taken earlier, nor may it stop
// there: Last, which follows the freed branch, is still clicked.
TEST(ItemTree, AClickHandlerMayFreeItemsWhileShortCutsAreDispatched) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  std::vector<std::string> Clicked;
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  TQvCustomItem* First = NewItem(Form.get(), "First", Root);
  TQvCustomItem* Group = NewItem(Form.get(), "Group", Root);
  TQvCustomItem* Inner = NewItem(Form.get(), "Inner", Group);
  TQvCustomItem* Last = NewItem(Form.get(), "Last", Root);
  for (TQvCustomItem* Item : {First, Inner, Last}) {
    Item->SetShortCut(vkF(5));
    Item->SetOnClick([&](TObject* Sender) { Clicked.push_back(static_cast<TComponent*>(Sender)->GetName()); });
  }
  First->SetOnClick([&](TObject*) {
    Clicked.push_back("First");
    TObject::Free(Group);
  });
  Root->DispatchShortCut(vkF(5), TShiftState{});
  EXPECT_EQ(Clicked, (std::vector<std::string>{"First", "Last"}));
}

// A change is reported to the item and to its root, with the changed item as sender both times,
// and a parent in between hears nothing. An item that is itself the root is told once and not
// twice.
TEST(ItemTree, ChangedTellsTheItemAndThenItsRoot) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  auto* Images = New<TTestImageList>(Form.get());
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  TQvCustomItem* Child = NewItem(Form.get(), "Child", Root);
  TQvCustomItem* Leaf = NewItem(Form.get(), "Leaf", Child);
  std::vector<std::string> Log;
  auto Listen = [&](TQvCustomItem* Listener) {
    Listener->SetOnChange([&, Listener](TObject* Sender) {
      Log.push_back(Listener->GetName() + " hears " + static_cast<TComponent*>(Sender)->GetName());
    });
  };
  Listen(Root);
  Listen(Child);
  Listen(Leaf);
  Leaf->SetCaption("x");
  EXPECT_EQ(Log, (std::vector<std::string>{"Leaf hears Leaf", "Root hears Leaf"}));
  Log.clear();
  Root->SetChecked(true);
  EXPECT_EQ(Log, (std::vector<std::string>{"Root hears Root"}));
  Log.clear();
  // Only the setters that change what is shown tell anyone, and only on a change.
  Leaf->SetCaption("x");
  // This and the three calls after it are real changes, yet none of them is reported: shortcut,
  // hint, help context and blend value are stored without telling anyone.
  Leaf->SetShortCut(scCtrl | 'X');
  Leaf->SetHint("hint");
  Leaf->SetHelpContext(3);
  Leaf->SetPopupBlendValue(7);
  EXPECT_TRUE(Log.empty());
  Leaf->SetEnabled(false);
  Leaf->SetVisible(false);
  Leaf->SetImageIndex(2);
  Leaf->SetImages(Images);
  Leaf->SetImages(Images);
  // Enabled, Visible, ImageIndex and Images are four real changes, each heard by Leaf and by Root,
  // which makes 4 * 2 = 8. The second SetImages passes the same list and adds nothing.
  EXPECT_EQ(Log.size(), 8u);
}

// The item is told when its list is freed and drops the pointer, which would dangle otherwise.
// Losing the images counts as a change and is reported once; assigning them is not counted, as the
// listener is set only after that.
TEST(ItemTree, FreeingAnImageListClearsTheItemsImages) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  auto* Images = New<TTestImageList>(Form.get());
  TQvCustomItem* Item = NewItem(Form.get(), "Item");
  Item->SetImages(Images);
  int Changes = 0;
  Item->SetOnChange([&](TObject*) { ++Changes; });
  TObject::Free(Images);
  EXPECT_EQ(Item->GetImages(), nullptr);
  EXPECT_EQ(Item->GetImageList(), nullptr);
  EXPECT_EQ(Changes, 1);
}

// A click can wait in a queue while its item is freed. An address may come back with a new item
// but a serial does not, so a look-up by serial gives the item it was noted for or null, and not a
// stranger. The number 0 belongs to no item.
TEST(ItemTree, SerialNumbersAreNeverGivenTwice) {
  auto* First = New<TQvCustomItem>(nullptr);
  uint64_t Serial = First->Serial();
  EXPECT_EQ(FindLiveItem(Serial), First);
  TObject::Free(First);
  EXPECT_EQ(FindLiveItem(Serial), nullptr);
  // A new item may well get the old address, never the old number.
  TOwned<TQvCustomItem> Second(New<TQvCustomItem>(nullptr));
  EXPECT_GT(Second->Serial(), Serial);
  EXPECT_EQ(FindLiveItem(Serial), nullptr);
  EXPECT_EQ(FindLiveItem(Second->Serial()), Second.get());
  EXPECT_EQ(FindLiveItem(0), nullptr);
}

// A direct child of a root reports the root's parent component field, a deeper item reports its
// parent. If that field pointed into the tree below, following parent components upward would go
// round for ever. Both ways of closing such a loop are refused: setting the field, and inserting
// the tree.
TEST(ItemTree, AParentComponentMustNotLeadBackIntoTheTree) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  auto* Container = New<TComponent>(Form.get());
  TQvCustomItem* Root = NewItem(Form.get(), "Root");
  TQvCustomItem* Child = NewItem(Form.get(), "Child", Root);
  TQvCustomItem* Grandchild = NewItem(Form.get(), "Grandchild", Child);
  Root->SetParentComponentField(Container);
  EXPECT_EQ(Child->GetParentComponent(), Container);
  EXPECT_EQ(Grandchild->GetParentComponent(), Child);
  for (TQvCustomItem* Inside : {Child, Grandchild}) {
    EXPECT_THROW(Root->SetParentComponentField(Inside), EQvItemError) << Inside->GetName();
    EXPECT_EQ(Root->GetParentComponentField(), Container);
  }
  // Another tree, or the item itself, leads nowhere it has been.
  TQvCustomItem* Elsewhere = NewItem(Form.get(), "Elsewhere");
  Root->SetParentComponentField(Elsewhere);
  Root->SetParentComponentField(Root);
  EXPECT_EQ(Child->GetParentComponent(), Root);
  // The same loop closed from the other side, by inserting the tree below
  // an item whose parent component is inside it.
  TQvCustomItem* Holder = NewItem(Form.get(), "Holder");
  // This is allowed, as Holder is not connected to the tree yet. With Root below Holder the way up
  // from Grandchild would come to Holder and from there back to Grandchild, so it is the Add that
  // raises, and it leaves both items as they were.
  Holder->SetParentComponentField(Grandchild);
  EXPECT_THROW(Holder->Add(Root), EQvItemError);
  EXPECT_EQ(Root->GetParent(), nullptr);
  EXPECT_EQ(Holder->Count(), 0);
  // Freeing the component clears the reference.
  Holder->SetParentComponentField(Container);
  TObject::Free(Container);
  EXPECT_EQ(Holder->GetParentComponentField(), nullptr);
}

// The walk passes through items of other classes: Plain has no glaze style, yet Below is reached
// through it. Starting at Plain changes its own branch only, and a null start is accepted.
TEST(ItemTree, SetGlazeItemStyleStylesEveryGlazeItemOfATree) {
  TOwned<TComponent> Form(New<TComponent>(nullptr));
  auto* Root = New<TQvGlazeItem>(Form.get());
  auto* Plain = New<TQvCustomItem>(Form.get());
  auto* Below = New<TQvGlazeItem>(Form.get());
  auto* Side = New<TQvGlazeItem>(Form.get());
  Root->Add(Plain);
  Plain->Add(Below);
  Root->Add(Side);
  SetGlazeItemStyle(Root, TQvGlazeStyle::gslStandard);
  for (TQvGlazeItem* Item : {Root, Below, Side}) EXPECT_EQ(Item->GetStyle(), TQvGlazeStyle::gslStandard);
  SetGlazeItemStyle(Plain, TQvGlazeStyle::gslExperimental);
  EXPECT_EQ(Below->GetStyle(), TQvGlazeStyle::gslExperimental);
  EXPECT_EQ(Root->GetStyle(), TQvGlazeStyle::gslStandard);
  EXPECT_EQ(Side->GetStyle(), TQvGlazeStyle::gslStandard);
  SetGlazeItemStyle(nullptr, TQvGlazeStyle::gslStandard);
}

// Null stands in for the objects the platform would supply. Measuring has to return without
// writing to Width or Height; for drawing, coming back at all is the check.
TEST(ItemTree, WithoutThePlatformMeasuringAndPaintingLeaveEverythingAlone) {
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  TOwned<TQvGlazeItem> Glaze(New<TQvGlazeItem>(nullptr));
  int32_t Width = 5, Height = 7;
  Item->MeasureItem(nullptr, nullptr, Width, Height);
  Glaze->MeasureItem(nullptr, nullptr, Width, Height);
  EXPECT_EQ(Width, 5);
  EXPECT_EQ(Height, 7);
  Item->DrawItem(nullptr, nullptr, TRect{0, 0, 10, 10}, true, true);
  Glaze->DrawItem(nullptr, nullptr, TRect{0, 0, 10, 10}, true, true);
}

}  // namespace

namespace {

// A size is made of fixed parts and text widths. At 96 DPI a popup item is its text + 58 wide and
// 20 high, a separator 15 high, and a bar item its text + 12 wide; a larger system menu height
// wins. Only the fixed parts scale with the DPI, while text widths and system sizes are taken as
// they come.
TEST(ItemSize, FollowsTheMeasuringRuleOfBothLooks) {
  // Every character 7 pixels wide.
  auto TextWidth = [](const std::string& Text) { return static_cast<int32_t>(Text.size()) * 7; };
  struct TCase {
    const char* Name;
    std::string Caption;
    TShortCut ShortCut;
    TQvItemKind Kind;
    bool MenuBarMode;
    // False passes an empty function in place of TextWidth. The system's sizes then count, but not
    // below the scaled 20: a width of 18 becomes 20 at 96 DPI and 30 at 144.
    bool Measure;
    int32_t MenuWidth, MenuHeight;  // as the system has them
    int32_t Width, Height;
    // The view's; the texts come in measured at it already.
    int32_t Dpi = 96;
  };
  // "Close" with Alt+F4 comes to 35 + 58 + 42 = 135 at 96 DPI, and to 35 + 87 + 42 = 164 at 144.
  // The close button is as wide as the system's menu is high, 22 by 22. At 72 the 58 shrinks to
  // 43.5 and is rounded to 44.
  const TCase Cases[] = {
      {"popup item", "New Child", 0, TQvItemKind::ikNormal, false, true, 0, 0, 63 + 58, 20},
      {"popup separator", "-", 0, TQvItemKind::ikNormal, false, true, 0, 0, 7 + 58, 15},
      {"popup item with a shortcut", "Close", scAlt | vkF(4), TQvItemKind::ikNormal, false, true, 0, 0, 35 + 58 + 42,
       20},
      {"tall system menu items", "Close", 0, TQvItemKind::ikNormal, false, true, 0, 24, 35 + 58, 24},
      {"bar item", "&File", 0, TQvItemKind::ikNormal, true, true, 0, 0, 35 + 12, 20},
      {"bar item, the shortcut does not count", "&File", scCtrl | 'F', TQvItemKind::ikNormal, true, true, 0, 0, 35 + 12,
       20},
      {"bar close button", "", 0, TQvItemKind::ikClose, true, true, 0, 22, 22, 22},
      {"bar icon", "", 0, TQvItemKind::ikSysIcon, true, true, 0, 0, 20, 20},
      {"nothing to measure with", "New Child", 0, TQvItemKind::ikNormal, false, false, 18, 30, 20, 30},
      // At other DPIs each fixed part is scaled, halves rounded away from
      // zero: 20 → 30, 58 → 87, 15 → 22.5 → 23, 12 → 18 at 144.
      {"popup item at 144", "New Child", 0, TQvItemKind::ikNormal, false, true, 0, 0, 63 + 87, 30, 144},
      {"popup separator at 144", "-", 0, TQvItemKind::ikNormal, false, true, 0, 0, 7 + 87, 23, 144},
      {"popup item with a shortcut at 144", "Close", scAlt | vkF(4), TQvItemKind::ikNormal, false, true, 0, 0,
       35 + 87 + 42, 30, 144},
      {"tall system menu items at 144", "Close", 0, TQvItemKind::ikNormal, false, true, 0, 36, 35 + 87, 36, 144},
      {"bar item at 144", "&File", 0, TQvItemKind::ikNormal, true, true, 0, 0, 35 + 18, 30, 144},
      {"bar close button at 144", "", 0, TQvItemKind::ikClose, true, true, 0, 33, 33, 33, 144},
      {"bar icon at 144", "", 0, TQvItemKind::ikSysIcon, true, true, 0, 0, 30, 30, 144},
      {"nothing to measure with at 144", "New Child", 0, TQvItemKind::ikNormal, false, false, 18, 40, 30, 40, 144},
      {"popup item at 192", "New Child", 0, TQvItemKind::ikNormal, false, true, 0, 0, 63 + 116, 40, 192},
      {"popup separator at 192", "-", 0, TQvItemKind::ikNormal, false, true, 0, 0, 7 + 116, 30, 192},
      {"bar item at 192", "&File", 0, TQvItemKind::ikNormal, true, true, 0, 0, 35 + 24, 40, 192},
      // Below the design DPI the sizes shrink by the same rule.
      {"popup item at 72", "New Child", 0, TQvItemKind::ikNormal, false, true, 0, 0, 63 + 44, 15, 72},
      // A DPI that could not be read is the design DPI.
      {"popup item at an unknown DPI", "New Child", 0, TQvItemKind::ikNormal, false, true, 0, 0, 63 + 58, 20, 0},
  };
  for (const TCase& C : Cases) {
    TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
    Item->SetCaption(C.Caption);
    Item->SetShortCut(C.ShortCut);
    Item->SetKind(C.Kind);
    int32_t Width = C.MenuWidth, Height = C.MenuHeight;
    // Both arms of the conditional need a common type, hence the explicit std::function; nullptr
    // converts to an empty one. Width and Height go in as the system's sizes and come out as the
    // item's.
    MeasureItemSize(*Item, C.MenuBarMode, C.Measure ? std::function<int32_t(const std::string&)>(TextWidth) : nullptr,
                    Width, Height, C.Dpi);
    EXPECT_EQ(Width, C.Width) << C.Name;
    EXPECT_EQ(Height, C.Height) << C.Name;
  }
}

}  // namespace
