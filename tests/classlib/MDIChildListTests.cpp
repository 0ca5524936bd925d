// The list of MDI children that an MDI frame keeps: after every change of
// the children's windows (made, activated, moved in the z-order by the
// platform, hidden, destroyed by the client window, taken to another parent,
// freed while a loop walks the children) it names exactly the forms that
// the client window's children are, in their z-order. Each check asks for
// the list before the change too, so that the frame has it at hand and must
// follow the change rather than read the windows afresh.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"

namespace {

// What the windows say: every form of MDI child style among the client
// window's children, top of the z-order first.
std::vector<TCustomForm*> ChildrenByWindows(TCustomForm* Frame) {
  std::vector<TCustomForm*> List;
  for (HWND Wnd = GetWindow(Frame->ClientHandle(), GW_CHILD); Wnd; Wnd = GetWindow(Wnd, GW_HWNDNEXT))
    if (auto* Form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(Wnd)); Form && Form->FormStyle() == fsMDIChild)
      List.push_back(Form);
  return List;
}

// What the frame says.
std::vector<TCustomForm*> ChildrenListed(TCustomForm* Frame) {
  std::vector<TCustomForm*> List;
  for (int I = 0; I < Frame->MDIChildCount(); ++I) List.push_back(Frame->MDIChildren(I));
  return List;
}

// A readable picture of a list for failure messages.
std::string Captions(const std::vector<TCustomForm*>& List) {
  std::string Text;
  for (TCustomForm* Form : List) Text += Form->Caption() + " ";
  return Text;
}

class MDIChildList : public ::testing::Test {
 protected:
  TOwned<TForm> Frame{NewFrame("Frame", 40)};

  static TForm* NewFrame(const std::string& Caption, int Left) {
    TForm* Form = TCustomForm::CreateNew<TForm>(nullptr);
    Form->SetFormStyle(fsMDIForm);
    Form->SetCaption(Caption);
    Form->SetBoundsRect(Bounds(Left, 40, 500, 400));
    Form->Show();
    return Form;
  }

  TForm* NewChild(TForm* Owner, const std::string& Caption) {
    TForm* Child = TCustomForm::CreateNew<TForm>(Owner);
    Child->SetFormStyle(fsMDIChild);
    Child->SetCaption(Caption);
    const int N = ++Made;
    Child->SetBoundsRect(Bounds(12 * N, 10 * N, 200, 150));
    Child->Show();
    Application->ProcessMessages();
    return Child;
  }
  TForm* NewChild(const std::string& Caption) { return NewChild(Frame.get(), Caption); }

  // The frame's list agrees with the windows, and names Expected in order.
  void ExpectListed(TCustomForm* Of, const std::vector<TCustomForm*>& Expected, const char* After) {
    const std::vector<TCustomForm*> Windows = ChildrenByWindows(Of);
    const std::vector<TCustomForm*> Listed = ChildrenListed(Of);
    EXPECT_EQ(Listed, Windows) << After << ": listed " << Captions(Listed) << "| windows " << Captions(Windows);
    EXPECT_EQ(Windows, Expected) << After << ": windows " << Captions(Windows) << "| expected " << Captions(Expected);
  }

  int Made = 0;
};

