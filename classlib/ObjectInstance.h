// Window procedures bound to objects. MakeObjectInstance hands out a distinct
// callable WNDPROC for each method, so a window can be subclassed with a
// procedure that reaches one particular object; AllocateHWnd makes a hidden
// utility window whose messages go to a method. The thunks live in code pages
// that are written once and then made read+execute; the object each thunk
// reaches is looked up in a separate read/write data page, so no memory is
// ever writable and executable at the same time.
#pragma once
#include <windows.h>

#include <functional>

#include "classlib/Classes.h"

using TWndMethod = std::function<void(TMessage&)>;

// A new window procedure that calls Method with the message and returns its
// Result. Exceptions never leave it: they go to Application->HandleException.
// Raises EOutOfResources when no executable memory can be had.
WNDPROC MakeObjectInstance(TWndMethod Method);
// Releases a procedure made by MakeObjectInstance; null is allowed. A window
// that still calls the released procedure gets 0 for every message.
void FreeObjectInstance(WNDPROC Proc);

// A hidden top-level window whose messages go to Method. Method answers every
// message itself, usually with DefWindowProcW for the ones it does not know.
HWND AllocateHWnd(TWndMethod Method);
// Destroys a window made by AllocateHWnd and releases its procedure; null is
// allowed.
void DeallocateHWnd(HWND Wnd);

// Live procedures made by MakeObjectInstance and not yet released; tests use
// it to prove that nothing leaks.
int LiveObjectInstances();
// Calls of object-bound procedures now on the stack. Objects whose methods a
// procedure may still be running (forms released with caFree) are freed only
// when this is 0.
int ActiveObjectInstanceCalls();
