#include "graphics/QvLowLevel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/QvBlendKernels.h"

namespace QvLowLevel {
namespace {

// Rows up to this many pixels are copied inline rather than by memcpy.
constexpr size_t SmallRow = 16;

// Rectangles are handled in 64 bits here, so that offsets and insets of
// coordinates near the ends of the 32-bit range cannot wrap.
struct TSpan {
  int64_t Begin = 0;
  int64_t End = 0;
  bool Empty() const { return End <= Begin; }
  int64_t Length() const { return End - Begin; }
};

struct TClipped {
  TSpan X, Y;
  bool Empty() const { return X.Empty() || Y.Empty(); }
};

TClipped Clip(const TQvSurface& S, int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
  if (S.IsEmpty()) return {};
  return {{std::max<int64_t>(Left, 0), std::min<int64_t>(Right, S.Width)},
          {std::max<int64_t>(Top, 0), std::min<int64_t>(Bottom, S.Height)}};
}

TClipped Clip(const TQvSurface& S, const TRect& R) { return Clip(S, R.Left, R.Top, R.Right, R.Bottom); }

void StoreRows(const TQvSurface& S, const TClipped& C, TQvPixel Pixel) {
  const TQvBlendKernels& K = ActiveBlendKernels();
  for (int64_t Y = C.Y.Begin; Y < C.Y.End; ++Y)
    K.Store(Pixel, S.Row(static_cast<int32_t>(Y)) + C.X.Begin, static_cast<size_t>(C.X.Length()));
}

void FillClipped(const TQvSurface& S, const TClipped& C, TQvPixel Pixel, bool Blend) {
  if (C.Empty()) return;
  if (!Blend || PixelAlpha(Pixel) == 255) {
    StoreRows(S, C, Pixel);
    return;
  }
  if (PixelAlpha(Pixel) == 0) return;
  const TQvBlendKernels& K = ActiveBlendKernels();
  for (int64_t Y = C.Y.Begin; Y < C.Y.End; ++Y)
    K.Tint(Pixel, S.Row(static_cast<int32_t>(Y)) + C.X.Begin, static_cast<size_t>(C.X.Length()));
}

void BlendAt(const TQvSurface& S, int64_t X, int64_t Y, TQvPixel Pixel) {
  TQvPixel& P = S.At(static_cast<int32_t>(X), static_cast<int32_t>(Y));
  P = BlendPixel(Pixel, P);
}

// The source pixels i of [Lo, Hi) whose target i + Offset lies in [0, Limit).
TSpan MapSpan(int64_t Lo, int64_t Hi, int64_t Offset, int64_t Limit) {
  return {std::max(Lo, -Offset), std::min(Hi, Limit - Offset)};
}

bool Overlaps(const TQvSurface& A, const TQvSurface& B) {
  const TQvPixel* AEnd = A.Bits + static_cast<size_t>(A.Width) * static_cast<size_t>(A.Height);
  const TQvPixel* BEnd = B.Bits + static_cast<size_t>(B.Width) * static_cast<size_t>(B.Height);
  return A.Bits < BEnd && B.Bits < AEnd;
}

// Where a surface is drawn onto itself, the pixels are read as they were
// before the operation, as a block transfer does: take a private copy of the
// source block first.
struct TSourceBlock {
  std::vector<TQvPixel> Copy;
  const TQvPixel* Base = nullptr;
  size_t Stride = 0;

  TSourceBlock(const TQvSurface& Source, const TQvSurface& Target, const TSpan& X, const TSpan& Y) {
    if (!Overlaps(Source, Target)) {
      Base = Source.Bits;
      Stride = static_cast<size_t>(Source.Width);
      return;
    }
    // Row Y, column X of the block sits where the surface has them, offset so
    // that At() addresses it in surface coordinates.
    const size_t W = static_cast<size_t>(X.Length());
    Copy.resize(W * static_cast<size_t>(Y.Length()));
    for (int64_t J = Y.Begin; J < Y.End; ++J)
      std::memcpy(&Copy[static_cast<size_t>(J - Y.Begin) * W], Source.Row(static_cast<int32_t>(J)) + X.Begin,
                  W * sizeof(TQvPixel));
    Stride = W;
    FirstX = X.Begin;
    FirstY = Y.Begin;
  }
  const TQvPixel* At(int64_t X, int64_t Y) const {
    return Base ? Base + static_cast<size_t>(Y) * Stride + static_cast<size_t>(X)
                : Copy.data() + static_cast<size_t>(Y - FirstY) * Stride + static_cast<size_t>(X - FirstX);
  }

