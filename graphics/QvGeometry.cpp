/*
 * Centres a rectangle by halving the leftover space.
 */
#include "graphics/QvGeometry.h"

TRect CenterRect(TRect& R, const TRect& Bounds) {
  const int32_t W = R.Width();
  const int32_t H = R.Height();
  const int32_t DX = CheckedAdd(CheckedSub(Bounds.Width(), W) / 2, Bounds.Left);
  const int32_t DY = CheckedAdd(CheckedSub(Bounds.Height(), H) / 2, Bounds.Top);
  // Both sums are checked before the assignment, so an overflow leaves R unchanged.
  R = TRect{DX, DY, CheckedAdd(DX, W), CheckedAdd(DY, H)};
  return R;
}
