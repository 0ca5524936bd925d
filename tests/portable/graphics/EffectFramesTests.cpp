#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <stdexcept>
#include <vector>

#include "graphics/QvEffectFrames.h"

namespace {

// A surface that owns its pixels.
struct TPixels {
  std::vector<uint32_t> Memory;
  TQvSurface Surface;
  TPixels(int32_t W, int32_t H, uint32_t Fill = 0) : Memory(static_cast<size_t>(W) * H, Fill) {
    Surface = {Memory.data(), W, H};
  }
  uint32_t& operator()(int32_t X, int32_t Y) { return Surface.At(X, Y); }
};

uint32_t Channel(uint32_t P, int Shift) { return (P >> Shift) & 0xFF; }

// The compositing rule channel by channel, written independently of the
// two-lane arithmetic the code uses.
uint32_t ExpectedBlend(uint32_t Src, uint32_t Dst) {
  const uint32_t A = Src >> 24;
  if (A == 255) return Src;
  if (A == 0) return Dst;
  uint32_t R = 0;
  for (int Shift = 0; Shift < 32; Shift += 8)
    R |= (((Channel(Src, Shift) * A + 128) >> 8) + ((Channel(Dst, Shift) * (255 - A) + 128) >> 8)) << Shift;
  return R;
}

uint32_t WithAlpha(uint32_t P, uint32_t A) { return (P & 0x00FFFFFFu) | (A << 24); }

constexpr uint32_t Red = 0xFFFF0000;
constexpr uint32_t Blue = 0xFF0000FF;
constexpr uint32_t Green = 0xFF00FF00;
constexpr uint32_t Magenta = 0xFFFF00FF;

TEST(EffectFrames, FadeAlphaRunsFromFifteenTowardsOpaque) {
  EXPECT_EQ(FadeAlpha(0.0), 15);
  EXPECT_EQ(FadeAlpha(0.5), 135);
  EXPECT_EQ(FadeAlpha(0.25), 75);
  // 240 / 32 = 7.5 rounds to even 8; 3 × 240 / 32 = 22.5 to 22.
  EXPECT_EQ(FadeAlpha(1.0 / 32), 23);
  EXPECT_EQ(FadeAlpha(3.0 / 32), 37);
  EXPECT_EQ(FadeAlpha(0.999), 255);
}

TEST(EffectFrames, FadeFrameLaysTheFadingPictureOverTheBackground) {
  // Image: opaque red, keyed magenta, half-transparent green (a shadow).
  TPixels Image(3, 1);
  Image(0, 0) = Red;
  Image(1, 0) = Magenta;
  Image(2, 0) = WithAlpha(Green, 128);
  QvLowLevel::MakeTransparent(Image.Surface, QvShapeKeyColor);
  ASSERT_EQ(Image(1, 0), 0x00FF00FFu);
  TPixels Background(3, 1, Blue);
  TPixels Work(3, 1);

  ComposeFadeFrame(Work.Surface, Image.Surface, Background.Surface, Rect(0, 0, 3, 1), 0.0);
  EXPECT_EQ(Work(0, 0), ExpectedBlend(WithAlpha(Red, 15), Blue));
  // Work started all zero: the keyed pixel shows black at the fade alpha.
  EXPECT_EQ(Work(1, 0), ExpectedBlend(WithAlpha(0, 15), Blue));
  // The shadow pixel was blended over the zero work pixel first.
  EXPECT_EQ(Work(2, 0), ExpectedBlend(WithAlpha(ExpectedBlend(WithAlpha(Green, 128), 0), 15), Blue));

  // The next frame builds on this one where the picture is transparent.
  const uint32_t Previous = Work(1, 0);
  ComposeFadeFrame(Work.Surface, Image.Surface, Background.Surface, Rect(0, 0, 3, 1), 0.5);
  EXPECT_EQ(Work(0, 0), ExpectedBlend(WithAlpha(Red, 135), Blue));
  EXPECT_EQ(Work(1, 0), ExpectedBlend(WithAlpha(Previous, 135), Blue));
  // The inputs are only read.
  EXPECT_EQ(Background(0, 0), Blue);
  EXPECT_EQ(Image(0, 0), Red);
}

TEST(EffectFrames, FadeFrameTakesTheBackgroundOnlyWithinBounds) {
  TPixels Image(4, 2, Red);
  TPixels Background(4, 2, Blue);
  TPixels Work(4, 2);
  ComposeFadeFrame(Work.Surface, Image.Surface, Background.Surface, Rect(0, 0, 2, 2), 0.5);
  EXPECT_EQ(Work(1, 1), ExpectedBlend(WithAlpha(Red, 135), Blue));
  // Outside Bounds the work pixel keeps its fade alpha and sees no background.
  EXPECT_EQ(Work(2, 0), WithAlpha(Red, 135));
}

TEST(EffectFrames, SlideOffsetsOfAllEightDirections) {
  // p = 0.25 on 100 × 60: dx = 25, dy = 15.
  const std::array<TPoint, 8> Expected = {Point(75, 0),    Point(0, 45),   Point(-75, 0),  Point(0, -45),
                                          Point(-75, -45), Point(75, -45), Point(-75, 45), Point(75, 45)};
  for (int32_t Direction = 0; Direction < 8; ++Direction) {
    SCOPED_TRACE(Direction);
    EXPECT_EQ(SlideOffset(Direction, 0.25, 100, 60), Expected[Direction]);
  }
  // At the start the picture lies wholly outside on its side.
  EXPECT_EQ(SlideOffset(2, 0.0, 100, 60), Point(-100, 0));
  EXPECT_EQ(SlideOffset(7, 0.0, 100, 60), Point(100, 60));
  // 0.125 × 100 = 12.5 rounds to even 12.
  EXPECT_EQ(SlideOffset(0, 0.125, 100, 60), Point(88, 0));
}

TEST(EffectFrames, SlideFrameDrawsThePictureAtItsOffsetOverTheBackground) {
  TPixels Image(4, 2, Red);
  Image(0, 1) = 0x00FF00FF;  // keyed: the background shows through
  TPixels Background(4, 2, Blue);
  TPixels Work(4, 2, Green);

  // From the left at p = 0: wholly outside, only the background.
  ComposeSlideFrame(Work.Surface, Image.Surface, Background.Surface, 2, 0.0);
  for (int32_t Y = 0; Y < 2; ++Y)
    for (int32_t X = 0; X < 4; ++X) EXPECT_EQ(Work(X, Y), Blue) << X << ", " << Y;

  // From the right at p = 0.5: the picture's left half in the right half.
  ComposeSlideFrame(Work.Surface, Image.Surface, Background.Surface, 0, 0.5);
  EXPECT_EQ(Work(0, 0), Blue);
  EXPECT_EQ(Work(1, 0), Blue);
  EXPECT_EQ(Work(2, 0), Red);
  EXPECT_EQ(Work(3, 0), Red);
  EXPECT_EQ(Work(2, 1), Blue);  // the keyed pixel
  EXPECT_EQ(Work(3, 1), Red);

  // From the top-left at p = 0.5: the picture's bottom-right quarter.
  ComposeSlideFrame(Work.Surface, Image.Surface, Background.Surface, 4, 0.5);
  EXPECT_EQ(Work(0, 0), Red);
  EXPECT_EQ(Work(1, 0), Red);
  EXPECT_EQ(Work(2, 0), Blue);
  EXPECT_EQ(Work(0, 1), Blue);
}

TEST(EffectFrames, RevealRectanglesOfAllKinds) {
  EXPECT_EQ(RevealRect(0, 0.5, 100, 60), Rect(25, 15, 75, 45));
  EXPECT_EQ(RevealRect(1, 0.5, 100, 60), Rect(0, 0, 50, 30));
  EXPECT_EQ(RevealRect(2, 0.5, 100, 60), Rect(50, 0, 100, 30));
  EXPECT_EQ(RevealRect(3, 0.5, 100, 60), Rect(0, 30, 50, 60));
  EXPECT_EQ(RevealRect(4, 0.5, 100, 60), Rect(50, 30, 100, 60));
  // Odd sizes: the centre truncates (CX 50, CY 30), rx = round(0.3 × 50) = 15.
  EXPECT_EQ(RevealRect(0, 0.3, 101, 61), Rect(35, 21, 65, 39));
}

TEST(EffectFrames, RectFrameShowsThePictureOnlyInsideTheReveal) {
  TPixels Image(100, 60, Red);
  TPixels Background(100, 60, Blue);
  TPixels Work(100, 60);
  ComposeRectFrame(Work.Surface, Image.Surface, Background.Surface, 0, 0.5);
  const TRect V = Rect(25, 15, 75, 45);
  for (int32_t Y = 0; Y < 60; ++Y)
    for (int32_t X = 0; X < 100; ++X) ASSERT_EQ(Work(X, Y), V.Contains(Point(X, Y)) ? Red : Blue) << X << ", " << Y;
}

TEST(EffectFrames, FramesClipToTheirSurfaces) {
  // A background and picture larger than the frame (a capture with a
  // shadow, a bitmap with slack) only fill the frame.
  TPixels Image(6, 5, Red);
  TPixels Background(7, 7, Blue);
  TPixels Work(3, 2);
  ComposeSlideFrame(Work.Surface, Image.Surface, Background.Surface, 7, 0.0);
  EXPECT_EQ(Work(2, 1), Blue);
  // Kind 4 at p = 0.5 on 3 × 2 reveals (1, 1)-(3, 2).
  ComposeRectFrame(Work.Surface, Image.Surface, Background.Surface, 4, 0.5);
  EXPECT_EQ(Work(2, 1), Red);
  EXPECT_EQ(Work(0, 0), Blue);
  // Empty surfaces are left alone.
  ComposeFadeFrame(TQvSurface{}, Image.Surface, Background.Surface, Rect(0, 0, 3, 2), 0.5);
  ComposeSlideFrame(Work.Surface, TQvSurface{}, Background.Surface, 0, 0.5);
  EXPECT_EQ(Work(2, 1), Blue);
}

// A clock that reports the given frame durations in turn.
class TScriptedClock : public TQvFrameClock {
 public:
  explicit TScriptedClock(std::deque<float> Durations) : FDurations(std::move(Durations)) {}
  void Start() override { ++Starts; }
  float Stop() override {
    ++Stops;
    const float D = FDurations.empty() ? 0.0f : FDurations.front();
    if (!FDurations.empty()) FDurations.pop_front();
    return D;
  }
  int Starts = 0;
  int Stops = 0;

