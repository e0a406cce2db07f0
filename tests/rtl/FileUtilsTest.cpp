/*
 * Tests file names as plain text, then files and folders on disk, then searches by mask and
 * attributes. The name table needs no files; only the expansion of a relative name depends on the
 * current directory. The two disk tests each work in a ScratchDir of their own, which they also
 * use to write and read the files. Backslashes recur throughout, because a name containing one
 * must pass through each routine unsplit.
 */
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "ScratchDir.h"

// '/' alone separates folders: '\' and the other bytes a system elsewhere keeps out of names are
// bytes of a name here.
TEST(FileUtils, NameRoutinesSplitAtSlashesAlone) {
  struct Case {
    const char *path, *name, *filePath, *dir, *ext;
  };
  // Each row gives the name, the path with its trailing slash, the folder without it, and the
  // extension. The extension starts at the last dot of the name, so "x.d\\clip" has ".d\\clip".
  // The folder loses one trailing slash, except for the root and after a doubled slash.
  const Case cases[] = {
      {"/home/u/clip.avi", "clip.avi", "/home/u/", "/home/u", ".avi"},
      {"/v/back\\slash.mp4", "back\\slash.mp4", "/v/", "/v", ".mp4"},
      {"C:\\Videos\\clip.mp4", "C:\\Videos\\clip.mp4", "", "", ".mp4"},
      {"out/sub\\a.b.wmv", "sub\\a.b.wmv", "out/", "out", ".wmv"},
      {"out/x.d\\clip", "x.d\\clip", "out/", "out", ".d\\clip"},
      {"/v/dir\\/a", "a", "/v/dir\\/", "/v/dir\\", ""},
      {"clip", "clip", "", "", ""},
      {"/clip", "clip", "/", "/", ""},
      {"dir.d/clip", "clip", "dir.d/", "dir.d", ""},
      {"dir/", "", "dir/", "dir", ""},
      {"a//b", "b", "a//", "a//", ""},
      {".hidden", ".hidden", "", "", ".hidden"},
      {"/v/dot.", "dot.", "/v/", "/v", "."},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
    EXPECT_EQ(ExtractFileDir(c.path), c.dir);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
  }
  EXPECT_EQ(ChangeFileExt("a/clip.avi", ".wmv"), "a/clip.wmv");
  // The dot belongs to the folder, so the name has no extension and the new one is appended.
  EXPECT_EQ(ChangeFileExt("a.d/clip", ".wmv"), "a.d/clip.wmv");
  EXPECT_EQ(ChangeFileExt("clip.avi", ""), "clip");
  EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("a/"), "a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("a\\"), "a\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("a"), "a");
  // Positions count from 1: the slash in "a/b" is at 2.
  EXPECT_TRUE(IsPathDelimiter("a/b", 2));
  EXPECT_FALSE(IsPathDelimiter("a\\b", 2));
  // Dot parts are resolved between slashes: "." goes away and "b/.." cancels out.
  EXPECT_EQ(ExpandFileName("/a/./b/../c\\d"), "/a/c\\d");
  // Without slashes around it, ".." is only part of the one long name after /a/, so nothing is
  // resolved.
  EXPECT_EQ(ExpandFileName("/a/b\\..\\c"), "/a/b\\..\\c");
  // A ".." at the root has nothing to go up to and is dropped, while the trailing slash stays.
  EXPECT_EQ(ExpandFileName("/../x/"), "/x/");
  EXPECT_EQ(ExpandFileName("rel"), IncludeTrailingPathDelimiter(GetCurrentDir()) + "rel");
}

