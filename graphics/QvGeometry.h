// Rectangle measures and centring for layout code. Widths and heights are
// overflow-checked: a rectangle spanning more than the 32-bit range raises
// EIntOverflow instead of yielding a wrapped size that would then be drawn.
#pragma once
#include "classlib/SysUtils.h"
#include "classlib/Types.h"

// Moves R so that it is centred in Bounds and returns the moved R. An odd
// difference leaves the extra pixel on the right and bottom; a larger R
// overhangs Bounds on every side, the odd pixel again to the right and bottom
// (the half difference truncates toward zero).
TRect CenterRect(TRect& R, const TRect& Bounds);
