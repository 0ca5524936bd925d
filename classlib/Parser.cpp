#include "classlib/Parser.h"

#include "classlib/Utf8.h"
#include "classlib/Utf8Text.h"

namespace {
bool IsIdentStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || IsDigit(C); }
int HexValue(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}
bool IsPrintable(unsigned char C) { return C >= 32 && C < 127; }

std::string CharCode(unsigned char C) {
  std::string Code(1, '#');
  Code += std::to_string(C);
  return Code;
}
}  // namespace

bool TToken::IsSymbol(std::string_view Name) const {
  return Kind == TTokenKind::Symbol && SameText(Text, std::string(Name));
}

std::string TToken::Describe() const {
  switch (Kind) {
    case TTokenKind::EndOfInput: return "end of input";
    case TTokenKind::Symbol:
    case TTokenKind::Integer:
    case TTokenKind::Char: return "'" + Text + "'";
    case TTokenKind::String: return "string " + QuoteFormString(Text.size() > 32 ? Text.substr(0, 32) + "..." : Text);
  }
  return "?";
}

bool IsReservedFormWord(std::string_view Word) {
  for (std::string_view Reserved : {"object", "end", "inherited", "inline", "nil"})
    if (SameText(std::string(Word), std::string(Reserved))) return true;
  return false;
}

TParser::TParser(std::string_view Text) : FText(Text) {
  // A NUL ends the text, as the class library's parser has it: a description
  // kept as a resource may come padded with zero bytes.
  if (size_t Nul = FText.find('\0'); Nul != std::string_view::npos) FText = FText.substr(0, Nul);
  // A byte order mark is the editor's business, not part of the description.
  if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
  NextToken();
}

void TParser::Advance() {
  char C = FText[FPos++];
  // CR LF, LF and a lone CR each end one line.
  if (C == '\n' || (C == '\r' && Peek() != '\n')) {
    ++FLine;
    FColumn = 1;
  } else {
    ++FColumn;
  }
}

void TParser::SkipBlanks() {
  while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) Advance();
}

void TParser::Fail(int Line, int Column, const std::string& Reason) const { throw EParserError(Line, Column, Reason); }

