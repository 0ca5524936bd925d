#include "hooks/QvHookComponent.h"

#include "classlib/Forms.h"
#include "classlib/TypInfo.h"
#include "hooks/QvHooks.h"

const TClassInfo& TQvHookComponent::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvHookComponent>("TQvHookComponent", TComponent::StaticClassInfo());
  return Info;
}

TQvHookComponent::TQvHookComponent(TComponent* AOwner) : TComponent(AOwner) {
  FHook = New<TQvHook>(this);
  FHook->FOnBeforeMessage = [this](TObject* Sender, TMessage& Message, bool& Handled) {
    HandleBeforeMessage(Sender, Message, Handled);
  };
  FHook->FOnAfterMessage = [this](TObject* Sender, TMessage& Message, bool& Handled) {
    HandleAfterMessage(Sender, Message, Handled);
  };
}

TQvHookComponent::~TQvHookComponent() {
  for (TDispatchFrame* Frame = FDispatchFrames; Frame; Frame = Frame->Outer) {
    Frame->Freed = true;
    Frame->HandledWhenFreed = FHandled;
  }
  // Detaches from the form before the rest of this object goes.
  TObject::Free(FHook);
  FHook = nullptr;
}

void TQvHookComponent::Loaded() {
  inherited::Loaded();
  if (FActive) InstallHook();
}

void TQvHookComponent::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (Value)
    InstallHook();
  else
    UninstallHook();
  HookChanged(Value);
}

void TQvHookComponent::InstallHook() {
  FHook->SetTarget(FOwnerForm);
  FHook->SetHooked(true);
  FActive = true;
}

void TQvHookComponent::UninstallHook() {
  FHook->SetHooked(false);
  FActive = false;
}

void TQvHookComponent::HandleBeforeMessage(TObject* Sender, TMessage& Message, bool& Handled) {
  FHandled = Handled;
  // The flag and the full message number go back also when a handler raises
  // (the hook chain reports it), and the flag also when the handler freed
  // this component. Handlers are chosen by the low 16 bits of the number, so
  // the switches see only those; the form's procedure gets the number as it
  // was sent.
  struct TCopyBack {
    TQvHookComponent& Self;
    bool& To;
    TMessage& Message;
    uint32_t Msg;
    TDispatchFrame Frame;
    ~TCopyBack() {
      Message.Msg = Msg;
      if (Frame.Freed) {
        To = Frame.HandledWhenFreed;
        return;
      }
      To = Self.FHandled;
      Self.FDispatchFrames = Frame.Outer;
    }
  } CopyBack{*this, Handled, Message, Message.Msg, TDispatchFrame{FDispatchFrames, false, false}};
  FDispatchFrames = &CopyBack.Frame;
  Message.Msg &= 0xFFFF;
  Dispatch(Message);
}

void TQvHookComponent::HandleAfterMessage(TObject* Sender, TMessage& Message, bool& Handled) {
  AfterWndProc(Sender, Message, Handled);
}

TForm* TQvHookComponent::GetOwnerForm() const {
  if (FHook && FHook->GetHookedControl()) return As<TForm>(FHook->GetHookedControl());
  return nullptr;
}

HWND TQvHookComponent::GetOwnerHandle() const {
  TForm* Form = GetOwnerForm();
  return Form ? Form->Handle() : nullptr;
}
