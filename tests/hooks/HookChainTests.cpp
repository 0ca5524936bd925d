// The hook chain and the hook component on real windows: messages sent to a
// real form window pass through the subclassing procedure, the hooks and the
// form's own procedure in the documented order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ObjectInstance.h"
#include "classlib/TypInfo.h"
#include "hooks/QvHookComponent.h"
#include "hooks/QvHooks.h"

namespace {

constexpr UINT WM_PROBE = WM_USER + 77;
std::vector<std::string> Trace;
// The last messages of form windows, as the procedures on their way saw them.
std::vector<std::string> Ends;

// A form that records the probe message in its own procedure.
class TProbeForm : public TForm {
 public:
  QV_CLASS(TProbeForm, TForm)
  using TForm::TForm;
  int DestroySeen = 0;
  int QuitSeen = 0;
  std::function<void()> OnProbe;  // run by the form's own procedure for the probe

 protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg > 0xFFFF) Trace.push_back("form got " + std::to_string(Message.Msg));
    switch (Message.Msg) {
      case WM_PROBE:
        Trace.push_back("form");
        if (OnProbe) OnProbe();
        Message.Result = 7;
        return;
      case WM_DESTROY:
        ++DestroySeen;
        Ends.push_back("form WM_DESTROY");
        break;
      case WM_NCDESTROY: Ends.push_back("form WM_NCDESTROY"); break;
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
  explicit TProbeHook(TComponent* AOwner, std::string Tag = "hook", TForm* Form = nullptr)
      : TQvHookComponent(AOwner), FTag(std::move(Tag)) {
    FOwnerForm = Form ? Form : dynamic_cast<TForm*>(AOwner);
  }
  bool Consume = false;
  bool Raise = false;
  bool ConsumeDestroy = false;
  bool RaiseAfterConsuming = false;

  void AfterWndProc(TObject* Sender, TMessage& Message, bool& Handled) override {
    if (Message.Msg == WM_PROBE || Message.Msg == WM_QUIT || Message.Msg == WM_DESTROY)
      Trace.push_back(FTag + " after " + std::to_string(Message.Result));
    else if (Message.Msg > 0xFFFF)
      Trace.push_back(FTag + " after " + std::to_string(Message.Msg));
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
      case WM_QUIT: Trace.push_back(FTag + " before quit"); return;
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
    Ends.clear();
    Reported.clear();
    Application->SetOnException([this](TObject*, const std::exception& E) { Reported.push_back(E.what()); });
    Form = TForm::CreateNew<TProbeForm>(nullptr);
    Form->HandleNeeded();
    // The form's window is a wide one: read in ANSI, its procedures would
    // come back as the platform's conversion handles, not as themselves.
    FormProc = GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC);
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
  EXPECT_EQ(Trace,
            (std::vector<std::string>{"second before", "first before", "form", "second after 7", "first after 7"}));
  // Consumption by the later hook hides the message from the earlier one.
  Trace.clear();
  static_cast<TProbeHook*>(Form->Components(1))->Consume = true;
  EXPECT_EQ(Probe(), 42);
  EXPECT_EQ(Trace, (std::vector<std::string>{"second before"}));
}

TEST_F(HookChain, SecondHookDoesNotSubclassTwice) {
  TProbeHook* A = AddHook("a");
  LONG_PTR Hooked = GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC);
  EXPECT_NE(Hooked, FormProc);
  TControlHook* ControlHook = A->Hook()->ControlHook();
  ASSERT_NE(ControlHook, nullptr);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(ControlHook->SavedWndProc()), FormProc);
  TProbeHook* B = AddHook("b");
  EXPECT_EQ(B->Hook()->ControlHook(), ControlHook);
  EXPECT_EQ(GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC), Hooked);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(ControlHook->SavedWndProc()), FormProc);
  EXPECT_EQ(GlobalHookList->FindTargetHook(Form), ControlHook);
}

TEST_F(HookChain, DeactivatingTheLastHookRestoresTheFormProcedure) {
  TProbeHook* A = AddHook("a");
  TProbeHook* B = AddHook("b");
  A->SetActive(false);
  EXPECT_NE(GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC), FormProc);
  B->SetActive(false);
  EXPECT_EQ(GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC), FormProc);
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
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(New, GWLP_WNDPROC)), A->Hook()->ControlHook()->InstanceProc());
  Trace.clear();
  Probe();
  EXPECT_EQ(Trace, (std::vector<std::string>{"a before", "form", "a after 7"}));
}

