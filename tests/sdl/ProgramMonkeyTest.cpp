// A random driver of the converter under a window manager, with clips in its list: clicks, drags,
// keys, the wheel, typing, the main window's commands, the window manager's moves and closes, and
// the trim-and-rename sequence, in whatever window is in front. After each step, once the program
// has settled, it checks that the program answers and has not ended unless the step asked it to
// (a close of the main window: the program is started again), that the screen shows what its
// windows painted, and that the list and its edits changed only as the step could change them.
// A fault prints the seed and the steps since the program's start; every step is printed as it
// runs. The short form runs a minute in CI; TAVREN_MONKEY_SEED, TAVREN_MONKEY_STEPS and
// TAVREN_MONKEY_SECONDS make a long one (MonkeySteps.h).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "MediaFixture.h"
#include "MonkeySteps.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/Main.h"
#include "app/VideoEdit.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "user/ProgramEnd.h"
#include "user/Shell.h"
#include "user/User.h"

namespace {

struct TMonkeyRow {
  String Path, OutName;
  Int64 Start = 0, End = 0;
  Integer CropLeft = 0, CropTop = 0, CropRight = 0, CropBottom = 0;
  Integer Volume = 0, Brightness = 0, Contrast = 0, Letterbox = 0;
  bool SameEdits(const TMonkeyRow& o) const {
    return Start == o.Start && End == o.End && CropLeft == o.CropLeft && CropTop == o.CropTop &&
           CropRight == o.CropRight && CropBottom == o.CropBottom && Volume == o.Volume &&
           Brightness == o.Brightness && Contrast == o.Contrast && Letterbox == o.Letterbox;
  }
  bool operator==(const TMonkeyRow& o) const { return Path == o.Path && OutName == o.OutName && SameEdits(o); }
};

// What the checks look at, read on the program's thread.
struct TMonkeyState {
  bool Answered = false;
  bool Ended = false;
  bool MainShown = false;
  bool MainIconic = false;
  bool MainActive = false;
  std::string Active;  // the title of the program's active window
  bool Editing = false;  // the clip editor is up
  Integer EditRow = -1;   // the row whose destination is being typed
  Integer Selected = -1;
  std::vector<TMonkeyRow> Rows;
  bool operator==(const TMonkeyState& o) const {
    return Answered == o.Answered && Ended == o.Ended && MainShown == o.MainShown && MainIconic == o.MainIconic &&
           MainActive == o.MainActive && Active == o.Active && Editing == o.Editing && EditRow == o.EditRow &&
           Selected == o.Selected && Rows == o.Rows;
  }
};

std::string MonkeyRowText(const TMonkeyRow& row) {
  return row.Path + " -> \"" + row.OutName + "\" " + std::to_string(row.Start) + ".." + std::to_string(row.End) +
         " crop " + std::to_string(row.CropLeft) + "," + std::to_string(row.CropTop) + "," +
         std::to_string(row.CropRight) + "," + std::to_string(row.CropBottom) + " volume " +
         std::to_string(row.Volume) + " brightness " + std::to_string(row.Brightness) + " contrast " +
         std::to_string(row.Contrast) + " letterbox " + std::to_string(row.Letterbox);
}

std::string MonkeyListText(const std::vector<TMonkeyRow>& rows) {
  std::string text;
  for (size_t i = 0; i < rows.size(); ++i) text += "\n    " + std::to_string(i) + ": " + MonkeyRowText(rows[i]);
  return text.empty() ? "\n    (empty)" : text;
}

// The line of the program's log that says why it ended; "" when there is none.
std::string ProgramEndsLine(const std::string& log) {
  const size_t at = log.rfind("The program ends");
  if (at == std::string::npos) return "";
  const size_t end = log.find('\n', at);
  return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

class ProgramMonkey : public ProgramUnderOpenbox {
 protected:
  void SetUp() override {
    ProgramUnderOpenbox::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Help and the updater find no program to open them, as on a bare desktop: nothing else starts.
    FShellSet = true;
    FShell = SetShellExecuteHandler([](HWND, const char*, const char*, const char*, const char*, int) {
      return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
    });
    // Tiny clips, each converted in a moment: two with pictures and sound, one of sound alone.
    Make(Folder().File("a.mp4"), "-f lavfi -i testsrc2=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 "
                                 "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest");
    Make(Folder().File("b.avi"), "-f lavfi -i testsrc2=size=176x144:rate=15:duration=1 -c:v mpeg4 -q:v 8");
    Make(Folder().File("c.wav"), "-f lavfi -i sine=duration=1");
    FOut = Folder().File("out");
    std::filesystem::create_directory(FOut);
  }
  void TearDown() override {
    if (FShellSet) SetShellExecuteHandler(FShell);
    ProgramUnderOpenbox::TearDown();
  }

  TMonkeyState Look() {
    TMonkeyState state;
    state.Answered = Program().Run([&] {
      state.Ended = ProgramEndNoted() || Quit();
      if (!FormMain || !FormMain->HandleAllocated()) return;
      const HWND main = FormMain->GetHandle();
      state.MainShown = IsWindowVisible(main);
      state.MainIconic = IsIconic(main);
      const HWND active = GetActiveWindow();
      state.MainActive = active == main;
      char title[256] = {};
      if (active) GetWindowText(active, title, sizeof title);
      state.Active = title;
      state.Editing = FormVideoEdit && FormVideoEdit->GetVisible();
      // The frame keeps the row last edited; its editor is up while it shows.
      auto* editor = dynamic_cast<TControl*>(FormMain->FrameFileList->FindComponent("Edit"));
      state.EditRow = editor && editor->GetVisible() ? FormMain->FrameFileList->GetEditRow() : -1;
      state.Selected = FormMain->FrameFileList->GetSelectedRow();
      for (Integer i = 0; i < GlobalVideoList->GetCount(); ++i) {
        const TTaskInfo& t = *GlobalVideoList->GetInfo(i)->Task;
        state.Rows.push_back({GlobalVideoList->GetPath(i), t.OutName, t.StartTime, t.EndTime, t.Crop.Left,
                              t.Crop.Top, t.Crop.Right, t.Crop.Bottom, t.Volume, t.Brightness, t.Contrast,
                              t.LetterboxMode});
      }
    });
    return state;
  }

  // Waits until two looks in a row find the program the same; the last look.
  TMonkeyState Settle(XDriver& x) {
    TMonkeyState last = Look();
    int calm = 0;
    x.WaitFor([&] {
      TMonkeyState now = Look();
      calm = now == last && now.Answered ? calm + 1 : 0;
      last = now;
      return calm >= 2;
    }, 30000);
    return last;
  }

  // What the harness keeps as it is before a step: clips in the list while the main window is in
  // front, the outputs in the scratch folder, the main window on the screen.
  // False when the main window stays iconic after the task bar asked for it.
  bool Prepare(XDriver& x, const TMonkeyState& state) {
    if (state.MainIconic) {
      Say("  (the task bar brings the main window back)");
      x.Activate(FMainWindow);
      if (!x.WaitFor([&] { return !Look().MainIconic; }, 20000)) return false;
    }
    Program().Run([&] {
      if (GlobalVideoList->GetOutDir() != FOut + "/")
        dynamic_cast<TControl*>(FormMain->FindComponent("edtOutDir"))->SetText(FOut);
      if (GlobalVideoList->GetCount() > 0 || !state.MainActive) return;
      for (const char* clip : {"a.mp4", "b.avi", "c.wav", "a.mp4"})
        GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File(clip));
    });
    return true;
  }

  void Say(const std::string& line) {
    FSteps.push_back(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }

  // On the program's thread: one of its visible windows lies there.
  static bool IsProgramWindow(const RECT& r) {
    std::vector<RECT> shown;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
      RECT rect;
      if (IsWindowVisible(window) && GetWindowRect(window, &rect)) reinterpret_cast<std::vector<RECT>*>(data)->push_back(rect);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&shown));
    return std::find(shown.begin(), shown.end(), r) != shown.end();
  }

