// The window states of a skinned form.
#include "forms/QvFormStates.h"

#include <optional>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/MessageParams.h"
#include "classlib/PlatformRect.h"
#include "forms/QvFormPlacement.h"
#include "forms/QvForms.h"
#include "forms/QvMDIButtonBar.h"
#include "forms/QvMDILink.h"
#include "graphics/QvDpiScale.h"
#include "forms/QvRestoreRules.h"
#include "forms/QvTrayIcon.h"
#include "forms/QvWindowStateRects.h"

using enum TQvWindowState;

namespace {
// A close action that no OnClose handler can choose: OnClose left the
// decision to the form.
constexpr TCloseAction NoCloseActionChosen = static_cast<TCloseAction>(0xFF);
}  // namespace

// A link in the application's OnMinimize / OnRestore chain. Every component
// that joins the chain keeps the handlers it replaced; a later component keeps
// this link's handlers in turn. When the component goes away the link stays
// and only passes the calls on to what it replaced, so the chain never calls
// into a freed component and later members stay in it.
struct TQvFormStates::TAppChainLink {
  TQvCustomForm* Owner = nullptr;  // borrowed; null once the component is gone
  TNotifyEvent OldMinimize;
  TNotifyEvent OldRestore;
};

TQvFormStates::~TQvFormStates() { UnhookApplicationEvents(); }

void TQvFormStates::Maximize() {
  if (FWindowState == qwsMaximized) {
    Restore();
    return;
  }
  LeaveTrayForAnotherState();
  const TQvWindowState Before = FWindowState;
  FPrevState = Before;
  if (TakesRestoreBounds(qwsMaximized, Before)) TakeRestoreBounds();
  // The size clamp must still see the previous state during this size change.
  FForm.SetOwnerBoundsRect(FForm.GetMaximizedRect());
  FWindowState = qwsMaximized;
  FForm.RedrawFrame();
  if (FForm.IsOwnerMDIChild()) {
    FForm.RefreshFrame();
    if (IQvMDIButtonBar* Bar = FForm.MDILink().ParentButtonBar()) Bar->ShowMDIButtons(&FForm);
    FForm.UpdateMDICaption();
  }
}

void TQvFormStates::Minimize() {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form || Form->FormState().Contains(fsModal)) return;
  if (FWindowState == qwsMinimized) {
    Restore();
    return;
  }
  LeaveTrayForAnotherState();
  const TQvWindowState Before = FWindowState;
  FPrevState = Before;
  FWindowState = qwsMinimized;
  if (TakesRestoreBounds(qwsMinimized, Before)) TakeRestoreBounds();
  if (FForm.IsOwnerMDIChild()) LeaveMDIMaximizedLook();
  if (FForm.GetMinimizeApplication()) {
    if (Application) Application->Minimize();
  } else {
    FForm.SetOwnerBoundsRect(FForm.GetMinimizedRect());
  }
}

void TQvFormStates::Rollup() {
  if (FWindowState == qwsRollup) {
    Restore();
    return;
  }
  LeaveTrayForAnotherState();
  const TQvWindowState Before = FWindowState;
  FPrevState = Before;
  FWindowState = qwsRollup;
  if (TakesRestoreBounds(qwsRollup, Before)) TakeRestoreBounds();
  FForm.SetOwnerBoundsRect(FForm.GetRollupRect());
  // A rolled-up child has its caption back: the frame's bar and caption no
  // longer stand in for it.
  if (Before == qwsMaximized && FForm.IsOwnerMDIChild()) LeaveMDIMaximizedLook();
}

void TQvFormStates::MinimizeToTray() {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form || Form->FormState().Contains(fsModal)) return;
  if (FWindowState == qwsTray) {
    Restore();
    return;
  }
  const TQvWindowState Before = FWindowState;
  FPrevState = Before;
  FWindowState = qwsTray;
  if (TakesRestoreBounds(qwsTray, Before)) TakeRestoreBounds();
  TQvTrayIcon& Tray = FForm.Tray();
  if (FForm.GetMinimizeApplication() && Application) {
    Tray.SetTip(Application->Title());
    Application->Minimize();
    // No task-bar button may remain while the program lives in the tray.
    ShowWindow(Application->Handle(), SW_HIDE);
  } else {
    Tray.SetTip(Form->Caption());
    ShowWindow(Form->Handle(), SW_HIDE);
  }
  if (Before == qwsMaximized && FForm.IsOwnerMDIChild()) LeaveMDIMaximizedLook();
  Tray.Show();
}

