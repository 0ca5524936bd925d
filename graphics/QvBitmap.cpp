/*
 * Keeps a DIB section, its memory DC and the selected font in step, and draws on the same pixels
 * by two routes. Pixel operations go to QvLowLevel through Pixels(), which first flushes GDI's
 * batch; blits, rounded shapes and text drawing go through GdiDC(), which marks the batch as used
 * so that the next pixel access flushes it. Drawing operations also note their target area in
 * FWritten. SetSize creates the handles all of this depends on, and Assign calls it before copying
 * a picture in.
 */
#include "classlib/PlatformRect.h"
#include "graphics/QvBitmap.h"

#include <algorithm>
#include <cstdint>

#include "classlib/Bitmap.h"
#include "classlib/Clipboard.h"
#include "classlib/Picture.h"
#include "classlib/Utf8.h"

// Built on the first call, so the parent's class info exists before this one whatever the order of
// static initialisation.
const TClassInfo& TQvBitmap::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvBitmap>("TQvBitmap", TPersistent::StaticClassInfo());
  return Info;
}

TQvBitmap::TQvBitmap() : FFont(std::make_unique<TFont>()) {
  // A font that drops its handle keeps it until its listeners have run: the
  // DC lets go of it first. A new colour keeps the handle.
  FFont->SetOnChange([this](TObject*) {
    if (!FFont->HandleAllocated()) ReleaseFont();
  });
  // These fields stay fixed; SetSize fills in only the width and the height before each section is
  // created.
  BITMAPINFOHEADER& H = FBitmapInfo.bmiHeader;
  H.biSize = sizeof(BITMAPINFOHEADER);
  H.biPlanes = 1;
  H.biBitCount = 32;
  H.biCompression = BI_RGB;
}

// The DC goes first: it still holds the section.
TQvBitmap::~TQvBitmap() {
  FDC.Reset();
  FHandle.Reset();
}

void TQvBitmap::Changed() { FOnChange(this); }

// With no file mapping given, GDI allocates the pixel memory itself and returns its address in
// Bits. That memory lives exactly as long as the section handle.
HBITMAP TQvBitmap::CreateSection(BITMAPINFO& Info, void** Bits) {
  return CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, Bits, nullptr, 0);
}

HDC TQvBitmap::CreateMemoryDC() { return CreateCompatibleDC(nullptr); }

HGDIOBJ TQvBitmap::SelectSection(HDC DC, HBITMAP Section) { return SelectObject(DC, Section); }

void TQvBitmap::SetSize(int AWidth, int AHeight) {
  // Magnitudes; the most negative int has none and counts as the largest.
  const int64_t W = AWidth < 0 ? -int64_t{AWidth} : AWidth;
  const int64_t H = AHeight < 0 ? -int64_t{AHeight} : AHeight;
  // Magnitudes are compared, so SetSize(-16, 8) on a 16 × 8 bitmap returns here with its pixels
  // kept and no OnChange.
  if (W == 0 || H == 0 || (W == FWidth && H == FHeight)) return;
  try {
    // The DC goes before the section, because GDI does not delete a bitmap that is still selected.
    // The font fields described the old DC; left set, they would make SelectFont skip selecting
    // into the new one.
    FDC.Reset();
    FSelectedFont = nullptr;
    FFontBefore = nullptr;
    FHandle.Reset();
    FBits = nullptr;
    FWidth = FHeight = 0;
    void* Memory = nullptr;
    // The magnitude of the most negative int, 2147483648, fails this test. Memory then stays null
    // and the allocation error below is raised instead of a narrowed size being used.
    if (W <= INT32_MAX && H <= INT32_MAX) {
      FBitmapInfo.bmiHeader.biWidth = static_cast<LONG>(W);
      // A negative height asks for a top-down section, so row 0 comes first in memory.
      FBitmapInfo.bmiHeader.biHeight = static_cast<LONG>(-H);
      FHandle.Reset(CreateSection(FBitmapInfo, &Memory));
    }
    if (!Memory) {
      FHandle.Reset();
      throw Exception("Can't allocate the DIB handle");
    }
    FDC.Reset(CreateMemoryDC());
    if (!FDC) {
      FHandle.Reset();
      throw Exception("Can't create compatible DC");
    }
    if (!SelectSection(FDC.Get(), FHandle.Get())) {
      FDC.Reset();
      FHandle.Reset();
      throw Exception("Can't select an object into DC");
    }
    // The bits and the size are published only after all three platform steps have succeeded.
    FBits = static_cast<TQvPixel*>(Memory);
    FWidth = static_cast<int>(W);
    FHeight = static_cast<int>(H);
  } catch (...) {
    // Listeners run before the exception goes on, so they must find a consistent empty bitmap
    // here.
    FBits = nullptr;
    FWidth = FHeight = 0;
    FWritten.AddAll();
    Changed();
    throw;
  }
  FWritten.AddAll();
  Changed();
}

