/*
 * Answers questions about the size of text in the font selected into a device context: the font's
 * metrics, how far each byte of a text reaches, where a caret may stand and how wide single
 * characters are. Each entry point finds the font through the device context and returns FALSE
 * when there is none. The two text functions decode UTF-8 to code points, measure those, shaped
 * where the script needs it, and spread the results back over the bytes, so callers index the
 * answers by byte offset.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "gdi/DcState.h"
#include "gdi/FontObject.h"
#include "gdi/Text.h"
#include "gdi/TextClusters.h"
#include "gdi/TextShaping.h"

namespace {

FontInstance* InstanceOf(HDC dc) {
  DeviceContext* context = LookupDc(dc);
  FontObject* font = context ? SelectedFont(*context) : nullptr;
  return font ? &font->Instance() : nullptr;
}

// A negative count means the text ends at its zero byte. Null gives an empty view, so callers
// reject null with a nonzero count beforehand.
std::string_view TextOf(const char* text, int count) {
  if (!text) return {};
  return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
}

}  // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  DeviceContext* context = LookupDc(dc);
  FontObject* font = context ? SelectedFont(*context) : nullptr;
  if (!font || !metrics) return FALSE;
  // The italic, underline, strikeout and charset answers come from the font as requested, while
  // the sizes and the weight come from the font instance in use.
  const LOGFONT& logFont = font->LogFont();
  const FontMetrics& m = font->Instance().Metrics();
  *metrics = TEXTMETRIC{};
  metrics->tmHeight = m.height;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internalLeading;
  metrics->tmExternalLeading = m.externalLeading;
  metrics->tmAveCharWidth = m.aveCharWidth;
  metrics->tmMaxCharWidth = m.maxCharWidth;
  metrics->tmWeight = m.weight;
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = 0x1E;
  metrics->tmLastChar = 0xFF;
  metrics->tmDefaultChar = 0x1F;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = logFont.lfItalic ? 255 : 0;
  metrics->tmUnderlined = logFont.lfUnderline ? 255 : 0;
  metrics->tmStruckOut = logFont.lfStrikeOut ? 255 : 0;
  // Every face is an outline (TrueType) face; the low bit set means variable pitch.
  metrics->tmPitchAndFamily = static_cast<BYTE>(m.family | TMPF_TRUETYPE | TMPF_VECTOR | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
  metrics->tmCharSet = logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont.lfCharSet;
  return TRUE;
}

// extents needs room for one entry per byte, and fit counts bytes, not characters. With "a" 6 wide
// and a two-byte letter 7 wide, extents becomes 6, 13, 13, and a maxExtent of 12 gives a fit of 1.
BOOL GetTextExtentExPoint(HDC dc, const char* text, int count, int maxExtent, int* fit, int* extents, SIZE* size) {
  FontInstance* instance = InstanceOf(dc);
  if (!instance || (!text && count != 0)) return FALSE;
  std::string_view view = TextOf(text, count);
  std::vector<size_t> offsets;
  std::u32string chars = DecodeUtf8(view, &offsets);
  // Shaped text measures as it is drawn: each character its share of its cluster.
  std::vector<int> shaped;
  if (NeedsShaping(chars)) shaped = ShapedLine(*instance, chars, false).Advances();
  int x = 0;
  int fitting = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    x += shaped.empty() ? instance->Advance(chars[i]) : shaped[i];
    size_t end = i + 1 < chars.size() ? offsets[i + 1] : view.size();
    if (extents) {
      for (size_t b = offsets[i]; b < end; ++b) extents[b] = x;
    }
    // The loop runs on past the limit because extents and size cover the whole text.
    if (fit && x <= maxExtent) fitting = static_cast<int>(end);
  }
  if (fit) *fit = fitting;
  if (size) *size = SIZE{x, instance->Metrics().height};
  return TRUE;
}

// leading and trailing both need one entry per byte of the text.
BOOL GetTextCaretEdges(HDC dc, const char* text, int count, int* leading, int* trailing) {
  FontInstance* instance = InstanceOf(dc);
  if (!instance || (!text && count != 0) || !leading || !trailing) return FALSE;
  std::string_view view = TextOf(text, count);
  std::vector<size_t> offsets;
  std::u32string chars = DecodeUtf8(view, &offsets);
  std::vector<int> before, after;
  if (NeedsShaping(chars)) {
    ShapedLine shaped(*instance, chars, false);
    shaped.Edges(shaped.Advances(), before, after);
  } else {
    int x = 0;
    for (char32_t ch : chars) {
      before.push_back(x);
      x += instance->Advance(ch);
      after.push_back(x);
    }
  }
  for (size_t i = 0; i < chars.size(); ++i) {
    size_t end = i + 1 < chars.size() ? offsets[i + 1] : view.size();
    for (size_t b = offsets[i]; b < end; ++b) {
      leading[b] = before[i];
      trailing[b] = after[i];
    }
  }
  // Each character a reader sees is one cell: every byte of it answers its first code point's
  // leading edge and its last one's trailing edge, so a selection covers a flag or a toned emoji
  // whole and a click past its middle falls after it.
  for (size_t start = 0, end = 0; start < view.size(); start = end) {
    // A flag of two regional indicators, each four bytes and 10 wide, has the edges 0 to 10 and 10
    // to 20; afterwards all eight bytes answer 0 and 20.
    end = NextClusterStart(view, start);
    const int first = leading[start], last = trailing[end - 1];
    std::fill(leading + start, leading + end, first);
    std::fill(trailing + start, trailing + end, last);
  }
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size) {
  if (!size) return FALSE;
  return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

// The range includes last, so widths needs last - first + 1 entries.
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths) {
  FontInstance* instance = InstanceOf(dc);
  if (!instance || !widths || last < first) return FALSE;
  for (UINT ch = first; ch <= last; ++ch) widths[ch - first] = instance->Advance(ch);
  return TRUE;
}

BOOL GetCharABCWidths(HDC dc, UINT first, UINT last, ABC* widths) {
  FontInstance* instance = InstanceOf(dc);
  if (!instance || !widths || last < first) return FALSE;
  for (UINT ch = first; ch <= last; ++ch) {
    int advance = instance->Advance(ch);
    const GlyphImage& glyph = instance->Glyph(ch, 0);
    ABC& abc = widths[ch - first];
    // A glyph without width puts its whole advance in abcB. Otherwise the three parts add up to
    // the advance: left 1, width 5 and advance 8 leave abcC at 2, and a glyph reaching past its
    // advance makes abcC negative.
    if (glyph.width == 0) {
      abc = ABC{0, static_cast<UINT>(advance), 0};
    } else {
      abc.abcA = glyph.left;
      abc.abcB = static_cast<UINT>(glyph.width);
      abc.abcC = advance - glyph.left - glyph.width;
    }
  }
  return TRUE;
}
