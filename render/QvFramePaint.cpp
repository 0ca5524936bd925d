// TQvCustomForm: the default look of the frame (raised border, caption
// gradient with icon, title and buttons, plain client background) and the
// unit globals it shares with the system menu: the desktop's caption fonts and
// the caption glyph images. Everything is drawn into the window-sized
// off-screen bitmap in window coordinates. The rest of the class lives in the
// sources listed at the top of forms/QvForms.h.
#include <array>
#include <memory>
#include <string>

#include "classlib/Application.h"
#include "classlib/Color.h"
#include "classlib/Font.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ImageList.h"
#include "classlib/PlatformRect.h"
#include "forms/QvForms.h"
#include "items/QvSuiteUnits.h"
#include "render/QvFrameBandStore.h"
#include "render/QvFrameBitmap.h"
#include "render/QvFrameMetrics.h"
#include "render/QvPixelPieceCache.h"

TFont* CaptionFont = nullptr;
TFont* SmallCaptionFont = nullptr;
TImageList* CaptionGlyphs = nullptr;

namespace {
using enum TQvBorderIcon;

constexpr TColor GlyphMaskColor = RGBColor(255, 0, 255);
const char* const GlyphResources[] = {"QVE_CLOSE", "QVE_MINIMIZE", "QVE_MAXIMIZE", "QVE_RESTORE", "QVE_ROLLUP", "QVE_TRAY"};

TQvHitZone ZoneOf(TQvBorderIcon Icon) {
  switch (Icon) {
    case qbiClose: return TQvHitZone::qhzClose;
    case qbiHelp: return TQvHitZone::qhzHelp;
    case qbiMinimize: return TQvHitZone::qhzMinimize;
    case qbiMaximize: return TQvHitZone::qhzMaximize;
    case qbiRollup: return TQvHitZone::qhzRollup;
    case qbiTray: return TQvHitZone::qhzTray;
    default: return TQvHitZone::qhzSystemMenu;
  }
}


// A solid black shape drawn with GDI on the bitmap's DC; the pen and brush
// are put back and freed on every exit.
class TBlackShapeScope {
 public:
  explicit TBlackShapeScope(HDC DC)
      : FPen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))),
        FBrush(CreateSolidBrush(RGB(0, 0, 0))),
        FSelectPen(DC, FPen.Get()),
        FSelectBrush(DC, FBrush.Get()) {}

 private:
  TPenHandle FPen;
  TBrushHandle FBrush;
  TSelectObject FSelectPen;
  TSelectObject FSelectBrush;
};

// The form's background colour, for a class library whose forms carry one.
template <class F>
TColor FormColor(F* Form) {
  if constexpr (requires { Form->Color(); })
    return Form ? Form->Color() : clBtnFace;
  else
    return clBtnFace;
}

HICON FormIconHandle(TForm* Form) {
  if (Form && Form->Icon()) return Form->Icon();
  if (Application && Application->Icon()) return Application->Icon();
  return nullptr;
}
}  // namespace

