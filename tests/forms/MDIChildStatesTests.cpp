// A skinned MDI child inside a skinned MDI frame, maximized, minimized and
// restored: the bounds it takes in the MDI client window, the frame it no
// longer has while maximized, the frame's merged caption and menu-bar
// buttons, the WM_SIZE that gives the child form its normal state back, and
// a maximized child following the frame's size.
#include <gtest/gtest.h>

#include <windows.h>

#include "classlib/Application.h"
#include "classlib/Color.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "tests/forms/MDIButtonBarRecorder.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"

namespace {

using namespace screen_test;
using namespace skinned_window;
using enum TQvWindowState;

// Counts the WM_SIZE (SIZE_RESTORED, 0) that the skin posts to its form; the
// system's own WM_SIZE carries the client size.
class TChildSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  int RestoredPosts = 0;

 protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_SIZE && Message.WParam == SIZE_RESTORED && Message.LParam == 0) ++RestoredPosts;
    TQvCustomForm::Dispatch(Message);
  }
};

const char* const FrameTitle = "MDI Frame";
const TRect ChildNormal = Rect(20, 30, 320, 230);
const TColor ChildColor = RGBColor(240, 200, 40);

class MDIChildStates : public ::testing::Test {
 protected:
  void SetUp() override {
    Frame = TCustomForm::CreateNew<TForm>(Application);
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetCaption(FrameTitle);
    Frame->SetBoundsRect(Rect(100, 80, 700, 560));
    Bar = New<TButtonBarRecorder>(Frame);
    FrameSkin = AttachSkin<TQvCustomForm>(Frame, [&](TQvCustomForm* S) { S->SetMenuBar(Bar); });
    Frame->Show();
    SetForegroundWindow(Frame->Handle());
    ASSERT_NE(Frame->ClientHandle(), nullptr);

    Child = TCustomForm::CreateNew<TForm>(Frame);
    Child->SetFormStyle(fsMDIChild);
    Child->SetCaption("Child Window 1");
    Child->SetColor(ChildColor);
    Child->SetBoundsRect(ChildNormal);
    ChildSkin = AttachSkin<TChildSkin>(Child);
    Child->Show();
    ASSERT_TRUE(WaitUntilMapped(FrameTitle));
    Application->ProcessMessages();
    ASSERT_EQ(BoundsInParent(Child->Handle()), ChildNormal);
  }
  void TearDown() override {
    TObject::Free(Frame);
    Application->ProcessMessages();
  }

  TRect ClientWindowRect() const {
    RECT R{};
    GetClientRect(Frame->ClientHandle(), &R);
    return Rect(R.left, R.top, R.right, R.bottom);
  }
  // The child's client rectangle within its window.
  TRect ChildClientInWindow() const {
    RECT Window{}, Client{};
    GetWindowRect(Child->Handle(), &Window);
    GetClientRect(Child->Handle(), &Client);
    POINT Origin{0, 0};
    ClientToScreen(Child->Handle(), &Origin);
    return Bounds(Origin.x - Window.left, Origin.y - Window.top, Client.right, Client.bottom);
  }
  // Pixels of the client window on the screen that do not show the child's
  // colour.
  int OtherThanChildColour() const {
    POINT Origin{0, 0};
    ClientToScreen(Frame->ClientHandle(), &Origin);
    const TRect Client = ClientWindowRect();
    int Count = 0;
    for (COLORREF Pixel : ScreenPixels(Bounds(Origin.x, Origin.y, Client.Right, Client.Bottom)))
      Count += Pixel != ColorToRGB(ChildColor);
    return Count;
  }
  // A window-relative point of the child on the screen.
  COLORREF ChildPixel(int32_t X, int32_t Y) const {
    const TRect B = WindowBounds(Child->Handle());
    return ScreenPixel(B.Left + X, B.Top + Y);
  }
  bool PostsReach(int Count) {
    PumpUntil([&] { return ChildSkin->RestoredPosts >= Count; });
    Application->ProcessMessages();
    return ChildSkin->RestoredPosts == Count;
  }

  TForm* Frame = nullptr;
  TButtonBarRecorder* Bar = nullptr;
  TQvCustomForm* FrameSkin = nullptr;
  TForm* Child = nullptr;
  TChildSkin* ChildSkin = nullptr;
};

TEST_F(MDIChildStates, AMaximizedChildFillsTheClientWindowWithoutAFrameUntilRestored) {
  const TRect Client = ClientWindowRect();
  const TRect NormalClient = ChildClientInWindow();
  ASSERT_EQ(NormalClient, ChildSkin->GetClientArea());
  ChildSkin->Maximize();
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsMaximized);
  // One pixel more than the client window each way.
  EXPECT_EQ(BoundsInParent(Child->Handle()), Rect(0, 0, Client.Right + 1, Client.Bottom + 1));
  // All of it is client area: every pixel of it that the client window
  // shows has the child's colour, nothing is left of the frame.
  EXPECT_EQ(ChildClientInWindow(), Rect(0, 0, Client.Right + 1, Client.Bottom + 1));
  PumpUntil([&] { return OtherThanChildColour() == 0; });
  EXPECT_EQ(OtherThanChildColour(), 0);
  // The frame carries the child: caption merged, buttons on its bar.
  EXPECT_EQ(Frame->Caption(), "MDI Frame - [Child Window 1]");
  EXPECT_EQ(Bar->Serving, ChildSkin);
  EXPECT_TRUE(FrameSkin->IsMDIChildMaximized());
  EXPECT_EQ(FrameSkin->GetWindowState(), qwsNormal);
  EXPECT_TRUE(PostsReach(0));

  ChildSkin->Restore();
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsNormal);
  EXPECT_EQ(BoundsInParent(Child->Handle()), ChildNormal);
  EXPECT_EQ(ChildClientInWindow(), NormalClient);
  // Its caption is back on the screen.
  const TRect Band = ChildSkin->GetCaptionBand();
  EXPECT_TRUE(PumpUntil([&] {
    const COLORREF Caption = GetSysColor(ChildSkin->FormActive() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    return ChildPixel(Band.Left, Band.Bottom - 1) == Caption;
  }));
  EXPECT_EQ(Frame->Caption(), FrameTitle);
  EXPECT_EQ(Bar->Serving, nullptr);
  EXPECT_FALSE(FrameSkin->IsMDIChildMaximized());
  EXPECT_TRUE(PostsReach(1));
  EXPECT_EQ(Child->WindowState(), wsNormal);
}