TQvSurface TQvBitmap::Surface() const {
  FWritten.AddAll();
  return Pixels();
}

TQvSurface TQvBitmap::Pixels() const {
  // An empty bitmap yields a default surface, so the pixel operations can call this without
  // testing for emptiness themselves.
  if (Empty()) return {};
  FlushGdi();
  return TQvSurface{FBits, FWidth, FHeight};
}

void TQvBitmap::FlushGdi() const {
  if (!FGdiUsed) return;
  // The batch belongs to the thread, not to this DC: the flush runs
  // everything it holds, which is more than needed but never less.
  GdiFlush();
  FGdiUsed = false;
  ++FGdiFlushCount;
}

void TQvBitmap::DrawGraphic(TGraphic* Graphic, const TRect& R) {
  TOwned<TCanvas> Canvas(New<TCanvas>());
  Canvas->SetHandle(GdiDC());
  FWritten.Add(R);
  Canvas->StretchDraw(R, Graphic);
  // Detached before the temporary canvas is destroyed; the DC still belongs to FDC.
  Canvas->SetHandle(nullptr);
}

void TQvBitmap::Assign(TPersistent* Source) {
  if (dynamic_cast<TQvBitmap*>(Source)) return;  // nothing to copy: no user of the suite asks for it
  // TBitmap is tested ahead of the general TGraphic case because it is itself a graphic, and its
  // own DC allows a direct blit.
  if (auto* Bitmap = dynamic_cast<TBitmap*>(Source)) {
    SetSize(Bitmap->GetWidth(), Bitmap->GetHeight());
    if (Empty()) return;
    FWritten.AddAll();
    if (HDC From = Bitmap->Canvas()->GetHandle()) BitBlt(GdiDC(), 0, 0, FWidth, FHeight, From, 0, 0, SRCCOPY);
    // GDI does not maintain the alpha byte, so it is set afterwards. SetAlpha reaches the pixels
    // through Pixels(), which flushes the pending blit first; otherwise the blit could run later
    // and overwrite the alpha.
    SetAlpha(255);
    return;
  }
  if (auto* Picture = dynamic_cast<TPicture*>(Source)) {
    TGraphic* Graphic = Picture->GetGraphic();
    if (!Graphic) return;  // an empty picture leaves the bitmap as it is
    if (dynamic_cast<TBitmap*>(Graphic)) {
      Assign(Graphic);
      return;
    }
    SetSize(Graphic->GetWidth(), Graphic->GetHeight());
    if (Empty()) return;
    DrawGraphic(Graphic, Rect(0, 0, Picture->GetWidth(), Picture->GetHeight()));
    SetAlpha(255);
    return;
  }
  if (auto* Graphic = dynamic_cast<TGraphic*>(Source)) {
    SetSize(Graphic->GetWidth(), Graphic->GetHeight());
    if (Empty()) return;
    DrawGraphic(Graphic, Rect(0, 0, FWidth, FHeight));
    SetAlpha(255);
    return;
  }
  inherited::Assign(Source);
}

// Copies through the DC into a 24-bit DIB, which has no room for alpha, so only the colours
// survive.
void TQvBitmap::FillBitmap(TBitmap* Target) {
  Target->SetHandleType(bmDIB);
  Target->SetPixelFormat(pf24bit);
  Target->SetWidth(FWidth);
  Target->SetHeight(FHeight);
  DrawCanvas(Target->Canvas(), 0, 0);
}

void TQvBitmap::AssignTo(TPersistent* Dest) {
  if (auto* Picture = dynamic_cast<TPicture*>(Dest)) {
    FillBitmap(Picture->Bitmap());
    return;
  }
  if (auto* Bitmap = dynamic_cast<TBitmap*>(Dest)) {
    FillBitmap(Bitmap);
    return;
  }
  if (auto* Board = dynamic_cast<TClipboard*>(Dest)) {
    TOwned<TBitmap> Temporary(New<TBitmap>());
    FillBitmap(Temporary.get());
    Board->Assign(Temporary.get());
    return;
  }
  inherited::AssignTo(Dest);
}

