// Keyboard shortcuts as menus and actions keep them: a virtual-key code in
// the low byte and the Shift, Ctrl and Alt flags in the high byte, and their
// texts ("Ctrl+N", "Alt+F4", "Shift+Ins", "F10") in the key names of the
// class library's menus, English whatever the user's language.
#pragma once
#include <cstdint>
#include <string>

#include "classlib/ShiftState.h"
#include "classlib/TypInfo.h"

using TShortCut = uint16_t;

inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The platform's virtual-key codes that shortcuts use. Named apart from the
// platform's VK_ macros so that this header builds everywhere and beside them.
inline constexpr uint16_t vkBack = 0x08;
inline constexpr uint16_t vkTab = 0x09;
inline constexpr uint16_t vkReturn = 0x0D;
inline constexpr uint16_t vkShift = 0x10;
inline constexpr uint16_t vkControl = 0x11;
inline constexpr uint16_t vkMenu = 0x12;
inline constexpr uint16_t vkEscape = 0x1B;
inline constexpr uint16_t vkSpace = 0x20;
inline constexpr uint16_t vkPrior = 0x21;
inline constexpr uint16_t vkNext = 0x22;
inline constexpr uint16_t vkEnd = 0x23;
inline constexpr uint16_t vkHome = 0x24;
inline constexpr uint16_t vkLeft = 0x25;
inline constexpr uint16_t vkUp = 0x26;
inline constexpr uint16_t vkRight = 0x27;
inline constexpr uint16_t vkDown = 0x28;
inline constexpr uint16_t vkInsert = 0x2D;
inline constexpr uint16_t vkDelete = 0x2E;
// Digits and letters are their ASCII codes: '0' to '9', 'A' to 'Z'.
inline constexpr uint16_t vk0 = 0x30;
inline constexpr uint16_t vkA = 0x41;
inline constexpr uint16_t vkNumpad0 = 0x60;
inline constexpr uint16_t vkF1 = 0x70;
inline constexpr uint16_t vkF24 = 0x87;
inline constexpr uint16_t vkF(int N) { return static_cast<uint16_t>(vkF1 + N - 1); }  // N: 1 to 24

// Key with the flags of Shift; 0 for a key beyond one byte.
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name; empty for 0
// and for a key without a name here (the platform's OEM and media keys).
std::string ShortCutToText(TShortCut ShortCut);
// The shortcut a text names; 0 when it names none. Modifiers come first in
// any order and case, "^" standing for "Ctrl+"; a key with two names (a
// digit and its number-pad twin) is read as the first.
TShortCut TextToShortCut(const std::string& Text);
// As TextToShortCut, but tells an empty text (no shortcut) from a text that
// names nothing: false for the latter.
bool TryTextToShortCut(const std::string& Text, TShortCut& ShortCut);

// For published shortcut properties: a description may give the text.
extern const TTextValues ShortCutTexts;