namespace {
// The system colours the default look is made of, its own and those the
// platform's edges and frame controls are drawn in.
constexpr int FrameColors[] = {COLOR_BTNFACE,         COLOR_BTNHIGHLIGHT,          COLOR_3DLIGHT,
                               COLOR_BTNSHADOW,       COLOR_3DDKSHADOW,            COLOR_BTNTEXT,
                               COLOR_GRAYTEXT,        COLOR_ACTIVECAPTION,         COLOR_GRADIENTACTIVECAPTION,
                               COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION, COLOR_CAPTIONTEXT,
                               COLOR_INACTIVECAPTIONTEXT};

// The font attributes that make the GDI font.
struct TFontKey {
  std::string Name;
  int32_t Height = 0;
  TFontStyles Style;
  TFontCharset Charset = 0;
  TFontPitch Pitch = fpDefault;
  friend bool operator==(const TFontKey&, const TFontKey&) = default;
};

TFontKey FontKeyOf(const TFont* Font) {
  if (!Font) return {};
  return TFontKey{Font->GetName(), Font->GetHeight(), Font->GetStyle(), Font->GetCharset(), Font->GetPitch()};
}

// Everything the pixels of the default look depend on. Two paints with equal
// keys produce the same frame bands.
struct TFrameKey {
  uint8_t Look = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  TRect Client;
  TQvFrameMetrics Metrics;
  TQvBorderStyle Style = TQvBorderStyle::qbsStandard;
  TQvBorderIcons Icons;
  TQvWindowState State = TQvWindowState::qwsNormal;
  bool MDIChild = false;
  bool Active = false;
  uint32_t Pressed = 0;
  std::array<COLORREF, std::size(FrameColors)> Colors{};
  bool HasForm = false;
  std::string Caption;
  TFontKey Font;
  HICON Icon = nullptr;
  int32_t IconWidth = 0;
  int32_t IconHeight = 0;
  friend bool operator==(const TFrameKey&, const TFrameKey&) = default;
};

using TFrameColors = std::array<COLORREF, std::size(FrameColors)>;

TFrameColors ReadFrameColors() {
  TFrameColors Colors;
  for (size_t I = 0; I < std::size(FrameColors); ++I) Colors[I] = GetSysColor(FrameColors[I]);
  return Colors;
}

// Whether two paints with these keys paint the same pixels outside the
// caption band: what differs between them (activation, pressed buttons,
// title, icon, which buttons exist) lies in the band.
bool SameBorder(const TFrameKey& A, const TFrameKey& B) {
  return A.Width == B.Width && A.Height == B.Height && A.Client == B.Client && A.Metrics == B.Metrics &&
         A.Style == B.Style && A.MDIChild == B.MDIChild && A.Colors == B.Colors && A.HasForm == B.HasForm;
}


int32_t SmallIconExtent(int SmallIndex, int FallbackIndex) {
  int Extent = GetSystemMetrics(SmallIndex);
  return Extent != 0 ? Extent : GetSystemMetrics(FallbackIndex);
}

// A caption button fills its whole rectangle, so its pixels depend on what
// it shows and on the system colours, not on the caption behind it.
struct TButtonKey {
  TQvBorderIcon Button = qbiClose;
  TQvWindowState State = TQvWindowState::qwsNormal;  // picks the glyph
  int32_t Width = 0;
  int32_t Height = 0;
  bool Pressed = false;
  TFrameColors Colors{};
  friend bool operator==(const TButtonKey&, const TButtonKey&) = default;
};

// The title is drawn over the caption gradient, which the band and its two
// colours determine.
struct TTitleKey {
  std::string Caption;
  int32_t Room = 0;
  TFontKey Font;
  COLORREF Color = 0;
  TRect Text;
  TRect Band;
  TQvPixel Start = 0;
  TQvPixel End = 0;
  friend bool operator==(const TTitleKey&, const TTitleKey&) = default;
};

// The icon's transparent pixels show what was under it, so that is part of
// its key.
struct TIconKey {
  HICON Icon = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TQvPixel> Behind;
  friend bool operator==(const TIconKey&, const TIconKey&) = default;
};

// R of Surface; pixels of R outside Surface are 0.
std::vector<TQvPixel> PixelsOf(const TQvSurface& Surface, const TRect& R) {
  if (R.Right <= R.Left || R.Bottom <= R.Top) return {};
  std::vector<TQvPixel> Pixels(static_cast<size_t>(R.Right - R.Left) * static_cast<size_t>(R.Bottom - R.Top));
  QvLowLevel::CopyRect(Surface, TQvSurface{Pixels.data(), R.Right - R.Left, R.Bottom - R.Top}, 0, 0, R);
  return Pixels;
}
}  // namespace

