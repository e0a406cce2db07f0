#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "MediaFixture.h"
#include "ReadFault.h"
#include "engine/ConversionJob.h"
#include "engine/LibUtil.h"
#include "engine/MediaConv.h"
#include "engine/PictureLayout.h"
#include "engine/SegmentPlan.h"
#include "engine/VideoFilterStage.h"

namespace {

using namespace std::chrono_literals;

// Jobs run in at most `parts` parts while it lives.
class PartLimit {
 public:
  explicit PartLimit(Integer parts) { MediaConvSetParts(parts); }
  ~PartLimit() { MediaConvSetParts(0); }
};

TJobSpec KeyedJob(const String& output) {
  TJobSpec job;
  job.Input = KeyedClip();
  job.Output = output;
  job.VideoCodec = 19;
  job.VideoBitRate = 300000;
  return job;
}

std::vector<Int64> KeyFramesEvery(Int64 interval, Int64 from, Int64 to) {
  std::vector<Int64> keys;
  for (Int64 key = from; key < to; key += interval) keys.push_back(key);
  return keys;
}

// What the dearest part costs: decoding from the key frame before its first frame, and encoding.
double DearestPart(const std::vector<TPartPlan>& parts, const std::vector<Int64>& keys, double decodeCost) {
  double dearest = 0;
  for (const TPartPlan& part : parts) {
    const auto after = std::upper_bound(keys.begin(), keys.end(), part.First);
    const Int64 decodeFrom = after == keys.begin() ? part.First : std::min(*(after - 1), part.First);
    dearest = std::max(dearest, decodeCost * double(part.End - decodeFrom) + double(part.End - part.First));
  }
  return dearest;
}

TEST(SegmentPlan, PartsTakeAboutEqualTimeWhereverTheKeyFramesAre) {
  TPartRules rules;
  rules.Shortest = 150;
  rules.WarmUp = 12;
  rules.Group = 12;
  rules.DecodeCost = 0.75;
  struct TCase {
    const char* Name;
    std::vector<Int64> Keys;
    Int64 Frames;
    int Parts;
    size_t Made;
    double Dearest;  // the most the dearest part may cost, in encoded pictures
  } cases[] = {
      // Cut at the key frames, the dearest of 7 parts would cost 1.75 * 300 = 525; an eighth part
      // would start far from its key frame and cost more than it saves.
      {"sparse key frames", KeyFramesEvery(250, 0, 1800), 1800, 8, 7, 500},
      // Within 10 % of 1.75 * 1800 / 8 = 394, the least there is.
      {"a key frame every second", KeyFramesEvery(25, 0, 1800), 1800, 8, 8, 434},
      // The first part decodes 100 frames before the range.
      {"a range starting between key frames", KeyFramesEvery(250, -100, 1800), 1800, 4, 4, 900},
      // Every part decodes from the start: the later ones are shorter.
      {"a key frame at the start only", {0}, 1800, 4, 4, 1540},
      {"no more parts than lengths allow", KeyFramesEvery(25, 0, 450), 450, 8, 2, 450},
      {"too short for two parts", KeyFramesEvery(25, 0, 299), 299, 8, 1, 1e9},
      {"one part asked", KeyFramesEvery(25, 0, 1800), 1800, 1, 1, 1e9},
      {"no key frames", {}, 1800, 8, 1, 1e9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    rules.Parts = c.Parts;
    const std::vector<TPartPlan> parts = PlanParts(c.Keys, c.Frames, rules);
    ASSERT_EQ(parts.size(), c.Made);
    EXPECT_LE(DearestPart(parts, c.Keys, rules.DecodeCost), c.Dearest);
    // The parts follow each other without a gap; each after the first warms up, then writes
    // from the start of a group, enough frames.
    EXPECT_EQ(parts.front().First, 0);
    EXPECT_EQ(parts.front().Join, 0);
    EXPECT_EQ(parts.back().End, c.Frames);
    for (size_t i = 0; i < parts.size(); ++i) {
      if (parts.size() > 1) {
        EXPECT_GE(parts[i].End - parts[i].Join, rules.Shortest) << i;
      }
      if (i == 0) continue;
      EXPECT_EQ(parts[i].Join, parts[i - 1].End) << i;
      EXPECT_EQ(parts[i].Join % rules.Group, 0) << i;
      EXPECT_EQ(parts[i].First, parts[i].Join - rules.WarmUp) << i;
    }
  }
}

TEST(SegmentPlan, APartHandsOverTheSecondHalfOfWhatItHasLeftFromAKeyFrame) {
  TPartRules rules;
  rules.Shortest = 150;
  rules.WarmUp = 12;
  rules.Group = 12;
  struct TCase {
    const char* Name;
    std::vector<Int64> Keys;
    Int64 Next, End;
    Int64 Join;  // 0: no hand-over
    Int64 Slack = 0;
  } cases[] = {
      // Key frames every second (25 frames): from the key frame at 675, the warm-up starts at 684,
      // 9 frames on, and the part writes from 696, nearest the middle (700).
      {"key frames every second", KeyFramesEvery(25, 0, 2000), 400, 1000, 696},
      // Every 250: the key frame at 750 lies nearer the middle than that at 500.
      {"sparse key frames", KeyFramesEvery(250, 0, 2000), 300, 1300, 768},
      // An index of decoding times, two frames before the key frames are shown: the warm-up
      // starts at 756, with the key frame shown at 750, not at 748 before it.
      {"key frames indexed by decoding time", KeyFramesEvery(250, -2, 2000), 300, 1300, 768, 2},
      {"a key frame at the part's own position only", {400}, 400, 1000, 0},
      {"no key frame early enough for a part of the shortest length", KeyFramesEvery(250, 0, 2000), 400, 650, 0},
      {"too little left", KeyFramesEvery(25, 0, 2000), 400, 560, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    rules.KeySlack = c.Slack;
    const Int64 join = SplitPoint(c.Keys, c.Next, c.End, rules);
    EXPECT_EQ(join, c.Join);
    if (join == 0) continue;
    EXPECT_EQ(join % rules.Group, 0);
    EXPECT_GE(join - rules.WarmUp - rules.Group, c.Next);
    EXPECT_GE(c.End - join, rules.Shortest);
    // The new part decodes from a key frame less than a group before its warm-up.
    const auto key = std::upper_bound(c.Keys.begin(), c.Keys.end(), join - rules.WarmUp - c.Slack) - 1;
    EXPECT_LT(join - rules.WarmUp - c.Slack - *key, rules.Group);
  }
}

// Pictures of 16 x 16 at 25 frames per second, frame n at n / 25 s.
AvFramePtr SmallPicture(Int64 n) {
  AvFramePtr frame = NewFrame();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = frame->height = 16;
  if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
  frame->pts = n * kSecond / 25;
  return frame;
}

TEST(SegmentPlan, APictureStageEndsWhereItsFramesWereHandedOver) {
  struct TCase {
    const char* Name;
    Int64 EndAt;   // asked before the stage gives any frame on
    bool Taken;
    Int64 Given;   // frames given on
  } cases[] = {
      {"handed over from frame 60", 60, true, 60},
      {"not later than the stage's own end", 120, false, 100},
      {"not within the margin of where it is", 20, false, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FrameQueue decoded(200), filtered(200);
    for (Int64 n = 0; n < 150; ++n) decoded.Push(SmallPicture(n));
    decoded.Finish();
    const TPictureLayout layout{{0, 0, 16, 16}, 16, 16, {0, 0, 16, 16}};
    PictureFilter filter(PictureLayouts(layout), 0, 0);
    VideoFilterStage stage(decoded, filtered, filter, AVRational{25, 1}, AVRational{25, 1}, 0, 0,
                           [](const AVFrame*, Int64) {}, 0, 100);
    EXPECT_EQ(stage.EndAt(c.EndAt, 24), c.Taken);
    StageGate gate;
    stage.Run(gate);
    EXPECT_EQ(stage.EndFrame(), c.Given);
    Int64 given = 0;
    for (AvFramePtr frame; filtered.Pop(frame); ++given) EXPECT_EQ(frame->pts, given);
    EXPECT_EQ(given, c.Given);
    // Once the frames are given on, they can no longer be handed over.
    EXPECT_FALSE(stage.EndAt(c.Given - 1, 0));
  }
}

// Waits until the engine's log `log` holds `text`: false when a minute passes without.
bool LogShows(const String& log, const char* text) {
  const auto deadline = std::chrono::steady_clock::now() + 1min;
  while (ReadWholeFile(log).find(text) == String::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The file written in parts holds what `single` (one stream) holds: `frames` pictures at the same
// times, the key frames where one stream has them, the same sound; no more bits, and pictures as
// good against `source`.
void ExpectAsOneStream(const String& parts, const String& single, int frames, const String& source) {
  const std::vector<TPacket> video = Packets(parts, "v"), oneVideo = Packets(single, "v");
  ASSERT_EQ(int(video.size()), frames);
  ASSERT_EQ(video.size(), oneVideo.size());
  // The parts join on the encoder's groups: the key frames are where one stream has them.
  double bytes = 0, oneBytes = 0;
  for (size_t i = 0; i < video.size(); ++i) {
    EXPECT_EQ(video[i].Time, oneVideo[i].Time) << i;
    EXPECT_EQ(video[i].Key, oneVideo[i].Key) << i;
    bytes += double(video[i].Size);
    oneBytes += double(oneVideo[i].Size);
  }
  // The sound is one stream, in step with the pictures as in one stream: the same packets at
  // the same times.
  EXPECT_EQ(Packets(parts, "a"), Packets(single, "a"));
  // The parts' rate control starts as one stream's would where they join: no more bits, and
  // pictures as good.
  EXPECT_LE(bytes, oneBytes * 1.05);
  EXPECT_GE(PsnrAgainst(parts, source) + 0.5, PsnrAgainst(single, source));
}

TEST(SegmentedConvert, PartsWriteWhatOneStreamWrites) {
  const String folder = NewOutputFolder("parts");
  // Its sound goes on alone for 2 s after the pictures: the last part holds the last picture for
  // it, as one stream does.
  const String longerSound = folder + "/longer-sound.mp4";
  Make(longerSound, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=11 -f lavfi -i "
                    "sine=sample_rate=44100:duration=13 -c:v libx264 -g 25 -pix_fmt yuv420p -c:a aac");
  struct TCase {
    const char* Name;
    String Input;
    Int64 Start, Length;
    int Frames;
  } cases[] = {
      {"whole clip", KeyedClip(), 0, 0, 375},
      {"a range", KeyedClip(), 2 * kSecond, 11 * kSecond, 275},
      {"the sound longer than the pictures", longerSound, 0, 0, 325},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJobSpec job = KeyedJob(folder + "/single.wmv");
    job.Input = c.Input;
    job.Start = c.Start;
    job.Length = c.Length;
    {
      PartLimit one(1);
      ASSERT_EQ(Convert(job), erSuccess);
    }
    const String single = job.Output;
    job.Output = folder + "/parts.wmv";
    {
      PartLimit three(3);
      ASSERT_EQ(Convert(job), erSuccess);
    }
    Int64 position = 0;
    MediaConv_GetCurrentPosition(&position);
    EXPECT_NEAR(double(position - c.Start) / kSecond, c.Frames / 25.0, 0.05);

    ExpectAsOneStream(job.Output, single, c.Frames, c.Input);
  }
  for (const String& name : FolderEntries(folder)) EXPECT_NE(name[0], '.') << name;
}

TEST(SegmentedConvert, APartThatEndsFirstTakesOverFromTheOtherAndTheFileStaysOneStreams) {
  const String folder = NewOutputFolder("take-over");
  TJobSpec job;
  job.Input = UnevenClip();
  job.Output = folder + "/single.wmv";
  job.VideoCodec = 19;
  job.VideoBitRate = 300000;
  {
    PartLimit one(1);
    ASSERT_EQ(Convert(job), erSuccess);
  }
  const String single = job.Output;
  job.Output = folder + "/parts.wmv";
  const String log = NewOutputFolder("take-over-log") + "/engine.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogSetLevel(4);
  {
    PartLimit two(2);
    // The first part, over the cheap half, ends with most of the second's frames still to do, on
    // any machine under any load: the second's reading stalls a quarter into the file (a few
    // seconds into its frames: the cheap half is a tenth of the bytes) until the first has ended.
    // Setting the job up reads the file's start and its index, at the end, only.
    const off_t bytes = off_t(ReadWholeFile(UnevenClip()).size());
    TReadHold hold(UnevenClip(), bytes / 4, bytes * 3 / 4);
    ASSERT_EQ(StartJob(job), erSuccess);
    EXPECT_TRUE(LogShows(log, "part 1 finished"));
    hold.Release();
    ASSERT_EQ(WaitForJob(), erSuccess);
  }
  LogSetLevel(2);
  LogClose();
  const String text = ReadWholeFile(log);
  EXPECT_NE(text.find("part 3: frames"), String::npos) << text;
  ExpectAsOneStream(job.Output, single, 1000, UnevenClip());
  for (const String& name : FolderEntries(folder)) EXPECT_NE(name[0], '.') << name;
}

TEST(SegmentedConvert, PauseSnapshotsCancelAndFailuresWorkOnParts) {
  const String folder = NewOutputFolder("parts-control");
  PartLimit three(3);
  const TJobSpec job = KeyedJob(folder + "/out.wmv");
  ASSERT_EQ(StartJob(job), erSuccess);
  ASSERT_EQ(MediaConv_Pause(), erSuccess);
  std::this_thread::sleep_for(200ms);
  Int64 before = 0, after = 0;
  MediaConv_GetCurrentPosition(&before);
  std::this_thread::sleep_for(200ms);
  MediaConv_GetCurrentPosition(&after);
  EXPECT_EQ(before, after);
  Byte finished = 1, result = 0;
  MediaConv_WaitFor(&finished, &result);
  EXPECT_EQ(finished, 0);

  ASSERT_EQ(MediaConv_Continue(), erSuccess);
  Byte* pixels = nullptr;
  Integer size = 0, width = 0, height = 0;
  while (pixels == nullptr && !finished) {
    std::this_thread::sleep_for(1ms);
    MediaConv_GetSnap(&pixels, &size, &width, &height);
    MediaConv_WaitFor(&finished, &result);
  }
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(size, 320 * 240 * 4);

  ASSERT_EQ(MediaConv_Cancel(), erSuccess);
  MediaConv_WaitFor(&finished, &result);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(FolderEntries(folder).empty());

  // A part that cannot write fails the job, and nothing is left.
  EXPECT_EQ(ConvertOnAFullDisk(job), erDiskFull);
  EXPECT_TRUE(FolderEntries(folder).empty());
}

}  // namespace
