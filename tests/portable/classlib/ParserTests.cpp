// The form-description tokenizer: token kinds, decoded values and the
// positions that error messages quote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Parser.h"

namespace {

// Runs short texts through the tokenizer and compares the tokens, or the errors raised, with
// values worked out by hand. The helper stores the current token before it advances, so it relies
// on the constructor having read the first token already, and it returns once it has stored
// EndOfInput. Token counts in the tests are therefore one higher than the number of real tokens. A
// malformed text raises EParserError through the helper, and the last test catches it there.
std::vector<TToken> Tokenize(std::string_view Text) {
  TParser P(Text);
  std::vector<TToken> Tokens;
  for (;;) {
    Tokens.push_back(P.Token());
    if (P.Token().Kind == TTokenKind::EndOfInput) return Tokens;
    P.NextToken();
  }
}

TEST(Parser, TokensCarryTheirLineAndColumnAcrossLineEndings) {
  // LF, CR LF and a lone CR each end a line; tabs count as one column.
  auto T = Tokenize("object A: TB\r\n  Left = -12\n\tTop=$1F\rFont.Style = [x, y]");
  struct TExpect {
    TTokenKind Kind;
    const char* Text;
    int Line;
    int Column;
  };
  const std::vector<TExpect> Expected{
      {TTokenKind::Symbol, "object", 1, 1}, {TTokenKind::Symbol, "A", 1, 8},     {TTokenKind::Char, ":", 1, 9},
      {TTokenKind::Symbol, "TB", 1, 11},    {TTokenKind::Symbol, "Left", 2, 3},  {TTokenKind::Char, "=", 2, 8},
      {TTokenKind::Integer, "-12", 2, 10},  {TTokenKind::Symbol, "Top", 3, 2},   {TTokenKind::Char, "=", 3, 5},
      {TTokenKind::Integer, "$1F", 3, 6},   {TTokenKind::Symbol, "Font", 4, 1},  {TTokenKind::Char, ".", 4, 5},
      {TTokenKind::Symbol, "Style", 4, 6},  {TTokenKind::Char, "=", 4, 12},      {TTokenKind::Char, "[", 4, 14},
      {TTokenKind::Symbol, "x", 4, 15},     {TTokenKind::Char, ",", 4, 16},      {TTokenKind::Symbol, "y", 4, 18},
      {TTokenKind::Char, "]", 4, 19},       {TTokenKind::EndOfInput, "", 4, 20},
  };
  ASSERT_EQ(T.size(), Expected.size());
  for (size_t I = 0; I < T.size(); ++I) {
    EXPECT_EQ(T[I].Kind, Expected[I].Kind) << I;
    EXPECT_EQ(T[I].Text, Expected[I].Text) << I;
    EXPECT_EQ(T[I].Line, Expected[I].Line) << I;
    EXPECT_EQ(T[I].Column, Expected[I].Column) << I;
  }
  // The sign is kept apart from the magnitude: -12 gives Negative and 12. $1F is 1 * 16 + 15 = 31.
  EXPECT_TRUE(T[6].Negative);
  EXPECT_EQ(T[6].Magnitude, 12u);
  EXPECT_TRUE(T[9].Hex);
  EXPECT_EQ(T[9].Magnitude, 31u);
}

TEST(Parser, AZeroByteEndsTheText) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes within the view's length; a plain char pointer would end at
  // the first of them.
  auto T = Tokenize("end\n\0\0\0"sv);
  ASSERT_EQ(T.size(), 2u);
  EXPECT_EQ(T[1].Kind, TTokenKind::EndOfInput);
  EXPECT_EQ(T[1].Line, 2);
  // '%' is an invalid character, so two tokens instead of an error show that the text behind the
  // zero byte is not looked at.
  EXPECT_EQ(Tokenize("a\0%"sv).size(), 2u);
}

TEST(Parser, IntegersBeyondSixtyFourBitsAreFlaggedNotWrapped) {
  // The decimal pair and the hexadecimal pair both hold 2^64 - 1, which fits, followed by 2^64,
  // which does not.
  auto T = Tokenize("18446744073709551615 18446744073709551616 $FFFFFFFFFFFFFFFF $10000000000000000");
  EXPECT_FALSE(T[0].Overflow);
  EXPECT_EQ(T[0].Magnitude, UINT64_MAX);
  EXPECT_TRUE(T[1].Overflow);
  EXPECT_FALSE(T[2].Overflow);
  EXPECT_TRUE(T[3].Overflow);
}

