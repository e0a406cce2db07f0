/*
 * Connects the main window's commands to the shared video list, format catalogue and media player.
 * Files picked or dropped go towards GlobalVideoList, to which the file list and this form are
 * attached; a double click plays the selected row in the preview pane, the edit commands open it
 * in the clip editor, and converting hands the list to the progress window. FormCreate attaches
 * the observers and FormDestroy detaches them, so the two must stay in step.
 */
#include "app/Main.h"

#include "app/About.h"
#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "app/AppWindows.h"
#include "app/ConverterSetup.h"
#include "app/FormatsAdvance.h"
#include "app/MainCommands.h"
#include "app/MainUpdater.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "rtl/StringList.h"
#include "user/DroppedFiles.h"
#include "user/SystemInfo.h"
#include "user/WindowPos.h"

TFormMain* FormMain = nullptr;

TAVREN_MESSAGE_TABLE(TFormMain, MESSAGE_HANDLER(WM_DROPFILES, WMDropFiles))

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate(TObject*) {
  Application()->SetTitle(ProductName);
  FSettings = new TFormOSetting(this);
  FSettings->AfterConstruction();
  FillProfiles();
  // The pane centres its knob on the bar.
  FPreview = std::make_unique<TPreviewPane>(
      GlobalMediaPlayer, TPreviewControls{PanelPlay, ImagePlayerBG, ImageBar, ImagePos, ImagePlay, ImagePause, lblName,
                                          lblLength, lblSize, TimerUpdatePos});
  LoadCommandImages();
  FrameFileList->SetVideoList(GlobalVideoList);
  GlobalVideoList->Attach(FrameFileList);
  GlobalVideoList->Attach(this);
  FSettings->FrameOFormat->SetFormats(GlobalFormats);
  GlobalFormats->Attach(FSettings->FrameOFormat);
  LaunchUpdater(GetHandle(), ExecutableFolder());
}

void TFormMain::FormShow(TObject*) {
  // The show event can come more than once, but the widening must not be repeated.
  if (FWidened) return;
  FWidened = true;
  WidenForNewerSystems();
}

void TFormMain::FormClose(TObject*, TCloseAction&) {
  // Timer ticks reach the preview, which works on this player, so both are stopped now, while the
  // services still live.
  GlobalMediaPlayer->Stop();
  TimerUpdatePos->SetEnabled(false);
}

void TFormMain::FormDestroy(TObject*) {
  // At the program's end the services have gone before the windows.
  if (GlobalVideoList) {
    GlobalVideoList->Detach(this);
    GlobalVideoList->Detach(FrameFileList);
  }
  // The frame is detached before its dialog is deleted, or the catalogue would keep a pointer to a
  // freed observer.
  if (GlobalFormats && FSettings) GlobalFormats->Detach(FSettings->FrameOFormat);
  delete FSettings;
  FSettings = nullptr;
}

void TFormMain::AddVideo(TObject*) { AddVideoFiles(*GlobalVideoList, *GlobalMediaInfo, Application()->GetTitle()); }

void TFormMain::CreateWnd() {
  TForm::CreateWnd();
  // Accepting drops is tied to the window handle, so it is asked for again each time a handle is
  // made.
  DragAcceptFiles(GetHandle(), TRUE);
}

void TFormMain::WMDropFiles(TMessage& Message) {
  const HDROP drop = reinterpret_cast<HDROP>(Message.WParam);
  TStringList paths;
  for (const String& path : DragQueryFiles(drop)) paths.Add(path);
  // The paths are copied out first, because DragFinish frees the memory behind the handle.
  DragFinish(drop);
  AddHandedFiles(*GlobalVideoList, *GlobalMediaInfo, &paths);
}

void TFormMain::DeleteVideo(TObject*) { DeleteSelectedFile(*GlobalVideoList, FrameFileList->GetSelectedRow()); }

void TFormMain::ClearVideo(TObject*) { GlobalVideoList->Clear(); }

void TFormMain::ShowEffectEdit(TObject*) {
  EditSelected([](TFormMain*) { FormVideoEdit->ShowEffectPage(); });
}

void TFormMain::ShowTrimEdit(TObject*) {
  EditSelected([](TFormMain*) { FormVideoEdit->ShowTrimPage(); });
}

void TFormMain::ShowCropEdit(TObject*) {
  EditSelected([](TFormMain*) { FormVideoEdit->ShowCropPage(); });
}

void TFormMain::EditSelected(void (*ShowPage)(TFormMain*)) {
  const Integer row = FrameFileList->GetSelectedRow();
  if (row < 0) return;
  TPlayContext context;
  // The editor gets the same GlobalMediaPlayer as the preview, so the pane is told of the stopped
  // state before the player is handed over.
  FPreview->OnPlayerState(kPlayerStopped);
  FillPlayContext(*GlobalVideoList, row, context);
  FormVideoEdit->Open(GlobalMediaPlayer, &context);
  ShowPage(this);
  // The dialog was given the address of the local context, which outlives it because ShowModal
  // returns only after the dialog closes. Any result but mrOk leaves the row's shown length as it
  // was.
  if (FormVideoEdit->ShowModal() != mrOk) return;
  const TTaskInfo* task = context.Task;
  FrameFileList->SetTrimmedLength(row, FormatTicks(true, task->TrimmedLength()));
}

void TFormMain::HelpClick(TObject*) {
  OpenManual(GetHandle(), ManualFile());
}

void TFormMain::ShowAbout(TObject*) { FormAbout->ShowModal(); }

void TFormMain::ShowAdvance(TObject*) { FSettings->ShowModal(); }

void TFormMain::ConvertVideo(TObject*) {
  if (GlobalVideoList->GetCount() == 0) return;
  FPreview->Stop();
  // The progress window opens only when QueueConversion returns true.
  if (QueueConversion(*GlobalVideoList, *FormProgress)) FormProgress->ShowModal();
}

void TFormMain::FrameFileListFileListDblClick(TObject*) {
  const Integer row = FrameFileList->GetSelectedRow();
  if (row < 0) return;
  const TVideoInfo* info = GlobalVideoList->GetInfo(row);
  FPreview->Play(GlobalVideoList->GetPath(row), info->Duration, info->Width, info->Height);
}

void TFormMain::TimerUpdatePosTimer(TObject*) { FPreview->UpdatePosition(); }

void TFormMain::ImagePosMouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) { FPreview->KnobDown(); }

void TFormMain::ImagePosMouseMove(TObject*, TShiftState, Integer X, Integer) { FPreview->KnobMove(X); }

void TFormMain::ImagePosMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) { FPreview->KnobUp(); }

void TFormMain::ImagePlayClick(TObject*) { FPreview->PlayClick(); }

void TFormMain::ImagePauseClick(TObject*) { FPreview->PauseClick(); }
