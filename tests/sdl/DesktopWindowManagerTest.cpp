// The program under a full desktop's window manager (metacity), which keeps a window from taking
// the focus with a time older than the user's last action: a modal window minimized with the
// window it disables comes back with it by the window manager's switcher (Alt+Tab), and has the
// keys.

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

TEST_F(DesktopWindowManagerTest, AModalWindowBroughtBackByTheSwitcherHasTheKeys) {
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
        x.Hold("Alt_L", true);
        x.Key("Tab");
        x.Hold("Alt_L", false);
        EXPECT_TRUE(x.WaitFor([&] { return !x.Iconic(editorWindow) && !x.Iconic(mainWindow); }))
            << "the switcher did not bring the windows back";
        // The keys may come before the window manager has handed them on: typed again, a few times.
        for (int tries = 0; tries < 5 && !watch.changed; ++tries) {
          x.Type("a");
          x.WaitFor([&] { return watch.changed.load(); }, 2000);
        }
        EXPECT_TRUE(watch.changed) << "the keys reach no window";
        Shot("back", &x);
      },
      [&] { return !IsIconic(editor->GetHandle()) && !IsIconic(main->GetHandle()); }));
  EXPECT_EQ(GetActiveWindow(), editor->GetHandle());
  EnableWindow(main->GetHandle(), TRUE);
}
