#include "app/MainCommands.h"

#include "app/MediaFiles.h"
#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "core/Convert.h"
#include "core/EngineApi.h"
#include "core/Exception.h"
#include "core/GlobalFun.h"
#include "core/OutputPaths.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "user/Shell.h"
#include "user/WindowPos.h"
#include "vcl/Dialogs.h"

void FillProfileLines(const TFormats& Formats, TStrings* Lines) {
  Lines->BeginUpdate();
  Lines->Clear();
  for (Integer i = 0; i < Formats.GetCount(); ++i) {
    const TXMLFormatType format = Formats.GetRoot().GetItems(i);
    Lines->Add(format.GetName() + " (*." + format.GetGeneral().GetFileExt() + ")");
  }
  Lines->EndUpdate();
}

void ChooseProfile(TFormats& Formats, Integer ItemIndex) {
  if (ItemIndex < 0 || ItemIndex >= Formats.GetCount()) return;
  TFormatSelection selection = Formats.GetSelection();
  selection.Format = ItemIndex;
  Formats.SetSelection(selection);
  Formats.ApplyDefaults();
}

void AddFiles(TVideoList& List, TMediaInfo& Probe, TStrings* Files) {
  for (Integer i = 0; i < Files->GetCount(); ++i) {
    const String path = Files->GetStrings(i);
    const String refused = Format("Failed to create decoder, file %s cannot be imported.", ExtractFileName(path).c_str());
    try {
      List.AddFile(&Probe, path);
    } catch (const EMediaException& e) {
      // The engine's reason (the file missing, not to be read, not media, no decoder for it) is
      // for the log, where the whole path stands beside it; the box says what the user can act on.
      LogCoreError(Format("%s cannot be imported: %s.", path.c_str(), e.Message().c_str()));
      ShowInformation(refused);
    } catch (const Exception&) {
      ShowInformation(refused);
    }
  }
}

void AddHandedFiles(TVideoList& List, TMediaInfo& Probe, TStrings* Paths) {
  TStringList files;
  MediaFilesOf(Paths, &files);
  AddFiles(List, Probe, &files);
}

void AddVideoFiles(TVideoList& List, TMediaInfo& Probe, const String& Title) {
  TOpenDialog dialog(nullptr);
  // A typed name of a missing file is not refused in the dialog: it reaches the box that names
  // every file that cannot be imported, with the others chosen beside it added.
  dialog.SetOptions(TOpenOptions{ofAllowMultiSelect});
  dialog.SetTitle(Title);
  dialog.SetInitialDir(List.GetInDir());
  dialog.SetFilter(MediaFileFilter());
  if (dialog.Execute()) AddFiles(List, Probe, dialog.GetFiles());
}

void DeleteSelectedFile(TVideoList& List, Integer Index) {
  if (Index < 0)
    ShowInformation("Please select a item");
  else
    List.Delete(Index);
}

bool QueueConversion(const TVideoList& List, TFormProgress& Window) {
  if (List.GetCount() == 0) return false;
  // Checked before anything is queued: an emptied Output field or a relative folder would have the
  // files written wherever the program happened to be started, where nobody looks for them, and
  // a folder that cannot be made would fail each file in turn after the window opened.
  try {
    PrepareOutputFolder(List.GetOutDir());
  } catch (const EOutputFolderException& e) {
    ShowError(e.Message());
    return false;
  }
  Window.ClearTasks();
  Window.SetOutDir(List.GetOutDir());
  for (Integer i = 0; i < List.GetCount(); ++i) Window.AddTask(List.GetPath(i), List.GetInfo(i)->Task);
  return true;
}

void FillPlayContext(const TVideoList& List, Integer Index, TPlayContext& Context) {
  const TVideoInfo* info = List.GetInfo(Index);
  Context.Path = List.GetPath(Index);
  Context.HasVideo = info->HasVideo;
  Context.Width = info->Width;
  Context.Height = info->Height;
  Context.Duration = info->Duration;
  Context.Task = info->Task;
}

void OpenManual(HWND Window, const String& Manual) {
  // A Help that does nothing when the manual is missing or nothing can show it would be a failure
  // passed off as success: a box says so, at once when the opener cannot start, or later when it
  // says it found no program.
  auto failed = [Manual](intptr_t answer) {
    if (answer == SE_ERR_FNF && !FileExists(Manual))
      ShowInformation(Format("The help file %s is missing.", Manual.c_str()));
    else
      ShowInformation(Format(
          "No program to show the help was found. The help is the file %s; open it in a web browser.", Manual.c_str()));
  };
  const intptr_t answer =
      reinterpret_cast<intptr_t>(ShellExecuteA(Window, "open", Manual.c_str(), nullptr, nullptr, SW_SHOW, failed));
  if (answer <= 32) failed(answer);
}
