#include "engine/EngineUnits.h"

#include <malloc.h>

#include "engine/EngineLog.h"
#include "engine/MediaConv.h"
#include "engine/MediaInfo.h"
#include "engine/MediaPlayer.h"
#include "engine/SelRect.h"
#include "rtl/FolderLocks.h"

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

// No fast bins: a small block freed goes back into its arena (after the thread's own cache) and
// joins its free neighbours at once. Held apart in a fast bin, it kept a freed picture from the
// free top of the arena of a decoder's thread, so the free did not hand that top back, and
// malloc_trim, which joins the fast bins first, hands back only the main arena's top: after a
// 4K preview stopped, six to eight such arenas kept some 12 MB each, more or less from run to
// run. Conversion and preview took the same time without them.
constexpr int kFastBinBytes = 0;

}  // namespace

void EngineStart() {
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
  mallopt(M_MXFAST, kFastBinBytes);
  EngineLogStart();
  // An output folder on a share that keeps no locks is written all the same; the log says so.
  SetNoLocksNotice([](const String& Line) { EngineLogProgram(TLogKind::Info, Line); });
}

void EngineEnd() {
  SelRectEnd();
  MediaPlayerEnd();
  MediaConvEnd();
  MediaInfo_Close();
  SetNoLocksNotice(nullptr);
  EngineLogEnd();
}
