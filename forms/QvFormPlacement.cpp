// Where a skinned form's window lies among the windows around it.
#include "forms/QvFormPlacement.h"

#include "classlib/Forms.h"
#include "classlib/PlatformRect.h"
#include "classlib/Screen.h"

TRect DesktopWorkArea() { return Screen->WorkAreaRect(); }

TRect MonitorWorkArea(HWND Wnd) { return Wnd ? Screen->MonitorWorkAreaOf(Wnd) : DesktopWorkArea(); }

HWND ContainerWindow(HWND Wnd) {
  if (!Wnd || !(GetWindowLongA(Wnd, GWL_STYLE) & WS_CHILD)) return nullptr;
  return GetParent(Wnd);
}

TRect WorkAreaOf(HWND Wnd) {
  if (HWND Parent = ContainerWindow(Wnd)) {
    // Client coordinates, so the area starts at 0,0, which is how a child is positioned; the
    // monitor's area below is in screen coordinates.
    RECT R{};
    GetClientRect(Parent, &R);
    return FromRECT(R);
  }
  return MonitorWorkArea(Wnd);
}

TPoint ScreenToWindowPoint(TForm* Form, TPoint ScreenPoint) {
  if (!Form) return ScreenPoint;
  HWND Wnd = Form->Handle();
  POINT WindowOrigin{Form->Left(), Form->Top()};
  // A child's Left and Top count from its parent's client area, so they must become screen
  // coordinates before the subtraction below.
  if (HWND Parent = ContainerWindow(Wnd)) ClientToScreen(Parent, &WindowOrigin);
  POINT ClientOrigin{0, 0};
  ClientToScreen(Wnd, &ClientOrigin);
  POINT P = ToPOINT(ScreenPoint);
  ScreenToClient(Wnd, &P);
  // With the window at 200,150 and its client origin at 208,181, screen point 210,190 is client
  // 2,9 and gives 10,40.
  return Point(P.x + ClientOrigin.x - WindowOrigin.x, P.y + ClientOrigin.y - WindowOrigin.y);
}
