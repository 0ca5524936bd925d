#include "items/QvSuiteUnits.h"

#include <cstdlib>

// The suite's resources (caption glyphs, the system menu's texts) are
// objects of the library that no code calls into; these symbols are theirs
// alone, so naming them below is what links them into a program.
extern "C" const char QvCaptionGlyphsResource;
extern "C" const char QvCommonStringsResource;

namespace {
bool Initialized = false;

void FinalizeQvSuiteUnits() {
  FinalizeGlazeMenuForms();
  FinalizeMenuForms();
  FinalizeItemsPlatform();
  FinalizeCaptionResources();
}
}  // namespace

void InitializeQvSuiteUnits() {
  if (Initialized) return;
  Initialized = true;
  const void* volatile Glyphs = &QvCaptionGlyphsResource;
  const void* volatile Strings = &QvCommonStringsResource;
  static_cast<void>(Glyphs);
  static_cast<void>(Strings);
  InitializeCaptionResources();
  InitializeItemsPlatform();
  InitializeMenuForms();
  InitializeGlazeMenuForms();
  // Registered after everything the units use was made, so it runs before
  // any of that is destroyed.
  std::atexit(&FinalizeQvSuiteUnits);
}
