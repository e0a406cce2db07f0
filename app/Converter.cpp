#include "app/Converter.h"

#include <memory>

#include "app/About.h"
#include "app/AppHost.h"
#include "app/AppWindows.h"
#include "app/ConverterSetup.h"
#include "app/Log.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "core/EngineApi.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "core/TaskConf.h"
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
  // An end told before the engine's start (a signal as the main window shows) still goes to the
  // run's log.
  if (gServices) {
    try {
      gServices->StartEngine();
    } catch (...) {
    }
  }
  if (Failure)
    LogCoreError(Line);
  else
    LogCoreNote(Line);
}
void KeepSettings() {
  if (gServices) gServices->SaveSettings();
}

// Says, in the log and a box, that the settings cannot be kept in File, why, and what the program
// goes on with. The main window shows first and the box stands over it, as every later box does:
// alone on the screen, before any window of the program, it would not say whose it is.
void SayWhereSettingsStay(const String& File) {
  const String text = SettingsNotice(File);
  if (text.empty()) return;
  LogCoreError(text);
  FormMain->Show();
  ShowInformation(text);
}

// Whether the start leaves Message in the queue until it is done: input, and what ends the program.
bool WaitsForTheStart(UINT Message) {
  return (Message >= WM_KEYFIRST && Message <= WM_KEYLAST) || (Message >= WM_MOUSEFIRST && Message <= WM_MOUSELAST) ||
         (Message >= WM_NCMOUSEMOVE && Message <= WM_NCMBUTTONDBLCLK) ||
         (Message >= WM_MOUSEHOVER && Message <= WM_MOUSELEAVE) || Message == WM_CLOSE ||
         Message == WM_QUERYENDSESSION || Message == WM_QUIT || Message == WM_ENDSESSION;
}

// Shows the main window and runs the queue while what comes is the windows' own (the skins taking
// them over, their paint), until it is empty and the window presented as it stays.
void ShowMainWindowPainted() {
  FormMain->Show();
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && !WaitsForTheStart(msg.message)) {
    PeekMessage(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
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
}

}  // namespace

bool StartConverter(bool ShowMainWindowFirst) {
  ResetProgramEnd();
  CatchUnexpectedEnds();
  try {
    Application()->Initialize();
    // Settings that cannot be kept (the folder is a file, configure.ini a folder) leave the
    // program on its defaults, with its log in the temporary folder; it says so once it is up.
    String folder = ConfigFolderName();
    String log;
    try {
      folder = ConfigFolder();
      log = StartRunLog(folder);
    } catch (const Exception&) {
    }
    const String settings = folder + "configure.ini";
    gServices = std::make_unique<TInitGlobal>(settings, log, ShowMainWindowFirst);
    SetEndLogWriter(WriteEndLine);
    SetEndLogFile(gServices->GetLogPath());
    SetEndKeeper(KeepSettings);
    Application()->SetOnException(MakeEvent<&TInitGlobal::HandleException>(gServices.get()));
    Application()->CreateForm(FormMain);
    if (ShowMainWindowFirst) ShowMainWindowPainted();
    Application()->CreateForm(FormAbout);
    Application()->CreateForm(FormVideoEdit);
    Application()->CreateForm(FormProgress);
    Application()->CreateForm(FormLog);
    if (ShowMainWindowFirst) gServices->StartEngine();
    gHost = std::make_unique<TAppHost>(FormLog);
    SetCoreHost(gHost.get());
    SayWhereSettingsStay(settings);
    return true;
  } catch (const Exception& e) {
    StartFailed(e.Message());
  } catch (...) {
    StartFailed("Failed to initialize(Unknown)");
  }
  return false;
}

void EndConverter() {
  Application()->SetOnException(nullptr);
  // The settings are written through the end's keeper, once, whichever end comes first: an end
  // at once meanwhile (the display lost) waits for this write rather than cut it short.
  KeepAtEnd();
  SetEndKeeper(nullptr);
  gServices.reset();
  SetCoreHost(nullptr);
  gHost.reset();
  FreeWindows();
  // The log's library goes with the program's units: what ends the process later says so on
  // standard error.
  SetEndLogWriter(nullptr);
  SetEndLogFile("");
}

int RunConverter() {
  SetProductGlobals();
  if (!StartConverter(true)) return 1;
  Application()->Run();
  EndConverter();
  return 0;
}
