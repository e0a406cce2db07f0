// Typing through the desktop's input method as a person does, with the input method set up as
// Debian's im-config sets it up (its variables read from /usr/share/im-config/data where that is
// installed): ibus-daemon with ibus-hangul, fcitx5 with its Hangul engine (with its IBus side
// and without), and fcitx 4's protocol under its portal name, each a daemon of the test's own that leaves its address where the program's backend
// looks for it (the configuration folder the suite points XDG_CONFIG_HOME at, or the session bus). "abc", the Hangul switch, "gk", Space, "rk" give
// "abc하 가", as a GTK entry has it, with each key once; the syllable being composed shows at the
// caret meanwhile. The program hears an input method that starts or restarts after it, and a key
// the input method makes up goes on as that key. A click while a syllable is composed leaves it in
// its field, wherever the click goes; keys typed right after a click go to the input method when
// the control the click gives them to takes text. What the input method types in another program
// stays there. Suites skip where the input method is not installed.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "DesktopFixture.h"
#include "InputMethodDaemons.h"
#include "controls/Edit.h"
#include "tests/xserver/XNeighbour.h"
#include "user/ImeComposition.h"
#include "user/User.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

namespace fs = std::filesystem;
using namespace input_methods;

constexpr const char* kFcitx5 = "/usr/bin/fcitx5";
constexpr const char* kFcitx5Hangul = "/usr/lib/x86_64-linux-gnu/fcitx5/hangul.so";
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kTakeBackEngine = TAVREN_SOURCE_DIR "/tests/sdl/take-back-engine.py";
constexpr const char* kOtherIBusClient = TAVREN_SOURCE_DIR "/tests/sdl/other-ibus-client.py";
constexpr const char* kFcitxPortal = TAVREN_SOURCE_DIR "/tests/sdl/fcitx-portal.py";

class InputMethodTest : public DesktopTest {
 protected:
  // A configuration folder of the suite's own, XDG_CONFIG_HOME and HOME for the program and the
  // input method.
  static std::string MakeFolder() {
    char folder[] = "/tmp/tavren-im-XXXXXX";
    if (!mkdtemp(folder)) return "";
    return folder;
  }
  // The suite's variables back as they were, its folder gone; after the input method has ended.
  static void ForgetSuite() {
    gEnvironment.reset();
    std::error_code error;
    if (!gFolder.empty()) fs::remove_all(gFolder, error);
    gFolder.clear();
  }

  // A form with an edit that has the keys.
  TEdit* ShowEdit() {
    TForm* form = ShowForm("Names", Bounds(80, 80, 360, 160), bsSingle);
    auto* edit = Place<TEdit>(form, Bounds(16, 16, 240, 24));
    if (!ShowAndWait(form)) return nullptr;
    const POINT onEdit = edit->ClientToScreen(Point(20, 10));
    if (!Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); })) return nullptr;
    return edit;
  }
  // Types and waits until the edit reads `text` with nothing being composed.
  bool TypeUntil(TEdit* edit, const std::function<void(XDriver&)>& keys, const std::string& text) {
    const HWND field = edit->GetHandle();
    const bool done = Drive(keys, [&] { return edit->GetText() == text && ImeCompositionText(field).empty(); });
    if (!done)
      ADD_FAILURE() << "the edit reads \"" << edit->GetText() << "\", composing \"" << ImeCompositionText(field)
                    << "\", not \"" << text << "\"";
    return done;
  }

  // A girl and the flags of Japan and Korea between plain letters, typed on borrowed keys at
  // xdotool's pace with --delay 300.
  void TypeOnBorrowedKeys() {
    TEdit* edit = ShowEdit();
    ASSERT_NE(edit, nullptr);
    const std::string typed = "a\U0001F467\U0001F1EF\U0001F1F5\U0001F1F0\U0001F1F7x";
    EXPECT_TRUE(TypeUntil(edit, [&](XDriver& x) { x.TypeRemapping(typed, 150); }, typed));
  }

  // Switches the input method into Hangul for `edit`, which has the keys, whatever mode the test
  // before left it in (its last switch, made as its form went, may not have reached it): "gk"
  // typed reads 하 in Hangul and gk otherwise. Leaves the edit empty.
  bool SwitchedToHangul(TEdit* edit, void (*switchHangul)(XDriver&)) {
    for (int tries = 0; tries < 2; ++tries) {
      Drive([&](XDriver& x) { switchHangul(x); });
      edit->SetText("");
      Drive(
          [](XDriver& x) {
            x.Type("gk");
            x.Key("Return");
          },
          [&] { return edit->GetText() == "하" || edit->GetText() == "gk"; });
      const bool hangul = edit->GetText() == "하";
      edit->SetText("");
      if (hangul) return true;
    }
    return false;
  }

  // The tests both input methods go through, with the suite's Hangul switch.
  void ClickDuringAComposition(void (*switchHangul)(XDriver&));
  void HangulRightAfterAClick(void (*switchHangul)(XDriver&));

  static std::string gFolder;
  static std::unique_ptr<SuiteEnvironment> gEnvironment;
};
std::string InputMethodTest::gFolder;
std::unique_ptr<SuiteEnvironment> InputMethodTest::gEnvironment;

