// The shell namespace over a scratch tree: home, desktop, trash and a volume set through the
// environment, never the user's own folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "../rtl/ScopedEnv.h"
#include "rtl/FileUtils.h"
#include "rtl/WideText.h"
#include "user/ShellFileInfo.h"
#include "user/ShellFolder.h"
#include "user/ShellIcons.h"
#include "user/MessageNumbers.h"
#include "user/PopupMenus.h"
#include "user/ShellNamespace.h"

// Checks item lists, path parsing, attributes, enumeration, folder interfaces, file info, icons,
// menus and drops against real files on disk. Expected results are written as vectors of kind and
// name pairs; Make turns them into native lists, NamesOf reads lists back, and this equality
// compares the pairs. The fixture builds the tree and sets the environment before a test body runs
// and deletes the tree afterwards, so a test may rename or trash files without disturbing the
// next. The later tests work through counted interfaces, whose references are either attached to
// an owning pointer or released by hand.
static bool operator==(const ShellItemName& a, const ShellItemName& b) { return a.Kind == b.Kind && a.Name == b.Name; }

namespace {

using Kind = ShellItemKind;
using Names = std::vector<ShellItemName>;

// Frees with ILFree, the counterpart of the list functions, instead of delete. unique_ptr skips
// the deleter for null, so a List made from a failed call's null pointer is harmless.
struct ListDeleter {
  void operator()(ITEMIDLIST* list) const { ILFree(list); }
};
using List = std::unique_ptr<ITEMIDLIST, ListDeleter>;

// The List owns the result, which is null if the names can't be encoded. In a call such as
// Bind(parent, Make(...).get()) the temporary lives until the end of the full statement, long
// enough for the callee to read it.
List Make(const Names& names) { return List(ILFromNames(names)); }

// A list that can't be read is recorded as a test failure, but the function still returns what was
// collected. EXPECT is needed here because ASSERT returns from the function without a value.
Names NamesOf(LPCITEMIDLIST list) {
  Names names;
  EXPECT_TRUE(ILToNames(list, &names));
  return names;
}

// The temporary stream closes at the end of the statement, so the text can be read back by the
// next line. Existing content is replaced, and the parent directory must exist already.
void Write(const String& path, const String& text) { std::ofstream(path) << text; }

class ShellNamespaceTest : public testing::Test {
 protected:
  // A failed ASSERT in here makes the framework skip the test body but still run TearDown.
  // Directories come first because the files, the link and the mount table are written into them.
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/tavren-shell-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root = pattern;
    home = root + "/home";
    for (const char* dir : {"/home", "/home/.config", "/home/Desktop", "/home/Videos", "/home/Videos/private",
                            "/home/Videos/Old", "/home/.local/share/Trash/files/junk", "/media", "/media/Stick",
                            "/media/Stick/Films", "/media/My Disk", "/elsewhere"})
      ASSERT_TRUE(ForceDirectories(root + dir)) << dir;
    // Just the desktop is configured. The special folder test relies on this: music falls back to
    // the home folder, and templates are reported as absent.
    Write(home + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    Write(home + "/Videos/clip.mp4", String(1536, 'x'));
    // A .hidden file lists names to hide in its own directory. It makes "private" hidden without a
    // leading dot, while "Old" beside it stays visible.
    Write(home + "/Videos/.hidden", "private\n");
    Write(home + "/.profile", "");
    Write(home + "/Desktop/note.txt", "");
    // The relative target is resolved from the link's own directory, so home/Films leads to
    // home/Videos and counts as both a link and a folder.
    ASSERT_EQ(symlink("Videos", (home + "/Films").c_str()), 0);
    // The table alone turns plain directories into volumes; nothing is mounted. The fourth field
    // is the part of the file system that is mounted: "/" for the stick and the disk, but a single
    // file for elsewhere. A space in a mount point is written as octal 040, so the second volume
    // must come back as "My Disk".
    Write(root + "/mountinfo",
          "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
          "30 22 0:5 / /proc rw - proc proc rw\n"
          "31 22 8:1 /etc/hosts " + root + "/elsewhere rw - ext4 /dev/sda1 rw\n"
          "40 22 8:17 / " + root + "/media/Stick rw - vfat /dev/sdb1 rw\n"
          "41 22 8:33 / " + root + "/media/My\\040Disk rw - ext4 /dev/sdc1 rw\n");
    env.push_back(std::make_unique<ScopedEnv>("HOME", home));
    env.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", home + "/.config"));
    env.push_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", home + "/.local/share"));
    env.push_back(std::make_unique<ScopedEnv>("TAVREN_MOUNTINFO", root + "/mountinfo"));
  }
  void TearDown() override {
    // Destroys the environment objects before the tree their values point into is removed.
    env.clear();
    std::system(("rm -rf '" + root + "'").c_str());
  }
  String root, home;
  std::vector<std::unique_ptr<ScopedEnv>> env;
};

TEST(ShellIdList, BuildsWalksAndComparesLists) {
  List empty = Make({});
  List list = Make({{Kind::Home, ""}, {Kind::Entry, "Vidéos"}, {Kind::Entry, "a"}});
  EXPECT_EQ(ILGetSize(empty.get()), 2u);
  // An item holds a two-byte count, one kind byte, the name and a zero byte, and the list ends
  // with two zero bytes. The accented letter takes two bytes in UTF-8, so that name has 7: 2 + 4 +
  // 11 + 5 = 22 in all. An empty list is just the two closing bytes.
  EXPECT_EQ(ILGetSize(list.get()), 2u + 4 + (4 + 7) + (4 + 1));  // count, kind, name, zero each
  EXPECT_TRUE(ILIsEmpty(empty.get()));
  // ILGetNext gives a position inside the same memory, so its result must not be freed and is
  // valid as long as the list is.
  EXPECT_EQ(NamesOf(ILGetNext(list.get())), (Names{{Kind::Entry, "Vidéos"}, {Kind::Entry, "a"}}));
  EXPECT_EQ(NamesOf(ILFindLastID(list.get())), (Names{{Kind::Entry, "a"}}));
  // With no item to find, the result is the very pointer passed in, hence a comparison of
  // addresses and not of names.
  EXPECT_EQ(ILFindLastID(empty.get()), empty.get());

  List first(ILCloneFirst(list.get()));
  EXPECT_EQ(NamesOf(first.get()), (Names{{Kind::Home, ""}}));
  // Cloning from the second item on gives a list with memory of its own. Joined to the first item,
  // it must equal the original again.
  List rest(ILClone(ILGetNext(list.get())));
  List joined(ILCombine(first.get(), rest.get()));
  EXPECT_TRUE(ILIsEqual(joined.get(), list.get()));
  // ILRemoveLastID shortens the list in place, so it works on a clone and the original keeps three
  // items for the comparison.
  List parent(ILClone(list.get()));
  EXPECT_TRUE(ILRemoveLastID(parent.get()));
  EXPECT_FALSE(ILIsEqual(parent.get(), list.get()));
  EXPECT_EQ(NamesOf(parent.get()).size(), 2u);
  EXPECT_FALSE(ILRemoveLastID(empty.get()));
  // A null first list adds nothing and is no error.
  EXPECT_EQ(List(ILCombine(nullptr, list.get())) != nullptr, true);
  // The two-byte count can express at most 65535, so an item with a name of 70000 bytes has to be
  // refused and not stored with a truncated count.
  EXPECT_EQ(ILFromNames({{Kind::Entry, String(70000, 'n')}}), nullptr);
}

TEST(ShellIdList, RefusesDamagedLists) {
  // A count of 2 covers the count bytes themselves and leaves no room for a kind or a closing
  // zero.
  const BYTE tooShort[] = {2, 0, 0, 0};
  // The count of 5 ends the item at 'b'. The zeros that follow belong to the end of the list, so
  // the name has no terminator inside its item.
  const BYTE unterminated[] = {5, 0, 'E', 'a', 'b', 0, 0};
  Names names;
  EXPECT_FALSE(ILToNames(reinterpret_cast<LPCITEMIDLIST>(tooShort), &names));
  EXPECT_FALSE(ILToNames(reinterpret_cast<LPCITEMIDLIST>(unterminated), &names));
  EXPECT_FALSE(ILToNames(nullptr, &names));
}

TEST_F(ShellNamespaceTest, ParsesPathsUnderTheDeepestAnchor) {
  String stick = root + "/media/Stick";
  // Every path here that is below home is also below "/", yet it starts at Home because that
  // anchor lies deeper; the stick's path starts at its volume for the same reason. Repeated
  // slashes, "." and ".." are resolved first: "//Videos/./../Videos/" ends as the single entry
  // Videos.
  struct Case {
    String path;
    HRESULT result;
    Names names;
  } cases[] = {
      {home + "/Videos/clip.mp4", S_OK, {{Kind::Home, ""}, {Kind::Entry, "Videos"}, {Kind::Entry, "clip.mp4"}}},
      {home + "//Videos/./../Videos/", S_OK, {{Kind::Home, ""}, {Kind::Entry, "Videos"}}},
      {home, S_OK, {{Kind::Home, ""}}},
      {home + "\\Films", HRESULT_FILE_NOT_FOUND, {}},  // '\' is a byte of the name "home\Films"
      {"/", S_OK, {{Kind::Computer, ""}, {Kind::FileSystem, ""}}},
      {stick + "/Films", S_OK, {{Kind::Computer, ""}, {Kind::Volume, stick}, {Kind::Entry, "Films"}}},
      {home + "/videos", HRESULT_FILE_NOT_FOUND, {}},  // names are case-sensitive
      {home + "/Videos/CLIP.MP4", HRESULT_FILE_NOT_FOUND, {}},
      {"Videos", E_INVALIDARG, {}},
      {"", E_INVALIDARG, {}},
  };
  for (const Case& c : cases) {
    // Set to null for each case so that the check after a failure shows no list was handed out.
    // The List takes ownership at once, whatever the result.
    LPITEMIDLIST parsed = nullptr;
    EXPECT_EQ(ShellParsePath(c.path, &parsed), c.result) << c.path;
    List list(parsed);
    if (c.result == S_OK) {
      EXPECT_EQ(NamesOf(list.get()), c.names) << c.path;
    } else {
      EXPECT_EQ(parsed, nullptr) << c.path;
    }
  }
  LPITEMIDLIST parsed = nullptr;
  ASSERT_EQ(ShellParsePath(root + "/elsewhere", &parsed), S_OK);  // a bind mount of a file is no volume
  List list(parsed);
  Names names = NamesOf(list.get());
  // The number of entries depends on how deep the scratch tree lies, so only a minimum is
  // required. It must be asserted before names[1] is read.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[1].Kind, Kind::FileSystem);
  EXPECT_EQ(ShellPathOf(list.get()), root + "/elsewhere");
}

TEST_F(ShellNamespaceTest, NamesPathsAndAttributesOfItems) {
  String stick = root + "/media/Stick";
  // All bits in set must be present and none of those in clear. Bits in neither are left open, so
  // a row states just what matters for its item.
  struct Case {
    Names names;
    String path;
    String name;
    DWORD set;
    DWORD clear;
  } cases[] = {
      {{}, home + "/Desktop", "Desktop", SFGAO_FOLDER | SFGAO_FILESYSTEM, SFGAO_HIDDEN},
      {{{Kind::Home, ""}}, home, "Home", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET, 0},
      {{{Kind::Computer, ""}}, "", "Computer", SFGAO_FOLDER | SFGAO_HASSUBFOLDER, SFGAO_FILESYSTEM},
      {{{Kind::Trash, ""}}, "", "Trash", SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HASSUBFOLDER, SFGAO_FILESYSTEM},
      {{{Kind::Computer, ""}, {Kind::FileSystem, ""}}, "/", "File System", SFGAO_FOLDER | SFGAO_FILESYSTEM, 0},
      {{{Kind::Computer, ""}, {Kind::Volume, stick}}, stick, "Stick", SFGAO_FOLDER | SFGAO_HASSUBFOLDER,
       SFGAO_REMOVABLE},
      {{{Kind::Computer, ""}, {Kind::Volume, root + "/media/My Disk"}}, root + "/media/My Disk", "My Disk",
       SFGAO_FOLDER | SFGAO_FILESYSTEM, SFGAO_HASSUBFOLDER},
      {{{Kind::Home, ""}, {Kind::Entry, "Videos"}}, home + "/Videos", "Videos",
       SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_CANRENAME | SFGAO_DROPTARGET, SFGAO_LINK | SFGAO_HIDDEN | SFGAO_SHARE},
      {{{Kind::Home, ""}, {Kind::Entry, "Films"}}, home + "/Films", "Films", SFGAO_FOLDER | SFGAO_LINK, SFGAO_HIDDEN},
      {{{Kind::Home, ""}, {Kind::Entry, ".profile"}}, home + "/.profile", ".profile", SFGAO_HIDDEN | SFGAO_FILESYSTEM,
       SFGAO_FOLDER},
      {{{Kind::Home, ""}, {Kind::Entry, "Videos"}, {Kind::Entry, "private"}}, home + "/Videos/private", "private",
       SFGAO_HIDDEN | SFGAO_FOLDER, SFGAO_HASSUBFOLDER},
      {{{Kind::Home, ""}, {Kind::Entry, "Videos"}, {Kind::Entry, "clip.mp4"}}, home + "/Videos/clip.mp4", "clip.mp4",
       SFGAO_FILESYSTEM | SFGAO_CANRENAME, SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HIDDEN},
      {{{Kind::Entry, "note.txt"}}, home + "/Desktop/note.txt", "note.txt", SFGAO_FILESYSTEM, SFGAO_FOLDER},
  };
  for (const Case& c : cases) {
    List list = Make(c.names);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShellPathOf(list.get()), c.path);
    EXPECT_EQ(ShellDisplayNameOf(list.get(), SHGDN_INFOLDER), c.name);
    // Items without a place on disk, such as Computer and Trash, have an empty path and give their
    // display name for parsing instead.
    EXPECT_EQ(ShellDisplayNameOf(list.get(), SHGDN_FORPARSING), c.path.empty() ? c.name : c.path);
    DWORD attributes = ShellAttributesOf(list.get());
    EXPECT_EQ(attributes & c.set, c.set);
    EXPECT_EQ(attributes & c.clear, 0u);
  }
  // Attributes need the file to exist, while the path is put together from the names alone. That
  // is why one is zero and the other still complete.
  List missing = Make({{Kind::Home, ""}, {Kind::Entry, "missing"}});
  EXPECT_EQ(ShellAttributesOf(missing.get()), 0u);
  EXPECT_EQ(ShellPathOf(missing.get()), home + "/missing");  // as for an item just deleted
  // Lists that name nothing.
  for (const Names& names : {Names{{Kind::FileSystem, ""}}, Names{{Kind::Trash, ""}, {Kind::Home, ""}},
                             Names{{Kind::Home, ""}, {Kind::Entry, ".."}},
                             Names{{Kind::Computer, ""}, {Kind::Volume, "/nowhere"}}}) {
    // These lists are well formed as bytes but wrong in structure: File System without Computer
    // above it, Home below Trash, ".." as an entry, and a volume that is not in the mount table.
    List list = Make(names);
    EXPECT_EQ(ShellAttributesOf(list.get()), 0u);
    // SHGetPathFromIDList takes no length, so the caller must provide MAX_PATH bytes.
    char path[MAX_PATH];
    EXPECT_FALSE(SHGetPathFromIDList(list.get(), path));
  }
}

