#pragma once
// The record of the temporary files this run makes (rtl/TemporaryFiles.h: a finished output
// linked under a temporary name before it replaces a file, a settings file's new text), kept in
// the settings folder, and the removal of what runs killed on the way left there. The removal
// runs on a thread of its own: a recorded folder that does not answer (a network mount gone)
// never delays the start. Any number of copies of the program keep records side by side: each
// holds its own, and a copy's sweep takes only those of copies that have ended.

#include "rtl/Types.h"

// Starts this run's record in Folder (made when missing) and the sweep of ended runs' records
// there, after that of the earlier version's record EarlierRecord (core/EarlierTemporaries.h;
// "" for none); each file removed is noted in the log, as is each folder found to keep no locks
// (rtl/FolderLocks.h) until EndTemporaries, those found before too.
void StartTemporaries(const String& Folder, const String& EarlierRecord);
// Ends the record. A sweep still running is waited for a short while at most, then left to
// finish on its own, saying nothing more.
void EndTemporaries();
