// The mouse on a skinned window's frame with real input: xdotool moves and
// clicks the pointer on the virtual display while this process keeps
// handling its messages, and the window's bounds, state and zones are read
// back afterwards. Dragging the caption (with magnetic edges), resizing by
// the left border below the minimum width, pressing a caption button and
// sliding off it, a click on maximize, a caption double click, and the
// activation of a window (or MDI child) by a press on its frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "tests/forms/ScreenTestSupport.h"

namespace {
using namespace screen_test;
using enum TQvWindowState;

class TMouseSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  TQvHitZone PressedZone() const { return Mouse().PressedZone(); }
  TQvHitZone HotZone() const { return Mouse().HotZone(); }
  bool LeftHeld() const { return Mouse().LeftHeld(); }
};

TRect WindowBounds(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

const char* const Title = "Caption Mouse Test";
const TRect Normal = Rect(200, 200, 600, 500);

class CaptionMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetCaption(Title);
    Form->SetBoundsRect(Normal);
    Skin = New<TMouseSkin>(Form);
    Skin->SetMinimizeApplication(false);
    Skin->SetActive(true);
    Skin->Loaded();
    Form->Show();
    SetForegroundWindow(Form->Handle());
    // The window is an X window named after its caption once it is mapped.
    ASSERT_TRUE(RunOnHost(std::string("timeout 30 xdotool search --sync --onlyvisible --name '") + Title + "'"));
  }
  void TearDown() override {
    RunOnHost("xdotool mouseup 1");
    TObject::Free(Form);
    Application->ProcessMessages();
  }

  TRect Bounds() { return WindowBounds(Form->Handle()); }
  // Screen point of a window-relative point.
  std::string OnWindow(int X, int Y) {
    const TRect B = Bounds();
    return At(B.Left + X, B.Top + Y);
  }

  TForm* Form = nullptr;
  TMouseSkin* Skin = nullptr;
};

TEST_F(CaptionMouse, CaptionDragSnapsToTheWorkAreaEdgeOnlyWithinTheThreshold) {
  // Pressed at (200, 12) of the window, dragged so that the left edge comes
  // to 15: it lands at 0.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(200, 12), "mousedown 1", At(300, 212), At(215, 212), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(0, 200, 400, 500));
  // From there to a left edge of 20: it stays at 20.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(200, 12), "mousedown 1", At(300, 212), At(220, 212), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(20, 200, 420, 500));
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
}

TEST_F(CaptionMouse, WithoutMagneticEdgesTheWindowFollowsTheMouse) {
  Skin->SetMagnetic(false);
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(200, 12), "mousedown 1", At(300, 212), At(215, 212), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(15, 200, 415, 500));
}

TEST_F(CaptionMouse, LeftBorderStopsAtTheMinimumWidthWithTheRightEdgeFixed) {
  // From the left border 300 pixels to the right: 100 pixels would be left,
  // the minimum is 150.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(1, 150), "mousedown 1", At(301, 350), At(501, 350), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(450, 200, 600, 500));
  // Back to the left, the edge follows the mouse again.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(1, 150), "mousedown 1", At(400, 350), At(351, 350), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(350, 200, 600, 500));
}

TEST_F(CaptionMouse, BottomRightCornerResizesByTheMovesSinceTheLastOne) {
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(398, 298), "mousedown 1", At(620, 510), At(650, 530), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(200, 200, 652, 532));
}

TEST_F(CaptionMouse, PressingCloseAndSlidingOffLeavesTheWindowOpen) {
  int Closes = 0;
  Form->SetOnClose([&](TObject*, TCloseAction&) { ++Closes; });
  // The close button is (378, 6)-(394, 20) on a 400 pixels wide window.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(386, 13), "mousedown 1"})));
  EXPECT_EQ(Skin->PressedZone(), TQvHitZone::qhzClose);
  EXPECT_EQ(Skin->HotZone(), TQvHitZone::qhzClose);
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(386, 150)})));
  // Off the button it is drawn released: the zone under the mouse differs.
  EXPECT_EQ(Skin->PressedZone(), TQvHitZone::qhzClose);
  EXPECT_EQ(Skin->HotZone(), TQvHitZone::qhzClient);
  ASSERT_TRUE(RunOnHost(Steps({"mouseup 1"})));
  EXPECT_EQ(Closes, 0);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  EXPECT_FALSE(Skin->LeftHeld());
  EXPECT_EQ(Skin->PressedZone(), TQvHitZone::qhzClient);
  EXPECT_EQ(Bounds(), Normal);
  // Released on the button it closes: OnClose is asked, chooses nothing,
  // and the form's own close asks it again and hides the form.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(386, 13), "click 1"})));
  EXPECT_EQ(Closes, 2);
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
}

TEST_F(CaptionMouse, AClickOnMaximizeFillsTheWorkAreaWithTheBordersOutside) {
  // Maximize is (360, 6)-(376, 20).
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(368, 13), "click 1"})));
  RECT Work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Bounds(), Rect(Work.left - 4, Work.top - 4, Work.right + 4, Work.bottom + 4));
  // A maximized window does not move by its caption.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(400, 12), "mousedown 1", OnWindow(500, 200), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(Work.left - 4, Work.top - 4, Work.right + 4, Work.bottom + 4));
}

