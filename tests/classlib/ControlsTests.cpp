/*
 * Drives window-backed controls through their public interface and compares their state with what
 * the Windows API reports for the same handle. Two probe classes, one derived from the other, log
 * the private messages they handle, which shows the path of a message through the class hierarchy.
 * The tests on a live window use a fixture whose shown form acts as both owner and parent, so a
 * probe gets its window as soon as it is given its parent. The description tests write a form as
 * text, read it into a second form and compare the two, or check how a bad nesting is reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ObjectInstance.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"

namespace {

// The probes log a message as its offset from WM_USER, so these appear in the expected logs as 10,
// 11 and 12. A changed offset here has to be changed in those strings too.
constexpr UINT WM_BASEONLY = WM_USER + 10;
constexpr UINT WM_BOTH = WM_USER + 11;
constexpr UINT WM_DERIVEDONLY = WM_USER + 12;
constexpr UINT WM_THROW = WM_USER + 13;

// Handles two of the private messages itself and leaves the rest to TWinControl. The result 100
// marks an answer that came from this level.
class TBaseProbe : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<std::string> Log;

 protected:
  void Dispatch(TMessage& M) override {
    switch (M.Msg) {
      case WM_BASEONLY:
      case WM_BOTH:
        Log.push_back("base " + std::to_string(M.Msg - WM_USER));
        M.Result = 100;
        return;
      default: TWinControl::Dispatch(M);
    }
  }
};

// Adds a second level of handling: one message it answers alone, one it shares with its ancestor
// and one that throws. Whatever it doesn't name must go on to TBaseProbe::Dispatch, or WM_BASEONLY
// and the ordinary window messages would be lost.
class TDerivedProbe : public TBaseProbe {
 public:
  using TBaseProbe::TBaseProbe;
  using TWinControl::CreateParams;

 protected:
  void Dispatch(TMessage& M) override {
    switch (M.Msg) {
      case WM_DERIVEDONLY:
        Log.push_back("derived " + std::to_string(M.Msg - WM_USER));
        M.Result = 200;
        return;
      case WM_BOTH:
        Log.push_back("derived " + std::to_string(M.Msg - WM_USER));
        TBaseProbe::Dispatch(M);  // a handler may pass on to its ancestor
        // The ancestor has just set the result to 100, so the sender gets 101, a value that shows
        // both levels ran. Adding before the call would be overwritten.
        M.Result += 1;
        return;
      // The result is stored before the throw because the exception test expects the sender to
      // receive 7 although the handler never returned normally.
      case WM_THROW: M.Result = 7; throw std::runtime_error("handler failed");
      default: TBaseProbe::Dispatch(M);
    }
  }
};

// Gives each test its own form, already shown. Probes created with the form as owner need no
// freeing by the test, as the form frees what it owns when TOwned lets it go.
struct TFormFixture : ::testing::Test {
  TOwned<TForm> Form{TCustomForm::CreateNew<TForm>(nullptr)};
  void SetUp() override {
    Form->SetBounds(100, 120, 400, 300);
    Form->Show();
  }
};

using ControlTest = TFormFixture;

TEST_F(ControlTest, ChildWindowIsCreatedInsideItsParentWithItsBounds) {
  auto* Child = New<TDerivedProbe>(Form.get());
  Child->SetBounds(10, 20, 150, 60);
  Child->SetParent(Form.get());
  ASSERT_TRUE(Child->HandleAllocated());
  EXPECT_EQ(GetParent(Child->Handle()), Form->Handle());
  EXPECT_EQ(TWinControl::FindControl(Child->Handle()), Child);
  EXPECT_EQ(Form->ControlCount(), 1);
  EXPECT_EQ(Form->Controls(0), Child);
  EXPECT_THROW(Form->Controls(1), EListError);
  RECT R;
  GetWindowRect(Child->Handle(), &R);
  // GetWindowRect answers in screen coordinates while a control's bounds are relative to its
  // parent's client area, so both corners of the rectangle are mapped as two points.
  MapWindowPoints(nullptr, Form->Handle(), reinterpret_cast<POINT*>(&R), 2);
  EXPECT_EQ(R.left, 10);
  EXPECT_EQ(R.top, 20);
  EXPECT_EQ(R.right - R.left, 150);
  EXPECT_EQ(R.bottom - R.top, 60);
  EXPECT_EQ(Child->BoundsRect(), Rect(10, 20, 160, 80));

  // Moved by someone else: the control reads its bounds back.
  MoveWindow(Child->Handle(), 30, 40, 50, 70, TRUE);
  EXPECT_EQ(Child->BoundsRect(), Rect(30, 40, 80, 110));

  TPoint Screen = Child->ClientToScreen(Point(5, 6));
  POINT Expected{5, 6};
  ClientToScreen(Child->Handle(), &Expected);
  EXPECT_EQ(Screen, Point(Expected.x, Expected.y));
  EXPECT_EQ(Child->ScreenToClient(Screen), Point(5, 6));

  // Freeing a control directly must also take it off its parent's list, or the form would be left
  // with a dangling entry.
  TObject::Free(Child);
  EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(ControlTest, MessagesReachTheClassThenItsAncestorsThenTheDefaultProcedure) {
  auto* Probe = New<TDerivedProbe>(Form.get());
  Probe->SetParent(Form.get());
  Probe->SetText("abcd");
  HWND Wnd = Probe->Handle();

  struct TCase {
    UINT Msg;
    LRESULT Result;
    std::vector<std::string> Log;
  };
  // Each row holds the result and the log, in order of handling, that the message must give. The 4
  // for WM_GETTEXTLENGTH is the length of "abcd", set above, and its empty log shows that neither
  // probe claimed the message.
  const TCase Cases[] = {
      {WM_DERIVEDONLY, 200, {"derived 12"}},
      {WM_BASEONLY, 100, {"base 10"}},
      {WM_BOTH, 101, {"derived 11", "base 11"}},
      {WM_GETTEXTLENGTH, 4, {}},  // nobody handles it: the window's default procedure answers
  };
  for (const TCase& C : Cases) {
    // Sends each message by three routes: through the system, directly to the object, and through
    // the window procedure read off the handle. The log is cleared each time, as it would
    // otherwise grow from one route to the next.
    for (int Way = 0; Way < 3; ++Way) {
      Probe->Log.clear();
      LRESULT R = 0;
      if (Way == 0) R = SendMessageA(Wnd, C.Msg, 0, 0);
      if (Way == 1) R = Probe->Perform(C.Msg, 0, 0);
      // What a subclasser does with the procedure it found on the window.
      if (Way == 2)
        R = CallWindowProcA(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC)), Wnd, C.Msg, 0, 0);
      EXPECT_EQ(R, C.Result) << "message " << C.Msg << " way " << Way;
      EXPECT_EQ(Probe->Log, C.Log) << "message " << C.Msg << " way " << Way;
    }
  }
}

TEST_F(ControlTest, DefWndProcSkipsASubclassedProcedure) {
  auto* Probe = New<TDerivedProbe>(Form.get());
  Probe->SetParent(Form.get());
  HWND Wnd = Probe->Handle();
  // A lambda converts to a WNDPROC only if it captures nothing, so the counter and the previous
  // procedure are static. They are assigned separately from their declarations so that a repeated
  // run in the same process starts afresh.
  static int Intercepted;
  Intercepted = 0;
  WNDPROC Ours = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC));
  static WNDPROC Previous;
  Previous = Ours;
  auto Subclass = [](HWND W, UINT Msg, WPARAM WP, LPARAM LP) -> LRESULT {
    if (Msg == WM_GETTEXTLENGTH) ++Intercepted;
    return CallWindowProcA(Previous, W, Msg, WP, LP);
  };
  SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+Subclass));
  Probe->SetText("xyz");
  // Setting the text may itself have sent messages through the new procedure, so counting starts
  // again here. From now on DefWndProc must leave the counter at 0, and the SendMessageA below
  // must bring it to 1.
  Intercepted = 0;
  TMessage M{WM_GETTEXTLENGTH, 0, 0, 0};
  Probe->DefWndProc(M);
  EXPECT_EQ(M.Result, 3);
  EXPECT_EQ(Intercepted, 0);
  EXPECT_EQ(SendMessageA(Wnd, WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_EQ(Intercepted, 1);
  SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Ours));
}

TEST_F(ControlTest, RecreateWndGivesANewWindowToTheSameObject) {
  auto* Probe = New<TDerivedProbe>(Form.get());
  Probe->SetParent(Form.get());
  Probe->SetBounds(3, 4, 50, 20);
  Probe->SetText("kept");
  // Counted while the probe already has its window, so an equal count after RecreateWnd means that
  // one window went for the one that came.
  long Windows = THandleCounter::Live(THandleKind::Window);
  HWND Old = Probe->Handle();
  Probe->RecreateWnd();
  // From here to the end of the test this variable hides the New function template, so no further
  // control can be made with New<...> below it.
  HWND New = Probe->Handle();
  EXPECT_NE(New, Old);
  EXPECT_FALSE(IsWindow(Old));
  EXPECT_EQ(TWinControl::FindControl(Old), nullptr);
  EXPECT_EQ(TWinControl::FindControl(New), Probe);
  EXPECT_EQ(GetParent(New), Form->Handle());
  EXPECT_EQ(Probe->GetText(), "kept");
  EXPECT_EQ(Probe->BoundsRect(), Rect(3, 4, 53, 24));
  EXPECT_EQ(SendMessageA(New, WM_DERIVEDONLY, 0, 0), 200);
  EXPECT_EQ(THandleCounter::Live(THandleKind::Window), Windows);

  // The window destroyed from outside: the control notices and makes another.
  DestroyWindow(New);
  // Has to be checked before Handle() is called, since Handle() makes a window when there is none.
  EXPECT_FALSE(Probe->HandleAllocated());
  EXPECT_TRUE(IsWindow(Probe->Handle()));
}

TEST_F(ControlTest, AnExceptionInAHandlerReachesOnExceptionWithTheControlAsSender) {
  auto* Probe = New<TDerivedProbe>(Form.get());
  Probe->SetParent(Form.get());
  std::vector<std::pair<TObject*, std::string>> Seen;
  TExceptionEvent Saved = Application->GetOnException();
  Application->SetOnException([&](TObject* Sender, const std::exception& E) { Seen.emplace_back(Sender, E.what()); });
  // A sent message runs the handler inside this call, a posted one only when ProcessMessages takes
  // it from the queue. Both must end in OnException rather than let the exception out to the
  // caller.
  EXPECT_EQ(SendMessageA(Probe->Handle(), WM_THROW, 0, 0), 7);
  PostMessageA(Probe->Handle(), WM_THROW, 0, 0);
  Application->ProcessMessages();
  // The handler refers to the local Seen, so the saved one is put back before Seen goes out of
  // scope.
  Application->SetOnException(Saved);
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[0].first, Probe);
  EXPECT_EQ(Seen[0].second, "handler failed");
  EXPECT_EQ(Seen[1].first, Probe);
}

TEST_F(ControlTest, TopAlignedChildrenStackAndAnchoredChildrenFollowTheParent) {
  auto* Panel = New<TDerivedProbe>(Form.get());
  Panel->SetBounds(0, 0, 300, 200);
  Panel->SetParent(Form.get());
  auto* Bar = New<TDerivedProbe>(Form.get());
  Bar->SetBounds(5, 50, 10, 20);
  Bar->SetAlign(alTop);
  Bar->SetParent(Panel);
  auto* Second = New<TDerivedProbe>(Form.get());
  Second->SetBounds(0, 90, 10, 15);
  Second->SetParent(Panel);
  Second->SetAlign(alTop);
  // Top alignment keeps only the height: Bar fills the panel's width of 300 at 0 to 20, and Second
  // follows at 20 to 35. Bar was aligned before it got its parent and Second after, and both
  // orders must work.
  EXPECT_EQ(Bar->BoundsRect(), Rect(0, 0, 300, 20));
  EXPECT_EQ(Second->BoundsRect(), Rect(0, 20, 300, 35));

  auto* Corner = New<TDerivedProbe>(Form.get());
  Corner->SetBounds(250, 150, 40, 30);
  Corner->SetAnchors(TAnchors{akRight, akBottom});
  Corner->SetParent(Panel);
  auto* Stretch = New<TDerivedProbe>(Form.get());
  Stretch->SetBounds(10, 100, 200, 30);
  Stretch->SetAnchors(TAnchors{akLeft, akTop, akRight});
  Stretch->SetParent(Panel);

  // The panel grows by 60 across and 40 down. Corner, held right and bottom, keeps its size and
  // moves from (250, 150) to (310, 190). Stretch, held left and right, stays put while its right
  // edge goes from 210 to 270.
  Panel->SetBounds(0, 0, 360, 240);
  EXPECT_EQ(Bar->BoundsRect(), Rect(0, 0, 360, 20));
  EXPECT_EQ(Second->BoundsRect(), Rect(0, 20, 360, 35));
  EXPECT_EQ(Corner->BoundsRect(), Rect(310, 190, 350, 220));
  EXPECT_EQ(Stretch->BoundsRect(), Rect(10, 100, 270, 130));

  // Hiding an aligned control gives its room to the next one.
  Bar->Hide();
  EXPECT_FALSE(IsWindowVisible(Bar->Handle()));
  EXPECT_EQ(Second->BoundsRect(), Rect(0, 0, 360, 15));
}

TEST_F(ControlTest, ConstraintsLimitTheSize) {
  auto* Probe = New<TDerivedProbe>(Form.get());
  Probe->SetParent(Form.get());
  Probe->Constraints()->SetMinWidth(40);
  Probe->Constraints()->SetMaxHeight(25);
  // The requested 10 by 100 is brought to 40 by 25, the width raised to the minimum and the height
  // cut to the maximum.
  Probe->SetBounds(0, 0, 10, 100);
  EXPECT_EQ(Probe->Width(), 40);
  EXPECT_EQ(Probe->Height(), 25);
  Probe->Constraints()->SetMinWidth(60);  // applied at once
  EXPECT_EQ(Probe->Width(), 60);
  Probe->Constraints()->SetMaxWidth(30);  // the minimum follows a smaller maximum
  EXPECT_EQ(Probe->Constraints()->MinWidth(), 30);
  EXPECT_EQ(Probe->Width(), 30);
}

TEST(Control, ParentsAreCheckedAndAWindowNeedsOne) {
  TOwned<TDerivedProbe> Orphan(New<TDerivedProbe>(nullptr));
  EXPECT_THROW(Orphan->Handle(), EInvalidOperation);
  TOwned<TDerivedProbe> Child(New<TDerivedProbe>(nullptr));
  Child->SetParent(Orphan.get());
  // Child is already inside Orphan, so this would close a loop of parents. A control as its own
  // parent is the shortest such loop.
  EXPECT_THROW(Orphan->SetParent(Child.get()), EInvalidOperation);
  EXPECT_THROW(Orphan->SetParent(Orphan.get()), EInvalidOperation);
  // A parent frees its children.
  Child.release();
  long Instances = LiveObjectInstances();
  Orphan.reset();
  EXPECT_EQ(LiveObjectInstances(), Instances - 2);
}

// Controls are written in the block of the control that holds them and come
// back in the same place; a control written where nothing can hold it is
// refused, since it would come back without a parent.
TEST(ControlDescription, ChildControlsAreWrittenInTheirParentsBlockAndReadBack) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  static_cast<TComponent*>(Form.get())->SetName("Form1");
  auto* Panel = New<TWinControl>(Form.get());
  Panel->SetName("Panel1");
  Panel->SetParent(Form.get());
  // Label and Edit are owned by the form but parented to the panel, so their place in the text
  // shows that nesting follows the parent, not the owner.
  auto* Label = New<TControl>(Form.get());
  Label->SetName("Label1");
  Label->SetParent(Panel);
  auto* Edit = New<TWinControl>(Form.get());
  Edit->SetName("Edit1");
  Edit->SetParent(Panel);
  std::string Text = WriteComponentText(Form.get());
  // The newline and the exact indentation are part of the search: two spaces put an object
  // directly in the form, four put it inside the panel's block.
  size_t PanelAt = Text.find("\n  object Panel1: TWinControl\n");
  size_t LabelAt = Text.find("\n    object Label1: TControl\n");
  size_t EditAt = Text.find("\n    object Edit1: TWinControl\n");
  ASSERT_NE(PanelAt, std::string::npos) << Text;
  ASSERT_NE(LabelAt, std::string::npos) << Text;
  ASSERT_NE(EditAt, std::string::npos) << Text;
  EXPECT_LT(PanelAt, LabelAt);
  EXPECT_LT(LabelAt, EditAt);

  TOwned<TForm> Copy(TCustomForm::CreateNew<TForm>(nullptr));
  ReadComponentText(Copy.get(), Text);
  auto* CopyPanel = dynamic_cast<TWinControl*>(Copy->FindComponent("Panel1"));
  auto* CopyLabel = dynamic_cast<TControl*>(Copy->FindComponent("Label1"));
  auto* CopyEdit = dynamic_cast<TControl*>(Copy->FindComponent("Edit1"));
  ASSERT_TRUE(CopyPanel && CopyLabel && CopyEdit);
  EXPECT_EQ(CopyPanel->Parent(), Copy.get());
  EXPECT_EQ(CopyLabel->Parent(), CopyPanel);
  EXPECT_EQ(CopyEdit->Parent(), CopyPanel);
  EXPECT_EQ(WriteComponentText(Copy.get()), Text);
}

// A form is written with its controls first and then what it owns that no
// control holds, so that reading it back creates the controls before the
// components that work on them.
TEST(ControlDescription, AFormsControlsComeBeforeItsComponentsWithoutAParent) {
  RegisterClasses({&TComponent::StaticClassInfo()});
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  static_cast<TComponent*>(Form.get())->SetName("Form1");
  // Created before the panel on purpose of the check below: in plain order of creation Component1
  // would be written first, yet Panel1 must be.
  New<TComponent>(Form.get())->SetName("Component1");
  auto* Panel = New<TWinControl>(Form.get());
  Panel->SetName("Panel1");
  Panel->SetParent(Form.get());
  New<TComponent>(Form.get())->SetName("Component2");
  std::string Text = WriteComponentText(Form.get());
  size_t PanelAt = Text.find("\n  object Panel1: TWinControl\n");
  size_t FirstAt = Text.find("\n  object Component1: TComponent\n");
  size_t SecondAt = Text.find("\n  object Component2: TComponent\n");
  ASSERT_NE(PanelAt, std::string::npos) << Text;
  ASSERT_NE(FirstAt, std::string::npos) << Text;
  ASSERT_NE(SecondAt, std::string::npos) << Text;
  EXPECT_LT(PanelAt, FirstAt);
  EXPECT_LT(FirstAt, SecondAt);

  TOwned<TForm> Copy(TCustomForm::CreateNew<TForm>(nullptr));
  ReadComponentText(Copy.get(), Text);
  ASSERT_EQ(Copy->ComponentCount(), 3);
  // The copy owns its components in the order of the text, so Panel1 is now first, unlike in the
  // original form. Writing the copy must still give the same text.
  EXPECT_EQ(Copy->Components(0)->GetName(), "Panel1");
  EXPECT_EQ(WriteComponentText(Copy.get()), Text);
}

TEST(ControlDescription, AControlInsideANonWindowedControlIsRefused) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  try {
    ReadComponentText(Form.get(),
                      "object Form1: TForm\n  object Label1: TControl\n    object Edit1: TWinControl\n    end\n"
                      "  end\nend\n");
    ADD_FAILURE() << "read";
  } catch (const EReadError& E) {
    // The position is that of the class name in the third line, counted from 1: four spaces,
    // "object " and "Edit1: " take 18 columns, so TWinControl starts at 19.
    EXPECT_EQ(E.Line(), 3);
    EXPECT_EQ(E.Column(), 19);
    EXPECT_EQ(E.Reason(), "expected a parent that can hold TWinControl 'Edit1' but found TControl 'Label1'");
  }
  // Label1 had been read before the error, so a count of 0 means that a failed read leaves none of
  // its components behind in the form.
  EXPECT_EQ(Form->ComponentCount(), 0);
}

}  // namespace
