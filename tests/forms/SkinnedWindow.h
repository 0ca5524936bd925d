// A skinned form on the screen for the tests that click on it and read its
// pixels back: the skin is configured before it is loaded, as a form
// description would do it, and the window's rectangles and screen pixels are
// read the way the user sees them.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Classes.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "forms/QvForms.h"
#include "render/QvFrameBitmap.h"
#include "tests/forms/ScreenTestSupport.h"

namespace skinned_window {

// Puts a TSkin on Form and loads it. The skin leaves the application alone
// when minimized, so that a test never sends the whole program away.
template <class TSkin>
TSkin* AttachSkin(TForm* Form, const std::function<void(TSkin*)>& Configure = {}) {
  auto* Skin = New<TSkin>(Form);
  Skin->SetMinimizeApplication(false);
  if (Configure) Configure(Skin);
  Skin->SetActive(true);
  Skin->Loaded();
  return Skin;
}

// Waits until the top-level window of that caption is mapped on the display,
// so that real input lands on it.
inline bool WaitUntilMapped(const std::string& Title) {
  return screen_test::RunOnHost("timeout 30 xdotool search --sync --onlyvisible --name '" + Title + "'");
}

inline TRect WindowBounds(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

// The client rectangle the system holds for Wnd, window-relative.
inline TRect ClientInWindow(HWND Wnd) {
  RECT Window{}, Client{};
  GetWindowRect(Wnd, &Window);
  GetClientRect(Wnd, &Client);
  POINT Origin{0, 0};
  ClientToScreen(Wnd, &Origin);
  return Bounds(Origin.x - Window.left, Origin.y - Window.top, Client.right, Client.bottom);
}

// Wnd's rectangle in the client coordinates of its parent window.
inline TRect BoundsInParent(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  MapWindowPoints(nullptr, GetParent(Wnd), reinterpret_cast<POINT*>(&R), 2);
  return Rect(R.left, R.top, R.right, R.bottom);
}

// The colours of a screen rectangle, row by row.
inline std::vector<COLORREF> ScreenPixels(const TRect& R) {
  const int W = R.Right - R.Left, H = R.Bottom - R.Top;
  TQvBitmap Grab;
  Grab.SetSize(W, H);
  {
    TWindowDC Screen(nullptr);
    BitBlt(Grab.DC(), 0, 0, W, H, Screen.Get(), R.Left, R.Top, SRCCOPY);
  }
  GdiFlush();
  std::vector<COLORREF> Pixels;
  Pixels.reserve(static_cast<size_t>(W) * H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const TQvPixel P = Grab.Bits()[Y * Grab.Width() + X];
      Pixels.push_back(RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF));
    }
  return Pixels;
}

}  // namespace skinned_window
