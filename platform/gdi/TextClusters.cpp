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

struct CodePointClass {
  GraphemeProperty property;
  bool pictographic;
};

CodePointClass ClassOf(char32_t c) {
  if (c < 0x7F) return {c >= 0x20 ? kOther : c == '\r' ? kCR : c == '\n' ? kLF : kControl, false};
  if (c > 0x10FFFF) return {kControl, false};
  const uint32_t* end = kGraphemeRanges + kGraphemeRangeCount;
  const uint32_t value = *(std::upper_bound(kGraphemeRanges, end, (static_cast<uint32_t>(c) << 8) | 0xFF) - 1) & 0xFF;
  auto property = static_cast<GraphemeProperty>(value & 15);
  if (property == kHangulSyllable) property = (c - 0xAC00) % 28 == 0 ? kLV : kLVT;
  return {property, (value & kPictographic) != 0};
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
// join, and neither a joiner before a pictograph nor a pair of regional indicators asks for more.
bool SurelyStarts(char32_t before, char32_t after) {
  const CodePointClass b = ClassOf(before), a = ClassOf(after);
  if (PairJoins(b.property, a.property)) return false;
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

// The start of the code point that ends at pos (pos > 0).
size_t CodePointBefore(std::string_view text, size_t pos) {
  size_t lead = pos - 1;
  while (lead > 0 && pos - lead < 4 && IsContinuation(text[lead])) --lead;
  size_t after = 0;
  DecodeAt(text, lead, after);
  return after == pos ? lead : pos - 1;
}

}  // namespace

bool GraphemeBreaker::StartsAt(char32_t c) {
  const CodePointClass now = ClassOf(c);
  const auto before = static_cast<GraphemeProperty>(before_);
  bool starts = true;
  if (before_ != 0xFF) {
    starts = !PairJoins(before, now.property) && !(pictographJoiner_ && now.pictographic) &&
             !(oddRegional_ && now.property == kRegional);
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
  return ClusterStartAt(text, CodePointBefore(text, index));
}
