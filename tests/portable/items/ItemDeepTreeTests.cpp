// Item trees deeper than a form description may nest, as code can make them:
// the writer refuses them with a clear error instead of writing what cannot
// be read back, and nothing that walks a tree (freeing it, writing it,
// passing popup settings down, dispatching a shortcut) takes stack for each
// level. These tests also run under Windows, whose main thread has a much
// smaller stack than a native one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Reader.h"
#include "classlib/Writer.h"
#include "tests/portable/items/ItemStreamingSupport.h"

namespace {

using namespace item_streaming;

// A chain of Depth items below the bar's root, each the only child of the
// one before, made from the bottom up (each insertion then checks only the
// one item above it). The items belong to Form; the serial numbers come
// back top first.
std::vector<uint64_t> MakeChain(TComponent* Form, TTestBar* Bar, int Depth) {
  std::vector<uint64_t> Serials(static_cast<size_t>(Depth));
  TQvCustomItem* Below = nullptr;
  for (int Level = Depth; Level >= 1; --Level) {
    auto* Item = New<TQvCustomItem>(Form);
    Item->SetName("mnu" + std::to_string(Level));
    if (Below) Item->Add(Below);
    Serials[static_cast<size_t>(Level - 1)] = Item->Serial();
    Below = Item;
  }
  Bar->Root()->Add(Below);
  return Serials;
}

class ItemDeepTree : public ::testing::Test {
 protected:
  void SetUp() override { RegisterItemStreamingClasses(); }
};

TEST_F(ItemDeepTree, TheWriterRefusesWhatTheReaderWouldRefuse) {
  // The bar's block is one level below the form's, its first item two.
  const int Deepest = MaxObjectNesting - 1;
  struct TCase {
    int Items;
    bool Writes;
  };
  for (const TCase& C :
       {TCase{Deepest - 1, true}, TCase{Deepest, true}, TCase{Deepest + 1, false}, TCase{Deepest + 50, false}}) {
    TOwned<TItemForm> Form(New<TItemForm>(nullptr));
    Form->SetName("Form1");
    auto* Bar = New<TTestBar>(Form.get());
    Bar->SetName("Bar1");
    MakeChain(Form.get(), Bar, C.Items);
    if (C.Writes) {
      const std::string Text = WriteComponentText(Form.get());
      TOwned<TItemForm> Again(New<TItemForm>(nullptr));
      ASSERT_NO_THROW(ReadComponentText(Again.get(), Text)) << C.Items;
      EXPECT_EQ(WriteComponentText(Again.get()), Text) << C.Items;
      continue;
    }
    try {
      WriteComponentText(Form.get());
      ADD_FAILURE() << C.Items << " levels written";
    } catch (const EWriteError& E) {
      EXPECT_EQ(std::string(E.what()),
                "TQvCustomItem 'mnu" + std::to_string(Deepest + 1) +
                    "' is nested 201 levels below the root, deeper than a description may nest (200 levels)")
          << C.Items;
    }
  }
}

TEST_F(ItemDeepTree, AChainOfThousandsOfLevelsIsWalkedWrittenAndFreed) {
  constexpr int Depth = 20000;
  TOwned<TItemForm> Form(New<TItemForm>(nullptr));
  auto* Bar = New<TTestBar>(Form.get());
  const std::vector<uint64_t> Serials = MakeChain(Form.get(), Bar, Depth);
  TQvCustomItem* Top = FindLiveItem(Serials.front());
  TQvCustomItem* Bottom = FindLiveItem(Serials.back());
  ASSERT_NE(Bottom, nullptr);
  // Settings go all the way down; a shortcut reaches the deepest item.
  Bar->Root()->SetPopupBlendValue(77);
  Bar->Root()->SetDropShadow(true);
  SetGlazeItemStyle(Bar->Root(), TQvGlazeStyle::gslStandard);
  EXPECT_EQ(Bottom->GetPopupBlendValue(), 77);
  EXPECT_TRUE(Bottom->GetDropShadow());
  int Clicks = 0;
  Bottom->SetShortCut(vkF(7));
  Bottom->SetOnClick([&](TObject*) { ++Clicks; });
  Bar->Root()->DispatchShortCut(vkF(7), TShiftState{});
  EXPECT_EQ(Clicks, 1);
  // Refused, not written and not recursed into.
  EXPECT_THROW(WriteComponentText(Form.get()), EWriteError);
  // Freeing the top item takes the whole chain; the form keeps only the bar.
  TObject::Free(Top);
  for (uint64_t Serial : Serials) ASSERT_EQ(FindLiveItem(Serial), nullptr);
  EXPECT_EQ(Bar->Root()->Count(), 0);
  EXPECT_EQ(Form->ComponentCount(), 1);
  // Again, freed with the form this time: its own order reaches every item
  // once, the top first.
  MakeChain(Form.get(), Bar, Depth);
  Form.reset();
}

}  // namespace
