// The demo's choice of look on its command line, and the default look given
// to its forms: frames, system menus and the menu bar with its items, which
// they wear from the moment they first appear.
#include <gtest/gtest.h>

#include "app/DemoLook.h"
#include "controls/QvGlazeMenus.h"
#include "items/QvGlazeItems.h"
#include "tests/app/DemoTestSupport.h"

namespace {

using namespace demo_test;
using enum TQvGlazeStyle;

struct TLookCase {
  const char* CommandLine;
  std::optional<TQvGlazeStyle> Look;
};

TEST(DemoLookSwitch, ChoosesTheLookNamedOnTheCommandLine) {
  const TLookCase Cases[] = {
      {"mdidemo.exe", std::nullopt},
      {"mdidemo.exe --look=default", gslStandard},
      {"\"C:\\demo\\mdidemo.exe\"   --look=glaze", gslExperimental},
      {"mdidemo.exe --look=default --look=glaze", gslExperimental},
      {"mdidemo.exe --look=fancy", std::nullopt},
      {"mdidemo.exe --look=defaults", std::nullopt},
      {"mdidemo.exe\t--look=default", gslStandard},
      {"", std::nullopt},
  };
  for (const TLookCase& Case : Cases) EXPECT_EQ(LookFromCommandLine(Case.CommandLine), Case.Look) << Case.CommandLine;
}

class DemoLook : public DemoTest {
 protected:
  void TearDown() override {
    DemoStyle = gslExperimental;
    DemoTest::TearDown();
  }
};

TEST_F(DemoLook, TheDefaultLookReachesFramesMenusAndTheBarOfEveryForm) {
  ASSERT_TRUE(NewChild());
  TCustomForm* Child = Main->ActiveMDIChild();
  auto* MainFrame = dynamic_cast<TQvGlazeForm*>(MainSkin);
  auto* ChildFrame = dynamic_cast<TQvGlazeForm*>(SkinOf(Child));
  ASSERT_TRUE(MainFrame && ChildFrame);
  // The Glaze frame's fixed caption band.
  EXPECT_EQ(ChildFrame->GetClientArea().Top, 22);
  ApplyDemoLook(Main);  // the stored look stays
  EXPECT_EQ(MainFrame->GetStyle(), gslExperimental);

  DemoStyle = gslStandard;
  ApplyDemoLook(Main);
  ASSERT_TRUE(ChooseFromMenu(Bar, "File", "New Child"));
  TCustomForm* Second = Main->ActiveMDIChild();
  ASSERT_NE(Second, Child);
  for (TCustomForm* Form : {static_cast<TCustomForm*>(Main), Second}) {
    auto* Frame = dynamic_cast<TQvGlazeForm*>(SkinOf(Form));
    EXPECT_EQ(Frame->GetStyle(), gslStandard);
    EXPECT_EQ(Frame->GetSysMenuStyle(), gslStandard);
    // Measured with the system's metrics: frame and caption height.
    const int Top = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(Frame->GetClientArea().Top, Top);
    // The window's client area is the frame's.
    const TRect Window = WindowBounds(Form->Handle());
    const TPoint ClientAt = Form->ClientToScreen(Point(0, 0));
    EXPECT_EQ(ClientAt.Y - Window.Top, Top);
  }
  // A child made before the switch keeps its look.
  EXPECT_EQ(ChildFrame->GetStyle(), gslExperimental);
  auto* GlazeBar = dynamic_cast<TQvGlazeMenuBar*>(Bar);
  ASSERT_NE(GlazeBar, nullptr);
  EXPECT_EQ(GlazeBar->GetStyle(), gslStandard);
  auto* Item = dynamic_cast<TQvGlazeItem*>(Main->FindComponent("CustomItem5"));
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->GetStyle(), gslStandard);
}

// The look each Glaze-skinned form of the demo wears as its window is shown.
struct TShownLook {
  std::string Caption;
  TQvGlazeStyle Style;
};

std::vector<TShownLook>* ShownLooks = nullptr;

LRESULT CALLBACK NoteShownLook(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* Call = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && ShownLooks && Call->message == WM_SHOWWINDOW && Call->wParam)
    if (auto* Form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(Call->hwnd)))
      if (auto* Frame = dynamic_cast<TQvGlazeForm*>(SkinOf(Form)))
        ShownLooks->push_back({Form->Caption(), Frame->GetStyle()});
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// The demo started with --look=default: its forms are made in that look.
class DemoLookAtStart : public DemoTest {
 protected:
  void SetUp() override {
    DemoStyle = gslStandard;
    ShownLooks = &Shown;
    Hook = SetWindowsHookExA(WH_CALLWNDPROC, NoteShownLook, nullptr, GetCurrentThreadId());
    ASSERT_NE(Hook, nullptr);
    DemoTest::SetUp();
  }
  void TearDown() override {
    UnhookWindowsHookEx(Hook);
    ShownLooks = nullptr;
    DemoStyle = gslExperimental;
    DemoTest::TearDown();
  }

  HHOOK Hook = nullptr;
  std::vector<TShownLook> Shown;
};

TEST_F(DemoLookAtStart, FormsAreShownInTheChosenLookWithTheirStoredClientSize) {
  ASSERT_TRUE(NewChild());
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_NE(Child, nullptr);
  // The main form, then the child, each shown once and already in the look.
  ASSERT_EQ(Shown.size(), 2u);
  for (const TShownLook& Look : Shown) {
    SCOPED_TRACE(Look.Caption);
    EXPECT_EQ(Look.Style, gslStandard);
  }
  for (TCustomForm* Form : {static_cast<TCustomForm*>(Main), Child}) {
    auto* Frame = dynamic_cast<TQvGlazeForm*>(SkinOf(Form));
    EXPECT_EQ(Frame->GetStyle(), gslStandard);
    EXPECT_EQ(Frame->GetSysMenuStyle(), gslStandard);
  }
  EXPECT_EQ(dynamic_cast<TQvGlazeMenuBar*>(Bar)->GetStyle(), gslStandard);
  EXPECT_EQ(Main->ClientWidth(), 558);
  EXPECT_EQ(Main->ClientHeight(), 312);
}

}  // namespace
