#include "classlib/ComponentWatch.h"

// The side of the watch that the component notifies; a component itself, as
// only components hear of other components going.
class TComponentWatch::TListener : public TComponent {
 public:
  explicit TListener(TComponent* Watched) : TComponent(nullptr), FWatched(Watched) {
    if (Watched) FreeNotification(Watched);
  }
  bool Alive() const { return FWatched != nullptr; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWatched) FWatched = nullptr;
  }

 private:
  TComponent* FWatched;  // borrowed; null once it has told it is going
};

TComponentWatch::TComponentWatch(TComponent* Watched) : FListener(new TListener(Watched)) {}

// The listener's own end unlinks it from a component still alive.
TComponentWatch::~TComponentWatch() = default;

bool TComponentWatch::Alive() const { return FListener->Alive(); }
