// The Glaze-look menu item: the same item with a style byte that chooses
// between the default look and the Glaze look, set on whole trees at once by
// the Glaze menu bar and the Glaze form's system menu.
#pragma once
#include "items/QvItems.h"
#include "render/QvGlazeTypes.h"

class TQvGlazeItem : public TQvCustomItem {
 public:
  QV_CLASS(TQvGlazeItem, TQvCustomItem)
  explicit TQvGlazeItem(TComponent* AOwner) : TQvCustomItem(AOwner) {}

  // Not published: SetGlazeItemStyle gives a whole tree its style.
  TQvGlazeStyle GetStyle() const { return FStyle; }
  void SetStyle(TQvGlazeStyle Value) { FStyle = Value; }

  // The Glaze popup window, whatever the style: it paints the default look's
  // frame in gslStandard.
  TQvPopupWindowClass GetPopupWindowClass() const override { return ItemPlatform.GlazePopupWindowClass; }
  // In gslStandard exactly the default look; otherwise the Glaze look.
  void DrawItem(TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected, bool Hot) override;

 private:
  TQvGlazeStyle FStyle = TQvGlazeStyle::gslExperimental;
};

// Gives Item and every item below it Style; items that are not Glaze items
// have no style and are passed through.
void SetGlazeItemStyle(TQvCustomItem* Item, TQvGlazeStyle Style);

// Registers TQvGlazeItem for form descriptions.
void RegisterQvGlazeItemClasses();
