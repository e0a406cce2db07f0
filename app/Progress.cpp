#include "app/Progress.h"

#include "app/EllipsizedName.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "gdi/Gdi.h"
#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvLabel.h"
#include "toolkit/editors/kvProgressBar.h"
#include "user/MessageBox.h"
#include "vcl/Graphics.h"

namespace {
constexpr UINT WM_STARTRUN = WM_APP + 1;
}  // namespace

TFormProgress::~TFormProgress() = default;

void TFormProgress::FormCreate(TObject*) {
  FRun = std::make_unique<TProgressRun>(GlobalMediaConverter, GlobalFormats);
  FRun->OnState = MakeEvent<&TFormProgress::OnEngineState>(this);
  FRun->OnWaiting = MakeEvent<&TFormProgress::RunWaiting>(this);
  FRun->OnJobEnded = MakeEvent<&TFormProgress::JobEnded>(this);
}

void TFormProgress::AddTask(const String& Source, TTaskInfo* Task) { FRun->AddTask(Source, Task); }

void TFormProgress::ClearTasks() { FRun->ClearTasks(); }

void TFormProgress::SetOutDir(const String& Folder) { FRun->SetOutDir(Folder); }

void TFormProgress::SetTimers(bool On) {
  UpdateProgress->SetEnabled(On);
  UpdatePreview->SetEnabled(On);
}

void TFormProgress::OnEngineState(Integer State) {
  switch (State) {
    case kConverterPaused:
      btnPause->SetCaption("Resume");
      btnPause->SetEnabled(true);
      btnCancel->SetCaption("Cancel");
      btnCancel->SetEnabled(true);
      SetTimers(false);
      break;
    case kConverterRunning:
    case kConverterStarted:
      btnPause->SetCaption("Pause");
      btnPause->SetEnabled(true);
      btnCancel->SetCaption("Cancel");
      btnCancel->SetEnabled(true);
      SetTimers(true);
      break;
    case kConverterFinished:
      btnPause->SetCaption("Pause");
      btnPause->SetEnabled(false);
      btnCancel->SetCaption("Close");
      btnCancel->SetEnabled(true);
      SetTimers(false);
      // The last file's figures, without waiting for a poll that will not come.
      ShowFigures();
      break;
    default: break;
  }
}

void TFormProgress::ClearPreview() {
  TBitmap* picture = ImageReview->GetPicture()->GetBitmap();
  picture->SetSize(ImageReview->GetWidth(), ImageReview->GetHeight());
  picture->GetCanvas()->GetBrush()->SetColor(clBlack);
  picture->GetCanvas()->FillRect(TRect{0, 0, picture->GetWidth(), picture->GetHeight()});
  ImageReview->Invalidate();
}

void TFormProgress::FormShow(TObject*) {
  OnEngineState(kConverterStarted);
  ClearPreview();
  FPictureOf.clear();
  pbCurr->SetPosition(0);
  pbTatal->SetPosition(0);
  lblTotal->SetCaption("");
  lblFile->SetCaption("");
  FStartPending = true;
  PostMessage(GetHandle(), WM_STARTRUN, 0, 0);
}

void TFormProgress::WMStartRun(TMessage&) {
  // Closed before (a cancel asked at once): nothing starts.
  if (!FStartPending) return;
  FStartPending = false;
  FRun->Start();
}

void TFormProgress::WMEndSession(TMessage& Message) {
  if (!Message.WParam) return;
  SetTimers(false);
  FRun->Abandon();
}

// The picture shown is never another file's: from the figures that name another file on, the
// last one's picture goes, until the preview poll brings the new file's (a file of sound alone,
// converted after a video, would otherwise show that video's picture to its end, and a file asked
// about or skipped the picture of the one before).
void TFormProgress::ShowFigures() {
  const TProgressFigures& figures = FRun->GetFigures();
  pbCurr->SetPosition(figures.Current);
  pbTatal->SetPosition(figures.Total);
  lblTotal->SetCaption(figures.Counter);
  // The name ends with "..." at the bars' right edge: a long one would run out of the window and be
  // cut off at its edge as if that were its end.
  lblFile->SetCaption(EllipsizedFileName(lblFile->GetStyle()->GetEffectiveFont(),
                                         pbCurr->GetLeft() + pbCurr->GetWidth() - lblFile->GetLeft(), figures.FileName));
  if (figures.Counter != FPictureOf) {
    ClearPreview();
    FPictureOf = figures.Counter;
    FPictureShown = false;
  }
}

