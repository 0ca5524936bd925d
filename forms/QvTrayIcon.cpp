// The notification-area icon of a skinned form.
#include "forms/QvTrayIcon.h"

#include <algorithm>
#include <cstring>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"
#include "classlib/Utf8.h"
#include "classlib/Utf8Text.h"
#include "forms/QvForms.h"

namespace {
// The record is handed over in its first, shortest form, whose tip holds 63
// characters and the terminating zero.
constexpr size_t TipLength = 63;

// The tip is kept as UTF-8 in the record that the form shows (cut before a
// character that would not fit whole) and handed to the shell in UTF-16,
// which never needs more units than UTF-8 needs bytes.
void CopyTip(NOTIFYICONDATAA& Data, const std::string& Text) {
  std::memset(Data.szTip, 0, sizeof(Data.szTip));
  const size_t Count = Utf8PrefixLength(Text, TipLength);
  std::memcpy(Data.szTip, Text.data(), Count);
}

BOOL Notify(DWORD Action, const NOTIFYICONDATAA& Data) {
  NOTIFYICONDATAW Wide{};
  Wide.cbSize = NOTIFYICONDATAW_V1_SIZE;
  Wide.hWnd = Data.hWnd;
  Wide.uID = Data.uID;
  Wide.uFlags = Data.uFlags;
  Wide.uCallbackMessage = Data.uCallbackMessage;
  Wide.hIcon = Data.hIcon;
  const std::wstring Tip = Utf8ToWide(Data.szTip);
  std::copy_n(Tip.c_str(), std::min(Tip.size(), TipLength), Wide.szTip);
  return Shell_NotifyIconW(Action, &Wide);
}
}  // namespace

TQvTrayIcon::TQvTrayIcon(TQvCustomForm& Form, std::function<void(TMessage&)> Dispatch)
    : FForm(Form), FDispatch(std::move(Dispatch)) {
  if (FForm.IsDesigning()) return;
  std::memset(&FData, 0, sizeof(FData));
  FData.cbSize = NOTIFYICONDATAA_V1_SIZE;
  FData.uID = static_cast<UINT>(reinterpret_cast<uintptr_t>(&FForm));
  FData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  FData.uCallbackMessage = QM_TRAYNOTIFY;
}

void TQvTrayIcon::Close() {
  if (!FForm.IsDesigning() && FWindow) Notify(NIM_DELETE, FData);
  DeallocateHWnd(FWindow);
  FWindow = nullptr;
}

void TQvTrayIcon::AllocateWindow() {
  if (FWindow) return;
  TQvCustomForm& Form = FForm;
  FWindow = AllocateHWnd([&Form](TMessage& Message) {
    if (IsFrameMetricsChange(Message.Msg)) InvalidateFrameMetrics();
    Form.TrayWndProc(Message);
  });
  if (!FForm.IsDesigning()) FData.hWnd = FWindow;
}

void TQvTrayIcon::UpdateIcon() {
  TForm* Form = FForm.GetOwnerForm();
  FData.hIcon = Form && Form->Icon() ? Form->Icon() : (Application ? Application->Icon() : nullptr);
  Notify(NIM_MODIFY, FData);
}

void TQvTrayIcon::SetTip(const std::string& Tip) { CopyTip(FData, Tip); }

void TQvTrayIcon::Show() {
  // The icon may have changed since the component was loaded, and a
  // component made in code was never loaded at all.
  AllocateWindow();
  UpdateIcon();
  Notify(NIM_ADD, FData);
}

void TQvTrayIcon::Remove() { Notify(NIM_DELETE, FData); }

void TQvTrayIcon::WndProc(TMessage& Message) {
  try {
    if (!IconMessage(Message)) return;
    // The hidden window has no default processing of its own.
    const TFlagScope TrayMessage(FDispatching);
    FDispatch(Message);
  } catch (...) {
    if (Application) Application->HandleException(&FForm);
  }
}

bool TQvTrayIcon::IconMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_QUERYENDSESSION: Message.Result = 1; break;
    case WM_ENDSESSION: FForm.RemoveTrayIcon(); break;
    case QM_TRAYNOTIFY:
      if (Message.LParam == WM_LBUTTONDBLCLK)
        FForm.Restore();
      else if (Message.LParam == WM_RBUTTONUP) {
        // The icon is the shell's, which keeps the keyboard after the
        // click; the menu's loop reads only this thread's input, so this
        // window holds the foreground while the menu is open.
        SetForegroundWindow(FWindow);
        if (!FForm.PopupSysMenu()) return false;
      }
      break;
    default: break;
  }
  return true;
}
