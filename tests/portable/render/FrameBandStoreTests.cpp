// The frame band store: what it keeps of a frame and what it puts back.
#include <gtest/gtest.h>

#include <vector>

#include "render/QvFrameBandStore.h"
#include "render/QvFrameLayout.h"

namespace {

struct TImage {
  TImage(int32_t W, int32_t H) : Pixels(static_cast<size_t>(W) * static_cast<size_t>(H)), Surface{nullptr, W, H} {
    Surface.Bits = Pixels.data();
  }
  std::vector<TQvPixel> Pixels;
  TQvSurface Surface;
};

// Every pixel a value of its own, so a pixel put in the wrong place shows.
TImage Numbered(int32_t W, int32_t H) {
  TImage Image(W, H);
  for (size_t I = 0; I < Image.Pixels.size(); ++I) Image.Pixels[I] = 0xFF000000u | static_cast<TQvPixel>(I + 1);
  return Image;
}

bool InBands(int32_t X, int32_t Y, int32_t W, int32_t H, const TRect& C) {
  return X < W && Y < H && !(X >= C.Left && X < C.Right && Y >= C.Top && Y < C.Bottom);
}

TEST(FrameBandStore, PutsBackExactlyTheBandsItTook) {
  struct TCase {
    int32_t W, H;
    TRect Client;
  };
  // A frame with a caption, a frame smaller than its bitmap (the bitmap grows
  // in steps), a frame with no left border, and one that is all client.
  const TCase Cases[] = {{40, 30, Rect(4, 23, 36, 26)},
                         {33, 21, Rect(3, 8, 30, 19)},
                         {20, 20, Rect(0, 5, 17, 17)},
                         {20, 20, Rect(0, 0, 20, 20)}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.W);
    const TImage Source = Numbered(50, 40);
    TQvFrameBandStore Store;
    Store.Take(Source.Surface, Case.W, Case.H, Case.Client);
    TImage Dest(50, 40);
    for (TQvPixel& P : Dest.Pixels) P = 0x12345678;
    Store.Put(Dest.Surface);
    for (int32_t Y = 0; Y < 40; ++Y)
      for (int32_t X = 0; X < 50; ++X) {
        const TQvPixel Expected = InBands(X, Y, Case.W, Case.H, Case.Client) ? Source.Surface.At(X, Y) : 0x12345678;
        ASSERT_EQ(Dest.Surface.At(X, Y), Expected) << X << ", " << Y;
      }
  }
}

TEST(FrameBandStore, KeepsItsOwnCopy) {
  TImage Source = Numbered(30, 20);
  TQvFrameBandStore Store;
  Store.Take(Source.Surface, 30, 20, Rect(2, 10, 28, 18));
  const TQvPixel Corner = Source.Surface.At(0, 0);
  Source.Surface.At(0, 0) = 0;
  Store.Put(Source.Surface);
  EXPECT_EQ(Source.Surface.At(0, 0), Corner);
}

// A window made lower than its caption and borders (a form whose minimum
// height allows it) has a client rectangle that ends above where it starts
// and starts below the frame; a narrow one the same across. Bands made from
// such a rectangle would have negative sizes and reach past the frame, so
// the store keeps nothing and puts nothing back.
TEST(FrameBandStore, RefusesAFrameItCannotHold) {
  const TImage Source = Numbered(30, 20);
  TQvFrameLayoutState Low;
  Low.FrameWidth = 30;
  Low.FrameHeight = 10;
  TQvFrameMetrics Metrics;
  Metrics.CXFrame = Metrics.CYFrame = 4;
  Metrics.CYCaption = 19;
  const TRect LowClient = GetClientArea(Low, Metrics);
  ASSERT_LT(LowClient.Bottom, LowClient.Top);
  const struct {
    const char* Name;
    int32_t W, H;
    TRect Client;
  } Cases[] = {
      {"frame wider than the bitmap", 31, 20, Rect(2, 2, 28, 18)},
      {"frame taller than the bitmap", 30, 21, Rect(2, 2, 28, 18)},
      {"no frame width", 0, 20, Rect(0, 0, 0, 0)},
      {"no frame height", 30, 0, Rect(0, 0, 0, 0)},
      {"client left of the frame", 30, 20, Rect(-1, 2, 28, 18)},
      {"client above the frame", 30, 20, Rect(2, -1, 28, 18)},
      {"client right of the frame", 30, 20, Rect(2, 2, 31, 18)},
      {"client below the frame", 30, 20, Rect(2, 2, 28, 21)},
      {"client right edge left of its left edge", 30, 20, Rect(20, 2, 10, 18)},
      {"client bottom above its top", 30, 20, Rect(2, 15, 28, 5)},
      {"window lower than its caption", Low.FrameWidth, Low.FrameHeight, LowClient},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TQvFrameBandStore Store;
    Store.Take(Source.Surface, Case.W, Case.H, Case.Client);
    EXPECT_TRUE(Store.Empty());
    TQvDirtyRegion Everything;
    EXPECT_FALSE(Store.Touches(Everything));
    TImage Dest(30, 20);
    Store.Put(Dest.Surface);  // nothing to write
    for (TQvPixel P : Dest.Pixels) ASSERT_EQ(P, 0u);
  }
  // Nor does an empty source give anything to keep.
  TQvFrameBandStore Store;
  Store.Take(TQvSurface{}, 30, 20, Rect(2, 2, 28, 18));
  EXPECT_TRUE(Store.Empty());
}

