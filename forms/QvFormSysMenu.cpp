// TQvCustomForm: the system menu, built afresh from the window state each
// time it opens, and the keys that open it or the menu bar. The rest of the
// class lives in the sources listed at the top of QvForms.h.
#include "forms/QvForms.h"

TComponent* TQvCustomForm::CreateSysMenuItem(TComponent* AOwner) { return nullptr; }

void TQvCustomForm::BuildSysMenu() {}

void TQvCustomForm::PopupSysMenu() {}

void TQvCustomForm::WMKeyDown(TMessage& Message) {}

void TQvCustomForm::WMSysCommand(TMessage& Message) {}
