// The queues between the stages of a conversion hold a few small pictures, but big ones by the
// bytes they take: six 10-bit 4K pictures are 150 MB.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/DecodeStage.h"

namespace {

using namespace std::chrono_literals;

constexpr size_t kKiB = 1024;

// A frame whose one buffer takes `bytes`.
AvFramePtr FrameOf(size_t bytes) {
  AvFramePtr frame = NewFrame();
  frame->buf[0] = av_buffer_alloc(bytes);
  if (frame->buf[0] == nullptr) throw std::bad_alloc();
  return frame;
}

TEST(FrameQueue, HoldsFramesUpToItsCountAndItsBytesAndABigOneAlone) {
  struct TCase {
    const char* Name;
    size_t Bytes;  // of each frame
    int Fit;       // frames queued before a push waits
  } cases[] = {
      {"small frames, by count", 10 * kKiB, 6},
      {"big frames, by bytes", 400 * kKiB, 2},
      {"a frame larger than the budget, alone", 2000 * kKiB, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FrameQueue queue(6, 1000 * kKiB);
    for (int i = 0; i < c.Fit; ++i) ASSERT_TRUE(queue.Push(FrameOf(c.Bytes)));
    std::atomic<bool> pushing{false}, pushed{false};
    std::thread producer([&] {
      pushing = true;
      pushed = queue.Push(FrameOf(c.Bytes));
    });
    while (!pushing) std::this_thread::yield();
    // A push that was let through would be done long before this.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(pushed);
    // Half the frames taken make room again.
    AvFramePtr frame;
    for (int i = 0; i < (c.Fit + 1) / 2; ++i) ASSERT_TRUE(queue.Pop(frame));
    producer.join();
    EXPECT_TRUE(pushed);
  }
}

}  // namespace
