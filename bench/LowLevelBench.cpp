// Throughput of the bitmap pixel loops on 1920 × 1080 and 256 × 256 surfaces,
// in megapixels per second, next to two references measured in the same run:
// memcpy of the same bytes (what the memory allows) and the OVER composite
// of a general-purpose 2D library on the same size (what a program would
// otherwise use). A cold mode cycles through more memory than the caches
// hold, so that the figures are those of data coming from main memory.
#include <pixman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchHarness.h"
#include "graphics/QvBlendKernels.h"
#include "graphics/QvLowLevel.h"

namespace {

struct TBuffer {
  std::vector<TQvPixel> Memory;
  TQvSurface Surface;
  TBuffer(int32_t W, int32_t H) : Memory(static_cast<size_t>(W) * H) { Surface = {Memory.data(), W, H}; }
};

// Translucent pixels of every alpha, spread so that vectors seldom hold only
// opaque or only transparent ones: the arithmetic path is what is measured.
void PaintTranslucent(const TQvSurface& S) {
  for (int32_t Y = 0; Y < S.Height; ++Y)
    for (int32_t X = 0; X < S.Width; ++X) {
      const uint32_t A = static_cast<uint32_t>(X * 7 + Y * 13) & 0xFF;
      // Colour no brighter than alpha keeps the pixels valid for a premultiplied library too.
      const uint32_t C = (A * static_cast<uint32_t>(X & 0xFF)) / 255;
      S.At(X, Y) = (A << 24) | (C << 16) | ((C / 2) << 8) | (A - C);
    }
}

void PaintOpaque(const TQvSurface& S) {
  for (int32_t Y = 0; Y < S.Height; ++Y)
    for (int32_t X = 0; X < S.Width; ++X) S.At(X, Y) = 0xFF000000u | static_cast<uint32_t>(X * 31 + Y * 17);
}

struct TPixmanPair {
  pixman_image_t* Src = nullptr;
  pixman_image_t* Solid = nullptr;
  pixman_image_t* Dst = nullptr;
  TPixmanPair(const TQvSurface& S, const TQvSurface& D) {
    Src = pixman_image_create_bits(PIXMAN_a8r8g8b8, S.Width, S.Height, S.Bits, S.Width * 4);
    Dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, D.Width, D.Height, D.Bits, D.Width * 4);
    const pixman_color_t Colour{0x4000, 0x2000, 0x1000, 0x8000};
    Solid = pixman_image_create_solid_fill(&Colour);
  }
  ~TPixmanPair() {
    pixman_image_unref(Src);
    pixman_image_unref(Solid);
    pixman_image_unref(Dst);
  }
  void Over(pixman_image_t* From, int W, int H) const {
    pixman_image_composite32(PIXMAN_OP_OVER, From, nullptr, Dst, 0, 0, 0, 0, 0, 0, W, H);
  }
};

// One operation on (source, target); both are W × H.
using TOperation = std::function<void(const TQvSurface& Source, const TQvSurface& Target)>;

struct TNamedOperation {
  const char* Name;
  bool Blends;
  TOperation Run;
};

std::vector<TNamedOperation> Operations() {
  using namespace QvLowLevel;
  const auto Whole = [](const TQvSurface& S) { return Rect(0, 0, S.Width, S.Height); };
  return {
      {"Fill", false, [](const TQvSurface&, const TQvSurface& T) { Fill(T, 0xFF336699); }},
      {"SetAlpha", false, [](const TQvSurface&, const TQvSurface& T) { SetAlpha(T, 0x80); }},
      {"FillRect copy", false,
       [=](const TQvSurface&, const TQvSurface& T) { FillRect(T, Whole(T), 0xFF336699, false); }},
      {"FillRect blend", true,
       [=](const TQvSurface&, const TQvSurface& T) { FillRect(T, Whole(T), 0x80336699, true); }},
      {"FillGradient", false,
       [=](const TQvSurface&, const TQvSurface& T) {
         FillGradient(T, Whole(T), 0xFF000000, 0xFFFFFFFF, false, false);
       }},
      {"DrawRectTo copy", false, [=](const TQvSurface& S, const TQvSurface& T) { CopyRect(S, T, 0, 0, Whole(S)); }},
      {"DrawRectTo blend", true, [=](const TQvSurface& S, const TQvSurface& T) { BlendRect(S, T, 0, 0, Whole(S)); }},
      // Self is the translucent picture; the opaque background goes behind it.
      {"DrawBehind", true, [=](const TQvSurface& S, const TQvSurface& T) { DrawBehind(S, T, 0, 0, Whole(T)); }},
      {"MakeTransparent", false, [](const TQvSurface&, const TQvSurface& T) { MakeTransparent(T, 0xFFFF00FF); }},
  };
}

