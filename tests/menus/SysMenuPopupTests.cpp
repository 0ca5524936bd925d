// The system menu on the screen, opened by real input: from the caption
// icon, from Alt+Space and the system commands that stand for it, and from a
// right click on the notification-area icon. It is always the suite's own
// popup showing the skin's menu tree, below the caption at the left edge of
// the client area (or at the mouse, from the tray), and its entries run
// their operations when chosen with the mouse or the keyboard.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "items/QvItems.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using namespace menu_test;
using enum TQvWindowState;

TRect WindowRectOf(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

// The platform's own menus are windows of this class.
bool PlatformMenuShown() {
  HWND Menu = FindWindowA("#32768", nullptr);
  return Menu && IsWindowVisible(Menu);
}

std::vector<std::string> Captions(TQvCustomItem* Menu) {
  std::vector<std::string> Result;
  for (int I = 0; I < Menu->Count(); ++I) Result.push_back(Menu->Items(I)->GetCaption());
  return Result;
}

class SysMenuPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MoveTo(5, 1015));
    Owner = std::make_unique<TOwnerForm>(Bounds(200, 150, 500, 300));
  }
  void TearDown() override {
    Owner.reset();
    Application->ProcessMessages();
  }

  TForm* Form() const { return Owner->Form(); }
  TQvCustomForm* Skin() const { return Owner->Skin(); }
  HWND Wnd() const { return Owner->Form()->Handle(); }
  // The screen point below the caption at the left edge of the client area.
  TPoint ClientOrigin() const { return Form()->ClientToScreen(Point(0, 0)); }
  // The middle of the caption's icon on the screen.
  TPoint IconCentre() const {
    const TRect Window = WindowRectOf(Wnd());
    const TPoint C = CentreOf(Skin()->GetButtonRect(TQvBorderIcon::qbiSystemMenu));
    return Point(Window.Left + C.X, Window.Top + C.Y);
  }
  // The only open popup when it shows the skin's system menu, else null.
  TQvPopupWindow* OpenSysMenu() {
    std::vector<TQvPopupWindow*> Popups = OpenPopups();
    if (Popups.size() != 1 || !Skin()->SysMenu() || Popups.front()->View()->GetItem() != Skin()->SysMenu())
      return nullptr;
    return Popups.front();
  }
  // The screen centre of the entry with Caption in the open system menu.
  TPoint EntryCentre(const std::string& Caption) {
    TQvPopupWindow* Popup = OpenSysMenu();
    if (!Popup) return Point(-1, -1);
    TQvCustomItem* Menu = Skin()->SysMenu();
    for (int I = 0; I < Menu->Count(); ++I)
      if (Menu->Items(I)->GetCaption() == Caption) return CentreOf(ItemScreenRect(Popup, Menu->Items(I)));
    return Point(-1, -1);
  }
  // Plays Script while Open (which may be empty when the script's first
  // step opens the menu) and the application's loop run, until the last
  // check has run and no popup is left.
  bool Play(TMenuScript& Script, const std::function<void()>& Open = nullptr) {
    bool Done = false;
    Script.Add("", [&] { Done = true; });
    return Script.Run([&] {
      if (Open) Open();
      PumpUntil([&] { return Done && OpenPopups().empty(); });
    }) && Done;
  }

  std::unique_ptr<TOwnerForm> Owner;
};

struct TOpenCase {
  const char* Name;
  const char* Keys;  // xdotool input, or null
  WPARAM Command;    // a system command posted to the form, or 0
  LPARAM Key;
};

