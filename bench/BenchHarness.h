// A small measuring harness shared by the benchmarks: runs an operation in
// samples long enough to time reliably, reports the median time per call,
// and collects the "target" lines every benchmark ends with.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using TClock = std::chrono::steady_clock;

// Median seconds per call of Op over Samples samples; each sample repeats Op
// until it has run for at least MinSampleSeconds (calibrated once).
template <class F>
double MedianSeconds(F&& Op, int Samples = 7, double MinSampleSeconds = 0.02) {
  Op();  // warm-up: page faults, lazy initialisation
  long Calls = 1;
  for (;;) {
    const auto T0 = TClock::now();
    for (long I = 0; I < Calls; ++I) Op();
    const double Elapsed = std::chrono::duration<double>(TClock::now() - T0).count();
    if (Elapsed >= MinSampleSeconds || Calls >= (1L << 24)) break;
    Calls *= Elapsed <= 0 ? 16 : std::max(2L, static_cast<long>(MinSampleSeconds / Elapsed * 1.2));
  }
  std::vector<double> Times;
  for (int S = 0; S < Samples; ++S) {
    const auto T0 = TClock::now();
    for (long I = 0; I < Calls; ++I) Op();
    Times.push_back(std::chrono::duration<double>(TClock::now() - T0).count() / static_cast<double>(Calls));
  }
  std::nth_element(Times.begin(), Times.begin() + Times.size() / 2, Times.end());
  return Times[Times.size() / 2];
}

class TTargets {
 public:
  // One line per goal: "target <name>: <figure> (goal <goal>)".
  void Add(const std::string& Name, double Figure, const std::string& Goal) {
    char Line[256];
    std::snprintf(Line, sizeof Line, "target %s: %.2f (goal %s)", Name.c_str(), Figure, Goal.c_str());
    FLines.push_back(Line);
  }
  void Print() const {
    for (const std::string& L : FLines) std::printf("%s\n", L.c_str());
  }

 private:
  std::vector<std::string> FLines;
};

}  // namespace bench
