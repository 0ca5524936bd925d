// The measuring rule at other DPIs than 96: the fixed parts of a row (the
// minimum size, a bar entry's padding, a popup row's margin, a separator's
// height) scale with the view's DPI, the texts come in measured at it
// already, and a level laid out at 144 DPI is the 96-DPI layout half as big
// again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ShortCuts.h"
#include "items/QvItemLayout.h"
#include "graphics/QvDpiScale.h"
#include "items/QvItems.h"

namespace {

// A font at 144 DPI is half as wide again as at 96: 7 pixels a character
// there, 10.5 (rounded up per character here) at 144.
int32_t TextWidthAt96(const std::string& Text) { return static_cast<int32_t>(Text.size()) * 7; }
int32_t TextWidthAt144(const std::string& Text) { return static_cast<int32_t>(Text.size()) * 11; }

TEST(ItemDpiLayout, EachFixedPartOfTheRuleIsScaledToTheViewsDpi) {
  struct TCase {
    const char* Name;
    std::string Caption;
    TShortCut ShortCut;
    TQvItemKind Kind;
    bool MenuBarMode;
    int32_t Dpi;
    int32_t MenuWidth, MenuHeight;  // as the system has them at that DPI
    int32_t Width, Height;
  };
  const TCase Cases[] = {
      // 9 characters of 11 pixels plus 58 × 1.5; at least 20 × 1.5 high.
      {"popup item", "New Child", 0, TQvItemKind::ikNormal, false, 144, 0, 0, 99 + 87, 30},
      // 15 × 1.5 = 22.5, rounded away from zero.
      {"popup separator", "-", 0, TQvItemKind::ikNormal, false, 144, 0, 0, 11 + 87, 23},
      {"popup item with a shortcut", "Close", scAlt | vkF(4), TQvItemKind::ikNormal, false, 144, 0, 0, 55 + 87 + 66,
       30},
      {"tall system menu items", "Close", 0, TQvItemKind::ikNormal, false, 144, 0, 36, 55 + 87, 36},
      {"bar item", "&File", 0, TQvItemKind::ikNormal, true, 144, 0, 0, 55 + 18, 30},
      {"bar close button", "", 0, TQvItemKind::ikClose, true, 144, 0, 33, 33, 33},
      {"bar icon", "", 0, TQvItemKind::ikSysIcon, true, 144, 0, 0, 30, 30},
      {"at 192 DPI everything doubles", "New Child", 0, TQvItemKind::ikNormal, false, 192, 0, 0, 99 + 116, 40},
      {"separator at 192", "-", 0, TQvItemKind::ikNormal, false, 192, 0, 0, 11 + 116, 30},
      {"bar item at 192", "&File", 0, TQvItemKind::ikNormal, true, 192, 0, 0, 55 + 24, 40},
      // Below the design DPI the sizes shrink by the same rule.
      {"popup item at 72", "New Child", 0, TQvItemKind::ikNormal, false, 72, 0, 0, 99 + 44, 15},
      // A DPI the system could not read is the design DPI.
      {"unknown DPI", "New Child", 0, TQvItemKind::ikNormal, false, 0, 0, 0, 99 + 58, 20},
  };
  for (const TCase& C : Cases) {
    TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
    Item->SetCaption(C.Caption);
    Item->SetShortCut(C.ShortCut);
    Item->SetKind(C.Kind);
    int32_t Width = C.MenuWidth, Height = C.MenuHeight;
    MeasureItemSize(*Item, C.MenuBarMode, TextWidthAt144, Width, Height, C.Dpi);
    EXPECT_EQ(Width, C.Width) << C.Name;
    EXPECT_EQ(Height, C.Height) << C.Name;
  }
}

TEST(ItemDpiLayout, WithoutATextMeasureOnlyTheScaledMinimumApplies) {
  TOwned<TQvCustomItem> Item(New<TQvCustomItem>(nullptr));
  Item->SetCaption("New Child");
  int32_t Width = 18, Height = 40;
  MeasureItemSize(*Item, false, nullptr, Width, Height, 144);
  EXPECT_EQ(Width, 30);
  EXPECT_EQ(Height, 40);
}

TEST(ItemDpiLayout, APopupLevelAt144IsThe96LayoutHalfAsBigAgain) {
  TOwned<TQvCustomItem> Root(New<TQvCustomItem>(nullptr));
  for (const char* Caption : {"New Child", "-", "Tile", "-", "Close"}) {
    auto* Item = New<TQvCustomItem>(Root.get());
    Item->SetCaption(Caption);
    Root->Add(Item);
  }
  auto Measurer = [](int32_t Dpi) {
    return [Dpi](TQvCustomItem& Item) {
      int32_t Width = 0, Height = 0;
      // Texts of even width at 96, so that the 144 ones are exactly 1.5 ×.
      auto Even = [](const std::string& Text) { return 2 * TextWidthAt96(Text); };
      auto Scaled = [](const std::string& Text) { return 3 * TextWidthAt96(Text); };
      if (Dpi == 96)
        MeasureItemSize(Item, false, Even, Width, Height, Dpi);
      else
        MeasureItemSize(Item, false, Scaled, Width, Height, Dpi);
      return Point(Width, Height);
    };
  };
  const TQvItemLayoutParams Params{ItemLayoutVertical, {}, {}};
  const std::vector<TRect> At96 = ItemRects(*Root, Params, Measurer(96));
  const std::vector<TRect> At144 = ItemRects(*Root, Params, Measurer(144));
  ASSERT_EQ(At96.size(), At144.size());
  // Rows 20 and separators 15 high at 96 DPI; 30 and 23 at 144, so the
  // rows below a separator sit half a pixel lower than 1.5 × each.
  EXPECT_EQ(At96, (std::vector<TRect>{Rect(0, 0, 184, 20), Rect(0, 20, 184, 35), Rect(0, 35, 184, 55),
                                      Rect(0, 55, 184, 70), Rect(0, 70, 184, 90)}));
  EXPECT_EQ(At144, (std::vector<TRect>{Rect(0, 0, 276, 30), Rect(0, 30, 276, 53), Rect(0, 53, 276, 83),
                                       Rect(0, 83, 276, 106), Rect(0, 106, 276, 136)}));
  for (size_t I = 0; I < At96.size(); ++I) {
    EXPECT_EQ(At144[I].Width(), QvScaleToDpi(At96[I].Width(), 144)) << I;
    EXPECT_EQ(At144[I].Height(), QvScaleToDpi(At96[I].Height(), 144)) << I;
  }
  EXPECT_EQ(ItemContentSize(*Root, ItemLayoutVertical, Measurer(144)), Point(276, 136));
}

}  // namespace
