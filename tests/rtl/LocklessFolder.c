// Interposes flock and open for the folder SetLocklessFolder names; every other call goes on to
// the C library.
#define _GNU_SOURCE
#undef _FILE_OFFSET_BITS  // open and open64 stay two names, each defined below
#include "LocklessFolder.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

// The folder as given, and as the descriptors' links in /proc name it.
static char gFolder[PATH_MAX], gRealFolder[PATH_MAX];
// Zero means that no folder is set. It is tested before the path buffers are read, so their
// contents matter only while this is non-zero.
static volatile int gKind;

void SetLocklessFolder(const char* Folder, int Kind) {
  // The kind is cleared before the paths change and set again after they are complete. The
  // barriers keep that order, so the new kind does not become visible ahead of the new paths.
  gKind = 0;
  __sync_synchronize();
  if (Folder == NULL) return;
  snprintf(gFolder, sizeof gFolder, "%s", Folder);
  // realpath fails for a folder that does not exist; the path as given then serves for both
  // comparisons.
  if (realpath(Folder, gRealFolder) == NULL) snprintf(gRealFolder, sizeof gRealFolder, "%s", Folder);
  __sync_synchronize();
  gKind = Kind;
}

static int Below(const char* Path, const char* Folder) {
  const size_t length = strlen(Folder);
  // The character after the prefix must end the path or be a slash: "/tmp/a" covers "/tmp/a/x" but
  // not "/tmp/ab". Equal prefixes mean that Path has at least length characters, so the index is
  // within the string.
  return strncmp(Path, Folder, length) == 0 && (Path[length] == '\0' || Path[length] == '/');
}

static int Under(const char* Path) {
  return gKind != 0 && Path != NULL && (Below(Path, gFolder) || Below(Path, gRealFolder));
}

int flock(int Fd, int Operation) {
  static int (*real)(int, int);
  // RTLD_NEXT finds the definition after this one. Calling flock by name would come straight back
  // here.
  if (real == NULL) real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  if (gKind != 0) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", Fd);
    // flock receives only a descriptor, so its path comes from the link in /proc. readlink writes
    // no terminator, and one byte is kept back for it.
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length > 0) {
      path[length] = '\0';
      if (Under(path)) {
        if (gKind == kLocklessNoLocks) {
          errno = ENOLCK;
          return -1;
        }
        // O_RDONLY is zero and cannot be tested as a bit, so the access mode is masked out and
        // compared. Shared locks and unlocking go on to the real call.
        if ((Operation & LOCK_EX) && (fcntl(Fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
          errno = EBADF;
          return -1;
        }
      }
    }
  }
  return real(Fd, Operation);
}

typedef int (*TOpen)(const char*, int, ...);

static int Open(TOpen* Real, const char* Name, const char* Path, int Flags, mode_t Mode) {
  if (*Real == NULL) *Real = (TOpen)dlsym(RTLD_NEXT, Name);
  if (gKind == kLocklessNoLocks && (Flags & __O_TMPFILE) == __O_TMPFILE && Under(Path)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return (*Real)(Path, Flags, Mode);
}

// open and open64 alike; the mode is passed only with O_CREAT or O_TMPFILE.
#define INTERPOSE_OPEN(NAME)                                                           \
  int NAME(const char* Path, int Flags, ...) {                                         \
    static TOpen real;                                                                 \
    va_list arguments;                                                                 \
    va_start(arguments, Flags);                                                        \
    const mode_t mode = (Flags & (O_CREAT | __O_TMPFILE)) ? va_arg(arguments, mode_t) : 0; \
    va_end(arguments);                                                                 \
    return Open(&real, #NAME, Path, Flags, mode);                                      \
  }

// Each expansion has its own static pointer, so the two names go on to their own C library
// functions.
INTERPOSE_OPEN(open)
INTERPOSE_OPEN(open64)
