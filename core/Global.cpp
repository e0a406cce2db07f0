#include "core/Global.h"

#include "core/Convert.h"
#include "core/CoreHost.h"
#include "core/EngineApi.h"
#include "core/Exception.h"
#include "core/Formats.h"
#include "core/GlobalFun.h"
#include "core/Temporaries.h"
#include "core/VideoList.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"

TAVREN_CLASS_IMPL(TInitGlobal)

String ProductName;
String ProductId;
String FormatList;
String UpdateUrl;
String HomeUrl;

TFormats* GlobalFormats = nullptr;
TVideoList* GlobalVideoList = nullptr;
TMediaInfo* GlobalMediaInfo = nullptr;
TMediaPlayer* GlobalMediaPlayer = nullptr;
TMediaConverter* GlobalMediaConverter = nullptr;

namespace {
// The run's log, a new file in the temporary folder when none is given; one that cannot be made
// fails the start as the engine's does.
String RunLogPath(const String& LogFile) {
  try {
    return LogFile.empty() ? MakeTempFileName("log") : LogFile;
  } catch (...) {
    throw FinalException("Failed to initialize convert library!");
  }
}
}  // namespace

TInitGlobal::TInitGlobal(const String& ConfigFile, const String& LogFile)
    : FConfigFile(ConfigFile), FLogPath(RunLogPath(LogFile)), FToldAtStart(!SettingsTrouble(ConfigFile).empty()) {
  StartEngine();
  try {
    // Before anything is written: the settings' own temporary files are recorded too. What a run
    // killed on the way left goes, off the start's path.
    StartTemporaries(ExtractFilePath(ConfigFile) + "temporaries", ExtractFilePath(ConfigFile) + "output-folders");
    GlobalFormats = new TFormats(FormatList, ConfigFile);
    GlobalVideoList = new TVideoList(ConfigFile);
    GlobalMediaInfo = new TMediaInfo;
    GlobalMediaPlayer = new TMediaPlayer;
    GlobalMediaConverter = new TMediaConverter;
  } catch (...) {
    FreeServices();
    throw;
  }
}

void TInitGlobal::StartEngine() {
  const TEngineApi& engine = Engine();
  try {
    engine.LibUtil.LogSetFileByName(FLogPath.c_str());
    engine.LibUtil.LogSetLevel(2);
    // The codec manager's answer is not a reason to refuse the start: it answers a failure
    // whenever one encoder is missing (there is no free one for every profile), and refused, the
    // program would never start. It writes what it misses into the log, and a job that needs a
    // missing codec fails with the engine's own message.
    engine.CodecMgr.CodecMgrInit((ExecutableFolder() + "Codec").c_str());
  } catch (...) {
    throw FinalException("Failed to initialize convert library!");
  }
}

TInitGlobal::~TInitGlobal() {
  SaveSettings();
  FreeServices();
}

void TInitGlobal::FreeServices() noexcept {
  // What the catalogue and the task list keep is written here, whole, or not at all: their own
  // ends write nothing.
  if (GlobalFormats) GlobalFormats->ForgetSettings();
  if (GlobalVideoList) GlobalVideoList->ForgetSettings();
  EndTemporaries();
  // The services' destructors catch their own failures; one failing never keeps the rest alive.
  delete GlobalFormats;
  GlobalFormats = nullptr;
  delete GlobalVideoList;
  GlobalVideoList = nullptr;
  delete GlobalMediaInfo;
  GlobalMediaInfo = nullptr;
  delete GlobalMediaPlayer;
  GlobalMediaPlayer = nullptr;
  delete GlobalMediaConverter;
  GlobalMediaConverter = nullptr;
}

void TInitGlobal::Abandon() noexcept {
  FSettingsSaved = true;
  FreeServices();
}

void TInitGlobal::SaveSettings() noexcept {
  if (FSettingsSaved.exchange(true) || (!GlobalFormats && !GlobalVideoList)) return;
  try {
    // A file that cannot be read as settings is never replaced: the start set it aside, or said
    // that changes are not kept because it could not.
    const String damage = SettingsDamage(FConfigFile);
    if (!damage.empty()) {
      LogCoreError("The settings are not saved: " + FConfigFile + " cannot be read as settings (" + damage +
                   ") and stays as it is");
      return;
    }
    // The lines of the file that are not ours (comments, other sections) stay as they are.
    TMemIniFile settings(FConfigFile);
    if (GlobalFormats) GlobalFormats->StoreSelection(settings);
    if (GlobalVideoList) GlobalVideoList->StoreFolders(settings);
    settings.UpdateFile();
  } catch (const Exception& e) {
    // Settings the start said cannot be kept are not said again.
    if (!FToldAtStart) FSaveTrouble = "The settings are not saved, and changes made now are lost. " + e.Message();
    LogCoreError("Saving the settings failed: " + e.Message());
  }
}

void TInitGlobal::SayWriteTrouble() {
  SayLogTrouble();
  if (!FSaveTrouble.empty()) {
    const String trouble = std::move(FSaveTrouble);
    FSaveTrouble.clear();
    ShowError(trouble);
  }
}

namespace {
String gLogTroubleSaid;  // the engine's account of the log's trouble, once said
}  // namespace

bool LogTroubleUnsaid() {
  const char* trouble = Engine().LibUtil.LogTrouble();
  return *trouble != '\0' && gLogTroubleSaid != trouble;
}

void SayLogTrouble() {
  if (!LogTroubleUnsaid()) return;
  // Marked said before the box shows: what its own loop runs may ask again.
  gLogTroubleSaid = Engine().LibUtil.LogTrouble();
  ShowError(gLogTroubleSaid);
}

namespace {
String MessageOf(Exception* E) {
  if (!E) return "Unknow exception";
  if (dynamic_cast<EExternalException*>(E)) return "Unknown external exception!";
  return E->Message();
}
}  // namespace

void TInitGlobal::HandleException(TObject* /*Sender*/, Exception* E) {
  const String message = MessageOf(E);
  if (FHandling) {
    // An exception raised while the error box or the log window is up (their own message loops
    // run) is only logged. Handled again, it would show the log window modally while it already
    // is, which raises inside that same loop and comes back here without end until the stack runs
    // out: a crash. The log is closed meanwhile: keep the line until it is open again.
    FPendingLog.push_back("Exception while another was shown: " + message);
    return;
  }
  FHandling = true;
  const TEngineApi& engine = Engine();
  try {
    ShowError(message);
    // The log window is where its missing lines would be looked for.
    SayLogTrouble();
    engine.LibUtil.LogClose();
    TStringList lines;
    try {
      lines.LoadFromFile(FLogPath);
    } catch (const Exception&) {
      lines.Clear();  // a missing or unreadable log shows as an empty one
    }
    if (TCoreHost* host = CoreHost()) host->ShowLog(&lines);
    // A failure to show the box or the log must not skip reopening the log below: the rest of the
    // run's log would be lost.
  } catch (const Exception& e) {
    FPendingLog.push_back("Showing an exception failed: " + e.Message());
  } catch (...) {
    FPendingLog.push_back("Showing an exception failed");
  }
  engine.LibUtil.LogSetFileByName(FLogPath.c_str());
  for (const String& line : FPendingLog) LogCoreError(line);
  FPendingLog.clear();
  FHandling = false;
}
