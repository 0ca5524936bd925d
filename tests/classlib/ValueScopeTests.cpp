// A value given for the life of a scope comes back when the scope ends,
// also when it ends by an exception, and nested scopes unwind in order.
#include <gtest/gtest.h>

#include <stdexcept>

#include "classlib/Handles.h"

namespace {

TEST(ValueScope, GivesTheValueForTheScopeAndPutsTheOldOneBack) {
  int Kept = 0;
  int* Target = &Kept;
  int Other = 0;
  {
    TValueScope<int*> Scope(Target, &Other);
    EXPECT_EQ(Target, &Other);
  }
  EXPECT_EQ(Target, &Kept);
}

TEST(ValueScope, PutsTheOldValueBackWhenAnExceptionLeavesTheScope) {
  int Value = 1;
  EXPECT_THROW(
      {
        TValueScope<int> Scope(Value, 2);
        EXPECT_EQ(Value, 2);
        throw std::runtime_error("leaves");
      },
      std::runtime_error);
  EXPECT_EQ(Value, 1);
}

TEST(ValueScope, NestedScopesUnwindInOrder) {
  int Value = 1;
  {
    TValueScope<int> Outer(Value, 2);
    {
      TValueScope<int> Inner(Value, 3);
      EXPECT_EQ(Value, 3);
    }
    EXPECT_EQ(Value, 2);
  }
  EXPECT_EQ(Value, 1);
}

}  // namespace
