// Conversion between the suite's UTF-8 strings and the UTF-16 text that the
// platform's wide interfaces (accessible names, wide window texts) take. No
// input is an error: a byte sequence that is not UTF-8 (a stray continuation
// byte, a truncated or overlong sequence, an encoded surrogate, a value past
// U+10FFFF) becomes one U+FFFD per maximal invalid part, and a lone surrogate
// in UTF-16 becomes U+FFFD as well, so a name read from anywhere is shown
// rather than dropped or crashed on. Code points above U+FFFF travel as
// surrogate pairs.
#pragma once
#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);

// The same for wchar_t strings, which are UTF-16 on the platform and UTF-32
// where wchar_t is 32 bits wide (a native build): each unit is a code point
// there, and a surrogate or out-of-range value is replaced.
std::wstring Utf8ToWide(std::string_view Text);
std::string WideToUtf8(std::wstring_view Text);
