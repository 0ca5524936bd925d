// The mouse on a skinned form's frame.
#include "forms/QvFrameMouse.h"

#include "classlib/ComponentWatch.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/MessageParams.h"
#include "forms/QvForms.h"
#include "forms/QvFrameDrag.h"
#include "forms/QvHitTest.h"
#include "graphics/QvDpiScale.h"

using enum TQvHitZone;

namespace {
constexpr TQvBorderIcon AllIcons[] = {
    TQvBorderIcon::qbiClose, TQvBorderIcon::qbiSystemMenu, TQvBorderIcon::qbiMinimize, TQvBorderIcon::qbiMaximize,
    TQvBorderIcon::qbiHelp,  TQvBorderIcon::qbiRollup,     TQvBorderIcon::qbiTray};

TQvHitZone ZoneOf(TQvBorderIcon Icon) {
  switch (Icon) {
    case TQvBorderIcon::qbiClose: return qhzClose;
    case TQvBorderIcon::qbiHelp: return qhzHelp;
    case TQvBorderIcon::qbiMinimize: return qhzMinimize;
    case TQvBorderIcon::qbiMaximize: return qhzMaximize;
    case TQvBorderIcon::qbiRollup: return qhzRollup;
    case TQvBorderIcon::qbiTray: return qhzTray;
    default: return qhzSystemMenu;
  }
}
}  // namespace

bool PressCaptionButton(TQvCustomForm& Form, TQvBorderIcon Button) {
  switch (Button) {
    case TQvBorderIcon::qbiClose: Form.CloseOwner(); break;
    case TQvBorderIcon::qbiHelp: Form.ShowContextHelp(); break;
    case TQvBorderIcon::qbiMinimize: Form.Minimize(); break;
    case TQvBorderIcon::qbiMaximize: Form.Maximize(); break;
    case TQvBorderIcon::qbiRollup: Form.Rollup(); break;
    case TQvBorderIcon::qbiTray: Form.MinimizeToTray(); break;
    case TQvBorderIcon::qbiSystemMenu: return Form.PopupSysMenu();
  }
  return true;
}

TQvHitZone TQvFrameMouse::HitTestZone(int32_t X, int32_t Y) const {
  TQvHitTestFrame Frame;
  Frame.ClientArea = FForm.GetClientArea();
  for (TQvBorderIcon Icon : AllIcons) Frame.Buttons[Icon] = FForm.GetButtonRect(Icon);
  Frame.CaptionHeight = GetCaptionHeight(FForm.GetBorderStyle(), FForm.FrameMetrics());
  Frame.WindowState = FForm.GetWindowState();
  Frame.FrameWidth = FForm.FrameWidth();
  Frame.FrameHeight = FForm.FrameHeight();
  Frame.CornerReach = QvScaleToDpi(QvCornerReach, FForm.Dpi());
  return ::HitTestZone(Frame, X, Y);
}

bool TQvFrameMouse::IsButtonPressed(TQvBorderIcon Button) const {
  const TQvHitZone Zone = ZoneOf(Button);
  return FMouseShift.Contains(ssLeft) && FPressedZone == Zone && FHotZone == Zone;
}

void TQvFrameMouse::HoldPress(TQvHitZone Zone) {
  FMouseShift = TShiftState{ssLeft};
  FPressedZone = Zone;
  FHotZone = Zone;
}

void TQvFrameMouse::RescaleDrag(int32_t FromDpi, int32_t ToDpi) {
  const auto Rescaled = [&](TPoint P) {
    return Point(QvRescaleDpi(P.X, FromDpi, ToDpi), QvRescaleDpi(P.Y, FromDpi, ToDpi));
  };
  FDownPoint = Rescaled(FDownPoint);
  FLastPoint = Rescaled(FLastPoint);
}

void TQvFrameMouse::Down(TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != mbLeft) return;
  FPressedZone = FForm.HitTestZone(X, Y);
  FHotZone = FPressedZone;
  FDownPoint = Point(X, Y);
  FLastPoint = Point(X, Y);
  FForm.RedrawFrame();
  if (HWND Wnd = FForm.GetOwnerHandle()) SetCapture(Wnd);
}

