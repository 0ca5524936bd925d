#include "classlib/Application.h"

#include <algorithm>

#include "classlib/CharacterCase.h"
#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ObjectInstance.h"
#include "classlib/Screen.h"
#include "classlib/TypInfo.h"
#include "classlib/Utf8.h"
#include "classlib/Utf8Text.h"
#include "items/QvSuiteUnits.h"

// Never freed by the runtime: windows, forms and the class information they
// use may be torn down in any order at exit. DoneApplication frees the forms
// while everything is still there.
TApplication* Application = New<TApplication>(nullptr);

const TClassInfo& TApplication::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TApplication>("TApplication", TComponent::StaticClassInfo());
  return Info;
}

namespace {
std::string ModuleTitle() {
  wchar_t Path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, Path, MAX_PATH);
  std::string Name = WideToUtf8(Path);
  size_t Slash = Name.find_last_of("\\/");
  if (Slash != std::string::npos) Name.erase(0, Slash + 1);
  size_t Dot = Name.find_last_of('.');
  if (Dot != std::string::npos) Name.erase(Dot);
  return Name;
}

BOOL CALLBACK FirstIconName(HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR Found) {
  *reinterpret_cast<LPWSTR*>(Found) = Name;
  return FALSE;
}

// The platform's upper case of one character, given as its UTF-16 unit or
// pair; a character it would change into more than one keeps its own case.
char32_t PlatformUpperCase(char32_t C) {
  std::wstring Upper = Utf8ToWide(CharacterToUtf8(C));
  CharUpperBuffW(Upper.data(), static_cast<DWORD>(Upper.size()));
  const std::string Back = WideToUtf8(Upper);
  size_t Pos = 0;
  const char32_t Result = ReadCharacter(Back, Pos);
  return Pos == Back.size() ? Result : C;
}

void ShowErrorBox(const std::string& Text, const std::string& Title) {
  MessageBoxW(nullptr, Utf8ToWide(Text).c_str(), Utf8ToWide(Title).c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // Upper-casing follows the user's code page from now on (accelerator
  // letters are matched with it).
  SetAnsiUpperCaseProc([](char* Text, size_t Length) { CharUpperBuffA(Text, static_cast<DWORD>(Length)); });
  SetCharacterUpperCaseProc(PlatformUpperCase);
  FTitle = ModuleTitle();
  HMODULE Module = GetModuleHandleW(nullptr);
  LPWSTR IconName = nullptr;
  EnumResourceNamesW(Module, reinterpret_cast<LPCWSTR>(RT_GROUP_ICON), FirstIconName,
                     reinterpret_cast<LONG_PTR>(&IconName));
  if (IconName) FIcon = LoadIconW(Module, IconName);
  if (!FIcon) FIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

TApplication::~TApplication() {
  Destroying();
  DestroyComponents();
  if (FHandle) DeallocateHWnd(FHandle);
}

HWND TApplication::Handle() const {
  if (FHandle) return FHandle;
  auto* Self = const_cast<TApplication*>(this);
  FHandle = AllocateHWnd([Self](TMessage& Message) { Self->WndProc(Message); });
  // The application window carries the program's task-bar entry: a caption,
  // a system menu and a minimize box, and no size of its own.
  SetWindowLongPtrA(FHandle, GWL_STYLE, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX);
  SetWindowLongPtrA(FHandle, GWL_EXSTYLE, 0);
  SetWindowTextW(FHandle, Utf8ToWide(FTitle).c_str());
  SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon));
  return FHandle;
}

void TApplication::FormCreated(TCustomForm* Form) {
  if (FMainForm || !Form) return;
  Form->HandleNeeded();
  FMainForm = Form;
  Form->FreeNotification(this);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMainForm) {
    FMainForm = nullptr;
    // A running program whose main form was freed (by a handler, without
    // closing it) has no window left to end it: it ends as when the main
    // form closes.
    if (FRunning) Terminate();
  }
  FReleased.erase(std::remove(FReleased.begin(), FReleased.end(), AComponent), FReleased.end());
}

void TApplication::SetTitle(const std::string& Value) {
  FTitle = Value;
  if (FHandle) SetWindowTextW(FHandle, Utf8ToWide(Value).c_str());
}

void TApplication::SetIcon(HICON Value) {
  FIcon = Value ? Value : LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  if (FHandle) SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon));
}

void TApplication::Initialize() {
  // Before the first window: a program without a manifest saying otherwise
  // gets its frames and menus drawn at each monitor's scale, not stretched.
  EnablePerMonitorDpiAwareness();
  Handle();
  InitializeQvSuiteUnits();
}

