#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "FakeEngine.h"
#include "core/Convert.h"
#include "core/Formats.h"
#include "core/VideoList.h"
#include "rtl/FileUtils.h"
#include "tests/rtl/ScratchDir.h"

namespace {

// Describes the job of the list's file at Index for the default profile, runs it and polls it to
// the end; the output's path.
String ConvertWithDefaultProfile(TVideoList& list, Integer Index, const ScratchDir& dir) {
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  FormatDetail detail;
  formats.BuildDetail(detail);
  EXPECT_EQ(detail.FileExt, "wmv");
  list.SetOutDir(dir.Folder());
  TVideoInfo* video = list.GetInfo(Index);
  const String output = list.GetOutDir() + video->Task->OutName + "." + detail.FileExt;
  TMediaConverter converter;
  converter.DescribeJob(list.GetPath(Index), *video->Task, detail, output);
  converter.Run({});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!converter.IsFinished()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the job did not finish";
      return output;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(converter.GetJobResult(), 0);
  EXPECT_TRUE(FileExists(output));
  return output;
}

// The length ffprobe reads in a file's header, seconds; -1 when it states none.
double StatedSeconds(const String& path) {
  const String command = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char text[64] = {};
  const bool read = fgets(text, sizeof text, pipe) != nullptr;
  pclose(pipe);
  return read && std::isdigit(static_cast<unsigned char>(text[0])) ? std::atof(text) : -1;
}

String ReadBytes(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The whole road against the real engine: probe a generated clip, describe the job for the
// default profile, run it and poll it to the end.
TEST(RealEngine, ConvertsAClipWithTheDefaultProfile) {
  ScratchDir dir;
  const std::string clip = dir.File("clip.mp4");
  const std::string command =
      "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 "
      "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -c:v mpeg4 -c:a aac -shortest '" +
      clip + "'";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the ffmpeg program could not make the clip";

  TVideoList list(dir.File("configure.ini"));
  TMediaInfo info;
  list.AddFile(&info, clip);
  ASSERT_EQ(list.GetCount(), 1);
  TVideoInfo* video = list.GetInfo(0);
  EXPECT_TRUE(video->HasVideo);
  EXPECT_TRUE(video->HasAudio);
  EXPECT_EQ(video->Task->Crop, Rect(0, 0, 320, 240));
  EXPECT_NEAR(static_cast<double>(video->Duration), 20000000.0, 1000000.0);
  EXPECT_EQ(ConvertWithDefaultProfile(list, 0, dir), dir.File("clip_mp4.wmv"));
}

// WebM as a web browser's recorder writes it, and Matroska still being recorded, state no length:
// each is listed with the length its packets reach and converted whole. A recording that grows
// after it was added converts what it held then, the length its row shows.
TEST(RealEngine, FilesThatStateNoLengthAreListedWithItAndConvertedWhole) {
  ScratchDir dir;
  // Written through a pipe, as a recorder writes, the muxer cannot go back for the length.
  const std::string sources = "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 "
                              "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 ";
  const std::string webm = dir.File("recorded.webm"), mkv = dir.File("recording.mkv"), whole = dir.File("whole");
  const std::string command = "ffmpeg -nostdin -loglevel error " + sources +
                              "-c:v libvpx -deadline realtime -c:a libopus -f webm pipe:1 > '" + webm +
                              "' && ffmpeg -nostdin -loglevel error " + sources +
                              "-c:v mpeg4 -c:a aac -f matroska pipe:1 > '" + whole + "'";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the ffmpeg program could not make the clips";
  const String recorded = ReadBytes(whole);
  std::ofstream(mkv, std::ios::binary) << recorded.substr(0, recorded.size() / 2);

  TVideoList list(dir.File("configure.ini"));
  TMediaInfo info;
  list.AddFile(&info, webm);
  list.AddFile(&info, mkv);
  std::ofstream(mkv, std::ios::binary | std::ios::app) << recorded.substr(recorded.size() / 2);
  const struct {
    const char* Name;
    double Seconds;  // as listed
  } cases[] = {{"recorded.webm", 2.0}, {"recording.mkv, half of it when added", 1.0}};
  for (Integer i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].Name);
    const TVideoInfo* video = list.GetInfo(i);
    EXPECT_NEAR(static_cast<double>(video->Duration) / 1e7, cases[i].Seconds, 0.5);
    EXPECT_EQ(video->Task->EndTime, video->Duration);
    EXPECT_NEAR(StatedSeconds(ConvertWithDefaultProfile(list, i, dir)), static_cast<double>(video->Duration) / 1e7,
                0.2);
  }
}
