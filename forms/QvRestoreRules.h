// Where a skinned window goes back to when it is restored: the decision of
// the restore operation by the state the window is in, the state it came
// from and whether minimizing hands the whole application to the task bar.
// The component carries the decision out; keeping it here lets every cell of
// the table be checked without a window.
#pragma once
#include <cstdint>

#include "forms/QvFormTypes.h"

enum class TQvRestoreAction : uint8_t {
  // Nothing changes.
  qraNothing,
  // The state becomes normal and the saved bounds are applied.
  qraBoundsBack,
  // As qraBoundsBack, for a window leaving the maximized state: an MDI child
  // also gives its maximized look back to its parent.
  qraLeaveMaximized,
  // Bounds back, then maximize (a window minimized from the maximized state
  // and maximized again without the application going to the task bar).
  qraBoundsBackThenMaximize,
  // Bounds back, then roll up (a window maximized from the roll-up).
  qraBoundsBackThenRollup,
  // Maximize, then forget the previous state so that the next restore
  // returns to the normal bounds.
  qraMaximizeAgain,
  // Roll up, then forget the previous state.
  qraRollupAgain,
  // Unroll: the state becomes normal and the saved size is applied at the
  // window's current top-left corner, where it may have been dragged to.
  qraUnrollInPlace,
  // Leave the notification area (see GetTrayRestoreAction).
  qraFromTray,
};

// The restore decision. MaximizedWidth and FrameWidth, the widths of the
// maximized rectangle and of the window, tell a roll-up made while the window
// was maximized.
TQvRestoreAction GetRestoreAction(TQvWindowState State, TQvWindowState PrevState, bool MinimizeApplication,
                                  int32_t MaximizedWidth, int32_t FrameWidth);

// What a window coming back from the notification area does once it is
// visible again, by the state it had before it went there: maximized and
// rolled-up windows return to that state (qraMaximizeAgain, qraRollupAgain),
// everything else to its saved bounds.
TQvRestoreAction GetTrayRestoreAction(TQvWindowState PrevState);
