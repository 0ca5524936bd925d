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

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::nth_element(Values.begin(), Values.begin() + Values.size() / 2, Values.end());
  return Values[Values.size() / 2];
}

// How many calls of Op make a sample of at least MinSampleSeconds, after a
// warm-up call (page faults, lazy initialisation).
template <class F>
long CalibrateCalls(F&& Op, double MinSampleSeconds) {
  Op();
  long Calls = 1;
  for (;;) {
    const auto T0 = TClock::now();
    for (long I = 0; I < Calls; ++I) Op();
    const double Elapsed = std::chrono::duration<double>(TClock::now() - T0).count();
    if (Elapsed >= MinSampleSeconds || Calls >= (1L << 24)) return Calls;
    Calls *= Elapsed <= 0 ? 16 : std::max(2L, static_cast<long>(MinSampleSeconds / Elapsed * 1.2));
  }
}

// Seconds per call of Op over one sample of Calls calls.
template <class F>
double SampleSeconds(F&& Op, long Calls) {
  const auto T0 = TClock::now();
  for (long I = 0; I < Calls; ++I) Op();
  return std::chrono::duration<double>(TClock::now() - T0).count() / static_cast<double>(Calls);
}

// Median seconds per call of Op over Samples samples; each sample repeats Op
// until it has run for at least MinSampleSeconds (calibrated once).
template <class F>
double MedianSeconds(F&& Op, int Samples = 7, double MinSampleSeconds = 0.02) {
  const long Calls = CalibrateCalls(Op, MinSampleSeconds);
  std::vector<double> Times;
  for (int S = 0; S < Samples; ++S) Times.push_back(SampleSeconds(Op, Calls));
  return Median(std::move(Times));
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
