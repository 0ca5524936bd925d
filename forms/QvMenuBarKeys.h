// What a menu bar offers the skinned form that names it in its MenuBar
// property: the keys of the whole form go to the bar. Key presses click the
// items whose shortcut they are, and the menu key (Alt, F10, Alt with a
// letter) starts the bar's keyboard mode. The form reaches its bar only
// through this, so that the skinned form does not depend on the controls.
#pragma once
#include <cstdint>

#include "classlib/ShiftState.h"

class IQvMenuBarKeys {
 public:
  // Runs the bar's menu loop from the keyboard; returns when the menu has
  // closed. A character posted to the form just before is taken as the
  // accelerator of the entry to open.
  virtual bool EnterMenu() = 0;
  // Clicks every item whose shortcut is Key with Shift.
  virtual void DispatchShortCut(uint16_t Key, TShiftState Shift) = 0;

 protected:
  ~IQvMenuBarKeys() = default;
};
