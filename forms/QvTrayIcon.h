// The notification-area icon of a skinned form and the hidden top-level
// window that receives its clicks. The window also hears the system's
// announcements (setting and display changes) for a form that is an MDI
// child, and its messages go through the form's message table afterwards,
// marked as the tray's so that the activation it takes is not the form's.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

#include "classlib/Classes.h"
#include "classlib/Handles.h"

class TQvCustomForm;

class TQvTrayIcon {
 public:
  // Dispatch is the form's message table.
  TQvTrayIcon(TQvCustomForm& Form, std::function<void(TMessage&)> Dispatch);
  ~TQvTrayIcon() { Close(); }
  TQvTrayIcon(const TQvTrayIcon&) = delete;
  TQvTrayIcon& operator=(const TQvTrayIcon&) = delete;

  // Makes the hidden window, once.
  void AllocateWindow();
  // Takes the icon away and frees the window, whose last messages still go
  // through the form's message table: the form calls it while it is whole.
  void Close();
  HWND Window() const { return FWindow; }
  const NOTIFYICONDATAA& Data() const { return FData; }
  // The icon shows the form's icon (the application's without one) and Tip;
  // Show puts it into the notification area.
  void UpdateIcon();
  void SetTip(const std::string& Tip);
  void Show();
  void Remove();

  // The hidden window's messages: its own (the icon's clicks, the
  // session's end), then the form's message table as if the form had them.
  void WndProc(TMessage& Message);
  // Whether a message of the hidden window is going through the form's
  // message table.
  bool Dispatching() const { return FDispatching; }

 private:
  // False when the program freed the form meanwhile.
  bool IconMessage(TMessage& Message);

  TQvCustomForm& FForm;
  std::function<void(TMessage&)> FDispatch;
  NOTIFYICONDATAA FData{};
  HWND FWindow = nullptr;  // owned: made by AllocateHWnd, released by DeallocateHWnd
  bool FDispatching = false;
};
