// A complete file takes a free name without ever replacing a file that holds it, however little
// the file system offers for that.

#include "rtl/UnnamedFile.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "RefusedCalls.h"
#include "ScratchDir.h"

namespace {

// Each case takes away one more way of renaming, and the outcome must be the same in all three:
// the taken name is refused with EEXIST, the free one is filled.
TEST(UnnamedFile, RenameNoReplaceNeverReplacesWhateverTheFileSystemLacks) {
  // Argument 4, counted from zero, holds the flags of renameat2.
  const TRefusedCall noFlaggedRename{SYS_renameat2, EINVAL, 4, RENAME_NOREPLACE};
  // Both calls are refused because a link can be made through either.
  const TRefusedCall noLink{SYS_link, EPERM}, noLinkAt{SYS_linkat, EPERM};
  struct TCase {
    const char* Name;
    std::vector<TRefusedCall> Refused;
  };
  const TCase cases[] = {
      {"a rename that refuses to replace", {}},
      {"a link where the rename takes no flag", {noFlaggedRename}},
      {"a look at the name where links are not made either", {noFlaggedRename, noLink, noLinkAt}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir dir;
    dir.Write("new", "the new file");
    dir.Write("taken", "another program's file");
    // The refusals are set in a child so that they end with it and do not reach the next case or
    // the test's own calls.
    const pid_t child = fork();
    if (child == 0) {
      if (!RefuseCalls(c.Refused)) _exit(77);
      const int taken = RenameNoReplace(dir.File("new"), dir.File("taken"));
      // Needs the first call to have left "new" in place, or there would be nothing to rename.
      const int free = RenameNoReplace(dir.File("new"), dir.File("free"));
      dir.Write("answers", std::to_string(taken) + " " + std::to_string(free));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no filter of system calls here";
    EXPECT_EQ(dir.Read("answers"), std::to_string(EEXIST) + " 0");
    EXPECT_EQ(dir.Read("taken"), "another program's file");
    EXPECT_EQ(dir.Read("free"), "the new file");
    EXPECT_FALSE(std::filesystem::exists(dir.File("new"))) << "one name, as after a rename";
  }
}

}  // namespace
