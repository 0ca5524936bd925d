#include "app/DemoClasses.h"

#include "app/mdichild.h"
#include "app/mdimain.h"
#include "classlib/TypInfo.h"
#include "forms/QvForms.h"

void RegisterDemoClasses() {
  RegisterQvFormClasses();
  RegisterClasses({&TfrmMDIMain::StaticClassInfo(), &TfrmMDIChild::StaticClassInfo()});
}
