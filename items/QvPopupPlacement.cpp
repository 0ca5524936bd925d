#include "items/QvPopupPlacement.h"

#include "classlib/SysUtils.h"
#include "graphics/QvGeometry.h"

TQvPopupOpening PopupOpening(bool FromMenuBar, const TRect& ItemRect) {
  if (ItemRect.Width() <= 0) return TQvPopupOpening::StandAlone;
  return FromMenuBar ? TQvPopupOpening::DropDown : TQvPopupOpening::Submenu;
}

TPoint PlacePopup(TQvPopupOpening Opening, const TRect& ItemRect, TPoint At, TPoint Size, const TRect& ScreenRect) {
  const int32_t W = Size.X, H = Size.Y;
  auto PastRight = [&](int32_t Left) { return CheckedAdd(Left, W) > ScreenRect.Right; };
  auto PastBottom = [&](int32_t Top) { return CheckedAdd(Top, H) > ScreenRect.Bottom; };
  TPoint P;
  switch (Opening) {
    case TQvPopupOpening::StandAlone:
      P = At;
      if (PastRight(P.X)) P.X = CheckedSub(At.X, W);
      if (PastBottom(P.Y)) P.Y = CheckedSub(At.Y, H);
      return P;
    case TQvPopupOpening::DropDown:
      P = Point(ItemRect.Left, ItemRect.Bottom);
      // Right-aligned with the entry, or above it.
      if (PastRight(P.X)) P.X = CheckedSub(ItemRect.Right, W);
      if (PastBottom(P.Y)) P.Y = CheckedSub(ItemRect.Top, H);
      break;
    case TQvPopupOpening::Submenu:
      P = Point(ItemRect.Right, ItemRect.Top);
      // To the left of the parent popup, or bottom-aligned with the item.
      if (PastRight(P.X)) P.X = CheckedSub(ItemRect.Left, W);
      if (PastBottom(P.Y)) P.Y = CheckedSub(ItemRect.Bottom, H);
      break;
  }
  // What still sticks out is pushed back inside the right and bottom edges.
  if (PastRight(P.X)) P.X = CheckedSub(ScreenRect.Right, W);
  if (PastBottom(P.Y)) P.Y = CheckedSub(ScreenRect.Bottom, H);
  return P;
}

TPoint SubmenuAnchor(bool FromMenuBar, const TRect& ItemRect) {
  return FromMenuBar ? Point(ItemRect.Left, ItemRect.Bottom) : Point(ItemRect.Right, ItemRect.Top);
}
