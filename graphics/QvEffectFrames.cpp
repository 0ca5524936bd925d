/*
 * Works out where and how strongly a window's picture shows at progress P, and composes that frame
 * into a work surface from the picture and the background. RunAnimationFrames supplies the
 * progress: it times each DrawFrame call and moves T on by the measured duration, so slow drawing
 * means fewer frames rather than a longer show. ChooseShowEffect settles effect and variant
 * beforehand, drawing from the generator it is given.
 */
#include "graphics/QvEffectFrames.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest integer with ties to even (the floating-point
// environment's default mode), saturating at the 32-bit range.
int32_t RoundToInt32(double V) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(V)) return 0;
  const double R = std::nearbyint(V);
  if (R <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (R >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(R);
}

uint32_t ClockSeed() {
  const auto Wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto Steady = std::chrono::steady_clock::now().time_since_epoch().count();
  const uint64_t Mixed = static_cast<uint64_t>(Wall) ^ (static_cast<uint64_t>(Steady) << 17);
  // Folds the upper half into the lower, so that its bits still count after the cut to 32.
  return static_cast<uint32_t>(Mixed ^ (Mixed >> 32));
}

// Seeded when the program starts, before any window can be shown.
TQvRandom GlobalRandom(ClockSeed());

}  // namespace

// P = 0 gives 15, 0.5 gives 135 and 1 gives 255; the lower bound of −15 keeps a negative P from
// wrapping around in the byte.
uint8_t FadeAlpha(double P) {
  const int32_t A = RoundToInt32(P * 240.0);
  return static_cast<uint8_t>(std::clamp(A, -15, 240) + 15);
}

TPoint SlideOffset(int32_t Direction, double P, int32_t Width, int32_t Height) {
  const int32_t DX = RoundToInt32(P * Width);
  const int32_t DY = RoundToInt32(P * Height);
  // In 64 bits: the offsets of a frame of any size stay representable.
  const auto Diff = [](int32_t A, int32_t B) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{A} - B, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  // The offset is the distance still to go: with Width 200 and P = 0.25, DX is 50, so direction 0
  // draws at 150 and direction 2 at −150.
  switch (Direction) {
    case 0: return Point(Diff(Width, DX), 0);
    case 1: return Point(0, Diff(Height, DY));
    case 2: return Point(Diff(DX, Width), 0);
    case 3: return Point(0, Diff(DY, Height));
    case 4: return Point(Diff(DX, Width), Diff(DY, Height));
    case 5: return Point(Diff(Width, DX), Diff(DY, Height));
    case 6: return Point(Diff(DX, Width), Diff(Height, DY));
    case 7: return Point(Diff(Width, DX), Diff(Height, DY));
    default: return Point(0, 0);
  }
}

TRect RevealRect(int32_t Kind, double P, int32_t Width, int32_t Height) {
  const int32_t CX = Width / 2;
  const int32_t CY = Height / 2;
  const int32_t RX = RoundToInt32(P * CX);
  const int32_t RY = RoundToInt32(P * CY);
  const int32_t DX = RoundToInt32(P * Width);
  const int32_t DY = RoundToInt32(P * Height);
  switch (Kind) {
    // A 200 × 100 frame at P = 0.5 reveals (50, 25) to (150, 75).
    case 0: return Rect(CX - RX, CY - RY, CX + RX, CY + RY);
    case 1: return Rect(0, 0, DX, DY);
    case 2: return Rect(Width - DX, 0, Width, DY);
    case 3: return Rect(0, Height - DY, DX, Height);
    case 4: return Rect(Width - DX, Height - DY, Width, Height);
    default: return Rect(0, 0, Width, Height);
  }
}

