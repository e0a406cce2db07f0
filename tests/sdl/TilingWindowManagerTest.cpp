// The program under a tiling window manager (i3), which never iconifies a window and frames a
// window of fixed size (a floating one) where it stood unmapped, saying nothing of its frame: a
// window's minimize button leaves the windows on the screen, working (under sway too, which
// iconifies nothing either), a window shown again comes
// up where the program put it, keys that follow the pointer reach the modal window, and a window
// dragged by its caption under sway stays where it was dragged.

#include "DesktopFixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "backend/DesktopManager.h"
#include "backend/SwayIpc.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"

TilingWindowManagerTest::TModalBox TilingWindowManagerTest::ShowModalBox(const String& owner, const String& box) {
  TModalBox shown;
  shown.owner = ShowForm(owner, Bounds(60, 60, 500, 360), bsSingle);
  if (ShowAndWait(shown.owner) == 0u) return shown;
  shown.box = ShowForm(box, Bounds(140, 120, 300, 200), bsSingle);  // MinimizeLeavesTheWindowsWorking's place
  shown.edit = Place<TEdit>(shown.box, Bounds(16, 16, 200, 24));
  EnableWindow(shown.owner->GetHandle(), FALSE);
  shown.boxWindow = ShowAndWait(shown.box);
  if (shown.boxWindow) shown.edit->SetFocus();
  return shown;
}

// A modal window (the clip editor over the main window it disables) whose minimize button is
// clicked: the window manager is asked to iconify it and does nothing, so both stay as they were
// and the keys still reach the modal window.
void TilingWindowManagerTest::MinimizeLeavesTheWindowsWorking() {
  const TModalBox shown = ShowModalBox("Editor owner", "Clip editor");
  ASSERT_NE(shown.boxWindow, 0u);
  TForm *main = shown.owner, *editor = shown.box;
  TEdit* edit = shown.edit;
  // sway centres a window it maps, then moves it where the program put it when asked.
  const RECT place = Bounds(140, 120, 300, 200);
  ASSERT_TRUE(RunUntil([&] { return editor->GetBoundsRect() == place; })) << "the window does not stand where it was put";
  const POINT minimize = CaptionButton(editor, HTMINBUTTON);
  ASSERT_GE(minimize.X, 0) << "no minimize button on the caption";
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Click(minimize);
        x.Type("ok");
      },
      [&] { return edit->GetText() == "ok"; }))
      << "typed after the minimize button: " << edit->GetText();
  EXPECT_FALSE(IsIconic(editor->GetHandle()));
  EXPECT_FALSE(IsIconic(main->GetHandle()));
  EXPECT_EQ(editor->GetBoundsRect(), place);
  Shot("minimize clicked");
  EnableWindow(main->GetHandle(), TRUE);
}

TEST_F(TilingWindowManagerTest, MinimizeLeavesTheWindowsWorkingWhereNothingIconifies) {
  MinimizeLeavesTheWindowsWorking();
}

// sway's Xwayland marked the owner iconic (the program asks for the owners first) and left it on the
// screen: the program drew it as a minimized window's title bar over the main window's corner, and
// the modal window's button stayed pressed until it closed.
TEST_F(UnderSway, MinimizeLeavesTheWindowsWorkingWhereNothingIconifies) { MinimizeLeavesTheWindowsWorking(); }

