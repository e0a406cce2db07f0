#include "MonkeySteps.h"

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
  const int roll = random.Below(1000);
  if (roll < 330) {
    step.Kind = MonkeyKind::Click;
  } else if (roll < 380) {
    step.Kind = MonkeyKind::DoubleClick;
  } else if (roll < 410) {
    step.Kind = MonkeyKind::RightClick;
  } else if (roll < 500) {
    step.Kind = MonkeyKind::Drag;
  } else if (roll < 550) {
    step.Kind = MonkeyKind::Wheel;
    step.Count = 1 + random.Below(4);
    step.Down = random.Chance(50);
  } else if (roll < 760) {
    step.Kind = MonkeyKind::Key;
    const TMonkeyKey& key = kMonkeyKeys[random.Below(static_cast<int>(std::size(kMonkeyKeys)))];
    step.Key = key.Name;
    step.Shift = key.Shift;
    step.Control = key.Control;
    step.Alt = key.Alt;
  } else if (roll < 800) {
    step.Kind = MonkeyKind::Type;
    step.Text = kMonkeyTexts[random.Below(static_cast<int>(std::size(kMonkeyTexts)))];
  } else if (roll < 900) {
    step.Kind = MonkeyKind::Command;
    step.Command = kMonkeyCommands[random.Below(static_cast<int>(std::size(kMonkeyCommands)))];
  } else if (roll < 940) {
    step.Kind = MonkeyKind::Move;
  } else if (roll < 970) {
    step.Kind = MonkeyKind::Close;
  } else {
    step.Kind = MonkeyKind::Trimmed;
    step.Count = random.Below(8);
    step.Text = "ren_" + std::to_string(random.Below(1000));
  }
  return step;
}

std::string DescribeMonkeyStep(const MonkeyStep& Step) {
  char at[64];
  std::snprintf(at, sizeof at, " at %.2f,%.2f", Step.X, Step.Y);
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
    case MonkeyKind::Trimmed:
      return "row " + std::to_string(Step.Count) + " (of the rows there are) trimmed on the range bar, OK, its "
             "destination clicked, Ctrl+A, \"" + Step.Text + "\", Enter, its source clicked 0.05 s later";
  }
  return "?";
}

bool MonkeyStepCloses(const MonkeyStep& Step) {
  return Step.Kind == MonkeyKind::Close || (Step.Kind == MonkeyKind::Key && Step.Alt && Step.Key == "F4");
}

MonkeyRun MonkeyRunFromEnvironment() {
  MonkeyRun run;
  run.Seed = 20261212;
  run.Seconds = 60;
  if (const char* seed = std::getenv("TAVREN_MONKEY_SEED"); seed && *seed) run.Seed = std::strtoull(seed, nullptr, 0);
  if (const char* steps = std::getenv("TAVREN_MONKEY_STEPS"); steps && *steps) {
    run.Steps = std::strtoull(steps, nullptr, 0);
    run.Seconds = 0;
  }
  if (const char* first = std::getenv("TAVREN_MONKEY_FIRST"); first && *first)
    run.First = std::strtoull(first, nullptr, 0);
  if (const char* seconds = std::getenv("TAVREN_MONKEY_SECONDS"); seconds && *seconds)
    run.Seconds = std::strtod(seconds, nullptr);
  return run;
}
