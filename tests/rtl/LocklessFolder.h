#pragma once
// A folder that behaves as a network share does, for the tests of this process: this binary's own
// flock and open stand before the C library's and answer for paths in the folder as NFS would.

#ifdef __cplusplus
extern "C" {
#endif

enum {
  // A share whose server keeps no locks: every flock answers ENOLCK, and there are no unnamed
  // files (O_TMPFILE answers EOPNOTSUPP).
  kLocklessNoLocks = 1,
  // A share whose locks are byte ranges: an exclusive flock needs a file open for writing
  // (EBADF on one open read-only).
  kLocklessLocksNeedWriting = 2,
};

// Folder (an absolute path, without a trailing '/') and what is under it behave as Kind says;
// a null Folder ends it.
void SetLocklessFolder(const char* Folder, int Kind);

#ifdef __cplusplus
}

#include <string>

// The folder behaves so while one lives.
class TLocklessFolder {
 public:
  TLocklessFolder(const std::string& Folder, int Kind) { SetLocklessFolder(Folder.c_str(), Kind); }
  ~TLocklessFolder() { SetLocklessFolder(nullptr, 0); }
  TLocklessFolder(const TLocklessFolder&) = delete;
  TLocklessFolder& operator=(const TLocklessFolder&) = delete;
};
#endif
