#include "graphics/QvUtils.h"

#include "classlib/Utf8.h"
#include "classlib/Utf8Text.h"

TQvPixel ColorToPixel(TColor Color, uint8_t Alpha) {
  const TColor RGB = ColorToRGB(Color);
  return (static_cast<TQvPixel>(Alpha) << 24) | (static_cast<TQvPixel>(RGB & 0xFF) << 16) | (RGB & 0xFF00) |
         ((RGB >> 16) & 0xFF);
}

const TQvPixel clBtnFacePixel = ColorToPixel(clBtnFace, 255);

namespace {
int TextExtentWidth(HDC DC, const std::wstring& S) {
  SIZE Size{};
  GetTextExtentPoint32W(DC, S.data(), static_cast<int>(S.size()), &Size);
  return Size.cx;
}
}  // namespace

// The text is cut between characters, never inside one (a UTF-8 sequence or
// a surrogate pair), and measured in the platform's UTF-16.
std::string EllipsisText(HDC DC, const std::string& Text, int MaxWidth) {
  if (TextExtentWidth(DC, Utf8ToWide(Text)) <= MaxWidth) return Text;
  std::wstring Shown;
  size_t Kept = 0;
  for (size_t Pos = 0; Pos < Text.size();) {
    const size_t Start = Pos;
    ReadCharacter(Text, Pos);
    const std::wstring Next = Shown + Utf8ToWide(std::string_view(Text).substr(Start, Pos - Start));
    if (TextExtentWidth(DC, Next + L"...") > MaxWidth) break;
    Shown = Next;
    Kept = Pos;
  }
  return Text.substr(0, Kept) + "...";
}
