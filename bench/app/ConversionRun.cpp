// Five clips of 20 s converted to WMV through the progress window (its 300 ms poll, its picture
// every 1500 ms), against the same jobs run back to back by the engine with a poll every 10 ms:
// the window's time as a share more than the engine's (goal: at most 5 %).

#include <algorithm>
#include <cstdio>
#include <thread>

#include "AppBench.h"
#include "ProgressBench.h"
#include "rtl/FileUtils.h"

namespace {

constexpr int kClipSeconds = 20;
// Each way runs this often, alternately, and its best time counts: the machine is shared.
constexpr int kRounds = 5;

double Seconds(std::chrono::steady_clock::time_point Since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

}  // namespace

int ConversionRunFigure(const std::string& Folder) {
  TProgressBench bench(Folder, "clip", 5, kClipSeconds);
  if (!bench.Ready()) return 1;
  FormatDetail detail;
  bench.Formats.BuildDetail(detail);

  double engine = 1e9, shown = 1e9;
  bool complete = true;
  for (int round = 0; round < kRounds; ++round) {
    // The engine alone, each job started as soon as the last one ends.
    const std::string direct = Folder + "/direct" + std::to_string(round) + "/";
    ForceDirectories(direct);
    auto started = std::chrono::steady_clock::now();
    for (size_t i = 0; i < bench.Clips.size(); ++i) {
      bench.Converter.DescribeJob(bench.Clips[i], bench.Tasks[i], detail,
                                  direct + bench.Tasks[i].OutName + "." + detail.FileExt);
      bench.Converter.Run({});
      while (!bench.Converter.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    engine = std::min(engine, Seconds(started));

    // The same through the progress window.
    started = std::chrono::steady_clock::now();
    complete = bench.RunWindow(Folder + "/window" + std::to_string(round) + "/") && complete;
    shown = std::min(shown, Seconds(started));
  }
  printf("five %d s clips to WMV, best of %d: engine back to back %.2f s, through the progress window %.2f s, "
         "%+.1f %% (goal: at most +5 %%)%s\n",
         kClipSeconds, kRounds, engine, shown, 100.0 * (shown / engine - 1),
         complete ? "" : " - the run did not complete");
  return complete ? 0 : 1;
}