TEST_F(CaptionMouse, ACaptionDoubleClickMaximizesAndRestores) {
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(200, 12), "click --repeat 2 --delay 80 1"})));
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(300, 12), "click --repeat 2 --delay 80 1"})));
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(CaptionMouse, WithoutAMaximizeButtonADoubleClickDoesNothing) {
  Skin->SetBorderIcons(TQvBorderIcons{TQvBorderIcon::qbiClose, TQvBorderIcon::qbiSystemMenu});
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(200, 12), "click --repeat 2 --delay 80 1"})));
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(CaptionMouse, ARolledUpWindowCanBeDraggedButNotResized) {
  // Roll-up is (326, 6)-(342, 20).
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(334, 13), "click 1"})));
  ASSERT_EQ(Skin->GetWindowState(), qwsRollup);
  EXPECT_EQ(Bounds(), Rect(200, 200, 600, 227));
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(200, 12), "mousedown 1", OnWindow(250, 112), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(250, 300, 650, 327));
  // The corner of a rolled-up window is no border: nothing there resizes.
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(398, 25), "mousedown 1", OnWindow(450, 60), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(250, 300, 650, 327));
}

// Under this runtime a press on a caption does not activate the window by
// itself: the default answer to WM_MOUSEACTIVATE leaves that to the default
// handling of the press, which the frame consumes. Wherever the frame is
// pressed, the window must come to the front with its active caption, and
// later clicks on its client area must go on activating it.
TEST_F(CaptionMouse, APressAnywhereOnTheFrameOfAnInactiveWindowActivatesIt) {
  TOtherThreadWindow Other(RECT{700, 200, 1000, 500});
  const TRect Band = Skin->GetCaptionBand();
  const TRect Close = Skin->GetButtonRect(TQvBorderIcon::qbiClose);
  const TRect Icon = Skin->GetButtonRect(TQvBorderIcon::qbiSystemMenu);
  auto Middle = [](const TRect& R) { return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); };
  struct TCase {
    const char* Where;
    TPoint Press;
    TPoint Release;  // buttons are left before the release, so nothing runs
  } Cases[] = {
      {"caption", Point(200, 12), Point(200, 12)},
      {"left border", Point(1, 150), Point(1, 150)},
      {"bottom-right corner", Point(398, 298), Point(398, 298)},
      {"close button", Middle(Close), Point(200, 150)},
      {"system-menu icon", Middle(Icon), Point(200, 150)},
      {"client area", Point(200, 150), Point(200, 150)},
  };
  auto CaptionShows = [&](COLORREF Colour) {
    const TRect B = Bounds();
    return PumpUntil([&] { return ScreenPixel(B.Left + Band.Left, B.Top + Band.Bottom - 1) == Colour; });
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Where);
    ASSERT_TRUE(RunOnHost(Steps({At(850, 350), "click 1"})));
    ASSERT_EQ(GetForegroundWindow(), Other.Handle());
    ASSERT_FALSE(Skin->FormActive());
    EXPECT_TRUE(CaptionShows(GetSysColor(COLOR_INACTIVECAPTION)));
    ASSERT_TRUE(RunOnHost(Steps({OnWindow(C.Press.X, C.Press.Y), "mousedown 1"})));
    EXPECT_EQ(GetForegroundWindow(), Form->Handle());
    EXPECT_EQ(GetActiveWindow(), Form->Handle());
    EXPECT_TRUE(Skin->FormActive());
    EXPECT_TRUE(CaptionShows(GetSysColor(COLOR_ACTIVECAPTION)));
    ASSERT_TRUE(RunOnHost(Steps({OnWindow(C.Release.X, C.Release.Y), "mouseup 1"})));
    EXPECT_EQ(Bounds(), Normal);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  }
}

