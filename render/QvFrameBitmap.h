// The off-screen surface the skinned frame is painted on and what painting
// on it needs: the graphics layer's bitmap, its pixel helpers, the canvas the
// paint event hands out, and the face-coloured bands every look fills
// between its border and the client area.
#pragma once
#include "classlib/Canvas.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvPixel.h"
#include "graphics/QvUtils.h"

// Fills the four bands between Outer and the client area C, top, left,
// right and bottom in this order; the top and bottom bands span Outer's
// width, the side bands lie between them.
inline void FillFrameBands(TQvBitmap* Bitmap, const TRect& Outer, const TRect& C, TQvPixel Pixel) {
  Bitmap->FillRect(Rect(Outer.Left, Outer.Top, Outer.Right, C.Top), Pixel);
  Bitmap->FillRect(Rect(Outer.Left, C.Top, C.Left, Outer.Bottom), Pixel);
  Bitmap->FillRect(Rect(C.Right, C.Top, Outer.Right, Outer.Bottom), Pixel);
  Bitmap->FillRect(Rect(Outer.Left, C.Bottom, Outer.Right, Outer.Bottom), Pixel);
}

// A one-pixel frame around R and Width − 1 more inside it: an outline as
// wide as the frame's DPI makes it.
inline void FrameRings(TQvBitmap* Bitmap, const TRect& R, TQvPixel Pixel, int32_t Width) {
  for (int32_t I = 0; I < Width; ++I) Bitmap->FrameRect(R.Shrunk(I), Pixel);
}
