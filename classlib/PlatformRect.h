// Our rectangles and points to the platform's records and back, for the calls
// that take a RECT or a POINT.
#pragma once
#include <windows.h>

#include "classlib/Types.h"

inline RECT ToRECT(const TRect& R) { return RECT{R.Left, R.Top, R.Right, R.Bottom}; }
inline TRect FromRECT(const RECT& R) { return TRect{R.left, R.top, R.right, R.bottom}; }
inline POINT ToPOINT(TPoint P) { return POINT{P.X, P.Y}; }
inline TPoint FromPOINT(POINT P) { return TPoint{P.x, P.y}; }
