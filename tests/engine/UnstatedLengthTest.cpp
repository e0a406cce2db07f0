#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "MediaFixture.h"
#include "engine/LibUtil.h"
#include "engine/MediaInfo.h"

// Matroska and WebM written through a pipe (as a web browser's recorder writes WebM) state no
// length: it is found where their last packet ends, and they convert whole.

namespace {

const char* kPicture = "-f lavfi -i testsrc2=size=160x120:rate=25:duration=2 ";
const char* kLargePicture = "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 ";
const char* kSound = "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 ";
// 3 s of a picture whose level rises two steps a frame, so that the first picture converted tells
// where the range started.
const String kRamp = "-f lavfi -i \"color=black:size=160x120:rate=25:duration=3,geq=lum='30+50*T':cb=128:cr=128\" ";
// A second of silence, then two of noise: the bit rate of the first frames says nothing of the
// rest.
const String kQuietThenLoud = "-f lavfi -i \"aevalsrc='if(gt(t\\,1)\\,0.5*(random(0)*2-1)\\,0)':s=44100:d=3\" ";

// What the ffmpeg program writes into a pipe, which it cannot go back in to write the length.
String MakePiped(const String& name, const String& arguments, const char* muxer) {
  const String path = NewOutputFolder("piped-" + name) + "/" + name;
  int status = 0;
  RunCommand("ffmpeg -v error -nostdin " + arguments + " -f " + muxer + " pipe:1 > " + Quote(path), &status);
  EXPECT_EQ(status, 0) << "cannot make " << path;
  return path;
}

Int64 ProbedLength(const String& path) {
  Int64 length = -1;
  EXPECT_EQ(MediaInfo_OpenFile(path.c_str()), erSuccess);
  EXPECT_EQ(MediaInfo_GetDur(&length), erSuccess);
  return length;
}

// The job the program describes for a file added as it is: the range is the length the probe
// found.
TJobSpec WholeFileJob(const String& input, Int64 length) {
  TJobSpec job = ProfileJob(input, "out.wmv", "asf", 19, 160, 120, 400000, 1, 2, 44100, 64000);
  job.Output = NewOutputFolder("unstated-out") + "/out.wmv";
  job.Length = length;
  return job;
}

TEST(UnstatedLength, APipedFileIsMeasuredToItsLastPacketAndConvertedWhole) {
  const struct TCase {
    const char* Name;
    String Arguments;
    const char* Muxer;
    bool Pictures, Sound;
  } cases[] = {
      // Clusters of a second at most: the last one starts in the end of the file read first.
      {"clip.mkv", String(kPicture) + kSound + "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac",
       "matroska", true, true},
      // One cluster of 270 kB for the whole clip, found only when the file is read from its start.
      {"clip.webm",
       String(kLargePicture) + kSound +
           "-c:v libvpx -deadline realtime -b:v 1M -g 100 -c:a libopus "
           "-cluster_size_limit 10M -cluster_time_limit 10000",
       "webm", true, true},
      // A screen recorded without sound, as a browser records it: its picture packets do not state
      // how long they last, the last one lasts a frame all the same.
      {"screen.webm", String(kPicture) + "-filter_complex [0:v]interleave=nb_inputs=1 -c:v libvpx -deadline realtime",
       "webm", true, false},
      {"voice.webm", String(kSound) + "-c:a libopus", "webm", false, true},
      // A raw stream's times count from where reading starts: read from its end, it would seem
      // as short as that end.
      {"clip.mjpeg", String(kLargePicture) + "-c:v mjpeg", "mjpeg", true, false},
  };
  const String log = NewOutputFolder("unstated-log") + "/run.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogSetLevel(2);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String source = MakePiped(c.Name, c.Arguments, c.Muxer);
    ASSERT_EQ(FFprobe(source).Format["duration"], "N/A") << "the file states a length";
    const Int64 length = ProbedLength(source);
    EXPECT_NEAR(double(length) / kSecond, 2.0, 0.03);
    const TJobSpec job = WholeFileJob(source, length);
    ASSERT_EQ(Convert(job), erSuccess);
    // 51 pictures where the picture starts a sound frame after the sound, as in the Matroska file.
    if (c.Pictures) {
      EXPECT_GE(PictureCount(job.Output), 50);
    }
    if (c.Sound) {
      EXPECT_NEAR(SoundSeconds(job.Output), 2.0, 0.05);
    }
  }
  // Entered amid their data, the files' demuxers complain of what they meet before they find their
  // place: no fault of the files, which the log the user is asked to send would tell as one.
  LogClose();
  const String text = ReadWholeFile(log);
  EXPECT_EQ(text.find("FFERR"), String::npos) << text;
}

