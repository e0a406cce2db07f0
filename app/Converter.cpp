#include "app/Converter.h"

#include <memory>

#include "app/About.h"
#include "app/AppHost.h"
#include "app/AppWindows.h"
#include "app/CommandLine.h"
#include "app/ConverterSetup.h"
#include "app/Log.h"
#include "app/Main.h"
#include "app/MainCommands.h"
#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "core/EngineApi.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "core/TaskConf.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "user/MessageBox.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/ProgramEnd.h"

namespace {

std::unique_ptr<TInitGlobal> gServices;
std::unique_ptr<TAppHost> gHost;

// The windows in the reverse of their making; the main window last.
void FreeWindows() {
  delete FormLog;
  FormLog = nullptr;
  delete FormProgress;
  FormProgress = nullptr;
  delete FormVideoEdit;
  FormVideoEdit = nullptr;
  delete FormAbout;
  FormAbout = nullptr;
  delete FormMain;
  FormMain = nullptr;
}

// The program's end, said in its log (a failure as an error, an end asked for as a note); at an
// end that cannot wait, the settings written first.
void WriteEndLine(const char* Line, bool Failure) {
  if (Failure)
    LogCoreError(Line);
  else
    LogCoreNote(Line);
}
void KeepSettings() {
  if (gServices) gServices->SaveSettings();
}

// Says, in the log and a box, that the settings cannot be kept in File or cannot be read from it
// (a file that is not the program's is set aside first), why, and what the program goes on with.
// The main window shows first and the box stands over it, as every later box does: alone on the
// screen, before any window of the program, it would not say whose it is.
void SayWhereSettingsStay(const String& File) {
  const String text = SettingsNoticeAtStart(File);
  if (text.empty()) return;
  LogCoreError(text);
  FormMain->Show();
  ShowInformation(text);
}

// Files handed over on the command line (the desktop's "Open With" names them so, as paths or
// file addresses) are added as dropped files are; the box saying what was left out stands over the
// main window.
void AddStartFiles(const std::vector<String>& Names) {
  if (Names.empty()) return;
  std::vector<String> files;
  std::vector<TLeftOut> leftOut;
  FilesOfNames(Names, GetCurrentDir(), files, leftOut);
  TStringList paths;
  for (const String& file : files) paths.Add(file);
  FormMain->Show();
  AddHandedFiles(*GlobalVideoList, *GlobalMediaInfo, &paths, leftOut);
}

void StartFailed(const String& Message) {
  NoteProgramFailure("the start failed: " + Message);
  Application()->MessageBox(Message, Application()->GetTitle(), MB_OK);
  Application()->Terminate();
  // The windows made so far go, then the services, with nothing written back.
  if (gHost) SetCoreHost(nullptr);
  gHost.reset();
  FreeWindows();
  Application()->SetOnException(nullptr);
  if (gServices) gServices->Abandon();
  gServices.reset();
  EndRunLog();
}

}  // namespace

bool StartConverter(const std::vector<String>& Files) {
  ResetProgramEnd();
  CatchUnexpectedEnds();
  try {
    Application()->Initialize();
    // Settings that cannot be kept (the folder is a file, configure.ini a folder) or read whole
    // (another program's file, one cut off) do not stop the start: the program goes on with its
    // defaults (without the folder, its log in the temporary folder) and says so once it is up.
    String folder = ConfigFolderName();
    String log;
    try {
      folder = ConfigFolder();
      log = StartRunLog(folder);
    } catch (const Exception&) {
    }
    const String settings = folder + "configure.ini";
    gServices = std::make_unique<TInitGlobal>(settings, log);
    SetEndLogWriter(WriteEndLine);
    SetEndLogFile(gServices->GetLogPath());
    SetEndKeeper(KeepSettings);
    Application()->SetOnException(MakeEvent<&TInitGlobal::HandleException>(gServices.get()));
    Application()->CreateForm(FormMain);
    Application()->CreateForm(FormAbout);
    Application()->CreateForm(FormVideoEdit);
    Application()->CreateForm(FormProgress);
    Application()->CreateForm(FormLog);
    gHost = std::make_unique<TAppHost>(FormLog);
    SetCoreHost(gHost.get());
    SayWhereSettingsStay(settings);
    // A log that could not be opened or written at the start, said over the main window as well.
    if (LogTroubleUnsaid()) {
      FormMain->Show();
      SayLogTrouble();
    }
  } catch (const Exception& e) {
    StartFailed(e.Message());
    return false;
  } catch (...) {
    StartFailed("Failed to initialize(Unknown)");
    return false;
  }
  // The program has started: what adding the files raises is reported as the loop reports what a
  // handler raises, and the program goes on.
  try {
    AddStartFiles(Files);
  } catch (...) {
    Application()->HandleException(FormMain);
  }
  return true;
}

void EndConverter() {
  Application()->SetOnException(nullptr);
  // The settings are written through the end's keeper, once, whichever end comes first: an end
  // at once meanwhile (the display lost) waits for this write rather than cut it short. A save
  // or a log that failed is said before the windows go.
  KeepAtEnd();
  SetEndKeeper(nullptr);
  if (gServices) gServices->SayWriteTrouble();
  gServices.reset();
  SetCoreHost(nullptr);
  gHost.reset();
  FreeWindows();
  // The log's library goes with the program's units: what ends the process later says so on
  // standard error.
  SetEndLogWriter(nullptr);
  SetEndLogFile("");
  EndRunLog();
}

int RunConverter(const std::vector<String>& Names) {
  SetProductGlobals();
  if (!StartConverter(Names)) return 1;
  Application()->Run();
  EndConverter();
  return 0;
}
