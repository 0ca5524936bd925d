#include <gtest/gtest.h>

#include <climits>

#include "classlib/SysUtils.h"
#include "forms/QvWindowStateRects.h"
#include "render/QvFrameLayout.h"

namespace {

using enum TQvWindowState;

// The 400 × 300 standard frame: 4-pixel borders, 19-pixel caption.
const TRect StandardClient = Rect(4, 23, 396, 296);
const TRect ToolClient = Rect(4, 19, 396, 296);

TEST(WindowStateRects, RolledUpWindowKeepsPlaceAndWidth) {
  EXPECT_EQ(GetCaptionBarHeight(StandardClient, 300), 27);
  EXPECT_EQ(GetRollupRect(StandardClient, 400, 300, Point(100, 50)), Rect(100, 50, 500, 77));
  EXPECT_EQ(GetRollupRect(ToolClient, 400, 300, Point(-30, 5)), Rect(-30, 5, 370, 28));
  // Without a form the bar stays at the origin.
  EXPECT_EQ(GetRollupRect(StandardClient, 400, 300, std::nullopt), Rect(0, 0, 400, 27));
  // A frame without border rolls up to nothing.
  EXPECT_EQ(GetRollupRect(Rect(0, 0, 400, 300), 400, 300, Point(7, 8)), Rect(7, 8, 407, 8));
}

TEST(WindowStateRects, MinimizedBarSitsInTheBottomLeftCornerOfItsArea) {
  struct TCase {
    TRect Area;
    TRect Expected;
  };
  const TCase Cases[] = {
      {Rect(0, 0, 1280, 1024), Rect(0, 997, 160, 1024)},    // the desktop
      {Rect(0, 0, 600, 400), Rect(0, 373, 160, 400)},       // an MDI client area
      {Rect(100, 0, 1280, 990), Rect(100, 963, 260, 990)},  // a desktop with a bar on its left
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Area.Left);
    EXPECT_EQ(GetMinimizedRect(StandardClient, 300, 160, C.Area), C.Expected);
  }
}

TEST(WindowStateRects, MaximizedTopLevelWindowPutsItsBordersOutsideTheWorkArea) {
  const TRect Area = Rect(0, 0, 1280, 1024);
  const TRect R = GetTopLevelMaximizedRect(Area, StandardClient);
  EXPECT_EQ(R, Rect(-4, -4, 1284, 1028));

  // Laid out at that size, the client area ends on the work area's sides and
  // bottom, and the caption band starts at its top.
  TQvFrameMetrics M;
  M.CXFrame = M.CYFrame = 4;
  M.CYCaption = 19;
  M.CXSize = M.CYSize = 18;
  TQvFrameLayoutState S;
  S.WindowState = qwsMaximized;
  S.FrameWidth = R.Right - R.Left;
  S.FrameHeight = R.Bottom - R.Top;
  const TRect C = GetClientArea(S, M);
  EXPECT_EQ(R.Left + C.Left, Area.Left);
  EXPECT_EQ(R.Left + C.Right, Area.Right);
  EXPECT_EQ(R.Top + C.Bottom, Area.Bottom);
  EXPECT_EQ(R.Top + GetCaptionBand(C, S.BorderStyle, M).Top, Area.Top);

  // A work area off the origin, and a frame without border that fills it exactly.
  EXPECT_EQ(GetTopLevelMaximizedRect(Rect(100, 30, 1280, 990), StandardClient), Rect(96, 26, 1284, 994));
  EXPECT_EQ(GetTopLevelMaximizedRect(Area, Rect(0, 0, 400, 300)), Area);
}

