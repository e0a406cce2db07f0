// Where the characters a reader takes for one begin: stepping forward and back meets the same
// starts, and every byte inside a character snaps back to its start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/TextClusters.h"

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

}  // namespace
