// BlendPixel sixteen pixels at a time with AVX-512BW: the AVX2 scheme
// (rounding high multiplies by alpha × 128) on 512-bit registers, with mask
// registers choosing Src or Dst for the pixels of alpha 255 and 0.
#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include "graphics/QvBlendKernels.h"

#pragma GCC target("avx512f,avx512bw")

namespace {

// For alpha 200 the shuffle gives 200 × 256 = 51200, and the shift halves it to 25600 = 200 × 128.
inline __m512i ScaledAlpha(__m512i Pixels, __m512i Pick) {
  return _mm512_srli_epi16(_mm512_shuffle_epi8(Pixels, Pick), 1);
}

// Computes (x × a + 128) shr 8 with plain, unscaled alpha. The largest sum, 255 × 255 + 128 =
// 65153, fits 16 bits only as unsigned, so the shift must be the logical one.
inline __m512i Term(__m512i Channels, __m512i Factor) {
  return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(Channels, Factor), _mm512_set1_epi16(0x80)), 8);
}

void Blend(const TQvPixel* Src, const TQvPixel* Dst, TQvPixel* Out, size_t Count) {
  const __m512i AlphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i Zero = _mm512_setzero_si512();
  // Subtracting a scaled alpha from this gives (255 - a) × 128, the factor for Dst in the same
  // scale.
  const __m512i Full = _mm512_set1_epi16(255 * 128);
  // As in the AVX2 kernel: alpha into the upper byte of each 16-bit lane, per 128-bit lane.
  const __m512i PickLow = _mm512_set4_epi32(0x07FF07FF, 0x07FF07FF, 0x03FF03FF, 0x03FF03FF);
  // The intrinsic takes its highest element first, so the words for pixel 2 stand last and those
  // for pixel 3 first.
  const __m512i PickHigh = _mm512_set4_epi32(0x0FFF0FFF, 0x0FFF0FFF, 0x0BFF0BFF, 0x0BFF0BFF);
  size_t I = 0;
  for (; I + 16 <= Count; I += 16) {
    const __m512i S = _mm512_loadu_si512(Src + I);
    const __m512i SA = _mm512_and_si512(S, AlphaMask);
    const __mmask16 Opaque = _mm512_cmpeq_epi32_mask(SA, AlphaMask);
    const __mmask16 Clear = _mm512_cmpeq_epi32_mask(SA, Zero);
    // Sixteen opaque pixels are copied without reading Dst at all.
    if (Opaque == 0xFFFF) {
      _mm512_storeu_si512(Out + I, S);
      continue;
    }
    if (Clear == 0xFFFF) {
      // When drawing in place, the clear pixels already hold the right result and the store is
      // skipped.
      if (Out != Dst) _mm512_storeu_si512(Out + I, _mm512_loadu_si512(Dst + I));
      continue;
    }
    const __m512i D = _mm512_loadu_si512(Dst + I);
    const __m512i SL = _mm512_unpacklo_epi8(S, Zero), SH = _mm512_unpackhi_epi8(S, Zero);
    const __m512i DL = _mm512_unpacklo_epi8(D, Zero), DH = _mm512_unpackhi_epi8(D, Zero);
    const __m512i AL = ScaledAlpha(S, PickLow), AH = ScaledAlpha(S, PickHigh);
    // Src 200 over Dst 100 at alpha 64: 200 × 64 gives 50 and 100 × 191 gives 75 after rounding,
    // so the channel becomes 125. The alpha channel goes through the same sum.
    const __m512i RL =
        _mm512_add_epi16(_mm512_mulhrs_epi16(SL, AL), _mm512_mulhrs_epi16(DL, _mm512_sub_epi16(Full, AL)));
    const __m512i RH =
        _mm512_add_epi16(_mm512_mulhrs_epi16(SH, AH), _mm512_mulhrs_epi16(DH, _mm512_sub_epi16(Full, AH)));
    __m512i R = _mm512_packus_epi16(RL, RH);
    // The formula alone is not exact at the ends: 255 at alpha 255 gives 65153 shr 8 = 254. Opaque
    // pixels therefore take Src unchanged, and clear ones take Dst.
    R = _mm512_mask_blend_epi32(Opaque, R, S);
    R = _mm512_mask_blend_epi32(Clear, R, D);
    _mm512_storeu_si512(Out + I, R);
  }
  // The scalar version finishes the last 0 to 15 pixels. With Count 20, one block is done here and
  // 4 pixels are left.
  qv_blend_detail::ScalarBlend(Src + I, Dst + I, Out + I, Count - I);
}

