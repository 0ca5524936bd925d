// The layout of one menu level without a window: popup rows and menu bar
// entries measured by the items' own rule (every character 7 pixels wide
// here), the MDI system items on the host, hidden items, and the item under
// a point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ShortCuts.h"
#include "items/QvItemLayout.h"
#include "items/QvItems.h"

namespace {

int32_t TextWidth(const std::string& Text) { return static_cast<int32_t>(Text.size()) * 7; }

// Measures as a view does, with the system's menu item size at 0 x MenuHeight.
TQvMeasureItemProc Measurer(bool MenuBarMode, int32_t MenuHeight = 0) {
  return [=](TQvCustomItem& Item) {
    int32_t Width = 0, Height = MenuHeight;
    MeasureItemSize(Item, MenuBarMode, TextWidth, Width, Height);
    return Point(Width, Height);
  };
}

class ItemLayout : public ::testing::Test {
 protected:
  TQvCustomItem* Add(const std::string& Caption, TQvItemKind Kind = TQvItemKind::ikNormal) {
    auto* Item = New<TQvCustomItem>(Root.get());
    Item->SetCaption(Caption);
    Item->SetKind(Kind);
    Root->Add(Item);
    return Item;
  }
  std::vector<TRect> Rects(const TQvItemLayoutParams& Params, const TQvMeasureItemProc& Measure) {
    return ItemRects(*Root, Params, Measure);
  }

