/*
 * Intersects and shifts rectangles, writing results through the caller's reference.
 */
#include "classlib/Types.h"

#include <algorithm>

bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B) {
  // Built whole before the assignment, so Dest may be A or B itself.
  Dest = TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom)};
  if (Dest.IsEmpty()) {
    Dest = TRect{};
    return false;
  }
  return true;
}

void OffsetRect(TRect& R, int32_t DX, int32_t DY) {
  R.Left += DX;
  R.Right += DX;
  R.Top += DY;
  R.Bottom += DY;
}
