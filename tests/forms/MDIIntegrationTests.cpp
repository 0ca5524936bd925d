// Glaze-skinned MDI children inside a Glaze-skinned MDI frame working
// together as a standard MDI application does: the maximized child's caption
// merged into the frame's caption on the screen, activation passing the
// maximized state on to the child that becomes active, the frame's menu bar
// serving the active maximized child, the active maximized child keeping the
// client window filled while the user resizes the frame, and the cases that
// take no part (a frame caption with a bracket, a child that the application
// owns).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "render/QvGlazeForms.h"
#include "tests/forms/MDIButtonBarRecorder.h"
#include "tests/forms/ScreenTestSupport.h"
#include "tests/forms/SkinnedWindow.h"

namespace {

using namespace screen_test;
using namespace skinned_window;
using enum TQvWindowState;

const char* const FrameTitle = "MDI Form";

TRect ClientRectOf(HWND Wnd) {
  RECT R{};
  GetClientRect(Wnd, &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

class MDIIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    Frame = TCustomForm::CreateNew<TForm>(Application);
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetCaption(FrameTitle);
    Frame->SetBoundsRect(Rect(100, 80, 700, 560));
    Bar = New<TButtonBarRecorder>(Frame);
    FrameSkin = AttachSkin<TQvGlazeForm>(Frame, [&](TQvGlazeForm* S) { S->SetMenuBar(Bar); });
    Frame->Show();
    SetForegroundWindow(Frame->Handle());
    ASSERT_NE(Frame->ClientHandle(), nullptr);
    ASSERT_TRUE(WaitUntilMapped(FrameTitle));
  }
  void TearDown() override {
    if (PointerHeld) Xdotool("mouseup 1");
    TObject::Free(Frame);
    Application->ProcessMessages();
  }

  // The next child as "New Child" numbers it, at its own place.
  TQvGlazeForm* NewChild() {
    const int Number = static_cast<int>(Children.size()) + 1;
    TForm* Child = TCustomForm::CreateNew<TForm>(Frame);
    Child->SetFormStyle(fsMDIChild);
    Child->SetCaption("Child Window " + std::to_string(Number));
    Child->SetBoundsRect(Bounds(20 * Number, 20 * Number, 300, 200));
    auto* Skin = AttachSkin<TQvGlazeForm>(Child);
    Child->Show();
    Application->ProcessMessages();
    Children.push_back(Child);
    Skins.push_back(Skin);
    return Skin;
  }
  // Frees the last child made, as closing it does, and lets what that posts
  // run.
  void FreeLastChild() {
    TObject::Free(Children.back());
    Children.pop_back();
    Skins.pop_back();
    for (int I = 0; I < 5; ++I) Application->ProcessMessages();
  }
  // Makes Child the active one as the Window menu or Ctrl+F6 would, and lets
  // what that posts run.
  void Activate(TForm* Child) {
    SendMessageA(Frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Child->Handle()), 0);
    for (int I = 0; I < 5; ++I) Application->ProcessMessages();
  }
  TRect MaximizedBounds() {
    const TRect Client = ClientRectOf(Frame->ClientHandle());
    return Rect(0, 0, Client.Right + 1, Client.Bottom + 1);
  }
  // The frame's title as the screen shows it: the caption band right of the
  // icon, up to where the buttons begin.
  std::vector<COLORREF> TitleOnScreen() {
    const TRect B = WindowBounds(Frame->Handle());
    const TRect Band = FrameSkin->GetCaptionBand();
    return ScreenPixels(Rect(B.Left + Band.Left + (Band.Bottom - Band.Top), B.Top + Band.Top,
                             B.Left + FrameSkin->GetButtonRect(TQvBorderIcon::qbiTray).Left, B.Top + Band.Bottom));
  }

  TForm* Frame = nullptr;
  TButtonBarRecorder* Bar = nullptr;
  TQvGlazeForm* FrameSkin = nullptr;
  std::vector<TForm*> Children;
  std::vector<TQvGlazeForm*> Skins;
  bool PointerHeld = false;
};

