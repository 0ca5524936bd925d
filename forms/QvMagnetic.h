// Magnetic edges: while a skinned window is dragged, an outer edge that comes
// near the matching edge of the area the window lives in (the desktop work
// area, or the MDI client area for an MDI child) jumps onto it. Only the
// container's edges attract.
#pragma once
#include <cstdint>

#include "classlib/Types.h"

// The proposed bounds R after snapping to WorkArea (both in the same
// coordinates). An edge snaps when it is less than MagneticValue pixels away
// on either side, so a window dragged slightly past the edge is pulled back;
// exactly MagneticValue away does not snap, and a value of 0 or less never
// snaps. The left edge is tried before the right and the top before the
// bottom, and the first one in reach wins. The window's drop shadow
// (ShadowWidth on its right and bottom, 0 for none) does not count as window.
// The result only moves; its size is that of R.
TRect SnapToEdges(const TRect& R, const TRect& WorkArea, int32_t MagneticValue, int32_t ShadowWidth);
