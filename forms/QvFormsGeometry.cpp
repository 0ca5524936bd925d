// TQvCustomForm: where things lie on the frame. The client area, caption
// band, buttons, hit zones, size limits and state rectangles are the pure
// functions of forms/ and render/QvFrameLayout fed with this form's settings,
// its frame size and the system metrics read at each call; this file adds
// the two frame questions the system asks (WM_NCCALCSIZE, WM_NCHITTEST). The
// rest of the class lives in the sources listed at the top of QvForms.h.
#include <optional>

#include "classlib/Forms.h"
#include "classlib/MessageParams.h"
#include "classlib/PlatformRect.h"
#include "forms/QvForms.h"
#include "forms/QvHitTest.h"
#include "forms/QvMagnetic.h"
#include "forms/QvSizeLimits.h"
#include "forms/QvWindowStateRects.h"
#include "render/QvFrameMetrics.h"

namespace {
constexpr TQvBorderIcon AllIcons[] = {TQvBorderIcon::qbiClose,   TQvBorderIcon::qbiSystemMenu,
                                      TQvBorderIcon::qbiMinimize, TQvBorderIcon::qbiMaximize,
                                      TQvBorderIcon::qbiHelp,    TQvBorderIcon::qbiRollup,
                                      TQvBorderIcon::qbiTray};

TQvSizeConstraints ToLimits(const TSizeConstraints* C) {
  if (!C) return {};
  return TQvSizeConstraints{C->MinWidth(), C->MinHeight(), C->MaxWidth(), C->MaxHeight()};
}

TRect DesktopWorkArea() {
  RECT R{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &R, 0))
    R = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return FromRECT(R);
}

// The window a child window lives in. Top-level forms are owned by the
// application window, which GetParent also reports, so only a real child
// counts.
HWND ContainerWindow(HWND Wnd) {
  if (!Wnd || !(GetWindowLongA(Wnd, GWL_STYLE) & WS_CHILD)) return nullptr;
  return GetParent(Wnd);
}
}  // namespace

namespace {
// The runtime works out the caption heights from the caption fonts on every
// query (a device context and three fonts each time, some 60 us), and one
// paint or hit test lays the frame out a dozen times. The metrics are read
// once and again after the system announces a change of them.
struct TMetricsSnapshot {
  TQvFrameMetrics Metrics;
  bool Valid = false;
} MetricsSnapshot;
}  // namespace

void InvalidateFrameMetrics() { MetricsSnapshot.Valid = false; }

bool IsFrameMetricsChange(uint32_t Msg) {
  return Msg == WM_SETTINGCHANGE || Msg == WM_DISPLAYCHANGE || Msg == WM_THEMECHANGED || Msg == 0x02E0 /* WM_DPICHANGED */;
}

TQvFrameMetrics TQvCustomForm::FrameMetrics() const {
  if (!MetricsSnapshot.Valid) {
    MetricsSnapshot.Metrics = ReadFrameMetrics();
    MetricsSnapshot.Valid = true;
  }
  return MetricsSnapshot.Metrics;
}

bool TQvCustomForm::IsOwnerMDIChild() const { return FOwnerForm && FOwnerForm->FormStyle() == fsMDIChild; }

bool TQvCustomForm::IsOwnerMDIForm() const { return FOwnerForm && FOwnerForm->FormStyle() == fsMDIForm; }

TQvFrameLayoutState TQvCustomForm::LayoutState() const {
  return TQvFrameLayoutState{FBorderStyle, FBorderIcons, FWindowState, IsOwnerMDIChild(), FFrameWidth, FFrameHeight};
}

TRect TQvCustomForm::GetClientArea() { return ::GetClientArea(LayoutState(), FrameMetrics()); }

TRect TQvCustomForm::GetButtonRect(TQvBorderIcon Button) {
  return ::GetButtonRect(Button, GetClientArea(), LayoutState(), FrameMetrics());
}

TRect TQvCustomForm::GetCaptionBand() { return ::GetCaptionBand(GetClientArea(), FBorderStyle, FrameMetrics()); }