  // The point at fractions of a window's rectangle.
  static POINT At(const RECT& r, double fx, double fy) {
    return {r.Left + static_cast<int>(fx * (r.Right - r.Left)), r.Top + static_cast<int>(fy * (r.Bottom - r.Top))};
  }

  // Runs the step; false with `skipped` saying why when it could not be made here.
  bool Perform(XDriver& x, const MonkeyStep& step, const TMonkeyState& before, std::string* skipped) {
    const std::vector<XWindow> stacking = x.Stacking();
    if (stacking.empty()) {
      *skipped = "no window of the program on the screen";
      return false;
    }
    const XWindow front = stacking.back();
    RECT area = x.Geometry(front);
    if (step.Popup) {
      // The top of the screen, when it is a window of the program's (never the desktop's, whose
      // wheel and buttons switch desktops and open menus).
      const std::vector<XDriver::Stacked> stack = x.Stack();
      if (!stack.empty() && Program().Ask<bool>([&] { return IsProgramWindow(stack.back().frame); }))
        area = stack.back().frame;
    }
    const POINT p = At(area, step.X, step.Y);
    const POINT q = At(area, step.ToX, step.ToY);
    switch (step.Kind) {
      case MonkeyKind::Click: x.Click(p); break;
      case MonkeyKind::DoubleClick: x.Click(p); x.Click(p); break;
      case MonkeyKind::RightClick: x.Click(p, 3); break;
      case MonkeyKind::Drag: x.Drag(p, q); break;
      case MonkeyKind::Wheel:
        for (int i = 0; i < step.Count; ++i) x.Click(p, step.Down ? 5 : 4);
        break;
      case MonkeyKind::Key:
        if (step.Control) x.Hold("Control_L", true);
        if (step.Alt) x.Hold("Alt_L", true);
        if (step.Shift) x.Hold("Shift_L", true);
        x.Key(step.Key.c_str());
        if (step.Shift) x.Hold("Shift_L", false);
        if (step.Alt) x.Hold("Alt_L", false);
        if (step.Control) x.Hold("Control_L", false);
        break;
      case MonkeyKind::Type: x.Type(step.Text); break;
      case MonkeyKind::Command: {
        const POINT button = Program().Ask<POINT>([&] {
          auto* control = dynamic_cast<TControl*>(FormMain->FindComponent(step.Command.c_str()));
          return control ? ControlPoint(control) : CommandButtonPoint(FormMain, step.Command.c_str());
        });
        x.Click(button);
        break;
      }
      case MonkeyKind::Move: {
        const int width = area.Right - area.Left, height = area.Bottom - area.Top;
        x.Move(front, {static_cast<int>(step.ToX * std::max(0, 1024 - width)),
                       static_cast<int>(step.ToY * std::max(0, 768 - height))});
        break;
      }
      case MonkeyKind::Close: x.Close(front); break;
      case MonkeyKind::Trimmed: return TrimAndRename(x, step, before, skipped);
    }
    return true;
  }

