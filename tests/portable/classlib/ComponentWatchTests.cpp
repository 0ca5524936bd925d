#include <gtest/gtest.h>

#include "classlib/ComponentWatch.h"

namespace {

TEST(ComponentWatch, IsAliveUntilTheComponentIsFreed) {
  TComponent* Owner = New<TComponent>(nullptr);
  TComponent* Owned = New<TComponent>(Owner);
  TComponentWatch OwnerWatch(Owner), OwnedWatch(Owned);
  EXPECT_TRUE(OwnerWatch.Alive());
  EXPECT_TRUE(OwnedWatch.Alive());
  // Freed with its owner, and the owner itself.
  TObject::Free(Owner);
  EXPECT_FALSE(OwnedWatch.Alive());
  EXPECT_FALSE(OwnerWatch.Alive());
}

TEST(ComponentWatch, OfNothingIsNeverAlive) {
  TComponentWatch Watch(nullptr);
  EXPECT_FALSE(Watch.Alive());
}

TEST(ComponentWatch, EndingFirstLeavesNothingBehindInTheComponent) {
  TOwned<TComponent> Watched(New<TComponent>(nullptr));
  {
    TComponentWatch Watch(Watched.get());
    TComponentWatch Another(Watched.get());
    EXPECT_TRUE(Watch.Alive());
  }
  // Freed after its watches, the component tells nobody: nothing refers to
  // them any more (the sanitizers would see it).
  Watched.reset();
}

}  // namespace
