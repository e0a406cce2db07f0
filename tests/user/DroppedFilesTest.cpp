// Files dropped from the desktop: the window under the point that takes files, or its nearest
// ancestor that does, is posted WM_DROPFILES; what the drop holds reads back as the shell's calls
// read it; a disabled window, or one where nothing takes files, is given no drop.

#include "UserTestSupport.h"
#include "user/DroppedFiles.h"

using DroppedFiles = UserTest;

TEST_F(DroppedFiles, TheWindowThatTakesFilesGetsThemWithThePoint) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200));
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 20, 100, 80), top);
  const std::vector<String> paths = {"/media/a.mp4", "/media/with\nline and blank.wav"};
  EXPECT_FALSE(DropFilesAt(ScreenPoint(child, 5, 6), paths)) << "nothing takes files yet";
  DragAcceptFiles(top, TRUE);
  HDROP drop = nullptr;
  handlers[top] = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_DROPFILES) return false;
    drop = reinterpret_cast<HDROP>(wParam);
    *result = 0;
    return true;
  };
  ASSERT_TRUE(DropFilesAt(ScreenPoint(child, 5, 6), paths));
  Pump();
  ASSERT_NE(drop, nullptr) << "the child's ancestor that takes files got no drop";
  ASSERT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  for (UINT i = 0; i < 2; ++i) {
    const UINT length = DragQueryFile(drop, i, nullptr, 0);
    ASSERT_EQ(length, paths[i].size());
    String path(length, '\0');
    EXPECT_EQ(DragQueryFile(drop, i, path.data(), length + 1), length);
    EXPECT_EQ(path, paths[i]);
  }
  char cut[8];
  EXPECT_EQ(DragQueryFile(drop, 0, cut, sizeof cut), 7u);
  EXPECT_STREQ(cut, "/media/") << "cut to fit, always ended";
  EXPECT_EQ(DragQueryFile(drop, 2, cut, sizeof cut), 0u);
  POINT at{};
  EXPECT_TRUE(DragQueryPoint(drop, &at));
  EXPECT_EQ(at.X, 15);
  EXPECT_EQ(at.Y, 26);
  EXPECT_EQ(DragQueryFiles(drop), paths) << "read in one pass";
  DragFinish(drop);
  EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "a freed drop holds nothing";
  EXPECT_TRUE(DragQueryFiles(drop).empty());

  // Disabled (a modal window stands over it), or told to take no more, it takes none.
  drop = nullptr;
  EnableWindow(top, FALSE);
  EXPECT_FALSE(DropFilesAt(ScreenPoint(child, 5, 6), paths));
  EnableWindow(top, TRUE);
  DragAcceptFiles(top, FALSE);
  EXPECT_FALSE(DropFilesAt(ScreenPoint(child, 5, 6), paths));
  Pump();
  EXPECT_EQ(drop, nullptr);
  handlers.erase(top);
}
