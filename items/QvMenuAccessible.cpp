/*
 * Presents one menu level to assistive tools, computing each answer from the live items and views
 * instead of from stored state. AnswerMenuObject creates the object for a window. Later calls turn
 * its serial number back into an item, then find the view and window through FindViewOf and
 * WindowOfView. Child ids are places in VisibleEntries, counted from 1, for lookup and focus
 * alike. Several methods dereference Item() untested, so they need the live item that Connected
 * checks for.
 */
#include "items/QvMenuAccessible.h"

#include "classlib/Controls.h"
#include "items/QvItemAccessText.h"
#include "items/QvItemAccessible.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"

TQvItemView* FindViewOf(const TQvCustomItem* Item) {
  if (!Item) return nullptr;
  for (TQvItemView* View : TQvItemView::TrackingViews())
    if (View->GetItem() == Item) return View;
  // A bar's view is one of the bar's components, and the bar is the
  // container its root item names.
  if (Item->GetParent()) return nullptr;
  TComponent* Container = Item->GetParentComponentField();
  if (!Container) return nullptr;
  for (int I = 0; I < Container->ComponentCount(); ++I)
    if (auto* View = dynamic_cast<TQvItemView*>(Container->Components(I)); View && View->GetItem() == Item) return View;
  return nullptr;
}

HWND WindowOfView(const TQvItemView* View) {
  auto* Control = View ? dynamic_cast<TWinControl*>(View->GetControl()) : nullptr;
  return Control && Control->HandleAllocated() ? Control->Handle() : nullptr;
}

std::vector<TQvCustomItem*> VisibleEntries(const TQvCustomItem& Item) {
  std::vector<TQvCustomItem*> Entries;
  // Hidden entries take no number: with the second of three hidden, the third gets id 2.
  for (int I = 0; I < Item.Count(); ++I)
    if (Item.Items(I)->GetVisible()) Entries.push_back(Item.Items(I));
  return Entries;
}

bool IsMenuBarLevel(const TQvCustomItem& Item) {
  if (Item.GetParent()) return false;
  const TQvItemView* View = FindViewOf(&Item);
  return View && View->GetMenuBarMode();
}

bool AnswerMenuObject(TQvItemView* View, TMessage& Message) {
  // OBJID_CLIENT is negative (-4), so cutting LParam to 32 bits matches it whether the upper half
  // was sign- or zero-extended.
  if (static_cast<LONG>(static_cast<DWORD>(Message.LParam)) != OBJID_CLIENT) return false;
  TQvCustomItem* Item = View ? View->GetItem() : nullptr;
  HWND Window = WindowOfView(View);
  if (!Item || !Window) return false;
  Message.Result = TAccessibleObject::Answer(new TQvMenuAccessible(Item, Window), Message.WParam);
  return true;
}

TQvMenuAccessible::TQvMenuAccessible(TQvCustomItem* Item, HWND Window)
    : FSerial(Item ? Item->Serial() : 0), FWindow(Window) {}

TQvCustomItem* TQvMenuAccessible::Item() const { return FSerial ? FindLiveItem(FSerial) : nullptr; }

// Parking a popup clears its view's item, so FindViewOf no longer leads to this window and the
// object disconnects. Without a window, a live item is enough.
bool TQvMenuAccessible::Connected() {
  TQvCustomItem* Item = this->Item();
  if (!Item) return false;
  // Asked from a window, the object is that window's showing of the level.
  return !FWindow || WindowOfView(FindViewOf(Item)) == FWindow;
}

long TQvMenuAccessible::ChildCount() { return static_cast<long>(VisibleEntries(*Item()).size()); }

IDispatch* TQvMenuAccessible::NewChildObject(long Id) {
  const std::vector<TQvCustomItem*> Entries = VisibleEntries(*Item());
  // With three visible entries, ids 1 to 3 map to indexes 0 to 2; 0 and 4 give null.
  if (Id < 1 || Id > static_cast<long>(Entries.size())) return nullptr;
  return new TQvItemAccessible(Entries[static_cast<size_t>(Id - 1)]);
}

IDispatch* TQvMenuAccessible::NewParentObject() {
  TQvCustomItem* Item = this->Item();
  // A submenu's parent is the same item, presented as an entry instead of a level.
  if (Item->GetParent()) return new TQvItemAccessible(Item);
  // A bar, or a menu of its own: the window it is in.
  HWND Window = FWindow ? FWindow : WindowOfView(FindViewOf(Item));
  return NewWindowObject(Window, OBJID_WINDOW);
}

void TQvMenuAccessible::Describe(long, TDescription& Out) {
  TQvCustomItem* Item = this->Item();
  const bool Bar = IsMenuBarLevel(*Item);
  Out.Role = Bar ? ROLE_SYSTEM_MENUBAR : ROLE_SYSTEM_MENUPOPUP;
  Out.Name = Bar ? "Application" : AccessibleItemName(Item->GetCaption());
  // Looked up again because FWindow is null for a level reached through its entry.
  HWND Window = WindowOfView(FindViewOf(Item));
  RECT R{};
  if (Window && IsWindowVisible(Window) && GetWindowRect(Window, &R)) {
    Out.Located = true;
    Out.Location = Rect(R.left, R.top, R.right, R.bottom);
  } else {
    Out.State |= STATE_SYSTEM_INVISIBLE;
  }
}

long TQvMenuAccessible::FocusedChild() {
  TQvCustomItem* Item = this->Item();
  const TQvItemView* View = FindViewOf(Item);
  // -1 means no focused child, since 0 would name the object itself.
  if (!View || !View->GetTracking() || !View->GetSelected()) return -1;
  const std::vector<TQvCustomItem*> Entries = VisibleEntries(*Item);
  for (size_t I = 0; I < Entries.size(); ++I)
    if (Entries[I] == View->GetSelected()) return static_cast<long>(I + 1);
  return -1;
}
