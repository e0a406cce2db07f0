#pragma once
// The media files the program takes, by their names: the extensions the engine opens (listed in
// resources/desktop/media-types.list, which the desktop entry's MimeType comes from too), the Add
// dialog's filter made of them, and the files that paths handed over by the desktop (a drop, the
// command line) stand for, with what they hold that is left out.

#include <vector>

#include "rtl/StringList.h"
#include "rtl/Types.h"

// The extensions without their dot, in the filter's order: the program's first sixteen, then the
// others the engine opens.
const std::vector<String>& MediaExtensions();

// Unit start: gives each extension its type in the program's own views (the open dialog's icons
// and type names), so that a .ts or a camcorder's .MOD shows as the video it is.
void MediaFilesStart();

// Whether the name ends in one of the extensions, whatever its case.
bool IsMediaFileName(const String& Name);

// "All supported media format|*.avi;...;*.wma;*.mkv;...|All files|*.*".
String MediaFileFilter();

// A name handed over that was not added, and why, as the log and the box say it ("it is not a
// media file").
struct TLeftOut {
  String Path;
  String Why;
};

// The media files Paths stand for, in their order: a file as it is, whatever its name (the probe
// says whether it holds media), a folder as the files with a media name directly in it, in name
// order. What else they hold is left out with why: a folder's file of another kind, a folder
// inside a folder (not searched), a path naming nothing. Hidden entries of a folder are passed
// over, as file managers hide them.
void MediaFilesOf(TStrings* Paths, TStrings* Files, std::vector<TLeftOut>& LeftOut);
