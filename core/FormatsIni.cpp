#include "core/FormatsIni.h"

TAVREN_CLASS_IMPL(TFormatsIni)

TFormatsIni::TFormatsIni(const String& FileName) : FIni(std::make_unique<TIniFile>(FileName)) {}
TFormatsIni::~TFormatsIni() = default;

Integer TFormatsIni::Read(const char* Key, Integer Default) {
  // The program says once where its settings cannot be kept (SettingsTrouble); here they are
  // only not there.
  try {
    return FIni->ReadInteger(FSection, Key, Default);
  } catch (const Exception&) {
    return Default;
  }
}
void TFormatsIni::Write(const char* Key, Integer Value) { FIni->WriteInteger(FSection, Key, Value); }
