// The MDI children of one MDI frame in the z-order of their windows, the
// active child first. The frame keeps it so that listing its children costs
// nothing per window: asking the window manager for each window in turn is
// one round trip to it per child, and the suite lists the children inside
// loops over them, on every activation, size change and caption merge.
// The list is either known or not; one that is not known is read again from
// the windows when next asked for.
#pragma once
#include <cstddef>
#include <vector>

class TCustomForm;

class TMDIChildList {
 public:
  bool Known() const { return FKnown; }
  // The children, top of the z-order first. Meaningful only when known.
  const std::vector<TCustomForm*>& Items() const { return FItems; }
  // The list read from the windows.
  void Assign(std::vector<TCustomForm*> Items);
  // Not known any more; returns what it listed, so that the frame can tell
  // those children that they are no longer listed.
  std::vector<TCustomForm*> Forget();
  bool Contains(const TCustomForm* Child) const;
  // Child moved to just below Above in the z-order (to the top when Above
  // is null), listed or not before.
  void PlaceBelow(TCustomForm* Child, const TCustomForm* Above);
  void Remove(const TCustomForm* Child);

 private:
  std::vector<TCustomForm*> FItems;  // borrowed: each child takes itself out when its window goes
  bool FKnown = false;
};
