// The program under a window manager: it moves forms by their captions (a tap on a caption moves
// nothing), sizes sizable forms by their borders within their constraints, keeps forms of fixed
// size out of fullscreen, lists them by their
// captions, the program's name and their icons, brings minimized windows back for a box that
// belongs with them, and drop-downs still work.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

#include "DesktopFixture.h"
#include "backend/DesktopManager.h"
#include "gdi/IconPixels.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"
#include "rtl/FileUtils.h"
#include "user/InputEvents.h"
#include "user/User.h"
#include "vcl/AppIcon.h"

TEST_F(WindowManagerTest, FormMovesByItsCaptionAndResizesByItsCornerWithinItsConstraints) {
  TForm* form = ShowForm("Sizable", Bounds(100, 100, 400, 300));
  form->GetConstraints()->SetMaxWidth(560);
  XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  const RECT start = X().Geometry(window);
  const POINT caption{start.Left + 120, start.Top + 10};
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        // The window manager takes the keyboard once it moves the window. Watched, not tried: a
        // grab of the test's own, tried while the window manager takes it, would make it give up.
        x.WatchKeyboardTaken();
        EXPECT_TRUE(x.Drag(caption, {caption.X + 140, caption.Y + 90}, [&] { return x.KeyboardTaken(); }));
        EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window).Left == start.Left + 140; }));
      },
      [&] { return form->GetLeft() == start.Left + 140 && form->GetTop() == start.Top + 90; }))
      << "form at " << form->GetLeft() << ", " << form->GetTop();
  Shot("moved");

  const RECT moved = X().Geometry(window);
  const POINT corner{moved.Right - 2, moved.Bottom - 2};
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.WatchKeyboardTaken();
        EXPECT_TRUE(x.Drag(corner, {corner.X + 300, corner.Y + 60}, [&] { return x.KeyboardTaken(); }));
        EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window).Height() == moved.Height() + 60; }));
      },
      [&] { return form->GetWidth() == 560 && form->GetHeight() == moved.Height() + 60; }))
      << "form of " << form->GetWidth() << " x " << form->GetHeight();
  // The grown part shows the form's face, not what was behind it.
  const RECT grown = X().Geometry(window);
  EXPECT_EQ(grown.Width(), 560);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t expected = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  EXPECT_TRUE(RunUntil([&] { return X().Pixel({grown.Right - 40, grown.Bottom - 30}) == expected; }))
      << std::hex << X().Pixel({grown.Right - 40, grown.Bottom - 30});
  Shot("resized");
}

namespace {

// What the forms of the tests below heard, for a script's thread to read.
struct TWindowManagerWatch : TObject {
  std::atomic<bool> changed{false};
  std::atomic<int> answer{0};
  HWND boxOwner = nullptr;
  void EditChange(TObject*) { changed = true; }
  std::atomic<bool> moved{false};
  void MouseMove(TObject*, TShiftState, Integer, Integer) { moved = true; }
  // A box of the program's, as one at the end of a long task.
  void BoxTimer(TObject* Sender) {
    static_cast<TTimer*>(Sender)->SetEnabled(false);
    answer = Application()->MessageBox("All done.", "Information", MB_OK);
  }
};

}  // namespace