void HoldAndPress(XDriver& x, const char* modifier, const char* key) {
  x.Hold(modifier, true);
  x.Key(key);
  x.Hold(modifier, false);
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// Under IBus as im-config sets it up.
class UnderIBus : public InputMethodTest {
 protected:
  static void StartSuite(XWindowManager windowManager) {
    if (!IBus::Installed()) return;
    gFolder = MakeFolder();
    gEnvironment = std::make_unique<SuiteEnvironment>();
    gEnvironment->Set(ImConfigVariables("/usr/share/im-config/data/21_ibus.rc",
                                        {{"XMODIFIERS", "@im=ibus"}, {"GTK_IM_MODULE", "ibus"}, {"QT_IM_MODULE", "ibus"}}));
    gEnvironment->Set({{"XDG_CONFIG_HOME", gFolder}, {"IBUS_ADDRESS", std::nullopt}});
    StartDesktop(windowManager);
    gIBus = std::make_unique<IBus>(Display(), gFolder);
    if (!gIBus->Start("hangul")) gIBus.reset();
  }
  static void SetUpTestSuite() { StartSuite(XWindowManager::Openbox); }
  static void TearDownTestSuite() {
    StopDesktop();
    gIBus.reset();
    ForgetSuite();
  }
  void SetUp() override {
    if (!gIBus) GTEST_SKIP() << "no IBus daemon with ibus-hangul came up";
    DesktopTest::SetUp();
  }
  static void SwitchHangul(XDriver& x) { HoldAndPress(x, "Shift_L", "space"); }

  static std::unique_ptr<IBus> gIBus;
};
std::unique_ptr<IBus> UnderIBus::gIBus;

TEST_F(UnderIBus, KoreanGoesInAsAGtkEntryHasItWithTheSyllableShownAtTheCaret) {
  ASSERT_TRUE(gIBus->Choose("hangul"));
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  const HWND field = edit->GetHandle();
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Type("abc");
        x.Key("Home");
        SwitchHangul(x);
        x.Key("End");
        x.Type("gk");
        x.Key("space");
        x.Type("rk");
      },
      [&] { return ImeCompositionText(field) == "가"; }))
      << "the text is \"" << edit->GetText() << "\", composing \"" << ImeCompositionText(field) << "\"";
  EXPECT_EQ(edit->GetText(), "abc하 ");
  // The syllable being composed stands over the caret, after what is typed.
  HWND shown = FindWindow("IME", nullptr);
  HWND caretWindow = nullptr;
  RECT caret{}, place{};
  ASSERT_NE(shown, nullptr) << "no composition window";
  EXPECT_TRUE(IsWindowVisible(shown));
  ASSERT_TRUE(GetCaretScreenRect(&caretWindow, &caret));
  GetWindowRect(shown, &place);
  EXPECT_EQ(place.Left, caret.Left);
  EXPECT_EQ(place.Top, caret.Top);
  Shot("composing");
  // Enter commits the syllable and goes on as itself; Ctrl+A selects all, in Hangul mode too.
  EXPECT_TRUE(TypeUntil(edit, [](XDriver& x) { x.Key("Return"); }, "abc하 가"));
  EXPECT_FALSE(IsWindowVisible(shown));
  const DWORD length = static_cast<DWORD>(SendMessage(field, WM_GETTEXTLENGTH, 0, 0));
  EXPECT_TRUE(Drive([](XDriver& x) { HoldAndPress(x, "Control_L", "a"); },
                    [&] { return Selection(field) == std::make_pair(DWORD{0}, length); }))
      << "Ctrl+A did not select all: \"" << edit->GetText() << "\"";
  EXPECT_EQ(edit->GetText(), "abc하 가");
  // Backspace in Hangul mode deletes what it always does.
  EXPECT_TRUE(TypeUntil(edit, [](XDriver& x) { x.Key("BackSpace"); }, ""));
  Drive([](XDriver& x) { SwitchHangul(x); });
}

