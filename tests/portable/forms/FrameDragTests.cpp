#include <gtest/gtest.h>

#include "forms/QvFrameDrag.h"

namespace {

using enum TQvHitZone;
using enum TQvWindowState;

// A 400 × 300 window at (100, 50), pressed at window point (200, 10) for the
// caption or near the edge for the borders, now at Point after a previous
// move at LastPoint.
TQvFrameDrag Drag(TQvHitZone Zone, TPoint Down, TPoint Last, TPoint Now, TQvWindowState State = qwsNormal) {
  TQvFrameDrag D;
  D.PressedZone = Zone;
  D.Bounds = Rect(100, 50, 500, 350);
  D.DownPoint = Down;
  D.LastPoint = Last;
  D.Point = Now;
  D.WindowState = State;
  D.MinTrackSize = Point(150, 40);
  return D;
}

struct TDragCase {
  const char* Name;
  TQvFrameDrag Drag;
  TRect Expected;
  bool Snap;
};

TEST(FrameDrag, EachZoneMovesItsEdges) {
  const TDragCase Cases[] = {
      {"caption", Drag(qhzCaption, Point(200, 10), Point(200, 10), Point(230, -5)), Rect(130, 35, 530, 335), true},
      {"left", Drag(qhzLeft, Point(2, 100), Point(2, 100), Point(-8, 100)), Rect(90, 50, 500, 350), false},
      {"top", Drag(qhzTop, Point(100, 1), Point(100, 1), Point(100, 21)), Rect(100, 70, 500, 350), false},
      // Right and bottom add the offset since the previous move, not since
      // the press.
      {"right", Drag(qhzRight, Point(398, 100), Point(408, 100), Point(413, 100)), Rect(100, 50, 505, 350), false},
      {"bottom", Drag(qhzBottom, Point(100, 298), Point(100, 290), Point(100, 280)), Rect(100, 50, 500, 340), false},
      {"top-left", Drag(qhzTopLeft, Point(1, 1), Point(1, 1), Point(-4, 6)), Rect(95, 55, 500, 350), false},
      {"top-right", Drag(qhzTopRight, Point(398, 1), Point(400, 1), Point(410, -9)), Rect(100, 40, 510, 350), false},
      {"bottom-left", Drag(qhzBottomLeft, Point(1, 298), Point(1, 300), Point(6, 310)), Rect(105, 50, 500, 360), false},
      {"bottom-right", Drag(qhzBottomRight, Point(398, 298), Point(398, 298), Point(390, 310)), Rect(100, 50, 492, 362),
       false},
      // Buttons and the client area never move the window.
      {"close", Drag(qhzClose, Point(380, 10), Point(380, 10), Point(300, 200)), Rect(100, 50, 500, 350), false},
      {"client", Drag(qhzClient, Point(50, 50), Point(50, 50), Point(90, 90)), Rect(100, 50, 500, 350), false},
  };
  for (const TDragCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(DragFrame(C.Drag), (TQvFrameDragResult{C.Expected, C.Snap}));
  }
}

TEST(FrameDrag, LeftAndTopStopAtTheMinimumWithTheOppositeEdgeFixed) {
  // Dragging the left edge 300 pixels right would leave 100 pixels; the
  // minimum width is 150, so the left edge stops at 500 − 150.
  EXPECT_EQ(DragFrame(Drag(qhzLeft, Point(2, 100), Point(2, 100), Point(302, 100))).Bounds, Rect(350, 50, 500, 350));
  EXPECT_EQ(DragFrame(Drag(qhzTop, Point(100, 1), Point(100, 1), Point(100, 281))).Bounds, Rect(100, 310, 500, 350));
  EXPECT_EQ(DragFrame(Drag(qhzTopLeft, Point(1, 1), Point(1, 1), Point(1000, 1000))).Bounds, Rect(350, 310, 500, 350));
  // The right and bottom edges leave the limit to the size clamp.
  EXPECT_EQ(DragFrame(Drag(qhzRight, Point(398, 100), Point(398, 100), Point(98, 100))).Bounds,
            Rect(100, 50, 200, 350));
}

TEST(FrameDrag, SpecialStatesLimitWhatMoves) {
  // A maximized window neither moves nor resizes.
  for (TQvHitZone Zone : {qhzCaption, qhzLeft, qhzBottomRight})
    EXPECT_EQ(DragFrame(Drag(Zone, Point(2, 2), Point(2, 2), Point(40, 40), qwsMaximized)),
              (TQvFrameDragResult{Rect(100, 50, 500, 350), false}));
  // Minimized and rolled-up windows move but do not resize.
  for (TQvWindowState State : {qwsMinimized, qwsRollup}) {
    EXPECT_EQ(DragFrame(Drag(qhzCaption, Point(20, 10), Point(20, 10), Point(30, 30), State)),
              (TQvFrameDragResult{Rect(110, 70, 510, 370), true}));
    EXPECT_EQ(DragFrame(Drag(qhzRight, Point(398, 10), Point(398, 10), Point(420, 10), State)).Bounds,
              Rect(100, 50, 500, 350));
  }
  // A window in the notification area is not maximized: it can move.
  EXPECT_TRUE(DragFrame(Drag(qhzCaption, Point(20, 10), Point(20, 10), Point(30, 30), qwsTray)).Snap);
}

TEST(FrameDrag, SettingsSwitchMovingAndResizingOff) {
  TQvFrameDrag D = Drag(qhzCaption, Point(200, 10), Point(200, 10), Point(230, 20));
  D.CanMove = false;
  EXPECT_EQ(DragFrame(D), (TQvFrameDragResult{Rect(100, 50, 500, 350), false}));
  D = Drag(qhzLeft, Point(2, 100), Point(2, 100), Point(-8, 100));
  D.CanResize = false;
  EXPECT_EQ(DragFrame(D).Bounds, Rect(100, 50, 500, 350));
  // Moving does not depend on resizing.
  D = Drag(qhzCaption, Point(200, 10), Point(200, 10), Point(230, 20));
  D.CanResize = false;
  EXPECT_EQ(DragFrame(D).Bounds, Rect(130, 60, 530, 360));
}

}  // namespace
