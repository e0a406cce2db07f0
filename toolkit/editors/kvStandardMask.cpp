// The fixed-width edit mask: parsing, the empty text and value, fitting a text and completeness.

#include "toolkit/editors/kvStandardMask.h"

#include "rtl/FormatSettings.h"
#include "rtl/Mbcs.h"

// Turns a mask into a list of items, one per character position, and uses it to fit, read and
// check texts. Parse must come first, since the other methods walk the list it built and use its
// blank and literal settings. Texts are split here into whole characters, so entry i of a split
// text and item i mean the same position even when characters take several bytes. The byte index
// starts at 1, as CharLength expects, and is lowered by one for substr.
std::vector<String> kvSplitChars(const String& Text) {
  std::vector<String> chars;
  for (Integer i = 1; i <= Integer(Text.size());) {
    const Integer n = CharLength(Text, i);
    chars.push_back(Text.substr(size_t(i - 1), size_t(n)));
    i += n;
  }
  return chars;
}

namespace {

// A byte that is not part of a well-formed sequence is no character.
bool IsDamaged(const String& c) { return c.size() == 1 && Byte(c[0]) >= 0x80; }

bool IsDigitChar(const String& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }
// ASCII letters only: "é" takes two bytes in UTF-8, so the letter positions refuse it while a "C"
// position takes it.
bool IsAlpha(const String& c) { return c.size() == 1 && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z')); }

String Join(const std::vector<String>& chars) {
  String s;
  for (const String& c : chars) s += c;
  return s;
}

}  // namespace

TAVREN_CLASS_IMPL(TkvStandardMaskCustomItem)
TAVREN_CLASS_IMPL(TkvStandardMaskLiteralItem)
TAVREN_CLASS_IMPL(TkvStandardMaskManyItem)
TAVREN_CLASS_IMPL(TkvStandardMaskAlphaItem)
TAVREN_CLASS_IMPL(TkvStandardMaskAlphaNumericItem)
TAVREN_CLASS_IMPL(TkvStandardMaskASCIIItem)
TAVREN_CLASS_IMPL(TkvStandardMaskNumericItem)
TAVREN_CLASS_IMPL(TkvStandardMaskNumericSymbolItem)
TAVREN_CLASS_IMPL(TkvStandardMask)

bool TkvStandardMaskManyItem::Accepts(String& Ch) const {
  // Judged before the case is changed. The change is made even to a refused character, so callers
  // that need the typed one keep a copy, as ApplyText and IsComplete do.
  const bool accepted = !IsDamaged(Ch) && AcceptsChar(Ch);
  if (Ch.size() == 1) {
    if (FCase == smcUpper && Ch[0] >= 'a' && Ch[0] <= 'z') Ch[0] = char(Ch[0] - 'a' + 'A');
    if (FCase == smcLower && Ch[0] >= 'A' && Ch[0] <= 'Z') Ch[0] = char(Ch[0] - 'A' + 'a');
  }
  return accepted;
}

bool TkvStandardMaskAlphaItem::AcceptsChar(const String& Ch) const { return IsAlpha(Ch); }
bool TkvStandardMaskAlphaNumericItem::AcceptsChar(const String& Ch) const { return IsAlpha(Ch) || IsDigitChar(Ch); }
bool TkvStandardMaskNumericItem::AcceptsChar(const String& Ch) const { return IsDigitChar(Ch); }
bool TkvStandardMaskNumericSymbolItem::AcceptsChar(const String& Ch) const {
  return IsDigitChar(Ch) || Ch == "+" || Ch == "-";
}

void TkvStandardMask::Clear() {
  FMaskText.clear();
  FFillFromEnd = false;
  FKeepsLiterals = true;
  FBlankChar = String(1, '_');
  FItems.clear();
}

void TkvStandardMask::Parse(const String& Mask) {
  // A mask without a suffix sets neither option, so the values of an earlier mask must be gone
  // first.
  Clear();
  FMaskText = Mask;
  std::vector<String> chars = kvSplitChars(Mask);
  std::erase_if(chars, IsDamaged);
  size_t begin = 0, end = chars.size();
  if (end > 0 && chars[0] == "!") {
    FFillFromEnd = true;
    begin = 1;
  }
  auto keeps = [](const String& c) { return c == "0" || c == "1"; };
  TkvStandardMaskCase caseControl = smcUnchanged;
  auto literal = [&](String c) { FItems.push_back(std::make_unique<TkvStandardMaskLiteralItem>(std::move(c))); };
  for (size_t i = begin; i < end; ++i) {
    const String& c = chars[i];
    // The suffix ends the mask; a ";" escaped with "\" is a literal and starts none.
    if (c == ";" && i + 4 == end && keeps(chars[i + 1]) && chars[i + 2] == ";") {
      // In "00-00;0;*" the first ";" is at index 5 of 9, so 5 + 4 meets the end: literals are
      // dropped and "*" is the blank. In "0;00" it is not at such a distance and stays a literal.
      FKeepsLiterals = chars[i + 1] == "1";
      FBlankChar = chars[i + 3];
      break;
    }
    if (c == ";" && i + 2 == end && keeps(chars[i + 1])) {
      FKeepsLiterals = chars[i + 1] == "1";
      break;
    }
    // Tested before the single signs, or "<>" would be read as lower case and then upper case.
    if (c == "<" && i + 1 < end && chars[i + 1] == ">") {
      caseControl = smcUnchanged;
      ++i;
    } else if (c == ">") {
      caseControl = smcUpper;
    } else if (c == "<") {
      caseControl = smcLower;
    } else if (c == "L" || c == "l") {
      // The small letter makes the position optional; for digits "9" is the optional form of "0".
      FItems.push_back(std::make_unique<TkvStandardMaskAlphaItem>(caseControl, c == "l"));
    } else if (c == "A" || c == "a") {
      FItems.push_back(std::make_unique<TkvStandardMaskAlphaNumericItem>(caseControl, c == "a"));
    } else if (c == "C" || c == "c") {
      FItems.push_back(std::make_unique<TkvStandardMaskASCIIItem>(caseControl, c == "c"));
    } else if (c == "0" || c == "9") {
      FItems.push_back(std::make_unique<TkvStandardMaskNumericItem>(caseControl, c == "9"));
    } else if (c == "#") {
      FItems.push_back(std::make_unique<TkvStandardMaskNumericSymbolItem>(caseControl));
    } else if (c == ":") {
      literal(String(1, FormatSettings.TimeSeparator));
    } else if (c == "/") {
      literal(String(1, FormatSettings.DateSeparator));
    } else if (c == "\\") {
      // The escaped character is taken as it is, and a "\" at the very end adds nothing.
      if (++i < end) literal(chars[i]);
    } else {
      literal(c);
    }
  }
}

String TkvStandardMask::EmptyText() const {
  String s;
  for (const auto& item : FItems)
    s += item->IsLiteral() ? static_cast<const TkvStandardMaskLiteralItem&>(*item).Char() : FBlankChar;
  return s;
}

String TkvStandardMask::EmptyValue() const {
  String s;
  for (const auto& item : FItems) {
    // The mask "00-00;0" gives four spaces, while "00-00;1" also keeps the "-" between them.
    if (!item->IsLiteral()) s += " ";
    else if (FKeepsLiterals) s += static_cast<const TkvStandardMaskLiteralItem&>(*item).Char();
  }
  return s;
}

void TkvStandardMask::ApplyText(String& Text, bool UseConvertedChars, bool TextHasLiterals) const {
  // Starts from the empty text, so positions that receive nothing show their literal or the blank.
  // With "00-00" the text "1234" becomes "12-34"; with "!00-00" filling runs backwards and "123"
  // becomes "_1-23". A character that no remaining position accepts is dropped and p stays where
  // it was.
  std::vector<String> result = kvSplitChars(EmptyText());
  const std::vector<String> text = kvSplitChars(Text);
  const Integer count = Count();
  const Integer d = FFillFromEnd ? -1 : 1;
  Integer p = FFillFromEnd ? count - 1 : 0;
  const Integer n = Integer(text.size());
  for (Integer k = 0; k < n; ++k) {
    const String& t = text[size_t(FFillFromEnd ? n - 1 - k : k)];
    String c = t;
    for (Integer q = p; q >= 0 && q < count; q += d) {
      const TkvStandardMaskCustomItem& item = *FItems[size_t(q)];
      // Neither side has literals, so a character must not be used up by an equal one in the mask:
      // with "5-00;0" the value "50" becomes "5-50".
      if (!FKeepsLiterals && !TextHasLiterals && item.IsLiteral()) continue;
      if (item.Accepts(c)) {
        result[size_t(q)] = UseConvertedChars ? c : t;
        p = q + d;
        break;
      }
      // A blank that the position refuses still uses it up, so the characters after it keep their
      // places.
      if (IsBlank(t) && !item.IsLiteral()) {
        p = q + d;
        break;
      }
    }
  }
  Text = Join(result);
}

void TkvStandardMask::ExtractValue(String& Text) const {
  const std::vector<String> text = kvSplitChars(Text);
  const size_t n = std::min(text.size(), FItems.size());
  String value;
  for (size_t i = 0; i < n; ++i) {
    if (FItems[i]->IsLiteral()) {
      if (FKeepsLiterals) value += text[i];
    } else {
      // The value holds a space for an empty position, whichever blank the mask shows.
      value += text[i] == FBlankChar ? String(" ") : text[i];
    }
  }
  Text = value;
}

bool TkvStandardMask::IsComplete(String& Text) const {
  std::vector<String> text = kvSplitChars(Text);
  // A text of another length fails at once and is left unchanged.
  if (text.size() != FItems.size()) return false;
  bool complete = true;
  for (size_t i = 0; i < text.size() && complete; ++i) {
    const TkvStandardMaskCustomItem& item = *FItems[i];
    // The blank is judged as typed, before Accepts applies the case: a letter blank under ">" or
    // "<" would otherwise make an untouched optional position read as not blank.
    const String typed = text[i];
    if (item.Accepts(text[i])) continue;
    complete = IsBlank(typed) && !item.IsLiteral() && item.IsOptional();
  }
  // Written back on failure too, with the case applied as far as the check got.
  Text = Join(text);
  return complete;
}