TEST(WindowStateRects, MaximizedMDIChildFillsTheClientWindowAndOnePixelMore) {
  EXPECT_EQ(GetMDIChildMaximizedRect(Rect(0, 0, 800, 600)), Rect(0, 0, 801, 601));
  EXPECT_EQ(GetMDIChildMaximizedRect(std::nullopt), Rect(0, 0, 101, 101));
  // The MDI client rectangle decides only for a form that is not top-level.
  const TRect Desktop = Rect(0, 0, 1280, 1024);
  EXPECT_EQ(GetMaximizedRect(false, Desktop, StandardClient, Rect(0, 0, 800, 600)), Rect(0, 0, 801, 601));
  EXPECT_EQ(GetMaximizedRect(false, Desktop, StandardClient, std::nullopt), Rect(0, 0, 101, 101));
  EXPECT_EQ(GetMaximizedRect(true, Desktop, StandardClient, Rect(0, 0, 800, 600)), Rect(-4, -4, 1284, 1028));
}

TEST(WindowStateRects, RestoreBoundsAreTakenOnlyWhenLeavingNormal) {
  struct TCase {
    TQvWindowState Entering;
    bool FromNormal, FromMaximized, FromMinimized, FromRollup, FromTray;
  };
  const TCase Cases[] = {
      {qwsMaximized, true, false, false, false, false}, {qwsMinimized, true, false, false, false, false},
      {qwsRollup, true, false, false, false, false},    {qwsTray, true, false, false, false, false},
      {qwsNormal, false, false, false, false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Entering));
    EXPECT_EQ(TakesRestoreBounds(C.Entering, qwsNormal), C.FromNormal);
    EXPECT_EQ(TakesRestoreBounds(C.Entering, qwsMaximized), C.FromMaximized);
    EXPECT_EQ(TakesRestoreBounds(C.Entering, qwsMinimized), C.FromMinimized);
    EXPECT_EQ(TakesRestoreBounds(C.Entering, qwsRollup), C.FromRollup);
    EXPECT_EQ(TakesRestoreBounds(C.Entering, qwsTray), C.FromTray);
  }
}

TEST(WindowStateRects, RolledUpWindowRestoresAtItsNewPlaceWithItsOldSize) {
  EXPECT_EQ(GetRollupRestoreRect(Rect(100, 100, 500, 400), Point(300, 20)), Rect(300, 20, 700, 320));
  EXPECT_EQ(GetRollupRestoreRect(Rect(100, 100, 500, 400), Point(-50, -60)), Rect(-50, -60, 350, 240));
  // All zero before any state change: a zero size at the current place.
  EXPECT_EQ(GetRollupRestoreRect(TRect{}, Point(10, 10)), Rect(10, 10, 10, 10));
}

TEST(WindowStateRects, RolledUpWhileMaximizedRestoresToMaximized) {
  EXPECT_TRUE(RollupRestoresToMaximized(1288, 1288, qwsNormal));
  EXPECT_TRUE(RollupRestoresToMaximized(1288, 400, qwsMaximized));
  EXPECT_FALSE(RollupRestoresToMaximized(1288, 400, qwsNormal));
  EXPECT_FALSE(RollupRestoresToMaximized(1288, 400, qwsTray));
}

TEST(WindowStateRects, ArithmeticBeyondTheIntegerRangeRaisesOverflow) {
  EXPECT_THROW(GetRollupRect(StandardClient, 400, 300, Point(INT32_MAX - 100, 0)), EIntOverflow);
  EXPECT_THROW(GetMinimizedRect(StandardClient, 300, 160, Rect(INT32_MAX - 100, 0, INT32_MAX, 400)), EIntOverflow);
  EXPECT_THROW(GetTopLevelMaximizedRect(Rect(INT32_MIN, 0, 100, 100), StandardClient), EIntOverflow);
  EXPECT_THROW(GetMDIChildMaximizedRect(Rect(0, 0, INT32_MAX, 10)), EIntOverflow);
  EXPECT_THROW(GetRollupRestoreRect(Rect(INT32_MIN, 0, INT32_MAX, 10), Point(0, 0)), EIntOverflow);
  EXPECT_THROW(GetCaptionBarHeight(Rect(0, INT32_MAX, 10, INT32_MIN), 300), EIntOverflow);
}

}  // namespace
