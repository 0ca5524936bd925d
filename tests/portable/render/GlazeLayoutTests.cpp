/*
 * Checks the geometry of the Glaze look: the client area, the caption band, the button places and
 * the room a title reserves for buttons. The functions take a state, a style or a client rectangle
 * but no metrics, so the literal figures do not depend on a desktop's settings. The band is
 * derived from the client area and the buttons lie in the band, so a changed border or caption
 * size shifts the expectations of several tests. An empty rectangle means that a button is absent.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "classlib/SysUtils.h"
#include "render/QvGlazeLayout.h"

namespace {

using enum TQvBorderIcon;
using enum TQvBorderStyle;
using enum TQvWindowState;

const TQvBorderIcons DemoIcons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup};
const TQvBorderIcons AllIcons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiHelp, qbiRollup, qbiTray};

TQvFrameLayoutState Frame(TQvBorderStyle Style, TQvBorderIcons Icons, TQvWindowState State, int32_t W, int32_t H,
                          bool MDIChild = false) {
  TQvFrameLayoutState S;
  S.BorderStyle = Style;
  S.BorderIcons = Icons;
  S.WindowState = State;
  S.IsMDIChild = MDIChild;
  S.FrameWidth = W;
  S.FrameHeight = H;
  return S;
}

struct TButtonCase {
  TQvBorderIcon Button;
  TRect Expected;
};

void ExpectButtons(const TQvFrameLayoutState& State, const std::vector<TButtonCase>& Cases) {
  for (const TButtonCase& C : Cases) {
    SCOPED_TRACE(TEnumNames<TQvBorderIcon>::Names()[static_cast<int>(C.Button)]);
    EXPECT_EQ(GetGlazeButtonRect(C.Button, State), C.Expected);
  }
}

// A border of 4 and a caption of 18 put the client's top at 22, and the band stops one pixel above
// it, at 21. Buttons are 18 × 15 and lie 1 pixel inside the band: close ends at 396 − 1 = 395 and
// starts at 377. Maximize ends 2 pixels further left, at 375.
TEST(GlazeLayout, StandardWindowWithTheDemoButtons) {
  const auto State = Frame(qbsStandard, DemoIcons, qwsNormal, 400, 300);
  const TRect Client = GetGlazeClientArea(State);
  EXPECT_EQ(Client, Rect(4, 22, 396, 296));
  EXPECT_EQ(GetGlazeCaptionBand(Client, qbsStandard), Rect(4, 4, 396, 21));
  ExpectButtons(State, {{qbiSystemMenu, Rect(4, 4, 21, 21)},
                        {qbiClose, Rect(377, 5, 395, 20)},
                        {qbiMaximize, Rect(357, 5, 375, 20)},
                        {qbiMinimize, Rect(339, 5, 357, 20)},
                        {qbiRollup, Rect(319, 5, 337, 20)},
                        {qbiTray, TRect{}},
                        {qbiHelp, TRect{}}});
}

// Maximize and minimize adjoin at 357, roll-up and tray at 319. Two pixels separate these groups
// from each other and from close and help, so help ends at 301 − 2 = 299.
TEST(GlazeLayout, EveryButtonKeepsTheGapsOfTheDefaultLook) {
  ExpectButtons(Frame(qbsStandard, AllIcons, qwsNormal, 400, 300), {{qbiClose, Rect(377, 5, 395, 20)},
                                                                    {qbiMaximize, Rect(357, 5, 375, 20)},
                                                                    {qbiMinimize, Rect(339, 5, 357, 20)},
                                                                    {qbiRollup, Rect(319, 5, 337, 20)},
                                                                    {qbiTray, Rect(301, 5, 319, 20)},
                                                                    {qbiHelp, Rect(281, 5, 299, 20)}});
  // Minimized: maximize, roll-up, tray and help go, minimize takes the
  // place of maximize.
  ExpectButtons(Frame(qbsStandard, AllIcons, qwsMinimized, 400, 300), {{qbiClose, Rect(377, 5, 395, 20)},
                                                                       {qbiMinimize, Rect(357, 5, 375, 20)},
                                                                       {qbiMaximize, TRect{}},
                                                                       {qbiRollup, TRect{}},
                                                                       {qbiTray, TRect{}},
                                                                       {qbiHelp, TRect{}}});
}

// A tool window has a border of 3 and a caption of 15, so the client's top is 18 and the band runs
// from 3 to 17, which makes the icon a 14-pixel square. Close is 14 × 12 and starts at 197 − 1 −
// 14 = 182.
TEST(GlazeLayout, ToolWindowHasOnlyCloseAndIcon) {
  const auto State = Frame(qbsToolWindow, AllIcons, qwsNormal, 200, 100);
  const TRect Client = GetGlazeClientArea(State);
  EXPECT_EQ(Client, Rect(3, 18, 197, 97));
  EXPECT_EQ(GetGlazeCaptionBand(Client, qbsToolWindow), Rect(3, 3, 197, 17));
  ExpectButtons(State, {{qbiSystemMenu, Rect(3, 3, 17, 17)},
                        {qbiClose, Rect(182, 4, 196, 16)},
                        {qbiMaximize, TRect{}},
                        {qbiMinimize, TRect{}},
                        {qbiRollup, TRect{}},
                        {qbiTray, TRect{}},
                        {qbiHelp, TRect{}}});
}

TEST(GlazeLayout, FrameWithoutBorderAndMaximizedMDIChildAreAllClient) {
  const auto None = Frame(qbsNone, AllIcons, qwsNormal, 400, 300);
  EXPECT_EQ(GetGlazeClientArea(None), Rect(0, 0, 400, 300));
  EXPECT_EQ(GetGlazeCaptionBand(Rect(0, 0, 400, 300), qbsNone), Rect(0, 0, 400, 300));
  EXPECT_EQ(GetGlazeCaptionHeight(qbsNone), 0);
  // The band is the whole window here, so the 1-pixel inset counts from the window's own corner:
  // 400 − 1 = 399 on the right and 1 at the top.
  EXPECT_EQ(GetGlazeButtonRect(qbiClose, None), Rect(381, 1, 399, 16));

  // With the client's top at 0, the band starts at −18 and close at −18 + 1 = −17.
  const auto Child = Frame(qbsStandard, AllIcons, qwsMaximized, 400, 300, /*MDIChild=*/true);
  EXPECT_EQ(GetGlazeClientArea(Child), Rect(0, 0, 400, 300));
  // The caption lies above the window, so no button can be hit.
  EXPECT_EQ(GetGlazeButtonRect(qbiClose, Child), Rect(381, -17, 399, -2));
  // Either condition alone keeps the frame.
  EXPECT_EQ(GetGlazeClientArea(Frame(qbsStandard, AllIcons, qwsMaximized, 400, 300)), Rect(4, 22, 396, 296));
  EXPECT_EQ(GetGlazeClientArea(Frame(qbsStandard, AllIcons, qwsNormal, 400, 300, true)), Rect(4, 22, 396, 296));
}