void TQvBitmap::Draw(HDC DC, int X, int Y) {
  // A copy still waiting in the batch would read pixels written after it.
  if (DC && FDC) BitBlt(DC, X, Y, FWidth, FHeight, GdiDC(), 0, 0, SRCCOPY);
}

void TQvBitmap::DrawRect(HDC DC, int X, int Y, const TRect& Src) {
  const int W = Src.Width(), H = Src.Height();
  if (DC && FDC) BitBlt(DC, X, Y, W, H, GdiDC(), Src.Left, Src.Top, SRCCOPY);
}

void TQvBitmap::DrawCanvas(TCanvas* Canvas, int X, int Y) {
  if (Canvas) Draw(Canvas->GetHandle(), X, Y);
}

void TQvBitmap::Fill(TQvPixel Pixel) {
  FWritten.AddAll();
  QvLowLevel::Fill(Pixels(), Pixel);
}

void TQvBitmap::SetAlpha(uint8_t Alpha) {
  FWritten.AddAll();
  QvLowLevel::SetAlpha(Pixels(), Alpha);
}

void TQvBitmap::SetAlphaRect(uint8_t Alpha, const TRect& R) {
  FWritten.Add(R);
  QvLowLevel::SetAlphaRect(Pixels(), Alpha, R);
}

void TQvBitmap::MakeTransparent(TQvPixel Key) {
  FWritten.AddAll();
  QvLowLevel::MakeTransparent(Pixels(), Key);
}

void TQvBitmap::FillRect(const TRect& R, TQvPixel Pixel) {
  FWritten.Add(R);
  QvLowLevel::FillRect(Pixels(), R, Pixel, FAlphaBlend);
}

void TQvBitmap::FillChecker(const TRect& R, TQvPixel Pixel, TQvPixel CheckPixel) {
  FWritten.Add(R);
  QvLowLevel::FillChecker(Pixels(), R, Pixel, CheckPixel, FAlphaBlend);
}

void TQvBitmap::FillGradient(const TRect& R, TQvPixel StartPixel, TQvPixel EndPixel, bool Vertical) {
  FWritten.Add(R);
  QvLowLevel::FillGradient(Pixels(), R, StartPixel, EndPixel, Vertical, FAlphaBlend);
}

void TQvBitmap::BevelRect(const TRect& R, TQvPixel TopLeft, TQvPixel BottomRight) {
  FWritten.Add(R);
  QvLowLevel::BevelRect(Pixels(), R, TopLeft, BottomRight);
}

void TQvBitmap::FrameRect(const TRect& R, TQvPixel Pixel) {
  FWritten.Add(R);
  QvLowLevel::FrameRect(Pixels(), R, Pixel);
}

void TQvBitmap::Edge3D(const TRect& R, TQvPixel Pixel, int Width, bool Sunken) {
  FWritten.Add(R);
  QvLowLevel::Edge3D(Pixels(), R, Pixel, Width, Sunken);
}

