// Another program's window beside the program, as a person keeps a terminal or a file manager
// open: after each kind of the program's windows closes (a dialog by Escape or by its caption's
// close button, a message box by Return, a window the program takes down itself), the person
// moves to the neighbour by a click or as a pager or `wmctrl -a` does, and the neighbour keeps the
// activation and the keys, under every window manager the tests know. The program sets the focus
// only where the window manager or the person gives its windows the focus: one that took it back
// as the person left had the keys meant for the neighbour reach its own focused control. Back from
// the neighbour by Alt+Tab, the Alt let go in the program is no lone Alt (which would light the
// ribbon's key tips and take the keys that follow): its press went to the neighbour.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>

#include "DesktopFixture.h"
#include "tests/xserver/XNeighbour.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

namespace {

// Runs `open` once from the program's loop (a timer's tick), as a command of the program opens a
// modal window; `ended` once it returned.
struct TOpener : TObject {
  std::function<void()> open;
  std::atomic<bool> ended{false};
  void Tick(TObject* Sender) {
    static_cast<TTimer*>(Sender)->SetEnabled(false);
    open();
    ended = true;
  }
};

// What the program's keyboard hook heard of Alt's releases: how many, and how many as a lone Alt
// (the release that lights the ribbon's key tips).
std::atomic<int> gAltReleases{0}, gLoneAlts{0};

LRESULT WatchAlt(int code, WPARAM key, LPARAM flags) {
  if (code == HC_ACTION && key == VK_MENU && (static_cast<DWORD>(flags) & 0x80000000u)) {
    ++gAltReleases;
    if (KeyPressedAlone(VK_MENU)) ++gLoneAlts;
  }
  return CallNextHookEx(nullptr, code, key, flags);
}

enum class Closing { DialogByEscape, DialogByItsCloseButton, BoxByReturn, WindowTakenDownByTheProgram };

const char* Name(Closing closing) {
  switch (closing) {
    case Closing::DialogByEscape: return "a dialog closed by Escape";
    case Closing::DialogByItsCloseButton: return "a dialog closed by its caption's close button";
    case Closing::BoxByReturn: return "a message box closed by Return";
    default: return "a window the program took down";
  }
}

template <class Manager>
class NeighbourFocus : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(Manager::value); }
  static void TearDownTestSuite() { StopDesktop(); }

  // Opens the window of that kind over `main` and closes it as a person or the program does.
  void OpenAndClose(Closing closing, TForm* main) {
    if (closing == Closing::WindowTakenDownByTheProgram) {
      TForm* progress = ShowForm("Progress", Bounds(120, 160, 300, 120), bsSingle);
      ASSERT_NE(ShowAndWait(progress), 0u);
      progress->Hide();
      return;
    }
    auto* timer = new TTimer(main);
    TOpener opener;
    const bool box = closing == Closing::BoxByReturn;
    TForm* dialog = nullptr;
    if (!box) {
      dialog = new TForm(main, 0);
      dialog->SetBorderStyle(bsDialog);
      dialog->SetCaption("Settings");
      dialog->SetBounds(100, 120, 300, 160);
      auto* cancel = Place<TButton>(dialog, Bounds(100, 80, 90, 28));
      cancel->SetCaption("Cancel");
      cancel->SetCancel(true);
      cancel->SetModalResult(mrCancel);
      opener.open = [dialog] { dialog->ShowModal(); };
    } else {
      opener.open = [] { Application()->MessageBox("All done.", "Information", MB_OK); };
    }
    timer->SetInterval(10);
    timer->SetOnTimer(MakeEvent<&TOpener::Tick>(&opener));
    const std::string title = box ? "Information" : "Settings";
    EXPECT_TRUE(Drive(
        [&](XDriver& x) {
          XWindow shown = 0;
          EXPECT_TRUE(x.WaitFor([&] { return (shown = x.FindWindow(title)) != 0; })) << title << " did not come up";
          // Closed once it has the keys, as a person sees it come up in front with them.
          EXPECT_TRUE(x.WaitFor([&] { return shown && x.Focus() == shown; })) << title << " never had the keys";
          // weston hands a new window's keys on a while after it maps it (it sets the X focus
          // there and back): given again, a few times, until the window goes.
          for (int tries = 0; tries < 5; ++tries) {
            if (closing == Closing::DialogByItsCloseButton) x.Click(CaptionButton(dialog, HTCLOSE));
            else x.Key(box ? "Return" : "Escape");
            if (x.WaitFor([&] { return x.FindWindow(title) == 0; }, 2000)) return;
          }
          // One the input left up is closed as the window manager closes it: its loop would hold
          // the test for ever.
          ADD_FAILURE() << title << " stayed up";
          x.Close(x.FindWindow(title));
        },
        [&] { return opener.ended.load(); }))
        << Name(closing) << " did not close";
    delete timer;
    delete dialog;
  }

  // The program's main window with an edit, and another program's window beside it, which has the
  // keys as a new window does. A new window gets them once the window manager has taken it on
  // (KWin only once it is drawn, which a loaded machine may put after the click that follows).
  void ShowBesideNeighbour() {
    FMain = ShowForm("Converter", Bounds(40, 40, 420, 300), bsSingle);
    FEdit = Place<TEdit>(FMain, Bounds(16, 16, 200, 24));
    FMainWindow = ShowAndWait(FMain);
    ASSERT_NE(FMainWindow, 0u);
    FNeighbour = std::make_unique<XNeighbour>(Display(), "Terminal", Bounds(520, 200, 440, 320));
    ASSERT_NE(FNeighbour->Id(), 0u) << "the neighbour's window did not come up";
    ASSERT_TRUE(WaitForKeysOn({FNeighbour->Id()})) << "the neighbour did not get the keys as it came up";
  }

  TForm* FMain = nullptr;
  TEdit* FEdit = nullptr;
  XWindow FMainWindow = 0;
  std::unique_ptr<XNeighbour> FNeighbour;

  // A point of the neighbour's window that no window of the program covers.
  POINT OnNeighbour(XWindow neighbour, TForm* main) {
    const RECT shown = X().Geometry(neighbour);
    const RECT program = main->GetBoundsRect();
    const POINT corners[] = {{shown.Right - 24, shown.Bottom - 24}, {shown.Right - 24, shown.Top + 24},
                             {shown.Left + 24, shown.Bottom - 24}, {shown.Left + 24, shown.Top + 24}};
    for (const POINT& p : corners)
      if (p.X < program.Left || p.X >= program.Right || p.Y < program.Top || p.Y >= program.Bottom) return p;
    return corners[0];
  }
};

