#include <gtest/gtest.h>
#include <windows.h>

#include "classlib/Keyboard.h"

namespace {

// The thread's keyboard state as a key message would leave it.
class TKeysDown {
 public:
  explicit TKeysDown(std::initializer_list<int> Keys) {
    GetKeyboardState(FSaved);
    BYTE State[256];
    GetKeyboardState(State);
    for (int Key : Keys) State[Key] |= 0x80;
    SetKeyboardState(State);
  }
  ~TKeysDown() { SetKeyboardState(FSaved); }

 private:
  BYTE FSaved[256];
};

TEST(Keyboard, ShiftAndCtrlComeFromTheKeyboardAndAltFromTheKeyData) {
  constexpr intptr_t AltDown = 0x20000000;
  {
    TKeysDown Keys{};
    EXPECT_EQ(KeyDataToShiftState(0), TShiftState{});
    EXPECT_EQ(KeyDataToShiftState(AltDown | 0x3E0001), TShiftState{ssAlt});
  }
  {
    TKeysDown Keys{VK_SHIFT};
    EXPECT_EQ(KeyDataToShiftState(1), TShiftState{ssShift});
  }
  {
    TKeysDown Keys{VK_CONTROL, VK_SHIFT};
    EXPECT_EQ(KeyDataToShiftState(AltDown), (TShiftState{ssShift, ssCtrl, ssAlt}));
  }
  {
    // Alt held on the keyboard counts only through the key data.
    TKeysDown Keys{VK_MENU};
    EXPECT_EQ(KeyDataToShiftState(0), TShiftState{});
  }
}

}  // namespace