struct TSizeResult {
  double MemcpySeconds = 0;
  double PixmanImageSeconds = 0;
  double PixmanSolidSeconds = 0;
  std::vector<double> OpSeconds;
  // Cold only: per operation, the median of memcpy's time over the
  // operation's, each pair measured one right after the other.
  std::vector<double> OpRatios;
};

double MegapixelsPerSecond(int W, int H, double Seconds) { return static_cast<double>(W) * H / Seconds / 1e6; }

TSizeResult MeasureHot(int W, int H) {
  TBuffer Source(W, H), Target(W, H), Pristine(W, H);
  PaintTranslucent(Source.Surface);
  PaintOpaque(Pristine.Surface);
  Target.Memory = Pristine.Memory;
  const size_t Bytes = Source.Memory.size() * sizeof(TQvPixel);
  TSizeResult R;
  R.MemcpySeconds = bench::MedianSeconds([&] { std::memcpy(Target.Memory.data(), Source.Memory.data(), Bytes); });
  {
    TPixmanPair P(Source.Surface, Target.Surface);
    Target.Memory = Pristine.Memory;
    R.PixmanImageSeconds = bench::MedianSeconds([&] { P.Over(P.Src, W, H); });
    R.PixmanSolidSeconds = bench::MedianSeconds([&] { P.Over(P.Solid, W, H); });
  }
  for (const TNamedOperation& Op : Operations()) {
    Target.Memory = Pristine.Memory;
    // DrawBehind draws into its first surface: give it a translucent one to work on.
    if (std::string(Op.Name) == "DrawBehind") {
      TBuffer Picture(W, H);
      PaintTranslucent(Picture.Surface);
      R.OpSeconds.push_back(bench::MedianSeconds([&] { Op.Run(Picture.Surface, Target.Surface); }));
      continue;
    }
    R.OpSeconds.push_back(bench::MedianSeconds([&] { Op.Run(Source.Surface, Target.Surface); }));
  }
  return R;
}

// Bytes of the largest cache, to size the cold pool beyond it.
size_t LargestCacheBytes() {
  long Size = 0;
#ifdef _SC_LEVEL3_CACHE_SIZE
  Size = sysconf(_SC_LEVEL3_CACHE_SIZE);
#endif
  return Size > 0 ? static_cast<size_t>(Size) : size_t{32} << 20;
}

// Each call takes the next pair of surfaces from a pool about twice the size
// of the largest cache, so every call finds its pixels in main memory.
TSizeResult MeasureCold(int W, int H, size_t& PoolBytes) {
  const size_t PairBytes = static_cast<size_t>(W) * H * 4 * 2;
  const size_t Wanted =
      std::min<size_t>(std::max<size_t>(2 * LargestCacheBytes(), size_t{256} << 20), size_t{1536} << 20);
  const size_t Pairs = std::max<size_t>(2, Wanted / PairBytes);
  PoolBytes = Pairs * PairBytes;
  std::vector<std::unique_ptr<TBuffer>> Sources, Targets;
  TBuffer Translucent(W, H), Opaque(W, H);
  PaintTranslucent(Translucent.Surface);
  PaintOpaque(Opaque.Surface);
  for (size_t I = 0; I < Pairs; ++I) {
    Sources.push_back(std::make_unique<TBuffer>(W, H));
    Targets.push_back(std::make_unique<TBuffer>(W, H));
    Sources.back()->Memory = Translucent.Memory;
    Targets.back()->Memory = Opaque.Memory;
  }
  size_t Next = 0;
  const auto Pick = [&] { return Next = (Next + 1) % Pairs; };
  const size_t Bytes = static_cast<size_t>(W) * H * 4;
  // Long samples, so that each walks the pool at least once. Main memory's
  // speed drifts with what else the machine does, so every sample of an
  // operation is paired with a sample of memcpy taken just before it, and
  // the ratio is the median of the pairs' ratios.
  const int Rounds = 7;
  const double MinSampleSeconds = 0.1;
  const auto Memcpy = [&] {
    const size_t I = Pick();
    std::memcpy(Targets[I]->Memory.data(), Sources[I]->Memory.data(), Bytes);
  };
  std::vector<std::function<void()>> Runs;
  for (const TNamedOperation& Op : Operations())
    Runs.push_back([&, Run = Op.Run] {
      const size_t I = Pick();
      Run(Sources[I]->Surface, Targets[I]->Surface);
    });
  const long MemcpyCalls = bench::CalibrateCalls(Memcpy, MinSampleSeconds);
  std::vector<long> Calls;
  for (auto& Run : Runs) Calls.push_back(bench::CalibrateCalls(Run, MinSampleSeconds));
  std::vector<double> MemcpyTimes;
  std::vector<std::vector<double>> Times(Runs.size()), Ratios(Runs.size());
  for (int Round = 0; Round < Rounds; ++Round)
    for (size_t Op = 0; Op < Runs.size(); ++Op) {
      const double M = bench::SampleSeconds(Memcpy, MemcpyCalls);
      const double T = bench::SampleSeconds(Runs[Op], Calls[Op]);
      MemcpyTimes.push_back(M);
      Times[Op].push_back(T);
      Ratios[Op].push_back(M / T);
    }
  TSizeResult R;
  R.MemcpySeconds = bench::Median(MemcpyTimes);
  for (size_t Op = 0; Op < Runs.size(); ++Op) {
    R.OpSeconds.push_back(bench::Median(Times[Op]));
    R.OpRatios.push_back(bench::Median(Ratios[Op]));
  }
  return R;
}

}  // namespace

