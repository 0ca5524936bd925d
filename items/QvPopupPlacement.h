// Where a popup menu opens. A drop-down hangs below its menu-bar entry, a
// submenu opens beside the item of its parent popup, and a stand-alone menu
// (the system menu) opens at a point; each flips to the other side of its
// opener when it would leave the screen at the right or the bottom. Kept
// apart from the popup window so that the rules are tested without windows.
#pragma once
#include <cstdint>

#include "classlib/Types.h"

enum class TQvPopupOpening : uint8_t {
  DropDown,    // below an entry of a menu bar
  Submenu,     // to the right of an item of a popup
  StandAlone,  // at a point, with nothing to open from
};

// How a popup opened from ItemRect (screen coordinates; empty for a menu
// that opens at a point) by a view that is or is not a menu bar's opens.
TQvPopupOpening PopupOpening(bool FromMenuBar, const TRect& ItemRect);

// The screen position of the top-left corner of a popup of Size (its drop
// shadow included) that opens as Opening says, next to ItemRect or at At,
// on a screen of ScreenRect. Only the right and bottom edges of the screen
// move a popup; one that fits on neither side may start above or left of
// the screen.
TPoint PlacePopup(TQvPopupOpening Opening, const TRect& ItemRect, TPoint At, TPoint Size, const TRect& ScreenRect);

// The point and rectangle from which a view opens the submenu of its item
// at ItemRect (screen coordinates): below the item in a menu bar, to its
// right in a popup.
TPoint SubmenuAnchor(bool FromMenuBar, const TRect& ItemRect);
