#include <gtest/gtest.h>

#include <climits>

#include "forms/QvMagnetic.h"

namespace {

const TRect WorkArea = Rect(0, 0, 1024, 738);

struct TSnapCase {
  TRect Proposed;
  TRect Expected;
};

void ExpectSnaps(const TRect& Area, int32_t MagneticValue, int32_t ShadowWidth,
                 std::initializer_list<TSnapCase> Cases) {
  for (const TSnapCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "proposed (" << C.Proposed.Left << ", " << C.Proposed.Top << ", "
                                    << C.Proposed.Right << ", " << C.Proposed.Bottom << ")");
    EXPECT_EQ(SnapToEdges(C.Proposed, Area, MagneticValue, ShadowWidth), C.Expected);
  }
}

TEST(Magnetic, EachEdgeSnapsWithinTheThresholdFromEitherSide) {
  ExpectSnaps(WorkArea, 20, 0,
              {
                  // left
                  {Bounds(15, 300, 300, 200), Bounds(0, 300, 300, 200)},
                  {Bounds(19, 300, 300, 200), Bounds(0, 300, 300, 200)},
                  {Bounds(20, 300, 300, 200), Bounds(20, 300, 300, 200)},
                  {Bounds(-10, 300, 300, 200), Bounds(0, 300, 300, 200)},
                  {Bounds(-19, 300, 300, 200), Bounds(0, 300, 300, 200)},
                  {Bounds(-20, 300, 300, 200), Bounds(-20, 300, 300, 200)},
                  // right: the right edge at 1010, 1004 and 1043
                  {Bounds(710, 300, 300, 200), Bounds(724, 300, 300, 200)},
                  {Bounds(704, 300, 300, 200), Bounds(704, 300, 300, 200)},
                  {Bounds(743, 300, 300, 200), Bounds(724, 300, 300, 200)},
                  {Bounds(744, 300, 300, 200), Bounds(744, 300, 300, 200)},
                  // top
                  {Bounds(300, 15, 300, 200), Bounds(300, 0, 300, 200)},
                  {Bounds(300, 20, 300, 200), Bounds(300, 20, 300, 200)},
                  {Bounds(300, -5, 300, 200), Bounds(300, 0, 300, 200)},
                  // bottom: the bottom edge at 723, 718 and 757
                  {Bounds(300, 523, 300, 200), Bounds(300, 538, 300, 200)},
                  {Bounds(300, 518, 300, 200), Bounds(300, 518, 300, 200)},
                  {Bounds(300, 557, 300, 200), Bounds(300, 538, 300, 200)},
                  // both directions at once, into the corner
                  {Bounds(15, 15, 300, 200), Bounds(0, 0, 300, 200)},
                  {Bounds(710, 523, 300, 200), Bounds(724, 538, 300, 200)},
                  // out of reach everywhere
                  {Bounds(300, 300, 300, 200), Bounds(300, 300, 300, 200)},
              });
}

TEST(Magnetic, LeftWinsOverRightAndTopOverBottom) {
  // A 30 × 30 area and a 25 × 25 window: both opposite edges are in reach.
  // Snapping the right or bottom edge would leave the window where it is.
  const TRect Small = Rect(100, 100, 130, 130);
  ExpectSnaps(Small, 20, 0, {{Bounds(105, 105, 25, 25), Bounds(100, 100, 25, 25)}});
  // With the left edge out of reach the right one snaps.
  ExpectSnaps(Small, 8, 0, {{Bounds(110, 110, 25, 25), Bounds(105, 105, 25, 25)}});
}

TEST(Magnetic, TheShadowIsNotPartOfTheWindow) {
  // A 4-pixel shadow on the right and bottom: the visible edge lands on the
  // area's edge and the shadow hangs over it.
  ExpectSnaps(WorkArea, 20, 4,
              {
                  {Bounds(720, 300, 304, 204), Bounds(724, 300, 304, 204)},
                  {Bounds(710, 300, 304, 204), Bounds(724, 300, 304, 204)},
                  {Bounds(724, 538, 304, 204), Bounds(724, 538, 304, 204)},
                  {Bounds(300, 523, 304, 204), Bounds(300, 538, 304, 204)},
                  // The visible right edge 20 pixels away does not snap,
                  // although the shadow's edge is 16 away.
                  {Bounds(704, 300, 304, 204), Bounds(704, 300, 304, 204)},
                  // The left and top edges have no shadow.
                  {Bounds(15, 15, 304, 204), Bounds(0, 0, 304, 204)},
              });
}

TEST(Magnetic, MDIChildSnapsToItsClientArea) {
  const TRect Client = Rect(0, 0, 600, 400);
  ExpectSnaps(Client, 8, 0,
              {
                  {Bounds(7, 293, 200, 100), Bounds(0, 300, 200, 100)},
                  {Bounds(8, 100, 200, 100), Bounds(8, 100, 200, 100)},
                  {Bounds(393, 100, 200, 100), Bounds(400, 100, 200, 100)},
              });
}

TEST(Magnetic, ZeroOrNegativeThresholdNeverSnaps) {
  for (int32_t Value : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(Value);
    ExpectSnaps(WorkArea, Value, 0,
                {{Bounds(0, 0, 300, 200), Bounds(0, 0, 300, 200)}, {Bounds(1, 1, 300, 200), Bounds(1, 1, 300, 200)}});
  }
}

TEST(Magnetic, ExtremeCoordinatesNeitherOverflowNorSnapOutOfRange) {
  // Far away on the other side of the integer range: out of reach.
  ExpectSnaps(WorkArea, INT32_MAX, 0,
              {{Rect(INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10),
                Rect(INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10)}});
  // A snap that would push the window's far edge past the range is not made.
  const TRect Edge = Rect(INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX);
  ExpectSnaps(Edge, 20, 0, {{Rect(INT32_MAX - 20, 0, INT32_MAX, 10), Rect(INT32_MAX - 20, 0, INT32_MAX, 10)}});
  // The same snap inside the range is made.
  ExpectSnaps(Edge, 20, 0, {{Rect(INT32_MAX - 15, 0, INT32_MAX - 5, 10), Rect(INT32_MAX - 10, 0, INT32_MAX, 10)}});
}

}  // namespace