// A tap on the caption, its press and release at the same instant (a touchpad's tap, a tool's
// click): the window manager is not asked to move the window, as a move asked at the press ends
// only at a release it never sees, and not every window manager calls it off when asked. The
// window stays where it is, and the keys still reach the form (a window manager still moving the
// window would hold them, and the next Enter with them).
TEST_F(WindowManagerTest, ATapOnTheCaptionMovesNothing) {
  TForm* form = ShowForm("Tapped", Bounds(100, 100, 400, 200));
  auto* edit = Place<TEdit>(form, Bounds(16, 16, 200, 24));
  TWindowManagerWatch watch;
  edit->SetOnChange(MakeEvent<&TWindowManagerWatch::EditChange>(&watch));
  XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  edit->SetFocus();
  const RECT start = X().Geometry(window);
  const POINT caption{start.Left + 120, start.Top + 10};
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.WatchMoveResizeRequests();
        x.Click(caption);
        // A window manager asked to move the window takes the pointer and the keys within a
        // moment; it must give them back at once.
        x.WaitFor([&] { return x.KeyboardGrabbed(); }, 1000);
        EXPECT_TRUE(x.WaitFor([&] { return !x.KeyboardGrabbed(); })) << "the window manager still moves the window";
        // A key the window manager took for a moment is typed again.
        for (int tries = 0; tries < 5 && !watch.changed; ++tries) {
          x.Type("a");
          x.WaitFor([&] { return watch.changed.load(); }, 3000);
        }
        EXPECT_TRUE(watch.changed) << "the keys did not reach the form after the tap";
        // The program took the tap before the keys.
        EXPECT_EQ(x.MoveResizeRequests(), std::vector<long>{}) << "the window manager was asked to move the window";
        x.MoveTo({caption.X + 150, caption.Y + 100});
        x.MoveTo({caption.X + 160, caption.Y + 120});
        EXPECT_EQ(x.Geometry(window), start) << "the window followed the pointer";
      },
      [&] { return !edit->GetText().empty(); }));
  EXPECT_EQ(form->GetBoundsRect(), start);
  Shot("tapped");
}

// A window moved by the window manager under a pointer that stays still: the pointer stands over
// another part of it now, and that part hears of it as of a move (so that a hot look follows).
TEST_F(WindowManagerTest, AWindowMovedUnderAStillPointerTellsThePartNowUnderIt) {
  TForm* form = ShowForm("Moved under the pointer", Bounds(100, 100, 400, 200));
  Place<TPanel>(form, Bounds(0, 0, 200, 200));
  auto* right = Place<TPanel>(form, Bounds(200, 0, 200, 200));
  TWindowManagerWatch watch;
  right->SetOnMouseMove(MakeEvent<&TWindowManagerWatch::MouseMove>(&watch));
  XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  POINT left{100, 100};
  ClientToScreen(form->GetHandle(), &left);
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo(left);
        x.WaitFor([] { return false; }, 300);
        watch.moved = false;
        // The frame's corner lies a border up and left of the window's: moved 200 px left, the
        // pointer stands 200 px further right in the window, over the right panel.
        const RECT client = x.Geometry(window);
        x.Move(window, {client.Left - 200 - 4, client.Top - 30});
        EXPECT_TRUE(x.WaitFor([&] { return watch.moved.load(); })) << "the right panel did not hear of the pointer";
      },
      [&] { return watch.moved.load(); }));
}

namespace {

// Where a click went: a drop-down's kind of window (a popup tool window, topmost), made here,
// counts the moves and left presses it takes and keeps where the last press landed in it; the
// form beneath counts its own presses (FormMouseDown).
struct ClickWatch : TObject {
  std::atomic<int> moves{0}, presses{0}, formPresses{0};
  POINT last{};
  void FormMouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) { ++formPresses; }
  // Made hidden; it reports to this watch.
  HWND CreatePopup(const RECT& bounds, HWND owner) {
    WNDCLASS c{};
    if (!GetClassInfo(nullptr, "TestWatchedPopup", &c)) {
      c.lpfnWndProc = Proc;
      c.lpszClassName = "TestWatchedPopup";
      RegisterClass(&c);
    }
    watching = this;
    return CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "TestWatchedPopup", "", WS_POPUP, bounds.Left,
                          bounds.Top, bounds.Width(), bounds.Height(), owner, nullptr, nullptr, nullptr);
  }

 private:
  static inline ClickWatch* watching = nullptr;
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) ++watching->moves;
    if (message == WM_LBUTTONDOWN) {
      watching->last = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      ++watching->presses;
    }
    return DefWindowProc(window, message, wParam, lParam);
  }
};

}  // namespace

