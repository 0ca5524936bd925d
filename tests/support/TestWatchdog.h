// Every test executable of the project runs each test under a watchdog: a
// test that has not finished within its limit ends the process at once with
// a message naming it, so a hang fails in seconds instead of holding the run
// until CTest's own time-out. A test that is long by design (a soak) says
// so at its start.
#pragma once
#include <chrono>

// The limit of a test that sets none.
inline constexpr std::chrono::seconds DefaultTestTimeLimit{60};

// Gives the running test Limit from now instead of its default.
void AllowTestToRunFor(std::chrono::seconds Limit);