template <XWindowManager W>
using Beside = std::integral_constant<XWindowManager, W>;
using EveryManager = testing::Types<Beside<XWindowManager::Openbox>, Beside<XWindowManager::Xfwm4>,
                                    Beside<XWindowManager::Metacity>, Beside<XWindowManager::IceWM>,
                                    Beside<XWindowManager::Fluxbox>, Beside<XWindowManager::KWin>,
                                    Beside<XWindowManager::I3>, Beside<XWindowManager::Weston>,
                                    Beside<XWindowManager::Marco>>;
TYPED_TEST_SUITE(NeighbourFocus, EveryManager);

TYPED_TEST(NeighbourFocus, TheNeighbourKeepsTheKeysAfterAWindowOfTheProgramCloses) {
  this->ShowBesideNeighbour();
  if (this->HasFatalFailure()) return;
  TForm* main = this->FMain;
  TEdit* edit = this->FEdit;
  const XWindow mainWindow = this->FMainWindow;
  XNeighbour& neighbour = *this->FNeighbour;
  const XWindow other = neighbour.Id();
  int round = 0;
  for (Closing closing : {Closing::DialogByEscape, Closing::DialogByItsCloseButton, Closing::BoxByReturn,
                          Closing::WindowTakenDownByTheProgram}) {
    SCOPED_TRACE(Name(closing));
    // The person works in the program, and a window of it opens and closes.
    const POINT onEdit = edit->ClientToScreen(Point(20, 10));
    ASSERT_TRUE(this->Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
    ASSERT_TRUE(this->WaitForKeysOn({mainWindow})) << "the program never had the keys";
    this->OpenAndClose(closing, main);
    if (this->HasFatalFailure()) return;
    ASSERT_TRUE(this->WaitForKeysOn({mainWindow})) << "the keys did not come back to the program";
    // Then turns to the neighbour: by a click, or as a pager or `wmctrl -a` asks (weston takes no
    // such request).
    const bool byClick = round++ % 2 == 0 || TypeParam::value == XWindowManager::Weston;
    const POINT there = this->OnNeighbour(other, main);
    EXPECT_TRUE(this->Drive(
        [&](XDriver& x) {
          if (byClick) x.Click(there);
          else x.Activate(other);
        },
        [&] { return !GetActiveWindow() && this->X().Focus() == other; }))
        << (byClick ? "clicked" : "activated") << ": the program kept the keys (the X server's focus "
        << this->X().Focus() << ", the neighbour " << other << ")";
    const int typed = neighbour.KeysTyped();
    const String text = edit->GetText();
    EXPECT_TRUE(this->Drive([](XDriver& x) { x.Type("a"); }, [&] { return neighbour.KeysTyped() > typed; }))
        << "the key meant for the neighbour did not reach it";
    EXPECT_EQ(edit->GetText(), text) << "the key meant for the neighbour reached the program";
    EXPECT_EQ(GetActiveWindow(), nullptr) << "the program took the activation back";
    // Fluxbox names the window it focused active only as that window's FocusIn comes back to it,
    // which may be after the key typed there: its answer is awaited, with the program's loop
    // running, and one that stays on the program fails.
    XWindow active = 0;
    bool answered = false;
    EXPECT_TRUE(this->Drive([&](XDriver& x) {
      answered = x.WaitFor([&] { return (active = x.ActiveWindow()) == other || active == 0; });
    }) && answered) << "the window manager shows " << active << " active; neighbour " << other << " main " << mainWindow
        << " title " << this->X().Title(active);
    if (round == 1) this->Shot("neighbour");
  }
}

// Click the program's edit, then the neighbour, then come back by Alt+Tab (where the window
// manager has no Alt+Tab, i3, the program is activated while Alt is held, as a pager brings it
// back): IceWM and Fluxbox give the program the keys while Alt is still down, and the Alt let go
// there came up as a lone Alt. It is none, and the next key reaches the edit. weston has no
// Alt+Tab, and gives the keys to a window only on a press or as it maps one.
TYPED_TEST(NeighbourFocus, AltTabBackIntoTheProgramIsNoLoneAlt) {
  if (TypeParam::value == XWindowManager::Weston) GTEST_SKIP() << "weston has no Alt+Tab";
  this->ShowBesideNeighbour();
  if (this->HasFatalFailure()) return;
  TForm* main = this->FMain;
  TEdit* edit = this->FEdit;
  const XWindow mainWindow = this->FMainWindow;
  XNeighbour& neighbour = *this->FNeighbour;
  const XWindow other = neighbour.Id();
  const POINT onEdit = edit->ClientToScreen(Point(20, 10));
  ASSERT_TRUE(this->Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
  ASSERT_TRUE(this->WaitForKeysOn({mainWindow})) << "the program never had the keys";
  const POINT there = this->OnNeighbour(other, main);
  ASSERT_TRUE(this->Drive([&](XDriver& x) { x.Click(there); },
                          [&] { return !GetActiveWindow() && this->X().Focus() == other; }))
      << "the neighbour did not get the keys";
  HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, WatchAlt, nullptr, GetCurrentThreadId());
  gAltReleases = gLoneAlts = 0;
  const XWindowManager manager = TypeParam::value;
  const bool whileHeld = manager == XWindowManager::IceWM || manager == XWindowManager::Fluxbox ||
                         manager == XWindowManager::I3;
  bool back = false;
  EXPECT_TRUE(this->Drive(
      [&](XDriver& x) {
        // Alt is let go once the window manager answered Tab: with the keys on the program where
        // it switches while Alt is held, with its switcher holding the keyboard where it switches
        // as Alt is let go. KWin binds its Alt+Tab a while after it came up (seconds on a loaded
        // machine): a Tab that reached the neighbour is pressed again, as a person does who saw
        // no switcher.
        bool answered = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!answered && std::chrono::steady_clock::now() < until) {
          const int before = neighbour.KeysTyped();
          x.WatchKeyboardTaken();
          x.Hold("Alt_L", true);
          // Alt's press is the neighbour's: a key it hears after that is the Tab.
          x.WaitFor([&] { return neighbour.KeysTyped() > before; });
          const int typed = neighbour.KeysTyped();
          if (manager == XWindowManager::I3) x.Activate(mainWindow);
          else x.Key("Tab");
          x.WaitFor([&] {
            answered = whileHeld ? x.Focus() == mainWindow : x.KeyboardTaken();
            return answered || neighbour.KeysTyped() > typed;
          });
          x.Hold("Alt_L", false);
          if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The next key is typed once the switch is over: the keys and the active window the
        // program's, and the switcher's hold on the keyboard let go (a key typed before that is
        // the switcher's).
        back = answered && x.WaitFor([&] {
          return x.Focus() == mainWindow && x.ActiveWindow() == mainWindow && !x.KeyboardGrabbed();
        });
      },
      [&] { return GetActiveWindow() == main->GetHandle() && GetAsyncKeyState(VK_MENU) >= 0; }))
      << "the program did not come back with Alt let go";
  EXPECT_TRUE(back) << "the program never got the keys back";
  EXPECT_EQ(gLoneAlts.load(), 0) << "Alt let go in the program came up alone (" << gAltReleases.load()
                                 << " releases heard)";
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(this->Drive([](XDriver& x) { x.Type("b"); }, [&] { return edit->GetText() == "b"; }))
      << "the key after Alt+Tab did not reach the edit: \"" << edit->GetText() << "\"";
}

}  // namespace
