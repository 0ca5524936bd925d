// The demo program itself, started as the user starts it and ended by the
// user with the real mouse and keyboard: File / Close and the main form's
// close button end it, children or not. Started in either look, its main
// form has the client size its description stores.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/forms/ScreenTestSupport.h"

namespace {

using namespace screen_test;

// The demo beside this test program in the build tree, running until it ends
// or this object goes.
class TDemoProgram {
 public:
  explicit TDemoProgram(const std::string& Arguments = "") {
    char Path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string Exe(Path);
    Exe = Exe.substr(0, Exe.find_last_of('\\')) + "\\..\\app\\mdidemo.exe";
    STARTUPINFOA Startup{};
    Startup.cb = sizeof(Startup);
    std::string Line = "\"" + Exe + "\"" + (Arguments.empty() ? "" : " " + Arguments);
    if (CreateProcessA(Exe.c_str(), Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &FProcess))
      CloseHandle(FProcess.hThread);
  }
  ~TDemoProgram() {
    if (!FProcess.hProcess) return;
    if (WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(FProcess.hProcess, 1);
    CloseHandle(FProcess.hProcess);
  }
  TDemoProgram(const TDemoProgram&) = delete;
  TDemoProgram& operator=(const TDemoProgram&) = delete;

  // The main form's window once it is on the screen, or null.
  HWND MainWindow() {
    if (!FProcess.hProcess || !RunOnHost("timeout 30 xdotool search --sync --onlyvisible --name '^MDI Form$'"))
      return nullptr;
    HWND Wnd = FindWindowA(nullptr, "MDI Form");
    DWORD Owner = 0;
    GetWindowThreadProcessId(Wnd, &Owner);
    return Owner == FProcess.dwProcessId ? Wnd : nullptr;
  }
  bool Ended(DWORD Milliseconds) {
    return FProcess.hProcess && WaitForSingleObject(FProcess.hProcess, Milliseconds) == WAIT_OBJECT_0;
  }

 private:
  PROCESS_INFORMATION FProcess{};
};

struct TCaptionSearch {
  std::string Caption;
  bool Found = false;
};

// A named callback: a lambda has not the system's calling convention on
// 32-bit Windows.
BOOL CALLBACK CompareCaption(HWND Wnd, LPARAM Param) {
  auto* Search = reinterpret_cast<TCaptionSearch*>(Param);
  char Text[64] = {};
  GetWindowTextA(Wnd, Text, sizeof(Text));
  if (Search->Caption == Text) Search->Found = true;
  return TRUE;
}

// Whether a window below Parent reads Caption.
bool HasChildWindow(HWND Parent, const std::string& Caption) {
  TCaptionSearch Search{Caption};
  EnumChildWindows(Parent, CompareCaption, reinterpret_cast<LPARAM>(&Search));
  return Search.Found;
}

std::string ClickAt(int X, int Y) { return Steps({At(X, Y), "click 1"}); }

// The bar's File entry and the rows of its popup, from the main form's top
// left corner (the Glaze frame: the bar 22 pixels down, 20 high; the popup's
// rows below it).
constexpr int FileX = 20, FileY = 32, NewChildY = 55, CloseY = 90;

std::string Choose(RECT R, int RowY) {
  return ClickAt(R.left + FileX, R.top + FileY) + "; " + Steps({At(R.left + FileX + 30, R.top + RowY), "click 1"});
}

TEST(DemoProgram, FileCloseEndsItWithChildrenOpen) {
  TDemoProgram Demo;
  HWND Main = Demo.MainWindow();
  ASSERT_NE(Main, nullptr);
  RECT R{};
  GetWindowRect(Main, &R);
  ASSERT_TRUE(RunOnHost(Choose(R, NewChildY) + "; " + Choose(R, NewChildY)));
  EXPECT_FALSE(Demo.Ended(500));
  EXPECT_TRUE(HasChildWindow(Main, "Child Window 2"));
  ASSERT_TRUE(RunOnHost(Choose(R, CloseY)));
  EXPECT_TRUE(Demo.Ended(10000));
}

TEST(DemoProgram, TheMainFormsCloseButtonEndsIt) {
  TDemoProgram Demo;
  HWND Main = Demo.MainWindow();
  ASSERT_NE(Main, nullptr);
  RECT R{};
  GetWindowRect(Main, &R);
  ASSERT_TRUE(RunOnHost(Choose(R, NewChildY)));
  EXPECT_FALSE(Demo.Ended(500));
  EXPECT_TRUE(HasChildWindow(Main, "Child Window 1"));
  // The Glaze close button: 18 x 15 pixels, 5 from the right, 5 from the top.
  ASSERT_TRUE(RunOnHost(ClickAt(R.right - 14, R.top + 12)));
  EXPECT_TRUE(Demo.Ended(10000));
}

TEST(DemoProgram, TheMainFormHasItsStoredClientSizeInEitherLook) {
  for (const char* Arguments : {"", "--look=default", "--look=glaze"}) {
    SCOPED_TRACE(Arguments);
    TDemoProgram Demo(Arguments);
    HWND Main = Demo.MainWindow();
    ASSERT_NE(Main, nullptr);
    RECT Client{};
    GetClientRect(Main, &Client);
    EXPECT_EQ(Client.right, 558);
    EXPECT_EQ(Client.bottom, 312);
  }
}

}  // namespace
