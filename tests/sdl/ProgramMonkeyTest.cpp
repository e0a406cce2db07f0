// A random driver of the converter under a window manager, with clips in its list: clicks, drags,
// keys, the wheel, typing, the main window's commands, the window manager's moves and closes, and
// the clip editor's sequences (trim and rename, crop, effects), in whatever window is in front.
// After each step, once the program has settled, it checks what a person would see: that the
// program answers and has not ended unless the step asked it to, that the screen shows what its
// windows painted, that a window in front of the main window blocks it, that a window in front
// goes away when Escape, Return or its close button ask it to, and that the list and its edits
// changed only as the step could change them and hold what the clip editor held at its OK.
// A fault prints the seed and the steps since the program's start; every step is printed as it
// runs. The short form runs a minute in CI; TAVREN_MONKEY_SEED, TAVREN_MONKEY_STEPS and
// TAVREN_MONKEY_SECONDS make a long one (MonkeySteps.h, docs/testing.md).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "MediaFixture.h"
#include "MonkeySteps.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/Main.h"
#include "app/VideoEdit.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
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
  bool MainEnabled = false;  // the main window takes input
  std::string Active;  // the title of the program's active window
  bool Editing = false;  // the clip editor is up
  Integer EditRow = -1;   // the row whose destination is being typed
  Integer Selected = -1;
  std::vector<TMonkeyRow> Rows;
  bool operator==(const TMonkeyState& o) const {
    return Answered == o.Answered && Ended == o.Ended && MainShown == o.MainShown && MainIconic == o.MainIconic &&
           MainActive == o.MainActive && MainEnabled == o.MainEnabled && Active == o.Active &&
           Editing == o.Editing && EditRow == o.EditRow && Selected == o.Selected && Rows == o.Rows;
  }
};

