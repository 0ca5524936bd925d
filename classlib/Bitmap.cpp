/*
 * Keeps a picture as a GDI bitmap and swaps in a new one whenever its size, kind or pixel format
 * changes. Those changes go through Recreate, which builds the replacement, copies the old pixels
 * across and only then updates the fields. Drawing goes through a canvas whose memory DC holds the
 * bitmap selected. Since GDI lets a bitmap be selected into only one DC at a time and won't delete
 * a selected one, that DC is released before the bitmap is copied from or replaced, and is made
 * again on demand.
 */
#include "classlib/Bitmap.h"

#include <utility>

// A canvas whose DC is a memory DC made for the bitmap on first use.
class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap& Owner) : FOwner(Owner) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // Lets go of the DC, with the bitmap and the tools deselected, so that the
  // bitmap can be deleted or replaced.
  void FreeContext() {
    if (!FDC) return;
    // The canvas must forget the DC before it goes, or it would keep drawing on a deleted one.
    SetHandle(nullptr);
    if (FOldBitmap) SelectObject(FDC.Get(), FOldBitmap);
    FOldBitmap = nullptr;
    FDC.Reset();
  }

 protected:
  void CreateHandle() override {
    FDC.Reset(CreateCompatibleDC(nullptr));
    if (!FDC) return;
    // An empty bitmap has no handle: the DC then keeps the bitmap it was created with, and
    // FOldBitmap stays null so that FreeContext restores nothing.
    if (HBITMAP B = FOwner.GetHandle()) FOldBitmap = SelectObject(FDC.Get(), B);
    SetHandle(FDC.Get());
  }

 private:
  TBitmap& FOwner;
  TMemoryDC FDC;
  // What the DC held when it was created; set only while the owner's bitmap is selected.
  HGDIOBJ FOldBitmap = nullptr;
};

const TClassInfo& TGraphic::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TGraphic>("TGraphic", TPersistent::StaticClassInfo());
  return Info;
}

const TClassInfo& TBitmap::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TBitmap>("TBitmap", TGraphic::StaticClassInfo());
  return Info;
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { ReleaseCanvasDC(); }

// Drops only the DC, not the canvas object, so a pointer obtained from Canvas() stays valid when
// the bitmap is replaced.
void TBitmap::ReleaseCanvasDC() {
  if (FCanvas) FCanvas->FreeContext();
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(*this);
  return FCanvas.get();
}

namespace {
int BitsPerPixel(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
  }
}
}  // namespace

void TBitmap::Recreate(int AWidth, int AHeight, TBitmapHandleType Type, TPixelFormat Format) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  // A DIB needs a definite depth, so a bitmap turned from device-dependent into a DIB gets 32
  // bits.
  if (Type == bmDIB && (Format == pfDevice || Format == pfCustom)) Format = pf32bit;
  TBitmapHandle New;
  uint8_t* NewBits = nullptr;
  int NewStride = 0;
  if (AWidth > 0 && AHeight > 0) {
    if (Type == bmDDB) {
      TWindowDC Screen(nullptr);
      New.Reset(CreateCompatibleBitmap(Screen.Get(), AWidth, AHeight));
    } else {
      // Room for the colour table of the palette formats: a grey ramp.
      struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
      } Info{};
      const int Bits = BitsPerPixel(Format);
      Info.Header.biSize = sizeof(BITMAPINFOHEADER);
      Info.Header.biWidth = AWidth;
      Info.Header.biHeight = AHeight;
      Info.Header.biPlanes = 1;
      Info.Header.biBitCount = static_cast<WORD>(Bits);
      Info.Header.biCompression = BI_RGB;
      if (Bits <= 8) {
        const int Count = 1 << Bits;
        for (int I = 0; I < Count; ++I) {
          // Spreads the entries evenly from black to white: with 4 bits there are 16, and entry 1
          // is 1 * 255 / 15 = 17.
          const BYTE V = static_cast<BYTE>(I * 255 / (Count - 1));
          Info.Colors[I] = RGBQUAD{V, V, V, 0};
        }
      }
      void* Memory = nullptr;
      New.Reset(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&Info), DIB_RGB_COLORS, &Memory, nullptr, 0));
      if (New) {
        NewBits = static_cast<uint8_t*>(Memory);
        // DIB rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31)
        // / 32 = 8 units, so 32 bytes.
        NewStride = ((AWidth * Bits + 31) / 32) * 4;
      }
    }
    // No field has changed yet, so after a failure the old picture is still intact.
    if (!New) throw EOutOfResources("Out of system resources");
    // Keep what the old bitmap showed, as far as the new one reaches.
    if (FHandle) {
      TMemoryDC From(CreateCompatibleDC(nullptr));
      TMemoryDC To(CreateCompatibleDC(nullptr));
      // The canvas DC may still hold the old bitmap, and selecting it into From would then fail.
      ReleaseCanvasDC();
      if (From && To) {
        TSelectObject SelectFrom(From.Get(), FHandle.Get());
        TSelectObject SelectTo(To.Get(), New.Get());
        BitBlt(To.Get(), 0, 0, AWidth, AHeight, From.Get(), 0, 0, SRCCOPY);
      }
    }
  }
  // Also covers a new size of zero, where the copy above is skipped; releasing twice does no harm.
  ReleaseCanvasDC();
  FHandle = std::move(New);
  FBits = NewBits;
  FStride = NewStride;
  // A bitmap may be given one dimension before the other: keep both.
  FWidth = AWidth;
  FHeight = AHeight;
  FHandleType = Type;
  FPixelFormat = Type == bmDIB ? Format : pfDevice;
  Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  Recreate(AWidth, AHeight, FHandleType, FPixelFormat);
}

