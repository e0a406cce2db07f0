// Where a job writes: its output has no name until it is complete, so that a killed job leaves
// nothing; where unnamed files are switched off (as on a file system without them), the named
// temporary file a killed job leaves is removed by the sweep of its record, and nothing else is. Neither way adds to
// the output's name, so any name the file system takes converts. A finished output never
// replaces a file that came under its name while the job ran: it waits to be told.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MediaFixture.h"
#include "engine/MediaConv.h"
#include "engine/OutputFile.h"
#include "rtl/TemporaryFiles.h"
#include "tests/rtl/LocklessFolder.h"
#include "tests/rtl/RefusedCalls.h"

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
void KillInTheMiddle(const TJobSpec& job, bool unnamed, const String& records) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = ForkAlone();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StartTemporaryRecord(records);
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

// A person's own files of the temporaries' form stay through jobs into their folder and through
// the sweep after a kill; the sweep of the killed job's record (a later start's, core/Temporaries.h)
// takes what it left and nothing else.
TEST(OutputFile, AKilledJobsLeftoverGoesAtTheSweepAndAPersonsFilesStay) {
  const std::vector<String> persons = {".tavren-abc123", ".tavren-notes1", ".tavren-Ab12c", ".tavren-Ab12cd.wmv",
                                       "tavren-Ab12cd"};
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed file" : "named temporary file");
    const String folder = NewOutputFolder(unnamed ? "killed" : "killed-named");
    const String records = NewOutputFolder("killed-records");
    for (const String& name : persons) std::ofstream(folder + "/" + name) << "a person's file";
    KillInTheMiddle(LongJob(folder + "/out.wmv"), unnamed, records);
    const std::vector<String> left = FolderEntries(folder);
    EXPECT_EQ(left.size(), persons.size() + (unnamed ? 0 : 1)) << "an unnamed file goes with its process";
    // The next job in that folder, however it writes, removes nothing.
    ASSERT_EQ(Convert(SoundJob(folder + "/next.wmv")), erSuccess);
    EXPECT_EQ(FolderEntries(folder).size(), left.size() + 1);
    std::vector<String> removed;
    RemoveEndedTemporaries(records, [&](const String& path) { removed.push_back(path); });
    EXPECT_EQ(removed.size(), unnamed ? 0u : 1u);
    std::vector<String> expected = persons;
    expected.push_back("next.wmv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedEntries(folder), expected);
    for (const String& name : persons) EXPECT_EQ(ReadWholeFile(folder + "/" + name), "a person's file") << name;
  }
}

// A share without locks or unnamed files (NFS without a lock manager) is converted into as any
// folder: one named temporary file a job, without its lock, and nothing left beside the output,
// new or in place of the user's file.
TEST(OutputFile, AFolderWithoutLocksOrUnnamedFilesConverts) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "replaced" : "new");
    const String folder = NewOutputFolder("lockless");
    TLocklessFolder lockless(folder, kLocklessNoLocks);
    if (existing) std::ofstream(folder + "/out.wmv") << "the user's old file";
    ASSERT_EQ(Convert(SoundJob(folder + "/out.wmv")), erSuccess);
    EXPECT_EQ(FolderEntries(folder), std::vector<String>{"out.wmv"});
    EXPECT_GT(std::filesystem::file_size(folder + "/out.wmv"), 1000u);
  }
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

// How a finished file is named, the file under the output name as a test left it. The job's own
// file is empty here; another program's has text.
struct TNamingCase {
  const char* Name;
  bool ThereAtStart;     // a file stands under the output name when the job is set up
  bool ComesMeanwhile;   // one comes there while the job runs, or that one is rewritten
  bool FreedMeanwhile;   // and goes again before the user has answered
  bool Replace;          // the user's answer, when asked
  bool Waits;            // the finished file waits for that answer
  std::vector<std::pair<String, String>> Left;  // every file in the folder, with its text
};

