// The base of every component that takes over a form's messages. It owns one
// TQvHook aimed at the form, dispatches the messages of the before phase to
// its own handlers by the low 16 bits of the message number (a descendant
// overrides Dispatch with a switch over the numbers it handles), and passes
// the after phase to AfterWndProc. A handler consumes a message by calling
// MarkHandled as its very last step: the flag is one per component, so
// anything that sends nested messages to the form must come before it.
#pragma once
#include <windows.h>

#include "classlib/Classes.h"

class TForm;
class TQvHook;

class TQvHookComponent : public TComponent {
 public:
  QV_CLASS(TQvHookComponent, TComponent)
  explicit TQvHookComponent(TComponent* AOwner);
  ~TQvHookComponent() override;
  void Loaded() override;

  bool GetActive() const { return FActive; }
  void SetActive(bool Value);

  virtual void AfterWndProc(TObject* Sender, TMessage& Message, bool& Handled) {}

  // The hooked form (raises EInvalidCast when the hooked control is not a
  // form), or null.
  TForm* GetOwnerForm() const;
  // Its window handle (created on demand), or 0 without a form.
  HWND GetOwnerHandle() const;
  TQvHook* Hook() const { return FHook; }

 protected:
  void InstallHook();
  void UninstallHook();
  // Called after Active was set and the hook went on (True) or off (False),
  // for a descendant whose form must take notice, such as a frame that the
  // system measures. Loaded hooks without it: it is the descendant's own
  // Loaded that brings the form up to date.
  virtual void HookChanged(bool Hooked) {}
  void MarkHandled() { FHandled = true; }

  TForm* FOwnerForm = nullptr;  // the form to hook; set by descendants, owned by the application

 private:
  void HandleBeforeMessage(TObject* Sender, TMessage& Message, bool& Handled);
  void HandleAfterMessage(TObject* Sender, TMessage& Message, bool& Handled);

  TQvHook* FHook = nullptr;  // owned: a component owned by this one
  bool FActive = false;
  bool FHandled = false;
  // The dispatches of this component on the stack, innermost first. A
  // handler may run a loop in which the program frees the component; its
  // destructor leaves each of them what they need so that they touch it no
  // more.
  struct TDispatchFrame {
    TDispatchFrame* Outer;
    bool Freed;
    bool HandledWhenFreed;
  };
  TDispatchFrame* FDispatchFrames = nullptr;
};
