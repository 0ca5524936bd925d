// TQvCustomForm: the window states (maximize, minimize, roll-up, the
// notification area), restoring, closing and the notification-area window.
// The rest of the class lives in the sources listed at the top of QvForms.h.
//
// The component never asks the system to maximize, minimize or restore the
// form's window; it sets the bounds itself. Only the application window is
// minimized and restored through the system when the whole application goes
// to the task bar.
#include <algorithm>
#include <cstring>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/MessageParams.h"
#include "forms/QvForms.h"
#include "forms/QvMDIButtonBar.h"
#include "forms/QvRestoreRules.h"
#include "forms/QvWindowStateRects.h"

using enum TQvWindowState;

namespace {

// A close action that no OnClose handler can choose: OnClose left the
// decision to the form.
constexpr TCloseAction NoCloseActionChosen = static_cast<TCloseAction>(0xFF);

// The record is handed over in its first, shortest form, whose tip holds 63
// characters and the terminating zero.
constexpr size_t TipLength = 63;

void CopyTip(NOTIFYICONDATAA& Data, const std::string& Text) {
  std::memset(Data.szTip, 0, sizeof(Data.szTip));
  const size_t Count = std::min(Text.size(), TipLength);
  std::memcpy(Data.szTip, Text.data(), Count);
}

}  // namespace

void TQvCustomForm::Maximize() {
  if (FWindowState == qwsMaximized) {
    Restore();
    return;
  }
  LeaveTrayForAnotherState();
  const TQvWindowState Before = FWindowState;
  FPrevState = Before;
  if (TakesRestoreBounds(qwsMaximized, Before)) TakeRestoreBounds();
  // The size clamp must still see the previous state during this size change.
  SetOwnerBoundsRect(GetMaximizedRect());
  FWindowState = qwsMaximized;
  RedrawFrame();
  if (IsOwnerMDIChild()) {
    RefreshFrame();
    if (IQvMDIButtonBar* Bar = ParentMDIButtonBar()) Bar->ShowMDIButtons(this);
    UpdateMDICaption();
  }
}

void TQvCustomForm::Minimize() {
  TForm* Form = GetOwnerForm();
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
  if (IsOwnerMDIChild()) LeaveMDIMaximizedLook();
  if (FMinimizeApplication) {
    if (Application) Application->Minimize();
  } else {
    SetOwnerBoundsRect(GetMinimizedRect());
  }
}

void TQvCustomForm::Rollup() {
  if (FWindowState == qwsRollup) {
    Restore();
    return;
  }
  LeaveTrayForAnotherState();
  const TQvWindowState Before = FWindowState;
  FPrevState = Before;
  FWindowState = qwsRollup;
  if (TakesRestoreBounds(qwsRollup, Before)) TakeRestoreBounds();
  SetOwnerBoundsRect(GetRollupRect());
  // A rolled-up child has its caption back: the frame's bar and caption no
  // longer stand in for it.
  if (Before == qwsMaximized && IsOwnerMDIChild()) LeaveMDIMaximizedLook();
}

void TQvCustomForm::MinimizeToTray() {
  TForm* Form = GetOwnerForm();
  if (!Form || Form->FormState().Contains(fsModal)) return;
  if (FWindowState == qwsTray) {
    Restore();
    return;
  }
  const TQvWindowState Before = FWindowState;
  FPrevState = Before;
  FWindowState = qwsTray;
  if (TakesRestoreBounds(qwsTray, Before)) TakeRestoreBounds();
  if (FMinimizeApplication && Application) {
    CopyTip(FTrayData, Application->Title());
    Application->Minimize();
    // No task-bar button may remain while the program lives in the tray.
    ShowWindow(Application->Handle(), SW_HIDE);
  } else {
    CopyTip(FTrayData, Form->Caption());
    ShowWindow(Form->Handle(), SW_HIDE);
  }
  if (Before == qwsMaximized && IsOwnerMDIChild()) LeaveMDIMaximizedLook();
  // The icon may have changed since the component was loaded, and a
  // component made in code was never loaded at all.
  AllocateTrayWindow();
  UpdateTrayIcon();
  Shell_NotifyIconA(NIM_ADD, &FTrayData);
}