 private:
  int64_t FirstX = 0;
  int64_t FirstY = 0;
};

// Source pixels (i, j) of Spans go to (i + DX, j + DY) of Target; Spans are
// already limited to both surfaces.
template <class RowOp>
void ForEachRow(const TQvSurface& Source, const TQvSurface& Target, const TSpan& XS, const TSpan& YS, int64_t DX,
                int64_t DY, RowOp Op) {
  if (XS.Empty() || YS.Empty()) return;
  TSourceBlock Block(Source, Target, XS, YS);
  for (int64_t J = YS.Begin; J < YS.End; ++J)
    Op(Block.At(XS.Begin, J), Target.Row(static_cast<int32_t>(J + DY)) + (XS.Begin + DX),
       static_cast<size_t>(XS.Length()));
}

}  // namespace

TRect ClipRect(const TQvSurface& Surface, const TRect& R) {
  return TRect{std::max<int32_t>(R.Left, 0), std::max<int32_t>(R.Top, 0), std::min<int32_t>(R.Right, Surface.Width),
               std::min<int32_t>(R.Bottom, Surface.Height)};
}

int64_t MulDivRound(int64_t A, int64_t B, int64_t C) { return (2 * A * B + C) / (2 * C); }

void Fill(const TQvSurface& S, TQvPixel Pixel) {
  if (S.IsEmpty()) return;
  ActiveBlendKernels().Store(Pixel, S.Bits, static_cast<size_t>(S.Width) * static_cast<size_t>(S.Height));
}

void SetAlpha(const TQvSurface& S, uint8_t Alpha) { SetAlphaRect(S, Alpha, TRect{0, 0, S.Width, S.Height}); }

void SetAlphaRect(const TQvSurface& S, uint8_t Alpha, const TRect& R) {
  if (R.Right == R.Left || R.Bottom == R.Top) return;
  const TClipped C = Clip(S, R);
  if (C.Empty()) return;
  const TQvBlendKernels& K = ActiveBlendKernels();
  if (C.X.Begin == 0 && C.X.End == S.Width) {
    // Whole rows are one run of memory.
    K.SetAlpha(Alpha, S.Row(static_cast<int32_t>(C.Y.Begin)), static_cast<size_t>(C.X.Length() * C.Y.Length()));
    return;
  }
  for (int64_t Y = C.Y.Begin; Y < C.Y.End; ++Y)
    K.SetAlpha(Alpha, S.Row(static_cast<int32_t>(Y)) + C.X.Begin, static_cast<size_t>(C.X.Length()));
}

void MakeTransparent(const TQvSurface& S, TQvPixel Key) {
  if (S.IsEmpty()) return;
  ActiveBlendKernels().KeyOut(Key, S.Bits, static_cast<size_t>(S.Width) * static_cast<size_t>(S.Height));
}

void FillRect(const TQvSurface& S, const TRect& R, TQvPixel Pixel, bool Blend) {
  FillClipped(S, Clip(S, R), Pixel, Blend);
}

void FillChecker(const TQvSurface& S, const TRect& R, TQvPixel Pixel, TQvPixel CheckPixel, bool Blend) {
  const TClipped C = Clip(S, R);
  if (C.Empty()) return;
  FillClipped(S, C, Pixel, Blend);
  for (int64_t Y = C.Y.Begin; Y < C.Y.End; ++Y) {
    TQvPixel* Row = S.Row(static_cast<int32_t>(Y));
    for (int64_t X = C.X.Begin + ((C.X.Begin + Y) & 1); X < C.X.End; X += 2) Row[X] = CheckPixel;
  }
}

namespace {
// floor((Step × k + Base) / Div) and its remainder for k = 0, 1, 2, …,
// advanced without a division per step (Div > 0). Exact in integers, so the
// gradient never depends on the floating-point mode.
class TFloorStepper {
 public:
  TFloorStepper(int64_t Base, int64_t Step, int64_t Div) : FDiv(Div) {
    Split(Base, FQuotient, FRemainder);
    Split(Step, FStepQuotient, FStepRemainder);
  }
  int64_t Quotient() const { return FQuotient; }
  int64_t Remainder() const { return FRemainder; }
  // The quotient rounded to the nearest integer, halves to even.
  int64_t RoundedHalfEven() const {
    const int64_t Twice = 2 * FRemainder;
    return FQuotient + ((Twice > FDiv || (Twice == FDiv && (FQuotient & 1))) ? 1 : 0);
  }
  void Next() {
    FQuotient += FStepQuotient;
    FRemainder += FStepRemainder;
    if (FRemainder >= FDiv) {
      FRemainder -= FDiv;
      ++FQuotient;
    }
  }

