#pragma once
// The steps of the random driver of the program (ProgramMonkeyTest.cpp): each made from the run's
// seed and its number alone, never from what the program shows, so that a seed gives the same
// steps again and a fault can be replayed. A step names its place as fractions of the window it
// goes to, found when it runs. (In the file dialogs, which act on the real file system, the driver
// replaces every step by Esc or the clips' names typed.)

#include <cstdint>
#include <string>

enum class MonkeyKind {
  Click,        // a left click at (X, Y)
  DoubleClick,  // two at (X, Y)
  RightClick,   // a right click at (X, Y)
  Drag,         // the left button pressed at (X, Y), moved to (ToX, ToY) and released
  Wheel,        // the wheel turned Count notches at (X, Y), down when Down
  Key,          // Key (an X key name) pressed with the modifiers held
  Type,         // Text typed
  Command,      // the main window's command button Command clicked (a way into each window)
  Move,         // the window manager asked to move the window to (X, Y) of the screen
  Close,        // the window manager asked to close the window
  Trimmed,      // a row's start and end typed in the clip editor (MonkeyTrimTimes) and applied, OK,
                // its destination renamed to Text, the list's space below its rows clicked about
                // 0.05 s after the last key where the list shows some (row: Count; for an even
                // Count the first row of a clip whose pictures come in groups, where the list
                // holds one: MonkeyTrimsGrouped); then, when ThenConvert, the main window's Convert
                // as Converted but with each question to replace an output answered Cancel (the
                // file kept), so that the edited row's new output alone is made
  Cropped,      // a row's clip editor opened on its crop page, the crop's edge Command ("Left",
                // "Top", "Right" or "Bottom") stepped with Key ("Prior", "Next", "Up" or "Down")
                // pressed Presses times, the letterbox list's line Line (kMonkeyLetterboxes)
                // picked by the mouse, and OK, then renamed as Trimmed (row: Count, or the first
                // after it with a picture)
  Effects,      // a row's clip editor opened on its effect page, the thumb of each of its track
                // bars (kMonkeyEffects) dragged to Bars[i] of its track, then perhaps BarKeys[i]
                // ("End" or "Home") pressed on it, and OK, then renamed as Trimmed (row: as Cropped)
  Converted,    // the main window's Convert, as a person converts the list: each question whether
                // to replace an output answered OK (Return), the run's other boxes closed with
                // Return and the Log window an engine's failure shows with Escape, a run paused
                // resumed, and the conversion's window closed once the run is over
  Settings,     // a person's settings (Settings): a profile picked in the main window, two rows of
                // the Settings dialog changed and OK, perhaps the output folder set, and perhaps
                // the program ended as a person ends it (to be started again)
  Minimize,     // the window manager iconifies the window in front, the task bar brings it back
                // (_NET_ACTIVE_WINDOW) and Escape is pressed into it
  Maximize,     // the window manager maximizes the window in front, or gives it its size back
};

// A line picked in a drop-down list: by the mouse (the list dropped by a click, the line at
// Place of those in sight clicked) or by keys (Alt+Down, Down pressed Presses times or Up -Presses
// times, Return).
struct MonkeyPick {
  bool ByKeys = false;
  double Place = 0;
  int Presses = 0;
};

// How the program ends after a settings sequence.
enum class MonkeyEnd { None, CloseButton, WindowManager, Logout };

struct MonkeySettingsChange {
  MonkeyPick Profile;  // in the main window's profile list (by keys: Tab until it has the focus)
  int Rows[2] = {0, 0};  // the Settings dialog's rows (kSettingsRowNames), each selected by a click
  MonkeyPick RowPicks[2];
  // The output folder: left, typed over its field (Ctrl+A), or picked in the folder browser.
  enum { Left, Typed, Browsed } Folder = Left;
  MonkeyEnd End = MonkeyEnd::None;
};

struct MonkeyStep {
  MonkeyKind Kind = MonkeyKind::Click;
  // To the popup on top (a drop-down, a menu) rather than the window in front, when one is up.
  bool Popup = false;
  double X = 0, Y = 0, ToX = 0, ToY = 0;
  int Count = 1;
  int Presses = 0;
  bool Down = false;
  bool Shift = false, Control = false, Alt = false;
  std::string Key;
  std::string Text;
  std::string Command;
  int Line = 0;
  double Bars[3] = {0, 0, 0};
  std::string BarKeys[3];
  bool ThenConvert = false;
  MonkeySettingsChange Settings;  // a Settings step's
  // For a step that would close the main window (and so end the program): whether it may. Most
  // may not, so that a run reaches what a program long in use holds; the driver skips the others.
  bool MayEnd = false;
};

// Step number Index of the run with this seed.
MonkeyStep MakeMonkeyStep(uint64_t Seed, uint64_t Index);
// A Trimmed step goes to the row of a clip whose pictures come in groups (the MPEG-2 program
// stream) where the list holds one: half of them, from the row's draw, so that a seed's steps stay
// what they were. Its trimmed start is where a seek and the pictures dropped after it can go wrong,
// and one row in eight would reach it too seldom for a run of minutes.
bool MonkeyTrimsGrouped(const MonkeyStep& Step);
// The start and end, in ms, a Trimmed step types: within the first 0.9 s (every clip is longer),
// from its places X and ToX, at least 0.1 s apart, or none (an empty range, which OK refuses).
void MonkeyTrimTimes(const MonkeyStep& Step, long long* StartMs, long long* EndMs);
// The clip editor's effect bars, by the names of their controls (after "trb"), and its letterbox
// list's lines, in order.
extern const char* const kMonkeyEffects[3];
extern const char* const kMonkeyLetterboxes[4];
// The step in a line: "click at 0.31,0.72", "key Ctrl+a"...
std::string DescribeMonkeyStep(const MonkeyStep& Step);
// The step asks the window it goes to to close (Alt+F4, the window manager's close).
bool MonkeyStepCloses(const MonkeyStep& Step);
// The step edits a row in the clip editor and renames it: the list must hold what
// the editor held at its OK.
bool MonkeyStepEdits(const MonkeyStep& Step);
// The step is a sequence, made from the main window in front, alone, with rows.
bool MonkeyStepIsSequence(const MonkeyStep& Step);
// The step converts the list (from the main window, as its last part).
bool MonkeyStepConverts(const MonkeyStep& Step);
// Every this many steps, from kMonkeySettingsFirst on, is a Settings step, so that even a short
// run makes one: a person sets the program up and starts it again early on.
constexpr uint64_t kMonkeySettingsFirst = 12, kMonkeySettingsEvery = 150;

// How long the driver runs, and under which window manager, from the environment:
// TAVREN_MONKEY_SEED (default: a fixed seed; 0 or "new": one made from the clock, printed at the
// start),
// TAVREN_MONKEY_STEPS (the number of the step it stops before, having made those under it;
// default: no limit) and
// TAVREN_MONKEY_SECONDS (default: the short form's minute, none when only steps are given); it
// stops at whichever limit comes first. TAVREN_MONKEY_FIRST starts at that step, on a program just
// started (to replay the steps of a fault after the program's last start).
// TAVREN_MONKEY_WM names the window manager (one of kMonkeyWindowManagers); without it a seed
// given (or new) takes the seed's, and the short form's fixed seed runs under openbox.
struct MonkeyRun {
  uint64_t Seed = 0;
  uint64_t First = 0;
  uint64_t Steps = 0;
  double Seconds = 0;
  std::string WindowManager;
};
// Made once per process (a new seed is drawn once), from the environment.
const MonkeyRun& MonkeyRunFromEnvironment();
extern const char* const kMonkeyWindowManagers[7];
