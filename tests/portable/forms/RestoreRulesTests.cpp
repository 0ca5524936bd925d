/*
 * Checks the choice of how a window is restored without creating one: state, previous state, a
 * flag and two widths go in, one action comes out. A table covers the states whose answer depends
 * on more than the state itself. A nested loop then shows that for normal and tray windows the
 * other inputs change nothing. The last test covers the second function, which picks the action on
 * leaving the tray from a single state.
 */
#include <gtest/gtest.h>

#include "forms/QvRestoreRules.h"

namespace {

using enum TQvWindowState;
using enum TQvRestoreAction;

// Feeds the exhaustive loop below, so a state added to the enumeration is only covered there once
// it is listed here too.
const TQvWindowState AllStates[] = {qwsNormal, qwsMaximized, qwsMinimized, qwsRollup, qwsTray};

struct TRestoreCase {
  TQvWindowState State;
  TQvWindowState PrevState;
  bool MinimizeApplication;
  bool RolledUpWhileMaximized;  // as wide as the maximized rectangle
  TQvRestoreAction Expected;
};

// The maximized width, and the widths of windows that are and are not as wide.
constexpr int32_t MaximizedWidth = 1288;
// The wide case returns exactly the maximized width, 1288, so the rule sees two equal widths; 400
// is plainly narrower.
int32_t FrameWidth(bool Wide) { return Wide ? MaximizedWidth : 400; }

TEST(RestoreRules, EveryCellOfTheTable) {
  // The first two rows differ only in the flag, which decides the action; the next two differ only
  // in the flag as well, and there it has no effect. In the last two rows one sign is enough to
  // maximize again: width 1288 with previous state normal, or width 400 with previous state
  // maximized.
  const TRestoreCase Cases[] = {
      // A maximized window that came from the minimized state.
      {qwsMaximized, qwsMinimized, true, false, qraNothing},
      {qwsMaximized, qwsMinimized, false, false, qraBoundsBackThenMaximize},
      {qwsMaximized, qwsRollup, true, false, qraBoundsBackThenRollup},
      {qwsMaximized, qwsRollup, false, false, qraBoundsBackThenRollup},
      {qwsMaximized, qwsNormal, true, false, qraLeaveMaximized},
      {qwsMaximized, qwsTray, false, false, qraLeaveMaximized},
      {qwsMaximized, qwsMaximized, false, false, qraLeaveMaximized},
      // Minimized.
      {qwsMinimized, qwsMaximized, true, false, qraMaximizeAgain},
      {qwsMinimized, qwsRollup, true, false, qraRollupAgain},
      {qwsMinimized, qwsNormal, true, false, qraBoundsBack},
      {qwsMinimized, qwsTray, false, false, qraBoundsBack},
      {qwsMinimized, qwsMinimized, false, false, qraBoundsBack},
      // Rolled up: back to maximized when it was rolled up while maximized,
      // by width or by the state it came from.
      {qwsRollup, qwsNormal, true, false, qraUnrollInPlace},
      {qwsRollup, qwsTray, true, false, qraUnrollInPlace},
      {qwsRollup, qwsMinimized, false, false, qraUnrollInPlace},
      {qwsRollup, qwsNormal, true, true, qraMaximizeAgain},
      {qwsRollup, qwsMaximized, true, false, qraMaximizeAgain},
  };
  for (const TRestoreCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(C.State) << ", previous " << int(C.PrevState)
                                    << ", minimize application " << C.MinimizeApplication << ", wide "
                                    << C.RolledUpWhileMaximized);
    EXPECT_EQ(GetRestoreAction(C.State, C.PrevState, C.MinimizeApplication, MaximizedWidth,
                               FrameWidth(C.RolledUpWhileMaximized)),
              C.Expected);
  }
}

TEST(RestoreRules, NormalAndTrayDoTheSameWhateverCameBefore) {
  for (TQvWindowState Prev : AllStates)
    for (bool MinimizeApplication : {false, true})
      for (bool Wide : {false, true}) {
        EXPECT_EQ(GetRestoreAction(qwsNormal, Prev, MinimizeApplication, MaximizedWidth, FrameWidth(Wide)),
                  qraBoundsBack);
        EXPECT_EQ(GetRestoreAction(qwsTray, Prev, MinimizeApplication, MaximizedWidth, FrameWidth(Wide)), qraFromTray);
      }
}

// The same mapping as in the qwsMinimized rows of the table: maximized and rolled up are entered
// again, and the other three states get their bounds back.
TEST(RestoreRules, LeavingTheTrayReturnsToMaximizedOrRolledUp) {
  EXPECT_EQ(GetTrayRestoreAction(qwsMaximized), qraMaximizeAgain);
  EXPECT_EQ(GetTrayRestoreAction(qwsRollup), qraRollupAgain);
  EXPECT_EQ(GetTrayRestoreAction(qwsNormal), qraBoundsBack);
  EXPECT_EQ(GetTrayRestoreAction(qwsMinimized), qraBoundsBack);
  EXPECT_EQ(GetTrayRestoreAction(qwsTray), qraBoundsBack);
}

}  // namespace
