#include "classlib/SysUtils.h"

#include <cctype>

std::string ListIndexError(int64_t Index) { return "List index out of bounds (" + std::to_string(Index) + ")"; }

void RaiseIntOverflow() { throw EIntOverflow(SIntOverflow); }

bool SameText(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I]))) return false;
  return true;
}

bool IsValidIdent(const std::string& Ident) {
  if (Ident.empty()) return false;
  // ASCII only, whatever the C locale says: identifiers are read back by a
  // tokenizer that knows no other letters.
  auto Alpha = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; };
  if (!Alpha(Ident[0])) return false;
  for (char C : Ident)
    if (!Alpha(C) && !(C >= '0' && C <= '9')) return false;
  return true;
}

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

namespace {
TUpperCaseProc GUpperCaseProc = nullptr;

// Windows-1252: the Latin-1 letters sit 32 below their lower case (but the
// division sign does not move, and German sharp s has no single upper
// case), and four letters of the 0x80 row have their own places.
char UpperCase1252(char C) {
  auto U = static_cast<unsigned char>(C);
  if ((U >= 'a' && U <= 'z') || (U >= 0xE0 && U <= 0xFE && U != 0xF7)) return static_cast<char>(U - 32);
  switch (U) {
    case 0x9A: return static_cast<char>(0x8A);  // s caron
    case 0x9C: return static_cast<char>(0x8C);  // oe
    case 0x9E: return static_cast<char>(0x8E);  // z caron
    case 0xFF: return static_cast<char>(0x9F);  // y diaeresis
    default: return C;
  }
}
}  // namespace

std::string AnsiUpperCase(std::string Text) {
  if (GUpperCaseProc) {
    if (!Text.empty()) GUpperCaseProc(Text.data(), Text.size());
  } else {
    for (char& C : Text) C = UpperCase1252(C);
  }
  return Text;
}

void SetAnsiUpperCaseProc(TUpperCaseProc Proc) { GUpperCaseProc = Proc; }
