#include "engine/EngineUnits.h"

#include <malloc.h>

#include "engine/EngineLog.h"
#include "engine/MediaConv.h"
#include "engine/MediaInfo.h"
#include "engine/MediaPlayer.h"
#include "engine/SelRect.h"

namespace {

// The allocator's threshold for mapping a block for itself, fixed. Left to itself, the allocator
// raises it to the size of the largest mapped block freed so far (a decoded picture, a packet
// buffer) and its trim threshold to twice that: from then on the free top of each arena of the
// jobs' threads stays below that trim threshold, and neither a free nor malloc_trim gives it
// back. The program then kept 40 to 60 MB of freed pictures, more or less from run to run as the
// jobs' threads happened to meet their arenas. Fixed, the trim threshold stays small; at the
// largest value the allocator takes, pictures still come from the arenas, as before, with no
// mapping and zeroing of fresh pages for each.
constexpr int kMappedBlockBytes = 32 * 1024 * 1024;

}  // namespace

void EngineStart() {
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
  EngineLogStart();
}

void EngineEnd() {
  SelRectEnd();
  MediaPlayerEnd();
  MediaConvEnd();
  MediaInfo_Close();
  EngineLogEnd();
}
