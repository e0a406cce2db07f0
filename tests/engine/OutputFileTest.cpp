// Where a job writes: its output has no name until it is complete, so that a killed job leaves
// nothing; where unnamed files are switched off (as on a file system without them), the named
// temporary file a killed job leaves is removed by the next job in the folder. Neither way adds to
// the output's name, so any name the file system takes converts.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MediaFixture.h"
#include "engine/MediaConv.h"
#include "engine/OutputFile.h"

namespace {

using namespace std::chrono_literals;

// Half a second of sound into an ASF file: the cheapest job that writes an output.
TJobSpec SoundJob(const String& output) {
  TJobSpec job;
  job.Input = Media().Wav;
  job.Output = output;
  job.Length = kSecond / 2;
  return job;
}

std::vector<String> SortedEntries(const String& folder) {
  std::vector<String> names = FolderEntries(folder);
  std::sort(names.begin(), names.end());
  return names;
}

// Restores unnamed outputs however the test ends.
struct TUnnamedFiles {
  explicit TUnnamedFiles(bool use) { SetUnnamedOutputFiles(use); }
  ~TUnnamedFiles() { SetUnnamedOutputFiles(true); }
};

// Starts the job in a child process and kills it with SIGKILL once the job has written some of
// its output.
void KillInTheMiddle(const TJobSpec& job, bool unnamed) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = ForkAlone();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetUnnamedOutputFiles(unnamed);
    MediaConvSetParts(1);
    if (StartJob(job) != erSuccess) _exit(1);
    Int64 position = 0;
    while (position == 0) {
      std::this_thread::sleep_for(1ms);
      MediaConv_GetCurrentPosition(&position);
    }
    if (write(ready[1], "!", 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char signal = 0;
  const bool running = read(ready[0], &signal, 1) == 1;
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(running) << "the job did not start";
}

TEST(OutputFile, AKilledJobLeavesNothingOnceTheNextJobStarts) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed file" : "named temporary file");
    const String folder = NewOutputFolder(unnamed ? "killed" : "killed-named");
    KillInTheMiddle(LongJob(folder + "/out.wmv"), unnamed);
    const std::vector<String> left = FolderEntries(folder);
    if (unnamed) {
      EXPECT_EQ(left, std::vector<String>{}) << "an unnamed file goes with its process";
    } else {
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].rfind(".tavren-", 0), 0u) << left[0];
    }
    // The next job in that folder, however it writes, leaves only its own output.
    ASSERT_EQ(Convert(SoundJob(folder + "/next.wmv")), erSuccess);
    EXPECT_EQ(FolderEntries(folder), std::vector<String>{"next.wmv"});
  }
}

TEST(OutputFile, ALiveJobsTemporaryFileIsLeftAlone) {
  TUnnamedFiles named(false);
  const String folder = NewOutputFolder("two-jobs");
  // A job of another process, still writing: its temporary file is locked.
  const String other = folder + "/.tavren-abcdef";
  std::ofstream(other) << "another job's output";
  const pid_t child = ForkAlone();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(other.c_str(), O_RDONLY);
    flock(fd, LOCK_EX);
    for (;;) pause();
  }
  for (int i = 0; i < 500; ++i) {  // until the child holds the lock
    const int fd = open(other.c_str(), O_RDONLY);
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    if (held) break;
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(Convert(SoundJob(folder + "/mine.wmv")), erSuccess);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(SortedEntries(folder), (std::vector<String>{".tavren-abcdef", "mine.wmv"}));
}

TEST(OutputFile, AnyNameTheFileSystemTakesConverts) {
  const String name = String(249, 'n') + ".wmv";  // 253 bytes; the longest is 255
  struct TCase {
    const char* Name;
    bool Unnamed;
    bool Existing;  // a file of the user's is replaced
  };
  const TCase cases[] = {{"new, unnamed", true, false}, {"replaced, unnamed", true, true},
                         {"new, named temporary", false, false}, {"replaced, named temporary", false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TUnnamedFiles files(c.Unnamed);
    const String folder = NewOutputFolder("long-name");
    if (c.Existing) std::ofstream(folder + "/" + name) << "the user's old file";
    ASSERT_EQ(Convert(SoundJob(folder + "/" + name)), erSuccess);
    EXPECT_EQ(FolderEntries(folder), std::vector<String>{name});
    EXPECT_EQ(FFprobe(folder + "/" + name).Format["format_name"], "asf");
    if (c.Existing) {
      EXPECT_GT(std::filesystem::file_size(folder + "/" + name), 1000u) << "replaced";
    }
  }
}

}  // namespace
