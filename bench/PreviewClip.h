#pragma once
// Shared by the preview benchmarks (player, app): the test clip they play and the process's
// CPU time they measure it by.

#include <sys/resource.h>

#include <cstdlib>
#include <string>

// User and system CPU time of the whole process so far, in seconds.
inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// How a test clip is written: the ffmpeg program's arguments for its codecs (the container is
// the one its file name's extension names) and its picture's size (0 x 0: sound only).
struct TClipCodecs {
  const char* Arguments;
  int Width = 640;
  int Height = 480;
};

// 640 x 480 H.264 pictures with AAC sound, the clip the previews play.
inline constexpr TClipCodecs kH264Aac{"-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -ac 2"};

// Writes a clip of pictures at 30 frames per second with a 440 Hz tone through the ffmpeg program.
inline bool MakeClip(const std::string& path, int seconds, const TClipCodecs& codecs = kH264Aac) {
  const std::string length = std::to_string(seconds);
  const std::string picture = codecs.Width > 0 ? " -f lavfi -i testsrc2=size=" + std::to_string(codecs.Width) + "x" +
                                                     std::to_string(codecs.Height) + ":rate=30:duration=" + length
                                               : std::string();
  const std::string command = "ffmpeg -v error -nostdin -y" + picture +
                              " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + length + " " +
                              codecs.Arguments + " '" + path + "'";
  return system(command.c_str()) == 0;
}