void TApplication::Run() {
  FTerminated = false;
  TFlagScope Running(FRunning);
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() { PostQuitMessage(0); }

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool Handled = false;
  // Ctrl+F4 and friends of the active MDI child.
  if (FMainForm && FMainForm->FormStyle() == fsMDIForm && FMainForm->ClientHandle())
    Handled = TranslateMDISysAccel(FMainForm->ClientHandle(), &Msg) != 0;
  if (!Handled) {
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG Msg;
  while (ProcessMessage(Msg)) FreeReleasedForms();
  FreeReleasedForms();
}

void TApplication::HandleMessage() {
  MSG Msg;
  if (!ProcessMessage(Msg)) {
    FreeReleasedForms();
    WaitMessage();
    return;
  }
  FreeReleasedForms();
}

void TApplication::ReleaseForm(TCustomForm* Form) {
  if (!Form || std::find(FReleased.begin(), FReleased.end(), Form) != FReleased.end()) return;
  FReleased.push_back(Form);
  Form->FreeNotification(this);
  // Wakes a loop that waits, so the form goes as soon as it can.
  PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

void TApplication::FreeReleasedForms() {
  // A form is freed only when no object-bound window procedure is running:
  // one of them may belong to the form, its children or a hook on it, and
  // would return into freed memory. A modal form's own loop is still on the
  // stack too.
  if (FReleased.empty() || ActiveObjectInstanceCalls() > 0) return;
  for (size_t I = 0; I < FReleased.size();) {
    TCustomForm* Form = FReleased[I];
    if (Form->FormState().Contains(fsModal)) {
      ++I;
      continue;
    }
    FReleased.erase(FReleased.begin() + static_cast<ptrdiff_t>(I));
    Form->RemoveFreeNotification(this);
    TObject::Free(Form);
  }
}

void TApplication::Minimize() {
  if (IsIconic(Handle())) return;
  // Owned forms hide with their owner; hide them ourselves too, since that
  // is up to the window manager on some systems.
  for (int I = 0; I < Screen->FormCount(); ++I) {
    TCustomForm* Form = Screen->Forms(I);
    if (Form->HandleAllocated() && Form->FormStyle() != fsMDIChild && IsWindowVisible(Form->Handle())) {
      ShowWindow(Form->Handle(), SW_HIDE);
      FHiddenForms.push_back(Form->Handle());
    }
  }
  ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
  FOnMinimize(this);
}

void TApplication::Restore() {
  if (!IsIconic(Handle())) return;
  ShowWindow(Handle(), SW_RESTORE);
  // The application window has no size of its own: it only carries the
  // task-bar entry, which it gives back while the forms are up.
  ShowWindow(Handle(), SW_HIDE);
  std::vector<HWND> Hidden;
  Hidden.swap(FHiddenForms);
  for (HWND Wnd : Hidden)
    if (TWinControl::FindControl(Wnd)) ShowWindow(Wnd, SW_SHOWNA);
  if (FMainForm && FMainForm->HandleAllocated()) SetForegroundWindow(FMainForm->Handle());
  FOnRestore(this);
}

void TApplication::WndProc(TMessage& Message) {
  try {
    switch (Message.Msg) {
      case CM_RELEASE: return;  // the loop frees the released forms once this returns
      case WM_SYSCOMMAND:
        switch (Message.WParam & 0xFFF0) {
          case SC_MINIMIZE: Minimize(); return;
          case SC_RESTORE: Restore(); return;
        }
        break;
      case WM_CLOSE:
        if (FMainForm) FMainForm->Close();
        return;
    }
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
  } catch (...) {
    HandleException(this);
  }
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr Current = std::current_exception();
  if (!Current) return;
  try {
    std::rethrow_exception(Current);
  } catch (const std::exception& E) {
    if (FOnException) {
      FOnException(Sender, E);
      return;
    }
    ShowErrorBox(E.what(), FTitle);
  } catch (...) {
    Exception Unknown("Unknown exception");
    if (FOnException) {
      FOnException(Sender, Unknown);
      return;
    }
    ShowErrorBox(Unknown.what(), FTitle);
  }
}

void ReportWindowProcException(TObject* Sender) noexcept {
  try {
    if (Application) Application->HandleException(Sender);
  } catch (...) {
    // A failing exception handler must not take the window procedure down.
  }
}

void DoneApplication() {
  if (!Application) return;
  Application->Destroying();
  Application->DestroyComponents();
}
