// The program on a bare X server: keys, clicks, drop-downs, menus and boxes work without a window
// manager, and native windows carry the forms' captions and sizing.

#include <cstdlib>

#include "DesktopFixture.h"
#include "tests/xserver/SlowWindowManager.h"
#include "user/User.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

struct Recorder : TObject {
  int clicks = 0;
  std::vector<String> chosen;
  LRESULT answer = 0;
  void ButtonClick(TObject*) { ++clicks; }
  void ItemClick(TObject* Sender) { chosen.push_back(static_cast<TMenuItem*>(Sender)->GetCaption()); }
  void AskClick(TObject*) { answer = Application()->MessageBox("Keep the changes?", "Question", MB_OKCANCEL); }
};

POINT Middle(TControl* control) { return control->ClientToScreen(Point(control->GetWidth() / 2, control->GetHeight() / 2)); }

}  // namespace

TEST_F(NoWindowManagerTest, TypedTextReadsBackExactly) {
  TForm* form = ShowForm("Typing", Bounds(60, 60, 420, 120));
  auto* edit = Place<TEdit>(form, Bounds(16, 16, 380, 24));
  ASSERT_NE(ShowAndWait(form), 0);
  edit->SetFocus();
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case kCases[] = {
      {"Hello World! é", "Hello World! é"},  // Shift and a letter the keyboard map was given
      {"aBC", "aBC"},
      {"ab\bc", "ac"},  // keys without text still edit
  };
  for (const Case& c : kCases) {
    edit->SetText("");
    EXPECT_TRUE(Drive([&](XDriver& x) { x.Type(c.typed); }, [&] { return edit->GetText() == c.expected; }))
        << "typed \"" << c.typed << "\", read \"" << edit->GetText() << "\"";
  }
  Shot("typed");
}

TEST_F(NoWindowManagerTest, ClicksLandOnTheControlsUnderThePointer) {
  TForm* form = ShowForm("Clicks", Bounds(60, 60, 300, 160));
  Recorder recorder;
  auto* check = Place<TCheckBox>(form, Bounds(16, 16, 140, 20));
  check->SetCaption("Remember");
  auto* button = Place<TButton>(form, Bounds(16, 60, 90, 28));
  button->SetCaption("Convert");
  button->SetOnClick(MakeEvent<&Recorder::ButtonClick>(&recorder));
  ASSERT_NE(ShowAndWait(form), 0);
  const POINT box = check->ClientToScreen(Point(8, 10));
  const POINT face = Middle(button);
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Click(box);
        x.Click(face);
      },
      [&] { return check->GetChecked() && recorder.clicks == 1; }));
  Shot("clicked");
}

TEST_F(NoWindowManagerTest, DropDownChoosesAnItem) { ChooseFromDropDown(); }

TEST_F(NoWindowManagerTest, PopupMenuOpensAtThePointerAndChooses) {
  TForm* form = ShowForm("Menu", Bounds(60, 60, 360, 240));
  Recorder recorder;
  auto* menu = new TPopupMenu(form);
  for (const char* caption : {"Open", "Remove"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->SetOnClick(MakeEvent<&Recorder::ItemClick>(&recorder));
    menu->GetItems()->Add(item);
  }
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  panel->SetPopupMenu(menu);
  ASSERT_NE(ShowAndWait(form), 0);
  const POINT at = panel->ClientToScreen(Point(100, 80));
  const std::vector<XWindow> before = X().TopWindows();
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Click(at, 3);
        XWindow popup = WaitForNewTopWindow(x, before);
        ASSERT_NE(popup, 0u) << "no menu came up";
        RECT r = x.Geometry(popup);
        EXPECT_EQ(r.Left, at.X);
        EXPECT_EQ(r.Top, at.Y);
        Shot("open", &x);
        x.Click({r.Left + r.Width() / 2, r.Top + r.Height() * 3 / 4});
        EXPECT_TRUE(x.WaitFor([&] { return NewTopWindows(x, before).empty(); })) << "the menu stayed up";
      },
      [&] { return !recorder.chosen.empty(); }));
  EXPECT_EQ(recorder.chosen, std::vector<String>{"Remove"});
}

