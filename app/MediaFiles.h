#pragma once
// The media files the program takes, by their names: the extensions the engine opens (listed in
// resources/desktop/media-types.list, which the desktop entry's MimeType comes from too), the Add
// dialog's filter made of them, and the files that paths handed over by the desktop (a drop, the
// command line) stand for.

#include <vector>

#include "rtl/StringList.h"
#include "rtl/Types.h"

// The extensions without their dot, in the filter's order: the program's first sixteen, then the
// others the engine opens.
const std::vector<String>& MediaExtensions();

// Whether the name ends in one of the extensions, whatever its case.
bool IsMediaFileName(const String& Name);

// "All supported media format|*.avi;...;*.wma;*.mkv;...|All files|*.*".
String MediaFileFilter();

// The files Paths stand for, in their order: a file as it is, a folder as the media files directly
// in it, in name order (hidden ones and those in its subfolders left out).
void MediaFilesOf(TStrings* Paths, TStrings* Files);
