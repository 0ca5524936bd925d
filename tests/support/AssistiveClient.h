// An assistive client for the tests: a thread of its own in a
// single-threaded apartment, as a screen reader's, that reads the program's
// accessible objects through the platform (every call crosses to the
// program's thread, which handles its messages meanwhile) and hears its
// WinEvents through an out-of-context hook. What it finds it keeps for the
// test thread to check, so that no assertion runs on it.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "classlib/Application.h"
#include "tools/AccessibleTree.h"

namespace assistive_client {

// Runs Body on the client's thread while this thread handles its messages
// (and calls Meanwhile between them, for what the program does as the client
// waits), and returns once Body has. Body's waits are bounded; should it
// still hang, the test's watchdog ends the program.
inline void Run(const std::function<void()>& Body, const std::function<void()>& Meanwhile = {}) {
  std::atomic<bool> Done{false};
  std::thread Client([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Body();
    CoUninitialize();
    Done = true;
  });
  while (!Done) {
    Application->ProcessMessages();
    if (Meanwhile) Meanwhile();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  Client.join();
}

// On the client's thread: handles its messages (hook callbacks, calls coming
// back) until Ready or TimeoutMs passed; whether Ready came.
inline bool WaitFor(const std::function<bool()>& Ready, DWORD TimeoutMs = 10000) {
  const DWORD Start = GetTickCount();
  for (;;) {
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&Msg);
    if (Ready()) return true;
    if (GetTickCount() - Start > TimeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// On the test thread: handles its messages until Ready or TimeoutMs passed.
inline bool PumpFor(const std::function<bool()>& Ready, DWORD TimeoutMs = 10000) {
  const DWORD Start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    if (Ready()) return true;
    if (GetTickCount() - Start > TimeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// The object of a window's part, through WM_GETOBJECT as a client gets it;
// null when the window gives none.
inline IAccessible* ObjectOf(HWND Window, LONG Part = OBJID_CLIENT) {
  IAccessible* Object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(Part), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&Object))))
    return nullptr;
  return Object;
}

// The Index-th child (from 0) of Object when it is an object of its own,
// with a reference for the caller; null otherwise.
inline IAccessible* ChildObject(IAccessible* Object, size_t Index) {
  IAccessible* Found = nullptr;
  std::vector<TAccessibleChild> Children = AccessibleChildrenOf(Object);
  for (size_t I = 0; I < Children.size(); ++I) {
    if (I == Index)
      Found = Children[I].Object;
    else if (Children[I].Object)
      Children[I].Object->Release();
  }
  return Found;
}

inline VARIANT Self() {
  VARIANT V;
  VariantInit(&V);
  V.vt = VT_I4;
  V.lVal = CHILDID_SELF;
  return V;
}

// One WinEvent as the hook heard it, with the name of the element it names
// (read at once, while the menu still shows it) for focus events.
struct TEvent {
  DWORD Event;
  HWND Window;
  LONG ObjectId;
  LONG ChildId;
  std::string Name;
};

// The menu and focus events of this process that name a window's client,
// heard for as long as the object lives, on the thread that made it (which
// must handle its messages to hear them). Focus events of a window itself
// (child id 0, which the runtime sends as windows take the keyboard) are
// left out. Without ReadNames the focus events come without names, and
// without the calls that read them.
class TEventRecorder {
 public:
  explicit TEventRecorder(bool ReadNames = true) : FReadNames(ReadNames) {
    Current = this;
    FHook = SetWinEventHook(EVENT_SYSTEM_MENUSTART, EVENT_SYSTEM_MENUPOPUPEND, nullptr, &Callback,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    FFocusHook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &Callback, GetCurrentProcessId(), 0,
                                 WINEVENT_OUTOFCONTEXT);
  }
  ~TEventRecorder() {
    if (FHook) UnhookWinEvent(FHook);
    if (FFocusHook) UnhookWinEvent(FFocusHook);
    Current = nullptr;
  }
  TEventRecorder(const TEventRecorder&) = delete;
  TEventRecorder& operator=(const TEventRecorder&) = delete;

  bool Hooked() const { return FHook && FFocusHook; }
  std::vector<TEvent> Events() const { return FEvents; }
  size_t Count() const { return FEvents.size(); }
  // The window of the first event of this kind after the first From events.
  HWND WindowOf(DWORD Event, size_t From = 0) const {
    for (size_t I = From; I < FEvents.size(); ++I)
      if (FEvents[I].Event == Event) return FEvents[I].Window;
    return nullptr;
  }
  // Whether an event of this kind came after the first From events.
  bool Heard(DWORD Event, size_t From = 0) const {
    for (size_t I = From; I < FEvents.size(); ++I)
      if (FEvents[I].Event == Event) return true;
    return false;
  }

 private:
  static void CALLBACK Callback(HWINEVENTHOOK, DWORD Event, HWND Window, LONG ObjectId, LONG ChildId, DWORD, DWORD) {
    TEventRecorder* Self = Current;
    if (!Self || ObjectId != OBJID_CLIENT || (Event == EVENT_OBJECT_FOCUS && ChildId <= 0)) return;
    // Noted before the name is asked for: the call lets other events in.
    const size_t Index = Self->FEvents.size();
    Self->FEvents.push_back(TEvent{Event, Window, ObjectId, ChildId, {}});
    if (Event != EVENT_OBJECT_FOCUS || !Self->FReadNames) return;
    IAccessible* Object = nullptr;
    VARIANT Child;
    VariantInit(&Child);
    if (SUCCEEDED(AccessibleObjectFromEvent(Window, ObjectId, ChildId, &Object, &Child)) && Object) {
      BSTR Name = nullptr;
      if (SUCCEEDED(Object->get_accName(Child, &Name))) Self->FEvents[Index].Name = TakeString(Name);
      Object->Release();
    }
    VariantClear(&Child);
  }

  static inline TEventRecorder* Current = nullptr;
  bool FReadNames;
  HWINEVENTHOOK FHook = nullptr;
  HWINEVENTHOOK FFocusHook = nullptr;
  std::vector<TEvent> FEvents;
};

}  // namespace assistive_client
