// Skinned frames on the desktop at 150 % (scripts/high-dpi.sh): both looks
// lay the frame out at 144 DPI, one and a half times the frame the same
// form has at 96 DPI, and the system's client area, its hit tests and the
// screen's pixels agree with that layout.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "classlib/ImageList.h"
#include "forms/QvForms.h"
#include "graphics/QvDpiScale.h"
#include "render/QvCaptionResources.h"
#include "render/QvFrameLayout.h"
#include "render/QvFrameMetrics.h"
#include "render/QvGlazeForms.h"
#include "render/QvGlazeLayout.h"
#include "tests/forms/FrameDpiChecks.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"

namespace {

using namespace frame_dpi;
using namespace screen_test;
using namespace skinned_window;
using enum TQvBorderIcon;

// At 144 DPI within Slack pixels of one and a half times the 96-DPI value.
::testing::AssertionResult OneAndAHalfTimes(const std::string& What, int32_t At96, int32_t At144, int32_t Slack) {
  if (std::abs(2 * int64_t{At144} - 3 * int64_t{At96}) <= 2 * Slack) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << What << ": " << At144 << " at 144 DPI, " << At96 << " at 96 DPI";
}

void ExpectScaled(const std::string& What, const TRect& At96, const TRect& At144, int32_t Slack) {
  EXPECT_TRUE(OneAndAHalfTimes(What + " left", At96.Left, At144.Left, Slack));
  EXPECT_TRUE(OneAndAHalfTimes(What + " top", At96.Top, At144.Top, Slack));
  EXPECT_TRUE(OneAndAHalfTimes(What + " right", At96.Right, At144.Right, Slack));
  EXPECT_TRUE(OneAndAHalfTimes(What + " bottom", At96.Bottom, At144.Bottom, Slack));
}

class HighDpiFrame : public TOneSkinnedForm {
 protected:
  void SetUp() override { ASSERT_EQ(SystemDpi(), 144) << "run through scripts/high-dpi.sh"; }