// Bands put back into a bitmap smaller than the one they came from (the
// frame bitmap shrinks in steps) stay inside it.
TEST(FrameBandStore, PutsBackOnlyWhatFitsASmallerBitmap) {
  const TImage Source = Numbered(30, 20);
  TQvFrameBandStore Store;
  Store.Take(Source.Surface, 30, 20, Rect(3, 5, 27, 17));
  TImage Dest(12, 9);
  for (TQvPixel& P : Dest.Pixels) P = 0x12345678;
  Store.Put(Dest.Surface);
  for (int32_t Y = 0; Y < 9; ++Y)
    for (int32_t X = 0; X < 12; ++X) {
      const TQvPixel Expected = InBands(X, Y, 30, 20, Rect(3, 5, 27, 17)) ? Source.Surface.At(X, Y) : 0x12345678;
      ASSERT_EQ(Dest.Surface.At(X, Y), Expected) << X << ", " << Y;
    }
}

TEST(FrameBandStore, KnowsWhichWritesReachItsBands) {
  std::vector<TQvPixel> Pixels(200 * 150);
  const TQvSurface Frame{Pixels.data(), 200, 150};
  TQvFrameBandStore Store;
  // A 180 x 120 frame in a larger bitmap, client area (4, 23)-(176, 116).
  Store.Take(Frame, 180, 120, Rect(4, 23, 176, 116));
  const struct {
    TRect Write;
    bool Reaches;
  } Cases[] = {
      {Rect(4, 23, 176, 116), false},   // the client background
      {Rect(180, 0, 184, 124), false},  // a shadow on the right
      {Rect(0, 120, 180, 124), false},  // and below
      {Rect(0, 0, 1, 1), true},         // the top-left corner
      {Rect(175, 50, 177, 51), true},   // over the right edge of the client
      {Rect(50, 115, 51, 117), true},   // over the bottom edge
  };
  for (const auto& Case : Cases) {
    TQvDirtyRegion Region;
    Region.Clear();
    Region.Add(Case.Write);
    EXPECT_EQ(Store.Touches(Region), Case.Reaches) << Case.Write.Left << "," << Case.Write.Top;
  }
  TQvDirtyRegion Everything;
  EXPECT_TRUE(Store.Touches(Everything));
}

TEST(FrameBandStore, RefreshesOnlyARectangleInsideOneBand) {
  TImage Source = Numbered(40, 30);
  const TRect Client = Rect(4, 23, 36, 26);
  TQvFrameBandStore Store;
  Store.Take(Source.Surface, 40, 30, Client);
  for (TQvPixel& P : Source.Pixels) P ^= 0x00FFFFFF;  // a repaint changes everything
  // One rectangle in the top band, one in the right band.
  const TRect Refreshed[] = {Rect(4, 4, 36, 22), Rect(37, 24, 39, 26)};
  for (const TRect& R : Refreshed) ASSERT_TRUE(Store.Refresh(Source.Surface, R));
  // Outside one band, across two, or outside the source: refused.
  for (const TRect& R : {Rect(0, 20, 10, 25), Rect(4, 23, 10, 25), Rect(30, 0, 41, 5), Rect(-1, 0, 5, 5)})
    EXPECT_FALSE(Store.Refresh(Source.Surface, R)) << R.Left << "," << R.Top;
  TImage Dest(40, 30);
  Store.Put(Dest.Surface);
  const TImage Original = Numbered(40, 30);
  for (int32_t Y = 0; Y < 30; ++Y)
    for (int32_t X = 0; X < 40; ++X) {
      if (!InBands(X, Y, 40, 30, Client)) continue;
      bool New = false;
      for (const TRect& R : Refreshed) New |= X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
      ASSERT_EQ(Dest.Surface.At(X, Y), New ? Source.Surface.At(X, Y) : Original.Surface.At(X, Y)) << X << ", " << Y;
    }
}

}  // namespace
