// The mouse on a skinned window's frame with real input: xdotool moves and
// clicks the pointer on the virtual display while this process keeps
// handling its messages, and the window's bounds, state and zones are read
// back afterwards. Dragging the caption (with magnetic edges), resizing by
// the left border below the minimum width, pressing a caption button and
// sliding off it, a click on maximize, and a caption double click.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "forms/QvForms.h"

namespace {
using enum TQvWindowState;

class TMouseSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  TQvHitZone PressedZone() const { return FPressedZone; }
  TQvHitZone HotZone() const { return FHotZone; }
  bool LeftHeld() const { return FMouseShift.Contains(ssLeft); }
};

// Runs a shell command line on the host (the runtime starts host programs
// given by their path) and handles this thread's messages until it has
// finished, which it tells by writing its exit status to a marker file.
// False when it failed or did not finish within a minute.
bool RunOnHost(const std::string& Command) {
  static std::atomic<int> Counter{0};
  const std::string Marker =
      "/tmp/qv-input-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++Counter) + ".done";
  std::string WindowsMarker = "Z:" + Marker;
  for (char& C : WindowsMarker)
    if (C == '/') C = '\\';
  DeleteFileA(WindowsMarker.c_str());
  // The host program shares this process's standard output, where it would
  // write over the test report.
  std::string Line = "/bin/sh -c \"exec > /dev/null 2>&1; " + Command + "; echo $? > " + Marker + "\"";
  STARTUPINFOA Startup{};
  Startup.cb = sizeof(Startup);
  PROCESS_INFORMATION Process{};
  if (!CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Process))
    return false;
  // A host program gets no real process handle from the runtime: the values
  // handed back are not ours to close (closing them closed the standard
  // output once), so the marker file is what tells the end.
  const ULONGLONG Deadline = GetTickCount64() + 60000;
  while (GetFileAttributesA(WindowsMarker.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() > Deadline) return false;
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  // The command's exit status.
  char Status[16] = {};
  if (HANDLE File = CreateFileA(WindowsMarker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
      File != INVALID_HANDLE_VALUE) {
    DWORD Read = 0;
    ReadFile(File, Status, sizeof(Status) - 1, &Read, nullptr);
    CloseHandle(File);
  }
  DeleteFileA(WindowsMarker.c_str());
  // What the last input caused may still be queued.
  for (int I = 0; I < 20; ++I) {
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return Status[0] == '0';
}

// xdotool steps with a pause after each, so that the window has handled one
// step's messages (and moved) before the next arrives.
std::string Steps(std::initializer_list<std::string> List) {
  std::string Result;
  for (const std::string& S : List) Result += (Result.empty() ? "" : "; ") + ("xdotool " + S + "; sleep 0.15");
  return Result;
}

std::string At(int X, int Y) { return "mousemove " + std::to_string(X) + " " + std::to_string(Y); }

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
  ASSERT_TRUE(RunOnHost("timeout 30 xdotool search --sync --onlyvisible --name 'Wine System Tray' mousemove "
                        "--window %1 12 30 sleep 0.2 click --repeat 2 --delay 80 1; sleep 0.3"));
  EXPECT_EQ(Skin->GetWindowState(), qwsNormal);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(Bounds(), Normal);
}

}  // namespace
