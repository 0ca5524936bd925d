#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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

// Characters of two, three and four UTF-8 bytes (the last a surrogate pair
// in UTF-16) are kept or dropped whole, at every width.
TEST(QvUtils, EllipsisTextNeverSplitsACharacterOfAnyLength) {
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  B->SetSize(10, 10);
  const std::string Text = "\xC5\xBD\xCE\xA9\xE3\x81\x93\xF0\x9F\x98\x80\xD0\xAF";  // Z caron, omega, ko, emoji, ya
  const size_t Boundaries[] = {0, 2, 4, 7, 11};
  const int Full = B->TextWidth(Text);
  std::vector<size_t> Seen;
  for (int Width = 0; Width < Full; ++Width) {
    const std::string Cut = B->EllipsisText(Text, Width);
    ASSERT_GE(Cut.size(), 3u);
    ASSERT_EQ(Cut.substr(Cut.size() - 3), "...");
    const size_t Kept = Cut.size() - 3;
    EXPECT_NE(std::find(std::begin(Boundaries), std::end(Boundaries), Kept), std::end(Boundaries)) << Width;
    EXPECT_EQ(Cut.substr(0, Kept), Text.substr(0, Kept)) << Width;
    EXPECT_LE(B->TextWidth(Cut), std::max(Width, B->TextWidth("..."))) << Width;
    if (Seen.empty() || Seen.back() != Kept) Seen.push_back(Kept);
  }
  // Widening the room brings in every character in turn, as long as the
  // shortened text is narrower than the whole one.
  std::vector<size_t> Reachable;
  for (size_t Kept : Boundaries)
    if (B->TextWidth(Text.substr(0, Kept) + "...") < Full) Reachable.push_back(Kept);
  ASSERT_GE(Reachable.size(), 4u);
  EXPECT_EQ(Seen, Reachable);
  EXPECT_EQ(B->EllipsisText(Text, Full), Text);
}

}  // namespace
