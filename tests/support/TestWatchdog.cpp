// The watchdog is a thread that sleeps until the running test's deadline; a
// test that ends or starts moves the deadline and wakes it. It is linked
// into every test executable and installs itself before main runs.
#include "tests/support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Lives for the whole process and is never destroyed: the watching thread
// may still wait on it while the process ends.
struct TWatchState {
  std::mutex Lock;
  std::condition_variable Changed;
  std::string Running;  // empty between tests
  Clock::time_point Started;
  Clock::time_point Deadline;
};

TWatchState& State() {
  static auto* Shared = new TWatchState;
  return *Shared;
}

[[noreturn]] void ReportHang(const std::string& Test, Clock::duration Waited) {
  const auto Seconds = std::chrono::duration_cast<std::chrono::seconds>(Waited).count();
  std::fprintf(stderr, "\n[  TIMEOUT ] %s has not finished after %lld s: it hangs; the run stops here\n", Test.c_str(),
               static_cast<long long>(Seconds));
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(124);
}

void Watch() {
  TWatchState& S = State();
  std::unique_lock<std::mutex> Guard(S.Lock);
  for (;;) {
    if (S.Running.empty()) {
      S.Changed.wait(Guard);
      continue;
    }
    const Clock::time_point Deadline = S.Deadline;
    const std::string Test = S.Running;
    // Woken early when the test ends or its limit changes; otherwise the
    // same test is still running at its deadline.
    if (S.Changed.wait_until(Guard, Deadline, [&] { return S.Running != Test || S.Deadline != Deadline; })) continue;
    ReportHang(Test, Clock::now() - S.Started);
  }
}

class TWatchdogListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& Info) override {
    TWatchState& S = State();
    {
      std::lock_guard<std::mutex> Guard(S.Lock);
      S.Running = std::string(Info.test_suite_name()) + "." + Info.name();
      S.Started = Clock::now();
      S.Deadline = S.Started + DefaultTestTimeLimit;
    }
    S.Changed.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    TWatchState& S = State();
    {
      std::lock_guard<std::mutex> Guard(S.Lock);
      S.Running.clear();
    }
    S.Changed.notify_all();
  }
};

struct TInstallWatchdog {
  TInstallWatchdog() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TWatchdogListener);
    std::thread(&Watch).detach();
  }
} InstallWatchdog;

}  // namespace

void AllowTestToRunFor(std::chrono::seconds Limit) {
  TWatchState& S = State();
  {
    std::lock_guard<std::mutex> Guard(S.Lock);
    S.Deadline = Clock::now() + Limit;
  }
  S.Changed.notify_all();
}
