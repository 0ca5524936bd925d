#include "classlib/Font.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "classlib/Dpi.h"
#include "classlib/Utf8.h"

const TIdentMap& CharsetIdents() {
  static const TIdentMap Map{
      {ANSI_CHARSET, "ANSI_CHARSET"},
      {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
      {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
      {MAC_CHARSET, "MAC_CHARSET"},
      {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
      {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
      {JOHAB_CHARSET, "JOHAB_CHARSET"},
      {GB2312_CHARSET, "GB2312_CHARSET"},
      {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
      {GREEK_CHARSET, "GREEK_CHARSET"},
      {TURKISH_CHARSET, "TURKISH_CHARSET"},
      {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
      {HEBREW_CHARSET, "HEBREW_CHARSET"},
      {ARABIC_CHARSET, "ARABIC_CHARSET"},
      {BALTIC_CHARSET, "BALTIC_CHARSET"},
      {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
      {THAI_CHARSET, "THAI_CHARSET"},
      {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
      {OEM_CHARSET, "OEM_CHARSET"},
  };
  return Map;
}

const TClassInfo& TGraphicsObject::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TGraphicsObject>("TGraphicsObject", TPersistent::StaticClassInfo());
  return Info;
}

const TClassInfo& TFont::StaticClassInfo() {
  // Charset, Color, Height, Name and Style carry no default, so a form
  // description always states them; Size is derived from Height and never
  // written.
  static const TClassInfo Info = TClassBuilder<TFont>("TFont", TGraphicsObject::StaticClassInfo())
                                     .Property("Charset", &TFont::GetCharset, &TFont::SetCharset)
                                     .Idents(CharsetIdents())
                                     .Property("Color", &TFont::GetColor, &TFont::SetColor)
                                     .Idents(ColorIdents())
                                     .Property("Height", &TFont::GetHeight, &TFont::SetHeight)
                                     .Property("Name", &TFont::GetName, &TFont::SetName)
                                     .Property("Pitch", &TFont::GetPitch, &TFont::SetPitch)
                                     .Default(fpDefault)
                                     .Property("Size", &TFont::GetSize, &TFont::SetSize)
                                     .Stored(false)
                                     .Property("Style", &TFont::GetStyle, &TFont::SetStyle);
  return Info;
}

TFont::TFont() = default;
TFont::~TFont() = default;

void TFont::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TFont*>(Source)) {
    if (Other == this) return;
    // A font made for another resolution keeps its point size here.
    const int32_t Height = Other->FPixelsPerInch != FPixelsPerInch && Other->FHeight < 0
                               ? -MulDiv(Other->GetSize(), FPixelsPerInch, 72)
                               : Other->FHeight;
    // Painting code hands the same font to a bitmap for every item it
    // draws: making a new GDI font each time costs far more than the text.
    const bool SameFace = FCharset == Other->FCharset && FName == Other->FName && FPitch == Other->FPitch &&
                          FStyle == Other->FStyle && FHeight == Height;
    if (SameFace) {
      SetColor(Other->FColor);
      return;
    }
    FCharset = Other->FCharset;
    FColor = Other->FColor;
    FName = Other->FName;
    FPitch = Other->FPitch;
    FStyle = Other->FStyle;
    FHeight = Height;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TFont::Changed() {
  // The handle no longer matches the settings; the next GetHandle makes a new
  // one. The old one lives until the listeners have run, so that a canvas
  // that still has it selected can put its own objects back first: a GDI
  // object must not be deleted while a DC holds it.
  TFontHandle Old = std::move(FHandle);
  inherited::Changed();
}

HFONT TFont::GetHandle() {
  if (!FHandle) {
    LOGFONTW Log{};
    Log.lfHeight = FHeight;
    Log.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    Log.lfItalic = FStyle.Contains(fsItalic);
    Log.lfUnderline = FStyle.Contains(fsUnderline);
    Log.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    Log.lfCharSet = FCharset;
    Log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    Log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    Log.lfQuality = DEFAULT_QUALITY;
    switch (FPitch) {
      case fpVariable: Log.lfPitchAndFamily = VARIABLE_PITCH; break;
      case fpFixed: Log.lfPitchAndFamily = FIXED_PITCH; break;
      default: Log.lfPitchAndFamily = DEFAULT_PITCH; break;
    }
    const std::wstring Face = Utf8ToWide(FName);
    size_t Length = std::min(Face.size(), std::size(Log.lfFaceName) - 1);
    // A face name is never cut between the two halves of a pair.
    if (Length > 0 && Length < Face.size() && Face[Length - 1] >= 0xD800 && Face[Length - 1] <= 0xDBFF) --Length;
    std::copy_n(Face.data(), Length, Log.lfFaceName);
    FHandle.Reset(CreateFontIndirectW(&Log));
  }
  return FHandle.Get();
}

void TFont::SetHandle(HFONT Value) {
  if (Value == FHandle.Get()) return;
  LOGFONTW Log{};
  if (Value && GetObjectW(Value, sizeof(Log), &Log) == sizeof(Log)) {
    FHeight = Log.lfHeight;
    FCharset = Log.lfCharSet;
    FName = WideToUtf8(Log.lfFaceName);
    TFontStyles Style;
    if (Log.lfWeight >= FW_BOLD) Style.Include(fsBold);
    if (Log.lfItalic) Style.Include(fsItalic);
    if (Log.lfUnderline) Style.Include(fsUnderline);
    if (Log.lfStrikeOut) Style.Include(fsStrikeOut);
    FStyle = Style;
    switch (Log.lfPitchAndFamily & 3) {
      case VARIABLE_PITCH: FPitch = fpVariable; break;
      case FIXED_PITCH: FPitch = fpFixed; break;
      default: FPitch = fpDefault; break;
    }
    Changed();
    FHandle.Reset(Value);
    return;
  }
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  // The colour is not part of the GDI font: keep the handle.
  FColor = Value;
  inherited::Changed();
}

void TFont::SetHeight(int32_t Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

void TFont::SetName(const std::string& Value) {
  if (Value.empty() || Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int32_t Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetPixelsPerInch(int32_t Value) {
  if (Value > 0) FPixelsPerInch = Value;
}

TFont* CreateNonClientFont(LOGFONTW NONCLIENTMETRICSW::*Member, int32_t Dpi) {
  NONCLIENTMETRICSW Metrics{};
  if (!NonClientMetricsForDpi(Metrics, Dpi)) return nullptr;
  HFONT Handle = CreateFontIndirectW(&(Metrics.*Member));
  if (!Handle) return nullptr;
  auto* Font = new TFont();
  Font->SetHandle(Handle);
  return Font;
}

TFont* CreateNonClientFont(LOGFONTW NONCLIENTMETRICSW::*Member) {
  auto* Font = new TFont();
  NONCLIENTMETRICSW Metrics{};
  Metrics.cbSize = sizeof(Metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0))
    if (HFONT Handle = CreateFontIndirectW(&(Metrics.*Member))) Font->SetHandle(Handle);
  return Font;
}