TEST_F(HookChain, ExceptionInAHookIsReportedAndTheOtherHooksStillRun) {
  AddHook("first");
  AddHook("second")->Raise = true;
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Reported, (std::vector<std::string>{"raised by second"}));
  EXPECT_EQ(Trace,
            (std::vector<std::string>{"second before", "first before", "form", "second after 7", "first after 7"}));
}

TEST_F(HookChain, DesignModeFormIsNeverSubclassed) {
  Form->SetDesigning(true);
  AddHook("a");
  EXPECT_EQ(GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC), FormProc);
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
  if (Msg == WM_DESTROY) Ends.push_back("on top WM_DESTROY");
  if (Msg == WM_NCDESTROY) Ends.push_back("on top WM_NCDESTROY");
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
  SetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC, FormProc);
}

// The other party takes its procedure off again after our hooks went: once
// the control hook is freed the form has its own procedure back, with nothing
// of ours left in between.
TEST_F(HookChain, FormGetsItsOwnProcedureBackWhenTheOtherPartyLeavesFirst) {
  EnsureGlobalHookList();
  const int Instances = LiveObjectInstances();
  TProbeHook* A = AddHook("a");
  Below = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC));
  SetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OnTop));
  TObject::Free(A);
  SetWindowLongPtrA(Form->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Below));
  Application->ProcessMessages();
  EXPECT_EQ(GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC), FormProc);
  EXPECT_EQ(LiveObjectInstances(), Instances);
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Trace, (std::vector<std::string>{"form"}));
}

// The ways the hooks can leave a form whose window another party has
// subclassed on top of ours before the form itself is freed.
enum class TLeaving {
  FreeForm,
  FreeFormHookOwnedElsewhere,
  DeactivateThenFreeForm,
  FreeHookThenForm,
  FreeHookPumpThenForm,
};

class HookChainUnderAnotherProcedure : public HookChain, public ::testing::WithParamInterface<TLeaving> {};

