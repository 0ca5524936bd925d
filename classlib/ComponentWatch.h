// Watching a component for its end. Code that calls into something that may
// free a component it uses (a nested message loop, an event handler, a
// message it dispatches) keeps a watch on it and asks the watch, once the
// call has returned, whether it may still touch the component. The watch
// learns of the end through the component's free notifications, so it costs
// nothing while nothing is freed.
#pragma once
#include "classlib/Classes.h"

class TComponentWatch {
 public:
  // Watched may be null: such a watch is never alive.
  explicit TComponentWatch(TComponent* Watched);
  ~TComponentWatch();
  TComponentWatch(const TComponentWatch&) = delete;
  TComponentWatch& operator=(const TComponentWatch&) = delete;

  // Whether the component has not begun to be freed.
  bool Alive() const;

 private:
  class TListener;
  TOwned<TListener> FListener;
};
