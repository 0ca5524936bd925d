#include "hooks/QvHooks.h"

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/ObjectInstance.h"
#include "classlib/TypInfo.h"

THookList* GlobalHookList = nullptr;

namespace {
// Frees the registry at program end. Made on the registry's first use, after
// the object-instance allocator it relies on, so it is torn down before it.
struct THookListFinalizer {
  ~THookListFinalizer() { FreeGlobalHookList(); }
};

LONG_PTR WindowProcOf(HWND Wnd) { return GetWindowLongPtrW(Wnd, GWLP_WNDPROC); }
}  // namespace

THookList* EnsureGlobalHookList() {
  if (!GlobalHookList) {
    GlobalHookList = new THookList();
    static THookListFinalizer Finalizer;
  }
  return GlobalHookList;
}

void FreeGlobalHookList() {
  delete GlobalHookList;
  GlobalHookList = nullptr;
}

// ---------------------------------------------------------------------------
// THookList

THookList::THookList() {
  FWindow = AllocateHWnd([this](TMessage& Message) { RegistryWndProc(Message); });
}

THookList::~THookList() {
  // Each control hook takes itself off the list while it is destroyed.
  while (Count() > 0) {
    TControlHook* Last = this->Last();
    TObject::Free(Last);
    if (Count() > 0 && this->Last() == Last) Delete(Count() - 1);
  }
  DeallocateHWnd(FWindow);
  FWindow = nullptr;
}

TControlHook* THookList::FindTargetHook(TWinControl* Control) const {
  if (!Control) return nullptr;
  for (TControlHook* Hook : *this)
    if (Hook->Target() == Control) return Hook;
  return nullptr;
}

TControlHook* THookList::ObtainTargetHook(TWinControl* Control) {
  if (TControlHook* Existing = FindTargetHook(Control)) return Existing;
  auto* Hook = new TControlHook();
  try {
    Add(Hook);
    Hook->SetTarget(Control);
  } catch (...) {
    TObject::Free(Hook);
    throw;
  }
  return Hook;
}

TControlHook* THookList::FindPosted(LPARAM Value) const {
  for (TControlHook* Hook : *this)
    if (reinterpret_cast<LPARAM>(Hook) == Value) return Hook;
  return nullptr;
}

void THookList::RegistryWndProc(TMessage& Message) {
  try {
    switch (Message.Msg) {
      case CM_HOOKREINSTALL:
        // Its hooks may all have gone meanwhile: a window is subclassed only
        // while someone listens.
        if (TControlHook* Hook = FindPosted(Message.LParam); Hook && Hook->Hooks().Count() > 0) Hook->InstallWndProc();
        break;
      case CM_HOOKRELEASE:
        // Hooks may have been attached again in the meantime. A nested
        // message loop (a modal dialog or menu run from a handler) can bring
        // the request here while the control hook's procedure is still on the
        // stack: then it goes when that procedure returns.
        if (TControlHook* Hook = FindPosted(Message.LParam); Hook && Hook->Hooks().Count() == 0) {
          if (Hook->FActivations > 0)
            Hook->FReleaseWanted = true;
          else
            TObject::Free(Hook);
        }
        break;
      default: Message.Result = DefWindowProcW(FWindow, Message.Msg, Message.WParam, Message.LParam); break;
    }
  } catch (...) {
    Application->HandleException(nullptr);
  }
}

// ---------------------------------------------------------------------------
// TControlHook

class TControlHook::TTargetWatch : public TComponent {
 public:
  explicit TTargetWatch(TControlHook& Hook) : TComponent(nullptr), FHook(Hook) {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FHook.FTarget && AComponent == FHook.FTarget) FHook.TargetFreed();
  }

 private:
  TControlHook& FHook;
};

// Counts the calls of SubclassWndProc on the stack; the last one to return
// passes on a release the registry had to hold back.
class TControlHook::TActivation {
 public:
  explicit TActivation(TControlHook& Hook) : FHook(Hook) { ++FHook.FActivations; }
  ~TActivation() {
    if (--FHook.FActivations == 0 && FHook.FReleaseWanted) {
      FHook.FReleaseWanted = false;
      FHook.PostToRegistry(CM_HOOKRELEASE);
    }
  }
  TActivation(const TActivation&) = delete;
  TActivation& operator=(const TActivation&) = delete;

 private:
  TControlHook& FHook;
};

