// What a skinned form's look painted last and what it keeps between paints:
// the frame bands of the last paint under a key of everything their pixels
// depend on, and the pieces of the caption (buttons, title, icon) under keys
// of their own. Owned by the form's pipeline; the looks paint through it.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classlib/Font.h"
#include "classlib/Handles.h"
#include "classlib/Types.h"
#include "forms/QvFormTypes.h"
#include "render/QvFrameBandStore.h"
#include "render/QvFrameLayout.h"
#include "render/QvPixelPieceCache.h"

class TQvBitmap;
class TQvCustomForm;

// The system colours the default look is made of, its own and those the
// platform's edges and frame controls are drawn in.
inline constexpr int QvFrameColorIndices[] = {COLOR_BTNFACE,
                                              COLOR_BTNHIGHLIGHT,
                                              COLOR_3DLIGHT,
                                              COLOR_BTNSHADOW,
                                              COLOR_3DDKSHADOW,
                                              COLOR_BTNTEXT,
                                              COLOR_GRAYTEXT,
                                              COLOR_ACTIVECAPTION,
                                              COLOR_GRADIENTACTIVECAPTION,
                                              COLOR_INACTIVECAPTION,
                                              COLOR_GRADIENTINACTIVECAPTION,
                                              COLOR_CAPTIONTEXT,
                                              COLOR_INACTIVECAPTIONTEXT};
using TQvFrameColors = std::array<COLORREF, std::size(QvFrameColorIndices)>;
TQvFrameColors ReadFrameColors();

// The font attributes that make the GDI font.
struct TQvFontKey {
  std::string Name;
  int32_t Height = 0;
  TFontStyles Style;
  TFontCharset Charset = 0;
  TFontPitch Pitch = fpDefault;
  friend bool operator==(const TQvFontKey&, const TQvFontKey&) = default;
};
TQvFontKey FontKeyOf(const TFont* Font);

class TForm;
// The icon a caption shows for Form: its own, else the application's, else
// the system's application icon.
HICON CaptionIconOf(TForm* Form);
// The width (or height) the caption icon is drawn at in a window at Dpi.
int32_t CaptionIconWidth(int32_t Dpi);
int32_t CaptionIconHeight(int32_t Dpi);

// A caption button fills its whole rectangle, so its pixels depend on what
// it shows, on the system colours and on the DPI its glyph is drawn for, not
// on the caption behind it.
struct TQvButtonKey {
  TQvBorderIcon Button = TQvBorderIcon::qbiClose;
  TQvWindowState State = TQvWindowState::qwsNormal;  // picks the glyph
  int32_t Width = 0;
  int32_t Height = 0;
  bool Pressed = false;
  TQvFrameColors Colors{};
  int32_t Dpi = 0;
  friend bool operator==(const TQvButtonKey&, const TQvButtonKey&) = default;
};

// The title is drawn over the caption gradient, which the band and its two
// colours determine.
struct TQvTitleKey {
  std::string Caption;
  int32_t Room = 0;
  TQvFontKey Font;
  COLORREF Color = 0;
  TRect Text;
  TRect Band;
  TQvPixel Start = 0;
  TQvPixel End = 0;
  friend bool operator==(const TQvTitleKey&, const TQvTitleKey&) = default;
};

// The icon's transparent pixels show what was under it, so that is part of
// its key.
struct TQvIconKey {
  HICON Icon = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TQvPixel> Behind;
  friend bool operator==(const TQvIconKey&, const TQvIconKey&) = default;
};

// Everything the pixels of a look's frame depend on. Two paints with equal
// keys produce the same frame bands.
struct TQvFrameKey {
  uint8_t Look = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  TRect Client;
  TQvFrameMetrics Metrics;
  int32_t Dpi = 0;
  TQvBorderStyle Style = TQvBorderStyle::qbsStandard;
  TQvBorderIcons Icons;
  TQvWindowState State = TQvWindowState::qwsNormal;
  bool MDIChild = false;
  bool Active = false;
  uint32_t Pressed = 0;
  TQvFrameColors Colors{};
  bool HasForm = false;
  std::string Caption;
  TQvFontKey Font;
  HICON Icon = nullptr;
  int32_t IconWidth = 0;
  int32_t IconHeight = 0;
  friend bool operator==(const TQvFrameKey&, const TQvFrameKey&) = default;
};

class TQvFramePaintCache {
 public:
  // Paints the frame bands through Paint, unless nothing they depend on has
  // changed since the last paint of the same Look: then the bands kept from
  // that paint are put back, which costs no more than copying them to the
  // window. Paint gets the client area and the title to show (null without a
  // form); with CaptionOnly the border is still what was kept and only the
  // caption band is painted afresh (an activation change, a press, a title).
  using TFramePainter = std::function<void(const TRect& ClientArea, const std::string* Title, bool CaptionOnly)>;
  void PaintKept(TQvCustomForm& Form, TQvBitmap* Bitmap, uint8_t Look, const TFramePainter& Paint);

  // The platform draws buttons, title and icon slowly; a caption painted
  // afresh (an activation change, a press, a new title) mostly consists of
  // pieces painted before. Every button of a form in its pressed and plain
  // look fits; the title and the icon are kept for both activation states.
  TQvPixelPieceCache<TQvButtonKey>& Buttons() { return FButtons; }
  TQvPixelPieceCache<TQvTitleKey>& Titles() { return FTitles; }
  TQvPixelPieceCache<TQvIconKey>& Icons() { return FIcons; }
  // Icon at CX × CY: copying it from its resource costs milliseconds, so the
  // copy is kept while the source and size stay. Null when it cannot be made.
  HICON IconAtSize(HICON Source, int32_t CX, int32_t CY);
  // The system colours of the caption being painted.
  const TQvFrameColors& CaptionColors() const { return FCaptionColors; }
  void SetCaptionColors(const TQvFrameColors& Value) { FCaptionColors = Value; }
  // The bitmap a caption is being painted on, or null.
  TQvBitmap* CaptionTarget() const { return FCaptionTarget; }
  TValueScope<TQvBitmap*> PaintingCaptionOn(TQvBitmap* Bitmap) {
    return TValueScope<TQvBitmap*>(FCaptionTarget, Bitmap);
  }

 private:
  bool FValid = false;
  TQvFrameKey FKey;
  TQvFrameBandStore FBands;
  // The bitmap the bands were last taken from or put into; compared only,
  // never followed.
  const TQvBitmap* FBandsTarget = nullptr;
  HICON FIconSource = nullptr;
  int32_t FIconWidth = 0;
  int32_t FIconHeight = 0;
  TIconHandle FIconCopy;
  TQvPixelPieceCache<TQvButtonKey> FButtons{16};
  TQvPixelPieceCache<TQvTitleKey> FTitles{2};
  TQvPixelPieceCache<TQvIconKey> FIcons{2};
  TQvFrameColors FCaptionColors{};
  TQvBitmap* FCaptionTarget = nullptr;  // borrowed, while a caption is painted
};
