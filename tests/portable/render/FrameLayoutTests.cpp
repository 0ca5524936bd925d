/*
 * Checks the geometry of a window frame as plain numbers, without creating a window: the client
 * area, the caption band above it and the places of the caption buttons. A test builds a state
 * with Frame, passes it with the example metrics or altered ones to the layout functions, and
 * compares the results with literal rectangles. The band is derived from the client area, and the
 * buttons are placed in the band from right to left. An empty rectangle means that a button is
 * absent, which is why the expected lists contain TRect{}.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "classlib/SysUtils.h"
#include "render/QvFrameLayout.h"

namespace {

using enum TQvBorderIcon;
using enum TQvBorderStyle;
using enum TQvWindowState;

// The desktop's metrics of the examples: 4-pixel borders, a 19-pixel caption
// and 18 × 18 caption buttons; tool windows get a 15-pixel caption and
// 14 × 14 buttons.
TQvFrameMetrics ExampleMetrics() {
  TQvFrameMetrics M;
  M.CXFrame = 4;
  M.CYFrame = 4;
  M.CYCaption = 19;
  M.CYSmCaption = 15;
  M.CXSize = 18;
  M.CYSize = 18;
  M.CXSmSize = 14;
  M.CYSmSize = 14;
  M.CXMinimized = 160;
  return M;
}

const TQvBorderIcons ExampleIcons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup};
const TQvBorderIcons AllIcons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiHelp, qbiRollup, qbiTray};
// Holds the same seven icons as AllIcons; an icon added to one must go into the other, or the loop
// over the maximized MDI child skips it.
const TQvBorderIcon Buttons[] = {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiHelp, qbiRollup, qbiTray};

TQvFrameLayoutState Frame(TQvBorderStyle Style, TQvBorderIcons Icons, TQvWindowState State, bool MDIChild = false,
                          int32_t W = 400, int32_t H = 300) {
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
    // Names the button in a failure message. The enumerator's value is the index, so the names
    // must stand in the order of the enumeration.
    SCOPED_TRACE(TEnumNames<TQvBorderIcon>::Names()[static_cast<int>(C.Button)]);
    EXPECT_EQ(GetButtonRect(C.Button, State, ExampleMetrics()), C.Expected);
  }
}

// The client's top is border plus caption, 4 + 19 = 23. The band reaches 19 pixels back up and
// stops one pixel short of the client, so it runs from 4 to 22. Close is (18 − 2) × (18 − 4) and
// lies 2 pixels inside the band: its right is 396 − 2 = 394 and its left 394 − 16 = 378.
TEST(FrameLayout, StandardFrameOfTheWorkedExample) {
  const auto State = Frame(qbsStandard, ExampleIcons, qwsNormal);
  const TRect Client = GetClientArea(State, ExampleMetrics());
  EXPECT_EQ(Client, Rect(4, 23, 396, 296));
  EXPECT_EQ(GetCaptionBand(Client, qbsStandard, ExampleMetrics()), Rect(4, 4, 396, 22));
  EXPECT_EQ(GetCaptionButtonSize(qbsStandard, ExampleMetrics()), (TSize{16, 14}));
  // The icon is a square as high as the band, 22 − 4 = 18. Maximize ends 2 pixels left of close at
  // 376, minimize adjoins it at 360, and roll-up ends after another 2 pixels at 342.
  ExpectButtons(State, {{qbiSystemMenu, Rect(4, 4, 22, 22)},
                        {qbiClose, Rect(378, 6, 394, 20)},
                        {qbiMaximize, Rect(360, 6, 376, 20)},
                        {qbiMinimize, Rect(344, 6, 360, 20)},
                        {qbiRollup, Rect(326, 6, 342, 20)},
                        {qbiTray, TRect{}},
                        {qbiHelp, TRect{}}});
}

// Roll-up disappears although it is among the icons, while the client area and close stay as in
// the normal state.
TEST(FrameLayout, MinimizedWindowMovesMinimizeIntoTheMaximizePlace) {
  const auto State = Frame(qbsStandard, ExampleIcons, qwsMinimized);
  EXPECT_EQ(GetClientArea(State, ExampleMetrics()), Rect(4, 23, 396, 296));
  ExpectButtons(State, {{qbiSystemMenu, Rect(4, 4, 22, 22)},
                        {qbiClose, Rect(378, 6, 394, 20)},
                        {qbiMinimize, Rect(360, 6, 376, 20)},
                        {qbiMaximize, TRect{}},
                        {qbiRollup, TRect{}},
                        {qbiTray, TRect{}},
                        {qbiHelp, TRect{}}});
}

TEST(FrameLayout, EveryButtonWithItsGaps) {
  // Close, a gap, maximize and minimize, a gap, roll-up and tray, a gap, help.
  ExpectButtons(Frame(qbsStandard, AllIcons, qwsNormal), {{qbiClose, Rect(378, 6, 394, 20)},
                                                          {qbiMaximize, Rect(360, 6, 376, 20)},
                                                          {qbiMinimize, Rect(344, 6, 360, 20)},
                                                          {qbiRollup, Rect(326, 6, 342, 20)},
                                                          {qbiTray, Rect(310, 6, 326, 20)},
                                                          {qbiHelp, Rect(292, 6, 308, 20)}});
}

// Gaps come with the buttons that are present: close leaves 2 pixels on its left, roll-up and help
// add 2 on their right, tray adds none. After close at 378, tray therefore ends at 376, but
// roll-up and help end at 378 − 2 − 2 = 374. Tray or minimize alone takes the place of close.
TEST(FrameLayout, AbsentButtonsTakeNoSpace) {
  struct TCase {
    TQvBorderIcons Icons;
    TQvBorderIcon Button;
    TRect Expected;
  };
  const TCase Cases[] = {
      {{qbiTray}, qbiTray, Rect(378, 6, 394, 20)},
      {{qbiClose, qbiTray}, qbiTray, Rect(360, 6, 376, 20)},
      {{qbiClose, qbiHelp}, qbiHelp, Rect(358, 6, 374, 20)},
      {{qbiClose, qbiRollup}, qbiRollup, Rect(358, 6, 374, 20)},
      {{qbiMinimize}, qbiMinimize, Rect(378, 6, 394, 20)},
      // A button asked for but not among the border icons gets nothing, free slot or not.
      {{qbiClose}, qbiMaximize, TRect{}},
      {{}, qbiSystemMenu, TRect{}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Icons.ToBits());
    EXPECT_EQ(GetButtonRect(C.Button, Frame(qbsStandard, C.Icons, qwsNormal), ExampleMetrics()), C.Expected);
  }
}

// The small caption puts the client's top at 4 + 15 = 19 and the band's bottom at 18, which makes
// the icon a 14-pixel square. Close starts at 394 − 12 = 382.
TEST(FrameLayout, ToolWindowHasOnlyCloseAndIcon) {
  const auto State = Frame(qbsToolWindow, AllIcons, qwsNormal);
  const TRect Client = GetClientArea(State, ExampleMetrics());
  EXPECT_EQ(Client, Rect(4, 19, 396, 296));
  EXPECT_EQ(GetCaptionBand(Client, qbsToolWindow, ExampleMetrics()), Rect(4, 4, 396, 18));
  // The close button is (14 − 2) × (14 − 4).
  ExpectButtons(State, {{qbiSystemMenu, Rect(4, 4, 18, 18)},
                        {qbiClose, Rect(382, 6, 394, 16)},
                        {qbiMaximize, TRect{}},
                        {qbiMinimize, TRect{}},
                        {qbiRollup, TRect{}},
                        {qbiTray, TRect{}},
                        {qbiHelp, TRect{}}});
}

// Without a caption height the band is the client itself. The icon, as high as the band, grows to
// 300 × 300, while the other buttons keep their 16 × 14 size: close starts at 400 − 2 − 16 = 382.
TEST(FrameLayout, FrameWithoutBorderHasItsButtonsInTheWholeWindow) {
  const auto State = Frame(qbsNone, AllIcons, qwsNormal);
  const TRect Client = GetClientArea(State, ExampleMetrics());
  EXPECT_EQ(Client, Rect(0, 0, 400, 300));
  EXPECT_EQ(GetCaptionBand(Client, qbsNone, ExampleMetrics()), Client);
  EXPECT_EQ(GetCaptionHeight(qbsNone, ExampleMetrics()), 0);
  ExpectButtons(State, {{qbiSystemMenu, Rect(0, 0, 300, 300)},
                        {qbiClose, Rect(382, 2, 398, 16)},
                        {qbiMaximize, Rect(364, 2, 380, 16)},
                        {qbiMinimize, Rect(348, 2, 364, 16)},
                        {qbiRollup, Rect(330, 2, 346, 16)},
                        {qbiTray, Rect(314, 2, 330, 16)},
                        {qbiHelp, Rect(296, 2, 312, 16)}});
}

// The client starts at 0 and the band is measured upwards from it, so negative coordinates are the
// right result: the band starts at −19 and close at −19 + 2 = −17.
TEST(FrameLayout, MaximizedMDIChildIsAllClientWithItsCaptionAboveTheWindow) {
  const auto State = Frame(qbsStandard, AllIcons, qwsMaximized, /*MDIChild=*/true);
  const TRect Client = GetClientArea(State, ExampleMetrics());
  EXPECT_EQ(Client, Rect(0, 0, 400, 300));
  EXPECT_EQ(GetCaptionBand(Client, qbsStandard, ExampleMetrics()), Rect(0, -19, 400, -1));
  EXPECT_EQ(GetButtonRect(qbiClose, State, ExampleMetrics()), Rect(382, -17, 398, -3));
  for (TQvBorderIcon B : Buttons) {
    SCOPED_TRACE(static_cast<int>(B));
    EXPECT_LE(GetButtonRect(B, State, ExampleMetrics()).Bottom, 0);
  }
  // Only the combination strips the frame.
  EXPECT_EQ(GetClientArea(Frame(qbsStandard, AllIcons, qwsMaximized), ExampleMetrics()), Rect(4, 23, 396, 296));
  EXPECT_EQ(GetClientArea(Frame(qbsStandard, AllIcons, qwsNormal, true), ExampleMetrics()), Rect(4, 23, 396, 296));
  // The style makes no difference to this rule: a tool window loses its frame in the same way.
  EXPECT_EQ(GetClientArea(Frame(qbsToolWindow, AllIcons, qwsMaximized, true), ExampleMetrics()), Rect(0, 0, 400, 300));
}

