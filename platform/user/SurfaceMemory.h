#pragma once
// Memory for the pixels of top-level windows. A window's surface is megabytes written all at once
// when the window shows or grows; where the system offers huge pages such memory takes one page
// fault each 2 MiB instead of one each 4 KiB (512 fewer faults a page, about 10 µs each on a
// virtual machine). Smaller blocks come from the heap. The last large block given back is kept for
// the next of its size (a window resized live makes a surface each step and frees the one before).

#include <cstddef>
#include <new>

void* AllocateSurfaceMemory(size_t bytes);
void FreeSurfaceMemory(void* memory, size_t bytes);

template <typename T>
struct SurfaceAllocator {
  using value_type = T;
  SurfaceAllocator() = default;
  template <typename U>
  SurfaceAllocator(const SurfaceAllocator<U>&) {}
  T* allocate(size_t count) { return static_cast<T*>(AllocateSurfaceMemory(count * sizeof(T))); }
  void deallocate(T* memory, size_t count) { FreeSurfaceMemory(memory, count * sizeof(T)); }
  template <typename U>
  bool operator==(const SurfaceAllocator<U>&) const { return true; }
};
