/*
 * Plays the show effects on a device context and times their frames. Each Animate routine hands
 * PlayEffect its start time and a compose function; PlayEffect keys the picture once, then lets
 * RunAnimationFrames compose and draw frame after frame on one work bitmap. The pace comes from a
 * TQvCounter made anew for each frame, so the time to compose a frame and copy it out decides how
 * far the next one has moved on.
 */
#include "graphics/QvEffects.h"

#include "classlib/SysUtils.h"
#include "classlib/TypInfo.h"
#include "graphics/QvLowLevel.h"
#include "graphics/QvBitmap.h"

// The local static is built on the first call, so the parent's class info is ready whatever the
// order of start-up.
const TClassInfo& TQvCounter::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvCounter>("TQvCounter", TObject::StaticClassInfo());
  return Info;
}

namespace {

bool PerformanceFrequency(int64_t& Frequency) {
  LARGE_INTEGER Value{};
  // A frequency of zero is refused because Stop divides by it. On failure Frequency keeps its
  // value, and the constructors then set 1000.
  if (!QueryPerformanceFrequency(&Value) || Value.QuadPart <= 0) return false;
  Frequency = Value.QuadPart;
  return true;
}

class TCounterFrameClock : public TQvFrameClock {
 public:
  void Start() override { StartCounter(FCounter); }
  float Stop() override { return StopCounter(FCounter); }

 private:
  TOwned<TQvCounter> FCounter;
};

// Taken afresh for every frame: the work bitmap went to the screen with a
// block transfer after the last one, and the picture was drawn with GDI, so
// the bitmap must flush GDI's batch before its pixels are touched.
TQvSurface SurfaceOf(TQvBitmap* Bitmap) {
  if (!Bitmap) return {};
  return Bitmap->Surface();
}

// The loop every effect shares: a work bitmap of the frame size, the
// picture keyed, then frames composed by Compose and copied to the screen
// until the time is used up.
template <class TCompose>
void PlayEffect(HDC DC, TQvBitmap* Background, const TRect& Bounds, TQvBitmap* Image, const TRect& ScreenRect,
                int32_t Time, int32_t StartTime, TCompose Compose) {
  // Tested before the keying below, which changes the caller's Image.
  if (Time == 0 || !Background || !Image) return;
  TOwned<TQvBitmap> Work(New<TQvBitmap>());
  // Work outlives the single frame, which the fade relies on to build on its previous result.
  Work->SetSize(CheckedSub(Bounds.Right, Bounds.Left), CheckedSub(Bounds.Bottom, Bounds.Top));
  QvLowLevel::MakeTransparent(SurfaceOf(Image), QvShapeKeyColor);
  TCounterFrameClock Clock;
  RunAnimationFrames(Time, StartTime, Clock, [&](double P) {
    Compose(SurfaceOf(Work.get()), SurfaceOf(Image), SurfaceOf(Background), P);
    // Drawn inside the timed call, so the copy to the screen counts towards the frame's duration.
    Work->Draw(DC, ScreenRect.Left, ScreenRect.Top);
  });
}

}  // namespace

TQvCounter::TQvCounter() {
  if (PerformanceFrequency(FFrequency)) {
    FSource = TQvCounterSource::qcsPerformanceCounter;
  } else {
    FSource = TQvCounterSource::qcsTickCount;
    FFrequency = 1000;
  }
}

TQvCounter::TQvCounter(TQvCounterSource Source) : FSource(Source) {
  // A failed request becomes the tick count here, so the next test has to come second to give it
  // the matching frequency of 1000 per second.
  if (FSource == TQvCounterSource::qcsPerformanceCounter && !PerformanceFrequency(FFrequency))
    FSource = TQvCounterSource::qcsTickCount;
  if (FSource == TQvCounterSource::qcsTickCount) FFrequency = 1000;
}

int64_t TQvCounter::ReadCount() const {
  if (FSource == TQvCounterSource::qcsTickCount) return static_cast<int64_t>(GetTickCount64());
  LARGE_INTEGER Value{};
  QueryPerformanceCounter(&Value);
  return Value.QuadPart;
}

void TQvCounter::Start() {
  FRunning = true;
  FElapsed = 0;
  // Read last, and read first in Stop, so that the bookkeeping stays out of the measured time.
  FStartCount = ReadCount();
}

float TQvCounter::Stop() {
  FStopCount = ReadCount();
  FRunning = false;
  // Subtracting as integers keeps large counts exact: 160000 counts at a frequency of 10000000 are
  // 0.016 seconds.
  FElapsed = static_cast<float>(static_cast<double>(FStopCount - FStartCount) / static_cast<double>(FFrequency));
  return FElapsed;
}

void StartCounter(TOwned<TQvCounter>& Counter) {
  Counter.reset(New<TQvCounter>());
  Counter->Start();
}

float StopCounter(TOwned<TQvCounter>& Counter) {
  if (!Counter) return 0;
  // Taken before the reset, which frees the counter; a second call then finds none and answers 0.
  const float Elapsed = Counter->Stop();
  Counter.reset();
  return Elapsed;
}

void AnimateFade(HDC DC, TQvBitmap* Background, const TRect& Bounds, TQvBitmap* Image, const TRect& ScreenRect,
                 int32_t Time) {
  PlayEffect(DC, Background, Bounds, Image, ScreenRect, Time, QvFadeStartTime,
             [&Bounds](const TQvSurface& Work, const TQvSurface& Picture, const TQvSurface& Behind, double P) {
               ComposeFadeFrame(Work, Picture, Behind, Bounds, P);
             });
}

void AnimateSlide(HDC DC, TQvBitmap* Background, const TRect& Bounds, TQvBitmap* Image, const TRect& ScreenRect,
                  int32_t Direction, int32_t Time) {
  PlayEffect(DC, Background, Bounds, Image, ScreenRect, Time, QvSlideStartTime,
             [Direction](const TQvSurface& Work, const TQvSurface& Picture, const TQvSurface& Behind, double P) {
               ComposeSlideFrame(Work, Picture, Behind, Direction, P);
             });
}

void AnimateRect(HDC DC, TQvBitmap* Background, const TRect& Bounds, TQvBitmap* Image, const TRect& ScreenRect,
                 int32_t Kind, int32_t Time) {
  // With Time 200 the first frame has P = 5 / 200 = 0.025; a Time of 5 or less draws no frame,
  // though Image is still keyed unless Time is 0.
  PlayEffect(DC, Background, Bounds, Image, ScreenRect, Time, QvRectStartTime,
             [Kind](const TQvSurface& Work, const TQvSurface& Picture, const TQvSurface& Behind, double P) {
               ComposeRectFrame(Work, Picture, Behind, Kind, P);
             });
}
