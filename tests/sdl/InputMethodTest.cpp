// Korean typed through the desktop's input method, ibus-hangul on an IBus daemon of the test's own
// (its address in IBUS_ADDRESS, where the program's backend looks first), as a person types it into
// an edit of the program: "abc", Home, the Hangul switch (Shift+Space), End, "gk", Space, "rk" give
// "abc하 가", as a GTK entry has it; the syllable being composed shows at the caret meanwhile; and
// Ctrl+A selects in Hangul mode as in the other. A click while a syllable is composed leaves it in
// its field, wherever the click goes; keys typed right after a click go to the input method when
// the control the click gives them to takes text. Skips where IBus or ibus-hangul is not installed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DesktopFixture.h"
#include "controls/Edit.h"
#include "tests/xserver/XNeighbour.h"
#include "user/User.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr const char* kDaemon = "/usr/bin/ibus-daemon";
constexpr const char* kHangulEngine = "/usr/libexec/ibus-engine-hangul";
constexpr const char* kMemoryConfig = "/usr/libexec/ibus-memconf";

// An IBus daemon of the test's own on `display`, its address file in a scratch configuration
// folder, with the Hangul engine chosen; Address() is "" when it did not come up.
class IBusDaemon {
 public:
  explicit IBusDaemon(const std::string& display) {
    char folder[] = "/tmp/tavren-ibus-XXXXXX";
    if (!mkdtemp(folder)) return;
    FFolder = folder;
    FDaemon = fork();
    if (FDaemon == 0) {
      setenv("XDG_CONFIG_HOME", folder, 1);
      setenv("DISPLAY", display.c_str(), 1);
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
      execl(kDaemon, kDaemon, "--config", kMemoryConfig, "--panel", "disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (FDaemon < 0) return;
    // The daemon writes its address once it listens.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FAddress.empty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(FFolder + "/ibus/bus", error)) {
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line))
          if (line.rfind("IBUS_ADDRESS=", 0) == 0) FAddress = line.substr(13);
      }
    }
    if (FAddress.empty()) return;
    // The engine is chosen once the daemon answers.
    const std::string choose = "IBUS_ADDRESS='" + FAddress + "' ibus engine hangul >/dev/null 2>&1";
    bool chosen = false;
    for (int tries = 0; tries < 50 && !chosen; ++tries) {
      chosen = std::system(choose.c_str()) == 0;
      if (!chosen) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!chosen) FAddress.clear();
  }
  ~IBusDaemon() {
    if (FDaemon > 0) {
      kill(FDaemon, SIGTERM);
      waitpid(FDaemon, nullptr, 0);
    }
    std::error_code error;
    if (!FFolder.empty()) std::filesystem::remove_all(FFolder, error);
  }
  const std::string& Address() const { return FAddress; }

 private:
  std::string FFolder;
  pid_t FDaemon = -1;
  std::string FAddress;
};

std::unique_ptr<IBusDaemon> gDaemon;

class InputMethod : public DesktopTest {
 protected:
  static void SetUpTestSuite() {
    if (access(kDaemon, X_OK) != 0 || access(kHangulEngine, X_OK) != 0 || access(kMemoryConfig, X_OK) != 0) return;
    // The daemon is the display's: the suite's X server comes first, and the program's backend,
    // which starts with it, finds the daemon by IBUS_ADDRESS as its window first gets the keys.
    StartDesktop(XWindowManager::Openbox);
    gDaemon = std::make_unique<IBusDaemon>(Display());
    if (!gDaemon->Address().empty()) setenv("IBUS_ADDRESS", gDaemon->Address().c_str(), 1);
  }
  static void TearDownTestSuite() {
    StopDesktop();
    unsetenv("IBUS_ADDRESS");
    gDaemon.reset();
  }
  void SetUp() override {
    if (!gDaemon || gDaemon->Address().empty()) GTEST_SKIP() << "no IBus daemon with ibus-hangul came up";
    DesktopTest::SetUp();
  }
};

std::pair<DWORD, DWORD> Selection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void SwitchHangul(XDriver& x) {
  x.Hold("Shift_L", true);
  x.Key("space");
  x.Hold("Shift_L", false);
}

TEST_F(InputMethod, KoreanGoesInAsAGtkEntryHasItWithTheSyllableShownAtTheCaret) {
  TForm* form = ShowForm("Names", Bounds(80, 80, 360, 160), bsSingle);
  auto* edit = Place<TEdit>(form, Bounds(16, 16, 240, 24));
  ASSERT_NE(ShowAndWait(form), 0u);
  const POINT onEdit = edit->ClientToScreen(Point(20, 10));
  ASSERT_TRUE(Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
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
  EXPECT_TRUE(Drive([](XDriver& x) { x.Key("Return"); }, [&] { return ImeCompositionText(field).empty(); }));
  EXPECT_EQ(edit->GetText(), "abc하 가");
  EXPECT_FALSE(IsWindowVisible(shown));
  const DWORD length = static_cast<DWORD>(SendMessage(field, WM_GETTEXTLENGTH, 0, 0));
  EXPECT_TRUE(Drive(
      [](XDriver& x) {
        x.Hold("Control_L", true);
        x.Key("a");
        x.Hold("Control_L", false);
      },
      [&] { return Selection(field) == std::make_pair(DWORD{0}, length); }))
      << "Ctrl+A did not select all: \"" << edit->GetText() << "\"";
  EXPECT_EQ(edit->GetText(), "abc하 가");
  // Backspace in Hangul mode deletes what it always does.
  EXPECT_TRUE(Drive([](XDriver& x) { x.Key("BackSpace"); }, [&] { return edit->GetText().empty(); }))
      << "\"" << edit->GetText() << "\"";
  Drive([](XDriver& x) { SwitchHangul(x); });
}

// A syllable being composed at the end of "abcdef" when the person clicks elsewhere: it is
// committed to its field as it shows, at the caret it was composed at, before the click does
// anything, as a GTK entry keeps it: a click in the same field moves the caret after it, one on
// another field or a list leaves it behind, a command a press runs (the ribbon's) reads it, and
// another program's window takes nothing of it. The underline goes with the focus, and the next
// syllable composes afresh where the keys are.
TEST_F(InputMethod, AClickDuringACompositionLeavesTheSyllableInItsField) {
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
          SwitchHangul(x);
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
    Drive([](XDriver& x) { SwitchHangul(x); });
    form->Hide();
  }
}

// Hangul typed right after a click that takes the keys from a button to a field, while the window
// manager (openbox, busy with the keyboard map a typing tool changed) hands the click on late: the
// keys wait for the click, and go to the input method because the field takes text, not past it
// because the button did not. A few rounds, as openbox is not always that slow.
TEST_F(InputMethod, HangulTypedRightAfterAClickGoesToTheInputMethodOfTheFieldClicked) {
  TForm* form = ShowForm("Names", Bounds(80, 80, 360, 160), bsSingle);
  auto* edit = Place<TEdit>(form, Bounds(16, 16, 240, 24));
  auto* button = Place<TButton>(form, Bounds(16, 60, 90, 28));
  ASSERT_NE(ShowAndWait(form), 0u);
  const POINT onEdit = edit->ClientToScreen(Point(200, 10));
  const POINT onButton = button->ClientToScreen(Point(20, 10));
  ASSERT_TRUE(Drive([&](XDriver& x) { x.Click(onEdit); }, [&] { return edit->Focused(); }));
  Drive([](XDriver& x) { SwitchHangul(x); });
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
  Drive([](XDriver& x) { SwitchHangul(x); });
}

}  // namespace
