/*
 * Checks that a callable can serve as a plain window procedure. MakeObjectInstance turns a lambda
 * into a WNDPROC whose arguments arrive as a TMessage and whose Result becomes the return value,
 * until FreeObjectInstance ends it. AllocateHWnd puts such a procedure behind a hidden window, and
 * DeallocateHWnd takes both away. Live counts are compared with those read at the start of a test,
 * so procedures or windows held elsewhere do not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "classlib/ObjectInstance.h"

namespace {

// Collects what reaches Application->HandleException while it lives.
class TExceptionLog {
 public:
  // The handler captures this, so the log must outlive its use as the handler; the destructor puts
  // the saved one back before the vectors go.
  TExceptionLog() {
    FSaved = Application->GetOnException();
    Application->SetOnException([this](TObject* Sender, const std::exception& E) {
      Senders.push_back(Sender);
      Messages.push_back(E.what());
    });
  }
  ~TExceptionLog() { Application->SetOnException(FSaved); }
  std::vector<TObject*> Senders;
  std::vector<std::string> Messages;

 private:
  TExceptionEvent FSaved;
};

TEST(ObjectInstance, EachInstanceIsADistinctProcedureBoundToItsOwnMethod) {
  int Before = LiveObjectInstances();
  std::vector<WNDPROC> Procs;
  std::vector<int> Seen;
  // More than one page of thunks, so a second block is used too.
  for (int I = 0; I < 300; ++I)
    Procs.push_back(MakeObjectInstance([I, &Seen](TMessage& M) {
      Seen.push_back(I);
      M.Result = static_cast<intptr_t>(M.Msg * 1000 + M.WParam + M.LParam + I);
    }));
  EXPECT_EQ(std::set<WNDPROC>(Procs.begin(), Procs.end()).size(), Procs.size());
  EXPECT_EQ(LiveObjectInstances(), Before + 300);
  for (int I : {0, 1, 127, 128, 299}) {
    LRESULT R = CallWindowProcA(Procs[static_cast<size_t>(I)], nullptr, 7, 20, 300);
    EXPECT_EQ(R, 7000 + 320 + I);
    // A direct call is a call through a plain function pointer too.
    EXPECT_EQ(Procs[static_cast<size_t>(I)](nullptr, 8, 1, 2), 8000 + 3 + I);
  }
  // Two calls per index, one through CallWindowProcA and one direct, hence the pairs.
  EXPECT_EQ(Seen, (std::vector<int>{0, 0, 1, 1, 127, 127, 128, 128, 299, 299}));
  for (WNDPROC P : Procs) FreeObjectInstance(P);
  EXPECT_EQ(LiveObjectInstances(), Before);
}

TEST(ObjectInstance, ThunkMemoryIsExecutableButNeverWritable) {
  WNDPROC Proc = MakeObjectInstance([](TMessage& M) { M.Result = 1; });
  MEMORY_BASIC_INFORMATION Info{};
  ASSERT_NE(VirtualQuery(reinterpret_cast<void*>(Proc), &Info, sizeof Info), 0u);
  EXPECT_EQ(Info.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
  FreeObjectInstance(Proc);
}

TEST(ObjectInstance, ReleasedProcedureAnswersZeroAndCanBeFreedFromItsOwnCall) {
  WNDPROC Self = nullptr;
  int Calls = 0;
  // Self is captured by reference because it gets its value only after the lambda is built; a copy
  // would still hold null.
  Self = MakeObjectInstance([&](TMessage& M) {
    ++Calls;
    FreeObjectInstance(Self);  // the running method must survive its own release
    M.Result = 42 + Calls;
  });
  EXPECT_EQ(CallWindowProcA(Self, nullptr, WM_USER, 0, 0), 43);
  // The first call answered 42 + 1 = 43. After the release the lambda no longer runs, so Calls
  // stays at 1.
  EXPECT_EQ(CallWindowProcA(Self, nullptr, WM_USER, 0, 0), 0);
  EXPECT_EQ(Calls, 1);
  FreeObjectInstance(nullptr);
  FreeObjectInstance(reinterpret_cast<WNDPROC>(&DefWindowProcA));  // not ours: ignored
}

TEST(ObjectInstance, ExceptionsStopAtTheProcedureAndReachTheApplication) {
  TExceptionLog Log;
  WNDPROC Proc = MakeObjectInstance([](TMessage& M) {
    M.Result = 5;
    if (M.Msg == WM_USER) throw std::runtime_error("thunk failed");
    if (M.Msg == WM_USER + 1) throw 17;
  });
  // Result was set before the throw, and that value is still the answer.
  EXPECT_EQ(CallWindowProcA(Proc, nullptr, WM_USER, 0, 0), 5);
  EXPECT_EQ(CallWindowProcA(Proc, nullptr, WM_USER + 1, 0, 0), 5);
  // The thrown int 17 has no what() text, so a fixed message stands for it.
  EXPECT_EQ(Log.Messages, (std::vector<std::string>{"thunk failed", "Unknown exception"}));
  FreeObjectInstance(Proc);
}

TEST(AllocateHWnd, HiddenWindowReceivesPostedAndSentMessages) {
  long WindowsBefore = THandleCounter::Live(THandleKind::Window);
  int Instances = LiveObjectInstances();
  std::vector<std::pair<UINT, LPARAM>> Got;
  HWND Wnd = nullptr;
  Wnd = AllocateHWnd([&](TMessage& M) {
    if (M.Msg >= WM_USER && M.Msg < WM_USER + 100) {
      Got.emplace_back(M.Msg, M.LParam);
      M.Result = 99;
      return;
    }
    M.Result = DefWindowProcA(Wnd, M.Msg, M.WParam, M.LParam);
  });
  ASSERT_TRUE(IsWindow(Wnd));
  EXPECT_FALSE(IsWindowVisible(Wnd));
  EXPECT_EQ(THandleCounter::Live(THandleKind::Window), WindowsBefore + 1);
  ASSERT_TRUE(PostMessageA(Wnd, WM_USER + 1, 0, 11));
  ASSERT_TRUE(PostMessageA(Wnd, WM_USER + 2, 0, 22));
  // Posted messages wait in the thread's queue until ProcessMessages dispatches them, while
  // SendMessageA to a window of the same thread calls its procedure directly.
  EXPECT_TRUE(Got.empty());
  Application->ProcessMessages();
  EXPECT_EQ(SendMessageA(Wnd, WM_USER + 3, 0, 33), 99);
  EXPECT_EQ(Got, (std::vector<std::pair<UINT, LPARAM>>{{WM_USER + 1, 11}, {WM_USER + 2, 22}, {WM_USER + 3, 33}}));
  DeallocateHWnd(Wnd);
  EXPECT_FALSE(IsWindow(Wnd));
  EXPECT_EQ(THandleCounter::Live(THandleKind::Window), WindowsBefore);
  EXPECT_EQ(LiveObjectInstances(), Instances);
  DeallocateHWnd(nullptr);
}

}  // namespace
