// A crash leaves its line in the program's log: each crash signal, sent or raised by a fault, in
// a child process that set its log up, ends that child exactly as it ends one without the
// handlers (the default action, or a sanitizer's report where the sanitizers run), with one
// line in the log. The line's time is the log's own format, made without the C library's
// formatting.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tests/rtl/LogStamp.h"
#include "tests/rtl/ScratchDir.h"
#include "user/CrashLine.h"
#include "user/ProgramEnd.h"

namespace {

// Runs Crash in a child process with its standard error in Errors; with Caught, the child first
// names Log as the program's log and installs the handlers. Answers the child's wait status.
int CrashChild(void (*Crash)(), bool Caught, const std::string& Log, const std::string& Errors) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};  // no core file left behind
    setrlimit(RLIMIT_CORE, &noCore);
    const int errors = open(Errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errors, STDERR_FILENO);
    if (Caught) {
      SetEndLogFile(Log);
      CatchUnexpectedEnds();
    }
    Crash();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

struct TCrash {
  const char* Name;
  void (*Crash)();
  int Signal;
};

// A store the sanitizers let through (they stop one through a null pointer themselves).
void WriteToAProtectedPage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

const TCrash kCrashes[] = {
    {"a write to a protected page", WriteToAProtectedPage, SIGSEGV},
    {"a trap instruction", [] { __builtin_trap(); }, SIGILL},
    {"abort", [] { std::abort(); }, SIGABRT},
    {"SIGSEGV sent", [] { raise(SIGSEGV); }, SIGSEGV},
    {"SIGBUS sent", [] { raise(SIGBUS); }, SIGBUS},
    {"SIGFPE sent", [] { raise(SIGFPE); }, SIGFPE},
};

}  // namespace

TEST(CrashSignals, EachCrashWritesOneLineAndEndsTheProcessAsBefore) {
  ScratchDir scratch;
  const std::string log = scratch.File("tavren.log");
  const std::string errors = scratch.File("errors");
  for (const TCrash& crash : kCrashes) {
    SCOPED_TRACE(crash.Name);
    scratch.Write("tavren.log", "2024-03-09 14:05:07.250 INFO  an earlier line\n");
    const int before = CrashChild(crash.Crash, false, log, errors);
    const int status = CrashChild(crash.Crash, true, log, errors);
    EXPECT_EQ(status, before) << "the process ended otherwise than without the handler";
    const std::string earlier = "2024-03-09 14:05:07.250 INFO  an earlier line\n";
    const std::string written = scratch.Read("tavren.log");
    const std::string line = std::string(" ERROR The program ends: the signal ") + CrashSignalText(crash.Signal) + "\n";
    const size_t stamp = earlier.size(), stampLength = kLogStampPattern.size();
    EXPECT_TRUE(written.size() == stamp + stampLength + line.size() && written.compare(0, stamp, earlier) == 0 &&
                IsLogStamp(written.substr(stamp, stampLength)) && written.compare(stamp + stampLength, line.size(), line) == 0)
        << written;
  }
}

TEST(CrashSignals, WithoutALogTheLineGoesToStandardError) {
  ScratchDir scratch;
  const int status = CrashChild([] { raise(SIGSEGV); }, true, "", scratch.File("errors"));
  EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0);
  // A sanitizer's report may follow the line.
  EXPECT_EQ(scratch.Read("errors").rfind("The program ends: the signal SIGSEGV (invalid memory access)\n", 0), 0u)
      << scratch.Read("errors");
}

TEST(CrashSignals, TheAbortAfterAnExceptionNothingCaughtAddsNoLine) {
  ScratchDir scratch;
  const std::string log = scratch.File("tavren.log");
  scratch.Write("tavren.log", "");
  const int status = CrashChild([] { std::terminate(); }, true, log, scratch.File("errors"));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
  EXPECT_EQ(scratch.Read("errors"), "The program ends: std::terminate without an exception\n");
  EXPECT_EQ(scratch.Read("tavren.log"), "");
}

TEST(CrashLine, StatesTheLocalTimeAsTheLogDoes) {
  struct {
    time_t Seconds;
    long Nanoseconds;
    long UtcOffset;
    const char* Stamp;
  } const cases[] = {
      {0, 0, 0, "1970-01-01 00:00:00.000"},
      {1709993107, 250000000, 0, "2024-03-09 14:05:07.250"},
      {951868799, 999999999, 0, "2000-02-29 23:59:59.999"},  // a leap day of a year of 400
      {951868799, 0, 3600, "2000-03-01 00:59:59.000"},
      {946681200, 0, 5 * 3600 + 1800, "2000-01-01 04:30:00.000"},
      {0, 0, -3600, "1969-12-31 23:00:00.000"},
  };
  for (const auto& c : cases) {
    char line[160];
    const size_t length = FormatCrashLine(line, sizeof line, SIGBUS, timespec{c.Seconds, c.Nanoseconds}, c.UtcOffset, true);
    EXPECT_EQ(std::string(line, length), std::string(c.Stamp) + " ERROR The program ends: the signal SIGBUS (bus error)\n");
  }
}

TEST(CrashLine, AShortBufferKeepsTheLineEnd) {
  char line[12];
  EXPECT_EQ(FormatCrashLine(line, sizeof line, SIGILL, timespec{}, 0, false), 11u);
  EXPECT_STREQ(line, "The progra\n");
  EXPECT_EQ(FormatCrashLine(line, 1, SIGILL, timespec{}, 0, false), 0u);
  EXPECT_STREQ(line, "");
}
