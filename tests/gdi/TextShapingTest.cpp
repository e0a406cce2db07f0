// Right-to-left and joined scripts drawn as the platform's text output draws them, against a
// reference the test makes itself: FriBidi's visual order and HarfBuzz's glyphs, each rendered
// with FreeType from the face's file.

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TextCanvas.h"
#include "gdi/Text.h"
#include "gdi/TextClusters.h"
#include "gdi/TextLayout.h"
#include "gdi/TextShaping.h"
#include "tests/gdi/InstalledFaces.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 60;
constexpr int kPixels = 24;  // the em of the fonts drawn with

// Where ink is, cropped to its bounding box: what two drawings of one text must share.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<bool> on;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[y * width + x]; }
};

Ink Crop(const std::vector<uint8_t>& coverage, int width, int height) {
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (coverage[y * width + x] < 128) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  Ink ink;
  if (left >= right) return ink;
  ink.width = right - left;
  ink.height = bottom - top;
  ink.on.resize(static_cast<size_t>(ink.width) * ink.height);
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) ink.on[y * ink.width + x] = coverage[(y + top) * width + x + left] >= 128;
  }
  return ink;
}

// Shared ink over all ink of either: 1 for the same drawing.
double Overlap(const Ink& a, const Ink& b) {
  int both = 0, either = 0;
  for (int y = 0; y < std::max(a.height, b.height); ++y) {
    for (int x = 0; x < std::max(a.width, b.width); ++x) {
      both += a.At(x, y) && b.At(x, y);
      either += a.At(x, y) || b.At(x, y);
    }
  }
  return either ? static_cast<double>(both) / either : 0;
}

std::u32string Utf32(const std::string& text) { return DecodeUtf8(text); }

// The face file fontconfig matches for a sans face with ch: the face our fonts fall back to.
std::string FaceFileWith(char32_t ch) {
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* set = FcCharSetCreate();
  FcCharSetAddChar(set, ch);
  FcPatternAddCharSet(pattern, FC_CHARSET, set);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  FcCharSet* has = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, ch))
    path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcCharSetDestroy(set);
  FcPatternDestroy(pattern);
  return path;
}

// The text as FriBidi orders it and HarfBuzz shapes it in one face, its glyphs rendered by
// FreeType on their hinted advances.
Ink Reference(const std::string& fontFile, const std::u32string& text, bool rightToLeft) {
  FT_Library library;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  EXPECT_EQ(FT_New_Face(library, fontFile.c_str(), 0, &face), 0);
  FT_Set_Char_Size(face, kPixels * 64, kPixels * 64, 72, 72);
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(font, FT_LOAD_DEFAULT);

  auto n = static_cast<FriBidiStrIndex>(text.size());
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  std::vector<FriBidiStrIndex> visualToLogical(text.size());
  for (FriBidiStrIndex i = 0; i < n; ++i) visualToLogical[i] = i;
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  EXPECT_NE(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()), 0);
  EXPECT_NE(fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, direction, levels.data(), nullptr,
                                 visualToLogical.data()),
            0);

  std::vector<uint8_t> coverage(kWidth * kHeight, 0);
  int pen = 10;
  int baseline = kHeight * 2 / 3;
  // Runs of one level, in visual order: consecutive logical characters, shaped in logical order.
  for (size_t v = 0; v < text.size();) {
    size_t w = v + 1;
    int step = (levels[visualToLogical[v]] & 1) ? -1 : 1;
    while (w < text.size() && levels[visualToLogical[w]] == levels[visualToLogical[v]] &&
           visualToLogical[w] == visualToLogical[w - 1] + step)
      ++w;
    size_t first = std::min(visualToLogical[v], visualToLogical[w - 1]);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(first), static_cast<int>(w - v));
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, step < 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, &noKerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned g = 0; g < count; ++g) {
      if (FT_Load_Glyph(face, infos[g].codepoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0 &&
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int left = pen + (positions[g].x_offset + 32) / 64 + face->glyph->bitmap_left;
        int top = baseline - (positions[g].y_offset + 32) / 64 - face->glyph->bitmap_top;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
          for (unsigned x = 0; x < bitmap.width; ++x) {
            int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            uint8_t& out = coverage[py * kWidth + px];
            out = std::max(out, bitmap.buffer[y * bitmap.pitch + x]);
          }
        }
      }
      pen += (positions[g].x_advance + 32) / 64;
    }
    hb_buffer_destroy(buffer);
    v = w;
  }
  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return Crop(coverage, kWidth, kHeight);
}