// What the clip editor held at its OK, which its row must hold after the step.
struct TMonkeyEdit {
  Integer Row = -1;  // -1: no edit to look for
  String StartText, EndText;  // the trim page's times
  Integer Volume = 0, Brightness = 0, Contrast = 0;
  bool Cropped = false;  // the row has a picture: crop and letterbox were stored
  Integer CropLeft = 0, CropTop = 0, CropRight = 0, CropBottom = 0, Letterbox = 0;
  String OutName;  // the name typed afterwards; empty when none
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

// What of the edit the row lacks; "" when it holds all of it.
std::string MissingEdit(const TMonkeyEdit& edit, const TMonkeyRow& row) {
  std::string missing;
  auto expect = [&](const char* what, const std::string& wanted, const std::string& held) {
    if (wanted != held) missing += std::string(missing.empty() ? "" : "; ") + what + " " + wanted + " (it holds " + held + ")";
  };
  expect("start", edit.StartText, FormatTicks(true, row.Start));
  expect("end", edit.EndText, FormatTicks(true, row.End));
  expect("volume", std::to_string(edit.Volume), std::to_string(row.Volume));
  expect("brightness", std::to_string(edit.Brightness), std::to_string(row.Brightness));
  expect("contrast", std::to_string(edit.Contrast), std::to_string(row.Contrast));
  if (edit.Cropped) {
    auto crop = [](Integer l, Integer t, Integer r, Integer b) {
      return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
    };
    expect("crop", crop(edit.CropLeft, edit.CropTop, edit.CropRight, edit.CropBottom),
           crop(row.CropLeft, row.CropTop, row.CropRight, row.CropBottom));
    expect("letterbox", std::to_string(edit.Letterbox), std::to_string(row.Letterbox));
  }
  if (!edit.OutName.empty()) expect("destination", "\"" + edit.OutName + "\"", "\"" + row.OutName + "\"");
  return missing;
}

// The line of the program's log that says why it ended; "" when there is none.
std::string ProgramEndsLine(const std::string& log) {
  const size_t at = log.rfind("The program ends");
  if (at == std::string::npos) return "";
  const size_t end = log.find('\n', at);
  return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// A window in front of the main window that has stood this many steps is asked to go: Escape,
// then Return, then a click on its close button, a step each. One that stays after all three
// answers nothing a person can do.
constexpr int kStandingSteps = 12;
// The main window in front, taking no input with nothing over it, this many steps in a row.
constexpr int kBlockedSteps = 3;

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

  std::string HangReport() override {
    std::lock_guard<std::mutex> lock(FStepsLock);
    return StepsReport(FLastStep);
  }

  TMonkeyState Look() {
    TMonkeyState state;
    state.Answered = Program().Run([&] {
      state.Ended = ProgramEndNoted() || Quit();
      if (!FormMain || !FormMain->HandleAllocated()) return;
      const HWND main = FormMain->GetHandle();
      state.MainShown = IsWindowVisible(main);
      state.MainIconic = IsIconic(main);
      state.MainEnabled = IsWindowEnabled(main);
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
    {
      std::lock_guard<std::mutex> lock(FStepsLock);
      FSteps.push_back(line);
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }

  // The seed, the steps since the program's start (the last 400) and how to replay them; the
  // caller holds FStepsLock.
  std::string StepsReport(uint64_t number) const {
    std::string steps;
    const size_t from = FSteps.size() > 400 ? FSteps.size() - 400 : 0;
    for (size_t i = from; i < FSteps.size(); ++i) steps += FSteps[i] + "\n";
    return "The seed: " + std::to_string(FRun.Seed) + "; the steps since the program started" +
           (from ? " (the last 400)" : "") + ":\n" + steps + "Replay with TAVREN_MONKEY_SEED=" +
           std::to_string(FRun.Seed) + " TAVREN_MONKEY_FIRST=" + std::to_string(FFirstSinceStart.load()) +
           " TAVREN_MONKEY_STEPS=" + std::to_string(number + 1) + " sdl_tests --gtest_filter=ProgramMonkey.*" +
           " (from the first step, TAVREN_MONKEY_FIRST=" + std::to_string(FRun.First) + ", when that does not show it)";
  }

  // On the program's thread: its visible window that lies there; null when none does.
  static HWND ProgramWindowAt(const RECT& r) {
    struct Search {
      RECT rect;
      HWND found = nullptr;
    } search{r};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
      auto* s = reinterpret_cast<Search*>(data);
      RECT rect;
      if (IsWindowVisible(window) && GetWindowRect(window, &rect) && rect == s->rect) s->found = window;
      return s->found ? FALSE : TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // The top of the screen's stacking (a popup of the program's over the window in front, or that
  // window), leaving out windows off the screen (the window manager's own); false when none.
  static bool TopOnScreen(XDriver& x, XDriver::Stacked* top) {
    const std::vector<XDriver::Stacked> stack = x.Stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (it->frame.Right <= 0 || it->frame.Bottom <= 0) continue;
      *top = *it;
      return true;
    }
    return false;
  }

  // The point at fractions of a window's rectangle.
  static POINT At(const RECT& r, double fx, double fy) {
    return {r.Left + static_cast<int>(fx * (r.Right - r.Left)), r.Top + static_cast<int>(fy * (r.Bottom - r.Top))};
  }

  // The step that clicks the close button of the program's window at `r` (its place as fractions
  // of the window); false when it has none.
  bool CloseButtonStep(const RECT& r, MonkeyStep* step) {
    const POINT button = Program().Ask<POINT>([&] {
      const HWND window = ProgramWindowAt(r);
      if (!window) return POINT{-1, -1};
      for (int y = r.Top + 2; y < std::min<int>(r.Bottom, r.Top + 40); ++y)
        for (int x = r.Right - 2; x > std::max<int>(r.Left, r.Right - 120); --x)
          if (SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return POINT{x - 3, y + 3};
      return POINT{-1, -1};
    });
    if (button.X < 0) return false;
    *step = MonkeyStep{};
    step->Kind = MonkeyKind::Click;
    step->X = (button.X - r.Left + 0.5) / (r.Right - r.Left);
    step->Y = (button.Y - r.Top + 0.5) / (r.Bottom - r.Top);
    return true;
  }

  // Runs the step; false with `skipped` saying why when it could not be made here. A fault of the
  // step's own (a sequence the program did not follow) is said in `fault`.
  bool Perform(XDriver& x, const MonkeyStep& step, const TMonkeyState& before, std::string* skipped,
               std::string* fault) {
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
      XDriver::Stacked top{};
      if (TopOnScreen(x, &top) && Program().Ask<bool>([&] { return ProgramWindowAt(top.frame) != nullptr; }))
        area = top.frame;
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
      case MonkeyKind::Trimmed:
      case MonkeyKind::Cropped:
      case MonkeyKind::Effects: return EditInClipEditor(x, step, before, skipped, fault);
    }
    return true;
  }

  // The row the step edits (of those there are before it).
  static Integer EditedRow(const MonkeyStep& step, const TMonkeyState& before) {
    return step.Count % static_cast<Integer>(before.Rows.size());
  }

  // Opens the clip editor on a row at the step's page, makes the step's edit, OK; for Trimmed
  // then types a new destination name for the row and, 0.05 s after the Enter, clicks its source.
  // What the editor held at its OK is what the row must hold after the step (FEdit).
  bool EditInClipEditor(XDriver& x, const MonkeyStep& step, const TMonkeyState& before, std::string* skipped,
                        std::string* fault) {
    const std::vector<XWindow> stacking = x.Stacking();
    XDriver::Stacked top{};
    if (!before.MainActive || !before.MainEnabled || before.Rows.empty() || before.EditRow >= 0 ||
        stacking.empty() || !TopOnScreen(x, &top) || top.client != stacking.back()) {
      *skipped = "the main window is not in front, alone, with rows in its list";
      return false;
    }
    const Integer row = EditedRow(step, before);
    TFrameFileList* frame = FormMain->FrameFileList;
    const char* command =
        step.Kind == MonkeyKind::Trimmed ? "Trim" : step.Kind == MonkeyKind::Cropped ? "Crop" : "Effect";
    const POINT source = Program().Ask<POINT>([&] { return FileRowPoint(frame, row); });
    const POINT commandPoint = Program().Ask<POINT>([&] { return CommandButtonPoint(FormMain, command); });
    // A window moved partly off the screen: a click there would land on the screen's edge instead.
    const bool reachable = Program().Ask<bool>([&] {
      const auto seen = [](POINT p) {
        return p.X >= 0 && p.Y >= 0 && p.X < GetSystemMetrics(SM_CXSCREEN) && p.Y < GetSystemMetrics(SM_CYSCREEN);
      };
      return seen(source) && seen(commandPoint);
    });
    if (!reachable) {
      *skipped = "the row or the command is off the screen";
      return false;
    }
    x.Click(source);
    if (!x.WaitFor([&] { return Program().Ask<Integer>([&] { return frame->GetSelectedRow(); }) == row; }, 20000)) {
      *skipped = "the row was not selected (it may be out of sight)";
      return false;
    }
    x.Click(commandPoint);
    const bool picture = Program().Ask<bool>([&] { return GlobalVideoList->GetInfo(row)->HasVideo; });
    if (!WaitForTitle(x, "Edit")) {
      // A window that came up meanwhile (one the step before opened) took the click on the row
      // and the list lost its selection: the command rightly did nothing.
      if (Program().Ask<Integer>([&] { return frame->GetSelectedRow(); }) != row) {
        *skipped = "the row was no longer selected when the command was pressed";
        return false;
      }
      // What the program saw, to tell a click that went elsewhere from one that was dropped.
      const std::string seen = Program().Ask<std::string>([&]() -> std::string {
        char kind[64] = {};
        HWND under = WindowFromPoint(commandPoint);
        if (under) GetClassName(under, kind, sizeof kind);
        return "the selected row is " + std::to_string(FormMain->FrameFileList->GetSelectedRow()) + ", the editor " +
               (FormVideoEdit->GetVisible() ? "shown" : "hidden") + ", under " + std::string(command) + "'s point (" +
               std::to_string(commandPoint.X) + "," + std::to_string(commandPoint.Y) + ") " + kind;
      });
      *fault = std::string("the clip editor did not come up after ") + command + " on a selected row (" + seen + ")";
      return false;
    }
    switch (step.Kind) {
      case MonkeyKind::Trimmed: {
        // The end handle 60 pixels in; out again when it cannot go in (the range is short).
        const auto endText = [&] { return Program().Ask<String>([] { return FormVideoEdit->edtEnd->GetText(); }); };
        const String was = endText();
        const POINT end = Program().Ask<POINT>([] { return ToScreen(FormVideoEdit->RangeSlider->imgEnd, 5, 9); });
        x.Drag(end, {end.X - 60, end.Y});
        if (!x.WaitFor([&] { return endText() != was; }, 3000)) x.Drag(end, {end.X + 60, end.Y});
        break;
      }
      case MonkeyKind::Cropped: {
        if (!picture) break;
        const POINT edge = Program().Ask<POINT>([&] {
          return ControlPoint(dynamic_cast<TControl*>(FormVideoEdit->FindComponent(("spe" + step.Command).c_str())));
        });
        x.Click(edge);
        x.Hold("Control_L", true);
        x.Key("a");
        x.Hold("Control_L", false);
        x.Type(step.Text);
        x.Key("Tab");
        break;
      }
      case MonkeyKind::Effects: {
        if (!picture) break;
        const POINT bar = Program().Ask<POINT>([&] {
          auto* control = dynamic_cast<TControl*>(FormVideoEdit->FindComponent(("trb" + step.Command).c_str()));
          return ToScreen(control, static_cast<Integer>(step.X * control->GetWidth()), control->GetHeight() / 2);
        });
        x.Click(bar);
        break;
      }
      default: break;
    }
    // Whether OK stores a crop: the crop page's window is up.
    const bool cropped = Program().Ask<bool>([] { return FormVideoEdit->GetCropWindowRect().Width() > 0; });
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->ButtonOK); }));
    if (!x.WaitFor([&] { return x.FindWindow("Edit") == 0; }, 20000)) {
      // The editor may refuse what it holds (an empty range or crop) with a box.
      *skipped = "the clip editor stayed up after OK";
      return false;
    }
    // The editor's controls keep what OK stored from them.
    TMonkeyEdit edit;
    Program().Run([&] {
      TFormVideoEdit* e = FormVideoEdit;
      edit.StartText = e->edtStart->GetText();
      edit.EndText = e->edtEnd->GetText();
      edit.Volume = e->trbVolume->GetPosition();
      edit.Brightness = e->trbBrightness->GetPosition();
      edit.Contrast = e->trbContrast->GetPosition();
      edit.Cropped = cropped;
      if (!cropped) return;
      // In order and inside the picture.
      const TVideoInfo* info = GlobalVideoList->GetInfo(row);
      const auto value = [](TWbSpinEdit* spin, Integer most) {
        return std::clamp<Integer>(static_cast<Integer>(spin->GetValue() + 0.5), 0, most);
      };
      const Integer l = value(e->speLeft, info->Width), r = value(e->speRight, info->Width);
      const Integer t = value(e->speTop, info->Height), b = value(e->speBottom, info->Height);
      edit.CropLeft = std::min(l, r);
      edit.CropRight = std::max(l, r);
      edit.CropTop = std::min(t, b);
      edit.CropBottom = std::max(t, b);
      edit.Letterbox = e->cbLetterBox->GetItemIndex();
    });
    edit.Row = row;
    FEdit = edit;
    if (step.Kind != MonkeyKind::Trimmed) return true;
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
    FEdit.OutName = step.Text;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    x.Click(source);
    return true;
  }

