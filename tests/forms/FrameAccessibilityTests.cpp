// A skinned form's title bar as an assistive client on another thread sees
// it: the caption and the caption buttons with their names, pressed through
// their default actions, and the object held past its form.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "forms/QvForms.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/AssistiveClient.h"

namespace ac = assistive_client;

namespace {

// Child ids count from 1, with 0 meaning the object itself, so id N is the element read back as
// Children[N - 1].
VARIANT ChildId(long Id) {
  VARIANT V = ac::Self();
  V.lVal = Id;
  return V;
}

// GetButtonRect answers relative to the window's corner, while accessible locations are in screen
// pixels. With the window at 120, 120 a button at 4, 4 is expected at 124, 124.
TRect ButtonOnScreen(menu_test::TOwnerForm& Owner, TQvBorderIcon Icon) {
  RECT W{};
  GetWindowRect(Owner.Form()->Handle(), &W);
  const TRect R = Owner.Skin()->GetButtonRect(Icon);
  return Rect(W.left + R.Left, W.top + R.Top, W.left + R.Right, W.top + R.Bottom);
}

TEST(FrameAccessibility, TheTitleBarNamesTheCaptionAndItsButtonsAndADefaultActionPressesOne) {
  menu_test::TOwnerForm Owner(Rect(120, 120, 620, 420));
  HWND Window = Owner.Form()->Handle();
  // Same order as Names below and as the title bar's children: one index serves all three.
  const TQvBorderIcon Icons[] = {TQvBorderIcon::qbiSystemMenu, TQvBorderIcon::qbiMinimize, TQvBorderIcon::qbiMaximize,
                                 TQvBorderIcon::qbiHelp,       TQvBorderIcon::qbiClose,    TQvBorderIcon::qbiRollup,
                                 TQvBorderIcon::qbiTray};
  // Where the buttons are before the press moves them.
  TRect Places[7];
  for (size_t I = 0; I < 7; ++I) Places[I] = ButtonOnScreen(Owner, Icons[I]);
  TAccessibleNode Before, After;
  bool Got = false;
  HRESULT Pressed = E_FAIL;
  // The handshake between the two lambdas: 1 once the action has been called, 2 once the form is
  // seen maximized.
  std::atomic<int> Phase{0};
  ac::Run(
      [&] {
        IAccessible* TitleBar = ac::ObjectOf(Window, OBJID_TITLEBAR);
        // Got stays false here, so the test stops at its first assertion instead of indexing an
        // empty tree.
        if (!TitleBar) return;
        Got = true;
        Before = ReadAccessibleTree(TitleBar, CHILDID_SELF, 1);
        // Id 3 is Maximize, at index 2 in Icons.
        Pressed = TitleBar->accDoDefaultAction(ChildId(3));
        Phase = 1;
        // The second read has to wait for the maximized state, because the button is named Restore
        // only then.
        ac::WaitFor([&] { return Phase == 2; });
        After = ReadAccessibleTree(TitleBar, CHILDID_SELF, 1);
        TitleBar->Release();
      },
      [&] {
        if (Phase == 1 && Owner.Skin()->GetWindowState() == TQvWindowState::qwsMaximized) Phase = 2;
      });
  ASSERT_TRUE(Got);
  EXPECT_EQ(Before.Role, ROLE_SYSTEM_TITLEBAR);
  EXPECT_EQ(Before.Name, "Menu Owner");
  ASSERT_EQ(Before.Children.size(), 7u) << FormatAccessibleTree(Before);
  const char* const Names[] = {"System", "Minimize", "Maximize", "Help", "Close", "Rollup", "Minimize to Tray"};
  for (size_t I = 0; I < 7; ++I) {
    const TAccessibleNode& Button = Before.Children[I];
    EXPECT_EQ(Button.Name, Names[I]);
    EXPECT_EQ(Button.Role, I == 0 ? ROLE_SYSTEM_MENUITEM : ROLE_SYSTEM_PUSHBUTTON) << Names[I];
    const bool Shown = Owner.Skin()->GetBorderIcons().Contains(Icons[I]);
    EXPECT_EQ(!(Button.State & STATE_SYSTEM_INVISIBLE), Shown) << Names[I];
    // A hidden button's location is left unchecked.
    if (Shown) EXPECT_EQ(Button.Location, Places[I]) << Names[I];
  }
  // Help is not among a new form's buttons; the others are.
  EXPECT_TRUE(Before.Children[3].State & STATE_SYSTEM_INVISIBLE);
  EXPECT_FALSE(Before.Children[2].State & STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(Before.Children[2].DefaultAction, "Press");
  EXPECT_EQ(Pressed, S_OK);
  EXPECT_EQ(Owner.Skin()->GetWindowState(), TQvWindowState::qwsMaximized);
  ASSERT_EQ(After.Children.size(), 7u);
  EXPECT_EQ(After.Children[2].Name, "Restore");
}

TEST(FrameAccessibility, ATitleBarHeldPastItsFormAnswersDisconnected) {
  // Held by pointer so that the form can be destroyed midway, while the client still has its
  // reference.
  auto Owner = std::make_unique<menu_test::TOwnerForm>(Rect(120, 120, 620, 420));
  HWND Window = Owner->Form()->Handle();
  std::atomic<int> Phase{0};
  // Each starts at the opposite of what is expected, so a call that never happens fails the test.
  HRESULT NameBefore = E_FAIL, NameAfter = S_OK, PressAfter = S_OK;
  ac::Run(
      [&] {
        IAccessible* TitleBar = ac::ObjectOf(Window, OBJID_TITLEBAR);
        if (TitleBar) {
          BSTR Name = nullptr;
          NameBefore = TitleBar->get_accName(ac::Self(), &Name);
          TakeString(Name);
        }
        // Set even without a title bar, so that the form is still destroyed and the wait below can
        // end.
        Phase = 1;
        ac::WaitFor([&] { return Phase == 2; });
        if (TitleBar) {
          BSTR Name = nullptr;
          NameAfter = TitleBar->get_accName(ac::Self(), &Name);
          TakeString(Name);
          // Id 5 is Close.
          PressAfter = TitleBar->accDoDefaultAction(ChildId(5));
          TitleBar->Release();
        }
      },
      [&] {
        if (Phase != 1) return;
        // Destroyed before Phase becomes 2, so the client's later calls are sure to find the form
        // gone.
        Owner.reset();
        Phase = 2;
      });
  EXPECT_EQ(NameBefore, S_OK);
  EXPECT_EQ(NameAfter, CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(PressAfter, CO_E_OBJNOTCONNECTED);
}

}  // namespace
