/*
 * Checks how a popup's opening kind and then its position are worked out from plain rectangles.
 * PopupOpening picks the kind, and PlacePopup turns that kind, an item rectangle or a point, and
 * the popup's size into a top-left corner. SubmenuAnchor is checked alone for the corner a submenu
 * opens from. The tests share only the constant screen rectangle, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "items/QvPopupPlacement.h"

namespace {

using enum TQvPopupOpening;

const TRect Screen = Rect(0, 0, 1280, 1024);

TEST(PopupPlacement, OpeningFollowsTheOpenerAndTheItemRectangle) {
  EXPECT_EQ(PopupOpening(true, Rect(10, 0, 60, 20)), DropDown);
  EXPECT_EQ(PopupOpening(false, Rect(10, 30, 160, 50)), Submenu);
  // Without a rectangle to open from, a menu opens at its point.
  EXPECT_EQ(PopupOpening(true, Rect(0, 0, 0, 0)), StandAlone);
  // Zero width is enough to count as no rectangle, even though the height here is 20.
  EXPECT_EQ(PopupOpening(false, Rect(10, 30, 10, 50)), StandAlone);
}

TEST(PopupPlacement, FlipsAtTheRightAndBottomScreenEdges) {
  struct TCase {
    const char* Name;
    TQvPopupOpening Opening;
    TRect Item;
    TPoint At;
    TPoint Size;
    TPoint Expected;
  };
  // A drop-down 120 wide at left 1200 would end at 1320, past 1280, so it is right-aligned at 1300
  // - 120 = 1180; that still ends at 1300, so it moves to 1280 - 120 = 1160. Nothing pulls a popup
  // back from the left or top, hence -1240, -480 and -1300. Ending exactly on an edge, as 1120 +
  // 160 = 1280 does, is no overflow.
  const TCase Cases[] = {
      {"drop-down below its entry", DropDown, Rect(100, 0, 150, 20), {}, {120, 200}, {100, 20}},
      {"drop-down right-aligned with its entry", DropDown, Rect(1240, 0, 1275, 20), {}, {120, 200}, {1155, 20}},
      {"drop-down above its entry", DropDown, Rect(100, 1004, 150, 1024), {}, {120, 200}, {100, 804}},
      {"drop-down in the corner", DropDown, Rect(1240, 1004, 1275, 1024), {}, {120, 200}, {1155, 804}},
      {"drop-down pushed inside the right edge", DropDown, Rect(1200, 0, 1300, 20), {}, {120, 200}, {1160, 20}},
      {"drop-down wider than the screen starts left of it",
       DropDown,
       Rect(10, 0, 60, 20),
       {},
       {1300, 100},
       {-1240, 20}},
      {"submenu right of its item", Submenu, Rect(200, 100, 350, 120), {}, {150, 100}, {350, 100}},
      {"submenu left of its parent", Submenu, Rect(1100, 100, 1250, 120), {}, {150, 100}, {950, 100}},
      {"submenu bottom-aligned with its item", Submenu, Rect(200, 1000, 350, 1020), {}, {150, 100}, {350, 920}},
      {"submenu pushed inside the bottom edge", Submenu, Rect(200, 1010, 350, 1030), {}, {150, 100}, {350, 924}},
      {"submenu pushed inside the right edge", Submenu, Rect(1290, 100, 1400, 120), {}, {150, 100}, {1130, 100}},
      {"submenu taller than the screen below its item",
       Submenu,
       Rect(200, 500, 350, 520),
       {},
       {150, 1000},
       {350, -480}},
      {"stand-alone at its point", StandAlone, {}, {300, 400}, {160, 200}, {300, 400}},
      {"stand-alone up and left of its point", StandAlone, {}, {1250, 1000}, {160, 200}, {1090, 800}},
      {"stand-alone is not pushed back on screen", StandAlone, {}, {100, 50}, {1400, 1100}, {-1300, -1050}},
      {"stand-alone fits exactly", StandAlone, {}, {1120, 824}, {160, 200}, {1120, 824}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(PlacePopup(C.Opening, C.Item, C.At, C.Size, Screen), C.Expected);
  }
}

TEST(PopupPlacement, SubmenusOpenBelowABarEntryAndBesideAPopupItem) {
  // Left and bottom for a bar entry, right and top for a popup item: the corners PlacePopup also
  // gives when nothing flips.
  EXPECT_EQ(SubmenuAnchor(true, Rect(40, 0, 90, 20)), Point(40, 20));
  EXPECT_EQ(SubmenuAnchor(false, Rect(300, 123, 450, 143)), Point(450, 123));
}

}  // namespace
