// A menu level as assistive tools see it: a menu bar's entries (role menu
// bar) or one popup's (role menu popup), whether that popup is open or not,
// with the visible entries as its children (items/QvItemAccessible.h). The
// bar and each popup window answer WM_GETOBJECT with one; an entry with
// children has one as its only child, so a client can walk the whole tree
// without opening a menu.
//
// The object keeps the serial number of the item whose children it shows and
// finds everything else again on each call: the view showing that level (a
// tracking popup, or the bar's own view) and its window. Asked from a popup
// window, it stands for that showing only: once the popup has closed (its
// window may since show another menu) it is disconnected.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "classlib/AccessibleObject.h"
#include "classlib/Classes.h"

class TQvCustomItem;
class TQvItemView;

class TQvMenuAccessible : public TAccessibleObject {
 public:
  // The level of Item's children. Window is the window that was asked, or
  // null for the level reached through its entry.
  TQvMenuAccessible(TQvCustomItem* Item, HWND Window);

 protected:
  bool Connected() override;
  long ChildCount() override;
  IDispatch* NewChildObject(long Id) override;
  IDispatch* NewParentObject() override;
  void Describe(long Id, TDescription& Out) override;
  long FocusedChild() override;

 private:
  TQvCustomItem* Item() const;

  uint64_t FSerial;
  HWND FWindow;
};

// The view that shows Item's children now: an open popup's, or the menu
// bar's whose root Item is. Null when none does.
TQvItemView* FindViewOf(const TQvCustomItem* Item);
// The window a view paints in; null when it has none.
HWND WindowOfView(const TQvItemView* View);
// The children of Item that a client sees, in order: the visible ones.
std::vector<TQvCustomItem*> VisibleEntries(const TQvCustomItem& Item);
// Whether Item's children are a menu bar's entries.
bool IsMenuBarLevel(const TQvCustomItem& Item);

// Answers WM_GETOBJECT for the window of View (a menu bar or a popup): its
// client is the menu level. False, and nothing set, for any other part.
bool AnswerMenuObject(TQvItemView* View, TMessage& Message);