void TQvFormStates::Restore() {
  const TRect Maximized = FForm.GetMaximizedRect();
  switch (GetRestoreAction(FWindowState, FPrevState, FForm.GetMinimizeApplication(), Maximized.Width(),
                           FForm.FrameWidth())) {
    case TQvRestoreAction::qraNothing: break;
    case TQvRestoreAction::qraBoundsBack: BoundsBack(); break;
    case TQvRestoreAction::qraLeaveMaximized:
      BoundsBack();
      if (FForm.IsOwnerMDIChild()) LeaveMDIMaximizedLook();
      break;
    case TQvRestoreAction::qraBoundsBackThenMaximize:
      BoundsBack();
      Maximize();
      break;
    case TQvRestoreAction::qraBoundsBackThenRollup:
      BoundsBack();
      if (FForm.IsOwnerMDIChild()) LeaveMDIMaximizedLook();
      Rollup();
      break;
    case TQvRestoreAction::qraMaximizeAgain:
      Maximize();
      FPrevState = qwsNormal;
      break;
    case TQvRestoreAction::qraRollupAgain:
      Rollup();
      FPrevState = qwsNormal;
      break;
    case TQvRestoreAction::qraUnrollInPlace:
      FWindowState = qwsNormal;
      if (TForm* Form = FForm.GetOwnerForm())
        FRestoreBounds = GetRollupRestoreRect(FRestoreBounds, Point(Form->Left(), Form->Top()));
      FForm.SetOwnerBoundsRect(FRestoreBounds);
      break;
    case TQvRestoreAction::qraFromTray: RestoreFromTray(); break;
  }
}

void TQvFormStates::RestoreFromTray() {
  const TRect SavedBounds = FRestoreBounds;
  const TQvWindowState SavedPrevState = FPrevState;
  ShowFromTray();
  FRestoreBounds = SavedBounds;
  FPrevState = SavedPrevState;
  switch (GetTrayRestoreAction(FPrevState)) {
    case TQvRestoreAction::qraMaximizeAgain:
      Maximize();
      FRestoreBounds = SavedBounds;
      FPrevState = qwsNormal;
      break;
    case TQvRestoreAction::qraRollupAgain:
      Rollup();
      FRestoreBounds = SavedBounds;
      FPrevState = qwsNormal;
      break;
    default: BoundsBack(); break;
  }
}

void TQvFormStates::ShowFromTray() {
  if (FForm.GetMinimizeApplication() && Application) {
    Application->Restore();
    ShowWindow(Application->Handle(), SW_RESTORE);
    SetForegroundWindow(Application->Handle());
  } else if (TForm* Form = FForm.GetOwnerForm()) {
    ShowWindow(Form->Handle(), SW_RESTORE);
    SetForegroundWindow(Form->Handle());
  }
  FForm.RemoveTrayIcon();
  // The window is visible again: whatever comes next starts from a plain
  // window, not from one hidden behind an icon.
  FWindowState = qwsNormal;
}

void TQvFormStates::LeaveTrayForAnotherState() {
  // Maximizing, minimizing or rolling up a window that sits in the
  // notification area must bring it back first; otherwise it would stay
  // hidden with its icon left behind, and the icon's restore would no longer
  // know that it has to show the window.
  if (FWindowState != qwsTray) return;
  const TRect SavedBounds = FRestoreBounds;
  ShowFromTray();
  FRestoreBounds = SavedBounds;
  FWindowState = qwsTray;
}

void TQvFormStates::RescaleRestoreBounds(int32_t FromDpi, int32_t ToDpi) {
  const TRect& R = FRestoreBounds;
  FRestoreBounds =
      Bounds(R.Left, R.Top, QvRescaleDpi(R.Width(), FromDpi, ToDpi), QvRescaleDpi(R.Height(), FromDpi, ToDpi));
}

void TQvFormStates::TakeRestoreBounds() {
  if (TForm* Form = FForm.GetOwnerForm()) FRestoreBounds = Form->BoundsRect();
}

void TQvFormStates::BoundsBack() {
  FWindowState = qwsNormal;
  FForm.SetOwnerBoundsRect(FRestoreBounds);
}

void TQvFormStates::LeaveMDIMaximizedLook() {
  FForm.RefreshFrame();
  // The form's own state returns to normal on it.
  if (TForm* Form = FForm.GetOwnerForm(); Form && Form->HandleAllocated())
    PostMessageA(Form->Handle(), WM_SIZE, SIZE_RESTORED, 0);
  if (IQvMDIButtonBar* Bar = FForm.MDILink().ParentButtonBar()) Bar->HideMDIButtons();
  FForm.RestoreMaximizedChildren();
}

