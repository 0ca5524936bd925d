// A skinned form's part in an MDI frame.
#include "forms/QvMDILink.h"

#include <algorithm>

#include "classlib/Forms.h"
#include "classlib/ObjectInstance.h"
#include "classlib/PlatformRect.h"
#include "forms/QvForms.h"
#include "forms/QvMDIButtonBar.h"
#include "render/QvFramePipeline.h"

namespace {
// Every active skin among the components of Form.
template <class F>
void ForEachActiveSkin(TCustomForm* Form, F&& Fn) {
  for (int I = 0; I < Form->ComponentCount(); ++I)
    if (auto* Skin = dynamic_cast<TQvCustomForm*>(Form->Components(I)); Skin && Skin->GetActive()) Fn(Skin);
}

// The parent's caption without a merged " - [child]" part; a bracket among
// the first three characters cannot be one and is left alone.
std::string UnmergedCaption(std::string Text) {
  if (auto Bracket = Text.find('['); Bracket != std::string::npos && Bracket >= 3) Text.erase(Bracket - 3);
  return Text;
}

bool HasMaximizedSkin(TCustomForm* Form) {
  bool Found = false;
  ForEachActiveSkin(Form, [&](TQvCustomForm* Skin) {
    if (Skin->GetWindowState() == TQvWindowState::qwsMaximized) Found = true;
  });
  return Found;
}
}  // namespace

// What the MDI client window's replacement procedure reaches.
struct TQvMDILink::TClientProcLink {
  TQvMDILink* Owner = nullptr;  // borrowed; null once the component is gone
  WNDPROC OldProc = nullptr;
  HWND Wnd = nullptr;
};

TQvMDILink::~TQvMDILink() { ReleaseClient(); }

TCustomForm* TQvMDILink::ParentForm() const {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIChild) return nullptr;
  return dynamic_cast<TCustomForm*>(Form->Owner());
}

TQvCustomForm* TQvMDILink::ParentSkin() const {
  TCustomForm* Parent = ParentForm();
  if (!Parent) return nullptr;
  TQvCustomForm* Result = nullptr;
  ForEachActiveSkin(Parent, [&](TQvCustomForm* Skin) {
    if (!Result) Result = Skin;
  });
  return Result;
}

IQvMDIButtonBar* TQvMDILink::ParentButtonBar() const {
  TQvCustomForm* Skin = FForm.GetMDIParentSkin();
  return Skin ? dynamic_cast<IQvMDIButtonBar*>(Skin->GetMenuBar()) : nullptr;
}

bool TQvMDILink::IsChildMaximized() const {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form) return false;
  if (Form->FormStyle() == fsMDIChild) {
    TCustomForm* Parent = ParentForm();
    if (!Parent || Parent->FormStyle() != fsMDIForm) return false;
    // The active child comes first, and activation hands the maximized state
    // on to it: where any child is maximized, the first one answers.
    for (TCustomForm* Child : Parent->MDIChildList())
      if (Child->WindowState() == wsMaximized || HasMaximizedSkin(Child)) return true;
    return false;
  }
  if (Form->FormStyle() == fsMDIForm) {
    for (TCustomForm* Child : Form->MDIChildList())
      if (HasMaximizedSkin(Child)) return true;
  }
  return false;
}

bool TQvMDILink::IsActiveChild() const {
  TCustomForm* Parent = ParentForm();
  return Parent && FForm.GetOwnerForm() && Parent->ActiveMDIChild() == FForm.GetOwnerForm();
}

void TQvMDILink::UpdateCaption() {
  TCustomForm* Parent = ParentForm();
  if (!Parent) return;
  const std::string Text = UnmergedCaption(Parent->Caption());
  if (FForm.IsMDIChildMaximized()) {
    Parent->SetCaption(Text + " - [" + FForm.GetOwnerForm()->Caption() + "]");
    if (Parent->HandleAllocated()) PostMessageA(Parent->Handle(), QM_FRAMECHANGED, 0, 0);
  } else {
    Parent->SetCaption(Text);
  }
}

void TQvMDILink::RestoreMaximizedChildren() {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIChild) return;
  if (TCustomForm* Parent = ParentForm()) {
    for (int I = 0; I < Parent->MDIChildCount(); ++I)
      ForEachActiveSkin(Parent->MDIChildren(I), [](TQvCustomForm* Skin) {
        if (Skin->GetWindowState() == TQvWindowState::qwsMaximized) Skin->Restore();
      });
  }
  FForm.UpdateMDICaption();
}

void TQvMDILink::WMMDIActivate(TMessage& Message) {
  if (!ParentForm() || !FForm.IsMDIChildMaximized()) return;
  FForm.UpdateMDICaption();
  HWND Wnd = FForm.GetOwnerHandle();
  // The bar serves the active child, the one whose caption the frame shows:
  // the child losing activation leaves it alone.
  if (Wnd != reinterpret_cast<HWND>(Message.LParam)) return;
  if (FForm.GetWindowState() == TQvWindowState::qwsMaximized) {
    // Already maximized (switched to from another maximized child, or left
    // active when the active one closed): nothing else would hand it the bar.
    if (IQvMDIButtonBar* Bar = ParentButtonBar()) Bar->ShowMDIButtons(&FForm);
    return;
  }
  // Posted, so that the activation is complete before the child grows;
  // Maximize then hands it the bar.
  PostMessageA(Wnd, QM_MAXIMIZE, 0, 0);
}

