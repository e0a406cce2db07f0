#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MediaFixture.h"

// A range that starts part way into a recording, in the sound of every codec that cameras, discs,
// phones and broadcasts write, each compared with what the ffmpeg program decodes from the same
// point (`-ss`).

namespace {

// Six seconds of stereo sound, a tone of its own in each channel, growing 6 dB a second: a sound
// taken from the wrong place shows in the loudness of the half seconds (a tenth of a second late
// or early is 0.6 dB off), as does one decoded as noise. It grows without steps, which a lossy
// encoder would blur over their edges.
const char* kGrowingSound =
    "-f lavfi -i \"aevalsrc='0.008*pow(2\\,t)*sin(2*PI*440*t)|0.008*pow(2\\,t)*sin(2*PI*660*t)':s=48000:d=6\" ";
const char* kPictures = "-f lavfi -i testsrc=size=160x120:rate=25:duration=6 ";

struct TTrimmedRecording {
  const char* Name;
  const char* File;     // its name, which tells the ffmpeg program the container
  const char* Options;  // the picture's codec (none for sound alone), the sound's and the container's
  bool Pictures = true;
};

const TTrimmedRecording kRecordings[] = {
    {"DVD, MPEG-2 + LPCM 24-bit", "lpcm24.vob", "-c:v mpeg2video -q:v 4 -c:a pcm_dvd -sample_fmt s32"},
    {"DVD, MPEG-2 + LPCM 16-bit", "lpcm16.vob", "-c:v mpeg2video -q:v 4 -c:a pcm_dvd -sample_fmt s16"},
    {"Blu-ray, MPEG-2 + LPCM 24-bit", "bluray.m2ts",
     "-c:v mpeg2video -q:v 4 -c:a pcm_bluray -sample_fmt s32 -f mpegts -mpegts_m2ts_mode 1"},
    {"camera, H.264 + PCM", "camera.mov", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a pcm_s16le"},
    {"DVD, MPEG-2 + AC-3", "ac3.vob", "-c:v mpeg2video -q:v 4 -c:a ac3 -b:a 192k"},
    {"broadcast, MPEG-2 + E-AC-3", "eac3.ts", "-c:v mpeg2video -q:v 4 -c:a eac3 -b:a 192k"},
    {"broadcast, MPEG-2 + DTS", "dts.ts", "-c:v mpeg2video -q:v 4 -c:a dca -strict -2"},
    {"broadcast, MPEG-2 + MP2", "mp2.ts", "-c:v mpeg2video -q:v 4 -c:a mp2 -b:a 192k"},
    {"voice recorder, MP3", "voice.mp3", "-c:a libmp3lame -b:a 128k", false},
    {"phone, H.264 + AAC", "phone.mp4", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 160k"},
    // One encoder thread: on a loaded machine the encoder's idle threads spin for seconds over
    // these few small pictures.
    {"screen recording, VP8 + Opus", "screen.webm", "-c:v libvpx -deadline realtime -threads 1 -c:a libopus -b:a 128k"},
    {"archive, H.264 + FLAC", "archive.mkv", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a flac"},
};

TEST(TrimmedSound, EverySoundCodecStartsWhereTheRangeDoes) {
  const String folder = NewOutputFolder("trimmed-sound");
  constexpr double kStart = 3.0, kLength = 2.5;
  std::vector<TClip> sources;
  for (const TTrimmedRecording& recording : kRecordings)
    sources.push_back({folder + "/" + recording.File,
                       (recording.Pictures ? String(kPictures) : String()) + kGrowingSound + recording.Options});
  MakeAll(sources);
  for (const TTrimmedRecording& recording : kRecordings) {
    SCOPED_TRACE(recording.Name);
    const String source = folder + "/" + recording.File;
    const std::vector<double> expected = Loudness(source, kStart);
    ASSERT_GE(expected.size(), size_t(kLength / kLoudnessWindow));

    const TJobSpec jobs[] = {
        ProfileJob(source, "wmv.wmv", "asf", 19, 0, 0, 0, 1, 2, 44100, 128000),
        ProfileJob(source, "mp3.mp3", "mp3", 0, 0, 0, 0, 86017, 2, 44100, 128000),
    };
    for (TJobSpec job : jobs) {
      SCOPED_TRACE(job.Output);
      job.Output = folder + "/" + job.Output;
      job.Start = Int64(kStart * kSecond);
      job.Length = Int64(kLength * kSecond);
      ASSERT_EQ(Convert(job), erSuccess);
      EXPECT_NEAR(SoundSeconds(job.Output), kLength, 0.05);
      // Laid by its time stamps: a sound that starts late is silent in the first half second.
      const std::vector<double> heard = Loudness(job.Output);
      ASSERT_GE(heard.size(), size_t(kLength / kLoudnessWindow));
      for (size_t i = 0; i < size_t(kLength / kLoudnessWindow); ++i)
        // WMA decodes its first block faded in (the ffmpeg program's own WMA as well): 0.9 dB
        // off in the first half second.
        EXPECT_NEAR(heard[i], expected[i], i == 0 && job.Format == "asf" ? 1.2 : 0.5) << "the half second from " << kStart + double(i) * kLoudnessWindow << " s";
    }
  }
}

}  // namespace
