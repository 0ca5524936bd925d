// The rectangle operations and the message unpackers that the frame, the
// menus and the class library share.
#include <gtest/gtest.h>

#include <climits>

#include "classlib/MessageParams.h"
#include "classlib/SysUtils.h"
#include "classlib/Types.h"

namespace {

TEST(RectVocabulary, DerivedRectanglesKeepTheRightAndBottomExclusive) {
  const TRect R = Rect(10, 20, 50, 40);
  EXPECT_EQ(R.Width(), 40);
  EXPECT_EQ(R.Height(), 20);
  EXPECT_EQ(R.Translated(-10, 5), Rect(0, 25, 40, 45));
  EXPECT_EQ(R.MovedTo(Point(-3, 7)), Rect(-3, 7, 37, 27));
  EXPECT_EQ(R.Inflated(2, -3), Rect(8, 23, 52, 37));
  EXPECT_EQ(R.Shrunk(5), Rect(15, 25, 45, 35));
  EXPECT_TRUE(R.Contains(Point(10, 20)));
  EXPECT_FALSE(R.Contains(Point(50, 20)));
  EXPECT_FALSE(R.Contains(Point(10, 40)));
  EXPECT_TRUE(R.Contains(Rect(10, 20, 50, 40)));
  EXPECT_FALSE(R.Contains(Rect(10, 20, 51, 40)));
}

TEST(RectVocabulary, IntersectionAndUnion) {
  const TRect A = Rect(0, 0, 10, 10);
  EXPECT_EQ(A.Intersected(Rect(5, -5, 20, 5)), Rect(5, 0, 10, 5));
  // Touching edges share nothing: the result is the empty rectangle at the origin.
  EXPECT_EQ(A.Intersected(Rect(10, 0, 20, 10)), TRect{});
  EXPECT_FALSE(A.Intersects(Rect(10, 0, 20, 10)));
  EXPECT_TRUE(A.Intersects(Rect(9, 9, 20, 20)));
  EXPECT_EQ(A.United(Rect(-5, 3, 2, 30)), Rect(-5, 0, 10, 30));
}

TEST(RectVocabulary, OverflowRaisesInsteadOfWrapping) {
  const TRect Wide = Rect(INT32_MAX - 5, 0, INT32_MAX, 10);
  EXPECT_THROW(Wide.Translated(10, 0), EIntOverflow);
  EXPECT_THROW(Wide.Inflated(10, 0), EIntOverflow);
  EXPECT_THROW(Rect(0, 0, 10, 10).MovedTo(Point(INT32_MAX - 5, 0)), EIntOverflow);
  EXPECT_THROW(Rect(0, 0, 10, 10).Shrunk(INT32_MIN), EIntOverflow);
  EXPECT_THROW(Point(INT32_MIN, 0).Translated(-1, 0), EIntOverflow);
}

TEST(MessageParams, PointsAreSignedSixteenBitPairsZeroExtended) {
  struct TCase {
    intptr_t LParam;
    TPoint Point;
  };
  const TCase Cases[] = {
      {0x00140000 | 0x000A, Point(10, 20)},
      {static_cast<intptr_t>(0xFFFF'FFFFu), Point(-1, -1)},  // left of and above the primary monitor
      {static_cast<intptr_t>(0x8000'7FFFu), Point(32767, -32768)},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(PointFromLParam(C.LParam), C.Point) << C.LParam;
    EXPECT_EQ(LParamFromPoint(C.Point), C.LParam) << C.LParam;
  }
  // Bits above the low 32, as a sign-extended value on a 64-bit build has them,
  // do not change the point.
  EXPECT_EQ(PointFromLParam(static_cast<intptr_t>(-1)), Point(-1, -1));
}

TEST(MessageParams, NonClientMouseAndKeyData) {
  const TNCMouseInfo Info = NCMouseInfoFrom(2, LParamFromPoint(Point(-20, 300)));
  EXPECT_EQ(Info.HitTest, 2);
  EXPECT_EQ(Info.ScreenPos, Point(-20, 300));

  // Alt+F held down: repeat 1, scan code 0x21, context code set, previous state set.
  const TKeyData Key = KeyDataFrom(static_cast<intptr_t>(0x6021'0001u));
  EXPECT_EQ(Key.RepeatCount, 1);
  EXPECT_EQ(Key.ScanCode, 0x21);
  EXPECT_FALSE(Key.Extended);
  EXPECT_TRUE(Key.AltDown);
  EXPECT_TRUE(Key.WasDown);
  EXPECT_FALSE(Key.Releasing);
  const TKeyData Up = KeyDataFrom(static_cast<intptr_t>(0xC148'0001u));
  EXPECT_TRUE(Up.Extended);
  EXPECT_FALSE(Up.AltDown);
  EXPECT_TRUE(Up.Releasing);
  EXPECT_EQ(LowWord(0x1234'5678u), 0x5678);
  EXPECT_EQ(HighWord(0x1234'5678u), 0x1234);
}

}  // namespace