// A drop-down opened from a form holds the mouse (the X server then gives the pointer to the form,
// the window with the keys) and lets it go as the pointer comes onto it, below the form. A click
// there that the X server gave the form while it still had the pointer lands on the drop-down
// where it was made, not at the point it has in the form's coordinates, which lies far from it
// (a click in a Settings dialog's lowest list reached the main window beneath).
TEST_F(WindowManagerTest, AClickOnADropDownBelowItsFormLandsWhereItWasMadeAsTheMouseIsLetGo) {
  TForm* form = ShowForm("Holds the keys", Bounds(100, 100, 300, 200), bsSingle);
  ASSERT_NE(ShowAndWait(form), 0u);
  const std::vector<XWindow> before = X().TopWindows();
  const RECT list = Bounds(150, 250, 160, 120);  // its lower part below the form
  ClickWatch watch;
  HWND popup = watch.CreatePopup(list, form->GetHandle());
  form->SetOnMouseDown(MakeEvent<&ClickWatch::FormMouseDown>(&watch));
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  // The drop-down opens under a click in the form, the pointer still there, and takes the mouse.
  const POINT inForm{200, 150};
  ASSERT_TRUE(Drive(
      [&](XDriver& x) {
        ASSERT_NE(WaitForNewTopWindow(x, before), 0u) << "the drop-down did not come up";
        x.MoveTo(inForm);
      },
      [&] {
        POINT at{};
        GetCursorPos(&at);
        return at == inForm;
      }));
  SetCapture(popup);
  watch.moves = 0;
  // The pointer comes onto the list; the button goes down and up while the program is busy, and
  // the drop-down lets the mouse go before the program reads them.
  BusyLoop busy;
  bool held = false;
  busy.then = [&] {
    held = GetCapture() == popup;
    ReleaseCapture();
  };
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  timer->SetOnTimer(MakeEvent<&BusyLoop::Tick>(&busy));
  const POINT line{list.Left + 80, list.Top + 90};
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo(line);
        ASSERT_TRUE(x.WaitFor([&] { return watch.moves > 0; })) << "the drop-down did not hear of the pointer";
        busy.hold = true;
        ASSERT_TRUE(x.WaitFor([&] { return busy.held.load(); }));
        x.Button(1, true);
        x.Button(1, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        busy.hold = false;
      },
      [&] { return watch.presses + watch.formPresses > 0; }));
  EXPECT_TRUE(held) << "the drop-down did not hold the mouse until the click";
  EXPECT_EQ(watch.presses, 1);
  EXPECT_EQ(watch.formPresses, 0) << "the form beneath took the click";
  EXPECT_EQ(watch.last.X, 80);
  EXPECT_EQ(watch.last.Y, 90);
  DestroyWindow(popup);
}

// A window of fixed size that the window manager is asked to stretch over the screen (its key for
// fullscreen) keeps its size and place: its size hints say it cannot grow, and where the window
// manager makes it fill the screen all the same, the program takes it out of that again.
TEST_F(WindowManagerTest, AWindowOfFixedSizeNeverFillsTheScreen) {
  TForm* form = ShowForm("Fixed", Bounds(100, 100, 400, 200), bsSingle);
  XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  const RECT start = X().Geometry(window);
  SIZE minimum{}, maximum{};
  ASSERT_TRUE(X().SizeLimits(window, &minimum, &maximum));
  EXPECT_EQ(minimum, maximum);
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.AskFullscreen(window);
        // The window manager puts the window at the screen's corner (or stretches it); the
        // program may take it back before this looks.
        x.WaitFor([&] { return x.Fullscreen(window) || x.Geometry(window) != start; }, 3000);
        EXPECT_TRUE(x.WaitFor([&] { return !x.Fullscreen(window) && x.Geometry(window) == start; }))
            << "left at " << x.Geometry(window).Left << ", " << x.Geometry(window).Top << " in "
            << x.Geometry(window).Width() << " x " << x.Geometry(window).Height();
      },
      [&] { return form->GetBoundsRect() == start; }));
  Shot("fixed");
}