struct TQvCustomForm::TFramePaintCache {
  bool Valid = false;
  TFrameKey Key;
  TQvFrameBandStore Bands;
  // The icon at caption size: copying it from its resource costs milliseconds.
  HICON IconSource = nullptr;
  int32_t IconWidth = 0;
  int32_t IconHeight = 0;
  TIconHandle IconCopy;
  // The bitmap the bands were last taken from or put into; compared only,
  // never followed.
  const TQvBitmap* BandsTarget = nullptr;
  // The platform draws buttons, title and icon slowly; a caption painted
  // afresh (an activation change, a press, a new title) mostly consists of
  // pieces painted before. Every button of a form in its pressed and plain
  // look fits; the title and the icon are kept for both activation states.
  TQvPixelPieceCache<TButtonKey> Buttons{16};
  TQvPixelPieceCache<TTitleKey> Titles{2};
  TQvPixelPieceCache<TIconKey> Icons{2};
  // The system colours of the caption being painted.
  TFrameColors CaptionColors{};
};

TQvCustomForm::TFramePaintCache& TQvCustomForm::PaintCache() {
  if (!FPaintCache) FPaintCache = std::make_shared<TFramePaintCache>();
  return *FPaintCache;
}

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
  CaptionFont = CreateNonClientFont(&NONCLIENTMETRICSA::lfCaptionFont);
  SmallCaptionFont = CreateNonClientFont(&NONCLIENTMETRICSA::lfSmCaptionFont);
}

void CreateCaptionGlyphs() {
  CaptionGlyphs = New<TImageList>(nullptr);
  CaptionGlyphs->SetDrawingStyle(dsNormal);
  CaptionGlyphs->SetMasked(true);
  HINSTANCE Module = GetModuleHandleA(nullptr);
  for (const char* Name : GlyphResources) {
    TBitmapHandle Bitmap(LoadBitmapA(Module, Name));
    // A missing resource still takes its index, so the indices stay put.
    CaptionGlyphs->AddMasked(Bitmap.Get(), GlyphMaskColor);
  }
}

