// The program under full desktops' window managers (metacity, KWin), which keep a window from
// taking the focus with a time older than the user's last action: a modal window minimized with
// the window it disables comes back with it by the window manager's switcher (Alt+Tab) or as a
// task bar brings it back (_NET_ACTIVE_WINDOW), and has the keys.

#include <atomic>

#include "DesktopFixture.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"

namespace {

// Whether the edit heard of a change, for a script's thread to read.
struct TEditWatch : TObject {
  std::atomic<bool> changed{false};
  void EditChange(TObject*) { changed = true; }
};

}  // namespace

void DesktopTest::BringBackAMinimizedModalWindow(bool bySwitcher) {
  TForm* main = ShowForm("Editor owner", Bounds(60, 60, 500, 360), bsSingle);
  ASSERT_NE(ShowAndWait(main), 0u);
  TForm* editor = ShowForm("Clip editor", Bounds(140, 120, 300, 200), bsSingle);
  auto* edit = Place<TEdit>(editor, Bounds(16, 16, 200, 24));
  TEditWatch watch;
  edit->SetOnChange(MakeEvent<&TEditWatch::EditChange>(&watch));
  EnableWindow(main->GetHandle(), FALSE);
  const XWindow editorWindow = ShowAndWait(editor);
  ASSERT_NE(editorWindow, 0u);
  const XWindow mainWindow = X().FindWindow("Editor owner");
  edit->SetFocus();
  const POINT minimize = CaptionButton(editor, HTMINBUTTON);
  ASSERT_GE(minimize.X, 0) << "no minimize button on the caption";
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Click(minimize);
        EXPECT_TRUE(x.WaitFor([&] { return x.Iconic(editorWindow) && x.Iconic(mainWindow); }));
      },
      [&] { return IsIconic(editor->GetHandle()) && IsIconic(main->GetHandle()); }));
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        if (bySwitcher) {
          x.Hold("Alt_L", true);
          x.Key("Tab");
          x.Hold("Alt_L", false);
        } else {
          x.Activate(editorWindow);
        }
        EXPECT_TRUE(x.WaitFor([&] { return !x.Iconic(editorWindow) && !x.Iconic(mainWindow); }))
            << "the windows did not come back";
        // The keys may come before the window manager has handed them on: typed again, a few times.
        for (int tries = 0; tries < 5 && !watch.changed; ++tries) {
          x.Type("a");
          x.WaitFor([&] { return watch.changed.load(); }, 2000);
        }
        EXPECT_TRUE(watch.changed) << "the keys reach no window";
        Shot("back", &x);
      },
      [&] { return !IsIconic(editor->GetHandle()) && !IsIconic(main->GetHandle()); }));
  EXPECT_EQ(GetActiveWindow(), editor->GetHandle()) << "the window drawn active is not the one with the keys";
  EnableWindow(main->GetHandle(), TRUE);
}

TEST_F(DesktopWindowManagerTest, AModalWindowBroughtBackByTheSwitcherHasTheKeys) {
  BringBackAMinimizedModalWindow(true);
}

TEST_F(DesktopWindowManagerTest, AModalWindowBroughtBackAsATaskBarDoesHasTheKeys) {
  BringBackAMinimizedModalWindow(false);
}

TEST_F(UnderKWin, AModalWindowBroughtBackAsATaskBarDoesHasTheKeys) { BringBackAMinimizedModalWindow(false); }
