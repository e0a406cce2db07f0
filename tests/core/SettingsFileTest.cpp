// The settings file at the start and at the end: a file that cannot be read as the program's
// settings is named at the start and set aside, and the end writes a clean file in its place; a
// link is replaced, what it points to never written.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "AsNobody.h"
#include "FakeEngine.h"
#include "FakeHost.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/TaskConf.h"
#include "core/VideoList.h"
#include "rtl/IniFiles.h"
#include "tests/rtl/ScopedEnv.h"
#include "tests/rtl/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override { FormatList = kOfferedFormats; }
  void TearDown() override { FormatList.clear(); }

  // What the program saves with the third profile and an output folder of its own, Converted().
  String WholeSettings() {
    ScratchDir folder;
    fs::create_directories(Converted());
    {
      TInitGlobal init(folder.File("configure.ini"));
      TFormatSelection selection = GlobalFormats->GetSelection();
      selection.Format = 2;
      GlobalFormats->SetSelection(selection);
      GlobalVideoList->SetOutDir(Converted());
    }
    return folder.Read("configure.ini");
  }
  String Videos() { return Dir.File("videos/"); }
  String Converted() { return Dir.File("videos/converted/"); }
  // The first line that is neither blank, a comment, one of the program's two sections nor a key of
  // its own; "" when there is none.
  static String ForeignLine(const String& Text) {
    static const std::set<String> kOwn = {"[Formats]", "[Files]", "", "Format", "VCodec", "VBitrate", "Size", "Fps",
                                          "Aspect", "ABitrate", "SampleRate", "Channels", "InitDir", "OutDir"};
    for (size_t start = 0; start < Text.size();) {
      const size_t end = Text.find('\n', start);
      const String line = Text.substr(start, end - start);
      if (line[0] != ';' && !kOwn.count(line[0] == '[' ? line : line.substr(0, line.find('=')))) return line;
      start = end == String::npos ? Text.size() : end + 1;
    }
    return "";
  }

  ScratchDir Dir;
  TFakeEngineScope Fake;
  TFakeHost Host;

 private:
  ScopedEnv FTmp{"TMPDIR", Dir.Folder()};
};

}  // namespace

// Another program's file, or a link to one, and a file whose last line is no setting are named at
// the start and set aside as they are (the link as the link); the program goes on with what it
// could read, and the end writes a file of its own lines alone. A whole file, one whose last line
// has no line end (as editors and printf leave it: the line is read), one that lacks keys (cut
// between lines, or written by a person with one folder alone), one with comments only and a first
// start say nothing and set nothing aside.
TEST_F(SettingsFileTest, AFileThatCannotBeReadAsSettingsIsNamedSetAsideAndReplacedByACleanOne) {
  const String whole = WholeSettings();
  ASSERT_EQ(SettingsDamage(Dir.File("none")), "");
  ASSERT_EQ(whole.substr(whole.size() - Converted().size() - 1), Converted() + "\n") << "the output folder ends it";
  const String passwd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n";
  const String foreign = "(it holds none of the program's sections). The program starts with its defaults";
  const String goesOn = ". The program goes on with what it could read and its defaults for the rest";
  const struct {
    const char* Name;
    String Text;
    bool Linked;
    String Damage;  // "": nothing to say
    Integer Format;      // the profile the program goes on with
    bool Converted;      // whether it goes on with the output folder stored
  } kCases[] = {
      {"another program's file", passwd, false, foreign, 0, false},
      {"a link to another program's file", passwd, true, foreign, 0, false},
      {"another program's ini file", "[Window]\nLeft=10\n", false, foreign, 0, false},
      {"cut off inside a key", whole.substr(0, whole.find("ABitrate") + 3), false,
       "(it is cut off or damaged)" + goesOn, 2, false},
      {"the output folder last, without a line end", whole.substr(0, whole.size() - 1), false, "", 2, true},
      {"cut off between lines", whole.substr(0, whole.find("OutDir")), false, "", 2, false},
      {"the output folder alone", "[Files]\nOutDir=" + Converted() + "\n", false, "", 0, true},
      {"the program's own file", whole, false, "", 2, true},
      {"a link to the program's own file", whole, true, "", 2, true},
      {"the program's own file with a note of the user's", "; mine\n" + whole, false, "", 2, true},
      {"comments only", "; settings of the converter\n", false, "", 0, false},
      {"a first start", "", false, "", 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    ScratchDir folder;
    fs::create_directory(folder.File("elsewhere"));
    const String config = folder.File("configure.ini");
    const String old = c.Linked ? folder.File("elsewhere/settings") : config;
    if (!c.Text.empty()) std::ofstream(old, std::ios::binary) << c.Text;
    if (c.Linked) fs::create_symlink(old, config);
    {
      TInitGlobal init(config);
      EXPECT_EQ(SettingsNoticeAtStart(config),
                c.Damage.empty() ? ""
                                 : "The settings in " + config + " cannot be read " + c.Damage +
                                       ", and keeps that file as " + config + ".old.");
      EXPECT_EQ(GlobalFormats->GetSelection().Format, c.Format);
      const String outDir = GlobalVideoList->GetOutDir();
      EXPECT_NE(outDir, Videos());
      EXPECT_EQ(outDir == Converted(), c.Converted) << outDir;
    }
    const String saved = folder.Read("configure.ini");
    EXPECT_FALSE(fs::is_symlink(config));
    EXPECT_EQ(SettingsDamage(config), "") << saved;
    EXPECT_EQ(ForeignLine(saved), "") << saved;
    EXPECT_EQ(saved.find("; mine") != String::npos, c.Text.find("; mine") != String::npos) << saved;
    // What was there stays whole: the link's target where it is, a file aside.
    const bool damaged = !c.Damage.empty();
    EXPECT_EQ(folder.Read(c.Linked ? "elsewhere/settings" : "configure.ini.old"), c.Linked || damaged ? c.Text : "");
    if (c.Linked && damaged) {
      EXPECT_EQ(fs::read_symlink(config + ".old"), old);
    }
    // Beside them the folder of the runs' records, emptied as the run ended.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), damaged ? 4 : 3) << "no temporary file";
    EXPECT_TRUE(fs::is_empty(folder.File("temporaries")));
  }
}

// A link needs only to be readable: the box says nothing of a target the user may not write, and
// the save replaces the link, the target untouched. A file of the user's own that the user may
// not write is said in the box and never replaced.
TEST_F(SettingsFileTest, ALinkToAFileTheUserMayNotWriteIsReplacedAReadOnlyFileIsKept) {
  const String whole = WholeSettings();
  chmod(Dir.Path().c_str(), 0755);
  fs::create_directory(Dir.File("root"));
  fs::create_directory(Dir.File("user"));
  Dir.Write("root/settings.ini", whole);
  Dir.Write("user/readonly.ini", whole);
  fs::create_symlink(Dir.File("root/settings.ini"), Dir.File("user/configure.ini"));
  chmod(Dir.File("root/settings.ini").c_str(), 0444);
  chmod(Dir.File("user/readonly.ini").c_str(), 0444);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(Dir.File("user/readonly.ini").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(Dir.File("user").c_str(), 65534, 65534), 0);
  }
  const String text = AsNobody([&] {
    String said = SettingsNoticeAtStart(Dir.File("user/configure.ini")) + "|" +
                  SettingsNoticeAtStart(Dir.File("user/readonly.ini")) + "|";
    for (const char* name : {"user/configure.ini", "user/readonly.ini"}) {
      try {
        TMemIniFile ini(Dir.File(name));
        ini.WriteString("Files", "OutDir", "/elsewhere/");
        ini.UpdateFile();
        said += " saved";
      } catch (const EIniFileException&) {
        said += " refused";
      }
    }
    return said;
  });
  EXPECT_EQ(text, "|The settings cannot be kept in " + Dir.File("user/readonly.ini") +
                      " (Permission denied). The program uses the settings stored there; changes made now are not "
                      "kept.| saved refused");
  EXPECT_EQ(Dir.Read("root/settings.ini"), whole);
  EXPECT_EQ(Dir.Read("user/readonly.ini"), whole);
  EXPECT_FALSE(fs::is_symlink(Dir.File("user/configure.ini")));
  EXPECT_EQ(TIniFile(Dir.File("user/configure.ini")).ReadString("Files", "OutDir", ""), "/elsewhere/");
}