  // The form's layout state for the same frame two thirds the size at 96 DPI.
  static TQvFrameLayoutState At96(TQvCustomForm* Skin) {
    TQvFrameLayoutState S = Skin->LayoutState();
    S.FrameWidth = QvRescaleDpi(S.FrameWidth, 144, 96);
    S.FrameHeight = QvRescaleDpi(S.FrameHeight, 144, 96);
    S.Dpi = 96;
    return S;
  }
};

TEST_F(HighDpiFrame, TheDefaultLookIsLaidOutAt144Dpi) {
  auto* Skin = MakeForm<TQvCustomForm>("High Dpi Default", Bounds(100, 80, 600, 450));
  EXPECT_EQ(Skin->Dpi(), 144);
  const TFrameSeen Seen = FrameSeen(Skin);
  EXPECT_EQ(Seen.SystemClient, Seen.Client);
  // Against the same form at 96 DPI, with the system's sizes for 96: each
  // of those is rounded by the system on its own, so two pixels of slack.
  const TQvFrameLayoutState S96 = At96(Skin);
  const TQvFrameMetrics M96 = ReadFrameMetrics(96);
  const TRect Client96 = GetClientArea(S96, M96);
  ExpectScaled("client area", Client96, Seen.Client, 2);
  ExpectScaled("caption band", GetCaptionBand(Client96, S96.BorderStyle, M96), Seen.Band, 2);
  for (TQvBorderIcon B : AllButtons)
    ExpectScaled("button " + std::to_string(static_cast<int>(B)), GetButtonRect(B, Client96, S96, M96), Seen.Buttons[B],
                 2);
  // The frame's own sizes exactly: 3 × 6 pixels less than the system's
  // button cell, 3 pixels to the band's end and top, 3 after close.
  const TQvFrameMetrics M = Skin->FrameMetrics();
  EXPECT_EQ(M, ReadFrameMetrics());
  const TRect Close = Seen.Buttons[qbiClose];
  EXPECT_EQ(Close.Width(), M.CXSize - 3);
  EXPECT_EQ(Close.Height(), M.CYSize - 6);
  EXPECT_EQ(Close.Right, Seen.Band.Right - 3);
  EXPECT_EQ(Close.Top, Seen.Band.Top + 3);
  EXPECT_EQ(Seen.Buttons[qbiMaximize].Right, Close.Left - 3);
  ExpectHitTestsAtTheButtons(Skin);
  EXPECT_TRUE(PumpUntil([&] { return DefaultButtonEdgesShow(Skin); }));
  // The raised edge around the window: its outer and inner lines each
  // as wide as 144 DPI makes one pixel (2) and the rest of two (1).
  const HWND Wnd = Form->Handle();
  const COLORREF Light = GetSysColor(COLOR_3DLIGHT), Highlight = GetSysColor(COLOR_BTNHIGHLIGHT),
                 Dark = GetSysColor(COLOR_3DDKSHADOW), Shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_TRUE(PumpUntil([&] {
    return WindowPixel(Wnd, 0, 200) == Light && WindowPixel(Wnd, 1, 200) == Light &&
           WindowPixel(Wnd, 2, 200) == Highlight && WindowPixel(Wnd, 599, 200) == Dark &&
           WindowPixel(Wnd, 598, 200) == Dark && WindowPixel(Wnd, 597, 200) == Shadow &&
           WindowPixel(Wnd, 300, 449) == Dark && WindowPixel(Wnd, 300, 448) == Dark &&
           WindowPixel(Wnd, 300, 447) == Shadow;
  }));
  // The roll-up triangle and the tray dot the look draws itself, with their
  // insets scaled: the triangle 6 across and 8 down inside its button,
  // 2 up and left; the dot 8 inside, 3 lower.
  const auto BlackBounds = [&](const TRect& R) {
    const TRect W = WindowBounds(Wnd);
    const std::vector<COLORREF> Pixels = ScreenPixels(R.Translated(W.Left, W.Top));
    TRect Bounds{};
    bool Any = false;
    for (int32_t Y = 3; Y < R.Height() - 3; ++Y)
      for (int32_t X = 3; X < R.Width() - 3; ++X)
        if (Pixels[static_cast<size_t>(Y) * R.Width() + X] == RGB(0, 0, 0)) {
          const TRect P = Rect(R.Left + X, R.Top + Y, R.Left + X + 1, R.Top + Y + 1);
          Bounds = Any ? Rect(std::min(Bounds.Left, P.Left), std::min(Bounds.Top, P.Top),
                              std::max(Bounds.Right, P.Right), std::max(Bounds.Bottom, P.Bottom))
                       : P;
          Any = true;
        }
    return Bounds;
  };
  const TRect Rollup = Seen.Buttons[qbiRollup], Tray = Seen.Buttons[qbiTray];
  const TRect Triangle = Rollup.Inflated(-6, -8).Translated(-2, -2);
  EXPECT_TRUE(PumpUntil([&] {
    return BlackBounds(Rollup) == Rect(Triangle.Left, Triangle.Top, Triangle.Right + 1, Triangle.Bottom + 1);
  })) << "triangle";
  EXPECT_TRUE(PumpUntil([&] { return BlackBounds(Tray) == Tray.Shrunk(8).Translated(0, 3); })) << "dot";
  // The title, in the desktop's caption font, lies in its band.
  EXPECT_TRUE(PumpUntil([&] { return TitleRows(Skin).First >= 0; }));
  const TTitleRows Title = TitleRows(Skin);
  EXPECT_GE(Title.First, Seen.Band.Top);
  EXPECT_LT(Title.Last, Seen.Band.Bottom);
  EXPECT_EQ(FontKeyOf(Skin->FrameBitmap()->Font()), FontKeyOf(CaptionFont));
}

TEST_F(HighDpiFrame, TheGlazeLookIsLaidOutAt144Dpi) {
  auto* Skin = MakeForm<TQvGlazeForm>("High Dpi Glaze", Bounds(100, 80, 600, 450));
  EXPECT_EQ(Skin->Dpi(), 144);
  const TFrameSeen Seen = FrameSeen(Skin);
  EXPECT_EQ(Seen.Client, Rect(6, 33, 594, 444));
  EXPECT_EQ(Seen.SystemClient, Seen.Client);
  EXPECT_EQ(Seen.Band, Rect(6, 6, 594, 31));
  const TQvFrameLayoutState S96 = At96(Skin);
  const TRect Client96 = GetGlazeClientArea(S96);
  ExpectScaled("client area", Client96, Seen.Client, 1);
  ExpectScaled("caption band", GetGlazeCaptionBand(Client96, S96.BorderStyle), Seen.Band, 1);
  for (TQvBorderIcon B : AllButtons) {
    const TRect R96 = GetGlazeButtonRect(B, Client96, S96);
    ExpectScaled("button " + std::to_string(static_cast<int>(B)), R96, Seen.Buttons[B], 1);
    if (B != qbiSystemMenu && R96.Width() != 0) {
      EXPECT_EQ(Seen.Buttons[B].Width(), 27);
      EXPECT_EQ(Seen.Buttons[B].Height(), 23);
    }
  }
  EXPECT_EQ(GetGlazeTitleReserve(Skin->LayoutState()), 189);
  ExpectHitTestsAtTheButtons(Skin);
  // The outlines two pixels wide, around the window and every button.
  const HWND Wnd = Form->Handle();
  const COLORREF Blue = PixelToRGB(GlazeFramePixel);
  auto OutlinesShow = [&] {
    if (WindowPixel(Wnd, 0, 200) != Blue || WindowPixel(Wnd, 1, 200) != Blue || WindowPixel(Wnd, 598, 200) != Blue ||
        WindowPixel(Wnd, 300, 448) != Blue)
      return false;
    for (TQvBorderIcon B : {qbiClose, qbiMaximize, qbiMinimize, qbiRollup, qbiTray}) {
      const TRect R = Seen.Buttons[B];
      const int32_t MidY = (R.Top + R.Bottom) / 2;
      if (WindowPixel(Wnd, R.Left, MidY) != Blue || WindowPixel(Wnd, R.Left + 1, MidY) != Blue ||
          WindowPixel(Wnd, R.Right - 2, MidY) != Blue || WindowPixel(Wnd, R.Right - 1, MidY) != Blue)
        return false;
    }
    return true;
  };
  EXPECT_TRUE(PumpUntil(OutlinesShow));
  EXPECT_NE(WindowPixel(Wnd, 2, 200), Blue);
  EXPECT_NE(WindowPixel(Wnd, Seen.Buttons[qbiClose].Left + 2, 20), Blue);
  EXPECT_NE(WindowPixel(Wnd, Seen.Buttons[qbiClose].Left - 1, 20), Blue);
  EXPECT_TRUE(PumpUntil([&] { return TitleRows(Skin).First >= 0; }));
  const TTitleRows Title = TitleRows(Skin);
  EXPECT_GE(Title.First, Seen.Band.Top);
  EXPECT_LT(Title.Last, Seen.Band.Bottom);
}

TEST_F(HighDpiFrame, TheSystemMenuGlyphsAreDrawnForTheDesktopsDpi) {
  ASSERT_NE(CaptionGlyphs, nullptr);
  EXPECT_EQ(CaptionGlyphs->Width(), 24);
  EXPECT_EQ(CaptionGlyphs->Height(), 24);
  ASSERT_EQ(CaptionGlyphs->Count(), 6);
  // The close glyph's black pixels reach over the 16 × 16 cell of 96 DPI.
  TQvBitmap Canvas;
  Canvas.SetSize(24, 24);
  Canvas.FillRect(Rect(0, 0, 24, 24), 0xFFFFFFFF);
  CaptionGlyphs->Draw(Canvas.DC(), 0, 0, QvCaptionGlyph::Close);
  GdiFlush();
  int32_t Right = -1, Bottom = -1;
  for (int32_t Y = 0; Y < 24; ++Y)
    for (int32_t X = 0; X < 24; ++X)
      if ((Canvas.Bits()[Y * Canvas.Width() + X] & 0xFFFFFF) == 0) {
        Right = std::max(Right, X);
        Bottom = std::max(Bottom, Y);
      }
  EXPECT_GE(Right, 16);
  EXPECT_GE(Bottom, 16);
}

}  // namespace
