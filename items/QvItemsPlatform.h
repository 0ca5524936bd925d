// The Win32 half of the item unit (QvItems): the menu font that items are
// measured and painted with, and the click handler, a hidden form whose
// window receives the clicks of chosen items (QM_ITEMCLICK) through the
// application's loop, once every menu has closed. The click handler and the
// measuring and painting of QvItemPaint are plugged into ItemPlatform when
// the application is initialised (QvSuiteUnits) and taken out when the
// program ends. The unit
// is linked into every program that uses the suite, so items everywhere
// deliver their clicks this way.
#pragma once
#include <cstdint>
#include <vector>

#include "classlib/Font.h"
#include "classlib/Forms.h"
#include "items/QvItems.h"

class TQvClickHandler : public TForm {
 public:
  QV_CLASS(TQvClickHandler, TForm)
  using TForm::TForm;

  // Queues the click of the item with this serial number; its window is
  // made on the first click.
  void PostClick(uint64_t Serial);

 protected:
  void Dispatch(TMessage& Message) override;

 private:
  // Lets the messages queued before the click run first (the repainting
  // of what the closed menus covered), then runs the item if it still
  // exists.
  void QMItemClick(TMessage& Message);

  // While the queued messages run before a click, a later click among them
  // waits for that click instead of overtaking it.
  bool FFlushing = false;
  std::vector<uint64_t> FHeldBack;
};

// The system's menu font (the defaults of TFont when the system names none).
extern TFont* MenuFont;
// The menu font for a view at Dpi: MenuFont at the system's DPI (and
// whenever the system cannot say), else the system's menu font for that DPI,
// made once per DPI and kept until the program ends. Null before the unit is
// initialised.
TFont* MenuFontForDpi(int32_t Dpi);
// Made when the first click is posted (a form cannot be made while the
// program's globals are still being set up), freed when the program ends;
// null before and after.
extern TQvClickHandler* ClickHandler;