TEST(Parser, StringsJoinQuotedRunsAndCharacterCodes) {
  auto T = Tokenize("'it''s'#13#10'x' #$41 '' 'a'#9");
  ASSERT_EQ(T.size(), 5u);
  EXPECT_EQ(T[0].Text, "it's\r\nx");
  EXPECT_EQ(T[1].Text, "A");
  // Runs and codes that touch are joined, a space separates. Before this token stand 7 + 3 + 3 + 3
  // characters and a space, 17 in all.
  EXPECT_EQ(T[1].Column, 18);
  EXPECT_EQ(T[2].Text, "");
  EXPECT_EQ(T[2].Kind, TTokenKind::String);
  EXPECT_EQ(T[3].Text, "a\t");
}

// Codes up to 255 are bytes, as they always were; above, UTF-16 code units,
// a surrogate pair as two codes in a row.
TEST(Parser, CharacterCodesAboveAByteAreUtf16CodeUnits) {
  auto T = Tokenize("#381'lu'#$165'ou'#269'ký' #1055#1088#1080 #55357#56832 #$3042 #233");
  ASSERT_EQ(T.size(), 6u);
  EXPECT_EQ(T[0].Text, "Žluťoučký");
  EXPECT_EQ(T[1].Text, "При");
  // 55357 is $D83D and 56832 is $DE00, so the pair gives $10000 + $3D * $400 + $200 = $1F600,
  // stored as one four-byte UTF-8 character.
  EXPECT_EQ(T[2].Text, "😀");
  EXPECT_EQ(T[3].Text, "あ");
  EXPECT_EQ(T[4].Text, std::string(1, static_cast<char>(233)));
}

TEST(Parser, QuotingWritesWhatTheParserReadsBack) {
  std::string All;
  for (int C = 1; C < 256; ++C) All.push_back(static_cast<char>(C));
  // The bytes stand in ascending order, so no lead byte is followed by a continuation byte and
  // none of those above 127 forms a whole UTF-8 character.
  std::string Quoted = QuoteFormString(All);
  // Nothing but printable ASCII ends up in the text.
  for (char C : Quoted) EXPECT_TRUE(C >= 32 && C < 127) << static_cast<int>(C);
  auto T = Tokenize(Quoted);
  ASSERT_EQ(T.size(), 2u);
  EXPECT_EQ(T[0].Text, All);
  EXPECT_EQ(QuoteFormString(""), "''");
  EXPECT_EQ(QuoteFormString("a'b"), "'a''b'");
  EXPECT_EQ(QuoteFormString("\r\n"), "#13#10");
}

TEST(Parser, MalformedTokensRaiseAtTheirStart) {
  struct TCase {
    const char* Text;
    int Line;
    int Column;
    const char* Reason;
  };
  // The column is not the token's start in every row: a lone surrogate is reported at its own '#',
  // column 8 behind 'a', and a bare '$' at the column where a digit was expected.
  const TCase Cases[] = {
      {"a\n  'open", 2, 3, "unterminated string"},
      {"'line\nbreak'", 1, 1, "unterminated string"},
      {"x = #", 1, 5, "expected a character code after '#'"},
      {"x = #65536", 1, 5, "character code out of range (0..65535)"},
      {"x = 'a'#55357'b'", 1, 8, "unpaired surrogate #55357"},
      {"x = #55357#65", 1, 5, "unpaired surrogate #55357"},
      {"x = #56832", 1, 5, "unpaired surrogate #56832"},
      {"x = #55357", 1, 5, "unpaired surrogate #55357"},
      {"x = $", 1, 6, "expected hexadecimal digits after '$'"},
      {"x = 1.5", 1, 5, "invalid number '1.5'"},
      {"x = {", 1, 5, "invalid character '{'"},
      {"x\n\n = \x7f", 3, 4, "invalid character #127"},
  };
  for (const TCase& C : Cases) {
    try {
      Tokenize(C.Text);
      ADD_FAILURE() << C.Text;
    } catch (const EParserError& E) {
      EXPECT_EQ(E.Line(), C.Line) << C.Text;
      EXPECT_EQ(E.Column(), C.Column) << C.Text;
      EXPECT_STREQ(E.what(), C.Reason) << C.Text;
    }
  }
}

}  // namespace
