/*
 * Checks the Windows-style calls for temporary files, starting programs, special folders, version,
 * module name and locale against real files, processes and environment variables. Tests that write
 * files work in a scratch folder from MakeScratch and remove it at the end, and variables are
 * changed through ScopedEnv. Small shell scripts written on the spot play the programs to start.
 * The test that hears of a failure late has to pump messages for it, which is why it runs on the
 * backend fixture.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "BackendFixture.h"
#include "rtl/FormatSettings.h"
#include "user/LocaleInfo.h"
#include "user/Shell.h"
#include "user/SystemInfo.h"
#include "user/TempFiles.h"
#include "tests/rtl/ScopedEnv.h"

namespace {

// mkdtemp writes the real name over the X's in dir itself, so dir is the finished path once it
// succeeds; an empty string tells the caller that it failed.
String MakeScratch() {
  String dir = testing::TempDir() + "/kernel-XXXXXX";
  return mkdtemp(dir.data()) ? dir : "";
}

}  // namespace

TEST(KernelStandIns, TempFileNamesAreNewPrivateAndUnique) {
  String dir = MakeScratch();
  ASSERT_FALSE(dir.empty());
  std::set<String> names;
  for (int i = 0; i < 40; ++i) {
    char name[MAX_PATH];
    // With 0 as the number the call picks the name itself and creates the file, empty and open to
    // its owner alone. Only three letters of the prefix go into the name: tavren gives tav.
    ASSERT_NE(GetTempFileName(dir.c_str(), "tavren", 0, name), 0u);
    names.insert(name);
    struct stat info;
    ASSERT_EQ(stat(name, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(String(name).rfind(dir + "/tav", 0), 0u);
  }
  EXPECT_EQ(names.size(), 40u);
  char name[MAX_PATH];
  // A number that is given is used as it is, in hexadecimal: 0x1F with the prefix x gives x1F.tmp.
  // The file is created here too, which is why the same request fails the next time.
  ASSERT_EQ(GetTempFileName(dir.c_str(), "x", 0x1F, name), 0x1Fu);
  EXPECT_EQ(String(name), dir + "/x1F.tmp");
  EXPECT_EQ(GetTempFileName(dir.c_str(), "x", 0x1F, name), 0u) << "an existing name is never handed out";
  EXPECT_EQ(GetTempFileName((dir + "/missing").c_str(), "x", 0, name), 0u);
  for (const String& n : names) unlink(n.c_str());
  unlink((dir + "/x1F.tmp").c_str());
  rmdir(dir.c_str());
}

TEST(KernelStandIns, TempPathComesFromTmpdirWithATrailingSlash) {
  ScopedEnv tmp("TMPDIR", "/var/tmp");
  char buffer[MAX_PATH];
  // The length leaves out the closing null and the size needed counts it: /var/tmp/ has 9
  // characters, so a buffer of 5 is answered with 10.
  EXPECT_EQ(GetTempPath(MAX_PATH, buffer), 9u);
  EXPECT_STREQ(buffer, "/var/tmp/");
  EXPECT_EQ(GetTempPath(5, buffer), 10u) << "too small: the size needed";
  // An empty TMPDIR counts as none, and /tmp/ takes its place.
  ScopedEnv none("TMPDIR", "");
  GetTempPath(MAX_PATH, buffer);
  EXPECT_STREQ(buffer, "/tmp/");
}

TEST(KernelStandIns, ShellExecuteStartsProgramsAndFailsQuietlyOtherwise) {
  // The result is a number in the form of a handle: above 32 the program started, up to 32 it is
  // an error.
  auto code = [](HINSTANCE h) { return reinterpret_cast<intptr_t>(h); };
  EXPECT_LE(code(ShellExecute(nullptr, "open", "/no/such/program", nullptr, nullptr, 1)), 32);
  EXPECT_LE(code(ShellExecute(nullptr, "open", "", nullptr, nullptr, 1)), 32);
  EXPECT_LE(code(ShellExecute(nullptr, "open", nullptr, nullptr, nullptr, 1)), 32);
  String dir = MakeScratch();
  String marker = dir + "/started";
  String script = dir + "/touch-it";
  {
    // The block closes the file before it is run, as Linux refuses to execute a file still open
    // for writing.
    std::ofstream out(script);
    out << "#!/bin/sh\ntouch \"$1\"\n";
  }
  chmod(script.c_str(), 0700);
  // The quotes keep the path one argument and must be gone when the script sees it as $1, or touch
  // would be given another name.
  EXPECT_GT(code(ShellExecute(nullptr, "open", script.c_str(), ("\"" + marker + "\"").c_str(), nullptr, 1)), 32);
  // The program runs on its own; wait (without a time limit that a loaded machine could miss)
  // until it has done its work.
  for (int i = 0; i < 3000 && access(marker.c_str(), F_OK) != 0; ++i) usleep(10000);
  EXPECT_EQ(access(marker.c_str(), F_OK), 0);
  unlink(marker.c_str());
  unlink(script.c_str());
  rmdir(dir.c_str());
}

// The desktop's opener runs apart: ShellExecute answers as soon as it started, and the program
// goes on. One that needs a while to find that no program opens the address (a busy machine, a
// desktop it does not know) is still heard, later, through the caller's message loop.
class ShellOpenerTest : public BackendTest {};

// Each case runs a fake xdg-open with its own exit code and expects the matching error through the
// callback: 3 becomes SE_ERR_NOASSOC, 2 becomes SE_ERR_FNF. The call itself has answered 42, a
// success, before that.
TEST_F(ShellOpenerTest, ShellExecuteAnswersAtOnceAndHearsTheOpenersFailureLater) {
  const struct {
    int exit;
    intptr_t code;
  } cases[] = {{3, SE_ERR_NOASSOC}, {2, SE_ERR_FNF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exit);
    const String dir = MakeScratch();
    const String opener = dir + "/xdg-open";
    const String wentOn = dir + "/went-on";
    {
      std::ofstream out(opener);
      // The script holds until the went-on file appears, then sleeps 0.2 seconds more, so that its
      // failure comes after ShellExecute has returned.
      out << "#!/bin/sh\nwhile [ ! -e " << wentOn << " ]; do sleep 0.01; done\nsleep 0.2\nexit " << c.exit << "\n";
    }
    chmod(opener.c_str(), 0700);
    // The scratch folder stands first so that the fake is found before an installed xdg-open; the
    // other two supply sleep.
    ScopedEnv path("PATH", dir + ":/usr/bin:/bin");
    std::vector<intptr_t> heard;
    // The opener waits for the program's next step: a ShellExecute that waited for it would be
    // told nothing.
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecute(nullptr, nullptr, "https://www.example.com/", nullptr, nullptr,
                                                      1, [&](intptr_t code) { heard.push_back(code); })),
              42);
    // Opening the stream creates the file, and that releases the opener.
    std::ofstream(wentOn).flush();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (heard.empty() && std::chrono::steady_clock::now() < until) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(heard, std::vector<intptr_t>{c.code});
    unlink(wentOn.c_str());
    unlink(opener.c_str());
    rmdir(dir.c_str());
  }
}

TEST(KernelStandIns, AReplacedShellExecuteRecordsInsteadOfStarting) {
  std::vector<String> calls;
  // The handler refers to the local calls, so it has to be taken out again before the test ends.
  TShellExecuteHandler previous = SetShellExecuteHandler(
      [&](HWND, const char* operation, const char* file, const char* parameters, const char*, int show) {
        calls.push_back(String(operation) + "|" + file + "|" + (parameters ? parameters : "") + "|" + std::to_string(show));
        return reinterpret_cast<HINSTANCE>(intptr_t(42));
      });
  EXPECT_FALSE(previous);
  EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecute(nullptr, "open", "/no/such/program", "/SILENT", nullptr, 1)), 42);
  EXPECT_EQ(calls, std::vector<String>{"open|/no/such/program|/SILENT|1"});
  // Setting null hands back the recording handler and restores real starting: the next call fails
  // on the missing program and calls stays at one entry.
  EXPECT_TRUE(SetShellExecuteHandler(nullptr));
  EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecute(nullptr, "open", "/no/such/program", nullptr, nullptr, 1)), 32);
  EXPECT_EQ(calls.size(), 1u);
}

TEST(KernelStandIns, SpecialFoldersFollowTheUserDirectories) {
  String home = MakeScratch();
  ASSERT_FALSE(home.empty());
  ScopedEnv homeEnv("HOME", home);
  // An empty XDG_CONFIG_HOME counts as unset, so the settings are looked for in .config beneath
  // the scratch home.
  ScopedEnv config("XDG_CONFIG_HOME", "");
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE));
  EXPECT_EQ(String(path), home) << "no user directories: the home folder";

  mkdir((home + "/.config").c_str(), 0700);
  {
    std::ofstream dirs(home + "/.config/user-dirs.dirs");
    // The lines cover a comment to skip, $HOME to expand, a path to take as it stands, and $HOME/
    // whose closing slash is dropped, so that the music folder is the home folder itself.
    dirs << "# written by a tool\nXDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\nXDG_VIDEOS_DIR=\"/srv/videos\"\n"
            "XDG_MUSIC_DIR=\"$HOME/\"\n";
  }
  struct Case { int csidl; String expected; };
  const Case cases[] = {{CSIDL_PERSONAL, home + "/Papiere"},
                        {CSIDL_MYVIDEO, "/srv/videos"},
                        {CSIDL_MYMUSIC, home},
                        {CSIDL_APPDATA, home + "/.config"},
                        {CSIDL_LOCAL_APPDATA, home + "/.local/share"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csidl);
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.csidl, FALSE));
    EXPECT_EQ(String(path), c.expected);
  }
  // The test makes no Papiere folder itself, so finding it afterwards shows that the call with
  // CSIDL_FLAG_CREATE can supply it.
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  struct stat info;
  EXPECT_EQ(stat((home + "/Papiere").c_str(), &info), 0);
  EXPECT_EQ(SHGetFolderPath(nullptr, 0x7777, nullptr, 0, path), E_INVALIDARG);

  ScopedEnv longHome("HOME", "/" + String(300, 'a'));
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PROFILE, FALSE)) << "too long for MAX_PATH: refused";
  // HOME is the overlong path by now, so the folder to remove comes from the string kept since the
  // start.
  std::system(("rm -rf '" + home + "'").c_str());
}

TEST(KernelStandIns, VersionModuleAndLocale) {
  OSVERSIONINFO info;
  // No size is filled in before the call, so the structure has to bring its own. Version 5.1 on
  // the NT platform is what Windows XP reports.
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  OSVERSIONINFOEX ex;
  EXPECT_TRUE(GetVersionEx(&ex));
  // The size field decides whether the call accepts the structure: with 100 in it the same
  // structure is refused.
  info.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionEx(&info));

  char module[MAX_PATH];
  DWORD length = GetModuleFileName(nullptr, module, MAX_PATH);
  ASSERT_GT(length, 0u);
  // This is the name of the test program's own file, so renaming that program means changing it
  // here.
  EXPECT_EQ(String(module).substr(String(module).rfind('/') + 1), "backend_tests");
  char small[4];
  // A path too long for the buffer is cut: the result is the buffer's size, and the last of the 4
  // characters is the closing null.
  EXPECT_EQ(GetModuleFileName(nullptr, small, 4), 4u);
  EXPECT_EQ(small[3], 0);

  struct Case { LCTYPE type; String expected; };
  const TFormatSettings& fs = FormatSettings;
  // The expected texts come from FormatSettings, so they hold in any locale. The locale's day
  // names begin with Monday and the array's with Sunday: LOCALE_SDAYNAME1 is entry 1, and six
  // further on is Sunday, entry 0. The months begin with January in both.
  const Case cases[] = {{LOCALE_SDECIMAL, String(1, fs.DecimalSeparator)},
                        {LOCALE_SSHORTDATE, fs.ShortDateFormat},
                        {LOCALE_SDAYNAME1, fs.LongDayNames[1]},
                        {LOCALE_SDAYNAME1 + 6, fs.LongDayNames[0]},
                        {LOCALE_SABBREVMONTHNAME1 + 11, fs.ShortMonthNames[11]},
                        {LOCALE_ICALENDARTYPE, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    char buffer[80];
    ASSERT_GT(GetLocaleInfo(LOCALE_USER_DEFAULT, c.type, buffer, sizeof buffer), 0);
    EXPECT_EQ(String(buffer), c.expected);
  }
  char first[4];
  // One digit and the closing null make 2.
  ASSERT_EQ(GetLocaleInfo(GetUserDefaultLCID(), LOCALE_IFIRSTDAYOFWEEK, first, 4), 2);
  EXPECT_GE(first[0], '0');
  EXPECT_LE(first[0], '6');
  // A null buffer of size 0 asks for the room needed, closing null included.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0),
            static_cast<int>(fs.ShortDateFormat.size()) + 1);
  char tiny[1];
  // Unlike the module name, a text that does not fit is not cut: the result is 0, as it is for an
  // unknown type.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, tiny, 1), 0);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7FFF, tiny, 1), 0);
}
