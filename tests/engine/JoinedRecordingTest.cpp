#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "MediaFixture.h"
#include "engine/MediaInfo.h"

// Two recordings joined by copying (`cat`), as camcorders' .MTS parts and TV recordings are: the
// time stamps of the second start again. The engine follows them across the join, as players
// and the ffmpeg program do.

namespace {

constexpr double kFrame = 0.04;  // the clips' 25 fps

TEST(JoinedRecording, IsMeasuredConvertedAndTrimmedWhole) {
  const String folder = NewOutputFolder("joined");
  struct TCase {
    const char* Name;
    const String& (*Part)();  // 4 s, picture n of mean luma about 40 + 2n
    const char* Joined;
  } cases[] = {
      {"H.264 in a transport stream", RampTransportStream, "joined.ts"},
      {"MPEG-2 in a program stream", RampProgramStream, "joined.mpg"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String part = ReadWholeFile(c.Part());
    const String joined = folder + "/" + c.Joined;
    std::ofstream(joined, std::ios::binary) << part << part;
    const std::vector<TPictureLevel> levels = PictureLevels(c.Part());
    ASSERT_FALSE(levels.empty());
    // The part's picture shown at `time` of the joined recording.
    auto levelAt = [&](double time) { return LevelAt(levels, time >= 4.0 ? time - 4.0 : time, kFrame); };

    Int64 length = 0;
    ASSERT_EQ(MediaInfo_OpenFile(joined.c_str()), erSuccess);
    ASSERT_EQ(MediaInfo_GetDur(&length), erSuccess);
    // What the ffmpeg program decodes: every picture of both parts. (Its sound lasts longer by
    // the lead-in of the second part's sound encoder, which the engine lays over the first part's
    // end, as their time stamps tell.)
    const int pictures = atoi(FFprobe(joined).StreamOf("video")->at("nb_read_frames").c_str());
    EXPECT_NEAR(double(length) / kSecond, pictures * kFrame, kFrame);

    TJobSpec whole;
    whole.Input = joined;
    whole.Output = folder + "/whole.wmv";
    whole.VideoCodec = 19;
    whole.Length = length;
    ASSERT_EQ(Convert(whole), erSuccess);
    const std::vector<TPictureLevel> output = PictureLevels(whole.Output);
    EXPECT_NEAR(double(output.size()), double(pictures), 1.0);
    EXPECT_NEAR(SoundSeconds(whole.Output), double(length) / kSecond, 0.05);
    for (double time : {1.0, 3.0, 5.0, 7.0}) {
      size_t index = size_t(time / kFrame);
      ASSERT_LT(index, output.size());
      EXPECT_NEAR(output[index].Level, levelAt(time), 1.0) << "at " << time << " s";
    }

    // From the second part on: the seek finds the time in that part, not in the first.
    TJobSpec trimmed = whole;
    trimmed.Output = folder + "/trimmed.wmv";
    trimmed.Start = Int64(5.25 * kSecond);
    trimmed.Length = 2 * kSecond;
    ASSERT_EQ(Convert(trimmed), erSuccess);
    const std::vector<TPictureLevel> cut = PictureLevels(trimmed.Output);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_NEAR(double(cut.size()), 2.0 / kFrame, 1.0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cut[size_t(k)].Level, levelAt(5.25 + k * kFrame), 1.0) << "picture " << k;
    EXPECT_NEAR(SoundSeconds(trimmed.Output), 2.0, 0.05);
  }
}

}  // namespace
