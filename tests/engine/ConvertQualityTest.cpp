#include <gtest/gtest.h>

#include <sys/stat.h>

#include "MediaFixture.h"

namespace {

// A picture profile, and how the ffmpeg program is told the same job.
struct TProfile {
  const char* Name;
  Integer Codec;
  Integer Width, Height;  // 0 x 0: the source's size made even
  Int64 FrameDuration;    // 0: the source's rate
  Integer AudioBitRate;
  const char* Encoder;
  const char* Rate;  // the program's -r; empty: the source's
};

const TProfile kProfiles[] = {
    {"WMV 7", 18, 0, 0, 0, 128000, "wmv1", ""},
    {"WMV 8", 19, 0, 0, 0, 128000, "wmv2", ""},
    {"Zune", 74, 320, 240, 417083, 96000, "wmv2", "24000/1001"},
};

long FileSize(const String& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? long(info.st_size) : -1;
}

// The engine's pictures are as good as the ffmpeg program's encoding of the same job at the same
// bit rate, in a file hardly larger: on short clips, where both encoders overspend on their first
// pictures, on clips long enough to be converted in parts, on odd sizes and on broadcast rates.
TEST(ConvertQuality, AsGoodAsTheFFmpegProgramAtTheSameBitRate) {
  const TMediaFiles& m = Media();
  const String clips[] = {m.Mp4, m.Avi, m.Halves, m.Long, KeyedClip(), OddClip()};
  const String folder = NewOutputFolder("quality");
  for (const String& clip : clips) {
    const TProbe source = FFprobe(clip);
    const auto* video = source.StreamOf("video");
    ASSERT_NE(video, nullptr) << clip;
    const Integer sourceWidth = atoi(video->at("width").c_str()), sourceHeight = atoi(video->at("height").c_str());
    // The program's file of each profile in one run, the engine's, then all their pictures
    // against the source in one run.
    const Integer bitRate = TJobSpec{}.VideoBitRate;
    std::vector<TClip> theirs;
    for (const TProfile& profile : kProfiles) {
      const Integer width = profile.Width > 0 ? profile.Width : sourceWidth & ~1;
      const Integer height = profile.Height > 0 ? profile.Height : sourceHeight & ~1;
      theirs.push_back({folder + "/" + profile.Name + " ffmpeg.wmv",
                        "-i " + Quote(clip) + " -c:v " + profile.Encoder + " -b:v " + std::to_string(bitRate) +
                            " -s " + std::to_string(width) + "x" + std::to_string(height) +
                            (*profile.Rate ? String(" -r ") + profile.Rate : String()) + " -c:a wmav2 -b:a " +
                            std::to_string(profile.AudioBitRate) + " -ac 2 -ar 44100"});
    }
    MakeAll(theirs);
    std::vector<String> outputs;
    for (size_t i = 0; i < std::size(kProfiles); ++i) {
      const TProfile& profile = kProfiles[i];
      SCOPED_TRACE(clip + " " + profile.Name);
      TJobSpec job;
      job.Input = clip;
      job.Output = folder + "/" + profile.Name + " engine.wmv";
      job.VideoCodec = profile.Codec;
      job.Width = profile.Width;
      job.Height = profile.Height;
      job.FrameDuration = profile.FrameDuration;
      job.AudioBitRate = profile.AudioBitRate;
      ASSERT_EQ(Convert(job), erSuccess);
      EXPECT_LE(FileSize(job.Output), FileSize(theirs[i].Path) * 1.05);
      outputs.push_back(job.Output);
      outputs.push_back(theirs[i].Path);
    }
    const std::vector<double> psnr = PsnrsAgainst(outputs, clip);
    for (size_t i = 0; i < std::size(kProfiles); ++i)
      EXPECT_GE(psnr[2 * i] + 0.5, psnr[2 * i + 1]) << clip << " " << kProfiles[i].Name;
  }
}

}  // namespace
