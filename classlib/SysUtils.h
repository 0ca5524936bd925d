// Exceptions of the class library and the overflow-checked integer arithmetic
// that the suite's geometry uses. Every exception carries the exact message
// text a caller or a test may compare.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& Msg) : std::runtime_error(Msg) {}
  std::string Message() const { return what(); }
};

#define QV_DECLARE_EXCEPTION(Name, Base)                 \
  class Name : public Base {                             \
   public:                                               \
    explicit Name(const std::string& Msg) : Base(Msg) {} \
  }

QV_DECLARE_EXCEPTION(EInvalidCast, Exception);
QV_DECLARE_EXCEPTION(EListError, Exception);
QV_DECLARE_EXCEPTION(EIntOverflow, Exception);
QV_DECLARE_EXCEPTION(EConvertError, Exception);
QV_DECLARE_EXCEPTION(EComponentError, Exception);
QV_DECLARE_EXCEPTION(EClassNotFound, Exception);
QV_DECLARE_EXCEPTION(EOutOfResources, Exception);
QV_DECLARE_EXCEPTION(EInvalidOperation, Exception);

// The standard message texts.
inline constexpr const char* SInvalidCast = "Invalid class typecast";
inline constexpr const char* SIntOverflow = "Integer overflow";
std::string ListIndexError(int64_t Index);  // "List index out of bounds (N)"

[[noreturn]] void RaiseIntOverflow();

// Computed in 64 bits, where no 32-bit sum, difference or product can
// overflow; compilers turn the range check into the overflow flag, and the
// header stays free of any one compiler's builtins.
inline int32_t CheckedResult(int64_t R) {
  if (R < INT32_MIN || R > INT32_MAX) RaiseIntOverflow();
  return static_cast<int32_t>(R);
}
inline int32_t CheckedAdd(int32_t A, int32_t B) { return CheckedResult(int64_t{A} + B); }
inline int32_t CheckedSub(int32_t A, int32_t B) { return CheckedResult(int64_t{A} - B); }
inline int32_t CheckedMul(int32_t A, int32_t B) { return CheckedResult(int64_t{A} * B); }
inline int32_t CheckedNeg(int32_t A) { return CheckedSub(0, A); }

// Case-insensitive comparison of identifiers, as the form descriptions and
// class names are matched.
bool SameText(const std::string& A, const std::string& B);
bool IsValidIdent(const std::string& Ident);
std::string IntToStr(int64_t Value);

// Upper-cases text of the user's ANSI code page with that code page's rules.
// On Windows the application object installs the platform's own rules when
// the program starts; until then, and in builds without the platform, the
// rules of Windows-1252 apply (ASCII plus the accented Latin letters).
std::string AnsiUpperCase(std::string Text);
using TUpperCaseProc = void (*)(char* Text, size_t Length);
void SetAnsiUpperCaseProc(TUpperCaseProc Proc);  // null: Windows-1252 again
