// Korean typed through the desktop's input method, ibus-hangul on an IBus daemon of the test's own
// (its address in IBUS_ADDRESS, where the program's backend looks first), as a person types it into
// an edit of the program: "abc", Home, the Hangul switch (Shift+Space), End, "gk", Space, "rk" give
// "abc하 가", as a GTK entry has it; the syllable being composed shows at the caret meanwhile; and
// Ctrl+A selects in Hangul mode as in the other. Skips where IBus or ibus-hangul is not installed.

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
#include "user/User.h"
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

}  // namespace
