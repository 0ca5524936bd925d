// BlendPixel eight pixels at a time with AVX2: the SSE2 scheme on 256-bit
// registers. Unpacking and packing both work within each 128-bit half, so
// the pixels come back in their own places. Each rounded term
// (x × a + 128) shr 8 is one rounding high multiply: with the factor scaled
// to a × 128 (at most 32640, so still positive as a signed lane),
// (x × a × 128 + 2^14) shr 15 is exactly the same quotient.
#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include "graphics/QvBlendKernels.h"

#pragma GCC target("avx2")

namespace {

// Alpha times 128 in every 16-bit lane of the pixels that unpacking the low
// (or high) half of each 128-bit lane widens: the alpha byte moved into the
// upper byte of its lane gives alpha × 256, halved.
inline __m256i ScaledAlpha(__m256i Pixels, __m256i Pick) {
  return _mm256_srli_epi16(_mm256_shuffle_epi8(Pixels, Pick), 1);
}

inline __m256i Term(__m256i Channels, __m256i Factor) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(Channels, Factor), _mm256_set1_epi16(0x80)), 8);
}

void Blend(const TQvPixel* Src, const TQvPixel* Dst, TQvPixel* Out, size_t Count) {
  const __m256i AlphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i Zero = _mm256_setzero_si256();
  const __m256i Full = _mm256_set1_epi16(255 * 128);
  // Byte 3 (alpha) of pixels 0 and 1, or 2 and 3, of each 128-bit lane into
  // the upper byte of each 16-bit channel lane; the lower byte zeroed.
  const __m256i PickLow = _mm256_setr_epi8(-1, 3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                           -1, 3, -1, 7, -1, 7, -1, 7, -1, 7);
  const __m256i PickHigh = _mm256_setr_epi8(-1, 11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                            11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15);
  size_t I = 0;
  for (; I + 8 <= Count; I += 8) {
    const __m256i S = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + I));
    const __m256i SA = _mm256_and_si256(S, AlphaMask);
    const __m256i Opaque = _mm256_cmpeq_epi32(SA, AlphaMask);
    const __m256i Clear = _mm256_cmpeq_epi32(SA, Zero);
    if (_mm256_movemask_epi8(Opaque) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + I), S);
      continue;
    }
    if (_mm256_movemask_epi8(Clear) == -1) {
      if (Out != Dst)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + I),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + I)));
      continue;
    }
    const __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + I));
    const __m256i SL = _mm256_unpacklo_epi8(S, Zero), SH = _mm256_unpackhi_epi8(S, Zero);
    const __m256i DL = _mm256_unpacklo_epi8(D, Zero), DH = _mm256_unpackhi_epi8(D, Zero);
    const __m256i AL = ScaledAlpha(S, PickLow), AH = ScaledAlpha(S, PickHigh);
    const __m256i RL =
        _mm256_add_epi16(_mm256_mulhrs_epi16(SL, AL), _mm256_mulhrs_epi16(DL, _mm256_sub_epi16(Full, AL)));
    const __m256i RH =
        _mm256_add_epi16(_mm256_mulhrs_epi16(SH, AH), _mm256_mulhrs_epi16(DH, _mm256_sub_epi16(Full, AH)));
    __m256i R = _mm256_packus_epi16(RL, RH);
    R = _mm256_blendv_epi8(R, S, Opaque);
    R = _mm256_blendv_epi8(R, D, Clear);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + I), R);
  }
  qv_blend_detail::ScalarBlend(Src + I, Dst + I, Out + I, Count - I);
}

void Tint(TQvPixel Src, TQvPixel* Dst, size_t Count) {
  const uint32_t A = Src >> 24;
  if (A == 0) return;
  if (A == 255) {
    for (size_t I = 0; I < Count; ++I) Dst[I] = Src;
    return;
  }
  const __m256i Zero = _mm256_setzero_si256();
  const __m256i S = _mm256_set1_epi32(static_cast<int>(Src));
  const __m256i SrcTerm = Term(_mm256_unpacklo_epi8(S, Zero), _mm256_set1_epi16(static_cast<short>(A)));
  const __m256i IA = _mm256_set1_epi16(static_cast<short>(255 - A));
  size_t I = 0;
  for (; I + 8 <= Count; I += 8) {
    const __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + I));
    const __m256i RL = _mm256_add_epi16(SrcTerm, Term(_mm256_unpacklo_epi8(D, Zero), IA));
    const __m256i RH = _mm256_add_epi16(SrcTerm, Term(_mm256_unpackhi_epi8(D, Zero), IA));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + I), _mm256_packus_epi16(RL, RH));
  }
  qv_blend_detail::ScalarTint(Src, Dst + I, Count - I);
}

void Store(TQvPixel Pixel, TQvPixel* Dst, size_t Count) {
  const __m256i V = _mm256_set1_epi32(static_cast<int>(Pixel));
  size_t I = 0;
  for (; I + 8 <= Count; I += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + I), V);
  qv_blend_detail::ScalarStore(Pixel, Dst + I, Count - I);
}

void SetAlpha(uint8_t Alpha, TQvPixel* Dst, size_t Count) {
  const __m256i Colour = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i High = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(Alpha) << 24));
  size_t I = 0;
  for (; I + 8 <= Count; I += 8) {
    const __m256i P = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + I));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + I), _mm256_or_si256(_mm256_and_si256(P, Colour), High));
  }
  qv_blend_detail::ScalarSetAlpha(Alpha, Dst + I, Count - I);
}

void KeyOut(TQvPixel Key, TQvPixel* Dst, size_t Count) {
  const __m256i Colour = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i Wanted = _mm256_set1_epi32(static_cast<int>(Key & 0x00FFFFFFu));
  const __m256i Alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  size_t I = 0;
  for (; I + 8 <= Count; I += 8) {
    const __m256i P = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + I));
    const __m256i Match = _mm256_cmpeq_epi32(_mm256_and_si256(P, Colour), Wanted);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + I), _mm256_andnot_si256(_mm256_and_si256(Match, Alpha), P));
  }
  qv_blend_detail::ScalarKeyOut(Key, Dst + I, Count - I);
}

}  // namespace

const TQvBlendKernels qv_blend_detail::Avx2Kernels{TQvSimdLevel::AVX2, "avx2", &Blend, &Tint, &Store,
                                                   &SetAlpha,          &KeyOut};
#endif
