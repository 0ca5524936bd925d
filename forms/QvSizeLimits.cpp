/*
 * Derives the size limits from the constraints and the maximized rectangle and fits a proposed
 * size to them, width and height independently.
 */
#include "forms/QvSizeLimits.h"

#include <algorithm>

#include "classlib/SysUtils.h"

namespace {
int32_t LimitOr(int32_t Limit, int32_t Otherwise) { return Limit > 0 ? Limit : Otherwise; }
}  // namespace

TPoint GetMaxTrackSize(const TRect& MaximizedRect, const TQvSizeConstraints& Constraints) {
  // The rectangle's extents are computed even where a constraint replaces them, since both
  // arguments are evaluated before LimitOr chooses.
  return Point(LimitOr(Constraints.MaxWidth, CheckedSub(MaximizedRect.Right, MaximizedRect.Left)),
               LimitOr(Constraints.MaxHeight, CheckedSub(MaximizedRect.Bottom, MaximizedRect.Top)));
}

TPoint GetMinTrackSize(const TQvSizeConstraints& Constraints) {
  return Point(LimitOr(Constraints.MinWidth, QvDefaultMinTrackSize.X),
               LimitOr(Constraints.MinHeight, QvDefaultMinTrackSize.Y));
}

TSize ClampTrackSize(TSize Size, TPoint MaxTrackSize, TPoint MinTrackSize, TQvWindowState State) {
  // With a maximum of 100 and a minimum of 150, a width of 300 becomes 100 and then 150; rolled
  // up, it stays 100.
  Size.cx = std::min(Size.cx, MaxTrackSize.X);
  Size.cy = std::min(Size.cy, MaxTrackSize.Y);
  if (State != TQvWindowState::qwsRollup && State != TQvWindowState::qwsMinimized) {
    Size.cx = std::max(Size.cx, MinTrackSize.X);
    Size.cy = std::max(Size.cy, MinTrackSize.Y);
  }
  return Size;
}
