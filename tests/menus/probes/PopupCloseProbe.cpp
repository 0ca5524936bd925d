// A program that the menu tests start on its own, so that it runs with a
// setting of the runtime that a test program cannot change for itself once
// it runs: windows handed to a window manager (the runtime's default, which
// the tests' prefix turns off). It opens a popup menu, closes it once by
// Escape and once by choosing an entry, and ends with the longest time, in
// milliseconds, from the key to the screen under the popup showing again
// what it showed before; 9999 when a popup never showed or the screen never
// came back.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/ObjectInstance.h"
#include "items/QvItems.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

constexpr DWORD Failed = 9999;
constexpr TPoint MenuAt{400, 300};

// Milliseconds from the key that closes the popup (posted once the popup is
// on the screen) until the pixel under its first row is back; Failed when
// either does not happen within five seconds.
DWORD CloseTime(TQvCustomItem& Root, WPARAM Key) {
  const TPoint Under = Point(MenuAt.X + 10, MenuAt.Y + 10);
  const COLORREF Before = screen_test::ScreenPixel(Under.X, Under.Y);
  DWORD KeyAt = 0;
  const DWORD GiveUp = GetTickCount() + 5000;
  HWND Driver = AllocateHWnd([&](TMessage& M) {
    if (M.Msg != WM_TIMER) {
      M.Result = DefWindowProcA(nullptr, M.Msg, M.WParam, M.LParam);
      return;
    }
    const std::vector<TQvPopupWindow*> Popups = menu_test::OpenPopups();
    if (Popups.empty() || KeyAt != 0) return;
    const bool Shown = screen_test::ScreenPixel(Under.X, Under.Y) != Before;
    if (!Shown && GetTickCount() < GiveUp) return;
    // Never shown: closed all the same, and counted as failed.
    if (Shown) KeyAt = GetTickCount();
    PostMessageA(Popups.front()->Handle(), WM_KEYDOWN, Shown ? Key : VK_ESCAPE, 0);
  });
  SetTimer(Driver, 1, 20, nullptr);
  Root.Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
  KillTimer(Driver, 1);
  DeallocateHWnd(Driver);
  if (KeyAt == 0) return Failed;
  screen_test::PumpUntil([&] { return screen_test::ScreenPixel(Under.X, Under.Y) == Before; });
  const DWORD Elapsed = GetTickCount() - KeyAt;
  return screen_test::ScreenPixel(Under.X, Under.Y) == Before ? Elapsed : Failed;
}

}  // namespace

int main() {
  Application->Initialize();
  // Away from the menu, whose item under the mouse it would select.
  SetCursorPos(5, 1015);
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  TOwned<TQvCustomItem> Root(New<TQvCustomItem>(nullptr));
  for (const char* Caption : {"One", "Two", "Three", "Four"}) {
    auto* Item = New<TQvCustomItem>(Holder.get());
    Item->SetCaption(Caption);
    Root->Add(Item);
  }
  DWORD Longest = 0;
  for (WPARAM Key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) Longest = std::max(Longest, CloseTime(*Root, Key));
  // The click of the chosen entry.
  Application->ProcessMessages();
  return static_cast<int>(Longest);
}
