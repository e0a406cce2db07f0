#include <gtest/gtest.h>

#include <vector>

#include "MediaFixture.h"

namespace {

TEST(TrimmedStart, EveryPictureFromTheStartIsConverted) {
  // MPEG streams find a time by a search on their time stamps, which lands where it may; an open
  // group's first pictures need the group before. The starts lie between frames.
  const String folder = NewOutputFolder("trimmed-start");
  struct TCase {
    const char* Name;
    const String& (*Clip)();
    std::vector<double> Starts;
  } cases[] = {
      {"MPEG-2 program stream", RampProgramStream, {1.05, 2.65}},
      // 0.53 s lies in the first group: back to the file's start.
      {"H.264 with open groups in a transport stream", RampTransportStream, {1.25, 0.53}},
  };
  for (const TCase& c : cases) {
    const std::vector<TPictureLevel> source = PictureLevels(c.Clip());
    for (double start : c.Starts) {
      SCOPED_TRACE(String(c.Name) + " from " + std::to_string(start) + " s");
      TJobSpec job;
      job.Input = c.Clip();
      job.Output = folder + "/out.wmv";
      job.VideoCodec = 19;
      job.Start = Int64(start * kSecond);
      job.Length = 4 * kSecond / 10;
      ASSERT_EQ(Convert(job), erSuccess);
      const std::vector<TPictureLevel> output = PictureLevels(job.Output);
      ASSERT_GE(output.size(), 3u);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(output[k].Level, LevelAt(source, start + k * 0.04, 0.04), 1.0) << "picture " << k;
    }
  }
}

}  // namespace
