// The skinned form's paint pipeline: the off-screen frame, translucency,
// shadow, the region, and the size bookkeeping of WM_WINDOWPOSCHANGING and
// WM_NCCALCSIZE.
#include "render/QvFramePipeline.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/PlatformRect.h"
#include "classlib/Screen.h"
#include "classlib/SysUtils.h"
#include "forms/QvForms.h"
#include "forms/QvHitTest.h"
#include "forms/QvSizeLimits.h"
#include "render/QvFrameBitmap.h"

namespace {
constexpr TQvPixel ShadowClearPixel = 0x01FFFFFF;
constexpr TQvPixel ShadowBodyPixel = 0xB05F5F5F;
constexpr TQvPixel ShadowEdgePixel = 0x707F7F7F;
constexpr int32_t FrameBufferStep = 50;

// Where the window's top-left corner lies in a capture of the screen that
// starts at CaptureOrigin.
TPoint WindowScreenOrigin(HWND Wnd, TPoint CaptureOrigin) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  return FromRECT(R).TopLeft().Translated(-CaptureOrigin.X, -CaptureOrigin.Y);
}

// Hands a region to the window. The system owns a region only once it is
// set: one it refused is deleted here.
void GiveWindowRegion(HWND Wnd, TRegionHandle Region) {
  if (SetWindowRgn(Wnd, Region.Get(), TRUE)) Region.Release();
}

// The bitmap size for a window: the next multiple of the step above it.
int32_t BufferExtent(int32_t WindowExtent) { return CheckedMul((WindowExtent / FrameBufferStep) + 1, FrameBufferStep); }
}  // namespace

TQvFramePipeline::TQvFramePipeline(TQvCustomForm& Form)
    : FForm(Form), FBackgroundBitmap(New<TQvBitmap>()), FFrameBitmap(New<TQvBitmap>()) {}

TQvFramePipeline::~TQvFramePipeline() = default;

void TQvFramePipeline::ReplaceBackgroundBitmap(TQvBitmap* Bitmap) { FBackgroundBitmap.reset(Bitmap); }

void TQvFramePipeline::SetFrameSize(int32_t W, int32_t H) {
  FFrameWidth = FWindowWidth = W;
  FFrameHeight = FWindowHeight = H;
}

void TQvFramePipeline::SetFrameExtent(int32_t W, int32_t H) {
  FFrameWidth = W;
  FFrameHeight = H;
}

void TQvFramePipeline::SetDropShadow(bool Value, int32_t Width) {
  FHasShadow = Value;
  FShadowWidth = Width;
}

void TQvFramePipeline::Loaded() {
  if (!FForm.GetBlend() && !FHasShadow) return;
  if (FForm.GetCanMove()) {
    const TRect Desktop = Screen->DesktopRect();
    FBackgroundBitmap->SetSize(Desktop.Width(), Desktop.Height());
  } else {
    FBackgroundBitmap->SetSize(FWindowWidth, FWindowHeight);
  }
}

void TQvFramePipeline::RedrawFrame() {
  if ((FForm.IsOwnerMDIChild() && FForm.GetWindowState() == TQvWindowState::qwsMaximized) || !FPaintAllowed) return;
  HWND Wnd = FForm.GetOwnerHandle();
  if (!Wnd || FFrameBitmap->Empty()) return;
  TWindowDC DC(Wnd, nullptr, DCX_WINDOW | DCX_CACHE);
  if (!DC) return;

  const TRect C = FForm.GetClientArea();
  if (!FForm.GetBlend()) {
    FForm.PaintFrame(FFrameBitmap.get());
  } else {
    FFrameBitmap->SetAlphaBlend(true);
    FForm.PaintFrame(FFrameBitmap.get());
    CompositeFrameBands(C);
  }
  if (FHasShadow) CompositeShadow();

  const int32_t W2 = FWindowWidth, H2 = FWindowHeight;
  FFrameBitmap->DrawRect(DC.Get(), 0, 0, Rect(0, 0, W2, C.Top));
  FFrameBitmap->DrawRect(DC.Get(), C.Left, C.Bottom, Rect(C.Left, C.Bottom, C.Right, H2));
  FFrameBitmap->DrawRect(DC.Get(), 0, C.Top, Rect(0, C.Top, C.Left, H2));
  FFrameBitmap->DrawRect(DC.Get(), C.Right, C.Top, Rect(C.Right, C.Top, W2, H2));
}

