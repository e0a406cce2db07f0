// Sources whose pixels are not square (DVDs, PAL DVDs, HDV, camcorders' H.264): the probe reports
// the pixels' shape as ffprobe does, and every output shows the picture in the shape it is shown
// in, under every frame size and letterbox mode, its disc round wherever the mode keeps the shape.

#include <gtest/gtest.h>

#include <cstdio>

#include "DiscClips.h"
#include "MediaFixture.h"
#include "engine/MediaInfo.h"

namespace {

// Within 2 %.
void ExpectNear(double got, double expected, const char* what) {
  EXPECT_NEAR(got / expected, 1.0, 0.02) << what << ": " << got << " for " << expected;
}

TEST(PixelAspect, TheProbeReportsThePixelsShapeAsFfprobeDoes) {
  for (const TDiscClip& clip : DiscClips()) {
    SCOPED_TRACE(clip.Name);
    const String reported = FFprobe(clip.Path).StreamOf("video")->at("sample_aspect_ratio");
    EXPECT_EQ(reported, std::to_string(clip.PixelNum) + ":" + std::to_string(clip.PixelDen));
    ASSERT_EQ(MediaInfo_OpenFile(clip.Path.c_str()), erSuccess);
    // A DVD's navigation packets come first.
    Integer count = 0;
    ASSERT_EQ(MediaInfo_GetStreamCount(&count), erSuccess);
    TStreamDescription d{};
    for (Integer i = 0; i < count && d.StreamType != 1; ++i) ASSERT_EQ(MediaInfo_GetInfo(i, &d), erSuccess);
    ASSERT_EQ(d.StreamType, 1);
    EXPECT_EQ(d.Width, clip.Width);
    EXPECT_EQ(d.Height, clip.Height);
    EXPECT_EQ(d.Pixels.Num, clip.PixelNum);
    EXPECT_EQ(d.Pixels.Den, clip.PixelDen);
  }
  MediaInfo_Close();
}

// One output of a clip: the frame size and letterbox mode asked for, and what must come out.
struct TOutput {
  String Name;
  TJobSpec Job;
  TSize Frame;                    // written
  double PictureWidth = 0, PictureHeight = 0;  // the picture inside it
  double DiscShape = 1;           // the disc's width to its height
};

// Each letterbox mode as the progress window passes it: 0 full screen (the frame size), 1 keep
// original (the crop as shown), 2 16:9, 3 4:3.
TOutput Describe(const TDiscClip& clip, TRect crop, TSize frame, int mode, const String& folder) {
  TOutput o;
  const TRect cropped = crop.Width() > 0 ? crop : TRect{0, 0, clip.Width, clip.Height};
  const double cropShape = double(cropped.Width()) * clip.PixelNum / clip.PixelDen / cropped.Height();
  // The original size is the crop as shown in square pixels, made even.
  o.Frame = frame.cx > 0 ? frame
                         : TSize{Integer(cropped.Width() * clip.PixelNum / double(clip.PixelDen) + 0.5) & ~1,
                                 cropped.Height() & ~1};
  const TSize aspects[] = {frame, {cropped.Width() * clip.PixelNum, cropped.Height() * clip.PixelDen}, {16, 9}, {4, 3}};
  const char* names[] = {"full screen", "keep original", "16:9", "4:3"};
  o.Name = String(names[mode]) + " in " + std::to_string(frame.cx) + "x" + std::to_string(frame.cy);
  o.Job.Input = clip.Path;
  o.Job.Output = folder + "/" + std::to_string(crop.Left) + "-" + std::to_string(frame.cx) + "x" +
                 std::to_string(frame.cy) + "-" + std::to_string(mode) + ".wmv";
  o.Job.VideoCodec = 19;
  o.Job.AudioCodec = 0;
  o.Job.Width = frame.cx;
  o.Job.Height = frame.cy;
  o.Job.Crop = crop;
  o.Job.Aspect = aspects[mode];
  // The picture's shape: the frame's when it fills it, else the aspect's, fitted into the frame.
  const double frameShape = double(o.Frame.cx) / o.Frame.cy;
  const double shape = mode == 0 ? frameShape : double(o.Job.Aspect.cx) / o.Job.Aspect.cy;
  o.PictureWidth = shape > frameShape ? o.Frame.cx : o.Frame.cy * shape;
  o.PictureHeight = shape > frameShape ? o.Frame.cx / shape : o.Frame.cy;
  // The disc is as much wider than round as the picture is than the crop as shown.
  o.DiscShape = shape / cropShape;
  return o;
}

// Converts each output, then checks the first picture of each (all decoded by one run of the
// ffmpeg program) and, with ffprobe, the first output's stream.
void CheckOutputs(const std::vector<TOutput>& outputs) {
  std::vector<String> paths;
  for (const TOutput& o : outputs) {
    SCOPED_TRACE(o.Name);
    ASSERT_EQ(Convert(o.Job), erSuccess);
    paths.push_back(o.Job.Output);
  }
  const TProbe probe = FFprobe(paths.front());
  const auto* video = probe.StreamOf("video");
  ASSERT_TRUE(video);
  EXPECT_EQ(video->at("width"), std::to_string(outputs.front().Frame.cx));
  EXPECT_EQ(video->at("height"), std::to_string(outputs.front().Frame.cy));
  EXPECT_EQ(video->at("sample_aspect_ratio"), "1:1");
  const std::vector<TGrayPicture> pictures = GrayFrames(paths);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const TOutput& o = outputs[i];
    SCOPED_TRACE(o.Name);
    const TGrayPicture& p = pictures[i];
    EXPECT_EQ(p.Width, o.Frame.cx);
    EXPECT_EQ(p.Height, o.Frame.cy);
    const TDiscMeasure m = MeasureDisc(p.Luma, p.Width, p.Height, 16, 100, 235);
    ExpectNear(m.Width, o.PictureWidth, "picture width");
    ExpectNear(m.Height, o.PictureHeight, "picture height");
    ExpectNear(m.DiscWidth / m.DiscHeight, o.DiscShape, "disc shape");
  }
}

