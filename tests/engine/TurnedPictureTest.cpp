// A clip stored turned, as phones record portrait video (a landscape picture and a display
// matrix that turns it): the probe gives the size as shown, and the output is upright, the same
// picture the ffmpeg program shows by default.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "MediaFixture.h"
#include "engine/MediaInfo.h"
#include "engine/PictureTurn.h"

namespace {

// 640x360 stored, its top-left quarter white, the rest black; the stream says to turn it by
// `rotate` (the tag's degrees, as the ffmpeg program writes it into the display matrix).
String TurnedClip(const String& folder, const char* rotate) {
  const String stored = folder + "/stored.mp4";
  Make(stored, "-f lavfi -i color=black:size=640x360:rate=25:duration=2 -vf "
               "drawbox=x=0:y=0:w=320:h=180:color=white:t=fill -c:v libx264 -pix_fmt yuv420p");
  const String turned = folder + "/turned-" + rotate + ".mp4";
  Make(turned, "-i " + Quote(stored) + " -c copy -metadata:s:v:0 rotate=" + rotate);
  return turned;
}

// The mean of each quarter of a picture, row by row.
std::vector<double> Quarters(const std::vector<uint8_t>& gray, int width, int height) {
  std::vector<double> means;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      means.push_back(MeanOf(gray, width, column * width / 2 + 4, row * height / 2 + 4, (column + 1) * width / 2 - 4,
                             (row + 1) * height / 2 - 4));
  return means;
}

// Every turn a display matrix can ask for, on a picture of 3 x 2 elements of one byte.
TEST(TurnedPicture, EachTurnMovesEveryElementWhereItIsShown) {
  AvFramePtr frame = NewFrame();
  frame->format = AV_PIX_FMT_GRAY8;
  frame->width = 3;
  frame->height = 2;
  ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
  for (int i = 0; i < 6; ++i) frame->data[0][(i / 3) * frame->linesize[0] + i % 3] = uint8_t(i + 1);
  frame->pts = 1234;
  const struct {
    TPictureTurn Turn;
    const char* Name;
    std::vector<uint8_t> Shown;  // row by row
  } cases[] = {
      {TPictureTurn::Clockwise, "clockwise", {4, 1, 5, 2, 6, 3}},
      {TPictureTurn::Counterclockwise, "counterclockwise", {3, 6, 2, 5, 1, 4}},
      {TPictureTurn::Transpose, "transpose", {1, 4, 2, 5, 3, 6}},
      {TPictureTurn::AntiTranspose, "anti-transpose", {6, 3, 5, 2, 4, 1}},
      {TPictureTurn::HalfTurn, "half turn", {6, 5, 4, 3, 2, 1}},
      {TPictureTurn::FlipX, "flip x", {3, 2, 1, 6, 5, 4}},
      {TPictureTurn::FlipY, "flip y", {4, 5, 6, 1, 2, 3}},
  };
  PicturePool pictures;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    AvFramePtr turned = TurnedFrame(frame.get(), c.Turn, pictures);
    ASSERT_TRUE(turned);
    const bool swaps = TurnSwapsSides(c.Turn);
    EXPECT_EQ(turned->width, swaps ? 2 : 3);
    EXPECT_EQ(turned->height, swaps ? 3 : 2);
    EXPECT_EQ(turned->pts, 1234);
    std::vector<uint8_t> shown;
    for (int row = 0; row < turned->height; ++row)
      for (int column = 0; column < turned->width; ++column)
        shown.push_back(turned->data[0][row * turned->linesize[0] + column]);
    EXPECT_EQ(shown, c.Shown);
  }
}

TEST(TurnedPicture, TheProbeAndTheOutputShowThePictureAsTheFfmpegProgramDoes) {
  const String folder = NewOutputFolder("turned");
  const struct {
    const char* Rotate;
    int Width, Height;  // as shown
  } cases[] = {{"270", 360, 640}, {"90", 360, 640}, {"180", 640, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rotate);
    const String clip = TurnedClip(folder, c.Rotate);
    ASSERT_EQ(MediaInfo_OpenFile(clip.c_str()), erSuccess);
    Byte record[44] = {};
    ASSERT_EQ(MediaInfo_GetInfo(0, record), erSuccess);
    Integer width = 0, height = 0;
    memcpy(&width, record + 16, 4);
    memcpy(&height, record + 20, 4);
    EXPECT_EQ(width, c.Width);
    EXPECT_EQ(height, c.Height);

    // The ffmpeg program turns the stored picture by default: its first picture is the reference.
    int storedWidth = 0, storedHeight = 0;
    const std::vector<uint8_t> shown = GrayFrame(clip, 0, storedWidth, storedHeight);
    ASSERT_EQ(shown.size(), size_t(c.Width) * size_t(c.Height));
    TJobSpec job;
    job.Input = clip;
    job.Output = folder + "/out-" + c.Rotate + ".wmv";
    job.VideoCodec = 19;
    job.AudioCodec = 0;
    ASSERT_EQ(Convert(job), erSuccess);
    int outWidth = 0, outHeight = 0;
    const std::vector<uint8_t> output = GrayFrame(job.Output, 0, outWidth, outHeight);
    EXPECT_EQ(outWidth, c.Width);
    EXPECT_EQ(outHeight, c.Height);
    const std::vector<double> expected = Quarters(shown, c.Width, c.Height);
    const std::vector<double> got = Quarters(output, outWidth, outHeight);
    ASSERT_EQ(got.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 12) << "quarter " << i;
    EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [](double mean) { return mean > 200; }), 1);
  }
}

}  // namespace
