// One menu entry as assistive tools see it: a menu item (a separator as a
// separator), named by its caption without the accelerator marks, with the
// accelerator letter as its keyboard shortcut ("Alt+F" on a menu bar), the
// shortcut text as its description, its state (disabled, checked, focused
// while selected in a menu in use, has popup, invisible while no open level
// shows it), its place on the screen, and "Execute" (or "Open" for an entry
// with children) as the default action. The MDI system items of a menu bar
// are named after what they do ("Restore", "Minimize", "Close", "System").
//
// The object keeps the item's serial number, so that an item freed while a
// client holds the object is never touched: every call then answers
// CO_E_OBJNOTCONNECTED.
#pragma once
#include <cstdint>

#include "classlib/AccessibleObject.h"

class TQvCustomItem;

class TQvItemAccessible : public TAccessibleObject {
 public:
  explicit TQvItemAccessible(TQvCustomItem* Item);

 protected:
  bool Connected() override;
  // An entry with children has their level as its one child.
  long ChildCount() override;
  IDispatch* NewChildObject(long Id) override;
  IDispatch* NewParentObject() override;
  void Describe(long Id, TDescription& Out) override;
  HRESULT DoDefaultAction(long Id) override;
  long FocusedChild() override;

 private:
  TQvCustomItem* Item() const;

  uint64_t FSerial;
};