TEST_F(ShellNamespaceTest, EnumeratesFoldersWithTheirFilters) {
  String stick = root + "/media/Stick";
  const DWORD all = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  // The order of children is part of the expectation. Fixed items come first, then entries by byte
  // value with files and folders mixed, so "Old" precedes "clip.mp4". The desktop's fixed items
  // count as folders and vanish when only non-folders are asked for, and the link Films passes as
  // a folder.
  struct Case {
    Names folder;
    DWORD flags;
    Names children;
  } cases[] = {
      {{}, all, {{Kind::Home, ""}, {Kind::Computer, ""}, {Kind::Trash, ""}, {Kind::Entry, "note.txt"}}},
      {{}, SHCONTF_NONFOLDERS, {{Kind::Entry, "note.txt"}}},
      {{{Kind::Computer, ""}},
       all,
       {{Kind::FileSystem, ""}, {Kind::Volume, stick}, {Kind::Volume, root + "/media/My Disk"}}},
      {{{Kind::Home, ""}}, SHCONTF_FOLDERS, {{Kind::Entry, "Desktop"}, {Kind::Entry, "Films"}, {Kind::Entry, "Videos"}}},
      {{{Kind::Home, ""}, {Kind::Entry, "Videos"}}, all, {{Kind::Entry, "Old"}, {Kind::Entry, "clip.mp4"}}},
      {{{Kind::Home, ""}, {Kind::Entry, "Videos"}},
       all | SHCONTF_INCLUDEHIDDEN,
       {{Kind::Entry, ".hidden"}, {Kind::Entry, "Old"}, {Kind::Entry, "clip.mp4"}, {Kind::Entry, "private"}}},
      {{{Kind::Trash, ""}}, all, {{Kind::Entry, "junk"}}},
  };
  for (const Case& c : cases) {
    List list = Make(c.folder);
    Names children;
    EXPECT_TRUE(ShellEnumerate(list.get(), c.flags, &children));
    EXPECT_EQ(children, c.children) << ShellDisplayNameOf(list.get(), SHGDN_NORMAL) << " " << c.flags;
  }
  Names children;
  List file = Make({{Kind::Home, ""}, {Kind::Entry, "Videos"}, {Kind::Entry, "clip.mp4"}});
  // Listing a file is a failure, not a success with no children.
  EXPECT_FALSE(ShellEnumerate(file.get(), all, &children));
}

