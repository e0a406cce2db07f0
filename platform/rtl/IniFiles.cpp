/*
 * Keeps typed settings as text in INI files. The base class converts values to and from strings
 * and passes them through ReadString and WriteString, which the two file classes implement.
 * TIniFile loads the file for each call and saves a change at once, whereas TMemIniFile works on a
 * document in memory and writes it out only in UpdateFile.
 */
#include "rtl/IniFiles.h"

#include "rtl/IniFilesDocument.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

TAVREN_CLASS_IMPL(TCustomIniFile)
TAVREN_CLASS_IMPL(TIniFile)
TAVREN_CLASS_IMPL(TMemIniFile)

namespace {

// Reads the file as it is now, edits it and writes it back when the edit changed something or
// the file was damaged (the text written back is clean).
template <typename Edit>
void EditFile(const String& FileName, Edit edit) {
  // Loading anew for each edit carries along whatever was written to the file before this call.
  TIniDocument document = LoadIniDocument(FileName);
  // The edit must stand first: with the operands swapped, a damaged file would short-circuit the
  // test and be written back without the edit.
  if (edit(document) || document.IsDamaged()) WriteIniTextAtomically(FileName, document.GetText());
}

}  // namespace

// ---- TCustomIniFile -----------------------------------------------------------------------------

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  // Text that is not a number yields Default instead of raising an exception.
  return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
  // Goes through the integer reader, so 2 reads as true, while a word such as True is not a number
  // and gives Default.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  // Digits rather than words, because ReadBool parses an integer.
  WriteString(Section, Ident, Value ? "1" : "0");
}

Double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, Double Default) {
  return StrToFloatDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, Double Value) {
  WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TCustomIniFile::ReadDateTime(const String& Section, const String& Ident, TDateTime Default) {
  return StrToDateTimeDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteDateTime(const String& Section, const String& Ident, TDateTime Value) {
  WriteString(Section, Ident, DateTimeToStr(Value));
}

// Collects the decoded bytes first, then writes them to the stream in one call and returns their
// count.
Integer TCustomIniFile::ReadBinaryStream(const String& Section, const String& Name, TStream* Value) {
  String text = ReadString(Section, Name, "");
  String bytes;
  // Pairs of hexadecimal digits up to the first that is not one.
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // A lone digit at the end is dropped: 0A1B2 gives two bytes, 10 and 27.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) break;
    bytes += static_cast<char>(high * 16 + low);
  }
  if (!bytes.empty()) Value->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  return static_cast<Integer>(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const String& Section, const String& Name, TStream* Value) {
  static const char kDigits[] = "0123456789ABCDEF";
  String text;
  Byte buffer[4096];
  // Starts at the stream's current position, so a caller who wants the whole stream must rewind it
  // first. Reading ends when Read returns zero or less.
  for (Integer n; (n = Value->Read(buffer, sizeof buffer)) > 0;)
    for (Integer i = 0; i < n; ++i) {
      // High half first, as ReadBinaryStream expects: 31 becomes 1F.
      text += kDigits[buffer[i] >> 4];
      text += kDigits[buffer[i] & 15];
    }
  WriteString(Section, Name, text);
}

// ---- TIniFile -----------------------------------------------------------------------------------

TIniFile::TIniFile(const String& FileName) : TCustomIniFile(FileName) {}

TIniFile::~TIniFile() = default;

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  String value;
  // Parses the whole file for each value, which shows the latest content but makes long runs of
  // reads costly.
  return LoadIniDocument(GetFileName()).ReadValue(Section, Ident, value) ? value : Default;
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  // The lambda's result tells EditFile whether anything changed; it runs before this call returns,
  // so capturing by reference is sound.
  EditFile(GetFileName(), [&](TIniDocument& d) { return d.WriteValue(Section, Ident, Value); });
}

void TIniFile::EraseSection(const String& Section) {
  EditFile(GetFileName(), [&](TIniDocument& d) { return d.EraseSection(Section); });
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
  EditFile(GetFileName(), [&](TIniDocument& d) { return d.DeleteKey(Section, Ident); });
}

// ---- TMemIniFile --------------------------------------------------------------------------------

TMemIniFile::TMemIniFile(const String& FileName)
    : TCustomIniFile(FileName), FDocument(std::make_unique<TIniDocument>()) {
  // Without a file name the document starts empty and lives in memory only, as UpdateFile then
  // does nothing.
  if (!FileName.empty()) *FDocument = LoadIniDocument(FileName);
}

TMemIniFile::~TMemIniFile() = default;

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  String value;
  return FDocument->ReadValue(Section, Ident, value) ? value : Default;
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  // Changes the document only; the file stays as it was until UpdateFile.
  FDocument->WriteValue(Section, Ident, Value);
}

void TMemIniFile::EraseSection(const String& Section) { FDocument->EraseSection(Section); }

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) { FDocument->DeleteKey(Section, Ident); }

// Replaces the whole file with the document, including anything others wrote there since it was
// loaded. The destructor does not call this, so edits must be saved explicitly.
void TMemIniFile::UpdateFile() {
  if (!GetFileName().empty()) WriteIniTextAtomically(GetFileName(), FDocument->GetText());
}

// Empties the document but not the file, which keeps its content until UpdateFile.
void TMemIniFile::Clear() { FDocument->Clear(); }