// sway's Xwayland keeps the pointer's last point on the window it left for sway's own surfaces (the
// desktop behind the windows): a skinned caption's minimize button, pointed at or clicked (sway
// minimizes nothing), stayed drawn hot as the pointer went off the window. It is drawn at rest.
TEST_F(UnderSway, ACaptionButtonLeftForTheDesktopIsDrawnAtRest) {
  TqzSkinController skin(nullptr);
  skin.SetSkinName("Skin13");
  TForm* form = ShowForm("Skinned caption", Bounds(200, 200, 300, 200), bsSingle);
  ASSERT_NE(ShowAndWait(form), 0u);
  const RECT place = Bounds(200, 200, 300, 200);
  ASSERT_TRUE(RunUntil([&] { return form->GetBoundsRect() == place; })) << "the window does not stand where it was put";
  auto* controller = dynamic_cast<TqzSkinFormController*>(SkinWinControllerOf(form->GetHandle()));
  ASSERT_NE(controller, nullptr) << "the form is not skinned";
  const TqzSkinFormNonClientAreaInfo* info = controller->NonClientInfo();
  const POINT minimize = CaptionButton(form, HTMINBUTTON);
  ASSERT_GE(minimize.X, 0) << "no minimize button on the caption";
  const POINT desktop{minimize.X, 40};
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "clicked" : "pointed at");
    EXPECT_TRUE(Drive([&](XDriver& x) { x.MoveTo(minimize); }, [&] { return info->ButtonState(fbMinimize) == esHot; }))
        << "the button under the pointer is not drawn hot";
    if (click) {
      EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(minimize); }));
    }
    EXPECT_TRUE(Drive([&](XDriver& x) { x.MoveTo(desktop); }, [&] { return info->ButtonState(fbMinimize) == esNormal; }))
        << "the button is drawn " << (info->ButtonState(fbMinimize) == esPressed ? "pressed" : "hot")
        << " with the pointer on the desktop";
    EXPECT_FALSE(IsIconic(form->GetHandle()));
  }
  Shot("pointer on the desktop");
}

namespace {

// How often the button was clicked, for a script's thread to read.
struct TClicks : TObject {
  std::atomic<int> clicks{0};
  void Click(TObject*) { ++clicks; }
};

}  // namespace

// sway moves a window dragged by its caption without a grab of the X server's: the pointer leaves
// the window as the move starts and comes back before the release, which the window gets. The move
// is sway's all the same: the window stays where it was dragged, the program holds it there, and
// a click on it afterwards lands where the screen shows it.
TEST_F(UnderSway, AWindowDraggedByItsCaptionStaysWhereItWasDragged) {
  TClicks watch;
  // Of fixed size, as the program's windows: sway floats it, where it can be moved. In the middle
  // of the screen, where sway shows it first.
  const RECT start = Bounds(312, 284, 400, 200);
  TForm* form = ShowForm("Dragged", start, bsSingle);
  auto* button = Place<TButton>(form, Bounds(16, 16, 90, 28));
  button->SetOnClick(MakeEvent<&TClicks::Click>(&watch));
  ASSERT_NE(ShowAndWait(form), 0u);
  ASSERT_TRUE(RunUntil([&] { return form->GetBoundsRect() == start; })) << "the window does not stand where it was put";
  const XWindow window = X().FindWindow("Dragged");
  const POINT onButton = button->ClientToScreen(Point(45, 14));
  RECT moved{};
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        // At a hand's pace, by a mouse's moves: sway takes the pointer for the move a little after
        // the press, and moves the window by what the pointer travels from then on.
        x.MoveTo({start.Left + 150, start.Top + 10});
        x.Button(1, true);
        for (int step = 1; step <= 10; ++step) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          x.MoveBy(6, 3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        x.Button(1, false);
        EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window).Left > start.Left; })) << "sway moved nothing";
        // Held there, not put back where it stood.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        moved = x.Geometry(window);
        EXPECT_GT(moved.Left, start.Left) << "the window went back where it stood";
        x.Click({onButton.X + moved.Left - start.Left, onButton.Y + moved.Top - start.Top});
        EXPECT_TRUE(x.WaitFor([&] { return watch.clicks == 1; }, 5000)) << "the click after the drag was lost";
      },
      [&] { return watch.clicks == 1; }));
  EXPECT_TRUE(RunUntil([&] { return form->GetBoundsRect() == moved; }, 5000))
      << "the program does not hold the window where it was dragged";
  Shot("dragged");
}