TQvHitZone TQvCustomForm::HitTestZone(int32_t X, int32_t Y) {
  TQvHitTestFrame Frame;
  Frame.ClientArea = GetClientArea();
  for (TQvBorderIcon Icon : AllIcons) Frame.Buttons[Icon] = GetButtonRect(Icon);
  Frame.CaptionHeight = GetCaptionHeight(FBorderStyle, FrameMetrics());
  Frame.WindowState = FWindowState;
  Frame.FrameWidth = FFrameWidth;
  Frame.FrameHeight = FFrameHeight;
  return ::HitTestZone(Frame, X, Y);
}

TRect TQvCustomForm::GetRollupRect() {
  std::optional<TPoint> Position;
  if (TForm* Form = GetOwnerForm()) Position = Point(Form->Left(), Form->Top());
  return ::GetRollupRect(GetClientArea(), FFrameWidth, FFrameHeight, Position);
}

TRect TQvCustomForm::GetMinimizedRect() {
  return ::GetMinimizedRect(GetClientArea(), FFrameHeight, FrameMetrics().CXMinimized, GetWorkArea());
}

TRect TQvCustomForm::GetMaximizedRect() {
  TForm* Form = GetOwnerForm();
  bool TopLevel = Form && Form->FormStyle() != fsMDIChild;
  std::optional<TRect> MDIClientRect;
  if (Form && !TopLevel) {
    if (auto* Parent = dynamic_cast<TCustomForm*>(Form->Owner()); Parent && Parent->ClientHandle()) {
      RECT R{};
      GetClientRect(Parent->ClientHandle(), &R);
      MDIClientRect = FromRECT(R);
    }
  }
  return ::GetMaximizedRect(TopLevel, TopLevel ? DesktopWorkArea() : TRect{}, GetClientArea(), MDIClientRect);
}

TPoint TQvCustomForm::GetMaxTrackSize() { return ::GetMaxTrackSize(GetMaximizedRect(), ToLimits(FConstraints.get())); }

TPoint TQvCustomForm::GetMinTrackSize() { return ::GetMinTrackSize(ToLimits(FConstraints.get())); }

HRGN TQvCustomForm::CreateFrameRegion() { return nullptr; }

TRect TQvCustomForm::GetWorkArea() {
  if (HWND Parent = ContainerWindow(GetOwnerHandle())) {
    RECT R{};
    GetClientRect(Parent, &R);
    return FromRECT(R);
  }
  return DesktopWorkArea();
}

TPoint TQvCustomForm::ScreenToFrame(TPoint ScreenPoint) {
  TForm* Form = GetOwnerForm();
  if (!Form) return ScreenPoint;
  HWND Wnd = Form->Handle();
  POINT WindowOrigin{Form->Left(), Form->Top()};
  if (HWND Parent = ContainerWindow(Wnd)) ClientToScreen(Parent, &WindowOrigin);
  POINT ClientOrigin{0, 0};
  ClientToScreen(Wnd, &ClientOrigin);
  POINT P{ScreenPoint.X, ScreenPoint.Y};
  ScreenToClient(Wnd, &P);
  return Point(P.x + ClientOrigin.x - WindowOrigin.x, P.y + ClientOrigin.y - WindowOrigin.y);
}

TRect TQvCustomForm::SnapToEdges(const TRect& R) {
  if (!FMagnetic) return R;
  return ::SnapToEdges(R, GetWorkArea(), FMagneticValue, FHasShadow ? FShadowWidth : 0);
}

void TQvCustomForm::WMNCHitTest(TMessage& Message) {
  TPoint P = ScreenToFrame(PointFromLParam(Message.LParam));
  Message.Result = NCHitTestFromZone(HitTestZone(P.X, P.Y), FCanMove, FCanResize);
  MarkHandled();
}

void TQvCustomForm::WMNCCalcSize(TMessage& Message) {
  if (Message.WParam != 0) {
    auto* Params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
    // The drop shadow lies outside the client area like the borders do: the
    // margins are taken against the whole window, not the drawn frame.
    const TQvFrameMargins Margins = GetFrameMargins(GetClientArea(), FWindowWidth, FWindowHeight);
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
    const TRect R = ClientRectForWindowPos(X, Y, CX, CY, Margins);
    Params->rgrc[0] = RECT{R.Left, R.Top, R.Right, R.Bottom};
    Params->rgrc[1] = Params->rgrc[0];
  }
  Message.Result = 0;
  MarkHandled();
}