  // The row before of each row after, when After is Before less one row or more, each row as it
  // stood; empty otherwise.
  static std::vector<int> RowsLeftAsTheyStood(const std::vector<TMonkeyRow>& Before,
                                              const std::vector<TMonkeyRow>& After) {
    if (After.empty() || After.size() >= Before.size()) return {};
    std::vector<int> kept;
    for (size_t i = 0; i < Before.size() && kept.size() < After.size(); ++i)
      if (Before[i] == After[kept.size()]) kept.push_back(static_cast<int>(i));
    return kept.size() == After.size() ? kept : std::vector<int>{};
  }

  // What is wrong with the list after the step; "" when nothing.
  std::string ListFault(const MonkeyStep& step, const TMonkeyState& before, const TMonkeyState& after) {
    // The clip editor's OK stored its edits in its row, which holds them still.
    if (FEdit.Row >= 0) {
      const size_t row = static_cast<size_t>(FEdit.Row);
      if (row >= after.Rows.size() || after.Rows[row].Path != before.Rows[row].Path)
        return "row " + std::to_string(row) + ", edited in the clip editor, went away";
      if (const std::string missing = MissingEdit(FEdit, after.Rows[row]); !missing.empty())
        return "row " + std::to_string(row) + " lacks what the clip editor held at its OK: " + missing;
    }
    if (before.Rows == after.Rows) return "";
    // Rows come only through the open dialog and go only through the main window's commands and
    // keys; what stays is in its order.
    const bool adding = before.Active == FOpenTitle;
    // A window that goes at a click (About) lets the second click of a double-click reach the
    // main window under it.
    const bool removing = before.MainActive || (step.Kind == MonkeyKind::DoubleClick && after.MainActive);
    // For each row after, its row before (-1: added). Two rows of one file are told apart by all
    // they hold: where the rows after are the rows before less some, each as it stood, rows went
    // and nothing else happened.
    std::vector<int> kept = removing ? RowsLeftAsTheyStood(before.Rows, after.Rows) : std::vector<int>{};
    if (!kept.empty()) return "";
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
    // A sequence edits its row (the trim's renames it), also when it stopped half-way.
    const bool sequence = MonkeyStepEdits(step) && before.MainActive && !before.Rows.empty();
    const Integer editedRow = sequence ? EditedRow(step, before) : -1;
    const Integer renamedRow = step.Kind == MonkeyKind::Trimmed ? editedRow : -1;
    for (size_t i = 0; i < after.Rows.size(); ++i) {
      const int was = kept[i];
      if (was < 0) continue;
      const TMonkeyRow &old = before.Rows[static_cast<size_t>(was)], &now = after.Rows[i];
      // A destination changes while its editor is open (every key renames), or by the sequence.
      if (old.OutName != now.OutName && before.EditRow != was && after.EditRow != static_cast<Integer>(i) &&
          was != renamedRow)
        return "row " + std::to_string(was) + "'s destination changed with no editor over it";
      // The clip editor's edits come with its OK, to the row it edited.
      if (!old.SameEdits(now) && !((before.Editing && !after.Editing && was == before.Selected) ||
                                   was == editedRow))
        return "row " + std::to_string(was) + "'s edits changed without the clip editor's OK on it";
    }
    return "";
  }

