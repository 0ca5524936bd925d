// The demo program's entry: the application object, the main form, the loop.
#include <windows.h>

#include "app/DemoClasses.h"
#include "app/DemoLook.h"
#include "app/mdimain.h"
#include "classlib/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RegisterDemoClasses();
  if (auto Look = LookFromCommandLine(GetCommandLineA())) DemoStyle = *Look;
  Application->Initialize();
  // The forms take the chosen look while they are read.
  Application->CreateForm(frmMDIMain);
  Application->Run();
  // Frees the forms while every unit they use still exists.
  DoneApplication();
  return 0;
}
