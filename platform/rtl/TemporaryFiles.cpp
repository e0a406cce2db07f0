#include "rtl/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <vector>
#include <mutex>

#include "rtl/FolderLocks.h"
#include "rtl/UnnamedFile.h"

namespace {

constexpr char kRecordPrefix[] = "record-";
constexpr size_t kNameLetters = 6;
constexpr int kAttempts = 100;

std::mutex gLock;
int gRecord = -1;    // this process's record, locked; guarded by gLock
String gRecordPath;  // guarded by gLock

// Whether Path still leads to the file open as Fd: not removed nor replaced since.
bool StillNamed(int Fd, const String& Path) {
  struct stat open {}, named {};
  return fstat(Fd, &open) == 0 && lstat(Path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// One entry, in one write: '+' before a name is made, '-' once it is gone. Names end with a
// zero byte, the one byte no path holds.
void Note(char Kind, const String& Path) {
  std::lock_guard lock(gLock);
  if (gRecord < 0) return;
  String entry = Kind + Path;
  entry += '\0';
  // A record that cannot be written loses nothing but the removal after a kill.
  [[maybe_unused]] const ssize_t written = write(gRecord, entry.data(), entry.size());
}

// A new file named Prefix and six letters in Folder, locked and still under its name once locked:
// a sweep that removed it before the lock (another program's) made it go for another. Where the
// folder keeps no locks the file goes on without one, unless NeedLock; a file that cannot be
// locked otherwise is removed again: a try leaves nothing and makes one file at most.
int MakeLocked(const String& Folder, const String& Prefix, mode_t Mode, String& Path, bool Record, bool NeedLock) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Path = Folder + "/" + Prefix + RandomNameLetters(kNameLetters);
    if (Record) Note('+', Path);
    const int fd = open(Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
    if (fd < 0) {
      const int error = errno;
      if (Record) Note('-', Path);
      if (error == EEXIST) continue;
      errno = error;
      return -1;
    }
    const int error = LockFile(fd, Folder, true);
    if (error == 0 && StillNamed(fd, Path)) return fd;
    if (error == ENOLCK && !NeedLock) return fd;
    if (error != 0 && StillNamed(fd, Path)) unlink(Path.c_str());
    close(fd);
    if (Record) Note('-', Path);
    if (error != 0) {
      errno = error;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// Path opened to be locked: for writing where it may be, since NFS locks a file for one holder
// only when it is open for writing; read-only where it may not be written.
int OpenToLock(int DirFd, const String& Path) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const int fd = openat(DirFd, Path.c_str(), O_RDWR | kFlags);
  if (fd >= 0 || errno != EACCES) return fd;
  return openat(DirFd, Path.c_str(), O_RDONLY | kFlags);
}

// The names a record holds that were made and never struck out.
std::vector<String> Unfinished(int Fd) {
  String text;
  char buffer[4096];
  for (ssize_t n; (n = read(Fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  std::map<String, bool> made;
  std::vector<String> order;
  for (size_t start = 0, end; (end = text.find('\0', start)) != String::npos; start = end + 1) {
    if (end - start < 2) continue;
    const String path = text.substr(start + 1, end - start - 1);
    const char kind = text[start];
    if (kind == '+') {
      if (made.find(path) == made.end()) order.push_back(path);
      made[path] = true;
    } else if (kind == '-') {
      made[path] = false;
    }
  }
  std::vector<String> left;
  for (const String& path : order)
    if (made[path]) left.push_back(path);
  return left;
}

}  // namespace

bool StartTemporaryRecord(const String& Folder) {
  EndTemporaryRecord();
  if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  String path;
  // A record nothing holds would pass for an ended process's: none is kept where there are no locks.
  const int fd = MakeLocked(Folder, kRecordPrefix, 0600, path, false, true);
  if (fd < 0) return false;
  std::lock_guard lock(gLock);
  gRecord = fd;
  gRecordPath = path;
  return true;
}

void EndTemporaryRecord() {
  std::lock_guard lock(gLock);
  if (gRecord < 0) return;
  // Removed before the lock goes, so that no sweep reads it meanwhile.
  unlink(gRecordPath.c_str());
  close(gRecord);
  gRecord = -1;
  gRecordPath.clear();
}

int CreateTemporaryFile(const String& Folder, const String& Prefix, mode_t Mode, String& Path) {
  return MakeLocked(Folder, Prefix, Mode, Path, true, false);
}

int LinkTemporaryFile(int Fd, const String& Folder, const String& Prefix, String& Path) {
  if (const int error = LockFile(Fd, Folder, true); error != 0 && error != ENOLCK) return error;
  int error = EEXIST;
  for (int attempt = 0; error == EEXIST && attempt < kAttempts; ++attempt) {
    Path = Folder + "/" + Prefix + RandomNameLetters(kNameLetters);
    Note('+', Path);
    error = LinkUnnamedFile(Fd, Path);
    if (error != 0) Note('-', Path);
  }
  return error;
}

void ForgetTemporaryFile(const String& Path) { Note('-', Path); }

bool IsTemporaryName(const String& Name, const String& Prefix) {
  if (Name.size() != Prefix.size() + kNameLetters || Name.compare(0, Prefix.size(), Prefix) != 0) return false;
  for (size_t i = Prefix.size(); i < Name.size(); ++i)
    if (!isalnum(static_cast<unsigned char>(Name[i]))) return false;
  return true;
}

bool RemoveUnheldTemporary(const String& Path) {
  const size_t slash = Path.rfind('/');
  if (Path.empty() || Path[0] != '/' || slash + 1 >= Path.size() || Path[slash + 1] != '.') return false;
  const int fd = OpenToLock(AT_FDCWD, Path);
  if (fd < 0) return false;
  struct stat info {};
  // Where its folder keeps no locks nothing tells whether another process holds it: it stays.
  const bool removed = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                       LockFile(fd, Path.substr(0, slash), false) == 0 && StillNamed(fd, Path) &&
                       unlink(Path.c_str()) == 0;
  close(fd);
  return removed;
}

void RemoveEndedTemporaries(const String& Folder, const std::function<void(const String&)>& Removed) {
  DIR* dir = opendir(Folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const String name = entry->d_name;
    if (!IsTemporaryName(name, kRecordPrefix)) continue;
    // A live process holds its record (this one's too: a lock of another open file conflicts).
    const int fd = OpenToLock(dirFd, name);
    if (fd < 0) continue;
    struct stat info {};
    const String path = Folder + "/" + name;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && LockFile(fd, Folder, false) == 0 && StillNamed(fd, path)) {
      for (const String& left : Unfinished(fd))
        if (RemoveUnheldTemporary(left) && Removed) Removed(left);
      unlinkat(dirFd, name.c_str(), 0);
    }
    close(fd);
  }
  closedir(dir);
}
