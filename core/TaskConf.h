#pragma once
// The folders the user works with, kept in section "Files" of the settings file.

#include <memory>

#include "rtl/Object.h"

class TCustomIniFile;
class TIniFile;

// The settings file: "configure.ini" beside the program. The task list and the format catalogue
// share it, under this one name.
String DefaultConfigFile();

// Why settings cannot be kept in FileName, "" when they can: the file is a folder, cannot be read
// or may not be written, or its folder is missing, not a folder or not writable (a save puts a
// new file in the name's place). A link needs only to be readable: a save replaces the link and
// never writes what it points to.
String SettingsTrouble(const String& FileName);
// What the user is told when settings cannot be kept in FileName, "" when they can: why, and
// whether the program goes on with the settings stored there or with its defaults.
String SettingsNotice(const String& FileName);
// Why FileName cannot be read as the program's settings though it holds more than comments: "it
// holds none of the program's sections" (another program's file) or "it is cut off or damaged" (a
// line holds bytes no text holds, or text that is neither a setting nor a comment; a last line
// without its line end is read as any other); "" when it can, and when it holds nothing or
// cannot be read at all (SettingsTrouble says that). Keys it lacks take their defaults: a file a
// person writes may hold only the folder the person sets.
String SettingsDamage(const String& FileName);
// What the user is told about the settings file at the start, once the services have read what
// they could from it; "" when all is well. Settings that cannot be kept: SettingsNotice. A file
// that cannot be read as settings (SettingsDamage) is first set aside under a free name beside it
// (FileName + ".old", ".old2" ...; a link as the link), so that the end writes a clean file and
// nothing of the old one is lost; the text says why and where it went.
String SettingsNoticeAtStart(const String& FileName);

// Says in the log that a stored setting was dropped for its default, and Why ("Size=99 is past
// the 12 sizes of WMV").
void NoteSettingDropped(const String& Why);
// A stored text as the log shows it: quoted, shown as a list shows a name, a long one cut short
// between characters.
String ShownSetting(const String& Text);

class TConfIni : public TObject {
  TAVREN_CLASS(TConfIni, TObject)
 public:
  explicit TConfIni(const String& FileName = DefaultConfigFile());
  // Over Ini, which its owner writes out (with other sections, in one write).
  explicit TConfIni(TCustomIniFile& Ini);
  ~TConfIni() override;

  // The stored folder when it exists, else the user's documents folder ("/" without one); a
  // settings file that cannot be read stores nothing. A folder that is not there is named in the
  // log; a key the file lacks is a folder not chosen yet.
  String ReadDir(const String& Key);
  // Stores the folder; one whose name holds a line break is not written (the file keeps the
  // folder it holds, or an empty one when it holds none), and the log says so.
  void WriteDir(const String& Key, const String& Value);

  String GetInitDir() { return ReadDir("InitDir"); }
  void SetInitDir(const String& Value) { WriteDir("InitDir", Value); }
  String GetOutDir() { return ReadDir("OutDir"); }
  void SetOutDir(const String& Value) { WriteDir("OutDir", Value); }

 private:
  std::unique_ptr<TIniFile> FOwn;  // reads the file anew for every read and write
  TCustomIniFile* FIni;
};
