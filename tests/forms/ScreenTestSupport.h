// What the skinned-form tests need to look at the real screen and to drive it:
// pumping messages until something shows, reading screen pixels, converting
// between screen colours and pixels, a solid window to lay frames over, and
// real input through host programs (xdotool) run while messages are handled.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "graphics/QvPixel.h"

namespace screen_test {

// Pumps messages until Done holds or ten seconds have passed, waiting for the
// next message in between. The screen shows what a window drew only once the
// runtime has copied its window surface out, which it does while the thread
// waits; the answer is whether Done held.
inline bool PumpUntil(const std::function<bool()>& Done) {
  const DWORD Start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    if (Done()) return true;
    if (GetTickCount() - Start > 10000) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

inline COLORREF ScreenPixel(int X, int Y) {
  TWindowDC Screen(nullptr);
  return GetPixel(Screen.Get(), X, Y);
}

inline COLORREF PixelToRGB(TQvPixel P) { return RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF); }

inline TQvPixel RGBToPixel(COLORREF C) {
  return 0xFF000000u | (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C);
}

// A window that shows one solid colour, to lay frames over; it is on the
// screen when the constructor returns.
class TBackdrop {
 public:
  TBackdrop(COLORREF Color, RECT R) : FBrush(CreateSolidBrush(Color)) {
    // A class of its own: the colour is the class's, and several backdrops
    // may be up at once.
    static std::atomic<int> Counter{0};
    FClassName = "QvTestBackdrop" + std::to_string(++Counter);
    WNDCLASSA Class{};
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.hbrBackground = FBrush.Get();
    Class.lpszClassName = FClassName.c_str();
    RegisterClassA(&Class);
    FWnd = CreateWindowExA(WS_EX_TOOLWINDOW, Class.lpszClassName, "", WS_POPUP | WS_VISIBLE, R.left, R.top,
                           R.right - R.left, R.bottom - R.top, nullptr, nullptr, Class.hInstance, nullptr);
    UpdateWindow(FWnd);
    PumpUntil([&] { return ScreenPixel(R.left + 1, R.top + 1) == Color; });
  }
  ~TBackdrop() {
    DestroyWindow(FWnd);
    UnregisterClassA(FClassName.c_str(), GetModuleHandleA(nullptr));
  }
  TBackdrop(const TBackdrop&) = delete;
  TBackdrop& operator=(const TBackdrop&) = delete;
  HWND Handle() const { return FWnd; }

