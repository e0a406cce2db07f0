/*
 * Parses an edit mask once into a row of positions, each a fixed literal or an entry place with
 * its mask character and case rule, and then converts between stored values and edit text.
 * EditTextFor lays a value into the places, ValueOf reads it back, and FirstInvalid checks the
 * text; placing and checking both rely on Accepts for what a place takes. The literal flag decides
 * whether a value lines up with the whole text or with the entry places alone. FormatMaskText runs
 * the placing step once for display.
 */
#include "rtl/MaskUtils.h"

#include "rtl/FormatSettings.h"
#include "rtl/WideText.h"

namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Every character above 0x7F counts as a letter, while Upper and Lower change ASCII only, so
// accented letters are accepted but keep their case.
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c > 0x7F; }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
bool IsMaskChar(char16_t c) {
  return c == u'L' || c == u'l' || c == u'A' || c == u'a' || c == u'C' || c == u'c' || c == u'0' || c == u'9' ||
         c == u'#';
}
}  // namespace

TEditMask::TEditMask(const String& Mask) {
  WideString text = UTF8Decode(Mask);
  // The last two ";"-separated fields are the literal flag and the blank, when present.
  WideString body = text;
  size_t last = text.rfind(u';');
  if (last != WideString::npos && last > 0) {
    size_t previous = text.rfind(u';', last - 1);
    // A backslash before the earlier semicolon makes it part of the mask, leaving a single
    // trailing field, the literal flag. So "00\;00;0" gives the body "00\;00" with literals not
    // saved.
    if (previous != WideString::npos && (previous == 0 || text[previous - 1] != u'\\')) {
      WideString flag = text.substr(previous + 1, last - previous - 1);
      WideString blank = text.substr(last + 1);
      // Only a field of exactly "0" turns saving off; an empty or different field leaves it on.
      FSaveLiterals = flag != u"0";
      if (!blank.empty()) FBlank = blank[0];
      body = text.substr(0, previous);
    } else if (text[last - 1] != u'\\') {
      FSaveLiterals = text.substr(last + 1) != u"0";
      body = text.substr(0, last);
    }
  }
  // The separators are fixed when the mask is built, so a later change to FormatSettings does not
  // reach an existing mask.
  const char16_t timeSep = char16_t(FormatSettings.TimeSeparator), dateSep = char16_t(FormatSettings.DateSeparator);
  int caseRule = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    char16_t c = body[i];
    if (c == u'!') {
      FRightJustify = true;
    } else if (c == u'>') {
      if (i + 1 < body.size() && body[i + 1] == u'<') {
        caseRule = 0;
        ++i;
      } else {
        caseRule = 1;
      }
    } else if (c == u'<') {
      // The rule stays in force for the mask characters that follow; literals are stored with 0
      // and keep their case.
      caseRule = -1;
    } else if (c == u'\\' && i + 1 < body.size()) {
      // The increment consumes the escaped character, so it is not read as a mask character. A
      // backslash at the very end has nothing to escape and falls through to become a literal
      // itself.
      FPositions.push_back({true, body[++i], 0});
    } else if (IsMaskChar(c)) {
      FPositions.push_back({false, c, caseRule});
    } else if (c == u':') {
      FPositions.push_back({true, timeSep, 0});
    } else if (c == u'/') {
      FPositions.push_back({true, dateSep, 0});
    } else if (c == u'_') {
      FPositions.push_back({true, u' ', 0});
    } else {
      FPositions.push_back({true, c, 0});
    }
  }
}

bool TEditMask::Required(Integer Pos) const {
  const Place& p = FPositions[size_t(Pos)];
  return !p.Literal && (p.Ch == u'L' || p.Ch == u'A' || p.Ch == u'C' || p.Ch == u'0');
}

