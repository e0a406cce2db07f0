// A random driver of the converter under a window manager, with clips in its list: clicks, drags,
// keys, the wheel, typing, the main window's commands, the window manager's moves and closes, and
// the clip editor's sequences (trim, crop, effects, each renaming its row), in whatever window is
// in front.
// After each step, once the program has settled, it checks what a person would see: that the
// program answers and has not ended unless the step asked it to, that the screen shows what its
// windows painted, that a window in front of the main window blocks it, that a window in front
// goes away when Escape, Return or its close button ask it to, that the list and its edits
// changed only as the step could change them and hold what the step did, that the rows drawn say
// what the list holds, that no error box comes up that the step does not explain; and what a
// person finds on the disk: every output whole and as its row and profile ask, nothing written
// outside the output folder, the clips unchanged, the settings the driver left kept across each
// restart.
// A fault prints the seed and the steps since the program's start; every step is printed as it
// runs. The short form runs a minute in CI; TAVREN_MONKEY_SEED, TAVREN_MONKEY_STEPS and
// TAVREN_MONKEY_SECONDS make a long one (MonkeySteps.h, docs/testing.md).

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "MediaFixture.h"
#include "MonkeyEditor.h"
#include "MonkeyFiles.h"
#include "MonkeyOutputs.h"
#include "MonkeyPresses.h"
#include "MonkeyProfile.h"
#include "MonkeySettings.h"
#include "MonkeySteps.h"
#include "MonkeyViews.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/FormatsAdvance.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "core/VideoList.h"
#include "user/ModalResponder.h"
#include "user/Rects.h"
#include "user/ProgramEnd.h"
#include "user/Shell.h"
#include "user/User.h"
#include "vcl/Mask.h"

