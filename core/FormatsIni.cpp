#include "core/FormatsIni.h"

#include "rtl/SysUtils.h"

TAVREN_CLASS_IMPL(TFormatsIni)

TFormatsIni::TFormatsIni(const String& FileName) : FOwn(std::make_unique<TIniFile>(FileName)), FIni(FOwn.get()) {}
TFormatsIni::TFormatsIni(TCustomIniFile& Ini) : FIni(&Ini) {}
TFormatsIni::~TFormatsIni() = default;

Integer TFormatsIni::Read(const char* Key, Integer Default) {
  // The program says once where its settings cannot be kept (SettingsTrouble); here they are
  // only not there.
  String text;
  try {
    text = FIni->ReadString(FSection, Key, "");
  } catch (const Exception&) {
    return Default;
  }
  Integer value = Default;
  if (!text.empty() && !TryStrToInt(text, value)) {
    NoteSettingDropped(String(Key) + "=" + ShownSetting(text) + " is not a number");
    return Default;
  }
  return value;
}

void TFormatsIni::Write(const char* Key, Integer Value) { FIni->WriteInteger(FSection, Key, Value); }
