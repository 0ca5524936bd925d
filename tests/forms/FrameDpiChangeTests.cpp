// A skinned form told that its window now lies on a monitor of another DPI
// (WM_DPICHANGED, which the tests send: this desktop has one DPI) lays its
// frame out again at that DPI, takes the rectangle the system suggests as it
// is, and comes back exactly as it was when told the old DPI again.
#include <gtest/gtest.h>

#include <windows.h>

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "graphics/QvDpiScale.h"
#include "render/QvCaptionResources.h"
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

class FrameDpiChange : public TOneSkinnedForm {
 protected:
  LRESULT SendDpiChanged(int32_t Dpi, const TRect& Suggested) {
    RECT R{Suggested.Left, Suggested.Top, Suggested.Right, Suggested.Bottom};
    const WPARAM Both = static_cast<WPARAM>(Dpi) | (static_cast<WPARAM>(Dpi) << 16);
    return SendMessageW(Form->Handle(), QvWMDpiChanged, Both, reinterpret_cast<LPARAM>(&R));
  }

  // The window's pixels once two reads in a row agree.
  std::vector<COLORREF> SettledPixels() {
    std::vector<COLORREF> Pixels;
    PumpUntil([&] {
      Pixels = ScreenPixels(WindowBounds(Form->Handle()));
      return Pixels == ScreenPixels(WindowBounds(Form->Handle()));
    });
    return Pixels;
  }
};

TEST_F(FrameDpiChange, TheDefaultLookMeasuresItsFrameAgainAt144DpiAndBackAt96) {
  ASSERT_EQ(SystemDpi(), 96);
  const TRect At96 = Bounds(100, 90, 400, 300);
  auto* Skin = MakeForm<TQvCustomForm>("Frame Dpi Default", At96);
  ASSERT_EQ(Skin->Dpi(), 96);
  const TFrameSeen Before = FrameSeen(Skin);
  const std::vector<COLORREF> PixelsBefore = SettledPixels();
  const TTitleRows TitleBefore = TitleRows(Skin);
  ASSERT_GE(TitleBefore.First, 0) << "the title shows";

  // Dragged onto a monitor at 150 %: the system's rectangle keeps the
  // window's place under the pointer, not its top-left corner.
  const TRect At144 = Bounds(130, 70, 600, 450);
  EXPECT_EQ(SendDpiChanged(144, At144), 0);
  EXPECT_EQ(Skin->Dpi(), 144);
  EXPECT_EQ(WindowBounds(Form->Handle()), At144);
  const TQvFrameMetrics M = ReadFrameMetrics(144);
  EXPECT_GT(M.CYCaption, ReadFrameMetrics(96).CYCaption);
  EXPECT_EQ(Skin->FrameMetrics(), M);
  // The frame at the new size and DPI, and the system holds the client
  // area the frame answers now.
  const TFrameSeen After = FrameSeen(Skin);
  EXPECT_EQ(After.Client, Rect(M.CXFrame, M.CYFrame + M.CYCaption, 600 - M.CXFrame, 450 - M.CYFrame));
  EXPECT_EQ(After.SystemClient, After.Client);
  // The fixed parts: buttons 3 × 6 pixels smaller than the system's cell,
  // 3 pixels from the band's end and top, 3 pixels after close.
  const TRect Close = After.Buttons[qbiClose], Max = After.Buttons[qbiMaximize];
  EXPECT_EQ(Close.Width(), M.CXSize - 3);
  EXPECT_EQ(Close.Height(), M.CYSize - 6);
  EXPECT_EQ(Close.Right, After.Band.Right - 3);
  EXPECT_EQ(Close.Top, After.Band.Top + 3);
  EXPECT_EQ(Max.Right, Close.Left - 3);
  EXPECT_EQ(After.Band.Bottom, After.Client.Top - 2);
  ExpectHitTestsAtTheButtons(Skin);
  EXPECT_TRUE(PumpUntil([&] { return DefaultButtonEdgesShow(Skin); }));
  // The title is drawn in the caption font for 144 DPI, taller than the
  // one for 96, and still fits its band.
  EXPECT_TRUE(
      PumpUntil([&] { return TitleRows(Skin).Last - TitleRows(Skin).First > TitleBefore.Last - TitleBefore.First; }));
  const TTitleRows Title = TitleRows(Skin);
  EXPECT_GE(Title.First, After.Band.Top);
  EXPECT_LT(Title.Last, After.Band.Bottom);
  EXPECT_EQ(FontKeyOf(Skin->FrameBitmap()->Font()), FontKeyOf(CaptionFontAt(144)));

  // Back on the first monitor: exactly the frame and the pixels of before.
  EXPECT_EQ(SendDpiChanged(96, At96), 0);
  EXPECT_EQ(FrameSeen(Skin), Before);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(WindowBounds(Form->Handle())) == PixelsBefore; }));
  EXPECT_EQ(SettledPixels(), PixelsBefore);
}

