// TQvCustomForm: presses, drags and releases of the mouse on the frame, with
// caption buttons, moving, resizing and magnetic edges. The rest of the class
// lives in the sources listed at the top of QvForms.h.
//
// The form answers every hit test itself and consumes the non-client mouse
// messages, so the system never moves, sizes or clicks anything on the frame.
// A press captures the mouse; while it is held the moves and the release
// arrive as client messages, which are turned into frame events as well.
#include "classlib/ComponentWatch.h"
#include "classlib/Forms.h"
#include "classlib/MessageParams.h"
#include "classlib/SysUtils.h"
#include "forms/QvForms.h"
#include "forms/QvFrameDrag.h"

using enum TQvHitZone;


void TQvCustomForm::FrameMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button != mbLeft) return;
  FPressedZone = HitTestZone(X, Y);
  FHotZone = FPressedZone;
  FDownPoint = Point(X, Y);
  FLastPoint = Point(X, Y);
  RedrawFrame();
  if (HWND Wnd = GetOwnerHandle()) SetCapture(Wnd);
}

void TQvCustomForm::FrameMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TForm* Form = GetOwnerForm();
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
  Drag.CanMove = FCanMove;
  Drag.CanResize = FCanResize;
  Drag.WindowState = FWindowState;
  Drag.MinTrackSize = GetMinTrackSize();
  const TQvFrameDragResult Result = DragFrame(Drag);
  SetOwnerBoundsRect(Result.Snap ? SnapToEdges(Result.Bounds) : Result.Bounds);
  FHotZone = HitTestZone(X, Y);
  RedrawFrame();
  FLastPoint = Point(X, Y);
}

void TQvCustomForm::FrameMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button != mbLeft) {
    FPressedZone = qhzClient;
    return;
  }
  ReleaseOwnCapture();
  const TQvHitZone Zone = HitTestZone(X, Y);
  if (Shift.Contains(ssDouble)) {
    if (FBorderIcons.Contains(TQvBorderIcon::qbiMaximize) && FPressedZone == qhzCaption) {
      if (FWindowState == TQvWindowState::qwsMinimized)
        Restore();
      else
        Maximize();
      return;
    }
    if (FPressedZone == qhzSystemMenu) {
      CloseOwner();
      return;
    }
  }
  if (Zone == FPressedZone) {
    switch (HitTestZone(X, Y)) {
      case qhzClose: CloseOwner(); break;
      case qhzHelp: ShowContextHelp(); break;
      case qhzMinimize: Minimize(); break;
      case qhzMaximize: Maximize(); break;
      case qhzRollup: Rollup(); break;
      case qhzTray: MinimizeToTray(); break;
      case qhzSystemMenu:
        if (!PopupSysMenu()) return;
        break;
      default: break;
    }
    FPressedZone = qhzClient;
    RedrawFrame();
  }
  FPressedZone = qhzClient;
}

// Non-client messages carry screen coordinates.
TPoint TQvCustomForm::NonClientFramePoint(const TMessage& Message) { return ScreenToFrame(PointFromLParam(Message.LParam)); }

// Client messages carry client coordinates; they reach the frame only while
// the mouse is captured.
TPoint TQvCustomForm::ClientFramePoint(const TMessage& Message) {
  TPoint P = PointFromLParam(Message.LParam);
  if (HWND Wnd = GetOwnerHandle()) {
    POINT Screen{P.X, P.Y};
    ClientToScreen(Wnd, &Screen);
    P = Point(Screen.x, Screen.y);
  }
  return ScreenToFrame(P);
}

void TQvCustomForm::WMNCMouseMove(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FrameMouseMove(FMouseShift, P.X, P.Y);
  Message.Result = 0;
  MarkHandled();
}

