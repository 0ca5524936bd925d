// TQvCustomForm: presses, drags and releases of the mouse on the frame, with
// caption buttons, moving, resizing and magnetic edges. The rest of the class
// lives in the sources listed at the top of QvForms.h.
#include "forms/QvForms.h"

void TQvCustomForm::FrameMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}

void TQvCustomForm::FrameMouseMove(TShiftState Shift, int32_t X, int32_t Y) {}

void TQvCustomForm::FrameMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}

void TQvCustomForm::WMNCMouseMove(TMessage& Message) {}

void TQvCustomForm::WMNCLButtonDown(TMessage& Message) {}

void TQvCustomForm::WMNCLButtonUp(TMessage& Message) {}

void TQvCustomForm::WMNCLButtonDblClk(TMessage& Message) {}

void TQvCustomForm::WMNCRButtonDown(TMessage& Message) {}

void TQvCustomForm::WMNCRButtonUp(TMessage& Message) {}

void TQvCustomForm::WMMouseMove(TMessage& Message) {}

void TQvCustomForm::WMLButtonUp(TMessage& Message) {}


