#include "user/SurfaceMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block is not worth a mapping of its own.
constexpr size_t kMappedFrom = size_t{1} << 20;

size_t MappedSize(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// The last mapping given back, kept for the next surface of its size: a window resized live
// makes a surface each step and frees the one before, and would otherwise map, fault in and
// unmap a new block each time.
std::mutex gKeptMutex;
void* gKeptBlock = nullptr;
size_t gKeptSize = 0;

void* MapAligned(size_t size) {
  // A huge page's worth more is asked for, and what lies before and after the aligned part is
  // given back. Pages never written cost nothing.
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
  if (aligned > start) munmap(mapped, aligned - start);
  if (const size_t tail = start + size + kHugePage - (aligned + size)) munmap(reinterpret_cast<void*>(aligned + size), tail);
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* AllocateSurfaceMemory(size_t bytes) {
  if (bytes < kMappedFrom) return ::operator new(bytes);
  const size_t size = MappedSize(bytes);
  {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    if (gKeptBlock && gKeptSize == size) return std::exchange(gKeptBlock, nullptr);
  }
  return MapAligned(size);
}

void FreeSurfaceMemory(void* memory, size_t bytes) {
  if (!memory) return;
  if (bytes < kMappedFrom) {
    ::operator delete(memory);
    return;
  }
  const size_t size = MappedSize(bytes);
  std::lock_guard<std::mutex> lock(gKeptMutex);
  if (gKeptBlock) munmap(gKeptBlock, gKeptSize);
  gKeptBlock = memory;
  gKeptSize = size;
}
