/*
 * Keeps child forms in z-order with a flag for whether that order is known. Assign and Forget set
 * and clear the flag; PlaceBelow and Remove edit the order and leave the flag alone.
 */
#include "classlib/MDIChildList.h"

#include <algorithm>
#include <utility>

void TMDIChildList::Assign(std::vector<TCustomForm*> Items) {
  FItems = std::move(Items);
  FKnown = true;
}

std::vector<TCustomForm*> TMDIChildList::Forget() {
  FKnown = false;
  return std::exchange(FItems, {});
}

bool TMDIChildList::Contains(const TCustomForm* Child) const {
  return std::find(FItems.begin(), FItems.end(), Child) != FItems.end();
}

void TMDIChildList::PlaceBelow(TCustomForm* Child, const TCustomForm* Above) {
  // Removed before the search, because erasing later would invalidate Where.
  Remove(Child);
  auto Where = FItems.begin();
  if (Above) {
    Where = std::find(FItems.begin(), FItems.end(), Above);
    // An Above that is not listed puts Child last.
    if (Where != FItems.end()) ++Where;
  }
  FItems.insert(Where, Child);
}

void TMDIChildList::Remove(const TCustomForm* Child) {
  if (auto It = std::find(FItems.begin(), FItems.end(), Child); It != FItems.end()) FItems.erase(It);
}
