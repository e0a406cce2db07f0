#include "app/ConverterSetup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/Formats.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/FolderLocks.h"
#include "rtl/SysUtils.h"

void SetProductGlobals() {
  ProductName = "Tavren Video to WMV Converter";
  ProductId = "Zorvex";
  FormatList = kOfferedFormats;
  UpdateUrl = "https://www.example.com/srv/update.php";
  HomeUrl = "https://www.example.com/";
}

String ConfigFolderName() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  String base;
  if (config && *config == '/')
    base = config;
  else if (home && *home)
    base = String(home) + "/.config";
  else
    base = "/tmp";
  return IncludeTrailingPathDelimiter(base) + "tavren/";
}

String ConfigFolder() {
  const String folder = ConfigFolderName();
  if (!ForceDirectories(folder)) throw EOSError(Format("Cannot create the folder %s", folder.c_str()));
  return folder;
}

namespace {

// The log this run holds: open and locked until the run ends, so that a second process (the
// desktop's "Open With" while this one runs) finds it taken and keeps its own log, neither
// emptying nor writing into ours.
int held = -1;
String heldPath;

}  // namespace

namespace {

// How many copies at once keep their logs beside the settings.
constexpr int kMostLogs = 99;

// The log Path in Folder, opened and locked; -1 when another running copy holds it. Where the
// folder keeps no locks it is taken without one: nothing tells there whether a copy writes it.
// EOSError when it cannot be written.
int HoldLog(const String& Folder, const String& Path) {
  // Never through a link: the log is written with the user's rights.
  const int file = open(Path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) throw EOSError(Format("Cannot write the log %s: %s", Path.c_str(), std::strerror(errno)));
  if (const int error = LockFile(file, Folder, false); error != 0 && error != ENOLCK) {
    close(file);
    return -1;
  }
  if (ftruncate(file, 0) != 0) {
    const int error = errno;
    close(file);
    throw EOSError(Format("Cannot write the log %s: %s", Path.c_str(), std::strerror(error)));
  }
  // A log left by an older version may be readable by others; what it holds now is private.
  fchmod(file, 0600);
  return file;
}

}  // namespace

String StartRunLog(const String& Folder) {
  const String folder = IncludeTrailingPathDelimiter(Folder);
  for (int number = 1; number <= kMostLogs; ++number) {
    // A later copy's log is named beside the first's, where a person looks for it; it is emptied
    // as the next copy to take the name starts, as the first one's is.
    const String path = folder + (number == 1 ? String("tavren.log") : "tavren-" + std::to_string(number) + ".log");
    if (held >= 0 && heldPath == path) {
      if (ftruncate(held, 0) != 0) throw EOSError(Format("Cannot empty the log %s: %s", path.c_str(), std::strerror(errno)));
      return path;
    }
    const int file = HoldLog(ExcludeTrailingPathDelimiter(folder), path);
    if (file < 0) continue;
    EndRunLog();
    held = file;
    heldPath = path;
    return path;
  }
  return "";
}

void EndRunLog() {
  if (held >= 0) close(held);
  held = -1;
  heldPath.clear();
}

String ManualFile() {
  const String prefix = ExtractFilePath(ExcludeTrailingPathDelimiter(ExecutableFolder()));
  return prefix + "share/tavren/help.html";
}
