// The same skinned form with its menu bar as in from_code.cpp, this time
// read from its form description (from_form.form, compiled in by
// from_form.rc): the form class only holds the handlers the description
// names.
#include <windows.h>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/TypInfo.h"
#include "controls/QvGlazeMenus.h"
#include "items/QvGlazeItems.h"
#include "render/QvGlazeForms.h"

class TMainForm : public TForm {
 public:
  QV_CLASS(TMainForm, TForm)
  using TForm::TForm;

  void HelloItemClick(TObject* Sender) { SetCaption("Hello from the menu"); }
  void ExitItemClick(TObject* Sender) { Close(); }
};

// The handlers the description may name, found by name while it is read.
const TClassInfo& TMainForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TMainForm>("TMainForm", TForm::StaticClassInfo())
                                     .Method<&TMainForm::HelloItemClick>("HelloItemClick")
                                     .Method<&TMainForm::ExitItemClick>("ExitItemClick");
  return Info;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The classes a description may name.
  RegisterQvGlazeFormClasses();
  RegisterQvGlazeMenuClasses();
  RegisterQvGlazeItemClasses();
  Application->Initialize();
  TMainForm* MainForm = nullptr;
  Application->CreateForm(MainForm);
  Application->Run();
  DoneApplication();
  return 0;
}