TEST_F(NoWindowManagerTest, ModalBoxTakesEnterAndTheFormTypesAfterwards) {
  TForm* form = ShowForm("Box owner", Bounds(60, 60, 320, 160));
  Recorder recorder;
  auto* button = Place<TButton>(form, Bounds(16, 16, 90, 28));
  button->SetCaption("Ask");
  button->SetOnClick(MakeEvent<&Recorder::AskClick>(&recorder));
  auto* edit = Place<TEdit>(form, Bounds(16, 70, 200, 24));
  ASSERT_NE(ShowAndWait(form), 0);
  const POINT face = Middle(button);
  const POINT field = Middle(edit);
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Click(face);
        ASSERT_TRUE(x.WaitFor([&] { return x.FindWindow("Question") != 0; })) << "no box came up";
        Shot("box", &x);
        x.Key("Return");
        EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Question") == 0; })) << "the box stayed up";
        x.Click(field);
      },
      [&] { return recorder.answer == IDOK && edit->Focused(); }))
      << "answer " << recorder.answer;
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Type("done"); }, [&] { return edit->GetText() == "done"; }))
      << "typed \"" << edit->GetText() << "\"";
}

TEST_F(NoWindowManagerTest, NativeTitleFollowsTheCaption) {
  TForm* form = ShowForm("First title", Bounds(60, 60, 300, 120));
  ASSERT_NE(ShowAndWait(form), 0);
  form->SetCaption("Second title é");
  EXPECT_TRUE(RunUntil([&] { return X().FindWindow("Second title é") != 0; }));
}

TEST_F(NoWindowManagerTest, SizableFormsAreResizableNativelyWithinTheirConstraints) {
  struct Case {
    TFormBorderStyle border;
    bool resizable;
  };
  const Case kCases[] = {{bsSizeable, true}, {bsSizeToolWin, true}, {bsDialog, false}, {bsSingle, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.border));
    TForm* form = ShowForm("Sizing", Bounds(60, 60, 400, 300), c.border);
    form->GetConstraints()->SetMinWidth(250);
    form->GetConstraints()->SetMaxHeight(500);
    XWindow window = ShowAndWait(form);
    ASSERT_NE(window, 0);
    SIZE minimum{}, maximum{};
    ASSERT_TRUE(X().SizeLimits(window, &minimum, &maximum));
    if (c.resizable) {
      EXPECT_EQ(minimum.cx, 250);
      EXPECT_EQ(maximum.cy, 500);
    } else {
      EXPECT_EQ(minimum, maximum);
      EXPECT_EQ(minimum.cx, 400);
    }
    form->Hide();
  }
}

TEST_F(NoWindowManagerTest, ClicksPassATranslucentClickThroughToolWindow) {
  TForm* form = ShowForm("Tips", Bounds(60, 60, 300, 160));
  Recorder recorder;
  auto* button = Place<TButton>(form, Bounds(16, 60, 120, 40));
  button->SetCaption("Convert");
  button->SetOnClick(MakeEvent<&Recorder::ButtonClick>(&recorder));
  ASSERT_NE(ShowAndWait(form), 0);
  const POINT face = Middle(button);
  const std::vector<XWindow> before = X().TopWindows();
  HWND tip = CreateTipWindow(Bounds(face.X - 20, face.Y - 10, 40, 20), WS_EX_LAYERED);
  SetLayeredWindowAttributes(tip, 0, 153, LWA_ALPHA);
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        ASSERT_NE(WaitForNewTopWindow(x, before), 0u) << "the tip did not come up";
        x.Click(face);
      },
      [&] { return recorder.clicks == 1; }));
  EXPECT_EQ(GetActiveWindow(), form->GetHandle());
  Shot("tip");
  DestroyWindow(tip);
}

// A window manager that lost the request to show a window (one that was starting when it came)
// shows it once asked again: the program asks again while it waits, and never waits for ever.
TEST_F(NoWindowManagerTest, AWindowTheWindowManagerLostIsAskedForAgain) {
  // It gives up holding the window back after a while, so that a program that never asks again
  // goes on to fail here rather than hang.
  SlowWindowManager manager(Display(), 2, 30000);
  ASSERT_TRUE(manager.Running()) << "another window manager runs";
  TForm* form = ShowForm("Asked again", Bounds(100, 100, 300, 200), bsSingle);
  EXPECT_NE(ShowAndWait(form), 0u);
  EXPECT_GE(manager.Requests(), 2) << "the window was shown by the window manager giving up, not asked again";
  form->Hide();
}