void TQvCustomForm::PaintFrameKept(TQvBitmap* Bitmap, uint8_t Look, const TFramePainter& Paint) {
  if (!Bitmap) return;
  const bool Tool = FBorderStyle == TQvBorderStyle::qbsToolWindow;
  const TRect C = GetClientArea();

  TFrameKey Key;
  Key.Look = Look;
  Key.Width = FFrameWidth;
  Key.Height = FFrameHeight;
  Key.Client = C;
  Key.Metrics = FrameMetrics();
  Key.Style = FBorderStyle;
  Key.Icons = FBorderIcons;
  Key.State = FWindowState;
  Key.MDIChild = IsOwnerMDIChild();
  Key.Active = FFormActive;
  for (TQvBorderIcon Button : {qbiClose, qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp})
    if (IsButtonPressed(Button)) Key.Pressed |= 1u << static_cast<unsigned>(Button);
  Key.Colors = ReadFrameColors();
  TForm* Form = GetOwnerForm();
  if (Form) {
    Key.HasForm = true;
    // Read once per paint, as the title is: the read itself has effects
    // when the caption's length changed (AfterWMGetText).
    Key.Caption = Form->Caption();
    Key.Font = FontKeyOf(Tool ? SmallCaptionFont : CaptionFont);
    if (!Tool && FBorderIcons.Contains(qbiSystemMenu)) {
      Key.Icon = FormIconHandle(Form);
      Key.IconWidth = SmallIconExtent(SM_CXSMICON, SM_CXSIZE);
      Key.IconHeight = SmallIconExtent(SM_CYSMICON, SM_CYSIZE);
    }
  }

  TFramePaintCache& Cache = PaintCache();
  if (Cache.Valid && Cache.Key == Key) {
    // Usually nothing has drawn over the bands since they were last there
    // (the client background and the shadow lie beside them), and the
    // repaint costs no more than the copies to the window.
    if (Cache.BandsTarget != Bitmap || Cache.Bands.Touches(Bitmap->Written())) Cache.Bands.Put(Bitmap->Surface());
    Cache.BandsTarget = Bitmap;
    Bitmap->ClearWritten();
    return;
  }
  const TRect B = GetCaptionBand();
  // Buttons or an icon larger than the band (odd metrics) would draw on the
  // border, which is then painted afresh too.
  auto CaptionStaysInBand = [&] {
    for (TQvBorderIcon Button : {qbiClose, qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp}) {
      const TRect R = GetButtonRect(Button);
      if (R.Right != R.Left && !B.Contains(R)) return false;
    }
    if (Key.IconWidth == 0) return true;
    const TRect R = GetButtonRect(qbiSystemMenu);
    return R.Right == R.Left || B.Contains(Rect(R.Left, R.Top, R.Left + Key.IconWidth, R.Top + Key.IconHeight));
  };
  const bool CaptionOnly = Cache.Valid && SameBorder(Cache.Key, Key) && CaptionStaysInBand();
  Cache.Valid = false;

  if (CaptionOnly) {
    // The border is what the kept bands hold; only the caption is new.
    if (Cache.BandsTarget != Bitmap || Cache.Bands.Touches(Bitmap->Written())) Cache.Bands.Put(Bitmap->Surface());
    Paint(C, Form ? &Key.Caption : nullptr, true);
    if (!Cache.Bands.Refresh(Bitmap->Surface(), B)) Cache.Bands.Take(Bitmap->Surface(), FFrameWidth, FFrameHeight, C);
    Cache.Key = std::move(Key);
    Cache.Valid = !Cache.Bands.Empty();
    Cache.BandsTarget = Bitmap;
    Bitmap->ClearWritten();
    return;
  }

  Paint(C, Form ? &Key.Caption : nullptr, false);

  Cache.Bands.Take(Bitmap->Surface(), FFrameWidth, FFrameHeight, C);
  Cache.Key = std::move(Key);
  Cache.Valid = !Cache.Bands.Empty();
  Cache.BandsTarget = Bitmap;
  Bitmap->ClearWritten();
}

void TQvCustomForm::PaintFrame(TQvBitmap* Bitmap) {
  if (FBorderStyle == TQvBorderStyle::qbsNone || !Bitmap) return;
  PaintFrameKept(Bitmap, 0, [&](const TRect& C, const std::string* Title, bool CaptionOnly) {
    if (!CaptionOnly) {
      const int32_t W = FFrameWidth, H = FFrameHeight;
      RECT Edge{0, 0, W, H};
      DrawEdge(Bitmap->DC(), &Edge, EDGE_RAISED, BF_RECT);
      FillFrameBands(Bitmap, Rect(2, 2, W - 2, H - 2), C, ColorToPixel(clBtnFace, 255));
    }
    PaintDefaultCaption(Bitmap, Title);
  });
}

void TQvCustomForm::PaintClient(TQvBitmap* Bitmap) {
  if (!Bitmap) return;
  TColor Color = FormColor(FOwnerForm);
  Bitmap->FillRect(GetClientArea(), ColorToPixel(Color, 255));
}

bool TQvCustomForm::IsButtonPressed(TQvBorderIcon Button) const {
  TQvHitZone Zone = ZoneOf(Button);
  return FMouseShift.Contains(ssLeft) && FPressedZone == Zone && FHotZone == Zone;
}

void TQvCustomForm::PaintCaption(TQvBitmap* Bitmap) {
  if (TForm* Form = GetOwnerForm()) {
    const std::string Caption = Form->Caption();
    PaintDefaultCaption(Bitmap, &Caption);
  } else {
    PaintDefaultCaption(Bitmap, nullptr);
  }
}