  // On the program's thread: which windows have the activation, the focus and the mouse.
  static std::string InputHolders() {
    const auto name = [](HWND window) {
      if (!window) return std::string("none");
      char title[128] = {}, kind[64] = {};
      GetWindowText(window, title, sizeof title);
      GetClassName(window, kind, sizeof kind);
      TControl* control = FindControl(window);
      return std::string(kind) + (control && !control->GetName().empty() ? " " + control->GetName() : "") +
             (*title ? " \"" + std::string(title) + "\"" : "");
    };
    return "active: " + name(GetActiveWindow()) + "; focus: " + name(GetFocus()) + "; mouse captured by: " +
           name(GetCapture());
  }

  // Prints the fault with the seed and the steps since the program's start, and fails the test.
  void Fault(XDriver& x, uint64_t number, const std::string& what) {
    Shot("fault", &x);
    const std::string ends = ProgramEndsLine(Folder().Read("config/tavren/tavren.log"));
    const std::string holders = Program().Ask<std::string>([] { return InputHolders(); });
    std::lock_guard<std::mutex> lock(FStepsLock);
    ADD_FAILURE() << "The monkey found a fault at step " << number << " of seed " << FRun.Seed << ": " << what
                  << (ends.empty() ? "" : "\nThe log says: " + ends) << "\nThe program's input: " << holders << "\n"
                  << StepsReport(number);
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
          // The window in front, since how many steps, and the steps that asked it to go so far.
          XWindow standing = 0;
          int standingSteps = 0, askedToGo = 0, blocked = 0;
          for (uint64_t n = first; (!FRun.Steps || n < FRun.Steps) &&
                                   (FRun.Seconds <= 0 || std::chrono::steady_clock::now() < deadline);
               ++n) {
            first = n + 1;
            FLastStep = n;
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
            std::string skipped, fault;
            const std::vector<XWindow> stacking = x.Stacking();
            const bool toMain = !stacking.empty() && x.Title(stacking.back()) == MainTitle();
            // A window that has stood in front long is asked to go, as a person would ask it.
            std::string asking;
            if (!toMain && !stacking.empty() && standingSteps >= kStandingSteps) {
              if (askedToGo == 3)
                return Fault(x, n - 1, "the window in front, \"" + x.Title(stacking.back()) +
                                           "\", answers no Escape, Return or click on its close button");
              step = MonkeyStep{};
              step.Kind = MonkeyKind::Key;
              step.Key = askedToGo == 0 ? "Escape" : "Return";
              if (askedToGo == 2 && !CloseButtonStep(x.Geometry(stacking.back()), &step)) step.Key = "Escape";
              ++askedToGo;
              asking = " (the window has stood in front " + std::to_string(standingSteps) + " steps: it is asked to go)";
            }
            // The caption's close and system buttons end the program as asked; so may whatever a
            // popup (a system menu) does, and a close of the main window or what follows it (a
            // question first, during a conversion).
            XDriver::Stacked top{};
            const bool popup = !stacking.empty() && TopOnScreen(x, &top) && top.client != stacking.back();
            const bool closesMain = (MonkeyStepCloses(step) && (toMain || before.MainActive)) ||
                                    (toMain && step.Kind != MonkeyKind::Key && step.Kind != MonkeyKind::Type &&
                                     Program().Ask<bool>([&] {
                                       const RECT r = FormMain->GetBoundsRect();
                                       const POINT p = At(r, step.X, step.Y);
                                       const LRESULT hit = SendMessage(FormMain->GetHandle(), WM_NCHITTEST, 0,
                                                                       MAKELPARAM(p.X, p.Y));
                                       return hit == HTCLOSE || hit == HTSYSMENU;
                                     }));
            // Most runs keep one program for their whole length: what a program long in use
            // holds is reached only so.
            bool performed = false;
            FEdit = TMonkeyEdit{};
            if (closesMain && !step.MayEnd) {
              skipped = "it would close the main window";
            } else {
              endAsked = endAsked || closesMain || popup;
              performed = Perform(x, step, before, &skipped, &fault);
            }
            ++FVisited[before.Active];
            Say("step " + std::to_string(n) + " [" + before.Active + "]: " + DescribeMonkeyStep(step) + asking +
                (performed || !fault.empty() ? "" : " (skipped: " + skipped + ")"));
            if (!fault.empty()) return Fault(x, n, fault);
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
            if (const std::string list = ListFault(step, before, after); !list.empty())
              return Fault(x, n, "the list changed: " + list + "\n  before:" + MonkeyListText(before.Rows) +
                                     "\n  after:" + MonkeyListText(after.Rows));
            // What stands in front: a window over the main window keeps it from input (every
            // window the program shows over it is modal); the main window in front takes input.
            // The window manager may show a change a moment after the program made it.
            XWindow front = 0;
            std::string frontTitle;
            bool mainInFront = false;
            const auto blocksNothing = [&] {
              const std::vector<XWindow> now = x.Stacking();
              front = now.empty() ? 0 : now.back();
              frontTitle = front ? x.Title(front) : "";
              mainInFront = front && frontTitle == MainTitle();
              return front && !mainInFront && Look().MainEnabled;
            };
            if (blocksNothing() && !x.WaitFor([&] { return !blocksNothing(); }, 10000))
              return Fault(x, n, "\"" + frontTitle + "\" stands in front of the main window, which takes input "
                                 "as if nothing stood over it");
            blocked = mainInFront && !after.MainEnabled ? blocked + 1 : 0;
            if (blocked >= kBlockedSteps)
              return Fault(x, n, "the main window stands in front taking no input, with no window of the program "
                                 "over it, for " + std::to_string(blocked) + " steps");
            if (front != standing || mainInFront) {
              standing = front;
              standingSteps = askedToGo = 0;
            } else {
              ++standingSteps;
            }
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
  XWindow FMainWindow = 0;                    // the main window's X window since the program's start
  std::atomic<uint64_t> FFirstSinceStart{0};  // the first step since the program's last start
  std::atomic<uint64_t> FLastStep{0};         // the step being made
  std::mutex FStepsLock;                      // FSteps: a hang's report reads them from another thread
  std::vector<std::string> FSteps;
  TMonkeyEdit FEdit;                          // what the step's clip editor held at its OK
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
    {
      std::lock_guard<std::mutex> lock(FStepsLock);
      FSteps.clear();
    }
    StartProgram();
    if (HasFatalFailure()) return;
    ++starts;
  }
  std::printf("The monkey made %llu steps over %d starts of the program; steps by the window in front:\n",
              static_cast<unsigned long long>(next - FRun.First), starts);
  for (const auto& [title, steps] : FVisited) std::printf("  %6d %s\n", steps, title.c_str());
}
