// What big pictures cost: a 4-second 4K HEVC 10-bit phone clip, as recorded landscape and as
// recorded portrait (the same pictures stored turned, as phones store them), and a 4-second 1080p
// H.264 clip, each converted into WMV 8 at the original size by the engine (through MediaConv, as
// the program converts) and by the ffmpeg program told the same size, rate and bit rates, each
// in its own process, in turn, a different one first each round. Prints the median wall time,
// CPU time and peak resident memory of both and their ratios. Goal: the engine's peak at most
// 1.2x the program's. The sources are made with the ffmpeg program in a folder of their own,
// removed at the end.
//
//   bench_bigpictures [rounds]     (3 by default)
//   bench_bigpictures --job IN OUT converts one file with the engine (the child)

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "EngineJob.h"

namespace {

constexpr double kMemoryGoal = 1.2;

struct TSource {
  const char* Name;
  const char* Made;   // the ffmpeg program's inputs and options that make it
  int Width, Height;  // as shown: the size of the output
};

const char kClip4k[] =
    "-f lavfi -i testsrc2=size=3840x2160:rate=30:duration=4 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=4 "
    "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p10le -c:a aac -b:a 128k";
const TSource kSources[] = {
    {"4k-hevc10.mp4", kClip4k, 3840, 2160},
    // A portrait phone clip: the landscape pictures of the clip above and a display matrix that turns them.
    {"4k-hevc10-portrait.mp4", "-i {dir}/4k-hevc10.mp4 -c copy -metadata:s:v:0 rotate=90", 2160, 3840},
    {"1080p-h264.mp4",
     "-f lavfi -i testsrc2=size=1920x1080:rate=30:duration=4 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=4 "
     "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 128k",
     1920, 1080},
};

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The source's options with {dir} standing for the folder.
std::string Made(const TSource& source, const std::string& folder) {
  std::string made = source.Made;
  const std::string mark = "{dir}";
  for (size_t at = made.find(mark); at != std::string::npos; at = made.find(mark))
    made.replace(at, mark.size(), Quote(folder));
  return made;
}

// Load average over the last minute, to say how busy the machine was.
double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "--job") == 0) return RunEngineJob(TEngineJob{}, argv[2], argv[3], 0);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  char made[] = "/tmp/bench-bigpictures-XXXXXX";
  if (mkdtemp(made) == nullptr) return 1;
  const std::string folder = made;
  bool ok = true;
  for (const TSource& source : kSources)
    ok = ok && MakeOnce(folder + "/" + source.Name, Made(source, folder));
  if (!ok) fprintf(stderr, "cannot make the sources with the ffmpeg program\n");
  bool goalsMet = ok;
  if (ok) {
    const TEngineJob job;  // WMV 8 at 800 kbit/s, WMA 2 at 128 kbit/s, 44.1 kHz stereo, the original size
    printf("4 s clips into WMV 8 at the original size, medians of %d rounds; load average %.1f at the start\n",
           rounds, LoadAverage());
    printf("  %-26s %8s %8s %6s %8s %8s %9s %9s %6s  %s\n", "source", "engine s", "ffmpeg s", "ratio", "eng CPU",
           "ffm CPU", "eng MiB", "ffm MiB", "ratio", "goal");
    for (const TSource& source : kSources) {
      const std::string input = folder + "/" + source.Name;
      const std::vector<TMedians> f =
          MeasureChildren({{"/proc/self/exe", "--job", input, folder + "/engine.wmv"},
                   FFmpegCommand(job, input, folder + "/program.wmv", source.Width, source.Height)},
                  rounds, ok);
      const double memory = f[0].PeakKiB / f[1].PeakKiB;
      goalsMet = goalsMet && memory <= kMemoryGoal;
      printf("  %-26s %8.2f %8.2f %5.2fx %8.2f %8.2f %9.0f %9.0f %5.2fx  %.2fx: %s\n", source.Name, f[0].Seconds,
             f[1].Seconds, f[0].Seconds / f[1].Seconds, f[0].Cpu, f[1].Cpu, f[0].PeakKiB / 1024, f[1].PeakKiB / 1024, memory,
             kMemoryGoal, memory <= kMemoryGoal ? "met" : "MISSED");
      fflush(stdout);
    }
  }
  printf("load average %.1f at the end\n", LoadAverage());
  system(("rm -rf " + Quote(folder)).c_str());
  if (!ok) fprintf(stderr, "a conversion failed\n");
  return ok && goalsMet ? 0 : 1;
}
