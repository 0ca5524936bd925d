// The show animations on the screen: a stopwatch on the high-resolution
// performance counter that paces the frames, and the three effect routines
// that compose each frame off-screen from a capture of the screen behind a
// window and the window's finished picture, then copy it straight onto the
// screen. They block until the animation is over and dispatch no messages.
// The frame composition itself is the platform-free QvEffectFrames.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "classlib/Classes.h"
#include "classlib/Types.h"
#include "graphics/QvEffectFrames.h"

class TQvBitmap;

// Where a counter reads its time from: the performance counter, or the
// millisecond tick count for a platform that reports no performance counter.
enum class TQvCounterSource : uint8_t { qcsPerformanceCounter, qcsTickCount };

class TQvCounter : public TObject {
 public:
  QV_CLASS(TQvCounter, TObject)
  // The performance counter when the platform has one, else the tick count.
  TQvCounter();
  explicit TQvCounter(TQvCounterSource Source);

  void Start();
  // Stops the watch and answers the seconds since Start.
  float Stop();

  bool Running() const { return FRunning; }
  float Elapsed() const { return FElapsed; }
  int64_t Frequency() const { return FFrequency; }
  TQvCounterSource Source() const { return FSource; }

 private:
  int64_t ReadCount() const;

  int64_t FFrequency = 0;
  int64_t FStartCount = 0;
  int64_t FStopCount = 0;
  bool FRunning = false;
  float FElapsed = 0;
  TQvCounterSource FSource = TQvCounterSource::qcsPerformanceCounter;
};

// A new started counter in Counter (any previous one is freed).
void StartCounter(TOwned<TQvCounter>& Counter);
// The seconds the counter ran, after which it is freed; 0 without one.
float StopCounter(TOwned<TQvCounter>& Counter);

// The effect routines. DC is the screen's; Background holds the screen
// pixels the window will cover and is only read; Image is the window's
// picture, whose pixels in the shape key colour are made transparent (the
// routine keys it); Bounds gives the size of the frames; the frames are drawn
// with their top-left corner at ScreenRect's. Time is the duration in
// milliseconds: 0 returns at once without touching Image. A missing bitmap
// plays nothing.
void AnimateFade(HDC DC, TQvBitmap* Background, const TRect& Bounds, TQvBitmap* Image, const TRect& ScreenRect,
                 int32_t Time);
// Direction 0 … 7: from the right, bottom, left, top, top-left, top-right,
// bottom-left, bottom-right.
void AnimateSlide(HDC DC, TQvBitmap* Background, const TRect& Bounds, TQvBitmap* Image, const TRect& ScreenRect,
                  int32_t Direction, int32_t Time);
// Kind 0 … 4: from the centre, the top-left, top-right, bottom-left or
// bottom-right corner.
void AnimateRect(HDC DC, TQvBitmap* Background, const TRect& Bounds, TQvBitmap* Image, const TRect& ScreenRect,
                 int32_t Kind, int32_t Time);
