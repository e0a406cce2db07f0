#pragma once
// The converter in this process on the test's X server, started as the program starts it (with a
// configuration folder of the test's own) and driven through real X input by a script on another
// thread while this thread runs the program's loop. The checks look at it as a person would:
// which window is in front, which window the window manager was told each one stands over, and
// whether the screen shows what each of the program's windows painted.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "ProgramThread.h"
#include "tests/rtl/ScratchDir.h"

class ProgramDesktopTest : public DesktopTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program's loop until `done` holds; false after timeoutMs. The quit that closing the main
  // window posts is taken here, never by the application (see Quit()).
  bool RunProgram(const std::function<bool()>& done, int timeoutMs = 30000);
  // Runs `script` on a thread of its own (with its own X connection) while the program's loop
  // runs, until the script has ended and `done` holds; false after timeoutMs. The loops the
  // program runs meanwhile are this thread's own, and one that never ends (a modal window a fault
  // left up that nothing closes) would hang the test: when the loop here has not come back a
  // minute after timeoutMs (or after what DriveOn gave the script), or three minutes after the
  // script ended, the test process ends with status 1, printing why and HangReport().
  bool DriveProgram(const std::function<void(XDriver&)>& script, const std::function<bool()>& done = nullptr,
                    int timeoutMs = 120000);
  // For a script of DriveProgram that runs as long as its steps take (the monkey's run by a step
  // limit): it goes on, and its deadlines lie at least `within` from now.
  void DriveOn(std::chrono::milliseconds within);
  // What a test that hangs says besides (the monkey: its seed and steps); any thread may ask.
  virtual std::string HangReport() { return ""; }
  // Starts the program and waits for its main window (SetUp does; again after EndProgram).
  void StartProgram();
  // The main window closed: the program's loop would end now.
  bool Quit() const { return FQuit; }
  // Ends the program as its loop's end does: the services first, which write configure.ini.
  void EndProgram();

  ScratchDir& Folder() { return FFolder; }
  std::string ConfigFile() const { return FFolder.File("config/tavren/configure.ini"); }
  ProgramThread& Program() { return *FProgram; }
  const std::string& MainTitle() const { return FMainTitle; }

  // For scripts. The window in front (the top of the window manager's stacking) is titled
  // `title` and stands over the window titled `owner` (none when empty), as a modal window when
  // `modal` (not looked at when none is given); waits a while for the window manager to settle.
  void ExpectInFront(XDriver& x, const std::string& title, const std::string& owner, std::optional<bool> modal);
  // The screen shows in each visible window of the program what the window painted, every
  // pixel; waits a while for the program to answer exposures (a caret that blinks between two
  // looks is seen alike at the next). Saves a picture named after the step.
  void ExpectScreenShowsWhatWasPainted(XDriver& x, const std::string& step);
  // The same as a condition: false when the screen still differs after a while, with the number
  // of pixels that differ in `stale` (-1: the screen could not be read) and what differs in `why`.
  // A window of the program's that the screen shows at another place or under another title than
  // the program believes, or whose painting cannot be read, differs too.
  bool ScreenShowsWhatWasPainted(XDriver& x, int* stale = nullptr, std::string* why = nullptr);
  // On the program's thread: how many information boxes of the program are up.
  static int InformationBoxes();
  // On the program's thread: the pixels of the program's windows that change when each window
  // paints itself afresh, that is what a window shows but no longer paints (a change it did not
  // repaint). Pixels inside `moving` (screen rectangles whose pictures change on their own, as
  // video does) are left out. `where` names the first window that changed and where.
  static int UnrepaintedPixels(const std::vector<RECT>& moving, std::string* where);
  // The X window with this title (waits for it up to timeoutMs); 0 when none comes.
  static XWindow WaitForTitle(XDriver& x, const std::string& title, int timeoutMs = 20000);
  // A click on the main window beside the window in front, which must stay in front (as a modal
  // window when `modal`).
  void ClickMainBeside(XDriver& x, const std::string& front, const std::string& owner,
                       std::optional<bool> modal = true);

  // The flows the tests of both desktops share (ProgramFlowTest.cpp).
  void UserConvertsTwoClips();
  void CloseDuringAConversionAsksFirst();
  void MinimizeAndRestore(bool windowManager);
  // On the program's thread: a conversion runs and waits for its window's Resume.
  static bool ConversionPaused();

 private:
  // On the program's thread: the pixels of the program's windows that the screen shows
  // differently from what the windows painted, where no other window covers them; `unmatched`
  // says which window could not be compared (its place, its title, its painting), `spread` where
  // on the screen the pixels that differ lie (empty for none).
  int StalePixels(std::string* unmatched, RECT* spread);

  ScratchDir FFolder;
  std::string FSavedConfig;
  bool FHadConfig = false;
  std::string FSavedTemp;
  bool FHadTemp = false;
  bool FStarted = false;
  bool FQuit = false;
  // The program's loop here has run since this was last cleared (no inner loop holds it).
  std::atomic<bool> FOuterLoop{false};
  // Moves the deadlines of the DriveProgram that runs (DriveOn); null when none runs.
  std::function<void(std::chrono::milliseconds)> FDriveOn;
  std::unique_ptr<ProgramThread> FProgram;
  std::string FMainTitle;
};

class ProgramUnderOpenbox : public ProgramDesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(true); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// Under IceWM, whose keys and window menu take the keyboard for a while.
class ProgramUnderIceWM : public ProgramDesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::IceWM); }
  static void TearDownTestSuite() { StopDesktop(); }
};

class ProgramWithoutWindowManager : public ProgramDesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(false); }
  static void TearDownTestSuite() { StopDesktop(); }
};
