// A name the program did not choose shows every character that would act instead of showing as a
// mark, and keeps every letter.

#include <gtest/gtest.h>

#include "rtl/ShownText.h"

namespace {

// A line break becomes one return mark, CR LF together counting as one, and a tab becomes an
// arrow. Other acting characters and each invalid byte become U+FFFD. Only the acting character is
// replaced: after an escape, "[31m" stays as plain text.
TEST(ShownText, CharactersThatActShowAsMarks) {
  // Some literals are split, as in "\x7f" "b", because a hex escape would otherwise take the
  // following b as another digit.
  const struct {
    const char* what;
    String text, shown;
  } kCases[] = {
      {"letters of every script stay", "Caf\u00e9 \ub3d9\uc601\uc0c1 \u0e17\u0e35\u0e48 \U0001F1EB\U0001F1F7",
       "Caf\u00e9 \ub3d9\uc601\uc0c1 \u0e17\u0e35\u0e48 \U0001F1EB\U0001F1F7"},
      {"line breaks and a tab", "a\nb\r\nc\td", "a\u23ceb\u23ce\u23cec\u21e5d"},
      {"Unicode's line and paragraph separators", "a\u2028b\u2029c", "a\u23ceb\u23cec"},
      {"an escape sequence", "\x1b[31mred", "\ufffd[31mred"},
      {"DEL and C1 controls", "a\x7f" "b\u0085c\u009bd", "a\ufffdb\ufffdc\ufffdd"},
      {"a right-to-left override cannot turn the name around", "\u202e4pm.exe", "\ufffd4pm.exe"},
      {"every embedding, override and isolate", "\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069x",
       "\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffdx"},
      {"the direction marks", "a\u200eb\u200fc\u061cd", "a\ufffdb\ufffdc\ufffdd"},
      {"bytes that are not UTF-8", "a\x9b" "b\xff", "a\ufffdb\ufffd"},
      {"marks of their own stay as they are", "\u23ce\u21e5\ufffd", "\u23ce\u21e5\ufffd"},
  };
  for (const auto& c : kCases) {
    // Names the row in a failure, since the texts themselves can be invisible or hard to tell
    // apart.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
}

}  // namespace
