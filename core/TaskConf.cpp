#include "core/TaskConf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/EngineApi.h"
#include "core/GlobalFun.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/SysUtils.h"

TAVREN_CLASS_IMPL(TConfIni)

String DefaultConfigFile() { return ExecutableFolder() + "configure.ini"; }

namespace {

// The stored text, nothing when the file holds no such key or cannot be read.
std::optional<String> ReadStored(TCustomIniFile& Ini, const String& Key) {
  // The program says once where its settings cannot be kept (SettingsTrouble).
  try {
    if (!Ini.ValueExists("Files", Key)) return std::nullopt;
    return Ini.ReadString("Files", Key, "");
  } catch (const Exception&) {
    return std::nullopt;
  }
}

String DocumentsFolder() {
  String personal = PersonalFolder();
  return personal.empty() ? String(1, PathDelim) : personal;
}

}  // namespace

String SettingsTrouble(const String& FileName) {
  struct stat info {};
  const String folder = ExcludeTrailingPathDelimiter(ExtractFilePath(FileName));
  if (stat(FileName.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (access(FileName.c_str(), R_OK | W_OK) != 0) return strerror(errno);
  } else {
    if (errno != ENOENT && errno != ENOTDIR) return strerror(errno);
    if (stat(folder.c_str(), &info) != 0)
      return "its folder " + folder + (errno == ENOENT ? String(" is missing") : ": " + String(strerror(errno)));
    if (!S_ISDIR(info.st_mode)) return "its folder " + folder + " is not a folder";
  }
  // Every change writes a new file beside the old one and puts it in its place.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "its folder " + folder + ": " + strerror(errno);
  return "";
}

String SettingsNotice(const String& FileName) {
  const String trouble = SettingsTrouble(FileName);
  if (trouble.empty()) return "";
  const bool stored = HoldsSettings(FileName) && access(FileName.c_str(), R_OK) == 0;
  return Format("The settings cannot be kept in %s (%s). %s", FileName, trouble,
                stored ? "The program uses the settings stored there; changes made now are not kept."
                       : "The program starts with its defaults.");
}

bool HoldsSettings(const String& FileName) {
  struct stat file {};
  return stat(FileName.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0;
}

void NoteSettingDropped(const String& Why) { LogCoreNote("Settings: " + Why + "; the default is used instead"); }

String ShownSetting(const String& Text) {
  constexpr size_t kShownBytes = 40;
  String shown;
  for (size_t i = 0; i < Text.size() && i < kShownBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(Text[i]);
    shown += c >= 0x20 && c < 0x7F ? char(c) : '?';
  }
  if (Text.size() > kShownBytes) return "\"" + shown + "...\" (" + std::to_string(Text.size()) + " bytes)";
  return "\"" + shown + "\"";
}

TConfIni::TConfIni(const String& FileName) : FOwn(std::make_unique<TIniFile>(FileName)), FIni(FOwn.get()) {}
TConfIni::TConfIni(TCustomIniFile& Ini) : FIni(&Ini) {}
TConfIni::~TConfIni() = default;

String TConfIni::ReadDir(const String& Key) {
  const std::optional<String> value = ReadStored(*FIni, Key);
  if (!value) {
    const String& file = FIni->GetFileName();
    if (HoldsSettings(file)) NoteSettingDropped("no " + Key + " in section [Files] could be read from " + file);
    return DocumentsFolder();
  }
  // An empty folder is the one the user left: no folder chosen.
  if (!value->empty() && DirectoryExists(*value)) return *value;
  if (!value->empty()) NoteSettingDropped(Key + "=" + ShownSetting(*value) + " is not an existing folder");
  return DocumentsFolder();
}

void TConfIni::WriteDir(const String& Key, const String& Value) {
  // A folder whose name holds a line break fits on no line of the file: the folder stored stays,
  // and the settings written with it are written all the same.
  if (Value.find_first_of("\r\n") != String::npos) {
    LogCoreNote("Settings: " + Key + "=" + ShownSetting(Value) + " holds a line break and cannot be kept in " +
                FIni->GetFileName() + "; the folder stored there stays");
    return;
  }
  FIni->WriteString("Files", Key, Value);
}
