// Whole characters in the suite's UTF-8 strings: where a string may be cut,
// how to step over one character, and how text written for the old
// single-byte code page still reads. Used wherever text is shortened
// (caption ellipsis, the notification tip) or compared a character at a
// time (accelerators), so that no character is ever split in two.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Reads the character at Pos and advances past it. A byte that does not
// start a valid UTF-8 sequence is taken alone, as the Windows-1252
// character it stood for in text written before the suite spoke UTF-8.
char32_t ReadCharacter(std::string_view Text, size_t& Pos);

// The length of the valid UTF-8 sequence that starts at Pos (1 for ASCII),
// or 0 when the byte there starts none.
size_t Utf8SequenceLength(std::string_view Text, size_t Pos);

// The UTF-8 form of a code point (U+FFFD for a surrogate or a value past
// U+10FFFF).
std::string CharacterToUtf8(char32_t C);

// The Windows-1252 character of a single byte.
char32_t Windows1252Character(unsigned char Byte);

// The length of the longest prefix of Text that holds at most MaxBytes bytes
// and ends between two characters.
size_t Utf8PrefixLength(std::string_view Text, size_t MaxBytes);

// The position where the character before Pos starts (0 at the start).
size_t PreviousCharacterStart(std::string_view Text, size_t Pos);