TEST_F(ShellNamespaceTest, FindsSpecialFolders) {
  // CSIDL_DESKTOP is the root of the namespace, an empty list, whereas CSIDL_DESKTOPDIRECTORY is
  // the directory on disk. The two application data folders follow the XDG variables set by the
  // fixture, and since these lie below home their lists start at Home.
  struct Case {
    int csidl;
    HRESULT result;
    Names names;
  } cases[] = {
      {CSIDL_DESKTOP, S_OK, {}},
      {CSIDL_DRIVES, S_OK, {{Kind::Computer, ""}}},
      {CSIDL_BITBUCKET, S_OK, {{Kind::Trash, ""}}},
      {CSIDL_PROFILE, S_OK, {{Kind::Home, ""}}},
      {CSIDL_DESKTOPDIRECTORY, S_OK, {{Kind::Home, ""}, {Kind::Entry, "Desktop"}}},
      {CSIDL_APPDATA, S_OK, {{Kind::Home, ""}, {Kind::Entry, ".config"}}},
      {CSIDL_MYMUSIC, S_OK, {{Kind::Home, ""}}},  // no music folder configured: the home folder
      {CSIDL_LOCAL_APPDATA, S_OK, {{Kind::Home, ""}, {Kind::Entry, ".local"}, {Kind::Entry, "share"}}},
      {CSIDL_FONTS, E_FAIL, {}},      // not on disk
      {CSIDL_TEMPLATES, E_FAIL, {}},  // not configured
      {0x0003 /* control panel */, E_FAIL, {}},
  };
  for (const Case& c : cases) {
    LPITEMIDLIST found = nullptr;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, c.csidl, &found), c.result) << c.csidl;
    List list(found);
    if (c.result == S_OK) {
      EXPECT_EQ(NamesOf(list.get()), c.names) << c.csidl;
    }
  }
}

