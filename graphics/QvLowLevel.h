// The pixel loops behind the bitmap's drawing operations, on raw top-down
// 32-bit memory: fills, alpha changes, colour keying, checker patterns,
// gradients, bevels and 3D edges, and copying or compositing rectangles
// between two surfaces. Everything clips to the surfaces involved first and
// uses exact integer arithmetic; compositing goes through the row kernels of
// QvBlendKernels. No platform headers, so the loops are tested and measured
// natively.
#pragma once
#include <cstdint>

#include "classlib/Types.h"
#include "graphics/QvPixel.h"

// A borrowed view of pixel memory: Width × Height pixels, rows packed without
// gaps, row 0 on top. The memory belongs to whoever made the view.
struct TQvSurface {
  TQvPixel* Bits = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;

  bool IsEmpty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
  TQvPixel* Row(int32_t Y) const { return Bits + static_cast<size_t>(Y) * static_cast<size_t>(Width); }
  TQvPixel& At(int32_t X, int32_t Y) const { return Row(Y)[X]; }
};

namespace QvLowLevel {

// R with Left and Top raised to 0 and Right and Bottom lowered to the
// surface's size. The result may be empty or reversed.
TRect ClipRect(const TQvSurface& Surface, const TRect& R);

// The platform's MulDiv for non-negative operands: A × B / C rounded to the
// nearest integer, halves away from zero.
int64_t MulDivRound(int64_t A, int64_t B, int64_t C);

void Fill(const TQvSurface& S, TQvPixel Pixel);
void SetAlpha(const TQvSurface& S, uint8_t Alpha);
// Nothing when R has zero width or height before clipping.
void SetAlphaRect(const TQvSurface& S, uint8_t Alpha, const TRect& R);
// Alpha 0 for every pixel whose red, green and blue equal Key's.
void MakeTransparent(const TQvSurface& S, TQvPixel Key);
// Blend false stores Pixel; true lays Pixel over each pixel with BlendPixel.
void FillRect(const TQvSurface& S, const TRect& R, TQvPixel Pixel, bool Blend);
// FillRect, then CheckPixel (never blended) wherever X + Y is even in surface
// coordinates, so the pattern stays anchored to the surface's corner.
void FillChecker(const TQvSurface& S, const TRect& R, TQvPixel Pixel, TQvPixel CheckPixel, bool Blend);
// min(255, extent) colour bands whose edges fall at MulDiv(k, extent, steps);
// band k has StartPixel + (EndPixel − StartPixel) × k / steps per channel,
// rounded half to even. EndPixel itself is never drawn.
void FillGradient(const TQvSurface& S, const TRect& R, TQvPixel StartPixel, TQvPixel EndPixel, bool Vertical,
                  bool Blend);
// Edges of the clipped R, always blended, in the order top, left, bottom,
// right: the top-left corner takes TopLeft twice, the top-right and
// bottom-left corners take BottomRight once.
void BevelRect(const TQvSurface& S, const TRect& R, TQvPixel TopLeft, TQvPixel BottomRight);
void FrameRect(const TQvSurface& S, const TRect& R, TQvPixel Pixel);
// Width rings from the outside in, ring k lightened or darkened by
// ((Width − k) × 17) mod 256 (35 for a single ring).
void Edge3D(const TQvSurface& S, const TRect& R, TQvPixel Pixel, int32_t Width, bool Sunken);

// Copies Src of Source to (X, Y) of Dest the way a block transfer does: the
// pixel Src.TopLeft lands on (X, Y) even where Src reaches outside Source,
// and target pixels with no source pixel keep their value. Alpha is copied.
void CopyRect(const TQvSurface& Source, const TQvSurface& Dest, int32_t X, int32_t Y, const TRect& Src);
// Lays Src of Source over Dest with BlendPixel (alpha 0 keeps the target,
// 255 replaces it). Src is clipped to Source first and (X, Y) receives the
// clipped rectangle's corner: the part cut off is not made up for.
void BlendRect(const TQvSurface& Source, const TQvSurface& Dest, int32_t X, int32_t Y, const TRect& Src);
// Puts Src of Source behind Self: each target T of Self := BlendPixel(T,
// source pixel). A negative Src.Left or Src.Top moves the target with the
// clipped edge, so the visible part stays where it would have been.
void DrawBehind(const TQvSurface& Self, const TQvSurface& Source, int32_t X, int32_t Y, const TRect& Src);

}  // namespace QvLowLevel
