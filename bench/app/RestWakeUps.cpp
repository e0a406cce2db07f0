// The program at rest after a preview: 0 wake-ups a second is the goal. A preview plays into a
// window for a moment and stops (and, for the second figure, is paused instead); then this
// thread waits for a message without a timeout, as the program's loop does when no timer is
// due, while a watching thread counts the context switches of every other thread of the process
// over a few seconds (voluntary and involuntary, /proc/self/task/*/status): a thread that wakes,
// for a timer, a poll or a device, is counted each time it sleeps again. The sound goes to the
// output SDL chooses on this machine (not the dummy driver the other figures use): its device
// detection is one of the things that must not run at rest.

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "AppBench.h"
#include "core/Convert.h"
#include "vcl/Forms.h"

namespace {

constexpr int kRestSeconds = 5;

// The context switches so far of every thread of this process but `except`.
long ContextSwitchesBut(long except) {
  long total = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.' || atol(entry->d_name) == except) continue;
    std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        total += atol(line.c_str() + line.find(':') + 1);
  }
  closedir(tasks);
  return total;
}

// This thread rests in the message wait while another counts the wake-ups of all the others;
// the count is per second.
double WakeUpsAtRest() {
  const DWORD restingThread = GetCurrentThreadId();
  double perSecond = -1;
  std::thread watch([&] {
    const long self = long(syscall(SYS_gettid));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // what the last call set going settles
    const long before = ContextSwitchesBut(self);
    std::this_thread::sleep_for(std::chrono::seconds(kRestSeconds));
    const long after = ContextSwitchesBut(self);
    if (before >= 0 && after >= 0) perSecond = double(after - before) / kRestSeconds;
    PostThreadMessage(restingThread, WM_NULL, 0, 0);
  });
  MSG msg;
  GetMessage(&msg, nullptr, 0, 0);
  watch.join();
  return perSecond;
}

}  // namespace

int RestWakeUpsFigure(const std::string& Clip) {
  const char* chosen = getenv("SDL_AUDIODRIVER");
  const std::string driver = chosen ? chosen : "";
  unsetenv("SDL_AUDIODRIVER");
  TForm* form = nullptr;
  Application()->CreateForm(form);
  form->SetBounds(100, 100, 320, 240);
  form->Show();
  TMediaPlayer player;
  double stopped = -1, paused = -1;
  try {
    const auto play = [&] {
      player.Play(Clip, form->GetHandle(), {});
      RunLoopUntil([&] { return player.Position() >= 5000000; },
                   std::chrono::steady_clock::now() + std::chrono::seconds(20));
    };
    const double fresh = WakeUpsAtRest();
    play();
    player.Stop();
    stopped = WakeUpsAtRest();
    play();
    player.Pause();
    paused = WakeUpsAtRest();
    player.Stop();
    printf("wake-ups a second at rest: before any preview %.1f, after a preview %.1f, with a paused preview %.1f "
           "(goal 0)\n",
           fresh, stopped, paused);
  } catch (const Exception& e) {
    fprintf(stderr, "%s\n", e.Message().c_str());
  }
  delete form;
  if (!driver.empty()) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  return stopped < 0 || paused < 0 ? 1 : 0;
}