  TOwned<TQvCustomItem> Root{New<TQvCustomItem>(nullptr)};
};

TQvItemLayoutParams Popup(TPoint Origin = {}) { return TQvItemLayoutParams{ItemLayoutVertical, Origin, {}}; }
TQvItemLayoutParams Bar(TPoint HostSize, TPoint Origin = {}) {
  return TQvItemLayoutParams{ItemLayoutHorizontal, Origin, HostSize};
}

TEST_F(ItemLayout, PopupRowsAreAsWideAsTheWidestAndStackedByTheirHeights) {
  Add("New Child");  // 63 + 58 = 121
  Add("-");          // 7 + 58 = 65, 15 high
  Add("Close");      // 35 + 58 = 93
  const auto Measure = Measurer(false);
  EXPECT_EQ(ItemContentSize(*Root, ItemLayoutVertical, Measure), Point(121, 20 + 15 + 20));
  EXPECT_EQ(Rects(Popup(), Measure),
            (std::vector<TRect>{Rect(0, 0, 121, 20), Rect(0, 20, 121, 35), Rect(0, 35, 121, 55)}));
  // Each rectangle alone is the same as all of them at once, also for the
  // narrow rows that come before the widest.
  for (int I = 0; I < Root->Count(); ++I)
    EXPECT_EQ(ItemRect(Root.get(), *Root->Items(I), Popup(), Measure), Rects(Popup(), Measure)[I]) << I;
}

TEST_F(ItemLayout, TheOriginMovesTheFlowButNotTheSystemItems) {
  Add("Open");
  TQvCustomItem* Close = Add("", TQvItemKind::ikClose);
  // On a host of no size the button ends at its left edge.
  EXPECT_EQ(Rects(Popup(Point(3, 4)), Measurer(false)),
            (std::vector<TRect>{Rect(3, 4, 3 + 86, 24), Rect(-58, 0, 0, 0)}));
  EXPECT_EQ(ItemRect(Root.get(), *Close, Bar(Point(300, 22), Point(3, 4)), Measurer(true, 22)),
            Rect(300 - 22, 0, 300, 22));
}

TEST_F(ItemLayout, AShortcutWidensItsRowAndSoEveryRow) {
  Add("Close")->SetShortCut(scAlt | vkF(4));  // "Alt+F4": 6 characters
  Add("Tile");
  const auto Measure = Measurer(false);
  const int32_t Wide = 35 + 58 + 6 * 7;
  EXPECT_EQ(ShortCutToText(scAlt | vkF(4)), "Alt+F4");
  EXPECT_EQ(ItemContentSize(*Root, ItemLayoutVertical, Measure), Point(Wide, 40));
  EXPECT_EQ(Rects(Popup(), Measure), (std::vector<TRect>{Rect(0, 0, Wide, 20), Rect(0, 20, Wide, 40)}));
}

TEST_F(ItemLayout, RowsAreAtLeastTwentyHighOrAsHighAsTheSystemsMenuItems) {
  Add("Tile");
  Add("-");
  EXPECT_EQ(Rects(Popup(), Measurer(false, 12)), (std::vector<TRect>{Rect(0, 0, 86, 20), Rect(0, 20, 86, 35)}));
  EXPECT_EQ(Rects(Popup(), Measurer(false, 26)), (std::vector<TRect>{Rect(0, 0, 86, 26), Rect(0, 26, 86, 41)}));
}

TEST_F(ItemLayout, HiddenItemsTakeNoSpaceAndAreNeverHit) {
  Add("Open");
  TQvCustomItem* Hidden = Add("A much longer caption");
  Hidden->SetVisible(false);
  TQvCustomItem* Last = Add("Save");
  for (const TQvItemLayoutParams& Params : {Popup(), Bar(Point(400, 20))}) {
    const bool BarMode = Params.Layout == ItemLayoutHorizontal;
    const auto Measure = Measurer(BarMode);
    const std::vector<TRect> All = Rects(Params, Measure);
    EXPECT_EQ(All[1], TRect{});
    EXPECT_EQ(ItemRect(Root.get(), *Hidden, Params, Measure), TRect{});
    EXPECT_EQ(ItemContentSize(*Root, Params.Layout, Measure), BarMode ? Point(2 * (28 + 12), 20) : Point(28 + 58, 40));
    EXPECT_EQ(All[2].Left, BarMode ? 40 : 0);
    EXPECT_EQ(All[2].Top, BarMode ? 0 : 20);
    // Hidden items have no place, however large they would be.
    EXPECT_EQ(ItemAt(*Root, Point(All[2].Left, All[2].Top), Params, Measure), Last);
    EXPECT_EQ(ItemAt(*Root, Point(0, 0), Params, Measure), Root->Items(0));
  }
  // A hidden system item is not placed on the host either.
  TQvCustomItem* Close = Add("", TQvItemKind::ikClose);
  Close->SetVisible(false);
  EXPECT_EQ(ItemRect(Root.get(), *Close, Bar(Point(400, 20)), Measurer(true)), TRect{});
  EXPECT_EQ(ItemAt(*Root, Point(399, 5), Bar(Point(400, 20)), Measurer(true)), nullptr);
}

TEST_F(ItemLayout, TheSystemIconPushesTheBarItemsAndTheButtonsSitRightAligned) {
  // A maximized MDI child's items, as the menu bar adds them: the icon first,
  // the three buttons last.
  Add("", TQvItemKind::ikSysIcon);
  Add("&File");    // 35 + 12
  Add("&Window");  // 49 + 12
  Add("", TQvItemKind::ikMinimize);
  Add("", TQvItemKind::ikRestore);
  Add("", TQvItemKind::ikClose);
  const auto Measure = Measurer(true, 22);
  const TPoint Host = Point(500, 24);
  EXPECT_EQ(Rects(Bar(Host), Measure), (std::vector<TRect>{
                                           Rect(0, 0, 22, 22),               // icon: its own square
                                           Rect(22, 0, 22 + 47, 22),         // File after the icon
                                           Rect(69, 0, 69 + 61, 22),         // Window
                                           Rect(500 - 66, 0, 500 - 44, 24),  // minimize
                                           Rect(500 - 44, 0, 500 - 22, 24),  // restore
                                           Rect(500 - 22, 0, 500, 24),       // close: the host's height
                                       }));
  // The buttons are measured in the row all the same.
  EXPECT_EQ(ItemContentSize(*Root, ItemLayoutHorizontal, Measure), Point(22 + 47 + 61 + 3 * 22, 22));
  EXPECT_EQ(ItemAt(*Root, Point(499, 23), Bar(Host), Measure), Root->Items(5));
  EXPECT_EQ(ItemAt(*Root, Point(500 - 44, 0), Bar(Host), Measure), Root->Items(4));
  EXPECT_EQ(ItemAt(*Root, Point(21, 21), Bar(Host), Measure), Root->Items(0));
  EXPECT_EQ(ItemAt(*Root, Point(22, 21), Bar(Host), Measure), Root->Items(1));
  EXPECT_EQ(ItemAt(*Root, Point(300, 10), Bar(Host), Measure), nullptr);
}

TEST_F(ItemLayout, SystemItemPlaces) {
  struct TCase {
    TQvItemKind Kind;
    TRect Expected;
  };
  const TCase Cases[] = {
      {TQvItemKind::ikClose, Rect(280, 0, 300, 30)},
      {TQvItemKind::ikRestore, Rect(260, 0, 280, 30)},
      {TQvItemKind::ikMinimize, Rect(240, 0, 260, 30)},
      {TQvItemKind::ikSysIcon, Rect(0, 0, 20, 18)},
      {TQvItemKind::ikNormal, TRect{}},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(SystemItemRect(C.Kind, Point(20, 18), Point(300, 30)), C.Expected) << static_cast<int>(C.Kind);
}

TEST_F(ItemLayout, HitTestingUsesHalfOpenRectangles) {
  Add("Open");
  Add("Save");
  const auto Measure = Measurer(false);
  struct TCase {
    TPoint P;
    int Expected;  // child index, -1 for none
  };
  const TCase Cases[] = {{Point(0, 0), 0},   {Point(85, 19), 0}, {Point(86, 19), -1}, {Point(0, 20), 1},
                         {Point(85, 39), 1}, {Point(0, 40), -1}, {Point(-1, 5), -1},  {Point(5, -1), -1}};
  for (const TCase& C : Cases)
    EXPECT_EQ(ItemAt(*Root, C.P, Popup(), Measure), C.Expected < 0 ? nullptr : Root->Items(C.Expected))
        << C.P.X << "," << C.P.Y;
}

TEST_F(ItemLayout, OtherLayoutValuesLayOutNothing) {
  Add("Open");
  const TQvItemLayoutParams Params{2, Point(5, 5), Point(100, 20)};
  EXPECT_EQ(ItemContentSize(*Root, 2, Measurer(false)), Point(0, 0));
  EXPECT_EQ(Rects(Params, Measurer(false)), (std::vector<TRect>{TRect{}}));
  EXPECT_EQ(ItemAt(*Root, Point(5, 5), Params, Measurer(false)), nullptr);
}

TEST_F(ItemLayout, AnItemOfAnotherLevelHasNoPlaceInThisOne) {
  Add("New Child");
  TOwned<TQvCustomItem> Stranger(New<TQvCustomItem>(nullptr));
  Stranger->SetCaption("Open");
  // No height; a list still stretches it to its rows' width, so it holds no point.
  EXPECT_EQ(ItemRect(Root.get(), *Stranger, Popup(Point(3, 3)), Measurer(false)), Rect(0, 0, 121, 0));
  EXPECT_EQ(ItemRect(Root.get(), *Stranger, Bar(Point(100, 20)), Measurer(true)), TRect{});
  EXPECT_EQ(ItemRect(nullptr, *Stranger, Popup(), Measurer(false)), TRect{});
}

TEST_F(ItemLayout, AnEmptyLevelHasNoSize) {
  EXPECT_EQ(ItemContentSize(*Root, ItemLayoutVertical, Measurer(false)), Point(0, 0));
  EXPECT_EQ(ItemContentSize(*Root, ItemLayoutHorizontal, Measurer(true)), Point(0, 0));
  EXPECT_TRUE(Rects(Popup(), Measurer(false)).empty());
  EXPECT_EQ(ItemAt(*Root, Point(0, 0), Popup(), Measurer(false)), nullptr);
}

}  // namespace
