// Reading what a menu drew, for the tests that compare menus at two DPIs: a
// copy of a part of the screen, and where the ink of a text or a glyph is in
// it (the pixels that differ from the background around them).
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "classlib/Handles.h"
#include "classlib/Types.h"

namespace menu_pixels {

// The screen's pixels in R, row by row, as 0x00RRGGBB.
class TScreenCopy {
 public:
  explicit TScreenCopy(const TRect& R) : FBounds(R), FPixels(static_cast<size_t>(R.Width()) * R.Height()) {
    if (R.Width() <= 0 || R.Height() <= 0) return;
    TWindowDC Screen(nullptr);
    HDC Memory = CreateCompatibleDC(Screen.Get());
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = R.Width();
    Info.bmiHeader.biHeight = -R.Height();
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HBITMAP Bitmap = CreateDIBSection(Screen.Get(), &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (Memory && Bitmap) {
      HGDIOBJ Old = SelectObject(Memory, Bitmap);
      BitBlt(Memory, 0, 0, R.Width(), R.Height(), Screen.Get(), R.Left, R.Top, SRCCOPY);
      GdiFlush();
      const auto* Source = static_cast<const uint32_t*>(Bits);
      for (size_t I = 0; I < FPixels.size(); ++I) FPixels[I] = Source[I] & 0xFFFFFF;
      SelectObject(Memory, Old);
    }
    if (Bitmap) DeleteObject(Bitmap);
    if (Memory) DeleteDC(Memory);
  }

  // X and Y on the screen; 0xFFFFFFFF outside the copy.
  uint32_t At(int32_t X, int32_t Y) const {
    if (!FBounds.Contains(Point(X, Y))) return 0xFFFFFFFF;
    return FPixels[static_cast<size_t>(Y - FBounds.Top) * FBounds.Width() + (X - FBounds.Left)];
  }
  const std::vector<uint32_t>& Pixels() const { return FPixels; }

  // The smallest rectangle (screen coordinates) around the pixels of Area
  // that are not Background; empty when there are none.
  TRect InkBounds(const TRect& Area, uint32_t Background) const {
    TRect Ink{};
    bool Any = false;
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int32_t X = Area.Left; X < Area.Right; ++X) {
        const uint32_t P = At(X, Y);
        if (P == Background || P == 0xFFFFFFFF) continue;
        if (!Any) {
          Ink = Rect(X, Y, X + 1, Y + 1);
          Any = true;
        }
        Ink.Left = std::min(Ink.Left, X);
        Ink.Top = std::min(Ink.Top, Y);
        Ink.Right = std::max(Ink.Right, X + 1);
        Ink.Bottom = std::max(Ink.Bottom, Y + 1);
      }
    return Ink;
  }

  // The same for the pixels of exactly one colour.
  TRect ColourBounds(const TRect& Area, uint32_t Colour) const {
    TRect Found{};
    bool Any = false;
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int32_t X = Area.Left; X < Area.Right; ++X) {
        if (At(X, Y) != Colour) continue;
        if (!Any) {
          Found = Rect(X, Y, X + 1, Y + 1);
          Any = true;
        }
        Found.Left = std::min(Found.Left, X);
        Found.Top = std::min(Found.Top, Y);
        Found.Right = std::max(Found.Right, X + 1);
        Found.Bottom = std::max(Found.Bottom, Y + 1);
      }
    return Found;
  }

 private:
  TRect FBounds;
  std::vector<uint32_t> FPixels;
};

// A system colour as the screen shows it (0x00RRGGBB).
inline uint32_t ScreenColour(int Index) {
  const COLORREF C = GetSysColor(Index);
  return (static_cast<uint32_t>(GetRValue(C)) << 16) | (static_cast<uint32_t>(GetGValue(C)) << 8) | GetBValue(C);
}

}  // namespace menu_pixels