// A daemon that starts after the program (an autostart race at login) and one restarted while it
// runs (`ibus restart`, which the engine settings run) are heard at the next key, the window
// keeping the keys all along.
TEST_F(UnderIBus, ADaemonStartedOrRestartedAfterTheProgramIsHeard) {
  gIBus->Stop();
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(TypeUntil(edit, [](XDriver& x) { x.Type("a"); }, "a"));
  ASSERT_TRUE(gIBus->Start("hangul"));
  EXPECT_TRUE(TypeUntil(
      edit,
      [](XDriver& x) {
        SwitchHangul(x);
        x.Type("gk");
        x.Key("Return");
      },
      "a하"));
  ASSERT_TRUE(gIBus->Start("hangul"));
  EXPECT_TRUE(TypeUntil(
      edit,
      [](XDriver& x) {
        SwitchHangul(x);
        x.Type("rk");
        x.Key("Return");
      },
      "a하가"));
  Drive([](XDriver& x) { SwitchHangul(x); });
}

// Whether a Python with IBus's bindings runs the tests' own engine and clients.
bool PythonWithIBus() {
  const std::string bindings = std::string(kPython) + " -c 'import gi; gi.require_version(\"IBus\", \"1.0\")' 2>/dev/null";
  return access(kPython, X_OK) == 0 && std::system(bindings.c_str()) == 0;
}

// A Vietnamese engine that takes back a letter by a BackSpace it makes up: "taa" is "tâ", as in a
// GTK entry.
TEST_F(UnderIBus, ABackSpaceTheInputMethodMakesUpGoesOnAsThatKey) {
  if (!PythonWithIBus()) GTEST_SKIP() << "no Python with IBus's bindings for the test's engine";
  ASSERT_TRUE(gIBus->StartEngine(kPython, kTakeBackEngine, "take-back"));
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(TypeUntil(edit, [](XDriver& x) { x.Type("taa"); }, "tâ"));
  ASSERT_TRUE(gIBus->Choose("hangul"));
}

// Characters the keyboard lacks, typed as typing tools type them (a spare key code borrows each
// character's keysym for its press and release and gives it back after): the input method is
// handed each key as it stood when pressed, and the edit reads what was typed.
TEST_F(UnderIBus, CharactersTypedOnBorrowedKeysGoInAsTyped) {
  ASSERT_TRUE(gIBus->Choose("hangul"));
  TypeOnBorrowedKeys();
}

// What the input method commits to another program, and the keys it makes up there (a GTK entry
// beside the program, typed in while the program's field keeps its text), stay in that program.
TEST_F(UnderIBus, WhatAnotherProgramTypesStaysThere) {
  if (!PythonWithIBus()) GTEST_SKIP() << "no Python with IBus's bindings for the test's engine";
  ASSERT_TRUE(gIBus->StartEngine(kPython, kTakeBackEngine, "take-back"));
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(TypeUntil(edit, [](XDriver& x) { x.Type("x"); }, "x"));
  const std::string other = "IBUS_ADDRESS='" + LeftAddress(gFolder) + "' " + kPython + " " + kOtherIBusClient + " taa";
  std::string typed;
  if (FILE* answer = popen(other.c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, answer)) typed += line;
    pclose(answer);
  }
  EXPECT_EQ(typed, "â\n") << "the other program was not typed in through the engine";
  EXPECT_TRUE(TypeUntil(edit, [](XDriver& x) { x.Type("b"); }, "xb"));
  ASSERT_TRUE(gIBus->Choose("hangul"));
}

