// The screen as the program sees it: its size, the work area that windows
// are placed and maximized in, and the forms that exist. `Screen` exists from
// before main to the end of the program.
#pragma once
#include <vector>

#include "classlib/Classes.h"
#include "classlib/Types.h"

class TCustomForm;

class TScreen : public TComponent {
 public:
  QV_CLASS(TScreen, TComponent)
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

  int32_t Width() const;
  int32_t Height() const;
  // The part of the screen not taken by the task bar and docked tool bars.
  TRect WorkAreaRect() const;
  int32_t WorkAreaLeft() const { return WorkAreaRect().Left; }
  int32_t WorkAreaTop() const { return WorkAreaRect().Top; }
  int32_t WorkAreaWidth() const;
  int32_t WorkAreaHeight() const;

  // With several monitors: the work area and the bounds of the monitor a
  // window is on (the one it overlaps most, else the nearest), and the
  // bounds of the monitor a point is on (else the nearest). With one monitor
  // these are WorkAreaRect and the whole screen.
  TRect MonitorWorkAreaOf(void* Wnd) const;
  TRect MonitorBoundsAt(TPoint P) const;
  // The rectangle that holds every monitor, in screen coordinates: the whole
  // screen with one monitor.
  TRect DesktopRect() const;

  // Every form that exists, in creation order.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;
  // The form whose window (or MDI child) is active, or null.
  TCustomForm* ActiveForm() const;

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* Form) { FForms.push_back(Form); }
  void RemoveForm(TCustomForm* Form);

  std::vector<TCustomForm*> FForms;  // borrowed: each form removes itself when freed
};

extern TScreen* Screen;
