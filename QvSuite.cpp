/*
 * Registers the class library's control, form and action classes first, then the suite's own on
 * top.
 */
#include "QvSuite.h"

void RegisterQvSuiteClasses() {
  RegisterControlClasses();
  RegisterFormClasses();
  RegisterActionClasses();
  RegisterQvFormClasses();
  RegisterQvGlazeFormClasses();
  RegisterQvControlClasses();
  RegisterQvMenuClasses();
  RegisterQvGlazeMenuClasses();
  RegisterQvItemClasses();
  RegisterQvGlazeItemClasses();
}
