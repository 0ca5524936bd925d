#include "classlib/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "classlib/CharacterCase.h"

namespace {

std::vector<char32_t> Characters(std::string_view Text) {
  std::vector<char32_t> Out;
  for (size_t Pos = 0; Pos < Text.size();) Out.push_back(ReadCharacter(Text, Pos));
  return Out;
}

TEST(Utf8Text, ReadsWholeCharactersOfEveryLength) {
  // a, e acute, euro sign, an emoji beyond the basic plane.
  EXPECT_EQ(Characters("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::vector<char32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(Characters(""), std::vector<char32_t>{});
}

TEST(Utf8Text, ABytePartOfNoCharacterIsItsWindows1252Character) {
  // A Latin-1 byte, a byte of the 0x80 row, a truncated sequence before
  // ASCII, an overlong form and an encoded surrogate: each byte on its own.
  EXPECT_EQ(Characters("\xE9t\x8A\xE2\x82z\xC0\xAF\xED\xA0\x80"),
            (std::vector<char32_t>{0xE9, 't', 0x160, 0xE2, 0x201A, 'z', 0xC0, 0xAF, 0xED, 0xA0, 0x20AC}));
  EXPECT_EQ(Windows1252Character(0x81), 0x81u);  // a hole of the row stays itself
  EXPECT_EQ(Windows1252Character(0x9F), 0x178u);
}

TEST(Utf8Text, SequenceLengthsAreThoseOfValidSequencesOnly) {
  const std::string Text = "a\xC5\xBD\xE3\x81\x93\xF0\x9F\x98\x80\x80\xE3\x81";
  EXPECT_EQ(Utf8SequenceLength(Text, 0), 1u);
  EXPECT_EQ(Utf8SequenceLength(Text, 1), 2u);
  EXPECT_EQ(Utf8SequenceLength(Text, 2), 0u);  // inside a character
  EXPECT_EQ(Utf8SequenceLength(Text, 3), 3u);
  EXPECT_EQ(Utf8SequenceLength(Text, 6), 4u);
  EXPECT_EQ(Utf8SequenceLength(Text, 10), 0u);  // a stray continuation byte
  EXPECT_EQ(Utf8SequenceLength(Text, 11), 0u);  // cut short by the end
  EXPECT_EQ(Utf8SequenceLength(Text, Text.size()), 0u);
}

TEST(Utf8Text, CharactersRoundTripThroughUtf8) {
  for (char32_t C : {char32_t{'A'}, char32_t{0x17D}, char32_t{0x3A9}, char32_t{0x44F}, char32_t{0x3053},
                     char32_t{0x1F600}, char32_t{0x10FFFF}}) {
    const std::string Encoded = CharacterToUtf8(C);
    size_t Pos = 0;
    EXPECT_EQ(ReadCharacter(Encoded, Pos), C);
    EXPECT_EQ(Pos, Encoded.size());
  }
  EXPECT_EQ(CharacterToUtf8(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(CharacterToUtf8(0x110000), "\xEF\xBF\xBD");
}

TEST(Utf8Text, PrefixesEndBetweenCharacters) {
  // Z caron (2 bytes), a, hiragana ko (3 bytes), an emoji (4 bytes).
  const std::string Text =
      "\xC5\xBD"
      "a\xE3\x81\x93\xF0\x9F\x98\x80";
  const size_t Expected[] = {0, 0, 2, 3, 3, 3, 6, 6, 6, 6, 10, 10};
  for (size_t Max = 0; Max < std::size(Expected); ++Max) EXPECT_EQ(Utf8PrefixLength(Text, Max), Expected[Max]) << Max;
  EXPECT_EQ(Utf8PrefixLength("abc", 2), 2u);
  EXPECT_EQ(Utf8PrefixLength("\xE9\xE9", 1), 1u);  // bytes of no character are characters of their own
}

TEST(Utf8Text, PreviousCharacterStartsStepBackOverWholeCharacters) {
  const std::string Text =
      "\xC5\xBD"
      "a\xF0\x9F\x98\x80\x80";
  EXPECT_EQ(PreviousCharacterStart(Text, Text.size()), 7u);  // the stray byte alone
  EXPECT_EQ(PreviousCharacterStart(Text, 7), 3u);
  EXPECT_EQ(PreviousCharacterStart(Text, 3), 2u);
  EXPECT_EQ(PreviousCharacterStart(Text, 2), 0u);
  EXPECT_EQ(PreviousCharacterStart(Text, 0), 0u);
}

TEST(CharacterCase, TheBuiltInRuleUpperCasesTheEuropeanScripts) {
  struct TCase {
    char32_t Lower, Upper;
  };
  const TCase Cases[] = {
      {'a', 'A'},     {'Z', 'Z'},     {'1', '1'},     {0xE9, 0xC9},     {0xF7, 0xF7},       {0xDF, 0xDF},
      {0xFF, 0x178},  {0x101, 0x100}, {0x10D, 0x10C}, {0x159, 0x158},   {0x161, 0x160},     {0x17E, 0x17D},
      {0x13A, 0x139}, {0x148, 0x147}, {0x16F, 0x16E}, {0x131, 'I'},     {0x3B1, 0x391},     {0x3C2, 0x3A3},
      {0x3C9, 0x3A9}, {0x3AC, 0x386}, {0x3AD, 0x388}, {0x3CC, 0x38C},   {0x3CE, 0x38F},     {0x430, 0x410},
      {0x44F, 0x42F}, {0x451, 0x401}, {0x45F, 0x40F}, {0x3053, 0x3053}, {0x1F600, 0x1F600},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(BuiltInCharacterUpperCase(C.Lower), C.Upper) << std::hex << static_cast<uint32_t>(C.Lower);
    EXPECT_EQ(BuiltInCharacterUpperCase(C.Upper), C.Upper) << std::hex << static_cast<uint32_t>(C.Upper);
  }
}

TEST(CharacterCase, AProcReplacesTheBuiltInRuleUntilTakenAway) {
  SetCharacterUpperCaseProc([](char32_t C) -> char32_t { return C == 'x' ? 'Y' : C; });
  EXPECT_EQ(CharacterUpperCase('x'), U'Y');
  EXPECT_EQ(CharacterUpperCase('a'), U'a');
  SetCharacterUpperCaseProc(nullptr);
  EXPECT_EQ(CharacterUpperCase('x'), U'X');
}

}  // namespace