namespace {

struct TMonkeyRow {
  String Path, OutName;
  Int64 Start = 0, End = 0;
  Integer CropLeft = 0, CropTop = 0, CropRight = 0, CropBottom = 0;
  Integer Volume = 0, Brightness = 0, Contrast = 0, Letterbox = 0;
  // What the source is, as the list probed it.
  Int64 Length = 0;
  bool HasVideo = false, HasAudio = false;
  Integer Width = 0, Height = 0;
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
  std::string OutDir;  // the output folder the program holds
  std::string OutDirShown;  // the text of the output folder's field
  bool OutDirFocused = false;  // the output folder's field has the focus
  std::array<long long, 9> Selection{};  // the profile and its parameters
  std::string OutExt;  // the extension of the profile's outputs ("" when it builds none)
  bool SoundOnly = false;  // the profile's outputs hold sound alone
  bool Converting = false;  // a conversion runs (its output is not whole yet)
  bool Paused = false;  // the conversion waits for its window's Resume
  bool RunShown = false;  // the conversion's window is up (a run goes on, perhaps asking first)
  std::string DrawnRows;  // where the rows drawn differ from the list; "" when they agree
  bool operator==(const TMonkeyState& o) const {
    return Answered == o.Answered && Ended == o.Ended && MainShown == o.MainShown && MainIconic == o.MainIconic &&
           MainActive == o.MainActive && MainEnabled == o.MainEnabled && Active == o.Active &&
           Editing == o.Editing && EditRow == o.EditRow && Selected == o.Selected && Rows == o.Rows &&
           OutDir == o.OutDir && OutDirShown == o.OutDirShown && OutDirFocused == o.OutDirFocused &&
           Selection == o.Selection &&
           Converting == o.Converting && Paused == o.Paused && RunShown == o.RunShown && DrawnRows == o.DrawnRows;
  }
};

// What a clip editor sequence did, and so what its row must hold after the step: the row as it
// stood with the step's edit made, worked out from the step (the drag's pixels, the text typed,
// the bar clicked), never read back from the editor.
struct TMonkeyEdit {
  Integer Row = -1;  // -1: no edit to look for
  TMonkeyRow Wanted;
  bool Typed = false;  // the range was typed: the row holds it to the tick
  // The effect bars set, by name: the values each may hold (a drag's end, within a pixel's worth).
  std::map<std::string, std::vector<Integer>> Effects;
  bool Refused = false;  // the step's values are ones OK refuses: the editor stays, the row unchanged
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

Integer& EffectOf(TMonkeyRow& row, const std::string& effect) {
  return effect == "Volume" ? row.Volume : effect == "Brightness" ? row.Brightness : row.Contrast;
}

// What of the step's edit the row lacks; "" when it holds all of it.
std::string MissingEdit(const TMonkeyEdit& edit, const TMonkeyRow& row) {
  std::string missing;
  auto expect = [&](const char* what, const std::string& wanted, const std::string& held) {
    if (wanted != held) missing += std::string(missing.empty() ? "" : "; ") + what + " " + wanted + " (it holds " + held + ")";
  };
  const TMonkeyRow& w = edit.Wanted;
  // The editor keeps times to the millisecond: a time it did not change may lose what lies below.
  const Int64 slack = edit.Typed ? 0 : 9999;
  if (std::llabs(row.Start - w.Start) > slack) expect("start", FormatTicks(true, w.Start), FormatTicks(true, row.Start));
  if (std::llabs(row.End - w.End) > slack) expect("end", FormatTicks(true, w.End), FormatTicks(true, row.End));
  for (const char* effect : {"Volume", "Brightness", "Contrast"}) {
    TMonkeyRow held = row, wanted = w;
    if (const auto set = edit.Effects.find(effect); set != edit.Effects.end()) {
      const std::vector<Integer>& values = set->second;
      if (std::find(values.begin(), values.end(), EffectOf(held, effect)) == values.end()) {
        std::string text;
        for (Integer v : values) text += (text.empty() ? "" : " or ") + std::to_string(v);
        expect(effect, text, std::to_string(EffectOf(held, effect)));
      }
    } else {
      expect(effect, std::to_string(EffectOf(wanted, effect)), std::to_string(EffectOf(held, effect)));
    }
  }
  auto crop = [](const TMonkeyRow& r) {
    return std::to_string(r.CropLeft) + "," + std::to_string(r.CropTop) + "," + std::to_string(r.CropRight) + "," +
           std::to_string(r.CropBottom);
  };
  expect("crop", crop(w), crop(row));
  expect("letterbox", std::to_string(w.Letterbox), std::to_string(row.Letterbox));
  expect("destination", "\"" + w.OutName + "\"", "\"" + row.OutName + "\"");
  return missing;
}

// The line of the program's log that says why it ended; "" when there is none.
std::string ProgramEndsLine(const std::string& log) {
  const size_t at = log.rfind("The program ends");
  if (at == std::string::npos) return "";
  const size_t end = log.find('\n', at);
  return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The end line says a person closed the main window (its caption's buttons, its system menu, a
// key, the window manager), not the program on its own.
bool ClosedByAPerson(const std::string& endsLine) {
  return endsLine.find("the main window was closed (") != std::string::npos &&
         endsLine.find("(by the program)") == std::string::npos;
}

std::string WithoutDelimiter(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The folder the file system takes a typed one for: a ".." in it climbs out of the folder before it.
std::string NormalFolder(const std::string& typed) {
  return WithoutDelimiter(std::filesystem::path(typed).lexically_normal().string());
}

// A box the program showed: its kind ("MessageBox" or a dialog's name), caption and text.
struct TShownBox {
  std::string Kind, Caption, Text;
};

// A window in front of the main window that has stood this many steps is asked to go: Escape,
// then Return, then a click on its close button, a step each. One that stays after all three
// answers nothing a person can do.
constexpr int kStandingSteps = 12;
// The main window in front, taking no input with nothing over it, this many steps in a row.
constexpr int kBlockedSteps = 3;
// Skips of one kind in a row that say something stopped working rather than the dice.
constexpr int kSkipsInARow = 3;
// How long a state may take to settle, a conversion to end when the driver waits for it, in ms.
constexpr int kSettleMs = 30000;
constexpr int kConversionMs = 90000;
// How long the program's loop may take to come back after a step starts (the last step may run
// into a conversion the driver waits for, and the closing of what is left up), in ms.
constexpr int kStepDeadlineMs = 240000;

// The names a step types into the open dialog, which opens in the clips' folder once it has added
// them there.
const std::vector<std::string> kTypedInTheOpenDialog = {"a.mp4", "c.wav"};

// Skips whose cause lies outside the program: the driver's choice or a person's doing (the first
// three are no fault however often they come).
const char* const kWouldEnd = "it would close the main window";
const char* const kOutOfSight =
    "the destination column is out of the list's sight (scrolled or narrowed): no name is typed";
const char* const kNoPicture = "no row has a picture to crop or to set effects on";
const char* const kRowOutOfSight = "the row is out of the list's sight (scrolled, or the window too small)";
// A window that a step before opened (a command clicked, its dialog slow to come) came up over the
// main window as the sequence clicked in its list: the click went to a window that takes none.
const char* const kCoveredByALateWindow = "a window the step before opened came up and took the click in the list";
// The step's point lies on the desktop's own window (a task bar) over the program's.
const char* const kOnTheDesktopsOwn =
    "its point lies on the desktop's own window (a task bar or panel) over the program's, or on the bare desktop";
// The step's wheel would turn over no window of the program's.
const char* const kOffTheProgram = "its point lies on none of the program's windows (the window manager's frame)";
// The box of an engine's failure in a run, and the failure of a source without sound for a
// profile of sound alone.
const char* const kEngineFailure = "Converting occured exception";
const char* const kNoSound = "The source has no sound, and this format holds sound only";
// A run's question before it replaces an output that is there.
const char* const kReplaceQuestion = "Are you sure you want to replace the exiting file '";
// A box the program showed while its window was iconic came back in front of it.
const char* const kBoxCameMeanwhile =
    "a box the program showed while the window was iconic came back in front of it";
// A tiling window manager keeps no window iconic.
const char* const kNeverIconic = "the window manager keeps the window from being iconic";

// The middle of the control of that name on `owner`.
POINT NamedPoint(TComponent* owner, const char* name) {
  return ControlPoint(dynamic_cast<TControl*>(owner->FindComponent(name)));
}

// Where a profile held differs from the one wanted, each index by its name.
std::string SelectionDifference(const std::array<long long, 9>& held, const std::array<long long, 9>& wanted) {
  std::string text;
  for (size_t i = 0; i < held.size(); ++i)
    if (held[i] != wanted[i])
      text += (text.empty() ? "" : ", ") + std::string(kSelectionNames[i]) + " " + std::to_string(held[i]) +
              " where it is " + std::to_string(wanted[i]);
  return SelectionText(held) + (text.empty() ? "" : " (" + text + ")");
}

}  // namespace

// The window manager of that name (kMonkeyWindowManagers); openbox for a name it does not know.
XWindowManager MonkeyWindowManager(const std::string& name) {
  return name == "icewm"      ? XWindowManager::IceWM
         : name == "metacity" ? XWindowManager::Metacity
         : name == "kwin"     ? XWindowManager::KWin
         : name == "i3"       ? XWindowManager::I3
         : name == "fluxbox"  ? XWindowManager::Fluxbox
         : name == "weston"   ? XWindowManager::Weston
                              : XWindowManager::Openbox;
}

class ProgramMonkey : public ProgramDesktopTest {
 protected:
  // Under the window manager the run names (MonkeySteps.h).
  static void SetUpTestSuite() { StartDesktop(MonkeyWindowManager(MonkeyRunFromEnvironment().WindowManager)); }
  static void TearDownTestSuite() { StopDesktop(); }

  void SetUp() override {
    ProgramDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Help and the updater find no program to open them, as on a bare desktop: nothing else starts.
    FShellSet = true;
    FShell = SetShellExecuteHandler([](HWND, const char*, const char*, const char*, const char*, int) {
      return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
    });
    // Every box and dialog the program shows is noted as it comes up, and left to the person.
    SetModalResponder([this](const ModalRequest& request) {
      std::lock_guard<std::mutex> lock(FBoxesLock);
      FBoxes.push_back({request.kind, request.caption, request.text});
      return 0;
    });
    for (const TMonkeyClip& clip : MonkeyClips()) MakeMonkeyClip(clip, Folder().File(clip.Name));
    FOut = Folder().File("out");
    std::filesystem::create_directory(FOut);
    // The other output folder a settings sequence types or picks, beside the first.
    FOtherOut = Folder().File("picked out");
    std::filesystem::create_directory(FOtherOut);
    for (const TMonkeyClip& clip : MonkeyClips())
      FClips[Folder().File(clip.Name)] = FingerprintOf(Folder().File(clip.Name));
    FTree = ListTree(Folder().Path(), {Folder().File("config"), Folder().File("temp")});
  }
  void TearDown() override {
    SetModalResponder(nullptr);
    if (FShellSet) SetShellExecuteHandler(FShell);
    ProgramDesktopTest::TearDown();
  }

  std::string HangReport() override {
    std::lock_guard<std::mutex> lock(FStepsLock);
    return StepsReport(FLastStep);
  }

  TMonkeyState Look() {
    TMonkeyState state;
    state.Answered = Program().Run([&] {
      state.Ended = ProgramEndNoted() || Quit();
      // The settings as the program holds them, also once its main window has gone.
      if (GlobalVideoList) state.OutDir = GlobalVideoList->GetOutDir();
      if (GlobalFormats) {
        state.Selection = SelectionIndexes(GlobalFormats->GetSelection());
        try {
          FormatDetail detail;
          GlobalFormats->BuildDetail(detail);
          state.OutExt = detail.FileExt;
          state.SoundOnly = detail.VCodecID <= 0;
        } catch (const Exception&) {
        }
      }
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
        const TVideoInfo& info = *GlobalVideoList->GetInfo(i);
        const TTaskInfo& t = *info.Task;
        state.Rows.push_back({GlobalVideoList->GetPath(i), t.OutName, t.StartTime, t.EndTime, t.Crop.Left,
                              t.Crop.Top, t.Crop.Right, t.Crop.Bottom, t.Volume, t.Brightness, t.Contrast,
                              t.LetterboxMode, info.Duration, info.HasVideo, info.HasAudio, info.Width, info.Height});
      }
      auto* outDir = dynamic_cast<TWinControl*>(FormMain->FindComponent("edtOutDir"));
      if (outDir) state.OutDirShown = outDir->GetText();
      const HWND focus = GetFocus();
      state.OutDirFocused = outDir && outDir->HandleAllocated() && focus &&
                            (focus == outDir->GetHandle() || IsChild(outDir->GetHandle(), focus));
      state.Converting = FormProgress && FormProgress->GetRun() && FormProgress->GetRun()->IsJobRunning();
      state.Paused = ConversionPaused();
      state.RunShown = FormProgress && FormProgress->GetVisible();
      state.DrawnRows = DrawnRowsFault(FormMain->FrameFileList, *GlobalVideoList);
    });
    return state;
  }

  // Waits until two looks in a row find the program the same; false when it does not settle within
  // its deadline (`last` is then the last look).
  bool Settle(XDriver& x, TMonkeyState* last) {
    *last = Look();
    int calm = 0;
    return x.WaitFor([&] {
      TMonkeyState now = Look();
      calm = now == *last && now.Answered ? calm + 1 : 0;
      *last = now;
      return calm >= 2;
    }, kSettleMs);
  }

  // The list is filled again through the open dialog, as a person fills it: Add and, once the
  // caret shows in the dialog's file name field, the clips' names in double quotes and Enter; then
  // Add again for the clip whose name holds a double quote, its whole path typed alone. False
  // when it is not filled: with why when the dialog did not come up at Add (a popup may have taken
  // the click), with a fault when the dialog came and takes no keys or does not add the clips typed.
  bool Refill(XDriver& x, std::string* why, std::string* fault) {
    Say("  (the list is empty: Add, and the clips typed into the open dialog)");
    ++FRefills;
    // The clean clips (one twice), then the others whose names a double quote can hold in the
    // field, then each of those whose name holds one.
    std::vector<std::string> typed, quoted;
    std::vector<std::vector<std::string>> groups = {{"a.mp4", "b.avi", "c.wav", "a.mp4"}, {}};
    for (size_t i = 3; i < MonkeyClips().size(); ++i) {
      const std::string& name = MonkeyClips()[i].Name;
      (name.find('"') == std::string::npos ? groups[1] : quoted).push_back(name);
    }
    for (const std::vector<std::string>& group : groups) {
      if (group.empty()) continue;
      std::string names;
      for (const std::string& clip : group) names += "\"" + Folder().File(clip) + "\" ";
      typed.insert(typed.end(), group.begin(), group.end());
      if (!AddTyped(x, names + "\n", typed.size(), why, fault)) return false;
    }
    for (const std::string& name : quoted) {
      typed.push_back(name);
      if (!AddTyped(x, Folder().File(name) + "\n", typed.size(), why, fault)) return false;
    }
    if (const std::string added = AddedFault(Look().Rows, typed); !added.empty()) {
      *fault = "the open dialog added other clips than the names typed into its file name field: " + added;
      return false;
    }
    FInDir = Folder().Folder();
    return true;
  }

  // Add, and `text` typed into the open dialog's file name field once it takes keys: the list must
  // then hold `rows` rows.
  bool AddTyped(XDriver& x, const std::string& text, size_t rows, std::string* why, std::string* fault) {
    x.Click(Program().Ask<POINT>([] { return CommandButtonPoint(FormMain, "Add"); }));
    if (!WaitForTitle(x, FOpenTitle)) {
      *why = "the open dialog did not come up at Add";
      return false;
    }
    // Keys typed before the dialog takes them are lost to it (the names' first characters).
    if (!x.WaitFor([&] { return Program().Ask<bool>([&] { return FileNameFieldTakesKeys(FOpenTitle); }); }, 20000)) {
      *fault = "the open dialog came up at Add and its file name field does not take the keys";
      return false;
    }
    // The keys reach the program through the X server's focus, which the window manager moves
    // on its own time (after a start of the program it may still be giving the main window the
    // focus): a person types once the dialog shows it has the focus. Where the window manager
    // keeps it on the main window the keys reach the program there as well.
    std::string focus;
    const auto focused = [&] {
      focus = FocusName(x);
      return focus == "\"" + FOpenTitle + "\"" || focus == "\"" + MainTitle() + "\"";
    };
    // Where the window manager gives the focus to no window, a person clicks into the field.
    if (!x.WaitFor(focused, 10000) && focus == "no window") {
      Say("  (the desktop gave the focus to no window: a click into the open dialog's file name field)");
      x.Click(Program().Ask<POINT>([] { return ControlPoint(FindControl(GetFocus())); }));
      x.WaitFor(focused, 10000);
    }
    Program().Ask<bool>([] {
      WatchKeys();
      ForgetKeys();
      return true;
    });
    x.Type(text);
    if (!x.WaitFor([&] { return Look().Rows.size() == rows; }, 30000)) {
      std::string taken;
      Program().Ask<bool>([&] { return KeyTakenIn(0, nullptr, &taken); });
      *fault = "the open dialog did not add what was typed into its file name field: " + text +
               " (the X server's focus as the keys were typed: " + focus + "; the keys the program took: " + taken +
               "; the field holds \"" + Program().Ask<std::string>([&] { return FileNameFieldText(FOpenTitle); }) +
               "\")";
      return false;
    }
    return true;
  }

  // What the rows added hold other than the clips of the scratch folder named (in the order the
  // names were typed into the open dialog); "" when they hold those.
  std::string AddedFault(const std::vector<TMonkeyRow>& added, const std::vector<std::string>& typed) {
    std::string named, held;
    for (const std::string& clip : typed) named += (named.empty() ? "" : ", ") + Folder().File(clip);
    for (const TMonkeyRow& row : added) held += (held.empty() ? "" : ", ") + row.Path;
    return named == held ? "" : "the rows added are " + held + " where the names typed were " + named;
  }

  // On the program's thread: the text of the file name field of the file dialog titled so.
  static std::string FileNameFieldText(const std::string& title) {
    for (Integer i = 0; i < Screen()->GetFormCount(); ++i) {
      TForm* form = Screen()->GetForms(i);
      if (form->GetCaption() != title) continue;
      if (auto* field = dynamic_cast<TWinControl*>(form->FindComponent("FileNameEdit"))) return field->GetText();
    }
    return "";
  }

  // On the program's thread: the file dialog titled so is active, with the focus (and so the
  // caret) in its file name field.
  static bool FileNameFieldTakesKeys(const std::string& title) {
    const HWND focus = GetFocus();
    TControl* field = focus ? FindControl(focus) : nullptr;
    if (!field || field->GetName() != "FileNameEdit") return false;
    const HWND dialog = GetAncestor(focus, GA_ROOT);
    char caption[256] = {};
    GetWindowText(dialog, caption, sizeof caption);
    return dialog == GetActiveWindow() && caption == title;
  }

  // Brings the main window to the state a sequence starts from, as a person would: no conversion
  // running (waited for), in front, alone (windows in front asked to go, popups closed with their
  // key, the destination's editor with a click below the rows where the list shows space there:
  // over full rows it stays, writing through), not iconic, with rows. False (with why) when
  // it cannot be brought there, with a fault when the list was not filled again as it should be.
  // A new window in front counts as headway: a conversion of many rows asks of each whether to
  // replace its file, one box after another.
  bool MakeMainReady(XDriver& x, std::string* why, std::string* fault) {
    XWindow asked = 0, escaped = 0, lastFront = 0;
    int asks = 0, escapes = 0, stuck = 0;
    const RECT screen = ScreenRect();
    for (int tries = 0; tries < 60 && stuck < 12; ++tries) {
      TMonkeyState s;
      if (!Settle(x, &s) || s.Ended) {
        *why = s.Ended ? "the program ended" : "the program did not settle";
        return false;
      }
      const std::vector<XWindow> stacking = x.Stacking();
      XDriver::Stacked top{};
      const bool popup = !stacking.empty() && TopOnScreen(x, &top) && top.client != stacking.back();
      const XWindow front = stacking.empty() ? 0 : stacking.back();
      stuck = front == lastFront ? stuck + 1 : 0;
      lastFront = front;
      const bool mainInFront = front && x.Title(front) == MainTitle();
      RECT frame{};
      const bool offScreen = mainInFront && OffScreen(x, front, screen, &frame);
      // A move by the window manager reaches the program a moment later, as a person sees the
      // window move; the program places its clicks' points where it holds its window to be.
      if (mainInFront && !x.WaitFor([&] { return MainPlaceKnown(x); }, 20000)) {
        *fault = "the program does not hold its main window where the window manager put it";
        return false;
      }
      POINT below{};
      const bool editorToClose = s.EditRow >= 0 && mainInFront && !popup && BelowTheRows(x, &below);
      if (s.MainActive && s.MainEnabled && mainInFront && !popup && !editorToClose && !s.Rows.empty() && !offScreen)
        return true;
      // A conversion is waited for while its window stands in front; a box over it (a question
      // that holds the run) is asked to go first.
      const std::string frontTitle = front ? x.Title(front) : "";
      if (s.Paused && frontTitle == "Converter") {
        // A click or a key on its Pause stopped it a step before: a person presses Resume.
        Say("  (the conversion is paused: its Resume)");
        x.Click(Program().Ask<POINT>([] { return NamedPoint(FormProgress, "btnPause"); }));
        x.WaitFor([&] { return !Look().Paused; }, 10000);
      } else if (s.Converting && !s.Paused && (frontTitle == "Converter" || mainInFront)) {
        Say("  (a conversion runs: the driver waits for its end)");
        if (!x.WaitFor([&] { return !Look().Converting; }, kConversionMs)) {
          *why = "the conversion did not end in " + std::to_string(kConversionMs / 1000) + " s";
          return false;
        }
      } else if (s.MainIconic) {
        Say("  (the task bar brings the main window back)");
        x.Activate(FMainWindow);
        x.WaitFor([&] {
          const TMonkeyState now = Look();
          return !now.MainIconic && !now.Active.empty();
        }, 20000);
      } else if (popup) {
        // A hint stays while the mouse rests on its item, whatever the keys: after two Escapes
        // it is left standing, the mouse is moved off it, as a person does.
        escapes = top.client == escaped ? escapes + 1 : 0;
        escaped = top.client;
        if (escapes < 2) {
          Say("  (Escape closes the popup on top)");
          PressEscape(x, s);
        } else {
          Say("  (the popup on top stays: the mouse is moved away from it)");
          x.MoveTo(AwayFrom(top.frame, front ? x.Geometry(front) : screen, screen));
        }
      } else if (!mainInFront && front) {
        // Escape, then Return, then the window manager's close, as for a window that stands long.
        asks = front == asked ? asks + 1 : 0;
        asked = front;
        const std::string& title = frontTitle;
        // Return in a file dialog would act on the file system with what it holds: Escape again.
        const bool escape = asks == 0 || asks == 3 || (asks == 1 && FileDialog(title));
        if (escape) PressEscape(x, s);
        else if (asks == 1) x.Key("Return");
        else x.Close(front);
        Say("  (\"" + title + "\" in front is asked to go: " +
            (escape ? "Escape" : asks == 1 ? "Return" : "the window manager's close") + ")");
      } else if (editorToClose) {
        Say("  (a click below the rows closes the destination's editor)");
        x.Click(below);
      } else if (!s.MainActive && s.Active.empty() && AwaitDesktopsActivation(x)) {
        // The desktop activated a window meanwhile, or was waited for: the program is looked at again.
      } else if (!s.MainActive) {
        Say("  (the main window is activated)");
        x.Activate(FMainWindow);
      } else if (s.Rows.empty()) {
        if (!Refill(x, why, fault)) return false;
      } else if (offScreen) {
        // A drag or a move took it partly off the screen: it is moved back, as a person drags it.
        Say("  (the main window is moved back onto the screen)");
        const int width = frame.Right - frame.Left, height = frame.Bottom - frame.Top;
        x.Move(front, {std::clamp<int>(frame.Left, 0, std::max<int>(0, screen.Right - width)),
                       std::clamp<int>(frame.Top, 0, std::max<int>(0, screen.Bottom - height))});
        x.WaitFor([&] { return !OffScreen(x, front, screen, &frame); }, 5000);
      } else {
        break;
      }
    }
    *why = "the main window is not in front, alone, with rows in its list";
    return false;
  }

  // On the program's thread: where the program's windows show what changes without their painting:
  // video, which the player draws on its own (the preview pane and the clip editor's), and the
  // caret, which blinks by inverting the pixels under it (a column of the window that has it). And
  // the window under the pointer: whether it shows its hot look hangs on whether it heard of the
  // pointer (not when a drag ended over it, or a modal window went from over it), while its
  // painting asks where the pointer is.
  static std::vector<RECT> MovingPictures() {
    std::vector<RECT> moving;
    POINT pointer;
    GetCursorPos(&pointer);
    if (HWND under = WindowFromPoint(pointer)) {
      RECT rect;
      GetWindowRect(under, &rect);
      moving.push_back(rect);
    }
    for (TPanel* panel : {FormMain ? FormMain->PanelPlay : nullptr, FormVideoEdit ? FormVideoEdit->PanelPlay : nullptr})
      if (panel && panel->HandleAllocated() && IsWindowVisible(panel->GetHandle())) {
        RECT rect;
        GetWindowRect(panel->GetHandle(), &rect);
        moving.push_back(rect);
      }
    POINT caret;
    if (HWND focus = GetFocus(); focus && GetCaretPos(&caret)) {
      RECT window;
      GetWindowRect(focus, &window);
      ClientToScreen(focus, &caret);
      moving.push_back({caret.X - 1, window.Top, caret.X + 3, window.Bottom});
    }
    return moving;
  }

  // The program's screen.
  RECT ScreenRect() {
    return Program().Ask<RECT>([] { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; });
  }

  // The program holds its main window where the X server has it.
  bool MainPlaceKnown(XDriver& x) {
    const RECT held = Program().Ask<RECT>([] {
      RECT rect{};
      GetWindowRect(FormMain->GetHandle(), &rect);
      return rect;
    });
    return held == x.Geometry(FMainWindow);
  }

  // Whether the frame of the window lies partly off the screen; `frame` is where it is.
  static bool OffScreen(XDriver& x, XWindow client, const RECT& screen, RECT* frame) {
    for (const XDriver::Stacked& top : x.Stack()) {
      if (top.client != client) continue;
      *frame = top.frame;
      return frame->Left < screen.Left || frame->Top < screen.Top || frame->Right > screen.Right ||
             frame->Bottom > screen.Bottom;
    }
    return false;
  }

  // The windows that act on the real file system.
  bool FileDialog(const std::string& title) const {
    return title == FOpenTitle || title == "Browse for Folder" || title == "Save As";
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
  // window), leaving out windows off the screen and the desktop's own (a task bar or a panel,
  // which some window managers keep over every window); false when none.
  bool TopOnScreen(XDriver& x, XDriver::Stacked* top) {
    const std::vector<XDriver::Stacked> stack = x.Stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (it->frame.Right <= 0 || it->frame.Bottom <= 0 || FDesktopWindows.count(it->client)) continue;
      *top = *it;
      return true;
    }
    return false;
  }

  // A person goes on in a window (a dialog come up, the main window after a dialog over it went)
  // once the window manager shows it active: it may take a while to make it so (KWin loaded,
  // weston a second or two), and a click meanwhile goes to the window manager, which lets it
  // through to no window, and keys reach no window. Where it names no active window, nothing is
  // waited for.
  static void AwaitShownActive(XDriver& x, XWindow window) {
    if (x.ActiveWindow() != 0) x.WaitFor([&] { return x.ActiveWindow() == window; }, 10000);
  }

  // When the window manager names as active a window no longer on the screen, waits for it to
  // activate the next window, as a person waits for a window to show active again: weston does so
  // a second or two after a dialog went (what the program asks meanwhile it does not follow, and
  // keys typed meanwhile reach no window). False when it names a window on the screen, or none.
  bool AwaitDesktopsActivation(XDriver& x) {
    const auto gone = [&] {
      const XWindow active = x.ActiveWindow();
      const std::vector<XWindow> shown = x.Stacking();
      return active && std::find(shown.begin(), shown.end(), active) == shown.end();
    };
    if (!gone()) return false;
    Say("  (the desktop's active window gone: the driver waits for the desktop to activate the next)");
    x.WaitFor([&] { return !gone(); }, 10000);
    return true;
  }

  // The point lies on a window of the desktop's own (a task bar) that stands over the program's.
  bool OnTheDesktopsOwn(XDriver& x, POINT p) {
    const std::vector<XDriver::Stacked> stack = x.Stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (PtInRect(&it->frame, p)) return FDesktopWindows.count(it->client) > 0;
    return false;
  }

  // The point lies on no window at all: the bare desktop, where a press opens the window
  // manager's menus and the wheel switches desktops (openbox).
  static bool OnNoWindow(XDriver& x, POINT p) {
    for (const XDriver::Stacked& window : x.Stack())
      if (PtInRect(&window.frame, p)) return false;
    return true;
  }

  // Notes the desktop's own windows on the screen: those that are neither a window a window
  // manager lists nor one of the program's (call with the main window up, nothing else).
  void NoteDesktopWindows(XDriver& x) {
    FDesktopWindows.clear();
    const std::vector<XWindow> clients = x.Stacking();
    for (const XDriver::Stacked& window : x.Stack())
      if (std::find(clients.begin(), clients.end(), window.client) == clients.end() &&
          !Program().Ask<bool>([&] { return ProgramWindowAt(window.frame) != nullptr; }))
        FDesktopWindows.insert(window.client);
  }

  // The window that has the X server's focus, by its title in quotes, for what the driver says.
  static std::string FocusName(XDriver& x) {
    const XWindow window = x.Focus();
    return window ? "\"" + x.Title(window) + "\"" : "no window";
  }

  // Escape, where the output folder's field may take it: one with the focus takes back what was
  // typed into it since it took the focus (the main window has kept it over other windows since).
  void PressEscape(XDriver& x, const TMonkeyState& s) {
    if (s.OutDirFocused) FOutDirTyped = true;
    x.Key("Escape");
  }

  // A corner of the screen off a popup, and off the window in front when one is.
  static POINT AwayFrom(const RECT& popup, const RECT& window, const RECT& screen) {
    const POINT corners[] = {{screen.Left + 2, screen.Bottom - 3}, {screen.Right - 3, screen.Bottom - 3},
                             {screen.Right - 3, screen.Top + 2}, {screen.Left + 2, screen.Top + 2}};
    for (const POINT& p : corners)
      if (!PtInRect(&popup, p) && !PtInRect(&window, p)) return p;
    for (const POINT& p : corners)
      if (!PtInRect(&popup, p)) return p;
    return corners[0];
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
    // A person clicks the program's windows, never the desktop's own over them (a task bar whose
    // buttons iconify and raise windows, a panel whose wheel switches desktops) nor the bare
    // desktop beside them.
    const bool pointed = step.Kind == MonkeyKind::Click || step.Kind == MonkeyKind::DoubleClick ||
                         step.Kind == MonkeyKind::RightClick || step.Kind == MonkeyKind::Wheel;
    if ((pointed || step.Kind == MonkeyKind::Drag) &&
        (OnTheDesktopsOwn(x, p) || OnNoWindow(x, p) || (step.Kind == MonkeyKind::Drag && OnTheDesktopsOwn(x, q)))) {
      *skipped = kOnTheDesktopsOwn;
      return false;
    }
    // The wheel turns what lies under it in the program's windows; over the window manager's frame
    // it shades and lowers the window (openbox), which then no longer shows on the screen.
    if (step.Kind == MonkeyKind::Wheel && !Program().Ask<bool>([&] { return WindowFromPoint(p) != nullptr; })) {
      *skipped = kOffTheProgram;
      return false;
    }
    switch (step.Kind) {
      case MonkeyKind::Click: x.Click(p); break;
      case MonkeyKind::DoubleClick: x.Click(p); x.Click(p); break;
      case MonkeyKind::RightClick: x.Click(p, 3); break;
      case MonkeyKind::Drag:
        x.Drag(p, q);
        // A drag on a caption is the window manager's move, which ends when it lets the keyboard
        // and the pointer go: a person's next click waits for the window to stop.
        x.WaitFor([&] { return !x.KeyboardGrabbed(); }, 20000);
        break;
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
      case MonkeyKind::Type:
        // Control on a typing step: what the field holds is selected first (Ctrl+A), to be replaced.
        if (step.Control) SelectAllKeys(x);
        x.Type(step.Text);
        break;
      case MonkeyKind::Command: {
        const POINT button = Program().Ask<POINT>([&] {
          auto* control = dynamic_cast<TControl*>(FormMain->FindComponent(step.Command.c_str()));
          return control ? ControlPoint(control) : CommandButtonPoint(FormMain, step.Command.c_str());
        });
        x.Click(button);
        break;
      }
      case MonkeyKind::Move: {
        // The room the window has on the screen by its own size (`area` may be a popup's).
        const RECT own = x.Geometry(front), screen = ScreenRect();
        const int width = own.Right - own.Left, height = own.Bottom - own.Top;
        x.Move(front, {static_cast<int>(step.ToX * std::max<int>(0, screen.Right - width)),
                       static_cast<int>(step.ToY * std::max<int>(0, screen.Bottom - height))});
        break;
      }
      case MonkeyKind::Close: x.Close(front); break;
      case MonkeyKind::Maximize: x.ToggleMaximized(front); break;
      case MonkeyKind::Minimize: return MinimizeAndRestore(x, front, skipped, fault);
      case MonkeyKind::Settings: return ChangeSettings(x, step.Settings, before, skipped, fault);
      case MonkeyKind::Converted:
        if (!before.MainActive || !before.MainEnabled || before.Rows.empty()) {
          *skipped = "the main window is not in front, alone, with rows in its list";
          return false;
        }
        return ConvertRows(x, true, skipped, fault);
      case MonkeyKind::Trimmed:
      case MonkeyKind::Cropped:
      case MonkeyKind::Effects:
        if (!EditInClipEditor(x, step, before, skipped, fault)) return false;
        // An edit the editor refused leaves it up over its box: there is nothing to convert.
        if (!step.ThenConvert || FEdit.Refused) return true;
        AwaitShownActive(x, FMainWindow);
        return ConvertRows(x, false, skipped, fault);
    }
    return true;
  }

  // Ctrl+A: what the field with the keys holds, selected.
  static void SelectAllKeys(XDriver& x) {
    x.Hold("Control_L", true);
    x.Key("a");
    x.Hold("Control_L", false);
  }

  // The row the step edits (of those there are before it): for a crop or effects, which work on a
  // picture, the first from the row drawn on that has one.
  static Integer EditedRow(const MonkeyStep& step, const TMonkeyState& before) {
    if (MonkeyTrimsGrouped(step))
      for (size_t i = 0; i < before.Rows.size(); ++i)
        if (const TMonkeyClip* clip = MonkeyClipNamed(std::filesystem::path(before.Rows[i].Path).filename().string());
            clip && clip->Grouped)
          return static_cast<Integer>(i);
    const Integer rows = static_cast<Integer>(before.Rows.size()), drawn = step.Count % rows;
    for (Integer k = 0; k < rows && step.Kind != MonkeyKind::Trimmed; ++k)
      if (before.Rows[static_cast<size_t>((drawn + k) % rows)].HasVideo) return (drawn + k) % rows;
    return drawn;
  }

  // The main window no longer takes input, or another of the program's windows is in front.
  bool CoveredByALateWindow() {
    const TMonkeyState now = Look();
    return !now.MainEnabled || !now.MainActive;
  }

  // Empty list space below the rows, in sight and on the screen, where a click closes the
  // destination's editor; false when the rows fill the list.
  bool BelowTheRows(XDriver& x, POINT* at) {
    const RECT screen = ScreenRect();
    return Program().Ask<bool>([&] { return FileListSpaceBelowRows(FormMain->FrameFileList, at); }) &&
           PtInRect(&screen, *at) && !OnTheDesktopsOwn(x, *at);
  }

  // Opens the clip editor on a row at the step's page, makes the step's edit, OK; then types a new
  // destination name for the row and, 0.05 s after its last key, clicks below the rows to close
  // the editor, or leaves it up (writing through) when the rows fill the list.
  // What the row must hold after the step is worked out from what the step did (FEdit).
  bool EditInClipEditor(XDriver& x, const MonkeyStep& step, const TMonkeyState& before, std::string* skipped,
                        std::string* fault) {
    const std::vector<XWindow> stacking = x.Stacking();
    XDriver::Stacked top{};
    if (!before.MainActive || !before.MainEnabled || before.Rows.empty() || stacking.empty() || !TopOnScreen(x, &top) || top.client != stacking.back()) {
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
    const RECT screen = ScreenRect();
    if (!PtInRect(&screen, source) || !PtInRect(&screen, commandPoint) || OnTheDesktopsOwn(x, source) ||
        OnTheDesktopsOwn(x, commandPoint)) {
      *skipped = "the row or the command is off the screen or under the desktop's own window";
      return false;
    }
    if (!Program().Ask<bool>([&] { return RowInSight(frame, row); })) {
      *skipped = kRowOutOfSight;
      return false;
    }
    const TMonkeyRow& was = before.Rows[static_cast<size_t>(row)];
    // The crop and effect pages work on a source with a picture: the dice chose the sound alone.
    if (step.Kind != MonkeyKind::Trimmed && !was.HasVideo) {
      *skipped = kNoPicture;
      return false;
    }
    Program().Ask<bool>([] {
      WatchPresses();
      ForgetPresses();
      return true;
    });
    x.Click(source);
    if (!x.WaitFor([&] { return Program().Ask<Integer>([&] { return frame->GetSelectedRow(); }) == row; }, 20000)) {
      if (CoveredByALateWindow()) {
        *skipped = kCoveredByALateWindow;
        return false;
      }
      // Where the click went, as far as the program tells, for whoever looks into it.
      const Integer found = Program().Ask<Integer>([&] { return FileRowAt(frame, source); });
      const Integer selected = Program().Ask<Integer>([&] { return frame->GetSelectedRow(); });
      *fault = "a click on row " + std::to_string(row) + ", in the list's sight, does not select it (at the point " +
               std::to_string(source.X) + "," + std::to_string(source.Y) + " the program finds row " +
               std::to_string(found) + "; row " + std::to_string(selected) + " stays selected; the program holds its " +
               "window where the X server has it: " + (MainPlaceKnown(x) ? "yes" : "no") +
               "; the presses it took since: " + Program().Ask<std::string>([] { return PressesTaken(); }) +
               "; the window it finds at the point now: " +
               Program().Ask<std::string>([&] { return WindowAt(source); }) + ")";
      return false;
    }
    x.Click(commandPoint);
    if (!WaitForTitle(x, "Edit")) {
      const auto asked = std::chrono::steady_clock::now();
      // A window that came up meanwhile (one the step before opened) took the click on the row
      // and the list lost its selection: the command rightly did nothing.
      if (Program().Ask<Integer>([&] { return frame->GetSelectedRow(); }) != row) {
        *skipped = "the row was no longer selected when the command was pressed";
        return false;
      }
      const auto answerMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
      // What the program saw, to tell a click that went elsewhere from one that was dropped, and a
      // program's thread that was busy (the clicks still waiting) from one that let them go.
      const std::string seen = Program().Ask<std::string>([&]() -> std::string {
        char kind[64] = {};
        HWND under = WindowFromPoint(commandPoint);
        if (under) GetClassName(under, kind, sizeof kind);
        return "the selected row is " + std::to_string(FormMain->FrameFileList->GetSelectedRow()) + ", the editor " +
               (FormVideoEdit->GetVisible() ? "shown" : "hidden") + ", under " + std::string(command) + "'s point (" +
               std::to_string(commandPoint.X) + "," + std::to_string(commandPoint.Y) + ") " + kind +
               ", under the row's point now row " + std::to_string(FileRowAt(frame, source)) +
               (before.Selected == row ? ", the row selected before its click too" : "") +
               "; the program answered after " + std::to_string(answerMs) + " ms";
      });
      *fault = std::string("the clip editor did not come up after ") + command + " on a selected row (" + seen + ")";
      return false;
    }
    // A person clicks in the editor once it stands where it shows: in front, where the program
    // placed it (the window manager may map it a moment after the program showed it).
    const XWindow editor = x.FindWindow("Edit");
    if (!x.WaitFor([&] {
          const RECT placed = Program().Ask<RECT>([] { return FormVideoEdit->GetBoundsRect(); });
          const RECT shown = x.Geometry(editor);
          return Look().Active == "Edit" && shown.Left == placed.Left && shown.Top == placed.Top;
        }, 20000)) {
      *fault = "the clip editor does not come in front where the program placed it";
      return false;
    }
    // And where the screen shows it: weston places a window shown again where it likes, and tells
    // the X server a moment later.
    if (!ScreenShowsWhatWasPainted(x)) {
      *fault = "the screen does not show the clip editor where the X server has it";
      return false;
    }
    TMonkeyEdit edit;
    edit.Row = row;
    edit.Wanted = was;
    switch (step.Kind) {
      case MonkeyKind::Trimmed: {
        // The range typed, each time over its field and applied with its button, the end first
        // when it lies past the end there is (the bar keeps its start before its end).
        long long startMs = 0, endMs = 0;
        MonkeyTrimTimes(step, &startMs, &endMs);
        const auto control = [](const char* name) {
          return dynamic_cast<TWinControl*>(FormVideoEdit->FindComponent(name));
        };
        const auto typeTime = [&](const char* field, const char* apply, long long ms) {
          char text[16];
          std::snprintf(text, sizeof text, "00:00:00.%03lld", ms);
          x.Click(Program().Ask<POINT>([&] { return ControlPoint(control(field)); }));
          if (!x.WaitFor([&] { return Program().Ask<bool>([&] { return GetFocus() == control(field)->GetHandle(); }); },
                         5000)) {
            *fault = std::string("a click on the trim's ") + field + " does not give it the focus";
            return false;
          }
          SelectAllKeys(x);
          x.Type(text);
          String shown;
          if (!x.WaitFor([&] { return (shown = Program().Ask<String>([&] { return control(field)->GetText(); })) == text; },
                         5000)) {
            *fault = std::string("the trim's ") + field + " shows \"" + shown + "\" after \"" + text + "\" was typed over it";
            return false;
          }
          x.Click(Program().Ask<POINT>([&] { return ControlPoint(control(apply)); }));
          return true;
        };
        const bool endFirst = endMs * 10000 > was.End;
        if (!(endFirst ? typeTime("edtEnd", "btnEndApply", endMs) && typeTime("edtStart", "btnStartApply", startMs)
                       : typeTime("edtStart", "btnStartApply", startMs) && typeTime("edtEnd", "btnEndApply", endMs)))
          return false;
        edit.Wanted.Start = startMs * 10000;
        edit.Wanted.End = endMs * 10000;
        edit.Typed = true;
        if (endMs <= startMs) {
          edit.Refused = true;
          break;
        }
        // The bar stands for the clip's whole length (the list's): its handles stand where the
        // times typed lie on its track, the start's right edge and the end's left edge, within a
        // pixel.
        struct THandles {
          double TrackLeft = 0, TrackWidth = 0;
          int StartRight = 0, EndLeft = 0;
        };
        const double lengthMs = static_cast<double>(was.Length) / 10000;
        const auto handles = [] {
          TframSeekBar* b = FormVideoEdit->RangeSlider;
          return THandles{b->imgBackground->GetLeft() + 7.0, b->imgBackground->GetWidth() - 14.0,
                          b->imgStart->GetLeft() + b->imgStart->GetWidth(), b->imgEnd->GetLeft()};
        };
        const auto pixel = [&](const THandles& h, long long ms) { return h.TrackLeft + ms / lengthMs * h.TrackWidth; };
        THandles at;
        if (!x.WaitFor([&] {
              at = Program().Ask<THandles>(handles);
              return std::abs(at.StartRight - pixel(at, startMs)) <= 1 && std::abs(at.EndLeft - pixel(at, endMs)) <= 1;
            }, 5000)) {
          *fault = "the range bar of a clip " + FormatTicks(true, was.Length) + " long shows the range typed, " +
                   std::to_string(startMs) + ".." + std::to_string(endMs) + " ms, with its handles at " +
                   std::to_string(at.StartRight) + ".." + std::to_string(at.EndLeft) + " where the times lie at " +
                   std::to_string(std::lround(pixel(at, startMs))) + ".." + std::to_string(std::lround(pixel(at, endMs)));
          return false;
        }
        break;
      }
      case MonkeyKind::Cropped: {
        // The crop is kept while the crop page's frame is up, which a source with a picture has.
        if (!Program().Ask<bool>([] { return FormVideoEdit->GetCropWindowRect().Width() > 0; })) {
          *fault = "the crop page shows no crop frame for a source with a picture";
          return false;
        }
        const POINT edge = Program().Ask<POINT>([&] {
          return ControlPoint(dynamic_cast<TControl*>(FormVideoEdit->FindComponent(("spe" + step.Command).c_str())));
        });
        Program().Ask<bool>([] {
          ForgetPresses();
          return true;
        });
        x.Click(edge);
        const auto focused = [&] {
          return Program().Ask<bool>([&] {
            auto* spin = dynamic_cast<TWinControl*>(FormVideoEdit->FindComponent(("spe" + step.Command).c_str()));
            const HWND focus = GetFocus();
            return focus && (focus == spin->GetHandle() || IsChild(spin->GetHandle(), focus));
          });
        };
        // A loaded machine may keep the program from the click for seconds, as from every other.
        if (!x.WaitFor(focused, 20000)) {
          *fault = "a click on the crop's " + step.Command + " field does not give it the focus (the presses the program " +
                   "took since: " + Program().Ask<std::string>([] { return PressesTaken(); }) +
                   "; the window it finds at the point now: " + Program().Ask<std::string>([&] { return WindowAt(edge); }) + ")";
          return false;
        }
        for (int press = 0; press < step.Presses; ++press) x.Key(step.Key.c_str());
        x.Key("Tab");
        // The edge steps by the field's page (10) or by 1 and stays within the picture; the crop
        // is kept in order.
        const bool across = step.Command == "Left" || step.Command == "Right";
        TMonkeyRow& w = edit.Wanted;
        Integer& side = step.Command == "Left" ? w.CropLeft : step.Command == "Right" ? w.CropRight
                                               : step.Command == "Top" ? w.CropTop : w.CropBottom;
        const Integer by = (step.Key == "Prior" || step.Key == "Next" ? 10 : 1) *
                           (step.Key == "Prior" || step.Key == "Up" ? 1 : -1);
        const Integer stepped = std::clamp<Integer>(side + by * step.Presses, 0, across ? was.Width : was.Height);
        side = stepped;
        const Integer l = std::min(w.CropLeft, w.CropRight), r = std::max(w.CropLeft, w.CropRight);
        const Integer t = std::min(w.CropTop, w.CropBottom), b = std::max(w.CropTop, w.CropBottom);
        w.CropLeft = l, w.CropRight = r, w.CropTop = t, w.CropBottom = b;
        if (l == r || t == b) edit.Refused = true;
        // The field shows the stepped value once it has lost the focus; where it does not, a key
        // was lost on its way.
        String shown;
        if (!x.WaitFor([&] {
              shown = Program().Ask<String>([&] {
                return dynamic_cast<TWbSpinEdit*>(FormVideoEdit->FindComponent(("spe" + step.Command).c_str()))->GetText();
              });
              return std::atoi(shown.c_str()) == stepped;
            }, 5000)) {
          *fault = "the crop's " + step.Command + " field shows \"" + shown + "\" after " + step.Key + " was pressed " +
                   std::to_string(step.Presses) + " times in it";
          return false;
        }
        if (!PickLetterbox(x, step.Line, fault)) return false;
        w.Letterbox = step.Line;
        break;
      }
      case MonkeyKind::Effects: {
        // Each bar's thumb pressed at its middle and dragged along its track, as a person sets a
        // bar: it takes the position where the drag ends (within a pixel's worth, as the pixels
        // fall); its key then sets it to an end.
        for (int i = 0; i < 3; ++i) {
          const std::string bar = kMonkeyEffects[i];
          const TBarDrag drag = Program().Ask<TBarDrag>([&] {
            ForgetPresses();
            return EffectBarDrag(bar.c_str(), step.Bars[i]);
          });
          x.Drag(drag.From, drag.To, [&] { return Program().Ask<bool>([&] { return EffectBarSliding(bar.c_str()); }); });
          std::vector<Integer>& values = edit.Effects[bar];
          for (Integer v = std::max(drag.Min, drag.Position - drag.Slack); v <= std::min(drag.Max, drag.Position + drag.Slack); ++v)
            values.push_back(v);
          Integer held = 0;
          if (!x.WaitFor([&] {
                held = Program().Ask<Integer>([&] { return EffectBarPosition(bar.c_str()); });
                return std::find(values.begin(), values.end(), held) != values.end();
              }, 5000)) {
            *fault = "the " + bar + " bar's thumb dragged to " + std::to_string(step.Bars[i]) + " of its track holds " +
                     std::to_string(held) + " where the drag's end puts it at " + std::to_string(drag.Position) +
                     " (the presses the program took: " + Program().Ask<std::string>([] { return PressesTaken(); }) +
                     ")";
            return false;
          }
          if (step.BarKeys[i].empty()) continue;
          if (!x.WaitFor([&] { return Program().Ask<bool>([&] { return EffectBarFocused(bar.c_str()); }); }, 20000)) {
            *fault = "the " + bar + " bar dragged does not take the focus";
            return false;
          }
          x.Key(step.BarKeys[i].c_str());
          values = {step.BarKeys[i] == "End" ? drag.Max : drag.Min};
        }
        break;
      }
      default: break;
    }
    const size_t boxes = BoxesShown();
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->ButtonOK); }));
    if (!x.WaitFor([&] { return x.FindWindow("Edit") == 0 || BoxesShown() > boxes; }, 20000) ||
        x.FindWindow("Edit") != 0) {
      // The editor refuses an empty range or crop with a box and stays; the row keeps what it held.
      if (edit.Refused && BoxesShown() > boxes) {
        edit.Wanted = was;
        edit.Effects.clear();
        FEdit = edit;
        return true;
      }
      *fault = std::string("the clip editor stayed up after OK on an edit it takes") +
               (BoxesShown() > boxes ? ", with a box" : "") + " (" + MonkeyRowText(edit.Wanted) + ")";
      return false;
    }
    if (edit.Refused) {
      *fault = "the clip editor took OK with an empty range or crop (" + MonkeyRowText(edit.Wanted) + ")";
      return false;
    }
    FEdit = edit;
    // A column widened by a drag may push the destination out of the list's sight, or a drag
    // narrow it to nothing, as a person may have wanted it: there is nothing to click then.
    if (!Program().Ask<bool>([&] { return DestinationInSight(frame, row); })) {
      *skipped = kOutOfSight;
      return false;
    }
    const POINT cell = Program().Ask<POINT>([&] {
      ForgetPresses();
      return FileCellPoint(frame, row, 3);
    });
    AwaitShownActive(x, FMainWindow);
    x.Click(cell);
    if (!x.WaitFor([&] { return Look().EditRow == row; }, 20000)) {
      if (CoveredByALateWindow()) {
        *skipped = kCoveredByALateWindow;
        return false;
      }
      // Where the click went, as far as the program tells: whether it had it, and on which window.
      *fault = "a click on row " + std::to_string(row) + "'s destination, in the list's sight, brings no editor over it " +
               "(at the point " + std::to_string(cell.X) + "," + std::to_string(cell.Y) + " the program finds row " +
               std::to_string(Program().Ask<Integer>([&] { return FileRowAt(frame, cell); })) +
               ", whose destination is " +
               (Program().Ask<bool>([&] { return FileCellPoint(frame, row, 3) == cell; }) ? "still there" : "no longer there") +
               "; the program holds its window where the X server has it: " + (MainPlaceKnown(x) ? "yes" : "no") +
               "; the presses it took since: " + Program().Ask<std::string>([] { return PressesTaken(); }) +
               "; the window it finds at the point now: " + Program().Ask<std::string>([&] { return WindowAt(cell); }) + ")";
      return false;
    }
    SelectAllKeys(x);
    x.Type(step.Text);
    FEdit.Wanted.OutName = step.Text;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    POINT below{};
    if (BelowTheRows(x, &below)) x.Click(below);
    return true;
  }

