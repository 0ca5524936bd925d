// What the control tests look at: a custom control that shows its bitmaps and
// bookkeeping and counts how often its picture is rebuilt, optionally with a
// stripe of its own over its colour, a non-windowed control that paints one
// colour, and the arithmetic of a pixel laid over another at an opacity.
#pragma once
#include <windows.h>

#include <optional>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/Handles.h"
#include "controls/QvControls.h"
#include "graphics/QvPixel.h"

namespace control_test {

class TProbeControl : public TQvCustomControl {
 public:
  using TQvCustomControl::TQvCustomControl;
  TQvBitmap* Picture() const { return FBitmap.get(); }
  TQvBitmap* Background() const { return FBackBitmap.get(); }
  bool RedrawNeeded() const { return FRedrawNeeded; }
  void MarkStale() { FRedrawNeeded = true; }
  bool HasFocusMark() const { return FFocused; }
  int32_t PaintWidth() const { return FPaintWidth; }
  int32_t PaintHeight() const { return FPaintHeight; }

  int Renders = 0;
  // Drawn over the top StripeHeight rows when set, so that the picture is
  // more than its colour.
  std::optional<TQvPixel> Stripe;
  static constexpr int StripeHeight = 4;

 protected:
  void DrawContent() override {
    ++Renders;
    if (Stripe) FBitmap->FillRect(Rect(0, 0, FPaintWidth, StripeHeight), *Stripe);
  }
};

// A control without a window of its own that fills itself with one colour.
class TSolidGraphic : public TControl {
 public:
  TSolidGraphic(TComponent* AOwner, COLORREF Colour) : TControl(AOwner), FColour(Colour) {}

 protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg != WM_PAINT) {
      TControl::Dispatch(Message);
      return;
    }
    TBrushHandle Brush(CreateSolidBrush(FColour));
    RECT R{0, 0, Width(), Height()};
    FillRect(reinterpret_cast<HDC>(Message.WParam), &R, Brush.Get());
  }

 private:
  COLORREF FColour;
};

inline void Pump() { Application->ProcessMessages(); }

// The colour of a picture pixel, alpha dropped.
inline TQvPixel PictureAt(TQvBitmap* Bitmap, int X, int Y) {
  return Bitmap->Bits()[Y * Bitmap->Width() + X] & 0xFFFFFF;
}

// The colours of the picture's W × H corner, row by row.
inline std::vector<TQvPixel> PictureCorner(TQvBitmap* Bitmap, int W, int H) {
  std::vector<TQvPixel> Pixels;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) Pixels.push_back(PictureAt(Bitmap, X, Y));
  return Pixels;
}

// Top at opacity Alpha over an opaque Under, colour only.
inline TQvPixel Over(TQvPixel Top, uint8_t Alpha, TQvPixel Under) {
  return BlendPixel((Top & 0xFFFFFF) | (TQvPixel{Alpha} << 24), Under | 0xFF000000u) & 0xFFFFFF;
}

inline TQvPixel RGBOf(TColor Colour) {
  const COLORREF C = static_cast<COLORREF>(Colour);
  return (TQvPixel{GetRValue(C)} << 16) | (TQvPixel{GetGValue(C)} << 8) | GetBValue(C);
}

inline TQvPixel ScreenAt(TPoint P) {
  TWindowDC Screen(nullptr);
  return RGBOf(static_cast<TColor>(GetPixel(Screen.Get(), P.X, P.Y)));
}

}  // namespace control_test
