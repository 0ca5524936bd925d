// The row loops that composite, fill and re-alpha pixels, in one scalar
// version and in vector versions for the x86 instruction sets (SSE2, AVX2,
// AVX-512BW). Every version produces exactly the scalar result (BlendPixel's
// for compositing) for every input; the fastest
// one the processor supports is chosen once at start-up, and tests and
// benchmarks may pick another to compare them. The drawing operations call
// these per row, never per pixel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/QvPixel.h"

enum class TQvSimdLevel : uint8_t { Scalar, SSE2, AVX2, AVX512 };

struct TQvBlendKernels {
  TQvSimdLevel Level;
  const char* Name;
  // Out[i] := BlendPixel(Src[i], Dst[i]). Out may be Src or Dst itself, but
  // must not overlap either otherwise.
  void (*Blend)(const TQvPixel* Src, const TQvPixel* Dst, TQvPixel* Out, size_t Count);
  // Dst[i] := BlendPixel(Src, Dst[i]) for one constant Src.
  void (*Tint)(TQvPixel Src, TQvPixel* Dst, size_t Count);
  // Dst[i] := Pixel.
  void (*Store)(TQvPixel Pixel, TQvPixel* Dst, size_t Count);
  // The alpha byte of Dst[i] := Alpha.
  void (*SetAlpha)(uint8_t Alpha, TQvPixel* Dst, size_t Count);
  // The alpha byte of Dst[i] := 0 where its red, green and blue equal Key's.
  void (*KeyOut)(TQvPixel Key, TQvPixel* Dst, size_t Count);
};

// The kernels of a level, or null when this build or this processor lacks it.
const TQvBlendKernels* BlendKernelsFor(TQvSimdLevel Level);
// Every level usable here, scalar first.
std::vector<const TQvBlendKernels*> AvailableBlendKernels();
// The kernels the drawing operations use: the widest available unless
// SetActiveSimdLevel chose another.
const TQvBlendKernels& ActiveBlendKernels();
// Chooses the kernels of Level, or of the widest available level below it.
void SetActiveSimdLevel(TQvSimdLevel Level);

namespace qv_blend_detail {
// The vector versions, defined only where the compiler targets x86.
extern const TQvBlendKernels Sse2Kernels;
extern const TQvBlendKernels Avx2Kernels;
extern const TQvBlendKernels Avx512Kernels;

inline void ScalarBlend(const TQvPixel* Src, const TQvPixel* Dst, TQvPixel* Out, size_t Count) {
  for (size_t I = 0; I < Count; ++I) Out[I] = BlendPixel(Src[I], Dst[I]);
}
inline void ScalarTint(TQvPixel Src, TQvPixel* Dst, size_t Count) {
  for (size_t I = 0; I < Count; ++I) Dst[I] = BlendPixel(Src, Dst[I]);
}
inline void ScalarStore(TQvPixel Pixel, TQvPixel* Dst, size_t Count) {
  for (size_t I = 0; I < Count; ++I) Dst[I] = Pixel;
}
inline void ScalarSetAlpha(uint8_t Alpha, TQvPixel* Dst, size_t Count) {
  const uint32_t High = static_cast<uint32_t>(Alpha) << 24;
  for (size_t I = 0; I < Count; ++I) Dst[I] = (Dst[I] & 0x00FFFFFFu) | High;
}
inline void ScalarKeyOut(TQvPixel Key, TQvPixel* Dst, size_t Count) {
  const uint32_t Colour = Key & 0x00FFFFFFu;
  for (size_t I = 0; I < Count; ++I)
    if ((Dst[I] & 0x00FFFFFFu) == Colour) Dst[I] &= 0x00FFFFFFu;
}
}  // namespace qv_blend_detail
