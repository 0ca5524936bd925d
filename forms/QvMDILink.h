// A skinned form's part in an MDI frame: a child's caption merged into the
// frame's while it is maximized, the frame's menu bar carrying the maximized
// child's buttons, a maximized child kept maximized across activation
// changes and parent resizes, and, for the frame itself, the MDI client
// window's procedure (the client shows the frame's background and leaves
// hit tests and the Alt keys to the frame).
#pragma once
#include <windows.h>

#include <memory>

#include "classlib/Classes.h"

class IQvMDIButtonBar;
class TCustomForm;
class TQvCustomForm;

class TQvMDILink {
 public:
  explicit TQvMDILink(TQvCustomForm& Form) : FForm(Form) {}
  // Gives the MDI client window its procedure back.
  ~TQvMDILink();
  TQvMDILink(const TQvMDILink&) = delete;
  TQvMDILink& operator=(const TQvMDILink&) = delete;

  TCustomForm* ParentForm() const;
  // The first active skin of the parent form.
  TQvCustomForm* ParentSkin() const;
  // The bar that carries the buttons of a maximized MDI child: the menu bar
  // of the parent skin, when it has one that can. Null otherwise.
  IQvMDIButtonBar* ParentButtonBar() const;
  bool IsChildMaximized() const;
  bool IsActiveChild() const;
  void UpdateCaption();
  void RestoreMaximizedChildren();

  // The MDI client window of a frame form gets ClientWndProc.
  void SubclassClient();
  void ReleaseClient();
  void ClientWndProc(TMessage& Message);

  void WMMDIActivate(TMessage& Message);
  // A maximized MDI child whose form is freed without being restored takes
  // its part of the parent's caption along.
  void OwnerFormFreed();
  // After the form's own processing: WM_SIZE of an MDI frame.
  void AfterWMSize(TMessage& Message);
  // After the form's own processing: the frame shows the new caption of its
  // active maximized child.
  void AfterWMSetText(TMessage& Message);

 private:
  struct TClientProcLink;
  TQvCustomForm& FForm;
  WNDPROC FOldClientProc = nullptr;
  WNDPROC FClientInstance = nullptr;  // owned: released or retired by ReleaseClient
  // Shared with the MDI client window's procedure, which may outlive this
  // component when another procedure was installed on top of it.
  std::shared_ptr<TClientProcLink> FClientLink;
};

// Removes the sunken edge of an MDI client window; 0 is allowed.
void RemoveClientEdge(HWND Wnd);
