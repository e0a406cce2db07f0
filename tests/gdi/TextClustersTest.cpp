// Where the characters a reader takes for one begin: stepping forward and back meets the same
// starts, and every byte inside a character snaps back to its start.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gdi/TextClusters.h"
#include "rtl/UnicodeCase.h"

namespace {

struct ClusterCase {
  const char* what;
  std::string text;
  std::vector<size_t> starts;  // every character's start, the text's end last
};

TEST(TextClusters, CharactersAReaderSeesAreSteppedWhole) {
  const ClusterCase kCases[] = {
      {"plain and two-byte letters", "a\xC3\xA9" "b", {0, 1, 3, 4}},
      {"a letter and its accent", "e\xCC\x81x", {0, 3, 4}},
      {"CR LF, a lone LF", "a\r\n\nb", {0, 1, 3, 4, 5}},
      {"an emoji and its skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDz", {0, 8, 9}},
      {"a family joined by zero-width joiners",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!", {0, 18, 19}},
      {"three regional indicators: a flag and one alone",
       "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9", {0, 8, 12}},
      {"a heart with its emoji selector", "\xE2\x9D\xA4\xEF\xB8\x8F" "a", {0, 6, 7}},
      {"bytes that are not UTF-8 stand alone", "a\xFF\x80" "b", {0, 1, 2, 3, 4}},
      {"a mark at the start", "\xCC\x81" "a", {0, 2, 3}},
      {"Devanagari conjuncts kept whole after their virama", "\u0939\u093F\u0928\u094D\u0926\u0940 \u0915\u094D\u200D\u0937",
       {0, 6, 18, 19, 31}},
      {"a virama with no consonant before it links nothing", "\u094D\u0915", {0, 3, 6}},
      {"a prepended sign joins the flag after it", "\u0600\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA",
       {0, 10, 18}},
      {"four flags and a letter of one more",
       "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE\U0001F1F9\U0001F1EA\U0001F1F8\U0001F1EB",
       {0, 8, 16, 24, 32, 36}},
  };
  for (const ClusterCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<size_t> forward{0};
    for (size_t at = 0; at < c.text.size();) forward.push_back(at = NextClusterStart(c.text, at));
    EXPECT_EQ(forward, c.starts);
    std::vector<size_t> back{c.text.size()};
    for (size_t at = c.text.size(); at > 0;) back.insert(back.begin(), at = PrevClusterStart(c.text, at));
    EXPECT_EQ(back, c.starts);
    for (size_t at = 0; at <= c.text.size(); ++at) {
      size_t start = 0;
      for (size_t s : c.starts)
        if (s <= at) start = s;
      EXPECT_EQ(ClusterStartAt(c.text, at), start) << "at byte " << at;
    }
  }
}

// Backspace takes the last code point where a script's signs are typed one by one, and the whole
// character after a Latin, Greek or Cyrillic letter with its marks, an emoji or a flag.
TEST(TextClusters, BackspaceFollowsEachScriptsHabit) {
  struct Case {
    const char* what;
    std::string text, left;
  };
  const Case kCases[] = {
      {"Thai: the tone mark", "\u0E17\u0E35\u0E48", "\u0E17\u0E35"},
      {"Devanagari: the vowel sign", "\u0915\u093F", "\u0915"},
      {"Devanagari: the conjunct's last consonant", "\u0915\u094D\u0937", "\u0915\u094D"},
      {"Korean jamo: the final consonant", "\u1100\u116E\u11A8", "\u1100\u116E"},
      {"Arabic: the vowel mark", "\u0628\u064E", "\u0628"},
      {"Latin letter and accent", "ae\u0301", "a"},
      {"Greek letter and accent", "\u03B1\u0301", ""},
      {"Cyrillic letter and breve", "\u0438\u0306", ""},
      {"a Hangul syllable and a jamo after it", "\uAD6D\u11A8", ""},
      {"a flag", "a\U0001F1EB\U0001F1F7", "a"},
      {"an emoji and its skin tone", "\U0001F44D\U0001F3FD", ""},
      {"a family", "\U0001F468\u200D\U0001F469\u200D\U0001F467", ""},
      {"CR LF", "a\r\n", "a"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.text.substr(0, BackspaceStart(c.text, c.text.size())), c.left);
  }
}

}  // namespace

// Unicode's own cases (GraphemeBreakTest.txt of Debian's unicode-data): each line is code points
// with "÷" where a character starts and "×" where it goes on. Every line is taken whole, as code
// points and as UTF-8, stepped forward and back and snapped at every byte. A surrogate, which
// UTF-8 cannot hold, is written as its three bytes: each stands alone, as a control does.
TEST(TextClusters, UnicodeGraphemeBreakTestPassesWhole) {
  const char* path = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";
  std::ifstream file(path);
  ASSERT_TRUE(file) << path << " is missing: scripts/install-deps installs unicode-data";
  int cases = 0;
  for (std::string line; std::getline(file, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<char32_t> points;
    std::vector<bool> startsBefore;  // per code point, and once more for the end
    std::string utf8;
    std::vector<size_t> starts;  // byte offsets where a character starts, the end last
    for (std::string field; fields >> field;) {
      if (field == "\xC3\xB7" || field == "\xC3\x97") {
        startsBefore.push_back(field == "\xC3\xB7");
        if (field == "\xC3\xB7" && !points.empty()) starts.push_back(utf8.size());
        continue;
      }
      const auto c = static_cast<char32_t>(std::stoul(field, nullptr, 16));
      points.push_back(c);
      if (c >= 0xD800 && c <= 0xDFFF) {
        for (int k = 0; k < 3; ++k) {
          if (k > 0) starts.push_back(utf8.size());
          utf8 += static_cast<char>(k == 0 ? 0xE0 | (c >> 12) : k == 1 ? 0x80 | ((c >> 6) & 0x3F) : 0x80 | (c & 0x3F));
        }
      } else {
        utf8 += Utf8Encode(c);
      }
    }
    if (points.empty()) continue;
    ++cases;
    SCOPED_TRACE(line);
    GraphemeBreaker breaker;
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(breaker.StartsAt(points[i]), startsBefore[i]) << "code point " << i;
    starts.insert(starts.begin(), 0);
    std::vector<size_t> forward{0};
    for (size_t at = 0; at < utf8.size();) forward.push_back(at = NextClusterStart(utf8, at));
    EXPECT_EQ(forward, starts);
    std::vector<size_t> back{utf8.size()};
    for (size_t at = utf8.size(); at > 0;) back.insert(back.begin(), at = PrevClusterStart(utf8, at));
    EXPECT_EQ(back, starts);
    for (size_t at = 0; at <= utf8.size(); ++at) {
      const size_t start = *(std::upper_bound(starts.begin(), starts.end(), at) - 1);
      EXPECT_EQ(ClusterStartAt(utf8, at), start) << "at byte " << at;
    }
  }
  EXPECT_GT(cases, 600);
}
