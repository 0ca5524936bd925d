#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/QvBlendKernels.h"
#include "graphics/QvLowLevel.h"

namespace {

// Restores the start-up choice of kernels when a test that forces one ends.
struct TActiveLevelScope {
  TQvSimdLevel Saved = ActiveBlendKernels().Level;
  ~TActiveLevelScope() { SetActiveSimdLevel(Saved); }
};

TEST(BlendKernels, ScalarIsAlwaysAvailableAndTheWidestIsActive) {
  const auto All = AvailableBlendKernels();
  ASSERT_FALSE(All.empty());
  EXPECT_EQ(All.front()->Level, TQvSimdLevel::Scalar);
  EXPECT_EQ(ActiveBlendKernels().Level, All.back()->Level);
#if defined(__x86_64__)
  EXPECT_NE(BlendKernelsFor(TQvSimdLevel::SSE2), nullptr);  // part of the 64-bit baseline
#endif
}

// Every (source channel, destination channel, alpha) triple, in every lane of
// a vector: pixel I of row (A, S) holds source value S + I, destination value
// I and alpha A + I (all modulo 256), so the 65536 rows cover each triple
// exactly once per channel, with every alpha class spread over the lanes.
TEST(BlendKernels, EveryVectorPathMatchesBlendPixelExhaustively) {
  std::vector<TQvPixel> Src(256), Dst(256), Out(256), Tinted(256);
  for (const TQvBlendKernels* K : AvailableBlendKernels()) {
    SCOPED_TRACE(K->Name);
    for (uint32_t A = 0; A < 256; ++A)
      for (uint32_t S = 0; S < 256; ++S) {
        for (uint32_t I = 0; I < 256; ++I) {
          const uint32_t C = (S + I) & 0xFF, Alpha = (A + I) & 0xFF;
          Src[I] = (Alpha << 24) | ((255 - C) << 16) | ((C ^ 0x55) << 8) | C;
          Dst[I] = (I << 24) | ((I ^ 0xAA) << 16) | ((255 - I) << 8) | I;
        }
        K->Blend(Src.data(), Dst.data(), Out.data(), 256);
        for (uint32_t I = 0; I < 256; ++I)
          if (Out[I] != BlendPixel(Src[I], Dst[I]))
            FAIL() << std::hex << Src[I] << " over " << Dst[I] << " gave " << Out[I] << " instead of "
                   << BlendPixel(Src[I], Dst[I]);
        // One constant source over the whole row: alpha A, every colour channel S.
        const TQvPixel Constant = (A << 24) | (S << 16) | ((S ^ 0x33) << 8) | (255 - S);
        Tinted = Dst;
        K->Tint(Constant, Tinted.data(), 256);
        for (uint32_t I = 0; I < 256; ++I)
          if (Tinted[I] != BlendPixel(Constant, Dst[I]))
            FAIL() << std::hex << "tint " << Constant << " over " << Dst[I] << " gave " << Tinted[I];
      }
  }
}

// Random pixels whose alphas come from the classes the fast paths and the
// exact ends treat differently, mixed per pixel and in runs, at lengths that
// leave every possible tail.
std::vector<TQvPixel> RandomPixels(std::mt19937& Rng, size_t Count) {
  static const uint32_t Classes[] = {0, 1, 128, 254, 255};
  std::vector<TQvPixel> Result(Count);
  size_t I = 0;
  while (I < Count) {
    const uint32_t Alpha = Classes[Rng() % 5];
    const size_t Run = (Rng() % 3 == 0) ? 1 + Rng() % 40 : 1;
    for (size_t J = 0; J < Run && I < Count; ++J, ++I) {
      const uint32_t A = (Rng() % 4 == 0) ? Classes[Rng() % 5] : Alpha;
      Result[I] = (A << 24) | (Rng() & 0xFFFFFF);
    }
  }
  return Result;
}

TEST(BlendKernels, RandomRowsAgreeWithScalarIncludingAliasedOutput) {
  std::mt19937 Rng(2024);
  for (int Round = 0; Round < 300; ++Round) {
    const size_t N = Rng() % 67;
    const auto Src = RandomPixels(Rng, N), Dst = RandomPixels(Rng, N);
    std::vector<TQvPixel> Expected(N);
    for (size_t I = 0; I < N; ++I) Expected[I] = BlendPixel(Src[I], Dst[I]);
    for (const TQvBlendKernels* K : AvailableBlendKernels()) {
      SCOPED_TRACE(K->Name);
      auto IntoDst = Dst;
      K->Blend(Src.data(), IntoDst.data(), IntoDst.data(), N);
      ASSERT_EQ(IntoDst, Expected);
      auto IntoSrc = Src;
      K->Blend(IntoSrc.data(), Dst.data(), IntoSrc.data(), N);
      ASSERT_EQ(IntoSrc, Expected);
      std::vector<TQvPixel> Separate(N);
      K->Blend(Src.data(), Dst.data(), Separate.data(), N);
      ASSERT_EQ(Separate, Expected);
    }
  }
}

TEST(BlendKernels, StoreSetAlphaAndKeyOutAgreeWithScalar) {
  std::mt19937 Rng(99);
  for (int Round = 0; Round < 300; ++Round) {
    const size_t N = Rng() % 67;
    auto Pixels = RandomPixels(Rng, N);
    // Some pixels carry the key colour with assorted alphas.
    const TQvPixel Key = (Rng() & 0xFF000000u) | 0x00FF00FF;
    for (size_t I = 0; I < N; I += 1 + Rng() % 3) Pixels[I] = (Rng() & 0xFF000000u) | 0x00FF00FF;
    const TQvPixel Pixel = Rng();
    const uint8_t Alpha = static_cast<uint8_t>(Rng());
    std::vector<TQvPixel> Stored(N, Pixel), Realpha = Pixels, Keyed = Pixels;
    for (TQvPixel& P : Realpha) P = (P & 0x00FFFFFFu) | (static_cast<uint32_t>(Alpha) << 24);
    for (TQvPixel& P : Keyed)
      if ((P & 0x00FFFFFFu) == 0x00FF00FFu) P &= 0x00FFFFFFu;
    for (const TQvBlendKernels* K : AvailableBlendKernels()) {
      SCOPED_TRACE(K->Name);
      std::vector<TQvPixel> Out(N, 0);
      K->Store(Pixel, Out.data(), N);
      ASSERT_EQ(Out, Stored);
      Out = Pixels;
      K->SetAlpha(Alpha, Out.data(), N);
      ASSERT_EQ(Out, Realpha);
      Out = Pixels;
      K->KeyOut(Key, Out.data(), N);
      ASSERT_EQ(Out, Keyed);
    }
  }
}

// The whole operations, each kernel level against the scalar one, on random
// surfaces and rectangles that reach past the edges.
TEST(BlendKernels, OperationsAgreeAcrossLevels) {
  TActiveLevelScope Restore;
  std::mt19937 Rng(77);
  for (int Round = 0; Round < 60; ++Round) {
    const int W1 = 1 + Rng() % 70, H1 = 1 + Rng() % 20, W2 = 1 + Rng() % 70, H2 = 1 + Rng() % 20;
    const auto A = RandomPixels(Rng, static_cast<size_t>(W1) * H1), B = RandomPixels(Rng, static_cast<size_t>(W2) * H2);
    const auto Coord = [&Rng](int Limit) { return static_cast<int>(Rng() % (Limit + 20)) - 10; };
    const TRect R = Rect(Coord(W1), Coord(H1), Coord(W1), Coord(H1));
    const int X = Coord(W2), Y = Coord(H2);
    const TQvPixel Tint = RandomPixels(Rng, 1)[0];
    std::vector<std::vector<TQvPixel>> Results;
    for (const TQvBlendKernels* K : AvailableBlendKernels()) {
      SetActiveSimdLevel(K->Level);
      auto SA = A, SB = B;
      const TQvSurface SurfA{SA.data(), W1, H1}, SurfB{SB.data(), W2, H2};
      QvLowLevel::BlendRect(SurfA, SurfB, X, Y, R);
      QvLowLevel::DrawBehind(SurfA, SurfB, X, Y, R);
      QvLowLevel::FillRect(SurfA, R, Tint, true);
      QvLowLevel::BevelRect(SurfB, R, Tint, ~Tint);
      QvLowLevel::FillGradient(SurfB, R, Tint, ~Tint, (Round & 1) != 0, true);
      QvLowLevel::SetAlphaRect(SurfA, static_cast<uint8_t>(Round), R);
      QvLowLevel::FillRect(SurfB, R, Tint, false);
      QvLowLevel::MakeTransparent(SurfA, A[0]);
      SA.insert(SA.end(), SB.begin(), SB.end());
      Results.push_back(SA);
    }
    for (size_t I = 1; I < Results.size(); ++I) ASSERT_EQ(Results[I], Results[0]) << "level " << I;
  }
}

}  // namespace
