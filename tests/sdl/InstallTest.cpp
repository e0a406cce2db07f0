// The program installed as `make install` installs it, into a scratch DESTDIR: its desktop entry
// and metainfo pass the desktop's validators, its icon is there at every size, and the installed
// program, started from another folder on a desktop with a window manager, shows its main window
// under the name and icon the desktop entry gives, opens its manual with the desktop's opener and
// writes nothing beside itself. Uninstalling removes every file again.

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/Main.h"
#include "core/GlobalFun.h"
#include "rtl/IniFiles.h"
#include "user/User.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command, its output into `log`; its exit status.
int RunShell(const std::string& command, const std::string& log) {
  const int status = std::system((command + " > '" + log + "' 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of `key` in a desktop entry's text ("" when it has none).
std::string EntryValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// Width and height from a PNG file's header (0, 0 when it is no PNG).
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = WholeFile(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](size_t at) {
    return int((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
               uint8_t(bytes[at + 3]));
  };
  return {word(16), word(20)};
}

// Every file under a folder with its size and time of change, to see that nothing was written.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> TreeOf(const std::string& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) tree[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
  return tree;
}

}  // namespace

TEST_F(ProgramUnderOpenbox, InstalledProgramRunsFromAnyFolderUnderItsDesktopNameAndIcon) {
  // Where the Help command stands in the main window, from the program running here; then this
  // one ends, so the installed one is the only converter on the screen.
  RECT mainRect;
  GetWindowRect(FormMain->GetHandle(), &mainRect);
  const POINT help = CommandButtonPoint(FormMain, "Help");
  const POINT helpOffset{help.X - mainRect.Left, help.Y - mainRect.Top};
  EndProgram();

  ScratchDir staged, elsewhere, config, opener;
  const std::string prefix = TAVREN_INSTALL_PREFIX;
  const std::string root = staged.Path() + prefix;
  const std::string id = TAVREN_APP_ID;
  const std::string log = opener.File("commands.log");
  ASSERT_EQ(RunShell("DESTDIR='" + staged.Path() + "' '" TAVREN_CMAKE "' --install '" TAVREN_BUILD_DIR "'", log), 0)
      << WholeFile(log);

  const std::string entry = root + "/share/applications/" + id + ".desktop";
  const std::string metainfo = root + "/share/metainfo/" + id + ".metainfo.xml";
  EXPECT_EQ(RunShell("desktop-file-validate '" + entry + "'", log), 0) << WholeFile(log);
  // Not even a pedantic hint: each would be a line "P: ...", "I: ...", "W: ..." or "E: ...".
  EXPECT_EQ(RunShell("appstreamcli validate --pedantic --no-net '" + metainfo + "'", log), 0) << WholeFile(log);
  std::istringstream report(WholeFile(log));
  for (std::string line; std::getline(report, line);)
    EXPECT_FALSE(line.size() > 2 && std::string("PIWE").find(line[0]) != std::string::npos && line[1] == ':') << line;
  // No stand-in address; its release is the program's version, as its About box shows it.
  const std::string metainfoText = WholeFile(metainfo);
  EXPECT_EQ(metainfoText.find("example.com/"), std::string::npos);
  const std::string version = GetFileVersionText(Application()->GetExeName());
  ASSERT_NE(version, "0.0.0.0");
  EXPECT_NE(metainfoText.find("<release version=\"" + version + "\""), std::string::npos) << metainfoText;
  const std::string entryText = WholeFile(entry);
  // The entry takes files (the file manager's "Open With" hands them over) of the media types the
  // engine opens.
  EXPECT_EQ(EntryValue(entryText, "Exec"), prefix + "/bin/tavren %F");
  const std::string mimeTypes = ";" + EntryValue(entryText, "MimeType");
  // Camcorders' program and transport streams (.MOD, .TOD, .VRO) and Motion JPEG too.
  for (const char* type : {"video/mp4;", "video/x-matroska;", "video/webm;", "audio/mpeg;", "audio/flac;",
                           "video/mpeg;", "video/mp2t;", "video/x-mjpeg;"})
    EXPECT_NE(mimeTypes.find(std::string(";") + type), std::string::npos) << type;
  // Each a type the desktop knows (shared-mime-info's, or one of its aliases): another would
  // match no file.
  const std::string known = "\n" + WholeFile("/usr/share/mime/types") + WholeFile("/usr/share/mime/aliases");
  for (size_t at = 1, end; (end = mimeTypes.find(';', at)) != std::string::npos; at = end + 1) {
    const std::string type = mimeTypes.substr(at, end - at);
    const bool listed = known.find("\n" + type + "\n") != std::string::npos;
    EXPECT_TRUE(listed || known.find("\n" + type + " ") != std::string::npos) << type;
  }
  EXPECT_EQ(EntryValue(entryText, "Icon"), id);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string icon =
        root + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + id + ".png";
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
  }
  EXPECT_NE(WholeFile(root + "/share/icons/hicolor/scalable/apps/" + id + ".svg").find("<svg"), std::string::npos);
  const std::string manual = root + "/share/tavren/help.html";
  EXPECT_NE(WholeFile(manual).find("Where settings and the log are kept"), std::string::npos);

  // The installed program from another folder, with an opener of the test's own on its PATH.
  opener.Write("xdg-open", "#!/bin/sh\necho \"$1\" > '" + opener.File("opened.part") + "' && mv '" +
                               opener.File("opened.part") + "' '" + opener.File("opened") + "'\n");
  chmod(opener.File("xdg-open").c_str(), 0755);
  const auto installed = TreeOf(staged.Path());
  const std::string program = root + "/bin/tavren";
  const std::string path = opener.Path() + ":/usr/bin:/bin";
  const std::string folder = elsewhere.Path(), configHome = config.Path();
  // Started as "Open With" starts it: the file's full path, as the entry's %F gives it.
  ScratchDir media;
  Make(media.File("tone.wav"), "-f lavfi -i sine=duration=1");
  const std::string handed = media.File("tone.wav");
  const char* argv[] = {"/bin/sh", "-c", "cd \"$0\" && PATH=\"$1\" XDG_CONFIG_HOME=\"$2\" exec \"$3\" \"$4\"",
                        folder.c_str(), path.c_str(), configHome.c_str(), program.c_str(), handed.c_str(), nullptr};
  pid_t process = SpawnProgram(argv, Display());
  ASSERT_GT(process, 0);
  XWindow window = 0;
  const bool shown = X().WaitFor([&] { return (window = X().FindWindow(MainTitle())) != 0; }, 30000);
  EXPECT_TRUE(shown) << "the installed program's main window did not come up";
  if (shown) {
    const std::string startupClass = EntryValue(entryText, "StartupWMClass");
    EXPECT_EQ(X().WindowClass(window), std::make_pair(startupClass, startupClass));
    const std::vector<XDriver::IconPicture> icon = X().Icon(window);
    ASSERT_EQ(icon.size(), 2u);
    EXPECT_EQ(icon[0].width, 16);
    EXPECT_EQ(icon[1].width, 32);
    const RECT at = X().Geometry(window);
    X().Click({at.Left + helpOffset.X, at.Top + helpOffset.Y});
    EXPECT_TRUE(X().WaitFor([&] { return fs::exists(opener.File("opened")); }, 20000)) << "Help opened nothing";
    EXPECT_EQ(WholeFile(opener.File("opened")), fs::canonical(manual).string() + "\n");
    Shot("installed program");
    // The pointer leaves the program, as the next test expects it nowhere in particular.
    X().MoveTo({0, 0});
    X().Close(window);
  }
  int status = WaitForExit(process, 30000);
  if (status == -1) {
    kill(process, SIGKILL);
    WaitForExit(process, 5000);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(installed == TreeOf(staged.Path())) << "the installed program wrote beside itself";
  EXPECT_TRUE(fs::is_empty(elsewhere.Path())) << "the program wrote into the folder it was started from";
  EXPECT_TRUE(fs::exists(config.File("tavren/configure.ini")));
  // The file handed over was added: the list's input folder, kept at the end, became its folder.
  EXPECT_EQ(TMemIniFile(config.File("tavren/configure.ini")).ReadString("Files", "InitDir", ""), media.Folder());

  EXPECT_EQ(RunShell("DESTDIR='" + staged.Path() + "' '" TAVREN_SOURCE_DIR "/scripts/uninstall' '" TAVREN_BUILD_DIR
                       "'",
                       log),
            0)
      << WholeFile(log);
  EXPECT_TRUE(TreeOf(staged.Path()).empty()) << "uninstall left files";
}

// Installed into a prefix itself, as `make install PREFIX=~/.local` does, the program is offered
// for its media types at once (the desktop database, mimeinfo.cache, is what file managers' "Open
// With" and `gio mime` read: the entries themselves are not), its icon is in the theme's cache, and
// the install says so; uninstalling takes the offer back. A staged install leaves the caches to the
// target (the test above: nothing left behind).
TEST(InstallTest, InstallIntoAPrefixRefreshesTheDesktopsCaches) {
  ScratchDir prefix, logs;
  const std::string id = TAVREN_APP_ID;
  const std::string log = logs.File("install.log");
  ASSERT_EQ(RunShell("env -u DESTDIR '" TAVREN_CMAKE "' --install '" TAVREN_BUILD_DIR "' --prefix '" + prefix.Path() + "'",
                     log),
            0)
      << WholeFile(log);
  const std::string said = WholeFile(log);
  EXPECT_NE(said.find("refreshed the desktop database in " + prefix.Path() + "/share/applications"), std::string::npos)
      << said;
  EXPECT_NE(said.find("refreshed the icon cache in " + prefix.Path() + "/share/icons/hicolor"), std::string::npos)
      << said;
  EXPECT_TRUE(fs::exists(prefix.File("share/icons/hicolor/icon-theme.cache")));
  // The programs the database offers for a media type: its line "type=a.desktop;b.desktop;".
  const std::string database = prefix.File("share/applications/mimeinfo.cache");
  auto offered = [&](const std::string& type) {
    std::istringstream lines(WholeFile(database));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(type + "=", 0) == 0) return (";" + line.substr(type.size() + 1)).find(";" + id + ".desktop;") != std::string::npos;
    return false;
  };
  for (const char* type : {"video/mp4", "video/x-matroska", "audio/mpeg", "video/mp2t"}) EXPECT_TRUE(offered(type)) << type;

  ASSERT_EQ(RunShell("env -u DESTDIR '" TAVREN_SOURCE_DIR "/scripts/uninstall' '" TAVREN_BUILD_DIR "' '" +
                         prefix.Path() + "'",
                     log),
            0)
      << WholeFile(log);
  EXPECT_FALSE(offered("video/mp4")) << "the uninstalled program is still offered";
}
