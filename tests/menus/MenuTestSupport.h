// What the menu tests share: items of a fixed size that paint themselves in
// one flat colour per state (so that the screen tells which item is selected),
// the popup windows that are open now in their order, an owner form with a
// skinned frame that keeps the keyboard, and a script of real input played
// while a menu's loop runs, with checks between the steps.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"
#include "forms/QvForms.h"
#include "graphics/QvBitmap.h"
#include "items/QvGlazeItems.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvMenuForm.h"
#include "tests/forms/ScreenTestSupport.h"

namespace menu_test {

using namespace screen_test;

inline constexpr TQvPixel NormalPixel = 0xFFF0F0F0;
inline constexpr TQvPixel SelectedPixel = 0xFF2040C0;
inline constexpr TQvPixel DisabledPixel = 0xFFA0A0A0;
inline constexpr TQvPixel SelectedDisabledPixel = 0xFF604080;
inline constexpr TQvPixel SeparatorPixel = 0xFF808080;
inline constexpr int32_t ItemWidth = 100;
inline constexpr int32_t ItemHeight = 20;
inline constexpr int32_t SeparatorHeight = 15;
inline constexpr int32_t BarItemWidth = 60;

// Paints its whole rectangle in the colour of its state.
inline void PaintTestItem(TQvCustomItem& Item, TQvBitmap* Bitmap, const TRect& R, bool Selected) {
  if (!Bitmap) return;
  TQvPixel Pixel = NormalPixel;
  if (Item.IsSeparator())
    Pixel = SeparatorPixel;
  else if (!Item.GetEnabled())
    Pixel = Selected ? SelectedDisabledPixel : DisabledPixel;
  else if (Selected)
    Pixel = SelectedPixel;
  Bitmap->FillRect(R, Pixel);
}

inline void MeasureTestItem(TQvCustomItem& Item, TQvItemView* View, int32_t& Width, int32_t& Height) {
  Width = View && View->GetMenuBarMode() ? BarItemWidth : ItemWidth;
  Height = Item.IsSeparator() ? SeparatorHeight : ItemHeight;
}

class TTestItem : public TQvCustomItem {
 public:
  using TQvCustomItem::TQvCustomItem;
  void MeasureItem(TQvBitmap*, TQvItemView* View, int32_t& Width, int32_t& Height) override {
    MeasureTestItem(*this, View, Width, Height);
  }
  void DrawItem(TQvBitmap* Bitmap, TQvItemView*, const TRect& R, bool Selected, bool) override {
    PaintTestItem(*this, Bitmap, R, Selected);
  }
};

class TTestGlazeItem : public TQvGlazeItem {
 public:
  using TQvGlazeItem::TQvGlazeItem;
  void MeasureItem(TQvBitmap*, TQvItemView* View, int32_t& Width, int32_t& Height) override {
    MeasureTestItem(*this, View, Width, Height);
  }
  void DrawItem(TQvBitmap* Bitmap, TQvItemView*, const TRect& R, bool Selected, bool) override {
    PaintTestItem(*this, Bitmap, R, Selected);
  }
};

// Items are owned by Owner; each one notes its click in Log by caption.
class TItemFactory {
 public:
  TItemFactory(TComponent* Owner, std::vector<std::string>* Log) : FOwner(Owner), FLog(Log) {}
  template <class T = TTestItem>
  T* Add(TQvCustomItem* Parent, const std::string& Caption) {
    auto* Item = New<T>(FOwner);
    Item->SetCaption(Caption);
    if (FLog) {
      std::vector<std::string>* Log = FLog;
      Item->SetOnClick([Log, Caption](TObject*) { Log->push_back(Caption); });
    }
    if (Parent) Parent->Add(Item);
    return Item;
  }

 private:
  TComponent* FOwner;
  std::vector<std::string>* FLog;
};

inline BOOL CALLBACK CollectWindow(HWND Wnd, LPARAM Param) {
  reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Wnd);
  return TRUE;
}

// The top-level windows of this thread.
inline std::vector<HWND> ThreadWindows() {
  std::vector<HWND> Windows;
  EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&Windows));
  return Windows;
}

// The popup windows of this thread that serve a menu, shown or not: not
// those parked hidden for the next menu.
inline std::vector<TQvPopupWindow*> PopupWindows() {
  std::vector<TQvPopupWindow*> Found;
  for (HWND Wnd : ThreadWindows())
    if (auto* Window = dynamic_cast<TQvPopupWindow*>(TWinControl::FindControl(Wnd)); Window && !Window->Parked())
      Found.push_back(Window);
  return Found;
}