// Ch is changed in place, so callers must pass a copy if they need the typed character. Pos is not
// range-checked.
bool TEditMask::Accepts(Integer Pos, char16_t& Ch) const {
  const Place& p = FPositions[size_t(Pos)];
  if (p.Literal) return Ch == p.Ch;
  bool ok = false;
  switch (p.Ch) {
    case u'L':
    case u'l': ok = IsLetter(Ch); break;
    case u'A':
    case u'a': ok = IsLetter(Ch) || IsDigit(Ch); break;
    case u'C':
    case u'c': ok = Ch >= 0x20; break;
    case u'0':
    case u'9':
    case u'#':
      // A full-width digit (what an input method or a typing tool types for a digit in CJK text)
      // is the digit.
      if (Ch >= 0xFF10 && Ch <= 0xFF19) Ch = char16_t(u'0' + (Ch - 0xFF10));
      ok = IsDigit(Ch) || (p.Ch == u'#' && (Ch == u'+' || Ch == u'-'));
      break;
  }
  if (ok && p.Case > 0) Ch = Upper(Ch);
  if (ok && p.Case < 0) Ch = Lower(Ch);
  return ok;
}

WideString TEditMask::EditTextFor(const WideString& Value) const {
  WideString out;
  std::vector<Integer> places;
  for (Integer i = 0; i < Length(); ++i) {
    const Place& p = FPositions[size_t(i)];
    out += p.Literal ? p.Ch : FBlank;
    if (!p.Literal) places.push_back(i);
  }
  auto put = [&](Integer at, char16_t c) {
    // Spaces and blanks leave the place as it is, already filled with FBlank. A refused character
    // is dropped the same way and does not shift the ones after it.
    if (c == u' ' || c == FBlank) return;
    if (Accepts(at, c)) out[size_t(at)] = c;
  };
  if (FSaveLiterals) {
    // With saved literals the value has the same layout as the edit text, so indexes match and
    // characters at literal positions are passed over.
    for (Integer i = 0; i < Length() && size_t(i) < Value.size(); ++i)
      if (!IsLiteral(i)) put(i, Value[size_t(i)]);
  } else {
    // Right justification leaves the first places blank when the value is short: with three places
    // and "12", skip is 1 and the result is "_12" for the blank "_". Characters beyond the last
    // place are ignored.
    size_t skip = FRightJustify && Value.size() < places.size() ? places.size() - Value.size() : 0;
    for (size_t k = 0; k < Value.size() && k + skip < places.size(); ++k) put(places[k + skip], Value[k]);
  }
  return out;
}

WideString TEditMask::ValueOf(const WideString& EditText) const {
  WideString out;
  for (Integer i = 0; i < Length(); ++i) {
    char16_t c = size_t(i) < EditText.size() ? EditText[size_t(i)] : FBlank;
    if (IsLiteral(i) && !FSaveLiterals) continue;
    // Only entry places turn a blank into a space, because a literal may happen to be the same
    // character as the blank.
    out += c == FBlank && !IsLiteral(i) ? u' ' : c;
  }
  return out;
}

Integer TEditMask::FirstInvalid(const WideString& EditText) const {
  for (Integer i = 0; i < Length(); ++i) {
    if (IsLiteral(i)) continue;
    char16_t c = size_t(i) < EditText.size() ? EditText[size_t(i)] : FBlank;
    const bool blank = c == FBlank || c == u' ';
    // A blank fails only at a required place; anything else must pass Accepts. The local copy c
    // takes any rewriting, so EditText stays untouched.
    if (blank ? Required(i) : !Accepts(i, c)) return i;
  }
  return -1;
}

String FormatMaskText(const String& EditMask, const String& Value) {
  TEditMask mask(EditMask);
  if (mask.Empty()) return Value;
  WideString text = mask.EditTextFor(UTF8Decode(Value));
  for (Integer i = 0; i < mask.Length(); ++i)
    if (!mask.IsLiteral(i) && text[size_t(i)] == mask.Blank()) text[size_t(i)] = u' ';
  return UTF8Encode(text);
}
