#include <gtest/gtest.h>

#include <climits>

#include "classlib/SysUtils.h"
#include "forms/QvHitTest.h"

namespace {

using enum TQvBorderIcon;
using enum TQvHitZone;
using enum TQvWindowState;

// The 400 × 300 standard frame with 4-pixel borders and a 19-pixel caption,
// buttons close, maximize, minimize, roll-up and the icon where the default
// look puts them.
TQvHitTestFrame ExampleFrame(TQvWindowState State = qwsNormal) {
  TQvHitTestFrame F;
  F.ClientArea = Rect(4, 23, 396, 296);
  F.Buttons[qbiSystemMenu] = Rect(4, 4, 22, 22);
  F.Buttons[qbiClose] = Rect(378, 6, 394, 20);
  F.Buttons[qbiMaximize] = Rect(360, 6, 376, 20);
  F.Buttons[qbiMinimize] = Rect(344, 6, 360, 20);
  F.Buttons[qbiRollup] = Rect(326, 6, 342, 20);
  F.CaptionHeight = 19;
  F.WindowState = State;
  F.FrameWidth = 400;
  F.FrameHeight = 300;
  return F;
}

struct TZoneCase {
  int32_t X, Y;
  TQvHitZone Expected;
};

void ExpectZones(const TQvHitTestFrame& Frame, std::initializer_list<TZoneCase> Cases) {
  for (const TZoneCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "(" << C.X << ", " << C.Y << ")");
    EXPECT_EQ(HitTestZone(Frame, C.X, C.Y), C.Expected);
  }
}

TEST(HitTest, ZonesOfANormalWindow) {
  ExpectZones(ExampleFrame(),
              {
                  {200, 150, qhzClient},  {4, 23, qhzClient},     {200, 4, qhzCaption},  {200, 22, qhzCaption},
                  {377, 10, qhzCaption},  // the gap between maximize and close
                  {200, 3, qhzTop},       {200, 0, qhzTop},       {2, 150, qhzLeft},     {3, 150, qhzLeft},
                  {397, 150, qhzRight},   {200, 297, qhzBottom},  {4, 4, qhzSystemMenu}, {21, 21, qhzSystemMenu},
                  {22, 21, qhzCaption},   {378, 6, qhzClose},     {393, 19, qhzClose},   {394, 10, qhzCaption},
                  {365, 10, qhzMaximize}, {350, 10, qhzMinimize}, {330, 10, qhzRollup},
              });
}

TEST(HitTest, BordersAreStrictOutsideTheClientArea) {
  // The column at the client's right and the row at its bottom keep the
  // zone they had: client, or caption where the caption reaches them.
  ExpectZones(ExampleFrame(), {
                                  {396, 150, qhzClient},
                                  {200, 296, qhzClient},
                                  {396, 296, qhzClient},
                                  {396, 10, qhzCaption},
                                  {397, 10, qhzTopRight},
                                  {200, 298, qhzBottom},
                              });
}

TEST(HitTest, CornersReachTwentyPixelsAlongEachEdge) {
  ExpectZones(ExampleFrame(), {
                                  {19, 2, qhzTopLeft},
                                  {20, 2, qhzTop},
                                  {380, 2, qhzTop},
                                  {381, 2, qhzTopRight},
                                  {2, 19, qhzTopLeft},
                                  {2, 20, qhzLeft},
                                  {2, 280, qhzLeft},
                                  {2, 281, qhzBottomLeft},
                                  {398, 19, qhzTopRight},
                                  {398, 20, qhzRight},
                                  {398, 280, qhzRight},
                                  {398, 281, qhzBottomRight},
                                  {19, 298, qhzBottomLeft},
                                  {20, 298, qhzBottom},
                                  {381, 298, qhzBottomRight},
                                  {0, 0, qhzTopLeft},
                                  {399, 299, qhzBottomRight},
                              });
}

TEST(HitTest, SideTestedLastWinsWhereSidesMeet) {
  // In frames too small for their corner reaches, a point can lie in the
  // left corner reach of the top edge and right of the client area: the
  // right side is tested last and decides.
  TQvHitTestFrame F = ExampleFrame();
  F.Buttons = {};
  F.FrameWidth = 30;
  F.ClientArea = Rect(4, 23, 15, 296);
  ExpectZones(F, {{17, 2, qhzTopRight}, {10, 2, qhzTopLeft}, {17, 150, qhzRight}});
  // Below the client area but within the top corner reach of the left edge:
  // the left side comes after the bottom.
  F.FrameWidth = 400;
  F.FrameHeight = 30;
  F.CaptionHeight = 0;
  F.ClientArea = Rect(4, 5, 396, 8);
  ExpectZones(F, {{2, 9, qhzTopLeft}, {200, 9, qhzBottom}, {2, 25, qhzBottomLeft}});
}

TEST(HitTest, MaximizedMinimizedAndRolledUpWindowsHaveNoBorders) {
  for (TQvWindowState State : {qwsMaximized, qwsMinimized, qwsRollup}) {
    SCOPED_TRACE(static_cast<int>(State));
    ExpectZones(ExampleFrame(State), {
                                         {200, 3, qhzCaption},
                                         {2, 3, qhzCaption},
                                         {2, 150, qhzClient},
                                         {398, 150, qhzClient},
                                         {200, 298, qhzClient},
                                         {398, 298, qhzClient},
                                         {380, 10, qhzClose},
                                         {10, 10, qhzSystemMenu},
                                     });
  }
  // A window in the tray keeps its borders.
  ExpectZones(ExampleFrame(qwsTray), {{2, 150, qhzLeft}, {200, 3, qhzTop}});
}