// Fluxbox maximizes a window of fixed size all the same when asked (its caption's button, a
// pager): the program takes it out of that again, and the window keeps its size and place.
class UnderFluxbox : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Fluxbox); }
  static void TearDownTestSuite() { StopDesktop(); }
};

TEST_F(UnderFluxbox, AWindowOfFixedSizeIsNeverMaximized) {
  TForm* form = ShowForm("Fixed", Bounds(100, 100, 400, 200), bsSingle);
  XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  const RECT start = X().Geometry(window);
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.ToggleMaximized(window);
        x.WaitFor([&] { return x.Geometry(window) != start; }, 3000);
        EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window) == start; }))
            << "left at " << x.Geometry(window).Left << ", " << x.Geometry(window).Top << " in "
            << x.Geometry(window).Width() << " x " << x.Geometry(window).Height();
      },
      [&] { return form->GetBoundsRect() == start; }));
  Shot("fixed");
}

// Fluxbox frames each window with its title bar first and takes the bar away a moment after the
// window is mapped, once it has read that the window wants none: each window comes up where the
// program put it, the later ones too (a box centred over its window), never a title bar higher.
TEST_F(UnderFluxbox, EachWindowComesUpWherePut) {
  for (const RECT& place : {Bounds(100, 100, 400, 200), Bounds(300, 240, 300, 160), Bounds(200, 180, 300, 160)}) {
    TForm* form = ShowForm("Placed", place, bsSingle);
    const XWindow window = ShowAndWait(form);
    ASSERT_NE(window, 0u);
    const RECT shown = X().Geometry(window);
    EXPECT_EQ(shown, place) << "shown at " << shown.Left << ", " << shown.Top << " for " << place.Left << ", "
                            << place.Top;
    EXPECT_EQ(form->GetBoundsRect(), place);
    form->Hide();
    ASSERT_TRUE(RunUntil([&] { return X().FindWindow("Placed") == 0; }));
  }
}

// A window with a box of its own minimized: the window manager iconifies the window it stands over
// with it. A box that comes up then (a long task ended) brings them back and shows over them,
// never alone on an empty desktop.
TEST_F(WindowManagerTest, ABoxOfAMinimizedWindowBringsItBack) {
  TForm* main = ShowForm("Box owner", Bounds(60, 60, 500, 360));
  ASSERT_NE(ShowAndWait(main), 0u);
  TForm* task = ShowForm("Long task", Bounds(140, 120, 300, 200), bsSingle);
  EnableWindow(main->GetHandle(), FALSE);
  const XWindow taskWindow = ShowAndWait(task);
  ASSERT_NE(taskWindow, 0u);
  const XWindow mainWindow = X().FindWindow("Box owner");
  const POINT minimize = CaptionButton(task, HTMINBUTTON);
  ASSERT_GE(minimize.X, 0) << "no minimize button on the caption";
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Click(minimize);
        EXPECT_TRUE(x.WaitFor([&] { return x.Iconic(taskWindow) && x.Iconic(mainWindow); }))
            << "the window manager did not iconify the window with the one it stands over";
      },
      [&] { return IsIconic(task->GetHandle()) && IsIconic(main->GetHandle()); }));
  Shot("minimized");

  TWindowManagerWatch watch;
  auto* timer = new TTimer(task);
  timer->SetInterval(10);
  timer->SetOnTimer(MakeEvent<&TWindowManagerWatch::BoxTimer>(&watch));
  timer->SetEnabled(true);
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        ASSERT_TRUE(x.WaitFor([&] { return x.FindWindow("Information") != 0; })) << "no box came up";
        // The box in front, over the task's window, both of its owners back on the screen.
        std::vector<XWindow> stacking;
        EXPECT_TRUE(x.WaitFor([&] {
          stacking = x.Stacking();
          return stacking.size() >= 3 && x.Title(stacking.back()) == "Information" &&
                 !x.Iconic(taskWindow) && !x.Iconic(mainWindow);
        })) << "the box stands alone";
        EXPECT_EQ(x.Title(x.TransientFor(x.FindWindow("Information"))), "Long task");
        Shot("box", &x);
        // The keys go to the box.
        x.Key("Return");
        if (!x.WaitFor([&] { return x.FindWindow("Information") == 0; })) {
          ADD_FAILURE() << "Enter did not reach the box";
          x.Close(x.FindWindow("Information"));
        }
      },
      [&] { return watch.answer == IDOK; }));
  delete timer;
  EXPECT_FALSE(IsIconic(task->GetHandle()));
  EXPECT_FALSE(IsIconic(main->GetHandle()));
  EnableWindow(main->GetHandle(), TRUE);
}

