#pragma once
// The time line of a preview: where playback is, in 100-ns units of the source. It runs on the
// system clock and is pulled to the sound actually handed to the audio device whenever the two
// drift apart, so the sound is the master while there is sound and the system clock otherwise.
// It starts when the first picture or sound is ready, so a slow start drops nothing.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "rtl/Types.h"

class PlaybackClock {
 public:
  explicit PlaybackClock(Int64 start);

  Int64 Now() const;
  // Starts the clock (once; later calls do nothing). Stays still while paused.
  void Start();
  void Pause();
  void Continue();
  bool Paused() const;
  // Where the sound is now: the clock follows it when the two are further apart than a frame of
  // sound steps (the device takes sound in blocks, so small differences are its granularity).
  void FollowSound(Int64 soundTime);
  // Playback has ended at `end`: the clock holds there from now on.
  void Hold(Int64 end);

  // The waits sleep without a timeout while the clock stands: they end only when it reaches
  // their time or Wake is called. A waiter reads Wakes() before it looks at what a Wake would
  // announce, and passes it on, so that a Wake in between is not missed.
  unsigned Wakes() const;
  // Waits until the clock reaches `time` (true) or Wake is called after Wakes() answered `wakes`.
  bool WaitFor(Int64 time, unsigned wakes);
  // Waits while the clock is paused, until Wake is called after Wakes() answered `wakes`.
  void WaitWhilePaused(unsigned wakes);
  void Wake();

 private:
  using SteadyClock = std::chrono::steady_clock;
  Int64 NowLocked() const;
  void Rebase(Int64 time);

  mutable std::mutex FLock;
  std::condition_variable FChanged;
  Int64 FBase;                      // the time at FAnchor
  SteadyClock::time_point FAnchor;  // when FBase was taken
  bool FStarted = false;
  bool FPaused = false;
  bool FHeld = false;
  unsigned FWakes = 0;
};
