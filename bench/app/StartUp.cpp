// From the exec of the program (the built binary, as a user starts it) to the first present of its
// main window, against two yardsticks started the same way: a bare SDL window, and a bare window
// that first loads the FFmpeg libraries, as the program loads its engine before its window. All
// run under an X server of this benchmark's own (Xvfb, no window manager), which is what is
// watched: the time ends when the server reports pixels drawn into a top-level window the child
// mapped (tests/xserver's PresentWatch), so no program does anything for the benchmark. They
// alternate over several rounds on a shared machine; the best and the median of each count. The
// goals for the program: at most 250 ms, at most twice the bare SDL window's time and at most
// 1.25 times the FFmpeg window's (best and median). Beside the times, the page faults each child
// has made when its present is seen (its main thread's and all its threads'), which the load does
// not change.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppBench.h"
#include "tests/xserver/PresentWatch.h"
#include "tests/xserver/XServer.h"

namespace {

constexpr int kStartUpRounds = 7;
constexpr int kPresentTimeoutMs = 30000;

struct Figures {
  std::vector<double> values;
  double Best() const { return *std::min_element(values.begin(), values.end()); }
  double Median() {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
};

struct Sample {
  double seconds = -1;
  long mainFaults = -1;  // the main thread's minor and major page faults
  long allFaults = -1;   // every thread's, those of threads already ended included
};

// The minor plus major faults of a /proc stat file (-1 when it cannot be read). Its fields after
// the command name, which is in parentheses and may hold spaces, start with the state (field 3);
// minflt is field 10 and majflt field 12.
long FaultsOfStatFile(const std::string& Path) {
  std::ifstream file(Path);
  std::string line;
  if (!std::getline(file, line)) return -1;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  long minor = -1, major = -1;
  for (int number = 3; number <= 12 && fields >> field; ++number) {
    if (number == 10) minor = std::atol(field.c_str());
    if (number == 12) major = std::atol(field.c_str());
  }
  return minor < 0 || major < 0 ? -1 : minor + major;
}

// Starts Program and answers the time from its launch until its first window showed what it drew
// (-1: it did not, or it could not start) and its faults by then; the program is ended then.
Sample TimeFirstPresent(const char* Program, const XServer& Server, PresentWatch& Watch) {
  Sample sample;
  Watch.Arm();
  const char* argv[] = {Program, nullptr};
  const auto launched = std::chrono::steady_clock::now();
  const pid_t child = SpawnProgram(argv, Server.Display());
  if (child < 0) return sample;
  const bool shown = Watch.WaitForPresent(kPresentTimeoutMs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
  const std::string proc = "/proc/" + std::to_string(child);
  sample.mainFaults = FaultsOfStatFile(proc + "/task/" + std::to_string(child) + "/stat");
  sample.allFaults = FaultsOfStatFile(proc + "/stat");
  // The desktop's quit: the program closes through its own close path.
  kill(child, SIGTERM);
  if (WaitForExit(child, 10000) == -1) {
    kill(child, SIGKILL);
    WaitForExit(child, 10000);
  }
  if (!shown) fprintf(stderr, "%s showed no window within %d ms\n", Program, kPresentTimeoutMs);
  if (shown) sample.seconds = seconds;
  return sample;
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
  Figures bare, ffmpeg, program, bareMain, ffmpegMain, programMain, bareAll, ffmpegAll, programAll;
  for (int round = 0; round < kStartUpRounds; ++round) {
    const Sample b = TimeFirstPresent(TAVREN_BARE_WINDOW, server, watch);
    const Sample f = TimeFirstPresent(TAVREN_BARE_FFMPEG_WINDOW, server, watch);
    const Sample p = TimeFirstPresent(TAVREN_PROGRAM, server, watch);
    if (b.seconds < 0 || f.seconds < 0 || p.seconds < 0) return 1;
    bare.values.push_back(b.seconds);
    ffmpeg.values.push_back(f.seconds);
    program.values.push_back(p.seconds);
    bareMain.values.push_back(static_cast<double>(b.mainFaults));
    ffmpegMain.values.push_back(static_cast<double>(f.mainFaults));
    programMain.values.push_back(static_cast<double>(p.mainFaults));
    bareAll.values.push_back(static_cast<double>(b.allFaults));
    ffmpegAll.values.push_back(static_cast<double>(f.allFaults));
    programAll.values.push_back(static_cast<double>(p.allFaults));
  }
  printf("exec to the main window's first present: best %.0f ms, median %.0f ms (goal at most 250 ms); "
         "a bare SDL window: best %.0f ms, median %.0f ms\n",
         program.Best() * 1000, program.Median() * 1000, bare.Best() * 1000, bare.Median() * 1000);
  printf("start-up against a bare SDL window: %.1fx (best), %.1fx (median) (goal at most 2x a bare SDL window)\n",
         program.Best() / bare.Best(), program.Median() / bare.Median());
  printf("a bare window that first loads the FFmpeg libraries: best %.0f ms, median %.0f ms; the start against it: "
         "%.2fx (best), %.2fx (median) (goal at most 1.25x)\n",
         ffmpeg.Best() * 1000, ffmpeg.Median() * 1000, program.Best() / ffmpeg.Best(),
         program.Median() / ffmpeg.Median());
  printf("page faults by the first present (median): the program's main thread %.0f, all its threads %.0f; "
         "the bare SDL window's main thread %.0f, all its threads %.0f; "
         "the FFmpeg window's main thread %.0f, all its threads %.0f\n",
         programMain.Median(), programAll.Median(), bareMain.Median(), bareAll.Median(), ffmpegMain.Median(),
         ffmpegAll.Median());
  return 0;
}
