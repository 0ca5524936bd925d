/*
 * Packs the frame's bands back to back into one pixel vector and copies them out again. Take fixes
 * which bands exist and in what order; Put and Refresh walk FBands in that order and step through
 * FPixels by each band's area, so the two members must only change together.
 */
#include "render/QvFrameBandStore.h"

namespace {
int64_t Area(const TRect& R) { return int64_t{R.Right - R.Left} * int64_t{R.Bottom - R.Top}; }
}  // namespace

void TQvFrameBandStore::Clear() {
  FBandCount = 0;
  FPixels.clear();
}

void TQvFrameBandStore::Take(const TQvSurface& Source, int32_t Width, int32_t Height, const TRect& Client) {
  // Clearing first means that a rejected frame or client area leaves the store empty, which
  // PaintFrameKept reads as nothing valid kept.
  Clear();
  if (Source.IsEmpty() || Width <= 0 || Height <= 0 || Width > Source.Width || Height > Source.Height) return;
  if (Client.Left < 0 || Client.Top < 0 || Client.Right > Width || Client.Bottom > Height ||
      Client.Left > Client.Right || Client.Top > Client.Bottom)
    return;
  // Top and bottom span the full width and the sides only the client's height, so no pixel is kept
  // twice: 100 × 50 around (4, 20, 96, 46) gives 2000 + 400 + 104 + 104 = 2608 pixels.
  const TRect Candidates[4] = {Rect(0, 0, Width, Client.Top), Rect(0, Client.Bottom, Width, Height),
                               Rect(0, Client.Top, Client.Left, Client.Bottom),
                               Rect(Client.Right, Client.Top, Width, Client.Bottom)};
  int64_t Total = 0;
  for (const TRect& R : Candidates) {
    if (Area(R) == 0) continue;
    FBands[FBandCount++] = R;
    Total += Area(R);
  }
  FPixels.resize(static_cast<size_t>(Total));
  TQvPixel* Next = FPixels.data();
  for (int32_t I = 0; I < FBandCount; ++I) {
    const TRect& R = FBands[I];
    const TQvSurface Band{Next, R.Right - R.Left, R.Bottom - R.Top};
    QvLowLevel::CopyRect(Source, Band, 0, 0, R);
    Next += Area(R);
  }
}

void TQvFrameBandStore::Put(const TQvSurface& Dest) const {
  if (Dest.IsEmpty()) return;
  const TQvPixel* Next = FPixels.data();
  for (int32_t I = 0; I < FBandCount; ++I) {
    const TRect& R = FBands[I];
    const TQvSurface Band{const_cast<TQvPixel*>(Next), R.Right - R.Left, R.Bottom - R.Top};
    QvLowLevel::CopyRect(Band, Dest, R.Left, R.Top, Rect(0, 0, Band.Width, Band.Height));
    Next += Area(R);
  }
}

bool TQvFrameBandStore::Refresh(const TQvSurface& Source, const TRect& R) {
  if (Source.IsEmpty() || R.Left < 0 || R.Top < 0 || R.Right > Source.Width || R.Bottom > Source.Height) return false;
  TQvPixel* Next = FPixels.data();
  for (int32_t I = 0; I < FBandCount; ++I) {
    const TRect& Band = FBands[I];
    if (R.Left >= Band.Left && R.Top >= Band.Top && R.Right <= Band.Right && R.Bottom <= Band.Bottom) {
      const TQvSurface Kept{Next, Band.Right - Band.Left, Band.Bottom - Band.Top};
      // R is in window coordinates, so the band's origin is subtracted to get the place inside the
      // packed band.
      QvLowLevel::CopyRect(Source, Kept, R.Left - Band.Left, R.Top - Band.Top, R);
      return true;
    }
    Next += Area(Band);
  }
  return false;
}

bool TQvFrameBandStore::Touches(const TQvDirtyRegion& Region) const {
  for (int32_t I = 0; I < FBandCount; ++I)
    if (Region.Intersects(FBands[I])) return true;
  return false;
}