void TFormProgress::RunWaiting(TObject*) { ShowFigures(); }

// The file's last picture converted: what the preview shows of a file too short for a preview
// poll, and at the run's end, of the last file.
void TFormProgress::JobEnded(TObject*) {
  ShowFigures();
  ShowPreview();
}

void TFormProgress::UpdateProgressTimer(TObject*) {
  try {
    FRun->Poll();
    ShowFigures();
    // A file's first picture comes at once, not a preview poll later: a short file would show none.
    if (!FPictureShown && FRun->IsJobRunning()) ShowPreview();
  } catch (...) {
    // The application's handler reports the failure once: at every tick, each box's own message
    // loop would let the next tick in, and boxes would pile up inside one another until the stack
    // gave out.
    SetTimers(false);
    throw;
  }
}

// Between jobs (a question open, a file being skipped) the engine still holds the last picture
// it made, maybe of an earlier run.
void TFormProgress::UpdatePreviewTimer(TObject*) {
  if (FRun->IsJobRunning()) ShowPreview();
}

void TFormProgress::ShowPreview() {
  if (!cbPreview->GetChecked()) return;
  try {
    Byte* pixels = nullptr;
    Integer width = 0, height = 0;
    const Integer size = GlobalMediaConverter->GetSnapshot(pixels, width, height);
    TBitmap still;
    if (size <= 0 || !BitmapFromPixels(&still, pixels, size, width, height, 32)) return;
    // Stretched over the whole picture.
    TBitmap* picture = ImageReview->GetPicture()->GetBitmap();
    HDC target = picture->GetCanvas()->GetHandle();
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, picture->GetWidth(), picture->GetHeight(), still.GetCanvas()->GetHandle(), 0, 0, width,
               height, SRCCOPY);
    ImageReview->Invalidate();
    FPictureShown = true;
  } catch (...) {
    SetTimers(false);
    throw;
  }
}

void TFormProgress::btnPauseClick(TObject*) {
  if (btnPause->GetCaption() == "Pause")
    FRun->Pause();
  else
    FRun->Resume();
}

void TFormProgress::btnCancelClick(TObject*) { Close(); }

bool TFormProgress::CanClose() {
  if (btnCancel->GetCaption() != "Cancel") return true;
  // The run stands still while the user is asked: the question's loop would let the timers in, the
  // next file would start behind it, and that file's replace question (or the run's end) would
  // open over this one and take the Enter meant for it. The job under way goes on converting; the
  // answer decides whether anything follows it.
  const bool running = UpdateProgress->GetEnabled();
  SetTimers(false);
  if (MessageBox(GetHandle(), "Cancel conversion?", "Information", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
    // Unless the run was stopped meanwhile (the session ended under the question).
    if (running && !FRun->IsStopped()) SetTimers(true);
    return false;
  }
  // Nothing is pressed twice while the engine stops.
  btnPause->SetEnabled(false);
  btnCancel->SetEnabled(false);
  FRun->Cancel();
  btnPause->SetEnabled(true);
  btnCancel->SetEnabled(true);
  return true;
}

void TFormProgress::FormCloseQuery(TObject*, bool& Allowed) { Allowed = CanClose(); }

void TFormProgress::FormClose(TObject*, TCloseAction&) {
  FStartPending = false;
  ClearTasks();
}

TAVREN_CLASS_IMPL_PUBLISHED(TFormProgress,
    FIELD(Panel1), FIELD(ImageReview), FIELD(kvLabel1), FIELD(lblTotal), FIELD(kvLabel3), FIELD(lblFile),
    FIELD(cbPreview), FIELD(pbCurr), FIELD(pbTatal), FIELD(btnPause), FIELD(btnCancel), FIELD(UpdateProgress),
    FIELD(UpdatePreview), METHOD(FormCreate), METHOD(FormShow), METHOD(FormCloseQuery), METHOD(FormClose),
    METHOD(UpdateProgressTimer), METHOD(UpdatePreviewTimer), METHOD(btnPauseClick), METHOD(btnCancelClick))

TAVREN_MESSAGE_TABLE(TFormProgress, MESSAGE_HANDLER(WM_ENDSESSION, WMEndSession),
                     MESSAGE_HANDLER(WM_STARTRUN, WMStartRun))

void ProgressStart() { RegisterClasses({TFormProgress::ClassInfo()}); }
