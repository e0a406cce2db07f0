#include "app/MainCommands.h"

#include <algorithm>

#include "app/MediaFiles.h"
#include "app/Progress.h"
#include "app/ShownNames.h"
#include "app/VideoEdit.h"
#include "core/Convert.h"
#include "core/EngineApi.h"
#include "core/Exception.h"
#include "core/GlobalFun.h"
#include "core/OutputPaths.h"
#include "rtl/FileUtils.h"
#include "rtl/ShownText.h"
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
    const String why = Formats.WhyCannotMake(i);
    Lines->Add(format.GetName() + " (*." + format.GetGeneral().GetFileExt() + ")" +
               (why.empty() ? String() : " - cannot be made here: " + why));
  }
  Lines->EndUpdate();
}

Integer ProfileNamed(const TFormats& Formats, const String& Text) {
  const String typed = Trim(Text);
  TStringList lines;
  FillProfileLines(Formats, &lines);
  for (Integer i = 0; i < Formats.GetCount(); ++i)
    if (SameText(typed, lines.GetStrings(i)) || SameText(typed, Formats.GetRoot().GetItems(i).GetName())) return i;
  return -1;
}

void ChooseProfile(TFormats& Formats, Integer ItemIndex) {
  if (ItemIndex < 0 || ItemIndex >= Formats.GetCount()) return;
  TFormatSelection selection = Formats.GetSelection();
  selection.Format = ItemIndex;
  Formats.SetSelection(selection);
  Formats.ApplyDefaults();
}

namespace {

String ImportRefusal(const String& Path) {
  return Format("Failed to create decoder, file %s cannot be imported.", ShownText(ExtractFileName(Path)).c_str());
}

// Probes and appends Path; false when it cannot be imported (the engine's reason goes to the log:
// the whole path stands beside it there).
bool Import(TVideoList& List, TMediaInfo& Probe, const String& Path) {
  try {
    List.AddFile(&Probe, Path);
    return true;
  } catch (const Exception& e) {
    LogCoreError(Format("%s cannot be imported: %s.", Path.c_str(), e.Message().c_str()));
  }
  return false;
}

constexpr const char* kNotImported = "it cannot be imported";

// The subject of a sentence about Path, for the log and a box of one.
String Subject(const String& Path, const String& Shown) {
  return Path.empty() ? String("An empty name") : Shown;
}

// One box for everything a handing over left out; HandedOver are the paths handed over, which the
// names of what was found inside them are told apart from.
void SayLeftOut(const std::vector<TLeftOut>& LeftOut, const std::vector<String>& HandedOver) {
  for (const TLeftOut& item : LeftOut)
    if (item.Why != kNotImported)
      LogCoreNote(Format("%s is not added: %s.", Subject(item.Path, item.Path).c_str(), item.Why.c_str()));
  if (LeftOut.empty()) return;
  if (LeftOut.size() == 1) {
    const TLeftOut& item = LeftOut.front();
    ShowInformation(item.Why == kNotImported
                        ? ImportRefusal(item.Path)
                        : Format("%s is not added: %s.", Subject(item.Path, ShownNames({item.Path}, HandedOver).front()).c_str(),
                                 item.Why.c_str()));
    return;
  }
  constexpr size_t kNamed = 5;
  std::vector<String> named;
  for (size_t i = 0; i < LeftOut.size() && i < kNamed; ++i) named.push_back(LeftOut[i].Path);
  String names;
  for (const String& name : ShownNames(named, HandedOver)) names += (names.empty() ? "" : ", ") + name;
  if (LeftOut.size() > kNamed) names += Format(" and %d more", static_cast<int>(LeftOut.size() - kNamed));
  ShowInformation(Format("%d of the files and folders handed over are not added: %s. The log names each with why.",
                         static_cast<int>(LeftOut.size()), names.c_str()));
}

}  // namespace

void AddFiles(TVideoList& List, TMediaInfo& Probe, TStrings* Files) {
  // The box says what the user can act on, in the same words whatever the engine's reason.
  for (Integer i = 0; i < Files->GetCount(); ++i)
    if (!Import(List, Probe, Files->GetStrings(i))) ShowInformation(ImportRefusal(Files->GetStrings(i)));
}

void AddHandedFiles(TVideoList& List, TMediaInfo& Probe, TStrings* Paths, std::vector<TLeftOut> LeftOut) {
  std::vector<String> handedOver;
  for (const TLeftOut& item : LeftOut) handedOver.push_back(item.Path);
  for (Integer i = 0; i < Paths->GetCount(); ++i) handedOver.push_back(Paths->GetStrings(i));
  TStringList files;
  MediaFilesOf(Paths, &files, LeftOut);
  for (Integer i = 0; i < files.GetCount(); ++i)
    if (!Import(List, Probe, files.GetStrings(i))) LeftOut.push_back({files.GetStrings(i), kNotImported});
  SayLeftOut(LeftOut, handedOver);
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