// The same for the children of an MDI frame: a press on an inactive child's
// frame makes it the active child, and brings the frame to the front when
// another program's window was there.
TEST(CaptionMouseMDI, APressOnAnInactiveChildsFrameActivatesChildAndFrame) {
  TOwned<TForm> Main(TCustomForm::CreateNew<TForm>(nullptr));
  Main->SetFormStyle(fsMDIForm);
  Main->SetCaption("Caption Mouse MDI Test");
  Main->SetBoundsRect(Rect(100, 100, 650, 550));
  Main->Show();
  auto MakeChild = [&](const char* Caption, TRect Bounds) {
    auto* Child = TCustomForm::CreateNew<TForm>(Main.get());
    Child->SetFormStyle(fsMDIChild);
    Child->SetCaption(Caption);
    Child->SetBoundsRect(Bounds);
    auto* ChildSkin = New<TMouseSkin>(Child);
    ChildSkin->SetActive(true);
    ChildSkin->Loaded();
    Child->Show();
    return std::pair(Child, ChildSkin);
  };
  auto [A, SkinA] = MakeChild("A", Rect(10, 10, 250, 200));
  auto [B, SkinB] = MakeChild("B", Rect(270, 10, 510, 200));
  ASSERT_TRUE(RunOnHost(std::string("timeout 30 xdotool search --sync --onlyvisible --name 'Caption Mouse MDI Test'")));
  TOtherThreadWindow Other(RECT{700, 200, 1000, 500});
  ASSERT_TRUE(RunOnHost(Steps({At(850, 350), "click 1"})));
  ASSERT_EQ(GetForegroundWindow(), Other.Handle());
  ASSERT_EQ(Main->ActiveMDIChild(), B);
  // A's caption, on the screen.
  POINT Origin{A->Left(), A->Top()};
  ClientToScreen(Main->ClientHandle(), &Origin);
  ASSERT_TRUE(RunOnHost(Steps({At(Origin.x + 100, Origin.y + 10), "mousedown 1"})));
  EXPECT_EQ(GetForegroundWindow(), Main->Handle());
  EXPECT_EQ(Main->ActiveMDIChild(), A);
  EXPECT_TRUE(SkinA->FormActive());
  EXPECT_FALSE(SkinB->FormActive());
  ASSERT_TRUE(RunOnHost(Steps({"mouseup 1"})));
  EXPECT_EQ(A->BoundsRect(), Rect(10, 10, 250, 200));
}

// Whoever takes the mouse away ends what the frame was doing with it: a
// message box, a menu or another window grabbing the capture mid-drag. The
// drag stops, a pressed button is released without its action, and moves
// that still arrive with the button held change nothing until the next press.
TEST_F(CaptionMouse, LosingTheCaptureEndsADragOrAPress) {
  screen_test::TBackdrop Grabber(RGB(0, 0, 200), RECT{900, 700, 1000, 800});
  HWND GrabberWnd = Grabber.Handle();
  int Closes = 0;
  Form->SetOnClose([&](TObject*, TCloseAction&) { ++Closes; });
  struct TCase {
    const char* How;
    std::function<void()> TakeAway;
  };
  const TCase Cases[] = {
      {"another window takes the capture",
       [&] {
         SetCapture(GrabberWnd);
         ReleaseCapture();
       }},
      {"the mode is cancelled", [&] { SendMessageA(Form->Handle(), WM_CANCELMODE, 0, 0); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.How);
    Form->SetBoundsRect(Normal);
    // A caption drag, 30 pixels along when the capture goes.
    ASSERT_TRUE(RunOnHost(Steps({OnWindow(200, 12), "mousedown 1", At(430, 212)})));
    ASSERT_EQ(Bounds(), Rect(230, 200, 630, 500));
    ASSERT_TRUE(Skin->LeftHeld());
    C.TakeAway();
    EXPECT_FALSE(Skin->LeftHeld());
    EXPECT_NE(GetCapture(), Form->Handle());
    ASSERT_TRUE(RunOnHost(Steps({At(480, 262), At(500, 212), "mouseup 1"})));
    EXPECT_EQ(Bounds(), Rect(230, 200, 630, 500));
    // A press on close, released on close after the capture went.
    ASSERT_TRUE(RunOnHost(Steps({OnWindow(386, 13), "mousedown 1"})));
    ASSERT_EQ(Skin->PressedZone(), TQvHitZone::qhzClose);
    C.TakeAway();
    EXPECT_EQ(Skin->PressedZone(), TQvHitZone::qhzClient);
    EXPECT_EQ(Skin->HotZone(), TQvHitZone::qhzClient);
    ASSERT_TRUE(RunOnHost(Steps({OnWindow(387, 14), "mouseup 1"})));
    EXPECT_EQ(Closes, 0);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  }
  // The next press works as ever.
  ASSERT_TRUE(
      RunOnHost(Steps({OnWindow(200, 12), "mousedown 1", At(Bounds().Left + 250, Bounds().Top + 12), "mouseup 1"})));
  EXPECT_EQ(Bounds(), Rect(280, 200, 680, 500));
}

TEST_F(CaptionMouse, ARightClickOnTheFrameDoesNothing) {
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(386, 13), "click 3", OnWindow(200, 12), "click 3"})));
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_EQ(Bounds(), Normal);
}

TEST_F(CaptionMouse, ADoubleClickOnTheTrayIconBringsTheWindowBack) {
  // Tray is (310, 6)-(326, 20).
  ASSERT_TRUE(RunOnHost(Steps({OnWindow(318, 13), "click 1"})));
  ASSERT_EQ(Skin->GetWindowState(), qwsTray);
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
  // The runtime shows its icons in a captioned window of its own at the top
  // left of the screen; ours is the only icon, first below the caption.
  ASSERT_TRUE(
      RunOnHost("timeout 30 xdotool search --sync --onlyvisible --name 'Wine System Tray' mousemove "
                "--window %1 12 30 sleep 0.2 click --repeat 2 --delay 80 1; sleep 0.3"));
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(Bounds(), Normal);
}

}  // namespace
