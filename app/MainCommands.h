#pragma once
// What the main window's commands do with the task list and the format catalogue: the profile
// list's lines and the choice of a profile, adding files, what the clip editor is handed, and
// opening the manual.
// The window's handlers pass their controls' values on to these.

#include <vector>

#include "app/MediaFiles.h"
#include "core/Formats.h"
#include "core/VideoList.h"
#include "rtl/WinTypes.h"

// The windows are named only: the profile list's users include the toolkit's editors, whose
// names of the vertical alignments would meet the clip editor's.
class TFormProgress;
class TPlayContext;

// Name + " (*." + FileExt + ")" of every offered format, in catalogue order.
void FillProfileLines(const TFormats& Formats, TStrings* Lines);
// The profile Text names: its line or its name alone ("mp3"), whatever the case and the blanks
// around it; -1 when it names none.
Integer ProfileNamed(const TFormats& Formats, const String& Text);
// The profile at ItemIndex becomes the selection, with its defaults for every other parameter;
// an index that names no profile (-1: none picked) changes nothing.
void ChooseProfile(TFormats& Formats, Integer ItemIndex);

// Probes and appends each file in order. A file that cannot be opened is named in an information
// box and skipped (the engine's reason, when it gave one, goes to the log); the rest are added.
void AddFiles(TVideoList& List, TMediaInfo& Probe, TStrings* Files);
// Paths the desktop hands over (dropped on the window, named on the command line) added as Add
// adds files: a folder stands for the media files directly in it, in name order (MediaFilesOf).
// What is left out, LeftOut's names first (those refused before, as an address of another
// computer), is said once: each in the log with why, and one box, whatever their number. A
// single file that cannot be imported is named as Add names it; more are counted, the first
// few named.
void AddHandedFiles(TVideoList& List, TMediaInfo& Probe, TStrings* Paths, std::vector<TLeftOut> LeftOut = {});
// Asks for files with the open dialog (several at once, starting in the list's input folder,
// titled Title) and adds those chosen.
void AddVideoFiles(TVideoList& List, TMediaInfo& Probe, const String& Title);

// Removes the file at Index, the list's selected row; without one (-1) the information box "Please
// select a item" says so.
void DeleteSelectedFile(TVideoList& List, Integer Index);

// Hands the progress window the output folder and every file with its task, in list order;
// false, and nothing handed, when the list is empty or the output folder cannot take the run
// (an empty or relative folder, or one that cannot be made: an error box says why).
bool QueueConversion(const TVideoList& List, TFormProgress& Window);

// The file at Index as the clip editor takes it; the task stays the list's.
void FillPlayContext(const TVideoList& List, Integer Index, TPlayContext& Context);

// Opens the manual with the desktop's opener (the shell's "open" for Window). When it does not
// open, an information box says where the file is: that it is missing, or that no program to
// show it was found.
void OpenManual(HWND Window, const String& Manual);
