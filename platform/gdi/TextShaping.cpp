#include "gdi/TextShaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gdi/FontEngine.h"
#include "gdi/TextClusters.h"

namespace {


// Characters drawn by no glyph of their own (joiners, direction marks, variation selectors, tags):
// they stay in the face of the text before them whether it has them or not.
bool Invisible(char32_t ch, hb_unicode_funcs_t* unicode) {
  return hb_unicode_general_category(unicode, ch) == HB_UNICODE_GENERAL_CATEGORY_FORMAT || (ch >= 0xFE00 && ch <= 0xFE0F) ||
         (ch >= 0xE0100 && ch <= 0xE01EF);
}

// Per character, whether a character a reader sees starts with it (TextClusters).
std::vector<bool> CharacterStarts(std::u32string_view chars) {
  std::vector<bool> starts(chars.size());
  GraphemeBreaker breaker;
  for (size_t i = 0; i < chars.size(); ++i) starts[i] = breaker.StartsAt(chars[i]);
  return starts;
}

bool HasGlyph(FontInstance& face, char32_t ch) {
  hb_font_t* font = face.ShapingFont();
  hb_codepoint_t glyph = 0;
  return font && hb_font_get_nominal_glyph(font, ch, &glyph);
}

struct Run {
  size_t start;
  size_t end;
  unsigned char level;
  FontInstance* face;
  hb_script_t script;
};

// Each character's script, those common to scripts (blanks, digits, punctuation) and marks taking
// the script of the text around them.
std::vector<hb_script_t> Scripts(std::u32string_view chars, hb_unicode_funcs_t* unicode) {
  std::vector<hb_script_t> scripts(chars.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (size_t i = 0; i < chars.size(); ++i) {
    hb_script_t script = hb_unicode_script(unicode, chars[i]);
    bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
    if (!neutral) last = script;
    scripts[i] = neutral ? last : script;
  }
  hb_script_t next = HB_SCRIPT_COMMON;
  for (size_t i = chars.size(); i-- > 0;) {
    if (scripts[i] == HB_SCRIPT_INVALID) scripts[i] = next;
    else next = scripts[i];
  }
  return scripts;
}

// FriBidi's levels for a line, the blanks at its end and before tabs at the paragraph's level.
std::vector<unsigned char> Levels(std::u32string_view chars, bool rightToLeft) {
  auto n = static_cast<FriBidiStrIndex>(chars.size());
  const auto* text = reinterpret_cast<const FriBidiChar*>(chars.data());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size(), rightToLeft ? 1 : 0);
  fribidi_get_bidi_types(text, n, types.data());
  fribidi_get_bracket_types(text, n, types.data(), brackets.data());
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  bool resolved = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) != 0 &&
                  fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, direction, levels.data(), nullptr,
                                       nullptr) != 0;
  if (!resolved) std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);
  return {levels.begin(), levels.end()};
}

// Runs of one level, face and script, in logical order. What goes on a character (a mark, a skin
// tone, a jamo) stays in its face when that has it.
std::vector<Run> Itemize(FontInstance& font, std::u32string_view chars, const std::vector<bool>& starts,
                         const std::vector<unsigned char>& levels) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts = Scripts(chars, unicode);
  std::vector<Run> runs;
  for (size_t i = 0; i < chars.size(); ++i) {
    FontInstance* face = nullptr;
    if (!runs.empty() && (Invisible(chars[i], unicode) || (!starts[i] && HasGlyph(*runs.back().face, chars[i]))))
      face = runs.back().face;
    else
      face = &font.FaceFor(chars[i]);
    if (!runs.empty() && runs.back().level == levels[i] && runs.back().face == face && runs.back().script == scripts[i]) {
      runs.back().end = i + 1;
    } else {
      runs.push_back({i, i + 1, levels[i], face, scripts[i]});
    }
  }
  return runs;
}