// An instance normally calls its control hook. When the control hook goes
// while another procedure sits on top of it in the window's chain, that
// procedure may still call the instance, so the instance stays alive and
// forwards straight to the procedure it had replaced, until the window is
// gone.
namespace {
void RunInstance(TControlHook::TInstanceState& State, TMessage& Message) {
  if (State.Owner) {
    State.Owner->SubclassWndProc(Message);
    return;
  }
  if (!State.Forward) return;
  Message.Result = CallWindowProcW(State.Forward, State.Window, Message.Msg, Message.WParam, Message.LParam);
  if (Message.Msg == WM_NCDESTROY) {
    // Nobody can call it for that window any more. Releasing it from inside
    // its own call is allowed: the instance goes when the call returns.
    State.Forward = nullptr;
    State.Window = nullptr;
    FreeObjectInstance(State.Self);
  }
}
}  // namespace

WNDPROC TControlHook::NewInstance() {
  auto State = std::make_shared<TInstanceState>();
  State->Owner = this;
  State->Self = MakeObjectInstance([State](TMessage& Message) { RunInstance(*State, Message); });
  FInstance = std::move(State);
  return FInstance->Self;
}

TControlHook::TControlHook() : FWatch(new TTargetWatch(*this)) { FInstanceProc = NewInstance(); }

TControlHook::~TControlHook() {
  FClosing = true;
  if (GlobalHookList) GlobalHookList->Remove(this);
  while (FHooks.Count() > 0) DetachHook(FHooks.Last());
  // The party that covered our procedure may have left since the last hook
  // went: then the window can have its own procedure back after all.
  RestoreWndProc();
  LetGoOfInstance();
  FInstanceProc = nullptr;
  if (FTarget) FWatch->RemoveFreeNotification(FTarget);
  FTarget = nullptr;
}

bool TControlHook::TargetUsable() const { return FTarget && !FTarget->ComponentState().Contains(csDestroying); }

void TControlHook::AttachHook(TQvHook* Hook) {
  if (FHooks.IndexOf(Hook) < 0) {
    FHooks.Add(Hook);
    Hook->FControlHook = this;
    SetTarget(Hook->FTarget);
  }
  InstallWndProc();
}

void TControlHook::DetachHook(TQvHook* Hook) {
  Hook->FControlHook = nullptr;
  FHooks.Remove(Hook);
  if (FHooks.Count() == 0) RestoreWndProc();
}

void TControlHook::SetTarget(TWinControl* Control) {
  if (Control == FTarget) return;
  RestoreWndProc();
  if (FTarget) FWatch->RemoveFreeNotification(FTarget);
  FTarget = Control;
  if (Control) FWatch->FreeNotification(Control);
  if (FHooks.Count() > 0) InstallWndProc();
}

// The form is being freed but is still whole. Its hooks hear of it too, in
// an order that is not ours to choose, so nothing here may rely on them: the
// window procedure is put back (or, under another party's procedure, left
// forwarding), the form is forgotten, and this object, which nobody can find
// without a target, goes through the registry once the current message is
// done.
void TControlHook::TargetFreed() {
  while (FHooks.Count() > 0) DetachHook(FHooks.Last());
  FTarget = nullptr;
  PostToRegistry(CM_HOOKRELEASE);
}

void TControlHook::PostToRegistry(UINT Msg) {
  if (GlobalHookList) PostMessageA(GlobalHookList->Window(), Msg, 0, reinterpret_cast<LPARAM>(this));
}

void TControlHook::InstallWndProc() {
  if (!TargetUsable() || FTarget->ComponentState().Contains(csDesigning) || FClosing) return;
  FTarget->HandleNeeded();
  HWND Wnd = FTarget->Handle();
  auto Current = reinterpret_cast<WNDPROC>(WindowProcOf(Wnd));
  if (Current == FInstanceProc) return;                // keeps the first saved procedure
  if (FSavedWndProc && FSubclassedWnd == Wnd) return;  // still in this window's chain, under another procedure
  if (FSavedWndProc) {
    // Still in another window's chain under someone else's procedure: that
    // window keeps the old instance, forwarding; this one starts afresh.
    LetGoOfInstance();
    FInstanceProc = NewInstance();
  }
  FSavedWndProc = Current;
  FSubclassedWnd = Wnd;
  SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FInstanceProc));
}

void TControlHook::RestoreWndProc() {
  if (FSavedWndProc && IsWindow(FSubclassedWnd)) {
    if (reinterpret_cast<WNDPROC>(WindowProcOf(FSubclassedWnd)) != FInstanceProc) {
      // Another procedure was put on top of ours; it still calls us, so we
      // must go on forwarding to the procedure we replaced.
      return;
    }
    SetWindowLongPtrW(FSubclassedWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FSavedWndProc));
  }
  FSavedWndProc = nullptr;
  FSubclassedWnd = nullptr;
}

void TControlHook::LetGoOfInstance() {
  if (FSavedWndProc && IsWindow(FSubclassedWnd)) {
    FInstance->Forward = FSavedWndProc;
    FInstance->Window = FSubclassedWnd;
    FInstance->Owner = nullptr;
  } else {
    FInstance->Owner = nullptr;
    FreeObjectInstance(FInstanceProc);
  }
  FSavedWndProc = nullptr;
  FSubclassedWnd = nullptr;
}