void TQvFramePipeline::CompositeFrameBands(const TRect& C) {
  const int32_t W = FFrameWidth, H = FFrameHeight;
  const uint8_t Alpha = static_cast<uint8_t>(FForm.GetBlendValue() & 0xFF);
  TQvBitmap& Frame = *FFrameBitmap;
  Frame.SetAlphaRect(Alpha, Rect(0, 0, W, C.Top));
  Frame.SetAlphaRect(Alpha, Rect(0, C.Bottom, W, H));
  Frame.SetAlphaRect(Alpha, Rect(0, C.Top, C.Left, H));
  Frame.SetAlphaRect(Alpha, Rect(C.Right, C.Top, W, H));
  if (FForm.GetCanMove() && !FAnimating) {
    // The capture is the whole screen: take each band from where it is now.
    TPoint Origin = WindowScreenOrigin(FForm.GetOwnerHandle(), FCaptureOrigin);
    const TRect Bands[] = {Rect(0, 0, W, C.Top), Rect(0, C.Bottom, W, H), Rect(0, C.Top, C.Left, C.Bottom),
                           Rect(C.Right, C.Top, W, C.Bottom)};
    for (const TRect& Band : Bands)
      Frame.DrawBehind(FBackgroundBitmap.get(), Band.Left, Band.Top, Band.Translated(Origin.X, Origin.Y));
  } else {
    Frame.DrawBehind(FBackgroundBitmap.get(), 0, 0, Rect(0, 0, W, H));
  }
}

void TQvFramePipeline::CompositeShadow() {
  const int32_t W = FFrameWidth, H = FFrameHeight, W2 = FWindowWidth, H2 = FWindowHeight, SW = FShadowWidth;
  TQvBitmap& Frame = *FFrameBitmap;
  // The shadow's own pixels are stored, not blended over whatever the bitmap
  // held before: only the background capture goes behind them.
  bool WasBlending = Frame.GetAlphaBlend();
  Frame.SetAlphaBlend(false);
  struct TRestoreBlend {
    TQvBitmap& Bitmap;
    bool Value;
    ~TRestoreBlend() { Bitmap.SetAlphaBlend(Value); }
  } Restore{Frame, WasBlending};

  const bool FromScreen = FForm.GetCanMove() && !FAnimating;
  const TPoint Origin = FromScreen ? WindowScreenOrigin(FForm.GetOwnerHandle(), FCaptureOrigin) : Point(0, 0);

  Frame.FillRect(Rect(W, 0, W2, SW), ShadowClearPixel);
  Frame.FillRect(Rect(W, SW, W2 - 1, H2), ShadowBodyPixel);
  Frame.FillRect(Rect(W2 - 1, SW, W2, H2), ShadowEdgePixel);
  TRect Right = Rect(W, 0, W2, H2);
  Frame.DrawBehind(FBackgroundBitmap.get(), W, 0, Right.Translated(Origin.X, Origin.Y));

  Frame.FillRect(Rect(0, H, SW, H2), ShadowClearPixel);
  Frame.FillRect(Rect(SW, H, W, H2), ShadowBodyPixel);
  TRect Bottom = Rect(0, H, W, H2);
  Frame.DrawBehind(FBackgroundBitmap.get(), 0, H, Bottom.Translated(Origin.X, Origin.Y));
}

bool TQvFramePipeline::WMNCPaint(TMessage& Message) {
  RedrawFrame();
  Message.Result = 0;
  return true;
}

void TQvFramePipeline::UpdateFrameBuffer() {
  const int32_t W2 = FWindowWidth, H2 = FWindowHeight;
  TQvBitmap& Frame = *FFrameBitmap;
  if (W2 > Frame.Width() || H2 > Frame.Height()) Frame.SetSize(BufferExtent(W2), BufferExtent(H2));
  if (W2 < Frame.Width() - FrameBufferStep || H2 < Frame.Height() - FrameBufferStep)
    Frame.SetSize(BufferExtent(W2), BufferExtent(H2));

  HWND Wnd = FForm.GetOwnerHandle();
  if (!Wnd) return;
  TRegionHandle Region(FForm.CreateFrameRegion());
  // Setting a region is a frame change of its own, nested in the size change
  // that brought us here (a second round of position messages for nothing).
  // Without a region to set or to take away, it is only needed to measure
  // the client area again when the frame's margins at the new size differ
  // from the ones last answered.
  RECT Box;
  if (!Region && FMarginsAnswered &&
      GetFrameMargins(FForm.GetClientArea(), FWindowWidth, FWindowHeight) == FLastMargins &&
      GetWindowRgnBox(Wnd, &Box) == ERROR)
    return;
  // The region change sends paint messages back before it returns; they would
  // paint a frame whose region is not in place yet.
  {
    TFlagScope NoPaint(FPaintAllowed, false);
    GiveWindowRegion(Wnd, std::move(Region));
  }
  // The region change also measures the client area again. Where that moves
  // the client's edges (a maximized MDI child losing its frame while its size
  // stays), the system erases the new client parts inside the change and
  // counts them as done; nothing else would ever paint them.
  if (std::exchange(FEraseHeldBack, false)) InvalidateRect(Wnd, nullptr, TRUE);
}

