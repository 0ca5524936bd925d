// The platform-free heart of the show animations: composing one frame of a
// fade, slide or growing-rectangle effect at a given progress on raw 32-bit
// pixel memory, the frame loop that paces the frames by their own measured
// duration, the choice of effect and variant at each showing, and the
// pseudo-random generator those choices draw from. The Win32 side
// (QvEffects) wraps bitmaps and the screen around this; the benchmark and the
// native tests use it directly.
#pragma once
#include <cstdint>
#include <functional>

#include "classlib/Types.h"
#include "graphics/QvAnimationKind.h"
#include "graphics/QvLowLevel.h"

// Pixels outside a window's shape are painted in this colour and keyed out
// before an animation plays.
inline constexpr TQvPixel QvShapeKeyColor = 0xFFFF00FF;

// The progress-dependent values of the three effects. P runs from 0 towards
// 1; rounding is to the nearest integer with ties to even.
uint8_t FadeAlpha(double P);
// The offset at which the window's picture is drawn while it slides in from
// one of eight sides or corners (0 right, 1 bottom, 2 left, 3 top, 4 top-left,
// 5 top-right, 6 bottom-left, 7 bottom-right) into a Width × Height frame.
// An unknown direction draws the picture in place.
TPoint SlideOffset(int32_t Direction, double P, int32_t Width, int32_t Height);
// The part of the picture revealed by a growing rectangle (0 from the
// centre, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right corner).
// An unknown kind reveals everything.
TRect RevealRect(int32_t Kind, double P, int32_t Width, int32_t Height);

// One frame of each effect composed into Work (whose size is the frame's).
// Image is the keyed picture of the window and Background the screen behind
// it; neither is changed. The fade frame also keeps what Work held where the
// picture is transparent, since it builds on the previous frame.
void ComposeFadeFrame(const TQvSurface& Work, const TQvSurface& Image, const TQvSurface& Background,
                      const TRect& Bounds, double P);
void ComposeSlideFrame(const TQvSurface& Work, const TQvSurface& Image, const TQvSurface& Background, int32_t Direction,
                       double P);
void ComposeRectFrame(const TQvSurface& Work, const TQvSurface& Image, const TQvSurface& Background, int32_t Kind,
                      double P);

// Measures how long one frame took. The animation loop starts it before a
// frame and stops it after, also when composing the frame failed.
class TQvFrameClock {
 public:
  virtual ~TQvFrameClock() = default;
  virtual void Start() = 0;
  // Seconds since Start.
  virtual float Stop() = 0;
};

// Where the frame loop of each effect starts counting milliseconds: the
// growing rectangle would show nothing at 0, so it starts a little later.
inline constexpr int32_t QvFadeStartTime = 0;
inline constexpr int32_t QvSlideStartTime = 0;
inline constexpr int32_t QvRectStartTime = 5;

// The animation time after a frame that took ElapsedSeconds: its duration in
// whole milliseconds plus one, so that at most Time frames are ever drawn.
int32_t AdvanceAnimationTime(int32_t T, float ElapsedSeconds);

// Draws frames at progress T / Time for T from StartTime while T < Time,
// each one timed by Clock and advancing T by its own duration. Returns the
// number of frames drawn. Nothing is drawn when Time ≤ StartTime.
int32_t RunAnimationFrames(int32_t Time, int32_t StartTime, TQvFrameClock& Clock,
                           const std::function<void(double P)>& DrawFrame);

// A pseudo-random generator of uniformly distributed integers, a 32-bit
// linear congruential sequence. The program's one instance is seeded from
// the clock when the program starts; tests seed their own.
class TQvRandom {
 public:
  explicit TQvRandom(uint32_t Seed) : FSeed(Seed) {}
  // A number in 0 … Range − 1; 0 when Range ≤ 0.
  int32_t Next(int32_t Range);
  uint32_t Seed() const { return FSeed; }
  void SetSeed(uint32_t Seed) { FSeed = Seed; }

 private:
  uint32_t FSeed;
};

// The generator shared by every show animation, seeded once at start-up.
TQvRandom& QvRandom();

// Which effect a showing plays and its variant (slide direction 0 … 7 or
// rectangle kind 0 … 4; 0 for the fade). qaRandom picks 1 … 4 with equal
// chances, and 1, being qaRandom itself, plays nothing; qaNone plays
// nothing. The variant is drawn after the kind.
struct TQvShowEffect {
  TQvAnimation Effect = TQvAnimation::qaNone;
  int32_t Variant = 0;
  friend bool operator==(const TQvShowEffect&, const TQvShowEffect&) = default;
};
TQvShowEffect ChooseShowEffect(TQvAnimation Animation, TQvRandom& Random);
