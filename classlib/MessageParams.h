// What the platform packs into a message's WParam and LParam, unpacked in one
// place. The packing is plain bit arithmetic, so this needs no platform header
// and is tested natively.
#pragma once
#include <cstdint>

#include "classlib/Types.h"

constexpr uint16_t LowWord(uintptr_t Value) { return static_cast<uint16_t>(Value & 0xFFFF); }
constexpr uint16_t HighWord(uintptr_t Value) { return static_cast<uint16_t>((Value >> 16) & 0xFFFF); }

// The point of a mouse message: two signed 16-bit coordinates, negative on a
// monitor left of or above the primary one.
constexpr TPoint PointFromLParam(intptr_t LParam) {
  const auto Packed = static_cast<uintptr_t>(LParam);
  return TPoint{static_cast<int16_t>(LowWord(Packed)), static_cast<int16_t>(HighWord(Packed))};
}
// The inverse, zero-extended above the low 32 bits as the platform packs it.
constexpr intptr_t LParamFromPoint(TPoint P) {
  return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(P.X)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(P.Y)) << 16));
}

// A non-client mouse message: the hit-test code of the part under the mouse
// in WParam, the point in screen coordinates in LParam.
struct TNCMouseInfo {
  int32_t HitTest = 0;
  TPoint ScreenPos;
};
constexpr TNCMouseInfo NCMouseInfoFrom(uintptr_t WParam, intptr_t LParam) {
  return TNCMouseInfo{static_cast<int32_t>(WParam), PointFromLParam(LParam)};
}

// The key data of a keyboard message's LParam.
struct TKeyData {
  uint16_t RepeatCount = 0;
  uint8_t ScanCode = 0;
  bool Extended = false;
  bool AltDown = false;    // the context code: Alt was held (WM_SYSKEYDOWN, WM_SYSCHAR)
  bool WasDown = false;    // the key was already down: an auto-repeat
  bool Releasing = false;  // the transition state: the key is being released
};
constexpr TKeyData KeyDataFrom(intptr_t LParam) {
  const auto Packed = static_cast<uintptr_t>(LParam);
  TKeyData Key;
  Key.RepeatCount = LowWord(Packed);
  Key.ScanCode = static_cast<uint8_t>((Packed >> 16) & 0xFF);
  Key.Extended = (Packed >> 24) & 1;
  Key.AltDown = (Packed >> 29) & 1;
  Key.WasDown = (Packed >> 30) & 1;
  Key.Releasing = (Packed >> 31) & 1;
  return Key;
}
