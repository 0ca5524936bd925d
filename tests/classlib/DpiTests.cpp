// The DPI queries on the tests' 96-DPI desktop: the design DPI everywhere,
// and the system's sizes at another DPI scaled from it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "classlib/Dpi.h"

namespace {

TEST(Dpi, TheDesktopAndItsWindowsAre96Dpi) {
  EXPECT_EQ(SystemDpi(), 96);
  HWND Wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(Wnd);
  EXPECT_EQ(DpiOfWindow(Wnd), 96);
  DestroyWindow(Wnd);
  // A window gone, or none, is at the system's DPI rather than an error.
  EXPECT_EQ(DpiOfWindow(Wnd), 96);
  EXPECT_EQ(DpiOfWindow(nullptr), 96);
  EXPECT_EQ(DpiAtPoint(TPoint{-100000, -100000}), 96);
}

TEST(Dpi, SystemSizesAtAnotherDpiAreScaled) {
  for (int Index : {SM_CXFRAME, SM_CYCAPTION, SM_CXSIZE, SM_CYMENU})
    EXPECT_EQ(SystemMetricForDpi(Index, 96), GetSystemMetrics(Index)) << Index;
  EXPECT_GT(SystemMetricForDpi(SM_CYCAPTION, 192), GetSystemMetrics(SM_CYCAPTION));
  NONCLIENTMETRICSW At96{}, At192{};
  ASSERT_TRUE(NonClientMetricsForDpi(At96, 96));
  ASSERT_TRUE(NonClientMetricsForDpi(At192, 192));
  EXPECT_GT(std::abs(At192.lfCaptionFont.lfHeight), std::abs(At96.lfCaptionFont.lfHeight));
  EXPECT_GT(At192.iCaptionHeight, At96.iCaptionHeight);
}

}  // namespace
