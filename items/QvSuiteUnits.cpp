#include "items/QvSuiteUnits.h"

#include <cstdlib>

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
  InitializeCaptionResources();
  InitializeItemsPlatform();
  InitializeMenuForms();
  InitializeGlazeMenuForms();
  // Registered after everything the units use was made, so it runs before
  // any of that is destroyed.
  std::atexit(&FinalizeQvSuiteUnits);
}