// i3 leaves the keys following the pointer while it has no window to focus (the focus PointerRoot,
// as it changes windows), and the X server then gives them to the window under the pointer: the
// modal window, or the window it disables. The program, told of no window with the keys, had no
// active window and dropped them; they reach the modal window's focused control.
TEST_F(TilingWindowManagerTest, KeysThatFollowThePointerReachTheModalWindow) {
  const TModalBox shown = ShowModalBox("Key owner", "Key box");
  ASSERT_NE(shown.boxWindow, 0u);
  TForm *main = shown.owner, *box = shown.box;
  TEdit* edit = shown.edit;
  const XWindow boxWindow = shown.boxWindow;
  const POINT onBox{290, 220}, onOwner{100, 380};
  for (const POINT& over : {onBox, onOwner}) {
    SCOPED_TRACE(over.X == onBox.X ? "the pointer on the modal window" : "the pointer on the window it disables");
    edit->SetText("");
    EXPECT_TRUE(Drive(
        [&](XDriver& x) {
          // The box has the keys first: a click on the window it disables gives them to it.
          x.Click(onOwner);
          ASSERT_TRUE(x.WaitFor([&] { return x.Focus() == boxWindow; })) << "the box never had the keys";
          x.MoveTo(over);
          // i3 answers the root's focus by focusing its window again, which the X server refuses
          // only when i3's time of it comes before the change: asked again until it sticks.
          for (int attempt = 0; attempt < 10; ++attempt) {
            x.FocusFollowsPointer();
            if (!x.WaitFor([&] { return x.Focus() != 0; }, 500)) break;
          }
        },
        [] { return GetActiveWindow() == nullptr; }))
        << "the program still has an active window";
    EXPECT_TRUE(Drive([&](XDriver& x) { x.Type("ok"); }, [&] { return edit->GetText() == "ok"; }))
        << "typed: \"" << edit->GetText() << "\"";
    EXPECT_EQ(GetActiveWindow(), box->GetHandle());
  }
  EnableWindow(main->GetHandle(), TRUE);
}

// A box shown again and again where the program last saw it, and then somewhere else: each time
// it comes up there, not a frame's width and caption lower than the time before.
TEST_F(TilingWindowManagerTest, AWindowShownAgainComesUpWhereItWasPut) {
  TForm* box = ShowForm("Shown again", Bounds(200, 150, 300, 200), bsSingle);
  ASSERT_NE(ShowAndWait(box), 0u);
  const RECT first = box->GetBoundsRect();
  const RECT elsewhere = Bounds(first.Left + 60, first.Top + 40, first.Width(), first.Height());
  for (const RECT& place : {first, first, first, elsewhere, elsewhere}) {
    box->Hide();
    ASSERT_TRUE(RunUntil([&] { return X().FindWindow("Shown again") == 0; }));
    box->SetBoundsRect(place);
    const XWindow window = ShowAndWait(box);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(X().Geometry(window), place);
  }
  Shot("shown again");
}

// The window managers that go their own ways are known as the backend starts.
TEST_F(TilingWindowManagerTest, IsRecognised) {
  EXPECT_EQ(RecogniseDesktopManager().kind, DesktopManagerKind::I3);
}
TEST_F(UnderSway, IsRecognised) { EXPECT_EQ(RecogniseDesktopManager().kind, DesktopManagerKind::Sway); }

// A program started from a shell sway did not start knows no SWAYSOCK, or one of an earlier
// session: sway is recognised all the same, as the process that runs the X display's window
// manager, and reached.
TEST_F(UnderSway, IsRecognisedWithoutItsSocketNamed) {
  const std::string named = std::getenv("SWAYSOCK");
  for (const char* socket : {static_cast<const char*>(nullptr), "/nonexistent/sway-ipc.0.1.sock"}) {
    SCOPED_TRACE(socket ? "an earlier session's" : "none");
    if (socket) setenv("SWAYSOCK", socket, 1);
    else unsetenv("SWAYSOCK");
    EXPECT_EQ(RecogniseDesktopManager().kind, DesktopManagerKind::Sway);
    EXPECT_EQ(AskSwayAbout(1, "focus"), SwayAnswer::NoSuchWindow) << "sway is not reached";
  }
  setenv("SWAYSOCK", named.c_str(), 1);
  EXPECT_EQ(RecogniseDesktopManager().kind, DesktopManagerKind::Sway);
}
