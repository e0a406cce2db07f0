#pragma once
// A window manager that is slow to show or to place windows, for tests of what waits on one: it
// holds the root window's redirection, so that the requests to show a window come to it, and shows
// a window only once it has been asked as many times as it is told (a window manager that is
// starting may lose a request), or never. Told to frame the windows, it shows each in a frame of
// its own that stands at the screen's corner until it has placed it there, as KWin does while it
// is busy (freshly started): only then does the window stand where it asked to and hear so (a
// synthetic ConfigureNotify, as ICCCM has it). It runs on a thread of its own, with a connection of
// its own, until it is destroyed; its redirection ends with it.

#include <atomic>
#include <string>
#include <thread>

class SlowWindowManager {
 public:
  // asksNeeded: how many requests show a window (0: none does); after giveUpMs of a window's first
  // request it is shown anyway (0: never), so that a program waiting for it is not held for ever.
  // placeAfterMs: the windows are framed, each placed that long after it is shown (0: unframed,
  // shown where it asked to be).
  SlowWindowManager(const std::string& display, int asksNeeded, int giveUpMs, int placeAfterMs = 0);
  ~SlowWindowManager();
  SlowWindowManager(const SlowWindowManager&) = delete;
  SlowWindowManager& operator=(const SlowWindowManager&) = delete;

  // It holds the redirection (no other window manager runs).
  bool Running() const { return FRunning; }
  // The requests to show a window that came so far, and the windows shown.
  int Requests() const { return FRequests; }
  int Shown() const { return FShown; }

 private:
  void Run(int asksNeeded, int giveUpMs, int placeAfterMs);

  std::string FDisplay;
  std::atomic<bool> FRunning{false};
  std::atomic<bool> FReady{false};
  std::atomic<bool> FStop{false};
  std::atomic<int> FRequests{0};
  std::atomic<int> FShown{0};
  std::thread FThread;
};