TEST_F(MDIChildList, FollowsCreationAndEveryChangeOfTheActiveChild) {
  ExpectListed(Frame.get(), {}, "no child yet");
  TForm* A = NewChild("A");
  ExpectListed(Frame.get(), {A}, "A made");
  TForm* B = NewChild("B");
  ExpectListed(Frame.get(), {B, A}, "B made");
  TForm* C = NewChild("C");
  ExpectListed(Frame.get(), {C, B, A}, "C made");
  TForm* D = NewChild("D");
  ExpectListed(Frame.get(), {D, C, B, A}, "D made");
  EXPECT_EQ(Frame->MDIChildList(), ChildrenByWindows(Frame.get()));

  B->BringToFront();
  ExpectListed(Frame.get(), {B, D, C, A}, "B brought to front");
  // Ctrl+F6 sends the active child to the back.
  Frame->Next();
  ASSERT_EQ(Frame->ActiveMDIChild(), D);
  ExpectListed(Frame.get(), {D, C, A, B}, "next child");
  Frame->Next();
  ExpectListed(Frame.get(), {C, A, B, D}, "next child again");
  Frame->Previous();
  ASSERT_EQ(Frame->ActiveMDIChild(), D);
  ExpectListed(Frame.get(), {D, C, A, B}, "previous child");
  SendMessageA(Frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(A->Handle()), 0);
  ExpectListed(Frame.get(), {A, D, C, B}, "A activated by the client window");
  // A click on a child activates it through its own window.
  SendMessageA(C->Handle(), WM_CHILDACTIVATE, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(Frame->ActiveMDIChild(), C);
  ExpectListed(Frame.get(), {C, A, D, B}, "C activated by itself");
}

TEST_F(MDIChildList, FollowsTheZOrderThePlatformGivesAndHiddenChildren) {
  TForm* A = NewChild("A");
  TForm* B = NewChild("B");
  TForm* C = NewChild("C");
  TForm* D = NewChild("D");
  ExpectListed(Frame.get(), {D, C, B, A}, "made");
  const UINT Flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(D->Handle(), HWND_BOTTOM, 0, 0, 0, 0, Flags);
  ExpectListed(Frame.get(), {C, B, A, D}, "D sent to the bottom");
  SetWindowPos(A->Handle(), HWND_TOP, 0, 0, 0, 0, Flags);
  ExpectListed(Frame.get(), {A, C, B, D}, "A put on top");
  SetWindowPos(A->Handle(), B->Handle(), 0, 0, 0, 0, Flags);
  ExpectListed(Frame.get(), {C, B, A, D}, "A put below B");
  SetWindowPos(D->Handle(), C->Handle(), 0, 0, 0, 0, Flags);
  ExpectListed(Frame.get(), {C, D, B, A}, "D put below C");
  // A window of the client that is no form does not count, nor disturb the
  // places around it.
  HWND Other = CreateWindowExA(0, "STATIC", "other", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, Frame->ClientHandle(),
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(Other, nullptr);
  SetWindowPos(Other, B->Handle(), 0, 0, 0, 0, Flags);
  ExpectListed(Frame.get(), {C, D, B, A}, "another window below B");
  SetWindowPos(C->Handle(), Other, 0, 0, 0, 0, Flags);
  ExpectListed(Frame.get(), {D, B, C, A}, "C put below the other window");
  DestroyWindow(Other);
  ExpectListed(Frame.get(), {D, B, C, A}, "the other window destroyed");

  // A child the platform hides stays a child, where it was.
  ShowWindow(B->Handle(), SW_HIDE);
  Application->ProcessMessages();
  ASSERT_FALSE(IsWindowVisible(B->Handle()));
  const std::vector<TCustomForm*> Windows = ChildrenByWindows(Frame.get());
  EXPECT_EQ(ChildrenListed(Frame.get()), Windows) << "B hidden";
  EXPECT_EQ(Windows.size(), 4u);
  ShowWindow(B->Handle(), SW_SHOW);
  Application->ProcessMessages();
  EXPECT_EQ(ChildrenListed(Frame.get()), ChildrenByWindows(Frame.get())) << "B shown again";
}

TEST_F(MDIChildList, AChildWhoseWindowIsDestroyedIsNoLongerListed) {
  TForm* A = NewChild("A");
  TForm* B = NewChild("B");
  TForm* C = NewChild("C");
  ExpectListed(Frame.get(), {C, B, A}, "made");
  // Destroyed by the client window, the form left without a window.
  SendMessageA(Frame->ClientHandle(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(B->Handle()), 0);
  Application->ProcessMessages();
  ASSERT_FALSE(B->HandleAllocated());
  ExpectListed(Frame.get(), {C, A}, "B destroyed by the client window");
  // Its window made again, it is the newest and active child.
  B->Show();
  Application->ProcessMessages();
  ASSERT_TRUE(B->HandleAllocated());
  ExpectListed(Frame.get(), {B, C, A}, "B made again");
  // Destroyed by the platform directly.
  DestroyWindow(C->Handle());
  Application->ProcessMessages();
  ASSERT_FALSE(C->HandleAllocated());
  ExpectListed(Frame.get(), {B, A}, "C destroyed");
  // Freed.
  TObject::Free(A);
  Application->ProcessMessages();
  ExpectListed(Frame.get(), {B}, "A freed");
  // A window made again in another style leaves the list as well.
  B->SetFormStyle(fsNormal);
  Application->ProcessMessages();
  ExpectListed(Frame.get(), {}, "B no longer an MDI child");
  EXPECT_EQ(Frame->MDIChildCount(), 0);
}

TEST_F(MDIChildList, AChildTakenToAnotherParentLeavesTheListOfItsFrame) {
  TOwned<TForm> Other(NewFrame("Other frame", 560));
  TForm* A = NewChild("A");
  TForm* B = NewChild("B");
  TForm* C = NewChild("C");
  ExpectListed(Frame.get(), {C, B, A}, "made");
  ExpectListed(Other.get(), {}, "nothing in the other frame");
  // Into the other frame's client window.
  SetParent(B->Handle(), Other->ClientHandle());
  Application->ProcessMessages();
  ExpectListed(Frame.get(), {C, A}, "B taken away");
  ExpectListed(Other.get(), {B}, "B taken in");
  // Out of every client window: onto the frame window itself.
  SetParent(C->Handle(), Frame->Handle());
  Application->ProcessMessages();
  ExpectListed(Frame.get(), {A}, "C taken out of the client window");
  // Back into the client window, on top.
  SetParent(C->Handle(), Frame->ClientHandle());
  Application->ProcessMessages();
  ExpectListed(Frame.get(), {C, A}, "C back");
  // The other frame goes first, with B's window.
  Other.reset();
  Application->ProcessMessages();
  EXPECT_FALSE(B->HandleAllocated());
  ExpectListed(Frame.get(), {C, A}, "the other frame freed");
}

TEST_F(MDIChildList, ChildrenFreedInsideALoopOverTheChildrenAreNotReachedAgain) {
  std::vector<TForm*> Made;
  for (const char* Caption : {"A", "B", "C", "D", "E"}) Made.push_back(NewChild(Caption));
  TForm* B = Made[1];
  TForm* D = Made[3];
  ExpectListed(Frame.get(), {Made[4], D, Made[2], B, Made[0]}, "made");
  // The loop frees a child further on, then the one it stands on.
  std::vector<std::string> Seen;
  for (int I = 0; I < Frame->MDIChildCount(); ++I) {
    TCustomForm* Child = Frame->MDIChildren(I);
    Seen.push_back(Child->Caption());
    if (Child->Caption() == "D") {
      TObject::Free(B);
      TObject::Free(Child);
      --I;
    }
  }
  EXPECT_EQ(Seen, (std::vector<std::string>{"E", "D", "C", "A"}));
  ExpectListed(Frame.get(), {Made[4], Made[2], Made[0]}, "B and D freed in the loop");
  // The frame's close protocol walks them too.
  int Asked = 0;
  for (TCustomForm* Child : Frame->MDIChildList())
    Child->SetOnCloseQuery([&](TObject*, bool& CanClose) {
      ++Asked;
      CanClose = true;
    });
  EXPECT_TRUE(Frame->CloseQuery());
  EXPECT_EQ(Asked, 3);
}

}  // namespace