 private:
  void Split(int64_t Value, int64_t& Q, int64_t& R) const {
    Q = Value / FDiv;
    R = Value % FDiv;
    if (R < 0) {
      R += FDiv;
      --Q;
    }
  }
  int64_t FDiv;
  int64_t FQuotient = 0, FRemainder = 0, FStepQuotient = 0, FStepRemainder = 0;
};

// Start + (End − Start) × k / N for one channel, step by step.
TFloorStepper ChannelStepper(uint8_t Start, uint8_t End, int64_t N) {
  return TFloorStepper(int64_t{Start} * N, int64_t{End} - Start, N);
}
}  // namespace

void FillGradient(const TQvSurface& S, const TRect& R, TQvPixel StartPixel, TQvPixel EndPixel, bool Vertical,
                  bool Blend) {
  const TClipped C = Clip(S, R);
  if (C.Empty()) return;
  const TSpan Along = Vertical ? C.Y : C.X;
  const int64_t E = Along.Length();
  const int64_t N = std::min<int64_t>(255, E);
  // Vertical bands are narrow and tall: rather than fill them one by one,
  // row by row, lay out one row of band colours and store or blend it into
  // every row. The pixels are the same either way.
  std::vector<TQvPixel> Pattern;
  if (!Vertical) Pattern.resize(static_cast<size_t>(E));
  // Band k spans MulDiv(k, E, N) to MulDiv(k + 1, E, N): floor((2kE + N) / 2N).
  TFloorStepper Edge(N, 2 * E, 2 * N);
  TFloorStepper Red = ChannelStepper(PixelRed(StartPixel), PixelRed(EndPixel), N);
  TFloorStepper Green = ChannelStepper(PixelGreen(StartPixel), PixelGreen(EndPixel), N);
  TFloorStepper Blue = ChannelStepper(PixelBlue(StartPixel), PixelBlue(EndPixel), N);
  TFloorStepper Alpha = ChannelStepper(PixelAlpha(StartPixel), PixelAlpha(EndPixel), N);
  // The pass for step N would start at the far edge and is empty: the last
  // band shows step N − 1.
  for (int64_t K = 0; K < N; ++K) {
    const int64_t First = Edge.Quotient();
    Edge.Next();
    const TSpan Band{Along.Begin + First, std::min(Along.End, Along.Begin + Edge.Quotient())};
    const TQvPixel Pixel =
        MakePixel(static_cast<int>(Red.RoundedHalfEven()), static_cast<int>(Green.RoundedHalfEven()),
                  static_cast<int>(Blue.RoundedHalfEven()), static_cast<uint8_t>(Alpha.RoundedHalfEven()));
    Red.Next();
    Green.Next();
    Blue.Next();
    Alpha.Next();
    if (Band.Empty()) continue;
    if (Vertical)
      FillClipped(S, TClipped{C.X, Band}, Pixel, Blend);
    else
      std::fill(Pattern.begin() + (Band.Begin - Along.Begin), Pattern.begin() + (Band.End - Along.Begin), Pixel);
  }
  if (Vertical) return;
  const TQvBlendKernels& Kernels = ActiveBlendKernels();
  for (int64_t Y = C.Y.Begin; Y < C.Y.End; ++Y) {
    TQvPixel* Row = S.Row(static_cast<int32_t>(Y)) + C.X.Begin;
    if (Blend)
      Kernels.Blend(Pattern.data(), Row, Row, Pattern.size());
    else
      std::memcpy(Row, Pattern.data(), Pattern.size() * sizeof(TQvPixel));
  }
}

void BevelRect(const TQvSurface& S, const TRect& R, TQvPixel TopLeft, TQvPixel BottomRight) {
  const TClipped C = Clip(S, R);
  if (C.Empty()) return;
  const int64_t L = C.X.Begin, T = C.Y.Begin, Rt = C.X.End - 1, B = C.Y.End - 1;
  const TQvBlendKernels& K = ActiveBlendKernels();
  if (Rt > L) K.Tint(TopLeft, S.Row(static_cast<int32_t>(T)) + L, static_cast<size_t>(Rt - L));
  for (int64_t Y = T; Y < B; ++Y) BlendAt(S, L, Y, TopLeft);
  K.Tint(BottomRight, S.Row(static_cast<int32_t>(B)) + L, static_cast<size_t>(Rt - L + 1));
  for (int64_t Y = T; Y < B; ++Y) BlendAt(S, Rt, Y, BottomRight);
}

void FrameRect(const TQvSurface& S, const TRect& R, TQvPixel Pixel) { BevelRect(S, R, Pixel, Pixel); }

void Edge3D(const TQvSurface& S, const TRect& R, TQvPixel Pixel, int32_t Width, bool Sunken) {
  for (int64_t K = 0; K < Width; ++K) {
    const TClipped C = Clip(S, R.Left + K, R.Top + K, R.Right - K, R.Bottom - K);
    // Inner rings lie inside outer ones: once a ring has no pixel on the
    // surface, none of the rest has.
    if (C.Empty()) return;
    const uint8_t Amount = Width == 1 ? 35 : static_cast<uint8_t>(((Width - K) * 17) & 0xFF);
    const TQvPixel Dark = DarkenPixel(Pixel, Amount);
    const TQvPixel Light = LightenPixel(Pixel, Amount);
    const TRect Ring{static_cast<int32_t>(C.X.Begin), static_cast<int32_t>(C.Y.Begin), static_cast<int32_t>(C.X.End),
                     static_cast<int32_t>(C.Y.End)};
    if (Sunken)
      BevelRect(S, Ring, Dark, Light);
    else
      BevelRect(S, Ring, Light, Dark);
  }
}

void CopyRect(const TQvSurface& Source, const TQvSurface& Dest, int32_t X, int32_t Y, const TRect& Src) {
  if (Source.IsEmpty() || Dest.IsEmpty()) return;
  const int64_t DX = int64_t{X} - Src.Left, DY = int64_t{Y} - Src.Top;
  const TClipped C = Clip(Source, Src);
  const TSpan XS = MapSpan(C.X.Begin, C.X.End, DX, Dest.Width);
  const TSpan YS = MapSpan(C.Y.Begin, C.Y.End, DY, Dest.Height);
  ForEachRow(Source, Dest, XS, YS, DX, DY, [](const TQvPixel* From, TQvPixel* To, size_t N) {
    // The rows of a frame's side bands are a few pixels each, hundreds of
    // them: there a call into the runtime's memcpy costs more than the copy.
    if (N <= SmallRow) {
      for (size_t I = 0; I < N; ++I) To[I] = From[I];
      return;
    }
    std::memcpy(To, From, N * sizeof(TQvPixel));
  });
}

void BlendRect(const TQvSurface& Source, const TQvSurface& Dest, int32_t X, int32_t Y, const TRect& Src) {
  if (Source.IsEmpty() || Dest.IsEmpty()) return;
  const TClipped C = Clip(Source, Src);
  const int64_t DX = int64_t{X} - C.X.Begin, DY = int64_t{Y} - C.Y.Begin;
  const TSpan XS = MapSpan(C.X.Begin, C.X.End, DX, Dest.Width);
  const TSpan YS = MapSpan(C.Y.Begin, C.Y.End, DY, Dest.Height);
  const TQvBlendKernels& K = ActiveBlendKernels();
  ForEachRow(Source, Dest, XS, YS, DX, DY,
             [&K](const TQvPixel* From, TQvPixel* To, size_t N) { K.Blend(From, To, To, N); });
}

void DrawBehind(const TQvSurface& Self, const TQvSurface& Source, int32_t X, int32_t Y, const TRect& Src) {
  if (Source.IsEmpty() || Self.IsEmpty()) return;
  // Moving the target by the part of Src left or above Source keeps the
  // visible pixels in place; the offset is then the same for both cases.
  const int64_t DX = int64_t{X} - Src.Left, DY = int64_t{Y} - Src.Top;
  const TClipped C = Clip(Source, Src);
  const TSpan XS = MapSpan(C.X.Begin, C.X.End, DX, Self.Width);
  const TSpan YS = MapSpan(C.Y.Begin, C.Y.End, DY, Self.Height);
  const TQvBlendKernels& K = ActiveBlendKernels();
  ForEachRow(Source, Self, XS, YS, DX, DY,
             [&K](const TQvPixel* Under, TQvPixel* Top, size_t N) { K.Blend(Top, Under, Top, N); });
}

}  // namespace QvLowLevel
