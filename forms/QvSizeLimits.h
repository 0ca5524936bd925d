// How large and how small a skinned form's window may become, and the order
// in which the limits are applied to a proposed size. The smallest window is
// 150 × 40 and the largest that of the maximized window unless the form's
// size constraints say otherwise.
#pragma once
#include <cstdint>

#include "classlib/Types.h"
#include "forms/QvFormTypes.h"

// A form's size constraints; 0 means no limit. A negative value is no limit
// either: a window cannot be given a negative size.
struct TQvSizeConstraints {
  int32_t MinWidth = 0;
  int32_t MinHeight = 0;
  int32_t MaxWidth = 0;
  int32_t MaxHeight = 0;
};

inline constexpr TPoint QvDefaultMinTrackSize = Point(150, 40);

// Largest width (X) and height (Y): the size of the maximized rectangle,
// or the constraints' maximum where one is set.
TPoint GetMaxTrackSize(const TRect& MaximizedRect, const TQvSizeConstraints& Constraints);

// Smallest width (X) and height (Y): 150 × 40, or the constraints' minimum
// where one is set.
TPoint GetMinTrackSize(const TQvSizeConstraints& Constraints);

// A proposed window size cut down to the maximum, then, unless the window is
// rolled up or minimized (whose bars are lower than any normal window),
// raised to the minimum. The minimum wins where the two disagree.
TSize ClampTrackSize(TSize Size, TPoint MaxTrackSize, TPoint MinTrackSize, TQvWindowState State);
