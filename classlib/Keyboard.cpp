#include "classlib/Keyboard.h"

#include <windows.h>

TShiftState KeyDataToShiftState(intptr_t KeyData) {
  constexpr intptr_t AltMask = 0x20000000;
  TShiftState Shift;
  if (GetKeyState(VK_SHIFT) < 0) Shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) Shift.Include(ssCtrl);
  if (KeyData & AltMask) Shift.Include(ssAlt);
  return Shift;
}
