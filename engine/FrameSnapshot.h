#pragma once
// The pictures a job is working on, kept for anyone who asks for a still of it: one stream's
// latest picture, or each part's when the job converts parts side by side. A still is of the
// picture whose time lies nearest the time asked for (the job's position), so that it shows what
// the progress shows whichever part is ahead. Engine threads only swap a frame reference under
// the lock; the conversion into 32-bit pixels is done by the caller, in its own thread.

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/AvHandles.h"
#include "engine/BgraConverter.h"
#include "rtl/Types.h"

class FrameSnapshot {
 public:
  // `frame` is the latest picture of `stream` (0 for a single stream, else the part's number),
  // shown at `time` (100 ns, source time line).
  void Update(size_t stream, const AVFrame* frame, Int64 time);
  void Clear();
  // Drops every picture but the one nearest `time`.
  void KeepNearest(Int64 time);

  // Writes the picture nearest `time` as B, G, R, A bytes, rows top to bottom without padding,
  // into `pixels` (resized); false, with 0 x 0 and no pixels, when there is no picture yet.
  bool CopyBgra(Int64 time, std::vector<uint8_t>& pixels, Integer& width, Integer& height);

 private:
  struct TPicture {
    AvFramePtr Frame;
    Int64 Time = 0;
  };

  // The picture nearest `time`; null without pictures. Called under FLock.
  TPicture* Nearest(Int64 time);

  std::mutex FLock;
  std::vector<TPicture> FLatest;  // by stream; guarded by FLock
  BgraConverter FConverter;       // used by CopyBgra only, one caller at a time
  std::mutex FCopyLock;
};
