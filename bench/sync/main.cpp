// Picture and sound in step at the end of a long file joined by copying: a 10 s clip with a white
// flash and a beep together at 0.52 s of every second (160 x 120 H.264, AAC) is joined to itself
// by the ffmpeg program's concat demuxer without encoding, as people join a camera's split
// recordings; each join brings the sound encoder's lead-in again, laid by the time stamps over
// the end of the part before. Converted to WMV by the engine and by the ffmpeg program, each
// in its own process; prints how far the beep comes after the flash (ms) at the start and at
// the end of the source as the program reads it (by the time stamps) and of both outputs, and
// the engine's beep beside the program's. The engine's pictures change on frames of 40 ms: its
// flash is seen up to a frame late. Goal: the engine's figure at the end within a frame of its
// figure at the start.
//
//   bench_sync [minutes]         (10 by default; 120 for two hours)
//   bench_sync --job IN OUT      converts one file with the engine (the child process)

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "EngineJob.h"

namespace {

constexpr int kClipSeconds = 10;
constexpr double kFrame = 0.04;  // 25 frames a second
constexpr int kWindow = 12;      // seconds read at each end

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// The times after each `key` in the text.
std::vector<double> TimesAfter(const std::string& text, const std::string& key) {
  std::vector<double> times;
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
    times.push_back(atof(text.c_str() + at + key.size()));
  return times;
}

// The flash and the beep at the start (`end` false: the file's first flash) or the end (its
// last flash and the beep nearest it), seconds by the time stamps, reading `kWindow` seconds
// there.
struct TMarks {
  double Flash = NAN;
  double Beep = NAN;
};

TMarks Marks(const std::string& path, bool end) {
  const std::string input = std::string(end ? "-sseof -" : "-t ") + std::to_string(kWindow) + " -copyts -i " + Quote(path);
  const std::string pictures = Output("ffmpeg -v error -nostdin " + input +
                                      " -map 0:v:0 -vf signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=- "
                                      "-f null - 2>/dev/null");
  const std::vector<double> times = TimesAfter(pictures, "pts_time:"), levels = TimesAfter(pictures, "YAVG=");
  std::vector<double> flashes;
  for (size_t i = 0; i < times.size() && i < levels.size(); ++i)
    if (levels[i] > 128 && (i == 0 || levels[i - 1] <= 128)) flashes.push_back(times[i]);
  const std::vector<double> beeps = TimesAfter(
      Output("ffmpeg -v info -nostdin " + input + " -map 0:a:0 -af silencedetect=n=-20dB:d=0.05 -f null - 2>&1"),
      "silence_end: ");
  TMarks marks;
  if (flashes.empty() || beeps.empty()) return marks;
  marks.Flash = end ? flashes.back() : flashes.front();
  marks.Beep = beeps.front();
  for (double beep : beeps)
    if (std::fabs(beep - marks.Flash) < std::fabs(marks.Beep - marks.Flash)) marks.Beep = beep;
  return marks;
}

// Prints the beep after the flash at the start and at the end, ms; the marks in `start`, `end`.
void PrintRow(const char* name, const std::string& path, double seconds, TMarks& start, TMarks& end) {
  start = Marks(path, false);
  end = Marks(path, true);
  const double first = start.Beep - start.Flash, last = end.Beep - end.Flash;
  printf("  %-40s %9.1f %9.1f %9.1f", name, first * 1000, last * 1000, (last - first) * 1000);
  if (seconds > 0) printf("   %6.1f s", seconds);
  printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "--job") == 0) return RunEngineJob(TEngineJob{}, argv[2], argv[3], 0);
  const int minutes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  char made[] = "/tmp/bench-sync-XXXXXX";
  if (mkdtemp(made) == nullptr) return 1;
  const std::string folder = made;
  const std::string clip = folder + "/clip.mp4", list = folder + "/parts.txt", joined = folder + "/joined.mp4";
  const int parts = minutes * 60 / kClipSeconds;
  {
    std::ofstream out(list);
    for (int i = 0; i < parts; ++i) out << "file 'clip.mp4'\n";
  }
  const std::string seconds = std::to_string(kClipSeconds);
  const bool madeSource =
      MakeOnce(clip, "-f lavfi -i \"color=black:size=160x120:rate=25:duration=" + seconds +
                         ",geq=lum='if(between(mod(T\\,1)\\,0.51\\,0.59)\\,235\\,16)':cb=128:cr=128\" -f lavfi -i "
                         "\"aevalsrc='if(between(mod(t\\,1)\\,0.52\\,0.6)\\,0.5*sin(2*PI*1000*t)\\,0)':s=44100:d=" +
                         seconds + "\" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k") &&
      MakeOnce(joined, "-f concat -safe 0 -i " + Quote(list) + " -c copy");
  bool ok = madeSource;
  if (ok) {
    const TEngineJob job;  // WMV 8 at 800 kbit/s, WMA 2 at 128 kbit/s, 44.1 kHz stereo
    const std::string engine = folder + "/engine.wmv", program = folder + "/program.wmv";
    const TMeasure engineRun = RunChild({"/proc/self/exe", "--job", joined, engine});
    const TMeasure programRun = RunChild(FFmpegCommand(job, joined, program, 160, 120));
    ok = engineRun.Ok && programRun.Ok;
    printf("picture and sound of a %d s clip joined %d times (%d min): the beep after the flash, ms\n", kClipSeconds,
           parts, minutes);
    printf("  %-40s %9s %9s %9s   %8s\n", "", "start", "end", "drift", "converted");
    TMarks start, end, engineStart, engineEnd, programStart, programEnd;
    PrintRow("source, as the ffmpeg program reads it", joined, 0, start, end);
    PrintRow("the engine's WMV", engine, engineRun.Seconds, engineStart, engineEnd);
    PrintRow("the ffmpeg program's WMV", program, programRun.Seconds, programStart, programEnd);
    // The program's pictures keep the source's times; the engine's come at a constant rate, so
    // its flash may be seen up to a frame late. Its beep beside the program's has no such step.
    printf("  the engine's beep after the program's: %.1f ms at the start, %.1f ms at the end\n",
           (engineStart.Beep - programStart.Beep) * 1000, (engineEnd.Beep - programEnd.Beep) * 1000);
    const double drift = (engineEnd.Beep - engineEnd.Flash) - (engineStart.Beep - engineStart.Flash);
    printf("goal: the engine's drift within a frame (%.0f ms): %s\n", kFrame * 1000,
           std::fabs(drift) <= kFrame ? "met" : "NOT MET");
    ok = ok && std::fabs(drift) <= kFrame;
  } else {
    fprintf(stderr, "cannot make the source with the ffmpeg program\n");
  }
  system(("rm -rf " + Quote(folder)).c_str());
  return ok ? 0 : 1;
}
