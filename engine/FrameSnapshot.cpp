/*
 * Keeps a reference to each stream's latest picture and converts one only on request. Update,
 * KeepNearest and Clear change the list under FLock. CopyBgra takes FCopyLock first, then FLock
 * just long enough to reference the nearest picture, so a slow conversion does not hold up Update.
 */
#include "engine/FrameSnapshot.h"

#include <cstdlib>

void FrameSnapshot::Update(size_t stream, const AVFrame* frame, Int64 time) {
  AvFramePtr latest = RefFrame(frame);
  std::lock_guard lock(FLock);
  if (FLatest.size() <= stream) FLatest.resize(stream + 1);
  // The swap leaves the old picture in `latest`, which is declared before the lock and so released
  // after it.
  FLatest[stream].Frame.swap(latest);
  FLatest[stream].Time = time;
}

void FrameSnapshot::Clear() {
  std::lock_guard lock(FLock);
  FLatest.clear();
}

FrameSnapshot::TPicture* FrameSnapshot::Nearest(Int64 time) {
  TPicture* nearest = nullptr;
  // At equal distance the lower stream number wins.
  for (TPicture& picture : FLatest)
    if (picture.Frame && (nearest == nullptr || std::llabs(picture.Time - time) < std::llabs(nearest->Time - time)))
      nearest = &picture;
  return nearest;
}

void FrameSnapshot::KeepNearest(Int64 time) {
  std::vector<TPicture> kept(1);
  std::lock_guard lock(FLock);
  if (TPicture* nearest = Nearest(time)) kept.front() = std::move(*nearest);
  FLatest.swap(kept);
}

bool FrameSnapshot::CopyBgra(Int64 time, std::vector<uint8_t>& pixels, Integer& width, Integer& height) {
  std::lock_guard copyLock(FCopyLock);
  width = height = 0;
  pixels.clear();
  AvFramePtr frame;
  {
    std::lock_guard lock(FLock);
    if (const TPicture* nearest = Nearest(time)) frame = RefFrame(nearest->Frame.get());
  }
  if (!frame || frame->width <= 0 || frame->height <= 0) return false;
  pixels.resize(size_t(frame->width) * size_t(frame->height) * 4);
  if (!FConverter.Convert(frame.get(), pixels.data())) {
    pixels.clear();
    return false;
  }
  width = frame->width;
  height = frame->height;
  return true;
}
