// Twenty runs of eight short clips to WMV through the progress window, as a user converts batch
// after batch without restarting the program: the process's resident memory after the first run
// and after the last (goal: the last within 10 % of the first, so a run keeps nothing).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AppBench.h"
#include "ProgressBench.h"

namespace {

constexpr int kRuns = 20;
constexpr int kClips = 8;
// Short, and still long enough for the engine to cut the picture into parts on threads of their
// own, as it does with most of a user's files.
constexpr int kShortClipSeconds = 10;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int RunMemoryFigure(const std::string& Folder) {
  TProgressBench bench(Folder, "short", kClips, kShortClipSeconds);
  if (!bench.Ready()) return 1;
  double first = 0, last = 0;
  for (int run = 0; run < kRuns; ++run) {
    // A fresh folder each time: the outputs of the run before would be offered for replacing.
    const std::string output = Folder + "/run" + std::to_string(run) + "/";
    if (!bench.RunWindow(output)) {
      printf("%d runs of %d clips: run %d did not complete\n", kRuns, kClips, run + 1);
      return 1;
    }
    std::filesystem::remove_all(output);
    (run == 0 ? first : last) = ResidentMegabytes();
  }
  printf("%d runs of %d %d s clips to WMV: resident memory %.1f MB after the first run, %.1f MB after the last, "
         "%+.1f %% (goal: within 10 %%)\n",
         kRuns, kClips, kShortClipSeconds, first, last, 100.0 * (last / first - 1));
  return 0;
}
