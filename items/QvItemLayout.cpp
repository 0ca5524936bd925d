/*
 * Computes where the items of a menu level lie, from sizes supplied by a measuring callback. Flow
 * runs the visible children down a column or along a row and reports the widest width; ItemRect
 * picks one of its rectangles, ItemRects collects them all, and ItemAt hit-tests that collection.
 * System items are placed against the host's edges by SystemItemRect instead, though they still
 * take up room in the flow. Nothing is cached, so each call measures again.
 */
#include "items/QvItemLayout.h"

#include <algorithm>

#include "classlib/SysUtils.h"

namespace {

bool IsSystemItem(const TQvCustomItem& Item) { return Item.GetKind() != TQvItemKind::ikNormal; }

// Walks Parent's visible children in list order through the flow and hands
// each its flow rectangle (before a list's rows are widened) and its width.
// Returns the widest width seen.
template <class Visit>
int32_t Flow(TQvCustomItem& Parent, const TQvItemLayoutParams& Params, const TQvMeasureItemProc& Measure,
             Visit&& OnItem) {
  // The extent so far: a running sum along the flow, a running maximum across it.
  TPoint P;
  int32_t MaxWidth = 0;
  for (int I = 0; I < Parent.Count(); ++I) {
    TQvCustomItem* Child = Parent.Items(I);
    if (!Child->GetVisible()) continue;
    const TPoint Size = Measure(*Child);
    MaxWidth = std::max(MaxWidth, Size.X);
    TRect R;
    if (Params.Layout == ItemLayoutVertical) {
      P.X = std::max(P.X, Size.X);
      P.Y = CheckedAdd(P.Y, Size.Y);
      // With origin (3, 3) and sizes 50x20 and 80x20, the first row is (3, 3, 53, 23) and the
      // second (3, 23, 83, 43); WidenRow later moves the first row's right edge to 83.
      R = Rect(Params.Origin.X, CheckedAdd(Params.Origin.Y, CheckedSub(P.Y, Size.Y)), CheckedAdd(Params.Origin.X, P.X),
               CheckedAdd(Params.Origin.Y, P.Y));
    } else if (Params.Layout == ItemLayoutHorizontal) {
      P.Y = std::max(P.Y, Size.Y);
      P.X = CheckedAdd(P.X, Size.X);
      // The bottom comes from the item's own height, not the maximum, so entries of a row may
      // differ in height.
      R = Rect(CheckedAdd(Params.Origin.X, CheckedSub(P.X, Size.X)), Params.Origin.Y, CheckedAdd(Params.Origin.X, P.X),
               CheckedAdd(Params.Origin.Y, Size.Y));
    }
    OnItem(I, *Child, R);
  }
  return MaxWidth;
}

// Every row of a list is as wide as its widest item.
void WidenRow(TRect& R, int32_t MaxWidth, uint8_t Layout) {
  // Has to wait until Flow has finished, since the last item may be the widest.
  if (Layout == ItemLayoutVertical) R.Right = CheckedAdd(R.Left, MaxWidth);
}

}  // namespace

TPoint ItemContentSize(TQvCustomItem& Parent, uint8_t Layout, const TQvMeasureItemProc& Measure) {
  TPoint Size;
  for (int I = 0; I < Parent.Count(); ++I) {
    TQvCustomItem* Child = Parent.Items(I);
    if (!Child->GetVisible()) continue;
    const TPoint Item = Measure(*Child);
    if (Layout == ItemLayoutVertical) {
      Size.X = std::max(Size.X, Item.X);
      Size.Y = CheckedAdd(Size.Y, Item.Y);
    } else if (Layout == ItemLayoutHorizontal) {
      Size.Y = std::max(Size.Y, Item.Y);
      Size.X = CheckedAdd(Size.X, Item.X);
    }
  }
  return Size;
}

// Counts slots back from the right edge: in a host 300 wide with items 20 wide, close spans 280 to
// 300, restore 260 to 280 and minimize 240 to 260. Each uses its own width, so they adjoin only
// when measured equally wide.
TRect SystemItemRect(TQvItemKind Kind, TPoint Size, TPoint HostSize) {
  const int32_t W = Size.X, HW = HostSize.X, HH = HostSize.Y;
  switch (Kind) {
    case TQvItemKind::ikClose: return Rect(CheckedSub(HW, W), 0, HW, HH);
    case TQvItemKind::ikRestore: return Rect(CheckedSub(HW, CheckedMul(2, W)), 0, CheckedSub(HW, W), HH);
    case TQvItemKind::ikMinimize:
      return Rect(CheckedSub(HW, CheckedMul(3, W)), 0, CheckedSub(HW, CheckedMul(2, W)), HH);
    case TQvItemKind::ikSysIcon: return Rect(0, 0, W, Size.Y);
    case TQvItemKind::ikNormal: break;
  }
  return TRect{};
}

TRect ItemRect(TQvCustomItem* Parent, TQvCustomItem& Item, const TQvItemLayoutParams& Params,
               const TQvMeasureItemProc& Measure) {
  if (!Item.GetVisible()) return TRect{};
  if (IsSystemItem(Item)) return SystemItemRect(Item.GetKind(), Measure(Item), Params.HostSize);
  TRect Result;
  int32_t MaxWidth = 0;
  if (Parent)
    MaxWidth = Flow(*Parent, Params, Measure, [&](int, TQvCustomItem& Child, const TRect& R) {
      if (&Child == &Item) Result = R;
    });
  WidenRow(Result, MaxWidth, Params.Layout);
  return Result;
}

std::vector<TRect> ItemRects(TQvCustomItem& Parent, const TQvItemLayoutParams& Params,
                             const TQvMeasureItemProc& Measure) {
  std::vector<TRect> Rects(static_cast<size_t>(Parent.Count()));
  std::vector<bool> Placed(Rects.size());
  const int32_t MaxWidth = Flow(Parent, Params, Measure, [&](int Index, TQvCustomItem& Child, const TRect& R) {
    // Its slot is filled from the host's edges in the loop below.
    if (IsSystemItem(Child)) return;
    Rects[static_cast<size_t>(Index)] = R;
    Placed[static_cast<size_t>(Index)] = true;
  });
  for (size_t I = 0; I < Rects.size(); ++I) {
    TQvCustomItem& Child = *Parent.Items(static_cast<int>(I));
    if (!Child.GetVisible()) continue;
    if (IsSystemItem(Child))
      Rects[I] = SystemItemRect(Child.GetKind(), Measure(Child), Params.HostSize);
    else if (Placed[I])
      WidenRow(Rects[I], MaxWidth, Params.Layout);
  }
  return Rects;
}

TQvCustomItem* ItemAt(TQvCustomItem& Parent, TPoint P, const TQvItemLayoutParams& Params,
                      const TQvMeasureItemProc& Measure) {
  const std::vector<TRect> Rects = ItemRects(Parent, Params, Measure);
  for (size_t I = 0; I < Rects.size(); ++I) {
    TQvCustomItem* Child = Parent.Items(static_cast<int>(I));
    // Where rectangles overlap, the child earlier in the list wins.
    if (Child->GetVisible() && Rects[I].Contains(P)) return Child;
  }
  return nullptr;
}