// Whatever the order, the other party's messages, the last two included, keep
// reaching the form's own procedure, and when the form is gone nothing of the
// chain is left: no window, no procedure instance, no control hook.
TEST_P(HookChainUnderAnotherProcedure, MessagesReachTheFormUntilItsWindowIsGone) {
  const TLeaving Leaving = GetParam();
  EnsureGlobalHookList();
  const int Instances = LiveObjectInstances();
  const int ControlHooks = GlobalHookList->Count();
  const long Windows = THandleCounter::Live(THandleKind::Window);
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  TComponent* HookOwner = Leaving == TLeaving::FreeFormHookOwnedElsewhere ? Holder.get() : Form;
  auto* Hook = New<TProbeHook>(HookOwner, "a", Form);
  Hook->SetActive(true);
  HWND Wnd = Form->Handle();
  Below = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC));
  SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OnTop));

  auto ExpectProbeReachesForm = [&] {
    Trace.clear();
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(Trace, (std::vector<std::string>{"on top", "form"}));
  };
  switch (Leaving) {
    case TLeaving::FreeForm:
    case TLeaving::FreeFormHookOwnedElsewhere: break;
    case TLeaving::DeactivateThenFreeForm:
      Hook->SetActive(false);
      ExpectProbeReachesForm();
      break;
    case TLeaving::FreeHookThenForm:
      TObject::Free(Hook);
      ExpectProbeReachesForm();
      break;
    case TLeaving::FreeHookPumpThenForm:
      TObject::Free(Hook);
      Application->ProcessMessages();
      ExpectProbeReachesForm();
      break;
  }
  TObject::Free(Form);
  Form = nullptr;
  Application->ProcessMessages();

  EXPECT_EQ(Ends, (std::vector<std::string>{"on top WM_DESTROY", "form WM_DESTROY", "on top WM_NCDESTROY",
                                            "form WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(Wnd));
  EXPECT_EQ(THandleCounter::Live(THandleKind::Window), Windows - 1);
  EXPECT_EQ(LiveObjectInstances(), Instances - 1);  // the form's own
  EXPECT_EQ(GlobalHookList->Count(), ControlHooks);
}

std::string LeavingName(const ::testing::TestParamInfo<TLeaving>& Info) {
  static const char* const Names[] = {"FreeForm", "FreeFormHookOwnedElsewhere", "DeactivateThenFreeForm",
                                      "FreeHookThenForm", "FreeHookPumpThenForm"};
  return Names[static_cast<int>(Info.param)];
}

INSTANTIATE_TEST_SUITE_P(, HookChainUnderAnotherProcedure,
                         ::testing::Values(TLeaving::FreeForm, TLeaving::FreeFormHookOwnedElsewhere,
                                           TLeaving::DeactivateThenFreeForm, TLeaving::FreeHookThenForm,
                                           TLeaving::FreeHookPumpThenForm),
                         LeavingName);

// Unhooking a form whose window was just re-created, while the registry still
// has the request to subclass the new window queued, and then freeing the form
// or not: the queued request must neither subclass a window nobody listens to
// nor reach the freed form (whose address a new form often gets).
TEST_F(HookChain, QueuedReinstallAfterUnhookingTouchesNoWindow) {
  for (bool FreeForm : {false, true}) {
    SCOPED_TRACE(FreeForm ? "form freed" : "form kept");
    TOwned<TComponent> Holder(New<TComponent>(nullptr));
    auto* Hook = New<TProbeHook>(Holder.get(), "a", Form);
    Hook->SetActive(true);
    Form->RecreateWnd();
    Hook->SetActive(false);
    if (FreeForm) {
      auto Freed = reinterpret_cast<uintptr_t>(Form);
      TObject::Free(Form);
      for (TControlHook* ControlHook : *GlobalHookList)
        EXPECT_NE(reinterpret_cast<uintptr_t>(ControlHook->Target()), Freed);
      Form = TForm::CreateNew<TProbeForm>(nullptr);
    }
    LONG_PTR Own = GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC);
    Application->ProcessMessages();
    EXPECT_EQ(GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC), Own);
    Trace.clear();
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(Trace, (std::vector<std::string>{"form"}));
  }
}

// The form's own handler runs a message loop of its own (a modal dialog, say)
// during which the last hook goes: the registry's request to free the control
// hook arrives while the control hook's procedure is still on the stack, and
// must wait until it has returned.
TEST_F(HookChain, ControlHookIsFreedOnlyAfterItsProcedureReturned) {
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  auto* Hook = New<TProbeHook>(Holder.get(), "a", Form);
  Hook->SetActive(true);
  TControlHook* ControlHook = Hook->Hook()->ControlHook();
  bool ListedInNestedLoop = false;
  Form->OnProbe = [&] {
    Holder.reset();
    Application->ProcessMessages();
    ListedInNestedLoop = GlobalHookList->IndexOf(ControlHook) >= 0;
  };
  EXPECT_EQ(Probe(), 7);
  EXPECT_TRUE(ListedInNestedLoop);
  Application->ProcessMessages();
  EXPECT_EQ(GlobalHookList->IndexOf(ControlHook), -1);
  EXPECT_EQ(GetWindowLongPtrW(Form->Handle(), GWLP_WNDPROC), FormProc);
  Form->OnProbe = nullptr;
  Trace.clear();
  EXPECT_EQ(Probe(), 7);
  EXPECT_EQ(Trace, (std::vector<std::string>{"form"}));
}

// A hook component's handlers are chosen by the low 16 bits of the message
// number; what goes on to the form is the number as it was sent.
TEST_F(HookChain, HandlersAreChosenByTheLowSixteenBitsOfTheNumber) {
  constexpr UINT Wide = 0x10000 | WM_PROBE;
  TProbeHook* A = AddHook("a");
  EXPECT_EQ(SendMessageA(Form->Handle(), Wide, 0, 0), 0);
  EXPECT_EQ(Trace, (std::vector<std::string>{"a before", "form got " + std::to_string(Wide),
                                             "a after " + std::to_string(Wide)}));
  Trace.clear();
  A->Consume = true;
  EXPECT_EQ(SendMessageA(Form->Handle(), Wide, 0, 0), 42);
  EXPECT_EQ(Trace, (std::vector<std::string>{"a before"}));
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
