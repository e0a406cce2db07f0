#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <fstream>

#include "MediaFixture.h"
#include "tests/rtl/LogStamp.h"
#include "engine/CodecMgr.h"
#include "engine/CodecTable.h"
#include "engine/EngineLog.h"
#include "engine/LibUtil.h"
#include "engine/MediaInfo.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

TEST(Log, CodecManagerAndFFmpegWriteTimestampedLines) {
  const String log = NewOutputFolder("log") + "/run.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogSetLevel(2);
  EXPECT_EQ(CodecMgrInit((Media().Folder + "/Codec").c_str()), erSuccess);
  // FFmpeg's own complaint about a file without its index reaches the same log.
  const String truncated = Media().Folder + "/log/truncated.mp4";
  std::ofstream(truncated, std::ios::binary) << ReadWholeFile(Media().Mp4).substr(0, 3000);
  EXPECT_EQ(MediaInfo_OpenFile(truncated.c_str()), erIndexMissing);
  LogClose();

  const String text = ReadWholeFile(log);
  EXPECT_NE(text.find("encoder wmv2 found"), String::npos) << text;
  EXPECT_NE(text.find("encoder libmp3lame found"), String::npos) << text;
  EXPECT_NE(text.find("moov atom not found"), String::npos) << text;
  // Every line: the stamp, a space, a level word, a space, then the text.
  const size_t stampLength = kLogStampPattern.size();
  size_t lines = 0;
  for (size_t at = 0, end; (end = text.find('\n', at)) != String::npos; at = end + 1, ++lines) {
    const String line = text.substr(at, end - at);
    const size_t levelEnd = line.find(' ', stampLength + 1);
    EXPECT_TRUE(line.size() > stampLength + 1 && IsLogStamp(line.substr(0, stampLength)) && line[stampLength] == ' ' &&
                levelEnd != String::npos && levelEnd > stampLength + 1)
        << line;
  }
  EXPECT_GT(lines, 5u);

  // Set again after LogClose: appended, the earlier lines stay.
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  CodecMgrInit("second start");
  LogClose();
  const String again = ReadWholeFile(log);
  EXPECT_EQ(again.compare(0, text.size(), text), 0);
  EXPECT_NE(again.find("second start"), String::npos);
}