class UnderIBusAndMetacity : public UnderIBus {
 protected:
  static void SetUpTestSuite() { StartSuite(XWindowManager::Metacity); }
};

// Metacity grabs the X server as it answers each change of the map, for seconds on a loaded machine.
TEST_F(UnderIBusAndMetacity, CharactersTypedOnBorrowedKeysGoInAsTyped) {
  ASSERT_TRUE(gIBus->Choose("hangul"));
  TypeOnBorrowedKeys();
}

// The unique name of the owner of `name` on the session bus, "" while it has none.
std::string SessionBusOwner(const char* name) {
  const std::string ask = std::string("dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus "
                                      "/org/freedesktop/DBus org.freedesktop.DBus.GetNameOwner string:") +
                          name + " 2>/dev/null";
  std::string owner;
  if (FILE* answer = popen(ask.c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, answer)) owner += line;
    pclose(answer);
  }
  const size_t start = owner.find_first_not_of(" \t\n");
  return start == std::string::npos ? "" : owner.substr(start, owner.find_last_not_of(" \t\n") + 1 - start);
}

// Under fcitx5 as im-config sets it up (XMODIFIERS=@im=fcitx, SDL_IM_MODULE=fcitx), on a session
// bus of its own, running before the program starts, as at a login (SDL reaches an input method
// only as it starts). With its IBus side on, the program finds it at IBUS_ADDRESS, the session bus:
// fcitx5 started before the suite's X server has no display of its own, and leaves its address for
// none. With its IBus side off (UnderFcitx5OwnProtocol), fcitx5 leaves no address, and the program
// reaches it in its own protocol on the session bus.
class UnderFcitx5 : public InputMethodTest {
 protected:
  static void StartSuite(bool ibusSide, XWindowManager windowManager = XWindowManager::Openbox) {
    gIBusSide = ibusSide;
    if (access(kFcitx5, X_OK) != 0 || access(kFcitx5Hangul, R_OK) != 0) return;
    gFolder = MakeFolder();
    const std::string config = gFolder + "/config";
    fs::create_directories(config + "/fcitx5");
    fs::create_directories(gFolder + "/run");
    fs::permissions(gFolder + "/run", fs::perms::owner_all);
    std::ofstream(config + "/fcitx5/profile")
        << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=hangul\n\n[Groups/0/Items/0]\nName=keyboard-us\n"
           "Layout=\n\n[Groups/0/Items/1]\nName=hangul\nLayout=\n\n[GroupOrder]\n0=Default\n";
    gEnvironment = std::make_unique<SuiteEnvironment>();
    gEnvironment->Set(ImConfigVariables("/usr/share/im-config/data/23_fcitx5.rc",
                                        {{"XMODIFIERS", "@im=fcitx"}, {"GTK_IM_MODULE", "fcitx"},
                                         {"QT_IM_MODULE", "fcitx"}, {"SDL_IM_MODULE", "fcitx"}}));
    const std::string bus = "unix:path=" + gFolder + "/run/bus";
    gEnvironment->Set({{"XDG_CONFIG_HOME", config}, {"DBUS_SESSION_BUS_ADDRESS", bus},
                       {"XDG_RUNTIME_DIR", gFolder + "/run"}});
    gEnvironment->Set({{"IBUS_ADDRESS", ibusSide ? std::optional<std::string>(bus) : std::nullopt}});
    gBus = std::make_unique<Child>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + bus}, Environment{},
        gFolder + "/bus.log");
    // fcitx5 started before the bus listens would end at once.
    if (WaitUntil([] { return !SessionBusOwner("org.freedesktop.DBus").empty(); }) && StartFcitx5())
      StartDesktop(windowManager);
  }
  static void SetUpTestSuite() { StartSuite(true); }
  // Started, or started anew: up once it owns its name on the bus anew, and, with its IBus side
  // on, has left a new address.
  static bool StartFcitx5() {
    const std::string before = LeftAddress(gFolder + "/config");
    gFcitx5.reset();
    WaitUntil([] { return SessionBusOwner("org.fcitx.Fcitx5").empty(); });
    gFcitx5 = std::make_unique<Child>(
        std::vector<std::string>{kFcitx5, gIBusSide ? "--disable=kimpanel,notificationitem"
                                                    : "--disable=kimpanel,notificationitem,ibusfrontend"},
        Environment{{"HOME", gFolder}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
        gFolder + "/fcitx5.log");
    const bool up = WaitUntil([&] {
      if (!gIBusSide) return !SessionBusOwner("org.fcitx.Fcitx5").empty();
      const std::string now = LeftAddress(gFolder + "/config");
      return !now.empty() && now != before;
    });
    if (!up) gFcitx5.reset();
    return up;
  }
  static void TearDownTestSuite() {
    StopDesktop();
    gFcitx5.reset();
    gBus.reset();
    ForgetSuite();
  }
  void SetUp() override {
    if (!gFcitx5) GTEST_SKIP() << "no fcitx5 with its Hangul engine came up";
    DesktopTest::SetUp();
  }
  static void SwitchHangul(XDriver& x) { HoldAndPress(x, "Control_L", "space"); }

  void KoreanWithEachKeyOnce();
  void RestartedInputMethod();
  void LateAnswer();

  static bool gIBusSide;
  static std::unique_ptr<Child> gBus, gFcitx5;
};
bool UnderFcitx5::gIBusSide = true;
std::unique_ptr<Child> UnderFcitx5::gBus, UnderFcitx5::gFcitx5;

