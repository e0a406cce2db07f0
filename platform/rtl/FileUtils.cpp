/*
 * Handles file names as byte strings and reaches the file system through POSIX calls, giving dates
 * in local time. The name functions split at one point, just after the last delimiter, so
 * ExtractFilePath and ExtractFileName together give the input back. A directory search does its
 * work up front: FindFirst reads, filters and sorts the whole folder into a state held by the
 * record's FindHandle, and FindNext only copies out the next entry. Changes made to the folder
 * after FindFirst are therefore not seen until a new search.
 */
#include "rtl/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "rtl/SysUtils.h"

namespace {

bool IsDelimiter(char c) { return c == PathDelim; }

// The position after the last delimiter: where the bare name starts.
size_t NameStart(const String& fileName) {
  const size_t at = fileName.rfind(PathDelim);
  return at == String::npos ? 0 : at + 1;
}

bool StatOf(const String& fileName, struct stat& info) {
  // stat follows links, so a link is judged by its target and a dangling one counts as missing.
  return !fileName.empty() && stat(fileName.c_str(), &info) == 0;
}

TDateTime FromUnixTime(time_t seconds, long nanoseconds) {
  tm local{};
  localtime_r(&seconds, &local);
  TDateTime date;
  // tm counts years from 1900 and months from 0. A date that cannot be encoded gives 0.
  if (!TryEncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                     static_cast<Word>(local.tm_mday), date))
    return 0;
  // tm_sec can be 60 in a leap second, which becomes 59. Nanoseconds are cut, not rounded: 1999999
  // gives 1 ms.
  return date + EncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                           static_cast<Word>(std::min(local.tm_sec, 59)), static_cast<Word>(nanoseconds / 1000000));
}