// A window manager may show a window in a frame it has not placed yet, at the screen's corner, and
// move the frame to the window's place a moment later (KWin does, busy as it starts). Meanwhile
// the window stands where the program put it, for the program and for a box that comes up over it
// then, as after.
TEST_F(NoWindowManagerTest, ABoxOverAWindowNotYetPlacedStandsOverItsPlace) {
  constexpr int kPlaceAfterMs = 3000;
  SlowWindowManager manager(Display(), 1, 0, kPlaceAfterMs);
  ASSERT_TRUE(manager.Running()) << "another window manager runs";
  const RECT bounds = Bounds(300, 200, 320, 240);
  TForm* form = ShowForm("Placed late", bounds, bsSingle);
  form->Show();
  XWindow window = 0;
  ASSERT_TRUE(RunUntil([&] { return (window = X().FindWindow("Placed late")) != 0; })) << "the form did not come up";
  Application()->ProcessMessages();
  const bool placedYet = X().Geometry(window).Left != 0;
  EXPECT_EQ(form->GetBoundsRect(), bounds) << "the form took the frame's first place for its own: "
                                           << form->GetLeft() << "," << form->GetTop();
  RECT box{};
  const ModalResponder before = SetModalResponder([&](const ModalRequest& request) {
    GetWindowRect(request.window, &box);
    return IDOK;
  });
  Application()->MessageBox("Replace the file?", "Question", MB_OKCANCEL);
  SetModalResponder(before);
  EXPECT_LE(std::abs((box.Left + box.Right) - (bounds.Left + bounds.Right)), 1)
      << "the box stands at " << box.Left << "," << box.Top;
  EXPECT_LE(std::abs((box.Top + box.Bottom) - (bounds.Top + bounds.Bottom)), 1)
      << "the box stands at " << box.Left << "," << box.Top;
  EXPECT_FALSE(placedYet) << "the window manager placed the window before it was looked at: nothing was tried";
  EXPECT_TRUE(RunUntil([&] { return X().Geometry(window) == bounds; }, kPlaceAfterMs + 15000))
      << "the window manager did not place the window";
  EXPECT_EQ(form->GetBoundsRect(), bounds) << "the form stands at " << form->GetLeft() << "," << form->GetTop();
  form->Hide();
}

namespace {

// The program comes up on a server where no window manager has run yet; one starts later.
class LateWindowManagerTest : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(false); }
  static void TearDownTestSuite() { StopDesktop(); }
};

}  // namespace

// A window manager that comes up after the program (a desktop whose manager starts late, or one
// restarted) frames its windows as one that ran from the start does: with no caption of its own
// over the program's, the frame the window's own size.
TEST_F(LateWindowManagerTest, FramesTheWindowsShownBeforeItWithoutACaption) {
  TForm* main = ShowForm("Before the window manager", Bounds(100, 100, 400, 300));
  TForm* tool = ShowForm("A tool window before it", Bounds(560, 120, 240, 160), bsToolWindow);
  std::vector<XWindow> windows;
  for (TForm* form : {main, tool}) windows.push_back(ShowAndWait(form));
  ASSERT_NE(windows[0], 0u);
  ASSERT_NE(windows[1], 0u);
  ASSERT_TRUE(Server().StartWindowManager(XWindowManager::Openbox)) << Server().Error();
  for (XWindow window : windows) {
    SCOPED_TRACE(X().Title(window));
    EXPECT_TRUE(RunUntil([&] {
      const std::vector<XWindow> managed = X().ClientList();
      return std::find(managed.begin(), managed.end(), window) != managed.end();
    })) << "the window manager did not take the window";
    RECT frame{};
    EXPECT_TRUE(RunUntil([&] {
      for (const XDriver::Stacked& shown : X().Stack())
        if (shown.client == window) frame = shown.frame;
      return frame == X().Geometry(window);
    })) << "framed at " << frame.Left << "," << frame.Top << " " << frame.Width() << "x" << frame.Height()
        << ", the window at " << X().Geometry(window).Left << "," << X().Geometry(window).Top << " "
        << X().Geometry(window).Width() << "x" << X().Geometry(window).Height();
  }
  Shot("framed");
}