// A modal window minimized by its caption's button and brought back as a task bar does: the keys
// and the first click on it are its own, not the disabled owner's beneath.
TEST_F(WindowManagerTest, AModalWindowBroughtBackAsATaskBarDoesHasTheKeysAndTheClicks) {
  BringBackAMinimizedModalWindow(false);
}

TEST_F(WindowManagerTest, WindowListShowsTheFormsCaption) {
  TForm* form = ShowForm("Listed form", Bounds(80, 80, 300, 160));
  ASSERT_NE(ShowAndWait(form), 0u);
  EXPECT_TRUE(RunUntil([&] {
    std::vector<XWindow> listed = X().ClientList();
    return std::any_of(listed.begin(), listed.end(), [&](XWindow w) { return X().Title(w) == "Listed form"; });
  }));
}

// A form carries its own icons; a dialog frame, which shows none on its caption, the program's.
TEST_F(WindowManagerTest, WindowsCarryTheProgramsNameAndIconForTheTaskList) {
  char self[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string program = ExtractFileName(self);
  struct Expected {
    int size;
    std::vector<uint32_t> pixels;
  };
  std::vector<Expected> icon;
  for (bool small : {true, false}) {
    int width = 0, height = 0;
    icon.push_back({small ? 16 : 32, IconArgbPixels(ApplicationIconHandle(small), &width, &height)});
    ASSERT_EQ(width, icon.back().size) << "the program's icon";
  }
  const std::pair<const char*, TFormBorderStyle> kForms[] = {{"Form with icon", bsSingle}, {"Dialog frame", bsDialog}};
  int left = 60;
  for (const auto& [caption, border] : kForms) {
    SCOPED_TRACE(caption);
    TForm* form = ShowForm(caption, Bounds(left, 80, 320, 160), border);
    left += 360;
    XWindow window = ShowAndWait(form);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(X().WindowClass(window), std::make_pair(program, program));
    const std::vector<XDriver::IconPicture> pictures = X().Icon(window);
    ASSERT_EQ(pictures.size(), icon.size());
    for (size_t i = 0; i < icon.size(); ++i) {
      EXPECT_EQ(pictures[i].width, icon[i].size);
      EXPECT_EQ(pictures[i].height, icon[i].size);
      EXPECT_TRUE(pictures[i].pixels == icon[i].pixels) << "the " << icon[i].size << "-pixel picture";
    }
  }
  Shot("captions");
}

TEST_F(WindowManagerTest, DropDownChoosesAnItem) { ChooseFromDropDown(); }

// The window manager ends its move at the release, which never comes to the program: the press
// after it is the program's all the same.
TEST_F(WindowManagerTest, TheClickAfterACaptionDragLands) { DragTheCaptionThenClick(); }
TEST_F(UnderIceWM, TheClickAfterACaptionDragLands) { DragTheCaptionThenClick(); }
TEST_F(WindowManagerTest, AFlickOnTheCaptionMovesNothingAndTheNextClickLands) { FlickTheCaptionThenClick(); }
TEST_F(UnderIceWM, AFlickOnTheCaptionMovesNothingAndTheNextClickLands) { FlickTheCaptionThenClick(); }

// A caption dragged by a mouse, whose moves are relative (as a hand moves it): the window follows
// the pointer the whole way, the few pixels it moved before the window manager took over too. KWin
// puts the pointer where it is asked to start the move: asked from the press, it took those pixels
// back, and the window ended that much short of where the hand took it.
TEST_F(UnderKWin, ACaptionDraggedByAMouseFollowsItTheWholeWay) {
  TForm* form = ShowForm("Dragged by hand", Bounds(100, 100, 400, 200));
  const XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(Drive([&](XDriver& x) {
    const RECT start = x.Geometry(window);
    const size_t before = x.TopWindows().size();
    x.MoveTo({start.Left + 150, start.Top + 10});
    x.Button(1, true);
    x.MoveBy(6, 3);
    // The move began: KWin has the pointer (through a window of its own over the screen).
    EXPECT_TRUE(x.WaitFor([&] { return x.TopWindows().size() > before; }, 15000)) << "the window manager moves nothing";
    for (int step = 2; step <= 10; ++step) x.MoveBy(6, 3);
    const auto movedBy = [&](int dx, int dy) {
      const RECT now = x.Geometry(window);
      return now.Left == start.Left + dx && now.Top == start.Top + dy;
    };
    // KWin takes the pointer a moment after its window shows (it asks the X server for the time in
    // between): moves made meanwhile reach the program, not KWin. The hand, kept still, nudges the
    // mouse until the window is with it, and lets go then.
    bool with = false;
    for (int nudge = 0; nudge < 5 && !(with = x.WaitFor([&] { return movedBy(60, 30); }, 3000)); ++nudge) {
      x.MoveBy(1, 0);
      x.MoveBy(-1, 0);
    }
    EXPECT_TRUE(with) << "the window stands at " << x.Geometry(window).Left - start.Left << ", " << x.Geometry(window).Top - start.Top
        << " from where it stood, the pointer moved 60, 30";
    x.Button(1, false);
    EXPECT_TRUE(x.WaitFor([&] { return movedBy(60, 30) && x.TopWindows().size() == before; }))
        << "after the release the window stands at " << x.Geometry(window).Left - start.Left << ", "
        << x.Geometry(window).Top - start.Top;
  }));
}

// Another window takes the keys while the button is held on a form (as a window coming up may):
// the form lets the pointer go, and the release, away from our windows, goes to the desktop. The
// next click still lands: the press whose release never came to us is over.
TEST_F(WindowManagerTest, TheClickAfterAPressWhoseReleaseWentElsewhereLands) {
  struct Watch : TObject {
    std::atomic<bool> pressed{false};
    std::atomic<bool> otherActive{false};
    std::atomic<int> clicks{0};
    void MouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) { pressed = true; }
    void Activate(TObject*) { otherActive = true; }
    void Click(TObject*) { ++clicks; }
  } watch;
  TForm* other = ShowForm("Takes the keys", Bounds(560, 100, 200, 120));
  const XWindow otherWindow = ShowAndWait(other);
  other->SetOnActivate(MakeEvent<&Watch::Activate>(&watch));
  TForm* form = ShowForm("Pressed", Bounds(100, 100, 400, 200));
  form->SetOnMouseDown(MakeEvent<&Watch::MouseDown>(&watch));
  auto* button = Place<TButton>(form, Bounds(16, 16, 90, 28));
  button->SetOnClick(MakeEvent<&Watch::Click>(&watch));
  ASSERT_NE(ShowAndWait(form), 0u);
  ASSERT_NE(otherWindow, 0u);
  const TPoint face = button->ClientToScreen(TPoint(45, 14));
  const TPoint inside = form->ClientToScreen(TPoint(250, 120));
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo({inside.X, inside.Y});
        x.Button(1, true);
        EXPECT_TRUE(x.WaitFor([&] { return watch.pressed.load(); })) << "the press did not come";
        x.Activate(otherWindow);
        // The form lets the pointer go as its window loses the keys.
        EXPECT_TRUE(x.WaitFor([&] { return watch.otherActive.load(); })) << "the other window has no keys";
        x.MoveTo({inside.X, 700});
        x.Button(1, false);
      },
      [&] { return GetActiveWindow() == other->GetHandle() && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click({face.X, face.Y}); }, [&] { return watch.clicks.load() > 0; }))
      << "the click was lost";
  EXPECT_EQ(watch.clicks.load(), 1);
}