TEST(FileUtils, FilesAndDirectories) {
  ScratchDir scratch;
  const String root = scratch.Path();
  EXPECT_TRUE(DirectoryExists(root));
  EXPECT_FALSE(FileExists(root));
  EXPECT_TRUE(ForceDirectories(root + "/one/two/three"));
  EXPECT_TRUE(DirectoryExists(root + "/one/two/three"));
  // A folder that exists already counts as success, also with a trailing slash.
  EXPECT_TRUE(ForceDirectories(root + "/one/two/"));
  EXPECT_FALSE(ForceDirectories(""));

  scratch.Write("a.txt", "abc");
  EXPECT_FALSE(ForceDirectories(root + "/a.txt/sub"));  // a file stands in the way
  EXPECT_TRUE(FileExists(root + "/a.txt"));
  EXPECT_FALSE(DirectoryExists(root + "/a.txt"));
  EXPECT_FALSE(DeleteFile(root + "/one"));  // never a directory
  EXPECT_TRUE(RenameFile(root + "/a.txt", root + "/b.txt"));
  EXPECT_FALSE(FileExists(root + "/a.txt"));
  scratch.Write("c.txt", "c");
  EXPECT_FALSE(RenameFile(root + "/b.txt", root + "/c.txt"));  // does not replace
  EXPECT_EQ(scratch.Read("c.txt"), "c");
  EXPECT_TRUE(DeleteFile(root + "/b.txt"));
  EXPECT_FALSE(DeleteFile(root + "/b.txt"));

  // A '\' is a byte of the name: one folder, one file, reached by the names as they stand.
  EXPECT_TRUE(ForceDirectories(root + "/four\\five"));
  // Asks the standard library, so that the result does not rest on DirectoryExists alone: one
  // folder was made, not two levels.
  EXPECT_TRUE(std::filesystem::is_directory(root + "/four\\five"));
  EXPECT_FALSE(DirectoryExists(root + "/four/five"));
  scratch.Write("back\\slash.txt", "b");
  EXPECT_TRUE(FileExists(root + "/back\\slash.txt"));
  EXPECT_TRUE(RenameFile(root + "/back\\slash.txt", root + "/four\\five/x\\y"));
  EXPECT_TRUE(FileExists(root + "/four\\five/x\\y"));
  EXPECT_TRUE(DeleteFile(root + "/four\\five/x\\y"));

  TDateTime age;
  const TDateTime stamp = EncodeDate(2021, 6, 15) + EncodeTime(10, 20, 30, 0);
  // Returns 0 on success and an error code otherwise, unlike the routines above, which return true
  // or false.
  EXPECT_EQ(FileSetDate(root + "/c.txt", stamp), 0);
  ASSERT_TRUE(FileAge(root + "/c.txt", age));
  // The unit is days, so this allows a difference of one second.
  EXPECT_NEAR(age, stamp, 1.0 / SecsPerDay);
  EXPECT_FALSE(FileAge(root + "/none", age));
  EXPECT_NE(FileSetDate(root + "/none", stamp), 0);
}

TEST(FileUtils, FindFirstFiltersByMaskAndAttributes) {
  ScratchDir scratch;
  // The entries differ in one respect each: upper-case extension, other extension, leading dot,
  // and a folder whose name matches the file mask.
  scratch.Write("b.SKN", "12345");
  scratch.Write("a.skn", "1");
  scratch.Write("c.xml", "");
  scratch.Write(".hidden.skn", "");
  std::filesystem::create_directory(scratch.File("sub.skn"));

  // Collects the names in the order the search gives them. A result of 0 means an entry was found
  // and any other value ends the loop; FindClose then runs even if nothing matched.
  const auto find = [&](const String& mask, Integer attr) {
    std::vector<String> names;
    TSearchRec rec;
    for (Integer r = FindFirst(scratch.Path() + "/" + mask, attr, rec); r == 0; r = FindNext(rec))
      names.push_back(rec.Name);
    FindClose(rec);
    return names;
  };
  // Plain files are found whatever the attributes, and the flags only add to them: faDirectory
  // brings in folders, and faAnyFile also the name with a leading dot. The mask ignores case, and
  // the names come sorted.
  EXPECT_EQ(find("*.skn", 0), (std::vector<String>{"a.skn", "b.SKN"}));
  EXPECT_EQ(find("*.skn", faDirectory), (std::vector<String>{"a.skn", "b.SKN", "sub.skn"}));
  EXPECT_EQ(find("*.skn", faAnyFile), (std::vector<String>{".hidden.skn", "a.skn", "b.SKN", "sub.skn"}));
  EXPECT_EQ(find("?.*", 0), (std::vector<String>{"a.skn", "b.SKN", "c.xml"}));
  // The folder's own "." and ".." count as directories and match this mask, so a caller that walks
  // folders has to skip them.
  EXPECT_EQ(find("*.*", faDirectory), (std::vector<String>{".", "..", "a.skn", "b.SKN", "c.xml", "sub.skn"}));

  TSearchRec rec;
  // A mask without wildcards also ignores case: it finds b.SKN, whose five bytes give the size
  // below.
  ASSERT_EQ(FindFirst(scratch.File("b.skn"), faAnyFile, rec), 0);
  EXPECT_EQ(rec.Size, 5);
  EXPECT_EQ(rec.Attr & faDirectory, 0);
  EXPECT_GT(rec.TimeStamp, EncodeDate(2020, 1, 1));
  EXPECT_EQ(FindNext(rec), ERROR_NO_MORE_FILES);
  FindClose(rec);
  // A folder without a match and a folder that does not exist give different codes.
  EXPECT_EQ(FindFirst(scratch.File("*.none"), faAnyFile, rec), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirst(scratch.File("missing/*"), faAnyFile, rec), ERROR_PATH_NOT_FOUND);
  // After a failed FindFirst the record can still be passed to FindNext, which reports the end.
  EXPECT_EQ(FindNext(rec), ERROR_NO_MORE_FILES);
}