int main(int argc, char** argv) {
  bool Quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const auto Ops = Operations();
  bench::TTargets Targets;
  std::printf("blend kernels: %s\n\n", ActiveBlendKernels().Name);
  struct TSize2 {
    int W, H;
  };
  for (TSize2 Size : {TSize2{1920, 1080}, TSize2{256, 256}}) {
    const TSizeResult R = MeasureHot(Size.W, Size.H);
    std::printf("%dx%d, in cache where it fits (median of 7)\n", Size.W, Size.H);
    std::printf("  %-18s %10s %10s %10s\n", "operation", "MP/s", "x memcpy", "x OVER");
    std::printf("  %-18s %10.0f %10.2f\n", "memcpy", MegapixelsPerSecond(Size.W, Size.H, R.MemcpySeconds), 1.0);
    std::printf("  %-18s %10.0f %10.2f\n", "OVER image", MegapixelsPerSecond(Size.W, Size.H, R.PixmanImageSeconds),
                R.MemcpySeconds / R.PixmanImageSeconds);
    std::printf("  %-18s %10.0f %10.2f\n", "OVER solid", MegapixelsPerSecond(Size.W, Size.H, R.PixmanSolidSeconds),
                R.MemcpySeconds / R.PixmanSolidSeconds);
    for (size_t I = 0; I < Ops.size(); ++I) {
      const double Seconds = R.OpSeconds[I];
      // The constant-colour fill is compared with the library's solid OVER, the rest with its image OVER.
      const double Reference =
          std::string(Ops[I].Name) == "FillRect blend" ? R.PixmanSolidSeconds : R.PixmanImageSeconds;
      std::printf("  %-18s %10.0f %10.2f", Ops[I].Name, MegapixelsPerSecond(Size.W, Size.H, Seconds),
                  R.MemcpySeconds / Seconds);
      if (Ops[I].Blends) std::printf(" %10.2f", Reference / Seconds);
      std::printf("\n");
      const std::string Where = std::to_string(Size.W) + "x" + std::to_string(Size.H);
      if (Ops[I].Blends)
        Targets.Add(std::string(Ops[I].Name) + " " + Where + " x OVER", Reference / Seconds, ">= 2");
      else
        Targets.Add(std::string(Ops[I].Name) + " " + Where + " x memcpy", R.MemcpySeconds / Seconds, ">= 0.5");
    }
    std::printf("\n");
  }
  if (!Quick) {
    size_t PoolBytes = 0;
    const TSizeResult R = MeasureCold(1920, 1080, PoolBytes);
    std::printf("1920x1080, cold: cycling through %zu MB (medians of 7 rounds, each operation paired with memcpy)\n",
                PoolBytes >> 20);
    std::printf("  %-18s %10s %10s\n", "operation", "MP/s", "x memcpy");
    std::printf("  %-18s %10.0f %10.2f\n", "memcpy", MegapixelsPerSecond(1920, 1080, R.MemcpySeconds), 1.0);
    for (size_t I = 0; I < Ops.size(); ++I) {
      const double Ratio = R.OpRatios[I];
      std::printf("  %-18s %10.0f %10.2f\n", Ops[I].Name, MegapixelsPerSecond(1920, 1080, R.OpSeconds[I]), Ratio);
      if (Ops[I].Blends) Targets.Add(std::string(Ops[I].Name) + " 1920x1080 cold x memcpy", Ratio, ">= 0.8");
    }
    std::printf("\n");
  }
  Targets.Print();
  return 0;
}
