// The show animations drawn for real: the stopwatch, and each effect routine
// playing into a device context and leaving there exactly one of its own
// frames at the right place, with nothing drawn and nothing keyed for a zero
// duration.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "graphics/QvEffectFrames.h"
#include "graphics/QvEffects.h"
#include "graphics/QvLowLevel.h"
#include "classlib/Handles.h"
#include "graphics/QvBitmap.h"

namespace {

constexpr TQvPixel Sentinel = 0xFF102030;
constexpr TQvPixel Red = 0xFFFF0000;
constexpr TQvPixel Blue = 0xFF0000FF;

TOwned<TQvBitmap> MakeBitmap(int32_t W, int32_t H, TQvPixel Fill) {
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  B->SetSize(W, H);
  for (int32_t I = 0; I < W * H; ++I) B->Bits()[I] = Fill;
  return B;
}

TQvSurface SurfaceOf(TQvBitmap* B) { return {B->Bits(), B->Width(), B->Height()}; }

// What a BitBlt into the target left there, colour only.
TQvPixel TargetColor(TQvBitmap* Target, int32_t X, int32_t Y) {
  return Target->Bits()[Y * Target->Width() + X] & 0x00FFFFFFu;
}

// Stands in for the screen: an effect drawn at (OffsetX, OffsetY) of a
// larger bitmap whose untouched pixels keep the sentinel colour.
struct TScene {
  static constexpr int32_t OffsetX = 10, OffsetY = 5, W = 40, H = 24;
  TOwned<TQvBitmap> Target = MakeBitmap(64, 40, Sentinel);
  TOwned<TQvBitmap> Background = MakeBitmap(W, H, Blue);
  TOwned<TQvBitmap> Image = MakeBitmap(W, H, Red);
  TScene() {
    // A keyed-out corner shows the background in every effect.
    Image->Bits()[0] = QvShapeKeyColor;
  }
  TRect ScreenRect() const { return Bounds(OffsetX, OffsetY, W, H); }

  // Whether the target's frame area equals Expected (colour only) and
  // nothing outside it was touched.
  bool ShowsFrame(TQvBitmap* Expected) {
    for (int32_t Y = 0; Y < Target->Height(); ++Y)
      for (int32_t X = 0; X < Target->Width(); ++X) {
        const bool Inside = X >= OffsetX && X < OffsetX + W && Y >= OffsetY && Y < OffsetY + H;
        const TQvPixel Want = Inside ? Expected->Bits()[(Y - OffsetY) * W + (X - OffsetX)] : Sentinel;
        if (TargetColor(Target.get(), X, Y) != (Want & 0x00FFFFFFu)) return false;
      }
    return true;
  }

  // The first animation time t in [Start, Time) whose frame the target
  // shows, composed from a fresh work bitmap by Compose.
  template <class TCompose>
  std::optional<int32_t> FindShownFrame(int32_t Start, int32_t Time, TCompose Compose) {
    TOwned<TQvBitmap> Keyed = MakeBitmap(W, H, Red);
    Keyed->Bits()[0] = QvShapeKeyColor;
    QvLowLevel::MakeTransparent(SurfaceOf(Keyed.get()), QvShapeKeyColor);
    for (int32_t T = Start; T < Time; ++T) {
      TOwned<TQvBitmap> Work = MakeBitmap(W, H, 0);
      Compose(SurfaceOf(Work.get()), SurfaceOf(Keyed.get()), SurfaceOf(Background.get()),
              static_cast<double>(T) / Time);
      if (ShowsFrame(Work.get())) return T;
    }
    return std::nullopt;
  }
};

TEST(Effects, CounterMeasuresOnThePerformanceCounter) {
  TQvCounter Counter;
  EXPECT_EQ(Counter.Source(), TQvCounterSource::qcsPerformanceCounter);
  EXPECT_GT(Counter.Frequency(), 0);
  EXPECT_FALSE(Counter.Running());
  Counter.Start();
  EXPECT_TRUE(Counter.Running());
  const float Elapsed = Counter.Stop();
  EXPECT_FALSE(Counter.Running());
  EXPECT_GE(Elapsed, 0.0f);
  EXPECT_EQ(Counter.Elapsed(), Elapsed);
}

TEST(Effects, CounterFallsBackToTheTickCount) {
  TQvCounter Counter(TQvCounterSource::qcsTickCount);
  EXPECT_EQ(Counter.Source(), TQvCounterSource::qcsTickCount);
  EXPECT_EQ(Counter.Frequency(), 1000);
  Counter.Start();
  EXPECT_GE(Counter.Stop(), 0.0f);
}

TEST(Effects, StopCounterFreesTheCounterAndAnswersZeroWithoutOne) {
  TOwned<TQvCounter> Counter;
  EXPECT_EQ(StopCounter(Counter), 0.0f);
  EXPECT_EQ(Counter, nullptr);
  StartCounter(Counter);
  ASSERT_NE(Counter, nullptr);
  EXPECT_TRUE(Counter->Running());
  EXPECT_GE(StopCounter(Counter), 0.0f);
  EXPECT_EQ(Counter, nullptr);
}

TEST(Effects, ZeroTimeDrawsNothingAndLeavesThePictureUnkeyed) {
  TScene Scene;
  AnimateFade(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
              Scene.ScreenRect(), 0);
  AnimateSlide(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
               Scene.ScreenRect(), 3, 0);
  AnimateRect(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
              Scene.ScreenRect(), 1, 0);
  EXPECT_EQ(Scene.Image->Bits()[0], QvShapeKeyColor);
  EXPECT_EQ(TargetColor(Scene.Target.get(), TScene::OffsetX, TScene::OffsetY), Sentinel & 0x00FFFFFFu);
}

TEST(Effects, TooShortATimeKeysThePictureButDrawsNoFrame) {
  TScene Scene;
  AnimateFade(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
              Scene.ScreenRect(), -10);
  EXPECT_EQ(Scene.Image->Bits()[0], QvShapeKeyColor & 0x00FFFFFFu);
  TScene Reveal;
  AnimateRect(Reveal.Target->DC(), Reveal.Background.get(), Rect(0, 0, TScene::W, TScene::H), Reveal.Image.get(),
              Reveal.ScreenRect(), 0, 5);
  EXPECT_EQ(Reveal.Image->Bits()[0], QvShapeKeyColor & 0x00FFFFFFu);
  for (TScene* S : {&Scene, &Reveal})
    EXPECT_EQ(TargetColor(S->Target.get(), TScene::OffsetX + 5, TScene::OffsetY + 5), Sentinel & 0x00FFFFFFu);
}

TEST(Effects, MissingBitmapsPlayNothing) {
  TScene Scene;
  AnimateFade(Scene.Target->DC(), nullptr, Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(), Scene.ScreenRect(), 50);
  AnimateSlide(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), nullptr,
               Scene.ScreenRect(), 0, 50);
  EXPECT_EQ(TargetColor(Scene.Target.get(), TScene::OffsetX, TScene::OffsetY), Sentinel & 0x00FFFFFFu);
}

