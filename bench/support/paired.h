#pragma once
// Two sides of a comparison run interleaved in one process (A B A B ...), so
// that a change of the machine's load falls on both alike; each side reports
// the median of its trials and their range, and the comparison the ratio of
// the medians. Each side is a function that runs one trial and returns its
// own time in milliseconds (so that it can leave its preparation out).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Trials {
  std::vector<double> ms;
  double Median() const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  double Min() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
  double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

struct Comparison {
  Trials a, b;
  double Ratio() const { return b.Median() > 0 ? a.Median() / b.Median() : 0; }
  // A / B of each pair: their spread shows how far one ratio can be trusted.
  Trials PairRatios() const {
    Trials r;
    for (size_t i = 0; i < a.ms.size() && i < b.ms.size(); ++i)
      if (b.ms[i] > 0) r.ms.push_back(a.ms[i] / b.ms[i]);
    return r;
  }
  double Difference() const { return a.Median() - b.Median(); }
};

// Milliseconds that fn takes.
inline double TimeMs(const std::function<void()>& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// pairs trials of each side, A first in every pair; at least five pairs.
inline Comparison Interleave(int pairs, const std::function<double()>& a,
                             const std::function<double()>& b) {
  Comparison c;
  for (int i = 0; i < std::max(pairs, 5); ++i) {
    c.a.ms.push_back(a());
    c.b.ms.push_back(b());
  }
  return c;
}

inline std::string Describe(const Trials& t) {
  char text[128];
  std::snprintf(text, sizeof text, "median %.2f ms (min %.2f, max %.2f, %zu trials)", t.Median(),
                t.Min(), t.Max(), t.ms.size());
  return text;
}

// Two lines for the sides, one for the ratio of their medians.
inline void Print(const std::string& title, const std::string& aName, const std::string& bName,
                  const Comparison& c) {
  const Trials r = c.PairRatios();
  std::printf(
      "%s\n  %-34s %s\n  %-34s %s\n  ratio %s / %s: %.2f (difference of medians %.2f ms); "
      "per pair: median %.2f, min %.2f, max %.2f\n",
      title.c_str(), aName.c_str(), Describe(c.a).c_str(), bName.c_str(), Describe(c.b).c_str(),
      aName.c_str(), bName.c_str(), c.Ratio(), c.Difference(), r.Median(), r.Min(), r.Max());
  std::fflush(stdout);
}

// The verdict line of a goal.
inline void Goal(const std::string& text, bool met) {
  std::printf("  goal %s: %s\n", text.c_str(), met ? "met" : "NOT met");
  std::fflush(stdout);
}

}  // namespace bench
