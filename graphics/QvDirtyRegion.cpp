#include "graphics/QvDirtyRegion.h"

#include <algorithm>
#include <limits>

namespace {
// Only compared, and any 32-bit rectangle has one without overflow.
double Area(const TRect& R) {
  return (static_cast<double>(R.Right) - R.Left) * (static_cast<double>(R.Bottom) - R.Top);
}
}  // namespace

void TQvDirtyRegion::Clear() {
  FAll = false;
  FCount = 0;
}

void TQvDirtyRegion::Add(const TRect& R) {
  if (FAll || R.IsEmpty()) return;
  for (int I = 0; I < FCount; ++I)
    if (FRects[I].United(R) == FRects[I]) return;
  if (FCount < MaxRects) {
    FRects[FCount++] = R;
    return;
  }
  // Full: R joins the rectangle whose bound grows least by it.
  int Best = 0;
  double BestGrowth = std::numeric_limits<double>::infinity();
  for (int I = 0; I < FCount; ++I) {
    const double Growth = Area(FRects[I].United(R)) - Area(FRects[I]);
    if (Growth < BestGrowth) {
      BestGrowth = Growth;
      Best = I;
    }
  }
  FRects[Best] = FRects[Best].United(R);
}

bool TQvDirtyRegion::Intersects(const TRect& R) const {
  if (R.IsEmpty()) return false;
  if (FAll) return true;
  for (int I = 0; I < FCount; ++I)
    if (FRects[I].Intersects(R)) return true;
  return false;
}