// Attach takes over the reference that the call returned, so callers don't release it themselves.
TInterfacePtr<IShellFolder> Desktop() {
  IShellFolder* folder = nullptr;
  EXPECT_EQ(SHGetDesktopFolder(&folder), S_OK);
  return TInterfacePtr<IShellFolder>::Attach(folder);
}

// The cast from void* is valid because the interface asked for is IShellFolder. After a failure
// the pointer returned is empty, so check it before use.
TInterfacePtr<IShellFolder> Bind(IShellFolder* parent, LPCITEMIDLIST list) {
  void* folder = nullptr;
  EXPECT_EQ(parent->BindToObject(list, nullptr, IShellFolder::IID, &folder), S_OK);
  return TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(folder));
}

// Handles both forms a name can come in: a short one inside the structure, or an allocated wide
// text that the caller owns. A failure becomes a marker text, which then shows up in the
// comparison.
String NameIn(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags) {
  STRRET name{};
  if (folder->GetDisplayNameOf(item, flags, &name) != S_OK) return "<failed>";
  if (name.uType == STRRET_CSTR) return name.cStr;
  EXPECT_EQ(name.uType, STRRET_WSTR);
  String text = UTF8Encode(name.pOleStr);
  IMalloc* allocator = nullptr;
  EXPECT_EQ(SHGetMalloc(&allocator), S_OK);
  // The text must be freed through the shell's allocator, and after the conversion above has
  // copied it.
  allocator->Free(name.pOleStr);
  allocator->_Release();
  return text;
}