TEST(Effects, EachRoutineLeavesOneOfItsFramesAtTheScreenPosition) {
  const int32_t Time = 80;
  for (int32_t Direction : {0, 4, 7}) {
    SCOPED_TRACE(testing::Message() << "slide " << Direction);
    TScene Scene;
    AnimateSlide(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
                 Scene.ScreenRect(), Direction, Time);
    EXPECT_TRUE(Scene.FindShownFrame(QvSlideStartTime, Time,
                                     [&](const TQvSurface& W, const TQvSurface& I, const TQvSurface& B, double P) {
                                       ComposeSlideFrame(W, I, B, Direction, P);
                                     }));
  }
  for (int32_t Kind : {0, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "rect " << Kind);
    TScene Scene;
    AnimateRect(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
                Scene.ScreenRect(), Kind, Time);
    EXPECT_TRUE(Scene.FindShownFrame(QvRectStartTime, Time,
                                     [&](const TQvSurface& W, const TQvSurface& I, const TQvSurface& B, double P) {
                                       ComposeRectFrame(W, I, B, Kind, P);
                                     }));
  }
}

TEST(Effects, FadeLeavesTheOpaquePictureAtOneFadeAlpha) {
  TScene Scene;
  AnimateFade(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
              Scene.ScreenRect(), 80);
  // Every opaque pixel of the picture shows red at the same fade alpha over
  // blue: (255 × a + 128) shr 8 red and (255 × (255 − a) + 128) shr 8 blue.
  const TQvPixel Shown = TargetColor(Scene.Target.get(), TScene::OffsetX + 20, TScene::OffsetY + 12);
  bool Matches = false;
  for (uint32_t A = 15; A <= 255 && !Matches; ++A) {
    const uint32_t R = (255 * A + 128) >> 8, B = (255 * (255 - A) + 128) >> 8;
    Matches = Shown == ((R << 16) | B);
  }
  EXPECT_TRUE(Matches) << std::hex << Shown;
  for (int32_t Y = 0; Y < TScene::H; ++Y)
    for (int32_t X = 0; X < TScene::W; ++X)
      if (X + Y > 0) ASSERT_EQ(TargetColor(Scene.Target.get(), TScene::OffsetX + X, TScene::OffsetY + Y), Shown);
  EXPECT_EQ(TargetColor(Scene.Target.get(), TScene::OffsetX + TScene::W, TScene::OffsetY), Sentinel & 0x00FFFFFFu);
}

// The picture and the screen capture usually come out of GDI (the window
// painted into the picture, the screen copied into the capture): the effect
// flushes what GDI still holds before it reads their pixels.
TEST(Effects, ReadsWhatGdiDrewIntoThePictureAndTheBackground) {
  TScene Scene;
  {
    HDC DC = Scene.Background->DC();
    TSelectObject Brush(DC, GetStockObject(DC_BRUSH));
    SetDCBrushColor(DC, RGB(0, 255, 0));
    PatBlt(DC, 0, 0, 8, 6, PATCOPY);
    // Keyed out by the effect: this corner of the picture shows the background.
    HDC PictureDC = Scene.Image->DC();
    TSelectObject PictureBrush(PictureDC, GetStockObject(DC_BRUSH));
    SetDCBrushColor(PictureDC, RGB(255, 0, 255));
    PatBlt(PictureDC, 0, 0, 4, 4, PATCOPY);
  }
  // One frame at t = 0, from the right: the picture is wholly outside it.
  AnimateSlide(Scene.Target->DC(), Scene.Background.get(), Rect(0, 0, TScene::W, TScene::H), Scene.Image.get(),
               Scene.ScreenRect(), 0, 1);
  EXPECT_EQ(Scene.Background->GdiFlushCount(), 1u);
  EXPECT_EQ(Scene.Image->GdiFlushCount(), 1u);
  EXPECT_EQ(TargetColor(Scene.Target.get(), TScene::OffsetX + 7, TScene::OffsetY + 5), 0x0000FF00u);
  EXPECT_EQ(TargetColor(Scene.Target.get(), TScene::OffsetX + 8, TScene::OffsetY + 5), Blue & 0x00FFFFFFu);
  EXPECT_EQ(Scene.Image->Bits()[3 * TScene::W + 3], 0x00FF00FFu);
  EXPECT_EQ(Scene.Image->Bits()[3 * TScene::W + 4], Red);
}

}  // namespace
