// Watching and taking over the messages of a window control without its
// co-operation. A TControlHook subclasses one control's window once, however
// many TQvHook objects are attached to it, and offers every message to them
// before the control's own procedure runs (a hook may consume it) and again
// after. The registry (THookList, one per program) owns the control hooks and
// has a hidden window through which re-subclassing after a window is re-created
// and freeing of empty control hooks are deferred to the message loop, so that
// nothing is freed while its window procedure is still on the stack.
#pragma once
#include <windows.h>

#include <memory>

#include "classlib/Classes.h"

class TWinControl;
class TQvHook;

// Posted to the registry window, WParam 0, LParam the control hook concerned.
constexpr UINT CM_HOOKREINSTALL = 0xB0DE;  // subclass the control hook's window again
constexpr UINT CM_HOOKRELEASE = 0xB0DF;    // free the control hook if no hooks are left

using TBeforeMessageEvent = TEvent<TObject*, TMessage&, bool&>;
using TAfterMessageEvent = TEvent<TObject*, TMessage&, bool&>;

enum class THookPhase : uint8_t { Before, After };

class TControlHook : public TObject {
 public:
  TControlHook();
  ~TControlHook() override;

  void AttachHook(TQvHook* Hook);
  void DetachHook(TQvHook* Hook);
  void SetTarget(TWinControl* Control);
  void InstallWndProc();
  void RestoreWndProc();
  void OfferMessage(THookPhase Phase, TMessage& Message, bool& Handled);
  void SubclassWndProc(TMessage& Message);

  TWinControl* Target() const { return FTarget; }
  WNDPROC InstanceProc() const { return FInstanceProc; }
  WNDPROC SavedWndProc() const { return FSavedWndProc; }
  const TList<TQvHook>& Hooks() const { return FHooks; }

  // What a window-procedure instance reaches: normally this control hook;
  // see LetGoOfInstance.
  struct TInstanceState {
    TControlHook* Owner = nullptr;
    WNDPROC Self = nullptr;
    WNDPROC Forward = nullptr;
    HWND Window = nullptr;
  };

 private:
  friend class THookList;
  friend class TQvHook;
  class TTargetWatch;
  class TActivation;

  WNDPROC NewInstance();
  // Gives up the current instance. When a window's chain still holds it under
  // another party's procedure, it becomes a plain forwarder to the procedure
  // it replaced and releases itself when that window is gone; otherwise it is
  // released at once.
  void LetGoOfInstance();
  void CallPreviousProc(TMessage& Message);
  bool TargetUsable() const;
  void TargetFreed();
  // Asks the registry window to do something with this control hook once the
  // current message has been handled.
  void PostToRegistry(UINT Msg);

  TWinControl* FTarget = nullptr;  // borrowed: the hooks' owner form; cleared when it is freed
  WNDPROC FInstanceProc = nullptr;
  WNDPROC FSavedWndProc = nullptr;
  HWND FSubclassedWnd = nullptr;  // the window FSavedWndProc belongs to
  TList<TQvHook> FHooks;          // attached hooks, in attach order; not owned
  bool FClosing = false;
  int FActivations = 0;         // calls of SubclassWndProc on the stack
  bool FReleaseWanted = false;  // the registry was asked to free it while it ran
  // Shared with the window-procedure instance, which outlives this object
  // when another procedure was put on top of it and still forwards to it.
  std::shared_ptr<TInstanceState> FInstance;
  // Learns for this object, which is no component, when FTarget is freed.
  TOwned<TTargetWatch> FWatch;
};

class THookList : public TList<TControlHook> {
 public:
  THookList();
  ~THookList() override;
  THookList(const THookList&) = delete;
  THookList& operator=(const THookList&) = delete;

  TControlHook* FindTargetHook(TWinControl* Control) const;
  TControlHook* ObtainTargetHook(TWinControl* Control);
  HWND Window() const { return FWindow; }

 private:
  // The listed control hook whose address a posted message carries, or null:
  // the one it named may have been freed since.
  TControlHook* FindPosted(LPARAM Value) const;
  void RegistryWndProc(TMessage& Message);
  HWND FWindow = nullptr;
};

// The one registry: null until the first hook with a target attaches.
extern THookList* GlobalHookList;
THookList* EnsureGlobalHookList();
void FreeGlobalHookList();

class TQvHook : public TComponent {
 public:
  QV_CLASS(TQvHook, TComponent)
  explicit TQvHook(TComponent* AOwner);
  ~TQvHook() override;

  virtual void AfterMessage(TMessage& Message, bool& Handled);
  virtual void BeforeMessage(TMessage& Message, bool& Handled);

  bool GetHooked() const { return FHooked; }
  void SetHooked(bool Value);
  void SetTarget(TWinControl* Control);
  TWinControl* GetTarget() const { return FTarget; }
  TWinControl* GetHookedControl() const;
  TControlHook* ControlHook() const { return FControlHook; }

  TBeforeMessageEvent FOnBeforeMessage;
  TAfterMessageEvent FOnAfterMessage;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TControlHook;
  void HookTarget();
  void UnhookTarget();
  TControlHook* ReleaseControlHook();

  bool FHooked = true;
  TWinControl* FTarget = nullptr;        // borrowed; cleared by free notification
  TControlHook* FControlHook = nullptr;  // owned by the registry
};