// The reserve follows from style and state, not from the icons: the first two rows differ only in
// their icons, all against none, and both expect 126. A minimized window or a tool window reserves
// 36.
TEST(GlazeLayout, TitleReservesButtonRoomWhateverButtonsExist) {
  struct TCase {
    TQvBorderStyle Style;
    TQvWindowState State;
    TQvBorderIcons Icons;
    int32_t Reserve;
  };
  const TCase Cases[] = {
      {qbsStandard, qwsNormal, AllIcons, 126},      {qbsStandard, qwsNormal, {}, 126},
      {qbsStandard, qwsMaximized, {qbiClose}, 126}, {qbsStandard, qwsRollup, DemoIcons, 126},
      {qbsStandard, qwsMinimized, AllIcons, 36},    {qbsToolWindow, qwsNormal, AllIcons, 36},
      {qbsToolWindow, qwsMaximized, {}, 36},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "style " << int(C.Style) << " state " << int(C.State));
    EXPECT_EQ(GetGlazeTitleReserve(Frame(C.Style, C.Icons, C.State, 400, 300)), C.Reserve);
  }
}

// The first call fails on the right edge, INT32_MIN − 4, which does not fit into 32 bits.
TEST(GlazeLayout, SizesBeyondTheIntegerRangeRaiseInsteadOfWrapping) {
  EXPECT_THROW(GetGlazeClientArea(Frame(qbsStandard, AllIcons, qwsNormal, INT32_MIN, 300)), EIntOverflow);
  // The right edge is chosen so that the inset still fits, at INT32_MIN + 4, but taking off the
  // button's width of 18 does not. The rectangle is passed directly, so the state's own width of
  // 400 plays no part.
  const TRect FarLeft = Rect(4, 22, INT32_MIN + 5, 296);
  const auto State = Frame(qbsStandard, DemoIcons, qwsNormal, 400, 300);
  EXPECT_THROW(GetGlazeButtonRect(qbiClose, FarLeft, State), EIntOverflow);
  // An absent button is not laid out at all.
  EXPECT_EQ(GetGlazeButtonRect(qbiHelp, FarLeft, State), TRect{});
}

}  // namespace
