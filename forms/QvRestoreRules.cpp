/*
 * Looks the restore action up from the window's present and previous state and only returns it;
 * nothing is changed here. A window in the notification area gets qraFromTray whatever its
 * previous state, and GetTrayRestoreAction then picks the follow-up step from that previous state.
 */
#include "forms/QvRestoreRules.h"

#include "forms/QvWindowStateRects.h"

using enum TQvWindowState;

TQvRestoreAction GetRestoreAction(TQvWindowState State, TQvWindowState PrevState, bool MinimizeApplication,
                                  int32_t MaximizedWidth, int32_t FrameWidth) {
  switch (State) {
    case qwsNormal: return TQvRestoreAction::qraBoundsBack;
    case qwsMaximized:
      switch (PrevState) {
        // With the application minimized to the task bar the window came
        // back maximized through the application; there is nothing below it.
        case qwsMinimized:
          return MinimizeApplication ? TQvRestoreAction::qraNothing : TQvRestoreAction::qraBoundsBackThenMaximize;
        case qwsRollup: return TQvRestoreAction::qraBoundsBackThenRollup;
        default: return TQvRestoreAction::qraLeaveMaximized;
      }
    case qwsMinimized:
      switch (PrevState) {
        case qwsMaximized: return TQvRestoreAction::qraMaximizeAgain;
        case qwsRollup: return TQvRestoreAction::qraRollupAgain;
        default: return TQvRestoreAction::qraBoundsBack;
      }
    // The widths can decide this alone: at 1936 for both, the window is maximized again even if
    // PrevState is qwsNormal, while 1936 against 800 unrolls it in place.
    case qwsRollup:
      return RollupRestoresToMaximized(MaximizedWidth, FrameWidth, PrevState) ? TQvRestoreAction::qraMaximizeAgain
                                                                              : TQvRestoreAction::qraUnrollInPlace;
    case qwsTray: return TQvRestoreAction::qraFromTray;
  }
  // Each case above returns, so only a State that none of them names gets here.
  return TQvRestoreAction::qraNothing;
}

TQvRestoreAction GetTrayRestoreAction(TQvWindowState PrevState) {
  switch (PrevState) {
    case qwsMaximized: return TQvRestoreAction::qraMaximizeAgain;
    case qwsRollup: return TQvRestoreAction::qraRollupAgain;
    default: return TQvRestoreAction::qraBoundsBack;
  }
}