class UnderFcitx5OwnProtocol : public UnderFcitx5 {
 protected:
  static void SetUpTestSuite() { StartSuite(false); }
};

// Each key goes to fcitx5 once, in order, the syllable being composed shown at the caret: composed
// as in a GTK entry, not every key twice, and a syllable that a digit ends comes before the digit.
void UnderFcitx5::KoreanWithEachKeyOnce() {
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  const HWND field = edit->GetHandle();
  EXPECT_TRUE(Drive(
      [](XDriver& x) {
        x.Type("abc");
        SwitchHangul(x);
        x.Type("gk");
        x.Key("space");
        x.Type("rk");
      },
      [&] { return ImeCompositionText(field) == "가"; }))
      << "the text is \"" << edit->GetText() << "\", composing \"" << ImeCompositionText(field) << "\"";
  EXPECT_EQ(edit->GetText(), "abc하 ");
  EXPECT_TRUE(TypeUntil(
      edit,
      [](XDriver& x) {
        x.Type("1,");
        SwitchHangul(x);
      },
      "abc하 가1,"));
}

// fcitx5 restarted while the program runs takes the keys again: its name on the session bus,
// which outlives it, changes hands.
void UnderFcitx5::RestartedInputMethod() {
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(StartFcitx5());
  EXPECT_TRUE(TypeUntil(
      edit,
      [](XDriver& x) {
        SwitchHangul(x);
        x.Type("gk");
        SwitchHangul(x);
      },
      "하"));
}

// An answer that comes late (a loaded machine kept fcitx5 over a second) still comes before the
// key goes on: the Space that ends a syllable comes after it.
void UnderFcitx5::LateAnswer() {
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  const HWND field = edit->GetHandle();
  ASSERT_TRUE(Drive(
      [](XDriver& x) {
        SwitchHangul(x);
        x.Type("gk");
      },
      [&] { return ImeCompositionText(field) == "하"; }));
  EXPECT_TRUE(TypeUntil(
      edit,
      [](XDriver& x) {
        // The stall is what is tried: longer than a second, well within the wait.
        gFcitx5->Hold(true);
        x.Key("space");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        gFcitx5->Hold(false);
        x.Type("a");
        SwitchHangul(x);
      },
      "하 ㅁ"));
}

