#include "graphics/QvUtils.h"

TQvPixel ColorToPixel(TColor Color, uint8_t Alpha) {
  const TColor RGB = ColorToRGB(Color);
  return (static_cast<TQvPixel>(Alpha) << 24) | (static_cast<TQvPixel>(RGB & 0xFF) << 16) | (RGB & 0xFF00) |
         ((RGB >> 16) & 0xFF);
}

const TQvPixel clBtnFacePixel = ColorToPixel(clBtnFace, 255);

namespace {
int TextExtentWidth(HDC DC, const std::string& S) {
  SIZE Size{};
  GetTextExtentPoint32A(DC, S.data(), static_cast<int>(S.size()), &Size);
  return Size.cx;
}
}  // namespace

std::string EllipsisText(HDC DC, const std::string& Text, int MaxWidth) {
  if (TextExtentWidth(DC, Text) <= MaxWidth) return Text;
  std::string Result;
  for (char C : Text) {
    if (TextExtentWidth(DC, Result + C + "...") > MaxWidth) break;
    Result += C;
  }
  return Result + "...";
}
