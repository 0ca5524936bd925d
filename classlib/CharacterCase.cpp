#include "classlib/CharacterCase.h"

namespace {
TCharacterUpperCaseProc GUpperCaseProc = nullptr;
}  // namespace

char32_t BuiltInCharacterUpperCase(char32_t C) {
  if (C >= 'a' && C <= 'z') return C - 32;
  if (C < 0x80) return C;
  // Latin-1: 32 below, but not the division sign; sharp s has no single
  // upper case, and y with diaeresis has its upper case in Latin Extended-A.
  if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return C - 32;
  if (C == 0xFF) return 0x178;
  if (C == 0xB5) return 0x39C;  // micro sign: Greek capital mu
  if (C == 0x131) return 'I';   // dotless i, among the pairs below
  // Latin Extended-A pairs its letters, capital first, in three runs whose
  // parity differs; dotless i and kra stand alone.
  if ((C >= 0x100 && C <= 0x137) || (C >= 0x14A && C <= 0x177)) return C & ~char32_t{1};
  if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E)) return (C & 1) ? C : C - 1;
  if (C == 0x17F) return 'S';  // long s
  // Greek: the final sigma is a sigma; the accented vowels have their own places.
  if (C >= 0x3B1 && C <= 0x3C9) return C == 0x3C2 ? 0x3A3 : C - 32;
  if (C == 0x3AC) return 0x386;
  if (C >= 0x3AD && C <= 0x3AF) return C - 37;
  if (C == 0x3CC) return 0x38C;
  if (C == 0x3CD || C == 0x3CE) return C - 63;
  if (C == 0x3CA || C == 0x3CB) return C - 32;
  // Cyrillic: the basic 32 letters, then the 16 with their own capitals.
  if (C >= 0x430 && C <= 0x44F) return C - 32;
  if (C >= 0x450 && C <= 0x45F) return C - 80;
  return C;
}

char32_t CharacterUpperCase(char32_t C) { return GUpperCaseProc ? GUpperCaseProc(C) : BuiltInCharacterUpperCase(C); }

void SetCharacterUpperCaseProc(TCharacterUpperCaseProc Proc) { GUpperCaseProc = Proc; }