void TQvFrameMouse::Move(TShiftState Shift, int32_t X, int32_t Y) {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form) return;
  if (!Shift.Contains(ssLeft)) {
    FHotZone = qhzClient;
    return;
  }
  TQvFrameDrag Drag;
  Drag.PressedZone = FPressedZone;
  Drag.Bounds = Form->BoundsRect();
  Drag.DownPoint = FDownPoint;
  Drag.LastPoint = FLastPoint;
  Drag.Point = Point(X, Y);
  Drag.CanMove = FForm.GetCanMove();
  Drag.CanResize = FForm.GetCanResize();
  Drag.WindowState = FForm.GetWindowState();
  Drag.MinTrackSize = FForm.GetMinTrackSize();
  const TQvFrameDragResult Result = DragFrame(Drag);
  FForm.SetOwnerBoundsRect(Result.Snap ? FForm.SnapToEdges(Result.Bounds) : Result.Bounds);
  FHotZone = FForm.HitTestZone(X, Y);
  FForm.RedrawFrame();
  FLastPoint = Point(X, Y);
}

void TQvFrameMouse::Up(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button != mbLeft) {
    FPressedZone = qhzClient;
    return;
  }
  ReleaseOwnCapture();
  const TQvHitZone Zone = FForm.HitTestZone(X, Y);
  if (Shift.Contains(ssDouble)) {
    if (FForm.GetBorderIcons().Contains(TQvBorderIcon::qbiMaximize) && FPressedZone == qhzCaption) {
      if (FForm.GetWindowState() == TQvWindowState::qwsMinimized)
        FForm.Restore();
      else
        FForm.Maximize();
      return;
    }
    if (FPressedZone == qhzSystemMenu) {
      FForm.CloseOwner();
      return;
    }
  }
  if (Zone == FPressedZone) {
    for (TQvBorderIcon Icon : AllIcons)
      if (ZoneOf(Icon) == Zone && !PressCaptionButton(FForm, Icon)) return;
    FPressedZone = qhzClient;
    FForm.RedrawFrame();
  }
  FPressedZone = qhzClient;
}

// Non-client messages carry screen coordinates.
TPoint TQvFrameMouse::NonClientFramePoint(const TMessage& Message) const {
  return FForm.ScreenToFrame(NCMouseInfoFrom(Message.WParam, Message.LParam).ScreenPos);
}

// Client messages carry client coordinates; they reach the frame only while
// the mouse is captured.
TPoint TQvFrameMouse::ClientFramePoint(const TMessage& Message) const {
  TPoint P = PointFromLParam(Message.LParam);
  if (HWND Wnd = FForm.GetOwnerHandle()) {
    POINT Screen{P.X, P.Y};
    ClientToScreen(Wnd, &Screen);
    P = Point(Screen.x, Screen.y);
  }
  return FForm.ScreenToFrame(P);
}

bool TQvFrameMouse::WMNCHitTest(TMessage& Message) {
  const TPoint P = FForm.ScreenToFrame(PointFromLParam(Message.LParam));
  Message.Result = NCHitTestFromZone(FForm.HitTestZone(P.X, P.Y), FForm.GetCanMove(), FForm.GetCanResize());
  return true;
}

bool TQvFrameMouse::WMNCMouseMove(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FForm.FrameMouseMove(FMouseShift, P.X, P.Y);
  Message.Result = 0;
  return true;
}

