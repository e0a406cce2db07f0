/*
 * Drives whole conversions through the MediaConv_ calls and checks what a caller sees when a job
 * is paused, cancelled, out of disk space, refused at setup or without pictures. A test fills a
 * TJobSpec, hands it to a helper such as StartJob or Convert, and reads the outcome through
 * MediaConv_WaitFor as a finished flag and a result code. The calls take no job handle, so the
 * tests share the engine's one state, and a job has to be over before the next one starts. Each
 * test has an output folder of its own, which lets FolderEntries show exactly what a job left
 * behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "MediaFixture.h"
#include "engine/LibUtil.h"
#include "engine/MediaConv.h"

namespace {

using namespace std::chrono_literals;

TEST(JobControl, PauseHoldsTheJobAndContinueFinishesIt) {
  const String folder = NewOutputFolder("pause");
  const TJobSpec job = LongJob(folder + "/out.wmv");
  ASSERT_EQ(StartJob(job), erSuccess);
  Int64 before = 0, after = -1;
  Byte finished = 0, result = 0;
  // Pause once the first pictures are through, so that there is a snapshot.
  while (before == 0 && !finished) {
    // WaitFor is polled along with the position, so a job that ends before it reports one stops
    // the loop instead of leaving it spinning.
    std::this_thread::sleep_for(1ms);
    MediaConv_GetCurrentPosition(&before);
    MediaConv_WaitFor(&finished, &result);
  }
  ASSERT_EQ(MediaConv_Pause(), erSuccess);
  std::this_thread::sleep_for(200ms);  // the stages finish the frame they hold
  // Read again, since frames still in the stages at the pause may have moved the position past the
  // loop's value.
  MediaConv_GetCurrentPosition(&before);
  std::this_thread::sleep_for(300ms);
  MediaConv_GetCurrentPosition(&after);
  // WaitFor answers at once, even for a paused job. A result of 0 comes from an unfinished job as
  // well as a cancelled one, so finished has to be read first.
  MediaConv_WaitFor(&finished, &result);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(before, after);
  // The clip lasts 10 s. A position short of that shows the pause caught the job midway, as a job
  // already done would hold still too.
  EXPECT_LT(after, 10 * kSecond);

  // The picture being converted, in the library's buffer.
  Byte* pixels = nullptr;
  Integer size = 0, width = 0, height = 0;
  ASSERT_EQ(MediaConv_GetSnap(&pixels, &size, &width, &height), erSuccess);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  // Four bytes a pixel and no padding between rows: 640 * 480 * 4 = 1,228,800. The asserts stop
  // the test before pixels is read if there is no buffer.
  ASSERT_EQ(size, 640 * 480 * 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels[3], 255);

  ASSERT_EQ(MediaConv_Continue(), erSuccess);
  EXPECT_EQ(WaitForJob(), erSuccess);
  MediaConv_GetCurrentPosition(&after);
  EXPECT_NEAR(double(after) / kSecond, 10.0, 0.1);
  // The output is the sole entry, so no working file stays beside it.
  EXPECT_EQ(FolderEntries(folder), std::vector<String>{"out.wmv"});
}

TEST(JobControl, CancelLeavesNothingUnderTheOutputName) {
  const String folder = NewOutputFolder("cancel");
  struct TCase {
    const char* Name;
    bool Existing;  // a file of the user's stands under the output name
    bool Paused;    // the job is cancelled while paused
  };
  const TCase cases[] = {{"new name", false, false}, {"existing file", true, false}, {"paused job", false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String output = folder + "/out.wmv";
    if (c.Existing) std::ofstream(output) << "the user's old file";
    ASSERT_EQ(StartJob(LongJob(output)), erSuccess);
    std::this_thread::sleep_for(50ms);
    if (c.Paused) {
      ASSERT_EQ(MediaConv_Pause(), erSuccess);
    }
    ASSERT_EQ(MediaConv_Cancel(), erSuccess);
    // Starts at 9 so that the 0 expected below must have been written by WaitFor. It is asked just
    // once: the job has to be over by the time Cancel returns.
    Byte finished = 0, result = 9;
    MediaConv_WaitFor(&finished, &result);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(result, 0);
    if (c.Existing) {
      EXPECT_EQ(ReadWholeFile(output), "the user's old file");
      EXPECT_EQ(FolderEntries(folder), std::vector<String>{"out.wmv"});
      // The cases share the folder, and the next one expects to find it empty.
      unlink(output.c_str());
    } else {
      EXPECT_TRUE(FolderEntries(folder).empty());
    }
  }
}

// A cancel that comes once the output has its name (the program ending just after a file was
// done) keeps the file, and the log says it was finished, not that it was cancelled.
TEST(JobControl, ACancelAfterTheFileIsNamedLeavesItFinished) {
  // The log lines hold this path, so the folder's name must not contain the word "cancelled" that
  // is searched for below.
  const String folder = NewOutputFolder("late-cancel");
  const String log = folder + "/run.log";
  ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
  // The moment between naming the file and the end of the threads is short, so five jobs give it
  // several chances to be hit.
  for (int i = 0; i < 5; ++i) {
    const String output = folder + "/out" + std::to_string(i) + ".mp3";
    TJobSpec job;
    job.Input = Media().Wav;
    job.Output = output;
    job.Format = "mp3";
    job.AudioCodec = 86017;
    ASSERT_EQ(StartJob(job), erSuccess);
    // As soon as the name is there: the job's threads are still tidying up.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (access(output.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_EQ(MediaConv_Cancel(), erSuccess);
    EXPECT_EQ(access(output.c_str(), F_OK), 0) << output;
  }
  LogClose();
  const String text = ReadWholeFile(log);
  EXPECT_EQ(text.find("cancelled"), String::npos) << text;
  EXPECT_NE(text.find("finished " + folder + "/out4.mp3"), String::npos) << text;
}

TEST(JobControl, FullDiskFailsTheJobAndRemovesTheFile) {
  const String folder = NewOutputFolder("full");
  EXPECT_EQ(ConvertOnAFullDisk(LongJob(folder + "/out.wmv")), erDiskFull) << "a full disk is named as such";
  EXPECT_TRUE(FolderEntries(folder).empty());
}

struct TSetupCase {
  const char* Name;
  // Turns a common job into the failing one. A std::function, because some cases capture the
  // test's paths.
  std::function<void(TJobSpec&)> Set;
  TEngineResult Code;
};

TEST(JobControl, SetupFailuresAnswerTheirCodeAndWaitForReportsIt) {
  const String folder = NewOutputFolder("setup");
  // Kept in a second folder, since the first must stay empty for the check after each case.
  const String pictures = NewOutputFolder("setup-source") + "/pictures.mp4";
  // The one input is a picture generator, so the file has no sound stream, as the last case needs.
  Make(pictures, "-f lavfi -i testsrc2=size=160x120:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  // The long name is 252 + 4 = 256 bytes, one more than the 255 that Linux file systems commonly
  // allow.
  const TSetupCase cases[] = {
      {"unknown picture codec", [](TJobSpec& j) { j.VideoCodec = 20; }, erEncoderFailed},
      {"unknown sound codec", [](TJobSpec& j) { j.AudioCodec = 2; }, erEncoderFailed},
      {"unknown container", [](TJobSpec& j) { j.Format = "avi"; }, erUnsupportedFormat},
      {"missing output folder", [&](TJobSpec& j) { j.Output = folder + "/no/out.wmv"; }, erCannotCreateOutput},
      {"output is a folder", [&](TJobSpec& j) { j.Output = folder; }, erCannotCreateOutput},
      {"output name of 256 bytes", [&](TJobSpec& j) { j.Output = folder + "/" + String(252, 'n') + ".wmv"; },
       erCannotCreateOutput},
      {"odd picture size", [](TJobSpec& j) { j.Width = 321; j.Height = 240; }, erOutputParameters},
      {"six channels", [](TJobSpec& j) { j.Channels = 6; }, erOutputParameters},
      {"MP3 file with WMA sound", [](TJobSpec& j) { j.Format = "mp3"; j.VideoCodec = 0; }, erOutputParameters},
      {"MP3 writer at 96 kHz", [](TJobSpec& j) { j.Format = "mp3"; j.VideoCodec = 0; j.AudioCodec = 86017; j.SampleRate = 96000; },
       erOutputParameters},
      {"sound-only source into an MP3 without sound",
       [](TJobSpec& j) { j.Input = Media().Wav; j.Format = "mp3"; j.VideoCodec = 0; j.AudioCodec = 0; },
       erOutputParameters},
      {"picture-only source into an MP3",
       [&](TJobSpec& j) { j.Input = pictures; j.Format = "mp3"; j.VideoCodec = 0; j.AudioCodec = 86017; },
       erNoSoundForFormat},
  };
  for (const TSetupCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJobSpec job;
    job.Input = Media().Mp4;
    job.Output = folder + "/out.wmv";
    job.VideoCodec = 19;
    // Runs after the common values are set, so that a case can override any of them.
    c.Set(job);
    EXPECT_EQ(StartJob(job), c.Code);
    Byte finished = 0, result = 0;
    // A job refused at the start must still look finished, with the same code, to a caller that
    // only polls WaitFor.
    MediaConv_WaitFor(&finished, &result);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(result, c.Code);
    EXPECT_TRUE(FolderEntries(folder).empty());
  }
}

TEST(JobControl, RunNeedsANewDescriptionAndDvdIsRefused) {
  const String folder = NewOutputFolder("again");
  TJobSpec job;
  job.Input = Media().Wav;
  job.Output = folder + "/out.mp3";
  job.Format = "mp3";
  job.AudioCodec = 86017;
  ASSERT_EQ(Convert(job), erSuccess);
  // The description went with the job: a second Run has no input.
  EXPECT_EQ(MediaConv_Run(), erInputNotFound);
  EXPECT_EQ(MediaConv_AddInputDVD("/dev/dvd", 0, 0, -1), erUnsupportedFormat);
  Byte finished = 0, result = 0;
  // The refused DVD call replaces the earlier outcome: the code is its own, not the
  // erInputNotFound of the Run before it.
  MediaConv_WaitFor(&finished, &result);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(result, erUnsupportedFormat);
}

TEST(JobControl, SoundOnlyJobHasNoSnapshot) {
  const String folder = NewOutputFolder("nosnap");
  TJobSpec job;
  job.Input = Media().Mp4;
  job.Output = folder + "/out.mp3";
  job.Format = "mp3";
  job.AudioCodec = 86017;
  ASSERT_EQ(Convert(job), erSuccess);
  // A pointer that is not null, and sizes of 5, show that GetSnap itself clears all four values.
  // It answers erSuccess even without a picture, so a caller has to check the pointer.
  Byte* pixels = reinterpret_cast<Byte*>(&job);
  Integer size = 5, width = 5, height = 5;
  EXPECT_EQ(MediaConv_GetSnap(&pixels, &size, &width, &height), erSuccess);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

}  // namespace
