// The class library's font: the description of a GDI font (name, height,
// style, charset, pitch) plus the colour text is drawn in, with a GDI font
// handle created on first use and dropped whenever the description changes.
// Controls, bitmaps and canvases own one each and copy settings with Assign;
// form descriptions set it through its published properties
// ("Font.Height = -11").
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "classlib/Color.h"
#include "classlib/GraphicsObject.h"
#include "classlib/Handles.h"
#include "classlib/Sets.h"
#include "classlib/TypInfo.h"

enum class TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = TSet<TFontStyle>;
QV_ENUM_NAMES(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");

enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
using enum TFontPitch;
QV_ENUM_NAMES(TFontPitch, "fpDefault", "fpVariable", "fpFixed");

using TFontCharset = uint8_t;

// The charset identifiers of form descriptions (ANSI_CHARSET, DEFAULT_CHARSET …)
// for TClassBuilder::Idents.
const TIdentMap& CharsetIdents();

class TFont : public TGraphicsObject {
 public:
  QV_CLASS(TFont, TGraphicsObject)
  TFont();
  ~TFont() override;

  // Copies every setting of another font (the handle is not shared; this
  // font makes its own when next asked) and fires OnChange once. A font
  // given its own settings again keeps its handle and fires nothing; one
  // that only takes another colour keeps its handle too.
  void Assign(TPersistent* Source) override;

  // The GDI font of the current settings, created on first use and owned by
  // this object: callers select it but never delete it.
  HFONT GetHandle();
  // Adopts a font made elsewhere: its settings are read back and this object
  // takes ownership of the handle. 0 releases the current handle only.
  void SetHandle(HFONT Value);
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }

  TFontCharset GetCharset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t Value);
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value);
  TFontPitch GetPitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  // The size in points at PixelsPerInch: Height is negative for a size
  // measured as the character height without internal leading.
  int32_t GetSize() const;
  void SetSize(int32_t Value);
  int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value);

 protected:
  void Changed() override;

 private:
  TFontHandle FHandle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  int32_t FHeight = -11;
  std::string FName = "MS Sans Serif";
  TFontPitch FPitch = fpDefault;
  TFontStyles FStyle;
  int32_t FPixelsPerInch = 96;
};

// A new font made from one of the desktop's non-client fonts (caption, small
// caption, menu) as the system reports it now; with the class library's
// defaults when the system cannot say. The caller owns it.
TFont* CreateNonClientFont(LOGFONTW NONCLIENTMETRICSW::*Member);
// The same font for a window at Dpi (its height in that DPI's pixels), or
// null when the system cannot give it. The caller owns it.
TFont* CreateNonClientFont(LOGFONTW NONCLIENTMETRICSW::*Member, int32_t Dpi);
