#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "MediaFixture.h"
#include "engine/MediaInfo.h"

namespace {

// The numbers of the picture packets flagged as key frames.
std::vector<int> KeyFrames(const String& path) {
  std::vector<int> keys;
  const std::vector<TPacket> packets = Packets(path, "v");
  for (size_t i = 0; i < packets.size(); ++i)
    if (packets[i].Key) keys.push_back(int(i));
  return keys;
}

// A WMV 8 job without sound, at the source's size and rate.
TJobSpec PictureOnly(const String& input, const String& output) {
  TJobSpec job;
  job.Input = input;
  job.Output = output;
  job.VideoCodec = 19;
  job.AudioCodec = 0;
  return job;
}

TEST(ConvertStreams, KeyFramesFollowTheEncodersGroupWhateverTheSourceHas) {
  // The encoder's group is its default of 12 pictures; the sources have key frames elsewhere.
  const String folder = NewOutputFolder("keys");
  struct TCase {
    const char* Name;
    const char* File;
    String Arguments;
  } cases[] = {
      {"DV, every picture a key frame", "dv.avi",
       "-f lavfi -i testsrc2=size=720x576:rate=25:duration=2 -c:v dvvideo -pix_fmt yuv420p"},
      {"MPEG-4, a key frame every 5", "mpeg4.avi",
       "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v mpeg4 -g 5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String source = folder + "/" + c.File;
    Make(source, c.Arguments);
    const TJobSpec job = PictureOnly(source, folder + "/out.wmv");
    ASSERT_EQ(Convert(job), erSuccess);
    EXPECT_EQ(KeyFrames(job.Output), (std::vector<int>{0, 12, 24, 36, 48}));
  }
}

TEST(ConvertStreams, RangeStartingPastTheEndFailsAndLeavesNothing) {
  const String folder = NewOutputFolder("past-end");
  struct TCase {
    const char* Name;
    const char* Format;
    Integer VideoCodec, AudioCodec;
    Int64 Start;
  } cases[] = {
      {"WMV", "asf", 19, 1, 3 * kSecond},
      {"MP3", "mp3", 0, 86017, 3 * kSecond},
      {"WMV far past the end", "asf", 19, 1, 3600 * kSecond},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJobSpec job;
    job.Input = Media().Mp4;
    job.Output = folder + "/out";
    job.Format = c.Format;
    job.VideoCodec = c.VideoCodec;
    job.AudioCodec = c.AudioCodec;
    job.Start = c.Start;
    job.Length = kSecond;
    EXPECT_EQ(Convert(job), erOutputParameters);
    EXPECT_TRUE(FolderEntries(folder).empty());
  }
}

TEST(ConvertStreams, CutFileKeepsEveryDecodablePicture) {
  const String folder = NewOutputFolder("cut");
  // Reordered pictures (B-frames) wait in the decoder until the end; the index at the front
  // still lists the pictures that were lost.
  const String whole = folder + "/whole.mp4";
  Make(whole, "-f lavfi -i testsrc2=size=640x480:rate=25:duration=4 -c:v libx264 -preset medium -pix_fmt yuv420p "
              "-movflags +faststart");
  const String clip = ReadWholeFile(whole);
  const String cut = folder + "/cut.mp4";
  std::ofstream(cut, std::ios::binary) << clip.substr(0, clip.size() * 9 / 10);
  const int decodable = PictureCount(cut);
  ASSERT_GT(decodable, 50);
  const TJobSpec job = PictureOnly(cut, folder + "/out.wmv");
  ASSERT_EQ(Convert(job), erSuccess);
  // At a constant rate on the source's time line: a picture lost in the middle is stood in for by
  // the one before, so there may be more frames than decodable pictures, never fewer.
  const int written = PictureCount(job.Output);
  EXPECT_GE(written, decodable);
  EXPECT_LE(written, 100);
}

TEST(ConvertStreams, HeaderDurationCoversTheLastFrame) {
  const String folder = NewOutputFolder("duration");
  struct TCase {
    const char* Name;
    Int64 Length;
    double Seconds;
  } cases[] = {
      {"one frame", kSecond / 25, 0.04},
      {"ten frames", 10 * kSecond / 25, 0.4},
      {"the whole clip", 0, 2.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJobSpec job = PictureOnly(Media().Mp4, folder + "/out.wmv");
    job.Length = c.Length;
    ASSERT_EQ(Convert(job), erSuccess);
    EXPECT_NEAR(atof(FFprobe(job.Output).Format.at("duration").c_str()), c.Seconds, 0.001);
  }
}

// What camcorders and cameras write, under the names they give it: an MPEG program stream as
// .MOD and DVD-VR's .VRO, a transport stream as .TOD, and raw H.264, HEVC and Motion JPEG
// streams, which carry no time stamps of their own. Each is read by what it holds, measured at its
// length and converted whole, picture for picture.
TEST(ConvertStreams, RecordingsAreReadByWhatTheyHoldWhateverTheirName) {
  const String folder = NewOutputFolder("devices");
  const String picture = "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 ";
  const String tone = "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 ";
  const struct {
    const char* Name;
    String Arguments;
    bool Sound;
  } kFiles[] = {
      {"MOV001.MOD", picture + tone + "-c:v mpeg2video -c:a mp2 -f vob", true},
      {"MOV002.TOD", picture + tone + "-c:v mpeg2video -c:a ac3 -f mpegts", true},
      {"VR_MOVIE.VRO", picture + tone + "-c:v mpeg2video -c:a ac3 -f vob", true},
      {"clip.h264", picture + "-c:v libx264 -pix_fmt yuv420p -f h264", false},
      {"clip.264", picture + "-c:v libx264 -pix_fmt yuv420p -bf 0 -f h264", false},
      {"clip.hevc", picture + "-c:v libx265 -pix_fmt yuv420p -f hevc", false},
      {"clip.mjpeg", picture + "-c:v mjpeg -pix_fmt yuvj420p -f mjpeg", false},
  };
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.Name);
    const String source = folder + "/" + file.Name;
    Make(source, file.Arguments);
    ASSERT_EQ(MediaInfo_OpenFile(source.c_str()), erSuccess);
    Int64 duration = -1;
    ASSERT_EQ(MediaInfo_GetDur(&duration), erSuccess);
    EXPECT_NEAR(double(duration) / kSecond, 2.0, 0.05);
    TJobSpec job = PictureOnly(source, folder + "/" + file.Name + ".wmv");
    if (file.Sound) job.AudioCodec = 1;
    ASSERT_EQ(Convert(job), erSuccess);
    EXPECT_EQ(PictureCount(job.Output), 50);
    // With sound the file lasts as long as its last sound frame, which the encoder fills up.
    if (file.Sound) {
      EXPECT_NEAR(SoundSeconds(job.Output), 2.0, 0.1);
    } else {
      EXPECT_NEAR(atof(FFprobe(job.Output).Format.at("duration").c_str()), 2.0, 0.05);
    }
  }
}

}  // namespace
