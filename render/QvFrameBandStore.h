// The pixels of a painted frame's four bands (the window less its client
// area), kept between repaints. A repaint whose inputs did not change puts
// them back instead of painting again, which makes it as cheap as a copy:
// the text, edges, glyphs and icon of a caption cost far more through the
// platform's drawing calls than the memory they end up in. When nothing has
// written over the bands since (Touches), there is not even a copy to make.
// Only the bands are kept, so the store is small next to the window-sized
// bitmap.
#pragma once
#include <cstdint>
#include <vector>

#include "classlib/Types.h"
#include "graphics/QvDirtyRegion.h"
#include "graphics/QvLowLevel.h"

class TQvFrameBandStore {
 public:
  // Copies the bands of a Width × Height frame around Client out of Source.
  // A client area that does not lie inside the frame keeps nothing.
  void Take(const TQvSurface& Source, int32_t Width, int32_t Height, const TRect& Client);
  // Writes the kept bands back to the same places of Dest.
  void Put(const TQvSurface& Dest) const;
  // Copies R of Source over what is kept of it, for a repaint that painted
  // only R again. False, and nothing changed, when R does not lie inside one
  // kept band or outside Source.
  bool Refresh(const TQvSurface& Source, const TRect& R);
  // Whether anything written in Region may have reached a kept band.
  bool Touches(const TQvDirtyRegion& Region) const;
  bool Empty() const { return FPixels.empty(); }
  void Clear();

 private:
  int32_t FBandCount = 0;
  TRect FBands[4];
  std::vector<TQvPixel> FPixels;
};
