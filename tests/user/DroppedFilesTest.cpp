// Files dropped from the desktop: the window under the point that takes files, or its nearest
// ancestor that does, is posted WM_DROPFILES; what the drop holds reads back as the shell's calls
// read it; where nothing takes files, no window is given the drop. A drop for a window a modal
// window disables waits until it is enabled again.

#include "UserTestSupport.h"
#include "user/DroppedFiles.h"
#include "user/ProgramEnd.h"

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

  // Told to take no more, it takes none.
  drop = nullptr;
  DragAcceptFiles(top, FALSE);
  EXPECT_FALSE(DropFilesAt(ScreenPoint(child, 5, 6), paths));
  Pump();
  EXPECT_EQ(drop, nullptr);
  handlers.erase(top);
}

namespace {

std::vector<std::pair<String, bool>> gLogged;
void KeepLine(const char* Line, bool Failure) { gLogged.emplace_back(Line, Failure); }

}  // namespace

// While a dialog stands over the window that takes files (the progress window of a run, a box),
// files dropped on the window or on the dialog are not lost: they reach the window when the
// dialog has gone, and the log says they wait.
TEST_F(DroppedFiles, ADropWhileADialogIsOpenWaitsForItToClose) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200));
  DragAcceptFiles(top, TRUE);
  std::vector<std::vector<String>> drops;
  handlers[top] = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_DROPFILES) return false;
    drops.push_back(DragQueryFiles(reinterpret_cast<HDROP>(wParam)));
    DragFinish(reinterpret_cast<HDROP>(wParam));
    *result = 0;
    return true;
  };
  HWND dialog = Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, Bounds(350, 100, 100, 100), top);
  EnableWindow(top, FALSE);
  gLogged.clear();
  SetEndLogWriter(KeepLine);
  EXPECT_TRUE(DropFilesAt(ScreenPoint(top, 5, 5), {"/media/a.mp4"}));
  EXPECT_TRUE(DropFilesAt(ScreenPoint(dialog, 5, 5), {"/media/b.mp4", "/media/c.mp4"}));
  SetEndLogWriter(nullptr);
  Pump();
  EXPECT_TRUE(drops.empty()) << "given while the dialog is open";
  EXPECT_EQ(gLogged, (std::vector<std::pair<String, bool>>{
                         {"1 file dropped while a dialog is open waits until it closes.", false},
                         {"2 files dropped while a dialog is open wait until it closes.", false}}));

  DestroyWindow(dialog);
  EnableWindow(top, TRUE);
  Pump();
  EXPECT_EQ(drops, (std::vector<std::vector<String>>{{"/media/a.mp4"}, {"/media/b.mp4", "/media/c.mp4"}}));

  // A drop held for a window that goes meanwhile is forgotten with it.
  drops.clear();
  EnableWindow(top, FALSE);
  EXPECT_TRUE(DropFilesAt(ScreenPoint(top, 5, 5), {"/media/d.mp4"}));
  handlers.erase(top);
  DestroyWindow(top);
  HWND other = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200));
  EnableWindow(other, FALSE);
  EnableWindow(other, TRUE);
  Pump();
  EXPECT_TRUE(drops.empty());
}
