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
