#include "graphics/QvDpiScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TScaleCase {
  int32_t Pixels, Dpi, Expected;
};

TEST(DpiScale, ScalesByDpiOver96RoundingHalvesAwayFromZero) {
  const TScaleCase Cases[] = {
      {20, 96, 20},   {58, 96, 58},   {-7, 96, -7},   // the design DPI changes nothing
      {20, 144, 30},  {58, 144, 87},  {4, 144, 6},    // 150 %
      {1, 144, 2},    {3, 144, 5},    {-1, 144, -2},  // halves go away from zero, both signs alike
      {-3, 144, -5},  {18, 120, 23},  {15, 120, 19},  // 125 %: 22.5 → 23, 18.75 → 19
      {2, 120, 3},    {1, 120, 1},    {18, 192, 36},  // 2.5 → 3, 1.25 → 1, 200 %
      {5, 72, 4},     {1, 72, 1},     {0, 288, 0},    // below 96 too
      {20, 0, 20},    {20, -144, 20},                 // an unreadable DPI lays out at 96
  };
  for (const TScaleCase& C : Cases)
    EXPECT_EQ(QvScaleToDpi(C.Pixels, C.Dpi), C.Expected) << C.Pixels << " px at " << C.Dpi << " DPI";
}

TEST(DpiScale, ClampsInsteadOfWrapping) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(QvScaleToDpi(Max, 144), Max);
  EXPECT_EQ(QvScaleToDpi(Min, 144), Min);
  EXPECT_EQ(QvScaleToDpi(Max, 96), Max);
  EXPECT_EQ(QvRescaleDpi(Max / 2, 96, 480), Max);
}

TEST(DpiScale, SizesPointsAndRescalingFollowTheSameRule) {
  static_assert(QvScaleToDpi(TSize{18, 15}, 144) == TSize{27, 23});
  static_assert(QvScaleToDpi(TPoint{-2, 5}, 144) == TPoint{-3, 8});
  // Carried from one monitor to another and back: the size comes back.
  EXPECT_EQ(QvRescaleDpi(27, 144, 96), 18);
  EXPECT_EQ(QvRescaleDpi(QvRescaleDpi(300, 96, 144), 144, 96), 300);
  EXPECT_EQ(QvRescaleDpi(23, 144, 96), 15);  // 15.33
  EXPECT_EQ(QvRescaleDpi(40, 144, 144), 40);
  EXPECT_EQ(QvRescaleDpi(40, 0, 144), 60);  // an unknown source DPI is the design DPI
}

}  // namespace
