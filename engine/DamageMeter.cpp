/*
 * Records lost stretches cheaply, merging each only with the last one stored; the query sorts a
 * copy, so decoding threads wait only while it is copied.
 */
#include "engine/DamageMeter.h"

#include <algorithm>

void DamageMeter::Add(Int64 start, Int64 end) {
  if (end <= start) return;
  std::lock_guard lock(FLock);
  // Decoding runs forward: a stretch mostly continues the one before, which then grows.
  if (!FStretches.empty() && start <= FStretches.back().second && end >= FStretches.back().first) {
    FStretches.back().first = std::min(FStretches.back().first, start);
    FStretches.back().second = std::max(FStretches.back().second, end);
    return;
  }
  FStretches.emplace_back(start, end);
}

Int64 DamageMeter::Within(Int64 from, Int64 to) const {
  std::vector<std::pair<Int64, Int64>> stretches;
  {
    std::lock_guard lock(FLock);
    stretches = FStretches;
  }
  // Order matters: [5, 20) taken before [0, 10) would move covered past 0 to 5, uncounted.
  std::sort(stretches.begin(), stretches.end());
  Int64 total = 0, covered = from;  // [from, covered) is counted already
  for (const auto& [start, end] : stretches) {
    // Within [0, 15), those two add 10, then 5.
    const Int64 first = std::max(start, covered), last = std::min(end, to);
    if (last > first) total += last - first;
    covered = std::max(covered, std::min(end, to));
  }
  return total;
}
