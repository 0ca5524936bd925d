// The written-area record of a pixel surface: it may say more was written
// than was, never less.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/QvDirtyRegion.h"

namespace {

TEST(DirtyRegion, StartsCoveringEverythingAndClears) {
  TQvDirtyRegion Region;
  EXPECT_TRUE(Region.CoversAll());
  EXPECT_TRUE(Region.Intersects(Rect(5000, 5000, 5001, 5001)));
  Region.Clear();
  EXPECT_TRUE(Region.IsEmpty());
  EXPECT_FALSE(Region.Intersects(Rect(0, 0, 100, 100)));
  Region.Add(Rect(10, 10, 10, 20));  // empty: nothing written
  EXPECT_TRUE(Region.IsEmpty());
  Region.AddAll();
  EXPECT_TRUE(Region.Intersects(Rect(-7, -7, -6, -6)));
  // An empty rectangle meets nothing, whatever was written.
  EXPECT_FALSE(Region.Intersects(Rect(3, 3, 3, 9)));
}

TEST(DirtyRegion, ReportsWhatMeetsAWrite) {
  TQvDirtyRegion Region;
  Region.Clear();
  Region.Add(Rect(10, 10, 20, 20));
  Region.Add(Rect(100, 0, 104, 50));
  const struct {
    TRect Probe;
    bool Meets;
  } Cases[] = {
      {Rect(0, 0, 10, 10), false},     // touches the corner only: half-open
      {Rect(19, 19, 30, 30), true},    // one shared pixel
      {Rect(20, 10, 100, 20), false},  // between the two
      {Rect(0, 49, 200, 60), true},    // crosses the second
      {Rect(0, 50, 200, 60), false},   // just below it
      {Rect(12, 12, 13, 13), true},    // inside the first
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Region.Intersects(Case.Probe), Case.Meets)
        << Case.Probe.Left << "," << Case.Probe.Top << "," << Case.Probe.Right << "," << Case.Probe.Bottom;
}

TEST(DirtyRegion, ManyWritesAreMergedWithoutLosingAny) {
  TQvDirtyRegion Region;
  Region.Clear();
  std::vector<TRect> Written;
  // Scattered single pixels, far more than the record keeps apart.
  for (int32_t I = 0; I < 40; ++I) {
    const TRect R = Rect((I * 37) % 500, (I * 91) % 300, (I * 37) % 500 + 1, (I * 91) % 300 + 1);
    Region.Add(R);
    Written.push_back(R);
  }
  for (const TRect& R : Written) EXPECT_TRUE(Region.Intersects(R));
  EXPECT_FALSE(Region.CoversAll());
  EXPECT_FALSE(Region.Intersects(Rect(600, 0, 700, 400)));
}

TEST(DirtyRegion, RectanglesAsLargeAsCoordinatesGoAreMerged) {
  TQvDirtyRegion Region;
  Region.Clear();
  const TRect Huge = Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  for (int32_t I = 0; I < TQvDirtyRegion::MaxRects; ++I) Region.Add(Rect(I * 10, 0, I * 10 + 1, 1));
  Region.Add(Huge);
  Region.Add(Rect(INT32_MIN, 5, INT32_MIN + 1, 6));
  EXPECT_TRUE(Region.Intersects(Rect(INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX)));
  EXPECT_TRUE(Region.Intersects(Rect(INT32_MIN, 5, INT32_MIN + 1, 6)));
}

}  // namespace
