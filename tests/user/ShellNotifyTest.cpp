// Change notices of a folder, sent to a window on the user-interface thread as the clock runs.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "UserTestSupport.h"
#include "rtl/FileUtils.h"
#include "user/ShellNamespace.h"
#include "user/ShellNotify.h"

namespace {

using ShellNotifyTest = UserTest;

// The handler picks out this message and ignores the window's others.
constexpr UINT kNotice = WM_USER + 7;

// Each stage changes the disk, moves the test clock on by 150 and pumps messages, then looks at
// what the handler collected. Clearing the collection between stages keeps earlier notices out of
// the next check.
TEST_F(ShellNotifyTest, CreatedDeletedAndMadeItemsReachTheWindowWithTheirLists) {
  char pattern[] = "/tmp/tavren-notify-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const String folder = pattern;
  ASSERT_TRUE(ForceDirectories(folder + "/inner"));
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(ShellParsePath(folder, &list), S_OK);
  HWND window = Create(WS_OVERLAPPED, {0, 0, 100, 100});
  std::vector<std::pair<LPARAM, String>> seen;
  handlers[window] = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (message != kNotice) return false;
    auto* lists = reinterpret_cast<LPCITEMIDLIST*>(wParam);
    // The list is turned into a path while the message is being handled, so nothing kept in seen
    // points into the notice's memory.
    seen.emplace_back(lParam, ShellPathOf(lists[0]));
    EXPECT_EQ(lists[1], nullptr);
    return true;
  };
  SHChangeNotifyEntry entry;
  entry.pidl = list;
  entry.fRecursive = TRUE;
  const ULONG id = SHChangeNotifyRegister(window, SHCNRF_ShellLevel, SHCNE_DISKEVENTS, kNotice, 1, &entry);
  ASSERT_NE(id, 0u);
  std::ofstream(folder + "/a.txt") << "x";
  ASSERT_TRUE(ForceDirectories(folder + "/made"));
  std::ofstream(folder + "/inner/deep.txt") << "x";  // the folder's own folders are watched too
  clock.Advance(150);
  Pump();
  // One file write may bring more than one notice, so this is a minimum. Only the first is checked
  // by position; the others are searched for.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::pair<LPARAM, String>{SHCNE_CREATE, folder + "/a.txt"}));
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), std::pair<LPARAM, String>{SHCNE_MKDIR, folder + "/made"}) !=
              seen.end());
  EXPECT_TRUE(std::find(seen.begin(), seen.end(),
                        std::pair<LPARAM, String>{SHCNE_CREATE, folder + "/inner/deep.txt"}) != seen.end());
  seen.clear();
  unlink((folder + "/a.txt").c_str());
  clock.Advance(150);
  Pump();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].first, SHCNE_DELETE);
  EXPECT_EQ(seen[0].second, folder + "/a.txt");  // the list still names what went
  // A changed mode is an attribute change.
  seen.clear();
  ASSERT_EQ(chmod((folder + "/inner/deep.txt").c_str(), 0600), 0);
  clock.Advance(150);
  Pump();
  EXPECT_EQ(seen, (std::vector<std::pair<LPARAM, String>>{{SHCNE_ATTRIBUTES, folder + "/inner/deep.txt"}}));
  EXPECT_TRUE(SHChangeNotifyDeregister(id));
  // An id works once; the second attempt must fail, and the file written afterwards must bring no
  // notice.
  EXPECT_FALSE(SHChangeNotifyDeregister(id));
  seen.clear();
  std::ofstream(folder + "/b.txt") << "x";
  clock.Advance(150);
  Pump();
  EXPECT_TRUE(seen.empty());
  // The handler refers to local variables of this test, so it is removed before they go out of
  // scope.
  handlers.erase(window);
  ILFree(list);
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
