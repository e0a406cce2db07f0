#include "gdi/TextClusters.h"

#include <hb.h>

#include <algorithm>

#include "rtl/UnicodeCase.h"

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// What never starts a character of its own: it extends the one before it.
bool Extends(char32_t c) {
  if (c < 0x300) return false;  // marks begin at U+0300
  if (c == kZeroWidthJoiner || c == 0x200C) return true;
  if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;  // variation selectors
  if (c >= 0x1F3FB && c <= 0x1F3FF) return true;                                     // skin tones
  if (c >= 0xE0020 && c <= 0xE007F) return true;                                     // tags
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
  }
}

bool IsLineBreak(char32_t c) { return c == '\r' || c == '\n'; }

// The code point at pos and the position after it; a byte that is not UTF-8 is taken alone.
char32_t DecodeAt(std::string_view text, size_t pos, size_t& after) {
  after = pos;
  const char32_t c = Utf8Decode(text, after);
  if (after <= pos) after = pos + 1;
  return c;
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

// Whether no character starts between the code points before and after a boundary.
bool Joined(char32_t before, char32_t after) {
  if (before == '\r') return after == '\n';
  if (IsLineBreak(before) || IsLineBreak(after)) return false;
  return Extends(after) || before == kZeroWidthJoiner;
}

}  // namespace

size_t NextClusterStart(std::string_view text, size_t index) {
  const size_t n = text.size();
  if (index >= n) return n;
  size_t pos = 0;
  char32_t before = DecodeAt(text, index, pos);
  bool flagOpen = IsRegionalIndicator(before);
  while (pos < n) {
    size_t next = 0;
    const char32_t c = DecodeAt(text, pos, next);
    if (flagOpen && IsRegionalIndicator(c)) {
      flagOpen = false;
    } else if (!Joined(before, c)) {
      break;
    }
    before = c;
    pos = next;
  }
  return pos;
}

size_t ClusterStartAt(std::string_view text, size_t index) {
  if (index == 0 || index >= text.size()) return std::min(index, text.size());
  // Back to a code point a character surely starts at (joined to nothing before it, and not a
  // regional indicator, whose pairs count from their run's start) or the text's start, then forward.
  size_t start = index;
  while (start > 0) {
    const size_t prev = CodePointBefore(text, start);
    if (!IsContinuation(text[start])) {
      size_t after = 0;
      const char32_t c = DecodeAt(text, start, after);
      if (!IsRegionalIndicator(c) && !Joined(DecodeAt(text, prev, after), c)) break;
    }
    start = prev;
  }
  for (size_t next = NextClusterStart(text, start); next <= index; next = NextClusterStart(text, start)) {
    if (next == index) return index;
    start = next;
  }
  return start;
}

size_t PrevClusterStart(std::string_view text, size_t index) {
  if (index == 0) return 0;
  index = std::min(index, text.size());
  return ClusterStartAt(text, CodePointBefore(text, index));
}
