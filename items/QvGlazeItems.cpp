/*
 * Draws a menu item either as its base class does or through a painter slot in ItemPlatform,
 * chosen by the item's style, and sets that style across a tree.
 */
#include "items/QvGlazeItems.h"

#include "classlib/TypInfo.h"

const TClassInfo& TQvGlazeItem::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvGlazeItem>("TQvGlazeItem", TQvCustomItem::StaticClassInfo());
  return Info;
}

void RegisterQvGlazeItemClasses() { RegisterClasses({&TQvGlazeItem::StaticClassInfo()}); }

void TQvGlazeItem::DrawItem(TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected, bool Hot) {
  if (FStyle == TQvGlazeStyle::gslStandard) {
    inherited::DrawItem(Bitmap, View, R, Selected, Hot);
    return;
  }
  // The slot is read at each draw; while it is empty, an item outside gslStandard paints nothing.
  if (ItemPlatform.DrawGlazeItem) ItemPlatform.DrawGlazeItem(*this, Bitmap, View, R, Selected, Hot);
}

void SetGlazeItemStyle(TQvCustomItem* Item, TQvGlazeStyle Style) {
  ForEachItemInTree(Item, [Style](TQvCustomItem* Each) {
    if (auto* Glaze = dynamic_cast<TQvGlazeItem*>(Each)) Glaze->SetStyle(Style);
  });
}
