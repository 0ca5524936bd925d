// The desktop at 150 % (scripts/high-dpi.sh): the program sees 144 DPI in
// its windows, and reads the system's sizes for it.
#include <gtest/gtest.h>
#include <windows.h>

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "graphics/QvDpiScale.h"

namespace {

TEST(HighDpiDesktop, WindowsAreLaidOutAt144Dpi) {
  ASSERT_EQ(SystemDpi(), 144) << "run through scripts/high-dpi.sh";
  auto* Form = TCustomForm::CreateNew<TForm>(Application);
  Form->SetBounds(100, 100, 300, 200);
  Form->Show();
  EXPECT_EQ(DpiOfWindow(Form->Handle()), 144);
  EXPECT_EQ(DpiAtPoint(TPoint{150, 150}), 144);
  // Per-monitor aware: the window keeps the size asked for, in real pixels.
  RECT R{};
  GetWindowRect(Form->Handle(), &R);
  EXPECT_EQ(R.right - R.left, 300);
  TObject::Free(Form);
}

TEST(HighDpiDesktop, SystemSizesAreReadForTheDpiAsked) {
  ASSERT_EQ(SystemDpi(), 144) << "run through scripts/high-dpi.sh";
  EXPECT_EQ(SystemMetricForDpi(SM_CYCAPTION, 144), GetSystemMetrics(SM_CYCAPTION));
  EXPECT_LT(SystemMetricForDpi(SM_CYCAPTION, 96), SystemMetricForDpi(SM_CYCAPTION, 144));
  NONCLIENTMETRICSW At96{}, At144{};
  ASSERT_TRUE(NonClientMetricsForDpi(At96, 96));
  ASSERT_TRUE(NonClientMetricsForDpi(At144, 144));
  EXPECT_LT(std::abs(At96.lfMenuFont.lfHeight), std::abs(At144.lfMenuFont.lfHeight));
}

}  // namespace