void TQvFramePipeline::CaptureBackground(bool WholeScreen) {
  TWindowDC ScreenDC(nullptr);
  if (!ScreenDC) return;
  TQvBitmap& Background = *FBackgroundBitmap;
  if (WholeScreen) {
    // Every monitor: a window that moves may end up on any of them.
    const TRect Desktop = Screen->DesktopRect();
    // The desktop's top-left corner: the screen's origin with one monitor,
    // left of or above it with a monitor there. Painting finds the window's
    // place in the capture from it, without asking again on every paint.
    FCaptureOrigin = Desktop.TopLeft();
    BitBlt(Background.DC(), 0, 0, Background.Width(), Background.Height(), ScreenDC.Get(), Desktop.Left, Desktop.Top,
           SRCCOPY);
    Background.SetAlpha(255);
  } else {
    TForm* Form = FForm.GetOwnerForm();
    if (!Form) return;
    TRect C = FForm.GetClientArea();
    TPoint P = Form->ClientToScreen(Point(-C.Left, -C.Top));
    Background.SetSize(FWindowWidth, FWindowHeight);
    BitBlt(Background.DC(), 0, 0, FWindowWidth, FWindowHeight, ScreenDC.Get(), P.X, P.Y, SRCCOPY);
  }
}

void TQvFramePipeline::CaptureWhatIsBehind() {
  TFlagScope Capturing(FCapturing);
  HWND Wnd = FForm.GetOwnerHandle();
  // Hidden behind an empty region, the window cannot be in its own capture.
  // The frame's region comes back on every way out: a window left behind an
  // empty region would be invisible for good.
  struct TRegionBack {
    TQvCustomForm& Skin;
    HWND Wnd;
    ~TRegionBack() {
      HRGN Region = nullptr;
      try {
        Region = Skin.CreateFrameRegion();
      } catch (...) {
        ReportWindowProcException(&Skin);
      }
      GiveWindowRegion(Wnd, TRegionHandle(Region));
    }
  };
  GiveWindowRegion(Wnd, TRegionHandle(CreateRectRgn(0, 0, 0, 0)));
  TRegionBack RegionBack{FForm, Wnd};
  // A capture that cannot be made leaves the window showing its own pixels
  // over an empty background; the showing itself goes on.
  try {
    CaptureBackground(FForm.GetCanMove());
  } catch (...) {
    ReportWindowProcException(&FForm);
  }
}

bool TQvFramePipeline::WMWindowPosChanging(TMessage& Message) {
  auto* Pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  // A window created before it was hooked has never been measured by us:
  // its first position change (usually the one that shows it) becomes a size
  // and frame change, so the frame is measured and the client area set.
  if (FWindowWidth == 0 && (Pos->flags & SWP_NOSIZE)) {
    RECT Window{};
    if (GetWindowRect(Pos->hwnd, &Window)) {
      Pos->cx = Window.right - Window.left;
      Pos->cy = Window.bottom - Window.top;
      Pos->flags = (Pos->flags & ~SWP_NOSIZE) | SWP_FRAMECHANGED;
    }
  }
  if (!(Pos->flags & SWP_NOSIZE) && (Pos->cx != FFrameWidth || Pos->cy != FFrameHeight)) {
    const TSize Size = ClampTrackSize(TSize{Pos->cx, Pos->cy}, FForm.GetMaxTrackSize(), FForm.GetMinTrackSize(),
                                      FForm.GetWindowState());
    Pos->cx = Size.cx;
    Pos->cy = Size.cy;
    FWindowWidth = FFrameWidth = Pos->cx;
    FWindowHeight = FFrameHeight = Pos->cy;
    if (FHasShadow && FForm.GetWindowState() != TQvWindowState::qwsMaximized) {
      FFrameWidth -= FShadowWidth;
      FFrameHeight -= FShadowWidth;
    }
    UpdateFrameBuffer();
  }
  if (Pos->flags & SWP_SHOWWINDOW) {
    if (!FCapturing && (FForm.GetBlend() || FHasShadow)) CaptureWhatIsBehind();
    FForm.PlayShowAnimation();
  }
  if (FForm.GetBlend() || FHasShadow) Pos->flags |= SWP_NOCOPYBITS;
  Message.Result = 0;
  return true;
}

