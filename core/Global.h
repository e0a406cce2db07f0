#pragma once
// What the whole program shares: the product globals, the five service objects of the conversion
// core, and TInitGlobal, which starts the engine side and handles every exception no window does.

#include <atomic>
#include <vector>

#include "core/TaskConf.h"
#include "rtl/Exceptions.h"
#include "rtl/Object.h"

class TFormats;
class TVideoList;
class TMediaInfo;
class TMediaPlayer;
class TMediaConverter;

// Set by the program before anything else.
extern String ProductName;
extern String ProductId;
extern String FormatList;
extern String UpdateUrl;
extern String HomeUrl;

// Alive while the one TInitGlobal is.
extern TFormats* GlobalFormats;
extern TVideoList* GlobalVideoList;
extern TMediaInfo* GlobalMediaInfo;
extern TMediaPlayer* GlobalMediaPlayer;
extern TMediaConverter* GlobalMediaConverter;

// Whether the run's log cannot be written (the engine's LogTrouble: a line lost, the file not
// opened) and that has not been said yet.
bool LogTroubleUnsaid();
// Says that in an error box, with the log's path and why, once: where the person would look for
// the missing lines (after the start, at a conversion run's end, before the log window shows) and
// at the end.
void SayLogTrouble();

class TInitGlobal : public TObject {
  TAVREN_CLASS(TInitGlobal, TObject)
 public:
  // Starts the engine (the run's log, then the codec manager, whatever it answers: FinalException
  // "Failed to initialize convert library!" when either raises, as a missing engine module does),
  // then creates the services in order (a failure there passes on after the services already made
  // are freed again). The run's log is LogFile, or a new file in the temporary folder when it is
  // empty.
  explicit TInitGlobal(const String& ConfigFile = DefaultConfigFile(), const String& LogFile = "");
  // Writes the settings (SaveSettings), then frees the services in the order they were made; never
  // throws.
  ~TInitGlobal() override;

  const String& GetLogPath() const { return FLogPath; }

  // Writes the format selection and the folders to the settings file in one piece (one new file
  // put in the old one's place, a link there replaced, never written through), once: later
  // calls, and the end, write nothing. A file that cannot be read as settings (SettingsDamage;
  // the start sets it aside, SettingsNoticeAtStart) is not replaced. A failure to write is logged
  // and kept for SayWriteTrouble.
  void SaveSettings() noexcept;
  // At the end, after the save: SayLogTrouble, then, once, that the settings could not be saved
  // and why (changes made are lost; not when the start already said that they cannot be kept,
  // see SettingsNotice).
  void SayWriteTrouble();
  // After a failed start: frees the services without writing anything back.
  void Abandon() noexcept;

  // The application's exception handler: an error box with the message, then the log window with
  // this run's log. Logging always continues in the same file afterwards. An exception raised
  // while the boxes are up (a timer firing meanwhile) is only written to the log.
  void HandleException(TObject* Sender, Exception* E);

 private:
  void StartEngine();
  void FreeServices() noexcept;

  String FConfigFile;
  String FLogPath;
  std::atomic<bool> FSettingsSaved{false};
  bool FToldAtStart;    // the settings cannot be kept, which the start says (SettingsNotice)
  String FSaveTrouble;  // why the save failed, until it is said
  bool FHandling = false;
  std::vector<String> FPendingLog;
};
