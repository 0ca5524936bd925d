// Forms and bars of the demo freed by the program itself (a posted message
// calling Free, as a timer might) while a menu of theirs is open: the main
// form while its drop-down is open, its menu bar while its drop-down is open,
// and an MDI child while its system menu is open. The menu closes and the
// program goes on.
#include <gtest/gtest.h>

#include <functional>

#include "tests/app/DemoTestSupport.h"

namespace {

using namespace demo_test;
using menu_test::PopupWindows;

class DemoFreedDuringMenu : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    Freer = AllocateHWnd([this](TMessage& M) {
      if (M.Msg == WM_APP && FreeWhat) {
        std::exchange(FreeWhat, nullptr)();
        M.Result = 0;
        return;
      }
      M.Result = DefWindowProcA(nullptr, M.Msg, M.WParam, M.LParam);
    });
  }
  void TearDown() override {
    DeallocateHWnd(Freer);
    DemoTest::TearDown();
  }

  // Opens a menu with Input, then, once a popup is open, has a posted
  // message run Free; true when the menu closed after that on its own.
  bool FreeWhileOpen(const std::string& Input, std::function<void()> Free) {
    bool Posted = false;
    menu_test::TMenuScript Script;
    Script.Add(Input, [&] {
      EXPECT_EQ(PopupWindows().size(), 1u);
      FreeWhat = std::move(Free);
      Posted = PostMessageA(Freer, WM_APP, 0, 0) != 0;
    });
    const bool Ran = Script.Run([&] { PumpUntil([&] { return Posted && !FreeWhat && PopupWindows().empty(); }); });
    // What the closed menu leaves behind settles.
    PumpFor(100);
    return Ran && Posted && !FreeWhat && PopupWindows().empty();
  }

  std::string ClickOn(TPoint P) { return Steps({At(P.X, P.Y), "click 1"}); }
  TPoint FileEntry() {
    return Bar->ClientToScreen(CentreOf(Bar->View()->GetItemRect(ChildItem(Bar->GetItems(), "File"))));
  }

  HWND Freer = nullptr;
  std::function<void()> FreeWhat;
};

TEST_F(DemoFreedDuringMenu, TheMainFormFreedWhileItsDropDownIsOpen) {
  ASSERT_TRUE(FreeWhileOpen(ClickOn(FileEntry()), [&] {
    TObject::Free(frmMDIMain);
    frmMDIMain = nullptr;
    Main = nullptr;
    Bar = nullptr;
  }));
  EXPECT_EQ(FindWindowA(nullptr, "MDI Form"), nullptr);
}

TEST_F(DemoFreedDuringMenu, TheMenuBarFreedWhileItsDropDownIsOpen) {
  ASSERT_TRUE(FreeWhileOpen(ClickOn(FileEntry()), [&] {
    TObject::Free(Bar);
    Bar = nullptr;
  }));
  EXPECT_EQ(MenuBarOf(Main), nullptr);
  EXPECT_TRUE(IsWindowVisible(Main->Handle()));
  // The form goes on without it: its system menu still opens and closes.
  menu_test::TMenuScript Script;
  Script.Add(ClickOn(ButtonCentre(Main, TQvBorderIcon::qbiSystemMenu)), [&] { EXPECT_EQ(PopupWindows().size(), 1u); });
  Script.Add(Steps({"key Escape"}));
  EXPECT_TRUE(Script.Run([&] { PumpUntil([&] { return Script.StepsRun() == 2 && PopupWindows().empty(); }); }));
}

TEST_F(DemoFreedDuringMenu, AChildFreedWhileItsSystemMenuIsOpen) {
  ASSERT_TRUE(NewChild());
  TCustomForm* Child = Main->ActiveMDIChild();
  ASSERT_NE(Child, nullptr);
  ASSERT_TRUE(FreeWhileOpen(ClickOn(ButtonCentre(Child, TQvBorderIcon::qbiSystemMenu)), [&] { TObject::Free(Child); }));
  EXPECT_EQ(Main->MDIChildCount(), 0);
  // The main form's menu still works.
  ASSERT_TRUE(NewChild());
  EXPECT_EQ(Main->MDIChildCount(), 1);
}

}  // namespace
