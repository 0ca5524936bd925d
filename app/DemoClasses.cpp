/*
 * Registers the suite's classes and then the demo's two forms, so that one call before the first
 * form is read covers both.
 */
#include "app/DemoClasses.h"

#include "app/mdichild.h"
#include "app/mdimain.h"
#include "classlib/Actions.h"
#include "classlib/TypInfo.h"
#include "controls/QvControls.h"
#include "controls/QvGlazeMenus.h"
#include "controls/QvMenus.h"
#include "forms/QvForms.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"
#include "render/QvGlazeForms.h"

void RegisterDemoClasses() {
  RegisterQvFormClasses();
  RegisterQvGlazeFormClasses();
  RegisterQvControlClasses();
  RegisterQvMenuClasses();
  RegisterQvGlazeMenuClasses();
  RegisterActionClasses();
  RegisterQvItemClasses();
  RegisterQvGlazeItemClasses();
  // The addresses stay valid because each record is a function-local static.
  RegisterClasses({&TfrmMDIMain::StaticClassInfo(), &TfrmMDIChild::StaticClassInfo()});
}
