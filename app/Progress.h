#pragma once
// The progress window: converts the queued files one after the other, shows the file being
// converted, a bar for it and one for the whole run, and on request a picture of what is being
// converted. The run can be paused, resumed and cancelled; when the last file is done its Cancel
// button becomes Close.

#include <memory>

#include "app/ProgressRun.h"
#include "toolkit/controls/WbPanel.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/MessageMap.h"
#include "vcl/Timers.h"

// The editors' units are included by the source only (see FormatsAdvance.h).
class TkvButton;
class TkvCheckBox;
class TkvLabel;
class TkvProgressBar;

class TFormProgress : public TForm {
  TAVREN_CLASS(TFormProgress, TForm)
  TAVREN_MESSAGES()
 public:
  using TForm::TForm;
  ~TFormProgress() override;

  // The queue, filled by the main window before it shows the window.
  void AddTask(const String& Source, TTaskInfo* Task);
  void ClearTasks();
  // The output folder, with a trailing delimiter.
  void SetOutDir(const String& Folder);
  // The engine's states: 0 paused, 1 resumed, 2 started, 3 all done; others change nothing.
  void OnEngineState(Integer State);
  // Whether the window may close now: after the run at once, during it only when the user
  // confirms, and then once the engine has stopped.
  bool CanClose();
  TProgressRun* GetRun() const { return FRun.get(); }

  TWbPanel* Panel1 = nullptr;
  TImage* ImageReview = nullptr;
  TkvLabel* kvLabel1 = nullptr;
  TkvLabel* lblTotal = nullptr;
  TkvLabel* kvLabel3 = nullptr;
  TkvLabel* lblFile = nullptr;
  TkvCheckBox* cbPreview = nullptr;
  TkvProgressBar* pbCurr = nullptr;
  TkvProgressBar* pbTatal = nullptr;
  TkvButton* btnPause = nullptr;
  TkvButton* btnCancel = nullptr;
  TTimer* UpdateProgress = nullptr;
  TTimer* UpdatePreview = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& Allowed);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void UpdateProgressTimer(TObject* Sender);
  void UpdatePreviewTimer(TObject* Sender);
  void btnPauseClick(TObject* Sender);
  void btnCancelClick(TObject* Sender);

 private:
  void ShowFigures();
  // The run starts once the window is on the screen: a box about its first file (a set-up the
  // engine refused, the run's end) stands over it rather than come before it.
  void WMStartRun(TMessage& Message);
  void RunWaiting(TObject* Sender);
  void JobEnded(TObject* Sender);
  void SetTimers(bool On);
  // The session ends (a signal): nobody is there to answer whether to cancel, so the run stops
  // without asking; the loop's end takes the window down.
  void WMEndSession(TMessage& Message);
  // Shows the engine's picture, when "Show Preview" is checked; switches the timers off when the
  // engine fails.
  void ShowPreview();
  void ClearPreview();

  // The counter ("[2/3]") of the file whose picture, or blank for want of one, the preview shows.
  String FPictureOf;
  bool FPictureShown = false;  // a picture of that file is shown

  std::unique_ptr<TProgressRun> FRun;
  bool FStartPending = false;  // shown, the run not started yet
};

void ProgressStart();