void TBitmap::SetHandleType(TBitmapHandleType Value) {
  if (Value == FHandleType) return;
  // With no pixels to convert, only the choice is stored; the next Recreate applies it, turning a
  // leftover pfDevice into 32 bits for a DIB.
  if (FWidth == 0 || FHeight == 0) {
    FHandleType = Value;
    if (Value == bmDDB) FPixelFormat = pfDevice;
    return;
  }
  Recreate(FWidth, FHeight, Value, FPixelFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == GetPixelFormat()) return;
  const TBitmapHandleType Type = Value == pfDevice ? bmDDB : bmDIB;
  if (FWidth == 0 || FHeight == 0) {
    FHandleType = Type;
    FPixelFormat = Value;
    return;
  }
  Recreate(FWidth, FHeight, Type, Value);
}

void* TBitmap::ScanLine(int Y) {
  if (!FBits || Y < 0 || Y >= FHeight) return nullptr;
  // GDI may batch drawing calls; they must be finished before the caller touches the pixels
  // directly.
  GdiFlush();
  // Memory starts with the bottom row: with a height of 10, row 0 lies 9 strides in.
  return FBits + static_cast<size_t>(FHeight - 1 - Y) * static_cast<size_t>(FStride);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
  if (Empty()) return;
  HDC From = Canvas()->GetHandle();
  HDC To = ACanvas->GetHandle();
  if (!From || !To) return;
  if (R.Right - R.Left == FWidth && R.Bottom - R.Top == FHeight)
    BitBlt(To, R.Left, R.Top, FWidth, FHeight, From, 0, 0, SRCCOPY);
  else
    StretchBlt(To, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, From, 0, 0, FWidth, FHeight, SRCCOPY);
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (auto* Other = dynamic_cast<TBitmap*>(Source)) {
    ReleaseCanvasDC();
    // With the old bitmap gone, Recreate finds nothing to copy and the new one starts without the
    // previous picture.
    FHandle.Reset();
    FBits = nullptr;
    FWidth = FHeight = 0;
    FHandleType = Other->FHandleType;
    FPixelFormat = Other->FPixelFormat;
    if (!Other->Empty()) {
      Recreate(Other->FWidth, Other->FHeight, FHandleType, FPixelFormat);
      Canvas()->Draw(0, 0, Other);
    } else {
      Changed();
    }
    return;
  }
  if (auto* Graphic = dynamic_cast<TGraphic*>(Source)) {
    ReleaseCanvasDC();
    FHandle.Reset();
    FWidth = FHeight = 0;
    // Other graphics are drawn into the kind and format this bitmap already has, whereas a bitmap
    // source passes on its own.
    Recreate(Graphic->GetWidth(), Graphic->GetHeight(), FHandleType, FPixelFormat);
    if (!Empty()) Canvas()->Draw(0, 0, Graphic);
    return;
  }
  inherited::Assign(Source);
}