TEST_F(FrameDpiChange, TheGlazeLookMeasuresItsFrameAgainAt144DpiAndBackAt96) {
  const TRect At96 = Bounds(100, 90, 400, 300);
  auto* Skin = MakeForm<TQvGlazeForm>("Frame Dpi Glaze", At96);
  const TFrameSeen Before = FrameSeen(Skin);
  ASSERT_EQ(Before.Client, Rect(4, 22, 396, 296));
  const std::vector<COLORREF> PixelsBefore = SettledPixels();

  const TRect At144 = Bounds(80, 60, 600, 450);
  EXPECT_EQ(SendDpiChanged(144, At144), 0);
  EXPECT_EQ(WindowBounds(Form->Handle()), At144);
  const TFrameSeen After = FrameSeen(Skin);
  // Borders of 6, a caption of 27, buttons of 27 × 23 with 2 pixels to the
  // band's end and top.
  EXPECT_EQ(After.Client, Rect(6, 33, 594, 444));
  EXPECT_EQ(After.SystemClient, After.Client);
  EXPECT_EQ(After.Band, Rect(6, 6, 594, 31));
  EXPECT_EQ(After.Buttons[qbiClose], Rect(565, 8, 592, 31));
  EXPECT_EQ(After.Buttons[qbiMaximize], Rect(535, 8, 562, 31));
  ExpectHitTestsAtTheButtons(Skin);
  // The outline and the button outlines two pixels wide.
  const HWND Wnd = Form->Handle();
  const COLORREF Blue = PixelToRGB(GlazeFramePixel);
  EXPECT_TRUE(PumpUntil([&] {
    return WindowPixel(Wnd, 1, 200) == Blue && WindowPixel(Wnd, 300, 1) == Blue && WindowPixel(Wnd, 566, 20) == Blue &&
           WindowPixel(Wnd, 590, 20) == Blue && WindowPixel(Wnd, 570, 9) == Blue;
  }));
  EXPECT_NE(WindowPixel(Wnd, 2, 200), Blue);
  EXPECT_NE(WindowPixel(Wnd, 567, 20), Blue);
  EXPECT_NE(WindowPixel(Wnd, 564, 20), Blue);

  EXPECT_EQ(SendDpiChanged(96, At96), 0);
  EXPECT_EQ(FrameSeen(Skin), Before);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(WindowBounds(Form->Handle())) == PixelsBefore; }));
  EXPECT_EQ(SettledPixels(), PixelsBefore);
}

TEST_F(FrameDpiChange, SnappingReachAndCornerZonesGrowWithTheDpi) {
  auto* Skin = MakeForm<TQvCustomForm>("Frame Dpi Reach", Bounds(100, 90, 400, 300));
  Skin->SetMagnetic(true);
  Skin->SetMagneticValue(20);
  const TRect Work = Skin->GetWorkArea();
  // 25 pixels from the work area's left edge: out of reach at 96 DPI, in
  // reach of the 30 pixels the 20 are at 144.
  const TRect Near = Bounds(Work.Left + 25, Work.Top + 200, 400, 300);
  EXPECT_EQ(Skin->SnapToEdges(Near), Near);
  const HWND Wnd = Form->Handle();
  const TRect W96 = WindowBounds(Wnd);
  // 25 pixels down the left border: a corner at 144 DPI only.
  EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(W96.Left + 1, W96.Top + 25)), HTLEFT);

  ASSERT_EQ(SendDpiChanged(144, Bounds(100, 90, 600, 450)), 0);
  EXPECT_EQ(Skin->GetMagneticValue(), 20);
  EXPECT_EQ(Skin->SnapToEdges(Near).Left, Work.Left);
  const TRect W144 = WindowBounds(Wnd);
  EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(W144.Left + 1, W144.Top + 25)), HTTOPLEFT);
  EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(W144.Left + 1, W144.Top + 31)), HTLEFT);
}

