// Runs of eight short clips to WMV through the progress window, as a user converts batch after
// batch without restarting the program: the process's resident memory after the first run and
// after the last (goal: the last within 10 % of the first, so a run keeps nothing), and over the
// second half of the runs, whether it still climbs (goal: no climb). The clips
// are of as many containers and codecs, one of them sound only, as a user's files are: each
// format brings decoders and demuxers of its own.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "AppBench.h"
#include "ProgressBench.h"

namespace {

// Short, and still long enough for the engine to cut the picture into parts on threads of their
// own, as it does with most of a user's files.
constexpr int kShortClipSeconds = 10;

// Of as many sizes as containers: the pictures, their scaling and the encoder's frames differ
// from file to file.
const std::vector<TClipKind> kMixedClips = {
    {"mp4", kH264Aac},
    {"avi", {"-c:v mpeg4 -q:v 5 -c:a libmp3lame -b:a 128k", 720, 576}},
    {"mkv", {"-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 1M -c:a libopus -b:a 96k", 1280, 720}},
    {"webm", {"-c:v libvpx -deadline realtime -cpu-used 8 -b:v 1M -c:a libvorbis -q:a 3", 854, 480}},
    {"mov", {"-c:v mjpeg -q:v 5 -pix_fmt yuvj420p -c:a pcm_s16le", 960, 540}},
    {"mpg", {"-c:v mpeg2video -q:v 5 -c:a mp2 -b:a 192k", 720, 480}},
    {"flv", {"-c:v flv -q:v 5 -c:a libmp3lame -ar 44100 -b:a 128k", 320, 240}},
    {"wav", {"-c:a pcm_s16le", 0, 0}},
};

// The least-squares slope of the figures from Begin to their end, in megabytes a run.
double Slope(const std::vector<double>& Figures, size_t Begin) {
  const double count = double(Figures.size() - Begin);
  double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
  for (size_t i = Begin; i < Figures.size(); ++i) {
    const double x = double(i);
    sumX += x;
    sumY += Figures[i];
    sumXY += x * Figures[i];
    sumXX += x * x;
  }
  const double spread = count * sumXX - sumX * sumX;
  return spread > 0 ? (count * sumXY - sumX * sumY) / spread : 0;
}

}  // namespace

int RunMemoryFigure(const std::string& Folder, int Runs) {
  TProgressBench bench(Folder, "short", kMixedClips, kShortClipSeconds);
  if (!bench.Ready()) return 1;
  std::vector<double> resident;
  const double start = ResidentMegabytes();
  for (int run = 0; run < Runs; ++run) {
    // A fresh folder each time: the outputs of the run before would be offered for replacing.
    const std::string output = Folder + "/run" + std::to_string(run) + "/";
    if (!bench.RunWindow(output)) {
      printf("%d runs of %zu clips: run %d did not complete\n", Runs, kMixedClips.size(), run + 1);
      return 1;
    }
    std::filesystem::remove_all(output);
    resident.push_back(ResidentMegabytes());
  }
  std::string kinds, series;
  for (const TClipKind& kind : kMixedClips) kinds += std::string(kinds.empty() ? "" : ", ") + kind.Extension;
  for (double megabytes : resident) series += " " + std::to_string(int(megabytes + 0.5));
  const double first = resident.front(), last = resident.back();
  const size_t half = resident.size() / 2;
  printf("%d runs of %zu %d s clips (%s) to WMV: resident memory %.1f MB before the first run, %.1f MB after it, "
         "%.1f MB after the last, %+.1f %% (goal: within 10 %%); from run %zu to run %d %.1f MB to %.1f MB, "
         "%+.3f MB a run (goal: no climb); after each run (MB):%s\n",
         Runs, kMixedClips.size(), kShortClipSeconds, kinds.c_str(), start, first, last, 100.0 * (last / first - 1),
         half, Runs, resident[half == 0 ? 0 : half - 1], last, Slope(resident, half), series.c_str());
  return 0;
}
