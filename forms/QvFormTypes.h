// The frame settings of a skinned form (border style, border icons, window
// state, show animation), the zone codes its hit test produces, and the
// non-client hit-test codes the window answers for them. Shared by the
// form's behaviour (forms/) and its painting (render/), and free of Win32 so
// that the frame geometry built on it is tested natively.
#pragma once
#include <array>
#include <cstdint>

#include "classlib/Sets.h"
#include "classlib/TypInfo.h"
#include "classlib/Types.h"
#include "graphics/QvAnimationKind.h"

enum class TQvBorderStyle : uint8_t { qbsNone, qbsStandard, qbsToolWindow };

// qbiSystemMenu stands for the caption icon, not for a button.
enum class TQvBorderIcon : uint8_t { qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiHelp, qbiRollup, qbiTray };
using TQvBorderIcons = TSet<TQvBorderIcon>;

enum class TQvWindowState : uint8_t { qwsNormal, qwsMaximized, qwsMinimized, qwsRollup, qwsTray };

QV_ENUM_NAMES(TQvBorderStyle, "qbsNone", "qbsStandard", "qbsToolWindow");
QV_ENUM_NAMES(TQvBorderIcon, "qbiClose", "qbiSystemMenu", "qbiMinimize", "qbiMaximize", "qbiHelp", "qbiRollup",
              "qbiTray");
QV_ENUM_NAMES(TQvWindowState, "qwsNormal", "qwsMaximized", "qwsMinimized", "qwsRollup", "qwsTray");

inline constexpr int QvBorderIconCount = 7;

// One rectangle per border icon, indexed by the icon. The hit test takes the
// rectangles from the caller because descendants of the skinned form lay out
// their buttons differently.
struct TQvButtonRects {
  std::array<TRect, QvBorderIconCount> Rects{};
  TRect& operator[](TQvBorderIcon Icon) { return Rects[static_cast<size_t>(Icon)]; }
  const TRect& operator[](TQvBorderIcon Icon) const { return Rects[static_cast<size_t>(Icon)]; }
  friend bool operator==(const TQvButtonRects&, const TQvButtonRects&) = default;
};

// Where a window-relative point lies on the frame. The numbers are kept in a
// byte (the pressed and hot zones of the mouse handling) and compared by the
// painting, so they must not change; 6 is unused.
enum class TQvHitZone : uint8_t {
  qhzClient = 0,
  qhzCaption = 1,
  qhzLeft = 2,
  qhzTop = 3,
  qhzRight = 4,
  qhzBottom = 5,
  qhzTopLeft = 7,
  qhzTopRight = 8,
  qhzBottomLeft = 9,
  qhzBottomRight = 10,
  qhzClose = 11,
  qhzHelp = 12,
  qhzMinimize = 13,
  qhzMaximize = 14,
  qhzRollup = 15,
  qhzTray = 16,
  qhzSystemMenu = 17,
};

// The platform's WM_NCHITTEST answers, spelled out here so that portable code
// can produce them. Names differ from the platform's macros on purpose: a
// translation unit that also includes the platform headers must still compile.
namespace QvNCHit {
inline constexpr int32_t Transparent = -1;
inline constexpr int32_t Client = 1;
inline constexpr int32_t Caption = 2;
inline constexpr int32_t MinButton = 8;
inline constexpr int32_t MaxButton = 9;
inline constexpr int32_t Left = 10;
inline constexpr int32_t Right = 11;
inline constexpr int32_t Top = 12;
inline constexpr int32_t TopLeft = 13;
inline constexpr int32_t TopRight = 14;
inline constexpr int32_t Bottom = 15;
inline constexpr int32_t BottomLeft = 16;
inline constexpr int32_t BottomRight = 17;
inline constexpr int32_t Close = 20;
inline constexpr int32_t Help = 21;
}  // namespace QvNCHit
