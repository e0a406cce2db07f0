#pragma once
// Locks on files (flock) where a folder's file system may keep none: an NFS share whose server
// runs no lock manager answers every lock with ENOLCK, and some user-space file systems refuse
// them. Such folders are used as they are, without the lock, and said once each.

#include <functional>

#include "rtl/Types.h"

// Takes the exclusive lock on Fd, a file in Folder, waiting for it (Wait) or not: 0, or the
// errno: EWOULDBLOCK while another file holds it, ENOLCK where Folder keeps no locks (noted, see
// SetNoLocksNotice). NFS gives an exclusive lock only on a file open for writing (EBADF else).
int LockFile(int Fd, const String& Folder, bool Wait);

// Where a folder found to keep no locks is told, in a line for the log that names it: once in the
// process for it and the folders below it, from the thread that found it; those found while no
// notice was set are told as it is set. nullptr keeps them for the next.
void SetNoLocksNotice(std::function<void(const String& Line)> Notice);
