#include "app/DemoClasses.h"

#include "app/mdichild.h"
#include "app/mdimain.h"
#include "classlib/Actions.h"
#include "classlib/TypInfo.h"
#include "forms/QvForms.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"

void RegisterDemoClasses() {
  RegisterQvFormClasses();
  RegisterActionClasses();
  RegisterQvItemClasses();
  RegisterQvGlazeItemClasses();
  RegisterClasses({&TfrmMDIMain::StaticClassInfo(), &TfrmMDIChild::StaticClassInfo()});
}