TEST_F(MDIIntegration, TheMaximizedChildsCaptionIsMergedIntoTheFramesOnTheScreen) {
  TQvGlazeForm* A = NewChild();
  NewChild();
  Activate(Children[0]);
  FrameSkin->RedrawFrame();
  // What the screen shows once it has settled.
  auto Settled = [&] {
    std::vector<COLORREF> Title;
    PumpUntil([&] {
      Title = TitleOnScreen();
      return Title == TitleOnScreen();
    });
    return Title;
  };
  const std::vector<COLORREF> Plain = Settled();
  A->Maximize();
  EXPECT_EQ(Frame->Caption(), "MDI Form - [Child Window 1]");
  EXPECT_EQ(Bar->Serving, A);
  EXPECT_TRUE(PumpUntil([&] { return TitleOnScreen() != Plain; }));
  const std::vector<COLORREF> First = Settled();
  Activate(Children[1]);
  EXPECT_EQ(Frame->Caption(), "MDI Form - [Child Window 2]");
  EXPECT_TRUE(PumpUntil([&] { return TitleOnScreen() != First && TitleOnScreen() != Plain; }));
  // Both are maximized now: going back to the first changes the frame's
  // caption to one of the same length, which the frame repaints only
  // because the merge asks it to.
  Activate(Children[0]);
  EXPECT_EQ(Frame->Caption(), "MDI Form - [Child Window 1]");
  EXPECT_TRUE(PumpUntil([&] { return TitleOnScreen() == First; }));
  A->Restore();
  EXPECT_EQ(Frame->Caption(), FrameTitle);
  EXPECT_EQ(Bar->Serving, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return TitleOnScreen() == Plain; }));
}

TEST_F(MDIIntegration, ActivatingAnotherChildWhileOneIsMaximizedMaximizesIt) {
  TQvGlazeForm* A = NewChild();
  TQvGlazeForm* B = NewChild();
  // Without a maximized child activation changes nothing.
  Activate(Children[0]);
  EXPECT_EQ(A->GetWindowState(), qwsNormal);
  EXPECT_EQ(B->GetWindowState(), qwsNormal);
  EXPECT_EQ(Frame->Caption(), FrameTitle);

  A->Maximize();
  ASSERT_EQ(Frame->Caption(), "MDI Form - [Child Window 1]");
  Activate(Children[1]);
  EXPECT_EQ(Frame->ActiveMDIChild(), Children[1]);
  EXPECT_EQ(B->GetWindowState(), qwsMaximized);
  EXPECT_EQ(BoundsInParent(Children[1]->Handle()), MaximizedBounds());
  EXPECT_EQ(Frame->Caption(), "MDI Form - [Child Window 2]");
  EXPECT_EQ(Bar->Serving, B);
  // The child that lost activation keeps its own state.
  EXPECT_EQ(A->GetWindowState(), qwsMaximized);

  // Restoring the active one restores every maximized child and unmerges.
  B->Restore();
  EXPECT_EQ(A->GetWindowState(), qwsNormal);
  EXPECT_EQ(B->GetWindowState(), qwsNormal);
  EXPECT_EQ(BoundsInParent(Children[0]->Handle()), Bounds(20, 20, 300, 200));
  EXPECT_EQ(BoundsInParent(Children[1]->Handle()), Bounds(40, 40, 300, 200));
  EXPECT_EQ(Frame->Caption(), FrameTitle);
  EXPECT_EQ(Bar->Serving, nullptr);
  // And activation is quiet again.
  Activate(Children[0]);
  EXPECT_EQ(A->GetWindowState(), qwsNormal);
}

TEST_F(MDIIntegration, TheMenuBarServesTheActiveMaximizedChild) {
  TQvGlazeForm* A = NewChild();
  TQvGlazeForm* B = NewChild();
  Activate(Children[0]);
  A->Maximize();
  Activate(Children[1]);
  ASSERT_EQ(B->GetWindowState(), qwsMaximized);
  ASSERT_EQ(Bar->Serving, B);
  // Both are maximized now. The bar and the caption follow the child that
  // becomes active; the one losing activation does not take the bar back.
  struct TStep {
    int Activate;
    TQvGlazeForm* Serving;
    const char* Caption;
  };
  const TStep Steps[] = {{0, A, "MDI Form - [Child Window 1]"},
                         {1, B, "MDI Form - [Child Window 2]"},
                         {0, A, "MDI Form - [Child Window 1]"}};
  for (const TStep& Step : Steps) {
    SCOPED_TRACE(Step.Caption);
    Activate(Children[Step.Activate]);
    EXPECT_EQ(Frame->ActiveMDIChild(), Children[Step.Activate]);
    EXPECT_EQ(Bar->Serving, Step.Serving);
    EXPECT_EQ(Frame->Caption(), Step.Caption);
    EXPECT_EQ(A->GetWindowState(), qwsMaximized);
    EXPECT_EQ(B->GetWindowState(), qwsMaximized);
  }
}

