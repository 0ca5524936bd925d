// Every fixed size of the suite (frame bands, caption buttons, item margins,
// glyphs, shadows, snapping distances, animation steps) is a size on a
// 96-DPI desktop. On another desktop it is scaled by Dpi / 96 with the one
// rule below, so that sizes that agree at 96 DPI (a band and the button in
// it) agree at every DPI, and so that at 96 DPI nothing changes at all.
#pragma once
#include <cstdint>
#include <limits>

#include "classlib/Types.h"

inline constexpr int32_t QvDesignDpi = 96;

// A window whose DPI cannot be read (no window yet, an old system) is laid
// out at the design DPI.
constexpr int32_t QvUsableDpi(int32_t Dpi) noexcept { return Dpi > 0 ? Dpi : QvDesignDpi; }

// Pixels × To / From, rounded to the nearest pixel with halves away from
// zero (as the platform's MulDiv rounds), so a size and its negative scale
// alike. Results beyond the 32-bit range are clamped: a size that large is
// already meaningless, and wrapping would make it negative.
constexpr int32_t QvRescaleDpi(int32_t Pixels, int32_t FromDpi, int32_t ToDpi) noexcept {
  const int64_t From = QvUsableDpi(FromDpi), To = QvUsableDpi(ToDpi);
  if (From == To) return Pixels;
  const int64_t Product = static_cast<int64_t>(Pixels) * To;
  const int64_t Half = From / 2;
  const int64_t Scaled = Product >= 0 ? (Product + Half) / From : -((-Product + Half) / From);
  if (Scaled > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (Scaled < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(Scaled);
}

// A size designed for the 96-DPI desktop, at Dpi.
constexpr int32_t QvScaleToDpi(int32_t Pixels, int32_t Dpi) noexcept { return QvRescaleDpi(Pixels, QvDesignDpi, Dpi); }

constexpr TSize QvScaleToDpi(TSize Size, int32_t Dpi) noexcept {
  return TSize{QvScaleToDpi(Size.cx, Dpi), QvScaleToDpi(Size.cy, Dpi)};
}

constexpr TPoint QvScaleToDpi(TPoint P, int32_t Dpi) noexcept {
  return TPoint{QvScaleToDpi(P.X, Dpi), QvScaleToDpi(P.Y, Dpi)};
}