// Raw picture streams (as CCTV recorders and drones export them) state no time at all, and the
// length of ADTS AAC and VBR MP3 written through a pipe is only a guess from their first frames'
// bit rate: each is measured as the ffmpeg program decodes it, and converts trimmed from where
// the range starts to where it ends.
TEST(UnstatedLength, RawStreamsAndPipedSoundAreMeasuredAsTheyDecodeAndConvertTrimmed) {
  const struct TCase {
    const char* Name;
    String Arguments;
    const char* Muxer;
    double Frame;  // seconds
  } cases[] = {
      {"clip.h264", kRamp + "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", "h264", 0.04},
      {"clip.hevc", kRamp + "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p", "hevc",
       0.04},
      {"clip.mjpeg", kRamp + "-c:v mjpeg", "mjpeg", 0.04},
      {"voice.aac", kQuietThenLoud + "-c:a aac", "adts", 1024 / 44100.0},
      {"voice.mp3", kQuietThenLoud + "-c:a libmp3lame -q:a 4", "mp3", 1152 / 44100.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String source = MakePiped(c.Name, c.Arguments, c.Muxer);
    const TProbe probe = FFprobe(source);
    const bool pictures = probe.StreamOf("video") != nullptr;
    const double decoded = pictures ? atoi(probe.StreamOf("video")->at("nb_read_frames").c_str()) * c.Frame
                                    : SoundSeconds(source);
    const Int64 length = ProbedLength(source);
    EXPECT_NEAR(double(length) / kSecond, decoded, c.Frame);

    TJobSpec job = WholeFileJob(source, length);
    job.Start = kSecond;
    job.Length = length - job.Start - kSecond / 2;
    ASSERT_EQ(Convert(job), erSuccess);
    const double converted = double(job.Length) / kSecond;
    if (pictures) {
      const std::vector<TPictureLevel> output = PictureLevels(job.Output);
      EXPECT_NEAR(double(output.size()), converted * 25, 1.0);
      ASSERT_FALSE(output.empty());
      // The picture at 1 s: 30 + 50 * 1.
      EXPECT_NEAR(output.front().Level, 80, 1.0);
    } else {
      EXPECT_NEAR(SoundSeconds(job.Output), converted, 0.05);
    }
  }
}

// A recording measured when it was added and begun anew under its name before its turn holds
// less than the range the program asks of it: what it holds is kept, and the job ends with
// erSourceEnded, as the output would otherwise pass for the whole range. So does one whose length
// was only a guess before (piped ADTS AAC) or not known at all (raw H.264).
TEST(UnstatedLength, ARecordingShorterThanItsRangeIsNoWholeOutput) {
  const struct TCase {
    const char* Name;
    String Arguments;
    const char* Muxer;
  } cases[] = {
      {"recording.mkv", String(kPicture) + kSound + "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac",
       "matroska"},
      {"recording.h264", kRamp + "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", "h264"},
      {"recording.aac", kQuietThenLoud + "-c:a aac", "adts"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String whole = ReadWholeFile(MakePiped(c.Name, c.Arguments, c.Muxer));
    const String recording = NewOutputFolder("restarted") + "/" + c.Name;
    std::ofstream(recording, std::ios::binary) << whole;
    const Int64 added = ProbedLength(recording);
    std::ofstream(recording, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    const TJobSpec job = WholeFileJob(recording, added);
    EXPECT_EQ(Convert(job), erSourceEnded);
    EXPECT_EQ(FolderEntries(job.Output.substr(0, job.Output.rfind('/'))).size(), 1u);
  }
}

// A file cut short (a copy or a download broken off, a phone's recording whose writer was killed)
// whose header came first states the whole length; the row shows what it holds, as the ffmpeg
// program decodes it.
TEST(UnstatedLength, ACutFileIsMeasuredToWhatItHolds) {
  const String folder = NewOutputFolder("cut");
  const String pictures = "-f lavfi -i testsrc2=size=160x120:rate=25:duration=20 ";
  const String sound = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 ";
  const String h264 = "-c:v libx264 -preset ultrafast -pix_fmt yuv420p ";
  struct TCase {
    const char* Name;
    String Arguments;
    double Kept;  // the share of the file left
  } cases[] = {
      {"whole.mp4", pictures + sound + h264 + "-c:a aac -movflags +faststart", 0.3},
      {"whole.mkv", pictures + sound + h264 + "-c:a aac", 0.6},
      {"whole.mp3", sound + "-c:a libmp3lame -b:a 128k", 0.6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String whole = folder + "/" + c.Name;
    Make(whole, c.Arguments);
    EXPECT_NEAR(double(ProbedLength(whole)) / kSecond, 20.0, 0.05);
    const String content = ReadWholeFile(whole);
    const String cut = folder + "/cut-" + c.Name;
    std::ofstream(cut, std::ios::binary) << content.substr(0, size_t(double(content.size()) * c.Kept));
    const double decoded = std::max(PictureCount(cut) * 0.04, SoundSeconds(cut));
    ASSERT_GT(decoded, 1.0);
    EXPECT_NEAR(double(ProbedLength(cut)) / kSecond, decoded, 0.04);
  }
}

// Where the last picture or sound the ffmpeg program decodes of the file ends, seconds from the
// file's start.
double DecodedEnd(const String& path) {
  const String frames = RunCommand("ffprobe -v error -show_entries frame=best_effort_timestamp_time,pkt_duration_time "
                                   "-of csv=p=0 " + Quote(path) + " 2>/dev/null");
  double end = 0, time = 0, length = 0;
  for (const char* line = frames.c_str(); *line != 0;) {
    if (sscanf(line, "%lf,%lf", &time, &length) == 2) end = std::max(end, time + length);
    line = strchr(line, '\n');
    if (line == nullptr) break;
    ++line;
  }
  return end - atof(RunCommand("ffprobe -v error -show_entries format=start_time -of csv=p=0 " + Quote(path)).c_str());
}

// The length shown is where the file's pictures and sound end as they decode, within a frame:
// where the sound of an MPEG program stream outlasts its pictures (a DVD recorder's VRO), its
// last packet holds several sound frames; an MP4 cut short ends in a packet cut off, which decodes
// to nothing, and pictures stored before the ones shown ahead of them.
TEST(UnstatedLength, TheLengthIsWhereWhatDecodesEnds) {
  const String folder = NewOutputFolder("decoded-end");
  const String vro = folder + "/VR_MOVIE.VRO";
  Make(vro, "-f lavfi -i testsrc2=size=720x480:rate=30000/1001:duration=5.96 -f lavfi -i "
            "sine=sample_rate=48000:duration=6.016 -c:v mpeg2video -b:v 4M -c:a ac3 -f vob");
  const String whole = folder + "/fast.mp4";
  Make(whole, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=20 -f lavfi -i sine=sample_rate=44100:duration=20 "
              "-c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart -shortest");
  const String content = ReadWholeFile(whole);
  std::vector<String> files = {vro};
  for (const int percent : {46, 48, 50, 54}) {
    files.push_back(folder + "/cut" + std::to_string(percent) + "_fast.mp4");
    std::ofstream(files.back(), std::ios::binary) << content.substr(0, content.size() * size_t(percent) / 100);
  }
  for (const String& file : files) {
    SCOPED_TRACE(file);
    const double decoded = DecodedEnd(file);
    ASSERT_GT(decoded, 1.0);
    EXPECT_NEAR(double(ProbedLength(file)) / kSecond, decoded, 0.034);
  }
}

}  // namespace

namespace {

// A whole file with key frames far apart (a screen recording, an encoder set so) is no file cut
// short: the row shows the length it states, to the millisecond, the log does not call it cut,
// and it converts whole. The same file broken off is measured to what it holds, or refused as
// incomplete where its index was to come last.
TEST(UnstatedLength, AWholeFileWithFewKeyFramesIsWhole) {
  const String folder = NewOutputFolder("sparse-keys");
  const String pictures = "-f lavfi -i testsrc=size=160x120:rate=25:duration=25 ";
  const String sound = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=25 ";
  const String h264 = "-c:v libx264 -preset ultrafast -pix_fmt yuv420p ";
  struct TCase {
    const char* Name;
    String Arguments;
    bool Sound;
    bool IndexLast;  // broken off, it has no index left
  } cases[] = {
      {"keys-10s.mkv", pictures + sound + h264 + "-g 250 -c:a aac", true, false},
      {"keys-10s-silent.mkv", pictures + h264 + "-g 250", false, false},
      {"one-key.mkv", pictures + sound + h264 + "-g 600 -c:a aac", true, false},
      {"one-key-silent.mkv", pictures + h264 + "-g 600", false, false},
      {"one-key.mp4", pictures + sound + h264 + "-g 600 -c:a aac", true, true},
      {"one-key-silent.mp4", pictures + h264 + "-g 600 -movflags +faststart", false, false},
  };
  const String log = NewOutputFolder("sparse-keys-log") + "/run.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogSetLevel(4);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String source = folder + "/" + c.Name;
    Make(source, c.Arguments);
    const double stated = atof(FFprobe(source).Format["duration"].c_str());
    const Int64 length = ProbedLength(source);
    EXPECT_NEAR(double(length) / kSecond, stated, 0.001);
    const TJobSpec job = WholeFileJob(source, length);
    ASSERT_EQ(Convert(job), erSuccess);
    EXPECT_GE(PictureCount(job.Output), 624);
    if (c.Sound) {
      EXPECT_NEAR(SoundSeconds(job.Output), 25.0, 0.05);
    }

    const String content = ReadWholeFile(source);
    const String cut = folder + "/cut-" + c.Name;
    std::ofstream(cut, std::ios::binary) << content.substr(0, content.size() * 7 / 10);
    if (c.IndexLast) {
      EXPECT_EQ(MediaInfo_OpenFile(cut.c_str()), erIndexMissing);
      continue;
    }
    const double decoded = std::max(PictureCount(cut) * 0.04, SoundSeconds(cut));
    ASSERT_GT(decoded, 1.0);
    // The packet broken off counts, though it does not decode: a frame more at most.
    EXPECT_NEAR(double(ProbedLength(cut)) / kSecond, decoded, 0.041);
  }
  LogClose();
  const String text = ReadWholeFile(log);
  for (const TCase& c : cases) {
    EXPECT_EQ(text.find("/" + String(c.Name) + " states no length"), String::npos) << text;
  }
}

}  // namespace
