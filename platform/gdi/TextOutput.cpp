/*
 * Draws text on a device context by two routes that both end in PaintGlyphRun. TextOut and
 * ExtTextOut place a single line at a reference point, with the caller's spacing or the
 * justification stored in the device context's attributes. DrawText and DrawTextEx have LayOutText
 * break, shorten and align the text in a rectangle, then shape each line again before painting it.
 * The second route may also only calculate the rectangle, or write the shortened text back into
 * the caller's buffer.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "gdi/DcState.h"
#include "gdi/FontObject.h"
#include "gdi/GlyphRun.h"
#include "gdi/Text.h"
#include "gdi/TextShaping.h"

namespace {


// Lets LayOutText measure with a real font without knowing about device contexts. It keeps a
// reference, so the font instance must outlive it.
class FontMeasure : public TextMeasure {
 public:
  explicit FontMeasure(FontInstance& instance) : instance_(instance) {}
  int Advance(char32_t ch) override { return instance_.Advance(ch); }
  std::vector<int> Advances(std::u32string_view chars, bool rightToLeft) override {
    if (!NeedsShaping(chars)) return TextMeasure::Advances(chars, rightToLeft);
    return ShapedLine(instance_, chars, rightToLeft).Advances();
  }
  int LineHeight(bool withExternalLeading) override {
    const FontMetrics& m = instance_.Metrics();
    return m.height + (withExternalLeading ? m.externalLeading : 0);
  }
  int AverageCharWidth() override { return instance_.Metrics().aveCharWidth; }

 private:
  FontInstance& instance_;
};

// The widths TextOut and ExtTextOut give the characters of a text: the bytes' lpDx added up per
// character when given, else the font's advances with the justification's extra pixels after
// the break characters.
class CharAdvances {
 public:
  CharAdvances(std::string_view text, const std::vector<size_t>& offsets, const int* dx, const DcAttributes& attrs)
      : text_(text), offsets_(offsets), dx_(dx), attrs_(attrs) {}
  // Call this once for each character, in text order: breaks_ counts the spaces met so far.
  // natural is the font's or the shaper's advance and is ignored when lpDx is given.
  int operator()(size_t i, char32_t ch, int natural) {
    if (dx_) {
      size_t end = i + 1 < offsets_.size() ? offsets_[i + 1] : text_.size();
      int sum = 0;
      for (size_t b = offsets_[i]; b < end; ++b) sum += dx_[b];
      return sum;
    }
    // Spaces beyond breakCount get nothing extra. The test also keeps a breakCount of 0 from
    // reaching the divisions below.
    if (ch != U' ' || breaks_ >= attrs_.breakCount) return natural;
    // Break k gets its share of the rounded running total, so the pixels spread evenly.
    long long extra = attrs_.breakExtra;
    // With 10 extra pixels over 3 breaks the running totals are 3, 6 and 10, so the shares are 3,
    // 3 and 4 and no pixel is lost to rounding.
    int share = static_cast<int>(extra * (breaks_ + 1) / attrs_.breakCount - extra * breaks_ / attrs_.breakCount);
    ++breaks_;
    return natural + share;
  }

 private:
  std::string_view text_;
  const std::vector<size_t>& offsets_;
  const int* dx_;
  const DcAttributes& attrs_;
  int breaks_ = 0;
};

// The glyphs of a single-line text in visual order at their positions.
std::vector<PlacedChar> PlaceText(FontInstance& instance, std::string_view text, const int* dx,
                                  const DcAttributes& attrs, bool rightToLeft, int& width) {
  std::vector<size_t> offsets;
  std::u32string chars = DecodeUtf8(text, &offsets);
  CharAdvances advanceOf(text, offsets, dx, attrs);
  if (NeedsShaping(chars)) {
    ShapedLine shaped(instance, chars, rightToLeft);
    std::vector<int> advances = shaped.Advances();
    // The advances are adjusted in text order, as CharAdvances requires, before Place puts the
    // glyphs in visual order.
    for (size_t i = 0; i < chars.size(); ++i) advances[i] = advanceOf(i, chars[i], advances[i]);
    return shaped.Place(advances, width);
  }
  std::vector<PlacedChar> placed;
  placed.reserve(chars.size());
  int x = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    placed.push_back({chars[i], x});
    // With lpDx the natural width goes unused, so the font is not asked for it.
    x += advanceOf(i, chars[i], dx ? 0 : instance.Advance(chars[i]));
  }
  width = x;
  return placed;
}

// Shapes a laid-out DrawText line that needs it, run by run between its tabs, keeping its
// alignment in the rectangle and its prefix underline under the same character.
void ShapeLaidLine(FontInstance& instance, LaidLine& line, UINT format) {
  // A line without such characters keeps the positions LayOutText gave it. A DT_PREFIXONLY line
  // has no characters at all, so it also leaves here with its underline untouched.
  if (std::none_of(line.chars.begin(), line.chars.end(), [](const PlacedChar& placed) { return NeedsShaping(placed.ch); }))
    return;
  std::u32string chars;
  chars.reserve(line.chars.size());
  for (const PlacedChar& placed : line.chars) chars.push_back(placed.ch);
  // The laid-out line records only where the underline lies, so the character is found again by
  // its x. Should several share that x, the last one is taken.
  int underlined = -1;
  for (size_t i = 0; i < line.chars.size() && line.underlineRight > line.underlineLeft; ++i) {
    if (line.chars[i].x == line.underlineLeft) underlined = static_cast<int>(i);
  }
  std::vector<PlacedChar> placed;
  int end = 0;
  // A tab at index 2 in a line of 5 characters gives the bounds 0, 2, 5 and so the runs 0 to 2 and
  // 2 to 5. Tabs at the start or side by side give empty runs, which the loop skips.
  std::vector<size_t> starts{0};
  starts.insert(starts.end(), line.tabs.begin(), line.tabs.end());
  starts.push_back(chars.size());
  for (size_t s = 0; s + 1 < starts.size(); ++s) {
    size_t from = starts[s], to = starts[s + 1];
    if (from >= to) continue;
    ShapedLine shaped(instance, std::u32string_view(chars).substr(from, to - from), (format & DT_RTLREADING) != 0);
    // A run starts where the layout put it, unless the runs before it came out wider when shaped;
    // then it follows them, so the two never overlap.
    int left = std::max(end, line.chars[from].x), width = 0;
    for (PlacedChar glyph : shaped.Place(shaped.Advances(), width)) {
      glyph.x += left;
      placed.push_back(glyph);
    }
    if (underlined >= static_cast<int>(from) && underlined < static_cast<int>(to)) {
      std::vector<int> leading, trailing;
      shaped.Edges(shaped.Advances(), leading, trailing);
      size_t k = static_cast<size_t>(underlined) - from;
      // The leading edge of a right-to-left character is its right one, so the smaller edge
      // becomes the underline's left.
      line.underlineLeft = left + std::min(leading[k], trailing[k]);
      line.underlineRight = left + std::max(leading[k], trailing[k]);
    }
    end = left + width;
  }
  // line.left was computed for the old width. If 100 becomes 90, a centered line moves 5 to the
  // right and a right-aligned one 10, which keeps the center or the right edge in place.
  int change = line.width - end;
  if (format & DT_CENTER) line.left += change / 2;
  else if (format & DT_RIGHT) line.left += change;
  line.width = end;
  line.chars = std::move(placed);
}

// Accepts a rectangle whose corners are swapped and puts them in order before the mapping to the
// surface.
RECT OrderedSurfaceRect(const DeviceContext& dc, const RECT& rect) {
  RECT ordered{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
               std::max(rect.Top, rect.Bottom)};
  return dc.ToSurface(ordered);
}

BOOL OutputText(HDC handle, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx) {
  DeviceContext* dc = LookupDc(handle);
  FontObject* font = dc ? SelectedFont(*dc) : nullptr;
  if (!font || (!text && count != 0)) return FALSE;
  RECT clip{};
  bool clipped = rect && (options & ETO_CLIPPED);
  if (rect) clip = OrderedSurfaceRect(*dc, *rect);
  if (rect && (options & ETO_OPAQUE)) FillSurfaceRect(*dc, clip, dc->attrs.bkColor, nullptr);
  // This comes after the fill so that ETO_OPAQUE with no text still paints the rectangle, and it
  // counts as success.
  if (count == 0) return TRUE;

  FontInstance& instance = font->Instance();
  const FontMetrics& metrics = instance.Metrics();
  GlyphRun run;
  run.chars = PlaceText(instance, std::string_view(text, count), dx, dc->attrs, (options & ETO_RTLREADING) != 0,
                        run.width);
  UINT align = dc->attrs.textAlign;
  bool updateCp = (align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the text starts at the current position, and x and y are ignored.
  POINT logical = updateCp ? dc->attrs.currentPosition : POINT{x, y};
  run.reference = dc->ToSurface(logical);
  // TA_CENTER contains the bit of TA_RIGHT, so it doubles as the mask for the horizontal choice;
  // TA_BASELINE does the same below for the vertical one.
  switch (align & TA_CENTER) {
    case TA_RIGHT: run.start = -run.width; break;
    case TA_CENTER: run.start = -run.width / 2; break;
    default: run.start = 0; break;
  }
  // baseline is the distance from the reference point down to the baseline. With an ascent of 12
  // and a descent of 4, top alignment gives 12 and bottom alignment -4.
  switch (align & TA_BASELINE) {
    case TA_BASELINE: run.baseline = 0; break;
    case TA_BOTTOM: run.baseline = -metrics.descent; break;
    default: run.baseline = metrics.ascent; break;
  }
  PaintGlyphRun(*dc, *font, run, clipped ? &clip : nullptr, dc->attrs.bkMode == OPAQUE);

  if (updateCp) {
    // The position moves to the far end of the text: forward when left-aligned, back when
    // right-aligned, and not at all when centered.
    int moved = (align & TA_CENTER) == TA_LEFT ? run.width : (align & TA_CENTER) == TA_RIGHT ? -run.width : 0;
    // lfEscapement is in tenths of a degree, counterclockwise, while y grows downward, hence the
    // subtraction for Y. At 900, a text 50 wide moves the position 50 up.
    double radians = font->LogFont().lfEscapement * std::numbers::pi / 1800.0;
    dc->attrs.currentPosition.X += static_cast<int>(std::lround(moved * std::cos(radians)));
    dc->attrs.currentPosition.Y -= static_cast<int>(std::lround(moved * std::sin(radians)));
  }
  return TRUE;
}

// Room the caller's text leaves for a shortened copy (without the terminator we add when there
// is room): a counted text may sit in a buffer of exactly count bytes.
size_t ShortenedRoom(std::string_view text, int count) { return count < 0 ? text.size() : static_cast<size_t>(count); }

// Returns the height of the text, or 0 on failure and for empty text. params may be null.
int LayOutAndDraw(HDC handle, char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  DeviceContext* dc = LookupDc(handle);
  FontObject* font = dc ? SelectedFont(*dc) : nullptr;
  if (!font || !rect || (!text && count != 0)) return 0;
  std::string_view view = text ? (count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count)))
                               : std::string_view();
  if (params) params->uiLengthDrawn = 0;
  if (view.empty()) return 0;

  TextLayoutOptions options;
  if (format & DT_TABSTOP) {
    // The tab length rides in the format's second byte, in place of the flags it would mean.
    options.tabLength = static_cast<int>((format >> 8) & 0xFF);
    // Left in place, the length would be read as flags: a tab length of 4 is 0x0400, which is
    // DT_CALCRECT, and nothing would be drawn.
    format &= ~0xFF00u;
  }
  // The tab length and margins are read only from a structure of the expected size; a positive tab
  // length there wins over the one in the format.
  if (params && params->cbSize == sizeof(DRAWTEXTPARAMS)) {
    if (params->iTabLength > 0) options.tabLength = params->iTabLength;
    options.leftMargin = params->iLeftMargin;
    options.rightMargin = params->iRightMargin;
  }
  bool modify = (format & DT_MODIFYSTRING) && text;
  // Only a text that is written back is held to the caller's buffer; otherwise the ellipsis may
  // take any number of bytes.
  if (modify) options.maxShortenedBytes = ShortenedRoom(view, count);
  if (options.tabLength <= 0) options.tabLength = 8;

  FontInstance& instance = font->Instance();
  FontMeasure measure(instance);
  TextLayoutResult layout = LayOutText(view, *rect, format, measure, options);
  if (params) params->uiLengthDrawn = static_cast<UINT>(view.size());

  if (modify && layout.shortened) {
    size_t room = options.maxShortenedBytes;
    size_t length = std::min(layout.shortenedText.size(), room);
    // view looks into this same buffer, so it is overwritten only once the layout is done. The
    // laid-out lines hold their own characters and still draw correctly.
    std::memcpy(text, layout.shortenedText.data(), length);
    // The terminator goes only where the caller's bytes were: inside a counted text, or on the
    // original terminator of a zero-ended one.
    if (length < room || count < 0) text[length] = '\0';
  }
  // This follows the write-back, so DT_CALCRECT and DT_MODIFYSTRING work together.
  if (format & DT_CALCRECT) {
    *rect = layout.bounds;
    return layout.height;
  }

  const FontMetrics& metrics = instance.Metrics();
  RECT clip = OrderedSurfaceRect(*dc, *rect);
  bool clipped = !(format & DT_NOCLIP);
  bool opaque = dc->attrs.bkMode == OPAQUE;
  for (LaidLine& line : layout.lines) {
    // Shaping may change the line's left, width and underline, so it must come before they are
    // copied into the run.
    ShapeLaidLine(instance, line, format);
    GlyphRun run;
    run.reference = dc->ToSurface(POINT{line.left, line.top});
    run.baseline = metrics.ascent;
    run.chars = std::move(line.chars);
    run.width = line.width;
    run.underlineLeft = line.underlineLeft;
    run.underlineRight = line.underlineRight;
    PaintGlyphRun(*dc, *font, run, clipped ? &clip : nullptr, opaque);
  }
  return layout.height;
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
  // A negative count would turn into a huge one in the cast to UINT.
  if (count < 0) return FALSE;
  return OutputText(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx) {
  return OutputText(dc, x, y, options, rect, text, count, dx);
}

// The values stay in the device context for later TextOut and ExtTextOut calls, each of which
// counts its spaces from the start. A breakCount of 0 or less turns justification off.
BOOL SetTextJustification(HDC handle, int breakExtra, int breakCount) {
  DeviceContext* dc = LookupDc(handle);
  if (!dc) return FALSE;
  dc->attrs.breakExtra = breakCount > 0 ? breakExtra : 0;
  dc->attrs.breakCount = std::max(breakCount, 0);
  return TRUE;
}

// Despite the const, the text must be writable when DT_MODIFYSTRING is set.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  // DT_MODIFYSTRING writes into the caller's text, as the platform call does with its buffer.
  return LayOutAndDraw(dc, const_cast<char*>(text), count, rect, format, nullptr);
}

int DrawTextEx(HDC dc, char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  return LayOutAndDraw(dc, text, count, rect, format, params);
}