TEST(HitTest, LaterButtonsWinWhereRectanglesOverlap) {
  // Buttons are tested icon, close, minimize, maximize, help, roll-up, tray:
  // with the first N sharing one rectangle, the N-th answers.
  const TQvBorderIcon Order[] = {qbiSystemMenu, qbiClose, qbiMinimize, qbiMaximize, qbiHelp, qbiRollup, qbiTray};
  const TQvHitZone Zones[] = {qhzSystemMenu, qhzClose, qhzMinimize, qhzMaximize, qhzHelp, qhzRollup, qhzTray};
  const TRect Shared = Rect(100, 6, 116, 20);
  for (int N = 0; N < 7; ++N) {
    SCOPED_TRACE(N);
    TQvHitTestFrame F = ExampleFrame();
    F.Buttons = {};
    for (int I = 0; I <= N; ++I) F.Buttons[Order[I]] = Shared;
    ExpectZones(F, {{105, 10, Zones[N]}});
  }
  // A button reaching into a border loses to the border.
  TQvHitTestFrame F = ExampleFrame();
  F.Buttons[qbiHelp] = Rect(0, 100, 10, 110);
  ExpectZones(F, {{2, 105, qhzLeft}, {5, 105, qhzHelp}});
}

TEST(HitTest, FrameWithoutBorderIsClientExceptForItsButtons) {
  TQvHitTestFrame F;
  F.ClientArea = Rect(0, 0, 400, 300);
  F.CaptionHeight = 0;
  F.FrameWidth = 400;
  F.FrameHeight = 300;
  ExpectZones(F, {{0, 0, qhzClient}, {399, 0, qhzClient}, {0, 299, qhzClient}, {399, 299, qhzClient}});
  F.Buttons[qbiClose] = Rect(382, 2, 398, 16);
  ExpectZones(F, {{390, 5, qhzClose}, {390, 16, qhzClient}});
}

TEST(HitTest, ZoneCodesMapToTheSystemAnswers) {
  struct TCase {
    int Zone;
    int32_t Free, NoMove, NoResize;
  };
  // Zone numbers as the painting and the mouse handling store them; the
  // answers are HTCLIENT 1, HTCAPTION 2, HTMINBUTTON 8, HTMAXBUTTON 9,
  // HTLEFT 10 ... HTBOTTOMRIGHT 17, HTCLOSE 20, HTHELP 21.
  const TCase Cases[] = {
      {0, 1, 1, 1},     {1, 2, 1, 2},     {2, 10, 10, 1}, {3, 12, 12, 1}, {4, 11, 11, 1},
      {5, 15, 15, 1},   {7, 13, 13, 1},   {8, 14, 14, 1}, {9, 16, 16, 1}, {10, 17, 17, 1},
      {11, 20, 20, 20}, {12, 21, 21, 21}, {13, 8, 8, 8},  {14, 9, 9, 9},  {15, 8, 8, 8},
      {16, 8, 8, 8},    {17, 8, 8, 8},    {6, 1, 1, 1},   {18, 1, 1, 1},  {255, 1, 1, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Zone);
    const auto Zone = static_cast<TQvHitZone>(C.Zone);
    EXPECT_EQ(NCHitTestFromZone(Zone, true, true), C.Free);
    EXPECT_EQ(NCHitTestFromZone(Zone, false, true), C.NoMove);
    EXPECT_EQ(NCHitTestFromZone(Zone, true, false), C.NoResize);
  }
}

TEST(HitTest, CalcSizeShrinksTheNewWindowRectangleByTheFrameMargins) {
  const TQvFrameMargins M = GetFrameMargins(Rect(4, 23, 396, 296), 400, 300);
  EXPECT_EQ(M, (TQvFrameMargins{4, 23, 4, 4}));
  // The window keeps its margins wherever it goes and whatever size it gets.
  EXPECT_EQ(ClientRectForWindowPos(100, 50, 400, 300, M), Rect(104, 73, 496, 346));
  EXPECT_EQ(ClientRectForWindowPos(-4, -4, 1288, 1032, M), Rect(0, 19, 1280, 1024));
  // A window that is all client area keeps its rectangle.
  const TQvFrameMargins None = GetFrameMargins(Rect(0, 0, 400, 300), 400, 300);
  EXPECT_EQ(ClientRectForWindowPos(10, 20, 400, 300, None), Rect(10, 20, 410, 320));
}

TEST(HitTest, ArithmeticBeyondTheIntegerRangeRaisesOverflow) {
  const TQvFrameMargins M{4, 23, 4, 4};
  EXPECT_THROW(ClientRectForWindowPos(INT32_MAX - 10, 0, 100, 100, M), EIntOverflow);
  EXPECT_THROW(ClientRectForWindowPos(0, INT32_MIN + 2, 100, 100, TQvFrameMargins{4, 23, 4, 200}), EIntOverflow);
  EXPECT_THROW(GetFrameMargins(Rect(4, 23, INT32_MIN + 1, 296), INT32_MAX, 300), EIntOverflow);
  TQvHitTestFrame F = ExampleFrame();
  F.ClientArea.Top = INT32_MIN + 5;
  EXPECT_THROW(HitTestZone(F, 200, 150), EIntOverflow);
}

}  // namespace