  // Trims a row on the clip editor's range bar and OK, types a new destination name for it and,
  // 0.05 s after the Enter, clicks its source.
  bool TrimAndRename(XDriver& x, const MonkeyStep& step, const TMonkeyState& before, std::string* skipped) {
    if (!before.MainActive || before.Rows.empty() || before.EditRow >= 0) {
      *skipped = "the main window is not in front with rows in its list";
      return false;
    }
    const Integer row = step.Count % static_cast<Integer>(before.Rows.size());
    TFrameFileList* frame = FormMain->FrameFileList;
    const POINT source = Program().Ask<POINT>([&] { return FileRowPoint(frame, row); });
    x.Click(source);
    if (!x.WaitFor([&] { return Program().Ask<Integer>([&] { return frame->GetSelectedRow(); }) == row; }, 20000)) {
      *skipped = "the row was not selected";
      return false;
    }
    x.Click(Program().Ask<POINT>([] { return CommandButtonPoint(FormMain, "Trim"); }));
    if (!WaitForTitle(x, "Edit") ||
        !x.WaitFor([&] { return Program().Ask<bool>([] { return FormVideoEdit->RangeSlider->DragEnabled; }); },
                   20000)) {
      *skipped = "the clip editor did not come up ready";
      return false;
    }
    const POINT end = Program().Ask<POINT>([] { return ToScreen(FormVideoEdit->RangeSlider->imgEnd, 5, 9); });
    x.Drag(end, {end.X - 60, end.Y});
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->ButtonOK); }));
    if (!x.WaitFor([&] { return x.FindWindow("Edit") == 0; }, 20000)) {
      *skipped = "the clip editor stayed up after OK";
      return false;
    }
    x.Click(Program().Ask<POINT>([&] { return FileCellPoint(frame, row, 3); }));
    if (!x.WaitFor([&] { return Look().EditRow == row; }, 20000)) {
      *skipped = "no editor over the destination";
      return false;
    }
    x.Hold("Control_L", true);
    x.Key("a");
    x.Hold("Control_L", false);
    x.Type(step.Text);
    x.Key("Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    x.Click(source);
    return true;
  }

  // What is wrong with the list after the step; "" when nothing.
  std::string ListFault(const MonkeyStep& step, const TMonkeyState& before, const TMonkeyState& after,
                        bool performed) {
    if (before.Rows == after.Rows) return "";
    // Rows come only through the open dialog and go only through the main window's commands and
    // keys; what stays is in its order.
    const bool adding = before.Active == FOpenTitle;
    const bool removing = before.MainActive;
    std::vector<int> kept;  // for each row after, its row before (-1: added)
    size_t next = 0;
    for (const TMonkeyRow& row : after.Rows) {
      size_t found = next;
      while (found < before.Rows.size() && before.Rows[found].Path != row.Path) ++found;
      if (found < before.Rows.size()) {
        if (found > next && !removing) return "rows went away";
        kept.push_back(static_cast<int>(found));
        next = found + 1;
      } else {
        if (!adding) return "a row came without the open dialog";
        kept.push_back(-1);
      }
    }
    if (next < before.Rows.size() && !removing) return "rows went away";
    // The sequence trims and renames its row, also when it stopped half-way.
    const bool trimmed = step.Kind == MonkeyKind::Trimmed && before.MainActive && !before.Rows.empty();
    const Integer trimmedRow = trimmed ? step.Count % static_cast<Integer>(before.Rows.size()) : -1;
    for (size_t i = 0; i < after.Rows.size(); ++i) {
      const int was = kept[i];
      if (was < 0) continue;
      const TMonkeyRow &old = before.Rows[static_cast<size_t>(was)], &now = after.Rows[i];
      // A destination changes while its editor is open (every key renames), or by the sequence.
      if (old.OutName != now.OutName && before.EditRow != was && after.EditRow != static_cast<Integer>(i) &&
          was != trimmedRow)
        return "row " + std::to_string(was) + "'s destination changed with no editor over it";
      // The clip editor's edits come with its OK, to the row it edited.
      if (!old.SameEdits(now) && !((before.Editing && !after.Editing && was == before.Selected) ||
                                   was == trimmedRow))
        return "row " + std::to_string(was) + "'s edits changed without the clip editor's OK on it";
    }
    if (trimmed && performed && static_cast<size_t>(trimmedRow) < after.Rows.size() && kept[static_cast<size_t>(trimmedRow)] ==
                                                                               trimmedRow &&
        after.Rows[static_cast<size_t>(trimmedRow)].OutName != step.Text)
      return "the name typed was not taken";
    return "";
  }

  // Prints the fault with the seed and the steps since the program's start, and fails the test.
  void Fault(XDriver& x, uint64_t number, const std::string& what) {
    Shot("fault", &x);
    std::string steps;
    const size_t from = FSteps.size() > 400 ? FSteps.size() - 400 : 0;
    for (size_t i = from; i < FSteps.size(); ++i) steps += FSteps[i] + "\n";
    const std::string ends = ProgramEndsLine(Folder().Read("config/tavren/tavren.log"));
    ADD_FAILURE() << "The monkey found a fault at step " << number << " of seed " << FRun.Seed << ": " << what
                  << (ends.empty() ? "" : "\nThe log says: " + ends) << "\nThe steps since the program started"
                  << (from ? " (the last 400)" : "") << ":\n"
                  << steps << "Replay with TAVREN_MONKEY_SEED=" << FRun.Seed << " TAVREN_MONKEY_FIRST=" << FFirstSinceStart
                  << " TAVREN_MONKEY_STEPS=" << number + 1 << " sdl_tests --gtest_filter=ProgramMonkey.*"
                  << " (from the first step, TAVREN_MONKEY_FIRST=" << FRun.First << ", when that does not show it)";
  }

  // Runs steps from `first` until the limits, a fault, or an end a step asked for (true: start the
  // program again and go on from `first`).
  bool Run(uint64_t& first, std::chrono::steady_clock::time_point deadline) {
    bool restart = false;
    EXPECT_TRUE(DriveProgram(
        [&](XDriver& x) {
          FOpenTitle = Program().Ask<String>([] { return Application()->GetTitle(); });
          FMainWindow = x.FindWindow(MainTitle());
          bool endAsked = false;
          TMonkeyState before = Settle(x);
          FFirstSinceStart = first;
          for (uint64_t n = first; (!FRun.Steps || n < FRun.Steps) &&
                                   (FRun.Seconds <= 0 || std::chrono::steady_clock::now() < deadline);
               ++n) {
            first = n + 1;
            if (!Prepare(x, before)) return Fault(x, n - 1, "the main window stays iconic when the task bar activates it");
            before = Settle(x);
            MonkeyStep step = MakeMonkeyStep(FRun.Seed, n);
            // The file dialogs act on the real file system: a drag there moves folders, a slow
            // second click renames. In them the monkey only types the clips' names (adding them)
            // or leaves with Esc.
            if (before.Active == FOpenTitle || before.Active == "Browse for Folder") {
              const bool add = before.Active == FOpenTitle && step.Kind == MonkeyKind::Type;
              step = MonkeyStep{};
              step.Kind = add ? MonkeyKind::Type : MonkeyKind::Key;
              step.Text = "\"a.mp4\" \"c.wav\"\n";
              step.Key = "Escape";
            }
            std::string skipped;
            const std::vector<XWindow> stacking = x.Stacking();
            const bool toMain = !stacking.empty() && x.Title(stacking.back()) == MainTitle();
            // The caption's close and system buttons end the program as asked; so may whatever a
            // popup (a system menu) does, and a close of the main window or what follows it (a
            // question first, during a conversion).
            const std::vector<XDriver::Stacked> stack = x.Stack();
            const bool popup = !stack.empty() && !stacking.empty() && stack.back().client != stacking.back();
            const bool closesMain = (MonkeyStepCloses(step) && (toMain || before.MainActive)) || popup ||
                                    (toMain && step.Kind != MonkeyKind::Key && step.Kind != MonkeyKind::Type &&
                                     Program().Ask<bool>([&] {
                                       const RECT r = FormMain->GetBoundsRect();
                                       const POINT p = At(r, step.X, step.Y);
                                       const LRESULT hit = SendMessage(FormMain->GetHandle(), WM_NCHITTEST, 0,
                                                                       MAKELPARAM(p.X, p.Y));
                                       return hit == HTCLOSE || hit == HTSYSMENU;
                                     }));
            endAsked = endAsked || closesMain;
            const bool performed = Perform(x, step, before, &skipped);
            ++FVisited[before.Active];
            Say("step " + std::to_string(n) + " [" + before.Active + "]: " + DescribeMonkeyStep(step) +
                (performed ? "" : " (skipped: " + skipped + ")"));
            TMonkeyState after = Settle(x);
            for (int tries = 0; !after.Answered && tries < 3; ++tries) after = Settle(x);
            if (!after.Answered) return Fault(x, n, "the program does not answer");
            if (after.Ended) {
              if (!endAsked) return Fault(x, n, "the program ended by itself");
              Say("  (the program ended as asked: " + ProgramEndsLine(Folder().Read("config/tavren/tavren.log")) +
                  "; it starts again)");
              restart = true;
              return;
            }
            if (!after.MainShown) return Fault(x, n, "the main window went away");
            int stale = -1;
            if (!ScreenShowsWhatWasPainted(x, &stale))
              return Fault(x, n, std::to_string(stale) + " pixels on the screen are not what the windows painted");
            if (const std::string list = ListFault(step, before, after, performed); !list.empty())
              return Fault(x, n, "the list changed: " + list + "\n  before:" + MonkeyListText(before.Rows) +
                                     "\n  after:" + MonkeyListText(after.Rows));
            if (HasFailure()) return Fault(x, n, "a check failed");
            if (FShots) Shot("step-" + std::to_string(n), &x);
            // A close asked for is done with once the main window is alone in front again.
            if (after.MainActive) endAsked = false;
            before = after;
          }
        },
        nullptr, std::max(120000, static_cast<int>(FRun.Seconds * 1000) + 600000)))
        << "the program's loop did not come back";
    return restart && !HasFailure();
  }

  MonkeyRun FRun;
  std::string FOut;
  std::string FOpenTitle;
  XWindow FMainWindow = 0;
  uint64_t FFirstSinceStart = 0;  // the first step since the program's last start  // the main window's X window since the program's start
  std::vector<std::string> FSteps;
  TShellExecuteHandler FShell;
  bool FShellSet = false;
  bool FShots = false;
  std::map<std::string, int> FVisited;  // steps made by the title of the program's active window
};

// Random steps in every window of the program; a fault names its seed and steps.
TEST_F(ProgramMonkey, RandomStepsKeepTheProgramWholeAndItsListAsEdited) {
  FRun = MonkeyRunFromEnvironment();
  // A picture of the screen after each step, for a replay.
  FShots = std::getenv("TAVREN_MONKEY_SHOTS") != nullptr;
  std::printf("The monkey's seed: %llu (steps: %llu, seconds: %g; 0: no limit)\n",
              static_cast<unsigned long long>(FRun.Seed), static_cast<unsigned long long>(FRun.Steps), FRun.Seconds);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long long>(FRun.Seconds * 1000));
  uint64_t next = FRun.First;
  int starts = 1;
  while (Run(next, deadline)) {
    EndProgram();
    FSteps.clear();
    StartProgram();
    if (HasFatalFailure()) return;
    ++starts;
  }
  std::printf("The monkey made %llu steps over %d starts of the program; steps by the window in front:\n",
              static_cast<unsigned long long>(next), starts);
  for (const auto& [title, steps] : FVisited) std::printf("  %6d %s\n", steps, title.c_str());
}
