// The converter's keys under a window manager that takes some of them for itself: a key of the
// window manager pressed with Alt leaves Alt a modifier, never a lone Alt that lights the ribbon's
// key tips. And under one that takes each click first: the keys typed after a click go where it
// put the caret, however late the window manager hands the click on. Alt held for the window
// manager's Alt+click and Alt+drag lights no key tips either, and key tips lit before the drag
// go as the window moves, also with an input method that hears every key first.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "InputMethodDaemons.h"

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/Main.h"
#include "app/VideoListVw.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "user/User.h"
#include "vcl/Controls.h"

// IceWM's Alt+F11 (fullscreen, pressed twice: on and off) and Alt+Space (its window menu, closed by
// Escape) take the keyboard while Alt is held: the program saw Alt go down and, for Alt+F11, come up
// again, but no lone Alt. The key tips stay dark, and the next letter types into nothing of the
// ribbon's; Alt alone still lights them.
TEST_F(ProgramUnderIceWM, TheWindowManagersAltKeysLightNoKeyTips) {
  const auto keyTips = [this] { return Program().Ask<bool>([] { return NavigationControllerInstance()->AreKeyTipsShown(); }); };
  // Key tips waiting to show take the next letter as one of theirs.
  const auto waiting = [this] {
    return Program().Ask<bool>([] { return NavigationControllerInstance()->IsWaitingForKeyTips(); });
  };
  const auto altDown = [this] { return Program().Ask<bool>([] { return GetKeyState(VK_MENU) < 0; }); };
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    for (const char* key : {"F11", "F11", "space"}) {
      SCOPED_TRACE(std::string("Alt+") + key);
      const bool menu = std::string(key) == "space";
      // Asked without a grab of its own: IceWM drops the menu whose grab fails.
      if (menu) x.WatchKeyboardTaken();
      x.Hold("Alt_L", true);
      x.Key(key);
      if (menu) {
        EXPECT_TRUE(x.WaitFor([&] { return x.KeyboardTaken(); })) << "IceWM's window menu did not open";
      }
      x.Hold("Alt_L", false);
      // Longer than the key tips wait for Alt to be let go.
      EXPECT_FALSE(x.WaitFor(keyTips, 1500)) << "the key tips lit";
      if (menu) {
        x.Key("Escape");
        EXPECT_TRUE(x.WaitFor([&] { return !x.KeyboardTaken(); })) << "IceWM's window menu stayed";
      }
      EXPECT_FALSE(keyTips()) << "the key tips lit";
      EXPECT_TRUE(x.WaitFor([&] { return !altDown() && !waiting(); })) << "Alt stays down for the program, or the key tips wait";
    }
    x.Key("Alt_L");
    EXPECT_TRUE(x.WaitFor(keyTips)) << "Alt alone lights no key tips";
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return !keyTips(); }));
  }));
}

// A name with a family emoji typed into the destination cell as xdotool types it, which remaps a
// spare key for each character the keyboard lacks: openbox handles every change of the keyboard
// map before the click that follows, which it takes first (to focus and raise the window) and hands
// on only then, while the keys typed after the click come to the program at once. Those keys go
// to the output folder the click put the caret in, not on into the name; a few rounds, as openbox
// is not always that slow.
TEST_F(ProgramUnderOpenbox, KeysTypedAfterAnEmojiInTheCellEditorGoWhereTheClickPutTheCaret) {
  const std::string clip = Folder().File("clip.mp4");
  Make(clip, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  GlobalVideoList->AddFile(GlobalMediaInfo, clip);
  const POINT cell = FileCellPoint(FormMain->FrameFileList, 0, 3);
  auto* outDir = dynamic_cast<TWinControl*>(FormMain->FindComponent("edtOutDir"));
  ASSERT_NE(outDir, nullptr);
  const POINT output = ControlPoint(outDir);
  const auto editor = [] { return dynamic_cast<TWinControl*>(FormMain->FrameFileList->FindComponent("Edit")); };
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string folder = Folder().File("out" + std::to_string(round)) + "/";
    EXPECT_TRUE(DriveProgram(
        [&](XDriver& x) {
          x.Click(cell);
          ASSERT_TRUE(x.WaitFor([&] { return Program().Ask<bool>([&] { return editor()->Focused(); }); }))
              << "no editor over the destination";
          x.TypeRemapping("fam\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466ily");
          x.Key("Return");
          // The hand goes to the mouse: the X server's clock (in milliseconds) tells the keys
          // before the click from those after it.
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          x.MoveTo(output);
          // Clicked as xdotool clicks, the keys typed at once after it.
          x.Button(1, true);
          std::this_thread::sleep_for(std::chrono::milliseconds(12));
          x.Button(1, false, false);
          x.Hold("Control_L", true);
          x.Key("a");
          x.Hold("Control_L", false);
          x.Type(folder);
        },
        [&] { return outDir->GetText() == folder; }, 30000))
        << "the output folder reads \"" << outDir->GetText() << "\"";
    EXPECT_EQ(editor()->GetText().find('/'), String::npos) << "the name reads \"" << editor()->GetText() << "\"";
    EXPECT_TRUE(outDir->Focused());
  }
}