namespace {
// The rectangle Src covers when its corner is put at (X, Y), saturated where
// it would overflow (the copies themselves clip in wider arithmetic).
TRect Placed(int X, int Y, const TRect& Src) {
  // Src from 10 to 30 placed at X = 5 gives Right = 5 + 30 - 10 = 25. With X = 2147483640 and a
  // width of 100 the sum exceeds int32 and is held at 2147483647.
  auto Saturated = [](int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
  return Rect(X, Y, Saturated(int64_t{X} + Src.Right - Src.Left), Saturated(int64_t{Y} + Src.Bottom - Src.Top));
}
}  // namespace

void TQvBitmap::DrawTo(TQvBitmap* Dest, int X, int Y) { DrawRectTo(Dest, X, Y, Rect(0, 0, FWidth, FHeight)); }

void TQvBitmap::DrawRectTo(TQvBitmap* Dest, int X, int Y, const TRect& Src) {
  if (!Dest) return;
  // Copying goes straight through memory rather than BitBlt: the same pixels
  // land in the same places, and the alpha bytes come along exactly.
  Dest->FWritten.Add(Placed(X, Y, Src));
  // The source's AlphaBlend decides here; the setting of Dest plays no part.
  if (FAlphaBlend)
    QvLowLevel::BlendRect(Pixels(), Dest->Pixels(), X, Y, Src);
  else
    QvLowLevel::CopyRect(Pixels(), Dest->Pixels(), X, Y, Src);
}

void TQvBitmap::DrawBehind(TQvBitmap* Source, int X, int Y, const TRect& Src) {
  if (!Source) return;
  // The roles are reversed from DrawRectTo: this bitmap is the one written, so the area is
  // recorded here and not in Source.
  FWritten.Add(Placed(X, Y, Src));
  QvLowLevel::DrawBehind(Pixels(), Source->Pixels(), X, Y, Src);
}

namespace {
void DrawRoundRect(HDC DC, const TRect& R, int CornerSize, HPEN Pen, HBRUSH Brush) {
  if (!DC || !Pen || !Brush) return;
  // Both selections end with this function, before the callers' pen and brush handles are
  // released.
  TSelectObject SelectPen(DC, Pen);
  TSelectObject SelectBrush(DC, Brush);
  RoundRect(DC, R.Left, R.Top, R.Right, R.Bottom, CornerSize, CornerSize);
}
}  // namespace

void TQvBitmap::RoundFrame(const TRect& R, int CornerSize, TQvPixel Pixel) {
  TPenHandle Pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(PixelToColor(Pixel))));
  FWritten.Add(R);
  // The null brush leaves the interior untouched. It is a stock object, so no owning handle wraps
  // it.
  DrawRoundRect(GdiDC(), R, CornerSize, Pen.Get(), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

void TQvBitmap::RoundFill(const TRect& R, int CornerSize, TQvPixel Pixel) {
  const COLORREF Colour = static_cast<COLORREF>(PixelToColor(Pixel));
  // RoundRect outlines with the current pen, so the pen takes the fill colour to avoid a
  // differently coloured border.
  TPenHandle Pen(CreatePen(PS_SOLID, 1, Colour));
  TBrushHandle Brush(CreateSolidBrush(Colour));
  FWritten.Add(R);
  DrawRoundRect(GdiDC(), R, CornerSize, Pen.Get(), Brush.Get());
}

void TQvBitmap::SelectFont() {
  const HFONT Font = FFont->GetHandle();
  if (Font == FSelectedFont || !FDC || !Font) return;
  const HGDIOBJ Old = SelectObject(FDC.Get(), Font);
  if (!Old) return;
  // Only the first selection records the previous object; a later one would record the font's own
  // earlier handle instead of what the DC originally held.
  if (!FSelectedFont) FFontBefore = Old;
  FSelectedFont = Font;
}

void TQvBitmap::ReleaseFont() {
  if (FSelectedFont && FDC) SelectObject(FDC.Get(), FFontBefore);
  // Forgetting the handle matters as well: GDI can reuse handle values, and SelectFont would take
  // a new font with the same value for the one already selected.
  FSelectedFont = nullptr;
  FFontBefore = nullptr;
}

int TQvBitmap::TextWidth(const std::string& Text) {
  if (Empty()) return 0;
  SelectFont();
  RECT R{0, 0, 0, 0};
  const std::wstring Wide = Utf8ToWide(Text);
  ::DrawTextW(FDC.Get(), Wide.data(), static_cast<int>(Wide.size()), &R, DT_CALCRECT);
  return R.right;
}

void TQvBitmap::DrawText(const std::string& Text, const TRect& R, UINT Format) {
  if (Empty()) return;
  HDC DC = GdiDC();
  SelectFont();
  SetBkMode(DC, TRANSPARENT);
  // The colour is read from the font at each call, which is why a colour change needs no new font
  // selection.
  const COLORREF Old = SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(FFont->GetColor())));
  // DrawTextW takes a writable rectangle, so it gets a copy and R stays as the caller passed it.
  RECT Area = ToRECT(R);
  // Unclipped text may land anywhere.
  if (Format & DT_NOCLIP)
    FWritten.AddAll();
  else
    FWritten.Add(R);
  const std::wstring Wide = Utf8ToWide(Text);
  ::DrawTextW(DC, Wide.data(), static_cast<int>(Wide.size()), &Area, Format);
  SetTextColor(DC, Old);
}

std::string TQvBitmap::EllipsisText(const std::string& Text, int MaxWidth) {
  // Without a section there is no DC to measure with, so null is passed. The leading :: is needed
  // because plain lookup would find only this two-argument member.
  if (Empty()) return ::EllipsisText(nullptr, Text, MaxWidth);
  SelectFont();
  return ::EllipsisText(FDC.Get(), Text, MaxWidth);
}
