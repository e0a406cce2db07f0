#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "MediaFixture.h"
#include "ReadFault.h"
#include "engine/MediaConv.h"
#include "engine/MediaInfo.h"

namespace {

void WriteFile(const String& path, const String& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct TBrokenCase {
  const char* Name;
  String Path;
  TEngineResult Code;
};

std::vector<TBrokenCase> BrokenInputs() {
  const String folder = NewOutputFolder("broken");
  String random;
  uint32_t seed = 12345;
  for (int i = 0; i < 64 * 1024; ++i) {
    seed = seed * 1664525u + 1013904223u;
    random += char(seed >> 24);
  }
  WriteFile(folder + "/empty.mp4", "");
  WriteFile(folder + "/random.avi", random);
  const String clip = ReadWholeFile(Media().Mp4);
  // Its index comes at the end, as a phone writes it: cut before it, or inside it.
  WriteFile(folder + "/truncated.mp4", clip.substr(0, clip.size() / 3));
  WriteFile(folder + "/index-cut.mp4", clip.substr(0, clip.size() - 200));
  WriteFile(folder + "/clip.mp3", clip);  // an MP4 named as MP3: the content decides
  // The picture's sample description claims 65535 x 65535 for a codec nobody knows.
  String huge = clip;
  const size_t entry = huge.find("avc1", huge.find("stsd"));
  huge.replace(entry, 4, "zzzz");
  huge.replace(entry + 28, 4, "\xff\xff\xff\xff");
  WriteFile(folder + "/huge.mp4", huge);
  // Recordings added before their first frame was written: a Matroska header without a cluster,
  // a transport stream's tables without a packet of the streams they name.
  Make(folder + "/recording.mkv", "-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  const String matroska = ReadWholeFile(folder + "/recording.mkv");
  WriteFile(folder + "/recording.mkv", matroska.substr(0, matroska.find("\x1f\x43\xb6\x75")));
  Make(folder + "/recording.ts", "-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  WriteFile(folder + "/recording.ts", ReadWholeFile(folder + "/recording.ts").substr(0, 3 * 188));
  // Subtitles alone: neither picture nor sound, and not a recording cut short before them.
  WriteFile(folder + "/subtitles.srt", "1\n00:00:01,000 --> 00:00:02,500\nHello.\n\n2\n00:00:03,000 --> "
                                       "00:00:04,000\nGoodbye.\n");
  mkdir((folder + "/folder.avi").c_str(), 0700);
  mkfifo((folder + "/pipe.avi").c_str(), 0600);
  return {
      {"empty file", folder + "/empty.mp4", erInputEmpty},
      {"random bytes", folder + "/random.avi", erUnsupportedFormat},
      {"MP4 cut before its index", folder + "/truncated.mp4", erIndexMissing},
      {"MP4 cut inside its index", folder + "/index-cut.mp4", erIndexMissing},
      {"wrong extension", folder + "/clip.mp3", erSuccess},
      {"absurd picture size", folder + "/huge.mp4", erUnsupportedFormat},
      {"Matroska header alone", folder + "/recording.mkv", erNoMediaYet},
      {"transport stream tables alone", folder + "/recording.ts", erNoMediaYet},
      {"subtitles alone", folder + "/subtitles.srt", erNoPictureOrSound},
      {"a folder", folder + "/folder.avi", erInputNotFound},
      {"a FIFO", folder + "/pipe.avi", erNotPlainFile},
      {"a device", "/dev/zero", erNotPlainFile},
      {"missing file", folder + "/missing.avi", erInputNotFound},
      {"empty name", "", erInputNotFound},
  };
}

TEST(BrokenInput, ProbeAndConverterAnswerTheirCodes) {
  for (const TBrokenCase& c : BrokenInputs()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MediaInfo_OpenFile(c.Path.c_str()), c.Code);
    EXPECT_EQ(MediaConv_AddInputFile(c.Path.c_str()), c.Code);
    Byte finished = 0, result = 99;
    MediaConv_WaitFor(&finished, &result);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(result, c.Code);
  }
}

// The probe says why it refuses a file that is there: one it may not read, and one whose only
// stream no decoder reads (a picture whose codec nobody knows).
TEST(BrokenInput, TheProbeTellsAFileItMayNotReadAndOneWithoutADecoder) {
  const String folder = NewOutputFolder("refused");
  const String video = folder + "/video.mp4";
  Make(video, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  String unknown = ReadWholeFile(video);
  const size_t entry = unknown.find("avc1", unknown.find("stsd"));
  ASSERT_NE(entry, String::npos);
  unknown.replace(entry, 4, "zzzz");
  WriteFile(folder + "/unknown.mp4", unknown);
  // The same codec beside sound it can read: the file still converts to sound.
  String withSound = ReadWholeFile(Media().Mp4);
  const size_t picture = withSound.find("avc1", withSound.find("stsd"));
  ASSERT_NE(picture, String::npos);
  withSound.replace(picture, 4, "zzzz");
  WriteFile(folder + "/with-sound.mp4", withSound);
  EXPECT_EQ(MediaInfo_OpenFile((folder + "/unknown.mp4").c_str()), erDecoderFailed);
  EXPECT_EQ(MediaInfo_OpenFile((folder + "/with-sound.mp4").c_str()), erSuccess);

  const String locked = folder + "/locked.mp4";
  WriteFile(locked, ReadWholeFile(video));
  chmod(locked.c_str(), 0);
  // The superuser reads any file: the probe then runs in a child that is nobody.
  const pid_t child = ForkAlone();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(100);
    _exit(MediaInfo_OpenFile(locked.c_str()));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), erInputNotReadable);
}

// A field of this process's /proc status in kB ("VmPeak", "VmSize").
long StatusKiloBytes(const char* Field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(String(Field) + ":", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// Sample tables that claim hundreds of millions of entries (1.6 GB of chunk offsets, 1.2 GB of
// key frames) are refused without the demuxer reserving that much first. Each probe runs in a
// child, whose peak of reserved memory starts from what it has at the fork.
TEST(BrokenInput, HugeSampleTablesAreRefusedWithoutReservingGigabytes) {
  const String folder = NewOutputFolder("tables");
  const String clip = ReadWholeFile(Media().Mp4);
  for (const auto& [atom, entries] : {std::pair<const char*, uint32_t>{"stco", 200000000u}, {"stss", 300000000u}}) {
    SCOPED_TRACE(atom);
    String damaged = clip;
    const size_t at = damaged.find(atom);
    ASSERT_NE(at, String::npos);
    for (int i = 0; i < 4; ++i) damaged[at + 8 + i] = char(entries >> (24 - 8 * i));
    const String path = folder + "/" + atom + ".mp4";
    WriteFile(path, damaged);
    const pid_t child = ForkAlone();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const long before = StatusKiloBytes("VmSize");
      const bool refused = MediaInfo_OpenFile(path.c_str()) == erUnsupportedFormat;
      const long reserved = StatusKiloBytes("VmPeak") - before;
      _exit(!refused ? 2 : reserved > 512 * 1024 ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not refused, 3: reserved over 512 MB";
  }
}

TEST(BrokenInput, DamagedMiddleStillConvertsWhatIsReadable) {
  // A file damaged in its middle: the damage is skipped, the rest converted, and the job says
  // how much of the source was lost; an intact one loses nothing.
  const String folder = NewOutputFolder("damaged");
  String clip = ReadWholeFile(Media().Avi);
  for (size_t i = clip.size() / 3; i < clip.size() / 3 + 4000 && i < clip.size(); ++i) clip[i] = char(i * 7);
  WriteFile(folder + "/damaged.avi", clip);
  TJobSpec spec;
  spec.Input = folder + "/damaged.avi";
  spec.Output = folder + "/out.wmv";
  spec.VideoCodec = 19;
  EXPECT_EQ(Convert(spec), erSourceDamaged);
  EXPECT_NE(FFprobe(spec.Output).StreamOf("video"), nullptr);
  Int64 damaged = -1;
  ASSERT_EQ(MediaConv_GetDamage(&damaged), erSuccess);
  EXPECT_GT(damaged, 0);
  EXPECT_LT(damaged, kSecond) << "4 kB of a 2 s clip";

  spec.Input = Media().Avi;
  spec.Output = folder + "/whole.wmv";
  EXPECT_EQ(Convert(spec), erSuccess);
  ASSERT_EQ(MediaConv_GetDamage(&damaged), erSuccess);
  EXPECT_EQ(damaged, 0);
}

// A seek lands anywhere in a file: in an MPEG program stream the sound decoder gets the cut rest
// of a frame first, which it refuses. That is no damage: trimmed clips of an intact file convert
// whole, to sound only or with the picture, wherever they start. Damage after the seek's first
// whole frame still counts.
TEST(BrokenInput, WhatASeekCutsIsNoDamage) {
  const String folder = NewOutputFolder("seek-cut");
  const String mpg = folder + "/clip.mpg";
  Make(mpg, "-f lavfi -i testsrc2=size=640x480:rate=30 -f lavfi -i sine=f=440:sample_rate=44100 -ac 1 -t 4 "
            "-c:v mpeg2video -c:a mp2");
  String clip = ReadWholeFile(Media().Avi);
  for (size_t i = clip.size() / 2; i < clip.size() / 2 + 4000 && i < clip.size(); ++i) clip[i] = char(i * 7);
  WriteFile(folder + "/damaged.avi", clip);
  struct TCase {
    const char* Name;
    String Input;
    bool Sound;  // the MP3 profile, else WMV
    Int64 Start;
    TEngineResult Code;
  } cases[] = {
      {"MP3 from 1.25 s", mpg, true, 12500000, erSuccess},
      {"MP3 from 0.6 s", mpg, true, 6000000, erSuccess},
      {"MP3 from 2.1 s", mpg, true, 21000000, erSuccess},
      {"WMV from 1.25 s", mpg, false, 12500000, erSuccess},
      {"damaged AVI from 0.2 s", folder + "/damaged.avi", false, 2000000, erSourceDamaged},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJobSpec spec;
    spec.Input = c.Input;
    spec.Output = folder + (c.Sound ? "/out.mp3" : "/out.wmv");
    spec.Start = c.Start;
    spec.Length = 15000000;
    if (c.Sound) {
      spec.Format = "mp3";
      spec.AudioCodec = 86017;
    } else {
      spec.VideoCodec = 19;
    }
    EXPECT_EQ(Convert(spec), c.Code);
    Int64 damaged = -1;
    ASSERT_EQ(MediaConv_GetDamage(&damaged), erSuccess);
    EXPECT_EQ(damaged > 0, c.Code == erSourceDamaged) << damaged;
  }
}

// A source that stops well before the end of its range (cut off, or unreadable from some point
// on) is converted as far as it goes and kept, and its job ends with erSourceEnded: the output
// holds less than was asked. Intact files, whose last packets end a frame or so before the
// length their header states, convert, and so does a range that lies within what a cut file
// still has.
// Where the last picture the ffmpeg program decodes of a 25 fps file ends, seconds.
double PictureEnd(const String& path) {
  const std::vector<TPictureLevel> pictures = PictureLevels(path);
  return pictures.empty() ? 0.0 : pictures.back().Time + 1 / 25.0;
}

TEST(BrokenInput, ASourceEndingWellBeforeItsRangeKeepsWhatItHad) {
  const String folder = NewOutputFolder("ended");
  const String mp4 = folder + "/ten.mp4", avi = folder + "/ten.avi";
  // The index first, so that a cut file still says it lasts 10 s.
  Make(mp4, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=10 -f lavfi -i sine=sample_rate=44100:duration=10 "
            "-c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart -shortest");
  Make(avi, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=10 -f lavfi -i sine=sample_rate=48000:duration=10 "
            "-c:v mpeg4 -c:a libmp3lame -shortest");
  // Key frames every second: long enough for its parts to be converted side by side.
  Make(folder + "/keyed.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25:duration=15 -c:v libx264 -g 25 "
                              "-pix_fmt yuv420p -movflags +faststart");
  const String whole = ReadWholeFile(mp4);
  WriteFile(folder + "/cut.mp4", whole.substr(0, whole.size() * 37 / 100));
  const String keyed = ReadWholeFile(folder + "/keyed.mp4");
  WriteFile(folder + "/cut-keyed.mp4", keyed.substr(0, keyed.size() * 4 / 10));
  String scrambled = ReadWholeFile(avi);
  uint32_t seed = 1;
  for (size_t i = scrambled.size() * 8 / 100; i < scrambled.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    scrambled[i] = char(seed >> 24);
  }
  WriteFile(folder + "/scrambled.avi", scrambled);
  struct TCase {
    const char* Name;
    String Input;
    Int64 Start, Length;
    TEngineResult Code;
    size_t Outputs;
  } cases[] = {
      {"intact MP4", mp4, 0, 0, erSuccess, 1},
      {"intact AVI", avi, 0, 0, erSuccess, 1},
      {"intact MP4, the range given", mp4, 0, 10 * kSecond, erSuccess, 1},
      {"intact MP3", Media().Mp3, 0, 0, erSuccess, 1},
      // Measured to where its packets end, as the probe shows it: the job ends there.
      {"cut MP4", folder + "/cut.mp4", 0, 0, erSuccess, 1},
      {"cut MP4, the range given", folder + "/cut.mp4", 0, 10 * kSecond, erSourceEnded, 1},
      {"cut MP4, a range before the cut", folder + "/cut.mp4", 0, 2 * kSecond, erSuccess, 1},
      // Nothing of it left: its length measured, the range starts past its end, as past any file's.
      {"cut MP4, a range after the cut", folder + "/cut.mp4", 7 * kSecond, 2 * kSecond, erOutputParameters, 0},
      {"scrambled AVI", folder + "/scrambled.avi", 0, 0, erSourceEnded, 1},
      {"intact MP4 in parts", folder + "/keyed.mp4", 0, 0, erSuccess, 1},
      {"cut MP4 in parts", folder + "/cut-keyed.mp4", 0, 0, erSuccess, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String out = NewOutputFolder("ended-out");
    TJobSpec spec;
    spec.Input = c.Input;
    spec.Output = out + "/out.wmv";
    spec.VideoCodec = 19;
    spec.Start = c.Start;
    spec.Length = c.Length;
    EXPECT_EQ(Convert(spec), c.Code);
    EXPECT_EQ(FolderEntries(out).size(), c.Outputs);
    const bool allThatIsLeft = c.Code == erSourceEnded || (c.Length == 0 && c.Input.find("/cut") != String::npos);
    if (!allThatIsLeft || c.Outputs == 0) continue;
    // As far as the source's pictures go, as the ffmpeg program decodes them, and no further.
    const double end = PictureEnd(c.Input);
    EXPECT_NEAR(PictureCount(spec.Output) / 25.0, end, 0.1);
    Int64 position = 0;
    ASSERT_EQ(MediaConv_GetCurrentPosition(&position), erSuccess);
    EXPECT_NEAR(double(position) / kSecond, end, 0.1);
  }
}

// A source whose reading fails part way (a stick pulled, a share gone) is not one that ended
// there: the job fails with the read error's code and the file it was to replace stays as it was,
// byte for byte, with nothing beside it. One stream and parts side by side alike.
TEST(BrokenInput, AReadErrorPartWayKeepsTheFileItWasToReplace) {
  const String folder = NewOutputFolder("read-error");
  const String mp4 = folder + "/ten.mp4", keyed = folder + "/keyed.mp4";
  Make(mp4, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=10 -f lavfi -i sine=sample_rate=44100:duration=10 "
            "-c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart -shortest");
  Make(keyed, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=15 -c:v libx264 -g 25 -pix_fmt yuv420p "
              "-movflags +faststart");
  for (const String& input : {mp4, keyed}) {
    SCOPED_TRACE(input);
    const String out = NewOutputFolder("read-error-out");
    TJobSpec spec;
    spec.Input = input;
    spec.Output = out + "/out.wmv";
    spec.VideoCodec = 19;
    ASSERT_EQ(Convert(spec), erSuccess);
    const String kept = ReadWholeFile(spec.Output);
    {
      const TReadFault fault(input, off_t(ReadWholeFile(input).size() * 4 / 10));
      EXPECT_EQ(Convert(spec), erReadFailed);
    }
    EXPECT_TRUE(ReadWholeFile(spec.Output) == kept) << "the kept file was replaced";
    EXPECT_EQ(FolderEntries(out), std::vector<String>{"out.wmv"});
  }
}

// Some demuxers answer an input error of their own where a file simply ends (RoQ and filmstrip
// at their last packet, WavPack where a cut file stops inside a block): that is the file's end,
// not a failing disk. Each converts whole, as far as the ffmpeg program decodes it.
TEST(BrokenInput, ADemuxersOwnInputErrorAtTheEndIsTheEnd) {
  const String folder = NewOutputFolder("demuxer-eio");
  Make(folder + "/clip.roq", "-f lavfi -i testsrc2=size=160x128:rate=30:duration=2 "
                             "-f lavfi -i sine=sample_rate=22050:duration=2 -c:v roqvideo -c:a roq_dpcm -ac 1");
  Make(folder + "/clip.flm", "-f lavfi -i testsrc2=size=160x120:rate=25:duration=2 -pix_fmt rgba -f filmstrip");
  Make(folder + "/clip.wv", "-f lavfi -i sine=sample_rate=44100:duration=4 -c:a wavpack");
  const String wavPack = ReadWholeFile(folder + "/clip.wv");
  struct TCase {
    String Input;
    bool Pictures;
  };
  std::vector<TCase> cases = {{folder + "/clip.roq", true}, {folder + "/clip.flm", true}};
  for (const int percent : {35, 60, 95}) {
    const String cut = folder + "/cut" + std::to_string(percent) + ".wv";
    WriteFile(cut, wavPack.substr(0, wavPack.size() * size_t(percent) / 100));
    cases.push_back({cut, false});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const String out = NewOutputFolder("demuxer-eio-out");
    TJobSpec spec;
    spec.Input = c.Input;
    spec.Output = out + (c.Pictures ? "/out.wmv" : "/out.wma");
    spec.Format = c.Pictures ? "asf" : "wma";
    spec.VideoCodec = c.Pictures ? 19 : 0;
    const TEngineResult code = Convert(spec);
    EXPECT_TRUE(code == erSuccess || code == erSourceEnded) << "code " << int(code);
    ASSERT_EQ(FolderEntries(out).size(), 1u);
    if (c.Pictures) {
      // Filmstrip's trailer comes as one more packet, which no decoder takes: it may count.
      EXPECT_NEAR(PictureCount(spec.Output), PictureCount(c.Input), 1);
    }
    const double sound = SoundSeconds(c.Input);
    if (sound > 0) {
      EXPECT_NEAR(SoundSeconds(spec.Output), sound, 0.1);
    }
  }
}

// Every profile converts what a cut recording holds, as the ffmpeg program decodes it, and keeps
// it: pictures and sound to where each ends, not a frozen picture or silence past it, at the
// source's level. An MP4 with its index at the front (as phones write it) says it lasts 20 s
// where 10 s are left; a transport stream cut in half; a range that reaches past the end.
TEST(BrokenInput, EveryProfileKeepsWhatACutRecordingHolds) {
  const String folder = NewOutputFolder("cut-half");
  const String clip = "-f lavfi -i testsrc2=size=320x240:rate=25:duration=20 -f lavfi -i "
                      "sine=frequency=330:sample_rate=48000:duration=20 -c:v libx264 -g 50 -pix_fmt yuv420p -c:a aac "
                      "-ac 2 -shortest ";
  Make(folder + "/whole.mp4", clip + "-movflags +faststart");
  Make(folder + "/whole.ts", clip);
  for (const char* name : {"whole.mp4", "whole.ts"}) {
    const String bytes = ReadWholeFile(folder + "/" + name);
    WriteFile(folder + "/cut" + (name + 5), bytes.substr(0, bytes.size() / 2));
  }
  struct TSource {
    const char* Name;
    String Input;
    Int64 Length;  // 0: to the end the probe found
  } sources[] = {
      {"MP4 cut in half", folder + "/cut.mp4", 0},
      {"TS cut in half", folder + "/cut.ts", 0},
      {"a range past the end", folder + "/whole.mp4", 30 * kSecond},
  };
  const TJobSpec profiles[] = {
      ProfileJob("", "wmv.wmv", "asf", 74, 0, 0, 0, 1, 2, 44100, 128000),
      ProfileJob("", "zune.wmv", "asf", 74, 320, 240, 0, 1, 2, 44100, 96000),
      ProfileJob("", "mp3.mp3", "mp3", 0, 0, 0, 0, 86017, 2, 44100, 128000),
      ProfileJob("", "wma.wma", "wma", 0, 0, 0, 0, 1, 2, 44100, 128000),
  };
  for (const TSource& source : sources) {
    const double pictures = PictureEnd(source.Input);
    const double sound = SoundSeconds(source.Input), level = MeanVolumeDb(source.Input);
    ASSERT_EQ(MediaInfo_OpenFile(source.Input.c_str()), erSuccess);
    Int64 length = source.Length;
    if (length == 0) {
      ASSERT_EQ(MediaInfo_GetDur(&length), erSuccess);
    }
    for (TJobSpec job : profiles) {
      SCOPED_TRACE(String(source.Name) + " to " + job.Output);
      const String out = NewOutputFolder("cut-half-out");
      job.Input = source.Input;
      job.Output = out + "/" + job.Output;
      job.Length = length;
      const TEngineResult code = Convert(job);
      // A cut file's length is where its last packet ends: it does not end early.
      EXPECT_EQ(code, length == source.Length ? erSourceEnded : erSuccess);
      ASSERT_EQ(FolderEntries(out).size(), 1u);
      if (job.VideoCodec) {
        EXPECT_NEAR(PictureCount(job.Output) / 25.0, pictures, 0.1);
      }
      EXPECT_NEAR(SoundSeconds(job.Output), sound, 0.1);
      EXPECT_NEAR(MeanVolumeDb(job.Output), level, 0.5);
      Int64 position = 0;
      ASSERT_EQ(MediaConv_GetCurrentPosition(&position), erSuccess);
      EXPECT_NEAR(double(position) / kSecond, std::max(job.VideoCodec ? pictures : 0.0, sound), 0.1);
    }
  }
}

// A look at a file that could not open it again (no file descriptor left while jobs start, a
// share that blinked) says so, and is not remembered for the file: the next probe of the joined
// recording finds its jumps and its whole length. Remembered, the file read as its first part
// for the rest of the run.
TEST(BrokenInput, ALookThatFailedSaysWhyAndIsNotRemembered) {
  const String folder = NewOutputFolder("failed-look");
  const String part = ReadWholeFile(RampTransportStream());
  const String joined = folder + "/joined.ts";
  WriteFile(joined, part + part);
  const int pictures = PictureCount(joined);
  const pid_t child = ForkAlone();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Every descriptor but one taken: the demuxer opens the file, the look at its stamps cannot.
    rlimit limit{256, 256};
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> taken;
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
    close(taken.back());
    taken.pop_back();
    const TEngineResult failed = MediaInfo_OpenFile(joined.c_str());
    for (int i = 0; i < 8; ++i) close(taken[taken.size() - 1 - size_t(i)]);
    Int64 length = 0;
    const bool whole = MediaInfo_OpenFile(joined.c_str()) == erSuccess && MediaInfo_GetDur(&length) == erSuccess &&
                       std::abs(double(length) / kSecond - pictures * 0.04) < 0.05;
    _exit(whole ? failed : 99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), erTooManyFiles) << "99: the second probe did not find the whole length";
}

// A file whose reading fails (a failing disk, a share that went away) is named as such, not as a
// recording that has not begun, nor as a format not read: at its first byte and amid its header.
TEST(BrokenInput, AReadErrorSaysSo) {
  for (const off_t from : {off_t(0), off_t(4096)}) {
    SCOPED_TRACE(from);
    const TReadFault fault(Media().Mp4, from);
    EXPECT_EQ(MediaInfo_OpenFile(Media().Mp4.c_str()), erReadFailed);
  }
  EXPECT_EQ(MediaInfo_OpenFile(Media().Mp4.c_str()), erSuccess) << "read again, as it is";
}

}  // namespace