void TQvMDILink::OwnerFormFreed() {
  // The hook has let go of the form by now: the form is reached as the one
  // the component was placed on. The menu bar hears of the skin going away
  // itself.
  TForm* Form = FForm.PlacedOn();
  if (!Form || !FForm.GetActive() || Form->FormStyle() != fsMDIChild ||
      FForm.GetWindowState() != TQvWindowState::qwsMaximized)
    return;
  auto* Parent = dynamic_cast<TCustomForm*>(Form->Owner());
  if (!Parent || Parent->FormStyle() != fsMDIForm) return;
  // Another child still maximized shows its caption instead, the active
  // one first.
  TCustomForm* Shown = nullptr;
  TCustomForm* Active = Parent->ActiveMDIChild();
  for (TCustomForm* Child : Parent->MDIChildList()) {
    if (Child == Form || !HasMaximizedSkin(Child)) continue;
    if (!Shown || Child == Active) Shown = Child;
  }
  const std::string Text = UnmergedCaption(Parent->Caption());
  Parent->SetCaption(Shown ? Text + " - [" + Shown->Caption() + "]" : Text);
}

void TQvMDILink::AfterWMSize(TMessage&) {
  TForm* Form = FForm.GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIForm || Form->MDIChildCount() == 0 || !FForm.IsMDIChildMaximized()) return;
  TRect R;
  if (HWND Client = Form->ClientHandle()) {
    RECT CR;
    GetClientRect(Client, &CR);
    R = FromRECT(CR);
  } else {
    R = Form->GetClientRect();
  }
  TCustomForm* Active = Form->ActiveMDIChild();
  const std::vector<TCustomForm*>& Children = Form->MDIChildList();
  if (std::find(Children.begin(), Children.end(), Active) != Children.end()) Active->SetBoundsRect(R);
}

void TQvMDILink::AfterWMSetText(TMessage&) {
  // The frame shows the caption of its active maximized child: waiting for
  // someone to read the child's new text would leave the old one there.
  if (FForm.IsOwnerMDIChild() && FForm.GetWindowState() == TQvWindowState::qwsMaximized && FForm.IsActiveMDIChild())
    FForm.UpdateMDICaption();
}

// ---------------------------------------------------------------------------
// The MDI client window of an MDI frame.

void TQvMDILink::SubclassClient() {
  if (FClientInstance) return;
  TForm* Form = FForm.GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIForm) return;
  HWND Client = Form->ClientHandle();
  if (!Client) return;
  FClientLink = std::make_shared<TClientProcLink>();
  FClientLink->Owner = this;
  FClientLink->Wnd = Client;
  std::shared_ptr<TClientProcLink> Link = FClientLink;
  FClientInstance = MakeObjectInstance([Link](TMessage& Message) {
    if (Link->Owner)
      Link->Owner->FForm.MDIClientWndProc(Message);
    else
      Message.Result = CallWindowProcW(Link->OldProc, Link->Wnd, Message.Msg, Message.WParam, Message.LParam);
  });
  FOldClientProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Client, GWLP_WNDPROC));
  FClientLink->OldProc = FOldClientProc;
  SetWindowLongPtrW(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FClientInstance));
}

void TQvMDILink::ReleaseClient() {
  if (!FClientInstance) return;
  HWND Client = FClientLink->Wnd;
  FClientLink->Owner = nullptr;
  if (!IsWindow(Client)) {
    FreeObjectInstance(FClientInstance);
  } else if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Client, GWLP_WNDPROC)) == FClientInstance) {
    SetWindowLongPtrW(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldClientProc));
    FreeObjectInstance(FClientInstance);
  }
  // Otherwise someone subclassed the client window after us and still calls
  // our procedure: it stays, forwarding to the procedure it replaced.
  FClientInstance = nullptr;
  FOldClientProc = nullptr;
  FClientLink.reset();
}

void TQvMDILink::ClientWndProc(TMessage& Message) {
  TForm* Form = FForm.PlacedOn();
  HWND Client = Form ? Form->ClientHandle() : nullptr;
  if (!Client) return;
  auto CallPrevious = [&] {
    Message.Result = CallWindowProcW(FOldClientProc, Client, Message.Msg, Message.WParam, Message.LParam);
  };
  switch (Message.Msg) {
    case WM_PAINT:
      PaintThroughForm(Form, Client, Message);
      Message.Result = 0;
      break;
    case WM_ERASEBKGND:
      if (!(FForm.IsOwnerMDIForm() && FForm.IsMDIChildMaximized()))
        SendMessageA(Form->Handle(), WM_ERASEBKGND, Message.WParam, MDIClientEraseTag);
      Message.Result = 0;
      break;
    case 0x003F:
      if (FForm.IsOwnerMDIForm()) RemoveClientEdge(Client);
      break;
    case WM_NCHITTEST:
      CallPrevious();
      if (Message.Result == HTCLIENT) Message.Result = HTTRANSPARENT;
      break;
    case WM_SYSCOMMAND:
      // Alt with a letter, pressed while the client window has the keyboard
      // (no child is open), comes here; its default would look for a menu of
      // the system's past the frame and find none. The frame takes it as if
      // it had the keyboard itself.
      if ((Message.WParam & 0xFFF0) == SC_KEYMENU)
        Message.Result = SendMessageA(Form->Handle(), WM_SYSCOMMAND, Message.WParam, Message.LParam);
      else
        CallPrevious();
      break;
    default: CallPrevious(); break;
  }
}

void RemoveClientEdge(HWND Wnd) {
  if (!Wnd) return;
  SetWindowLongA(Wnd, GWL_EXSTYLE, GetWindowLongA(Wnd, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
  SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}
