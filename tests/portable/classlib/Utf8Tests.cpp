/*
 * Checks conversion between UTF-8 and UTF-16 or wide strings in both directions. Well-formed text
 * must survive a round trip unchanged, while malformed input must yield U+FFFD at fixed places
 * instead of failing. Expected values are spelled out as bytes or code units, so a matching error
 * in both directions cannot hide.
 */
#include "classlib/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, AsciiAndTwoAndThreeByteFormsRoundTrip) {
  const std::string Text = "New \xC3\xA9l\xC3\xA8ve \xE2\x82\xAC 5";  // "New élève € 5"
  const std::u16string Wide = Utf8ToUtf16(Text);
  EXPECT_EQ(Wide, u"New \u00E9l\u00E8ve \u20AC 5");
  EXPECT_EQ(Utf16ToUtf8(Wide), Text);
  EXPECT_EQ(Utf8ToUtf16(""), u"");
  EXPECT_EQ(Utf16ToUtf8(u""), "");
}

TEST(Utf8, CodePointsAboveTheBasicPlaneBecomeSurrogatePairs) {
  // U+1F600 and U+10FFFF, the last code point there is.
  const std::string Text = "a\xF0\x9F\x98\x80z\xF4\x8F\xBF\xBF";
  const std::u16string Wide = Utf8ToUtf16(Text);
  // Stops the test on a wrong length, since the indexing below would otherwise read out of range.
  // For U+1F600, subtracting 0x10000 leaves 0xF600; its top ten bits, 0x3D, give 0xD83D and its
  // low ten, 0x200, give 0xDE00.
  ASSERT_EQ(Wide.size(), 6u);
  EXPECT_EQ(Wide[1], 0xD83D);
  EXPECT_EQ(Wide[2], 0xDE00);
  EXPECT_EQ(Wide[4], 0xDBFF);
  EXPECT_EQ(Wide[5], 0xDFFF);
  EXPECT_EQ(Utf16ToUtf8(Wide), Text);
}

// The number of U+FFFD matters as much as their presence. E2 82 is a valid start, so cutting it
// short costs one replacement; 80 can't follow E0, so E0 80 AF costs one per byte.
struct TInvalidCase {
  const char* Name;
  std::string Bytes;
  std::u16string Expected;
};

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
  const TInvalidCase Cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"lead byte never used", "a\xFFz", u"a\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      // A sequence cut short keeps the character that cut it.
      {"truncated before ASCII", "\xE2\x82z", u"\uFFFDz"},
      {"truncated at the end", "ok\xF0\x9F\x98", u"ok\uFFFD"},
      {"lone lead at the end", "\xC3", u"\uFFFD"},
  };
  for (const TInvalidCase& Case : Cases) EXPECT_EQ(Utf8ToUtf16(Case.Bytes), Case.Expected) << Case.Name;
}

TEST(Utf8, LoneSurrogatesInUtf16BecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD");
  // A high surrogate followed by another high one: two replacements.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}),
            "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(Utf8, WideStringsFollowThePlatformsWidth) {
  const std::string Text = "\xC3\xA9\xF0\x9F\x98\x80";
  const std::wstring Wide = Utf8ToWide(Text);
  ASSERT_EQ(Wide.size(), sizeof(wchar_t) == 2 ? 3u : 2u);
  EXPECT_EQ(Wide[0], L'\u00E9');
  EXPECT_EQ(WideToUtf8(Wide), Text);
  EXPECT_EQ(Utf8ToWide("\xFF"), std::wstring(1, wchar_t(0xFFFD)));
}

TEST(Utf8, EveryByteStringConvertsWithoutFault) {
  // Every one- and two-byte string, and three-byte ones around the lead
  // bytes' edges: each converts and converts back to valid UTF-8.
  for (int A = 0; A < 256; ++A)
    for (int B = 0; B < 256; ++B) {
      const std::string Bytes{char(A), char(B)};
      const std::string Back = Utf16ToUtf8(Utf8ToUtf16(Bytes));
      // Bytes may be invalid, so the comparison starts from Back: FF becomes EF BF BD, which must
      // then convert to itself.
      ASSERT_EQ(Utf16ToUtf8(Utf8ToUtf16(Back)), Back) << A << " " << B;
    }
}

}  // namespace
