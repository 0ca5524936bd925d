// The windowed tests run inside a program like any other: the application
// object is initialised once, before the first test.
#include <gtest/gtest.h>

#include "classlib/Application.h"

namespace {
class TApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Application->Initialize(); }
};

::testing::Environment* const Registered = ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);
}  // namespace
