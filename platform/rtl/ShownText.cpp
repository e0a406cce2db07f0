#include "rtl/ShownText.h"

#include "rtl/UnicodeCase.h"

namespace {

constexpr char kLineBreakMark[] = "\u23ce";
constexpr char kTabMark[] = "\u21e5";
constexpr char kControlMark[] = "\ufffd";

// Code points that change how the text around them is ordered rather than show themselves: the
// embeddings, overrides and isolates, and the direction marks (left-to-right, right-to-left,
// Arabic letter).
bool IsBidiControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

// Unicode's own line and paragraph separators break a line in editors and viewers as '\n' does.
bool IsLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

}  // namespace

String ShownText(const String& text) {
  String shown;
  shown.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t c = Utf8Decode(text, pos);
    const bool notUtf8 = pos == start + 1 && c >= 0x80;
    if (IsLineBreak(c))
      shown += kLineBreakMark;
    else if (c == '\t')
      shown += kTabMark;
    else if (notUtf8 || c < 0x20 || (c >= 0x7F && c < 0xA0) || IsBidiControl(c))
      shown += kControlMark;
    else
      shown.append(text, start, pos - start);
  }
  return shown;
}
