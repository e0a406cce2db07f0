#include "MonkeySteps.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// A small generator of its own (splitmix64), so that a seed gives the same steps with every
// compiler and library.
class TMonkeyRandom {
 public:
  TMonkeyRandom(uint64_t Seed, uint64_t Index) : FState(Seed ^ (Index * 0x9E3779B97F4A7C15ull)) { Next(); }
  uint64_t Next() {
    uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int Limit) { return static_cast<int>(Next() % static_cast<uint64_t>(Limit)); }
  double Fraction() { return static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53); }
  bool Chance(int PerCent) { return Below(100) < PerCent; }

 private:
  uint64_t FState;
};

// The main window's ways into its windows, by the names of its buttons.
const char* const kMonkeyCommands[] = {"Add", "Delete", "Clear", "Effect", "Trim", "Crop",
                                       "Help", "About", "Browse", "Advance", "Convert"};

struct TMonkeyKey {
  const char* Name;
  bool Shift, Control, Alt;
};
// Keys a person presses in dialogs, lists and edits; Alt+F4 closes the window in front.
const TMonkeyKey kMonkeyKeys[] = {
    {"Tab", false, false, false},    {"Tab", true, false, false},     {"Return", false, false, false},
    {"Escape", false, false, false}, {"space", false, false, false},  {"Up", false, false, false},
    {"Down", false, false, false},   {"Left", false, false, false},   {"Right", false, false, false},
    {"Home", false, false, false},   {"End", false, false, false},    {"Prior", false, false, false},
    {"Next", false, false, false},   {"Delete", false, false, false}, {"BackSpace", false, false, false},
    {"a", false, true, false},       {"Down", false, false, true},    {"Right", true, false, false},
    {"F4", false, false, true},      {"x", false, false, false},      {"7", false, false, false},
};

// The clip editor's crop edges, by the names of their controls.
const char* const kMonkeyCropEdges[] = {"Left", "Top", "Right", "Bottom"};

// Names a person might type: letters, digits, a space, a dot, a letter of another language.
const char* const kMonkeyTexts[] = {"clip", "a b", "x.1", "0500", "été", "ren_352", "..", "Z"};

double MonkeyPlace(TMonkeyRandom& Random) { return 0.02 + 0.96 * Random.Fraction(); }

// The kinds of step by the roll of a thousand that picks them, each below its limit: of the clip
// editor's sequences, 3 in a hundred trim, 5 crop and 4 set effects, and 3 convert the list, so
// that each kind of edit reaches a dozen outputs or more in ten minutes (half of the profiles
// write no picture), each read against what it asks, and outputs of one kind made wrong show
// within minutes.
struct TMonkeyRoll {
  int Below;
  MonkeyKind Kind;
};
const TMonkeyRoll kMonkeyRolls[] = {
    {245, MonkeyKind::Click},      {265, MonkeyKind::Converted}, {280, MonkeyKind::Effects},
    {290, MonkeyKind::Cropped},    {300, MonkeyKind::Trimmed},   {306, MonkeyKind::Settings},
    {314, MonkeyKind::Minimize},   {320, MonkeyKind::Maximize},  {370, MonkeyKind::DoubleClick},
    {400, MonkeyKind::RightClick}, {490, MonkeyKind::Drag},      {540, MonkeyKind::Wheel},
    {710, MonkeyKind::Key},        {720, MonkeyKind::Converted}, {730, MonkeyKind::Effects},
    {750, MonkeyKind::Cropped},    {790, MonkeyKind::Type},      {890, MonkeyKind::Command},
    {920, MonkeyKind::Move},       {945, MonkeyKind::Close},     {965, MonkeyKind::Trimmed},
    {985, MonkeyKind::Cropped},    {1000, MonkeyKind::Effects}};

}  // namespace

const char* const kMonkeyEffects[3] = {"Brightness", "Contrast", "Volume"};
const char* const kMonkeyLetterboxes[4] = {"Full screen", "Keep original", "16:9", "4:3"};

