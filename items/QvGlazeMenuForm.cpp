// The Glaze popup window and its form; the unit plugs the window into
// ItemPlatform when the application is initialised, for the Glaze items.
#include "items/QvGlazeMenuForm.h"

#include "classlib/TypInfo.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvPixel.h"
#include "items/QvGlazeItems.h"
#include "items/QvSuiteUnits.h"

const TClassInfo& TQvGlazePopupForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvGlazePopupForm>("TQvGlazePopupForm", TQvPopupForm::StaticClassInfo());
  return Info;
}

const TClassInfo& TQvGlazePopupWindow::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TQvGlazePopupWindow>("TQvGlazePopupWindow", TQvPopupWindow::StaticClassInfo());
  return Info;
}

TQvPopupFormClass TQvGlazePopupWindow::GetFormClass() const { return &CreatePopupForm<TQvGlazePopupForm>; }

// The view's own item picks the border: a TQvGlazeItem in gslExperimental gets the flat rings,
// while a null item, another item class or another style falls through to the classic frame.
void TQvGlazePopupForm::PaintFrame(TQvBitmap* Bitmap) {
  if (!Bitmap || !ShowsItems()) return;
  const auto* Item = dynamic_cast<const TQvGlazeItem*>(PopupWindow()->View()->GetItem());
  if (!Item || Item->GetStyle() != TQvGlazeStyle::gslExperimental) {
    PaintClassicFrame(Bitmap);
    return;
  }
  PaintBorderRing(Bitmap, 0, GlazeFramePixel, GlazeFramePixel);
  PaintBorderRing(Bitmap, 1, GlazeBackPixel, GlazeBackPixel);
  PaintBorderRing(Bitmap, 2, GlazeBackPixel, GlazeBackPixel);
}

void InitializeGlazeMenuForms() {
  // TQvGlazeItem::GetPopupWindowClass reads this slot at each call, so it has to be filled before
  // a Glaze item is asked for its popup window class.
  ItemPlatform.GlazePopupWindowClass = &TQvPopupWindow::CreatePopup<TQvGlazePopupWindow>;
}

// From here on GetPopupWindowClass of a Glaze item returns null, so no popup should be opened for
// one afterwards.
void FinalizeGlazeMenuForms() { ItemPlatform.GlazePopupWindowClass = nullptr; }
