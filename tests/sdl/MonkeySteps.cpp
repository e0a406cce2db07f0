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

// The clip editor's crop edges and effect bars, by the names of their controls.
const char* const kMonkeyCropEdges[] = {"Left", "Top", "Right", "Bottom"};
// The keys that step a crop edge: by its page (10) or by 1, up or down.
const char* const kMonkeyCropKeys[] = {"Prior", "Next", "Up", "Down"};
const char* const kMonkeyEffects[] = {"Brightness", "Contrast", "Volume"};

// Names a person might type: letters, digits, a space, a dot, a letter of another language.
const char* const kMonkeyTexts[] = {"clip", "a b", "x.1", "0500", "été", "ren_352", "..", "Z"};

double MonkeyPlace(TMonkeyRandom& Random) { return 0.02 + 0.96 * Random.Fraction(); }

}  // namespace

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
  if (settingsDue || (roll >= 300 && roll < 306)) {
    step.Kind = MonkeyKind::Settings;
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
    // Most end the program, the way a person does it, so that what it keeps is read at once; those
    // due every kMonkeySettingsEvery steps all do.
    change.End = static_cast<MonkeyEnd>(settingsDue ? 1 + random.Below(3) : random.Below(4));
  } else if (roll < 300) {
    step.Kind = MonkeyKind::Click;
  } else if (roll < 314) {
    step.Kind = MonkeyKind::Minimize;
  } else if (roll < 320) {
    step.Kind = MonkeyKind::Maximize;
  } else if (roll < 370) {
    step.Kind = MonkeyKind::DoubleClick;
  } else if (roll < 400) {
    step.Kind = MonkeyKind::RightClick;
  } else if (roll < 490) {
    step.Kind = MonkeyKind::Drag;
  } else if (roll < 540) {
    step.Kind = MonkeyKind::Wheel;
    step.Count = 1 + random.Below(4);
    step.Down = random.Chance(50);
  } else if (roll < 750) {
    step.Kind = MonkeyKind::Key;
    const TMonkeyKey& key = kMonkeyKeys[random.Below(static_cast<int>(std::size(kMonkeyKeys)))];
    step.Key = key.Name;
    step.Shift = key.Shift;
    step.Control = key.Control;
    step.Alt = key.Alt;
  } else if (roll < 790) {
    step.Kind = MonkeyKind::Type;
    step.Text = kMonkeyTexts[random.Below(static_cast<int>(std::size(kMonkeyTexts)))];
  } else if (roll < 890) {
    step.Kind = MonkeyKind::Command;
    step.Command = kMonkeyCommands[random.Below(static_cast<int>(std::size(kMonkeyCommands)))];
  } else if (roll < 920) {
    step.Kind = MonkeyKind::Move;
  } else if (roll < 945) {
    step.Kind = MonkeyKind::Close;
  } else if (roll < 965) {
    step.Kind = MonkeyKind::Trimmed;
    step.Count = random.Below(8);
    step.Text = "ren_" + std::to_string(random.Below(1000));
  } else if (roll < 985) {
    step.Kind = MonkeyKind::Cropped;
    step.Count = random.Below(8);
    step.Command = kMonkeyCropEdges[random.Below(static_cast<int>(std::size(kMonkeyCropEdges)))];
    // One draw for the key and its presses, so that the steps after it stay those of the seed.
    const int keyAndPresses = random.Below(200);
    step.Key = kMonkeyCropKeys[keyAndPresses % 4];
    step.Presses = 1 + keyAndPresses / 4 % 12;
    // Each sequence names its output anew, as a person keeps the edited clip apart from the plain
    // one: from the draws already made, so that the seed's steps stay as they were.
    step.Text = "crop_" + std::to_string(keyAndPresses);
  } else {
    step.Kind = MonkeyKind::Effects;
    step.Count = random.Below(8);
    step.Command = kMonkeyEffects[random.Below(static_cast<int>(std::size(kMonkeyEffects)))];
    step.Text = "fx_" + std::to_string(std::lround(step.X * 1000)) + std::to_string(std::lround(step.Y * 10));
  }
  return step;
}

const char* MonkeyEffectKey(const MonkeyStep& Step) {
  return Step.Y < 0.25 ? "End" : Step.Y >= 0.75 ? "Home" : nullptr;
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
                              "\", a click below the rows 0.05 s later where the list shows space there";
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
      return "row " + std::to_string(Step.Count) + " (of the rows there are) on the crop page: its " + Step.Command +
             " edge clicked, " + Step.Key + " pressed " + std::to_string(Step.Presses) + " times, Tab, OK" + renamed;
    case MonkeyKind::Effects:
      return "row " + std::to_string(Step.Count) + " (of the rows there are) on the effect page: its " + Step.Command +
             " bar clicked" + at + " of it" + (MonkeyEffectKey(Step) ? std::string(", ") + MonkeyEffectKey(Step) : "") +
             ", OK" + renamed;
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

bool MonkeyStepIsSequence(const MonkeyStep& Step) { return MonkeyStepEdits(Step) || Step.Kind == MonkeyKind::Settings; }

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