TEST_F(FrameDpiChange, AWindowDraggedOntoAnotherDpiStaysWhereTheSystemPutIt) {
  auto* Skin = MakeForm<TQvCustomForm>("Frame Dpi Drag", Bounds(100, 90, 400, 300));
  const HWND Wnd = Form->Handle();
  // Pressed on the caption 100 pixels from the window's left edge.
  Skin->FrameMouseDown(mbLeft, TShiftState{ssLeft}, 100, 10);
  Skin->FrameMouseMove(TShiftState{ssLeft}, 110, 12);
  const TRect Dragged = WindowBounds(Wnd);
  EXPECT_EQ(Dragged, Bounds(110, 92, 400, 300));
  // The pointer (at 210, 102 on the screen) is 100, 10 into the moved
  // window; the system keeps it at the same place of the window grown by
  // half.
  const TRect Suggested = Bounds(210 - 150, 102 - 15, 600, 450);
  ASSERT_EQ(SendDpiChanged(144, Suggested), 0);
  EXPECT_EQ(WindowBounds(Wnd), Suggested);
  // The pointer has not moved: neither does the window.
  Skin->FrameMouseMove(TShiftState{ssLeft}, 150, 15);
  EXPECT_EQ(WindowBounds(Wnd), Suggested);
  // And it follows the pointer from there.
  Skin->FrameMouseMove(TShiftState{ssLeft}, 160, 17);
  EXPECT_EQ(WindowBounds(Wnd), Suggested.Translated(10, 2));
  Skin->FrameMouseUp(mbLeft, TShiftState{}, 160, 17);
}

TEST_F(FrameDpiChange, SetDpiMeasuresTheFrameAgainAndAChildReadsItsWindowsDpiAfterItsParent) {
  auto* Skin = MakeForm<TQvCustomForm>("Frame Dpi Set", Bounds(100, 90, 400, 300));
  const TFrameSeen Before = FrameSeen(Skin);
  Skin->SetDpi(144);
  const TQvFrameMetrics M = ReadFrameMetrics(144);
  const TFrameSeen At144 = FrameSeen(Skin);
  EXPECT_EQ(At144.Dpi, 144);
  EXPECT_EQ(At144.Window, Before.Window);
  EXPECT_EQ(At144.Client, Rect(M.CXFrame, M.CYFrame + M.CYCaption, 400 - M.CXFrame, 300 - M.CYFrame));
  EXPECT_EQ(At144.SystemClient, At144.Client);
  // Told that its parent's DPI changed, a window asks for its own: this
  // desktop's.
  SendMessageW(Form->Handle(), 0x02E3 /* WM_DPICHANGED_AFTERPARENT */, 0, 0);
  EXPECT_EQ(FrameSeen(Skin), Before);
}

TEST_F(FrameDpiChange, AWindowRolledUpOnOneMonitorUnrollsAtTheSizeOfTheOther) {
  auto* Skin = MakeForm<TQvCustomForm>("Frame Dpi Rollup", Bounds(100, 90, 400, 300));
  const HWND Wnd = Form->Handle();
  Skin->Rollup();
  const TRect Bar = WindowBounds(Wnd);
  ASSERT_EQ(Bar.Width(), 400);
  ASSERT_LT(Bar.Height(), 300);
  const TRect Suggested = Bounds(100, 90, 600, QvScaleToDpi(Bar.Height(), 144));
  ASSERT_EQ(SendDpiChanged(144, Suggested), 0);
  EXPECT_EQ(WindowBounds(Wnd), Suggested);
  Skin->Restore();
  EXPECT_EQ(Skin->GetWindowState(), TQvWindowState::qwsNormal);
  EXPECT_EQ(WindowBounds(Wnd), Bounds(100, 90, 600, 450));
}

}  // namespace
