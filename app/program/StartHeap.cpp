// The start's heap (StartHeap.h). Glibc's allocator only: the sanitizers' allocator neither grows
// the heap this way nor answers mallinfo2.

#include "app/program/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr uintptr_t kHugePageBytes = 2u << 20;
// Four huge pages, and the part below the first boundary.
constexpr size_t kStartHeapBytes = 4 * kHugePageBytes + kHugePageBytes;
// The allocator's threshold for mapping a block of its own, as it starts (the engine's start sets
// its own: engine/EngineUnits.cpp).
constexpr int kStartMappedBlockBytes = 128 * 1024;
// The allocator's smallest block, and its size field, which each block's memory follows.
constexpr uintptr_t kSmallestChunkBytes = 32;
constexpr uintptr_t kSizeFieldBytes = 8;

// Blocks kept for the program's life and never read (see below): volatile, so that the compiler
// keeps their allocation.
void* volatile gFence = nullptr;
void* volatile gBelowHugePages = nullptr;

}  // namespace

void PrepareStartHeap() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // The block comes from the heap's top, which grows for it: no free block is as large yet, and
  // the threshold for mapping it apart is raised for it alone.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kStartHeapBytes * 2));
  void* block = malloc(kStartHeapBytes);
  // A second block above it, larger than every free block below the top, comes from the top too.
  // It keeps the first, once freed, from joining the top, which the allocator hands back to the
  // system at the next free while it exceeds the trim threshold. Only its first page is touched.
  if (block) {
    const struct mallinfo2 heap = mallinfo2();
    gFence = malloc(heap.fordblks - heap.keepcost + 1);
  }
  mallopt(M_MMAP_THRESHOLD, kStartMappedBlockBytes);
  if (!block) return;
  // Where huge pages are not to be had, the block is memory made beforehand all the same.
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t from = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const uintptr_t to = (start + kStartHeapBytes) & ~(kHugePageBytes - 1);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  free(block);
  // The allocator carves the freed block from its bottom: the part below the first huge page is
  // taken and kept, so that what the start allocates lies in huge pages from the first block on.
  // The block after it has its bookkeeping just below the boundary.
  const uintptr_t below = from - start;
  if (below >= kSmallestChunkBytes) gBelowHugePages = malloc(below - kSizeFieldBytes);
#endif
}