// What our text output draws, black on white.
Ink Drawn(TextCanvas& canvas) {
  std::vector<uint8_t> coverage(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) coverage[y * kWidth + x] = static_cast<uint8_t>(255 - (canvas.Pixel(x, y) & 0xFF));
  }
  return Crop(coverage, kWidth, kHeight);
}

struct ScriptCase {
  const char* what;
  const char* face;      // asked for; the script's characters may come from a fallback face
  char32_t sample;       // a character of the script, to find the reference's face file
  const char* text;
  bool rightToLeft;      // the paragraph's direction
};

// Arabic joined and right to left, Hebrew right to left, a Devanagari vowel sign before its
// consonant, and a Latin name with a Hebrew word in it, through TextOut, ExtTextOut and DrawText.
TEST(TextShaping, ScriptsDrawInVisualOrderWithTheirJoinedForms) {
  const ScriptCase kCases[] = {
      {"Arabic name", "Tahoma", U'\u0628', "\u0645\u062D\u0645\u062F", false},
      {"Arabic words, right-to-left reading", "Verdana", U'\u0628',
       "\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645", true},
      {"Hebrew name", "Tahoma", U'\u05D0', "\u05E9\u05DC\u05D5\u05DD", false},
      {"Devanagari vowel signs", "Tahoma", U'\u0915', "\u0915\u093F\u0924\u093E\u092C", false},
      {"Latin with Hebrew and digits", "Verdana", U'\u05D0', "clip \u05E9\u05DC\u05D5\u05DD 2024.mp4", false},
  };
  FcInit();
  for (const ScriptCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string file = FaceFileWith(c.sample);
    // A machine without a face for the script draws it as boxes: nothing to compare.
    if (file.empty()) continue;
    Ink reference = Reference(file, Utf32(c.text), c.rightToLeft);
    TextCanvas canvas(kWidth, kHeight);
    canvas.UseFont(c.face, -kPixels);
    SetBkMode(canvas.dc(), TRANSPARENT);
    int length = static_cast<int>(std::string(c.text).size());

    ExtTextOut(canvas.dc(), 10, 10, c.rightToLeft ? ETO_RTLREADING : 0, nullptr, c.text, length, nullptr);
    Ink drawn = Drawn(canvas);
    EXPECT_GT(Overlap(drawn, reference), 0.9);
    EXPECT_NEAR(drawn.width, reference.width, 1);

    canvas.Clear();
    RECT rect{10, 10, kWidth, kHeight};
    // Unclipped: a fallback face's tall signs may stand above the line's cell.
    DrawText(canvas.dc(), c.text, length, &rect,
             DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | (c.rightToLeft ? DT_RTLREADING : 0));
    EXPECT_GT(Overlap(Drawn(canvas), reference), 0.9);

    // Measured as drawn: the extent is the drawn advances' sum.
    SIZE extent{};
    GetTextExtentPoint32(canvas.dc(), c.text, length, &extent);
    EXPECT_NEAR(extent.cx, drawn.width, 4);
  }
}

