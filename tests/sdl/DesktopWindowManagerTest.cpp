// The program under full desktops' window managers (metacity, KWin, mutter, muffin, marco), which
// keep a window from taking the focus with a time older than the user's last action: a modal window minimized with
// the window it disables comes back with it by the window manager's switcher (Alt+Tab) or as a
// task bar brings it back (_NET_ACTIVE_WINDOW), and has the keys and the first click on it; so has
// a window shown again after the user pressed in another one.

#include <atomic>

#include "DesktopFixture.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"

namespace {

// Whether the edit heard of a change, and how often the button was clicked, for a script's
// thread to read.
struct TEditWatch : TObject {
  std::atomic<bool> changed{false};
  std::atomic<int> clicks{0};
  void EditChange(TObject*) { changed = true; }
  void ButtonClick(TObject*) { ++clicks; }
};

// Shows its form again when clicked.
struct TShowAgain : TObject {
  TForm* form = nullptr;
  void Click(TObject*) { form->Show(); }
};

}  // namespace

void DesktopTest::BringBackAMinimizedModalWindow(bool bySwitcher, const char* minimizeKey) {
  TForm* main = ShowForm("Editor owner", Bounds(60, 60, 500, 360), bsSingle);
  ASSERT_NE(ShowAndWait(main), 0u);
  TForm* editor = ShowForm("Clip editor", Bounds(140, 120, 300, 200), bsSingle);
  auto* edit = Place<TEdit>(editor, Bounds(16, 16, 200, 24));
  TEditWatch watch;
  edit->SetOnChange(MakeEvent<&TEditWatch::EditChange>(&watch));
  // Over the owner, as every dialog of the program stands.
  auto* button = Place<TButton>(editor, Bounds(16, 56, 90, 28));
  button->SetOnClick(MakeEvent<&TEditWatch::ButtonClick>(&watch));
  EnableWindow(main->GetHandle(), FALSE);
  const XWindow editorWindow = ShowAndWait(editor);
  ASSERT_NE(editorWindow, 0u);
  const XWindow mainWindow = X().FindWindow("Editor owner");
  edit->SetFocus();
  const POINT minimize = CaptionButton(editor, HTMINBUTTON);
  const POINT onButton = button->ClientToScreen(Point(45, 14));
  ASSERT_GE(minimize.X, 0) << "no minimize button on the caption";
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        if (minimizeKey) {
          // A person's key comes once the window manager offers the minimize, a little after the
          // window showed; one it never offers is never minimized by the key.
          x.WaitFor([&] { return x.Allows(editorWindow, "_NET_WM_ACTION_MINIMIZE"); }, 5000);
          x.Hold("Super_L", true);
          x.Key(minimizeKey);
          x.Hold("Super_L", false);
        } else {
          x.Click(minimize);
        }
        EXPECT_TRUE(x.WaitFor([&] { return x.Iconic(editorWindow) && x.Iconic(mainWindow); }))
            << "the windows stayed on the screen";
        // Neither asks for attention meanwhile: none was asked to come forward.
        EXPECT_FALSE(x.DemandsAttention(editorWindow) || x.DemandsAttention(mainWindow));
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
        // The first click on it is its own, not the disabled owner's beneath.
        x.Click(onButton);
        EXPECT_TRUE(x.WaitFor([&] { return watch.clicks == 1; }, 5000)) << "the click went to no button";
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
TEST_F(UnderMuffin, AModalWindowBroughtBackAsATaskBarDoesHasTheKeys) { BringBackAMinimizedModalWindow(false); }
TEST_F(UnderMarco, AModalWindowBroughtBackAsATaskBarDoesHasTheKeys) { BringBackAMinimizedModalWindow(false); }

// mutter iconifies a modal dialog only with the window it stands over: its minimize button takes
// both to the task bar all the same. mutter's own key for it (Super+H) minimizes no dialog: the
// window is told to it as a normal one, which it lets the key minimize.
TEST_F(UnderMutter, AModalWindowBroughtBackAsATaskBarDoesHasTheKeys) { BringBackAMinimizedModalWindow(false); }
TEST_F(UnderMutter, AModalWindowMinimizedByTheWindowManagersKeyTakesItsOwnerAlong) {
  BringBackAMinimizedModalWindow(false, "h");
}

// A window shown again after the user has pressed in another window of the program since the
// last press in it (the clip editor opened anew from the main window) comes up with the keys: the
// window manager weighs the time of the user's last action against the window's, and a window
// that carried its own old press was mapped and activated without the focus, which stayed with
// the window behind, so that Alt+F4 closed that one.
TEST_F(DesktopWindowManagerTest, AWindowShownAgainTakesTheKeysFromTheWindowThatShowedIt) {
  TShowAgain showAgain;
  XWindow ownerWindow = 0;
  POINT onButton{};
  TButton* button = ShowButtonForm("Shows again", MakeEvent<&TShowAgain::Click>(&showAgain), &ownerWindow, &onButton);
  ASSERT_NE(ownerWindow, 0u);
  auto* owner = dynamic_cast<TForm*>(button->GetParent());
  TForm* editor = ShowForm("Shown again", Bounds(120, 360, 300, 160), bsSingle);
  showAgain.form = editor;
  auto* edit = Place<TEdit>(editor, Bounds(16, 16, 200, 24));
  const XWindow editorWindow = ShowAndWait(editor);
  ASSERT_NE(editorWindow, 0u);
  const POINT onEdit = edit->ClientToScreen(Point(20, 10));
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
  editor->Hide();
  ASSERT_TRUE(RunUntil([&] { return owner->GetActive(); }));
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        const RECT shown = x.Geometry(ownerWindow);
        x.Click({shown.Left + onButton.X, shown.Top + onButton.Y});
        EXPECT_TRUE(x.WaitFor([&] { return x.Focus() == editorWindow; }, 5000))
            << "the keys stay with the window behind the one shown";
        x.Hold("Alt_L", true);
        x.Key("F4");
        x.Hold("Alt_L", false);
      },
      [&] { return !editor->GetVisible() || !owner->GetVisible(); }));
  EXPECT_FALSE(editor->GetVisible()) << "Alt+F4 did not close the window in front";
  EXPECT_TRUE(owner->GetVisible()) << "Alt+F4 closed the window behind";
}