// '*' any run, '?' one character; ASCII letters match either case, as file masks always have.
bool MatchesMask(const String& fileName, const String& fileMask) {
  // "*.*" has to be caught here: the loop below would demand a dot, and names without one must
  // match too.
  if (fileMask == "*.*" || fileMask == "*") return true;
  const String name = UpperCase(fileName);
  const String mask = UpperCase(fileMask);
  // starMask and starName remember the latest '*' and where its run ends in the name; they are the
  // only point to fall back to.
  size_t n = 0, m = 0, starMask = String::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && mask[m] == name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != String::npos) {
      // On a mismatch the latest '*' takes one more character and matching resumes after it. With
      // "AAB" and "*AB", the second A fails against B, the star takes the first A, and "AB" then
      // matches.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

// The snapshot behind one search; Next is the index of the entry to hand out next. Copies of a
// TSearchRec share it, so advancing one copy advances the others.
struct TSearchState {
  std::vector<TSearchRec> Entries;
  size_t Next = 0;
};

bool IsPathDelimiter(const String& s, Integer index) {
  return index >= 1 && static_cast<size_t>(index) <= s.size() && IsDelimiter(s[static_cast<size_t>(index - 1)]);
}

// An empty string becomes "/", the root, not the current directory.
String IncludeTrailingPathDelimiter(const String& s) {
  if (!s.empty() && IsDelimiter(s.back())) return s;
  return s + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& s) {
  // Only one delimiter goes: "a//" becomes "a/", and "/" becomes empty.
  if (!s.empty() && IsDelimiter(s.back())) return s.substr(0, s.size() - 1);
  return s;
}

String ExtractFileName(const String& fileName) { return fileName.substr(NameStart(fileName)); }

String ExtractFilePath(const String& fileName) { return fileName.substr(0, NameStart(fileName)); }

String ExtractFileDir(const String& fileName) {
  // "a/b" gives end 2, then 1, so "a"; "/a" gives end 1 and keeps "/".
  size_t end = NameStart(fileName);
  // Drop the delimiter unless it is the root or follows another delimiter.
  if (end > 1 && !IsDelimiter(fileName[end - 2])) --end;
  return fileName.substr(0, end);
}

String ExtractFileExt(const String& fileName) {
  // Searching for '/' as well keeps a dot in a folder name from counting: "a.b/c" has no
  // extension. A name such as ".profile" is all extension.
  const size_t at = fileName.find_last_of("./");
  if (at == String::npos || fileName[at] != '.') return String();
  return fileName.substr(at);
}

String ChangeFileExt(const String& fileName, const String& extension) {
  const size_t at = fileName.find_last_of("./");
  if (at == String::npos || fileName[at] != '.') return fileName + extension;
  return fileName.substr(0, at) + extension;
}

// Works on the text alone: links are not resolved and the name need not exist. "/a/./b/../c" gives
// "/a/c".
String ExpandFileName(const String& fileName) {
  if (fileName.empty()) return String();
  String path = fileName;
  if (path[0] != '/') path = IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
  std::vector<String> parts;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == String::npos) end = path.size();
    const String part = path.substr(start, end - start);
    if (part == "..") {
      // ".." at the root has nothing to remove and is dropped.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  String out;
  for (const String& part : parts) out += "/" + part;
  // A trailing delimiter stays: it says the name is a folder.
  if (IsDelimiter(path.back()) && !parts.empty()) out += '/';
  return out.empty() ? "/" : out;
}

bool FileExists(const String& fileName) {
  struct stat info;
  return StatOf(fileName, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const String& directory) {
  struct stat info;
  return StatOf(directory, info) && S_ISDIR(info.st_mode);
}

bool ForceDirectories(const String& directory) {
  const String dir = ExcludeTrailingPathDelimiter(directory);
  // Only "/" is trimmed to nothing here without having been empty, so the question becomes whether
  // the root exists.
  if (dir.empty()) return directory.empty() ? false : DirectoryExists("/");
  if (DirectoryExists(dir)) return true;
  const String parent = ExtractFileDir(dir);
  // An empty parent means a single relative name, to be created in the current directory.
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  if (mkdir(dir.c_str(), 0777) == 0) return true;
  // Another process may have created the folder since the check above; that counts as success if
  // it is a directory.
  if (errno != EEXIST) return false;
  if (DirectoryExists(dir)) return true;
  errno = ENOTDIR;  // a file stands where the folder should be: errno names that, for the message
  return false;
}

bool DeleteFile(const String& fileName) {
  // Like the framework, DeleteFile removes files, never directories.
  return FileExists(fileName) && unlink(fileName.c_str()) == 0;
}

bool RenameFile(const String& oldName, const String& newName) {
  // The framework's RenameFile does not replace an existing file.
  struct stat info;
  if (StatOf(newName, info)) return false;
  return std::rename(oldName.c_str(), newName.c_str()) == 0;
}

String GetCurrentDir() {
  std::vector<char> buffer(4096);
  // ERANGE means the buffer is too short, so it doubles; another error gives an empty string.
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return String();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool FileAge(const String& fileName, TDateTime& age) {
  struct stat info;
  if (!StatOf(fileName, info)) return false;
  age = FromUnixTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  return true;
}

Integer FileSetDate(const String& fileName, TDateTime age) {
  Word year, month, day, hour, min, sec, msec;
  DecodeDate(age, year, month, day);
  DecodeTime(age, hour, min, sec, msec);
  if (year == 0) return EINVAL;
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = min;
  local.tm_sec = sec;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  const time_t seconds = mktime(&local);
  // The first entry is the access time, the second the modification time; both get the same value.
  const timespec times[2] = {{seconds, msec * 1000000L}, {seconds, msec * 1000000L}};
  if (utimensat(AT_FDCWD, fileName.c_str(), times, 0) != 0) return errno;
  return 0;
}

Integer FindFirst(const String& path, Integer attr, TSearchRec& f) {
  // Drops an earlier search, so after a failure here FindNext answers ERROR_NO_MORE_FILES.
  FindClose(f);
  const String dir = ExtractFilePath(path);
  const String mask = ExtractFileName(path);
  DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
  if (!handle) return ERROR_PATH_NOT_FOUND;
  auto state = std::make_shared<TSearchState>();
  // The special kinds the caller did not ask for. With attr 0x10 (faDirectory) this is 0x0E,
  // leaving out hidden, system and volume entries. Read-only and archive never exclude an entry.
  const Integer exclude = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  while (const dirent* entry = readdir(handle)) {
    const String name = entry->d_name;
    if (!MatchesMask(name, mask)) continue;
    struct stat info;
    if (stat((dir + name).c_str(), &info) != 0) continue;  // a dangling link is not a file
    TSearchRec rec;
    rec.Name = name;
    rec.Size = S_ISDIR(info.st_mode) ? 0 : static_cast<Int64>(info.st_size);
    rec.Attr = S_ISDIR(info.st_mode) ? faDirectory : S_ISREG(info.st_mode) ? faArchive : faSysFile;
    // "." and ".." are not marked hidden, so asking for directories alone returns them too.
    if (name[0] == '.' && name != "." && name != "..") rec.Attr |= faHidden;
    if (!(info.st_mode & S_IWUSR)) rec.Attr |= faReadOnly;
    rec.TimeStamp = FromUnixTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    rec.ExcludeAttr = exclude;
    if (rec.Attr & exclude) continue;
    state->Entries.push_back(std::move(rec));
  }
  closedir(handle);
  if (state->Entries.empty()) return ERROR_FILE_NOT_FOUND;
  // Directory order differs between file systems; name order keeps runs repeatable.
  std::sort(state->Entries.begin(), state->Entries.end(), [](const TSearchRec& a, const TSearchRec& b) {
    const Integer byText = CompareText(a.Name, b.Name);
    // Names equal but for case are ordered by their bytes, so the order never depends on readdir.
    return byText != 0 ? byText < 0 : a.Name < b.Name;
  });
  f.FindHandle = std::move(state);
  return FindNext(f);
}

Integer FindNext(TSearchRec& f) {
  TSearchState* state = f.FindHandle.get();
  if (!state || state->Next >= state->Entries.size()) return ERROR_NO_MORE_FILES;
  const TSearchRec& entry = state->Entries[state->Next++];
  // Copied field by field: assigning the whole entry would replace FindHandle with the entry's
  // empty one and end the search.
  f.TimeStamp = entry.TimeStamp;
  f.Size = entry.Size;
  f.Attr = entry.Attr;
  f.Name = entry.Name;
  f.ExcludeAttr = entry.ExcludeAttr;
  return 0;
}

void FindClose(TSearchRec& f) { f.FindHandle.reset(); }