// An emoji sequence joined by zero-width joiners is one picture, and so are a flag and an emoji
// with its skin tone: as wide as one emoji, where the characters one by one are four people, two
// letters, a hand and a colour swatch.
TEST(TextShaping, EmojiSequencesAndFlagsAreOnePicture) {
  if (InstalledFaceWith(U'\U0001F468', true).empty() || InstalledFaceWith(U'\U0001F1EB', true).empty())
    GTEST_SKIP() << "no installed colour emoji face (scripts/install-deps installs fonts-noto-color-emoji)";
  TextCanvas canvas(kWidth, kHeight);
  canvas.UseFont("Tahoma", -kPixels);
  SIZE single{};
  ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), "\U0001F468", -1, &single));
  ASSERT_GT(single.cx, 0);
  const char* kSequences[] = {
      "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",  // family
      "\U0001F1EB\U0001F1F7",                                          // a flag
      "\U0001F44D\U0001F3FD",                                          // a skin tone
  };
  for (const char* sequence : kSequences) {
    SCOPED_TRACE(sequence);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), sequence, -1, &extent));
    EXPECT_NEAR(extent.cx, single.cx, single.cx / 4);
    canvas.Clear();
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOut(canvas.dc(), 10, 10, sequence, static_cast<int>(std::string(sequence).size()));
    RECT ink = canvas.Ink();
    EXPECT_LE(ink.Right - ink.Left, single.cx + 2);
    EXPECT_GT(ink.Right - ink.Left, single.cx / 2);

    // DrawText measures as it draws: its rectangle is the picture's width, and the sequence is
    // not cut short where that width fits.
    RECT calc{0, 0, kWidth, kHeight};
    DrawText(canvas.dc(), sequence, -1, &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(calc.Right - calc.Left, extent.cx);
    char buffer[64] = {};
    std::strcpy(buffer, sequence);
    RECT fits{0, 0, extent.cx + 1, kHeight};
    DrawText(canvas.dc(), buffer, -1, &fits, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ(buffer, sequence) << "cut short where it fits";
  }
}

// Carets in logical order over right-to-left text: the caret before the first Hebrew letter is
// at its right edge, and each next one further left; the extents stay logical sums.
TEST(TextShaping, CaretEdgesFollowTheVisualOrder) {
  TextCanvas canvas(kWidth, kHeight);
  canvas.UseFont("Tahoma", -kPixels);
  const std::string text = "ab \u05E9\u05DC\u05D5\u05DD cd";  // ab, a blank, four Hebrew letters, a blank, cd
  int n = static_cast<int>(text.size());
  std::vector<int> leading(n), trailing(n), extents(n);
  ASSERT_TRUE(GetTextCaretEdges(canvas.dc(), text.c_str(), n, leading.data(), trailing.data()));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPoint(canvas.dc(), text.c_str(), n, 0, nullptr, extents.data(), &size));
  std::vector<size_t> offsets;
  std::u32string chars = DecodeUtf8(text, &offsets);
  ASSERT_EQ(chars.size(), 10u);
  // Latin: left to right, edges on the extents.
  for (size_t i : {0u, 1u, 2u, 8u, 9u}) {
    EXPECT_LT(leading[offsets[i]], trailing[offsets[i]]) << i;
    EXPECT_EQ(trailing[offsets[i]], extents[offsets[i]]) << i;
  }
  // Hebrew: right to left, together filling the room between the blanks.
  int hebrewLeft = trailing[offsets[2]], hebrewRight = leading[offsets[7]];
  EXPECT_EQ(leading[offsets[3]], hebrewRight);
  for (size_t i = 3; i < 7; ++i) {
    EXPECT_GT(leading[offsets[i]], trailing[offsets[i]]) << i;
    if (i > 3) {
      EXPECT_EQ(leading[offsets[i]], trailing[offsets[i - 1]]) << i;
    }
    // Every byte of the character answers for it.
    EXPECT_EQ(leading[offsets[i] + 1], leading[offsets[i]]) << i;
  }
  EXPECT_EQ(trailing[offsets[6]], hebrewLeft);
  EXPECT_EQ(extents[n - 1], size.cx);
}

