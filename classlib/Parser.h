// The tokenizer of the text form-description format: identifiers, integers
// (decimal with an optional minus sign, or $hex), quoted strings with their
// #NN character codes already joined, and the punctuation the format uses.
// Every token carries the line and column (both 1-based) where it starts, so
// the reader can say exactly where a description went wrong.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "classlib/SysUtils.h"

// A malformed token. The reader turns it into its own error; the message is
// the bare reason, without the position.
class EParserError : public Exception {
 public:
  EParserError(int ALine, int AColumn, const std::string& Reason) : Exception(Reason), FLine(ALine), FColumn(AColumn) {}
  int Line() const { return FLine; }
  int Column() const { return FColumn; }

 private:
  int FLine;
  int FColumn;
};

enum class TTokenKind : uint8_t { EndOfInput, Symbol, Integer, String, Char };

struct TToken {
  TTokenKind Kind = TTokenKind::EndOfInput;
  // Symbol: the identifier; String: the decoded value; Integer: the literal
  // as written; Char: the one character.
  std::string Text;
  // Integer: the magnitude as written and its sign. Overflow is set when the
  // magnitude does not fit 64 bits; the reader reports it as out of range.
  uint64_t Magnitude = 0;
  bool Negative = false;
  bool Hex = false;
  bool Overflow = false;
  int Line = 1;
  int Column = 1;

  bool IsChar(char C) const { return Kind == TTokenKind::Char && Text.size() == 1 && Text[0] == C; }
  // Identifiers match without regard to case.
  bool IsSymbol(std::string_view Name) const;
  // How the token is named in an error message: 'Caption', string 'abc',
  // '=', end of input.
  std::string Describe() const;
};

class TParser {
 public:
  // Text is borrowed: it must outlive the parser.
  explicit TParser(std::string_view Text);

  const TToken& Token() const { return FToken; }
  // Moves to the next token; raises EParserError on a character that starts
  // no token or on an unterminated string.
  void NextToken();

 private:
  char Peek(size_t Ahead = 0) const { return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0'; }
  bool AtEnd(size_t Ahead = 0) const { return FPos + Ahead >= FText.size(); }
  void Advance();
  void SkipBlanks();
  void ReadNumber(TToken& T);
  void ReadString(TToken& T);
  [[noreturn]] void Fail(int Line, int Column, const std::string& Reason) const;

  std::string_view FText;
  size_t FPos = 0;
  int FLine = 1;
  int FColumn = 1;
  TToken FToken;
};

// Whether Word is one of the words a description reads as structure ('object',
// 'end', 'inherited', 'inline') or as no component at all ('nil'), in any
// case: such a word written as a component's name could not be read back.
bool IsReservedFormWord(std::string_view Word);

// Writes a string value the way the parser reads it back: printable
// characters and whole UTF-8 characters in single quotes with '' for a
// quote, every other byte as #NN.
std::string QuoteFormString(std::string_view Value);
