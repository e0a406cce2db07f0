#include "core/EarlierTemporaries.h"

#include <dirent.h>
#include <unistd.h>

#include <set>

#include "rtl/Exceptions.h"
#include "rtl/IniFilesDocument.h"
#include "rtl/TemporaryFiles.h"

namespace {

// The earlier version named its temporary files as this one does its named ones.
constexpr char kTemporaryPrefix[] = ".tavren-";

void RemoveIn(const String& Folder, const std::function<void(const String&)>& Removed) {
  DIR* dir = opendir(Folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const String path = (Folder == "/" ? Folder : Folder + "/") + entry->d_name;
    if (IsTemporaryName(entry->d_name, kTemporaryPrefix) && RemoveUnheldTemporary(path) && Removed) Removed(path);
  }
  closedir(dir);
}

}  // namespace

void RemoveEarlierTemporaries(const String& Record, const std::function<void(const String&)>& Removed) {
  String text;
  try {
    if (!ReadIniText(Record, text)) return;
  } catch (const Exception&) {
    return;  // a record that cannot be read stays for the next start
  }
  std::set<String> folders;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == String::npos) end = text.size();
    const String folder = text.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/') folders.insert(folder);
  }
  for (const String& folder : folders) RemoveIn(folder, Removed);
  unlink(Record.c_str());
}
