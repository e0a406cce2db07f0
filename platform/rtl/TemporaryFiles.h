#pragma once
// Named temporary files a process makes beside the files they become, and the removal of those a
// process killed on the way left behind. Each one's exact name goes into the process's record
// before the file is made, and is struck out once the name is gone (renamed into place, or
// removed); a record whose process has ended names its leftovers. So a file the process did not
// make is never touched, whatever its name, and a live process's files never at all.
//
// One rule tells a live process's files: a lock (flock), held on its record for the process's
// life and on each temporary file while its writer holds it. A file is never seen by a sweep
// before it is locked: one removed or replaced between its making and its lock is made anew.
// Where a folder keeps no locks (rtl/FolderLocks.h) its temporaries are made without one, and no
// sweep removes them, nothing telling a live process's from a leftover there; no record is kept
// in such a folder.

#include <sys/types.h>

#include <functional>

#include "rtl/Types.h"

// Starts this process's record: a new file "record-" and six letters in Folder (made when
// missing), locked until EndTemporaryRecord. False when it cannot be made or locked (the folder
// keeps no locks): temporaries made then are not recorded, and a killed process's stay.
bool StartTemporaryRecord(const String& Folder);
// Removes this process's record: its temporaries are gone or kept by name.
void EndTemporaryRecord();

// A new file named Prefix and six letters in Folder, open read-write and locked (where Folder keeps
// locks); its name in Path. -1 with errno when it cannot be made, leaving nothing.
int CreateTemporaryFile(const String& Folder, const String& Prefix, mode_t Mode, String& Path);
// Gives the unnamed file Fd a name of Prefix and six letters in Folder, locking it first; its
// name in Path. 0 or the errno.
int LinkTemporaryFile(int Fd, const String& Folder, const String& Prefix, String& Path);
// Strikes Path out of the record: its temporary file no longer stands under that name.
void ForgetTemporaryFile(const String& Path);

// Whether Name is one CreateTemporaryFile could give with Prefix: Prefix, then six letters or
// digits.
bool IsTemporaryName(const String& Name, const String& Prefix);
// Removes the file Path (absolute) if it is one a temporary could be: a regular file under a
// hidden name that nobody holds (locked). True when it was removed.
bool RemoveUnheldTemporary(const String& Path);

// Removes what processes that ended left: for each record in Folder that no live process holds,
// each temporary file it names that still stands there unlocked, a regular file; then the
// record. Removed is told each file removed. This process's own record is left alone. Every
// call may block as long as a recorded folder takes to answer (a network mount gone).
void RemoveEndedTemporaries(const String& Folder, const std::function<void(const String&)>& Removed);
