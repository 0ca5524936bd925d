// TQvCustomForm: the way the drawn frame reaches the screen. The frame and the
// client background are painted into the window-sized off-screen bitmap,
// translucent pixels and the drop shadow are composited over a capture of
// what was behind the window, and only the frame bands are copied to the
// window (the client background goes through WM_ERASEBKGND). Also the size
// bookkeeping of WM_WINDOWPOSCHANGING and the MDI client window's procedure.
// The rest of the class lives in the sources listed at the top of
// forms/QvForms.h.
#include <algorithm>
#include <optional>
#include <utility>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "forms/QvForms.h"
#include "forms/QvSizeLimits.h"
#include "render/QvFrameBitmap.h"

namespace {
constexpr TQvPixel ShadowClearPixel = 0x01FFFFFF;
constexpr TQvPixel ShadowBodyPixel = 0xB05F5F5F;
constexpr TQvPixel ShadowEdgePixel = 0x707F7F7F;
constexpr int32_t FrameBufferStep = 50;


TPoint WindowScreenOrigin(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  return Point(R.left, R.top);
}

// The bitmap size for a window: the next multiple of the step above it.
int32_t BufferExtent(int32_t WindowExtent) {
  return CheckedMul((WindowExtent / FrameBufferStep) + 1, FrameBufferStep);
}
}  // namespace

void TQvCustomForm::RedrawFrame() {
  if ((IsOwnerMDIChild() && FWindowState == TQvWindowState::qwsMaximized) || !FPaintAllowed) return;
  HWND Wnd = GetOwnerHandle();
  if (!Wnd || FFrameBitmap->Empty()) return;
  TWindowDC DC(Wnd, nullptr, DCX_WINDOW | DCX_CACHE);
  if (!DC) return;

  const TRect C = GetClientArea();
  if (!FBlend) {
    PaintFrame(FFrameBitmap.get());
  } else {
    FFrameBitmap->SetAlphaBlend(true);
    PaintFrame(FFrameBitmap.get());
    CompositeFrameBands(C);
  }
  if (FHasShadow) CompositeShadow();

  const int32_t W2 = FWindowWidth, H2 = FWindowHeight;
  FFrameBitmap->DrawRect(DC.Get(), 0, 0, Rect(0, 0, W2, C.Top));
  FFrameBitmap->DrawRect(DC.Get(), C.Left, C.Bottom, Rect(C.Left, C.Bottom, C.Right, H2));
  FFrameBitmap->DrawRect(DC.Get(), 0, C.Top, Rect(0, C.Top, C.Left, H2));
  FFrameBitmap->DrawRect(DC.Get(), C.Right, C.Top, Rect(C.Right, C.Top, W2, H2));
}

void TQvCustomForm::CompositeFrameBands(const TRect& C) {
  const int32_t W = FFrameWidth, H = FFrameHeight;
  const uint8_t Alpha = static_cast<uint8_t>(FBlendValue & 0xFF);
  TQvBitmap& Frame = *FFrameBitmap;
  Frame.SetAlphaRect(Alpha, Rect(0, 0, W, C.Top));
  Frame.SetAlphaRect(Alpha, Rect(0, C.Bottom, W, H));
  Frame.SetAlphaRect(Alpha, Rect(0, C.Top, C.Left, H));
  Frame.SetAlphaRect(Alpha, Rect(C.Right, C.Top, W, H));
  if (FCanMove && !FAnimating) {
    // The capture is the whole screen: take each band from where it is now.
    TPoint Origin = WindowScreenOrigin(GetOwnerHandle());
    const TRect Bands[] = {Rect(0, 0, W, C.Top), Rect(0, C.Bottom, W, H), Rect(0, C.Top, C.Left, C.Bottom),
                           Rect(C.Right, C.Top, W, C.Bottom)};
    for (const TRect& Band : Bands)
      Frame.DrawBehind(FBackgroundBitmap.get(), Band.Left, Band.Top, Band.Translated(Origin.X, Origin.Y));
  } else {
    Frame.DrawBehind(FBackgroundBitmap.get(), 0, 0, Rect(0, 0, W, H));
  }
}

