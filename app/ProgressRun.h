#pragma once
// One conversion run of the queued files: each file's job is described to the engine and started
// in turn, the engine is followed from the progress window's timers, and a file that cannot be
// converted is skipped and named when the run ends. The progress window shows what this holds.

#include <vector>

#include "core/Convert.h"
#include "core/Formats.h"
#include "user/ScreenSaver.h"

// What the window shows of the run after a poll.
struct TProgressFigures {
  Integer Current = 0;  // whole per cent of the file being converted
  Double Total = 0;     // per cent of the run converted (2 of 3 files is 66.67; a file not converted adds nothing)
  String Counter;       // "[2/3]"
  String FileName;      // the source without its folder
};

class TProgressRun : public TObject {
  TAVREN_CLASS(TProgressRun, TObject)
 public:
  // How long a cancel waits for the engine to stop before it gives up with a message: an engine
  // that never stopped would hold the window, and the program with it, for good.
  static constexpr Cardinal CancelTimeLimit = 10000;  // ms

  TProgressRun(TMediaConverter* Converter, TFormats* Formats);
  ~TProgressRun() override;

  // The queue: source paths with their job settings (not owned: they belong to the task list).
  void AddTask(const String& Source, TTaskInfo* Task);
  void ClearTasks();
  Integer GetCount() const { return static_cast<Integer>(FTasks.size()); }
  // The output folder, with a trailing delimiter.
  void SetOutDir(const String& Folder) { FOutDir = Folder; }
  const String& GetOutDir() const { return FOutDir; }

  // The engine's state codes for the window: 0 paused, 1 resumed, 2 started, 3 all done.
  TStateEvent OnState;
  // The figures name a file that is not being converted while the user is asked or told about it
  // (whether to replace its output, the engine refusing it): the window shows them before the box.
  TNotifyEvent OnWaiting;
  // A job has ended, and the figures still name its file: the engine still holds the last picture
  // it converted, which the next file's start drops.
  TNotifyEvent OnJobEnded;

  // Reports 2 and starts the first file that can be converted. While a job converts the screen
  // saver is held off: not while paused, nor while the run's questions and boxes wait for the
  // user, nor once the run has ended (its last file, a cancel, the program's end).
  void Start();
  // Follows the engine once: moves the figures and, when the job has ended, shows its end (100 %,
  // its name) and starts the next file or ends the run. Does nothing while a file is being set
  // up, a poll is under way or no job runs (the replace question and the cancel wait let timers
  // in).
  void Poll();
  void Pause();
  void Resume();
  // Stops a running job and waits for the engine, processing messages, at most CancelTimeLimit
  // of the clock; answers false, after telling the user, when it did not stop in time. What the
  // stopped job kept is told as the engine answers it then. Nothing further is started.
  bool Cancel();
  // The program is ending and nobody is there to be asked or told: the job stops now (the engine
  // drops the file it was writing), nothing further is started, and no message is taken
  // meanwhile (the loops around must see the end).
  void Abandon();

  Integer GetCurrent() const { return FCurrent; }
  const TProgressFigures& GetFigures() const { return FFigures; }
  bool IsJobRunning() const { return FJobRunning; }
  bool IsFinished() const { return FFinished; }
  // Cancelled or abandoned: nothing further starts.
  bool IsStopped() const { return FCancelled; }
  // "name: reason" for every file not converted so far.
  const std::vector<String>& GetFailures() const { return FFailures; }
  // "name: where it ended" for every file converted from a source that ended early so far.
  const std::vector<String>& GetEndedEarly() const { return FEndedEarly; }
  // "name: how much" for every file converted from a damaged source so far.
  const std::vector<String>& GetDamaged() const { return FDamaged; }
  // "name: output" for every file converted beside a file that took its output's name meanwhile.
  const std::vector<String>& GetKeptBeside() const { return FKeptBeside; }

 private:
  struct TTask {
    String Source;
    TTaskInfo* Task;
  };
  // Starts the file at Index or, skipping those that cannot be converted, a later one; ends the
  // run when none is left.
  void StartFrom(Integer Index);
  // Describes the file's job and runs it; false, with the reason noted, when it was skipped.
  bool StartTask(Integer Index);
  // Describes the job to the engine in the order it expects and starts it; returns at once.
  void SetupAndRun(const String& Source, const String& Output, const FormatDetail& Detail, const TTaskInfo& Task);
  // Chosen: the user chose so (an existing file kept), which the log tells as a note, not an error.
  void Skip(Integer Index, const String& Reason, bool Chosen = false);
  // How the end of the run names the file at Index: told apart from the others queued.
  const String& SourceName(Integer Index);
  // Names the file at Index among those not converted, in the list and in the log.
  void NoteFailure(Integer Index, const String& Reason, bool Chosen = false);
  // Whether the user lets the job's output replace the file of that name.
  bool AskReplace(const String& Output);
  // The job finished, but a file came under its output's name while it ran (another program's,
  // another copy of this one's): asked as before a job, the output replaces that file or goes
  // beside it. Then the job's own result is read.
  void NameTakenOutput();
  // What the run keeps of the job that ended, as the engine answers whether its output was kept:
  // the file's bar and the total, the end's lists and the log. Cancelling: it ended while the
  // user was asked whether to cancel, or was stopped by the cancel.
  void NoteJobEnd(bool Cancelling);
  // Drops the engine's job, a running one stopped; a failure is logged.
  void ResetEngine();
  // A job runs (from its start to the poll that sees its end), and the screen saver is held off
  // while it does.
  void SetJobRunning(bool Running);
  void Finish();
  // What the end-of-run list says of a job the engine ended with Code.
  String JobFailure(Byte Code);
  // What the end-of-run list says of a job whose source ended early, and of one whose source was
  // damaged.
  String EndedEarlyText();
  String DamageText();
  void EngineState(Integer State);
  // The counter and the name of the file at Index.
  void ShowCounter(Integer Index);
  // The file at Index, not started, while the user is asked or told about it.
  void ShowWaiting(Integer Index);
  // Per cent of the whole run with Done files converted and the next at Current per cent.
  Double TotalPercent(Double Current, Integer Done) const;

  TMediaConverter* FConverter;
  TFormats* FFormats;
  std::vector<TTask> FTasks;
  std::vector<String> FNames;  // SourceName's, made when first asked for
  String FOutDir;
  String FJobOutput;  // the output path of the job started last
  Integer FCurrent = 0;
  Integer FDone = 0;  // files converted (their outputs kept) so far: what the total bar counts
  bool FJobRunning = false;
  bool FFinished = false;
  bool FCancelled = false;
  bool FBusy = false;
  TProgressFigures FFigures;
  std::vector<String> FFailures;
  std::vector<String> FEndedEarly;
  std::vector<String> FDamaged;
  std::vector<String> FKeptBeside;
  TScreenSaverHold FScreenSaverHold;
};
