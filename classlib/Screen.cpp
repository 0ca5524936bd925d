/*
 * Asks the platform about the display afresh on each call and stores only the list of existing
 * forms. A query that fails falls back to a coarser answer: a monitor's work area to WorkAreaRect,
 * and that to the full size from Width and Height. The form list holds borrowed pointers, which
 * TCustomForm adds and removes as a friend.
 */
#include "classlib/Screen.h"

#include <windows.h>

#include <algorithm>

#include "classlib/Forms.h"
#include "classlib/PlatformRect.h"
#include "classlib/TypInfo.h"

// Never freed: forms may still be removing themselves at program exit.
TScreen* Screen = new TScreen(nullptr);

const TClassInfo& TScreen::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TScreen>("TScreen", TComponent::StaticClassInfo());
  return Info;
}

int32_t TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }

int32_t TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::WorkAreaRect() const {
  RECT R{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &R, 0)) R = RECT{0, 0, Width(), Height()};
  return FromRECT(R);
}

TRect TScreen::MonitorWorkAreaOf(void* Wnd) const {
  MONITORINFO Info{};
  // GetMonitorInfoA fails unless the structure's size is filled in first.
  Info.cbSize = sizeof(Info);
  if (HMONITOR Monitor = MonitorFromWindow(static_cast<HWND>(Wnd), MONITOR_DEFAULTTONEAREST);
      Monitor && GetMonitorInfoA(Monitor, &Info))
    return FromRECT(Info.rcWork);
  return WorkAreaRect();
}

TRect TScreen::MonitorBoundsAt(TPoint P) const {
  MONITORINFO Info{};
  Info.cbSize = sizeof(Info);
  if (HMONITOR Monitor = MonitorFromPoint(ToPOINT(P), MONITOR_DEFAULTTONEAREST);
      Monitor && GetMonitorInfoA(Monitor, &Info))
    return FromRECT(Info.rcMonitor);
  return Rect(0, 0, Width(), Height());
}

TRect TScreen::DesktopRect() const {
  const int32_t W = GetSystemMetrics(SM_CXVIRTUALSCREEN), H = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (W <= 0 || H <= 0) return Rect(0, 0, Width(), Height());
  // The origin is negative when a monitor lies left of or above the primary one: X = -1920 with W
  // = 3840 gives a rectangle from -1920 to 1920.
  const int32_t X = GetSystemMetrics(SM_XVIRTUALSCREEN), Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Rect(X, Y, X + W, Y + H);
}

int32_t TScreen::WorkAreaWidth() const {
  TRect R = WorkAreaRect();
  return R.Right - R.Left;
}

int32_t TScreen::WorkAreaHeight() const {
  TRect R = WorkAreaRect();
  return R.Bottom - R.Top;
}

TCustomForm* TScreen::Forms(int Index) const {
  // Checked while still signed, since the cast below would turn -1 into a huge index.
  if (Index < 0 || Index >= FormCount()) throw EListError(ListIndexError(Index));
  return FForms[static_cast<size_t>(Index)];
}

void TScreen::RemoveForm(TCustomForm* Form) {
  // Keeps the others in creation order, and does nothing for a form not in the list.
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

TCustomForm* TScreen::ActiveForm() const {
  auto* Form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(GetActiveWindow()));
  // An MDI child is never the system's active window, its frame is, so the frame is asked for its
  // child.
  if (Form && Form->FormStyle() == fsMDIForm)
    if (TCustomForm* Child = Form->ActiveMDIChild()) return Child;
  return Form;
}
