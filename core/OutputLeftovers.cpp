#include "core/OutputLeftovers.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "core/EngineApi.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFilesDocument.h"

namespace {

std::mutex gLock;
String gRecord;              // guarded by gLock
std::set<String> gRecorded;  // the folders recorded this run, guarded by gLock

String WithoutDelimiter(const String& Folder) {
  return Folder.size() > 1 ? ExcludeTrailingPathDelimiter(Folder) : Folder;
}

}  // namespace

void SetOutputFolderRecord(const String& File) {
  std::lock_guard lock(gLock);
  gRecord = File;
  gRecorded.clear();
}

void RecordOutputFolder(const String& Folder) {
  const String folder = WithoutDelimiter(Folder);
  std::lock_guard lock(gLock);
  if (gRecord.empty() || folder.empty() || folder.find_first_of("\r\n") != String::npos ||
      !gRecorded.insert(folder).second)
    return;
  // Never through a link: the record is written with the user's rights. One write a line.
  const int file = open(gRecord.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return;
  const String line = folder + "\n";
  if (write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size())) gRecorded.erase(folder);
  close(file);
}

void RemoveOutputLeftovers(const String& OutDir) {
  String record;
  {
    std::lock_guard lock(gLock);
    record = gRecord;
  }
  std::set<String> folders;
  if (!OutDir.empty()) folders.insert(WithoutDelimiter(OutDir));
  String text;
  try {
    if (!record.empty() && ReadIniText(record, text)) {
      for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == String::npos) end = text.size();
        const String folder = text.substr(start, end - start);
        if (!folder.empty() && folder[0] == PathDelim) folders.insert(folder);
      }
    }
  } catch (const Exception&) {
    // A record that cannot be read clears the settings' folder alone.
  }
  for (const String& folder : folders) Engine().MediaConv.RemoveLeftovers(folder.c_str());
  if (!record.empty()) unlink(record.c_str());
}
