// The off-screen surface everything of the suite is drawn on: a top-down
// 32-bit DIB section whose pixels ($AARRGGBB, straight alpha) are read and
// written directly, permanently selected into its own memory DC so that GDI
// can draw text and rounded shapes on the same pixels and copy them to a
// window. The pixel operations delegate to QvLowLevel; this unit adds the
// handles, the conversions from and to the class library's pictures and the
// GDI-based drawing.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "classlib/Canvas.h"
#include "classlib/Classes.h"
#include "classlib/Font.h"
#include "classlib/Handles.h"
#include "graphics/QvDirtyRegion.h"
#include "graphics/QvLowLevel.h"
#include "graphics/QvUtils.h"

class TQvBitmap : public TPersistent {
 public:
  QV_CLASS(TQvBitmap, TPersistent)
  TQvBitmap();
  ~TQvBitmap() override;

  // Re-creates the pixels for |AWidth| × |AHeight|, all $00000000. A zero
  // dimension or the current size changes nothing. Raises Exception with the
  // failing step's message; the bitmap is then empty with nothing held, and
  // OnChange has fired either way.
  void SetSize(int AWidth, int AHeight);
  bool Empty() const { return !FHandle; }
  // Fires OnChange with this bitmap as the sender.
  void Changed();

  // From a TBitmap, another TGraphic or a TPicture; every pixel ends opaque.
  // Another TQvBitmap copies nothing; anything else raises EConvertError and
  // leaves the bitmap as it was.
  void Assign(TPersistent* Source) override;

  // Copies colour to a DC; the target ignores alpha. Src is not clipped.
  void Draw(HDC DC, int X, int Y);
  void DrawRect(HDC DC, int X, int Y, const TRect& Src);
  void DrawCanvas(TCanvas* Canvas, int X, int Y);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The DC and the bits let the caller write anywhere: they count as a
  // write of the whole bitmap (see Written).
  //
  // GDI may keep drawing calls in the thread's batch and run them later, so
  // pixels read or written straight after GDI touched the bitmap could miss
  // that drawing, or be overwritten by it. Handing out the DC counts as GDI
  // use, and every way to the raw pixels (Bits, Surface and the pixel
  // operations below) flushes the batch first when GDI was used since the
  // last flush. A DC kept from before a pixel access is not seen: ask for it
  // again for the next drawing.
  HDC DC() const {
    FWritten.AddAll();
    FGdiUsed = true;
    return FDC.Get();
  }
  TQvPixel* Bits() const {
    FWritten.AddAll();
    FlushGdi();
    return FBits;
  }
  // How often a pixel access had to flush GDI's batch first.
  uint32_t GdiFlushCount() const { return FGdiFlushCount; }
  bool GetAlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

  // The pixels as a surface for QvLowLevel, after GDI has finished drawing.
  // Like DC and Bits, it counts as a write of the whole bitmap.
  TQvSurface Surface() const;

  // Where the pixels may have changed since the last ClearWritten: every
  // operation below adds the rectangle it draws in. A new or re-sized bitmap
  // counts as written everywhere.
  const TQvDirtyRegion& Written() const { return FWritten; }
  void ClearWritten() { FWritten.Clear(); }

  // Pixel operations (AlphaBlend makes FillRect, FillChecker, FillGradient
  // and DrawRectTo blend instead of storing).
  void Fill(TQvPixel Pixel);
  void SetAlpha(uint8_t Alpha);
  void SetAlphaRect(uint8_t Alpha, const TRect& R);
  void MakeTransparent(TQvPixel Key);
  void FillRect(const TRect& R, TQvPixel Pixel);
  void FillChecker(const TRect& R, TQvPixel Pixel, TQvPixel CheckPixel);
  void FillGradient(const TRect& R, TQvPixel StartPixel, TQvPixel EndPixel, bool Vertical);
  void BevelRect(const TRect& R, TQvPixel TopLeft, TQvPixel BottomRight);
  void FrameRect(const TRect& R, TQvPixel Pixel);
  void Edge3D(const TRect& R, TQvPixel Pixel, int Width, bool Sunken);
  void DrawTo(TQvBitmap* Dest, int X, int Y);
  void DrawRectTo(TQvBitmap* Dest, int X, int Y, const TRect& Src);
  void DrawBehind(TQvBitmap* Source, int X, int Y, const TRect& Src);

  // GDI drawing on DC; the alpha of the pixels they touch is left to GDI.
  void RoundFrame(const TRect& R, int CornerSize, TQvPixel Pixel);
  void RoundFill(const TRect& R, int CornerSize, TQvPixel Pixel);
  int TextWidth(const std::string& Text);
  // Format is the platform's DT_ flags, passed through. R is not changed.
  void DrawText(const std::string& Text, const TRect& R, UINT Format);
  std::string EllipsisText(const std::string& Text, int MaxWidth);

 protected:
  void AssignTo(TPersistent* Dest) override;

  // The three platform steps of SetSize, separate so that tests can make
  // each one fail.
  virtual HBITMAP CreateSection(BITMAPINFO& Info, void** Bits);
  virtual HDC CreateMemoryDC();
  virtual HGDIOBJ SelectSection(HDC DC, HBITMAP Section);

 private:
  // Surface without counting a write: the operations add their own rectangle.
  TQvSurface Pixels() const;
  // Runs what GDI still holds in its batch, if GDI drew (or read) since the
  // last flush.
  void FlushGdi() const;
  // The bitmap's own GDI calls: the next pixel access must flush first.
  HDC GdiDC() {
    FGdiUsed = true;
    return FDC.Get();
  }
  // Selects the font's handle into the DC, once: it stays there until the
  // font gets another handle (ReleaseFont) or the DC goes. Each selection of
  // a font makes the system look it up again.
  void SelectFont();
  void ReleaseFont();
  void FillBitmap(class TBitmap* Target);
  void DrawGraphic(class TGraphic* Graphic, const TRect& R);

  BITMAPINFO FBitmapInfo{};
  TBitmapHandle FHandle;
  TMemoryDC FDC;
  HFONT FSelectedFont = nullptr;  // the font's, while selected into FDC
  HGDIOBJ FFontBefore = nullptr;  // what FDC held before it
  TQvPixel* FBits = nullptr;      // inside FHandle's memory
  int FHeight = 0;
  int FWidth = 0;
  TNotifyEvent FOnChange;
  bool FAlphaBlend = false;
  std::unique_ptr<TFont> FFont;
  mutable TQvDirtyRegion FWritten;
  mutable bool FGdiUsed = false;
  mutable uint32_t FGdiFlushCount = 0;
};