void TControlHook::OfferMessage(THookPhase Phase, TMessage& Message, bool& Handled) {
  if (FHooks.Count() == 0 || !TargetUsable() || FClosing) return;
  for (int I = FHooks.Count() - 1; I >= 0; --I) {
    // A hook may detach another one while it runs.
    if (I >= FHooks.Count()) continue;
    TQvHook* Hook = FHooks[I];
    try {
      if (Phase == THookPhase::Before)
        Hook->BeforeMessage(Message, Handled);
      else
        Hook->AfterMessage(Message, Handled);
    } catch (...) {
      Application->HandleException(this);
    }
    if (Handled) break;
  }
}

void TControlHook::CallPreviousProc(TMessage& Message) {
  if (FSavedWndProc)
    Message.Result = CallWindowProcW(FSavedWndProc, FSubclassedWnd, Message.Msg, Message.WParam, Message.LParam);
  else if (FTarget)
    FTarget->DefWndProc(Message);
}

void TControlHook::SubclassWndProc(TMessage& Message) {
  TActivation Activation(*this);
  if (!FTarget) {
    // The form is gone, or was let go of, while another party's procedure on
    // top of ours still calls us: we are a plain link of its chain now, down
    // to the window's last message.
    if (FSavedWndProc) CallPreviousProc(Message);
  } else {
    bool Handled = false;
    if (Message.Msg != WM_QUIT) OfferMessage(THookPhase::Before, Message, Handled);
    if (!Handled || Message.Msg == WM_DESTROY) {
      try {
        CallPreviousProc(Message);
      } catch (...) {
        OfferMessage(THookPhase::After, Message, Handled);
        throw;
      }
      OfferMessage(THookPhase::After, Message, Handled);
    }
    if (Message.Msg == WM_DESTROY) {
      RestoreWndProc();
      if (!FClosing && TargetUsable()) PostToRegistry(CM_HOOKREINSTALL);
    }
  }
  if (Message.Msg == WM_NCDESTROY && FSavedWndProc) {
    // The window is gone: whatever chain we were buried in went with it.
    FSavedWndProc = nullptr;
    FSubclassedWnd = nullptr;
  }
}

// ---------------------------------------------------------------------------
// TQvHook

const TClassInfo& TQvHook::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvHook>("TQvHook", TComponent::StaticClassInfo());
  return Info;
}

TQvHook::TQvHook(TComponent* AOwner) : TComponent(AOwner) {}

TQvHook::~TQvHook() {
  TControlHook* Last = FControlHook;
  SetHooked(false);
  SetTarget(nullptr);
  // Left empty by our going: let the registry free it once this call has
  // returned (it may be offering a message right now).
  if (Last && Last->Hooks().Count() == 0) Last->PostToRegistry(CM_HOOKRELEASE);
}

void TQvHook::AfterMessage(TMessage& Message, bool& Handled) {
  if (FOnAfterMessage) FOnAfterMessage(this, Message, Handled);
}

void TQvHook::BeforeMessage(TMessage& Message, bool& Handled) {
  if (FOnBeforeMessage) FOnBeforeMessage(this, Message, Handled);
}

void TQvHook::SetHooked(bool Value) {
  if (Value == FHooked) return;
  if (Value)
    HookTarget();
  else
    UnhookTarget();
}

void TQvHook::HookTarget() {
  if (FTarget && !ComponentState().Contains(csDestroying))
    EnsureGlobalHookList()->ObtainTargetHook(FTarget)->AttachHook(this);
  FHooked = true;
}

TControlHook* TQvHook::ReleaseControlHook() {
  TControlHook* Hook = FControlHook;
  if (Hook) Hook->DetachHook(this);
  FHooked = false;
  return Hook;
}

void TQvHook::UnhookTarget() {
  ReleaseControlHook();
  FHooked = false;
}

TWinControl* TQvHook::GetHookedControl() const { return FControlHook ? FControlHook->Target() : FTarget; }

void TQvHook::SetTarget(TWinControl* Control) {
  if (Control == GetHookedControl()) return;
  bool WasHooked = FHooked;
  TControlHook* Released = ReleaseControlHook();
  if (FTarget && FTarget != Control) FTarget->RemoveFreeNotification(this);
  FTarget = Control;
  if (Control) Control->FreeNotification(this);
  if (Released && Released->Hooks().Count() == 0) Released->PostToRegistry(CM_HOOKRELEASE);
  if (WasHooked) HookTarget();
}

void TQvHook::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent || AComponent != FTarget) return;
  // The target is being freed but is still whole: unsubclass its window now
  // and forget it, keeping the requested hooked state for a later target.
  SetTarget(nullptr);
}