void TQvCustomForm::Restore() {
  const TRect Maximized = GetMaximizedRect();
  switch (GetRestoreAction(FWindowState, FPrevState, FMinimizeApplication, Maximized.Right - Maximized.Left,
                           FFrameWidth)) {
    case TQvRestoreAction::qraNothing: break;
    case TQvRestoreAction::qraBoundsBack: BoundsBack(); break;
    case TQvRestoreAction::qraLeaveMaximized:
      BoundsBack();
      if (IsOwnerMDIChild()) LeaveMDIMaximizedLook();
      break;
    case TQvRestoreAction::qraBoundsBackThenMaximize:
      BoundsBack();
      Maximize();
      break;
    case TQvRestoreAction::qraBoundsBackThenRollup:
      BoundsBack();
      if (IsOwnerMDIChild()) LeaveMDIMaximizedLook();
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
      if (TForm* Form = GetOwnerForm())
        FRestoreBounds = GetRollupRestoreRect(FRestoreBounds, Point(Form->Left(), Form->Top()));
      SetOwnerBoundsRect(FRestoreBounds);
      break;
    case TQvRestoreAction::qraFromTray: RestoreFromTray(); break;
  }
}

void TQvCustomForm::RestoreFromTray() {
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

void TQvCustomForm::ShowFromTray() {
  if (FMinimizeApplication && Application) {
    Application->Restore();
    ShowWindow(Application->Handle(), SW_RESTORE);
    SetForegroundWindow(Application->Handle());
  } else if (TForm* Form = GetOwnerForm()) {
    ShowWindow(Form->Handle(), SW_RESTORE);
    SetForegroundWindow(Form->Handle());
  }
  RemoveTrayIcon();
  // The window is visible again: whatever comes next starts from a plain
  // window, not from one hidden behind an icon.
  FWindowState = qwsNormal;
}

void TQvCustomForm::LeaveTrayForAnotherState() {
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

void TQvCustomForm::TakeRestoreBounds() {
  if (TForm* Form = GetOwnerForm()) FRestoreBounds = Form->BoundsRect();
}

void TQvCustomForm::BoundsBack() {
  FWindowState = qwsNormal;
  SetOwnerBoundsRect(FRestoreBounds);
}

void TQvCustomForm::LeaveMDIMaximizedLook() {
  RefreshFrame();
  // The form's own state returns to normal on it.
  if (TForm* Form = GetOwnerForm(); Form && Form->HandleAllocated())
    PostMessageA(Form->Handle(), WM_SIZE, SIZE_RESTORED, 0);
  if (IQvMDIButtonBar* Bar = ParentMDIButtonBar()) Bar->HideMDIButtons();
  RestoreMaximizedChildren();
}

void TQvCustomForm::CloseOwner() {
  TForm* Form = GetOwnerForm();
  if (!Form) return;
  TCloseAction Action = IsOwnerMDIChild() ? caMinimize : NoCloseActionChosen;
  Form->DoClose(Action);
  if (Action == NoCloseActionChosen) {
    Form->Close();
    return;
  }
  switch (Action) {
    case caHide:
    case caFree:
      if (IQvMDIButtonBar* Bar = ParentMDIButtonBar()) Bar->HideMDIButtons();
      RestoreMaximizedChildren();
      Form->Close();
      break;
    case caMinimize: Minimize(); break;
    case caNone: break;
  }
}

void TQvCustomForm::ShowContextHelp() {
  if (HWND Wnd = GetOwnerHandle()) SendMessageA(Wnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
}

void TQvCustomForm::TrayWndProc(TMessage& Message) {
  try {
    switch (Message.Msg) {
      case WM_QUERYENDSESSION: Message.Result = 1; break;
      case WM_ENDSESSION: RemoveTrayIcon(); break;
      case QM_TRAYNOTIFY:
        if (Message.LParam == WM_LBUTTONDBLCLK)
          Restore();
        else if (Message.LParam == WM_RBUTTONUP) {
          // The icon is the shell's, which keeps the keyboard after the
          // click; the menu's loop reads only this thread's input, so this
          // window holds the foreground while the menu is open.
          SetForegroundWindow(FTrayWindow);
          if (!PopupSysMenu()) return;
        }
        break;
      default: break;
    }
    // The hidden window has no default processing of its own.
    TFlagScope TrayMessage(FDispatchingTrayMessage);
    Dispatch(Message);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TQvCustomForm::WMActivate(TMessage& Message) {
  if (FDispatchingTrayMessage) return;
  if (!FFormActive && HighWord(Message.WParam) != 0) Minimize();
}