MonkeyStep MakeMonkeyStep(uint64_t Seed, uint64_t Index) {
  TMonkeyRandom random(Seed, Index);
  MonkeyStep step;
  step.X = MonkeyPlace(random);
  step.Y = MonkeyPlace(random);
  step.ToX = MonkeyPlace(random);
  step.ToY = MonkeyPlace(random);
  step.Popup = random.Chance(30);
  // Three in a hundred of the steps that would close the main window do: about one step in two
  // thousand.
  step.MayEnd = random.Chance(3);
  const int roll = random.Below(1000);
  const bool settingsDue = Index % kMonkeySettingsEvery == kMonkeySettingsFirst;
  step.Kind = settingsDue ? MonkeyKind::Settings
                          : std::find_if(std::begin(kMonkeyRolls), std::end(kMonkeyRolls), [&](const TMonkeyRoll& r) {
                              return roll < r.Below;
                            })->Kind;
  switch (step.Kind) {
    case MonkeyKind::Settings: {
      MonkeySettingsChange& change = step.Settings;
      const auto pick = [&](MonkeyPick& p) {
        p.ByKeys = random.Chance(50);
        p.Place = random.Fraction();
        p.Presses = (1 + random.Below(4)) * (random.Chance(50) ? 1 : -1);
      };
      pick(change.Profile);
      change.Rows[0] = random.Below(9);
      change.Rows[1] = (change.Rows[0] + 1 + random.Below(8)) % 9;
      pick(change.RowPicks[0]);
      pick(change.RowPicks[1]);
      const int folder = random.Below(4);
      change.Folder = folder < 2 ? MonkeySettingsChange::Left : folder == 2 ? MonkeySettingsChange::Typed
                                                                            : MonkeySettingsChange::Browsed;
      // Most end the program, the way a person does it, so that what it keeps is read at once;
      // those due every kMonkeySettingsEvery steps all do.
      change.End = static_cast<MonkeyEnd>(settingsDue ? 1 + random.Below(3) : random.Below(4));
      break;
    }
    case MonkeyKind::Wheel:
      step.Count = 1 + random.Below(4);
      step.Down = random.Chance(50);
      break;
    case MonkeyKind::Key: {
      const TMonkeyKey& key = kMonkeyKeys[random.Below(static_cast<int>(std::size(kMonkeyKeys)))];
      step.Key = key.Name;
      step.Shift = key.Shift;
      step.Control = key.Control;
      step.Alt = key.Alt;
      break;
    }
    case MonkeyKind::Type: step.Text = kMonkeyTexts[random.Below(static_cast<int>(std::size(kMonkeyTexts)))]; break;
    case MonkeyKind::Command:
      step.Command = kMonkeyCommands[random.Below(static_cast<int>(std::size(kMonkeyCommands)))];
      break;
    case MonkeyKind::Trimmed:
      step.Count = random.Below(8);
      step.Text = "ren_" + std::to_string(random.Below(1000));
      break;
    case MonkeyKind::Cropped: {
      step.Count = random.Below(8);
      step.Command = kMonkeyCropEdges[random.Below(static_cast<int>(std::size(kMonkeyCropEdges)))];
      // One draw for the key and its presses: by the field's page (10) or by 1, into the picture
      // (Page Up or Up for the left and top edges), or in one of four out of it (where the
      // picture's edge stops it).
      const int keyAndPresses = random.Below(200);
      step.Presses = 1 + keyAndPresses / 4 % 12;
      const bool up = (step.Command == "Left" || step.Command == "Top") == !random.Chance(25);
      step.Key = keyAndPresses % 2 == 0 ? (up ? "Prior" : "Next") : (up ? "Up" : "Down");
      // The letterbox lines that shape the picture anew, 16:9 and 4:3, three times in eight each.
      const int line = random.Below(8);
      step.Line = line < 3 ? 2 : line < 6 ? 3 : line == 6 ? 1 : 0;
      // Each sequence names its output anew, as a person keeps the edited clip apart from the
      // plain one.
      step.Text = "crop_" + std::to_string(keyAndPresses);
      break;
    }
    case MonkeyKind::Effects:
      step.Count = random.Below(8);
      // Each bar set anywhere on its track, and one in eight then to its most (End), one in eight
      // to its least (Home): a person sets a bar far as often as a step.
      for (int bar = 0; bar < 3; ++bar) {
        step.Bars[bar] = random.Fraction();
        const int key = random.Below(8);
        step.BarKeys[bar] = key == 0 ? "End" : key == 1 ? "Home" : "";
      }
      step.Text = "fx_" + std::to_string(std::lround(step.X * 1000)) + std::to_string(std::lround(step.Y * 10));
      break;
    default: break;
  }
  // A person who has edited a clip converts it at once in three sequences of four.
  step.ThenConvert = MonkeyStepEdits(step) && random.Chance(75);
  return step;
}

