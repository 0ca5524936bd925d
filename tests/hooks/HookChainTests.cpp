// The hook chain and the hook component on real windows: messages sent to a
// real form window pass through the subclassing procedure, the hooks and the
// form's own procedure in the documented order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"
#include "classlib/TypInfo.h"
#include "hooks/QvHookComponent.h"
#include "hooks/QvHooks.h"

namespace {

constexpr UINT WM_PROBE = WM_USER + 77;
std::vector<std::string> Trace;

// A form that records the probe message in its own procedure.
class TProbeForm : public TForm {
 public:
  QV_CLASS(TProbeForm, TForm)
  using TForm::TForm;
  int DestroySeen = 0;
  int QuitSeen = 0;

 protected:
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_PROBE:
        Trace.push_back("form");
        Message.Result = 7;
        return;
      case WM_DESTROY:
        ++DestroySeen;
        break;
      case WM_QUIT:
        ++QuitSeen;
        Message.Result = 5;
        return;
    }
    inherited::Dispatch(Message);
  }
};

// A hook component that records both phases and may consume or raise.
class TProbeHook : public TQvHookComponent {
 public:
  QV_CLASS(TProbeHook, TQvHookComponent)
  explicit TProbeHook(TComponent* AOwner, std::string Tag = "hook") : TQvHookComponent(AOwner), FTag(std::move(Tag)) {
    FOwnerForm = dynamic_cast<TForm*>(AOwner);
  }
  bool Consume = false;
  bool Raise = false;
  bool ConsumeDestroy = false;
  bool RaiseAfterConsuming = false;

  void AfterWndProc(TObject* Sender, TMessage& Message, bool& Handled) override {
    if (Message.Msg == WM_PROBE || Message.Msg == WM_QUIT || Message.Msg == WM_DESTROY)
      Trace.push_back(FTag + " after " + std::to_string(Message.Result));
  }

 protected:
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_PROBE:
        Trace.push_back(FTag + " before");
        if (Raise) throw Exception("raised by " + FTag);
        if (Consume) {
          Message.Result = 42;
          MarkHandled();
        }
        if (RaiseAfterConsuming) throw Exception("raised by " + FTag);
        return;
      case WM_QUIT:
        Trace.push_back(FTag + " before quit");
        return;
      case WM_DESTROY:
        Trace.push_back(FTag + " before destroy");
        if (ConsumeDestroy) MarkHandled();
        return;
    }
    inherited::Dispatch(Message);
  }

 private:
  std::string FTag;
};

class HookChain : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace.clear();
    Reported.clear();
    Application->SetOnException([this](TObject*, const std::exception& E) { Reported.push_back(E.what()); });
    Form = TForm::CreateNew<TProbeForm>(nullptr);
    Form->HandleNeeded();
    FormProc = GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC);
  }
  void TearDown() override {
    TObject::Free(Form);
    Application->ProcessMessages();
    Application->SetOnException(nullptr);
  }
  intptr_t Probe() { return SendMessageA(Form->Handle(), WM_PROBE, 0, 0); }
  TProbeHook* AddHook(const std::string& Tag) {
    auto* Hook = New<TProbeHook>(Form, Tag);
    Hook->SetActive(true);
    return Hook;
  }

  TProbeForm* Form = nullptr;
  LONG_PTR FormProc = 0;
  std::vector<std::string> Reported;
};

TEST_F(HookChain, UnconsumedMessagePassesBeforeFormAfter) {
  AddHook("a");
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Trace, (std::vector<std::string>{"a before", "form", "a after 7"}));
}

TEST_F(HookChain, ConsumedInBeforePhaseSkipsFormAndAfterPhase) {
  AddHook("a")->Consume = true;
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(Trace, (std::vector<std::string>{"a before"}));
}

TEST_F(HookChain, LastAttachedSeesMessagesFirstInBothPhases) {
  AddHook("first");
  AddHook("second");
  Probe();
  EXPECT_EQ(Trace, (std::vector<std::string>{"second before", "first before", "form", "second after 7",
                                             "first after 7"}));
  // Consumption by the later hook hides the message from the earlier one.
  Trace.clear();
  static_cast<TProbeHook*>(Form->Components(1))->Consume = true;
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(Trace, (std::vector<std::string>{"second before"}));
}

TEST_F(HookChain, SecondHookDoesNotSubclassTwice) {
  TProbeHook* A = AddHook("a");
  LONG_PTR Hooked = GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC);
  EXPECT_NE(Hooked, FormProc);
  TControlHook* ControlHook = A->Hook()->ControlHook();
  ASSERT_NE(ControlHook, nullptr);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(ControlHook->SavedWndProc()), FormProc);
  TProbeHook* B = AddHook("b");
  EXPECT_EQ(B->Hook()->ControlHook(), ControlHook);
  EXPECT_EQ(GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC), Hooked);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(ControlHook->SavedWndProc()), FormProc);
  EXPECT_EQ(GlobalHookList->FindTargetHook(Form), ControlHook);
}

TEST_F(HookChain, DeactivatingTheLastHookRestoresTheFormProcedure) {
  TProbeHook* A = AddHook("a");
  TProbeHook* B = AddHook("b");
  A->SetActive(false);
  EXPECT_NE(GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC), FormProc);
  B->SetActive(false);
  EXPECT_EQ(GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC), FormProc);
  Probe();
  EXPECT_EQ(Trace, (std::vector<std::string>{"form"}));
}