// Presence is asked in two ways that must agree: IsCaptionButtonShown and a non-empty rectangle
// from GetButtonRect. Since all icons are requested, a false entry comes from the style or the
// state alone.
TEST(FrameLayout, PresenceOfEachElementByStateAndStyle) {
  struct TCase {
    TQvBorderStyle Style;
    TQvWindowState State;
    // icon, close, maximize, minimize, rollup, tray, help
    bool Shown[7];
  };
  const TCase Cases[] = {
      {qbsStandard, qwsNormal, {true, true, true, true, true, true, true}},
      {qbsStandard, qwsMaximized, {true, true, true, true, true, true, true}},
      {qbsStandard, qwsTray, {true, true, true, true, true, true, true}},
      {qbsStandard, qwsMinimized, {true, true, false, true, false, false, false}},
      {qbsStandard, qwsRollup, {true, true, true, true, true, true, false}},
      {qbsToolWindow, qwsNormal, {true, true, false, false, false, false, false}},
      {qbsToolWindow, qwsRollup, {true, true, false, false, false, false, false}},
      {qbsToolWindow, qwsMinimized, {true, true, false, false, false, false, false}},
  };
  // Must follow the column order of Shown, which differs from that of Buttons; otherwise a button
  // is compared with another's expectation.
  const TQvBorderIcon Order[] = {qbiSystemMenu, qbiClose, qbiMaximize, qbiMinimize, qbiRollup, qbiTray, qbiHelp};
  for (const TCase& C : Cases) {
    for (int I = 0; I < 7; ++I) {
      SCOPED_TRACE(testing::Message() << "style " << int(C.Style) << " state " << int(C.State) << " element " << I);
      const auto State = Frame(C.Style, AllIcons, C.State);
      EXPECT_EQ(IsCaptionButtonShown(Order[I], State), C.Shown[I]);
      EXPECT_EQ(GetButtonRect(Order[I], State, ExampleMetrics()) != TRect{}, C.Shown[I]);
    }
  }
}

