#include "core/TaskConf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <optional>

#include "core/EngineApi.h"
#include "core/GlobalFun.h"
#include "gdi/TextClusters.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/IniFilesDocument.h"
#include "rtl/ShownText.h"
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

// Whether FileName holds stored settings: a file with something in it. A first start has none.
bool HoldsSettings(const String& FileName) {
  struct stat file {};
  return stat(FileName.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0;
}

String DocumentsFolder() {
  String personal = PersonalFolder();
  return personal.empty() ? String(1, PathDelim) : personal;
}

enum class TDamageKind { None, Foreign, Damaged };

// Keys that are missing take their defaults: a file a person writes holds only what the person
// sets. What cannot be read as settings is another program's file and a file with signs of damage:
// bytes no text holds, text that is neither a setting nor a comment.
TDamageKind ExamineSettings(const String& FileName) {
  String text;
  try {
    if (!ReadIniText(FileName, text)) return TDamageKind::None;
  } catch (const Exception&) {
    return {};
  }
  TIniDocument document;
  document.SetText(text);
  const bool stray = document.HasStrayLines() || document.IsDamaged();
  // Blank lines and comments alone store nothing yet; they stay with the first save.
  if (!stray && document.SectionNames().empty()) return TDamageKind::None;
  if (!document.HasSection("Formats") && !document.HasSection("Files")) return TDamageKind::Foreign;
  return stray ? TDamageKind::Damaged : TDamageKind::None;
}

String DamageText(TDamageKind Damage) {
  switch (Damage) {
    case TDamageKind::None: return "";
    case TDamageKind::Foreign: return "it holds none of the program's sections";
    case TDamageKind::Damaged: return "it is cut off or damaged";
  }
  return "";
}

// Moves FileName (a link as the link) to the first free name of FileName + ".old", ".old2" ...
// and answers it in Aside; 0, or the errno of the failed move.
int SetAside(const String& FileName, String& Aside) {
  struct stat taken {};
  for (int n = 1; n < 100; ++n) {
    Aside = FileName + ".old" + (n == 1 ? String() : IntToStr(n));
    if (RenameFile(FileName, Aside)) return 0;
    const int error = errno;
    // The name was free: the move itself failed.
    if (lstat(Aside.c_str(), &taken) != 0) return error != 0 ? error : EIO;
  }
  return EEXIST;
}

}  // namespace

String SettingsTrouble(const String& FileName) {
  struct stat info {};
  const String folder = ExcludeTrailingPathDelimiter(ExtractFilePath(FileName));
  const bool linked = lstat(FileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  if (stat(FileName.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (access(FileName.c_str(), linked ? R_OK : R_OK | W_OK) != 0) return strerror(errno);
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
  const bool stored = HoldsSettings(FileName) && access(FileName.c_str(), R_OK) == 0 &&
                      ExamineSettings(FileName) != TDamageKind::Foreign;
  return Format("The settings cannot be kept in %s (%s). %s", FileName, trouble,
                stored ? "The program uses the settings stored there; changes made now are not kept."
                       : "The program starts with its defaults.");
}

String SettingsDamage(const String& FileName) { return DamageText(ExamineSettings(FileName)); }

String SettingsNoticeAtStart(const String& FileName) {
  const String notice = SettingsNotice(FileName);
  const TDamageKind damage = notice.empty() ? ExamineSettings(FileName) : TDamageKind::None;
  if (damage == TDamageKind::None) return notice;
  const String goesOn = damage == TDamageKind::Foreign
                            ? "The program starts with its defaults"
                            : "The program goes on with what it could read and its defaults for the rest";
  String aside;
  if (const int error = SetAside(FileName, aside))
    return Format("The settings in %s cannot be read (%s), and the file cannot be set aside (%s). %s; changes made "
                  "now are not kept.",
                  FileName, DamageText(damage), strerror(error), goesOn);
  return Format("The settings in %s cannot be read (%s). %s, and keeps that file as %s.", FileName, DamageText(damage),
                goesOn, aside);
}

void NoteSettingDropped(const String& Why) { LogCoreNote("Settings: " + Why + "; the default is used instead"); }

String ShownSetting(const String& Text) {
  constexpr size_t kShownBytes = 40;
  if (Text.size() <= kShownBytes) return "\"" + ShownText(Text) + "\"";
  return "\"" + ShownText(Text.substr(0, ClusterStartAt(Text, kShownBytes))) + "...\" (" + std::to_string(Text.size()) +
         " bytes)";
}

TConfIni::TConfIni(const String& FileName) : FOwn(std::make_unique<TIniFile>(FileName)), FIni(FOwn.get()) {}
TConfIni::TConfIni(TCustomIniFile& Ini) : FIni(&Ini) {}
TConfIni::~TConfIni() = default;

String TConfIni::ReadDir(const String& Key) {
  const std::optional<String> value = ReadStored(*FIni, Key);
  // A key the file lacks is not chosen yet.
  if (!value) return DocumentsFolder();
  // An empty folder is the one the user left: no folder chosen.
  if (!value->empty() && DirectoryExists(*value)) return *value;
  if (!value->empty()) NoteSettingDropped(Key + "=" + ShownSetting(*value) + " is not an existing folder");
  return DocumentsFolder();
}

void TConfIni::WriteDir(const String& Key, const String& Value) {
  // A folder whose name holds a line break fits on no line of the file: the folder stored stays,
  // and the settings written with it are written all the same. Without one stored, the key is
  // written empty (no folder chosen), so that the file holds every key and reads as whole.
  if (Value.find_first_of("\r\n") != String::npos) {
    LogCoreNote("Settings: " + Key + "=" + ShownSetting(Value) + " holds a line break and cannot be kept in " +
                FIni->GetFileName() + "; the folder stored there stays");
    if (!FIni->ValueExists("Files", Key)) FIni->WriteString("Files", Key, "");
    return;
  }
  FIni->WriteString("Files", Key, Value);
}
