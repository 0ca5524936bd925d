#include "forms/QvRestoreRules.h"

using enum TQvWindowState;

TQvRestoreAction GetRestoreAction(TQvWindowState State, TQvWindowState PrevState, bool MinimizeApplication,
                                  bool RolledUpWhileMaximized) {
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
    case qwsRollup:
      return RolledUpWhileMaximized || PrevState == qwsMaximized ? TQvRestoreAction::qraMaximizeAgain
                                                                 : TQvRestoreAction::qraUnrollInPlace;
    case qwsTray: return TQvRestoreAction::qraFromTray;
  }
  return TQvRestoreAction::qraNothing;
}

TQvRestoreAction GetTrayRestoreAction(TQvWindowState PrevState) {
  switch (PrevState) {
    case qwsMaximized: return TQvRestoreAction::qraMaximizeAgain;
    case qwsRollup: return TQvRestoreAction::qraRollupAgain;
    default: return TQvRestoreAction::qraBoundsBack;
  }
}