// The popup windows of this thread that are on the screen, from the one
// opened first to the innermost.
inline std::vector<TQvPopupWindow*> OpenPopups() {
  std::vector<TQvPopupWindow*> Found;
  for (TQvPopupWindow* Window : PopupWindows())
    if (IsWindowVisible(Window->Handle())) Found.push_back(Window);
  std::vector<TQvPopupWindow*> Chain;
  for (TQvPopupWindow* Window : Found) {
    if (dynamic_cast<TQvPopupView*>(Window->View()->GetParentView())) continue;
    // The first popup; its children follow through the views.
    for (TQvItemView* View = Window->View(); auto* Popup = dynamic_cast<TQvPopupView*>(View);
         View = View->GetChildView())
      Chain.push_back(Popup->PopupWindow());
  }
  return Chain;
}

// Seconds of processor time the process has used, in the kernel and in its
// own code.
inline double ProcessCpuSeconds() {
  FILETIME Creation, Exit, Kernel, User;
  GetProcessTimes(GetCurrentProcess(), &Creation, &Exit, &Kernel, &User);
  auto Seconds = [](const FILETIME& T) {
    return static_cast<double>((static_cast<uint64_t>(T.dwHighDateTime) << 32) | T.dwLowDateTime) / 1e7;
  };
  return Seconds(Kernel) + Seconds(User);
}

// The captions of the selected items of the open popups, outermost first
// ("" for a popup without a selection).
inline std::vector<std::string> SelectedCaptions() {
  std::vector<std::string> Captions;
  for (TQvPopupWindow* Window : OpenPopups()) {
    TQvCustomItem* Selected = Window->View()->GetSelected();
    Captions.push_back(Selected ? Selected->GetCaption() : "");
  }
  return Captions;
}

// The screen rectangle of Item in the popup window that shows it.
inline TRect ItemScreenRect(TQvPopupWindow* Window, TQvCustomItem* Item) {
  TRect R = Window->View()->GetItemRect(Item);
  const TPoint TopLeft = Window->ClientToScreen(Point(R.Left, R.Top));
  return Bounds(TopLeft.X, TopLeft.Y, R.Right - R.Left, R.Bottom - R.Top);
}

inline TPoint CentreOf(const TRect& R) { return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

// Has the runtime hand windows to a window manager, as it does by default,
// in the programs started under the file name Exe while this object lives.
// The tests' runtime setting turns that off for every program; a setting for
// one program's name takes precedence, and the runtime reads it when that
// program starts.
class TWindowsManagedFor {
 public:
  explicit TWindowsManagedFor(const std::string& Exe) : FKey("Software\\Wine\\AppDefaults\\" + Exe + "\\X11 Driver") {
    HKEY Key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, FKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &Key, nullptr) !=
        ERROR_SUCCESS)
      return;
    RegSetValueExA(Key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("Y"), 2);
    RegCloseKey(Key);
  }
  ~TWindowsManagedFor() {
    RegDeleteKeyA(HKEY_CURRENT_USER, FKey.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, FKey.substr(0, FKey.rfind('\\')).c_str());
  }
  TWindowsManagedFor(const TWindowsManagedFor&) = delete;
  TWindowsManagedFor& operator=(const TWindowsManagedFor&) = delete;

 private:
  std::string FKey;
};

// Runs the program Exe that lies beside this one with the command line's
// Arguments, handling this thread's messages meanwhile (its windows repaint
// what the other program uncovers), for at most TimeoutMilliseconds. Its exit
// code, or -1 when it did not start or did not end in time (it is then
// ended).
inline long RunBeside(const std::string& Exe, const std::string& Arguments, DWORD TimeoutMilliseconds) {
  char Path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, Path, MAX_PATH);
  std::string Program(Path);
  Program = Program.substr(0, Program.find_last_of('\\') + 1) + Exe;
  std::string Line = "\"" + Program + "\" " + Arguments;
  STARTUPINFOA Startup{};
  Startup.cb = sizeof(Startup);
  PROCESS_INFORMATION Process{};
  if (!CreateProcessA(Program.c_str(), Line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Startup, &Process))
    return -1;
  CloseHandle(Process.hThread);
  const ULONGLONG GiveUp = GetTickCount64() + TimeoutMilliseconds;
  bool Ended = false;
  while (!Ended && GetTickCount64() < GiveUp) {
    Application->ProcessMessages();
    Ended = MsgWaitForMultipleObjects(1, &Process.hProcess, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0;
  }
  DWORD Code = 0;
  if (Ended)
    GetExitCodeProcess(Process.hProcess, &Code);
  else
    TerminateProcess(Process.hProcess, 1);
  CloseHandle(Process.hProcess);
  return Ended ? static_cast<long>(Code) : -1;
}

