#include "core/TaskConf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/GlobalFun.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"

TAVREN_CLASS_IMPL(TConfIni)

String DefaultConfigFile() { return ExecutableFolder() + "configure.ini"; }

namespace {

String ReadStored(const String& FileName, const String& Key) {
  // The program says once where its settings cannot be kept (SettingsTrouble).
  try {
    return TIniFile(FileName).ReadString("Files", Key, "");
  } catch (const Exception&) {
    return "";
  }
}

String DocumentsFolder() {
  String personal = PersonalFolder();
  return personal.empty() ? String(1, PathDelim) : personal;
}

}  // namespace

String SettingsTrouble(const String& FileName) {
  struct stat info {};
  if (stat(FileName.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (access(FileName.c_str(), R_OK | W_OK) != 0) return strerror(errno);
    return "";
  }
  if (errno != ENOENT && errno != ENOTDIR) return strerror(errno);
  const String folder = ExcludeTrailingPathDelimiter(ExtractFilePath(FileName));
  if (stat(folder.c_str(), &info) != 0)
    return "its folder " + folder + (errno == ENOENT ? String(" is missing") : ": " + String(strerror(errno)));
  if (!S_ISDIR(info.st_mode)) return "its folder " + folder + " is not a folder";
  if (access(folder.c_str(), W_OK) != 0) return "its folder " + folder + ": " + strerror(errno);
  return "";
}

String TConfIni::ReadDir(const String& Key) {
  String value = ReadStored(FFileName, Key);
  if (!value.empty() && DirectoryExists(value)) return value;
  return DocumentsFolder();
}

void TConfIni::WriteDir(const String& Key, const String& Value) {
  TIniFile(FFileName).WriteString("Files", Key, Value);
}
