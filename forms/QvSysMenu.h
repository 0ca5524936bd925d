// A skinned form's system menu and the keys that open it or the menu bar.
// The menu is built afresh from the window state and the border icons each
// time it opens, shown as one of the suite's popup menus (in the tray at the
// mouse, otherwise at the client area's top-left corner) and closed again
// before Popup returns. The entries are the string table's texts; a chosen
// one runs its state operation afterwards, from the application's loop.
#pragma once
#include <memory>
#include <string>

#include "classlib/Classes.h"
#include "classlib/ShortCuts.h"

class IQvMenuBarKeys;
class TQvCustomForm;
class TQvCustomItem;

class TQvSysMenu {
 public:
  explicit TQvSysMenu(TQvCustomForm& Form) : FForm(Form) {}
  TQvSysMenu(const TQvSysMenu&) = delete;
  TQvSysMenu& operator=(const TQvSysMenu&) = delete;

  void Build();
  TQvCustomItem* AddItem(const std::string& Caption, TShortCut ShortCut);
  void ItemClick(TObject* Sender);
  // False when the program freed the form while its menu was open: the
  // caller must not touch it then.
  bool Popup();
  // The menu of the last opening; null before the first.
  TQvCustomItem* Menu() const { return FMenu; }

  void WMKeyDown(TMessage& Message);
  void WMSysCommand(TMessage& Message);

 private:
  // The bar the form's keys go to: its own, or for an MDI child without one
  // the frame's, since the active child holds the keyboard. Null when none.
  IQvMenuBarKeys* KeysMenuBar() const;

  TQvCustomForm& FForm;
  TQvCustomItem* FMenu = nullptr;  // owned as a component of the form; root item of the menu
  // Set while the menu is open: an opening asked for meanwhile (the tray
  // icon is still there to be clicked) would free the menu being shown.
  // Shared with the opening, which outlives the form when the program frees
  // it from the menu's loop.
  std::shared_ptr<bool> FShowing = std::make_shared<bool>(false);
};

// The system menu's texts as the program's string table has them (the
// suite's own when the program was linked without the table), with their
// accelerator marks; the caption buttons are named after them too.
std::string SuiteString(unsigned Id, const char* BuiltIn);
std::string MaximizeText();
std::string MinimizeText();
std::string CloseText();
std::string RollupText();
std::string RestoreText();
std::string MinimizeToTrayText();
