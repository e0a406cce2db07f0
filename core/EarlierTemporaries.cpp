#include "core/EarlierTemporaries.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <set>

#include "rtl/Exceptions.h"
#include "rtl/IniFilesDocument.h"
#include "rtl/TemporaryFiles.h"

namespace {

constexpr char kTemporaryPrefix[] = ".tavren-";
constexpr size_t kTemporaryLetters = 6;

// A name the earlier version gave its temporary files: the prefix, then six letters or digits.
bool IsEarlierTemporaryName(const String& Name) {
  const size_t prefix = sizeof(kTemporaryPrefix) - 1;
  if (Name.size() != prefix + kTemporaryLetters || Name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
  for (size_t i = prefix; i < Name.size(); ++i)
    if (!isalnum(static_cast<unsigned char>(Name[i]))) return false;
  return true;
}

void RemoveIn(const String& Folder, const std::function<void(const String&)>& Removed) {
  DIR* dir = opendir(Folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const String path = (Folder == "/" ? Folder : Folder + "/") + entry->d_name;
    if (IsEarlierTemporaryName(entry->d_name) && RemoveUnheldTemporary(path) && Removed) Removed(path);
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
