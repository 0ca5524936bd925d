#include "classlib/Utf8.h"

#include <cstdint>

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsSurrogate(char32_t C) { return C >= 0xD800 && C <= 0xDFFF; }

// Reads one code point at Pos and advances past it. An invalid sequence
// yields U+FFFD and advances past its maximal valid prefix only (at least
// one byte), so the byte that broke it starts the next read: a truncated
// sequence followed by ASCII keeps the ASCII.
char32_t DecodeUtf8(std::string_view Text, size_t& Pos) {
  const auto Byte = [&](size_t I) { return static_cast<uint8_t>(Text[I]); };
  const uint8_t Lead = Byte(Pos++);
  if (Lead < 0x80) return Lead;
  int Length = 0;
  char32_t C = 0;
  // The range the second byte may take, which rules out overlong forms,
  // surrogates and values past U+10FFFF without decoding them.
  uint8_t Low = 0x80, High = 0xBF;
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
    C = Lead & 0x1F;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    C = Lead & 0x0F;
    if (Lead == 0xE0) Low = 0xA0;
    if (Lead == 0xED) High = 0x9F;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    C = Lead & 0x07;
    if (Lead == 0xF0) Low = 0x90;
    if (Lead == 0xF4) High = 0x8F;
  } else {
    return Replacement;
  }
  for (int I = 1; I < Length; ++I) {
    if (Pos >= Text.size()) return Replacement;
    const uint8_t Next = Byte(Pos);
    if (Next < (I == 1 ? Low : 0x80) || Next > (I == 1 ? High : 0xBF)) return Replacement;
    C = (C << 6) | (Next & 0x3F);
    ++Pos;
  }
  return C;
}

void AppendUtf8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += static_cast<char>(C);
  } else if (C < 0x800) {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (C >> 18));
    Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

template <class String>
void AppendUtf16(String& Out, char32_t C) {
  using Unit = typename String::value_type;
  if (C < 0x10000) {
    Out += static_cast<Unit>(C);
    return;
  }
  C -= 0x10000;
  Out += static_cast<Unit>(0xD800 + (C >> 10));
  Out += static_cast<Unit>(0xDC00 + (C & 0x3FF));
}

// Reads one code point from UTF-16 units; a lone surrogate is U+FFFD.
template <class View>
char32_t DecodeUtf16(View Text, size_t& Pos) {
  const char32_t First = static_cast<char16_t>(Text[Pos++]);
  if (!IsSurrogate(First)) return First;
  if (First >= 0xDC00 || Pos >= Text.size()) return Replacement;
  const char32_t Second = static_cast<char16_t>(Text[Pos]);
  if (Second < 0xDC00 || Second > 0xDFFF) return Replacement;
  ++Pos;
  return 0x10000 + ((First - 0xD800) << 10) + (Second - 0xDC00);
}

template <class String>
String FromUtf8(std::string_view Text) {
  String Out;
  Out.reserve(Text.size());
  for (size_t Pos = 0; Pos < Text.size();) {
    const char32_t C = DecodeUtf8(Text, Pos);
    if constexpr (sizeof(typename String::value_type) == 2)
      AppendUtf16(Out, C);
    else
      Out += static_cast<typename String::value_type>(C);
  }
  return Out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view Text) { return FromUtf8<std::u16string>(Text); }

std::string Utf16ToUtf8(std::u16string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t Pos = 0; Pos < Text.size();) AppendUtf8(Out, DecodeUtf16(Text, Pos));
  return Out;
}

std::wstring Utf8ToWide(std::string_view Text) { return FromUtf8<std::wstring>(Text); }

std::string WideToUtf8(std::wstring_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t Pos = 0; Pos < Text.size();) {
    if constexpr (sizeof(wchar_t) == 2) {
      AppendUtf8(Out, DecodeUtf16(Text, Pos));
    } else {
      const auto C = static_cast<char32_t>(Text[Pos++]);
      AppendUtf8(Out, IsSurrogate(C) || C > 0x10FFFF ? Replacement : C);
    }
  }
  return Out;
}
