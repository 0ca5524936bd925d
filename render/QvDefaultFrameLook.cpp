// The default look of the skinned form's frame.
#include "render/QvDefaultFrameLook.h"

#include "classlib/Color.h"
#include "classlib/Font.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/PlatformRect.h"
#include "forms/QvForms.h"
#include "forms/QvFrameMouse.h"
#include "graphics/QvDpiScale.h"
#include "render/QvCaptionResources.h"
#include "render/QvFrameBitmap.h"
#include "render/QvFramePaintCache.h"
#include "render/QvFramePipeline.h"

namespace {
using enum TQvBorderIcon;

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

// R of Surface; pixels of R outside Surface are 0.
std::vector<TQvPixel> PixelsOf(const TQvSurface& Surface, const TRect& R) {
  if (R.Right <= R.Left || R.Bottom <= R.Top) return {};
  std::vector<TQvPixel> Pixels(static_cast<size_t>(R.Width()) * static_cast<size_t>(R.Height()));
  QvLowLevel::CopyRect(Surface, TQvSurface{Pixels.data(), R.Width(), R.Height()}, 0, 0, R);
  return Pixels;
}

// The roll-up triangle and the tray ellipse lie this far inside their
// button, and move this much while the button is up; sizes at 96 DPI.
constexpr TSize RollupGlyphInset{4, 5};
constexpr TPoint RollupGlyphLift{-1, -1};
constexpr TSize TrayGlyphInset{5, 5};
constexpr TPoint TrayGlyphDrop{0, 2};
constexpr TPoint TrayGlyphPress{1, 1};
// Between the caption band's ends and the title, at 96 DPI.
constexpr int32_t TitleIndent = 2;

TRect InsetBy(const TRect& R, TSize Inset) { return R.Inflated(-Inset.cx, -Inset.cy); }
TRect MovedBy(const TRect& R, TPoint By) { return R.Translated(By.X, By.Y); }

// One caption button through the platform, its own glyphs scaled to Dpi;
// false when it drew nothing.
bool DrawCaptionButton(HDC DC, const TRect& R, TQvBorderIcon Button, bool Pressed, TQvWindowState WindowState,
                       int32_t Dpi) {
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
      TRect G = InsetBy(R, QvScaleToDpi(RollupGlyphInset, Dpi));
      if (!Pressed) G = MovedBy(G, QvScaleToDpi(RollupGlyphLift, Dpi));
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
      TRect G = MovedBy(InsetBy(R, QvScaleToDpi(TrayGlyphInset, Dpi)), QvScaleToDpi(TrayGlyphDrop, Dpi));
      if (Pressed) G = MovedBy(G, QvScaleToDpi(TrayGlyphPress, Dpi));
      TBlackShapeScope Shape(DC);
      return Ellipse(DC, G.Left, G.Top, G.Right, G.Bottom);
    }
    default: return false;
  }
}

