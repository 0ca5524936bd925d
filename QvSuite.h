// The suite in one include: the class library a program is written in (its
// application object, forms and message loop, components, streaming,
// actions), the skinned forms in both looks, the menu bars and their items.
// A program includes this, calls RegisterQvSuiteClasses when it reads forms
// from descriptions, and Application->Initialize before it makes its first
// form; see examples/ for both ways of building a form.
#pragma once

#include "QvSuiteVersion.h"
#include "classlib/Actions.h"
#include "classlib/Application.h"
#include "classlib/Classes.h"
#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "classlib/Reader.h"
#include "classlib/SysUtils.h"
#include "classlib/TypInfo.h"
#include "controls/QvControls.h"
#include "controls/QvGlazeMenus.h"
#include "controls/QvMenus.h"
#include "forms/QvForms.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"
#include "render/QvGlazeForms.h"

// Registers every class of the class library and the suite that a form
// description may name: forms and controls, actions, the skinned forms,
// the suite's controls, the menu bars and the items of both looks. A
// program registers its own form classes beside them. Calling it again does
// no harm.
void RegisterQvSuiteClasses();