void TQvFrameMouse::ActivateFromFrame() {
  HWND Wnd = FForm.GetOwnerHandle();
  if (!Wnd) return;
  // The system activates a window on a press through the default handling
  // of the non-client press, which this form consumes; on some runtimes the
  // mouse activation before it leaves a caption press alone for that reason.
  // Focus alone only activates the window within its own thread: another
  // program's window would stay in front. So the top-level window is brought
  // to the foreground here, and an MDI child is made the active child.
  HWND Root = GetAncestor(Wnd, GA_ROOT);
  if (Root && GetForegroundWindow() != Root) SetForegroundWindow(Root);
  if (FForm.IsOwnerMDIChild()) {
    if (HWND Client = GetParent(Wnd);
        Client && reinterpret_cast<HWND>(SendMessageA(Client, WM_MDIGETACTIVE, 0, 0)) != Wnd)
      SendMessageA(Client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Wnd), 0);
  }
  if (!FForm.FormActive()) SetFocus(Wnd);
}

bool TQvFrameMouse::PressOnFrame(TMouseButton Button, TShiftState Held, TMessage& Message) {
  ActivateFromFrame();
  const TPoint P = NonClientFramePoint(Message);
  FMouseShift = Held;
  FForm.FrameMouseDown(Button, FMouseShift, P.X, P.Y);
  Message.Result = 0;
  return true;
}

bool TQvFrameMouse::WMNCLButtonDown(TMessage& Message) { return PressOnFrame(mbLeft, TShiftState{ssLeft}, Message); }

bool TQvFrameMouse::WMNCLButtonUp(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FMouseShift = TShiftState{};
  // A release on the icon runs the system menu's loop, in which the program
  // may free the form and this with it.
  const TComponentWatch Self(&FForm);
  FForm.FrameMouseUp(mbLeft, TShiftState{}, P.X, P.Y);
  Message.Result = 0;
  return Self.Alive();
}

bool TQvFrameMouse::WMNCLButtonDblClk(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FForm.FrameMouseDown(mbLeft, TShiftState{ssLeft, ssDouble}, P.X, P.Y);
  FForm.FrameMouseUp(mbLeft, TShiftState{ssLeft, ssDouble}, P.X, P.Y);
  FMouseShift = TShiftState{};
  Message.Result = 1;
  return true;
}

bool TQvFrameMouse::WMNCRButtonDown(TMessage& Message) { return PressOnFrame(mbRight, TShiftState{ssRight}, Message); }

bool TQvFrameMouse::WMNCRButtonUp(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FMouseShift = TShiftState{};
  FForm.FrameMouseUp(mbRight, TShiftState{}, P.X, P.Y);
  Message.Result = 0;
  return true;
}

void TQvFrameMouse::WMMouseMove(TMessage& Message) {
  if (FMouseShift.Empty()) return;
  const TPoint P = ClientFramePoint(Message);
  FForm.FrameMouseMove(FMouseShift, P.X, P.Y);
}

void TQvFrameMouse::WMLButtonUp(TMessage& Message) {
  if (FMouseShift.Empty()) return;
  const TPoint P = ClientFramePoint(Message);
  FMouseShift = TShiftState{};
  FForm.FrameMouseUp(mbLeft, TShiftState{}, P.X, P.Y);
}

void TQvFrameMouse::ReleaseOwnCapture() {
  // Our own release must not read as the capture being taken away.
  TFlagScope Releasing(FReleasingCapture);
  ReleaseCapture();
}

void TQvFrameMouse::CancelFrameMouse() {
  if (FMouseShift.Empty() && FPressedZone == qhzClient && FHotZone == qhzClient) return;
  const bool ButtonShown = FPressedZone != qhzClient;
  FMouseShift = TShiftState{};
  FPressedZone = qhzClient;
  FHotZone = qhzClient;
  if (HWND Wnd = FForm.GetOwnerHandle(); Wnd && GetCapture() == Wnd) ReleaseOwnCapture();
  if (ButtonShown) FForm.RedrawFrame();
}

// Someone else took the mouse (a message box, a menu, another window): the
// drag or press ends here, and the moves that still come with the button
// held are not ours until the next press.
void TQvFrameMouse::WMCaptureChanged(TMessage& Message) {
  if (FReleasingCapture || reinterpret_cast<HWND>(Message.LParam) == FForm.GetOwnerHandle()) return;
  CancelFrameMouse();
}

void TQvFrameMouse::WMCancelMode(TMessage&) { CancelFrameMouse(); }
