#include "rtl/TemporaryFiles.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "LocklessFolder.h"
#include "ScratchDir.h"
#include "rtl/FolderLocks.h"

namespace {

std::vector<String> Names(const String& folder) {
  std::vector<String> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A process that records and makes `made` temporaries in `folder` (the first `renamed` of them
// are renamed to "kept-n" as a finished file is), then signals the pipe and waits to be killed.
pid_t MakeAndWait(const String& records, const String& folder, int made, int renamed, int ready) {
  const pid_t child = fork();
  if (child != 0) return child;
  StartTemporaryRecord(records);
  for (int i = 0; i < made; ++i) {
    String path;
    if (CreateTemporaryFile(folder, ".tavren-", 0600, path) < 0) _exit(1);
    if (i < renamed) {
      const String kept = folder + "/kept-" + std::to_string(i);
      if (rename(path.c_str(), kept.c_str()) != 0) _exit(1);
      ForgetTemporaryFile(path);
    }
  }
  [[maybe_unused]] const ssize_t told = write(ready, "r", 1);
  pause();
  _exit(0);
}

void AwaitReady(int ready) {
  char byte = 0;
  ASSERT_EQ(read(ready, &byte, 1), 1);
}

}  // namespace

// What a killed process made and did not finish goes at the sweep, and its record with it; a
// person's own files of the same names' form, the files it renamed into place and everything a
// live process holds stay, whatever their names.
TEST(TemporaryFiles, TheSweepRemovesOnlyWhatAnEndedProcessMadeAndLeft) {
  ScratchDir records, folder;
  for (const char* name : {".tavren-abc123", ".tavren-notes1", ".configure.ini.Ab12Cd"})
    folder.Write(name, "the person's own");
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  const pid_t killed = MakeAndWait(records.Path(), folder.Path(), 3, 1, pipes[1]);
  AwaitReady(pipes[0]);
  const pid_t live = MakeAndWait(records.Path(), folder.Path(), 2, 0, pipes[1]);
  AwaitReady(pipes[0]);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  const std::vector<String> before = Names(folder.Path());
  ASSERT_EQ(before.size(), 3u + 3u + 2u);  // the person's, the killed one's (one renamed), the live one's
  ASSERT_EQ(Names(records.Path()).size(), 2u);

  std::vector<String> removed;
  RemoveEndedTemporaries(records.Path(), [&](const String& path) { removed.push_back(path); });
  EXPECT_EQ(removed.size(), 2u) << "the killed process's two unfinished temporaries";
  std::vector<String> after = Names(folder.Path());
  EXPECT_EQ(after.size(), 6u);
  for (const char* name : {".tavren-abc123", ".tavren-notes1", ".configure.ini.Ab12Cd", "kept-0"})
    EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name;
  for (const String& path : removed) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(Names(records.Path()).size(), 1u) << "the live process's record stays";

  // Once the live one is killed too, a second sweep takes its two.
  kill(live, SIGKILL);
  waitpid(live, nullptr, 0);
  RemoveEndedTemporaries(records.Path(), nullptr);
  EXPECT_EQ(Names(folder.Path()), (std::vector<String>{".configure.ini.Ab12Cd", ".tavren-abc123", ".tavren-notes1", "kept-0"}));
  EXPECT_TRUE(Names(records.Path()).empty());
  close(pipes[0]);
  close(pipes[1]);
}

// A sweep that removes what nobody holds (another program's, an older copy's) may run between a
// temporary's making and its lock: the maker notices and makes another, so every temporary it
// hands out is locked and still under its name.
TEST(TemporaryFiles, ATemporaryTakenBeforeItsLockIsMadeAnew) {
  ScratchDir records, folder;
  const pid_t sweeper = fork();
  ASSERT_GE(sweeper, 0);
  if (sweeper == 0) {
    for (;;) {
      DIR* dir = opendir(folder.Path().c_str());
      while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.' || entry->d_name[1] == '.' || entry->d_name[1] == '\0') continue;
        const int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(dirfd(dir), entry->d_name, 0);
        if (fd >= 0) close(fd);
      }
      closedir(dir);
    }
  }
  StartTemporaryRecord(records.Path());
  int lost = 0;
  for (int i = 0; i < 3000; ++i) {
    String path;
    const int fd = CreateTemporaryFile(folder.Path(), ".tavren-", 0600, path);
    ASSERT_GE(fd, 0);
    struct stat open {}, named {};
    fstat(fd, &open);
    if (lstat(path.c_str(), &named) != 0 || named.st_ino != open.st_ino) ++lost;
    unlink(path.c_str());
    ForgetTemporaryFile(path);
    close(fd);
  }
  kill(sweeper, SIGKILL);
  waitpid(sweeper, nullptr, 0);
  EndTemporaryRecord();
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(Names(records.Path()).empty()) << "the record goes at the end";
}

// A share without locks (NFS without a lock manager) is written as any folder: each try makes one
// temporary, unlocked, and leaves nothing once it is done; no record is kept there, since nothing
// would tell a live process's from an ended one's; the log is told once that it keeps no locks.
TEST(TemporaryFiles, AFolderWithoutLocksIsWrittenWithoutThemAndOnceTold) {
  ScratchDir records, share;
  std::vector<String> told;
  SetNoLocksNotice([&told](const String& line) { told.push_back(line); });
  TLocklessFolder lockless(share.Path(), kLocklessNoLocks);
  ASSERT_TRUE(StartTemporaryRecord(records.Path()));
  for (int i = 0; i < 2; ++i) {
    String path;
    const int fd = CreateTemporaryFile(share.Path(), ".tavren-", 0600, path);
    ASSERT_GE(fd, 0) << strerror(errno);
    EXPECT_EQ(Names(share.Path()).size(), 1u) << "one file a try";
    ASSERT_EQ(write(fd, "x", 1), 1);
    unlink(path.c_str());
    ForgetTemporaryFile(path);
    close(fd);
  }
  EXPECT_EQ(Names(share.Path()), std::vector<String>{});
  EXPECT_FALSE(StartTemporaryRecord(share.File("temporaries")));
  EXPECT_EQ(Names(share.File("temporaries")), std::vector<String>{}) << "no record left behind";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].find("The folder " + share.Path() + " keeps no file locks"), 0u) << told[0];
  SetNoLocksNotice(nullptr);
}

// NFS with working locks gives an exclusive lock only on a file open for writing: the sweep
// still removes what a killed process left there, and its record.
TEST(TemporaryFiles, TheSweepRemovesLeftoversWhereLocksNeedAFileOpenForWriting) {
  ScratchDir share;
  TLocklessFolder nfs(share.Path(), kLocklessLocksNeedWriting);
  const String records = share.File("temporaries"), out = share.File("out");
  ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  const pid_t killed = MakeAndWait(records, out, 2, 0, pipes[1]);
  AwaitReady(pipes[0]);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  ASSERT_EQ(Names(out).size(), 2u);
  std::vector<String> removed;
  RemoveEndedTemporaries(records, [&](const String& path) { removed.push_back(path); });
  EXPECT_EQ(removed.size(), 2u);
  EXPECT_EQ(Names(out), std::vector<String>{});
  EXPECT_EQ(Names(records), std::vector<String>{});
  close(pipes[0]);
  close(pipes[1]);
}
