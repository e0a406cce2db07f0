#include "app/MainCommands.h"

#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "core/Exception.h"
#include "core/GlobalFun.h"
#include "core/OutputPaths.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "user/Shell.h"
#include "user/WindowPos.h"
#include "vcl/Dialogs.h"

const char* const MediaFileFilter =
    "All supported media format|*.avi;*.mp4;*.mpg;*.mpeg;*.3gp;*.wmv;*.asf;*.rm;*.rmvb;*.dat;*.mov;*.flv;*.mp3;"
    "*.wav;*.m4a;*.wma|All files|*.*";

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
    const auto refused = [&] {
      return Format("Failed to create decoder, file %s cannot be imported.", ExtractFileName(path).c_str());
    };
    try {
      List.AddFile(&Probe, path);
    } catch (const EMediaException& e) {
      // The engine's reason: the file missing, not to be read, not media, or no decoder for it.
      ShowInformation(refused() + "\r\n" + e.Message() + ".");
    } catch (const Exception&) {
      ShowInformation(refused());
    }
  }
}

void AddVideoFiles(TVideoList& List, TMediaInfo& Probe, const String& Title) {
  TOpenDialog dialog(nullptr);
  // Only files that are there can be imported: the dialog refuses a typed name of a missing one
  // and stays open, instead of handing it on to fail as an undecodable file.
  dialog.SetOptions(TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
  dialog.SetTitle(Title);
  dialog.SetInitialDir(List.GetInDir());
  dialog.SetFilter(MediaFileFilter);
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
  // Told at once when the opener cannot start, or later when it says it found no program.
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
