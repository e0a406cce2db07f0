// A run's output folder is a full path, made with its parents when missing, and named when it no
// longer takes files during the run; a destination name is a plain file name, and an output's name
// no longer than its folder takes. Nothing is made for a folder that is refused.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/Exception.h"
#include "core/OutputPaths.h"
#include "AsNobody.h"
#include "tests/rtl/ScratchDir.h"

namespace {

String Refusal(const String& Folder) {
  try {
    PrepareOutputFolder(Folder);
  } catch (const EOutputFolderException& e) {
    return e.Message();
  }
  return "";
}

TEST(OutputPaths, AFolderMustBeAFullPathAndIsMadeWhenMissing) {
  ScratchDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  EXPECT_EQ(Refusal(""), "Please select an output folder!");
  EXPECT_EQ(Refusal("videos/out/"), "Output folder 'videos/out/' is not a full path, please select a folder!");
  EXPECT_EQ(Refusal("./"), "Output folder './' is not a full path, please select a folder!");
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a refused folder is not made";

  EXPECT_EQ(Refusal(dir.File("new/deeper/")), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("new/deeper")));
  EXPECT_EQ(Refusal(dir.File("new/deeper/")), "") << "an existing folder is ready as it is";

  dir.Write("file", "not a folder");
  EXPECT_EQ(Refusal(dir.File("file/out/")),
            "Failed to create output folder '" + dir.File("file/out/") + "': Not a directory.");
}

// A folder the user may not write into is refused before the run, with the system's reason.
TEST(OutputPaths, AFolderMustBeWritable) {
  ScratchDir dir;
  mkdir(dir.File("locked").c_str(), 0555);
  chmod(dir.Path().c_str(), 0755);
  const String text = AsNobody([&] { return Refusal(dir.File("locked/")) + "|" + Refusal(dir.File("locked/new/")); });
  EXPECT_EQ(text, "Cannot write into output folder '" + dir.File("locked/") +
                      "': Permission denied, please select another folder!|Failed to create output folder '" +
                      dir.File("locked/new/") + "': Permission denied.");
}

// During the run: a folder removed, replaced by a file or locked since the run began is named
// with what became of it.
TEST(OutputPaths, AnOutputFolderThatNoLongerTakesFilesIsNamed) {
  ScratchDir dir;
  chmod(dir.Path().c_str(), 0755);
  mkdir(dir.File("ready").c_str(), 0777);
  chmod(dir.File("ready").c_str(), 0777);  // whatever the umask: the check runs as another user
  mkdir(dir.File("locked").c_str(), 0555);
  dir.Write("file", "not a folder");
  const String text = AsNobody([&] {
    String faults;
    for (const char* name : {"ready/", "gone/", "file/", "locked/"}) faults += OutputFolderFault(dir.File(name)) + "|";
    return faults;
  });
  EXPECT_EQ(text, "|the output folder '" + dir.File("gone/") + "' is gone (No such file or directory)|" +
                      "the output folder '" + dir.File("file/") + "' is gone (Not a directory)|" +
                      "cannot write into the output folder '" + dir.File("locked/") + "' (Permission denied)|");
}

TEST(OutputPaths, ADestinationNameIsAPlainFileName) {
  const struct {
    const char* Name;
    const char* Fault;
  } cases[] = {{"clip_avi", ""},
               {".hidden", ""},
               {"...", ""},
               {"", "the destination name is empty"},
               {".", "the destination name '.' is not a file name"},
               {"..", "the destination name '..' is not a file name"},
               {"../escaped", "the destination name '../escaped' holds a folder delimiter"},
               {"sub/clip", "the destination name 'sub/clip' holds a folder delimiter"},
               // Every byte but '/' may stand in a file name.
               {"..\\clip", ""},
               {"-a\\b*?:|<>\" \n.", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DestinationNameFault(c.Name), c.Fault);
  }
}

TEST(OutputPaths, AnOutputNameMustFitTheFolder) {
  ScratchDir dir;
  EXPECT_EQ(OutputNameFault(dir.File(String(251, 'n') + ".wmv")), "") << "255 bytes, the longest";
  EXPECT_EQ(OutputNameFault(dir.File(String(255, 'n') + ".wmv")),
            "the output name would be 259 bytes, more than the 255 a file name may have there (File name too long)");
}

}  // namespace
