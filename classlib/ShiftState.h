// The mouse and keyboard state the class library hands to mouse handlers:
// which modifier keys and mouse buttons are held, whether the event is a
// double click, and which button an event is about.
#pragma once
#include <cstdint>

#include "classlib/Sets.h"

enum class TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using enum TShiftStateFlag;
using TShiftState = TSet<TShiftStateFlag>;

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;