 private:
  std::deque<float> FDurations;
};

TEST(EffectFrames, EachFrameAdvancesByItsRoundedDurationPlusOne) {
  EXPECT_EQ(AdvanceAnimationTime(0, 0.0034f), 4);
  EXPECT_EQ(AdvanceAnimationTime(0, 0.0002f), 1);
  EXPECT_EQ(AdvanceAnimationTime(10, 0.0097f), 21);
  // A clock that runs backwards still moves the animation on.
  EXPECT_EQ(AdvanceAnimationTime(7, -0.5f), 8);
  EXPECT_EQ(AdvanceAnimationTime(2147483000, 10.0f), 2147483647);
}

TEST(EffectFrames, FrameLoopDrawsWhileTimeRemains) {
  TScriptedClock Clock({0.0034f, 0.0002f, 0.0034f, 0.0034f, 0.0034f});
  std::vector<double> Progress;
  const int32_t Frames = RunAnimationFrames(10, QvFadeStartTime, Clock, [&](double P) { Progress.push_back(P); });
  // t = 0, 4, 5, 9; 13 ends the loop.
  EXPECT_EQ(Frames, 4);
  EXPECT_EQ(Progress, (std::vector<double>{0.0, 0.4, 0.5, 0.9}));
  EXPECT_EQ(Clock.Starts, 4);
  EXPECT_EQ(Clock.Stops, 4);
}

TEST(EffectFrames, ARevealStartsLaterAndAShortTimeDrawsNothing) {
  TScriptedClock Clock({});
  std::vector<double> Progress;
  const auto Record = [&](double P) { Progress.push_back(P); };
  EXPECT_EQ(RunAnimationFrames(0, QvFadeStartTime, Clock, Record), 0);
  EXPECT_EQ(RunAnimationFrames(-5, QvSlideStartTime, Clock, Record), 0);
  EXPECT_EQ(RunAnimationFrames(5, QvRectStartTime, Clock, Record), 0);
  EXPECT_TRUE(Progress.empty());
  // With a clock that measures nothing, every millisecond gets a frame.
  EXPECT_EQ(RunAnimationFrames(8, QvRectStartTime, Clock, Record), 3);
  EXPECT_EQ(Progress, (std::vector<double>{5.0 / 8, 6.0 / 8, 7.0 / 8}));
}

TEST(EffectFrames, AFailingFrameStopsItsClockAndLeavesTheLoop) {
  TScriptedClock Clock({});
  int Calls = 0;
  EXPECT_THROW(RunAnimationFrames(100, QvFadeStartTime, Clock,
                                  [&](double) {
                                    if (++Calls == 2) throw std::runtime_error("frame");
                                  }),
               std::runtime_error);
  EXPECT_EQ(Calls, 2);
  EXPECT_EQ(Clock.Starts, 2);
  EXPECT_EQ(Clock.Stops, 2);
}

TEST(EffectFrames, RandomChoiceSpreadsOverItsFourOutcomes) {
  TQvRandom Random(12345);
  std::array<int, 5> Kinds{};
  std::array<int, 8> Directions{};
  std::array<int, 5> Reveals{};
  const int Draws = 8000;
  for (int I = 0; I < Draws; ++I) {
    const TQvShowEffect E = ChooseShowEffect(TQvAnimation::qaRandom, Random);
    ++Kinds[static_cast<size_t>(E.Effect)];
    if (E.Effect == TQvAnimation::qaSlide) ++Directions[E.Variant];
    if (E.Effect == TQvAnimation::qaRect) ++Reveals[E.Variant];
    if (E.Effect == TQvAnimation::qaNone || E.Effect == TQvAnimation::qaFade) {
      EXPECT_EQ(E.Variant, 0);
    }
  }
  // qaRandom drawn as its own outcome plays nothing, so it counts as none.
  EXPECT_EQ(Kinds[static_cast<size_t>(TQvAnimation::qaRandom)], 0);
  for (TQvAnimation A : {TQvAnimation::qaNone, TQvAnimation::qaFade, TQvAnimation::qaSlide, TQvAnimation::qaRect}) {
    SCOPED_TRACE(static_cast<int>(A));
    EXPECT_GT(Kinds[static_cast<size_t>(A)], Draws / 4 * 9 / 10);
    EXPECT_LT(Kinds[static_cast<size_t>(A)], Draws / 4 * 11 / 10);
  }
  for (int D : Directions) EXPECT_GT(D, 0);
  for (int K : Reveals) EXPECT_GT(K, 0);
}

TEST(EffectFrames, FixedChoicesDrawOnlyTheirVariant) {
  TQvRandom Random(7);
  EXPECT_EQ(ChooseShowEffect(TQvAnimation::qaNone, Random), TQvShowEffect{});
  EXPECT_EQ(ChooseShowEffect(TQvAnimation::qaFade, Random), (TQvShowEffect{TQvAnimation::qaFade, 0}));
  // The slide's direction is the generator's next number in 0 … 7.
  TQvRandom Twin(Random.Seed());
  const int32_t Direction = Twin.Next(8);
  EXPECT_EQ(ChooseShowEffect(TQvAnimation::qaSlide, Random), (TQvShowEffect{TQvAnimation::qaSlide, Direction}));
  const int32_t Kind = Twin.Next(5);
  EXPECT_EQ(ChooseShowEffect(TQvAnimation::qaRect, Random), (TQvShowEffect{TQvAnimation::qaRect, Kind}));
}

TEST(EffectFrames, RandomNumbersStayInRange) {
  TQvRandom Random(99);
  for (int I = 0; I < 1000; ++I) {
    const int32_t N = Random.Next(5);
    ASSERT_GE(N, 0);
    ASSERT_LT(N, 5);
  }
  EXPECT_EQ(Random.Next(0), 0);
  EXPECT_EQ(Random.Next(-3), 0);
}

}  // namespace