// Under an X server that keeps no picture of a window it unmaps, windows are taken down as they
// are: a form or a popup hidden keeps its size on its way (under Xwayland it leaves the screen
// shrunk to a pixel: WestonTest.cpp).
TEST_F(WindowManagerTest, AWindowTakenDownKeepsItsSize) {
  TForm* form = ShowForm("Taken down", Bounds(200, 150, 320, 200), bsSingle);
  const XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  HWND popup = CreateTipWindow(Bounds(600, 400, 80, 40));
  const std::vector<XWindow> before = X().TopWindows();
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  XWindow popupWindow = 0;
  ASSERT_TRUE(RunUntil([&] {
    const std::vector<XWindow> shown = NewTopWindows(X(), before);
    popupWindow = shown.empty() ? 0 : shown.front();
    return popupWindow != 0;
  })) << "the popup never showed";
  struct Watched {
    const char* what;
    XWindow window;
    SIZE size;
  };
  const Watched watched[] = {{"form", window, {320, 200}}, {"popup", popupWindow, {80, 40}}};
  for (const Watched& w : watched) X().WatchSizes(w.window);
  form->Hide();
  ShowWindow(popup, SW_HIDE);
  for (const Watched& w : watched)
    for (const SIZE& size : X().Sizes(w.window))
      EXPECT_TRUE(size == w.size) << "the " << w.what << " was made " << size.cx << "x" << size.cy << " on its way down";
  DestroyWindow(popup);
}