// Names a finished (empty) output as the case says, in a child process where `refused` fail:
// 0 when it was published at once, 1 when it waited, 2 when naming failed.
int NameInAChild(const TNamingCase& c, const String& output, bool unnamed, const std::vector<TRefusedCall>& refused) {
  const pid_t child = ForkAlone();
  if (child == 0) {
    SetUnnamedOutputFiles(unnamed);
    if (!RefuseCalls(refused)) _exit(77);
    try {
      OutputFile file(output, "asf");
      if (c.ComesMeanwhile) std::ofstream(output, std::ios::trunc) << (c.ThereAtStart ? "rewritten" : "another file");
      if (file.Publish()) _exit(0);
      if (c.FreedMeanwhile) unlink(output.c_str());
      if (c.Replace)
        file.Replace();
      else
        file.Keep();
      _exit(1);
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Alike for an unnamed file, a named temporary one, and one on a file system whose rename cannot
// refuse to replace (a link names it there).
TEST(OutputFile, AFinishedFileReplacesOnlyTheFileTheCallerWasAskedAbout) {
  const TNamingCase cases[] = {
      {"a free name", false, false, false, false, false, {{"out.wmv", ""}}},
      {"the file asked about, as it was", true, false, false, false, false, {{"out.wmv", ""}}},
      {"a file that came meanwhile, kept", false, true, false, false, true,
       {{"out (2).wmv", ""}, {"out.wmv", "another file"}}},
      {"a file that came meanwhile, replaced", false, true, false, true, true, {{"out.wmv", ""}}},
      {"the file asked about, rewritten meanwhile, kept", true, true, false, false, true,
       {{"out (2).wmv", ""}, {"out.wmv", "rewritten"}}},
      {"a file that came and went before the answer, kept", false, true, true, false, true, {{"out.wmv", ""}}},
  };
  struct TWay {
    const char* Name;
    bool Unnamed;
    std::vector<TRefusedCall> Refused;
  };
  const TWay ways[] = {{"unnamed file", true, {}},
                       {"named temporary file", false, {}},
                       {"named temporary file, rename without the flag", false,
                        {{SYS_renameat2, EINVAL, 4, RENAME_NOREPLACE}}}};
  for (const TWay& way : ways) {
    for (const TNamingCase& c : cases) {
      SCOPED_TRACE(String(way.Name) + ": " + c.Name);
      const String folder = NewOutputFolder("naming");
      const String output = folder + "/out.wmv";
      if (c.ThereAtStart) std::ofstream(output) << "the file asked about";
      const int outcome = NameInAChild(c, output, way.Unnamed, way.Refused);
      if (outcome == 77) GTEST_SKIP() << "no filter of system calls here";
      EXPECT_EQ(outcome, c.Waits ? 1 : 0);
      std::vector<String> names;
      for (const auto& [name, text] : c.Left) {
        names.push_back(name);
        EXPECT_EQ(ReadWholeFile(folder + "/" + name), text) << name;
      }
      EXPECT_EQ(SortedEntries(folder), names);
    }
  }
}

// A numbered name that would be longer than the file system takes is cut by whole characters.
TEST(OutputFile, AKeptFilesNumberedNameFitsTheFileSystem) {
  String stem;
  for (int i = 0; i < 124; ++i) stem += "\xC3\xA9";  // 248 bytes; with " (2).wmv" one too many
  const String folder = NewOutputFolder("numbered");
  OutputFile file(folder + "/" + stem + ".wmv", "asf");
  std::ofstream(folder + "/" + stem + ".wmv") << "another file";
  ASSERT_FALSE(file.Publish());
  EXPECT_EQ(file.Keep(), folder + "/" + stem.substr(0, 246) + " (2).wmv");
}

// Starts the job and pauses it before it has got anywhere: a file the test then puts under the
// output name comes while the job runs, however loaded the machine.
void StartPaused(const TJobSpec& job) {
  ASSERT_EQ(StartJob(job), erSuccess);
  ASSERT_EQ(MediaConv_Pause(), erSuccess);
  Byte finished = 1, result = 0;
  MediaConv_WaitFor(&finished, &result);
  ASSERT_EQ(finished, 0);
}

// Three seconds at 640 x 480: long enough that a pause just after Run holds it before its end.
TJobSpec ShortPictureJob(const String& output) {
  TJobSpec job = LongJob(output);
  job.Length = 3 * kSecond;
  return job;
}

// A file that comes under the output name while the job runs is replaced only when the caller
// says so; else, and when the job is cancelled or the next one described first, the finished
// file goes beside it. Either way the job's own result follows.
TEST(OutputFile, AFileThatCameWhileTheJobRanIsAskedAbout) {
  enum class TAnswer { Replace, Keep, Cancel, NextJob };
  struct TCase {
    const char* Name;
    TAnswer Answer;
  };
  const TCase cases[] = {{"replaced", TAnswer::Replace},
                         {"kept beside it", TAnswer::Keep},
                         {"job cancelled", TAnswer::Cancel},
                         {"next job described", TAnswer::NextJob}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String folder = NewOutputFolder("came-meanwhile");
    const String output = folder + "/out.wmv";
    StartPaused(ShortPictureJob(output));
    std::ofstream(output) << "another program's file";
    ASSERT_EQ(MediaConv_Continue(), erSuccess);
    ASSERT_EQ(WaitForJob(), erOutputTaken);
    EXPECT_EQ(ReadWholeFile(output), "another program's file") << "untouched until the answer";
    const char* kept = nullptr;
    switch (c.Answer) {
      case TAnswer::Replace: EXPECT_EQ(MediaConv_ReplaceOutput(), erSuccess); break;
      case TAnswer::Keep:
        EXPECT_EQ(MediaConv_KeepOutput(&kept), erSuccess);
        EXPECT_EQ(String(kept), folder + "/out (2).wmv");
        break;
      case TAnswer::Cancel: EXPECT_EQ(MediaConv_Cancel(), erSuccess); break;
      case TAnswer::NextJob: EXPECT_EQ(MediaConv_AddInputFile(Media().Wav.c_str()), erSuccess); break;
    }
    if (c.Answer != TAnswer::NextJob) {
      EXPECT_EQ(WaitForJob(), erSuccess);
    }
    const String converted = c.Answer == TAnswer::Replace ? output : folder + "/out (2).wmv";
    EXPECT_EQ(FFprobe(converted).Format["format_name"], "asf");
    if (c.Answer == TAnswer::Replace) {
      EXPECT_EQ(FolderEntries(folder), std::vector<String>{"out.wmv"});
    } else {
      EXPECT_EQ(ReadWholeFile(output), "another program's file");
      EXPECT_EQ(SortedEntries(folder), (std::vector<String>{"out (2).wmv", "out.wmv"}));
    }
    EXPECT_EQ(MediaConv_ReplaceOutput(), erSuccess) << "nothing waits any more";
    EXPECT_EQ(FolderEntries(folder).size(), c.Answer == TAnswer::Replace ? 1u : 2u);
  }
}

// Two programs convert into one folder under one name at once: the one that finishes second
// finds the name taken and replaces nothing; kept, its file goes beside the first one's.
TEST(OutputFile, TwoJobsRacingToOneNameKeepBothFiles) {
  const String folder = NewOutputFolder("race");
  const String output = folder + "/out.wmv";
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (pid_t& child : children) {
    child = ForkAlone();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Both jobs are set up, the name free, before either may go on.
      if (StartJob(ShortPictureJob(output)) != erSuccess || MediaConv_Pause() != erSuccess) _exit(100);
      char signal = '!';
      if (write(ready[1], &signal, 1) != 1 || read(go[0], &signal, 1) != 1) _exit(101);
      MediaConv_Continue();
      TEngineResult result = WaitForJob();
      const char* kept = nullptr;
      if (result == erOutputTaken && MediaConv_KeepOutput(&kept) != erSuccess) _exit(102);
      _exit(result);
    }
  }
  char signal = 0;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(read(ready[0], &signal, 1), 1);
  ASSERT_EQ(write(go[1], "!!", 2), 2);
  std::vector<int> results;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    results.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<int>{erSuccess, erOutputTaken}));
  EXPECT_EQ(SortedEntries(folder), (std::vector<String>{"out (2).wmv", "out.wmv"}));
  for (const char* name : {"out.wmv", "out (2).wmv"}) {
    TProbe probe = FFprobe(folder + "/" + name);
    EXPECT_EQ(probe.Format["format_name"], "asf") << name;
    EXPECT_NE(probe.StreamOf("video"), nullptr) << name;
  }
}

}  // namespace
