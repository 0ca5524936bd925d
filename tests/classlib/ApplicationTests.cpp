#include <gtest/gtest.h>

#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"

namespace {

TEST(Application, MinimizeAndRestoreHideAndShowTheFormsAndTellTheHandlers) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  Form->SetBounds(50, 50, 200, 100);
  Form->Show();
  std::vector<std::string> Log;
  // The events are read, replaced and chained the way the suite's forms do.
  TNotifyEvent OldMinimize = Application->GetOnMinimize();
  TNotifyEvent OldRestore = Application->GetOnRestore();
  Application->SetOnMinimize([&](TObject* Sender) {
    EXPECT_EQ(Sender, Application);
    Log.push_back("minimize");
  });
  TNotifyEvent First = Application->GetOnMinimize();
  Application->SetOnMinimize([&, First](TObject* Sender) {
    Log.push_back("chained");
    First(Sender);
  });
  Application->SetOnRestore([&](TObject*) { Log.push_back("restore"); });

  Application->Minimize();
  EXPECT_TRUE(IsIconic(Application->Handle()));
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
  Application->Minimize();  // already minimized: nothing more
  Application->Restore();
  EXPECT_FALSE(IsIconic(Application->Handle()));
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  Application->Restore();
  EXPECT_EQ(Log, (std::vector<std::string>{"chained", "minimize", "restore"}));

  // The system menu command of the application window does the same.
  SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(Application->Handle()));
  SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(Log.size(), 6u);
  Application->SetOnMinimize(OldMinimize);
  Application->SetOnRestore(OldRestore);
}

TEST(Application, TitleAndIconHaveUsableDefaults) {
  EXPECT_EQ(Application->Title(), "classlib_tests");
  EXPECT_NE(Application->Icon(), nullptr);
  Application->SetTitle("Other");
  char Text[32] = {};
  GetWindowTextA(Application->Handle(), Text, sizeof Text);
  EXPECT_STREQ(Text, "Other");
  Application->SetTitle("classlib_tests");
  EXPECT_FALSE(IsWindowVisible(Application->Handle()));
}

// ShowModal and Run share the application's loop state; they run last and in
// this order (a Run that ended leaves the application terminated).
TEST(ApplicationLoop, ShowModalReturnsTheModalResultAndReenablesTheOtherForms) {
  TOwned<TForm> Other(TCustomForm::CreateNew<TForm>(nullptr));
  Other->SetBounds(0, 0, 100, 100);
  Other->Show();
  TOwned<TForm> Dialog(TCustomForm::CreateNew<TForm>(nullptr));
  Dialog->SetBounds(10, 10, 150, 80);
  bool SawModal = false, OtherDisabled = false;
  HWND Poster = AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_USER) {
      SawModal = Dialog->FormState().Contains(fsModal);
      OtherDisabled = !IsWindowEnabled(Other->Handle());
      Dialog->SetModalResult(mrOk);
    }
  });
  PostMessageA(Poster, WM_USER, 0, 0);
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_TRUE(SawModal);
  EXPECT_TRUE(OtherDisabled);
  EXPECT_TRUE(IsWindowEnabled(Other->Handle()));
  EXPECT_FALSE(Dialog->Visible());
  EXPECT_FALSE(Dialog->FormState().Contains(fsModal));

  // Close on a modal form cancels it; a caFree form goes once the loop is over.
  bool Freed = false;
  auto* Owned = TCustomForm::CreateNew<TForm>(nullptr);
  Owned->SetOnClose([](TObject*, TCloseAction& A) { A = caFree; });
  Owned->SetOnDestroy([&](TObject*) { Freed = true; });
  PostMessageA(Poster, WM_USER + 1, 0, 0);
  HWND Target = Owned->Handle();
  PostMessageA(Target, WM_CLOSE, 0, 0);
  EXPECT_EQ(Owned->ShowModal(), mrCancel);
  EXPECT_FALSE(Freed);
  Application->ProcessMessages();
  EXPECT_TRUE(Freed);
  Dialog->Show();
  EXPECT_THROW(Dialog->ShowModal(), EInvalidOperation) << "a visible form cannot go modal";
  DeallocateHWnd(Poster);
}

class TRunMain : public TForm {
 public:
  using TForm::TForm;
};

TEST(ApplicationLoop, RunShowsTheMainFormAndEndsWhenItCloses) {
  ASSERT_EQ(Application->MainForm(), nullptr);
  TRunMain* Main = nullptr;
  Application->CreateForm(Main);
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(Application->MainForm(), Main);
  EXPECT_EQ(Main->Owner(), Application);
  EXPECT_TRUE(Main->HandleAllocated());
  TForm* Second = nullptr;
  Application->CreateForm(Second);
  EXPECT_EQ(Application->MainForm(), Main);  // only the first one
  bool WasVisible = false;
  HWND Poster = AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_USER) {
      WasVisible = IsWindowVisible(Main->Handle()) != 0;
      Main->Close();
    }
  });
  PostMessageA(Poster, WM_USER, 0, 0);
  Application->Run();
  EXPECT_TRUE(WasVisible);
  EXPECT_TRUE(Application->Terminated());
  DeallocateHWnd(Poster);
  TObject::Free(Main);
  EXPECT_EQ(Application->MainForm(), nullptr);
  TObject::Free(Second);
}

// A main form freed by a handler of the running program ends the program as
// its closing would; a watchdog ends the loop otherwise.
TEST(ApplicationLoop, RunEndsWhenTheMainFormIsFreedFromAHandler) {
  ASSERT_EQ(Application->MainForm(), nullptr);
  TRunMain* Main = nullptr;
  Application->CreateForm(Main);
  ASSERT_EQ(Application->MainForm(), Main);
  bool WatchdogFired = false;
  HWND Poster = AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_USER) {
      TObject::Free(Main);
    } else if (M.Msg == WM_TIMER) {
      WatchdogFired = true;
      Application->Terminate();
    }
  });
  SetTimer(Poster, 1, 5000, nullptr);
  PostMessageA(Poster, WM_USER, 0, 0);
  Application->Run();
  KillTimer(Poster, 1);
  DeallocateHWnd(Poster);
  EXPECT_FALSE(WatchdogFired);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Application->MainForm(), nullptr);
  // Only the running program ends with its main form.
  TRunMain* Another = nullptr;
  Application->CreateForm(Another);
  TObject::Free(Another);
  MSG Quit;
  EXPECT_FALSE(PeekMessageA(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

}  // namespace
