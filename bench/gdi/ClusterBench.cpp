// A text of nothing but flags walked back from its end to its start a character at a time: 4,000
// flags against 16,000 (goal: at most six times the time for four times the flags, so that a step
// back costs what its flag costs, not the length of the run of flags before it). For comparison,
// the same walk with each place snapped to a character's start as an edit's selection is: a place
// that may fall amid flags must count the run of them before it to know which pairs are flags.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "gdi/TextClusters.h"

namespace {

std::string Flags(int count) {
  const char* flags[] = {"\U0001F1EB\U0001F1F7", "\U0001F1E9\U0001F1EA", "\U0001F1EF\U0001F1F5", "\U0001F1F0\U0001F1F7"};
  std::string text;
  for (int i = 0; i < count; ++i) text += flags[i % 4];
  return text;
}

// The best of three walks back, in milliseconds; Snap also snaps every place reached.
double WalkBack(int count, bool Snap) {
  const std::string text = Flags(count);
  double best = 1e300;
  size_t sink = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = text.size(); at > 0;) {
      at = PrevClusterStart(text, at);
      if (Snap) at = ClusterStartAt(text, at);
      sink += at;
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return sink == 1 ? 0 : best;
}

}  // namespace

void RunClusterBench() {
  const double few = WalkBack(4000, false), many = WalkBack(16000, false);
  std::printf("clusters: back over 4,000 flags %.3f ms, 16,000 %.3f ms, ratio %.2f (goal <= 6)\n", few, many,
              many / few);
  const double fewSnapped = WalkBack(4000, true), manySnapped = WalkBack(16000, true);
  std::printf("clusters: the same, each place snapped: 4,000 flags %.3f ms, 16,000 %.3f ms\n", fewSnapped,
              manySnapped);
}