// Over every set of icons, state and style: shown buttons lie in the caption
// band, do not overlap, and a button's place depends only on the buttons to
// its right, so taking away one further left never moves it.
TEST(FrameLayout, ButtonsStayInsideTheBandApartAndIndependentOfThoseOnTheirLeft) {
  // The icon is left out because it is not part of the row on the right: in a borderless frame it
  // reaches to 300 and would overlap help, which starts at 296.
  const TQvBorderIcon WalkOrder[] = {qbiClose, qbiMaximize, qbiMinimize, qbiRollup, qbiTray, qbiHelp};
  for (TQvBorderStyle Style : {qbsStandard, qbsToolWindow, qbsNone}) {
    for (int St = 0; St < 5; ++St) {
      // Seven icons give 2 to the power of 7 = 128 sets, the empty one included, so 3 × 5 × 128 =
      // 1920 layouts are tried.
      for (uint64_t Bits = 0; Bits < 128; ++Bits) {
        const auto State = Frame(Style, TQvBorderIcons::FromBits(Bits), static_cast<TQvWindowState>(St));
        const TRect Client = GetClientArea(State, ExampleMetrics());
        const TRect Band = GetCaptionBand(Client, Style, ExampleMetrics());
        const TQvButtonRects Rects = GetButtonRects(Client, State, ExampleMetrics());
        SCOPED_TRACE(testing::Message() << "style " << int(Style) << " state " << St << " icons " << Bits);
        for (int I = 0; I < 6; ++I) {
          const TRect R = Rects[WalkOrder[I]];
          // An absent button has no place to compare, and its zero rectangle would fail against a
          // band that starts at 4.
          if (R == TRect{}) continue;
          EXPECT_TRUE(R.Left >= Band.Left && R.Right <= Band.Right && R.Top >= Band.Top && R.Bottom <= Band.Bottom);
          for (int J = I + 1; J < 6; ++J) {
            const TRect L = Rects[WalkOrder[J]];
            if (L == TRect{}) continue;
            // Touching edges pass, as maximize and minimize share 360 without overlapping.
            EXPECT_LE(L.Right, R.Left) << "button " << J << " is not left of button " << I;
            // A fresh copy each time, so that one button at a time is taken from the full set.
            auto Fewer = State;
            Fewer.BorderIcons.Exclude(WalkOrder[J]);
            EXPECT_EQ(GetButtonRect(WalkOrder[I], Fewer, ExampleMetrics()), R);
          }
        }
      }
    }
  }
}

