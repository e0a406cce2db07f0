// What a conversion's threads free goes back to the system: after the engine's start, a block of
// a picture's size that a worker thread frees is unmapped, even after a larger one was freed
// before it. With the C library's default the larger block would raise its limits, and the
// smaller one would stay in the thread's arena after the thread ends.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// A block written through, so that neither the allocation nor the free is left out.
void* TouchedBlock(size_t Size) {
  void* volatile block = malloc(Size);
  if (block) memset(block, 1, Size);
  return block;
}

}  // namespace

TEST(EngineAllocator, APictureSizedBlockIsUnmappedWhenFreedAfterALargerOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's";
#endif
  constexpr size_t kLargePicture = 16 << 20, kPicture = 1 << 20;
  std::thread([] {
    free(TouchedBlock(kLargePicture));
    const size_t mapped = mallinfo2().hblkhd;
    void* picture = TouchedBlock(kPicture);
    EXPECT_GE(mallinfo2().hblkhd, mapped + kPicture) << "the block came from the arena";
    free(picture);
    EXPECT_EQ(mallinfo2().hblkhd, mapped);
  }).join();
}