// The window manager's Alt+click (it raises and focuses, and takes the press) and Alt+drag (it
// moves the window) over the main window: the press never comes to the program, and the Alt let go
// after it was no lone Alt. Alt held until the key tips light and then dragging leaves none behind
// where the window was. Under openbox and Fluxbox, which both move a window by Alt+drag.
class AltOverTheWindow : public ProgramDesktopTest {
 protected:
  void AltClickAndDragLightNoKeyTips() {
    const auto keyTips = [&] { return Program().Ask<bool>([] { return NavigationControllerInstance()->AreKeyTipsShown(); }); };
    const auto bounds = [&] { return Program().Ask<RECT>([] { return FormMain->GetBoundsRect(); }); };
    EXPECT_TRUE(DriveProgram([&](XDriver& x) {
      const RECT before = bounds();
      const POINT middle{(before.Left + before.Right) / 2, (before.Top + before.Bottom) / 2 + 60};
      x.Hold("Alt_L", true);
      x.Click(middle);
      x.Hold("Alt_L", false);
      // Longer than the key tips wait for Alt to be let go.
      EXPECT_FALSE(x.WaitFor(keyTips, 1500)) << "Alt+click lit the key tips";
      x.Key("Escape");
      for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "Alt+drag" : "Alt held until the key tips light, then a drag");
        const RECT was = bounds();
        const POINT from{(was.Left + was.Right) / 2, (was.Top + was.Bottom) / 2 + 60};
        x.Hold("Alt_L", true);
        if (round == 2) {
          EXPECT_TRUE(x.WaitFor(keyTips, 3000)) << "Alt held alone lit no key tips";
        }
        // Openbox starts its move from where the pointer is as it takes the first step past its
        // threshold: the steps after wait until the window follows them.
        const auto moved = [&] { return bounds().Left != was.Left; };
        x.MoveTo(from);
        x.Button(1, true);
        bool moving = false;
        for (int step = 1; step <= 8; ++step) {
          x.MoveTo({from.X + 5 * step, from.Y + 4 * step});
          if (step >= 3 && !moving) moving = x.WaitFor(moved, 1000);
        }
        x.Button(1, false);
        Shot(round == 1 ? "Alt+drag" : "key tips then Alt+drag", &x);
        x.Hold("Alt_L", false);
        EXPECT_TRUE(x.WaitFor(moved)) << "the window manager did not move it";
        EXPECT_FALSE(x.WaitFor(keyTips, 1500)) << "key tips float where the window was";
        x.Key("Escape");
      }
      x.Key("Alt_L");
      EXPECT_TRUE(x.WaitFor(keyTips)) << "Alt alone lights no key tips";
      x.Key("Escape");
      EXPECT_TRUE(x.WaitFor([&] { return !keyTips(); }));
    }));
  }
};

class AltUnderOpenbox : public AltOverTheWindow {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Openbox); }
  static void TearDownTestSuite() { StopDesktop(); }
};