// Under fcitx 4 as im-config sets it up: it answers in fcitx's own protocol under its portal name
// alone (an input method of the test's own stands in for it, fcitx 4 and fcitx5 not being
// installable side by side). The syllable it composes shows at the caret and comes before the
// Space that ended it.
class UnderFcitxPortal : public InputMethodTest {
 protected:
  static void SetUpTestSuite() {
    gFolder = MakeFolder();
    fs::create_directories(gFolder + "/run");
    fs::permissions(gFolder + "/run", fs::perms::owner_all);
    gEnvironment = std::make_unique<SuiteEnvironment>();
    gEnvironment->Set(ImConfigVariables("/usr/share/im-config/data/22_fcitx.rc",
                                        {{"XMODIFIERS", "@im=fcitx"}, {"GTK_IM_MODULE", "fcitx"},
                                         {"QT_IM_MODULE", "fcitx"}, {"SDL_IM_MODULE", "fcitx"}}));
    const std::string bus = "unix:path=" + gFolder + "/run/bus";
    gEnvironment->Set({{"XDG_CONFIG_HOME", gFolder}, {"DBUS_SESSION_BUS_ADDRESS", bus},
                       {"XDG_RUNTIME_DIR", gFolder + "/run"}, {"IBUS_ADDRESS", std::nullopt}});
    gBus = std::make_unique<Child>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + bus}, Environment{},
        gFolder + "/bus.log");
    if (!WaitUntil([] { return !SessionBusOwner("org.freedesktop.DBus").empty(); })) return;
    gPortal = std::make_unique<Child>(std::vector<std::string>{kPython, kFcitxPortal}, Environment{},
                                      gFolder + "/portal.log");
    if (!WaitUntil([] { return !SessionBusOwner("org.freedesktop.portal.Fcitx").empty(); })) gPortal.reset();
    else StartDesktop(XWindowManager::Openbox);
  }
  static void TearDownTestSuite() {
    StopDesktop();
    gPortal.reset();
    gBus.reset();
    ForgetSuite();
  }
  void SetUp() override {
    if (!gPortal) GTEST_SKIP() << "no input method under fcitx's portal name came up";
    DesktopTest::SetUp();
  }

  static std::unique_ptr<Child> gBus, gPortal;
};
std::unique_ptr<Child> UnderFcitxPortal::gBus, UnderFcitxPortal::gPortal;

TEST_F(UnderFcitxPortal, KoreanGoesInWithTheSyllableShownAtTheCaret) {
  TEdit* edit = ShowEdit();
  ASSERT_NE(edit, nullptr);
  const HWND field = edit->GetHandle();
  EXPECT_TRUE(Drive([](XDriver& x) { x.Type("abrk"); }, [&] { return ImeCompositionText(field) == "가"; }))
      << "the text is \"" << edit->GetText() << "\", composing \"" << ImeCompositionText(field) << "\"";
  EXPECT_EQ(edit->GetText(), "ab");
  EXPECT_TRUE(TypeUntil(edit, [](XDriver& x) { x.Type(" c"); }, "ab가 c"));
}

TEST_F(UnderFcitx5, KoreanGoesInWithEachKeyOnce) { KoreanWithEachKeyOnce(); }
TEST_F(UnderFcitx5OwnProtocol, KoreanGoesInWithEachKeyOnce) { KoreanWithEachKeyOnce(); }
TEST_F(UnderFcitx5, ARestartedInputMethodIsHeard) { RestartedInputMethod(); }
TEST_F(UnderFcitx5OwnProtocol, ARestartedInputMethodIsHeard) { RestartedInputMethod(); }
TEST_F(UnderFcitx5, ALateAnswerComesBeforeTheKeyGoesOn) { LateAnswer(); }
TEST_F(UnderFcitx5OwnProtocol, ALateAnswerComesBeforeTheKeyGoesOn) { LateAnswer(); }

