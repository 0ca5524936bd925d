// The frame laid out at 144 DPI against the same frame at 96 DPI: on a
// desktop at 150 % every part is one and a half times its size, within the
// one rounding each separately scaled part may bring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/QvDpiScale.h"
#include "render/QvFrameLayout.h"
#include "render/QvGlazeLayout.h"

namespace {

using enum TQvBorderIcon;
using enum TQvBorderStyle;
using enum TQvWindowState;

const TQvBorderIcons AllIcons{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiHelp, qbiRollup, qbiTray};
const TQvBorderIcon Buttons[] = {qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiHelp, qbiRollup, qbiTray};

// The system's sizes at 96 DPI, and what a system gives at 144: each one
// and a half times as large (even sizes, so that they scale exactly).
TQvFrameMetrics MetricsAt(int32_t Dpi) {
  TQvFrameMetrics M;
  M.CXFrame = QvScaleToDpi(4, Dpi);
  M.CYFrame = QvScaleToDpi(4, Dpi);
  M.CYCaption = QvScaleToDpi(20, Dpi);
  M.CYSmCaption = QvScaleToDpi(16, Dpi);
  M.CXSize = QvScaleToDpi(18, Dpi);
  M.CYSize = QvScaleToDpi(18, Dpi);
  M.CXSmSize = QvScaleToDpi(14, Dpi);
  M.CYSmSize = QvScaleToDpi(14, Dpi);
  M.CXMinimized = QvScaleToDpi(160, Dpi);
  return M;
}

enum class TLook { Default, Glaze };

struct TScaleCase {
  TLook Look;
  TQvBorderStyle Style;
  TQvWindowState State;
  bool MDIChild;
};

// A 400 × 300 frame at 96 DPI, the same frame (600 × 450) at Dpi.
TQvFrameLayoutState FrameAt(const TScaleCase& C, int32_t Dpi) {
  TQvFrameLayoutState S;
  S.BorderStyle = C.Style;
  S.BorderIcons = AllIcons;
  S.WindowState = C.State;
  S.IsMDIChild = C.MDIChild;
  S.FrameWidth = QvScaleToDpi(400, Dpi);
  S.FrameHeight = QvScaleToDpi(300, Dpi);
  S.Dpi = Dpi;
  return S;
}

// Everything the looks lay out for a frame.
struct TLayout {
  TRect Client;
  TRect Band;
  TQvButtonRects Buttons;
  int32_t TitleReserve = 0;
};

TLayout LayOut(const TScaleCase& C, int32_t Dpi) {
  const TQvFrameLayoutState S = FrameAt(C, Dpi);
  const TQvFrameMetrics M = MetricsAt(Dpi);
  TLayout L;
  if (C.Look == TLook::Default) {
    L.Client = GetClientArea(S, M);
    L.Band = GetCaptionBand(L.Client, S.BorderStyle, M, Dpi);
    L.Buttons = GetButtonRects(L.Client, S, M);
    L.TitleReserve = GetCaptionTitleReserve(S, M);
  } else {
    L.Client = GetGlazeClientArea(S);
    L.Band = GetGlazeCaptionBand(L.Client, S.BorderStyle, Dpi);
    for (TQvBorderIcon B : Buttons) L.Buttons[B] = GetGlazeButtonRect(B, L.Client, S);
    L.TitleReserve = GetGlazeTitleReserve(S);
  }
  return L;
}

// At 144 DPI within one pixel of one and a half times the 96-DPI value.
::testing::AssertionResult OneAndAHalfTimes(const char* What, int32_t At96, int32_t At144) {
  if (std::abs(2 * int64_t{At144} - 3 * int64_t{At96}) <= 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << What << ": " << At144 << " at 144 DPI, " << At96 << " at 96 DPI";
}

void ExpectScaled(const std::string& What, const TRect& At96, const TRect& At144) {
  EXPECT_TRUE(OneAndAHalfTimes((What + ".Left").c_str(), At96.Left, At144.Left));
  EXPECT_TRUE(OneAndAHalfTimes((What + ".Top").c_str(), At96.Top, At144.Top));
  EXPECT_TRUE(OneAndAHalfTimes((What + ".Right").c_str(), At96.Right, At144.Right));
  EXPECT_TRUE(OneAndAHalfTimes((What + ".Bottom").c_str(), At96.Bottom, At144.Bottom));
}

const TScaleCase ScaleCases[] = {
    {TLook::Default, qbsStandard, qwsNormal, false},  {TLook::Default, qbsStandard, qwsMinimized, false},
    {TLook::Default, qbsStandard, qwsRollup, false},  {TLook::Default, qbsToolWindow, qwsNormal, false},
    {TLook::Default, qbsStandard, qwsNormal, true},   {TLook::Glaze, qbsStandard, qwsNormal, false},
    {TLook::Glaze, qbsStandard, qwsMinimized, false}, {TLook::Glaze, qbsStandard, qwsRollup, false},
    {TLook::Glaze, qbsToolWindow, qwsNormal, false},  {TLook::Glaze, qbsStandard, qwsMaximized, false},
};

TEST(FrameDpiLayout, EveryPartAt144DpiIsOneAndAHalfTimesItsSizeAt96) {
  for (const TScaleCase& C : ScaleCases) {
    SCOPED_TRACE(::testing::Message() << (C.Look == TLook::Glaze ? "Glaze" : "default") << " look, style "
                                      << static_cast<int>(C.Style) << ", state " << static_cast<int>(C.State)
                                      << (C.MDIChild ? ", MDI child" : ""));
    const TLayout At96 = LayOut(C, 96);
    const TLayout At144 = LayOut(C, 144);
    ExpectScaled("client area", At96.Client, At144.Client);
    ExpectScaled("caption band", At96.Band, At144.Band);
    // The borders and the title's reserve are whole fixed sizes: exactly
    // scaled.
    EXPECT_EQ(At144.Client.Left, QvScaleToDpi(At96.Client.Left, 144));
    EXPECT_EQ(At144.TitleReserve, QvScaleToDpi(At96.TitleReserve, 144));
    EXPECT_EQ(At144.Band.Top, QvScaleToDpi(At96.Band.Top, 144));
    for (TQvBorderIcon B : Buttons) {
      const std::string Name = "button " + std::to_string(static_cast<int>(B));
      ExpectScaled(Name, At96.Buttons[B], At144.Buttons[B]);
      if (B == qbiSystemMenu) continue;
      // A button is as large as its scaled size, whatever the rounding of
      // the parts around it.
      EXPECT_EQ(At144.Buttons[B].Width(), QvScaleToDpi(At96.Buttons[B].Width(), 144)) << Name;
      EXPECT_EQ(At144.Buttons[B].Height(), QvScaleToDpi(At96.Buttons[B].Height(), 144)) << Name;
    }
  }
}

TEST(FrameDpiLayout, ButtonsStayInsideTheirBandAtEveryDpi) {
  for (int32_t Dpi : {96, 120, 144, 168, 192, 240}) {
    for (const TScaleCase& C : ScaleCases) {
      if (C.State == qwsMaximized) continue;
      const TLayout L = LayOut(C, Dpi);
      for (TQvBorderIcon B : Buttons) {
        if (L.Buttons[B].Width() == 0) continue;
        EXPECT_TRUE(L.Band.Contains(L.Buttons[B]))
            << "DPI " << Dpi << ", look " << static_cast<int>(C.Look) << ", button " << static_cast<int>(B);
      }
      // The band ends above the client area, with a border row between.
      EXPECT_LT(L.Band.Bottom, L.Client.Top) << "DPI " << Dpi;
    }
  }
}

TEST(FrameDpiLayout, GlazeEdgesAreScaledAndLeaveTheBorderToTheFace) {
  EXPECT_EQ(GetGlazeEdges(96), (TQvGlazeEdges{1, 2, 1, 1}));
  EXPECT_EQ(GetGlazeEdges(144), (TQvGlazeEdges{2, 3, 2, 2}));
  for (int32_t Dpi : {96, 120, 144, 192}) {
    const TQvGlazeEdges E = GetGlazeEdges(Dpi);
    TQvFrameLayoutState S = FrameAt(ScaleCases[5], Dpi);
    EXPECT_LT(E.Outline + E.Bevel, GetGlazeClientArea(S).Left) << "DPI " << Dpi;
  }
}

}  // namespace
