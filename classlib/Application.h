// The application object: the program's message loop, its hidden application
// window (the owner of every form and the task-bar entry), the main form,
// minimizing and restoring the whole program, and the one place where
// exceptions caught at a window procedure are reported. `Application` exists
// from before main to the end of the program.
#pragma once
#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "classlib/Classes.h"

class TCustomForm;

using TExceptionEvent = TEvent<TObject*, const std::exception&>;

// Posted to the application window: free the released forms whose window
// procedures have returned.
inline constexpr UINT CM_RELEASE = 0xB000 + 33;

class TApplication : public TComponent {
 public:
  QV_CLASS(TApplication, TComponent)
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Sets up the suite's units that need the platform (QvSuiteUnits): the
  // caption fonts and glyphs, the menu font, the item click handler and the
  // popup windows. Every program calls it first; calling it again does
  // nothing.
  void Initialize();
  // Creates a form owned by the application; the first one becomes MainForm.
  template <class T>
  void CreateForm(T*& Ref) {
    T* Form = New<T>(this);
    Ref = Form;
    FormCreated(Form);
  }
  // Shows the main form and handles messages until Terminate, or until the
  // main form is freed.
  void Run();
  // Ends Run: posts WM_QUIT; Terminated turns True when the loop reads it.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Handles every message waiting in the queue, then returns.
  void ProcessMessages();
  // Handles one message, waiting for it when the queue is empty.
  void HandleMessage();

  // Reports the exception being handled (call it inside a catch block):
  // OnException when assigned, otherwise a message box.
  void HandleException(TObject* Sender);
  const TExceptionEvent& GetOnException() const { return FOnException; }
  void SetOnException(const TExceptionEvent& Value) { FOnException = Value; }

  TCustomForm* MainForm() const { return FMainForm; }
  // The hidden application window that owns the forms. It is made on first
  // use, so that nothing makes a window while the program's static objects
  // are constructed, in an order the linker chose.
  HWND Handle() const;
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);
  // The program's icon: the first icon resource of the executable, else the
  // system's application icon. Not owned by callers.
  HICON Icon() const { return FIcon; }
  void SetIcon(HICON Value);

  // Minimizes or restores the whole program (the application window and the
  // forms it owns) and then calls OnMinimize / OnRestore.
  void Minimize();
  void Restore();
  const TNotifyEvent& GetOnMinimize() const { return FOnMinimize; }
  void SetOnMinimize(const TNotifyEvent& Value) { FOnMinimize = Value; }
  const TNotifyEvent& GetOnRestore() const { return FOnRestore; }
  void SetOnRestore(const TNotifyEvent& Value) { FOnRestore = Value; }

  // Frees Form once no object-bound window procedure is running any more
  // (TCustomForm::Release and caFree come here).
  void ReleaseForm(TCustomForm* Form);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FormCreated(TCustomForm* Form);
  bool ProcessMessage(MSG& Msg);
  void FreeReleasedForms();
  void WndProc(TMessage& Message);

  mutable HWND FHandle = nullptr;       // owned; made by AllocateHWnd on first use
  TCustomForm* FMainForm = nullptr;     // owned as a component; cleared by Notification
  std::vector<HWND> FHiddenForms;       // forms Minimize hid, shown again by Restore
  std::vector<TCustomForm*> FReleased;  // owned as components; freed by FreeReleasedForms
  std::string FTitle;
  HICON FIcon = nullptr;
  bool FOwnsIcon = false;
  bool FTerminated = false;
  bool FRunning = false;  // set while Run's loop runs
  TExceptionEvent FOnException;
  TNotifyEvent FOnMinimize;
  TNotifyEvent FOnRestore;
};

extern TApplication* Application;

// Frees every form and component the application owns; call it at the end of
// main, after Run, while the whole program is still there.
void DoneApplication();

// For window procedures and callbacks: inside a catch block, hands the
// exception to Application->HandleException and never lets anything escape.
void ReportWindowProcException(TObject* Sender) noexcept;