// A form with a skinned frame that owns the menus of a test: shown, active,
// and clicked once with the real mouse so that the keyboard goes to it.
class TOwnerForm {
 public:
  explicit TOwnerForm(const TRect& Place) {
    FForm = TCustomForm::CreateNew<TForm>(Application);
    FForm->SetCaption("Menu Owner");
    FForm->SetBoundsRect(Place);
    FSkin = New<TQvCustomForm>(FForm);
    FSkin->SetMinimizeApplication(false);
    FSkin->SetActive(true);
    FSkin->Loaded();
    FForm->Show();
    PumpUntil([&] { return FSkin->FormActive(); });
  }
  ~TOwnerForm() {
    TObject::Free(FForm);
    Application->ProcessMessages();
  }
  TOwnerForm(const TOwnerForm&) = delete;
  TOwnerForm& operator=(const TOwnerForm&) = delete;

  // Clicks the client area, where nothing happens but the keyboard going to
  // the form.
  bool TakeKeyboard() {
    const TPoint P = FForm->ClientToScreen(Point(FForm->ClientWidth() - 20, FForm->ClientHeight() - 20));
    return Xdotool(At(P.X, P.Y) + " click 1") && PumpUntil([&] { return GetFocus() == FForm->Handle(); });
  }

  TForm* Form() const { return FForm; }
  TQvCustomForm* Skin() const { return FSkin; }

 private:
  TForm* FForm = nullptr;          // owned by the application until freed here
  TQvCustomForm* FSkin = nullptr;  // owned by the form
};

// A captioned window of this thread, as another window of the program would
// be, that notes the mouse presses it gets and whether a menu was open then.
// Given a parent, it is a captioned child inside that window, as an MDI child
// is; R is on the screen either way.
class TRecordingWindow {
 public:
  struct TPress {
    UINT Msg;
    size_t PopupsOpen;
  };

  explicit TRecordingWindow(const RECT& R, HWND Parent = nullptr) {
    WNDCLASSA Class{};
    Class.lpfnWndProc = &TRecordingWindow::WindowProc;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    Class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Class.lpszClassName = "QvTestRecordingWindow";
    RegisterClassA(&Class);
    POINT Origin{R.left, R.top};
    if (Parent) ScreenToClient(Parent, &Origin);
    const DWORD Style = Parent ? WS_CHILD | WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW : WS_OVERLAPPEDWINDOW;
    FWnd = CreateWindowExA(0, Class.lpszClassName, "Recording", Style, Origin.x, Origin.y, R.right - R.left,
                           R.bottom - R.top, Parent, nullptr, Class.hInstance, nullptr);
    SetWindowLongPtrA(FWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(FWnd, SW_SHOWNOACTIVATE);
    UpdateWindow(FWnd);
    PumpUntil([&] { return ScreenPixel(R.left + (R.right - R.left) / 2, R.bottom - 10) == RGB(255, 255, 255); });
  }
  ~TRecordingWindow() {
    DestroyWindow(FWnd);
    UnregisterClassA("QvTestRecordingWindow", GetModuleHandleA(nullptr));
  }
  TRecordingWindow(const TRecordingWindow&) = delete;
  TRecordingWindow& operator=(const TRecordingWindow&) = delete;

  HWND Handle() const { return FWnd; }
  std::vector<TPress> Presses;

 private:
  static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* Self = reinterpret_cast<TRecordingWindow*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    const bool Press = Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN ||
                       Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MOUSEWHEEL ||
                       Msg == WM_NCLBUTTONDOWN || Msg == WM_NCRBUTTONDOWN;
    if (Self && Press) Self->Presses.push_back(TPress{Msg, OpenPopups().size()});
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
  }

  HWND FWnd = nullptr;
};

// Real input played while a menu's loop runs. The menu is opened by the call
// given to Run, which returns only once the menu has closed; meanwhile a
// timer, whose messages the menu's loop dispatches like any other, starts
// each step's input on the host, waits for it to end and for its messages to
// be handled, then runs the step's check (which may look at the open popups
// or post messages of its own). A menu still open a while after the last step
// is closed by force and the script counts as failed: every running loop is
// told to stop, which depends on no rule of the menu (any of them may be the
// one under test, and broken); should that not end it, a press on no
// window's frame follows. A script that failed releases the mouse buttons
// its input left pressed, which would otherwise make later menus ignore
// their keys.
class TMenuScript {
 public:
  // Input is host commands (xdotool's, joined by Steps), or empty for a
  // check alone.
  void Add(const std::string& Input, std::function<void()> Check = nullptr) {
    FSteps.push_back(TStep{[Input] { return Input; }, std::move(Check)});
  }
  // The same with the input worked out when the step is reached, from the
  // popups open then.
  void AddLater(std::function<std::string()> Input, std::function<void()> Check = nullptr) {
    FSteps.push_back(TStep{std::move(Input), std::move(Check)});
  }

