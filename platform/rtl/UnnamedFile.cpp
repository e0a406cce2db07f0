#include "rtl/UnnamedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

int OpenUnnamedFile(const String& Folder, int Flags, mode_t Mode) {
  return ::open(Folder.c_str(), O_TMPFILE | Flags, Mode);
}

int LinkUnnamedFile(int Fd, const String& Path) {
  if (::linkat(Fd, "", AT_FDCWD, Path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // Linking by descriptor needs a privilege; the descriptor's /proc entry does not.
  const String procPath = "/proc/self/fd/" + std::to_string(Fd);
  if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, Path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

int RenameNoReplace(const String& From, const String& To) {
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Network and user-space file systems may not take the flag (EINVAL); a new link never
  // replaces either.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(From.c_str(), To.c_str()) == 0) {
    ::unlink(From.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // Neither: a rename replaces, so the name is looked at first; only a writer in the instant
  // between the two can lose its file.
  struct stat info {};
  if (::lstat(To.c_str(), &info) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(From.c_str(), To.c_str()) == 0 ? 0 : errno;
}

String RandomNameLetters(size_t Count) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  String letters;
  for (size_t i = 0; i < Count; ++i) letters += kLetters[random() % 62];
  return letters;
}
