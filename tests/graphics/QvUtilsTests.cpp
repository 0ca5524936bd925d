#include <gtest/gtest.h>

#include "classlib/Handles.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvUtils.h"

namespace {

TEST(QvUtils, ColorToPixel) {
  EXPECT_EQ(ColorToPixel(clRed, 255), 0xFFFF0000u);
  EXPECT_EQ(ColorToPixel(RGBColor(1, 2, 3), 7), 0x07010203u);
  const COLORREF Face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ColorToPixel(clBtnFace, 128), MakePixel(GetRValue(Face), GetGValue(Face), GetBValue(Face), 128));
  EXPECT_EQ(clBtnFacePixel, ColorToPixel(clBtnFace, 255));
}

// Widths measured in the bitmap's own font, so the cases hold for any font.
TEST(QvUtils, EllipsisTextCutsWholeCharacters) {
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  B->SetSize(10, 10);
  const int Three = B->TextWidth("Win...");
  const int Four = B->TextWidth("Wind...");
  ASSERT_LT(Three, Four);
  EXPECT_EQ(B->EllipsisText("Window", Three), "Win...");
  EXPECT_EQ(B->EllipsisText("Window", Four - 1), "Win...");
  EXPECT_EQ(B->EllipsisText("Window", Four), "Wind...");
  EXPECT_EQ(B->EllipsisText("Window", 0), "...");
  EXPECT_EQ(B->EllipsisText("Window", B->TextWidth("Window")), "Window");
  EXPECT_EQ(B->EllipsisText("", 0), "");

  // The same through a DC with the font selected by the caller.
  TSelectObject Font(B->DC(), B->Font()->GetHandle());
  EXPECT_EQ(EllipsisText(B->DC(), "Window", Three), "Win...");
}

}  // namespace