void TParser::NextToken() {
  SkipBlanks();
  TToken T;
  T.Line = FLine;
  T.Column = FColumn;
  if (AtEnd()) {
    FToken = std::move(T);
    return;
  }
  char C = Peek();
  if (IsIdentStart(C)) {
    T.Kind = TTokenKind::Symbol;
    size_t Start = FPos;
    while (!AtEnd() && IsIdentChar(Peek())) Advance();
    T.Text = std::string(FText.substr(Start, FPos - Start));
  } else if (IsDigit(C) || C == '$' || (C == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
    ReadNumber(T);
  } else if (C == '\'' || C == '#') {
    ReadString(T);
  } else if (C == '=' || C == ':' || C == '[' || C == ']' || C == ',' || C == '.' || C == '+') {
    T.Kind = TTokenKind::Char;
    T.Text = std::string(1, C);
    Advance();
  } else {
    unsigned char U = static_cast<unsigned char>(C);
    std::string Reason = "invalid character ";
    if (IsPrintable(U))
      Reason.append(1, '\'').append(1, C).append(1, '\'');
    else
      Reason += CharCode(U);
    Fail(T.Line, T.Column, Reason);
  }
  FToken = std::move(T);
}

void TParser::ReadNumber(TToken& T) {
  T.Kind = TTokenKind::Integer;
  size_t Start = FPos;
  if (Peek() == '-') {
    T.Negative = true;
    Advance();
  }
  unsigned Base = 10;
  if (Peek() == '$') {
    T.Hex = true;
    Base = 16;
    Advance();
    if (HexValue(Peek()) < 0) Fail(FLine, FColumn, "expected hexadecimal digits after '$'");
  }
  while (!AtEnd()) {
    int Digit = Base == 16 ? HexValue(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
    if (Digit < 0) break;
    if (T.Magnitude > (UINT64_MAX - static_cast<uint64_t>(Digit)) / Base) T.Overflow = true;
    T.Magnitude = T.Magnitude * Base + static_cast<uint64_t>(Digit);
    Advance();
  }
  // "12px" or "1.5" is no integer; saying so here beats a puzzling error
  // about the next token.
  if (!AtEnd() && (IsIdentChar(Peek()) || (Peek() == '.' && IsDigit(Peek(1))))) {
    while (!AtEnd() && (IsIdentChar(Peek()) || Peek() == '.')) Advance();
    Fail(T.Line, T.Column, "invalid number '" + std::string(FText.substr(Start, FPos - Start)) + "'");
  }
  T.Text = std::string(FText.substr(Start, FPos - Start));
}

void TParser::ReadString(TToken& T) {
  T.Kind = TTokenKind::String;
  // A code above 255 is a UTF-16 code unit; the two halves of a surrogate
  // pair come as two codes in a row. The first half waits here for the
  // second.
  unsigned HighSurrogate = 0;
  int HighLine = 0, HighColumn = 0;
  auto UnpairedSurrogate = [&] { Fail(HighLine, HighColumn, "unpaired surrogate #" + std::to_string(HighSurrogate)); };
  // Quoted runs and #NN codes written next to each other form one value.
  while (!AtEnd() && (Peek() == '\'' || Peek() == '#')) {
    if (Peek() == '\'' && HighSurrogate) UnpairedSurrogate();
    if (Peek() == '\'') {
      int QuoteLine = FLine, QuoteColumn = FColumn;
      Advance();
      for (;;) {
        if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(QuoteLine, QuoteColumn, "unterminated string");
        char C = Peek();
        Advance();
        if (C == '\'') {
          if (Peek() != '\'') break;
          Advance();
        }
        T.Text.push_back(C);
      }
    } else {
      int CodeLine = FLine, CodeColumn = FColumn;
      Advance();
      unsigned Code = 0;
      bool Any = false;
      if (Peek() == '$') {
        Advance();
        while (HexValue(Peek()) >= 0) {
          Code = Code > 0xFFFF ? Code : Code * 16 + static_cast<unsigned>(HexValue(Peek()));
          Any = true;
          Advance();
        }
      } else {
        while (IsDigit(Peek())) {
          Code = Code > 0xFFFF ? Code : Code * 10 + static_cast<unsigned>(Peek() - '0');
          Any = true;
          Advance();
        }
      }
      if (!Any) Fail(CodeLine, CodeColumn, "expected a character code after '#'");
      if (Code > 0xFFFF) Fail(CodeLine, CodeColumn, "character code out of range (0..65535)");
      const bool High = Code >= 0xD800 && Code <= 0xDBFF, Low = Code >= 0xDC00 && Code <= 0xDFFF;
      if (HighSurrogate && !Low) UnpairedSurrogate();
      if (Low && !HighSurrogate) {
        HighSurrogate = Code;
        HighLine = CodeLine;
        HighColumn = CodeColumn;
        UnpairedSurrogate();
      }
      if (High) {
        HighSurrogate = Code;
        HighLine = CodeLine;
        HighColumn = CodeColumn;
      } else if (Low) {
        const char16_t Pair[] = {static_cast<char16_t>(HighSurrogate), static_cast<char16_t>(Code)};
        T.Text += Utf16ToUtf8(std::u16string_view(Pair, 2));
        HighSurrogate = 0;
      } else if (Code > 255) {
        const char16_t Unit = static_cast<char16_t>(Code);
        T.Text += Utf16ToUtf8(std::u16string_view(&Unit, 1));
      } else {
        // Up to 255 a code stays the byte it always was: a description
        // written before text was UTF-8 keeps reading the same.
        T.Text.push_back(static_cast<char>(Code));
      }
    }
  }
  if (HighSurrogate) UnpairedSurrogate();
}

std::string QuoteFormString(std::string_view Value) {
  if (Value.empty()) return "''";
  std::string Result;
  bool InQuotes = false;
  for (size_t Pos = 0; Pos < Value.size(); ++Pos) {
    const char C = Value[Pos];
    unsigned char U = static_cast<unsigned char>(C);
    // A character beyond ASCII is written as its UTF-8 inside the quotes,
    // which reads back as it is; a byte that is not part of one keeps its
    // code, as a byte.
    if (const size_t Length = U >= 0x80 ? Utf8SequenceLength(Value, Pos) : 0; Length > 1) {
      if (!InQuotes) Result.push_back('\'');
      InQuotes = true;
      Result.append(Value.substr(Pos, Length));
      Pos += Length - 1;
    } else if (IsPrintable(U)) {
      if (!InQuotes) Result.push_back('\'');
      InQuotes = true;
      Result.push_back(C);
      if (C == '\'') Result.push_back('\'');
    } else {
      if (InQuotes) Result.push_back('\'');
      InQuotes = false;
      Result += CharCode(U);
    }
  }
  if (InQuotes) Result.push_back('\'');
  return Result;
}