// The platform's raised edge around R, as wide as Dpi makes its two pixels
// at 96 DPI: the outer line and the inner line each widened to their share.
// Answers the edge's width.
int32_t DrawRaisedEdge(HDC DC, const TRect& R, int32_t Dpi) {
  RECT Box = ToRECT(R);
  if (QvUsableDpi(Dpi) == QvDesignDpi) {
    DrawEdge(DC, &Box, EDGE_RAISED, BF_RECT);
    return 2;
  }
  const int32_t Outer = QvScaleToDpi(1, Dpi), Width = QvScaleToDpi(2, Dpi);
  for (int32_t I = 0; I < Width; ++I) {
    Box = ToRECT(R.Shrunk(I));
    DrawEdge(DC, &Box, I < Outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  return Width;
}
}  // namespace

const TQvDefaultFrameLook& DefaultFrameLook() {
  static const TQvDefaultFrameLook Look;
  return Look;
}

TRect TQvDefaultFrameLook::ClientArea(TQvCustomForm& Form) const {
  return ::GetClientArea(Form.LayoutState(), Form.FrameMetrics());
}

TRect TQvDefaultFrameLook::ButtonRect(TQvCustomForm& Form, TQvBorderIcon Button) const {
  return ::GetButtonRect(Button, Form.GetClientArea(), Form.LayoutState(), Form.FrameMetrics());
}

TRect TQvDefaultFrameLook::CaptionBand(TQvCustomForm& Form) const {
  return ::GetCaptionBand(Form.GetClientArea(), Form.GetBorderStyle(), Form.FrameMetrics(), Form.Dpi());
}

void TQvDefaultFrameLook::PaintFrame(TQvCustomForm& Form, TQvBitmap* Bitmap) const {
  if (Form.GetBorderStyle() == TQvBorderStyle::qbsNone || !Bitmap) return;
  Form.Pipeline().PaintCache().PaintKept(
      Form, Bitmap, Id(), [&](const TRect& C, const std::string* Title, bool CaptionOnly) {
        if (!CaptionOnly) {
          const TRect Outer = Rect(0, 0, Form.FrameWidth(), Form.FrameHeight());
          const int32_t Edge = DrawRaisedEdge(Bitmap->DC(), Outer, Form.Dpi());
          FillFrameBands(Bitmap, Outer.Shrunk(Edge), C, ColorToPixel(clBtnFace, 255));
        }
        TQvDefaultFrameLook::PaintCaption(Form, Bitmap, Title);
      });
}

void TQvDefaultFrameLook::PaintCaption(TQvCustomForm& Form, TQvBitmap* Bitmap, const std::string* Title) const {
  PaintCaptionIn(Form, Bitmap, Title, Form.GetCaptionBand(),
                 GetCaptionTitleReserve(Form.LayoutState(), Form.FrameMetrics()));
}

void TQvDefaultFrameLook::PaintFormCaption(TQvCustomForm& Form, TQvBitmap* Bitmap) const {
  TForm* Owner = Form.GetOwnerForm();
  const std::string Caption = Owner ? Owner->Caption() : std::string();
  PaintCaption(Form, Bitmap, Owner ? &Caption : nullptr);
}

void TQvDefaultFrameLook::PaintCaptionIn(TQvCustomForm& Form, TQvBitmap* Bitmap, const std::string* Caption,
                                         const TRect& B, int32_t TitleReserve) const {
  if (!Bitmap) return;
  const bool Tool = Form.GetBorderStyle() == TQvBorderStyle::qbsToolWindow;
  const bool Active = Form.FormActive();
  TQvPixel Start = ColorToPixel(Active ? clActiveCaption : clInactiveCaption, 255);
  TQvPixel End = ColorToPixel(Active ? clGradientActiveCaption : clGradientInactiveCaption, 255);
  Bitmap->FillGradient(B, Start, End, false);
  TQvFramePaintCache& Cache = Form.Pipeline().PaintCache();
  Cache.SetCaptionColors(ReadFrameColors());

  if (Caption) {
    // Copying the font drops its handle and makes a new one at the next
    // use; the bitmap usually holds this very font already.
    if (TFont* Source = Tool ? SmallCaptionFontAt(Form.Dpi()) : CaptionFontAt(Form.Dpi()))
      if (FontKeyOf(Bitmap->Font()) != FontKeyOf(Source)) Bitmap->Font()->Assign(Source);
    Bitmap->Font()->SetColor(Active ? clCaptionText : clInactiveCaptionText);
    TRect T = B;
    if (!Tool && Form.GetBorderIcons().Contains(qbiSystemMenu)) T.Left += B.Height();
    const int32_t Room = Form.FrameWidth() - T.Left - TitleReserve;
    const int32_t Indent = QvScaleToDpi(TitleIndent, Form.Dpi());
    T.Left += Indent;
    T.Right -= Indent;
    // The text is clipped to T, and behind it there is only the gradient.
    const TQvTitleKey Key{
        *Caption, Room, FontKeyOf(Bitmap->Font()), static_cast<COLORREF>(ColorToRGB(Bitmap->Font()->GetColor())), T, B,
        Start,    End};
    if (!Cache.Titles().Put(Key, Bitmap->Surface(), T.Left, T.Top)) {
      Bitmap->DrawText(Bitmap->EllipsisText(*Caption, Room), T, DT_SINGLELINE | DT_VCENTER);
      Cache.Titles().Keep(Key, Bitmap->Surface(), T);
    }
  }

  const auto Target = Cache.PaintingCaptionOn(Bitmap);
  const TQvFrameMouse& Mouse = Form.Mouse();
  PaintCaptionButton(Form, Bitmap, Form.GetButtonRect(qbiClose), qbiClose, Mouse.IsButtonPressed(qbiClose));
  if (Tool) return;
  PaintCaptionButton(Form, Bitmap, Form.GetButtonRect(qbiSystemMenu), qbiSystemMenu, false);
  for (TQvBorderIcon Button : {qbiMinimize, qbiMaximize, qbiRollup, qbiTray, qbiHelp})
    PaintCaptionButton(Form, Bitmap, Form.GetButtonRect(Button), Button, Mouse.IsButtonPressed(Button));
}

void TQvDefaultFrameLook::PaintCaptionButton(TQvCustomForm& Form, TQvBitmap* Bitmap, const TRect& R,
                                             TQvBorderIcon Button, bool Pressed) const {
  TForm* Owner = Form.GetOwnerForm();
  if (!Bitmap || !Owner || R.Width() == 0) return;
  const TQvWindowState State = Form.GetWindowState();
  if (Form.IsOwnerMDIChild() && State == TQvWindowState::qwsMaximized) return;
  TQvFramePaintCache& Cache = Form.Pipeline().PaintCache();
  if (Button != qbiSystemMenu) {
    const TQvButtonKey Key{Button, State, R.Width(), R.Height(), Pressed, Cache.CaptionColors(), Form.Dpi()};
    if (Cache.Buttons().Put(Key, Bitmap->Surface(), R.Left, R.Top)) return;
    if (DrawCaptionButton(Bitmap->DC(), R, Button, Pressed, State, Form.Dpi()))
      Cache.Buttons().Keep(Key, Bitmap->Surface(), R);
    return;
  }

  HICON Icon = CaptionIconOf(Owner);
  const int32_t CX = CaptionIconWidth(Form.Dpi()), CY = CaptionIconHeight(Form.Dpi());
  HICON Copy = Cache.IconAtSize(Icon, CX, CY);
  if (!Copy) return;
  // The copy is CX x CY, the size it is drawn at. An icon reaching out of
  // the bitmap is never kept, so it is always drawn.
  const TRect Area = Rect(R.Left, R.Top, R.Left + CX, R.Top + CY);
  const TQvSurface Pixels = Bitmap->Surface();
  const TQvIconKey Key{Icon, CX, CY, PixelsOf(Pixels, Area)};
  if (Cache.Icons().Put(Key, Pixels, Area.Left, Area.Top)) return;
  if (DrawIconEx(Bitmap->DC(), R.Left, R.Top, Copy, 0, 0, 0, nullptr, DI_NORMAL))
    Cache.Icons().Keep(Key, Bitmap->Surface(), Area);
}
