// Watching a component for its end. Code that calls into something that may
// free a component it uses (a nested message loop, an event handler, a
// message it dispatches) keeps a watch on it and asks the watch, once the
// call has returned, whether it may still touch the component. The watch
// learns of the end through the component's free notifications, so it costs
// nothing while nothing is freed; it lives on the stack of the code that
// asks.
#pragma once
#include "classlib/Classes.h"

class TComponentWatch {
 public:
  // Watched may be null: such a watch is never alive.
  explicit TComponentWatch(TComponent* Watched) : FListener(Watched) {}
  TComponentWatch(const TComponentWatch&) = delete;
  TComponentWatch& operator=(const TComponentWatch&) = delete;

  // Whether the component has not begun to be freed.
  bool Alive() const { return FListener.Alive(); }

 private:
  // The side of the watch that the component notifies: a component itself,
  // as only components hear of other components going.
  class TListener : public TComponent {
   public:
    explicit TListener(TComponent* Watched);
    // Unlinks from a component still alive, without telling it anything.
    ~TListener() override;
    bool Alive() const { return FWatched != nullptr; }

   protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

   private:
    TComponent* FWatched;  // borrowed; null once it has told it is going
  };
  TListener FListener;
};