// Unequal widths and heights show which metric feeds which edge. The client's top is 6 + 30 = 36,
// and close is 24 × 24 from 392 − 2 − 24 = 366. The 2-pixel gap does not scale: maximize takes 340
// to 364, and minimize ends at 340.
TEST(FrameLayout, OtherMetricsGiveOtherGeometry) {
  TQvFrameMetrics Big = ExampleMetrics();
  Big.CXFrame = 8;
  Big.CYFrame = 6;
  Big.CYCaption = 30;
  Big.CXSize = 26;
  Big.CYSize = 28;
  const auto State = Frame(qbsStandard, ExampleIcons, qwsNormal);
  EXPECT_EQ(GetClientArea(State, Big), Rect(8, 36, 392, 294));
  EXPECT_EQ(GetButtonRect(qbiClose, State, Big), Rect(366, 8, 390, 32));
  EXPECT_EQ(GetButtonRect(qbiMinimize, State, Big), Rect(316, 8, 340, 32));
}

// A result outside 32 bits must raise an exception, not wrap into a plausible rectangle. Here the
// right edge, INT32_MIN − 4, leaves the range; below, the caption does so with 4 + INT32_MAX.
TEST(FrameLayout, SizesBeyondTheIntegerRangeRaiseOverflow) {
  auto State = Frame(qbsStandard, ExampleIcons, qwsNormal, false, INT32_MIN, 300);
  EXPECT_THROW(GetClientArea(State, ExampleMetrics()), EIntOverflow);
  State = Frame(qbsStandard, ExampleIcons, qwsNormal);
  TQvFrameMetrics Huge = ExampleMetrics();
  Huge.CYCaption = INT32_MAX;
  EXPECT_THROW(GetClientArea(State, Huge), EIntOverflow);
  Huge = ExampleMetrics();
  // The button's width is the metric less 2, which falls below the smallest integer.
  Huge.CXSize = INT32_MIN;
  EXPECT_THROW(GetButtonRect(qbiClose, State, Huge), EIntOverflow);
  // A frame far from the origin but inside the range lays out normally.
  EXPECT_EQ(GetButtonRect(qbiClose, Rect(INT32_MAX - 500, 23, INT32_MAX - 4, 296), State, ExampleMetrics()),
            Rect(INT32_MAX - 22, 6, INT32_MAX - 6, 20));
}

}  // namespace
