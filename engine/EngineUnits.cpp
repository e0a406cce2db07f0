#include "engine/EngineUnits.h"

#include <malloc.h>

#include "engine/EngineLog.h"
#include "engine/MediaConv.h"
#include "engine/MediaInfo.h"
#include "engine/MediaPlayer.h"
#include "engine/SelRect.h"

namespace {

// Blocks this large and larger are mapped on their own and unmapped when freed; the part of an
// arena above its last block in use goes back to the system beyond this much.
constexpr int kOwnMappingBytes = 128 * 1024;
constexpr int kArenaTopBytes = 128 * 1024;

}  // namespace

// A conversion's threads (a few per part, FFmpeg's own besides) each allocate from an arena of
// the C library's allocator. By default the first picture-sized block freed raises the limits
// above to its size and twice that (at most 32 and 64 MB): from then on pictures and frame pools come from the
// arenas, and the free end of every arena, which malloc_trim does not shorten, stays in memory
// once a job's threads are gone. Kept fixed, the pools are mapped and unmapped with their
// decoders and encoders, and a finished job leaves next to nothing behind.
void EngineStart() {
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  mallopt(M_TRIM_THRESHOLD, kArenaTopBytes);
  EngineLogStart();
}

void EngineEnd() {
  SelRectEnd();
  MediaPlayerEnd();
  MediaConvEnd();
  MediaInfo_Close();
  EngineLogEnd();
}
