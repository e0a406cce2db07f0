#pragma once
// Where a source could not be decoded: the stretches of its time line that the decoders lost
// (packets they refused, pictures they dropped or patched up), gathered from every decoding
// thread of a job. Stretches that overlap (two parts decoding the same pictures) count once.

#include <mutex>
#include <utility>
#include <vector>

#include "rtl/Types.h"

class DamageMeter {
 public:
  // Marks [start, end) damaged, 100 ns on the source time line.
  void Add(Int64 start, Int64 end);
  // How much of [from, to) is damaged.
  Int64 Within(Int64 from, Int64 to) const;

 private:
  mutable std::mutex FLock;
  std::vector<std::pair<Int64, Int64>> FStretches;  // guarded by FLock
};
