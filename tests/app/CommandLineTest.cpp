// The command line: its options, and the names it hands over as the person meant them (paths,
// relative ones from the folder the program starts in, and file addresses).

#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "tests/rtl/ScratchDir.h"

namespace {

// One argument list, without the program's name, and what reading it must give; Wrong stays empty
// unless an option is refused.
struct TOptionsCase {
  std::vector<String> Args;
  TCommandLine::TAsk Ask;
  std::vector<String> Names;
  String Wrong;
};

TEST(CommandLineTest, OptionsAreReadAndTheRestAreNames) {
  // The first option that asks for something decides: --version before --help gives clVersion, and
  // an unknown option wins over a later --help. Names read before it are kept. After "--"
  // everything is a name, even a second "--", while a lone "-" is a name without it.
  const TOptionsCase cases[] = {
      {{}, TCommandLine::clOpen, {}, ""},
      {{"a.avi", "b c.avi"}, TCommandLine::clOpen, {"a.avi", "b c.avi"}, ""},
      {{"--help"}, TCommandLine::clHelp, {}, ""},
      {{"a.avi", "--version", "--help"}, TCommandLine::clVersion, {"a.avi"}, ""},
      {{"--", "-dash.avi", "--help", "--"}, TCommandLine::clOpen, {"-dash.avi", "--help", "--"}, ""},
      {{"-", "a.avi"}, TCommandLine::clOpen, {"-", "a.avi"}, ""},
      {{"-dash.avi"}, TCommandLine::clWrong, {}, "-dash.avi"},
      {{"--helpme", "--help"}, TCommandLine::clWrong, {}, "--helpme"},
  };
  for (const TOptionsCase& c : cases) {
    const TCommandLine line = ReadCommandLine(c.Args);
    // front() on an empty vector is undefined, so the case without arguments needs its own label.
    const String shown = c.Args.empty() ? String("(none)") : c.Args.front();
    EXPECT_EQ(line.Ask, c.Ask) << shown;
    EXPECT_EQ(line.Names, c.Names) << shown;
    EXPECT_EQ(line.Wrong, c.Wrong) << shown;
  }
}

TEST(CommandLineTest, HelpAndVersionArePrintedAndAWrongOptionNamed) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The full path goes in here, yet the usage line below must show just "tavren", the last part of
  // it.
  EXPECT_EQ(AnswerCommandLine(ReadCommandLine({"--help"}), "/usr/bin/tavren"), 0);
  EXPECT_EQ(AnswerCommandLine(ReadCommandLine({"--version"}), "tavren"), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // rfind with position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(out.rfind("Usage: tavren [OPTION]... [FILE]...\n", 0), 0u) << out;
  EXPECT_NE(out.find("  --version "), std::string::npos);
  // Both answers share one capture; the leading newline makes the version text start a line of its
  // own after the help.
  EXPECT_NE(out.find("\nTavren Video to WMV Converter 3.0.1.324\n"), std::string::npos) << out;

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // A wrong option gives exit code 2 and writes to the error stream alone, leaving standard output
  // empty.
  EXPECT_EQ(AnswerCommandLine(ReadCommandLine({"--bogus"}), "tavren"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error.rfind("tavren: unknown option --bogus\nUsage: tavren ", 0), 0u) << error;
}

// An empty Why means the name is accepted and Path is compared; otherwise the reason is compared
// instead.
struct TNameCase {
  String Name;
  String Path;  // "" when refused
  String Why;
};

// A file address names its file wherever a file manager or a launcher hands one over; any other
// address is refused with its own reason.
TEST(CommandLineTest, FileAddressesNameTheirFiles) {
  ScratchDir dir;
  dir.Write("with space.avi", "");
  // The colon makes this name look like an address with a scheme; the case below expects it to be
  // taken as a plain file of the folder.
  dir.Write("take:2.avi", "");
  // Relative names are resolved against this folder: "clips/../a.avi" must come out as a.avi
  // directly in it, though no clips folder is made here.
  const String folder = dir.Path();
  const TNameCase cases[] = {
      {"/home/me/song.mp3", "/home/me/song.mp3", ""},
      {"clips/../a.avi", folder + "/a.avi", ""},
      {"take:2.avi", folder + "/take:2.avi", ""},
      {"file:///home/me/song.mp3", "/home/me/song.mp3", ""},
      {"file:///home/me/with%20space.avi", "/home/me/with space.avi", ""},
      {"FILE://localhost/home/me/%c3%a9t%C3%A9%25.avi", "/home/me/\xC3\xA9t\xC3\xA9%.avi", ""},
      {"file:/home/me/new%0Aline.avi", "/home/me/new\nline.avi", ""},
      {"file://LocalHost/a.avi", "/a.avi", ""},
      {"file://server/share/a.avi", "", "it names a file on the computer server"},
      {"file:///home/me/bad%2.avi", "", "the file address holds a broken %-escape"},
      {"file:///home/me/bad%zz.avi", "", "the file address holds a broken %-escape"},
      {"file:///home/me/nul%00.avi", "", "the file address holds a broken %-escape"},
      {"file://", "", "the file address names no file"},
      {"file:a.avi", "", "the file address names no file"},
      {"https://example.com/a.mp4", "", "it is an address, not a file on this computer"},
      {"smb://server/share/a.avi", "", "it is an address, not a file on this computer"},
      {"file:///home/me/x/..%2F..%2Fetc%2Fpasswd", "", "the file address holds an escaped / (%2F) inside a name"},
      {"file:///home/me/a%2fb.avi", "", "the file address holds an escaped / (%2F) inside a name"},
      {"", "", "it names nothing"},
  };
  for (const TNameCase& c : cases) {
    String path, why;
    EXPECT_EQ(FileOfName(c.Name, folder, path, why), c.Why.empty()) << c.Name;
    // Checks one output per case: the path of an accepted name or the reason of a refused one.
    EXPECT_EQ(c.Why.empty() ? path : why, c.Why.empty() ? c.Path : c.Why) << c.Name;
  }

  std::vector<String> paths;
  std::vector<TLeftOut> leftOut;
  FilesOfNames({"file://" + dir.File("with%20space.avi"), "http://x/y.avi", "b.avi"}, folder, paths, leftOut);
  EXPECT_EQ(paths, (std::vector<String>{dir.File("with space.avi"), dir.File("b.avi")}));
  // Stops the test on a wrong count, before the element below is read.
  ASSERT_EQ(leftOut.size(), 1u);
  EXPECT_EQ(leftOut[0].Path, "http://x/y.avi");
}

}  // namespace