TEST(PixelAspect, EveryOutputShowsThePictureInItsShape) {
  const String folder = NewOutputFolder("pixel-aspect");
  for (const TDiscClip& clip : DiscClips()) {
    SCOPED_TRACE(clip.Name);
    // The original size, a 4:3 frame, and a DVD's stored size (the clip's own where it is one),
    // where a mode that fills the frame and one that keeps the shape part.
    const TSize stored = clip.Width == 720 ? TSize{clip.Width, clip.Height} : TSize{720, 480};
    std::vector<TOutput> outputs;
    for (TSize frame : {TSize{0, 0}, TSize{320, 240}, stored})
      for (int mode = 0; mode < 4; ++mode) outputs.push_back(Describe(clip, {}, frame, mode, folder));
    CheckOutputs(outputs);
  }
}

// The crop is chosen in source pixels and keeps its shape as shown: the middle 540 x 480 of a
// 4:3 DVD is square.
TEST(PixelAspect, ACropKeepsItsShapeAsShown) {
  const String folder = NewOutputFolder("pixel-aspect-crop");
  std::vector<TOutput> outputs;
  for (TSize frame : {TSize{0, 0}, TSize{320, 240}})
    for (int mode = 0; mode < 4; ++mode)
      outputs.push_back(Describe(DiscClips().front(), {90, 0, 630, 480}, frame, mode, folder));
  CheckOutputs(outputs);
}

// A recording that switches between 4:3 and 16:9 on the way (and to a narrower stored size) shows
// each part in its own shape where the mode keeps the picture's shape (keep original, and full
// screen at the original size), between bars in the frame the first part sets; a mode that fills
// a frame or gives the shape does so for every part. A crop keeps its place in the picture: the
// middle three quarters of each part's width.
TEST(PixelAspect, EachPictureKeepsItsOwnShapeWhereTheShapeChanges) {
  const std::vector<TDiscClip>& parts = ShapeSwitchingParts();
  const TDiscClip& first = parts.front();
  const String folder = NewOutputFolder("pixel-aspect-switching");
  struct TCase {
    TSize Frame;
    int Mode;  // as Describe takes it
    TRect Crop;
  } cases[] = {{{320, 240}, 1, {}}, {{0, 0}, 1, {}},         {{0, 0}, 0, {}},
               {{640, 360}, 1, {}}, {{320, 240}, 0, {}},     {{320, 240}, 2, {}},
               {{320, 240}, 1, {90, 0, 630, 576}}};
  std::vector<TOutput> outputs;
  for (const TCase& c : cases) {
    const TOutput o = Describe(first, c.Crop, c.Frame, c.Mode, folder);
    SCOPED_TRACE(o.Name);
    ASSERT_EQ(Convert(o.Job), erSuccess);
    outputs.push_back(o);
  }
  // The picture in the middle of each part of each output, all decoded by one run.
  std::vector<String> paths;
  std::vector<int> indexes;
  for (const TOutput& o : outputs)
    for (size_t i = 0; i < parts.size(); ++i) {
      paths.push_back(o.Job.Output);
      indexes.push_back(int((double(i) + 0.5) * kShapePartSeconds * 25));
    }
  const std::vector<TGrayPicture> pictures = GrayFrames(paths, indexes);
  for (size_t n = 0; n < outputs.size(); ++n) {
    const TOutput& o = outputs[n];
    const TCase& c = cases[n];
    SCOPED_TRACE(o.Name);
    const double frameShape = double(o.Frame.cx) / o.Frame.cy;
    const bool keepsShape = c.Mode == 1 || (c.Mode == 0 && c.Frame.cx == 0);
    const double cropShare = c.Crop.Width() > 0 ? double(c.Crop.Width()) / first.Width : 1;
    for (size_t i = 0; i < parts.size(); ++i) {
      const TDiscClip& part = parts[i];
      SCOPED_TRACE(part.Name);
      const double cropShape = cropShare * part.Shape();
      const double shape = keepsShape ? cropShape : c.Mode == 0 ? frameShape : c.Mode == 2 ? 16.0 / 9 : 4.0 / 3;
      const TGrayPicture& p = pictures[n * parts.size() + i];
      ASSERT_EQ(p.Width, o.Frame.cx);
      ASSERT_EQ(p.Height, o.Frame.cy);
      const TDiscMeasure m = MeasureDisc(p.Luma, p.Width, p.Height, 16, 100, 235);
      ExpectNear(m.Width, shape > frameShape ? o.Frame.cx : o.Frame.cy * shape, "picture width");
      ExpectNear(m.Height, shape > frameShape ? o.Frame.cx / shape : o.Frame.cy, "picture height");
      ExpectNear(m.DiscWidth / m.DiscHeight, shape / cropShape, "disc shape");
    }
  }
}

}  // namespace
