// TQvCustomForm: cooperation of the skins of an MDI frame and its children
// (the merged caption, keeping a maximized child maximized across activation
// changes and parent resizes). The rest of the class lives in the sources
// listed at the top of QvForms.h.
#include "forms/QvForms.h"

#include "classlib/Forms.h"
#include "forms/QvMDIButtonBar.h"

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

TCustomForm* TQvCustomForm::GetMDIParentForm() {
  TForm* Form = GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIChild) return nullptr;
  return dynamic_cast<TCustomForm*>(Form->Owner());
}

TQvCustomForm* TQvCustomForm::GetMDIParentSkin() {
  TCustomForm* Parent = GetMDIParentForm();
  if (!Parent) return nullptr;
  TQvCustomForm* Result = nullptr;
  ForEachActiveSkin(Parent, [&](TQvCustomForm* Skin) {
    if (!Result) Result = Skin;
  });
  return Result;
}

IQvMDIButtonBar* TQvCustomForm::ParentMDIButtonBar() {
  TQvCustomForm* ParentSkin = GetMDIParentSkin();
  return ParentSkin ? dynamic_cast<IQvMDIButtonBar*>(ParentSkin->GetMenuBar()) : nullptr;
}

bool TQvCustomForm::IsMDIChildMaximized() {
  TForm* Form = GetOwnerForm();
  if (!Form) return false;
  if (Form->FormStyle() == fsMDIChild) {
    TCustomForm* Parent = GetMDIParentForm();
    if (!Parent || Parent->FormStyle() != fsMDIForm) return false;
    for (int I = 0; I < Parent->MDIChildCount(); ++I) {
      TCustomForm* Child = Parent->MDIChildren(I);
      if (Child->WindowState() == wsMaximized || HasMaximizedSkin(Child)) return true;
    }
    return false;
  }
  if (Form->FormStyle() == fsMDIForm) {
    for (int I = 0; I < Form->MDIChildCount(); ++I)
      if (HasMaximizedSkin(Form->MDIChildren(I))) return true;
  }
  return false;
}

bool TQvCustomForm::IsActiveMDIChild() {
  TCustomForm* Parent = GetMDIParentForm();
  return Parent && GetOwnerForm() && Parent->ActiveMDIChild() == GetOwnerForm();
}

void TQvCustomForm::UpdateMDICaption() {
  TCustomForm* Parent = GetMDIParentForm();
  if (!Parent) return;
  const std::string Text = UnmergedCaption(Parent->Caption());
  if (IsMDIChildMaximized()) {
    Parent->SetCaption(Text + " - [" + GetOwnerForm()->Caption() + "]");
    if (Parent->HandleAllocated()) PostMessageA(Parent->Handle(), QM_FRAMECHANGED, 0, 0);
  } else {
    Parent->SetCaption(Text);
  }
}

void TQvCustomForm::RestoreMaximizedChildren() {
  TForm* Form = GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIChild) return;
  if (TCustomForm* Parent = GetMDIParentForm()) {
    for (int I = 0; I < Parent->MDIChildCount(); ++I)
      ForEachActiveSkin(Parent->MDIChildren(I), [](TQvCustomForm* Skin) {
        if (Skin->GetWindowState() == TQvWindowState::qwsMaximized) Skin->Restore();
      });
  }
  UpdateMDICaption();
}

void TQvCustomForm::WMMDIActivate(TMessage& Message) {
  if (!GetMDIParentForm() || !IsMDIChildMaximized()) return;
  UpdateMDICaption();
  HWND Wnd = GetOwnerHandle();
  // The bar serves the active child, the one whose caption the frame shows:
  // the child losing activation leaves it alone.
  if (Wnd != reinterpret_cast<HWND>(Message.LParam)) return;
  if (FWindowState == TQvWindowState::qwsMaximized) {
    // Already maximized (switched to from another maximized child, or left
    // active when the active one closed): nothing else would hand it the bar.
    if (IQvMDIButtonBar* Bar = ParentMDIButtonBar()) Bar->ShowMDIButtons(this);
    return;
  }
  // Posted, so that the activation is complete before the child grows;
  // Maximize then hands it the bar.
  PostMessageA(Wnd, QM_MAXIMIZE, 0, 0);
}

void TQvCustomForm::OwnerFormFreed() {
  // The hook has let go of the form by now: the form is reached through the
  // field. The menu bar hears of the skin going away itself.
  TForm* Form = FOwnerForm;
  if (!Form || !GetActive() || Form->FormStyle() != fsMDIChild || FWindowState != TQvWindowState::qwsMaximized)
    return;
  auto* Parent = dynamic_cast<TCustomForm*>(Form->Owner());
  if (!Parent || Parent->FormStyle() != fsMDIForm) return;
  // Another child still maximized shows its caption instead, the active
  // one first.
  TCustomForm* Shown = nullptr;
  for (int I = 0; I < Parent->MDIChildCount(); ++I) {
    TCustomForm* Child = Parent->MDIChildren(I);
    if (Child == Form || !HasMaximizedSkin(Child)) continue;
    if (!Shown || Child == Parent->ActiveMDIChild()) Shown = Child;
  }
  const std::string Text = UnmergedCaption(Parent->Caption());
  Parent->SetCaption(Shown ? Text + " - [" + Shown->Caption() + "]" : Text);
}

void TQvCustomForm::AfterWMSize(TMessage& Message) {
  TForm* Form = GetOwnerForm();
  if (!Form || Form->FormStyle() != fsMDIForm || Form->MDIChildCount() == 0 || !IsMDIChildMaximized()) return;
  TRect R;
  if (HWND Client = Form->ClientHandle()) {
    RECT CR;
    GetClientRect(Client, &CR);
    R = Rect(CR.left, CR.top, CR.right, CR.bottom);
  } else {
    R = Form->GetClientRect();
  }
  TCustomForm* Active = Form->ActiveMDIChild();
  for (int I = 0; I < Form->MDIChildCount(); ++I)
    if (Form->MDIChildren(I) == Active) Active->SetBoundsRect(R);
}
