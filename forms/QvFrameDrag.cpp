/*
 * Turns one mouse move into new window bounds. DragFrame copies the current bounds, and the
 * pressed zone picks the helpers that shift edges of that copy in place. Nothing is remembered
 * between calls: the caller supplies both reference points and applies the result itself.
 */
#include "forms/QvFrameDrag.h"

#include "classlib/SysUtils.h"

using enum TQvHitZone;

namespace {

void DragLeft(TRect& R, const TQvFrameDrag& D) {
  R.Left = CheckedAdd(R.Left, CheckedSub(D.Point.X, D.DownPoint.X));
  // The limit is taken after the shift, from the untouched right edge. With Left 100, Right 400,
  // minimum width 200 and the pointer going from 5 to 155, Left becomes 250 and is pulled back to
  // 200.
  const int32_t Limit = CheckedSub(R.Right, D.MinTrackSize.X);
  if (Limit < R.Left) R.Left = Limit;
}

void DragTop(TRect& R, const TQvFrameDrag& D) {
  R.Top = CheckedAdd(R.Top, CheckedSub(D.Point.Y, D.DownPoint.Y));
  const int32_t Limit = CheckedSub(R.Bottom, D.MinTrackSize.Y);
  if (Limit < R.Top) R.Top = Limit;
}

// Right 400 with the pointer going from 398 to 405 gives 407; measuring from the press would add
// the earlier steps again.
void DragRight(TRect& R, const TQvFrameDrag& D) { R.Right = CheckedAdd(R.Right, CheckedSub(D.Point.X, D.LastPoint.X)); }

void DragBottom(TRect& R, const TQvFrameDrag& D) {
  R.Bottom = CheckedAdd(R.Bottom, CheckedSub(D.Point.Y, D.LastPoint.Y));
}

}  // namespace

TQvFrameDragResult DragFrame(const TQvFrameDrag& D) {
  TQvFrameDragResult Result{D.Bounds, false};
  TRect& R = Result.Bounds;
  const bool CanSize = D.CanResize && D.WindowState != TQvWindowState::qwsMaximized &&
                       D.WindowState != TQvWindowState::qwsMinimized && D.WindowState != TQvWindowState::qwsRollup;
  switch (D.PressedZone) {
    case qhzCaption:
      if (D.CanMove && D.WindowState != TQvWindowState::qwsMaximized) {
        const int32_t DX = CheckedSub(D.Point.X, D.DownPoint.X);
        const int32_t DY = CheckedSub(D.Point.Y, D.DownPoint.Y);
        // Opposite edges get the same offset, so the size is kept.
        R = Rect(CheckedAdd(R.Left, DX), CheckedAdd(R.Top, DY), CheckedAdd(R.Right, DX), CheckedAdd(R.Bottom, DY));
        Result.Snap = true;
      }
      break;
    case qhzLeft:
      if (CanSize) DragLeft(R, D);
      break;
    case qhzTop:
      if (CanSize) DragTop(R, D);
      break;
    case qhzRight:
      if (CanSize) DragRight(R, D);
      break;
    case qhzBottom:
      if (CanSize) DragBottom(R, D);
      break;
    case qhzTopLeft:
      if (CanSize) {
        // The two helpers touch different edges, so their order does not affect the result.
        DragTop(R, D);
        DragLeft(R, D);
      }
      break;
    case qhzTopRight:
      if (CanSize) {
        DragTop(R, D);
        DragRight(R, D);
      }
      break;
    case qhzBottomLeft:
      if (CanSize) {
        DragBottom(R, D);
        DragLeft(R, D);
      }
      break;
    case qhzBottomRight:
      if (CanSize) {
        DragBottom(R, D);
        DragRight(R, D);
      }
      break;
    default: break;
  }
  return Result;
}