TEST_F(SysMenuPopup, OpensAsTheSuitesPopupBelowTheCaption) {
  const TOpenCase Cases[] = {
      {"a click on the caption icon", nullptr, 0, 0},
      {"Alt+Space", "key alt+space", 0, 0},
      {"the menu key command with a space", nullptr, SC_KEYMENU, ' '},
      {"the mouse menu command", nullptr, SC_MOUSEMENU, 0},
  };
  for (const TOpenCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Owner->TakeKeyboard());
    std::string Input;
    if (Case.Keys)
      Input = Steps({Case.Keys});
    else if (!Case.Command)
      Input = Steps({At(IconCentre().X, IconCentre().Y), "click 1"});
    TMenuScript Script;
    Script.Add(Input, [&] {
      TQvPopupWindow* Popup = OpenSysMenu();
      ASSERT_NE(Popup, nullptr);
      EXPECT_EQ(Captions(Skin()->SysMenu()),
                (std::vector<std::string>{"Mi&nimize", "Ma&ximize", "Ro&llup", "Minimize to &Tray", "-", "&Close"}));
      const TRect R = WindowRectOf(Popup->Handle());
      EXPECT_EQ(Point(R.Left, R.Top), ClientOrigin());
      EXPECT_FALSE(PlatformMenuShown());
      // The owner keeps its active caption while the menu is open.
      EXPECT_TRUE(Skin()->FormActive());
    });
    Script.Add(Steps({"key Escape"}), [&] { EXPECT_TRUE(OpenPopups().empty()); });
    ASSERT_TRUE(Play(Script, [&] {
      if (Case.Command) PostMessageA(Wnd(), WM_SYSCOMMAND, Case.Command, Case.Key);
    }));
    EXPECT_EQ(Skin()->GetWindowState(), qwsNormal);
    EXPECT_TRUE(IsWindowVisible(Wnd()));
  }
}

TEST_F(SysMenuPopup, MovesUpAndLeftWhereItWouldLeaveTheScreen) {
  Form()->SetBoundsRect(Bounds(1150, 930, 120, 90));
  Application->ProcessMessages();
  const TPoint Origin = ClientOrigin();
  TMenuScript Script;
  Script.Add("", [&] {
    TQvPopupWindow* Popup = OpenSysMenu();
    ASSERT_NE(Popup, nullptr);
    const TRect R = WindowRectOf(Popup->Handle());
    EXPECT_EQ(R.Right, Origin.X);
    EXPECT_EQ(R.Bottom, Origin.Y);
  });
  Script.Add(Steps({"key Escape"}));
  ASSERT_TRUE(Play(Script, [&] { PostMessageA(Wnd(), WM_SYSCOMMAND, SC_KEYMENU, ' '); }));
}

struct TChooseCase {
  const char* Name;
  const char* Caption;  // chosen with the mouse
  const char* Key;      // or with its accelerator
  TQvWindowState After;
};

TEST_F(SysMenuPopup, AChosenEntryRunsItsOperation) {
  const TChooseCase Cases[] = {
      {"Maximize clicked", "Ma&ximize", nullptr, qwsMaximized},
      {"Restore by its letter", nullptr, "r", qwsNormal},
      {"Roll-up by its letter", nullptr, "l", qwsRollup},
      {"Restore clicked", "&Restore", nullptr, qwsNormal},
      {"Minimize clicked", "Mi&nimize", nullptr, qwsMinimized},
      {"Restore by its letter from minimized", nullptr, "r", qwsNormal},
  };
  for (const TChooseCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A rolled-up or minimized form has no client area to click; it keeps
    // the keyboard from the step before.
    if (Skin()->GetWindowState() == qwsNormal || Skin()->GetWindowState() == qwsMaximized) {
      ASSERT_TRUE(Owner->TakeKeyboard());
    }
    TMenuScript Script;
    Script.Add(Steps({"key alt+space"}), [&] { ASSERT_NE(OpenSysMenu(), nullptr); });
    if (Case.Caption) {
      Script.Add("", [&] {
        const TPoint P = EntryCentre(Case.Caption);
        ASSERT_NE(P.X, -1);
        // The press and release are queued while this check runs in the
        // menu's loop; the host plays them once the check has returned.
        THostCommand(Steps({At(P.X, P.Y), "click 1"}));
      });
    } else {
      Script.Add(Steps({std::string("key ") + Case.Key}));
    }
    ASSERT_TRUE(Play(Script));
    EXPECT_TRUE(PumpUntil([&] { return Skin()->GetWindowState() == Case.After; }));
  }
}

TEST_F(SysMenuPopup, CloseClosesTheForm) {
  int Closes = 0;
  Form()->SetOnClose([&](TObject*, TCloseAction& Action) {
    ++Closes;
    Action = caNone;
  });
  ASSERT_TRUE(Owner->TakeKeyboard());
  TMenuScript Script;
  Script.Add(Steps({"key alt+space"}), [&] { ASSERT_NE(OpenSysMenu(), nullptr); });
  Script.Add(Steps({"key c"}));
  ASSERT_TRUE(Play(Script));
  EXPECT_TRUE(PumpUntil([&] { return Closes == 1; }));
}