TEST_F(UnderFcitx5, CharactersTypedOnBorrowedKeysGoInAsTyped) { TypeOnBorrowedKeys(); }
TEST_F(UnderFcitx5OwnProtocol, CharactersTypedOnBorrowedKeysGoInAsTyped) { TypeOnBorrowedKeys(); }

class UnderFcitx5AndMetacity : public UnderFcitx5 {
 protected:
  static void SetUpTestSuite() { StartSuite(true, XWindowManager::Metacity); }
};

TEST_F(UnderFcitx5AndMetacity, CharactersTypedOnBorrowedKeysGoInAsTyped) { TypeOnBorrowedKeys(); }

// A syllable being composed at the end of "abcdef" when the person clicks elsewhere: it is
// committed to its field as it shows, at the caret it was composed at, before the click does
// anything, as a GTK entry keeps it: a click in the same field moves the caret after it, one on
// another field or a list leaves it behind, a command a press runs (the ribbon's) reads it, and
// another program's window takes nothing of it. The underline goes with the focus, and the next
// syllable composes afresh where the keys are.
void InputMethodTest::ClickDuringAComposition(void (*switchHangul)(XDriver&)) {
  enum class Where { SameField, OtherField, List, Command, OtherProgram };
  struct Case {
    const char* name;
    Where where;
  };
  const Case kCases[] = {{"a click in the same field", Where::SameField},
                         {"a click in another field", Where::OtherField},
                         {"a click on a list", Where::List},
                         {"a command run by a press", Where::Command},
                         {"a click on another program", Where::OtherProgram}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TForm* form = ShowForm("Names", Bounds(80, 80, 420, 220), bsSingle);
    auto* edit = Place<TEdit>(form, Bounds(16, 16, 240, 24));
    auto* other = Place<TEdit>(form, Bounds(16, 56, 240, 24));
    auto* list = Place<TListBox>(form, Bounds(270, 16, 120, 80));
    list->GetItems()->Add("asf");
    list->GetItems()->Add("wma");
    auto* command = Place<TPanel>(form, Bounds(16, 100, 120, 40));
    String readByCommand = "(not run)";
    struct TReader : TObject {
      TEdit* edit;
      String* read;
      void MouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) { *read = edit->GetText(); }
    } reader;
    reader.edit = edit;
    reader.read = &readByCommand;
    command->SetOnMouseDown(MakeEvent<&TReader::MouseDown>(&reader));
    edit->SetText("abcdef");
    ASSERT_NE(ShowAndWait(form), 0u);
    std::unique_ptr<XNeighbour> neighbour;
    if (c.where == Where::OtherProgram) {
      neighbour = std::make_unique<XNeighbour>(Display(), "Neighbour", Bounds(560, 80, 200, 120));
      ASSERT_NE(neighbour->Id(), 0u);
    }
    const HWND field = edit->GetHandle();
    const POINT end = edit->ClientToScreen(Point(230, 10));
    ASSERT_TRUE(Drive([&](XDriver& x) { x.Click(end); }, [&] { return edit->Focused(); }));
    ASSERT_TRUE(Drive(
        [&](XDriver& x) {
          x.Key("End");
          switchHangul(x);
          x.Type("gks");
        },
        [&] { return ImeCompositionText(field) == "한"; }))
        << "composing \"" << ImeCompositionText(field) << "\"";
    const int betweenCAndD = GET_X_LPARAM(SendMessage(field, EM_POSFROMCHAR, 3, 0));
    POINT target{};
    switch (c.where) {
      case Where::SameField: target = edit->ClientToScreen(Point(betweenCAndD, 10)); break;
      case Where::OtherField: target = other->ClientToScreen(Point(20, 10)); break;
      case Where::List: target = list->ClientToScreen(Point(20, 30)); break;
      case Where::Command: target = command->ClientToScreen(Point(20, 20)); break;
      case Where::OtherProgram: target = {600, 140}; break;
    }
    EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(target); }, [&] { return edit->GetText() == "abcdef한"; }))
        << "the field reads \"" << edit->GetText() << "\", the other \"" << other->GetText() << "\"";
    EXPECT_EQ(ImeCompositionText(field), "");
    const HWND shown = FindWindow("IME", nullptr);
    EXPECT_FALSE(shown && IsWindowVisible(shown)) << "the underlined syllable stayed";
    if (c.where == Where::SameField) {
      EXPECT_EQ(Selection(field), std::make_pair(DWORD{3}, DWORD{3}));
    }
    if (c.where == Where::Command) {
      EXPECT_EQ(readByCommand, "abcdef한");
    }
    if (c.where == Where::OtherField) {
      // The input method forgot the syllable: the next one starts afresh in the field clicked.
      EXPECT_TRUE(Drive(
          [](XDriver& x) {
            x.Type("rk");
            x.Key("Return");
          },
          [&] { return other->GetText() == "가"; }))
          << "the other field reads \"" << other->GetText() << "\"";
      EXPECT_EQ(edit->GetText(), "abcdef한");
    }
    Shot(std::string("after ") + c.name);
    neighbour.reset();
    ASSERT_TRUE(Drive([&](XDriver& x) { x.Click(end); }, [&] { return edit->Focused(); }));
    Drive([&](XDriver& x) { switchHangul(x); });
    form->Hide();
  }
}

