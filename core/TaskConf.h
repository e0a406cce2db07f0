#pragma once
// The folders the user works with, kept in section "Files" of the settings file.

#include <memory>

#include "rtl/Object.h"

class TCustomIniFile;
class TIniFile;

// The settings file: "configure.ini" beside the program. The task list and the format catalogue
// share it, under this one name.
String DefaultConfigFile();

// Why settings cannot be kept in FileName, "" when they can: the file is a folder or cannot be
// read, or its folder is missing, not a folder or not writable (a change replaces the file).
String SettingsTrouble(const String& FileName);
// What the user is told when settings cannot be kept in FileName, "" when they can: why, and
// whether the program goes on with the settings stored there or with its defaults.
String SettingsNotice(const String& FileName);

// Whether FileName holds stored settings: a file with something in it. A first start has none;
// a file the program wrote holds every value it reads back, so one that lacks some is damaged.
bool HoldsSettings(const String& FileName);

// Says in the log that a stored setting was dropped for its default, and Why ("Size=99 is past
// the 12 sizes of WMV").
void NoteSettingDropped(const String& Why);
// A stored text as the log shows it: quoted, unprintable bytes as "?", a long one cut short.
String ShownSetting(const String& Text);

class TConfIni : public TObject {
  TAVREN_CLASS(TConfIni, TObject)
 public:
  explicit TConfIni(const String& FileName = DefaultConfigFile());
  // Over Ini, which its owner writes out (with other sections, in one write).
  explicit TConfIni(TCustomIniFile& Ini);
  ~TConfIni() override;

  // The stored folder when it exists, else the user's documents folder ("/" without one); a
  // settings file that cannot be read stores nothing. A folder that is not there, or a key that a
  // file with settings lacks, is named in the log.
  String ReadDir(const String& Key);
  // Stores the folder; one whose name holds a line break is not written (the file keeps the
  // folder it holds), and the log says so.
  void WriteDir(const String& Key, const String& Value);

  String GetInitDir() { return ReadDir("InitDir"); }
  void SetInitDir(const String& Value) { WriteDir("InitDir", Value); }
  String GetOutDir() { return ReadDir("OutDir"); }
  void SetOutDir(const String& Value) { WriteDir("OutDir", Value); }

 private:
  std::unique_ptr<TIniFile> FOwn;  // reads the file anew for every read and write
  TCustomIniFile* FIni;
};