// Fetches one item at a time until Next stops returning S_OK. Each fetched item belongs to the
// caller and is freed once its name is taken; at the end the fetched count must be zero.
std::vector<String> Enumerate(IShellFolder* folder, DWORD flags) {
  IEnumIDList* raw = nullptr;
  EXPECT_EQ(folder->EnumObjects(nullptr, flags, &raw), S_OK);
  auto items = TInterfacePtr<IEnumIDList>::Attach(raw);
  std::vector<String> names;
  LPITEMIDLIST item;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK) {
    EXPECT_EQ(fetched, 1u);
    names.push_back(NameIn(folder, item, SHGDN_INFOLDER));
    ILFree(item);
  }
  EXPECT_EQ(fetched, 0u);
  return names;
}

TEST_F(ShellNamespaceTest, FoldersEnumerateParseAndNameTheirItems) {
  auto desktop = Desktop();
  const DWORD all = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  EXPECT_EQ(Enumerate(desktop.Get(), all), (std::vector<String>{"Home", "Computer", "Trash", "note.txt"}));

  LPITEMIDLIST parsed = nullptr;
  // This value goes both ways: it names the bits of interest and comes back with those that hold.
  // Videos is a folder and no link, so one of the two remains. Other true attributes are not
  // reported because they were not asked for.
  ULONG attributes = SFGAO_FOLDER | SFGAO_LINK;
  ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, (home + "/Videos").c_str(), nullptr, &parsed, &attributes),
            S_OK);
  List videos(parsed);
  EXPECT_EQ(attributes, SFGAO_FOLDER);
  EXPECT_EQ(NameIn(desktop.Get(), videos.get(), SHGDN_FORPARSING), home + "/Videos");
  auto folder = Bind(desktop.Get(), videos.get());
  ASSERT_TRUE(folder);
  EXPECT_EQ(Enumerate(folder.Get(), all | SHCONTF_INCLUDEHIDDEN),
            (std::vector<String>{".hidden", "Old", "clip.mp4", "private"}));

  // The list is destroyed at the end of this statement while the folder is used further on, so a
  // bound folder must not keep pointing into the list it was given.
  auto homeFolder = Bind(desktop.Get(), Make({{Kind::Home, ""}}).get());
  // Relative names start at the bound folder. An absolute path is accepted if it lies below that
  // folder, and the result is then relative to it: home/Films gives just Films.
  struct Case {
    String name;
    HRESULT result;
    Names names;
  } cases[] = {
      {"Videos/clip.mp4", S_OK, {{Kind::Entry, "Videos"}, {Kind::Entry, "clip.mp4"}}},
      {home + "/Films", S_OK, {{Kind::Entry, "Films"}}},
      {"videos", HRESULT_FILE_NOT_FOUND, {}},
      {root + "/elsewhere", E_INVALIDARG, {}},  // not below the home folder
  };
  for (const Case& c : cases) {
    // The old value belongs to another List. If a failing call left it in place, it would be freed
    // a second time.
    parsed = nullptr;
    EXPECT_EQ(homeFolder->ParseDisplayName(nullptr, nullptr, c.name.c_str(), nullptr, &parsed, nullptr), c.result)
        << c.name;
    List list(parsed);
    if (c.result == S_OK) {
      EXPECT_EQ(NamesOf(list.get()), c.names) << c.name;
    }
  }
  void* none = nullptr;
  List clip = Make({{Kind::Entry, "clip.mp4"}});
  // A file can't be bound as a folder, and the output must be null so that nobody releases a stray
  // pointer.
  EXPECT_EQ(folder->BindToObject(clip.get(), nullptr, IShellFolder::IID, &none), E_FAIL);
  EXPECT_EQ(none, nullptr);

  // A name longer than the fixed buffer comes as an allocated text.
  String deep = home + "/Videos/Old/" + String(200, 'd');
  // Two levels are needed because Linux limits one name to 255 bytes. Names of 200 and 100 bytes
  // together exceed the 260 characters of the fixed buffer in STRRET.
  ASSERT_TRUE(ForceDirectories(deep + "/" + String(100, 'e')));
  parsed = nullptr;
  ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, (deep + "/" + String(100, 'e')).c_str(), nullptr, &parsed,
                                      nullptr),
            S_OK);
  List longList(parsed);
  EXPECT_EQ(NameIn(desktop.Get(), longList.get(), SHGDN_FORPARSING), deep + "/" + String(100, 'e'));
}

