// The Glaze popup window: the popup window of the default look with a flat
// Glaze border, a dark blue outline with two rings of the pale background
// inside, for the Glaze items that use the Glaze look. A Glaze item in the
// default style gets this window too, with the classic border.
#pragma once
#include "items/QvMenuForm.h"

class TQvGlazePopupForm : public TQvPopupForm {
 public:
  QV_CLASS(TQvGlazePopupForm, TQvPopupForm)
  using TQvPopupForm::TQvPopupForm;

  void PaintFrame(TQvBitmap* Bitmap) override;
};

class TQvGlazePopupWindow : public TQvPopupWindow {
 public:
  QV_CLASS(TQvGlazePopupWindow, TQvPopupWindow)
  using TQvPopupWindow::TQvPopupWindow;

  TQvPopupFormClass GetFormClass() const override;
};