void TQvCustomForm::PaintDefaultCaption(TQvBitmap* Bitmap, const std::string* Title) {
  PaintCaptionIn(Bitmap, Title, GetCaptionBand(), GetCaptionTitleReserve(LayoutState(), FrameMetrics()),
                 [this](const TRect& R, TQvBorderIcon Button, bool Pressed) { PaintCaptionButton(R, Button, Pressed); });
}

void TQvCustomForm::PaintCaptionIn(TQvBitmap* Bitmap, const std::string* Caption, const TRect& B,
                                   int32_t TitleReserve, const TCaptionButtonPainter& PaintButton) {
  if (!Bitmap) return;
  const bool Tool = FBorderStyle == TQvBorderStyle::qbsToolWindow;
  TQvPixel Start = ColorToPixel(FFormActive ? clActiveCaption : clInactiveCaption, 255);
  TQvPixel End = ColorToPixel(FFormActive ? clGradientActiveCaption : clGradientInactiveCaption, 255);
  Bitmap->FillGradient(B, Start, End, false);
  TFramePaintCache& Cache = PaintCache();
  Cache.CaptionColors = ReadFrameColors();

  if (Caption) {
    // Copying the font drops its handle and makes a new one at the next
    // use; the bitmap usually holds this very font already.
    if (TFont* Source = Tool ? SmallCaptionFont : CaptionFont)
      if (FontKeyOf(Bitmap->Font()) != FontKeyOf(Source)) Bitmap->Font()->Assign(Source);
    Bitmap->Font()->SetColor(FFormActive ? clCaptionText : clInactiveCaptionText);
    TRect T = B;
    if (!Tool && FBorderIcons.Contains(qbiSystemMenu)) T.Left += B.Bottom - B.Top;
    const int32_t Room = FFrameWidth - T.Left - TitleReserve;
    T.Left += 2;
    T.Right -= 2;
    // The text is clipped to T, and behind it there is only the gradient.
    const TTitleKey Key{*Caption, Room, FontKeyOf(Bitmap->Font()),
                        static_cast<COLORREF>(ColorToRGB(Bitmap->Font()->GetColor())),
                        T, B, Start, End};
    if (!Cache.Titles.Put(Key, Bitmap->Surface(), T.Left, T.Top)) {
      Bitmap->DrawText(Bitmap->EllipsisText(*Caption, Room), T, DT_SINGLELINE | DT_VCENTER);
      Cache.Titles.Keep(Key, Bitmap->Surface(), T);
    }
  }

  FCaptionTarget = Bitmap;
  struct TClearTarget {
    TQvBitmap*& Target;
    ~TClearTarget() { Target = nullptr; }
  } ClearTarget{FCaptionTarget};
  PaintButton(GetButtonRect(qbiClose), qbiClose, IsButtonPressed(qbiClose));
  if (Tool) return;
  PaintButton(GetButtonRect(qbiSystemMenu), qbiSystemMenu, false);
  for (TQvBorderIcon Button : {qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp})
    PaintButton(GetButtonRect(Button), Button, IsButtonPressed(Button));
}