TEST_F(ShellNamespaceTest, FoldersCompareAttributeAndRenameItems) {
  auto desktop = Desktop();
  auto videos = Bind(desktop.Get(), Make({{Kind::Home, ""}, {Kind::Entry, "Videos"}}).get());
  List old = Make({{Kind::Entry, "Old"}});
  List clip = Make({{Kind::Entry, "clip.mp4"}});
  List oldChild = Make({{Kind::Entry, "Old"}, {Kind::Entry, "a"}});
  // Comparison goes by names and not by the disk, so the child "a" need not exist. 'O' sorts
  // before 'c' by byte value, and a list sorts before a longer one that begins with it.
  struct Case {
    LPCITEMIDLIST first, second;
    int order;
  } orders[] = {{old.get(), old.get(), 0}, {old.get(), clip.get(), -1}, {clip.get(), old.get(), 1},
                {old.get(), oldChild.get(), -1}};
  for (const Case& c : orders) {
    HRESULT result = videos->CompareIDs(0, c.first, c.second);
    // The order is in the low 16 bits of the result and is signed. Without the cast to SHORT, -1
    // would read as 65535.
    EXPECT_EQ(static_cast<SHORT>(result & 0xFFFF), c.order);
  }

  LPCITEMIDLIST both[] = {old.get(), clip.get()};
  // For several items, only the attributes they share remain. Old is a folder and clip.mp4 is not,
  // so the folder bit drops out.
  ULONG attributes = SFGAO_FOLDER | SFGAO_CANRENAME | SFGAO_FILESYSTEM;
  EXPECT_EQ(videos->GetAttributesOf(2, both, &attributes), S_OK);
  EXPECT_EQ(attributes, SFGAO_CANRENAME | SFGAO_FILESYSTEM);

  // The successful rename has to be last, because afterwards the list in clip no longer names an
  // existing file. "Old" is refused since that name is taken; the next three are not usable as a
  // single name.
  struct Rename {
    const char* name;
    HRESULT result;
  } renames[] = {{"Old", E_FAIL}, {"a/b", E_INVALIDARG}, {"..", E_INVALIDARG}, {"", E_INVALIDARG},
                 {"film.mp4", S_OK}};
  for (const Rename& r : renames) {
    LPITEMIDLIST renamed = nullptr;
    EXPECT_EQ(videos->SetNameOf(nullptr, clip.get(), r.name, SHGDN_INFOLDER, &renamed), r.result) << r.name;
    List list(renamed);
    EXPECT_EQ(renamed != nullptr, r.result == S_OK) << r.name;
  }
  EXPECT_TRUE(FileExists(home + "/Videos/film.mp4"));
  EXPECT_FALSE(FileExists(home + "/Videos/clip.mp4"));
  EXPECT_TRUE(DirectoryExists(home + "/Videos/Old"));
}

TEST_F(ShellNamespaceTest, FileInfoGivesNamesTypesAndAttributes) {
  const UINT all = SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES;
  // With SHGFI_USEFILEATTRIBUTES the answer comes from the text and the attributes passed in, so
  // these paths need not exist.
  const UINT byName = all | SHGFI_USEFILEATTRIBUTES;
  List computer = Make({{Kind::Computer, ""}});
  String wide;
  // This gives 300 bytes. The name field has room for 259 and a zero, but byte 259 would be the
  // first half of a letter, so 258 bytes, or 129 letters, are expected.
  for (int i = 0; i < 150; ++i) wide += "é";
  struct Case {
    String path;
    // If set, this is passed in place of the path. The function takes lists through its text
    // parameter and tells them apart by SHGFI_PIDL.
    const char* pidl;
    DWORD fileAttributes;
    UINT flags;
    String name, type;
    DWORD set, clear;
  } cases[] = {
      {home + "/Videos/clip.mp4", nullptr, 0, all, "clip.mp4", "MPEG-4 video", SFGAO_FILESYSTEM, SFGAO_FOLDER},
      {home + "/Films", nullptr, 0, all, "Films", "Folder", SFGAO_FOLDER | SFGAO_LINK, 0},
      {"", reinterpret_cast<const char*>(computer.get()), 0, all | SHGFI_PIDL, "Computer", "Folder", SFGAO_FOLDER,
       SFGAO_FILESYSTEM},
      // '\' and ':' are bytes of a name here: the whole text is the one name.
      {"C:\\KVDUMMYFILE.TXT", nullptr, FILE_ATTRIBUTE_NORMAL, byName, "C:\\KVDUMMYFILE.TXT", "plain text document",
       SFGAO_FILESYSTEM, SFGAO_FOLDER},
      {"C:\\Some Folder\\", nullptr, FILE_ATTRIBUTE_DIRECTORY, byName, "C:\\Some Folder\\", "Folder", SFGAO_FOLDER, 0},
      {"/nowhere/x.zzqq", nullptr, FILE_ATTRIBUTE_NORMAL, byName, "x.zzqq", "ZZQQ file", 0, SFGAO_FOLDER},
      {"noext", nullptr, FILE_ATTRIBUTE_HIDDEN, byName, "noext", "File", SFGAO_HIDDEN, 0},
      {wide, nullptr, 0, byName, wide.substr(0, 258), "File", 0, 0},  // cut at a whole character
  };
  for (const Case& c : cases) {
    SHFILEINFO info{};
    ASSERT_NE(SHGetFileInfo(c.pidl ? c.pidl : c.path.c_str(), c.fileAttributes, &info, sizeof info, c.flags), 0u)
        << c.name;
    EXPECT_EQ(String(info.szDisplayName), c.name);
    EXPECT_EQ(String(info.szTypeName), c.type) << c.name;
    EXPECT_EQ(info.dwAttributes & c.set, c.set) << c.name;
    EXPECT_EQ(info.dwAttributes & c.clear, 0u) << c.name;
  }
  SHFILEINFO info{};
  // With SHGFI_ATTR_SPECIFIED the field is read as a mask before it is written. Of the two bits
  // asked for, a file keeps SFGAO_FILESYSTEM.
  info.dwAttributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
  EXPECT_NE(SHGetFileInfo((home + "/Videos/clip.mp4").c_str(), 0, &info, sizeof info,
                          SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED),
            0u);
  EXPECT_EQ(info.dwAttributes, SFGAO_FILESYSTEM);
  EXPECT_EQ(SHGetFileInfo((home + "/missing").c_str(), 0, &info, sizeof info, all), 0u);
  EXPECT_EQ(SHGetFileInfo(home.c_str(), 0, &info, 10, all), 0u);  // a buffer too small
}

