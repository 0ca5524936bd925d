// The suite's units that need the running platform before they can serve:
// the skinned forms' caption fonts and glyphs (render/QvCaptionResources), the menu
// font, measuring, painting and click handler of the items
// (QvItemsPlatform), and the popup windows of both looks (QvMenuForm,
// QvGlazeMenuForm). Nothing of this happens while the program's objects are
// constructed, where the order the linker chose would decide what exists
// first: TApplication::Initialize sets every unit up, once and in this
// order, and the units are taken down in the reverse order at exit. Being
// called from there is also what links the units, and the suite's
// resources, into every program that initialises the application.
#pragma once

void InitializeQvSuiteUnits();

// One pair per unit, for InitializeQvSuiteUnits only.
void InitializeCaptionResources();
void FinalizeCaptionResources();
void InitializeItemsPlatform();
void FinalizeItemsPlatform();
void InitializeMenuForms();
void FinalizeMenuForms();
void InitializeGlazeMenuForms();
void FinalizeGlazeMenuForms();
