// The rectangle arithmetic of a skinned form's own window states: where the
// window goes when it is rolled up, minimized or maximized, when the bounds to
// come back to are taken, and where a rolled-up window is restored to. Pure
// functions; the form supplies its client area (window-relative), frame size,
// position and the area it lives in.
#pragma once
#include <cstdint>
#include <optional>

#include "classlib/Types.h"
#include "forms/QvFormTypes.h"

// The height of a window reduced to its caption: everything above the client
// area plus the border below it.
int32_t GetCaptionBarHeight(const TRect& ClientArea, int32_t FrameHeight);

// The bounds of the rolled-up window: full width, caption-bar height, at the
// form's current position (parent coordinates), or at the origin when there
// is no form.
TRect GetRollupRect(const TRect& ClientArea, int32_t FrameWidth, int32_t FrameHeight,
                    const std::optional<TPoint>& FormPosition);

// The bounds of the minimized window: a caption-high bar MinimizedWidth wide
// in the bottom-left corner of WorkArea, the same place for every minimized
// window of that area.
TRect GetMinimizedRect(const TRect& ClientArea, int32_t FrameHeight, int32_t MinimizedWidth, const TRect& WorkArea);

// The bounds of a maximized top-level window: the desktop work area grown on
// every side by the side border width (ClientArea.Left), so that the borders
// fall just outside the work area and the caption stays inside it.
TRect GetTopLevelMaximizedRect(const TRect& DesktopWorkArea, const TRect& ClientArea);

// What a maximized MDI child fills when its parent has no client window (or
// the form is gone).
inline constexpr TRect QvMDIClientFallbackRect = Rect(0, 0, 100, 100);

// The bounds of a maximized MDI child: the client rectangle of the parent's
// MDI client window, or the fallback, one pixel larger to the right and
// bottom.
TRect GetMDIChildMaximizedRect(const std::optional<TRect>& MDIClientRect);

// The bounds of a maximized form, either of the two above: a top-level form
// fills the desktop work area, anything else (an MDI child, or a component
// whose form is gone) its MDI client rectangle or the fallback.
TRect GetMaximizedRect(bool IsTopLevelForm, const TRect& DesktopWorkArea, const TRect& ClientArea,
                       const std::optional<TRect>& MDIClientRect);

// Whether entering state Entering from state Before copies the window's
// current bounds as the bounds to restore to. Coming from another special
// state keeps the bounds taken when the window left the normal state.
bool TakesRestoreBounds(TQvWindowState Entering, TQvWindowState Before);

// Whether restoring a rolled-up window maximizes it again: it was rolled up
// while maximized (its width is still the maximized width) or came from the
// maximized state.
bool RollupRestoresToMaximized(int32_t MaximizedWidth, int32_t FrameWidth, TQvWindowState PrevState);

// The bounds a rolled-up window is restored to: its old size at the place it
// was dragged to while rolled up.
TRect GetRollupRestoreRect(const TRect& RestoreBounds, TPoint FormPosition);