void TQvCustomForm::CompositeShadow() {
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

  const bool FromScreen = FCanMove && !FAnimating;
  const TPoint Origin = FromScreen ? WindowScreenOrigin(GetOwnerHandle()) : Point(0, 0);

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

void TQvCustomForm::WMNCPaint(TMessage& Message) {
  RedrawFrame();
  Message.Result = 0;
  MarkHandled();
}

void TQvCustomForm::UpdateFrameBuffer() {
  const int32_t W2 = FWindowWidth, H2 = FWindowHeight;
  TQvBitmap& Frame = *FFrameBitmap;
  if (W2 > Frame.Width() || H2 > Frame.Height()) Frame.SetSize(BufferExtent(W2), BufferExtent(H2));
  if (W2 < Frame.Width() - FrameBufferStep || H2 < Frame.Height() - FrameBufferStep)
    Frame.SetSize(BufferExtent(W2), BufferExtent(H2));

  HWND Wnd = GetOwnerHandle();
  if (!Wnd) return;
  // The region change sends paint messages back before it returns; they would
  // paint a frame whose region is not in place yet.
  {
    TFlagScope NoPaint(FPaintAllowed, false);
    SetWindowRgn(Wnd, CreateFrameRegion(), TRUE);
  }
  // The region change also measures the client area again. Where that moves
  // the client's edges (a maximized MDI child losing its frame while its size
  // stays), the system erases the new client parts inside the change and
  // counts them as done; nothing else would ever paint them.
  if (std::exchange(FEraseHeldBack, false)) InvalidateRect(Wnd, nullptr, TRUE);
}

void TQvCustomForm::CaptureBackground(bool WholeScreen) {
  TWindowDC ScreenDC(nullptr);
  if (!ScreenDC) return;
  TQvBitmap& Background = *FBackgroundBitmap;
  if (WholeScreen) {
    BitBlt(Background.DC(), 0, 0, Background.Width(), Background.Height(), ScreenDC.Get(), 0, 0, SRCCOPY);
    Background.SetAlpha(255);
  } else {
    TForm* Form = GetOwnerForm();
    if (!Form) return;
    TRect C = GetClientArea();
    TPoint P = Form->ClientToScreen(Point(-C.Left, -C.Top));
    Background.SetSize(FWindowWidth, FWindowHeight);
    BitBlt(Background.DC(), 0, 0, FWindowWidth, FWindowHeight, ScreenDC.Get(), P.X, P.Y, SRCCOPY);
  }
}

void TQvCustomForm::CaptureWhatIsBehind() {
  TFlagScope Capturing(FCapturing);
  HWND Wnd = GetOwnerHandle();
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
      SetWindowRgn(Wnd, Region, TRUE);
    }
  };
  SetWindowRgn(Wnd, CreateRectRgn(0, 0, 0, 0), TRUE);
  TRegionBack RegionBack{*this, Wnd};
  // A capture that cannot be made leaves the window showing its own pixels
  // over an empty background; the showing itself goes on.
  try {
    CaptureBackground(FCanMove);
  } catch (...) {
    ReportWindowProcException(this);
  }
}

void TQvCustomForm::WMWindowPosChanging(TMessage& Message) {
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
    const TSize Size = ClampTrackSize(TSize{Pos->cx, Pos->cy}, GetMaxTrackSize(), GetMinTrackSize(), FWindowState);
    Pos->cx = Size.cx;
    Pos->cy = Size.cy;
    FWindowWidth = FFrameWidth = Pos->cx;
    FWindowHeight = FFrameHeight = Pos->cy;
    if (FHasShadow && FWindowState != TQvWindowState::qwsMaximized) {
      FFrameWidth -= FShadowWidth;
      FFrameHeight -= FShadowWidth;
    }
    UpdateFrameBuffer();
  }
  if (Pos->flags & SWP_SHOWWINDOW) {
    if (!FCapturing && (FBlend || FHasShadow)) CaptureWhatIsBehind();
    PlayShowAnimation();
  }
  if (FBlend || FHasShadow) Pos->flags |= SWP_NOCOPYBITS;
  Message.Result = 0;
  MarkHandled();
}