// The icon's right click as the shell reports it, with the mouse where the
// click was. The keyboard stays with the runtime's icon window, so the keys
// are put in the queue where the menu's loop reads them.
TEST_F(SysMenuPopup, TheTrayIconsRightClickOpensItAtTheMouseLeavingTheFormAsItWas) {
  int Closes = 0;
  Form()->SetOnClose([&](TObject*, TCloseAction& Action) {
    ++Closes;
    Action = caNone;
  });
  Skin()->MinimizeToTray();
  ASSERT_EQ(Skin()->GetWindowState(), qwsTray);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(Wnd()); }));
  const bool WasActive = Skin()->FormActive();
  auto RightClickOnTheIcon = [&] { PostMessageA(Skin()->TrayWindow(), QM_TRAYNOTIFY, 0, WM_RBUTTONUP); };
  auto Press = [&](UINT Message, WPARAM Key) {
    if (TQvPopupWindow* Popup = OpenSysMenu()) PostMessageA(Popup->Handle(), Message, Key, 0);
  };
  ASSERT_TRUE(MoveTo(700, 600));
  TMenuScript Script;
  Script.Add("", [&] {
    TQvPopupWindow* Popup = OpenSysMenu();
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Captions(Skin()->SysMenu()), (std::vector<std::string>{"&Restore", "-", "&Close"}));
    const TRect R = WindowRectOf(Popup->Handle());
    EXPECT_EQ(Point(R.Left, R.Top), Point(700, 600));
    EXPECT_FALSE(PlatformMenuShown());
    // The notification-area window holds the foreground while the menu is
    // open; the hidden form stays inactive.
    EXPECT_EQ(Skin()->FormActive(), WasActive);
    EXPECT_EQ(Skin()->GetWindowState(), qwsTray);
    Press(WM_KEYDOWN, VK_ESCAPE);
  });
  ASSERT_TRUE(Play(Script, RightClickOnTheIcon));
  EXPECT_EQ(Skin()->GetWindowState(), qwsTray);
  EXPECT_FALSE(IsWindowVisible(Wnd()));
  EXPECT_EQ(Skin()->FormActive(), WasActive);

  TMenuScript Close;
  Close.Add("", [&] { Press(WM_CHAR, 'c'); });
  ASSERT_TRUE(Play(Close, RightClickOnTheIcon));
  EXPECT_TRUE(PumpUntil([&] { return Closes == 1; }));
  EXPECT_EQ(Skin()->GetWindowState(), qwsTray);
  EXPECT_EQ(Skin()->FormActive(), WasActive);

  TMenuScript Restore;
  Restore.Add("", [&] { Press(WM_CHAR, 'r'); });
  ASSERT_TRUE(Play(Restore, RightClickOnTheIcon));
  EXPECT_TRUE(PumpUntil([&] { return Skin()->GetWindowState() == qwsNormal && IsWindowVisible(Wnd()); }));
  EXPECT_TRUE(PumpUntil([&] { return Skin()->FormActive(); }));
  EXPECT_EQ(WindowRectOf(Wnd()), Bounds(200, 150, 500, 300));
}

// The runtime shows the notification-area icons in a captioned window of
// its own at the top left of the screen; the form's is the only one there.
std::string RightClickOnTheRuntimesTrayIcon() {
  return "xdotool search --sync --onlyvisible --name 'Wine System Tray' mousemove --window %1 12 30 sleep 0.2 "
         "click 3; sleep 0.15";
}

TEST_F(SysMenuPopup, ARealRightClickOnTheTrayIconOpensItWhereItsEntriesAreClicked) {
  Skin()->MinimizeToTray();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(Wnd()); }));
  TMenuScript Script;
  Script.Add(RightClickOnTheRuntimesTrayIcon(), [&] {
    TQvPopupWindow* Popup = OpenSysMenu();
    ASSERT_NE(Popup, nullptr);
    POINT Mouse{};
    GetCursorPos(&Mouse);
    const TRect R = WindowRectOf(Popup->Handle());
    EXPECT_EQ(Point(R.Left, R.Top), Point(Mouse.x, Mouse.y));
    const TPoint P = EntryCentre("&Restore");
    THostCommand(Steps({At(P.X, P.Y), "click 1"}));
  });
  ASSERT_TRUE(Play(Script));
  EXPECT_TRUE(PumpUntil([&] { return Skin()->GetWindowState() == qwsNormal && IsWindowVisible(Wnd()); }));
  // The click's release was not lost with the popup: with the button taken
  // for held, every later menu would ignore its keys.
  EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
}

}  // namespace
