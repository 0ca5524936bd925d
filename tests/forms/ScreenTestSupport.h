// What the skinned-form tests need to look at the real screen: pumping
// messages until something shows, reading screen pixels, converting between
// screen colours and pixels, and a solid window to lay frames over.
#pragma once
#include <windows.h>

#include <functional>

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "graphics/QvPixel.h"

namespace screen_test {

// Pumps messages until Done holds or ten seconds have passed, waiting for the
// next message in between. The screen shows what a window drew only once the
// runtime has copied its window surface out, which it does while the thread
// waits; the answer is whether Done held.
inline bool PumpUntil(const std::function<bool()>& Done) {
  const DWORD Start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    if (Done()) return true;
    if (GetTickCount() - Start > 10000) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

inline COLORREF ScreenPixel(int X, int Y) {
  TWindowDC Screen(nullptr);
  return GetPixel(Screen.Get(), X, Y);
}

inline COLORREF PixelToRGB(TQvPixel P) { return RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF); }

inline TQvPixel RGBToPixel(COLORREF C) {
  return 0xFF000000u | (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C);
}

// A window that shows one solid colour, to lay frames over; it is on the
// screen when the constructor returns.
class TBackdrop {
 public:
  TBackdrop(COLORREF Color, RECT R) : FBrush(CreateSolidBrush(Color)) {
    WNDCLASSA Class{};
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.hbrBackground = FBrush.Get();
    Class.lpszClassName = ClassName;
    UnregisterClassA(Class.lpszClassName, Class.hInstance);
    RegisterClassA(&Class);
    FWnd = CreateWindowExA(WS_EX_TOOLWINDOW, Class.lpszClassName, "", WS_POPUP | WS_VISIBLE, R.left, R.top,
                           R.right - R.left, R.bottom - R.top, nullptr, nullptr, Class.hInstance, nullptr);
    UpdateWindow(FWnd);
    PumpUntil([&] { return ScreenPixel(R.left + 1, R.top + 1) == Color; });
  }
  ~TBackdrop() {
    DestroyWindow(FWnd);
    UnregisterClassA(ClassName, GetModuleHandleA(nullptr));
  }
  TBackdrop(const TBackdrop&) = delete;
  TBackdrop& operator=(const TBackdrop&) = delete;

 private:
  static constexpr const char* ClassName = "QvTestBackdrop";
  TBrushHandle FBrush;
  HWND FWnd = nullptr;
};

}  // namespace screen_test