TEST_F(MDIIntegration, RenamingTheActiveMaximizedChildMergesItsNewCaptionAtOnce) {
  TQvGlazeForm* A = NewChild();
  NewChild();
  Activate(Children[0]);
  A->Maximize();
  Activate(Children[1]);
  ASSERT_EQ(Skins[1]->GetWindowState(), qwsMaximized);
  ASSERT_EQ(Frame->Caption(), "MDI Form - [Child Window 2]");
  struct TCase {
    int Child;
    const char* Caption;
    const char* Merged;  // the frame's caption right after, before anything reads the child's text
  };
  const TCase Cases[] = {
      {1, "Report", "MDI Form - [Report]"},
      {1, "Quarterly Report", "MDI Form - [Quarterly Report]"},
      // The maximized child behind the active one is not the one shown.
      {0, "Notes", "MDI Form - [Quarterly Report]"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    Children[Case.Child]->SetCaption(Case.Caption);
    EXPECT_EQ(Frame->Caption(), Case.Merged);
    // Reading the renamed child's text, as the system and assistive tools
    // do, does not bring a child that is not shown into the frame's caption.
    char Text[64] = {};
    GetWindowTextA(Children[Case.Child]->Handle(), Text, sizeof(Text));
    EXPECT_EQ(Frame->Caption(), Case.Merged);
  }
}

TEST_F(MDIIntegration, ResizingTheFrameByHandKeepsTheActiveMaximizedChildFillingTheClientWindow) {
  TQvGlazeForm* A = NewChild();
  NewChild();
  Activate(Children[0]);
  A->Maximize();
  Activate(Children[1]);
  ASSERT_EQ(Skins[1]->GetWindowState(), qwsMaximized);
  const TRect Before = WindowBounds(Frame->Handle());
  const TRect InactiveBefore = BoundsInParent(Children[0]->Handle());
  // Drag the frame's bottom-right corner 60 pixels right and 40 down.
  const int32_t X = Before.Right - 2, Y = Before.Bottom - 2;
  ASSERT_TRUE(RunOnHost(Steps({At(X, Y), "mousedown 1", At(X + 30, Y + 20), At(X + 60, Y + 40), "mouseup 1"})));
  PumpUntil([&] { return WindowBounds(Frame->Handle()).Right == Before.Right + 60; });
  const TRect After = WindowBounds(Frame->Handle());
  ASSERT_EQ(After, Rect(Before.Left, Before.Top, Before.Right + 60, Before.Bottom + 40));
  // Exactly the client window, without the extra pixel of a maximize.
  const TRect Client = ClientRectOf(Frame->ClientHandle());
  EXPECT_EQ(Client.Right, ClientRectOf(Frame->Handle()).Right);
  EXPECT_EQ(BoundsInParent(Children[1]->Handle()), Client);
  EXPECT_EQ(Skins[1]->GetWindowState(), qwsMaximized);
  // The inactive maximized child is left as it was.
  EXPECT_EQ(BoundsInParent(Children[0]->Handle()), InactiveBefore);
}

TEST_F(MDIIntegration, ABracketInTheFramesOwnCaptionIsTakenForAMergedPart) {
  struct TCase {
    const char* Caption;
    const char* Merged;
    const char* Restored;
  };
  // Everything from three characters before the first bracket goes; a
  // bracket among the first three characters cannot be a merged part and
  // stays, with what was merged after it.
  const TCase Cases[] = {
      {"MDI Form", "MDI Form - [Child Window 1]", "MDI Form"},
      {"Tools [beta]", "Too - [Child Window 1]", "Too"},
      {"[A] Frame", "[A] Frame - [Child Window 1]", "[A] Frame - [Child Window 1]"},
      // The first bracket just far enough in: the whole caption goes.
      {"Abc[1]", " - [Child Window 1]", ""},
      // One character short of it: nothing goes.
      {"Ab[1]", "Ab[1] - [Child Window 1]", "Ab[1] - [Child Window 1]"},
  };
  TQvGlazeForm* Child = NewChild();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    Frame->SetCaption(Case.Caption);
    Child->Maximize();
    EXPECT_EQ(Frame->Caption(), Case.Merged);
    Child->Restore();
    EXPECT_EQ(Frame->Caption(), Case.Restored);
  }
}

TEST_F(MDIIntegration, TheMaximizedAnswerFollowsTheSwitchesBetweenMaximizedChildren) {
  TQvGlazeForm* A = NewChild();
  TQvGlazeForm* B = NewChild();
  TQvGlazeForm* C = NewChild();
  auto Answers = [&] {
    return std::vector<bool>{FrameSkin->IsMDIChildMaximized(), A->IsMDIChildMaximized(), B->IsMDIChildMaximized(),
                             C->IsMDIChildMaximized()};
  };
  const std::vector<bool> None(4, false), All(4, true);
  EXPECT_EQ(Answers(), None);
  A->Maximize();
  EXPECT_EQ(Answers(), All);
  // Each activation hands the maximized state on; the list of children the
  // answer is taken from follows every switch.
  Activate(Children[1]);
  Activate(Children[2]);
  Activate(Children[0]);
  for (TQvGlazeForm* Skin : {A, B, C}) EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Answers(), All);
  EXPECT_EQ(Frame->Caption(), "MDI Form - [Child Window 1]");
  // Restoring the active one restores them all: no child is maximized.
  A->Restore();
  EXPECT_EQ(Answers(), None);
  EXPECT_EQ(Frame->Caption(), FrameTitle);

  // The only maximized child freed while active: the child activated in
  // its place takes the state over; restored, nothing of the freed one
  // remains in the answer.
  Activate(Children[2]);
  C->Maximize();
  ASSERT_EQ(Frame->Caption(), "MDI Form - [Child Window 3]");
  FreeLastChild();
  EXPECT_EQ(Frame->MDIChildCount(), 2);
  TCustomForm* Active = Frame->ActiveMDIChild();
  ASSERT_TRUE(Active == Children[0] || Active == Children[1]);
  TQvGlazeForm* ActiveSkin = Active == Children[0] ? A : B;
  EXPECT_EQ(ActiveSkin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Frame->Caption(), "MDI Form - [" + Active->Caption() + "]");
  ActiveSkin->Restore();
  EXPECT_FALSE(FrameSkin->IsMDIChildMaximized());
  EXPECT_FALSE(A->IsMDIChildMaximized());
  EXPECT_FALSE(B->IsMDIChildMaximized());
  EXPECT_EQ(Frame->Caption(), FrameTitle);
}

