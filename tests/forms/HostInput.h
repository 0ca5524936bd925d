// Real input for the skinned-form tests: xdotool, run on the host, moves the
// pointer and presses its buttons on the virtual display while this process
// keeps handling its messages. A step only says that the X server has the
// input; the tests then pump until the window shows its effect.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "classlib/Application.h"

namespace host_input {

// Runs a shell command line on the host (the runtime starts host programs
// given by their path) and handles this thread's messages until it has
// finished, which it tells by writing its exit status to a marker file.
// False when it failed or did not finish within a minute.
inline bool RunOnHost(const std::string& Command) {
  static std::atomic<int> Counter{0};
  const std::string Marker = "/tmp/qv-host-input-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++Counter) + ".done";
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
  // handed back are not ours to close, so the marker file tells the end.
  const ULONGLONG Deadline = GetTickCount64() + 60000;
  while (GetFileAttributesA(WindowsMarker.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() > Deadline) return false;
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  char Status[16] = {};
  if (HANDLE File = CreateFileA(WindowsMarker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
      File != INVALID_HANDLE_VALUE) {
    DWORD Read = 0;
    ReadFile(File, Status, sizeof(Status) - 1, &Read, nullptr);
    CloseHandle(File);
  }
  DeleteFileA(WindowsMarker.c_str());
  return Status[0] == '0';
}

// One xdotool command line, e.g. Xdotool("mousedown 1").
inline bool Xdotool(const std::string& Arguments) { return RunOnHost("xdotool " + Arguments); }

inline bool MoveTo(int X, int Y) { return Xdotool("mousemove " + std::to_string(X) + " " + std::to_string(Y)); }

}  // namespace host_input