TEST_F(HookChain, QuitSkipsBeforePhaseButReachesFormAndAfterPhase) {
  AddHook("a");
  EXPECT_EQ(SendMessageA(Form->Handle(), WM_QUIT, 0, 0), 5);
  EXPECT_EQ(Form->QuitSeen, 1);
  EXPECT_EQ(Trace, (std::vector<std::string>{"a after 5"}));
}

TEST_F(HookChain, DestroyReachesTheFormEvenWhenConsumedAndTheNewWindowIsHookedAgain) {
  TProbeHook* A = AddHook("a");
  A->ConsumeDestroy = true;
  HWND Old = Form->Handle();
  Form->RecreateWnd();
  HWND New = Form->Handle();
  ASSERT_NE(Old, New);
  EXPECT_EQ(Form->DestroySeen, 1);
  // The last-attached hook sees the consumed WM_DESTROY's after phase too.
  EXPECT_EQ(Trace, (std::vector<std::string>{"a before destroy", "a after 0"}));
  // Until the registry handles its posted request the new window is bare.
  Application->ProcessMessages();
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(New, GWLP_WNDPROC)), A->Hook()->ControlHook()->InstanceProc());
  Trace.clear();
  Probe();
  EXPECT_EQ(Trace, (std::vector<std::string>{"a before", "form", "a after 7"}));
}

TEST_F(HookChain, ExceptionInAHookIsReportedAndTheOtherHooksStillRun) {
  AddHook("first");
  AddHook("second")->Raise = true;
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Reported, (std::vector<std::string>{"raised by second"}));
  EXPECT_EQ(Trace, (std::vector<std::string>{"second before", "first before", "form", "second after 7",
                                             "first after 7"}));
}

TEST_F(HookChain, DesignModeFormIsNeverSubclassed) {
  Form->SetDesigning(true);
  AddHook("a");
  EXPECT_EQ(GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC), FormProc);
  Probe();
  EXPECT_EQ(Trace, (std::vector<std::string>{"form"}));
}

TEST_F(HookChain, ComponentWhoseOwnerIsNotAFormStaysUnhooked) {
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  auto* Hook = New<TProbeHook>(Holder.get(), "orphan");
  Hook->SetActive(true);
  EXPECT_TRUE(Hook->GetActive());
  EXPECT_EQ(Hook->GetOwnerForm(), nullptr);
  EXPECT_EQ(Hook->GetOwnerHandle(), nullptr);
  EXPECT_EQ(Hook->Hook()->ControlHook(), nullptr);
  Probe();
  EXPECT_EQ(Trace, (std::vector<std::string>{"form"}));
}

TEST_F(HookChain, FreeingTheHookedFormUnhooksAndReleasesTheControlHook) {
  AddHook("a");
  AddHook("b");
  TControlHook* ControlHook = GlobalHookList->FindTargetHook(Form);
  ASSERT_NE(ControlHook, nullptr);
  int Instances = LiveObjectInstances();
  TObject::Free(Form);
  Form = nullptr;
  Application->ProcessMessages();
  EXPECT_EQ(GlobalHookList->IndexOf(ControlHook), -1);
  EXPECT_LT(LiveObjectInstances(), Instances);
  Form = TForm::CreateNew<TProbeForm>(nullptr);  // for TearDown
}

WNDPROC Below = nullptr;
LRESULT CALLBACK OnTop(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  if (Msg == WM_PROBE) Trace.push_back("on top");
  return CallWindowProcA(Below, Wnd, Msg, W, L);
}

// Someone else subclasses the window on top of the chain. Our procedure can
// then no longer be taken out, and the other party keeps calling it: it must
// go on passing messages to the form's own procedure, must not be installed a
// second time (that would loop), and must outlive the hooks.
TEST_F(HookChain, ProcedureInstalledOnTopKeepsTheChainWorking) {
  TProbeHook* A = AddHook("a");
  Below = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC));
  SetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OnTop));

  A->SetActive(false);
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Trace, (std::vector<std::string>{"on top", "form"}));

  Trace.clear();
  A->SetActive(true);
  EXPECT_EQ(GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(OnTop));
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Trace, (std::vector<std::string>{"on top", "a before", "form", "a after 7"}));

  Trace.clear();
  TObject::Free(A);
  Application->ProcessMessages();
  EXPECT_EQ(GlobalHookList->FindTargetHook(Form), nullptr);
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Trace, (std::vector<std::string>{"on top", "form"}));
  SetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC, FormProc);
}

TEST_F(HookChain, HandlerThatConsumesAndThenRaisesStillConsumes) {
  AddHook("first");
  TProbeHook* Second = AddHook("second");
  Second->Consume = true;
  Second->RaiseAfterConsuming = true;
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(Reported, (std::vector<std::string>{"raised by second"}));
  EXPECT_EQ(Trace, (std::vector<std::string>{"second before"}));
}

const TClassInfo& TProbeForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TProbeForm>("TProbeForm", TForm::StaticClassInfo());
  return Info;
}
const TClassInfo& TProbeHook::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TProbeHook>("TProbeHook", TQvHookComponent::StaticClassInfo());
  return Info;
}

}  // namespace
