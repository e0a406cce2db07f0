#include "rtl/FolderLocks.h"

#include <sys/file.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <vector>

namespace {

std::mutex gLock;
std::function<void(const String&)> gNotice;  // guarded by gLock
std::set<String> gNoted;                     // every folder found so far; guarded by gLock
std::vector<String> gUntold;                 // lines found while no notice was set; guarded by gLock

// The answers of a file system that keeps no locks, rather than of a lock it could not give.
bool KeepsNoLocks(int Error) { return Error == ENOLCK || Error == EOPNOTSUPP || Error == ENOSYS; }

// Told once for a folder and those below it: the settings' folder and the records' folder in it
// are one share.
void NoteNoLocks(const String& Folder) {
  std::lock_guard lock(gLock);
  for (const String& told : gNoted)
    if (Folder.compare(0, told.size(), told) == 0 && (Folder.size() == told.size() || Folder[told.size()] == '/'))
      return;
  gNoted.insert(Folder);
  const String line = "The folder " + Folder +
                      " keeps no file locks (a network share without a lock manager): the program's files there "
                      "are written without them";
  if (gNotice)
    gNotice(line);
  else
    gUntold.push_back(line);
}

}  // namespace

int LockFile(int Fd, const String& Folder, bool Wait) {
  int result;
  do {
    result = flock(Fd, LOCK_EX | (Wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  const int error = errno;
  if (!KeepsNoLocks(error)) return error;
  NoteNoLocks(Folder);
  return ENOLCK;
}

void SetNoLocksNotice(std::function<void(const String& Line)> Notice) {
  std::lock_guard lock(gLock);
  gNotice = std::move(Notice);
  if (!gNotice) return;
  for (const String& line : gUntold) gNotice(line);
  gUntold.clear();
}
