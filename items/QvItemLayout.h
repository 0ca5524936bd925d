// Where the items of one menu level go: the content size of a level, each
// item's rectangle and the item under a point, worked out from the item tree
// and the size of each item alone. The item view (QvItemView) measures the
// items in its host's font and hands the sizes in here, so the whole layout
// can be checked without a window.
//
// A level is a vertical list (a popup: rows as wide as the widest item) or a
// horizontal row (a menu bar). Hidden items take no space and have an empty
// rectangle. The four MDI system items are measured in the flow like any
// other item, but placed on the host instead: the icon at its left edge, the
// minimize, restore and close buttons right-aligned, in that order from the
// right. The icon is inserted first, so it pushes the other items of a bar
// right by its width; the buttons are appended last and push nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "classlib/Types.h"
#include "items/QvItems.h"

// The values of TQvItemView's FLayout; any other value lays out nothing.
inline constexpr uint8_t ItemLayoutVertical = 0;
inline constexpr uint8_t ItemLayoutHorizontal = 1;

// The size an item asks for in its view.
using TQvMeasureItemProc = std::function<TPoint(TQvCustomItem& Item)>;

// What the layout needs besides the tree: the layout kind, the offset added to
// every rectangle of the flow (not to the system items, which sit on the host)
// and the size of the host.
struct TQvItemLayoutParams {
  uint8_t Layout = ItemLayoutVertical;
  TPoint Origin;
  TPoint HostSize;
};

// The size of Parent's visible children laid out: the widest and the sum of
// the heights in a list, the tallest and the sum of the widths in a row.
TPoint ItemContentSize(TQvCustomItem& Parent, uint8_t Layout, const TQvMeasureItemProc& Measure);

// The rectangle of Item among Parent's children (Parent may be null). An item
// that is not among them gets no place in the flow: its rectangle is empty,
// though a list still stretches it to the widest row's width.
TRect ItemRect(TQvCustomItem* Parent, TQvCustomItem& Item, const TQvItemLayoutParams& Params,
               const TQvMeasureItemProc& Measure);

// The rectangles of all Parent's children in list order, each as ItemRect
// gives it, with every child measured once per flow.
std::vector<TRect> ItemRects(TQvCustomItem& Parent, const TQvItemLayoutParams& Params,
                             const TQvMeasureItemProc& Measure);

// The first visible child whose rectangle holds P (left and top edges inside,
// right and bottom outside), or null.
TQvCustomItem* ItemAt(TQvCustomItem& Parent, TPoint P, const TQvItemLayoutParams& Params,
                      const TQvMeasureItemProc& Measure);

// Where a system item of this kind and measured size sits on a host of
// HostSize; an ordinary item has no such place (an empty rectangle).
TRect SystemItemRect(TQvItemKind Kind, TPoint Size, TPoint HostSize);
