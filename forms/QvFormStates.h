// The window states of a skinned form (maximized, minimized, rolled up, in
// the notification area), restoring, closing, and the form's link in the
// application's minimize/restore chain.
//
// The form never asks the system to maximize, minimize or restore its
// window; the states set the bounds themselves. Only the application window
// is minimized and restored through the system when the whole application
// goes to the task bar.
#pragma once
#include <memory>

#include "classlib/Classes.h"
#include "classlib/Types.h"
#include "forms/QvFormTypes.h"

class TQvCustomForm;

class TQvFormStates {
 public:
  explicit TQvFormStates(TQvCustomForm& Form) : FForm(Form) {}
  // Leaves the application's chain.
  ~TQvFormStates();
  TQvFormStates(const TQvFormStates&) = delete;
  TQvFormStates& operator=(const TQvFormStates&) = delete;

  TQvWindowState State() const { return FWindowState; }
  // Stores the state alone, as a form description sets it.
  void SetState(TQvWindowState Value) { FWindowState = Value; }
  // What a restore goes back to.
  TQvWindowState PrevState() const { return FPrevState; }
  TRect RestoreBounds() const { return FRestoreBounds; }
  // The window moved from a monitor at FromDpi to one at ToDpi: the size to
  // come back to is rescaled like the window itself; where it comes back to
  // stays.
  void RescaleRestoreBounds(int32_t FromDpi, int32_t ToDpi);

  void Maximize();
  void Minimize();
  void Rollup();
  void MinimizeToTray();
  void Restore();
  void CloseOwner();
  void ShowContextHelp();

  // The rectangles of the states for the form's layout.
  TRect RollupRect() const;
  TRect MinimizedRect() const;
  TRect MaximizedRect() const;

  // The application's chain: joined at the first activation of a form that
  // minimizes the application, left when the form goes.
  bool AppEventsHooked() const { return FAppEventsHooked; }
  void HookApplicationEvents();
  void UnhookApplicationEvents();
  void AppMinimize(TObject* Sender);
  void AppRestore(TObject* Sender);

  // A minimizing activation of a form (the task bar's) minimizes it.
  void WMActivate(TMessage& Message);

 private:
  struct TAppChainLink;
  void ShowFromTray();
  void RestoreFromTray();
  void LeaveTrayForAnotherState();
  void TakeRestoreBounds();
  void BoundsBack();
  void LeaveMDIMaximizedLook();

  TQvCustomForm& FForm;
  TQvWindowState FWindowState = TQvWindowState::qwsNormal;
  TQvWindowState FPrevState = TQvWindowState::qwsNormal;
  TRect FRestoreBounds;
  TNotifyEvent FOldAppRestore;
  TNotifyEvent FOldAppMinimize;
  bool FAppEventsHooked = false;
  // Shared with the handlers placed on the application object, which may
  // outlive this component inside another component's saved handlers.
  std::shared_ptr<TAppChainLink> FAppLink;
};