void ComposeFadeFrame(const TQvSurface& Work, const TQvSurface& Image, const TQvSurface& Background,
                      const TRect& Bounds, double P) {
  QvLowLevel::BlendRect(Image, Work, 0, 0, Rect(0, 0, Image.Width, Image.Height));
  // Replaces the alpha the blend left in Work, so it has to follow the blend and precede
  // DrawBehind, which works on the faded pixels.
  QvLowLevel::SetAlpha(Work, FadeAlpha(P));
  QvLowLevel::DrawBehind(Work, Background, 0, 0, Bounds);
}

void ComposeSlideFrame(const TQvSurface& Work, const TQvSurface& Image, const TQvSurface& Background, int32_t Direction,
                       double P) {
  // Without the fresh background the picture's earlier positions would stay visible.
  QvLowLevel::CopyRect(Background, Work, 0, 0, Rect(0, 0, Background.Width, Background.Height));
  const TPoint Offset = SlideOffset(Direction, P, Work.Width, Work.Height);
  QvLowLevel::BlendRect(Image, Work, Offset.X, Offset.Y, Rect(0, 0, Image.Width, Image.Height));
}

void ComposeRectFrame(const TQvSurface& Work, const TQvSurface& Image, const TQvSurface& Background, int32_t Kind,
                      double P) {
  QvLowLevel::CopyRect(Background, Work, 0, 0, Rect(0, 0, Background.Width, Background.Height));
  const TRect V = RevealRect(Kind, P, Work.Width, Work.Height);
  // V gives both the source part and its target position, so the picture stays put while more of
  // it is uncovered.
  QvLowLevel::BlendRect(Image, Work, V.Left, V.Top, V);
}

int32_t AdvanceAnimationTime(int32_t T, float ElapsedSeconds) {
  // A clock that runs backwards or reports nonsense must not stall the loop:
  // every frame advances by at least one millisecond.
  const int64_t Milliseconds = std::max(0, RoundToInt32(static_cast<double>(ElapsedSeconds) * 1000.0));
  // T = 100 after a frame of 16 ms becomes 117. Capping the 64-bit sum keeps T from wrapping to a
  // negative value, which would prolong the loop.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{T} + Milliseconds + 1, std::numeric_limits<int32_t>::max()));
}

int32_t RunAnimationFrames(int32_t Time, int32_t StartTime, TQvFrameClock& Clock,
                           const std::function<void(double P)>& DrawFrame) {
  int32_t Frames = 0;
  int32_t T = StartTime;
  while (T < Time) {
    // With Time 200 and frames of 16 ms, T runs 0, 17, … 187: twelve frames, none of them at P =
    // 1.
    const double P = static_cast<double>(T) / Time;
    Clock.Start();
    try {
      DrawFrame(P);
    } catch (...) {
      Clock.Stop();
      throw;
    }
    const float Elapsed = Clock.Stop();
    ++Frames;
    T = AdvanceAnimationTime(T, Elapsed);
  }
  return Frames;
}

int32_t TQvRandom::Next(int32_t Range) {
  // The seed advances even when Range is not positive. Unsigned wrap-around serves as the modulus,
  // and the product's upper half is the result: seed 0x80000000 with Range 4 gives 2.
  FSeed = FSeed * 0x08088405u + 1u;
  if (Range <= 0) return 0;
  return static_cast<int32_t>((uint64_t{FSeed} * static_cast<uint32_t>(Range)) >> 32);
}

TQvRandom& QvRandom() { return GlobalRandom; }

TQvShowEffect ChooseShowEffect(TQvAnimation Animation, TQvRandom& Random) {
  TQvAnimation Effect = Animation;
  // A pick of 1 ends in the default branch below and is not drawn again.
  if (Effect == TQvAnimation::qaRandom) Effect = static_cast<TQvAnimation>(Random.Next(4) + 1);
  switch (Effect) {
    case TQvAnimation::qaFade: return {TQvAnimation::qaFade, 0};
    case TQvAnimation::qaSlide: return {TQvAnimation::qaSlide, Random.Next(8)};
    case TQvAnimation::qaRect: return {TQvAnimation::qaRect, Random.Next(5)};
    default: return {};
  }
}