TEST_F(MDIChildStates, AMinimizedChildIsABarAtTheBottomLeftOfTheClientWindow) {
  const TRect Client = ClientWindowRect();
  // The caption band and the borders above and below it.
  const int32_t BarHeight = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const TRect MinimizedBar = Rect(0, Client.Bottom - BarHeight, GetSystemMetrics(SM_CXMINIMIZED), Client.Bottom);
  ChildSkin->Minimize();
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsMinimized);
  EXPECT_EQ(BoundsInParent(Child->Handle()), MinimizedBar);
  EXPECT_TRUE(PostsReach(1));
  ChildSkin->Restore();
  EXPECT_EQ(BoundsInParent(Child->Handle()), ChildNormal);

  // Minimized from maximized it gives up the frame's caption and bar, and
  // comes back maximized; a second restore brings the normal bounds back.
  ChildSkin->Maximize();
  ASSERT_EQ(Bar->Serving, ChildSkin);
  const int HidesBefore = Bar->Hides;
  ChildSkin->Minimize();
  EXPECT_EQ(BoundsInParent(Child->Handle()), MinimizedBar);
  EXPECT_EQ(Frame->Caption(), FrameTitle);
  EXPECT_EQ(Bar->Serving, nullptr);
  EXPECT_GT(Bar->Hides, HidesBefore);
  EXPECT_FALSE(FrameSkin->IsMDIChildMaximized());
  EXPECT_TRUE(PostsReach(2));
  ChildSkin->Restore();
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(BoundsInParent(Child->Handle()), Rect(0, 0, Client.Right + 1, Client.Bottom + 1));
  EXPECT_EQ(Frame->Caption(), "MDI Frame - [Child Window 1]");
  ChildSkin->Restore();
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsNormal);
  EXPECT_EQ(BoundsInParent(Child->Handle()), ChildNormal);
  EXPECT_EQ(Frame->Caption(), FrameTitle);
  EXPECT_TRUE(PostsReach(3));
}

struct TLeaveCase {
  const char* Name;
  void (TQvCustomForm::*Before)();  // run before maximizing, or null
  void (TQvCustomForm::*Leave)();
  TQvWindowState After;
};

// Every way out of the maximized state gives the frame its own caption back
// and takes the child's buttons off the bar.
TEST_F(MDIChildStates, EveryWayOutOfTheMaximizedStateUnmergesTheCaptionAndHidesTheButtons) {
  const TLeaveCase Cases[] = {
      {"restore", nullptr, &TQvCustomForm::Restore, qwsNormal},
      {"minimize", nullptr, &TQvCustomForm::Minimize, qwsMinimized},
      {"roll up", nullptr, &TQvCustomForm::Rollup, qwsRollup},
      {"to the tray", nullptr, &TQvCustomForm::MinimizeToTray, qwsTray},
      {"restore to the roll-up it was maximized from", &TQvCustomForm::Rollup, &TQvCustomForm::Restore, qwsRollup},
  };
  for (const TLeaveCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.Before) (ChildSkin->*Case.Before)();
    ChildSkin->Maximize();
    ASSERT_EQ(ChildSkin->GetWindowState(), qwsMaximized);
    ASSERT_EQ(Frame->Caption(), "MDI Frame - [Child Window 1]");
    ASSERT_EQ(Bar->Serving, ChildSkin);
    (ChildSkin->*Case.Leave)();
    EXPECT_EQ(ChildSkin->GetWindowState(), Case.After);
    EXPECT_EQ(Frame->Caption(), FrameTitle);
    EXPECT_EQ(Bar->Serving, nullptr);
    EXPECT_FALSE(FrameSkin->IsMDIChildMaximized());
    // The child form's own state is normal again too.
    Application->ProcessMessages();
    EXPECT_EQ(Child->WindowState(), wsNormal);
    // Back to the normal bounds for the next case (a roll-up or the tray
    // remembers the maximized state and goes back to it first).
    for (int I = 0; I < 3 && ChildSkin->GetWindowState() != qwsNormal; ++I) ChildSkin->Restore();
    ASSERT_EQ(ChildSkin->GetWindowState(), qwsNormal);
    ASSERT_TRUE(IsWindowVisible(Child->Handle()));
    ASSERT_EQ(BoundsInParent(Child->Handle()), ChildNormal);
    ASSERT_EQ(Frame->Caption(), FrameTitle);
  }
}

TEST_F(MDIChildStates, AMaximizedChildFollowsTheFrameSize) {
  ChildSkin->Maximize();
  Frame->SetBoundsRect(Rect(100, 80, 800, 640));
  Application->ProcessMessages();
  const TRect Client = ClientWindowRect();
  ASSERT_GT(Client.Right, 600);
  // Exactly the client window now, without the extra pixel.
  EXPECT_EQ(BoundsInParent(Child->Handle()), Client);
  EXPECT_EQ(ChildSkin->GetWindowState(), qwsMaximized);
}

}  // namespace