void TQvFormStates::CloseOwner() {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form) return;
  TCloseAction Action = FForm.IsOwnerMDIChild() ? caMinimize : NoCloseActionChosen;
  Form->DoClose(Action);
  if (Action == NoCloseActionChosen) {
    Form->Close();
    return;
  }
  switch (Action) {
    case caHide:
    case caFree:
      if (IQvMDIButtonBar* Bar = FForm.MDILink().ParentButtonBar()) Bar->HideMDIButtons();
      FForm.RestoreMaximizedChildren();
      Form->Close();
      break;
    case caMinimize: FForm.Minimize(); break;
    case caNone: break;
  }
}

void TQvFormStates::ShowContextHelp() {
  if (HWND Wnd = FForm.GetOwnerHandle()) SendMessageA(Wnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
}

TRect TQvFormStates::RollupRect() const {
  std::optional<TPoint> Position;
  if (TForm* Form = FForm.GetOwnerForm()) Position = Point(Form->Left(), Form->Top());
  return ::GetRollupRect(FForm.GetClientArea(), FForm.FrameWidth(), FForm.FrameHeight(), Position);
}

TRect TQvFormStates::MinimizedRect() const {
  return ::GetMinimizedRect(FForm.GetClientArea(), FForm.FrameHeight(), FForm.FrameMetrics().CXMinimized,
                            FForm.GetWorkArea());
}

TRect TQvFormStates::MaximizedRect() const {
  TForm* Form = FForm.GetOwnerForm();
  bool TopLevel = Form && Form->FormStyle() != fsMDIChild;
  std::optional<TRect> MDIClientRect;
  if (Form && !TopLevel) {
    if (auto* Parent = dynamic_cast<TCustomForm*>(Form->Owner()); Parent && Parent->ClientHandle()) {
      RECT R{};
      GetClientRect(Parent->ClientHandle(), &R);
      MDIClientRect = FromRECT(R);
    }
  }
  return ::GetMaximizedRect(TopLevel, TopLevel ? MonitorWorkArea(FForm.GetOwnerHandle()) : TRect{},
                            FForm.GetClientArea(), MDIClientRect);
}

void TQvFormStates::HookApplicationEvents() {
  if (FAppEventsHooked || !Application) return;
  FAppLink = std::make_shared<TAppChainLink>();
  FAppLink->Owner = &FForm;
  FOldAppMinimize = FAppLink->OldMinimize = Application->GetOnMinimize();
  FOldAppRestore = FAppLink->OldRestore = Application->GetOnRestore();
  std::shared_ptr<TAppChainLink> Link = FAppLink;
  // The events carry the component as their data so that leaving the chain
  // can tell whether the application still holds them directly.
  Application->SetOnMinimize(TNotifyEvent(
      [Link](TObject* Sender) {
        if (Link->Owner)
          Link->Owner->AppMinimize(Sender);
        else
          Link->OldMinimize(Sender);
      },
      &FForm, nullptr));
  Application->SetOnRestore(TNotifyEvent(
      [Link](TObject* Sender) {
        if (Link->Owner)
          Link->Owner->AppRestore(Sender);
        else
          Link->OldRestore(Sender);
      },
      &FForm, nullptr));
  FAppEventsHooked = true;
}

void TQvFormStates::UnhookApplicationEvents() {
  if (!FAppEventsHooked || !FAppLink) return;
  FAppLink->Owner = nullptr;
  // Last in the chain: give the application back what it had. Otherwise a
  // later member holds this link and it keeps passing calls through.
  if (Application) {
    if (Application->GetOnMinimize().Data() == &FForm) Application->SetOnMinimize(FAppLink->OldMinimize);
    if (Application->GetOnRestore().Data() == &FForm) Application->SetOnRestore(FAppLink->OldRestore);
  }
  FAppLink.reset();
}

void TQvFormStates::AppMinimize(TObject* Sender) {
  if (FWindowState != qwsMinimized && FWindowState != qwsTray && FForm.GetMinimizeApplication()) FForm.Minimize();
  FOldAppMinimize(Sender);
}

void TQvFormStates::AppRestore(TObject* Sender) {
  if (FWindowState == qwsMinimized && FForm.GetMinimizeApplication()) {
    FForm.Restore();
    FForm.RedrawFrame();
  }
  FOldAppRestore(Sender);
}

void TQvFormStates::WMActivate(TMessage& Message) {
  if (FForm.Tray().Dispatching()) return;
  if (!FForm.FormActive() && HighWord(Message.WParam) != 0) FForm.Minimize();
}
