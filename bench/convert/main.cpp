// Converts the same sources through our engine, in parts and as one stream, and through the
// ffmpeg program, each in its own process, in turn; prints the median times and peak memory with
// their ratios to the program's, the picture quality of each beside them, and checks the WMV
// written in parts against the one written as one stream. For the conversion in parts it also
// prints the CPU time it spent beside the program's, and its time beside the floor: its CPU
// seconds spread over the cores the bench may use, the least time the machine could take. Then compares the picture quality with
// the program's on short clips, odd sizes and broadcast rates. Run it under `taskset -c 2,3` for
// the figures on two cores.
//
//   bench_convert [rounds]                 both comparisons (5 rounds by default; 3 for the
//                                          10-minute job; medians shown)
//   bench_convert --speed [rounds]         the times only
//   bench_convert --quality                the quality comparison only
//   bench_convert --job IN OUT PARTS JOB   converts one file with the engine (the child process;
//                                          JOB as JobArguments writes it; BENCH_ENGINE_LOG=file
//                                          writes the engine's log with the parts and their times)

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ChildRun.h"
#include "EngineJob.h"
#include "QualityCheck.h"
#include "QualityTable.h"

namespace {

struct TSource {
  const char* Name;
  int Width, Height;
  int Seconds;
};

const TSource kSources[] = {
    {"source-640x480-60s.mp4", 640, 480, 60},
    {"source-1280x720-60s.mp4", 1280, 720, 60},
    {"source-640x480-600s.mp4", 640, 480, 600},
};
constexpr double kFrameRate = 30;

struct TJobKind {
  const char* Name;
  const TSource* Source;
  const char* Extension;
  TEngineJob Job;
  double TimeGoal;  // the most time in parts, as a share of the program's
};

const TEngineJob kWmvJob{};
const TEngineJob kMp3Job{"mp3", 0, 0, 0, 0, 0, 86017, 2, 44100, 128000};
const TJobKind kJobs[] = {
    {"wmv", &kSources[0], "wmv", kWmvJob, 0.25},
    {"mp3", &kSources[0], "mp3", kMp3Job, 0.90},
    {"wmv 720p", &kSources[1], "wmv", kWmvJob, 0.30},
    {"wmv 10 min", &kSources[2], "wmv", kWmvJob, 0.15},
};
constexpr double kMemoryGoal = 1.5;

std::string SelfPath() {
  char path[4096] = {};
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string("bench_convert");
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool MakeSource(const std::string& folder, const TSource& source) {
  const std::string seconds = std::to_string(source.Seconds);
  return MakeOnce(folder + "/" + source.Name,
                  "-f lavfi -i testsrc2=size=" + std::to_string(source.Width) + "x" + std::to_string(source.Height) +
                      ":rate=30:duration=" + seconds + " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" +
                      seconds + " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 128k -ac 2");
}

// Load average over the last minute, to say how busy the machine was.
double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

bool RunSpeedTable(const std::string& self, const std::string& folder, int rounds) {
  for (const TSource& source : kSources)
    if (!MakeSource(folder, source)) {
      fprintf(stderr, "cannot make the sources with ffmpeg\n");
      return false;
    }
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  printf("%d cores allowed of %u, load average %.1f at the start\n", cores, std::thread::hardware_concurrency(),
         LoadAverage());
  printf("%-10s %8s %8s %8s %7s %7s %9s %9s %9s %7s %7s  %s\n", "job", "parts s", "single s", "ffmpeg s", "parts",
         "single", "parts KiB", "singl KiB", "ffmpg KiB", "parts", "single", "goals");
  bool allOk = true;
  for (const TJobKind& job : kJobs) {
    const std::string source = folder + "/" + job.Source->Name;
    const int jobRounds = job.Source->Seconds > 60 ? std::min(rounds, 3) : rounds;
    std::vector<double> times[3], peaks[3], cpus[3];  // parts, single, ffmpeg
    const std::string outputs[3] = {folder + "/parts." + job.Extension, folder + "/single." + job.Extension,
                                    folder + "/ffmpeg." + job.Extension};
    std::vector<std::string> commands[3] = {
        {self, "--job", source, outputs[0], "0"},
        {self, "--job", source, outputs[1], "1"},
        FFmpegCommand(job.Job, source, outputs[2], job.Source->Width, job.Source->Height)};
    for (int i = 0; i < 2; ++i) {
      const std::vector<std::string> described = JobArguments(job.Job);
      commands[i].insert(commands[i].end(), described.begin(), described.end());
    }
    for (int round = 0; round < jobRounds; ++round) {
      // A different one goes first each round, so that none always finds a warm cache.
      for (int i = 0; i < 3; ++i) {
        const int which = (round + i) % 3;
        const TMeasure m = RunChild(commands[which]);
        allOk = allOk && m.Ok;
        times[which].push_back(m.Seconds);
        peaks[which].push_back(double(m.PeakKiB));
        cpus[which].push_back(m.CpuSeconds);
      }
    }
    const double t[3] = {Median(times[0]), Median(times[1]), Median(times[2])};
    const double p[3] = {Median(peaks[0]), Median(peaks[1]), Median(peaks[2])};
    const bool goalsMet = t[0] / t[2] <= job.TimeGoal && p[0] / p[2] <= kMemoryGoal;
    printf("%-10s %8.2f %8.2f %8.2f %6.2fx %6.2fx %9.0f %9.0f %9.0f %6.2fx %6.2fx  %.2fx, %.2fx: %s\n", job.Name, t[0],
           t[1], t[2], t[0] / t[2], t[1] / t[2], p[0], p[1], p[2], p[0] / p[2], p[1] / p[2], job.TimeGoal, kMemoryGoal,
           goalsMet ? "met" : "MISSED");
    const double cpu[3] = {Median(cpus[0]), Median(cpus[1]), Median(cpus[2])};
    const double floor = cores > 0 ? cpu[0] / cores : 0;
    printf("  CPU parts %.2f s, single %.2f s, ffmpeg %.2f s: parts %.2fx the program's; parts wall %.2fx the floor "
           "(%.2f s on %d cores)\n",
           cpu[0], cpu[1], cpu[2], cpu[2] > 0 ? cpu[0] / cpu[2] : 0, floor > 0 ? t[0] / floor : 0, floor, cores);
    fflush(stdout);
    if (job.Job.VideoCodec > 0) {
      const double psnr[3] = {Psnr(outputs[0], source), Psnr(outputs[1], source), Psnr(outputs[2], source)};
      const double bytes[3] = {PictureBytes(outputs[0]), PictureBytes(outputs[1]), PictureBytes(outputs[2])};
      const bool qualityOk = psnr[0] >= psnr[2] - 0.5 && bytes[0] <= bytes[2] * 1.05;
      printf("  PSNR parts %.2f dB, single %.2f dB, ffmpeg %.2f dB; picture bytes parts %.3fx, single %.3fx the "
             "ffmpeg program's: %s\n",
             psnr[0], psnr[1], psnr[2], bytes[0] / bytes[2], bytes[1] / bytes[2], qualityOk ? "ok" : "FAILED");
      allOk = ReportParts(job.Name, CheckParts(outputs[0], outputs[1]), int(job.Source->Seconds * kFrameRate),
                          kFrameRate) && qualityOk && allOk;
    }
  }
  printf("load average %.1f at the end\n", LoadAverage());
  return allOk;
}

}  // namespace

int main(int argc, char** argv) {
  TEngineJob described;
  if (argc > 5 && strcmp(argv[1], "--job") == 0)
    return ParseJobArguments(argc - 5, argv + 5, described) ? RunEngineJob(described, argv[2], argv[3], atoi(argv[4])) : 2;
  const bool speedOnly = argc > 1 && strcmp(argv[1], "--speed") == 0;
  const bool qualityOnly = argc > 1 && strcmp(argv[1], "--quality") == 0;
  const char* roundsText = speedOnly ? (argc > 2 ? argv[2] : nullptr) : (argc > 1 && !qualityOnly ? argv[1] : nullptr);
  const int rounds = roundsText != nullptr ? std::max(1, atoi(roundsText)) : 5;

  const std::string self = SelfPath();
  const std::string folder = FolderOf(self) + "/bench-media";
  bool allOk = true;
  if (!qualityOnly) allOk = RunSpeedTable(self, folder, rounds);
  if (!speedOnly) allOk = RunQualityTable(self, folder) && allOk;
  if (!allOk) fprintf(stderr, "a conversion, a check or a goal failed\n");
  return allOk ? 0 : 1;
}