TEST_F(MDIIntegration, FreeingTheActiveMaximizedChildShowsTheOtherMaximizedOne) {
  TQvGlazeForm* A = NewChild();
  NewChild();
  TQvGlazeForm* C = NewChild();
  Activate(Children[0]);
  A->Maximize();
  Activate(Children[2]);
  ASSERT_EQ(C->GetWindowState(), qwsMaximized);
  ASSERT_EQ(Frame->Caption(), "MDI Form - [Child Window 3]");
  // Freed while active.
  FreeLastChild();
  EXPECT_EQ(Frame->MDIChildCount(), 2);
  EXPECT_TRUE(FrameSkin->IsMDIChildMaximized());
  EXPECT_TRUE(A->IsMDIChildMaximized());
  EXPECT_EQ(A->GetWindowState(), qwsMaximized);
  // Whichever child the client window activated is maximized now, shows
  // its caption in the frame's, and the bar serves it.
  TCustomForm* Active = Frame->ActiveMDIChild();
  ASSERT_NE(Active, nullptr);
  EXPECT_EQ(Frame->Caption(), "MDI Form - [" + Active->Caption() + "]");
  const auto It = std::find(Children.begin(), Children.end(), Active);
  ASSERT_NE(It, Children.end());
  EXPECT_EQ(Skins[static_cast<size_t>(It - Children.begin())]->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Bar->Serving, Skins[static_cast<size_t>(It - Children.begin())]);
}

// The application's main form as the MDI frame, so that a child owned by the
// application lives in it.
class TMainFrame : public TForm {
 public:
  explicit TMainFrame(TComponent* AOwner) : TForm(AOwner, CreateNewForm) { SetFormStyle(fsMDIForm); }
};

TEST(MDIIntegrationApplicationChild, AChildTheApplicationOwnsNeverMergesOrUsesTheMenuBar) {
  ASSERT_EQ(Application->MainForm(), nullptr);
  TMainFrame* Main = nullptr;
  Application->CreateForm(Main);
  ASSERT_EQ(Application->MainForm(), Main);
  Main->SetCaption(FrameTitle);
  Main->SetBoundsRect(Rect(100, 80, 700, 560));
  auto* Bar = New<TButtonBarRecorder>(Main);
  auto* MainSkin = AttachSkin<TQvGlazeForm>(Main, [&](TQvGlazeForm* S) { S->SetMenuBar(Bar); });
  Main->Show();
  ASSERT_NE(Main->ClientHandle(), nullptr);

  TForm* Child = TCustomForm::CreateNew<TForm>(Application);
  Child->SetFormStyle(fsMDIChild);
  Child->SetCaption("Child Window 1");
  Child->SetBoundsRect(Bounds(20, 20, 300, 200));
  auto* Skin = AttachSkin<TQvGlazeForm>(Child);
  Child->Show();
  Application->ProcessMessages();
  ASSERT_EQ(GetParent(Child->Handle()), Main->ClientHandle());
  EXPECT_EQ(Skin->GetMDIParentForm(), nullptr);
  EXPECT_EQ(Skin->GetMDIParentSkin(), nullptr);

  Skin->Maximize();
  Application->ProcessMessages();
  EXPECT_EQ(Skin->GetWindowState(), qwsMaximized);
  EXPECT_EQ(Main->Caption(), FrameTitle);
  EXPECT_EQ(Bar->Serving, nullptr);
  EXPECT_FALSE(Skin->IsMDIChildMaximized());
  Skin->Restore();
  EXPECT_EQ(Main->Caption(), FrameTitle);
  EXPECT_EQ(Bar->Hides, 0);
  (void)MainSkin;

  TObject::Free(Child);
  TObject::Free(Main);
  Application->ProcessMessages();
  EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
