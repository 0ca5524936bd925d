// The suite's pixel value and the arithmetic every drawing operation shares:
// building a pixel from channels with clamping, per-channel lightening and
// darkening, the compositing rule that lays a translucent pixel over another,
// and the fixed colours of the Glaze palette. A pixel is $AARRGGBB with
// straight (not premultiplied) alpha, so in little-endian memory its bytes are
// blue, green, red, alpha: exactly one pixel of a top-down 32-bit DIB.
#pragma once
#include <cstdint>

#include "classlib/Color.h"

using TQvPixel = uint32_t;

inline constexpr TQvPixel WhitePixel = 0xFFFFFFFF;
inline constexpr TQvPixel GlazeFacePixel = 0xFFEDEDEE;
inline constexpr TQvPixel GlazeFramePixel = 0xFF003399;
inline constexpr TQvPixel GlazeBackPixel = 0xFFEBEBEE;
inline constexpr TQvPixel GlazeHotPixel = 0xFFF8C751;
inline constexpr TQvPixel GlazeSelectPixel = 0xFF64A0FF;

constexpr uint8_t PixelAlpha(TQvPixel P) { return static_cast<uint8_t>(P >> 24); }
constexpr uint8_t PixelRed(TQvPixel P) { return static_cast<uint8_t>(P >> 16); }
constexpr uint8_t PixelGreen(TQvPixel P) { return static_cast<uint8_t>(P >> 8); }
constexpr uint8_t PixelBlue(TQvPixel P) { return static_cast<uint8_t>(P); }

// R, G and B are clamped to 0 … 255; A is taken as it is.
constexpr TQvPixel MakePixel(int R, int G, int B, uint8_t A) {
  auto Clamp = [](int V) -> uint32_t { return V < 0 ? 0u : V > 255 ? 255u : static_cast<uint32_t>(V); };
  return (static_cast<uint32_t>(A) << 24) | (Clamp(R) << 16) | (Clamp(G) << 8) | Clamp(B);
}

// The class library colour of a pixel's red, green and blue; alpha is dropped.
constexpr TColor PixelToColor(TQvPixel P) { return RGBColor(PixelRed(P), PixelGreen(P), PixelBlue(P)); }

// Deltas are bytes: a caller's wider value contributes its low eight bits.
// Colours saturate; the alpha sum or difference wraps around modulo 256.
constexpr TQvPixel AddPixel(TQvPixel P, uint8_t DR, uint8_t DG, uint8_t DB, uint8_t DA) {
  return MakePixel(PixelRed(P) + DR, PixelGreen(P) + DG, PixelBlue(P) + DB, static_cast<uint8_t>(PixelAlpha(P) + DA));
}
constexpr TQvPixel SubPixel(TQvPixel P, uint8_t DR, uint8_t DG, uint8_t DB, uint8_t DA) {
  return MakePixel(PixelRed(P) - DR, PixelGreen(P) - DG, PixelBlue(P) - DB, static_cast<uint8_t>(PixelAlpha(P) - DA));
}
constexpr TQvPixel LightenPixel(TQvPixel P, uint8_t Amount) { return AddPixel(P, Amount, Amount, Amount, 0); }
constexpr TQvPixel DarkenPixel(TQvPixel P, uint8_t Amount) { return SubPixel(P, Amount, Amount, Amount, 0); }

// Src laid over Dst with Src's alpha a: each channel, alpha included, is
// ((s × a + 128) shr 8) + ((d × (255 − a) + 128) shr 8). Alpha 255 gives Src
// and alpha 0 gives Dst exactly, which the formula alone would not (it
// divides by 256). Two channels share each 32-bit multiplication: blue and
// red in one pair of 16-bit lanes, green and alpha in the other; the lanes
// cannot overflow for a ≤ 254 and the two rounded terms never sum past 255,
// so the packed sum carries into no neighbour. The vector paths in
// QvBlendKernels compute the same terms and must stay bit-identical to this.
constexpr TQvPixel BlendPixel(TQvPixel Src, TQvPixel Dst) {
  const uint32_t A = Src >> 24;
  if (A == 255) return Src;
  if (A == 0) return Dst;
  const uint32_t IA = 255 - A;
  const uint32_t SrcRB = ((Src & 0x00FF00FFu) * A + 0x00800080u) & 0xFF00FF00u;
  const uint32_t SrcGA = (((Src & 0xFF00FF00u) >> 8) * A + 0x00800080u) & 0xFF00FF00u;
  const uint32_t DstRB = ((Dst & 0x00FF00FFu) * IA + 0x00800080u) & 0xFF00FF00u;
  const uint32_t DstGA = (((Dst & 0xFF00FF00u) >> 8) * IA + 0x00800080u) & 0xFF00FF00u;
  return ((SrcRB >> 8) | SrcGA) + ((DstRB >> 8) | DstGA);
}