bool TQvFramePipeline::WMNCCalcSize(TMessage& Message) {
  if (Message.WParam != 0) {
    auto* Params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
    // The drop shadow lies outside the client area like the borders do: the
    // margins are taken against the whole window, not the drawn frame.
    const TQvFrameMargins Margins = GetFrameMargins(FForm.GetClientArea(), FWindowWidth, FWindowHeight);
    FLastMargins = Margins;
    FMarginsAnswered = true;
    // The position record holds what its caller passed: a change that does
    // not move (or size) the window leaves zeros there, and the proposed
    // window rectangle is the one that tells.
    const RECT& Proposed = Params->rgrc[0];
    int32_t X = Proposed.left, Y = Proposed.top;
    int32_t CX = Proposed.right - Proposed.left, CY = Proposed.bottom - Proposed.top;
    if (const WINDOWPOS* Pos = Params->lppos) {
      if (!(Pos->flags & SWP_NOMOVE)) X = Pos->x, Y = Pos->y;
      if (!(Pos->flags & SWP_NOSIZE)) CX = Pos->cx, CY = Pos->cy;
    }
    Params->rgrc[0] = ToRECT(ClientRectForWindowPos(X, Y, CX, CY, Margins));
    Params->rgrc[1] = Params->rgrc[0];
  }
  Message.Result = 0;
  return true;
}

bool TQvFramePipeline::WMEraseBkgnd(TMessage& Message) {
  if (FForm.IsOwnerMDIForm() && Message.LParam != MDIClientEraseTag) {
    // The MDI client window covers the client area and asks for its
    // background itself.
    Message.Result = 1;
    return true;
  }
  if (!FPaintAllowed) {
    FEraseHeldBack = true;
    Message.Result = 1;
    return true;
  }
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  std::optional<TWindowDC> OwnDC;
  if (!DC) {
    HWND Wnd = FForm.GetOwnerHandle();
    if (!Wnd) return false;
    OwnDC.emplace(Wnd);
    DC = OwnDC->Get();
    if (!DC) return false;
  }
  const TRect C = FForm.GetClientArea();
  FForm.PaintClient(FFrameBitmap.get());
  if (FForm.GetBlend()) {
    FFrameBitmap->SetAlphaRect(static_cast<uint8_t>(FForm.GetBlendValue() & 0xFF), C);
    TRect Source = C;
    if (FForm.GetCanMove()) {
      TPoint Origin = WindowScreenOrigin(FForm.GetOwnerHandle(), FCaptureOrigin);
      Source = Source.Translated(Origin.X, Origin.Y);
    }
    FFrameBitmap->DrawBehind(FBackgroundBitmap.get(), C.Left, C.Top, Source);
  }
  if (FForm.GetOnPaint() && !FForm.IsLoading()) {
    TCanvas Canvas;
    Canvas.SetHandle(FFrameBitmap->DC());
    struct TDetach {
      TCanvas& Target;
      ~TDetach() { Target.SetHandle(nullptr); }
    } Detach{Canvas};
    FForm.GetOnPaint()(&Canvas);
  }
  FFrameBitmap->Draw(DC, -C.Left, -C.Top);
  Message.Result = 1;
  return true;
}

void PaintThroughForm(TWinControl* Form, HWND Wnd, TMessage& Message) {
  if (Message.WParam != 0) {
    Form->PaintHandler(Message);
    return;
  }
  TPaintDC DC(Wnd);
  Message.WParam = reinterpret_cast<uintptr_t>(DC.Get());
  Form->PaintHandler(Message);
  Message.WParam = 0;
}

bool TQvFramePipeline::WMPaint(TMessage& Message) {
  if (TForm* Form = FForm.GetOwnerForm()) PaintThroughForm(Form, Form->Handle(), Message);
  Message.Result = 0;
  return true;
}

bool TQvFramePipeline::QMFrameChanged(TMessage& Message) {
  if (Message.WParam == QvFrameChangedRestoreCaption) {
    if (HWND Wnd = FForm.GetOwnerHandle()) SetWindowLongA(Wnd, GWL_STYLE, GetWindowLongA(Wnd, GWL_STYLE) | WS_CAPTION);
  }
  RedrawFrame();
  return true;
}

void TQvFramePipeline::AfterWMGetText(TMessage& Message) {
  if (Message.Result == FLastTextLength) return;
  HWND Wnd = FForm.GetOwnerHandle();
  if (!Wnd) return;
  // The system repaints its own caption while the text changes when the
  // window has a caption style; without the style nothing is drawn until the
  // posted message puts it back and the frame is repainted by us. A window
  // without the style (a popup menu's) must not get it from us.
  const LONG Style = GetWindowLongA(Wnd, GWL_STYLE);
  if ((Style & WS_CAPTION) == WS_CAPTION) {
    SetWindowLongA(Wnd, GWL_STYLE, Style & ~static_cast<LONG>(WS_CAPTION));
    PostMessageA(Wnd, QM_FRAMECHANGED, QvFrameChangedRestoreCaption, 0);
  }
  FLastTextLength = static_cast<int32_t>(Message.Result);
  // Only the active child's caption is the frame's to show: a child behind
  // it whose text is read after a rename must not take its place.
  if (FForm.IsOwnerMDIChild() && FForm.IsMDIChildMaximized() && FForm.IsActiveMDIChild()) FForm.UpdateMDICaption();
  Message.Result = 0;
}
