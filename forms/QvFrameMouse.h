// The mouse on a skinned form's frame: what lies under it, presses, drags
// and releases, with caption buttons, moving, resizing and magnetic edges.
//
// The form answers every hit test itself and consumes the non-client mouse
// messages, so the system never moves, sizes or clicks anything on the frame.
// A press captures the mouse; while it is held the moves and the release
// arrive as client messages, which are turned into frame events as well.
// The events go through the form's virtual FrameMouseDown, FrameMouseMove
// and FrameMouseUp, whose default is Down, Move and Up here.
//
// Its message handlers answer whether they consumed the message; the form's
// message table marks it handled then.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib/Classes.h"
#include "classlib/ShiftState.h"
#include "classlib/Types.h"
#include "forms/QvFormTypes.h"

class TQvCustomForm;

// What a click on a caption button does. False when the program freed the
// form's component meanwhile (the system menu's handlers may): the caller
// must not touch it then.
bool PressCaptionButton(TQvCustomForm& Form, TQvBorderIcon Button);

class TQvFrameMouse {
 public:
  explicit TQvFrameMouse(TQvCustomForm& Form) : FForm(Form) {}
  TQvFrameMouse(const TQvFrameMouse&) = delete;
  TQvFrameMouse& operator=(const TQvFrameMouse&) = delete;

  // The zone of the frame's layout at the window-relative point.
  TQvHitZone HitTestZone(int32_t X, int32_t Y) const;
  void Down(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void Move(TShiftState Shift, int32_t X, int32_t Y);
  void Up(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

  TQvHitZone PressedZone() const { return FPressedZone; }
  TQvHitZone HotZone() const { return FHotZone; }
  bool LeftHeld() const { return FMouseShift.Contains(ssLeft); }
  // Whether Button shows pressed: the left button went down on it and is
  // still held over it.
  bool IsButtonPressed(TQvBorderIcon Button) const;
  // The state of a left press on Zone that is still held over it, as a
  // painting of the pressed caption sees it.
  void HoldPress(TQvHitZone Zone);
  // The window now shows at ToDpi what it showed at FromDpi: the points a
  // drag is measured from are where they lie in the rescaled frame, so that
  // a window dragged onto a monitor of another DPI stays under the pointer
  // where the system put it.
  void RescaleDrag(int32_t FromDpi, int32_t ToDpi);

  bool WMNCHitTest(TMessage& Message);
  bool WMNCMouseMove(TMessage& Message);
  bool WMNCLButtonDown(TMessage& Message);
  // False also when the program freed the form meanwhile (a release on the
  // icon runs the system menu's loop): the caller must not touch it then.
  bool WMNCLButtonUp(TMessage& Message);
  bool WMNCLButtonDblClk(TMessage& Message);
  bool WMNCRButtonDown(TMessage& Message);
  bool WMNCRButtonUp(TMessage& Message);
  // While a press holds the capture; never consumed, the form sees them too.
  void WMMouseMove(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMCaptureChanged(TMessage& Message);
  void WMCancelMode(TMessage& Message);

 private:
  // A press on the frame activates the window as a press on an undressed
  // frame would.
  void ActivateFromFrame();
  // A press of Button on the frame, held as Held until its release.
  bool PressOnFrame(TMouseButton Button, TShiftState Held, TMessage& Message);
  // Ends a drag or a press on the frame without acting on it.
  void CancelFrameMouse();
  void ReleaseOwnCapture();
  // Mouse message points, window-relative.
  TPoint NonClientFramePoint(const TMessage& Message) const;
  TPoint ClientFramePoint(const TMessage& Message) const;

  TQvCustomForm& FForm;
  TPoint FDownPoint;
  TPoint FLastPoint;
  TQvHitZone FPressedZone = TQvHitZone::qhzClient;
  TQvHitZone FHotZone = TQvHitZone::qhzClient;
  TShiftState FMouseShift;
  bool FReleasingCapture = false;
};
