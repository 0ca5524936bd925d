// The modifier keys as the platform reports them with a key message.
#pragma once
#include <cstdint>

#include "classlib/ShiftState.h"

// Shift and Ctrl as the thread's keyboard state has them while the key
// message is handled, Alt from bit 29 of the message's LParam (KeyData):
// the platform sets it for keys pressed with Alt, which arrive as WM_SYSKEYDOWN.
TShiftState KeyDataToShiftState(intptr_t KeyData);
