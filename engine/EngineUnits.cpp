#include "engine/EngineUnits.h"

#include <malloc.h>

#include "engine/EngineLog.h"
#include "engine/MediaConv.h"
#include "engine/MediaInfo.h"
#include "engine/MediaPlayer.h"
#include "engine/SelRect.h"

namespace {

// Blocks from this size up are mapped for themselves and given back to the system when freed.
// The allocator would otherwise raise its threshold to the size of the largest mapped block freed
// so far (a decoded picture, a packet buffer) and its trim threshold to twice that: from then on
// pictures come from the arenas of the jobs' threads, and an arena's free top is never given back
// below that trim threshold, not even by malloc_trim. The program then kept 40 to 60 MB of freed
// pictures, more or less from run to run as the jobs' threads happened to meet their arenas.
constexpr int kMappedBlockBytes = 256 * 1024;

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
