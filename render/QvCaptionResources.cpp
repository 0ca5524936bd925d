// The caption fonts and glyphs shared by every skinned form.
#include "render/QvCaptionResources.h"

#include <windows.h>

#include "classlib/Color.h"
#include "classlib/Font.h"
#include "classlib/Handles.h"
#include "classlib/ImageList.h"
#include "items/QvSuiteUnits.h"

TFont* CaptionFont = nullptr;
TFont* SmallCaptionFont = nullptr;
TImageList* CaptionGlyphs = nullptr;

namespace {
constexpr TColor GlyphMaskColor = RGBColor(255, 0, 255);
const wchar_t* const GlyphResources[] = {L"QVE_CLOSE",   L"QVE_MINIMIZE", L"QVE_MAXIMIZE",
                                         L"QVE_RESTORE", L"QVE_ROLLUP",   L"QVE_TRAY"};
}  // namespace

void InitializeCaptionResources() {
  if (CaptionFont) return;
  CreateCaptionFonts();
  CreateCaptionGlyphs();
}

void FinalizeCaptionResources() {
  TObject::Free(CaptionGlyphs);
  CaptionGlyphs = nullptr;
  TObject::Free(SmallCaptionFont);
  SmallCaptionFont = nullptr;
  TObject::Free(CaptionFont);
  CaptionFont = nullptr;
}

void CreateCaptionFonts() {
  CaptionFont = CreateNonClientFont(&NONCLIENTMETRICSW::lfCaptionFont);
  SmallCaptionFont = CreateNonClientFont(&NONCLIENTMETRICSW::lfSmCaptionFont);
}

void CreateCaptionGlyphs() {
  CaptionGlyphs = New<TImageList>(nullptr);
  CaptionGlyphs->SetDrawingStyle(dsNormal);
  CaptionGlyphs->SetMasked(true);
  HINSTANCE Module = GetModuleHandleW(nullptr);
  for (const wchar_t* Name : GlyphResources) {
    TBitmapHandle Bitmap(LoadBitmapW(Module, Name));
    // A missing resource still takes its index, so the indices stay put.
    CaptionGlyphs->AddMasked(Bitmap.Get(), GlyphMaskColor);
  }
}