  // Whether every step ran and every input succeeded, the menu closing on
  // its own during the last step (whose check, if any, runs only while the
  // menu is still open) or after it.
  bool Run(const std::function<void()>& Open) {
    FNext = 0;
    for (bool& Down : FButtonsDown) Down = false;
    FHost.reset();
    FSettle = 0;
    FForcedClose = false;
    FInputFailed = false;
    FIdleTicks = 0;
    FLastStarted = SIZE_MAX;
    HWND Timer = AllocateHWnd([this](TMessage& M) {
      if (M.Msg == WM_TIMER) {
        Tick();
        M.Result = 0;
      } else if (M.Msg == WM_NCLBUTTONDOWN) {
        M.Result = 0;
      } else {
        M.Result = DefWindowProcA(nullptr, M.Msg, M.WParam, M.LParam);
      }
    });
    FTimerWindow = Timer;
    SetTimer(Timer, 1, TickMilliseconds, nullptr);
    Open();
    KillTimer(Timer, 1);
    // Input still on its way when the menu closed early is let finish.
    while (FHost && !FHost->Finished()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    FHost.reset();
    DeallocateHWnd(Timer);
    FTimerWindow = nullptr;
    const bool LastStepStarted = FNext + 1 == FSteps.size() && FLastStarted == FNext && !FSteps.back().Check;
    const bool Succeeded = (FNext == FSteps.size() || LastStepStarted) && !FForcedClose && !FInputFailed;
    if (!Succeeded) ReleaseButtons();
    return Succeeded;
  }

  bool ForcedClose() const { return FForcedClose; }
  size_t StepsRun() const { return FNext; }

 private:
  struct TStep {
    std::function<std::string()> Input;
    std::function<void()> Check;
  };
  static constexpr UINT TickMilliseconds = 20;
  // Ticks after an input ends before its check: its messages are handled.
  static constexpr int SettleTicks = 4;
  // Ticks after the last step before the menu is closed by force.
  static constexpr int GiveUpTicks = 150;

  void Tick() {
    if (FNext >= FSteps.size()) {
      ++FIdleTicks;
      if (FIdleTicks == GiveUpTicks) {
        FForcedClose = true;
        for (TQvItemView* View : TQvItemView::TrackingViews()) View->SetTracking(false);
      } else if (FIdleTicks == GiveUpTicks + LastResortTicks) {
        PostMessageA(FTimerWindow, WM_NCLBUTTONDOWN, HTNOWHERE, 0);
      }
      return;
    }
    TStep& Step = FSteps[FNext];
    if (!FHost && FSettle == 0) {
      FLastStarted = FNext;
      const std::string Input = Step.Input();
      if (Input.empty()) {
        FSettle = 1;
      } else {
        NoteButtons(Input);
        FHost = std::make_unique<THostCommand>(Input);
        return;
      }
    }
    if (FHost) {
      if (!FHost->Finished()) return;
      if (!FHost->Succeeded()) FInputFailed = true;
      FHost.reset();
      FSettle = SettleTicks;
      return;
    }
    if (--FSettle > 0) return;
    ++FNext;
    if (Step.Check) Step.Check();
  }

  // Notes which buttons the input leaves pressed ("mousedown 1" without a
  // "mouseup 1" after it).
  void NoteButtons(const std::string& Input) {
    for (size_t At = 0; At < Input.size(); ++At)
      for (const auto& [Word, Down] : {std::pair<std::string, bool>{"mousedown ", true}, {"mouseup ", false}})
        if (Input.compare(At, Word.size(), Word) == 0 && At + Word.size() < Input.size()) {
          const char Button = Input[At + Word.size()];
          if (Button >= '1' && Button <= '9') FButtonsDown[Button - '1'] = Down;
        }
  }
  void ReleaseButtons() {
    for (int Button = 0; Button < 9; ++Button)
      if (std::exchange(FButtonsDown[Button], false)) RunOnHost("xdotool mouseup " + std::to_string(Button + 1));
  }

  // Ticks after the forced close before the last resort, should the loops
  // not have ended.
  static constexpr int LastResortTicks = 50;

  std::vector<TStep> FSteps;
  bool FButtonsDown[9] = {};
  size_t FNext = 0;
  size_t FLastStarted = SIZE_MAX;
  std::unique_ptr<THostCommand> FHost;
  int FSettle = 0;
  int FIdleTicks = 0;
  bool FForcedClose = false;
  bool FInputFailed = false;
  HWND FTimerWindow = nullptr;
};

}  // namespace menu_test
