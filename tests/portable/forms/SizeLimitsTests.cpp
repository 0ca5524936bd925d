/*
 * Checks how a window's size is limited, in the order the values are used: the maximized rectangle
 * and the constraints give a largest and a smallest track size, and the clamp applies both to a
 * proposed size depending on the window state. One test chains all these functions as maximizing
 * would, and the last one checks that a rectangle too large to measure raises an error instead of
 * wrapping around.
 */
#include <gtest/gtest.h>

#include <climits>

#include "classlib/SysUtils.h"
#include "forms/QvSizeLimits.h"
#include "forms/QvWindowStateRects.h"

namespace {

using enum TQvWindowState;

// Measures 1284 + 4 = 1288 by 1028 + 4 = 1032, the maximum expected wherever no constraint is set.
const TRect Maximized = Rect(-4, -4, 1284, 1028);

TEST(SizeLimits, TrackSizesFollowTheConstraintsWhereSet) {
  EXPECT_EQ(GetMaxTrackSize(Maximized, {}), Point(1288, 1032));
  EXPECT_EQ(GetMaxTrackSize(Maximized, {.MaxWidth = 300}), Point(300, 1032));
  EXPECT_EQ(GetMaxTrackSize(Maximized, {.MaxHeight = 200}), Point(1288, 200));
  // Negative constraints count as not set, just like the defaults.
  EXPECT_EQ(GetMaxTrackSize(Maximized, {.MaxWidth = -5, .MaxHeight = -1}), Point(1288, 1032));
  EXPECT_EQ(GetMinTrackSize({}), Point(150, 40));
  EXPECT_EQ(GetMinTrackSize({.MinWidth = 200}), Point(200, 40));
  // A constraint that is set replaces the default even when it is smaller: 10 is used, not the
  // larger of 10 and 40.
  EXPECT_EQ(GetMinTrackSize({.MinHeight = 10}), Point(150, 10));
  EXPECT_EQ(GetMinTrackSize({.MinWidth = -1, .MinHeight = -1}), Point(150, 40));
}

TEST(SizeLimits, ClampCutsToTheMaximumThenRaisesToTheMinimum) {
  struct TCase {
    TSize Proposed;
    TQvWindowState State;
    TPoint Max, Min;
    TSize Expected;
  };
  // The last three rows fix the order of the steps: 400 x 300 is first cut to 100 x 30, then
  // raised to 150 x 40, but a minimized window skips the raise and stays at 100 x 30.
  const TCase Cases[] = {
      {{400, 300}, qwsNormal, {1288, 1032}, {150, 40}, {400, 300}},
      {{2000, 2000}, qwsNormal, {1288, 1032}, {150, 40}, {1288, 1032}},
      {{100, 20}, qwsNormal, {1288, 1032}, {150, 40}, {150, 40}},
      {{-5, -5}, qwsMaximized, {1288, 1032}, {150, 40}, {150, 40}},
      // Rolled-up and minimized bars may be lower and narrower than the minimum...
      {{400, 27}, qwsRollup, {1288, 1032}, {150, 40}, {400, 27}},
      {{100, 27}, qwsMinimized, {1288, 1032}, {150, 40}, {100, 27}},
      // ... never larger than the maximum.
      {{2000, 2000}, qwsRollup, {1288, 1032}, {150, 40}, {1288, 1032}},
      // The minimum wins over a smaller maximum.
      {{400, 300}, qwsNormal, {100, 30}, {150, 40}, {150, 40}},
      {{400, 300}, qwsTray, {100, 30}, {150, 40}, {150, 40}},
      {{400, 300}, qwsMinimized, {100, 30}, {150, 40}, {100, 30}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Proposed.cx << " x " << C.Proposed.cy << " state " << int(C.State));
    EXPECT_EQ(ClampTrackSize(C.Proposed, C.Max, C.Min, C.State), C.Expected);
  }
}

TEST(SizeLimits, MaximizingWithAMaximumWidthKeepsThatWidth) {
  // Maximize asks for the work area's size grown by the borders; the clamp
  // then keeps the window 300 pixels wide.
  const TRect Asked = GetTopLevelMaximizedRect(Rect(0, 0, 1280, 1024), Rect(4, 23, 396, 296));
  const TQvSizeConstraints Constraints{.MaxWidth = 300};
  const TSize Size = ClampTrackSize(TSize{Asked.Right - Asked.Left, Asked.Bottom - Asked.Top},
                                    GetMaxTrackSize(Asked, Constraints), GetMinTrackSize(Constraints), qwsNormal);
  // Only the width is constrained, so the height keeps the full 1024 + 4 + 4 = 1032.
  EXPECT_EQ(Size, (TSize{300, 1032}));
}

TEST(SizeLimits, MaximizedRectangleBeyondTheIntegerRangeRaisesOverflow) {
  EXPECT_THROW(GetMaxTrackSize(Rect(INT32_MIN, 0, INT32_MAX, 10), {}), EIntOverflow);
  // The height is 1 + 2147483648, beyond the range; it must raise although MaxHeight would replace
  // the result.
  EXPECT_THROW(GetMaxTrackSize(Rect(0, INT32_MIN, 10, 1), {.MaxHeight = 20}), EIntOverflow);
}

}  // namespace