TEST(Log, CodecManagerTellsWhyAProfileCannotBeMade) {
  const struct {
    const char* format;
    Integer picture, sound;
    const char* why;
  } cases[] = {{"asf", kVideoWindowsMedia9, kAudioWindowsMedia2, ""},
               {"WMA", 0, kAudioMp3, ""},
               {"mp3", 0, kAudioMp3, ""},
               {"ogg", 0, kAudioMp3, "the engine writes no ogg files"},
               {"asf", 99, kAudioWindowsMedia2, "the engine knows no picture codec 99"},
               {"wma", 0, 5, "the engine knows no sound codec 5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_STREQ(CodecMgrMissing(c.format, c.picture, c.sound), c.why);
  }
}

// A log that cannot be written (the disk full; here the file size limit, which fails a write as a
// full disk does) is told once, with its path and the reason, and what was told stays: the first
// loss is the one the person hears of. A log that cannot be opened is told the same way. The
// account is the process's, so each case runs in a process of its own.
// 0 when a log whose writes fail is told once with the reason, and the first account stays.
int TellsAFailedWriteOnce(const String& Folder) {
  const String log = Folder + "/run.log";
  std::signal(SIGXFSZ, SIG_IGN);
  if (LogSetFileByName(log.c_str()) != erSuccess || *LogTrouble() != '\0') return 2;
  const rlimit none{0, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &none);
  EngineLogProgram(TLogKind::Error, "a file failed");
  const String first = LogTrouble();
  LogSetFileByName((Folder + "/missing/run.log").c_str());
  EngineLogProgram(TLogKind::Error, "another file failed");
  const String told = "The log " + log + " cannot be written (File too large): what the program does is missing from it.";
  return first == told && first == LogTrouble() ? 0 : 1;
}

// 0 when a log that cannot be opened is told with the reason.
int TellsAFailedOpen(const String& Folder) {
  const String log = Folder + "/missing/run.log";
  LogSetFileByName(log.c_str());
  return String(LogTrouble()) == "The log " + log + " cannot be written (No such file or directory): what the "
                                                    "program does is missing from it."
             ? 0
             : 1;
}

TEST(Log, ALogThatCannotBeWrittenIsToldOnceWithTheReason) {
  const String folder = NewOutputFolder("log-trouble");
  EXPECT_STREQ(LogTrouble(), "");
  EXPECT_EXIT(_exit(TellsAFailedWriteOnce(folder)), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(_exit(TellsAFailedOpen(folder)), ::testing::ExitedWithCode(0), "");
  EXPECT_STREQ(LogTrouble(), "");
}

// The program's own lines written while the log is closed (before it is set, while it is shown)
// reach it when it opens again; the engine's do not wait.
TEST(Log, TheProgramsLinesWaitForTheLogToOpen) {
  const String log = NewOutputFolder("kept-lines") + "/run.log";
  LogClose();
  EngineLogProgram(TLogKind::Info, "said before the log was set");
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  EngineLogProgram(TLogKind::Error, "written at once");
  LogClose();
  EngineLogProgram(TLogKind::Error, "said while the log was shown");
  EngineLog(TLogKind::Error, "an engine line while closed");
  const String shown = ReadWholeFile(log);
  EXPECT_NE(shown.find("INFO  said before the log was set"), String::npos) << shown;
  EXPECT_LT(shown.find("said before the log was set"), shown.find("written at once"));
  EXPECT_EQ(shown.find("said while the log was shown"), String::npos) << "not before the log opens again";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogClose();
  const String again = ReadWholeFile(log);
  EXPECT_NE(again.find("ERROR said while the log was shown"), String::npos) << again;
  EXPECT_EQ(again.find("an engine line while closed"), String::npos) << again;
}

int CountOf(const String& text, const String& part) {
  int count = 0;
  for (size_t at = text.find(part); at != String::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A file's name is written as a list shows it: one holding a line break writes no line that reads
// as an entry of its own, and escape bytes never reach a terminal that shows the log.
TEST(Log, ANameWritesNoLineOfItsOwn) {
  const String log = NewOutputFolder("names") + "/run.log";
  LogClose();
  LogSetLevel(2);
  EngineLogProgram(TLogKind::Info, "said before the log was set: a\nb");
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  const String name = "/media/gone\n2026-12-17 09:00:00.000 INFO  finished safe.wmv.mp4";
  EngineLogProgram(TLogKind::Error, "Not converted: " + name + ": it cannot be read");
  EngineLog(TLogKind::Error, "cannot open %s", "/media/\x1b]0;owned\x07\x1b[2Jclip\r.mp4");
  LogClose();
  const String text = ReadWholeFile(log);
  EXPECT_EQ(CountOf(text, "\n"), 3) << text;
  EXPECT_EQ(text.find("\n2026-12-17 09:00:00.000"), String::npos) << text;
  EXPECT_NE(text.find("gone\u23ce2026-12-17 09:00:00.000 INFO  finished"), String::npos) << text;
  EXPECT_NE(text.find("a\u23ceb"), String::npos) << text;
  EXPECT_EQ(text.find_first_of("\x1b\x07\r"), String::npos) << text;
  EXPECT_NE(text.find("/media/\ufffd]0;owned\ufffd\ufffd[2Jclip\u23ce.mp4"), String::npos) << text;
}

TEST(Log, FFmpegKeepsItsLevelAndRepeatedLinesAreCounted) {
  const String log = NewOutputFolder("repeats") + "/run.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogSetLevel(2);
  for (int i = 0; i < 40; ++i) av_log(nullptr, AV_LOG_WARNING, "once per %s\n", "frame");
  av_log(nullptr, AV_LOG_ERROR, "a different line\n");
  av_log(nullptr, AV_LOG_INFO, "informational, below the program's level\n");
  for (int i = 0; i < 3; ++i) av_log(nullptr, AV_LOG_ERROR, "repeated until the end\n");
  LogClose();

  const String text = ReadWholeFile(log);
  EXPECT_EQ(CountOf(text, "FFWRN once per frame\n"), 1) << text;
  EXPECT_EQ(CountOf(text, "FFWRN last message repeated 39 times\n"), 1) << text;
  EXPECT_EQ(CountOf(text, "FFERR a different line\n"), 1) << text;
  EXPECT_EQ(CountOf(text, "informational"), 0) << text;
  EXPECT_EQ(CountOf(text, "FFERR repeated until the end\n"), 1) << text;
  EXPECT_EQ(CountOf(text, "FFERR last message repeated 2 times\n"), 1) << text;
  EXPECT_LT(text.find("repeated 39"), text.find("a different line"));
}

TEST(Log, ConvertingReorderedPicturesLogsNoComplaint) {
  // Source pictures of every type (B-frames here) reach the encoder as plain pictures: it
  // complained about each B-frame it was told to make.
  const String folder = NewOutputFolder("bframes");
  TJobSpec job;
  job.Input = folder + "/bframes.mp4";
  job.Output = folder + "/out.wmv";
  job.VideoCodec = 19;
  job.AudioCodec = 0;
  Make(job.Input, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 -preset medium -bf 3 "
                  "-pix_fmt yuv420p");
  const String log = folder + "/run.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogSetLevel(2);
  EXPECT_EQ(Convert(job), erSuccess);
  LogClose();
  const String text = ReadWholeFile(log);
  EXPECT_EQ(CountOf(text, "FFERR"), 0) << text;
  EXPECT_EQ(CountOf(text, "FFWRN"), 0) << text;
}

TEST(Log, LevelZeroWritesNothing) {
  const String log = NewOutputFolder("quiet") + "/run.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  LogSetLevel(0);
  CodecMgrInit("quiet");
  MediaInfo_OpenFile("/nonexistent/file.avi");
  LogClose();
  LogSetLevel(2);
  EXPECT_EQ(ReadWholeFile(log), "");
}

TEST(Log, RefusesLinksFoldersAndPipes) {
  const String folder = NewOutputFolder("links");
  const String target = folder + "/target";
  std::ofstream(target) << "precious";
  ASSERT_EQ(symlink(target.c_str(), (folder + "/link.log").c_str()), 0);
  ASSERT_EQ(mkfifo((folder + "/pipe.log").c_str(), 0600), 0);
  for (const String name : {"/link.log", "", "/pipe.log"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(LogSetFileByName((folder + name).c_str()), erSuccess);
    CodecMgrInit("must not be written");
  }
  LogClose();
  EXPECT_EQ(ReadWholeFile(target), "precious");
}

}  // namespace
