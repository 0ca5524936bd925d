// The caption fonts and glyphs shared by every skinned form.
#include "render/QvCaptionResources.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "classlib/Color.h"
#include "classlib/Dpi.h"
#include "classlib/Font.h"
#include "classlib/Handles.h"
#include "classlib/ImageList.h"
#include "graphics/QvDpiScale.h"
#include "items/QvSuiteUnits.h"

TFont* CaptionFont = nullptr;
TFont* SmallCaptionFont = nullptr;
TImageList* CaptionGlyphs = nullptr;

namespace {
constexpr TColor GlyphMaskColor = RGBColor(255, 0, 255);
const wchar_t* const GlyphResources[] = {L"QVE_CLOSE",   L"QVE_MINIMIZE", L"QVE_MAXIMIZE",
                                         L"QVE_RESTORE", L"QVE_ROLLUP",   L"QVE_TRAY"};
// The glyphs are drawn for 96 DPI at this size (a larger bitmap is cut to
// it from its top-left corner).
constexpr TSize GlyphDesignSize{16, 16};

// The caption fonts made for a DPI other than the desktop's.
struct TFontsAtDpi {
  int32_t Dpi = 0;
  TOwned<TFont> Caption;
  TOwned<TFont> SmallCaption;
};
std::vector<TFontsAtDpi> FontsAtOtherDpis;

// With the class library's defaults when the system cannot give it.
TFont* NonClientFontAt(int32_t Dpi, LOGFONTW NONCLIENTMETRICSW::*Member) {
  if (TFont* Font = CreateNonClientFont(Member, Dpi)) return Font;
  return New<TFont>();
}

const TFontsAtDpi& FontsAt(int32_t Dpi) {
  for (const TFontsAtDpi& Fonts : FontsAtOtherDpis)
    if (Fonts.Dpi == Dpi) return Fonts;
  TFontsAtDpi Fonts;
  Fonts.Dpi = Dpi;
  Fonts.Caption.reset(NonClientFontAt(Dpi, &NONCLIENTMETRICSW::lfCaptionFont));
  Fonts.SmallCaption.reset(NonClientFontAt(Dpi, &NONCLIENTMETRICSW::lfSmCaptionFont));
  FontsAtOtherDpis.push_back(std::move(Fonts));
  return FontsAtOtherDpis.back();
}

// Glyph stretched to Size, pixel for pixel (no blending: the mask colour
// must stay exactly the mask colour). Null when it cannot be made.
TBitmapHandle StretchedGlyph(HBITMAP Glyph, TSize Size) {
  TWindowDC Desktop(nullptr);
  TMemoryDC Target(CreateCompatibleDC(nullptr));
  TMemoryDC Source(CreateCompatibleDC(nullptr));
  TBitmapHandle Scaled(CreateCompatibleBitmap(Desktop.Get(), Size.cx, Size.cy));
  if (!Glyph || !Target || !Source || !Scaled) return TBitmapHandle();
  TSelectObject SelectTarget(Target.Get(), Scaled.Get());
  TSelectObject SelectSource(Source.Get(), Glyph);
  SetStretchBltMode(Target.Get(), COLORONCOLOR);
  StretchBlt(Target.Get(), 0, 0, Size.cx, Size.cy, Source.Get(), 0, 0, GlyphDesignSize.cx, GlyphDesignSize.cy, SRCCOPY);
  return Scaled;
}
}  // namespace

void InitializeCaptionResources() {
  if (CaptionFont) return;
  CreateCaptionFonts();
  CreateCaptionGlyphs();
}

void FinalizeCaptionResources() {
  FontsAtOtherDpis.clear();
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
  const int32_t Dpi = SystemDpi();
  const TSize Size = QvScaleToDpi(GlyphDesignSize, Dpi);
  if (Dpi != QvDesignDpi) CaptionGlyphs->SetSize(Size.cx, Size.cy);
  HINSTANCE Module = GetModuleHandleW(nullptr);
  for (const wchar_t* Name : GlyphResources) {
    TBitmapHandle Bitmap(LoadBitmapW(Module, Name));
    if (Dpi != QvDesignDpi) Bitmap = StretchedGlyph(Bitmap.Get(), Size);
    // A missing resource still takes its index, so the indices stay put.
    CaptionGlyphs->AddMasked(Bitmap.Get(), GlyphMaskColor);
  }
}

TFont* CaptionFontAt(int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  return Dpi == SystemDpi() ? CaptionFont : FontsAt(Dpi).Caption.get();
}

TFont* SmallCaptionFontAt(int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  return Dpi == SystemDpi() ? SmallCaptionFont : FontsAt(Dpi).SmallCaption.get();
}