// A character a reader sees is one cell however many code points make it: every byte of a flag, a
// toned thumb, a family, a decomposed accent or a Korean syllable in jamo answers the same two
// edges, its whole width, and no part of it fits where the whole does not. A ligature of two
// characters (lam-alef) keeps a caret between them.
TEST(TextShaping, EveryByteOfACharacterAnswersItsWholeCell) {
  TextCanvas canvas(kWidth, kHeight);
  canvas.UseFont("Tahoma", -kPixels);
  const char* kCharacters[] = {
      "\U0001F1EB\U0001F1F7",                                          // a flag
      "\U0001F44D\U0001F3FD",                                          // a thumb with a skin tone
      "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",  // a family
      "e\u0301",                                                       // e and a combining acute
      "\u1112\u1161\u11AB",                                            // han as three jamo
  };
  for (const char* character : kCharacters) {
    SCOPED_TRACE(character);
    const std::string text = std::string("a") + character + "b";
    const int n = static_cast<int>(text.size()), last = n - 1;
    std::vector<int> leading(n), trailing(n), extents(n);
    ASSERT_TRUE(GetTextCaretEdges(canvas.dc(), text.c_str(), n, leading.data(), trailing.data()));
    ASSERT_TRUE(GetTextExtentExPoint(canvas.dc(), text.c_str(), n, 0, nullptr, extents.data(), nullptr));
    EXPECT_EQ(leading[1], trailing[0]);
    EXPECT_EQ(trailing[1], leading[last]);
    for (int b = 1; b < last; ++b) {
      EXPECT_EQ(leading[b], leading[1]) << "byte " << b;
      EXPECT_EQ(trailing[b], trailing[1]) << "byte " << b;
    }
    // Fitting: a pixel short of the character's end takes none of it.
    int fit = -1;
    ASSERT_TRUE(GetTextExtentExPoint(canvas.dc(), text.c_str(), n, trailing[1] - 1, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 1);
  }
  const std::string lamAlef = "\u0644\u0627";
  std::vector<int> leading(4), trailing(4);
  ASSERT_TRUE(GetTextCaretEdges(canvas.dc(), lamAlef.c_str(), 4, leading.data(), trailing.data()));
  EXPECT_EQ(trailing[0], leading[2]);
  EXPECT_GT(leading[0], trailing[0]);
  EXPECT_GT(leading[2], trailing[2]);
}

// An end ellipsis keeps whole characters even where the caller's buffer, not the width, decides
// the cut: two flags and a W shortened in their own 17 bytes keep the first flag, not a flag and a
// half ("..." takes three bytes where the W took one).
TEST(TextShaping, AnEllipsisNeverCutsAFlag) {
  if (InstalledFaceWith(U'\U0001F1EB', true).empty())
    GTEST_SKIP() << "no installed colour emoji face (scripts/install-deps installs fonts-noto-color-emoji)";
  TextCanvas canvas(kWidth, kHeight);
  canvas.UseFont("Tahoma", -kPixels);
  const std::string flags = "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", text = flags + "W";
  SIZE twoFlags{}, dots{}, w{};
  ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), flags.c_str(), -1, &twoFlags));
  ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), "...", -1, &dots));
  ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), "W", -1, &w));
  ASSERT_GT(w.cx, dots.cx);
  std::string buffer = text;
  RECT rect{0, 0, twoFlags.cx + dots.cx, kHeight};
  DrawText(canvas.dc(), buffer.data(), static_cast<int>(text.size()), &rect,
           DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_EQ(std::string(buffer.c_str()), "\U0001F1EB\U0001F1F7...");
}

