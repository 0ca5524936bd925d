#include "classlib/Utf8Text.h"

#include <cstdint>

#include "classlib/Utf8.h"

namespace {

// The length a lead byte announces (0 for a byte that leads nothing).
size_t AnnouncedLength(uint8_t Lead) {
  if (Lead < 0x80) return 1;
  if (Lead >= 0xC2 && Lead <= 0xDF) return 2;
  if (Lead >= 0xE0 && Lead <= 0xEF) return 3;
  if (Lead >= 0xF0 && Lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

char32_t Windows1252Character(unsigned char Byte) {
  // The row that Windows-1252 fills where Latin-1 has control codes; the
  // five holes stay what they are.
  static constexpr char16_t Row80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (Byte >= 0x80 && Byte < 0xA0) return Row80[Byte - 0x80];
  return Byte;
}

size_t Utf8SequenceLength(std::string_view Text, size_t Pos) {
  if (Pos >= Text.size()) return 0;
  const size_t Length = AnnouncedLength(static_cast<uint8_t>(Text[Pos]));
  if (Length <= 1 || Pos + Length > Text.size()) return Length == 1 ? 1 : 0;
  // The conversion replaces every invalid part (an overlong form, an encoded
  // surrogate, a value past U+10FFFF, a missing continuation byte) by
  // U+FFFD: a valid sequence is one unit, or a pair, that is no replacement
  // unless it spells U+FFFD itself.
  const std::string_view Sequence = Text.substr(Pos, Length);
  const std::u16string Units = Utf8ToUtf16(Sequence);
  const bool Whole = Units.size() == (Length == 4 ? 2u : 1u) && (Units[0] != 0xFFFD || Sequence == "\xEF\xBF\xBD");
  return Whole ? Length : 0;
}

char32_t ReadCharacter(std::string_view Text, size_t& Pos) {
  const size_t Length = Utf8SequenceLength(Text, Pos);
  if (Length == 0) return Windows1252Character(static_cast<uint8_t>(Text[Pos++]));
  const std::u16string Units = Utf8ToUtf16(Text.substr(Pos, Length));
  Pos += Length;
  if (Units.size() == 1) return Units[0];
  return 0x10000 + ((static_cast<char32_t>(Units[0]) - 0xD800) << 10) + (Units[1] - 0xDC00);
}

std::string CharacterToUtf8(char32_t C) {
  if (C > 0x10FFFF) C = 0xFFFD;
  std::u16string Units;
  if (C < 0x10000) {
    Units += static_cast<char16_t>(C);
  } else {
    Units += static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
    Units += static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
  }
  // A lone surrogate becomes U+FFFD on the way.
  return Utf16ToUtf8(Units);
}

size_t Utf8PrefixLength(std::string_view Text, size_t MaxBytes) {
  if (Text.size() <= MaxBytes) return Text.size();
  size_t End = 0;
  for (size_t Pos = 0; Pos < Text.size();) {
    ReadCharacter(Text, Pos);
    if (Pos > MaxBytes) break;
    End = Pos;
  }
  return End;
}

size_t PreviousCharacterStart(std::string_view Text, size_t Pos) {
  // Stepping forward from the start is the only way to agree with
  // ReadCharacter on text that is not valid UTF-8; captions are short.
  size_t Start = 0;
  for (size_t At = 0; At < Pos && At < Text.size();) {
    Start = At;
    ReadCharacter(Text, At);
  }
  return Start;
}
