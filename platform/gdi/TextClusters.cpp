#include "gdi/TextClusters.h"

#include <algorithm>
#include <cstdint>

#include "gdi/GraphemeTable.h"
#include "rtl/UnicodeCase.h"

namespace {

// The grapheme cluster break property, numbered as scripts/grapheme-table writes it.
enum GraphemeProperty : unsigned char {
  kOther, kCR, kLF, kControl, kExtend, kZWJ, kRegional, kPrepend, kSpacingMark, kL, kV, kT, kLV, kLVT,
  kHangulSyllable  // in the table only: LV or LVT by the syllable's index
};
constexpr unsigned kPictographic = 16;

// The part a code point plays in the conjuncts of Indic scripts, as the table holds it (bits 5-6).
enum ConjunctPart : unsigned char { kNoConjunct, kConsonant, kLinker, kConjunctExtend };

struct CodePointClass {
  GraphemeProperty property;
  bool pictographic;
  ConjunctPart conjunct;
};

CodePointClass ClassOf(char32_t c) {
  if (c < 0x7F) return {c >= 0x20 ? kOther : c == '\r' ? kCR : c == '\n' ? kLF : kControl, false, kNoConjunct};
  if (c > 0x10FFFF) return {kControl, false, kNoConjunct};
  const uint32_t* end = kGraphemeRanges + kGraphemeRangeCount;
  const uint32_t value = *(std::upper_bound(kGraphemeRanges, end, (static_cast<uint32_t>(c) << 8) | 0xFF) - 1) & 0xFF;
  auto property = static_cast<GraphemeProperty>(value & 15);
  if (property == kHangulSyllable) property = (c - 0xAC00) % 28 == 0 ? kLV : kLVT;
  return {property, (value & kPictographic) != 0, static_cast<ConjunctPart>((value >> 5) & 3)};
}

// Whether the rules between two neighbours alone keep them in one character: CR LF, Hangul
// syllables, marks and joiners after anything but a control, and what follows a prepended sign.
bool PairJoins(GraphemeProperty before, GraphemeProperty after) {
  if (before == kCR) return after == kLF;
  if (before == kLF || before == kControl || after == kCR || after == kLF || after == kControl) return false;
  if (before == kL && (after == kL || after == kV || after == kLV || after == kLVT)) return true;
  if ((before == kLV || before == kV) && (after == kV || after == kT)) return true;
  if ((before == kLVT || before == kT) && after == kT) return true;
  return after == kExtend || after == kZWJ || after == kSpacingMark || before == kPrepend;
}

// Whether a character surely starts at `after`, whatever came before `before`: the pair does not
// join, and neither a joiner before a pictograph, a pair of regional indicators nor a consonant
// after a virama or the marks that may follow one asks for more.
bool SurelyStarts(char32_t before, char32_t after) {
  const CodePointClass b = ClassOf(before), a = ClassOf(after);
  if (PairJoins(b.property, a.property)) return false;
  if (a.conjunct == kConsonant && (b.conjunct == kLinker || b.conjunct == kConjunctExtend)) return false;
  return !(b.property == kZWJ && a.pictographic) && !(b.property == kRegional && a.property == kRegional);
}

// The code point at pos and the position after it; a byte that is not UTF-8 is kNotUtf8.
char32_t DecodeAt(std::string_view text, size_t pos, size_t& after) {
  after = pos;
  const char32_t c = Utf8Decode(text, after);
  if (after > pos + 1) return c;
  after = pos + 1;
  return static_cast<unsigned char>(text[pos]) < 0x80 ? c : kNotUtf8;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Whether a regional indicator (U+1F1E6..U+1F1FF, a letter of a flag) is written at pos.
bool RegionalAt(std::string_view text, size_t pos) {
  return pos + 4 <= text.size() && text[pos] == '\xF0' && text[pos + 1] == '\x9F' && text[pos + 2] == '\x87' &&
         static_cast<unsigned char>(text[pos + 3]) >= 0xA6 && static_cast<unsigned char>(text[pos + 3]) <= 0xBF;
}

// How many regional indicators stand right before pos: only the run of them says which pairs
// make flags, so only the run is counted, never the text before it.
size_t RegionalsBefore(std::string_view text, size_t pos) {
  size_t count = 0;
  for (; pos >= 4 && RegionalAt(text, pos - 4); pos -= 4) ++count;
  return count;
}

// The start of the code point that ends at pos (pos > 0).
size_t CodePointBefore(std::string_view text, size_t pos) {
  size_t lead = pos - 1;
  while (lead > 0 && pos - lead < 4 && IsContinuation(text[lead])) --lead;
  size_t after = 0;
  DecodeAt(text, lead, after);
  return after == pos ? lead : pos - 1;
}

// Whether Backspace takes the whole character that starts with `base`: after letters of the Latin,
// Greek and Cyrillic alphabets (and kana and Hangul syllables) people type a mark or a letter
// together with its base and take them back together; an emoji or a flag is one picture. In the
// other scripts a vowel sign, a virama or a final consonant is typed as a key of its own and
// corrected as one, so Backspace takes the last code point.
bool DeletedWhole(char32_t base) {
  if (base <= 0x2AF || (base >= 0x1E00 && base <= 0x1EFF)) return true;    // Latin
  if ((base >= 0x370 && base <= 0x3FF) || (base >= 0x1F00 && base <= 0x1FFF)) return true;  // Greek
  if (base >= 0x400 && base <= 0x52F) return true;                          // Cyrillic
  if ((base >= 0x3040 && base <= 0x30FF) || (base >= 0xAC00 && base <= 0xD7A3)) return true;  // kana, Hangul
  if (base == kNotUtf8) return true;
  const CodePointClass c = ClassOf(base);
  return c.pictographic || c.property == kRegional;
}

}  // namespace

bool GraphemeBreaker::StartsAt(char32_t c) {
  const CodePointClass now = ClassOf(c);
  const auto before = static_cast<GraphemeProperty>(before_);
  bool starts = true;
  if (before_ != 0xFF) {
    starts = !PairJoins(before, now.property) && !(pictographJoiner_ && now.pictographic) &&
             !(oddRegional_ && now.property == kRegional) && !(linked_ && now.conjunct == kConsonant);
  }
  // A consonant, a virama and the consonant after it are one conjunct, marks between them or not.
  if (now.conjunct == kConsonant) {
    consonant_ = true;
    linked_ = false;
  } else if (now.conjunct == kLinker) {
    linked_ = consonant_;
  } else if (now.conjunct != kConjunctExtend) {
    consonant_ = linked_ = false;
  }
  pictographJoiner_ = pictographic_ && now.property == kZWJ;
  pictographic_ = now.pictographic || (pictographic_ && now.property == kExtend);
  oddRegional_ = now.property == kRegional && !oddRegional_;
  before_ = now.property;
  return starts;
}

bool ExtendsCharacter(char32_t c) {
  const GraphemeProperty property = ClassOf(c).property;
  return property == kExtend || property == kZWJ || property == kSpacingMark;
}

size_t NextClusterStart(std::string_view text, size_t index) {
  const size_t n = text.size();
  if (index >= n) return n;
  GraphemeBreaker breaker;
  size_t pos = 0;
  breaker.StartsAt(DecodeAt(text, index, pos));
  while (pos < n) {
    size_t next = 0;
    if (breaker.StartsAt(DecodeAt(text, pos, next))) break;
    pos = next;
  }
  return pos;
}

size_t ClusterStartAt(std::string_view text, size_t index) {
  if (index == 0 || index >= text.size()) return std::min(index, text.size());
  // Back to a code point a character surely starts at, or the text's start, then forward.
  size_t start = index;
  while (start > 0) {
    const size_t prev = CodePointBefore(text, start);
    if (!IsContinuation(text[start])) {
      size_t after = 0;
      const char32_t c = DecodeAt(text, start, after);
      if (SurelyStarts(DecodeAt(text, prev, after), c)) break;
      // Amid regional indicators, one with an even number of them before it begins a flag.
      if (RegionalAt(text, start)) {
        const size_t before = RegionalsBefore(text, start);
        if (before > 0 && before % 2 == 0) break;
      }
    }
    start = prev;
  }
  GraphemeBreaker breaker;
  size_t found = start;
  for (size_t pos = start; pos <= index;) {
    size_t next = 0;
    if (breaker.StartsAt(DecodeAt(text, pos, next))) found = pos;
    pos = next;
  }
  return found;
}

size_t PrevClusterStart(std::string_view text, size_t index) {
  if (index == 0) return 0;
  index = std::min(index, text.size());
  // A character that starts at index with a regional indicator, after three of them: the two
  // before it are a flag (a prepended sign may join only the run's first), found without counting
  // the run, which would make walking back over many flags quadratic.
  if (index >= 12 && RegionalAt(text, index) && RegionalAt(text, index - 4) && RegionalAt(text, index - 8) &&
      RegionalAt(text, index - 12))
    return index - 8;
  return ClusterStartAt(text, CodePointBefore(text, index));
}

size_t BackspaceStart(std::string_view text, size_t index) {
  index = std::min(index, text.size());
  const size_t start = PrevClusterStart(text, index);
  size_t after = 0;
  const char32_t base = DecodeAt(text, start, after);
  return DeletedWhole(base) ? start : CodePointBefore(text, index);
}