bool MonkeyTrimsGrouped(const MonkeyStep& Step) { return Step.Kind == MonkeyKind::Trimmed && Step.Count % 2 == 0; }

void MonkeyTrimTimes(const MonkeyStep& Step, long long* StartMs, long long* EndMs) {
  const double low = std::min(Step.X, Step.ToX), high = std::max(Step.X, Step.ToX);
  *StartMs = std::llround(low * 800);
  // At least 0.1 s, a frame of the slowest clip; places less than 0.01 apart type an empty range.
  *EndMs = high - low < 0.01 ? *StartMs : std::llround(high * 800) + 100;
}

std::string DescribeMonkeyStep(const MonkeyStep& Step) {
  char at[64];
  std::snprintf(at, sizeof at, " at %.2f,%.2f", Step.X, Step.Y);
  const std::string renamed = ", its destination clicked, Ctrl+A, \"" + Step.Text +
                              "\", a click below the rows 0.05 s later where the list shows space there" +
                              (Step.ThenConvert ? "; then the main window's Convert, each question to replace an "
                                                  "output answered Cancel (kept)"
                                                : "");
  const std::string pictured = " (of the rows there are, or the first after it with a picture)";
  char to[64];
  std::snprintf(to, sizeof to, " to %.2f,%.2f", Step.ToX, Step.ToY);
  const std::string where = std::string(Step.Popup ? " of the popup or window in front" : " of the window in front");
  switch (Step.Kind) {
    case MonkeyKind::Click: return "click" + std::string(at) + where;
    case MonkeyKind::DoubleClick: return "double-click" + std::string(at) + where;
    case MonkeyKind::RightClick: return "right click" + std::string(at) + where;
    case MonkeyKind::Drag: return "drag" + std::string(at) + to + where;
    case MonkeyKind::Wheel:
      return "wheel " + std::to_string(Step.Count) + (Step.Down ? " down" : " up") + at + where;
    case MonkeyKind::Key:
      return std::string("key ") + (Step.Control ? "Ctrl+" : "") + (Step.Alt ? "Alt+" : "") +
             (Step.Shift ? "Shift+" : "") + Step.Key;
    case MonkeyKind::Type: return "type \"" + Step.Text + "\"";
    case MonkeyKind::Command: return "the main window's " + Step.Command;
    case MonkeyKind::Move: return "the window manager moves the window in front" + std::string(to) + " of the screen";
    case MonkeyKind::Close: return "the window manager closes the window in front";
    case MonkeyKind::Trimmed: {
      long long startMs = 0, endMs = 0;
      MonkeyTrimTimes(Step, &startMs, &endMs);
      return (MonkeyTrimsGrouped(Step) ? "the row of the clip whose pictures come in groups (else row " +
                                             std::to_string(Step.Count) + " of the rows there are)"
                                       : "row " + std::to_string(Step.Count) + " (of the rows there are)") +
             " trimmed: its start and end typed (" +
             std::to_string(startMs) + ".." + std::to_string(endMs) + " ms) and applied, OK" + renamed;
    }
    case MonkeyKind::Cropped:
      return "row " + std::to_string(Step.Count) + pictured + " on the crop page: its " + Step.Command + " edge clicked, " +
             Step.Key + " pressed " + std::to_string(Step.Presses) + " times, Tab, its letterbox list dropped by a " +
             "click and \"" + kMonkeyLetterboxes[Step.Line] + "\" clicked, OK" + renamed;
    case MonkeyKind::Effects: {
      std::string bars;
      for (int bar = 0; bar < 3; ++bar) {
        char place[96];
        std::snprintf(place, sizeof place, "%s%s dragged to %.2f of its track%s%s", bar ? ", " : "", kMonkeyEffects[bar],
                      Step.Bars[bar], Step.BarKeys[bar].empty() ? "" : " and ", Step.BarKeys[bar].c_str());
        bars += place;
      }
      return "row " + std::to_string(Step.Count) + pictured + " on the effect page: the thumbs of its bars " + bars +
             ", OK" + renamed;
    }
    case MonkeyKind::Converted:
      return "the main window's Convert from the main window in front; each question to replace an output answered "
             "OK by Return, the run's boxes closed by Return, the conversion's window closed at the run's end";
    case MonkeyKind::Settings: {
      const MonkeySettingsChange& c = Step.Settings;
      const auto pick = [](const MonkeyPick& p) {
        char text[96];
        if (p.ByKeys) std::snprintf(text, sizeof text, "Alt+Down, %s %d times, Return", p.Presses > 0 ? "Down" : "Up", std::abs(p.Presses));
        else std::snprintf(text, sizeof text, "dropped by a click, the line at %.2f of those in sight clicked", p.Place);
        return std::string(text);
      };
      static const char* const ends[] = {"", "; the program ended by its close button",
                                         "; the program ended by the window manager's close",
                                         "; the program ended by a logout's SIGTERM"};
      return std::string("settings: the profile list ") + (c.Profile.ByKeys ? "reached by Tab, " : "") +
             pick(c.Profile) + "; Advance, row " + std::to_string(c.Rows[0]) + " clicked, " + pick(c.RowPicks[0]) +
             ", row " + std::to_string(c.Rows[1]) + " clicked, " + pick(c.RowPicks[1]) + ", OK" +
             (c.Folder == MonkeySettingsChange::Typed     ? "; the output folder typed over its field"
              : c.Folder == MonkeySettingsChange::Browsed ? "; the output folder picked in the folder browser"
                                                          : "") +
             ends[static_cast<int>(c.End)];
    }
    case MonkeyKind::Minimize:
      return "the window manager iconifies the window in front, the task bar brings it back, Escape";
    case MonkeyKind::Maximize: return "the window manager maximizes the window in front (or gives its size back)";
  }
  return "?";
}

