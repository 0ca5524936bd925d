// How fast the show animations compose their frames: for a window of
// 800 × 600 and one of 1920 × 1080, how many frames each effect draws in a
// 400 ms animation paced by the real clock (each frame also copied once, as
// the screen copy would be), and what one composed frame costs relative to a
// plain copy of the same frame measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/QvEffectFrames.h"

namespace {

using TClock = std::chrono::steady_clock;

class TSteadyFrameClock : public TQvFrameClock {
 public:
  void Start() override { FStart = TClock::now(); }
  float Stop() override { return std::chrono::duration<float>(TClock::now() - FStart).count(); }

 private:
  TClock::time_point FStart;
};

struct TBuffer {
  std::vector<TQvPixel> Memory;
  TQvSurface Surface;
  TBuffer(int32_t W, int32_t H) : Memory(static_cast<size_t>(W) * H) { Surface = {Memory.data(), W, H}; }
};

// A window picture: opaque body, a keyed-out rounded corner and a
// half-transparent shadow column, so every compositing branch runs.
void PaintPicture(const TQvSurface& S) {
  for (int32_t Y = 0; Y < S.Height; ++Y)
    for (int32_t X = 0; X < S.Width; ++X) {
      TQvPixel P = 0xFF000000u | static_cast<TQvPixel>((X * 7) & 0xFF) << 16 | static_cast<TQvPixel>((Y * 3) & 0xFF);
      if (X + Y < 8) P = QvShapeKeyColor;
      if (X >= S.Width - 4) P = 0xB05F5F5Fu;
      S.At(X, Y) = P;
    }
  QvLowLevel::MakeTransparent(S, QvShapeKeyColor);
}

void PaintBackground(const TQvSurface& S) {
  uint32_t V = 12345;
  for (int32_t Y = 0; Y < S.Height; ++Y)
    for (int32_t X = 0; X < S.Width; ++X) {
      V = V * 1664525u + 1013904223u;
      S.At(X, Y) = 0xFF000000u | (V >> 8);
    }
}

enum class TEffect { Fade, Slide, Rect };
const char* EffectName(TEffect E) { return E == TEffect::Fade ? "fade" : E == TEffect::Slide ? "slide" : "rect"; }

void Compose(TEffect E, const TBuffer& Work, const TBuffer& Image, const TBuffer& Background, double P) {
  switch (E) {
    case TEffect::Fade:
      ComposeFadeFrame(Work.Surface, Image.Surface, Background.Surface,
                       Rect(0, 0, Work.Surface.Width, Work.Surface.Height), P);
      break;
    case TEffect::Slide: ComposeSlideFrame(Work.Surface, Image.Surface, Background.Surface, 4, P); break;
    case TEffect::Rect: ComposeRectFrame(Work.Surface, Image.Surface, Background.Surface, 0, P); break;
  }
}

// Keeps the optimizer from dropping work whose result nobody reads.
volatile TQvPixel Sink;

struct TResult {
  int32_t Frames = 0;
  double FrameMicroseconds = 0;
  double CopyMicroseconds = 0;
};

TResult Measure(TEffect E, int32_t W, int32_t H) {
  TBuffer Image(W, H), Background(W, H), Work(W, H), Screen(W, H);
  PaintPicture(Image.Surface);
  PaintBackground(Background.Surface);
  const size_t Bytes = static_cast<size_t>(W) * H * sizeof(TQvPixel);

  TResult R;
  TSteadyFrameClock Clock;
  const int32_t StartTime = E == TEffect::Rect ? QvRectStartTime : QvFadeStartTime;
  R.Frames = RunAnimationFrames(400, StartTime, Clock, [&](double P) {
    Compose(E, Work, Image, Background, P);
    std::memcpy(Screen.Memory.data(), Work.Memory.data(), Bytes);
  });

  // Cost of one frame at mid-animation against a plain copy of that frame,
  // interleaved so that both see the same machine state; best of rounds.
  const int Rounds = 5, PerRound = W * H > 1000000 ? 6 : 20;
  double BestFrame = 1e30, BestCopy = 1e30;
  for (int Round = 0; Round < Rounds; ++Round) {
    auto T0 = TClock::now();
    for (int I = 0; I < PerRound; ++I) Compose(E, Work, Image, Background, 0.5);
    auto T1 = TClock::now();
    for (int I = 0; I < PerRound; ++I) {
      std::memcpy(Screen.Memory.data(), Work.Memory.data(), Bytes);
      Sink = Screen.Memory[static_cast<size_t>(I) % Screen.Memory.size()];
    }
    auto T2 = TClock::now();
    BestFrame = std::min(BestFrame, std::chrono::duration<double, std::micro>(T1 - T0).count() / PerRound);
    BestCopy = std::min(BestCopy, std::chrono::duration<double, std::micro>(T2 - T1).count() / PerRound);
  }
  Sink = Work.Memory[Work.Memory.size() / 2];
  R.FrameMicroseconds = BestFrame;
  R.CopyMicroseconds = BestCopy;
  return R;
}

}  // namespace

int main() {
  struct TSize2 {
    int32_t W, H;
  };
  const TSize2 Sizes[] = {{800, 600}, {1920, 1080}};
  const TEffect Effects[] = {TEffect::Fade, TEffect::Slide, TEffect::Rect};
  std::vector<std::string> Targets;
  std::printf("%-6s %-10s %18s %14s %14s %10s\n", "effect", "size", "frames in 400 ms", "frame (us)", "copy (us)",
              "ratio");
  for (const TSize2& S : Sizes)
    for (TEffect E : Effects) {
      const TResult R = Measure(E, S.W, S.H);
      const double Ratio = R.FrameMicroseconds / R.CopyMicroseconds;
      std::printf("%-6s %4dx%-5d %18d %14.1f %14.1f %10.2f\n", EffectName(E), S.W, S.H, R.Frames, R.FrameMicroseconds,
                  R.CopyMicroseconds, Ratio);
      if (S.W == 800) {
        char Line[160];
        std::snprintf(Line, sizeof Line, "target %s 800x600 frames in 400 ms: %d (goal >= 24)", EffectName(E),
                      R.Frames);
        Targets.push_back(Line);
      }
    }
  for (const std::string& T : Targets) std::printf("%s\n", T.c_str());
  return 0;
}
