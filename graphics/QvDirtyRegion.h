// Where a pixel surface has been written since someone last looked: a few
// rectangles, each a bound of one write. It lets a painter that keeps its
// own copy of some pixels skip putting them back when nothing came near
// them. It may report more than was written, never less: rectangles that no
// longer fit are merged into bounds, and a write of unknown extent (someone
// was handed the raw pixels or the drawing context) covers everything.
#pragma once
#include "classlib/Types.h"

class TQvDirtyRegion {
 public:
  static constexpr int MaxRects = 8;

  // A new region covers everything: nobody knows what the pixels hold yet.
  TQvDirtyRegion() = default;

  void Add(const TRect& R);
  void AddAll() { FAll = true; }
  void Clear();
  bool IsEmpty() const { return !FAll && FCount == 0; }
  bool CoversAll() const { return FAll; }
  bool Intersects(const TRect& R) const;

 private:
  bool FAll = true;
  int FCount = 0;
  TRect FRects[MaxRects];
};
