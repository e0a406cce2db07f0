#pragma once
// Direction and shaping of one line of text, as the platform's text output does them: FriBidi
// gives each character its level (the paragraph left to right unless asked otherwise) and the
// runs their visual order; HarfBuzz picks and places each run's glyphs in the face that draws it:
// joined Arabic forms, a vowel sign before its consonant, one picture for an emoji sequence or a
// flag. Text that needs neither keeps the plain path, a glyph per character (NeedsShaping).
// Positions are whole pixels, as every other text position is.

#include <string>
#include <string_view>
#include <vector>

#include "gdi/TextLayout.h"

class FontInstance;

// False when every character draws alone, left to right, as its own glyph: below U+0300 (Latin
// letters come precomposed), and above it Greek and Cyrillic letters, CJK punctuation, kana,
// ideographs, Hangul syllables and single pictographs (DrawsAlone). What goes on the character
// before it (a mark, a joiner, a skin tone: ExtendsCharacter) asks for shaping.
bool DrawsAlone(char32_t ch);
inline bool NeedsShaping(char32_t ch) { return ch >= 0x300 && !DrawsAlone(ch); }
bool NeedsShaping(std::u32string_view chars);

class ShapedLine {
 public:
  // font: the drawing font; rightToLeft: the paragraph's direction (ETO_RTLREADING, DT_RTLREADING).
  ShapedLine(FontInstance& font, std::u32string_view chars, bool rightToLeft);

  // Per logical character, its share of its cluster's width: a cluster of several characters a
  // reader sees (a ligature such as lam-alef) splits its width evenly among them, each share on
  // its first code point; the code points after it in the same character (a consonant's vowel
  // sign, the rest of an emoji sequence, a flag's second half) take none.
  const std::vector<int>& Advances() const { return advances_; }
  // The glyphs in visual order, from x = 0, each cluster as wide as its characters' advances
  // (Advances(), or a caller's lpDx and justification); width is their sum.
  std::vector<PlacedChar> Place(const std::vector<int>& advances, int& width) const;
  // Per logical character, the carets before and after it: the edges of its share of its
  // cluster's cell, the leading one on the left in a left-to-right run, on the right in a
  // right-to-left one (a code point without a share: both where the share before it ends).
  void Edges(const std::vector<int>& advances, std::vector<int>& leading, std::vector<int>& trailing) const;

 private:
  struct Glyph {
    FontInstance* face = nullptr;  // null: drawn as its character, without a face file
    unsigned index = 0;
    size_t cluster = 0;  // the cluster's first logical character
    int advance = 0;
    int xOffset = 0;     // right of the pen
    int yOffset = 0;     // below the baseline
  };
  // Calls visit(glyph, glyphEnd, first, end, left, width) for each cluster in visual order: its
  // glyphs [glyph, glyphEnd), its logical characters [first, end) and its cell.
  template <class Visit>
  void ForEachCluster(const std::vector<int>& advances, Visit&& visit) const;

  std::u32string chars_;
  std::vector<Glyph> glyphs_;          // visual order
  std::vector<size_t> clusterEnd_;     // at a cluster's first character: the end of its characters
  std::vector<unsigned char> levels_;  // per logical character; odd is right to left
  std::vector<int> advances_;
};
