#include "classlib/Utf8Text.h"

#include <cstdint>

namespace {

// The second byte's range for each lead byte rules out overlong forms,
// surrogates and values past U+10FFFF, as the conversion to UTF-16 does.
bool ValidSequence(std::string_view Text, size_t Pos, size_t& Length, char32_t& C) {
  const auto Byte = [&](size_t I) { return static_cast<uint8_t>(Text[I]); };
  const uint8_t Lead = Byte(Pos);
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
    return false;
  }
  if (Pos + Length > Text.size()) return false;
  for (size_t I = 1; I < Length; ++I) {
    const uint8_t Next = Byte(Pos + I);
    if (Next < (I == 1 ? Low : 0x80) || Next > (I == 1 ? High : 0xBF)) return false;
    C = (C << 6) | (Next & 0x3F);
  }
  return true;
}

}  // namespace

char32_t Windows1252Character(unsigned char Byte) {
  // The row that Windows-1252 fills where Latin-1 has control codes; the
  // five holes stay what they are.
  static constexpr char16_t Row80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (Byte >= 0x80 && Byte < 0xA0) return Row80[Byte - 0x80];
  return Byte;
}

size_t Utf8SequenceLength(std::string_view Text, size_t Pos) {
  if (Pos >= Text.size()) return 0;
  if (static_cast<uint8_t>(Text[Pos]) < 0x80) return 1;
  size_t Length = 0;
  char32_t C = 0;
  return ValidSequence(Text, Pos, Length, C) ? Length : 0;
}

char32_t ReadCharacter(std::string_view Text, size_t& Pos) {
  const auto Lead = static_cast<uint8_t>(Text[Pos]);
  if (Lead < 0x80) {
    ++Pos;
    return Lead;
  }
  size_t Length = 0;
  char32_t C = 0;
  if (ValidSequence(Text, Pos, Length, C)) {
    Pos += Length;
    return C;
  }
  ++Pos;
  return Windows1252Character(Lead);
}

std::string CharacterToUtf8(char32_t C) {
  if ((C >= 0xD800 && C <= 0xDFFF) || C > 0x10FFFF) C = 0xFFFD;
  std::string Out;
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
  return Out;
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
