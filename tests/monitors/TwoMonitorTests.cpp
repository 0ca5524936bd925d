// Forms and menus on a desktop of two monitors side by side, 1280 x 1024
// each (scripts/two-monitors.sh makes one): a form maximizes to the work
// area of the monitor it is on, snaps to that monitor's edges (the inner
// edge between the two included), and a menu opened near a monitor's right
// edge flips inside that monitor.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/PlatformRect.h"
#include "classlib/Screen.h"
#include "forms/QvForms.h"
#include "items/QvMenuForm.h"
#include "render/QvGlazeForms.h"
#include "tests/forms/SkinnedWindow.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace menu_test;
using namespace skinned_window;

constexpr int32_t MonitorWidth = 1280;

class TwoMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "run through scripts/two-monitors.sh";
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption("Two Monitors");
    Form->SetBoundsRect(Bounds(100, 100, 400, 300));
    Skin = AttachSkin<TQvGlazeForm>(Form);
    Form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    TObject::Free(Form);
    Application->ProcessMessages();
  }
  TRect WindowRect() const {
    RECT R{};
    GetWindowRect(Form->Handle(), &R);
    return FromRECT(R);
  }

  TForm* Form = nullptr;
  TQvGlazeForm* Skin = nullptr;
};

TEST_F(TwoMonitors, TheDesktopHoldsBothMonitorsAndEachHasItsOwnWorkArea) {
  EXPECT_EQ(Screen->DesktopRect(), Rect(0, 0, 2 * MonitorWidth, 1024));
  EXPECT_EQ(Screen->MonitorBoundsAt(Point(10, 10)), Rect(0, 0, MonitorWidth, 1024));
  EXPECT_EQ(Screen->MonitorBoundsAt(Point(MonitorWidth + 10, 10)), Rect(MonitorWidth, 0, 2 * MonitorWidth, 1024));
  Form->SetBoundsRect(Bounds(MonitorWidth + 100, 100, 400, 300));
  EXPECT_EQ(Screen->MonitorWorkAreaOf(Form->Handle()).Left, MonitorWidth);
}

TEST_F(TwoMonitors, AFormMaximizesToTheWorkAreaOfTheMonitorItIsOn) {
  Skin->Maximize();
  Application->ProcessMessages();
  const TRect OnFirst = WindowRect();
  EXPECT_LT(OnFirst.Right, MonitorWidth + 10);
  Skin->Restore();
  Application->ProcessMessages();

  Form->SetBoundsRect(Bounds(MonitorWidth + 100, 100, 400, 300));
  Skin->Maximize();
  Application->ProcessMessages();
  EXPECT_EQ(WindowRect(), OnFirst.Translated(MonitorWidth, 0));
  Skin->Restore();
  Application->ProcessMessages();
  EXPECT_EQ(WindowRect(), Bounds(MonitorWidth + 100, 100, 400, 300));
}

TEST_F(TwoMonitors, AFormSnapsToTheEdgesOfTheMonitorItIsOnTheInnerOneIncluded) {
  struct TCase {
    const char* Name;
    TRect Place, Snapped;
  };
  const TCase Cases[] = {
      {"right edge of the first monitor", Bounds(MonitorWidth - 404, 100, 400, 300),
       Bounds(MonitorWidth - 400, 100, 400, 300)},
      {"left edge of the second monitor", Bounds(MonitorWidth + 5, 100, 400, 300), Bounds(MonitorWidth, 100, 400, 300)},
      {"right edge of the second monitor", Bounds(2 * MonitorWidth - 406, 100, 400, 300),
       Bounds(2 * MonitorWidth - 400, 100, 400, 300)},
  };
  for (const TCase& Case : Cases) {
    Form->SetBoundsRect(Case.Place);
    EXPECT_EQ(Skin->SnapToEdges(Case.Place), Case.Snapped) << Case.Name;
  }
}

// A menu opens right of its point unless it would cross the right edge of
// the monitor the point is on; then it flips to end at the point.
TEST_F(TwoMonitors, AMenuFlipsAtTheRightEdgeOfTheMonitorItOpensOnAndOnlyThere) {
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  TQvCustomItem* Menu = New<TTestItem>(Holder.get());
  for (int I = 0; I < 3; ++I) Menu->Add(New<TTestItem>(Holder.get()));
  struct TCase {
    const char* Name;
    TPoint At;
    bool Flips;
  };
  const TCase Cases[] = {
      {"near the first monitor's right edge", Point(MonitorWidth - 10, 200), true},
      {"just right of the inner edge", Point(MonitorWidth + 5, 200), false},
      {"near the second monitor's right edge", Point(2 * MonitorWidth - 10, 200), true},
  };
  for (const TCase& Case : Cases) {
    const TPoint At = Case.At;
    TRect Placed;
    TMenuScript Script;
    Script.Add("", [&] {
      const std::vector<TQvPopupWindow*> Popups = OpenPopups();
      ASSERT_EQ(Popups.size(), 1u);
      RECT R{};
      GetWindowRect(Popups.front()->Handle(), &R);
      Placed = FromRECT(R);
      PostMessageA(Popups.front()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    ASSERT_TRUE(Script.Run([&] { Menu->Popup(nullptr, At.X, At.Y, TRect{}); })) << Case.Name;
    if (Case.Flips)
      EXPECT_EQ(Placed.Right, At.X) << Case.Name;
    else
      EXPECT_EQ(Placed.Left, At.X) << Case.Name;
    // Wholly on the monitor of the point.
    const int32_t MonitorLeft = At.X < MonitorWidth ? 0 : MonitorWidth;
    EXPECT_GE(Placed.Left, MonitorLeft) << Case.Name;
    EXPECT_LE(Placed.Right, MonitorLeft + MonitorWidth) << Case.Name;
  }
  TObject::Free(Menu);
}

}  // namespace
