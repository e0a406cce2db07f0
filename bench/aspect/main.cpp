// What it costs to show a DVD's picture in its shape: 10 minutes of a 4:3 DVD (MPEG-2, 720 x 480
// with pixels 8:9 as wide as high, MP2 sound) converted at the profile's original size into WMV 8
// becomes 640 x 480 in square pixels, a scale of every picture. The same pictures stated with
// square pixels (shown 3:2) are written at their own 720 x 480 without one, as every DVD was
// before pictures kept their shape. The engine and the ffmpeg program (told the same sizes, so
// the same scale) convert both, each in its own process; the bench prints the median times, CPU
// and peak memory, and the aspect path's cost: the first job's figures less the second's (the
// scale, less the encoding of the 80 columns it drops).
//
//   bench_aspect [rounds]     (3 by default)
//   bench_aspect --job IN OUT converts one file with the engine at the original size (the child)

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

struct TSource {
  const char* Name;
  const char* Aspect;  // as the ffmpeg program's -aspect states it
  int Width, Height;   // what the engine writes
};
const TSource kSources[] = {{"dvd-4x3-600s.mpg", "4:3", 640, 480}, {"dvd-square-600s.mpg", "3:2", 720, 480}};

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool MakeSource(const std::string& folder, const TSource& source) {
  return MakeOnce(folder + "/" + source.Name,
                  std::string("-f lavfi -i testsrc2=size=720x480:rate=30000/1001:duration=600 -f lavfi -i "
                              "sine=frequency=440:sample_rate=48000:duration=600 -c:v mpeg2video -q:v 4 -aspect ") +
                      source.Aspect + " -c:a mp2 -b:a 192k -ac 2 -f dvd");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "--job") == 0) return RunEngineJob(TEngineJob{}, argv[2], argv[3], 0);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  const std::string folder = FolderOf(self) + "/bench-media";
  for (const TSource& source : kSources)
    if (!MakeSource(folder, source)) {
      fprintf(stderr, "cannot make the sources with the ffmpeg program\n");
      return 1;
    }
  bool ok = true;
  const TEngineJob job;  // WMV 8 at 800 kbit/s, WMA 2 at 128 kbit/s, 44.1 kHz stereo, the original size
  // The engine's and the program's job on each source, in that order.
  std::vector<std::vector<std::string>> commands;
  for (const TSource& s : kSources) {
    const std::string input = folder + "/" + s.Name;
    commands.push_back({self, "--job", input, folder + "/engine.wmv"});
    commands.push_back(FFmpegCommand(job, input, folder + "/program.wmv", s.Width, s.Height));
  }
  const std::vector<TMedians> f = MeasureChildren(commands, rounds, ok);
  printf("10 minutes of a DVD into WMV 8 at the original size, medians of %d rounds\n", rounds);
  printf("  %-36s %9s %9s %9s %9s %9s %9s\n", "source", "engine s", "ffmpeg s", "ratio", "eng CPU", "ffm CPU",
         "eng KiB");
  for (size_t i = 0; i < 2; ++i) {
    const TSource& s = kSources[i];
    const TMedians& engine = f[2 * i];
    const TMedians& program = f[2 * i + 1];
    const std::string name = std::string(s.Aspect) + " (" + std::to_string(s.Width) + " x " +
                             std::to_string(s.Height) + (i == 0 ? ", scaled)" : ", as stored)");
    printf("  %-36s %9.2f %9.2f %8.2fx %9.2f %9.2f %9.0f\n", name.c_str(), engine.Seconds, program.Seconds,
           engine.Seconds / program.Seconds, engine.Cpu, program.Cpu, engine.PeakKiB);
  }
  printf("  the aspect path (4:3 less 3:2): engine %+.2f s (%+.1f %%), %+.2f s CPU; the ffmpeg program %+.2f s "
         "(%+.1f %%), %+.2f s CPU\n",
         f[0].Seconds - f[2].Seconds, (f[0].Seconds / f[2].Seconds - 1) * 100, f[0].Cpu - f[2].Cpu,
         f[1].Seconds - f[3].Seconds, (f[1].Seconds / f[3].Seconds - 1) * 100, f[1].Cpu - f[3].Cpu);
  unlink((folder + "/engine.wmv").c_str());
  unlink((folder + "/program.wmv").c_str());
  if (!ok) fprintf(stderr, "a conversion failed\n");
  return ok ? 0 : 1;
}
