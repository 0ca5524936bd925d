/*
 * Computes the bounds of the rolled-up, minimized and maximized states and decides when bounds are
 * saved and how a roll-up is undone, keeping nothing between calls. The caption height feeds both
 * the rolled-up and the minimized rectangle, so changing it alters both. Sums and differences of
 * coordinates go through CheckedAdd and CheckedSub.
 */
#include "forms/QvWindowStateRects.h"

#include "classlib/SysUtils.h"

namespace {
using enum TQvWindowState;

}  // namespace

int32_t GetCaptionBarHeight(const TRect& ClientArea, int32_t FrameHeight) {
  // A client area from 30 to 590 in a frame 600 high gives 30 + (600 - 590) = 40.
  return CheckedAdd(ClientArea.Top, CheckedSub(FrameHeight, ClientArea.Bottom));
}

TRect GetRollupRect(const TRect& ClientArea, int32_t FrameWidth, int32_t FrameHeight,
                    const std::optional<TPoint>& FormPosition) {
  const TRect R = Rect(0, 0, FrameWidth, GetCaptionBarHeight(ClientArea, FrameHeight));
  return FormPosition ? R.MovedTo(*FormPosition) : R;
}

TRect GetMinimizedRect(const TRect& ClientArea, int32_t FrameHeight, int32_t MinimizedWidth, const TRect& WorkArea) {
  const int32_t Height = GetCaptionBarHeight(ClientArea, FrameHeight);
  // The bar stands on the area's bottom edge: with Bottom 1040 and a height of 40 its top is 1000.
  return Rect(0, 0, MinimizedWidth, Height).MovedTo(Point(WorkArea.Left, CheckedSub(WorkArea.Bottom, Height)));
}

TRect GetTopLevelMaximizedRect(const TRect& DesktopWorkArea, const TRect& ClientArea) {
  // The left border serves for all four sides: with 8, a work area of (0, 0, 1920, 1040) becomes
  // (-8, -8, 1928, 1048).
  const int32_t Border = ClientArea.Left;
  return Rect(CheckedSub(DesktopWorkArea.Left, Border), CheckedSub(DesktopWorkArea.Top, Border),
              CheckedAdd(DesktopWorkArea.Right, Border), CheckedAdd(DesktopWorkArea.Bottom, Border));
}

TRect GetMDIChildMaximizedRect(const std::optional<TRect>& MDIClientRect) {
  const TRect R = MDIClientRect.value_or(QvMDIClientFallbackRect);
  // Left and top stay put, so the fallback comes out as (0, 0, 101, 101).
  return Rect(R.Left, R.Top, CheckedAdd(R.Right, 1), CheckedAdd(R.Bottom, 1));
}

TRect GetMaximizedRect(bool IsTopLevelForm, const TRect& DesktopWorkArea, const TRect& ClientArea,
                       const std::optional<TRect>& MDIClientRect) {
  return IsTopLevelForm ? GetTopLevelMaximizedRect(DesktopWorkArea, ClientArea)
                        : GetMDIChildMaximizedRect(MDIClientRect);
}

bool TakesRestoreBounds(TQvWindowState Entering, TQvWindowState Before) {
  switch (Entering) {
    case qwsMaximized:
    case qwsMinimized:
    // A window in the notification area still holds the bounds of the state
    // it went there from (a roll-up or minimized bar, say): the ones to go
    // back to were taken before it went, and stay.
    case qwsRollup: return Before == qwsNormal;
    case qwsTray: return Before == qwsNormal;
    case qwsNormal: break;
  }
  return false;
}

bool RollupRestoresToMaximized(int32_t MaximizedWidth, int32_t FrameWidth, TQvWindowState PrevState) {
  return MaximizedWidth == FrameWidth || PrevState == qwsMaximized;
}

TRect GetRollupRestoreRect(const TRect& RestoreBounds, TPoint FormPosition) {
  return RestoreBounds.MovedTo(FormPosition);
}
