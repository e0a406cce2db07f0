#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "MediaFixture.h"

namespace {

// A white picture and a beep together at 0.52 s of every second, on black and silence.
const char* kFlashAndBeep =
    "-f lavfi -i \"color=black:size=160x120:rate=25:duration=%d,"
    "geq=lum='if(between(mod(T\\,1)\\,0.51\\,0.59)\\,235\\,16)':cb=128:cr=128\" "
    "-f lavfi -i \"aevalsrc='if(between(mod(t\\,1)\\,0.52\\,0.6)\\,0.5*sin(2*PI*1000*t)\\,0)':s=44100:d=%d";

String FlashAndBeep(int seconds, const char* soundFilter) {
  char arguments[512];
  snprintf(arguments, sizeof arguments, kFlashAndBeep, seconds, seconds);
  return String(arguments) + soundFilter + "\" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac ";
}

// When the pictures turn white, seconds.
std::vector<double> Flashes(const String& path) {
  std::vector<double> times;
  bool white = false;
  for (const TPictureLevel& picture : PictureLevels(path)) {
    if (picture.Level > 128 && !white) times.push_back(picture.Time);
    white = picture.Level > 128;
  }
  return times;
}

// When the sound turns loud after a tenth of a second of quiet, seconds from its first sample.
std::vector<double> Beeps(const String& path) {
  constexpr int kRate = 8000;
  const String raw = RunCommand("ffmpeg -v error -nostdin -i " + Quote(path) + " -map 0:a:0 -ac 1 -ar " +
                                std::to_string(kRate) + " -f s16le -");
  std::vector<double> times;
  int quiet = kRate;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    const int sample = int16_t(uint16_t(uint8_t(raw[i])) | uint16_t(uint8_t(raw[i + 1])) << 8);
    if (std::abs(sample) > 4000) {
      if (quiet >= kRate / 10) times.push_back(double(i / 2) / kRate);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return times;
}

TEST(SoundInStep, TheSoundFollowsItsTimeStampsToTheEnd) {
  const String folder = NewOutputFolder("in-step");
  // Joined by copying: each part brings its sound encoder's lead-in again, which the time stamps
  // lay over the end of the part before.
  const String second = folder + "/second.mp4";
  Make(second, FlashAndBeep(1, ""));
  std::ofstream(folder + "/parts.txt") << "file 'second.mp4'\nfile 'second.mp4'\nfile 'second.mp4'\nfile 'second.mp4'\n";
  const String joined = folder + "/joined.mp4";
  Make(joined, "-f concat -safe 0 -i " + Quote(folder + "/parts.txt") + " -c copy");
  // A gap in the sound: its packets of 1.0 to 1.4 s are missing.
  const String gap = folder + "/gap.mkv";
  Make(gap, FlashAndBeep(3, ",aselect='not(between(t\\,1.0\\,1.4))'"));
  // Two transport streams joined by `cat`: the second's time stamps start again.
  const String part = folder + "/part.ts";
  Make(part, FlashAndBeep(2, ""));
  const String restarted = folder + "/restarted.ts";
  std::ofstream(restarted, std::ios::binary) << ReadWholeFile(part) << ReadWholeFile(part);
  struct TCase {
    const char* Name;
    String Source;
    size_t Beats;
  } cases[] = {{"three joins", joined, 4}, {"a gap", gap, 3}, {"stamps that start again", restarted, 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJobSpec job;
    job.Input = c.Source;
    job.Output = folder + "/out.wmv";
    job.VideoCodec = 19;
    ASSERT_EQ(Convert(job), erSuccess);
    const std::vector<double> flashes = Flashes(job.Output), beeps = Beeps(job.Output);
    ASSERT_EQ(flashes.size(), c.Beats);
    ASSERT_EQ(beeps.size(), c.Beats);
    // Each beep as far from its flash as the first.
    for (size_t i = 1; i < c.Beats; ++i)
      EXPECT_NEAR(beeps[i] - flashes[i], beeps[0] - flashes[0], 0.01) << "beat " << i;
  }
}

}  // namespace

// The longest stretch of digital silence in the sound of `path` (decoded through `filters`), but
// for its first and last tenth of a second (where a decoder's delay and an encoder's padding lie):
// where it starts and how long it lasts, seconds.
struct TSilence {
  double Start = 0, Length = 0;
};
TSilence LongestSilence(const String& path, const String& filters = "anull") {
  constexpr int kRate = 48000;
  const String raw = RunCommand("ffmpeg -v error -nostdin -i " + Quote(path) + " -map 0:a:0 -af " + filters +
                                " -ac 1 -ar " + std::to_string(kRate) + " -f s16le - 2>/dev/null");
  const size_t edge = kRate / 10;
  size_t run = 0;
  TSilence longest;
  for (size_t i = edge; i + edge < raw.size() / 2; ++i) {
    const int sample = int16_t(uint16_t(uint8_t(raw[2 * i])) | uint16_t(uint8_t(raw[2 * i + 1])) << 8);
    run = std::abs(sample) < 16 ? run + 1 : 0;
    if (double(run) / kRate > longest.Length) longest = {double(i + 1 - run) / kRate, double(run) / kRate};
  }
  return longest;
}

// A DVD's program stream stamps its sound packets with the time of a frame that starts inside
// them: the stamps jitter by up to a frame and come back, and the sound between them runs on.
TEST(SoundInStep, StampsThatJitterLeaveTheSoundWhole) {
  const String folder = NewOutputFolder("jitter");
  const struct {
    const char* Name;
    const char* Options;
  } codecs[] = {{"AC-3 stereo", "-c:a ac3 -ac 2"},
                {"AC-3 5.1", "-c:a ac3 -ac 6"},
                {"LPCM", "-c:a pcm_dvd -ac 2"},
                {"MP2", "-c:a mp2 -ac 2"}};
  for (const auto& codec : codecs) {
    SCOPED_TRACE(codec.Name);
    const String source = folder + "/source.vob";
    Make(source, String("-f lavfi -i testsrc=size=160x120:rate=25:duration=20 "
                        "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 -c:v mpeg2video -q:v 4 ") +
                     codec.Options + " -f vob");
    ASSERT_LT(LongestSilence(source).Length, 0.001);
    const TJobSpec job = ProfileJob(source, (folder + "/out.mp3").c_str(), "mp3", 0, 0, 0, 0, 86017, 2, 44100, 128000);
    ASSERT_EQ(Convert(job), erSuccess);
    EXPECT_LT(LongestSilence(job.Output).Length, 0.001);
    EXPECT_NEAR(SoundSeconds(job.Output), 20, 0.1);
  }
  // A hole of 5 s in the sound stays a hole, where the ffmpeg program lays the sound by its stamps.
  const String holed = folder + "/holed.vob";
  Make(holed, "-f lavfi -i testsrc=size=160x120:rate=25:duration=10 "
              "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 -af \"aselect='not(between(t,2,7))'\" "
              "-c:v mpeg2video -q:v 4 -c:a ac3 -f vob");
  const TJobSpec job = ProfileJob(holed, (folder + "/holed.mp3").c_str(), "mp3", 0, 0, 0, 0, 86017, 2, 44100, 128000);
  ASSERT_EQ(Convert(job), erSuccess);
  const TSilence expected = LongestSilence(holed, "aresample=async=1"), heard = LongestSilence(job.Output);
  ASSERT_NEAR(expected.Length, 5, 0.05);
  // Where the sound comes back; its fading out before the hole passes through the resampler and
  // the encoder.
  EXPECT_NEAR(heard.Start + heard.Length, expected.Start + expected.Length, 0.005);
  EXPECT_NEAR(heard.Start, expected.Start, 0.01);
}