TEST_F(ShellNamespaceTest, IconsByRoleAndTypeFromTheTheme) {
  // The pictures come from the system's installed theme and not from the scratch tree, so a
  // machine without it skips the test.
  if (!DirectoryExists("/usr/share/icons/Adwaita/16x16")) GTEST_SKIP() << "the icon theme is not installed";
  List homeItem = Make({{Kind::Home, ""}});
  List trash = Make({{Kind::Trash, ""}});
  struct Case {
    String path;
    const char* pidl;
    DWORD fileAttributes;
    UINT flags;
    const char* icon;
  } cases[] = {
      {"C:\\KVDUMMYFILE.TXT", nullptr, FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES, "text-x-generic"},
      {"C:\\KVDUMMYFOLDER", nullptr, FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES, "folder"},
      {"C:\\KVDUMMYFOLDER", nullptr, FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON, "folder-open"},
      {home + "/Videos/clip.mp4", nullptr, 0, 0, "video-x-generic"},
      {home + "/Desktop", nullptr, 0, 0, "user-desktop"},
      {"", reinterpret_cast<const char*>(homeItem.get()), 0, SHGFI_PIDL, "user-home"},
      {"", reinterpret_cast<const char*>(trash.get()), 0, SHGFI_PIDL, "user-trash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    SHFILEINFO info{};
    ASSERT_NE(SHGetFileInfo(c.pidl ? c.pidl : c.path.c_str(), c.fileAttributes, &info, sizeof info,
                            c.flags | SHGFI_SYSICONINDEX),
              0u);
    // Index numbers are no part of the expectation, so the name behind the index is compared. The
    // desktop directory shows that a folder's role wins over the plain folder icon.
    EXPECT_EQ(ShellIconName(info.iIcon), c.icon);
    PixelImage picture;
    ASSERT_TRUE(ShellIconPicture(info.iIcon, 16, &picture));
    EXPECT_EQ(picture.width, 16);
  }
  // The same name is one index.
  EXPECT_EQ(ShellIconIndex({"folder"}), ShellIconIndex({"folder"}));
}

}  // namespace

