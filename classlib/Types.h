// Plain geometry records shared by every layer: half-open rectangles and points
// in 32-bit signed coordinates, laid out like the platform's RECT and POINT so
// that the Win32 side can pass them straight through.
#pragma once
#include <cstdint>

#include "classlib/SysUtils.h"

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;

  TPoint Translated(int32_t DX, int32_t DY) const { return TPoint{CheckedAdd(X, DX), CheckedAdd(Y, DY)}; }
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom are exclusive. The measures and the derived rectangles are
// overflow-checked: a rectangle beyond the 32-bit range raises EIntOverflow
// instead of wrapping into one that would then be drawn.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;

  // May be negative for a reversed rectangle.
  int32_t Width() const { return CheckedSub(Right, Left); }
  int32_t Height() const { return CheckedSub(Bottom, Top); }
  TPoint TopLeft() const { return TPoint{Left, Top}; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  bool Contains(const TRect& Inner) const {
    return Inner.Left >= Left && Inner.Top >= Top && Inner.Right <= Right && Inner.Bottom <= Bottom;
  }
  bool Intersects(const TRect& B) const { return !Intersected(B).IsEmpty(); }

  TRect Translated(int32_t DX, int32_t DY) const {
    return TRect{CheckedAdd(Left, DX), CheckedAdd(Top, DY), CheckedAdd(Right, DX), CheckedAdd(Bottom, DY)};
  }
  TRect MovedTo(TPoint P) const { return TRect{P.X, P.Y, CheckedAdd(P.X, Width()), CheckedAdd(P.Y, Height())}; }
  // Grows each side outward by DX and DY; negative values shrink it.
  TRect Inflated(int32_t DX, int32_t DY) const {
    return TRect{CheckedSub(Left, DX), CheckedSub(Top, DY), CheckedAdd(Right, DX), CheckedAdd(Bottom, DY)};
  }
  TRect Shrunk(int32_t By) const { return Inflated(CheckedNeg(By), CheckedNeg(By)); }
  // The common part; an empty rectangle at the origin when there is none.
  TRect Intersected(const TRect& B) const {
    const TRect R{Left > B.Left ? Left : B.Left, Top > B.Top ? Top : B.Top, Right < B.Right ? Right : B.Right,
                  Bottom < B.Bottom ? Bottom : B.Bottom};
    return R.IsEmpty() ? TRect{} : R;
  }
  // The smallest rectangle holding both.
  TRect United(const TRect& B) const {
    return TRect{Left < B.Left ? Left : B.Left, Top < B.Top ? Top : B.Top, Right > B.Right ? Right : B.Right,
                 Bottom > B.Bottom ? Bottom : B.Bottom};
  }
};

constexpr TPoint Point(int32_t X, int32_t Y) { return TPoint{X, Y}; }
constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return TRect{Left, Top, Right, Bottom};
}
constexpr TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  return TRect{Left, Top, Left + Width, Top + Height};
}
