/*
 * Pins the numeric layout of the form enumerations: names, set bits, array slots and stored bytes
 * all follow the ordinals, so reordering or inserting an enumerator breaks these checks.
 */
#include <gtest/gtest.h>

#include "forms/QvFormTypes.h"

namespace {

using enum TQvBorderIcon;

// Form descriptions store these values by name and sets by bit, and the
// frame settings are kept as single bytes.
TEST(FormTypes, EnumerationsAreNamedInOrdinalOrderAndStoredAsBytes) {
  EXPECT_EQ(TEnumNames<TQvBorderStyle>::Names(), (std::vector<std::string>{"qbsNone", "qbsStandard", "qbsToolWindow"}));
  EXPECT_EQ(TEnumNames<TQvBorderIcon>::Names(),
            (std::vector<std::string>{"qbiClose", "qbiSystemMenu", "qbiMinimize", "qbiMaximize", "qbiHelp", "qbiRollup",
                                      "qbiTray"}));
  EXPECT_EQ(TEnumNames<TQvWindowState>::Names(),
            (std::vector<std::string>{"qwsNormal", "qwsMaximized", "qwsMinimized", "qwsRollup", "qwsTray"}));
  EXPECT_EQ(TEnumNames<TQvAnimation>::Names(),
            (std::vector<std::string>{"qaNone", "qaRandom", "qaFade", "qaSlide", "qaRect"}));
  EXPECT_EQ(static_cast<int>(TQvAnimation::qaRect), 4);
  EXPECT_EQ(static_cast<int>(TQvWindowState::qwsTray), 4);
  static_assert(sizeof(TQvBorderStyle) == 1 && sizeof(TQvBorderIcon) == 1 && sizeof(TQvWindowState) == 1 &&
                sizeof(TQvAnimation) == 1 && sizeof(TQvHitZone) == 1);
}

TEST(FormTypes, BorderIconSetsUseOneBitPerIcon) {
  EXPECT_EQ((TQvBorderIcons{qbiClose}).ToBits(), 0x01u);
  EXPECT_EQ((TQvBorderIcons{qbiTray}).ToBits(), 0x40u);
  // Every icon except qbiHelp: its bit is 1 << 4 = 0x10, and 0x7F without 0x10 gives 0x6F.
  EXPECT_EQ((TQvBorderIcons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup, qbiTray}).ToBits(), 0x6Fu);
  // 0x20 is 1 << 5, and ordinal 5 is qbiRollup; the neighbouring qbiHelp at bit 4 must stay
  // absent.
  EXPECT_TRUE(TQvBorderIcons::FromBits(0x20).Contains(qbiRollup));
  EXPECT_FALSE(TQvBorderIcons::FromBits(0x20).Contains(qbiHelp));
}

TEST(FormTypes, ButtonRectsAreIndexedByIcon) {
  TQvButtonRects Rects;
  Rects[qbiHelp] = Rect(1, 2, 3, 4);
  // Writing through the icon index must land in slot 4, the ordinal of qbiHelp, while an entry
  // never written still equals an empty rectangle.
  EXPECT_EQ(Rects.Rects[4], Rect(1, 2, 3, 4));
  EXPECT_EQ(Rects[qbiClose], TRect{});
}

}  // namespace
