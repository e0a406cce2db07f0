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
                // its destination renamed to Text, its source clicked about 0.05 s after the Enter
                // (row: Count)
  Cropped,      // a row's clip editor opened on its crop page, the crop's edge Command ("Left",
                // "Top", "Right" or "Bottom") stepped with Key ("Prior", "Next", "Up" or "Down")
                // pressed Presses times, and OK, then renamed as Trimmed (row: Count)
  Effects,      // a row's clip editor opened on its effect page, the track bar Command
                // ("Brightness", "Contrast" or "Volume") clicked at X of its width (then perhaps
                // MonkeyEffectKey), and OK, then renamed as Trimmed (row: Count)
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
  // For a step that would close the main window (and so end the program): whether it may. Most
  // may not, so that a run reaches what a program long in use holds; the driver skips the others.
  bool MayEnd = false;
};

// Step number Index of the run with this seed.
MonkeyStep MakeMonkeyStep(uint64_t Seed, uint64_t Index);
// The start and end, in ms, a Trimmed step types: within the first 0.9 s (every clip is longer),
// from its places X and ToX, at least 0.1 s apart, or none (an empty range, which OK refuses).
void MonkeyTrimTimes(const MonkeyStep& Step, long long* StartMs, long long* EndMs);
// The key an effect sequence presses on its bar after the click, from the click's height (which
// does not move the bar): "End" (to its most) for one in four, "Home" (to its least) for one in
// four, or none; a person sets a bar far as often as a step.
const char* MonkeyEffectKey(const MonkeyStep& Step);
// The step in a line: "click at 0.31,0.72", "key Ctrl+a"...
std::string DescribeMonkeyStep(const MonkeyStep& Step);
// The step asks the window it goes to to close (Alt+F4, the window manager's close).
bool MonkeyStepCloses(const MonkeyStep& Step);
// The step edits a row in the clip editor and renames it: the list must hold what
// the editor held at its OK.
bool MonkeyStepEdits(const MonkeyStep& Step);

// How long the driver runs, from the environment: TAVREN_MONKEY_SEED (default: a fixed seed; 0
// or "new": one made from the clock, printed at the start),
// TAVREN_MONKEY_STEPS (the number after which it stops; default: no limit) and
// TAVREN_MONKEY_SECONDS (default: the short form's minute, none when only steps are given); it
// stops at whichever limit comes first. TAVREN_MONKEY_FIRST starts at that step, on a program just
// started (to replay the steps of a fault after the program's last start).
struct MonkeyRun {
  uint64_t Seed = 0;
  uint64_t First = 0;
  uint64_t Steps = 0;
  double Seconds = 0;
};
MonkeyRun MonkeyRunFromEnvironment();
