// TQvCustomForm: the window states (maximize, minimize, roll-up, the
// notification area), restoring, closing and the notification-area window.
// The rest of the class lives in the sources listed at the top of QvForms.h.
#include "forms/QvForms.h"

#include "classlib/Forms.h"

void TQvCustomForm::Maximize() {}

void TQvCustomForm::Minimize() {}

void TQvCustomForm::Rollup() {}

void TQvCustomForm::MinimizeToTray() {}

void TQvCustomForm::Restore() {}

void TQvCustomForm::CloseOwner() {}

void TQvCustomForm::ShowContextHelp() {}

void TQvCustomForm::TrayWndProc(TMessage& Message) {}

void TQvCustomForm::WMActivate(TMessage& Message) {}
