#pragma once
// The queue between two pipeline stages: a producer blocks while it is full, a consumer while it
// is empty. Either side can say it is done: the producer finishes (the consumer drains what is
// left), the consumer abandons (the producer's pushes are refused and it can stop early, and a
// consumer waiting on it wakes up: abandoning is also how a stopping job releases both sides).
//
// A queue may also be bounded in bytes, by what `Bytes` says an item holds: a few pictures of a
// DVD take less than one of a 4K film, and a depth in items alone would hold hundreds of
// megabytes of big pictures.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

template <class T>
struct NoBytes {
  size_t operator()(const T&) const { return 0; }
};

template <class T, class Bytes = NoBytes<T>>
class BoundedQueue {
 public:
  // At most `capacity` items, holding at most `budget` bytes together; an item larger than the
  // budget still passes on its own, so that every item gets through.
  explicit BoundedQueue(size_t capacity, size_t budget = SIZE_MAX) : FCapacity(capacity), FBudget(budget) {}

  // False when the consumer no longer takes items (abandoned or aborted): the item is dropped.
  bool Push(T item) {
    const size_t bytes = Bytes()(item);
    std::unique_lock lock(FLock);
    FNotFull.wait(lock, [&] { return Admits(bytes) || FAbandoned; });
    if (FAbandoned) return false;
    FItems.emplace_back(std::move(item), bytes);
    FBytes += bytes;
    FNotEmpty.notify_one();
    return true;
  }

  // False when no item will come any more (finished and drained, or aborted).
  bool Pop(T& item) {
    std::unique_lock lock(FLock);
    FNotEmpty.wait(lock, [&] { return !FItems.empty() || FFinished || FAbandoned; });
    if (FItems.empty() || FAbandoned) return false;
    item = std::move(FItems.front().first);
    FBytes -= FItems.front().second;
    FItems.pop_front();
    // A producer that found the queue full sleeps until it is half empty, in items and in bytes:
    // waking it for every item would cost a thread switch per frame when it is the faster side.
    if (FItems.size() <= FCapacity / 2 && FBytes <= FBudget / 2) FNotFull.notify_one();
    return true;
  }

  void Finish() {
    std::lock_guard lock(FLock);
    FFinished = true;
    FNotEmpty.notify_all();
  }

  void Abandon() {
    std::lock_guard lock(FLock);
    FAbandoned = true;
    FItems.clear();
    FBytes = 0;
    FNotFull.notify_all();
    FNotEmpty.notify_all();
  }

  bool Abandoned() const {
    std::lock_guard lock(FLock);
    return FAbandoned;
  }

 private:
  // Called under FLock.
  bool Admits(size_t bytes) const {
    return FItems.empty() || (FItems.size() < FCapacity && FBytes <= FBudget && bytes <= FBudget - FBytes);
  }

  const size_t FCapacity;
  const size_t FBudget;
  mutable std::mutex FLock;
  std::condition_variable FNotFull;
  std::condition_variable FNotEmpty;
  std::deque<std::pair<T, size_t>> FItems;  // with what each holds
  size_t FBytes = 0;                        // what the items hold together
  bool FFinished = false;
  bool FAbandoned = false;
};
