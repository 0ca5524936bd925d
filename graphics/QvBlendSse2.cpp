// BlendPixel four pixels at a time with SSE2. Each channel is widened to a
// 16-bit lane, so the products s × a and d × (255 − a) and the rounding term
// fit one lane exactly as in the scalar rule; the pixels with alpha 0 or 255
// are then replaced by Dst or Src, which the formula alone would miss by one.
#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>

#include "graphics/QvBlendKernels.h"

#pragma GCC target("sse2")

namespace {

// Each half of Wide is one pixel in four lanes with alpha in the last, which 0xFF copies to all
// four; each shuffle reaches only its own half.
inline __m128i BroadcastAlpha(__m128i Wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(Wide, 0xFF), 0xFF); }

// Adding 0x80 rounds the division by 256 to nearest. The largest sum, 255 × 255 + 128 = 65153,
// fits 16 bits only as an unsigned number, so the shift must be the logical one.
inline __m128i Term(__m128i Channels, __m128i Factor) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(Channels, Factor), _mm_set1_epi16(0x80)), 8);
}

// Works bit by bit, so Mask must be all ones or all zeros across a pixel, as Blend's 32-bit
// comparisons make it.
inline __m128i Select(__m128i Mask, __m128i IfSet, __m128i Otherwise) {
  return _mm_or_si128(_mm_and_si128(Mask, IfSet), _mm_andnot_si128(Mask, Otherwise));
}

// Alpha goes through the same sum as the colours: 128 over 255 gives 64 + 127 = 191.
inline __m128i BlendMixed(__m128i S, __m128i D, __m128i Opaque, __m128i Clear) {
  const __m128i Zero = _mm_setzero_si128();
  const __m128i Max = _mm_set1_epi16(0xFF);
  const __m128i SL = _mm_unpacklo_epi8(S, Zero), SH = _mm_unpackhi_epi8(S, Zero);
  const __m128i DL = _mm_unpacklo_epi8(D, Zero), DH = _mm_unpackhi_epi8(D, Zero);
  const __m128i AL = BroadcastAlpha(SL), AH = BroadcastAlpha(SH);
  // For a byte a, xor with 255 is 255 − a. The two products together stay within 255 × 255, so the
  // terms add up to at most 255 and the pack below never saturates.
  const __m128i RL = _mm_add_epi16(Term(SL, AL), Term(DL, _mm_xor_si128(AL, Max)));
  const __m128i RH = _mm_add_epi16(Term(SH, AH), Term(DH, _mm_xor_si128(AH, Max)));
  __m128i R = _mm_packus_epi16(RL, RH);
  R = Select(Opaque, S, R);
  return Select(Clear, D, R);
}

void Blend(const TQvPixel* Src, const TQvPixel* Dst, TQvPixel* Out, size_t Count) {
  const __m128i AlphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i Zero = _mm_setzero_si128();
  size_t I = 0;
  // Count − 4 would wrap around for a row of fewer than four pixels; I + 4 does not.
  for (; I + 4 <= Count; I += 4) {
    const __m128i S = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + I));
    const __m128i SA = _mm_and_si128(S, AlphaMask);
    const __m128i Opaque = _mm_cmpeq_epi32(SA, AlphaMask);
    const __m128i Clear = _mm_cmpeq_epi32(SA, Zero);
    // Runs of opaque or fully transparent pixels are common (frames, shadows,
    // keyed-out shapes); they need no arithmetic.
    if (_mm_movemask_epi8(Opaque) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + I), S);
      continue;
    }
    if (_mm_movemask_epi8(Clear) == 0xFFFF) {
      // Written in place over Dst, these pixels already hold the result; another Out, Src
      // included, still needs the copy.
      if (Out != Dst)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + I),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + I)));
      continue;
    }
    const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + I));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + I), BlendMixed(S, D, Opaque, Clear));
  }
  // Zero to three pixels remain, too few for a whole vector.
  qv_blend_detail::ScalarBlend(Src + I, Dst + I, Out + I, Count - I);
}

void Tint(TQvPixel Src, TQvPixel* Dst, size_t Count) {
  const uint32_t A = Src >> 24;
  // The loop below has no Select, so alpha 0 and 255, where the formula falls short, must leave
  // before it.
  if (A == 0) return;
  if (A == 255) {
    for (size_t I = 0; I < Count; ++I) Dst[I] = Src;
    return;
  }
  const __m128i Zero = _mm_setzero_si128();
  const __m128i S = _mm_set1_epi32(static_cast<int>(Src));
  // The four pixels of S are alike, so one widened half serves both halves of D.
  const __m128i SW = _mm_unpacklo_epi8(S, Zero);
  const __m128i SrcTerm = Term(SW, _mm_set1_epi16(static_cast<short>(A)));
  const __m128i IA = _mm_set1_epi16(static_cast<short>(255 - A));
  size_t I = 0;
  for (; I + 4 <= Count; I += 4) {
    const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + I));
    const __m128i RL = _mm_add_epi16(SrcTerm, Term(_mm_unpacklo_epi8(D, Zero), IA));
    const __m128i RH = _mm_add_epi16(SrcTerm, Term(_mm_unpackhi_epi8(D, Zero), IA));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + I), _mm_packus_epi16(RL, RH));
  }
  qv_blend_detail::ScalarTint(Src, Dst + I, Count - I);
}

void Store(TQvPixel Pixel, TQvPixel* Dst, size_t Count) {
  const __m128i V = _mm_set1_epi32(static_cast<int>(Pixel));
  size_t I = 0;
  for (; I + 4 <= Count; I += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + I), V);
  qv_blend_detail::ScalarStore(Pixel, Dst + I, Count - I);
}

void SetAlpha(uint8_t Alpha, TQvPixel* Dst, size_t Count) {
  const __m128i Colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i High = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(Alpha) << 24));
  size_t I = 0;
  for (; I + 4 <= Count; I += 4) {
    const __m128i P = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + I));
    // The or can only set bits, so the old alpha is cleared first.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + I), _mm_or_si128(_mm_and_si128(P, Colour), High));
  }
  qv_blend_detail::ScalarSetAlpha(Alpha, Dst + I, Count - I);
}

void KeyOut(TQvPixel Key, TQvPixel* Dst, size_t Count) {
  const __m128i Colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i Wanted = _mm_set1_epi32(static_cast<int>(Key & 0x00FFFFFFu));
  const __m128i Alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  size_t I = 0;
  for (; I + 4 <= Count; I += 4) {
    const __m128i P = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + I));
    const __m128i Match = _mm_cmpeq_epi32(_mm_and_si128(P, Colour), Wanted);
    // Only the alpha bits of matching pixels are cleared: with Key 0xFFFF00FF, 0x80FF00FF becomes
    // 0x00FF00FF and 0x80FF00FE stays.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + I), _mm_andnot_si128(_mm_and_si128(Match, Alpha), P));
  }
  qv_blend_detail::ScalarKeyOut(Key, Dst + I, Count - I);
}

}  // namespace

// Tint, Store and KeyOut share one signature, so the compiler would accept them swapped: the order
// here has to follow the fields of TQvBlendKernels.
const TQvBlendKernels qv_blend_detail::Sse2Kernels{TQvSimdLevel::SSE2, "sse2", &Blend, &Tint, &Store,
                                                   &SetAlpha,          &KeyOut};
#endif
