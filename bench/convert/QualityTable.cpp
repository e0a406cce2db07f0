/*
 * Turns a table of synthetic clips and a table of job profiles into a grid of conversions, each
 * done by a child process of this same program and then by the ffmpeg program. Both outputs are
 * measured against the clip they came from, and each pair becomes one printed row with its
 * verdict. The rows reuse the same two output files, so a pair has to be measured before the next
 * conversion starts. A failed row doesn't stop the run, but a clip that cannot be made ends it.
 */
#include "QualityTable.h"

#include <sys/stat.h>

#include <cstdio>
#include <sstream>

#include "ChildRun.h"
#include "EngineJob.h"
#include "QualityCheck.h"

namespace {

// Name is also the file name in the media folder, so two clips must not share one.
struct TClip {
  const char* Name;
  const char* Inputs;   // the ffmpeg program's inputs; a tone is added when they have no sound
  const char* Options;  // H.264 + AAC when they name no codec
  // Must agree with the size written in Inputs and Options: the output size is worked out from
  // these, not read from the file.
  int Width, Height;
};

const TClip kClips[] = {
    // The engine tests' clips.
    {"clip.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2", "", 320, 240},
    {"clip.avi", "-f lavfi -i testsrc2=size=320x240:rate=30000/1001:duration=2 "
                 "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2",
     "-c:v mpeg4 -q:v 5 -c:a libmp3lame -ac 2", 320, 240},
    {"halves.mp4", "-f lavfi -i color=c=white:size=320x240:rate=25:duration=2",
     "-vf drawbox=x=160:y=0:w=160:h=240:color=black:t=fill", 320, 240},
    {"long.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=10 "
                 "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=10", "", 320, 240},
    {"keyed.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=15 -f lavfi -i sine=frequency=440:duration=15",
     "-g 25", 320, 240},
    {"odd.avi", "-f lavfi -i testsrc2=size=321x241:rate=24000/1001:duration=3 "
                "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3",
     "-vf scale=321:241 -c:v mpeg4 -q:v 3 -c:a aac -ac 2", 321, 241},
    // Odd sizes, broadcast rates and 48 kHz sound, long enough for parts.
    {"odd-333x199-29.97.mp4", "-f lavfi -i testsrc2=size=333x199:rate=30000/1001:duration=20 "
                              "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20",
     "-vf scale=333:199 -c:v mpeg4 -q:v 3 -g 60 -c:a aac -ac 2", 333, 199},
    {"ntsc-640x480-29.97.mp4", "-f lavfi -i testsrc2=size=640x480:rate=30000/1001:duration=20 "
                               "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20", "", 640, 480},
    {"film-640x480-23.976.mp4", "-f lavfi -i testsrc2=size=640x480:rate=24000/1001:duration=20 "
                                "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20", "", 640, 480},
};

struct TProfile {
  const char* Name;
  TEngineJob Job;
};

const TProfile kProfiles[] = {
    {"WMV 7", TEngineJob{"asf", 18, 0, 0, 0, 800000, 1, 2, 44100, 128000}},
    {"WMV 8", TEngineJob{"asf", 19, 0, 0, 0, 800000, 1, 2, 44100, 128000}},
    {"Zune", TEngineJob{"asf", 74, 320, 240, 417083, 800000, 1, 2, 44100, 96000}},
};

std::string MakeArguments(const TClip& clip) {
  std::string arguments = clip.Inputs;
  // Sound is recognised by the text "sine=" alone. The added tone lasts 2 s, which suits the clips
  // that have none, as they last 2 s too.
  if (arguments.find("sine=") == std::string::npos)
    arguments += " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2";
  // ffmpeg applies options to the file named after them, so these follow all the inputs to act on
  // the output.
  arguments += std::string(" ") + clip.Options;
  // "-g 25" names no codec, so keyed.mp4 keeps that option and gets H.264 and AAC as well.
  if (arguments.find("-c:v") == std::string::npos)
    arguments += " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -ac 2";
  return arguments;
}

// Gives -1 when the file cannot be examined.
long FileSize(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? long(info.st_size) : -1;
}

}  // namespace

bool RunQualityTable(const std::string& self, const std::string& folder) {
  printf("\npicture quality against the source, the engine (in parts where the clip allows) beside the ffmpeg "
         "program, 800 kbit/s asked\n");
  printf("%-24s %-6s %9s %9s %7s %10s %10s %6s\n", "clip", "profile", "engine dB", "ffmpeg dB", "diff", "engine B",
         "ffmpeg B", "size");
  bool allOk = true;
  for (const TClip& clip : kClips) {
    const std::string source = folder + "/" + clip.Name;
    if (!MakeOnce(source, MakeArguments(clip))) {
      printf("cannot make %s\n", clip.Name);
      return false;
    }
    for (const TProfile& profile : kProfiles) {
      const std::string ours = folder + "/quality-engine.wmv", theirs = folder + "/quality-ffmpeg.wmv";
      // The job's description must come last, since main parses it from the argument after the
      // parts count; "0" asks for parts, where "1" would ask for one stream.
      std::vector<std::string> engine = {self, "--job", source, ours, "0"};
      const std::vector<std::string> described = JobArguments(profile.Job);
      engine.insert(engine.end(), described.begin(), described.end());
      // A job without a size takes the clip's, with the lowest bit cleared to make it even: 333 x
      // 199 becomes 332 x 198.
      const int width = profile.Job.Width > 0 ? profile.Job.Width : clip.Width & ~1;
      const int height = profile.Job.Height > 0 ? profile.Job.Height : clip.Height & ~1;
      // ffmpeg is not run when the engine fails. The measurements below still happen, perhaps on
      // an earlier row's files, so the verdict needs this flag.
      const bool converted = RunChild(engine).Ok && RunChild(FFmpegCommand(profile.Job, source, theirs, width, height)).Ok;
      const double psnr = Psnr(ours, source), theirPsnr = Psnr(theirs, source);
      // Infinity minus infinity would be NaN.
      const double difference = psnr == theirPsnr ? 0.0 : psnr - theirPsnr;  // both infinite: the same
      const long size = FileSize(ours), theirSize = FileSize(theirs);
      // Against 40.00 dB and 1,000,000 bytes, the engine passes with 39.50 dB and 1,050,000 bytes.
      // Whole files are compared here, sound included.
      const bool ok = converted && psnr >= theirPsnr - 0.5 && double(size) <= double(theirSize) * 1.05;
      allOk = allOk && ok;
      printf("%-24s %-6s %9.2f %9.2f %+7.2f %10ld %10ld %5.3fx %s\n", clip.Name, profile.Name, psnr, theirPsnr,
             difference, size, theirSize, double(size) / double(theirSize), ok ? "ok" : "FAILED");
      // Shows the row before the next slow conversions even when the output goes to a file or
      // pipe.
      fflush(stdout);
    }
  }
  printf("goal: within 0.5 dB of the ffmpeg program's PSNR, the file at most 1.05x its size\n");
  return allOk;
}