// A name cut short with an end ellipsis is measured as it will be drawn: an Arabic letter that
// ends the kept part takes its final form, wider than the joined one the whole name had, and the
// dots must still fit; a Devanagari conjunct is never cut after its virama; a Korean syllable
// written as three jamo is never cut inside, and fits by all three as the face draws them. At
// every width, the shortened text drawn alone fits, and the cut falls between characters.
TEST(TextShaping, AnEllipsisCutsAsTheTextIsDrawn) {
  TextCanvas canvas(kWidth, kHeight);
  const struct {
    const char* what;
    const char* face;
    std::string name;
    size_t unit;  // bytes of each character the name repeats (a cut falls after whole ones)
  } kCases[] = {
      {"Arabic", "Tahoma", "\u0641\u064A\u062F\u064A\u0648 \u0633\u0639\u064A\u062F \u0641\u064A\u062F\u064A\u0648 \u062C\u062F\u064A\u062F", 0},
      {"Devanagari conjuncts", "Tahoma", "\u0939\u093F\u0928\u094D\u0926\u0940\u0915\u094D\u0937\u093E\u0938\u094D\u0924", 0},
      {"jamo", "Droid Sans Fallback", "\u1100\u116E\u11A8\u1100\u116E\u11A8\u1100\u116E\u11A8\u1100\u116E\u11A8\u1100\u116E\u11A8", 9},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    canvas.UseFont(c.face, -kPixels);
    SIZE whole{};
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), c.name.c_str(), static_cast<int>(c.name.size()), &whole));
    for (int width = 1; width < whole.cx; ++width) {
      std::string buffer = c.name;
      RECT rect{0, 0, width, kHeight};
      DrawText(canvas.dc(), buffer.data(), -1, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING);
      const std::string shortened = buffer.c_str();
      const size_t dots = shortened.find("...");
      ASSERT_NE(dots, std::string::npos) << "at " << width << " px: " << shortened;
      const std::string head = shortened.substr(0, dots);
      SIZE drawn{};
      GetTextExtentPoint32(canvas.dc(), shortened.c_str(), static_cast<int>(shortened.size()), &drawn);
      if (!head.empty()) {
        EXPECT_LE(drawn.cx, width) << "at " << width << " px: " << shortened;
      }
      EXPECT_EQ(c.name.compare(0, head.size(), head), 0);
      EXPECT_EQ(ClusterStartAt(c.name, head.size()), head.size()) << "cut inside a character at " << width << " px";
      EXPECT_FALSE(head.size() >= 3 && head.compare(head.size() - 3, 3, "\u094D") == 0)
          << "cut after a virama at " << width << " px: " << shortened;
      if (c.unit) {
        EXPECT_EQ(head.size() % c.unit, 0u) << "at " << width << " px: " << shortened;
      }
    }
  }
}

// Greek and Cyrillic letters come precomposed and take the plain path, as Latin does; a combining
// mark among them, or a script that joins or runs right to left, asks for shaping.
TEST(TextShaping, OnlyTextThatNeedsItIsShaped) {
  const struct {
    std::u32string text;
    bool shaped;
  } kCases[] = {
      {U"Convert 12.mp4", false},
      {U"\u041F\u0440\u0438\u0432\u0435\u0442", false},  // Privet
      {U"\u0393\u03B5\u03B9\u03AC \u1F00", false},        // Geia, and a letter of Greek Extended
      {U"\u6771\u4EAC\u3067\uD55C", false},                // kanji, kana, a Hangul syllable
      {U"\U0001F389", false},
      {U"\u0435\u0301", true},                              // Cyrillic e with a combining acute
      {U"\u0439\u0483", true},                              // a Cyrillic combining titlo
      {U"\U0001F44D\U0001F3FD", true},
      {U"\u30AB\u3099", true},                              // ka with a combining voicing mark
      {U"\u05E9\u05DC\u05D5\u05DD", true},
      {U"\u0645\u062D\u0645\u062F", true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(NeedsShaping(c.text), c.shaped) << "first code point U+" << std::hex << static_cast<unsigned>(c.text[0]);
  }
}

}  // namespace
