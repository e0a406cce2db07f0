// Memory for windows' pixels: blocks small and large hold what is written to them, and a large
// block given back serves only the next block of its size.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "user/SurfaceMemory.h"

TEST(SurfaceMemory, BlocksHoldTheirBytesAndAGivenBackBlockServesOnlyItsSize) {
  const size_t sizes[] = {64, (size_t{1} << 20) - 4, size_t{1} << 20, 747 * 490 * 4, size_t{5} << 20};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    auto* block = static_cast<uint8_t*>(AllocateSurfaceMemory(size));
    std::memset(block, 0xA5, size);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[size - 1], 0xA5);
    FreeSurfaceMemory(block, size);
  }
  const size_t window = 741 * 436 * 4;
  void* first = AllocateSurfaceMemory(window);
  FreeSurfaceMemory(first, window);
  // A larger window's surface does not take the kept block, which is too small for it.
  const size_t larger = size_t{3} << 20;
  auto* wide = static_cast<uint8_t*>(AllocateSurfaceMemory(larger));
  EXPECT_NE(static_cast<void*>(wide), first);
  std::memset(wide, 1, larger);
  // The next surface of the first one's size takes it again.
  void* again = AllocateSurfaceMemory(window + 4096);
  EXPECT_EQ(again, first);
  FreeSurfaceMemory(again, window + 4096);
  FreeSurfaceMemory(wide, larger);
}
