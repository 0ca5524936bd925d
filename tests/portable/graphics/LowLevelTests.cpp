/*
 * Checks the QvLowLevel drawing routines pixel by pixel on small surfaces held in memory. Each
 * test builds a TTestSurface, hands its S view to a routine that writes straight into Pixels, then
 * reads the result back through operator() or counts the changed pixels with CountNot. Expected
 * mixtures come from BlendPixel, so the tests fix which pixels are blended, how often and in which
 * order, not the blend arithmetic itself. Rectangles are half-open, and many reach past the edges
 * or to the integer limits to exercise clipping.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "graphics/QvBlendKernels.h"
#include "graphics/QvLowLevel.h"

namespace {
using namespace QvLowLevel;

// A surface with its own memory, every pixel starting at Initial.
struct TTestSurface {
  // Must stay declared before S: members are initialised in declaration order, and S takes its
  // pointer from Pixels.data(). Resizing Pixels later would leave S pointing at freed memory.
  std::vector<TQvPixel> Pixels;
  TQvSurface S;
  TTestSurface(int W, int H, TQvPixel Initial = 0)
      : Pixels(static_cast<size_t>(W) * H, Initial), S{Pixels.data(), W, H} {}
  TQvPixel operator()(int X, int Y) const { return S.At(X, Y); }
  // Pixels that differ from Initial, as "x,y" strings, to compare touched areas.
  int CountNot(TQvPixel Value) const {
    // A result of 0 proves the whole surface holds Value. Called with the background colour, it
    // gives the size of the touched area, which catches stray writes that single-pixel checks
    // would miss.
    int N = 0;
    for (TQvPixel P : Pixels) N += P != Value;
    return N;
  }
};

constexpr TQvPixel Opaque = 0xFF102030;
constexpr TQvPixel Blue = 0xFF0000FF;
// Alpha 128 is neither transparent nor opaque, so a blended fill gives a different pixel from a
// plain copy.
constexpr TQvPixel HalfBlue = 0x800000FF;

TEST(LowLevel, WholeSurfaceOperations) {
  TTestSurface One(1, 1, 0x11223344);
  SetAlpha(One.S, 128);
  EXPECT_EQ(One(0, 0), 0x80223344u);

  TTestSurface T(3, 2, 0x11223344);
  SetAlpha(T.S, 128);
  for (TQvPixel P : T.Pixels) EXPECT_EQ(P, 0x80223344u);
  Fill(T.S, 0x01020304);
  for (TQvPixel P : T.Pixels) EXPECT_EQ(P, 0x01020304u);

  T.S.At(2, 1) = 0xFFFF00FF;
  T.S.At(0, 0) = 0x12FF00FF;
  // One off the key in the lowest blue bit, so it must keep its alpha: the colour match is exact.
  T.S.At(1, 0) = 0xFFFF00FE;
  MakeTransparent(T.S, 0x00FF00FF);  // key alpha is ignored
  EXPECT_EQ(T(2, 1), 0x00FF00FFu);
  EXPECT_EQ(T(0, 0), 0x00FF00FFu);
  EXPECT_EQ(T(1, 0), 0xFFFF00FEu);
  EXPECT_EQ(T(0, 1), 0x01020304u);

  // Empty surfaces are left alone.
  TQvSurface Empty{};
  Fill(Empty, 1);
  SetAlpha(Empty, 1);
  MakeTransparent(Empty, 1);
  FillRect(Empty, Rect(0, 0, 5, 5), 1, true);
}

TEST(LowLevel, SetAlphaRectClipsAndIgnoresZeroSize) {
  TTestSurface T(4, 4, 0xFF000000);
  // Clips to columns 0 and 1 of rows 2 and 3, so four pixels change and the rest keep alpha 255.
  SetAlphaRect(T.S, 7, Rect(-2, 2, 2, 9));
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) EXPECT_EQ(PixelAlpha(T(X, Y)), (X < 2 && Y >= 2) ? 7 : 255) << X << "," << Y;
  // Rows as wide as the surface are one run of memory from the first row on.
  TTestSurface Full(3, 5, 0xFF000000);
  SetAlphaRect(Full.S, 7, Rect(-1, 2, 9, 4));
  for (int Y = 0; Y < 5; ++Y)
    for (int X = 0; X < 3; ++X) EXPECT_EQ(PixelAlpha(Full(X, Y)), (Y == 2 || Y == 3) ? 7 : 255) << X << "," << Y;
  TTestSurface U(4, 4, 0xFF000000);
  SetAlphaRect(U.S, 7, Rect(1, 1, 1, 3));
  SetAlphaRect(U.S, 7, Rect(3, 1, 1, 3));  // reversed
  SetAlphaRect(U.S, 7, Rect(5, 5, 9, 9));  // outside
  EXPECT_EQ(U.CountNot(0xFF000000), 0);
}

TEST(LowLevel, FillRectCopyAndBlendClipToTheSurface) {
  TTestSurface Copy(10, 10, 0xFF00FF00);
  FillRect(Copy.S, Rect(-5, -5, 3, 2), Blue, false);
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 10; ++X) EXPECT_EQ(Copy(X, Y), (X < 3 && Y < 2) ? Blue : 0xFF00FF00u);

  TTestSurface Blended(10, 10, 0xFF00FF00);
  FillRect(Blended.S, Rect(-5, -5, 3, 2), HalfBlue, true);
  const TQvPixel Mixed = BlendPixel(HalfBlue, 0xFF00FF00);
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 10; ++X) EXPECT_EQ(Blended(X, Y), (X < 3 && Y < 2) ? Mixed : 0xFF00FF00u);

  TTestSurface Untouched(4, 4, 5);
  // Empty, reversed, just right of the surface, just above it, and two at the integer limits. In
  // the last, Right - Left wraps to 1 in 32 bits, so a width computed before the sides are
  // compared would look valid.
  for (TRect R : {Rect(2, 2, 2, 4), Rect(3, 0, 1, 4), Rect(4, 0, 8, 4), Rect(0, -3, 4, 0),
                  Rect(INT32_MIN, INT32_MIN, INT32_MIN + 1, INT32_MAX), Rect(INT32_MAX, 0, INT32_MIN, 4)})
    for (bool Blend : {false, true}) FillRect(Untouched.S, R, Opaque, Blend);
  EXPECT_EQ(Untouched.CountNot(5), 0);
  // Both extents are 2^32 - 1, beyond a signed 32-bit integer, yet the clipped area is simply the
  // whole surface.
  FillRect(Untouched.S, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Opaque, false);
  EXPECT_EQ(Untouched.CountNot(Opaque), 0);
}

TEST(LowLevel, FillCheckerIsAnchoredAtTheSurfaceCorner) {
  const TQvPixel A = 0xFFAAAAAA, B = 0xFFBBBBBB;
  TTestSurface T(4, 4, 0);
  // The colour depends on the parity of X + Y in surface coordinates: even sums get the check
  // colour B, odd sums the fill colour A. Counting from the rectangle's corner gives the same
  // answer at (1, 1), so the loop below also tries corners whose sum is odd, such as (1, 0) and
  // (2, 1).
  FillChecker(T.S, Rect(1, 1, 3, 3), A, B, false);
  EXPECT_EQ(T(1, 1), B);
  EXPECT_EQ(T(2, 2), B);
  EXPECT_EQ(T(2, 1), A);
  EXPECT_EQ(T(1, 2), A);
  EXPECT_EQ(T.CountNot(0), 4);

  // Wherever the rectangle starts, clipped or not, the check pixels are those
  // of the surface's own pattern.
  for (const TRect R : {Rect(1, 0, 5, 3), Rect(2, 1, 4, 4), Rect(-1, 1, 3, 4), Rect(1, -3, 4, 2)}) {
    SCOPED_TRACE(testing::Message() << R.Left << "," << R.Top);
    TTestSurface V(5, 4, 0);
    FillChecker(V.S, R, A, B, false);
    for (int Y = 0; Y < 4; ++Y)
      for (int X = 0; X < 5; ++X) {
        const bool Inside = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
        EXPECT_EQ(V(X, Y), !Inside ? 0u : (X + Y) % 2 == 0 ? B : A) << X << "," << Y;
      }
  }

  // With blending the fill is tinted but the check pixels are stored as they are.
  TTestSurface U(3, 2, 0xFF000000);
  FillChecker(U.S, Rect(-1, -1, 5, 5), 0x80FFFFFF, 0x40123456, true);
  const TQvPixel Tinted = BlendPixel(0x80FFFFFF, 0xFF000000);
  EXPECT_EQ(U(0, 0), 0x40123456u);
  EXPECT_EQ(U(1, 0), Tinted);
  EXPECT_EQ(U(2, 0), 0x40123456u);
  EXPECT_EQ(U(0, 1), Tinted);
  EXPECT_EQ(U(1, 1), 0x40123456u);
}

TEST(LowLevel, GradientOfTwoColumnsRoundsHalfToEven) {
  TTestSurface T(3, 1, 0x12345678);
  FillGradient(T.S, Rect(0, 0, 2, 1), 0xFF000000, 0xFFFFFFFF, false, false);
  EXPECT_EQ(T(0, 0), 0xFF000000u);
  EXPECT_EQ(T(1, 0), 0xFF808080u);  // 127.5 → 128
  EXPECT_EQ(T(2, 0), 0x12345678u);
  // From 1 to 0 over two steps: 0.5 rounds to 0, the even neighbour.
  TTestSurface D(2, 1, 0);
  FillGradient(D.S, Rect(0, 0, 2, 1), 0x01010101, 0x00000000, false, false);
  // This is what tells the rounding rules apart: half away from zero would give 1 here, while
  // 127.5 above becomes 128 under either rule.
  EXPECT_EQ(D(1, 0), 0x00000000u);
  // From 3 to 0: 2.5 → 2.
  FillGradient(D.S, Rect(0, 0, 2, 1), 0x03030303, 0x02020202, false, false);
  // Halfway from 3 to 2 is 2.5, whose even neighbour is 2.
  EXPECT_EQ(D(1, 0), 0x02020202u);
}

TEST(LowLevel, WideGradientUses255MulDivBands) {
  TTestSurface T(300, 2, 0);
  FillGradient(T.S, Rect(0, 0, 300, 2), 0xFF000000, 0xFFFF0000, false, false);
  // Integer division that rounds to nearest, with halves going up; valid as written for
  // non-negative operands only.
  auto MulDiv = [](int A, int B, int C) { return (2 * A * B + C) / (2 * C); };
  for (int K = 0; K < 255; ++K) {
    const TQvPixel Expected = MakePixel(K, 0, 0, 255);  // 255 × K / 255
    // Bands differ in width because both edges are rounded: band 2 runs from MulDiv(2, 300, 255) =
    // 2 up to MulDiv(3, 300, 255) = 4 and covers two columns, while band 1 covers only column 1.
    for (int X = MulDiv(K, 300, 255); X < MulDiv(K + 1, 300, 255); ++X) {
      ASSERT_EQ(T(X, 0), Expected) << "band " << K << " x " << X;
      ASSERT_EQ(T(X, 1), Expected);
    }
  }
  // The last band has index 254 and starts at round(298.82) = 299, so the final column gets red
  // 254.
  EXPECT_EQ(T(299, 0), MakePixel(254, 0, 0, 255));  // the end colour itself is never drawn
  EXPECT_EQ(MulDiv(1, 300, 255), 1);
  EXPECT_EQ(MulDiv(2, 300, 255), 2);
  EXPECT_EQ(MulDiv(3, 300, 255), 4);
}

// The gradient's definition computed the slow way: MulDiv band edges and
// each channel in floating point, rounded half to even.
TEST(LowLevel, GradientMatchesItsDefinitionForManyExtents) {
  std::mt19937 Rng(5);
  // The 64-bit twin of the helper in the previous test.
  auto MulDiv = [](int64_t A, int64_t B, int64_t C) { return (2 * A * B + C) / (2 * C); };
  for (int Round = 0; Round < 200; ++Round) {
    // Extents from 1 to 700 fall on both sides of the 255-band limit. Up to 255 each pixel is its
    // own band; beyond that, bands widen.
    const int E = 1 + static_cast<int>(Rng() % 700);
    const TQvPixel Start = Rng(), End = Rng();
    TTestSurface T(E, 1, 0);
    FillGradient(T.S, Rect(0, 0, E, 1), Start, End, false, false);
    const int N = std::min(255, E);
    for (int K = 0; K < N; ++K) {
      TQvPixel Expected = 0;
      for (int Shift = 0; Shift < 32; Shift += 8) {
        // S is the start value and D the difference to the end value, scaled by 255. With 255
        // bands K * D / N is then a whole number, so only the final division by 255 can produce a
        // fraction.
        const double S = (Start >> Shift) & 0xFF, D = ((End >> Shift) & 0xFF) * 255.0 - S * 255;
        // nearbyint follows the current rounding mode, which is half to even by default;
        // std::round would send halves away from zero and disagree.
        Expected |= static_cast<TQvPixel>(std::nearbyint((K * D / N + S * 255) / 255)) << Shift;
      }
      // The bands join without gaps from MulDiv(0, E, N) = 0 to MulDiv(N, E, N) = E, so every
      // pixel of the row is compared.
      for (int64_t X = MulDiv(K, E, N); X < MulDiv(K + 1, E, N); ++X)
        ASSERT_EQ(T(static_cast<int>(X), 0), Expected) << "extent " << E << " band " << K;
    }
  }
}

TEST(LowLevel, VerticalClippedBlendedGradient) {
  TTestSurface T(2, 4, 0xFF000000);
  // Clipped to rows 0 … 3: four steps from alpha 0 to alpha 255 in white.
  FillGradient(T.S, Rect(-3, -2, 1, 4), 0x00FFFFFF, 0xFFFFFFFF, true, true);
  // The steps are spread over the four visible rows, not the six of the rectangle: alpha 0, 63.75
  // → 64, 127.5 → 128 and 191.25 → 191.
  const TQvPixel Steps[] = {0x00FFFFFF, 0x40FFFFFF, 0x80FFFFFF, 0xBFFFFFFF};
  for (int Y = 0; Y < 4; ++Y) {
    EXPECT_EQ(T(0, Y), BlendPixel(Steps[Y], 0xFF000000)) << Y;
    EXPECT_EQ(T(1, Y), 0xFF000000u);
  }
}

TEST(LowLevel, HorizontalBlendedGradientTintsEachColumn) {
  TTestSurface T(5, 3, 0xFF204080);
  FillGradient(T.S, Rect(1, -1, 5, 2), 0x00FF0000, 0xFFFF0000, false, true);
  const TQvPixel Steps[] = {0x00FF0000, 0x40FF0000, 0x80FF0000, 0xBFFF0000};
  for (int Y = 0; Y < 3; ++Y) {
    EXPECT_EQ(T(0, Y), 0xFF204080u);
    // The first step falls on the rectangle's left column, 1, hence the index X - 1. Only rows 0
    // and 1 remain after clipping.
    for (int X = 1; X < 5; ++X) EXPECT_EQ(T(X, Y), Y < 2 ? BlendPixel(Steps[X - 1], 0xFF204080) : 0xFF204080u) << X;
  }
}

TEST(LowLevel, BevelRectBlendsCornersPerEdge) {
  const TQvPixel TL = 0x80FF0000, BR = 0x800000FF, Back = 0xFF00FF00;
  TTestSurface T(6, 6, Back);
  BevelRect(T.S, Rect(1, 1, 5, 5), TL, BR);
  // Half-transparent colours make a second pass over the same pixel visible; opaque ones would
  // hide it.
  const TQvPixel Once = BlendPixel(TL, Back), Twice = BlendPixel(TL, Once), Dark = BlendPixel(BR, Back);
  // The top and left edges both include the corner (1, 1), which therefore takes TL twice. They
  // stop short of the right column and bottom row, where each pixel takes BR exactly once, the
  // shared corner (4, 4) included.
  const char* Map[] = {
      "......", ".2113.", ".1..3.", ".1..3.", ".3333.", "......",
  };
  for (int Y = 0; Y < 6; ++Y)
    for (int X = 0; X < 6; ++X) {
      const char C = Map[Y][X];
      const TQvPixel Expected = C == '2' ? Twice : C == '1' ? Once : C == '3' ? Dark : Back;
      EXPECT_EQ(T(X, Y), Expected) << X << "," << Y;
    }
}

TEST(LowLevel, BevelRectOnePixelWideAndClipped) {
  const TQvPixel TL = 0x80FF0000, BR = 0x800000FF, Back = 0xFF00FF00;
  TTestSurface T(3, 3, Back);
  BevelRect(T.S, Rect(1, 0, 2, 3), TL, BR);
  // Left and right edges fall on the same column, and BR goes over TL, so the nesting order
  // matters. The top edge stops before the right column and is empty here, so row 0 takes TL once,
  // not twice.
  const TQvPixel Both = BlendPixel(BR, BlendPixel(TL, Back));
  EXPECT_EQ(T(1, 0), Both);
  EXPECT_EQ(T(1, 1), Both);
  EXPECT_EQ(T(1, 2), BlendPixel(BR, Back));
  EXPECT_EQ(T(0, 1), Back);

  // The rectangle is clipped first, so its edges are drawn on the surface's border.
  TTestSurface C(3, 3, Back);
  FrameRect(C.S, Rect(-5, -5, 10, 10), 0xFF0000FF);
  EXPECT_EQ(C(0, 0), 0xFF0000FFu);
  EXPECT_EQ(C(2, 2), 0xFF0000FFu);
  EXPECT_EQ(C(1, 1), Back);
}

TEST(LowLevel, Edge3DAmounts) {
  const TQvPixel Grey = 0xFF808080;
  // Ring K, counted from the outside, uses (Width - K) × 17 cut to its low byte: for width 16 the
  // first ring is 272 - 256 = 16 and the next 255. Width 1 is the exception with 35 instead of 17.
  struct Case {
    int Width;
    std::vector<int> Amounts;
  } Cases[] = {
      {1, {35}},
      {2, {34, 17}},
      {3, {51, 34, 17}},
      {16, {16, 255, 238, 221, 204, 187, 170, 153, 136, 119, 102, 85, 68, 51, 34, 17}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Width);
    // Leaves a 2 × 2 inside, so (Width, Width) is the first pixel beyond the innermost ring.
    const int Size = 2 * C.Width + 2;
    for (bool Sunken : {false, true}) {
      TTestSurface T(Size, Size, 0);
      Edge3D(T.S, Rect(0, 0, Size, Size), Grey, C.Width, Sunken);
      for (int K = 0; K < C.Width; ++K) {
        const uint8_t A = static_cast<uint8_t>(C.Amounts[K]);
        // Sunken only swaps the two colours between the edges; the amounts stay the same.
        const TQvPixel Light = LightenPixel(Grey, A), Dark = DarkenPixel(Grey, A);
        // Opaque colours replace: the top edge shows the top-left colour, the
        // bottom edge the bottom-right one.
        EXPECT_EQ(T(K + 1, K), Sunken ? Dark : Light) << "ring " << K;
        EXPECT_EQ(T(K + 1, Size - 1 - K), Sunken ? Light : Dark) << "ring " << K;
      }
      EXPECT_EQ(T(C.Width, C.Width), 0u);  // the inside stays
    }
  }
  TTestSurface T(4, 4, 7);
  Edge3D(T.S, Rect(0, 0, 4, 4), Grey, 0, false);
  Edge3D(T.S, Rect(0, 0, 4, 4), Grey, -3, false);
  Edge3D(T.S, Rect(0, 0, 4, 4), Grey, INT32_MAX, false);  // ends when the rings run out
  // The product needs 64 bits. Its low byte is 239, since 2^31 × 17 is a multiple of 256 and 17 is
  // taken off.
  EXPECT_EQ(T(0, 0), LightenPixel(Grey, static_cast<uint8_t>((int64_t{INT32_MAX} * 17) & 0xFF)));
}

TEST(LowLevel, BlendRectDoesNotMakeUpForTheClippedEdge) {
  TTestSurface Src(4, 4, 0);
  // Each source pixel encodes its own column and row, so a shifted copy cannot pass for a correct
  // one.
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) Src.S.At(X, Y) = 0xFF000000u | (X << 8) | Y;
  TTestSurface Dst(20, 6, 0x00ABCDEF);
  // The source rectangle is clipped to start at column 0, but the target column stays 10: Src(0,
  // 0) lands there, not at 12.
  BlendRect(Src.S, Dst.S, 10, 0, Rect(-2, 0, 4, 4));
  EXPECT_EQ(Dst(10, 0), Src(0, 0));
  EXPECT_EQ(Dst(13, 3), Src(3, 3));
  EXPECT_EQ(Dst(14, 0), 0x00ABCDEFu);
  EXPECT_EQ(Dst(9, 0), 0x00ABCDEFu);
  EXPECT_EQ(Dst.CountNot(0x00ABCDEF), 16);

  TTestSurface Back(20, 6, 0xFF00FF00);
  BlendRect(Src.S, Back.S, 10, 0, Rect(-2, 0, 4, 4));
  TTestSurface Self(20, 6, 0);  // fully transparent: takes the source as it is
  // Unlike BlendRect above, the two clipped columns do shift the target here, so Src(0, 0) lands
  // at 10 + 2 = 12.
  DrawBehind(Self.S, Src.S, 10, 0, Rect(-2, 0, 4, 4));
  EXPECT_EQ(Self(12, 0), Src(0, 0));
  EXPECT_EQ(Self(15, 3), Src(3, 3));
  EXPECT_EQ(Self(11, 0), 0u);
  EXPECT_EQ(Self.CountNot(0), 16);
}

TEST(LowLevel, BlendRectAlphaClasses) {
  TTestSurface Src(3, 1, 0);
  Src.S.At(0, 0) = 0x00112233;  // transparent: target unchanged
  Src.S.At(1, 0) = 0xFF445566;  // opaque: stored with its alpha
  Src.S.At(2, 0) = 0x80778899;
  TTestSurface Dst(3, 1, 0x40A0B0C0);
  BlendRect(Src.S, Dst.S, 0, 0, Rect(0, 0, 3, 1));
  EXPECT_EQ(Dst(0, 0), 0x40A0B0C0u);
  EXPECT_EQ(Dst(1, 0), 0xFF445566u);
  EXPECT_EQ(Dst(2, 0), BlendPixel(0x80778899, 0x40A0B0C0));
}

TEST(LowLevel, DrawBehindAlphaClasses) {
  TTestSurface Self(3, 1, 0);
  Self.S.At(0, 0) = 0x00112233;  // transparent: takes the source, alpha included
  Self.S.At(1, 0) = 0xFF445566;  // opaque: unchanged
  Self.S.At(2, 0) = 0x80778899;
  TTestSurface Source(3, 1, 0x40A0B0C0);
  DrawBehind(Self.S, Source.S, 0, 0, Rect(0, 0, 3, 1));
  EXPECT_EQ(Self(0, 0), 0x40A0B0C0u);
  EXPECT_EQ(Self(1, 0), 0xFF445566u);
  // The surface drawn on is the upper layer: its own alpha 0x80 weighs the mix, and the other
  // surface serves as the background.
  EXPECT_EQ(Self(2, 0), BlendPixel(0x80778899, 0x40A0B0C0));
}

TEST(LowLevel, CopiesStayInsideBothSurfaces) {
  TTestSurface Src(4, 4, 0xFF111111);
  Src.S.At(0, 0) = 0xFF222222;
  // Targets wholly outside or overhanging, a reversed rectangle, one starting past the source's
  // right edge, and values at the integer limits, where X plus a width, or the width itself, no
  // longer fits a signed 32-bit integer.
  struct Case {
    int X, Y;
    TRect R;
  } Cases[] = {{-10, -10, Rect(0, 0, 4, 4)},
               {3, 3, Rect(-100, -100, 100, 100)},
               {0, 0, Rect(3, 3, -3, -3)},
               {INT32_MAX, INT32_MAX, Rect(0, 0, 4, 4)},
               {INT32_MIN, 0, Rect(INT32_MIN, 0, INT32_MAX, 4)},
               {0, 0, Rect(4, 0, 8, 4)}};
  for (const Case& C : Cases) {
    TTestSurface Dst(5, 5, 9);
    CopyRect(Src.S, Dst.S, C.X, C.Y, C.R);
    BlendRect(Src.S, Dst.S, C.X, C.Y, C.R);
    // DrawBehind takes the surface it writes to first, the other two take it second, so the
    // arguments swap.
    DrawBehind(Dst.S, Src.S, C.X, C.Y, C.R);
  }
  // A block transfer keeps Src's corner at (X, Y) even when it reaches outside.
  TTestSurface Dst(6, 6, 9);
  // Src(0, 0) lies one pixel inside the rectangle's corner and so lands at (2, 2). Only the 2 × 2
  // part within the source is copied.
  CopyRect(Src.S, Dst.S, 1, 1, Rect(-1, -1, 2, 2));
  EXPECT_EQ(Dst(1, 1), 9u);
  EXPECT_EQ(Dst(2, 2), 0xFF222222u);
  EXPECT_EQ(Dst(3, 3), 0xFF111111u);
  EXPECT_EQ(Dst.CountNot(9), 4);
}

TEST(LowLevel, DrawingOntoItselfReadsTheOldPixels) {
  TTestSurface T(4, 1, 0);
  for (int X = 0; X < 4; ++X) T.S.At(X, 0) = 0xFF000000u | X;
  // Source and target overlap by two pixels. Copying left to right in place would spread pixel 0
  // over the whole row.
  CopyRect(T.S, T.S, 1, 0, Rect(0, 0, 3, 1));
  EXPECT_EQ(T(1, 0), 0xFF000000u);
  EXPECT_EQ(T(2, 0), 0xFF000001u);
  EXPECT_EQ(T(3, 0), 0xFF000002u);
  TTestSurface U(4, 1, 0);
  for (int X = 0; X < 4; ++X) U.S.At(X, 0) = 0xFF000000u | X;
  // The pixels are opaque, so blending stores them unchanged and the result must equal the copy's.
  BlendRect(U.S, U.S, 1, 0, Rect(0, 0, 3, 1));
  EXPECT_EQ(U(3, 0), 0xFF000002u);

  // A block that starts below the first row and right of the first column,
  // moved up and left over itself: every pixel comes from where the block
  // was before any of it moved.
  const auto Numbered = [](int X, int Y) { return 0xFF000000u | static_cast<TQvPixel>(Y * 16 + X); };
  for (bool Blend : {false, true}) {
    SCOPED_TRACE(Blend ? "BlendRect" : "CopyRect");
    TTestSurface V(4, 5, 0);
    for (int Y = 0; Y < 5; ++Y)
      for (int X = 0; X < 4; ++X) V.S.At(X, Y) = Numbered(X, Y);
    const TRect Block = Rect(1, 2, 4, 5);
    if (Blend)
      BlendRect(V.S, V.S, 0, 1, Block);
    else
      CopyRect(V.S, V.S, 0, 1, Block);
    for (int Y = 0; Y < 5; ++Y)
      for (int X = 0; X < 4; ++X) {
        // The 3 × 3 block moves by (-1, -1) to columns 0 to 2 of rows 1 to 3. Target pixels must
        // show the number from one column right and one row down; all others keep their own.
        const bool Target = X < 3 && Y >= 1 && Y < 4;
        EXPECT_EQ(V(X, Y), Target ? Numbered(X + 1, Y + 1) : Numbered(X, Y)) << X << "," << Y;
      }
  }
}

}  // namespace