// Hangul typed right after a click that takes the keys from a button to a field, while the window
// manager (openbox, busy with the keyboard map a typing tool changed) hands the click on late: the
// keys wait for the click, and go to the input method because the field takes text, not past it
// because the button did not. A few rounds, as openbox is not always that slow.
void InputMethodTest::HangulRightAfterAClick(void (*switchHangul)(XDriver&)) {
  TForm* form = ShowForm("Names", Bounds(80, 80, 360, 160), bsSingle);
  auto* edit = Place<TEdit>(form, Bounds(16, 16, 240, 24));
  auto* button = Place<TButton>(form, Bounds(16, 60, 90, 28));
  ASSERT_NE(ShowAndWait(form), 0u);
  const POINT onEdit = edit->ClientToScreen(Point(200, 10));
  const POINT onButton = button->ClientToScreen(Point(20, 10));
  ASSERT_TRUE(Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
  ASSERT_TRUE(SwitchedToHangul(edit, switchHangul)) << "the input method did not go into Hangul";
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    edit->SetText("");
    ASSERT_TRUE(Drive([&](XDriver& x) { x.Click(onButton); }, [&] { return button->Focused(); }));
    EXPECT_TRUE(Drive(
        [&](XDriver& x) {
          x.TypeRemapping("\u00e9\u00e8");
          x.MoveTo(onEdit);
          x.Button(1, true);
          std::this_thread::sleep_for(std::chrono::milliseconds(12));
          x.Button(1, false, false);
          x.Type("gk");
          x.Key("Return");
        },
        [&] { return edit->GetText() == "하"; }))
        << "the field reads \"" << edit->GetText() << "\"";
  }
  ASSERT_TRUE(Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
  Drive([&](XDriver& x) { switchHangul(x); });
}

TEST_F(UnderIBus, AClickDuringACompositionLeavesTheSyllableInItsField) {
  ClickDuringAComposition(SwitchHangul);
}

TEST_F(UnderFcitx5, AClickDuringACompositionLeavesTheSyllableInItsField) {
  ClickDuringAComposition(SwitchHangul);
}

TEST_F(UnderFcitx5OwnProtocol, AClickDuringACompositionLeavesTheSyllableInItsField) {
  ClickDuringAComposition(SwitchHangul);
}

TEST_F(UnderIBus, HangulTypedRightAfterAClickGoesToTheInputMethodOfTheFieldClicked) {
  HangulRightAfterAClick(SwitchHangul);
}

TEST_F(UnderFcitx5, HangulTypedRightAfterAClickGoesToTheInputMethodOfTheFieldClicked) {
  HangulRightAfterAClick(SwitchHangul);
}

TEST_F(UnderFcitx5OwnProtocol, HangulTypedRightAfterAClickGoesToTheInputMethodOfTheFieldClicked) {
  HangulRightAfterAClick(SwitchHangul);
}

}  // namespace