class AltUnderFluxbox : public AltOverTheWindow {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Fluxbox); }
  static void TearDownTestSuite() { StopDesktop(); }
};

TEST_F(AltUnderOpenbox, TheWindowManagersAltClickAndAltDragLightNoKeyTips) { AltClickAndDragLightNoKeyTips(); }

TEST_F(AltUnderFluxbox, TheWindowManagersAltClickAndAltDragLightNoKeyTips) { AltClickAndDragLightNoKeyTips(); }

// The same with IBus serving the program as im-config sets it up and the caret in the output
// folder's field, where every key, Alt too, goes to the input method first; the input method
// still composes there afterwards.
class AltWithIBus : public AltOverTheWindow {
 protected:
  static void StartSuite(XWindowManager windowManager) {
    using namespace input_methods;
    gEnvironment = std::make_unique<SuiteEnvironment>();
    gEnvironment->Set(ImConfigVariables("/usr/share/im-config/data/21_ibus.rc",
                                        {{"XMODIFIERS", "@im=ibus"}, {"GTK_IM_MODULE", "ibus"}, {"QT_IM_MODULE", "ibus"}}));
    StartDesktop(windowManager);
    char folder[] = "/tmp/tavren-alt-ibus-XXXXXX";
    if (!IBus::Installed() || !mkdtemp(folder)) return;
    gFolder = folder;
    gIBus = std::make_unique<IBus>(Display(), gFolder);
    if (!gIBus->Start("hangul")) gIBus.reset();
    else gEnvironment->Set({{"IBUS_ADDRESS", LeftAddress(gFolder)}});
  }
  static void TearDownTestSuite() {
    StopDesktop();
    gIBus.reset();
    gEnvironment.reset();
    std::error_code error;
    if (!gFolder.empty()) std::filesystem::remove_all(gFolder, error);
    gFolder.clear();
  }
  void SetUp() override {
    if (!gIBus) GTEST_SKIP() << "no IBus daemon with ibus-hangul came up";
    AltOverTheWindow::SetUp();
  }
  void AltWithTheCaretInAField() {
    auto* outDir = dynamic_cast<TWinControl*>(FormMain->FindComponent("edtOutDir"));
    ASSERT_NE(outDir, nullptr);
    const POINT field = ControlPoint(outDir);
    ASSERT_TRUE(DriveProgram([&](XDriver& x) { x.Click(field); }, [&] { return outDir->Focused(); }, 20000));
    AltClickAndDragLightNoKeyTips();
    const String before = outDir->GetText();
    ASSERT_TRUE(DriveProgram([&](XDriver& x) { x.Click(ControlPoint(outDir)); }, [&] { return outDir->Focused(); }, 20000));
    EXPECT_TRUE(DriveProgram(
        [](XDriver& x) {
          x.Key("End");
          x.Hold("Shift_L", true);
          x.Key("space");
          x.Hold("Shift_L", false);
          x.Type("gk");
          x.Key("Return");
        },
        [&] { return outDir->GetText() == before + "하"; }, 20000))
        << "the output folder reads \"" << outDir->GetText() << "\"";
  }

  static inline std::string gFolder;
  static inline std::unique_ptr<input_methods::SuiteEnvironment> gEnvironment;
  static inline std::unique_ptr<input_methods::IBus> gIBus;
};

class AltWithIBusUnderOpenbox : public AltWithIBus {
 protected:
  static void SetUpTestSuite() { StartSuite(XWindowManager::Openbox); }
};

class AltWithIBusUnderFluxbox : public AltWithIBus {
 protected:
  static void SetUpTestSuite() { StartSuite(XWindowManager::Fluxbox); }
};

TEST_F(AltWithIBusUnderOpenbox, TheWindowManagersAltClickAndAltDragLightNoKeyTips) { AltWithTheCaretInAField(); }

TEST_F(AltWithIBusUnderFluxbox, TheWindowManagersAltClickAndAltDragLightNoKeyTips) { AltWithTheCaretInAField(); }
