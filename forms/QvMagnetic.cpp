#include "forms/QvMagnetic.h"

#include <cstdlib>
#include <limits>

namespace {

bool FitsInt32(int64_t V) {
  return V >= std::numeric_limits<int32_t>::min() && V <= std::numeric_limits<int32_t>::max();
}

// The offset that moves the window (spanning Start to End) so that its near
// or far visible edge lies on the container's, 0 when neither edge is in
// reach. Distances are taken in 64 bits: a window far off in either
// direction is simply out of reach, not an overflow. A snap that would push
// an edge out of the coordinate range is not made.
int32_t SnapOffset(int32_t Start, int32_t End, int64_t VisibleEnd, int32_t ContainerStart, int32_t ContainerEnd,
                   int32_t MagneticValue) {
  int64_t Offset = 0;
  if (const int64_t D = int64_t{Start} - ContainerStart; std::llabs(D) < MagneticValue)
    Offset = -D;
  else if (const int64_t D = VisibleEnd - ContainerEnd; std::llabs(D) < MagneticValue)
    Offset = -D;
  if (!FitsInt32(Start + Offset) || !FitsInt32(End + Offset)) return 0;
  return static_cast<int32_t>(Offset);
}

}  // namespace

TRect SnapToEdges(const TRect& R, const TRect& WorkArea, int32_t MagneticValue, int32_t ShadowWidth) {
  const int32_t DX =
      SnapOffset(R.Left, R.Right, int64_t{R.Right} - ShadowWidth, WorkArea.Left, WorkArea.Right, MagneticValue);
  const int32_t DY =
      SnapOffset(R.Top, R.Bottom, int64_t{R.Bottom} - ShadowWidth, WorkArea.Top, WorkArea.Bottom, MagneticValue);
  return Rect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY);
}
