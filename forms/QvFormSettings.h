// The published settings of a skinned form as one record, whose initial
// values are the settings' defaults: the form starts from them and its class
// description stores a setting only where it differs from them.
#pragma once
#include <cstdint>

#include "forms/QvFormTypes.h"
#include "items/QvPopupSettings.h"

struct TQvFormSettings {
  bool Blend = false;
  int32_t BlendValue = 150;
  TQvBorderIcons BorderIcons{TQvBorderIcon::qbiClose,    TQvBorderIcon::qbiSystemMenu, TQvBorderIcon::qbiMinimize,
                             TQvBorderIcon::qbiMaximize, TQvBorderIcon::qbiRollup,     TQvBorderIcon::qbiTray};
  TQvBorderStyle BorderStyle = TQvBorderStyle::qbsStandard;
  bool CanResize = true;
  bool CanMove = true;
  bool Magnetic = true;
  int32_t MagneticValue = 20;
  bool MinimizeApplication = true;
  TQvAnimation ShowAnimation = TQvAnimation::qaNone;
  int32_t ShowAnimationTime = 400;
  bool StayOnTop = false;
  TQvPopupSettings SysMenuPopup = QvContainerPopupDefaults;

  // What an MDI child starts with instead: it lives inside its frame, so it
  // neither takes the application along nor goes to the tray, and it snaps
  // within a shorter reach.
  static TQvFormSettings ForMDIChild() {
    TQvFormSettings Settings;
    Settings.MinimizeApplication = false;
    Settings.MagneticValue = 9;
    Settings.BorderIcons = Settings.BorderIcons - TQvBorderIcon::qbiTray;
    return Settings;
  }
};
