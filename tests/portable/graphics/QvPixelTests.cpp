/*
 * Checks packed 32-bit pixel arithmetic and rectangle geometry against worked values. Blending is
 * tested twice: fixed cases pin down exact results, and a sweep over the alpha values compares
 * BlendPixel with BlendByChannel, a slow reference that handles one byte at a time. The remaining
 * tests cover channel clamping, alpha wrapping, and the rounding and overflow behaviour of
 * rectangles.
 */
#include <gtest/gtest.h>

#include <climits>

#include "graphics/QvGeometry.h"
#include "graphics/QvPixel.h"

namespace {

// Each channel composited on its own, straight from the rule: the packed
// two-lanes-per-multiply code must agree with this everywhere.
TQvPixel BlendByChannel(TQvPixel Src, TQvPixel Dst) {
  const uint32_t A = Src >> 24;
  // The formula below would turn an opaque 255 into 254 (65153 >> 8), so full and zero alpha have
  // to bypass it.
  if (A == 255) return Src;
  if (A == 0) return Dst;
  TQvPixel Result = 0;
  for (int Shift = 0; Shift < 32; Shift += 8) {
    const uint32_t S = (Src >> Shift) & 0xFF, D = (Dst >> Shift) & 0xFF;
    // Both products are rounded before they are added. With A = 128, source alpha 128 gives 16512
    // >> 8 = 64 and destination alpha 255 gives 32513 >> 8 = 127; the sum 191 is the 0xBF of the
    // first known case.
    const uint32_t C = ((S * A + 128) >> 8) + ((D * (255 - A) + 128) >> 8);
    EXPECT_LE(C, 255u);
    Result |= C << Shift;
  }
  return Result;
}

TEST(QvPixel, BlendPixelKnownValues) {
  struct Case {
    TQvPixel Src, Dst, Expected;
  } Cases[] = {
      {0x80FF0000, 0xFF0000FF, 0xBF80007F},  // half red over opaque blue
      {0xFEFFFFFF, 0xFFFFFFFF, 0xFDFEFEFE},  // nearly opaque white over white
      {0x01FFFFFF, 0x00000000, 0x00010101},  // alpha 1 over transparent black
      {0xFF123456, 0x00ABCDEF, 0xFF123456},  // opaque replaces, alpha included
      {0x00123456, 0x7FABCDEF, 0x7FABCDEF},  // transparent leaves Dst, alpha included
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << std::hex << C.Src << " over " << C.Dst);
    EXPECT_EQ(BlendPixel(C.Src, C.Dst), C.Expected);
  }
}

TEST(QvPixel, PackedBlendMatchesPerChannelRuleForEveryAlpha) {
  // The fixed seed makes a failing pair come back on the next run; the multiplication relies on
  // unsigned wraparound.
  uint32_t Seed = 12345;
  auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u; };
  for (uint32_t A = 0; A < 256; ++A)
    for (int I = 0; I < 2000; ++I) {
      const TQvPixel Src = (A << 24) | (Next() >> 8);
      const TQvPixel Dst = Next();
      ASSERT_EQ(BlendPixel(Src, Dst), BlendByChannel(Src, Dst)) << std::hex << Src << " " << Dst;
    }
  // The extremes where the lanes come closest to overflowing and the sum to 256.
  for (uint32_t A = 1; A < 255; ++A)
    for (TQvPixel S : {0x00FFFFFFu, 0u})
      for (TQvPixel D : {0xFFFFFFFFu, 0u}) ASSERT_EQ(BlendPixel((A << 24) | S, D), BlendByChannel((A << 24) | S, D));
}

TEST(QvPixel, MakeAndConvert) {
  EXPECT_EQ(MakePixel(300, -4, 128, 7), 0x07FF0080u);
  EXPECT_EQ(MakePixel(-32768, 32767, 0, 255), 0xFF00FF00u);
  EXPECT_EQ(PixelToColor(0x80102030), RGBColor(0x10, 0x20, 0x30));
  // Alpha is dropped and the byte order reversed, so red ends up in the low byte.
  EXPECT_EQ(PixelToColor(0x80102030), 0x302010);
}

TEST(QvPixel, AddSubLightenDarken) {
  const TQvPixel P = MakePixel(250, 5, 100, 250);
  EXPECT_EQ(PixelRed(LightenPixel(P, 10)), 255);
  EXPECT_EQ(PixelAlpha(LightenPixel(P, 10)), 250);
  EXPECT_EQ(PixelGreen(DarkenPixel(P, 10)), 0);
  EXPECT_EQ(PixelBlue(DarkenPixel(P, 10)), 90);
  EXPECT_EQ(PixelAlpha(DarkenPixel(P, 10)), 250);
  // Alpha wraps instead of clamping.
  EXPECT_EQ(PixelAlpha(AddPixel(P, 0, 0, 0, 10)), 4);
  // 3 - 10 = -7, which wraps to 249.
  EXPECT_EQ(PixelAlpha(SubPixel(MakePixel(0, 0, 0, 3), 0, 0, 0, 10)), 249);
  // Amounts are bytes: 272 acts as 16.
  const int Wide = 272;
  EXPECT_EQ(LightenPixel(MakePixel(0, 0, 0, 255), static_cast<uint8_t>(Wide)), MakePixel(16, 16, 16, 255));
}

TEST(QvGeometry, RectMeasuresAreOverflowChecked) {
  EXPECT_EQ(Rect(5, 0, 2, 0).Width(), -3);
  EXPECT_EQ(Rect(0, -4, 0, 6).Height(), 10);
  EXPECT_THROW(Rect(INT32_MIN, 0, INT32_MAX, 0).Width(), EIntOverflow);
  EXPECT_THROW(Rect(0, -10, 0, INT32_MAX).Height(), EIntOverflow);
}

// Half the size difference is truncated toward zero: (7 - 10) / 2 gives -1, not -2, so the second
// case runs from -1 to 9.
TEST(QvGeometry, CenterRect) {
  struct Case {
    TRect R, Bounds, Expected;
  } Cases[] = {
      {Rect(0, 0, 10, 10), Rect(0, 0, 15, 15), Rect(2, 2, 12, 12)},
      {Rect(5, 5, 15, 15), Rect(0, 0, 7, 7), Rect(-1, -1, 9, 9)},
      {Rect(100, 100, 104, 102), Rect(10, 20, 20, 30), Rect(13, 24, 17, 26)},
      {Rect(0, 0, 9, 9), Rect(0, 0, 0, 0), Rect(-4, -4, 5, 5)},
  };
  for (const Case& C : Cases) {
    TRect R = C.R;
    const TRect Result = CenterRect(R, C.Bounds);
    // CenterRect moves its argument in place and returns the same rectangle, so both are compared.
    EXPECT_EQ(R, C.Expected);
    EXPECT_EQ(Result, C.Expected);
  }
}

}  // namespace