namespace {

TEST(PopupMenus, HandlesHoldItemsByPositionAndCommand) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(IsMenu(menu));
  AppendMenuA(menu, MF_STRING, 10, "Open");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  InsertMenuA(menu, 0, MF_BYPOSITION | MF_GRAYED, 11, "First");
  // By command, the second argument is the id of the item to insert before, not a position. The
  // order grows from 10, separator to 11, 10, separator and then to 11, 12, 10, separator.
  InsertMenuA(menu, 10, MF_BYCOMMAND, 12, "Before open");
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  // The separator was added with id 0 but is reported as 0xFFFFFFFF, the same value as for an item
  // without an id.
  const UINT ids[] = {11, 12, 10, 0xFFFFFFFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetMenuItemID(menu, i), ids[i]) << i;
  // Room for four characters and the closing zero. The text is cut to fit, and the count returned
  // leaves out the zero.
  char text[5];
  EXPECT_EQ(GetMenuStringA(menu, 12, text, sizeof text, MF_BYCOMMAND), 4);
  EXPECT_STREQ(text, "Befo");
  EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
  // Without a menu window nothing is shown or chosen.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  // The handle became invalid with the first call, so destroying it again reports failure.
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST_F(ShellNamespaceTest, ContextMenuOpensMakesFoldersAndTrashesWithoutOverwriting) {
  IShellFolder* desktop = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  List videos = Make({{Kind::Home, ""}, {Kind::Entry, "Videos"}});
  IShellFolder* folder = nullptr;
  ASSERT_EQ(desktop->BindToObject(videos.get(), nullptr, IShellFolder::IID, reinterpret_cast<void**>(&folder)), S_OK);
  // The caller owns the menu returned and must release it. The items are relative to folder, which
  // has to stay alive while this is used.
  auto menuOf = [&](std::vector<LPCITEMIDLIST> items) {
    IContextMenu* menu = nullptr;
    EXPECT_EQ(folder->GetUIObjectOf(nullptr, static_cast<UINT>(items.size()), items.data(), IContextMenu::IID, nullptr,
                                    reinterpret_cast<void**>(&menu)),
              S_OK);
    return menu;
  };
  List old = Make({{Kind::Entry, "Old"}});
  List clip = Make({{Kind::Entry, "clip.mp4"}});
  IContextMenu* folderMenu = menuOf({old.get()});
  ASSERT_NE(folderMenu, nullptr);
  HMENU popup = CreatePopupMenu();
  // Ids are handed out from 100 upwards, so New Folder at 101 has offset 1. The result follows the
  // shell's convention: the highest offset used plus one, not the number of the last id.
  EXPECT_EQ(folderMenu->QueryContextMenu(popup, 0, 100, 200, CMF_NORMAL), 3);
  char text[32];
  GetMenuStringA(popup, 101, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "New Folder");
  EXPECT_FALSE(GetMenuState(popup, 101, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(popup);
  CMINVOKECOMMANDINFO info;
  // A verb is either an offset or a text such as "delete" further down. The offset counts from the
  // start of the commands and not from the menu's first id, so it works although the popup is
  // already destroyed.
  info.lpVerb = CommandOffsetVerb(kvcmdNewFolder);
  EXPECT_EQ(folderMenu->InvokeCommand(&info), S_OK);
  // The second call finds the name taken and must make "New Folder (2)" instead of failing or
  // reusing the first.
  EXPECT_EQ(folderMenu->InvokeCommand(&info), S_OK);
  EXPECT_TRUE(DirectoryExists(home + "/Videos/Old/New Folder"));
  EXPECT_TRUE(DirectoryExists(home + "/Videos/Old/New Folder (2)"));
  folderMenu->_Release();

  // A file offers no New Folder; Move to Trash keeps a record and takes a fresh name in the trash.
  Write(home + "/.local/share/Trash/files/clip.mp4", "older");
  IContextMenu* fileMenu = menuOf({clip.get()});
  popup = CreatePopupMenu();
  fileMenu->QueryContextMenu(popup, 0, 1, 100, CMF_NORMAL);
  // Here the ids start at 1, so the command's id is 1 plus its offset. It stays in the menu, but
  // grayed.
  EXPECT_TRUE(GetMenuState(popup, 1 + kvcmdNewFolder, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(popup);
  info.lpVerb = "delete";
  EXPECT_EQ(fileMenu->InvokeCommand(&info), S_OK);
  fileMenu->_Release();
  EXPECT_FALSE(FileExists(home + "/Videos/clip.mp4"));
  std::ifstream older(home + "/.local/share/Trash/files/clip.mp4");
  EXPECT_EQ(String(std::istreambuf_iterator<char>(older), {}), "older");
  EXPECT_TRUE(FileExists(home + "/.local/share/Trash/files/clip.mp4.2"));
  // The record has the same name as the trashed file plus ".trashinfo", which is what ties them
  // together. Its Path line keeps the original place.
  std::ifstream record(home + "/.local/share/Trash/info/clip.mp4.2.trashinfo");
  const String recorded(std::istreambuf_iterator<char>(record), {});
  EXPECT_NE(recorded.find("Path=" + home + "/Videos/clip.mp4"), String::npos);
  folder->_Release();
  desktop->_Release();
}

}  // namespace

namespace {

TEST_F(ShellNamespaceTest, FolderDropsRefuseThemselvesAndNeverOverwrite) {
  const String videos = home + "/Videos", old = home + "/Videos/Old";
  // Without keys a drop moves, Control copies, and Control with Shift links. In the fourth row a
  // move is not allowed, so the effect falls back to the copy that is.
  struct Case {
    String folder;
    std::vector<String> sources;
    DWORD keys, allowed, effect;
  } cases[] = {
      {old, {home + "/.profile"}, 0, 7, DROPEFFECT_MOVE},
      {old, {home + "/.profile"}, MK_CONTROL, 7, DROPEFFECT_COPY},
      {old, {home + "/.profile"}, MK_CONTROL | MK_SHIFT, 7, DROPEFFECT_LINK},
      {old, {home + "/.profile"}, 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {old, {videos}, 0, 7, DROPEFFECT_NONE},             // a folder into itself
      {old, {old}, 0, 7, DROPEFFECT_NONE},                // onto itself
      {videos, {videos + "/clip.mp4"}, 0, 7, DROPEFFECT_NONE},  // where it is already
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderDropEffect(c.folder, c.sources, c.keys, c.allowed), c.effect) << c.sources[0] << " " << c.keys;
  Write(old + "/clip.mp4", "kept");
  // The target already has a file of this name. The drop reports that nothing was done, and the
  // content read next proves that the file there was left alone.
  EXPECT_EQ(DropIntoFolder(old, {videos + "/clip.mp4"}, DROPEFFECT_MOVE), DROPEFFECT_NONE);
  std::ifstream kept(old + "/clip.mp4");
  EXPECT_EQ(String(std::istreambuf_iterator<char>(kept), {}), "kept");
  EXPECT_EQ(DropIntoFolder(old, {home + "/Videos/private"}, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_TRUE(DirectoryExists(old + "/private"));
  // Copying a folder must leave the source in place.
  EXPECT_TRUE(DirectoryExists(home + "/Videos/private"));
  EXPECT_EQ(DropIntoFolder(old, {home + "/Desktop/note.txt"}, DROPEFFECT_LINK), DROPEFFECT_LINK);
  struct stat link;
  // lstat looks at the link itself; stat would follow it and report the regular file behind it.
  EXPECT_EQ(lstat((old + "/note.txt").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
}

}  // namespace
