#include "rtl/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

String RandomNameLetters(size_t Count) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  String letters;
  for (size_t i = 0; i < Count; ++i) letters += kLetters[random() % 62];
  return letters;
}