// Alt went down for the program and came up where the program did not hear of it (IceWM's Alt+F9
// minimized the window, and Alt was let go while it was an icon): once the window is back with
// the keys, the keyboard's modifiers are read again and Tab moves to the next control, not taken
// for Alt+Tab.
TEST_F(WindowManagerTest, TabMovesOnInAWindowBackFromAnIconAfterAltWasLetGoElsewhere) {
  TForm* form = ShowForm("Alt let go elsewhere", Bounds(100, 100, 300, 160), bsSingle);
  auto* first = Place<TEdit>(form, Bounds(16, 16, 200, 24));
  auto* second = Place<TEdit>(form, Bounds(16, 60, 200, 24));
  const XWindow window = ShowAndWait(form);
  ASSERT_NE(window, 0u);
  first->SetFocus();
  // Alt's press, as the X server gave it; its release went to another program.
  InputKey(VK_MENU, true);
  ASSERT_TRUE(RunUntil([] { return GetKeyState(VK_MENU) < 0; }));
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Iconify(window);
        EXPECT_TRUE(x.WaitFor([&] { return x.Iconic(window); }));
        x.Activate(window);
        EXPECT_TRUE(x.WaitFor([&] { return !x.Iconic(window) && x.Focus() == window; }));
      },
      [&] { return !IsIconic(form->GetHandle()) && form->GetActive() && first->Focused(); }));
  EXPECT_TRUE(RunUntil([] { return GetKeyState(VK_MENU) >= 0 && GetAsyncKeyState(VK_MENU) >= 0; }))
      << "Alt is still down for the program";
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Key("Tab"); }, [&] { return second->Focused(); })) << "Tab did not move on";
}

// A window manager that goes no way of its own is taken as the common ones are.
TEST_F(WindowManagerTest, IsRecognisedAsAnyOther) {
  EXPECT_EQ(RecogniseDesktopManager().kind, DesktopManagerKind::Other);
}