void TQvCustomForm::WMEraseBkgnd(TMessage& Message) {
  if (IsOwnerMDIForm() && Message.LParam != MDIClientEraseTag) {
    // The MDI client window covers the client area and asks for its
    // background itself.
    Message.Result = 1;
    MarkHandled();
    return;
  }
  if (!FPaintAllowed) {
    FEraseHeldBack = true;
    Message.Result = 1;
    MarkHandled();
    return;
  }
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  std::optional<TWindowDC> OwnDC;
  if (!DC) {
    HWND Wnd = GetOwnerHandle();
    if (!Wnd) return;
    OwnDC.emplace(Wnd);
    DC = OwnDC->Get();
    if (!DC) return;
  }
  const TRect C = GetClientArea();
  PaintClient(FFrameBitmap.get());
  if (FBlend) {
    FFrameBitmap->SetAlphaRect(static_cast<uint8_t>(FBlendValue & 0xFF), C);
    TRect Source = C;
    if (FCanMove) {
      TPoint Origin = WindowScreenOrigin(GetOwnerHandle());
      Source = Source.Translated(Origin.X, Origin.Y);
    }
    FFrameBitmap->DrawBehind(FBackgroundBitmap.get(), C.Left, C.Top, Source);
  }
  if (FOnPaint && !IsLoading()) {
    TCanvas Canvas;
    Canvas.SetHandle(FFrameBitmap->DC());
    struct TDetach {
      TCanvas& Target;
      ~TDetach() { Target.SetHandle(nullptr); }
    } Detach{Canvas};
    FOnPaint(&Canvas);
  }
  FFrameBitmap->Draw(DC, -C.Left, -C.Top);
  Message.Result = 1;
  MarkHandled();
}

void TQvCustomForm::WMPaint(TMessage& Message) {
  if (TForm* Form = GetOwnerForm()) {
    if (Message.WParam == 0) {
      TPaintDC DC(Form->Handle());
      Message.WParam = reinterpret_cast<uintptr_t>(DC.Get());
      Form->PaintHandler(Message);
      Message.WParam = 0;
    } else {
      Form->PaintHandler(Message);
    }
  }
  Message.Result = 0;
  MarkHandled();
}

void TQvCustomForm::MDIClientWndProc(TMessage& Message) {
  TForm* Form = FOwnerForm;
  HWND Client = Form ? Form->ClientHandle() : nullptr;
  if (!Client) return;
  auto CallPrevious = [&] {
    Message.Result = CallWindowProcA(FOldClientProc, Client, Message.Msg, Message.WParam, Message.LParam);
  };
  switch (Message.Msg) {
    case WM_PAINT: {
      if (Message.WParam == 0) {
        TPaintDC DC(Client);
        Message.WParam = reinterpret_cast<uintptr_t>(DC.Get());
        Form->PaintHandler(Message);
        Message.WParam = 0;
      } else {
        Form->PaintHandler(Message);
      }
      Message.Result = 0;
      break;
    }
    case WM_ERASEBKGND:
      if (!(IsOwnerMDIForm() && IsMDIChildMaximized()))
        SendMessageA(Form->Handle(), WM_ERASEBKGND, Message.WParam, MDIClientEraseTag);
      Message.Result = 0;
      break;
    case 0x003F:
      if (IsOwnerMDIForm()) RemoveClientEdge(Client);
      break;
    case WM_NCHITTEST:
      CallPrevious();
      if (Message.Result == HTCLIENT) Message.Result = HTTRANSPARENT;
      break;
    case WM_SYSCOMMAND:
      // Alt with a letter, pressed while the client window has the keyboard
      // (no child is open), comes here; its default would look for a menu of
      // the system's past the frame and find none. The frame takes it as if
      // it had the keyboard itself.
      if ((Message.WParam & 0xFFF0) == SC_KEYMENU)
        Message.Result = SendMessageA(Form->Handle(), WM_SYSCOMMAND, Message.WParam, Message.LParam);
      else
        CallPrevious();
      break;
    default: CallPrevious(); break;
  }
}

void RemoveClientEdge(HWND Wnd) {
  if (!Wnd) return;
  SetWindowLongA(Wnd, GWL_EXSTYLE, GetWindowLongA(Wnd, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
  SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}
