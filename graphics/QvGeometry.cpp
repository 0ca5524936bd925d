#include "graphics/QvGeometry.h"

TRect CenterRect(TRect& R, const TRect& Bounds) {
  const int32_t W = RectWidth(R);
  const int32_t H = RectHeight(R);
  const int32_t DX = CheckedAdd(CheckedSub(RectWidth(Bounds), W) / 2, Bounds.Left);
  const int32_t DY = CheckedAdd(CheckedSub(RectHeight(Bounds), H) / 2, Bounds.Top);
  R = TRect{DX, DY, CheckedAdd(DX, W), CheckedAdd(DY, H)};
  return R;
}
