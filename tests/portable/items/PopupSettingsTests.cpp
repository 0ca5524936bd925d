// The popup settings as one record: what a lone item and a container start
// with, and one apply that reaches a whole subtree and nothing above or
// beside it, whole or one value at a time.
#include <gtest/gtest.h>

#include <vector>

#include "items/QvItems.h"
#include "items/QvPopupSettings.h"

namespace {

// The width 7 and time 123 differ from both the lone item's zeros and the container's 4 and 300,
// so a value left at either default shows up in a comparison.
const TQvPopupSettings Custom{.Blend = true,
                              .BlendValue = 90,
                              .DropShadow = true,
                              .ShadowWidth = 7,
                              .ShowAnimation = TQvAnimation::qaSlide,
                              .ShowAnimationTime = 123};

// Root with two children, the first with a child of its own and a
// grandchild below that; every item is owned by Owner.
struct TTree {
  // Members are initialised in declaration order, so Owner has to come first: Make hands it to
  // each new item. Likewise a parent must be declared before its children, or Make would read an
  // unset pointer.
  TOwned<TComponent> Owner{New<TComponent>(nullptr)};
  TQvCustomItem* Root = Make();
  TQvCustomItem* First = Make(Root);
  TQvCustomItem* Second = Make(Root);
  TQvCustomItem* Inner = Make(First);
  TQvCustomItem* Innermost = Make(Inner);

  // Ownership and place in the tree are separate: without a parent the item still belongs to Owner
  // but is added to no other item.
  TQvCustomItem* Make(TQvCustomItem* Parent = nullptr) {
    auto* Item = New<TQvCustomItem>(Owner.get());
    if (Parent) Parent->Add(Item);
    return Item;
  }
  // Holds just the five items built with the tree; one made later through Make has to be checked
  // by itself.
  std::vector<TQvCustomItem*> All() const { return {Root, First, Second, Inner, Innermost}; }
};

TEST(PopupSettings, ALoneItemAndAContainerStartWithTheirOwnDefaults) {
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  EXPECT_EQ(Item->GetPopupSettings(), TQvPopupSettings{});
  EXPECT_FALSE(Item->GetDropShadow());
  EXPECT_EQ(Item->GetShadowWidth(), 0);
  EXPECT_EQ(Item->GetShowAnimationTime(), 0);
  EXPECT_TRUE(QvContainerPopupDefaults.DropShadow);
  EXPECT_EQ(QvContainerPopupDefaults.ShadowWidth, 4);
  EXPECT_EQ(QvContainerPopupDefaults.ShowAnimationTime, 300);
  EXPECT_EQ(QvContainerPopupDefaults.BlendValue, 150);
}

TEST(PopupSettings, TheApplyReachesEveryItemOfTheSubtree) {
  TTree Tree;
  Tree.Root->ApplyPopupSettings(Custom);
  for (TQvCustomItem* Item : Tree.All()) {
    EXPECT_EQ(Item->GetPopupSettings(), Custom);
    // The record compared equal above; the single getters must report the same values from it.
    EXPECT_TRUE(Item->GetPopupBlend());
    EXPECT_EQ(Item->GetPopupBlendValue(), 90);
    EXPECT_TRUE(Item->GetDropShadow());
    EXPECT_EQ(Item->GetShadowWidth(), 7);
    EXPECT_EQ(Item->GetShowAnimation(), TQvAnimation::qaSlide);
    EXPECT_EQ(Item->GetShowAnimationTime(), 123);
  }
}

TEST(PopupSettings, TheApplyLeavesTheParentAndTheSiblingsAlone) {
  TTree Tree;
  Tree.First->ApplyPopupSettings(Custom);
  EXPECT_EQ(Tree.First->GetPopupSettings(), Custom);
  EXPECT_EQ(Tree.Inner->GetPopupSettings(), Custom);
  EXPECT_EQ(Tree.Innermost->GetPopupSettings(), Custom);
  EXPECT_EQ(Tree.Root->GetPopupSettings(), TQvPopupSettings{});
  EXPECT_EQ(Tree.Second->GetPopupSettings(), TQvPopupSettings{});
}

TEST(PopupSettings, OneSettingChangesThatValueAloneThroughTheSubtree) {
  TTree Tree;
  Tree.Root->ApplyPopupSettings(Custom);
  // Width goes from 7 to 2 in all five items, while the other fields must still equal Custom.
  Tree.Root->SetShadowWidth(2);
  TQvPopupSettings Expected = Custom;
  Expected.ShadowWidth = 2;
  for (TQvCustomItem* Item : Tree.All()) EXPECT_EQ(Item->GetPopupSettings(), Expected);
  // The member pointer names the one field to write. Applied at Inner, it changes Inner and
  // Innermost, while First, one level up, keeps qaSlide.
  Tree.Inner->ApplyPopupSetting(&TQvPopupSettings::ShowAnimation, TQvAnimation::qaRect);
  EXPECT_EQ(Tree.First->GetShowAnimation(), TQvAnimation::qaSlide);
  EXPECT_EQ(Tree.Inner->GetShowAnimation(), TQvAnimation::qaRect);
  EXPECT_EQ(Tree.Innermost->GetShowAnimation(), TQvAnimation::qaRect);
}

TEST(PopupSettings, AChildAddedLaterKeepsItsOwnUntilTheNextApply) {
  TTree Tree;
  Tree.Root->ApplyPopupSettings(Custom);
  // Second already holds Custom at this point, so the defaults expected next show that adding a
  // child does not copy its parent's settings.
  TQvCustomItem* Late = Tree.Make(Tree.Second);
  EXPECT_EQ(Late->GetPopupSettings(), TQvPopupSettings{});
  // The second apply walks the subtree as it is now, so it also reaches Late, which All() does not
  // list.
  Tree.Root->ApplyPopupSettings(QvContainerPopupDefaults);
  for (TQvCustomItem* Item : Tree.All()) EXPECT_EQ(Item->GetPopupSettings(), QvContainerPopupDefaults);
  EXPECT_EQ(Late->GetPopupSettings(), QvContainerPopupDefaults);
}

}  // namespace
