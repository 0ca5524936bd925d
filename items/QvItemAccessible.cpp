#include "items/QvItemAccessible.h"

#include "classlib/Controls.h"
#include "classlib/ShortCuts.h"
#include "forms/QvCommonConst.h"
#include "forms/QvSysMenu.h"
#include "items/QvItemAccessText.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvMenuAccessible.h"

namespace {

// The name of an MDI system item, which has no caption of its own.
std::string SysItemName(TQvItemKind Kind) {
  switch (Kind) {
    case TQvItemKind::ikClose: return AccessibleItemName(CloseText());
    case TQvItemKind::ikRestore: return AccessibleItemName(RestoreText());
    case TQvItemKind::ikMinimize: return AccessibleItemName(MinimizeText());
    case TQvItemKind::ikSysIcon: return "System";
    case TQvItemKind::ikNormal: break;
  }
  return {};
}

bool OpensLevel(const TQvCustomItem& Item) { return Item.Count() > 0 || Item.GetKind() == TQvItemKind::ikSysIcon; }

// Ends the menu in use as a chosen entry ends it: every level stops and
// forgets its selection, and the innermost loop wakes to notice.
void EndMenuInUse() {
  for (TQvItemView* View : TQvItemView::TrackingViews()) {
    View->SetTracking(false);
    View->SetSelected(nullptr);
    View->SetDropped(false);
    View->Redraw();
  }
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

}  // namespace

TQvItemAccessible::TQvItemAccessible(TQvCustomItem* Item) : FSerial(Item ? Item->Serial() : 0) {}

TQvCustomItem* TQvItemAccessible::Item() const { return FSerial ? FindLiveItem(FSerial) : nullptr; }

bool TQvItemAccessible::Connected() { return Item() != nullptr; }

long TQvItemAccessible::ChildCount() { return Item()->Count() > 0 ? 1 : 0; }

IDispatch* TQvItemAccessible::NewChildObject(long Id) {
  TQvCustomItem* Item = this->Item();
  return Id == 1 && Item->Count() > 0 ? new TQvMenuAccessible(Item, nullptr) : nullptr;
}

IDispatch* TQvItemAccessible::NewParentObject() {
  TQvCustomItem* Parent = Item()->GetParent();
  return Parent ? new TQvMenuAccessible(Parent, nullptr) : nullptr;
}

void TQvItemAccessible::Describe(long, TDescription& Out) {
  TQvCustomItem& Item = *this->Item();
  TQvItemView* View = FindViewOf(Item.GetParent());
  if (Item.IsSeparator()) {
    Out.Role = ROLE_SYSTEM_SEPARATOR;
  } else {
    Out.Role = ROLE_SYSTEM_MENUITEM;
    const bool OnBar = Item.GetParent() && IsMenuBarLevel(*Item.GetParent());
    if (Item.GetKind() == TQvItemKind::ikNormal) {
      Out.Name = AccessibleItemName(Item.GetCaption());
      Out.KeyboardShortcut = AccessibleShortcut(Item.GetCaption(), OnBar);
    } else {
      Out.Name = SysItemName(Item.GetKind());
    }
    if (Item.GetShortCut() != 0) Out.Description = ShortCutToText(Item.GetShortCut());
    if (Item.GetEnabled()) Out.DefaultAction = OpensLevel(Item) ? "Open" : "Execute";
    Out.State |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (OpensLevel(Item)) Out.State |= STATE_SYSTEM_HASPOPUP;
  }
  if (!Item.GetEnabled()) Out.State |= STATE_SYSTEM_UNAVAILABLE;
  if (Item.GetChecked()) Out.State |= STATE_SYSTEM_CHECKED;
  if (View && View->GetTracking() && View->GetSelected() == &Item)
    Out.State |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
  HWND Window = WindowOfView(View);
  TControl* Control = View ? View->GetControl() : nullptr;
  if (!Item.GetVisible() || !Window || !IsWindowVisible(Window) || !Control) {
    Out.State |= STATE_SYSTEM_INVISIBLE;
    return;
  }
  const TRect R = View->GetItemRect(&Item);
  if (R.Width() <= 0 || R.Height() <= 0) {
    Out.State |= STATE_SYSTEM_INVISIBLE;
    return;
  }
  const TPoint TopLeft = Control->ClientToScreen(Point(R.Left, R.Top));
  Out.Located = true;
  Out.Location = Rect(TopLeft.X, TopLeft.Y, TopLeft.X + R.Width(), TopLeft.Y + R.Height());
}

HRESULT TQvItemAccessible::DoDefaultAction(long) {
  TQvCustomItem* Item = this->Item();
  if (!Item->GetVisible() || !Item->GetEnabled() || Item->IsSeparator()) return DISP_E_MEMBERNOTFOUND;
  TQvItemView* View = FindViewOf(Item->GetParent());
  if (Item->Count() > 0) {
    // A level opens inside the loop of the one that shows its entry, which
    // must be the innermost level in use: the loop that takes the command
    // acts on its own view.
    const std::vector<TQvItemView*> InUse = TQvItemView::TrackingViews();
    if (!View || InUse.empty() || InUse.back() != View) return DISP_E_MEMBERNOTFOUND;
    View->SetSelected(Item);
    View->Redraw();
    PostMessageA(WindowOfView(View), QM_OPENSUBMENU, 0, 0);
    return S_OK;
  }
  // The click goes the way of a chosen entry's: the menus close, and it
  // runs from the application's loop.
  EndMenuInUse();
  Item->Click();
  return S_OK;
}

long TQvItemAccessible::FocusedChild() {
  TQvCustomItem* Item = this->Item();
  const TQvItemView* View = FindViewOf(Item->GetParent());
  return View && View->GetTracking() && View->GetSelected() == Item ? 0 : -1;
}
