// Where a skinned form's window lies among the windows around it: the area
// it lives in and the translation of screen points to its own frame.
#pragma once
#include <windows.h>

#include "classlib/Types.h"

class TForm;

// The desktop's work area, the whole screen when the system does not tell.
TRect DesktopWorkArea();
// The work area of the monitor Wnd is on (the desktop's with one monitor).
TRect MonitorWorkArea(HWND Wnd);
// The window a child window lives in. Top-level forms are owned by the
// application window, which GetParent also reports, so only a real child
// counts; 0 for a top-level window.
HWND ContainerWindow(HWND Wnd);
// The area Wnd lives in: its parent window's client rectangle, or for a
// top-level window the work area of the monitor it is on.
TRect WorkAreaOf(HWND Wnd);
// ScreenPoint relative to the top-left corner of Form's window; as it is
// without a form.
TPoint ScreenToWindowPoint(TForm* Form, TPoint ScreenPoint);
