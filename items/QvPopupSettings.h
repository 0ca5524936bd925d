// How a popup menu looks when it opens: blended or opaque, with or without a
// drop shadow, and the show animation it plays. Every item carries the
// settings of the popup that shows its children; a menu bar and a form's
// system menu keep one record of their own and give it to their whole item
// tree, so the six values travel together instead of one setter at a time.
// Free of Win32.
#pragma once
#include <cstdint>

#include "graphics/QvAnimationKind.h"

struct TQvPopupSettings {
  bool Blend = false;
  int32_t BlendValue = 150;
  bool DropShadow = false;
  int32_t ShadowWidth = 0;
  TQvAnimation ShowAnimation = TQvAnimation::qaNone;
  int32_t ShowAnimationTime = 0;

  bool operator==(const TQvPopupSettings&) const = default;
};

// What a menu bar's and a form's system menu's popups start with: a shadow
// and a short animation time, where a lone item starts with neither.
inline constexpr TQvPopupSettings QvContainerPopupDefaults{
    .Blend = false,
    .BlendValue = 150,
    .DropShadow = true,
    .ShadowWidth = 4,
    .ShowAnimation = TQvAnimation::qaNone,
    .ShowAnimationTime = 300,
};