void TQvCustomForm::ActivateFromFrame() {
  HWND Wnd = GetOwnerHandle();
  if (!Wnd) return;
  // The system activates a window on a press through the default handling
  // of the non-client press, which this form consumes; on some runtimes the
  // mouse activation before it leaves a caption press alone for that reason.
  // Focus alone only activates the window within its own thread: another
  // program's window would stay in front. So the top-level window is brought
  // to the foreground here, and an MDI child is made the active child.
  HWND Root = GetAncestor(Wnd, GA_ROOT);
  if (Root && GetForegroundWindow() != Root) SetForegroundWindow(Root);
  if (IsOwnerMDIChild()) {
    if (HWND Client = GetParent(Wnd);
        Client && reinterpret_cast<HWND>(SendMessageA(Client, WM_MDIGETACTIVE, 0, 0)) != Wnd)
      SendMessageA(Client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Wnd), 0);
  }
  if (!FFormActive) SetFocus(Wnd);
}

void TQvCustomForm::WMNCLButtonDown(TMessage& Message) {
  ActivateFromFrame();
  const TPoint P = NonClientFramePoint(Message);
  FMouseShift = TShiftState{ssLeft};
  FrameMouseDown(mbLeft, FMouseShift, P.X, P.Y);
  Message.Result = 0;
  MarkHandled();
}

void TQvCustomForm::WMNCLButtonUp(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FMouseShift = TShiftState{};
  // A release on the icon runs the system menu's loop, in which the program
  // may free this component.
  const TComponentWatch Self(this);
  FrameMouseUp(mbLeft, TShiftState{}, P.X, P.Y);
  Message.Result = 0;
  if (Self.Alive()) MarkHandled();
}

void TQvCustomForm::WMNCLButtonDblClk(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FrameMouseDown(mbLeft, TShiftState{ssLeft, ssDouble}, P.X, P.Y);
  FrameMouseUp(mbLeft, TShiftState{ssLeft, ssDouble}, P.X, P.Y);
  FMouseShift = TShiftState{};
  Message.Result = 1;
  MarkHandled();
}

void TQvCustomForm::WMNCRButtonDown(TMessage& Message) {
  ActivateFromFrame();
  const TPoint P = NonClientFramePoint(Message);
  FMouseShift = TShiftState{ssRight};
  FrameMouseDown(mbRight, FMouseShift, P.X, P.Y);
  Message.Result = 0;
  MarkHandled();
}

void TQvCustomForm::WMNCRButtonUp(TMessage& Message) {
  const TPoint P = NonClientFramePoint(Message);
  FMouseShift = TShiftState{};
  FrameMouseUp(mbRight, TShiftState{}, P.X, P.Y);
  Message.Result = 0;
  MarkHandled();
}

void TQvCustomForm::WMMouseMove(TMessage& Message) {
  if (FMouseShift.Empty()) return;
  const TPoint P = ClientFramePoint(Message);
  FrameMouseMove(FMouseShift, P.X, P.Y);
}

void TQvCustomForm::WMLButtonUp(TMessage& Message) {
  if (FMouseShift.Empty()) return;
  const TPoint P = ClientFramePoint(Message);
  FMouseShift = TShiftState{};
  FrameMouseUp(mbLeft, TShiftState{}, P.X, P.Y);
}

void TQvCustomForm::ReleaseOwnCapture() {
  // Our own release must not read as the capture being taken away.
  TFlagScope Releasing(FReleasingCapture);
  ReleaseCapture();
}

void TQvCustomForm::CancelFrameMouse() {
  if (FMouseShift.Empty() && FPressedZone == qhzClient && FHotZone == qhzClient) return;
  const bool ButtonShown = FPressedZone != qhzClient;
  FMouseShift = TShiftState{};
  FPressedZone = qhzClient;
  FHotZone = qhzClient;
  if (HWND Wnd = GetOwnerHandle(); Wnd && GetCapture() == Wnd) ReleaseOwnCapture();
  if (ButtonShown) RedrawFrame();
}

// Someone else took the mouse (a message box, a menu, another window): the
// drag or press ends here, and the moves that still come with the button
// held are not ours until the next press.
void TQvCustomForm::WMCaptureChanged(TMessage& Message) {
  if (FReleasingCapture || reinterpret_cast<HWND>(Message.LParam) == GetOwnerHandle()) return;
  CancelFrameMouse();
}

void TQvCustomForm::WMCancelMode(TMessage& Message) { CancelFrameMouse(); }
