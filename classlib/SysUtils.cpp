#include "classlib/SysUtils.h"

#include <cctype>

std::string ListIndexError(int64_t Index) {
  return "List index out of bounds (" + std::to_string(Index) + ")";
}

void RaiseIntOverflow() { throw EIntOverflow(SIntOverflow); }

bool SameText(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
      return false;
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