 private:
  std::string FClassName;
  TBrushHandle FBrush;
  HWND FWnd = nullptr;
};

// A captioned window of another thread, as another program's window would be:
// activation between threads goes through the foreground window, not only
// the thread's own active window. It is shown when the constructor returns.
class TOtherThreadWindow {
 public:
  explicit TOtherThreadWindow(RECT R) : FBounds(R) {
    FReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    FThread = CreateThread(nullptr, 0, &TOtherThreadWindow::Run, this, 0, &FThreadId);
    WaitForSingleObject(FReady, 10000);
    PumpUntil([&] { return ScreenPixel(R.left + (R.right - R.left) / 2, R.bottom - 10) == RGB(255, 255, 255); });
  }
  ~TOtherThreadWindow() {
    PostThreadMessageA(FThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(FThread, 10000);
    CloseHandle(FThread);
    CloseHandle(FReady);
  }
  TOtherThreadWindow(const TOtherThreadWindow&) = delete;
  TOtherThreadWindow& operator=(const TOtherThreadWindow&) = delete;
  HWND Handle() const { return FWnd; }

 private:
  static DWORD WINAPI Run(void* Param) {
    auto* Self = static_cast<TOtherThreadWindow*>(Param);
    WNDCLASSA Class{};
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    Class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Class.lpszClassName = "QvTestOtherThread";
    RegisterClassA(&Class);
    const RECT& R = Self->FBounds;
    Self->FWnd = CreateWindowExA(0, Class.lpszClassName, "Other Thread", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R.left,
                                 R.top, R.right - R.left, R.bottom - R.top, nullptr, nullptr, Class.hInstance, nullptr);
    UpdateWindow(Self->FWnd);
    SetEvent(Self->FReady);
    MSG Msg;
    while (GetMessageA(&Msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&Msg);
      DispatchMessageA(&Msg);
    }
    DestroyWindow(Self->FWnd);
    UnregisterClassA(Class.lpszClassName, Class.hInstance);
    return 0;
  }

  RECT FBounds;
  HWND FWnd = nullptr;
  HANDLE FReady = nullptr;
  HANDLE FThread = nullptr;
  DWORD FThreadId = 0;
};

// A shell command line run on the host (the runtime starts host programs
// given by their path) without waiting for it: it tells its end by writing its
// exit status to a marker file, which Finished looks for. For input that must
// arrive while a modal loop runs, such as a menu's.
class THostCommand {
 public:
  explicit THostCommand(const std::string& Command) {
    static std::atomic<int> Counter{0};
    const std::string Marker =
        "/tmp/qv-input-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++Counter) + ".done";
    FWindowsMarker = "Z:" + Marker;
    for (char& C : FWindowsMarker)
      if (C == '/') C = '\\';
    DeleteFileA(FWindowsMarker.c_str());
    // The host program shares this process's standard output, where it would
    // write over the test report.
    // The status is written beside the marker and renamed onto it, so that the
    // marker never exists without its content.
    std::string Line = "/bin/sh -c \"exec > /dev/null 2>&1; " + Command + "; echo $? > " + Marker + ".part; mv " +
                       Marker + ".part " + Marker + "\"";
    STARTUPINFOA Startup{};
    Startup.cb = sizeof(Startup);
    PROCESS_INFORMATION Process{};
    // A host program gets no real process handle from the runtime: the values
    // handed back are not ours to close (closing them closed the standard
    // output once), so the marker file is what tells the end.
    FStarted = CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Process);
    FDeadline = GetTickCount64() + 60000;
  }
  ~THostCommand() { DeleteFileA(FWindowsMarker.c_str()); }
  THostCommand(const THostCommand&) = delete;
  THostCommand& operator=(const THostCommand&) = delete;

  // Whether the command has ended, or could not start, or has run for a
  // minute without ending.
  bool Finished() {
    if (FFinished) return true;
    if (!FStarted || GetTickCount64() > FDeadline) return FFinished = true;
    if (GetFileAttributesA(FWindowsMarker.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    char Status[16] = {};
    if (HANDLE File =
            CreateFileA(FWindowsMarker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        File != INVALID_HANDLE_VALUE) {
      DWORD Read = 0;
      ReadFile(File, Status, sizeof(Status) - 1, &Read, nullptr);
      CloseHandle(File);
    }
    FSucceeded = Status[0] == '0';
    return FFinished = true;
  }
  // Whether it ended with status 0.
  bool Succeeded() const { return FSucceeded; }

 private:
  std::string FWindowsMarker;
  bool FStarted = false;
  bool FFinished = false;
  bool FSucceeded = false;
  ULONGLONG FDeadline = 0;
};

// Runs a shell command line on the host and handles this thread's messages
// until it has finished. False when it failed or did not finish within a
// minute.
inline bool RunOnHost(const std::string& Command) {
  THostCommand Host(Command);
  while (!Host.Finished()) {
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  // What the last input caused may still be queued.
  for (int I = 0; I < 20; ++I) {
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return Host.Succeeded();
}

// xdotool steps with a pause after each, so that the window has handled one
// step's messages (and moved) before the next arrives.
inline std::string Steps(std::initializer_list<std::string> List) {
  std::string Result;
  for (const std::string& S : List) Result += (Result.empty() ? "" : "; ") + ("xdotool " + S + "; sleep 0.15");
  return Result;
}

inline std::string At(int X, int Y) { return "mousemove " + std::to_string(X) + " " + std::to_string(Y); }

// One xdotool command line, e.g. Xdotool("mousedown 1").
inline bool Xdotool(const std::string& Arguments) { return RunOnHost("xdotool " + Arguments); }

inline bool MoveTo(int X, int Y) { return Xdotool("mousemove " + std::to_string(X) + " " + std::to_string(Y)); }

}  // namespace screen_test