// The runs' visual order: each sequence of runs at a level or above reversed, from the highest
// level down to the lowest odd one.
std::vector<size_t> VisualOrder(const std::vector<Run>& runs) {
  std::vector<size_t> order(runs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  unsigned char highest = 0, lowestOdd = 255;
  for (const Run& run : runs) {
    highest = std::max(highest, run.level);
    if (run.level & 1) lowestOdd = std::min(lowestOdd, run.level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < order.size();) {
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && runs[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

hb_buffer_t* SharedBuffer() {
  static hb_buffer_t* buffer = hb_buffer_create();
  return buffer;
}

}  // namespace

bool DrawsAlone(char32_t ch) {
  // Greek and Cyrillic (their combining marks aside), CJK punctuation, kana, ideographs, Hangul
  // syllables and pictographs, less what goes on the character before (marks, skin tones).
  const bool simple = (ch >= 0x370 && ch <= 0x52F) || (ch >= 0x1F00 && ch <= 0x1FFF) || (ch >= 0x3000 && ch <= 0x30FF) ||
                      (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0x1F300 && ch <= 0x1FAFF);
  return simple && !ExtendsCharacter(ch);
}

bool NeedsShaping(std::u32string_view chars) {
  return std::any_of(chars.begin(), chars.end(), [](char32_t ch) { return NeedsShaping(ch); });
}

ShapedLine::ShapedLine(FontInstance& font, std::u32string_view chars, bool rightToLeft)
    : chars_(chars), clusterEnd_(chars.size()), levels_(Levels(chars, rightToLeft)), advances_(chars.size()) {
  const std::vector<bool> characterStarts = CharacterStarts(chars);
  std::vector<Run> runs = Itemize(font, chars, characterStarts, levels_);
  std::vector<std::vector<Glyph>> shaped(runs.size());
  std::vector<size_t> clusterOf(chars.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    hb_font_t* hb = run.face->ShapingFont();
    std::vector<size_t> starts;  // the run's clusters' first characters, ascending
    if (!hb) {
      for (size_t i = run.start; i < run.end; ++i) {
        shaped[r].push_back({nullptr, 0, i, font.Advance(chars[i]), 0, 0});
        starts.push_back(i);
      }
    } else {
      hb_buffer_t* buffer = SharedBuffer();
      hb_buffer_clear_contents(buffer);
      hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(chars.data()),
                               static_cast<int>(chars.size()), static_cast<unsigned>(run.start),
                               static_cast<int>(run.end - run.start));
      hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer, run.script);
      hb_buffer_set_language(buffer, hb_language_get_default());
      // The platform places glyphs on their own advances without kerning, and joins letters only
      // where a script requires it: Latin text measures the same shaped or not.
      bool alphabet = run.script == HB_SCRIPT_LATIN || run.script == HB_SCRIPT_GREEK ||
                      run.script == HB_SCRIPT_CYRILLIC || run.script == HB_SCRIPT_COMMON;
      hb_feature_t features[] = {{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
                                 {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
                                 {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};
      hb_shape(hb, buffer, features, alphabet ? 3 : 1);
      unsigned count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
      double scale = run.face->UnitsToPixels();
      for (unsigned g = 0; g < count; ++g) {
        const hb_glyph_position_t& pos = positions[g];
        int advance = 0;
        if (pos.x_advance == hb_font_get_glyph_h_advance(hb, infos[g].codepoint)) {
          // The glyph's own advance, hinted as the plain path measures it.
          advance = font.GlyphAdvance(*run.face, infos[g].codepoint);
        } else if (pos.x_advance != 0) {
          advance = static_cast<int>(std::lround(pos.x_advance * scale));
        }
        shaped[r].push_back({run.face, infos[g].codepoint, infos[g].cluster, advance,
                             static_cast<int>(std::lround(pos.x_offset * scale)),
                             -static_cast<int>(std::lround(pos.y_offset * scale))});
        starts.push_back(infos[g].cluster);
      }
      std::sort(starts.begin(), starts.end());
      starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    }
    // A character belongs to the cluster starting at or before it (the run's first when none does).
    for (size_t i = run.start; i < run.end; ++i) {
      auto it = std::upper_bound(starts.begin(), starts.end(), i);
      clusterOf[i] = it == starts.begin() ? (starts.empty() ? i : starts.front()) : *(it - 1);
    }
  }
  for (size_t i = 0; i < chars.size(); ++i) clusterEnd_[clusterOf[i]] = i + 1;
  for (size_t r : VisualOrder(runs)) {
    for (Glyph& glyph : shaped[r]) glyph.cluster = clusterOf[glyph.cluster];
    glyphs_.insert(glyphs_.end(), shaped[r].begin(), shaped[r].end());
  }
  // Each cluster's width, shared evenly among the characters a reader sees in it: each one's share
  // is its first code point's advance, the code points after it none.
  std::vector<size_t> heads;
  for (size_t g = 0; g < glyphs_.size();) {
    size_t first = glyphs_[g].cluster;
    int width = 0;
    for (; g < glyphs_.size() && glyphs_[g].cluster == first; ++g) width += glyphs_[g].advance;
    heads.clear();
    for (size_t i = first; i < clusterEnd_[first]; ++i) {
      if (i == first || characterStarts[i]) heads.push_back(i);
    }
    const auto count = static_cast<long long>(heads.size());
    for (long long k = 0; k < count; ++k) {
      advances_[heads[static_cast<size_t>(k)]] = static_cast<int>(width * (k + 1) / count - width * k / count);
    }
  }
}

template <class Visit>
void ShapedLine::ForEachCluster(const std::vector<int>& advances, Visit&& visit) const {
  int x = 0;
  for (size_t g = 0; g < glyphs_.size();) {
    size_t first = glyphs_[g].cluster, end = clusterEnd_[first];
    int width = 0;
    for (size_t i = first; i < end; ++i) width += advances[i];
    size_t next = g;
    while (next < glyphs_.size() && glyphs_[next].cluster == first) ++next;
    visit(g, next, first, end, x, width);
    x += width;
    g = next;
  }
}

std::vector<PlacedChar> ShapedLine::Place(const std::vector<int>& advances, int& width) const {
  std::vector<PlacedChar> placed;
  placed.reserve(glyphs_.size());
  width = 0;
  ForEachCluster(advances, [&](size_t g, size_t next, size_t first, size_t, int left, int cell) {
    int pen = left;
    for (; g < next; ++g) {
      const Glyph& glyph = glyphs_[g];
      placed.push_back({chars_[first], pen + glyph.xOffset, glyph.face, glyph.index, glyph.yOffset});
      pen += glyph.advance;
    }
    width = left + cell;
  });
  return placed;
}

void ShapedLine::Edges(const std::vector<int>& advances, std::vector<int>& leading, std::vector<int>& trailing) const {
  size_t n = chars_.size();
  leading.assign(n, -1);
  trailing.assign(n, -1);
  ForEachCluster(advances, [&](size_t, size_t, size_t first, size_t end, int left, int cell) {
    int before = 0;
    for (size_t i = first; i < end; ++i) {
      int share = advances[i];
      int from = left + before, to = left + before + share;
      if (levels_[i] & 1) {
        leading[i] = left + cell - before;
        trailing[i] = left + cell - before - share;
      } else {
        leading[i] = from;
        trailing[i] = to;
      }
      before += share;
    }
  });
  // A character no glyph stands for (none is expected) sits where the one before it ends.
  for (size_t i = 0; i < n; ++i) {
    if (leading[i] >= 0) continue;
    leading[i] = trailing[i] = i > 0 ? trailing[i - 1] : 0;
  }
}
