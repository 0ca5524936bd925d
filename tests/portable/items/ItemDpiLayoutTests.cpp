// A menu level laid out at 144 DPI is the 96-DPI layout half as big again:
// the fixed parts of each row (the minimum size, a popup row's margin, a
// separator's height) scale with the view's DPI, and the texts come in
// measured at it already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/QvDpiScale.h"
#include "items/QvItemLayout.h"
#include "items/QvItems.h"

namespace {

int32_t TextWidthAt96(const std::string& Text) { return static_cast<int32_t>(Text.size()) * 7; }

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
