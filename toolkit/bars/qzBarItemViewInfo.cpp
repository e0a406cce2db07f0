// The view-level lookups that layout owners use over an item's permitted levels.

#include "toolkit/bars/qzBarItemViewInfo.h"

namespace {

// Scans a level set in enum order, from the widest level to the most compact or back; the first
// and next lookups share this upward scan.
TqzBarItemViewLevel FirstViewLevelFrom(TqzBarItemViewLevels ALevels, Integer AStart) {
  for (Integer level = AStart; level < ivlDefault; ++level)
    if (ALevels.Contains(static_cast<TqzBarItemViewLevel>(level))) return static_cast<TqzBarItemViewLevel>(level);
  return ivlDefault;
}

}  // namespace

TqzBarItemViewLevel FirstViewLevel(TqzBarItemViewLevels ALevels) { return FirstViewLevelFrom(ALevels, 0); }

Integer LastViewLevel(TqzBarItemViewLevels ALevels) {
  for (Integer level = ivlDefault - 1; level >= 0; --level)
    if (ALevels.Contains(static_cast<TqzBarItemViewLevel>(level))) return level;
  return qzNoViewLevel;
}

// With levels 0 and 2 permitted, the search after 0 starts at 1 and finds 2; after 2 it ends at
// ivlDefault.
TqzBarItemViewLevel NextViewLevel(TqzBarItemViewLevels ALevels, TqzBarItemViewLevel ALevel) {
  return FirstViewLevelFrom(ALevels, ALevel + 1);
}
