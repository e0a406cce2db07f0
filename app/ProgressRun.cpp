#include "app/ProgressRun.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/ShownNames.h"
#include "core/EngineApi.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "core/OutputPaths.h"
#include "rtl/FileUtils.h"
#include "rtl/ShownText.h"
#include "rtl/SysUtils.h"
#include "user/MessageBox.h"
#include "user/Timers.h"
#include "vcl/Forms.h"

TAVREN_CLASS_IMPL(TProgressRun)

namespace {

// Both names lead to one file (the same device and inode, whatever the path says).
bool SameFile(const String& A, const String& B) {
  struct stat a {}, b {};
  return stat(A.c_str(), &a) == 0 && stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file's name as every window shows it: its marks stand for line breaks, tabs and controls, so
// a name cannot break a box's lines or show as another name.
String ShownFileName(const String& Path) { return ShownText(ExtractFileName(Path)); }

// How the end of the run names each queued source: as a box names files, and a source queued more
// than once with its place in the queue besides, which alone tells the two apart ("a.mp4 (item 2)").
std::vector<String> QueueNames(const std::vector<String>& Sources) {
  const std::vector<String> shown = ShownNames(Sources);
  std::vector<String> names = shown;
  for (size_t i = 0; i < names.size(); ++i)
    if (std::count(shown.begin(), shown.end(), shown[i]) > 1) names[i] += Format(" (item %d)", Integer(i + 1));
  return names;
}

// An engine position before the range's start or past its end would otherwise read as a per cent
// below 0 or above 100.
Integer Percent(Double Value) { return static_cast<Integer>(std::clamp(Value, 0.0, 100.0)); }

// Clears a flag however the block is left.
class TFlagScope {
 public:
  explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
};

// The last line of a message: the engine's own words, without the wrapper's heading.
String Reason(const String& Message) {
  const size_t cut = Message.find_last_of("\r\n");
  return cut == String::npos ? Message : Message.substr(cut + 1);
}

}  // namespace

TProgressRun::TProgressRun(TMediaConverter* Converter, TFormats* Formats)
    : FConverter(Converter), FFormats(Formats), FScreenSaverHold(ProductName, "Converting video files") {}

TProgressRun::~TProgressRun() = default;

void TProgressRun::AddTask(const String& Source, TTaskInfo* Task) {
  FTasks.push_back({Source, Task});
  FNames.clear();
}

void TProgressRun::ClearTasks() {
  FTasks.clear();
  FNames.clear();
}

const String& TProgressRun::SourceName(Integer Index) {
  if (FNames.empty()) {
    std::vector<String> sources;
    for (const TTask& task : FTasks) sources.push_back(task.Source);
    FNames = QueueNames(sources);
  }
  return FNames[size_t(Index)];
}

void TProgressRun::Start() {
  FCurrent = 0;
  SetJobRunning(false);
  FFinished = false;
  FCancelled = false;
  FFigures = {};
  FDone = 0;
  FFailures.clear();
  FEndedEarly.clear();
  FDamaged.clear();
  FKeptBeside.clear();
  if (OnState) OnState(kConverterStarted);
  StartFrom(0);
  if (FJobRunning) ShowCounter(FCurrent);
}

void TProgressRun::StartFrom(Integer Index) {
  TFlagScope busy(FBusy);
  for (FCurrent = Index; FCurrent < GetCount() && !FCancelled; ++FCurrent) {
    if (StartTask(FCurrent)) return;
  }
  if (!FCancelled) Finish();
}

bool TProgressRun::StartTask(Integer Index) {
  const TTask& entry = FTasks[size_t(Index)];
  const TTaskInfo& task = *entry.Task;
  if (task.SourceLength > 0 && task.StartTime >= task.SourceLength) {
    Skip(Index, "the selected range starts after the end of the file");
    return false;
  }
  if (task.TrimmedLength() <= 0) {
    Skip(Index, "the selected range is empty");
    return false;
  }
  // The name is typed in the file list: it may name no file, or, with a folder in it, one outside
  // the output folder, which the run would write over.
  if (const String fault = DestinationNameFault(task.OutName); !fault.empty()) {
    Skip(Index, fault);
    return false;
  }
  // The folder was ready when the run began; the user may have removed or locked it since, and
  // the engine would only say that it cannot create the file.
  if (const String fault = OutputFolderFault(FOutDir); !fault.empty()) {
    Skip(Index, fault);
    return false;
  }
  try {
    FormatDetail detail;
    FFormats->BuildDetail(detail);
    const String output = FOutDir + task.OutName + "." + detail.FileExt;
    if (const String fault = OutputNameFault(output); !fault.empty()) {
      Skip(Index, fault);
      return false;
    }
    // Converting a file onto itself would destroy the source it reads.
    if (SameFile(entry.Source, output)) {
      Skip(Index, "the output would replace its own source");
      return false;
    }
    if (FileExists(output)) {
      // While the user is asked, the window's polls show the file asked about, not the one before.
      ShowWaiting(Index);
      if (!AskReplace(output)) {
        Skip(Index, "the existing file was kept", true);
        return false;
      }
      if (FCancelled) return false;
    }
    FJobOutput = output;
    SetupAndRun(entry.Source, output, detail, task);
    // The row showed the length converted; the log tells why it is shorter than the range typed.
    if (task.EndsPastSource())
      LogCoreNote("The range of " + entry.Source + " ends past the end of the file: converted to its end, " +
                  FormatTicks(true, task.ConvertedEnd()));
  } catch (const EConvertException& e) {
    // The engine refused the job's set-up: said at once, as every failure of the engine is.
    Skip(Index, Reason(e.Message()));
    // While the box is up, the window's polls show the file it is about, not the one before.
    ShowWaiting(Index);
    // No file is left to convert: behind the box the window offers to close, not to pause or cancel.
    if (Index + 1 == GetCount() && OnState) OnState(kConverterFinished);
    Application()->HandleException(nullptr);
    return false;
  } catch (const Exception& e) {
    Skip(Index, Reason(e.Message()));
    return false;
  }
  SetJobRunning(true);
  return true;
}

void TProgressRun::SetupAndRun(const String& Source, const String& Output, const FormatDetail& Detail,
                               const TTaskInfo& Task) {
  FConverter->DescribeJob(Source, Task, Detail, Output);
  FConverter->Run(MakeEvent<&TProgressRun::EngineState>(this));
}

// A half-described or failed job is dropped, so the engine is idle for the next file.
void TProgressRun::Skip(Integer Index, const String& Why, bool Chosen) {
  // Its bar shows nothing converted, not the file before it's.
  ShowCounter(Index);
  FFigures.Current = 0;
  FFigures.Total = TotalPercent(0, FDone);
  NoteFailure(Index, Why, Chosen);
  ResetEngine();
}

// The log names the file as the end of the run will, with its whole path: a file refused before
// any engine call (a folder locked meanwhile, a name too long) leaves no other line there.
void TProgressRun::NoteFailure(Integer Index, const String& Why, bool Chosen) {
  const String& source = FTasks[size_t(Index)].Source;
  FFailures.push_back(SourceName(Index) + ": " + Why);
  const String line = "Not converted: " + source + ": " + Why;
  if (Chosen)
    LogCoreNote(line);
  else
    LogCoreError(line);
}

bool TProgressRun::AskReplace(const String& Output) {
  const String question =
      Format("Are you sure you want to replace the exiting file '%s'?", ShownFileName(Output).c_str());
  return Application()->MessageBox(question, "Information", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

void TProgressRun::NameTakenOutput() {
  // The file is converted: the window shows it full while the user is asked.
  FFigures.Current = 100;
  if (OnWaiting) OnWaiting(this);
  const bool replace = AskReplace(FJobOutput) && !FCancelled;
  try {
    if (replace) {
      FConverter->ReplaceOutput();
    } else {
      const String kept = FConverter->KeepOutput();
      FKeptBeside.push_back(SourceName(FCurrent) + ": " + ShownFileName(kept));
    }
  } catch (const EConvertException&) {
    // The engine has logged why the file could not be named; its result names the failure.
  }
  FConverter->IsFinished();  // the job's own result, now that its file has a name
}

void TProgressRun::ResetEngine() {
  try {
    FConverter->Cancel();
  } catch (const Exception& e) {
    LogCoreError("Resetting the conversion failed: " + e.Message());
  }
}

void TProgressRun::Finish() {
  FFinished = true;
  if (GetCount() > 0) ShowCounter(GetCount() - 1);
  SetJobRunning(false);
  if (OnState) OnState(kConverterFinished);
  // A run with files skipped or failed, or converted only in part from a source that ended early
  // or is damaged, is not told as if everything had been converted.
  String text = "All conversion tasks have been finished!";
  if (FFailures.size() == FTasks.size()) text += " No file was converted.";
  if (!FFailures.empty()) {
    text += "\r\n\r\nThese files were not converted:";
    for (const String& line : FFailures) text += "\r\n" + line;
  }
  if (!FEndedEarly.empty()) {
    text += "\r\n\r\nThese sources ended early, they are damaged or incomplete; each output holds what its source "
            "had:";
    for (const String& line : FEndedEarly) text += "\r\n" + line;
  }
  if (!FDamaged.empty()) {
    text += "\r\n\r\nThese sources are damaged; each output holds what could be decoded:";
    for (const String& line : FDamaged) text += "\r\n" + line;
  }
  if (!FKeptBeside.empty()) {
    text += "\r\n\r\nAnother file took the output name of these while they were converted; each output was "
            "kept beside it as:";
    for (const String& line : FKeptBeside) text += "\r\n" + line;
  }
  // What the run wrote into the log is lost when the log cannot be written: said before its end.
  SayLogTrouble();
  ShowInformation(text);
}

Double TProgressRun::TotalPercent(Double Current, Integer Done) const {
  return std::clamp(Current / GetCount() + Done * 100.0 / GetCount(), 0.0, 100.0);
}

void TProgressRun::ShowCounter(Integer Index) {
  FFigures.Counter = Format("[%d/%d]", Index + 1, GetCount());
  FFigures.FileName = ShownFileName(FTasks[size_t(Index)].Source);
}

void TProgressRun::ShowWaiting(Integer Index) {
  ShowCounter(Index);
  FFigures.Current = 0;
  FFigures.Total = TotalPercent(0, FDone);
  if (OnWaiting) OnWaiting(this);
}

void TProgressRun::Poll() {
  if (FBusy || !FJobRunning) return;
  {
    TFlagScope busy(FBusy);
    const TTaskInfo& task = *FTasks[size_t(FCurrent)].Task;
    // Only files with a range longer than zero are started.
    const Double length = Double(task.TrimmedLength());
    bool finished = false;
    try {
      const Double done = Double(FConverter->Position() - task.StartTime);
      FFigures.Current = Percent(done * 100 / length);
      // From the file's whole per cent, as the file bar shows it: a run of one file shows the two
      // bars alike.
      FFigures.Total = TotalPercent(FFigures.Current, FDone);
      ShowCounter(FCurrent);
      finished = FConverter->IsFinished();
    } catch (...) {
      // The run is followed no further until the user acts: its box waits with the screen saver
      // the desktop's.
      FScreenSaverHold.Set(false);
      throw;
    }
    if (!finished) return;
    SetJobRunning(false);
    if (FConverter->GetJobResult() == erOutputTaken) NameTakenOutput();
    NoteJobEnd(false);
    if (OnJobEnded) OnJobEnded(this);
  }
  StartFrom(FCurrent + 1);
}

void TProgressRun::NoteJobEnd(bool Cancelling) {
  const Byte code = FConverter->GetJobResult();
  const String& source = FTasks[size_t(FCurrent)].Source;
  // Whether anything was kept is the engine's answer alone: a file under the output's name may
  // be an older one the job did not replace. A failed file's bar stays where it stopped, and one
  // whose source ended early where the source ended; the total counts what was kept.
  if (!FConverter->OutputKept()) {
    const String nothing = Cancelling ? "the conversion was cancelled, nothing was kept" : "nothing was kept";
    NoteFailure(FCurrent, code ? JobFailure(code) : nothing, Cancelling && !code);
  } else {
    if (Cancelling) LogCoreNote("Converted while the cancel was asked: " + source);
    if (code == erSourceEnded) {
      FEndedEarly.push_back(SourceName(FCurrent) + ": " + EndedEarlyText());
    } else {
      if (code == erSourceDamaged) FDamaged.push_back(SourceName(FCurrent) + ": " + DamageText());
      FFigures.Current = 100;
    }
    ++FDone;
  }
  FFigures.Total = TotalPercent(0, FDone);
}

String TProgressRun::JobFailure(Byte Code) {
  // An output folder removed or locked while the job ran is named, as for the files after it.
  if (Code == erCannotCreateOutput) {
    if (const String fault = OutputFolderFault(FOutDir); !fault.empty()) return fault;
  }
  return MediaErrorText(Code);
}

// How far the source got: the user may have the rest elsewhere.
String TProgressRun::EndedEarlyText() {
  const TTaskInfo& task = *FTasks[size_t(FCurrent)].Task;
  return FormatTicks(true, FConverter->Position() - task.StartTime) + " of " + FormatTicks(true, task.TrimmedLength()) +
         " converted, where it ends";
}

String TProgressRun::DamageText() {
  const TTaskInfo& task = *FTasks[size_t(FCurrent)].Task;
  return FormatTicks(true, FConverter->Damaged()) + " of " + FormatTicks(true, task.TrimmedLength()) +
         " could not be decoded";
}

void TProgressRun::Pause() {
  FConverter->Pause();
  FScreenSaverHold.Set(false);
}

void TProgressRun::Resume() {
  FConverter->Resume(true);
  FScreenSaverHold.Set(FJobRunning);
}

void TProgressRun::SetJobRunning(bool Running) {
  FJobRunning = Running;
  FScreenSaverHold.Set(Running);
}

bool TProgressRun::Cancel() {
  FCancelled = true;
  FScreenSaverHold.Set(false);
  if (!FJobRunning) return true;
  TFlagScope busy(FBusy);
  LogCoreNote("The user cancelled the conversion");
  // A file that finished while the user was asked is converted: it is told so, not as cancelled.
  if (FConverter->IsFinished() && FConverter->GetJobResult() == erOutputTaken) {
    // Nobody is asked any more: the file goes beside the one that took its name.
    try {
      const String kept = FConverter->KeepOutput();
      FKeptBeside.push_back(SourceName(FCurrent) + ": " + ShownFileName(kept));
    } catch (const EConvertException&) {
      // The engine has logged why the file could not be named; its result names the failure.
    }
  }
  // A job at its end names its file before the engine calls it finished: whether anything was
  // kept, and how far it got, is read only once the cancel has stopped it.
  ResetEngine();
  const DWORD started = GetTickCount();
  bool stopped = true;
  while (!FConverter->IsFinished()) {
    if (GetTickCount() - started >= CancelTimeLimit) {
      stopped = false;
      break;
    }
    Application()->ProcessMessages();
    Sleep(10);
  }
  SetJobRunning(false);
  if (stopped)
    NoteJobEnd(true);
  else
    NoteFailure(FCurrent, "the conversion did not stop when it was cancelled", true);
  for (Integer i = FCurrent + 1; i < GetCount(); ++i) NoteFailure(i, "the run was cancelled", true);
  if (!stopped) ShowError("The conversion did not stop in time; its output may be incomplete.");
  return stopped;
}

void TProgressRun::Abandon() {
  FCancelled = true;
  FScreenSaverHold.Set(false);
  if (!FJobRunning) return;
  SetJobRunning(false);
  // The engine says itself whether the file it was writing was kept or dropped.
  ResetEngine();
  String left;
  for (Integer i = FCurrent + 1; i < GetCount(); ++i)
    left += (left.empty() ? "" : ", ") + ExtractFileName(FTasks[size_t(i)].Source);
  if (!left.empty())
    LogCoreNote(Format("The run ended with the program: %d files were not converted: %s", GetCount() - FCurrent - 1,
                       left));
}

void TProgressRun::EngineState(Integer State) {
  if (OnState) OnState(State);
}