void Tint(TQvPixel Src, TQvPixel* Dst, size_t Count) {
  const uint32_t A = Src >> 24;
  if (A == 0) return;
  if (A == 255) {
    for (size_t I = 0; I < Count; ++I) Dst[I] = Src;
    return;
  }
  const __m512i Zero = _mm512_setzero_si512();
  const __m512i S = _mm512_set1_epi32(static_cast<int>(Src));
  // Every source pixel is the same, so this term is computed once and serves both the low and the
  // high half of each block.
  const __m512i SrcTerm = Term(_mm512_unpacklo_epi8(S, Zero), _mm512_set1_epi16(static_cast<short>(A)));
  const __m512i IA = _mm512_set1_epi16(static_cast<short>(255 - A));
  size_t I = 0;
  for (; I + 16 <= Count; I += 16) {
    const __m512i D = _mm512_loadu_si512(Dst + I);
    const __m512i RL = _mm512_add_epi16(SrcTerm, Term(_mm512_unpacklo_epi8(D, Zero), IA));
    const __m512i RH = _mm512_add_epi16(SrcTerm, Term(_mm512_unpackhi_epi8(D, Zero), IA));
    // The two terms add up to at most 255, so the saturating pack only narrows the lanes and puts
    // the pixels back in order.
    _mm512_storeu_si512(Dst + I, _mm512_packus_epi16(RL, RH));
  }
  qv_blend_detail::ScalarTint(Src, Dst + I, Count - I);
}

void Store(TQvPixel Pixel, TQvPixel* Dst, size_t Count) {
  const __m512i V = _mm512_set1_epi32(static_cast<int>(Pixel));
  size_t I = 0;
  for (; I + 16 <= Count; I += 16) _mm512_storeu_si512(Dst + I, V);
  qv_blend_detail::ScalarStore(Pixel, Dst + I, Count - I);
}

void SetAlpha(uint8_t Alpha, TQvPixel* Dst, size_t Count) {
  const __m512i Colour = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i High = _mm512_set1_epi32(static_cast<int>(static_cast<uint32_t>(Alpha) << 24));
  size_t I = 0;
  for (; I + 16 <= Count; I += 16) {
    const __m512i P = _mm512_loadu_si512(Dst + I);
    // Alpha 0x80 turns 0x12345678 into 0x80345678: the old alpha is masked off before the new one
    // is merged in.
    _mm512_storeu_si512(Dst + I, _mm512_or_si512(_mm512_and_si512(P, Colour), High));
  }
  qv_blend_detail::ScalarSetAlpha(Alpha, Dst + I, Count - I);
}

void KeyOut(TQvPixel Key, TQvPixel* Dst, size_t Count) {
  const __m512i Colour = _mm512_set1_epi32(0x00FFFFFF);
  // The key's own alpha is dropped, and so is each pixel's in the comparison, so a match depends
  // on colour alone.
  const __m512i Wanted = _mm512_set1_epi32(static_cast<int>(Key & 0x00FFFFFFu));
  size_t I = 0;
  for (; I + 16 <= Count; I += 16) {
    const __m512i P = _mm512_loadu_si512(Dst + I);
    const __mmask16 Match = _mm512_cmpeq_epi32_mask(_mm512_and_si512(P, Colour), Wanted);
    // Matching pixels lose their alpha but keep their colour; the others pass through unchanged.
    _mm512_storeu_si512(Dst + I, _mm512_mask_and_epi32(P, Match, P, Colour));
  }
  qv_blend_detail::ScalarKeyOut(Key, Dst + I, Count - I);
}

}  // namespace

// The functions above have internal linkage, so other files reach them only through this table.
const TQvBlendKernels qv_blend_detail::Avx512Kernels{
    TQvSimdLevel::AVX512, "avx512bw", &Blend, &Tint, &Store, &SetAlpha, &KeyOut};
#endif
