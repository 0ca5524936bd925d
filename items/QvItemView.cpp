/*
 * Turns the children of FItem into a content size, rectangles, a hit-test result and drawing calls
 * for a host control. Sizing, hit testing and painting all measure through MeasureChild, and the
 * last two also share LayoutParams, so a click lands on the item drawn there. Rectangles are
 * worked out afresh on each call, so nothing cached goes stale when items change. Until FItem is
 * set, UpdateSize, SelectItemAt and PaintItems do nothing.
 */
#include "items/QvItemView.h"

#include <vector>

#include "classlib/Dpi.h"
#include "classlib/TypInfo.h"

const TClassInfo& TQvItemView::StaticClassInfo() {
  // Built on the first call, which also builds the parent class's info first, whatever order the
  // program's globals start in.
  static const TClassInfo Info = TClassBuilder<TQvItemView>("TQvItemView", TComponent::StaticClassInfo());
  return Info;
}

TQvItemView::TQvItemView(TComponent* AOwner, bool AMenuBarMode, bool AHorizontal)
    : TComponent(AOwner),
      FMenuBarMode(AMenuBarMode),
      FLayout(AHorizontal ? ItemLayoutHorizontal : ItemLayoutVertical),
      FDpi(SystemDpi()) {}

bool TQvItemView::Refers(const TComponent* C) const {
  return C == FItem.FValue || C == FHost.FValue || C == FControl.FValue || C == FSelected.FValue ||
         C == FParentView.FValue || C == FChildView.FValue;
}

// TRef's assignment calls this after storing the new value, so Refers(Old) finds only the other
// fields that still hold Old.
void TQvItemView::Relink(TComponent* Old, TComponent* New) {
  if (New) FreeNotification(New);
  // The menu bar is both host and control: the link stays while one of the
  // fields still holds it.
  if (Old && !Refers(Old)) RemoveFreeNotification(Old);
}

void TQvItemView::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  // The link is gone already; only the fields are cleared.
  auto Forget = [AComponent](auto& Ref) {
    if (Ref.FValue == AComponent) Ref.FValue = nullptr;
  };
  Forget(FItem);
  Forget(FHost);
  Forget(FControl);
  Forget(FSelected);
  Forget(FParentView);
  Forget(FChildView);
}

TPoint TQvItemView::MeasureChild(TQvCustomItem& Item) {
  // Both are passed by reference and start at zero: if MeasureItem leaves them alone, the child
  // measures 0 by 0.
  int32_t Width = 0, Height = 0;
  Item.MeasureItem(FBitmap, this, Width, Height);
  return Point(Width, Height);
}

TQvItemLayoutParams TQvItemView::LayoutParams() const {
  TQvItemLayoutParams Params;
  Params.Layout = FLayout;
  Params.Origin = Point(FOriginX, FOriginY);
  if (FHost) Params.HostSize = Point(FHost->Width(), FHost->Height());
  return Params;
}

void TQvItemView::UpdateSize() {
  if (!FItem) return;
  ApplySize(ItemContentSize(*FItem, FLayout, [this](TQvCustomItem& Item) { return MeasureChild(Item); }));
}

void TQvItemView::GetItemRect(TQvCustomItem* Item, TRect& R) {
  R = TRect{};
  if (!Item) return;
  R = ItemRect(FItem, *Item, LayoutParams(), [this](TQvCustomItem& Child) { return MeasureChild(Child); });
}

void TQvItemView::SelectItemAt(const TPoint& ScreenPt) {
  if (!FControl || !FItem) return;
  const TPoint P = FControl->ScreenToClient(ScreenPt);
  if (!FTracking) FSelected = nullptr;
  if (TQvCustomItem* Hit =
          ItemAt(*FItem, P, LayoutParams(), [this](TQvCustomItem& Child) { return MeasureChild(Child); }))
    FSelected = Hit;
  Redraw();
}

void TQvItemView::PaintItems(TQvBitmap* Bitmap) {
  if (!FItem) return;
  const std::vector<TRect> Rects =
      ItemRects(*FItem, LayoutParams(), [this](TQvCustomItem& Child) { return MeasureChild(Child); });
  // An item's painting may not change the list, but the rectangles were
  // taken for the list as it was: stop at its end should it shrink.
  for (size_t I = 0; I < Rects.size() && static_cast<int>(I) < FItem->Count(); ++I) {
    // Rectangles are matched to children by index, hidden ones included: with the second of three
    // children hidden, the third still uses Rects[2].
    TQvCustomItem* Child = FItem->Items(static_cast<int>(I));
    if (!Child->GetVisible()) continue;
    Child->DrawItem(Bitmap, this, Rects[I], Child == FSelected, !FTracking);
  }
}
