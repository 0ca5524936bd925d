// TQvCustomForm: the animation that plays when the form's window appears.
// The rest of the class lives in the sources listed at the top of
// forms/QvForms.h.
#include "forms/QvForms.h"

void TQvCustomForm::PlayShowAnimation() {}