namespace {
// One caption button through the platform; false when it drew nothing.
bool DrawCaptionButton(HDC DC, const TRect& R, TQvBorderIcon Button, bool Pressed, TQvWindowState WindowState) {
  RECT Box = ToRECT(R);
  const UINT State = Pressed ? DFCS_PUSHED : 0;
  switch (Button) {
    case qbiClose: return DrawFrameControl(DC, &Box, DFC_CAPTION, DFCS_CAPTIONCLOSE | State);
    case qbiMinimize:
      return DrawFrameControl(
          DC, &Box, DFC_CAPTION,
          (WindowState == TQvWindowState::qwsMinimized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN) | State);
    case qbiMaximize:
      return DrawFrameControl(
          DC, &Box, DFC_CAPTION,
          (WindowState == TQvWindowState::qwsMaximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) | State);
    case qbiHelp: return DrawFrameControl(DC, &Box, DFC_CAPTION, DFCS_CAPTIONHELP | State);
    case qbiRollup: {
      if (!DrawFrameControl(DC, &Box, DFC_BUTTON, DFCS_BUTTONPUSH | State)) return false;
      TRect G = R.Inflated(-4, -5);
      if (!Pressed) G = G.Translated(-1, -1);
      POINT Points[3];
      const int32_t Middle = (G.Left + G.Right) / 2;
      if (WindowState != TQvWindowState::qwsRollup) {
        Points[0] = POINT{G.Left, G.Top};
        Points[1] = POINT{G.Right, G.Top};
        Points[2] = POINT{Middle, G.Bottom};
      } else {
        Points[0] = POINT{G.Left, G.Bottom};
        Points[1] = POINT{G.Right, G.Bottom};
        Points[2] = POINT{Middle, G.Top};
      }
      TBlackShapeScope Shape(DC);
      return Polygon(DC, Points, 3);
    }
    case qbiTray: {
      if (!DrawFrameControl(DC, &Box, DFC_BUTTON, DFCS_BUTTONPUSH | State)) return false;
      TRect G = R.Inflated(-5, -5);
      G = G.Translated(0, 2);
      if (Pressed) G = G.Translated(1, 1);
      TBlackShapeScope Shape(DC);
      return Ellipse(DC, G.Left, G.Top, G.Right, G.Bottom);
    }
    default: return false;
  }
}
}  // namespace

void TQvCustomForm::PaintCaptionButton(const TRect& R, TQvBorderIcon Button, bool Pressed) {
  TQvBitmap* Bitmap = FCaptionTarget;
  TForm* Form = GetOwnerForm();
  if (!Bitmap || !Form || R.Right - R.Left == 0) return;
  if (IsOwnerMDIChild() && FWindowState == TQvWindowState::qwsMaximized) return;
  TFramePaintCache& Cache = PaintCache();
  if (Button != qbiSystemMenu) {
    const TButtonKey Key{Button, FWindowState, R.Right - R.Left, R.Bottom - R.Top, Pressed, Cache.CaptionColors};
    if (Cache.Buttons.Put(Key, Bitmap->Surface(), R.Left, R.Top)) return;
    if (DrawCaptionButton(Bitmap->DC(), R, Button, Pressed, FWindowState))
      Cache.Buttons.Keep(Key, Bitmap->Surface(), R);
    return;
  }

  HICON Icon = FormIconHandle(Form);
  if (!Icon) Icon = LoadIconA(nullptr, IDI_APPLICATION);  // shared: nothing to free
  const int32_t CX = SmallIconExtent(SM_CXSMICON, SM_CXSIZE), CY = SmallIconExtent(SM_CYSMICON, SM_CYSIZE);
  if (!Cache.IconCopy || Cache.IconSource != Icon || Cache.IconWidth != CX || Cache.IconHeight != CY) {
    Cache.IconCopy.Reset(static_cast<HICON>(CopyImage(Icon, IMAGE_ICON, CX, CY, LR_COPYFROMRESOURCE)));
    Cache.IconSource = Icon;
    Cache.IconWidth = CX;
    Cache.IconHeight = CY;
  }
  if (!Cache.IconCopy) return;
  // The copy is CX x CY, the size it is drawn at. An icon reaching out of
  // the bitmap is never kept, so it is always drawn.
  const TRect Area = Rect(R.Left, R.Top, R.Left + CX, R.Top + CY);
  const TQvSurface Pixels = Bitmap->Surface();
  const TIconKey Key{Icon, CX, CY, PixelsOf(Pixels, Area)};
  if (Cache.Icons.Put(Key, Pixels, Area.Left, Area.Top)) return;
  if (DrawIconEx(Bitmap->DC(), R.Left, R.Top, Cache.IconCopy.Get(), 0, 0, 0, nullptr, DI_NORMAL))
    Cache.Icons.Keep(Key, Bitmap->Surface(), Area);
}
