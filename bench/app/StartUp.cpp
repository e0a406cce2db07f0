// From the exec of the program (the built binary, as a user starts it) to the first present of its
// main window, against a bare SDL window program started the same way. Both run under an X server
// of this benchmark's own (Xvfb, no window manager), which is what is watched: the time ends when
// the server reports pixels drawn into a top-level window the child mapped (tests/xserver's
// PresentWatch), so neither program does anything for the benchmark. The two alternate over
// several rounds on a shared machine; the best and the median of each count. The goal for the
// program is at most 250 ms.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppBench.h"
#include "tests/xserver/PresentWatch.h"
#include "tests/xserver/XServer.h"

namespace {

constexpr int kStartUpRounds = 7;
constexpr int kPresentTimeoutMs = 30000;

struct Times {
  std::vector<double> seconds;
  double Best() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double Median() {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
  }
};

// Starts Program and answers the seconds from its launch until its first window showed what it
// drew (-1: it did not, or it could not start); the program is ended then.
double TimeFirstPresent(const char* Program, const XServer& Server, PresentWatch& Watch) {
  Watch.Arm();
  const char* argv[] = {Program, nullptr};
  const auto launched = std::chrono::steady_clock::now();
  const pid_t child = SpawnProgram(argv, Server.Display());
  if (child < 0) return -1;
  const bool shown = Watch.WaitForPresent(kPresentTimeoutMs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
  // The desktop's quit: the program closes through its own close path.
  kill(child, SIGTERM);
  if (WaitForExit(child, 10000) == -1) {
    kill(child, SIGKILL);
    WaitForExit(child, 10000);
  }
  if (!shown) fprintf(stderr, "%s showed no window within %d ms\n", Program, kPresentTimeoutMs);
  return shown ? seconds : -1;
}

}  // namespace

int StartUpFigure(const std::string& Folder) {
  XServer server;
  if (!server.Start(false, 1280, 1024)) {
    fprintf(stderr, "start-up: %s\n", server.Error().c_str());
    return 1;
  }
  PresentWatch watch(server.Display());
  if (!watch.Ready()) {
    fprintf(stderr, "start-up: the X server %s cannot be watched (no DAMAGE extension)\n", server.Display().c_str());
    return 1;
  }
  // The program keeps its settings and log in a configuration folder of its own here; its first
  // run writes the settings the later runs read, as a user's second start does.
  setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
  Times bare, program;
  for (int round = 0; round < kStartUpRounds; ++round) {
    const double b = TimeFirstPresent(TAVREN_BARE_WINDOW, server, watch);
    const double p = TimeFirstPresent(TAVREN_PROGRAM, server, watch);
    if (b < 0 || p < 0) return 1;
    bare.seconds.push_back(b);
    program.seconds.push_back(p);
  }
  printf("exec to the main window's first present: best %.0f ms, median %.0f ms (goal at most 250 ms); "
         "a bare SDL window: best %.0f ms, median %.0f ms; the program takes %.1f times as long (best), %.1f (median)\n",
         program.Best() * 1000, program.Median() * 1000, bare.Best() * 1000, bare.Median() * 1000,
         program.Best() / bare.Best(), program.Median() / bare.Median());
  return 0;
}
