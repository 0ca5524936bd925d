// The pixel piece cache: what it writes back, under which key, and which
// piece it lets go when full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/QvPixelPieceCache.h"

namespace {

// An image that owns its pixels and numbers them upwards from Base, row by row, so that a
// misplaced pixel shows. Surface points into Pixels, so the image must outlive its use, and a
// copy's Surface would still point at the original.
struct TImage {
  TImage(int32_t W, int32_t H, TQvPixel Base) : Pixels(static_cast<size_t>(W) * static_cast<size_t>(H)) {
    for (size_t I = 0; I < Pixels.size(); ++I) Pixels[I] = Base + static_cast<TQvPixel>(I);
    Surface = TQvSurface{Pixels.data(), W, H};
  }
  std::vector<TQvPixel> Pixels;
  TQvSurface Surface;
};

TEST(PixelPieceCache, WritesBackThePieceOfItsKeyWhereverAsked) {
  const TImage Source(20, 10, 0xFF000001);
  TQvPixelPieceCache<std::string> Cache(4);
  Cache.Keep("close", Source.Surface, Rect(3, 2, 7, 5));
  TImage Dest(20, 10, 0x80000000);
  const std::vector<TQvPixel> Before = Dest.Pixels;
  EXPECT_FALSE(Cache.Put("help", Dest.Surface, 0, 0));
  EXPECT_EQ(Dest.Pixels, Before);
  ASSERT_TRUE(Cache.Put("close", Dest.Surface, 10, 6));
  for (int32_t Y = 0; Y < 10; ++Y)
    for (int32_t X = 0; X < 20; ++X) {
      // The piece is 4 × 3, so put at (10, 6) it covers 10 to 13 and 6 to 8. Its source began at
      // (3, 2), hence the shifts of 7 and 4; pixels around it must be unchanged.
      const bool Inside = X >= 10 && X < 14 && Y >= 6 && Y < 9;
      ASSERT_EQ(Dest.Surface.At(X, Y), Inside ? Source.Surface.At(X - 7, Y - 4) : Before[Y * 20 + X]) << X << "," << Y;
    }
}

TEST(PixelPieceCache, AKeyKeptAgainHoldsItsNewPixels) {
  const TImage First(8, 8, 0xFF000000), Second(8, 8, 0xFF100000);
  TQvPixelPieceCache<int> Cache(4);
  Cache.Keep(1, First.Surface, Rect(0, 0, 2, 2));
  Cache.Keep(1, Second.Surface, Rect(0, 0, 2, 2));
  EXPECT_EQ(Cache.Count(), 1u);
  TImage Dest(2, 2, 0);
  ASSERT_TRUE(Cache.Put(1, Dest.Surface, 0, 0));
  EXPECT_EQ(Dest.Surface.At(1, 1), Second.Surface.At(1, 1));
}

TEST(PixelPieceCache, KeepsNothingOutsideItsSource) {
  const TImage Source(8, 8, 0xFF000000);
  TQvPixelPieceCache<int> Cache(4);
  // In turn: left of the source, past its width of 8, zero wide, and with right before left. Each
  // gets its own key, so any piece kept would raise the count.
  const TRect Outside[] = {Rect(-1, 0, 2, 2), Rect(0, 0, 9, 2), Rect(6, 6, 6, 8), Rect(3, 3, 2, 4)};
  int Key = 0;
  for (const TRect& R : Outside) Cache.Keep(Key++, Source.Surface, R);
  EXPECT_EQ(Cache.Count(), 0u);
}

// The Put between the Keep calls decides the result: it renews key 1, so key 3 displaces key 2
// although key 1 was kept first.
TEST(PixelPieceCache, LetsTheLeastRecentlyUsedGoWhenFull) {
  const TImage Source(8, 8, 0xFF000000);
  TQvPixelPieceCache<int> Cache(2);
  TImage Dest(8, 8, 0);
  Cache.Keep(1, Source.Surface, Rect(0, 0, 2, 2));
  Cache.Keep(2, Source.Surface, Rect(0, 0, 2, 2));
  ASSERT_TRUE(Cache.Put(1, Dest.Surface, 0, 0));  // 2 is now the least recently used
  Cache.Keep(3, Source.Surface, Rect(0, 0, 2, 2));
  EXPECT_EQ(Cache.Count(), 2u);
  EXPECT_TRUE(Cache.Put(1, Dest.Surface, 0, 0));
  EXPECT_FALSE(Cache.Put(2, Dest.Surface, 0, 0));
  EXPECT_TRUE(Cache.Put(3, Dest.Surface, 0, 0));
}

}  // namespace