bool MonkeyStepCloses(const MonkeyStep& Step) {
  return Step.Kind == MonkeyKind::Close || (Step.Kind == MonkeyKind::Key && Step.Alt && Step.Key == "F4");
}

bool MonkeyStepEdits(const MonkeyStep& Step) {
  return Step.Kind == MonkeyKind::Trimmed || Step.Kind == MonkeyKind::Cropped || Step.Kind == MonkeyKind::Effects;
}

bool MonkeyStepConverts(const MonkeyStep& Step) {
  return Step.Kind == MonkeyKind::Converted || (MonkeyStepEdits(Step) && Step.ThenConvert);
}

bool MonkeyStepIsSequence(const MonkeyStep& Step) {
  return MonkeyStepEdits(Step) || Step.Kind == MonkeyKind::Settings || Step.Kind == MonkeyKind::Converted;
}

const char* const kMonkeyWindowManagers[7] = {"openbox", "icewm", "metacity", "kwin", "i3", "fluxbox", "weston"};

namespace {

MonkeyRun RunFromEnvironment() {
  MonkeyRun run;
  run.Seed = 20261212;
  run.Seconds = 60;
  if (const char* seed = std::getenv("TAVREN_MONKEY_SEED"); seed && *seed) run.Seed = std::strtoull(seed, nullptr, 0);
  // A new seed for each run (0 or "new"): the clock's nanoseconds, mixed.
  if (run.Seed == 0) {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    run.Seed = TMonkeyRandom(static_cast<uint64_t>(now), 0).Next() | 1;
  }
  if (const char* steps = std::getenv("TAVREN_MONKEY_STEPS"); steps && *steps) {
    run.Steps = std::strtoull(steps, nullptr, 0);
    run.Seconds = 0;
  }
  if (const char* first = std::getenv("TAVREN_MONKEY_FIRST"); first && *first)
    run.First = std::strtoull(first, nullptr, 0);
  if (const char* seconds = std::getenv("TAVREN_MONKEY_SECONDS"); seconds && *seconds)
    run.Seconds = std::strtod(seconds, nullptr);
  const char* seed = std::getenv("TAVREN_MONKEY_SEED");
  if (const char* manager = std::getenv("TAVREN_MONKEY_WM"); manager && *manager) run.WindowManager = manager;
  else if (seed && *seed)
    run.WindowManager =
        kMonkeyWindowManagers[TMonkeyRandom(run.Seed, ~0ull).Below(static_cast<int>(std::size(kMonkeyWindowManagers)))];
  else run.WindowManager = "openbox";
  return run;
}

}  // namespace

const MonkeyRun& MonkeyRunFromEnvironment() {
  static const MonkeyRun run = RunFromEnvironment();
  return run;
}