  // The main window's Convert, as a person converts the list: each question whether to replace an
  // output answered OK where `replace` (every output is then new or written again) or Cancel (only
  // the outputs that are not there yet are made), and the run's other boxes (its end, an engine's
  // failure) closed by Return, each key pressed once the window manager has given the box the
  // keys, and the Log window a failure shows after its box closed by Escape; a run that a key
  // paused meanwhile resumed; the conversion's window closed by its Close once the run is over.
  // The outputs are read after the step. False with why when the run does not end in time.
  bool ConvertRows(XDriver& x, bool replace, std::string* skipped, std::string* fault) {
    ++FConversions;
    const POINT convert = Program().Ask<POINT>([] {
      ForgetPresses();
      return NamedPoint(FormMain, "Convert");
    });
    x.Click(convert);
    const auto started = [&] {
      const TMonkeyState s = Look();
      return s.RunShown || !s.MainActive;
    };
    if (!x.WaitFor(started, 20000)) {
      *fault = "Convert on a main window with rows brings neither the conversion's window nor a box (the presses the "
               "program took since: " + Program().Ask<std::string>([] { return PressesTaken(); }) +
               "; the window it finds at the point now: " + Program().Ask<std::string>([&] { return WindowAt(convert); }) +
               ")";
      return false;
    }
    const auto over = [&] {
      return Program().Ask<bool>([] { return FormProgress && FormProgress->GetVisible() && FormProgress->GetRun()->IsFinished(); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConversionMs);
    TMonkeyState s;
    while (std::chrono::steady_clock::now() < deadline) {
      s = Look();
      if (s.Active == "Information" || s.Active == "Error" || s.Active == "Log") {
        const XWindow window = x.FindWindow(s.Active);
        x.WaitFor([&] { return FocusName(x) == "\"" + s.Active + "\""; }, 10000);
        const std::vector<TShownBox> shown = BoxesSince(0);
        const bool question = !shown.empty() && shown.back().Text.rfind(kReplaceQuestion, 0) == 0;
        x.Key(s.Active == "Log" || (question && !replace) ? "Escape" : "Return");
        x.WaitFor([&] { return x.FindWindow(s.Active) != window; }, 10000);
      } else if (s.Paused && s.Active == "Converter") {
        Say("  (the conversion is paused: its Resume)");
        x.Click(Program().Ask<POINT>([] { return NamedPoint(FormProgress, "btnPause"); }));
        x.WaitFor([&] { return !Look().Paused; }, 10000);
      } else if (s.RunShown && over()) {
        AwaitShownActive(x, x.FindWindow("Converter"));
        x.Click(Program().Ask<POINT>([] { return NamedPoint(FormProgress, "btnCancel"); }));
        x.WaitFor([&] { return !Look().RunShown; }, 10000);
      } else if (!s.RunShown && s.MainEnabled) {
        ++FConversionsMade;
        return true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    *skipped = "the conversion did not end in " + std::to_string(kConversionMs / 1000) + " s";
    Say("  (in front at the end: \"" + s.Active + "\"; the conversion's window " + (s.RunShown ? "up" : "down") +
        ", converting: " + (s.Converting ? "yes" : "no") + ", the run over: " + (over() ? "yes" : "no") + ")");
    return false;
  }

  // The clip editor's letterbox list dropped by a click and its line `line` clicked once the screen
  // shows the lines, as a person picks one: the lines go and the box holds that line.
  bool PickLetterbox(XDriver& x, int line, std::string* fault) {
    x.Click(Program().Ask<POINT>([] {
      ForgetPresses();
      return LetterboxPoint();
    }));
    POINT at{};
    const auto shown = [&] { return Program().Ask<bool>([&] { return LetterboxLinePoint(line, &at); }); };
    if (!x.WaitFor(shown, 20000)) {
      *fault = "a click on the letterbox list does not drop its lines (the presses the program took since: " +
               Program().Ask<std::string>([] { return PressesTaken(); }) + ")";
      return false;
    }
    ScreenShowsWhatWasPainted(x);
    shown();
    Program().Ask<bool>([] {
      ForgetPresses();
      return true;
    });
    x.Click(at);
    bool dropped = true;
    int held = -1;
    if (!x.WaitFor([&] {
          dropped = Program().Ask<bool>([] { return LetterboxDropped(); });
          held = Program().Ask<int>([] { return LetterboxLine(); });
          return !dropped && held == line;
        }, 20000)) {
      *fault = std::string("the letterbox list's line \"") + kMonkeyLetterboxes[line] + "\" clicked at " +
               std::to_string(at.X) + "," + std::to_string(at.Y) + ", the list " +
               (dropped ? "stays down" : "holds line " + std::to_string(held)) +
               " (the presses the program took since: " + Program().Ask<std::string>([] { return PressesTaken(); }) +
               "; the window it finds at the point now: " + Program().Ask<std::string>([&] { return WindowAt(at); }) + ")";
      return false;
    }
    return true;
  }

  // The window manager iconifies the window in front, the task bar brings it back (as
  // _NET_ACTIVE_WINDOW asks) and Escape is pressed: the window comes back active and the key goes
  // to it. False with why when the window manager keeps no window iconic (a tiling one).
  bool MinimizeAndRestore(XDriver& x, XWindow front, std::string* skipped, std::string* fault) {
    const std::string title = x.Title(front);
    const RECT place = x.Geometry(front);
    const HWND window = Program().Ask<HWND>([&] { return ProgramWindowAt(place); });
    if (!window) {
      *skipped = "the window in front is none of the program's";
      return false;
    }
    const size_t boxes = BoxesShown();
    x.Iconify(front);
    if (!x.WaitFor([&] { return x.Iconic(front); }, 10000)) {
      *skipped = kNeverIconic;
      return false;
    }
    // A person reaches for the task bar once the windows have gone (the program may take its
    // other windows along a moment later).
    TMonkeyState gone;
    Settle(x, &gone);
    x.Activate(front);
    if (!x.WaitFor([&] { return !x.Iconic(front) && Look().Active == title; }, 20000)) {
      // A box the program showed meanwhile (a run's end, over its window) comes back in front of it.
      const std::string active = Look().Active;
      for (const TShownBox& box : BoxesSince(boxes))
        if (!x.Iconic(front) && box.Caption == active) {
          *skipped = kBoxCameMeanwhile;
          return false;
        }
      *fault = "\"" + title + "\", iconified by the window manager, does not come back active when the task bar "
               "activates it (the program's active window: \"" + Look().Active + "\")";
      return false;
    }
    // The program shows the window active as the window manager restores it; the keys reach it
    // once the window manager has given it the X server's focus, a moment later.
    std::string focus;
    x.WaitFor([&] { return (focus = FocusName(x)) == "\"" + title + "\""; }, 10000);
    Program().Ask<bool>([] {
      WatchKeys();
      ForgetKeys();
      return true;
    });
    x.Key("Escape");
    std::string taken;
    if (!x.WaitFor([&] { return Program().Ask<bool>([&] { return KeyTakenIn(VK_ESCAPE, window, &taken); }); }, 10000)) {
      *fault = "Escape pressed into \"" + title + "\", brought back by the task bar, reaches none of its windows "
               "(the X server's focus as it was pressed: " + focus + "; the keys the program took since: " + taken + ")";
      return false;
    }
    return true;
  }

  // Picks another line than `current` in the drop-down list (the profile list's, or a Settings
  // row's) that a click at `at` drops (by the mouse) or Alt+Down drops (by keys, the list having
  // the focus): the line's index, worked out from the pick (the line clicked, or `current` stepped
  // by the keys within the list's `lines`); -1 with a fault when the list does not drop down or
  // stays down.
  int PickLine(XDriver& x, const MonkeyPick& pick, bool profile, POINT at, int current, int lines,
               const std::string& what, std::string* fault) {
    const auto inSight = [profile](int* first, int* count) {
      return profile ? ProfileLinesInSight(FormMain, first, count) : SettingsLinesInSight(first, count);
    };
    const auto dropped = [&] {
      return Program().Ask<bool>([&] {
        int first = 0, count = 0;
        return inSight(&first, &count);
      });
    };
    // A click on a row already selected drops its list at once: then it is down already.
    if (dropped()) {
    } else if (pick.ByKeys) {
      x.Hold("Alt_L", true);
      x.Key("Down");
      x.Hold("Alt_L", false);
    } else {
      x.Click(at);
    }
    if (!x.WaitFor(dropped, 20000)) {
      *fault = what + " does not drop its list down at " + (pick.ByKeys ? "Alt+Down" : "a click") +
               " (the presses the program took since the row was clicked: " +
               Program().Ask<std::string>([] { return PressesTaken(); }) + ")";
      return -1;
    }
    int picked = -1;
    POINT clicked{};
    bool stood = true;
    if (pick.ByKeys) {
      // The keys step from the line the list stands on as it drops, which is not the profile held
      // once a step typed over the box: the line that text starts to name, or none (the list then
      // starts before its first line).
      if (profile) current = Program().Ask<int>([] { return ProfileDroppedLine(FormMain); });
      // A person changes the setting: keys that would stay on the line shown go the other way.
      const auto stepped = [&](int presses) { return std::clamp(current + presses, 0, std::max(0, lines - 1)); };
      // On no line, Up finds none: the keys go down.
      const int presses = current < 0                           ? std::abs(pick.Presses)
                          : stepped(pick.Presses) == current ? -pick.Presses
                                                              : pick.Presses;
      for (int i = 0; i < std::abs(presses); ++i) x.Key(presses > 0 ? "Down" : "Up");
      x.Key("Return");
      picked = stepped(presses);
    } else {
      // The line where the list shows it once it stands still (a list scrolls to its chosen line
      // as it drops), as a person sees it before clicking.
      POINT line{}, was{-1, -1};
      int wasPicked = -2, still = 0;
      stood = x.WaitFor([&] {
        picked = Program().Ask<int>([&] {
          int first = 0, count = 0;
          if (!inSight(&first, &count)) return -1;
          // Another line than the one shown, where the list offers one.
          std::vector<int> others;
          for (int i = first; i < first + count; ++i)
            if (i != current || count == 1) others.push_back(i);
          const int chosen = others[std::min(others.size() - 1, static_cast<size_t>(pick.Place * others.size()))];
          const bool shown = profile ? ProfileLinePoint(FormMain, chosen, &line) : SettingsLinePoint(chosen, &line);
          return shown ? chosen : -1;
        });
        still = picked == wasPicked && line == was ? still + 1 : 0;
        wasPicked = picked;
        was = line;
        return still >= 3;
      }, 5000);
      if (picked < 0) {
        *fault = what + "'s list dropped down shows no line to click";
        return -1;
      }
      // A person clicks the line once the screen shows the list: weston shows a window, and takes
      // the clicks on it, a moment after the program showed it. (The step's screen check judges.)
      ScreenShowsWhatWasPainted(x);
      Program().Ask<bool>([] {
        WatchPresses();
        ForgetPresses();
        return true;
      });
      x.Click(line);
      clicked = line;
    }
    if (!x.WaitFor([&] { return !dropped(); }, 20000)) {
      *fault = what + "'s list stays down after " + (pick.ByKeys ? "Return" : "a click on one of its lines");
      // Where the click went, as far as the program tells: whether it had it, and on which window.
      if (!pick.ByKeys)
        *fault += " (line " + std::to_string(picked) + " clicked at " + std::to_string(clicked.X) + "," +
                  std::to_string(clicked.Y) + (stood ? "" : ", where the list had not stood still for 5 s") +
                  "; the presses the program took since: " + Program().Ask<std::string>([] { return PressesTaken(); }) +
                  "; the window it finds at the point now: " +
                  Program().Ask<std::string>([&] { return WindowAt(clicked); }) + ")";
      return -1;
    }
    // A person goes on once the list has gone from the screen: weston shows it, and takes the
    // clicks on it, for a moment after the program took it down. (The step's screen check judges.)
    ScreenShowsWhatWasPainted(x);
    return picked;
  }

  // Waits until the program holds the profile `wanted`; a fault naming what differs otherwise.
  bool HoldsSelection(XDriver& x, const std::array<long long, 9>& wanted, const std::string& after,
                      std::string* fault) {
    std::array<long long, 9> held{};
    if (x.WaitFor([&] { return (held = Look().Selection) == wanted; }, 10000)) return true;
    *fault = "after " + after + " the program holds the profile " + SelectionDifference(held, wanted);
    return false;
  }

  // A person's settings (MonkeySettingsChange): a profile picked in the main window, two rows of
  // the Settings dialog changed and OK, perhaps the output folder typed or picked, perhaps the
  // program ended. After each part the program must hold what the part did, worked out from what
  // the driver did; the program's end then writes it, which the restart checks.
  bool ChangeSettings(XDriver& x, const MonkeySettingsChange& change, const TMonkeyState& before,
                      std::string* skipped, std::string* fault) {
    if (!before.MainActive || !before.MainEnabled) {
      *skipped = "the main window is not in front, alone, with rows in its list";
      return false;
    }
    // The profile: the keys reach its list by Tab, as a person without a mouse goes there.
    if (change.Profile.ByKeys) {
      bool focused = Program().Ask<bool>([] { return ProfileListFocused(FormMain); });
      for (int tabs = 0; !focused && tabs < 40; ++tabs) {
        const HWND was = Program().Ask<HWND>([] { return GetFocus(); });
        x.Key("Tab");
        x.WaitFor([&] { return Program().Ask<HWND>([] { return GetFocus(); }) != was; }, 3000);
        focused = Program().Ask<bool>([] { return ProfileListFocused(FormMain); });
      }
      if (!focused) {
        *fault = "Tab pressed 40 times in the main window never brings the focus to the profile list";
        return false;
      }
    }
    const int profiles = Program().Ask<int>([] { return ProfileLines(FormMain); });
    const int profile = PickLine(x, change.Profile, true, Program().Ask<POINT>([] { return ProfileListPoint(FormMain); }),
                                 static_cast<int>(before.Selection[0]), profiles, "the profile list", fault);
    if (profile < 0) return false;
    std::array<long long, 9> wanted{};
    // A profile picked comes with its own defaults for the rest.
    if (!x.WaitFor([&] { return (wanted = Look().Selection)[0] == profile; }, 10000)) {
      *fault = "the profile list's line " + std::to_string(profile) + " picked, the program holds profile " +
               std::to_string(wanted[0]);
      return false;
    }
    // The Settings dialog: each row selected by a click, then its line picked.
    x.Click(Program().Ask<POINT>([] { return NamedPoint(FormMain, "Advance"); }));
    if (!WaitForTitle(x, "Settings") || !x.WaitFor([&] { return Look().Active == "Settings"; }, 20000)) {
      *fault = "Advance brings no Settings dialog in front";
      return false;
    }
    AwaitShownActive(x, x.FindWindow("Settings"));
    // And where the screen shows it (weston places a window shown again where it likes, and tells
    // the X server a moment later).
    if (!ScreenShowsWhatWasPainted(x)) {
      *fault = "the screen does not show the Settings dialog where the X server has it";
      return false;
    }
    const int doubleClickMs = Program().Ask<int>([] { return static_cast<int>(GetDoubleClickTime()); });
    std::string rows;
    int changed = -1;  // the row changed first
    for (int k = 0; k < 2; ++k) {
      // A row the profile does not offer (a picture's, for sound alone), offers one line in (a
      // codec), or that a folded group hides: the next one that takes a change.
      int row = change.Rows[k];
      const auto changes = [&] {
        return row != changed && Program().Ask<bool>([&] {
                 return SettingsRowEnabled(row) && SettingsRowShown(row) && SettingsRowLines(row) > 1;
               });
      };
      int tries = 0;
      for (; tries < kSettingsRows && !changes(); ++tries) row = (row + 1) % kSettingsRows;
      if (tries == kSettingsRows) break;  // no row shows that takes one
      changed = row;
      const std::string name = kSettingsRowNames[row];
      const POINT at = Program().Ask<POINT>([&] {
        WatchPresses();
        ForgetPresses();
        return SettingsRowPoint(row);
      });
      x.Click(at);
      if (!x.WaitFor([&] { return Program().Ask<int>([] { return SettingsRowSelected(); }) == row; }, 10000)) {
        *fault = "a click on the Settings dialog's row " + name + " does not select it (the presses the program took: " +
                 Program().Ask<std::string>([] { return PressesTaken(); }) + "; the window it finds at the point: " +
                 Program().Ask<std::string>([&] { return WindowAt(at); }) + ")";
        return false;
      }
      // A person's next click on the row comes apart from the first, not as a double click.
      if (!change.RowPicks[k].ByKeys) std::this_thread::sleep_for(std::chrono::milliseconds(doubleClickMs + 100));
      const int index = SettingsRowIndex(row);
      const int lines = Program().Ask<int>([&] { return SettingsRowLines(row); });
      const int picked = PickLine(x, change.RowPicks[k], false, at, index >= 0 ? static_cast<int>(wanted[index]) : 0, lines,
                                  "the Settings dialog's row " + name, fault);
      if (picked < 0) return false;
      if (index >= 0) wanted[index] = picked;
      rows += (rows.empty() ? "" : " and ") + name + " " + std::to_string(picked);
    }
    x.Click(Program().Ask<POINT>([] { return NamedPoint(FormMain->GetSettings(), "OK"); }));
    if (!x.WaitFor([&] { return x.FindWindow("Settings") == 0; }, 20000)) {
      *fault = "the Settings dialog stays up after OK";
      return false;
    }
    AwaitShownActive(x, FMainWindow);
    if (!HoldsSelection(x, wanted, "the profile's line " + std::to_string(profile) + " and the Settings dialog's " +
                                       (rows.empty() ? "OK" : rows + " picked, OK"), fault))
      return false;
    Say("  (the profile " + std::to_string(profile) + " picked, in the Settings dialog " +
        (rows.empty() ? std::string("no row takes a change") : rows + " picked") + ": the program holds " +
        SelectionText(wanted) + ")");
    FSelectionSet = wanted;
    FSelectionSetKnown = true;
    if (change.Folder != MonkeySettingsChange::Left && !SetOutputFolder(x, change.Folder, fault)) return false;
    return EndAsAPerson(x, change.End, fault);
  }

  // The output folder typed over its field or picked in the folder browser: the other of the two
  // the driver keeps. The program must hold it.
  bool SetOutputFolder(XDriver& x, int how, std::string* fault) {
    const std::string target = FOutDir == FOut + "/" ? FOtherOut : FOut;
    if (how == MonkeySettingsChange::Typed) {
      x.Click(Program().Ask<POINT>([] { return NamedPoint(FormMain, "edtOutDir"); }));
      if (!x.WaitFor([&] { return Look().OutDirFocused; }, 10000)) {
        *fault = "a click on the output folder's field does not give it the focus";
        return false;
      }
      SelectAllKeys(x);
      x.Type(target);
    } else {
      x.Click(Program().Ask<POINT>([] { return NamedPoint(FormMain, "Browse"); }));
      if (!WaitForTitle(x, "Browse for Folder") || !x.WaitFor([&] { return Look().Active == "Browse for Folder"; }, 20000)) {
        *fault = "Browse brings no folder browser in front";
        return false;
      }
      // The browser opens at its root, the desktop: its tree's keys open the way down, each
      // folder found by typing its name (typed again when the tree took it as part of the last).
      std::vector<std::string> way = {"Computer", "File System"};
      for (const auto& part : std::filesystem::path(target))
        if (part != "/") way.push_back(part.string());
      for (const std::string& folder : way) {
        x.Key("Right");
        bool found = false;
        for (int tries = 0; tries < 3 && !found; ++tries) {
          x.Type(folder);
          found = x.WaitFor([&] { return Program().Ask<std::string>([] { return BrowsedFolder(); }) == folder; }, 3000);
        }
        if (!found) {
          *fault = "the folder browser's tree, opened and typed into down to \"" + folder + "\", does not select it";
          return false;
        }
      }
      x.Click(Program().Ask<POINT>([] { return BrowserOkPoint(); }));
      if (!x.WaitFor([&] { return x.FindWindow("Browse for Folder") == 0; }, 20000)) {
        *fault = "the folder browser stays up after OK on the folder " + target;
        return false;
      }
      AwaitShownActive(x, FMainWindow);
    }
    TMonkeyState now;
    if (!x.WaitFor([&] { return (now = Look()).OutDir == target + "/" && now.OutDirShown == target; }, 10000)) {
      *fault = "the output folder " + std::string(how == MonkeySettingsChange::Typed ? "typed" : "picked in the browser") +
               ", " + target + ", is held as \"" + now.OutDir + "\" and its field shows \"" + now.OutDirShown + "\"";
      return false;
    }
    FOutDir = target + "/";
    FOutDirs.insert(target);
    return true;
  }

  // Ends the program as a person does: the main window's close button, the window manager's close
  // or a logout's SIGTERM; it must end.
  bool EndAsAPerson(XDriver& x, MonkeyEnd end, std::string* fault) {
    if (end == MonkeyEnd::None) return true;
    const char* how = end == MonkeyEnd::CloseButton ? "its close button" :
                      end == MonkeyEnd::WindowManager ? "the window manager's close" : "a logout's SIGTERM";
    if (end == MonkeyEnd::CloseButton) {
      const RECT main = x.Geometry(FMainWindow);
      MonkeyStep click;
      if (!CloseButtonStep(main, &click)) {
        *fault = "the main window shows no close button";
        return false;
      }
      x.Click(At(main, click.X, click.Y));
    } else if (end == MonkeyEnd::WindowManager) {
      x.Close(FMainWindow);
    } else {
      kill(getpid(), SIGTERM);
    }
    if (!x.WaitFor([&] { return Look().Ended; }, 30000)) {
      *fault = std::string("the program does not end at ") + how;
      return false;
    }
    return true;
  }

  // For each row after, its row before, when the rows after are the rows before less those the
  // main window's Delete (or its key) takes: the selected row and, for a double click, then the
  // last of those left, which the list selects after a Delete; empty otherwise. Rows are told
  // apart by their sources here: what else a row holds is held against the step after.
  static std::vector<int> RowsLeftByDelete(const MonkeyStep& step, const TMonkeyState& before,
                                           const std::vector<TMonkeyRow>& after) {
    const int count = static_cast<int>(before.Rows.size());
    if (before.Selected < 0 || before.Selected >= count) return {};
    std::vector<int> left;
    for (int i = 0; i < count; ++i)
      if (i != before.Selected) left.push_back(i);
    const auto matches = [&] {
      if (left.size() != after.size()) return false;
      for (size_t i = 0; i < left.size(); ++i)
        if (before.Rows[static_cast<size_t>(left[i])].Path != after[i].Path) return false;
      return true;
    };
    if (matches()) return left;
    if (step.Kind != MonkeyKind::DoubleClick || left.empty()) return {};
    left.pop_back();
    return matches() ? left : std::vector<int>{};
  }

  // What is wrong with the list after the step; "" when nothing.
  std::string ListFault(const MonkeyStep& step, const TMonkeyState& before, const TMonkeyState& after) {
    // The clip editor's OK stored its edits in its row, which holds them still.
    if (FEdit.Row >= 0) {
      const size_t row = static_cast<size_t>(FEdit.Row);
      if (row >= after.Rows.size() || after.Rows[row].Path != before.Rows[row].Path)
        return "row " + std::to_string(row) + ", edited in the clip editor, went away";
      if (const std::string missing = MissingEdit(FEdit, after.Rows[row]); !missing.empty())
        return "row " + std::to_string(row) + " lacks what the step's edit left in it: " + missing;
    }
    if (before.Rows == after.Rows) return "";
    // Rows come only through the open dialog, after those there are, as the names typed into it
    // (the step's); they go only through the main window: its Clear, or its Delete of the row
    // selected. What stays keeps its order.
    const bool adding = before.Active == FOpenTitle;
    const bool removing = ReachedMain(step, before, after);
    // For each row after, its row before (-1: added).
    std::vector<int> kept;
    if (after.Rows.size() < before.Rows.size()) {
      if (!removing) return "rows went away";
      if (after.Rows.empty()) return "";
      kept = RowsLeftByDelete(step, before, after.Rows);
      if (kept.empty())
        return "rows went away other than the row selected (" + std::to_string(before.Selected) +
               ") that a Delete takes";
    } else {
      for (size_t i = 0; i < after.Rows.size(); ++i) {
        if (i >= before.Rows.size()) {
          kept.push_back(-1);
        } else if (after.Rows[i].Path != before.Rows[i].Path) {
          return "row " + std::to_string(i) + " holds another source";
        } else {
          kept.push_back(static_cast<int>(i));
        }
      }
      if (after.Rows.size() > before.Rows.size()) {
        if (!adding) return "a row came without the open dialog";
        const std::vector<TMonkeyRow> added(after.Rows.begin() + static_cast<std::ptrdiff_t>(before.Rows.size()),
                                            after.Rows.end());
        // Names typed while the focus was elsewhere in the dialog may pick one of the clips in its
        // list instead (its first letter, and Enter).
        for (const TMonkeyRow& row : added) {
          const std::string typed = std::filesystem::path(row.Path).filename().string();
          if (row.Path != Folder().File(typed) ||
              std::find(kTypedInTheOpenDialog.begin(), kTypedInTheOpenDialog.end(), typed) == kTypedInTheOpenDialog.end())
            return "the open dialog added " + row.Path + ", which the step did not name";
        }
        if (FNamesTyped)
          if (const std::string fault = AddedFault(added, kTypedInTheOpenDialog); !fault.empty()) return fault;
        FInDir = Folder().Folder();
      }
    }
    // A sequence edits and renames its row, also when it stopped half-way.
    const bool sequence = MonkeyStepEdits(step) && before.MainActive && !before.Rows.empty();
    const Integer editedRow = sequence ? EditedRow(step, before) : -1;
    for (size_t i = 0; i < after.Rows.size(); ++i) {
      const int was = kept[i];
      if (was < 0) continue;
      const TMonkeyRow &old = before.Rows[static_cast<size_t>(was)], &now = after.Rows[i];
      // A destination changes while its editor is open (every key renames), or by the sequence.
      if (old.OutName != now.OutName && before.EditRow != was && after.EditRow != static_cast<Integer>(i) &&
          was != editedRow)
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

  size_t BoxesShown() {
    std::lock_guard<std::mutex> lock(FBoxesLock);
    return FBoxes.size();
  }
  std::vector<TShownBox> BoxesSince(size_t from) {
    std::lock_guard<std::mutex> lock(FBoxesLock);
    return {FBoxes.begin() + static_cast<std::ptrdiff_t>(std::min(from, FBoxes.size())), FBoxes.end()};
  }

  // A box that the step does not explain; "" when the step explains every box it brought. Each
  // box the program or a file dialog shows is held against what the step did:
  // - the clip editor refuses what was typed or dragged in it (an empty range or crop, a time
  //   that is none);
  // - a conversion refuses an output folder typed in the main window, naming it, and a source
  //   without sound for a profile of sound alone, naming the file; a run (going, or started from
  //   the main window) asks before it replaces an output that is there, naming it, and before it is
  //   cancelled, and says at its end that it has finished;
  // - the main window says that no row is selected for its Delete, and that no program shows the
  //   help (or that its file is missing, when it is); About that no browser opens its home page;
  // - a file dialog refuses a name of a file or folder that is not there, and asks before the Save
  //   As replaces a file that is.
  // Whether the step may have reached the main window. With no window of the program's active (a
  // dialog just went, and the window manager activates the next one late, as weston does) a click
  // on the main window reaches it as it activates it. A window that goes at a click (About) lets
  // the second click of a double-click reach the main window under it, which the window manager
  // may show active only later (weston) or not before a box that click brought.
  static bool ReachedMain(const MonkeyStep& step, const TMonkeyState& before, const TMonkeyState& after) {
    return before.MainActive || (before.Active.empty() && before.MainEnabled) ||
           (step.Kind == MonkeyKind::DoubleClick && (after.MainActive || before.Active == "About"));
  }

  // A box that comes up in a run is the step's that saw it (the run goes on between steps).
  std::string BoxFault(const std::vector<TShownBox>& boxes, const MonkeyStep& step, const TMonkeyState& prepared,
                       const TMonkeyState& after) {
    const TMonkeyState& before = prepared;
    // The step reached the main window: any of its buttons.
    const bool toMain = ReachedMain(step, before, after);
    const bool conversion = before.Converting || after.Converting || before.Active == "Converter" ||
                            after.Active == "Converter";
    const bool run = conversion || toMain || before.RunShown || after.RunShown || MonkeyStepConverts(step);
    for (const TShownBox& box : boxes) {
      if (box.Kind != "MessageBox") continue;  // a dialog, which a command of the step opened
      const std::string& text = box.Text;
      const auto starts = [&](const std::string& head) { return text.rfind(head, 0) == 0; };
      const auto unexplained = [&] {
        return "a box (\"" + box.Caption + "\") that the step does not explain: \"" + text + "\"";
      };
      if (box.Caption == "Error") {
        if (const std::string fault = ErrorBoxFault(box, step, before, after); !fault.empty()) return fault;
      } else if (box.Caption == "Information") {
        const std::string helpMissing = "The help file ";
        if (starts("All conversion tasks have been finished!") || starts("Cancel conversion?")) {
          if (!run) return unexplained();
        } else if (const std::string replace = kReplaceQuestion; starts(replace)) {
          const std::string file = text.substr(replace.size(), text.rfind('\'') - replace.size());
          // The run asks in the folder it started with, which a step may change while it asks.
          if (!run || (!std::filesystem::exists(NormalFolder(after.OutDir) + "/" + file) &&
                       !std::filesystem::exists(NormalFolder(before.OutDir) + "/" + file)))
            return unexplained();
        } else if (starts("Please select a item")) {
          // A double click's second Delete finds none selected once its first took the last row.
          const bool emptied = step.Kind == MonkeyKind::DoubleClick && after.Rows.empty() && !before.Rows.empty();
          if (!toMain || (before.Selected >= 0 && !emptied)) return unexplained();
        } else if (starts("No program to show the help was found.")) {
          if (!toMain) return unexplained();
        } else if (starts(helpMissing)) {
          const std::string manual = text.substr(helpMissing.size(), text.rfind(" is missing.") - helpMissing.size());
          if (!toMain || std::filesystem::exists(manual)) return unexplained();
        } else if (starts("The home page could not be opened")) {
          if (before.Active != "About") return unexplained();
        } else {
          return unexplained();
        }
      } else if (FileDialog(box.Caption)) {
        // Refused names are the dialog's own: it says which path is not there (on its first line),
        // and asks before it replaces one that is.
        std::error_code error;
        const std::string named = text.substr(0, text.find_first_of("\r\n"));
        const std::filesystem::path path(named);
        const bool explained =
            text.find("\nPath does not exist.\r\nCheck the path") != std::string::npos
                ? !std::filesystem::is_directory(path.parent_path(), error)
            : text.find("\nPath does not exist.") != std::string::npos ? !std::filesystem::is_directory(path, error)
            : text.find("\nFile not found.") != std::string::npos    ? !std::filesystem::is_regular_file(path, error)
            : text.find(" already exists.\r\nDo you want to replace it?") != std::string::npos
                ? box.Caption == "Save As" && std::filesystem::exists(named.substr(0, named.find(" already exists.")), error)
                : false;
        if (!explained) return unexplained();
      } else {
        return unexplained();
      }
    }
    return "";
  }

  // An error box that the step's input does not explain; "" when it is explained. The clip
  // editor refuses what was typed or dragged in it (an empty range or crop, a time that is
  // none); a conversion refuses an output folder typed in the main window, naming it, and a
  // source without sound for a profile of sound alone, naming the file.
  std::string ErrorBoxFault(const TShownBox& box, const MonkeyStep& step, const TMonkeyState& before,
                            const TMonkeyState& after) {
    // The clip editor refuses what was typed or dragged in it: its own checks, its start field's
    // text, and the end and length fields' mask, left half typed.
    const bool inEditor = before.Active == "Edit" || after.Editing || MonkeyStepEdits(step);
    if (inEditor && (box.Text == "The end time must be after the start time." ||
                     box.Text == "The crop rectangle is empty." || box.Text == "Invalid input time, xx:xx:xx.xxx" ||
                     box.Text == SMaskEditErr))
      return "";
    const bool folderTyped = after.OutDir != FOut + "/";
    const std::string folder = WithoutDelimiter(after.OutDir);
    if (folderTyped && (box.Text.find("output folder") != std::string::npos ||
                        box.Text.find("Output folder") != std::string::npos)) {
      if (after.OutDir.empty() || box.Text.find(folder) != std::string::npos) return "";
      return "an error box about the output folder does not name it (" + folder + "): \"" + box.Text + "\"";
    }
    // A source the profile cannot take (no sound for a profile of sound alone) is refused at its
    // turn in a run, by the engine's failure told as every engine failure is (the conversion's
    // window names the file): the profile holds sound alone and a row has none. The run had the
    // rows and the profile as the step found them or as it left them (a settings sequence picks
    // another profile once the box of a run before it has gone).
    if (box.Text.rfind(kEngineFailure, 0) == 0 && box.Text.find(kNoSound) != std::string::npos) {
      const auto refuses = [](const TMonkeyState& run) {
        return run.SoundOnly && std::any_of(run.Rows.begin(), run.Rows.end(), [](const TMonkeyRow& row) {
                 return !row.HasAudio;
               });
      };
      if (refuses(before) || refuses(after)) return "";
      return "a conversion says a source has no sound where the profile or every row has some: \"" + box.Text +
             "\"";
    }
    return "an error box that the step does not explain: \"" + box.Text + "\"";
  }

  // What a finished run left undone that its closing box does not account for; "" when each row
  // has its output in the output folder, or the box names its source among the files not
  // converted with a reason the row explains, and each reason it gives is one a row explains.
  // `run` holds the rows, the output folder and the profile as the run had them: as they stood
  // before the step (which may rename a row, or pick another profile, once the box has gone).
  std::string RunEndFault(const TShownBox& box, const TMonkeyState& run) {
    const std::string folder = NormalFolder(run.OutDir);
    if (FOutDirs.count(folder) == 0) return "";  // no run starts in a folder set back
    if (run.OutExt.empty()) return "";
    // The files not converted, a line each: the source's name and why.
    std::vector<std::pair<std::string, std::string>> failures;
    const std::string heading = "These files were not converted:";
    if (const size_t at = box.Text.find(heading); at != std::string::npos) {
      size_t from = box.Text.find('\n', at);
      while (from != std::string::npos) {
        const size_t end = box.Text.find('\n', from + 1);
        std::string line = box.Text.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) break;  // the list's end
        failures.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        from = end;
      }
    }
    const auto output = [&](const TMonkeyRow& row) { return folder + "/" + row.OutName + "." + run.OutExt; };
    const auto explains = [&](const TMonkeyRow& row, const std::string& reason) {
      std::error_code error;
      const std::string file = output(row);
      if (reason == "the selected range is empty") return row.End <= row.Start;
      if (reason.rfind("the destination name", 0) == 0)
        return row.OutName.empty() || row.OutName == "." || row.OutName == ".." ||
               row.OutName.find_first_of("/\\") != std::string::npos;
      if (reason.rfind("the output name would be", 0) == 0)
        return std::filesystem::path(file).filename().string().size() > 255;
      if (reason == "the output would replace its own source") return std::filesystem::equivalent(file, row.Path, error);
      if (reason == "the existing file was kept") return std::filesystem::is_regular_file(file, error);
      // The engine's own words, for a source without sound under a profile of sound alone.
      return !row.HasAudio && run.SoundOnly;
    };
    // The box names a row's source by its file's name, with the folders above it that tell it from
    // another queued of that name, and a source queued twice with its row's place ("a.mp4 (item 2)").
    const auto names = [&](const std::string& shown, size_t index) {
      const TMonkeyRow& row = run.Rows[index];
      std::string name = shown;
      const std::string item = " (item " + std::to_string(index + 1) + ")";
      if (name.size() > item.size() && name.compare(name.size() - item.size(), item.size(), item) == 0)
        name.resize(name.size() - item.size());
      return row.Path == name || (row.Path.size() > name.size() && row.Path.compare(row.Path.size() - name.size() - 1,
                                                                                    std::string::npos, "/" + name) == 0);
    };
    std::vector<bool> used(failures.size());
    for (size_t i = 0; i < run.Rows.size(); ++i) {
      const TMonkeyRow& row = run.Rows[i];
      std::error_code error;
      if (std::filesystem::is_regular_file(output(row), error)) continue;
      size_t j = 0;
      while (j < failures.size() && (used[j] || !names(failures[j].first, i) || !explains(row, failures[j].second))) ++j;
      if (j == failures.size())
        return "row " + std::to_string(i) + " (" + MonkeyRowText(row) + ") has no output " + output(row) +
               " after the run, and its closing box gives no reason its row explains: \"" + box.Text + "\"";
      used[j] = true;
    }
    for (size_t j = 0; j < failures.size(); ++j) {
      if (used[j]) continue;
      bool explained = false;
      for (size_t i = 0; i < run.Rows.size(); ++i)
        explained = explained || (names(failures[j].first, i) && explains(run.Rows[i], failures[j].second));
      if (!explained)
        return "the run's closing box says " + failures[j].first + " was not converted (" + failures[j].second +
               "), which no row explains";
    }
    return "";
  }

  // The output folder changes only where a person types it (its field with the focus) or picks it
  // (the folder browser). A folder typed outside the scratch folder is set back at once (a
  // conversion there would write into the machine's folders), saying so; "" when all is right.
  // `prepared` is the state before the driver brought the main window in front for a sequence;
  // `after` then holds the folder set back, as the program holds it.
  std::string OutDirFault(const MonkeyStep& step, const TMonkeyState& prepared, const TMonkeyState& before,
                          TMonkeyState& after) {
    // Keys typed into the field may reach it after the step's looks agreed: the next step sees them.
    // (The task bar's restore presses Escape, which takes back what was typed into the field.)
    const bool typing = step.Kind == MonkeyKind::Key || step.Kind == MonkeyKind::Type || step.Kind == MonkeyKind::Minimize;
    const bool typedLately = FOutDirTyped;
    FOutDirTyped = typing && (before.OutDirFocused || after.OutDirFocused);
    // The folder a person typed or picked is the one its field shows, ended by a "/" (an empty
    // field: none); the program holds that one.
    const std::string shown = after.OutDirShown;
    if (after.OutDir != (shown.empty() || shown.back() == '/' ? shown : shown + "/"))
      return "the program holds the output folder \"" + after.OutDir + "\" where its field shows \"" + shown + "\"";
    if (after.OutDir == FOutDir) return "";
    if (!(FOutDirTyped || typedLately || before.Active == "Browse for Folder" || prepared.Active == "Browse for Folder"))
      return "the output folder changed from \"" + FOutDir + "\" to \"" + after.OutDir + "\" with no field or browser for it";
    FOutDir = after.OutDir;
    const std::string folder = NormalFolder(after.OutDir);
    if ((folder == Folder().Path() || folder.rfind(Folder().Path() + "/", 0) == 0) &&
        folder.rfind(Folder().File("config"), 0) != 0) {
      FOutDirs.insert(folder);
      return "";
    }
    if (folder.empty() || folder[0] != '/') return "";  // no conversion starts with it (its box says why)
    Say("  (the output folder typed, " + folder + ", lies outside the test's folder: it is set back to " + FOut + ")");
    ++FOutDirsSetBack;
    Program().Run([&] {
      auto* field = dynamic_cast<TControl*>(FormMain->FindComponent("edtOutDir"));
      field->SetText(FOut);
      after.OutDir = GlobalVideoList->GetOutDir();
      after.OutDirShown = field->GetText();
    });
    FOutDir = FOut + "/";
    return "";
  }

  // What the disk shows after the step; "" when all is right: the clips as they were; nothing new
  // or changed in the test's folder outside the output folders (and the log saved where the step
  // typed); and, while no conversion runs, each file new or changed in the output folder an output
  // of a row, whole, as the row and the profile ask.
  // `earlier` is a look before the step: an output written while the driver prepared the step may
  // belong to a row as it stood before the step's edit.
  std::string FilesFault(const TMonkeyState& after, const TMonkeyState& earlier) {
    for (const auto& [clip, print] : FClips)
      if (FingerprintOf(clip) != print) return "the clip " + clip + " changed (its size or its bytes)";
    const auto tree = ListTree(Folder().Path(), {Folder().File("config"), Folder().File("temp")});
    for (const auto& [path, state] : tree) {
      const auto was = FTree.find(path);
      if (was != FTree.end() && (was->second.Size < 0 || was->second.Size == state.Size) &&
          (state.Size < 0 || was->second.Changed == state.Changed))
        continue;
      const std::string parent = std::filesystem::path(path).parent_path().string();
      bool allowed = FSavedLogs.count(path) > 0 || FOutDirs.count(parent) > 0;
      for (const std::string& folder : FOutDirs)
        allowed = allowed || (state.Size < 0 && (folder == path || folder.rfind(path + "/", 0) == 0));
      if (!allowed) return "something was written outside the output folder: " + path;
    }
    FTree = tree;
    if (after.Converting) return "";
    // Only a folder the driver took for an output folder holds outputs: one typed outside the
    // test's folder was set back (the program may still hold it in this look), and one that is no
    // path starts no conversion. A folder typed with ".." in it may be the clips' own: the clips
    // and the saved logs there are no outputs (the clips are checked above).
    const std::string folder = NormalFolder(after.OutDir);
    if (FOutDirs.count(folder) == 0) return "";
    auto& seen = FOutputs[folder];
    const auto now = ListFolder(folder);
    for (const auto& [name, state] : now) {
      const auto was = seen.find(name);
      if (state.Size < 0 || (was != seen.end() && was->second == state)) continue;
      const std::string file = folder + "/" + name;
      if (FClips.count(file) > 0 || FSavedLogs.count(file) > 0) continue;
      std::vector<TMonkeyRow> rows = after.Rows;
      rows.insert(rows.end(), earlier.Rows.begin(), earlier.Rows.end());
      if (const std::string fault = OutputFault(file, rows); !fault.empty())
        return "the output " + file + ": " + fault + KeptForTheReport(file);
    }
    seen = now;
    return "";
  }

  // A copy of a file that a fault names, beside the pictures of the screen (with
  // TAVREN_TEST_OUTPUT); the line that says where, or "".
  static std::string KeptForTheReport(const std::string& path) {
    const char* output = std::getenv("TAVREN_TEST_OUTPUT");
    if (!output || !*output) return "";
    const std::string copy = std::string(output) + "/sdl/ProgramMonkey-" + std::filesystem::path(path).filename().string();
    std::error_code error;
    std::filesystem::create_directories(std::string(output) + "/sdl", error);
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    return error ? "" : "\n  (kept as " + copy + ")";
  }

  // What is wrong with a file new or changed in the output folder; "" when it is an output of a
  // row, whole, and as the row and the profile ask.
  std::string OutputFault(const std::string& path, const std::vector<TMonkeyRow>& rows) {
    const std::string name = std::filesystem::path(path).filename().string();
    FormatDetail detail;
    Program().Run([&] {
      try {
        GlobalFormats->BuildDetail(detail);
      } catch (const Exception&) {
      }
    }, 60000);
    const TReadMedia read = ReadMedia(path);
    const std::string ext = "." + detail.FileExt;
    std::string faults;
    for (const TMonkeyRow& row : rows) {
      const TMonkeyClip* clip = MonkeyClipNamed(std::filesystem::path(row.Path).filename().string());
      if (name != row.OutName + ext || clip == nullptr) continue;
      TOutputWanted wanted;
      wanted.Row = MonkeyRowText(row);
      wanted.Clip = clip;
      wanted.Start = row.Start;
      wanted.Length = row.End - row.Start;
      wanted.CropLeft = row.CropLeft, wanted.CropTop = row.CropTop;
      wanted.CropRight = row.CropRight, wanted.CropBottom = row.CropBottom;
      wanted.Volume = row.Volume, wanted.Brightness = row.Brightness, wanted.Contrast = row.Contrast;
      wanted.Letterbox = row.Letterbox;
      wanted.Picture = clip->Picture() && detail.VCodecID > 0;
      OutputPictureSize(detail, row.CropRight - row.CropLeft, row.CropBottom - row.CropTop, &wanted.Width,
                        &wanted.Height);
      wanted.Sound = clip->Sound && detail.ACodecID > 0;
      TOutputRead done;
      const std::string fault = ::OutputFault(read, detail, wanted, &done);
      if (fault.empty()) {
        CountOutput(row, *clip, detail, done);
        return "";
      }
      faults += "\n    for " + wanted.Row + ": " + fault;
    }
    // A destination typed with a dot first names a hidden output; any other hidden file is left behind.
    if (faults.empty() && name[0] == '.') return "a hidden file is left there";
    if (faults.empty()) return "no row's destination names it (a partial or temporary file left behind?)";
    return "it is not what its row asks" + faults;
  }

  // What the outputs read so far were read against, for the run's summary: each edit a row asks,
  // where the output showed it, and the profiles they were made under.
  void CountOutput(const TMonkeyRow& row, const TMonkeyClip& clip, const FormatDetail& detail, const TOutputRead& done) {
    ++FOutputsRead;
    const bool cropped =
        row.CropLeft > 0 || row.CropTop > 0 || row.CropRight < clip.Width || row.CropBottom < clip.Height;
    for (const auto& [read, kind] : std::initializer_list<std::pair<bool, const char*>>{
             {done.Cells && (row.Brightness != 0 || row.Contrast != 0), "brightness or contrast (the code's cells)"},
             {done.Crop && cropped, "a crop (the part of the clip shown)"},
             {done.Place && row.Letterbox != 0, "a letterbox (the picture's place)"},
             {(done.Start || done.Step) && row.Start > 0, "a trimmed start (the frame shown, the tone's edges)"},
             {done.Loudness && row.Volume != 100, "a volume (the tone's loudness)"},
             {done.Step, "the sound's step (the tone's edges)"}})
      if (read) ++FOutputsReadFor[kind];
    FProfilesRead.insert(std::string(detail.OutFormat) + " " + std::to_string(detail.VCodecID) + " " +
                         std::to_string(detail.Width) + "x" + std::to_string(detail.Height) + " " +
                         std::to_string(FrameDurationOf(detail)) + " " + std::to_string(detail.VBitRate) + " " +
                         std::to_string(detail.ACodecID) + " " + std::to_string(detail.SampleRate) + " " +
                         std::to_string(detail.Channels) + " " + std::to_string(detail.ABitRate));
  }

  // After the program's end: configure.ini holds the output folder the driver set (or typed, or
  // picked), the folder it added the clips from, and the profile and its parameters as the program
  // held them when it ended; "" when it does.
  std::string SettingsFault(const TMonkeyState& ended) {
    const TStoredSettings stored = ReadStoredSettings(ConfigFile());
    if (!stored.Read) return "configure.ini cannot be read after the program's end";
    std::string fault;
    if (stored.OutDir != FOutDir)
      fault += "the output folder \"" + stored.OutDir + "\" where the driver set \"" + FOutDir + "\"";
    if (!FInDir.empty() && stored.InDir != FInDir)
      fault += std::string(fault.empty() ? "" : "; ") + "the input folder \"" + stored.InDir +
               "\" where the driver added the clips from \"" + FInDir + "\"";
    if (stored.Selection != ended.Selection)
      fault += std::string(fault.empty() ? "" : "; ") + "the profile " + SelectionDifference(stored.Selection, ended.Selection) +
               " as the program held it";
    else if (FSelectionSetKnown && stored.Selection != FSelectionSet)
      fault += std::string(fault.empty() ? "" : "; ") + "the profile " + SelectionDifference(stored.Selection, FSelectionSet) +
               " as the settings sequence left it";
    return fault.empty() ? "" : "configure.ini after the program's end holds " + fault;
  }

  // On the program's thread, once it has started again and before the driver sets anything: the
  // program holds the folders the driver left it (the output folder where it is still a folder);
  // "" when it does.
  std::string RestartedFoldersFault() const {
    std::string fault;
    std::error_code error;
    if (GlobalVideoList->GetOutDir() != FOutDir && std::filesystem::is_directory(FOutDir, error))
      fault += "the output folder \"" + GlobalVideoList->GetOutDir() + "\" where the driver set \"" + FOutDir + "\"";
    if (!FInDir.empty() && GlobalVideoList->GetInDir() != FInDir)
      fault += std::string(fault.empty() ? "" : "; ") + "the input folder \"" + GlobalVideoList->GetInDir() +
               "\" where the driver added the clips from \"" + FInDir + "\"";
    return fault.empty() ? "" : "the program started again holds " + fault;
  }

  // A skip of this kind: three in a row, with nothing of that sort made between, is a fault; a
  // skip of the driver's choice or a person's doing is none, and a sequence it skips is none of
  // those the run must make.
  std::string CountSkip(const MonkeyStep& step, const std::string& kind) {
    ++FSkips[kind];
    if (kind == kWouldEnd || kind == kOutOfSight || kind == kNoPicture || kind == kNeverIconic ||
        kind == kOnTheDesktopsOwn || kind == kOffTheProgram || kind == kBoxCameMeanwhile) {
      if (MonkeyStepEdits(step)) --FSequences;
      return "";
    }
    if (++FSkipsInARow[kind] < kSkipsInARow) return "";
    return std::to_string(kSkipsInARow) + " steps in a row were skipped because " + kind;
  }
  // A step made (a sequence when `sequence`): the skips of that sort start counting again.
  void CountMade(bool sequence) {
    for (auto& [kind, count] : FSkipsInARow)
      if (sequence || !FSequenceSkips.count(kind)) count = 0;
  }

  // Runs steps from `first` until the limits, a fault, or an end a step asked for (true: start the
  // program again and go on from `first`). The state of the program's last look is left in `last`.
  bool Run(uint64_t& first, std::chrono::steady_clock::time_point deadline, TMonkeyState* last) {
    bool restart = false;
    EXPECT_TRUE(DriveProgram(
        [&](XDriver& x) {
          FOpenTitle = Program().Ask<String>([] { return Application()->GetTitle(); });
          FMainWindow = x.FindWindow(MainTitle());
          NoteDesktopWindows(x);
          // The output folder is set once for each program, as a person sets it; the checks after
          // each step hold the program to it.
          Program().Run([&] { dynamic_cast<TControl*>(FormMain->FindComponent("edtOutDir"))->SetText(FOut); });
          FOutDir = FOut + "/";
          FOutDirs.insert(FOut);
          bool endAsked = false, closeAskedLately = false;
          TMonkeyState before;
          if (!Settle(x, &before)) return Fault(x, first, "the program does not settle after its start");
          *last = before;
          FFirstSinceStart = first;
          // The window in front, since how many steps, and the steps that asked it to go so far.
          XWindow standing = 0;
          int standingSteps = 0, askedToGo = 0, blocked = 0;
          for (uint64_t n = first; (!FRun.Steps || n < FRun.Steps) &&
                                   (FRun.Seconds <= 0 || std::chrono::steady_clock::now() < deadline);
               ++n) {
            first = n + 1;
            FLastStep = n;
            DriveOn(std::chrono::milliseconds(kStepDeadlineMs));
            MonkeyStep step = MakeMonkeyStep(FRun.Seed, n);
            const size_t boxesBefore = BoxesShown();
            std::string skipped, fault;
            // A sequence starts from the main window in front, alone, with rows, as a person
            // would bring it there; other steps go to whatever is in front, the list filled
            // again (through the open dialog) when it is empty.
            bool ready = true;
            if (MonkeyStepIsSequence(step)) {
              if (step.Kind != MonkeyKind::Converted) ++(MonkeyStepEdits(step) ? FSequences : FSettings);
              ready = MakeMainReady(x, &skipped, &fault);
            } else if (before.MainActive && before.Rows.empty() && !before.Converting) {
              std::string why;
              if (!Refill(x, &why, &fault) && fault.empty()) Say("  (" + why + ")");
            } else if (before.MainIconic) {
              Say("  (the task bar brings the main window back)");
              x.Activate(FMainWindow);
              if (!x.WaitFor([&] { return !Look().MainIconic; }, 20000))
                return Fault(x, n - 1, "the main window stays iconic when the task bar activates it");
              // As a person sees it come back in front: a window of the program's active again.
              if (!x.WaitFor([&] { return !Look().Active.empty(); }, 20000))
                return Fault(x, n - 1, "the main window comes back from the task bar with no window of the program active");
              before = Look();
            }
            if (!fault.empty()) return Fault(x, n, fault);
            const TMonkeyState prepared = before;
            if (!Settle(x, &before)) return Fault(x, n, "the program does not settle before the step");
            if (before.Ended) {
              // The question a close of the main window asked (during a conversion) answered.
              const std::string ends = ProgramEndsLine(Folder().Read("config/tavren/tavren.log"));
              if (!endAsked && !(closeAskedLately && ClosedByAPerson(ends)))
                return Fault(x, n, "the program ended by itself while the driver prepared the step");
              Say("  (the program ended as asked: " + ends + "; it starts again)");
              *last = before;
              restart = true;
              return;
            }
            // A conversion the driver waited for wrote its outputs for the rows as they stood.
            if (const std::string files = FilesFault(before, prepared); !files.empty())
              return Fault(x, n, files + " (seen as the driver prepared the step)");
            if (AwaitDesktopsActivation(x) && !Settle(x, &before))
              return Fault(x, n, "the program does not settle before the step");
            // The file dialogs act on the real file system: a drag there moves folders, a slow
            // second click renames. In them the monkey only types the clips' names (adding them),
            // in the Log's Save As the name of a file in the test's folder (saving the log there),
            // or leaves with Esc.
            std::string savedTo, logText;
            FNamesTyped = false;
            if (FileDialog(before.Active)) {
              // A log saved in the test's folder harms nothing: the Save As saves at most steps, so
              // that what it writes is checked often.
              const bool save = before.Active == "Save As";
              const bool type = save ? step.Kind != MonkeyKind::Key
                                     : step.Kind == MonkeyKind::Type && before.Active == FOpenTitle;
              step = MonkeyStep{};
              step.Kind = type ? MonkeyKind::Type : MonkeyKind::Key;
              step.Text = save ? Folder().File("saved-log.txt") + "\n" : "\"" + kTypedInTheOpenDialog[0] + "\" \"" +
                                                                         kTypedInTheOpenDialog[1] + "\"\n";
              step.Control = save && type;
              step.Key = "Escape";
              FNamesTyped = type && !save && Program().Ask<bool>([&] { return FileNameFieldTakesKeys(FOpenTitle); });
              if (save && type) {
                savedTo = Folder().File("saved-log.txt");
                FSavedLogs.insert(savedTo);
                logText = Program().Ask<String>([] { return LogWindowText(); });
              }
            }
            const std::vector<XWindow> stacking = x.Stacking();
            const bool toMain = !stacking.empty() && x.Title(stacking.back()) == MainTitle();
            // A window that has stood in front long is asked to go, as a person would ask it.
            std::string asking;
            if (!toMain && !stacking.empty() && standingSteps >= kStandingSteps && !MonkeyStepIsSequence(step)) {
              if (askedToGo == 3)
                return Fault(x, n - 1, "the window in front, \"" + x.Title(stacking.back()) +
                                           "\", answers no Escape, Return or click on its close button");
              step = MonkeyStep{};
              step.Kind = MonkeyKind::Key;
              step.Key = askedToGo == 0 || FileDialog(before.Active) ? "Escape" : "Return";
              if (askedToGo == 2 && !CloseButtonStep(x.Geometry(stacking.back()), &step)) step.Key = "Escape";
              ++askedToGo;
              asking = " (the window has stood in front " + std::to_string(standingSteps) + " steps: it is asked to go)";
            }
            // The caption's close and system buttons end the program as asked, and a close of the
            // main window or what follows it (a question first, during a conversion). While a
            // popup is up (a menu, a drop-down, a tooltip) only its system menu's Close ends it,
            // which the log's end line names.
            XDriver::Stacked top{};
            const bool popup = !stacking.empty() && TopOnScreen(x, &top) && top.client != stacking.back();
            // A settings sequence ends the program when it says so.
            const bool endsAsAPerson = step.Kind == MonkeyKind::Settings && step.Settings.End != MonkeyEnd::None;
            const bool placed = step.Kind == MonkeyKind::Click || step.Kind == MonkeyKind::DoubleClick ||
                                step.Kind == MonkeyKind::RightClick || step.Kind == MonkeyKind::Drag ||
                                step.Kind == MonkeyKind::Wheel;
            const bool closesMain = (MonkeyStepCloses(step) && (toMain || before.MainActive)) ||
                                    (toMain && placed && Program().Ask<bool>([&] {
                                       const RECT r = FormMain->GetBoundsRect();
                                       const POINT p = At(r, step.X, step.Y);
                                       const LRESULT hit = SendMessage(FormMain->GetHandle(), WM_NCHITTEST, 0,
                                                                       MAKELPARAM(p.X, p.Y));
                                       return hit == HTCLOSE || hit == HTSYSMENU;
                                     }));
            // Most runs keep one program for their whole length: what a program long in use
            // holds is reached only so.
            bool performed = false;
            const size_t stepBoxes = BoxesShown();
            FEdit = TMonkeyEdit{};
            if (!ready) {
              // skipped says why
            } else if (closesMain && !step.MayEnd) {
              skipped = kWouldEnd;
            } else {
              endAsked = endAsked || closesMain || endsAsAPerson;
              performed = Perform(x, step, before, &skipped, &fault);
            }
            ++FVisited[before.Active];
            Say("step " + std::to_string(n) + " [" + before.Active + "]: " + DescribeMonkeyStep(step) +
                (step.Control && step.Kind == MonkeyKind::Type ? " (Ctrl+A first)" : "") + asking +
                (performed || !fault.empty() ? "" : " (skipped: " + skipped + ")"));
            if (!fault.empty()) return Fault(x, n, fault);
            if (performed) {
              CountMade(MonkeyStepEdits(step));
              if (MonkeyStepEdits(step)) ++FSequencesMade;
              if (step.Kind == MonkeyKind::Settings) ++FSettingsMade;
            } else if (const std::string skips = CountSkip(step, skipped); !skips.empty()) {
              return Fault(x, n, skips);
            }
            TMonkeyState after;
            bool settled = Settle(x, &after);
            for (int tries = 0; !after.Answered && tries < 3; ++tries) settled = Settle(x, &after);
            if (!after.Answered) return Fault(x, n, "the program does not answer");
            if (after.Ended) {
              *last = after;
              const std::string ends = ProgramEndsLine(Folder().Read("config/tavren/tavren.log"));
              if (!endAsked && !((popup || closeAskedLately) && ClosedByAPerson(ends)))
                return Fault(x, n, std::string("the program ended by itself") +
                                       (popup ? " while a popup was up" : ""));
              Say("  (the program ended as asked: " + ends + "; it starts again)");
              restart = true;
              return;
            }
            if (!settled) return Fault(x, n, "the program does not settle within " + std::to_string(kSettleMs / 1000) + " s");
            if (!after.MainShown) return Fault(x, n, "the main window went away");
            int stale = -1;
            std::string why;
            if (!ScreenShowsWhatWasPainted(x, &stale, &why)) return Fault(x, n, why);
            // A look fading in or out is between what was painted and what will be: compared after.
            int unrepainted = -1;
            x.WaitFor([&] {
              unrepainted = Program().Ask<int>([&] { return RibbonFading() ? -1 : UnrepaintedPixels(MovingPictures(), &why); });
              return unrepainted >= 0;
            });
            if (unrepainted > 0) return Fault(x, n, "a window shows what it no longer paints: " + why);
            if (const std::string list = ListFault(step, before, after); !list.empty())
              return Fault(x, n, "the list changed: " + list + "\n  before:" + MonkeyListText(before.Rows) +
                                     "\n  after:" + MonkeyListText(after.Rows));
            if (!after.DrawnRows.empty()) return Fault(x, n, "the list view does not show what the list holds: " + after.DrawnRows);
            // What the screen shows of the rows, with nothing over the main window.
            if (XDriver::Stacked top; TopOnScreen(x, &top) && top.client == FMainWindow) {
              const std::string rows = Program().Ask<std::string>([&] {
                std::vector<uint32_t> screen;
                int width = 0, height = 0;
                if (!X().GrabScreen(&screen, &width, &height)) return std::string();
                return ScreenRowsFault(FormMain->FrameFileList, *GlobalVideoList, screen, width, height,
                                       PointerPicture());
              });
              // A window slow to come (the step's own, under load) may have come over it meanwhile.
              if (!rows.empty() && TopOnScreen(x, &top) && top.client == FMainWindow && !CoveredByALateWindow())
                return Fault(x, n, "the screen does not show what the list holds: " + rows);
            }
            if (const std::string box = BoxFault(BoxesSince(boxesBefore), step, prepared, after); !box.empty())
              return Fault(x, n, box);
            // A run the step itself started, as its last part, has the rows as the step left them.
            const std::vector<TShownBox> shown = BoxesSince(boxesBefore);
            for (size_t i = 0; i < shown.size(); ++i)
              if (shown[i].Kind == "MessageBox" && shown[i].Text.rfind("All conversion tasks have been finished!", 0) == 0)
                if (const std::string run = RunEndFault(
                        shown[i], MonkeyStepConverts(step) && boxesBefore + i >= stepBoxes ? after : prepared);
                    !run.empty())
                  return Fault(x, n, run);
            if (const std::string folder = OutDirFault(step, prepared, before, after); !folder.empty()) return Fault(x, n, folder);
            if (const std::string files = FilesFault(after, before); !files.empty()) return Fault(x, n, files);
            if (!savedTo.empty() && after.Active != "Save As") {
              const auto normal = [](std::string text) {
                text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
                while (!text.empty() && text.back() == '\n') text.pop_back();
                return text;
              };
              if (normal(Folder().Read("saved-log.txt")) != normal(logText))
                return Fault(x, n, "the log saved in " + savedTo + " is not the Log window's text");
            }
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
            // A close asked for is done with once the main window is alone in front again; the
            // window manager's close may still reach the program a step later.
            closeAskedLately = performed && closesMain;
            if (after.MainActive) endAsked = false;
            // A profile changed by another step is no longer the settings sequence's.
            if (step.Kind != MonkeyKind::Settings && after.Selection != before.Selection) FSelectionSetKnown = false;
            *last = before = after;
          }
        },
        // Every wait of a step has a deadline of seconds; a run by time has its time and a step's
        // deadline, and each step the driver makes gives it a step's deadline from its start: a
        // run by steps alone lasts as long as the steps it makes take.
        nullptr, static_cast<int>(FRun.Seconds > 0 ? FRun.Seconds * 1000 : 0) + kStepDeadlineMs))
        << "the program's loop did not come back";
    return restart && !HasFailure();
  }

  // Ends the program as its loop's end does and reads what it left in configure.ini: the settings
  // it held at its last look.
  void EndAndCheckSettings(const TMonkeyState& last) {
    EndProgram();
    if (const std::string fault = SettingsFault(last); !fault.empty()) {
      std::lock_guard<std::mutex> lock(FStepsLock);
      ADD_FAILURE() << "The monkey found a fault at the program's end, seed " << FRun.Seed << ": " << fault << "\n"
                    << StepsReport(FLastStep);
    }
  }

  MonkeyRun FRun;
  std::string FOut, FOtherOut;
  std::string FOutDir;                        // the output folder the program must hold, as it holds it
  std::string FInDir;                         // the folder the driver added clips from ("" before it added any)
  std::set<std::string> FOutDirs;             // every output folder the program held that the driver took
                                              // for one (in the test's folder, without the "/")
  int FOutDirsSetBack = 0;
  bool FOutDirTyped = false;                  // the last step typed into the output folder's field
  std::map<std::string, TFileFingerprint> FClips;                   // the clips as they were made
  std::map<std::string, TEntryState> FTree;                         // the test's folder after the last step
  std::map<std::string, std::map<std::string, TEntryState>> FOutputs;  // the outputs checked, by folder
  std::set<std::string> FSavedLogs;           // where the Log's Save As was told to write
  bool FNamesTyped = false;                   // the step typed the clips' names into the open dialog's
                                              // file name field, which took the keys
  std::string FOpenTitle;
  XWindow FMainWindow = 0;                    // the main window's X window since the program's start
  std::set<XWindow> FDesktopWindows;          // the desktop's own windows (a task bar) on the screen
  std::atomic<uint64_t> FFirstSinceStart{0};  // the first step since the program's last start
  std::atomic<uint64_t> FLastStep{0};         // the step being made
  std::mutex FStepsLock;                      // FSteps: a hang's report reads them from another thread
  std::vector<std::string> FSteps;
  std::mutex FBoxesLock;                      // FBoxes: the program's thread notes them
  std::vector<TShownBox> FBoxes;
  TMonkeyEdit FEdit;                          // what the step's sequence did to its row
  TShellExecuteHandler FShell;
  bool FShellSet = false;
  bool FShots = false;
  std::map<std::string, int> FVisited;  // steps made by the title of the program's active window
  std::map<std::string, int> FSkips, FSkipsInARow;  // steps skipped by why, in all and in a row
  const std::set<std::string> FSequenceSkips{
      "the main window is not in front, alone, with rows in its list",
      "the row or the command is off the screen or under the desktop's own window",
      kRowOutOfSight, "the row was no longer selected when the command was pressed", kCoveredByALateWindow};
  int FSequences = 0, FSequencesMade = 0, FRefills = 0;
  int FSettings = 0, FSettingsMade = 0;  // settings sequences, and those made whole
  int FConversions = 0, FConversionsMade = 0;  // conversions the driver started, and those that ended
  // The profile the last settings sequence left (while no other step changed it since).
  std::array<long long, 9> FSelectionSet{};
  bool FSelectionSetKnown = false;
  // Outputs read and found as asked: all, by what of their rows' edits they were read against, and
  // the profiles they were made under.
  int FOutputsRead = 0;
  std::map<std::string, int> FOutputsReadFor;
  std::set<std::string> FProfilesRead;
};

// Random steps in every window of the program; a fault names its seed and steps.
TEST_F(ProgramMonkey, RandomStepsKeepTheProgramWholeAndItsListAsEdited) {
  FRun = MonkeyRunFromEnvironment();
  // A picture of the screen after each step, for a replay.
  FShots = std::getenv("TAVREN_MONKEY_SHOTS") != nullptr;
  std::printf("The monkey's seed: %llu (steps: %llu, seconds: %g; 0: no limit), under %s\n",
              static_cast<unsigned long long>(FRun.Seed), static_cast<unsigned long long>(FRun.Steps), FRun.Seconds,
              FRun.WindowManager.c_str());
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long long>(FRun.Seconds * 1000));
  uint64_t next = FRun.First;
  int starts = 1;
  TMonkeyState last;
  // Each restart and the run's end check what the program left in configure.ini; the program
  // started again holds it.
  while (Run(next, deadline, &last)) {
    EndAndCheckSettings(last);
    // A start that fails (a box up at it) reports the steps of the program before, which led there.
    StartProgram();
    if (HasFatalFailure()) return;
    {
      std::lock_guard<std::mutex> lock(FStepsLock);
      FSteps.clear();
    }
    // This thread runs the program's loop: it reads the program itself.
    const auto held = SelectionIndexes(GlobalFormats->GetSelection());
    EXPECT_EQ(SelectionText(held), SelectionText(last.Selection)) << "the profile the program started with again";
    EXPECT_EQ(RestartedFoldersFault(), "");
    if (HasFailure()) return;
    ++starts;
  }
  if (!HasFailure()) EndAndCheckSettings(last);
  std::printf("The monkey made %llu steps over %d starts of the program; steps by the window in front:\n",
              static_cast<unsigned long long>(next - FRun.First), starts);
  for (const auto& [title, steps] : FVisited) std::printf("  %6d %s\n", steps, title.c_str());
  std::printf("Sequences in the clip editor: %d made of %d; the list filled again %d times; output folders typed "
              "outside the test's folder set back %d times; steps skipped by why:\n",
              FSequencesMade, FSequences, FRefills, FOutDirsSetBack);
  for (const auto& [why, steps] : FSkips) std::printf("  %6d %s\n", steps, why.c_str());
  std::printf("Conversions of the list by the driver: %d ended of %d; outputs read as their rows ask: %d, under %zu profiles; of "
              "them read against what their rows ask of:\n",
              FConversionsMade, FConversions, FOutputsRead, FProfilesRead.size());
  for (const auto& [kind, outputs] : FOutputsReadFor) std::printf("  %6d %s\n", outputs, kind.c_str());
  std::printf("Settings sequences: %d made of %d\n", FSettingsMade, FSettings);
  // The settings and the program's end reach what it keeps: every run that reached a step due
  // for one made one.
  const uint64_t due = FRun.First + (kMonkeySettingsFirst + kMonkeySettingsEvery - FRun.First % kMonkeySettingsEvery) %
                                       kMonkeySettingsEvery;
  if (!HasFailure() && due < next) {
    EXPECT_GE(FSettingsMade, 1) << "the run made no settings sequence";
  }
  // The sequences are what reaches the list's edits: most of them must run.
  if (!HasFailure() && FSequences >= 10) {
    EXPECT_GE(FSequencesMade * 5, FSequences * 4) << "fewer than four in five of the clip editor's sequences ran";
  }
}
