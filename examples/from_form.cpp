// The same skinned form with its menu bar as in from_code.cpp, this time
// read from its form description (from_form.form, compiled in by
// from_form.rc): the form class only holds the handlers the description
// names.
#include <windows.h>

#include "QvSuite.h"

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
  RegisterQvSuiteClasses();
  Application->Initialize();
  TMainForm* MainForm = nullptr;
  try {
    Application->CreateForm(MainForm);
  } catch (const EReadError& E) {
    // A description that does not read names its resource, line and column.
    MessageBoxA(nullptr, E.what(), "Example from a form description: the form cannot be read", MB_OK | MB_ICONSTOP);
    DoneApplication();
    return 1;
  }
  Application->Run();
  DoneApplication();
  return 0;
}
