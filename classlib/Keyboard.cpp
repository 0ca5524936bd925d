/*
 * Collects Shift and Ctrl from GetKeyState, whose negative result means down, and Alt from the
 * message.
 */
#include "classlib/Keyboard.h"
#include "classlib/MessageParams.h"

#include <windows.h>

TShiftState KeyDataToShiftState(intptr_t KeyData) {
  TShiftState Shift;
  if (GetKeyState(VK_SHIFT) < 0) Shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) Shift.Include(ssCtrl);
  if (KeyDataFrom(KeyData).AltDown) Shift.Include(ssAlt);
  return Shift;
}
