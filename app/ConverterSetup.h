#pragma once
// What the program settles before its windows exist: the product globals, where it keeps its
// settings and its log (the user's configuration folder: the program's own folder is not
// writable once installed), and where it finds the data it reads.

#include "rtl/Types.h"

// Stores the product name, identifier, format list and the update and home addresses.
void SetProductGlobals();

// $XDG_CONFIG_HOME/tavren/, else ~/.config/tavren/, with a trailing delimiter.
String ConfigFolderName();
// ConfigFolderName(), made when missing. EOSError when it cannot be made.
String ConfigFolder();

// The log file of this run in Folder, emptied: each run's log replaces the last one's. The file
// is held (locked) for the rest of the process; a copy started while another runs takes the first
// of "tavren-2.log", "tavren-3.log" ... that no running copy holds, beside it. "" when every one
// is held: the caller takes a log of its own in the temporary folder (TInitGlobal). EOSError when
// it cannot be written (or is not a plain file).
String StartRunLog(const String& Folder);
// Lets the log StartRunLog holds go: the run has ended, and the next may take its name.
void EndRunLog();

// The program's manual, what Help opens: share/tavren/help.html under the folder above the
// executable's (the prefix's bin/ once installed; the build folder lays out share/ beside app/ the
// same way). It stands for a compiled help file beside the executable, which this system has no
// viewer for and an installed program's folder would not hold: a web page is what the desktop's
// opener shows everywhere.
String ManualFile();
