/*
 * Holds a borrowed pointer that turns null on the component's opRemove notification, so the
 * destructor unlinks only from a component not yet going.
 */
#include "classlib/ComponentWatch.h"

TComponentWatch::TListener::TListener(TComponent* Watched) : TComponent(nullptr), FWatched(Watched) {
  if (Watched) FreeNotification(Watched);
}

TComponentWatch::TListener::~TListener() {
  if (FWatched) RemoveFreeNotification(FWatched);
}

void TComponentWatch::TListener::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent == FWatched) FWatched = nullptr;
  TComponent::Notification(AComponent, Operation);
}