// A file that cannot be read as settings and cannot be set aside (every spare name taken) is said
// in the box, and the end leaves it as it is: changes made meanwhile are not kept.
TEST_F(SettingsFileTest, AFileThatCannotBeSetAsideIsNeverReplaced) {
  const String config = Dir.File("configure.ini");
  const String foreign = "root:x:0:0:root:/root:/bin/bash\n";
  Dir.Write("configure.ini", foreign);
  for (int n = 1; n < 100; ++n) Dir.Write("configure.ini.old" + (n == 1 ? std::string() : std::to_string(n)), "");
  {
    TInitGlobal init(config);
    EXPECT_EQ(SettingsNoticeAtStart(config),
              "The settings in " + config +
                  " cannot be read (it holds none of the program's sections), and the file cannot be set aside (File "
                  "exists). The program starts with its defaults; changes made now are not kept.");
    Fake->Calls.clear();
  }
  EXPECT_EQ(Dir.Read("configure.ini"), foreign);
  EXPECT_EQ(Fake->CallsOf("LogWrite"),
            std::vector<std::string>{"LogWrite(The settings are not saved: " + config +
                                     " cannot be read as settings (it holds none of the program's sections) and "
                                     "stays as it is)"});
}

// A stored folder is named in the log with its letters, whatever its script; only what would act
// instead of showing is marked, and a long one is cut between characters.
TEST(ShownSetting, AFolderKeepsItsLetters) {
  EXPECT_EQ(ShownSetting("/home/\ubbfc\uc900/\ub3d9\uc601\uc0c1"), "\"/home/\ubbfc\uc900/\ub3d9\uc601\uc0c1\"");
  EXPECT_EQ(ShownSetting("/media/line\nbreak"), "\"/media/line\u23cebreak\"");
  const String longName = "/home/" + String(11, 'x') + "/\ubbfc\uc900\ubbfc\uc900\ubbfc\uc900\ubbfc\uc900";
  EXPECT_EQ(ShownSetting(longName),
            "\"/home/" + String(11, 'x') + "/\ubbfc\uc900\ubbfc\uc900\ubbfc\uc900\ubbfc...\" (" +
                std::to_string(longName.size()) + " bytes)");
}
