// The class library's bitmap picture: a GDI bitmap of a chosen pixel format
// (a device-dependent bitmap, or a DIB section of 1 to 32 bits per pixel)
// with a canvas that draws on it. Changing the size or the format keeps the
// picture's content where the new bitmap has room for it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "classlib/Canvas.h"
#include "classlib/Graphic.h"
#include "classlib/Handles.h"

enum class TBitmapHandleType : uint8_t { bmDIB, bmDDB };
using enum TBitmapHandleType;
enum class TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
using enum TPixelFormat;

class TBitmap : public TGraphic {
 public:
  QV_CLASS(TBitmap, TGraphic)
  TBitmap();
  ~TBitmap() override;

  void Assign(TPersistent* Source) override;

  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  void SetWidth(int Value) override { SetSize(Value, FHeight); }
  void SetHeight(int Value) override { SetSize(FWidth, Value); }
  void SetSize(int AWidth, int AHeight);

  TBitmapHandleType GetHandleType() const { return FHandleType; }
  void SetHandleType(TBitmapHandleType Value);
  // pfDevice for a device-dependent bitmap.
  TPixelFormat GetPixelFormat() const { return FHandleType == bmDDB ? pfDevice : FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);

  // The GDI bitmap, owned by this object; null while the bitmap is empty.
  HBITMAP GetHandle() const { return FHandle.Get(); }
  // A canvas on the bitmap: its DC holds the bitmap for as long as both exist.
  TCanvas* Canvas();
  // Row Y of a DIB's pixel memory (row 0 on top); null for a DDB or outside.
  void* ScanLine(int Y);

 protected:
  void Draw(TCanvas* ACanvas, const TRect& R) override;

 private:
  class TBitmapCanvas;
  void Recreate(int AWidth, int AHeight, TBitmapHandleType Type, TPixelFormat Format);
  void ReleaseCanvasDC();

  int FWidth = 0;
  int FHeight = 0;
  TBitmapHandleType FHandleType = bmDDB;
  TPixelFormat FPixelFormat = pfDevice;
  TBitmapHandle FHandle;
  uint8_t* FBits = nullptr;  // DIB memory, bottom row first; owned by FHandle
  int FStride = 0;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};
