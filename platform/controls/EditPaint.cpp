// Painting the edit: the background and colours the parent answers to WM_CTLCOLOREDIT (or
// WM_CTLCOLORSTATIC when read-only or disabled), the visible lines clipped to the formatting
// rectangle, and the selection in the highlight colours while focused or with ES_NOHIDESEL.

#include <algorithm>

#include "controls/EditControl.h"
#include "gdi/Gdi.h"
#include "rtl/ShownText.h"
#include "user/User.h"

namespace {

// Draws the edit from the lines and measures that the layout has made. Paint asks the parent for
// colours, fills the background and calls DrawLine for the lines in view; DrawLine fills the
// selection bands and draws the text over them. The layout uses MarkAt, RunEnd and PasswordGlyph
// too, so that what is measured is what is drawn, and a change to them changes both. The
// characters in FText stay as they are: password glyphs and marks only stand in for them on the
// screen.
String Utf8Of(uint32_t c) {
  String out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

// Without a password character, or in a multi-line edit, ES_PASSWORD has no effect and the text
// itself is shown.
bool EditControl::ShowsPassword() const { return FPasswordChar && (Style() & ES_PASSWORD) && !Multi(); }

String EditControl::PasswordGlyph() const { return Utf8Of(FPasswordChar); }

String EditControl::MarkAt(size_t index) const {
  const unsigned char first = static_cast<unsigned char>(FText[index]);
  // Printable ASCII needs no mark, and this test spares the common case the substring and the
  // lookup.
  if (Multi() || ShowsPassword() || (first >= 0x20 && first < 0x7F)) return String();
  const String one = FText.substr(index, NextChar(index) - index);
  String shown = ShownText(one);
  // An empty answer means that the character is drawn as itself, as part of a run.
  return shown == one ? String() : shown;
}

// Callers deal with a tab or a mark at index first. Otherwise the result would be index itself,
// and their loops would not advance.
size_t EditControl::RunEnd(size_t index, size_t end) const {
  while (index < end && FText[index] != '\t' && MarkAt(index).empty()) index = std::min(NextChar(index), end);
  return index;
}

// One glyph stands for each whole character, as in MeasureLine, so the result may differ in bytes
// from the range it shows.
String EditControl::DisplayText(size_t start, size_t end) const {
  if (!ShowsPassword()) return FText.substr(start, end - start);
  String glyph = PasswordGlyph(), shown;
  for (size_t i = start; i < end; i = std::min(NextChar(i), end)) shown += glyph;
  return shown;
}

void EditControl::DrawLine(HDC dc, const EditLine& line, int y, size_t selStart, size_t selEnd, COLORREF text,
                           bool showSelection) const {
  const LineMeasures& measures = Measured(line);
  const std::vector<int>& xs = measures.xs;
  const LineCarets& carets = measures.carets;
  int base = FFormatRect.Left + AlignOffset(line) - FXOffset;
  // Clamping gives a line outside the selection an empty range and so no bands.
  size_t a = std::clamp(selStart, line.start, line.end), b = std::clamp(selEnd, line.start, line.end);
  if (!showSelection) a = b = line.end;
  // The selection covers its characters where they are drawn: in a right-to-left run they stand
  // right to left, so a selection across a change of direction may be several bands.
  std::vector<RECT> bands;
  for (size_t i = a; i < b; i = std::min(NextChar(i), b)) {
    int one = base + carets.leading[i - line.start], other = base + carets.trailing[i - line.start];
    int left = std::min(one, other), right = std::max(one, other);
    // Touching characters share a band: 10 to 20 and 20 to 30 become 10 to 30. In a right-to-left
    // run the band grows on its left side instead.
    if (!bands.empty() && bands.back().Right == left) bands.back().Right = right;
    else if (!bands.empty() && bands.back().Left == right) bands.back().Left = left;
    else bands.push_back(RECT{left, y, right, y + FLineHeight});
  }
  for (const RECT& band : bands) FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
  // Each run between tabs is drawn whole, so that its letters join and its directions keep their
  // order; the selected parts again in the highlight's text colour, clipped to their bands.
  auto draw = [&](COLORREF colour) {
    SetTextColor(dc, colour);
    for (size_t i = line.start; i < line.end;) {
      if (const String mark = MarkAt(i); !mark.empty()) {
        // Text is placed by xs, the left edge of its run, and not by the caret edges, which may
        // start at the right.
        TextOut(dc, base + xs[i - line.start], y, mark.c_str(), static_cast<int>(mark.size()));
        i = std::min(NextChar(i), line.end);
        continue;
      }
      if (FText[i] == '\t') {
        ++i;
        continue;
      }
      const size_t j = RunEnd(i, line.end);
      String shown = DisplayText(i, j);
      TextOut(dc, base + xs[i - line.start], y, shown.c_str(), static_cast<int>(shown.size()));
      i = j;
    }
  };
  int saved = SaveDC(dc);
  // The bands are cut out here, so ordinary text isn't drawn beneath the highlighted text.
  for (const RECT& band : bands) ExcludeClipRect(dc, band.Left, band.Top, band.Right, band.Bottom);
  draw(text);
  RestoreDC(dc, saved);
  for (const RECT& band : bands) {
    // Intersecting can only shrink the clip region, so it must be restored before the next band.
    saved = SaveDC(dc);
    IntersectClipRect(dc, band.Left, band.Top, band.Right, band.Bottom);
    draw(GetSysColor(COLOR_HIGHLIGHTTEXT));
    RestoreDC(dc, saved);
  }
}

void EditControl::Paint(HDC dc) {
  RECT client;
  GetClientRect(FWindow, &client);
  bool enabled = IsWindowEnabled(FWindow) != FALSE;
  UINT question = (ReadOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  // Default colours are set before asking, so a parent that leaves them alone still gets readable
  // text.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(question == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE));
  HWND parent = GetParent(FWindow);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(parent ? parent : FWindow, question, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(FWindow)));
  if (FDestroyed) return;
  if (!brush) brush = GetSysColorBrush(question == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE);
  FillRect(dc, &client, brush);
  // Read after the answer, since the parent sets its text colour on this DC; a disabled edit is
  // grey whatever it chose.
  COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  int saved = SaveDC(dc);
  SelectObject(dc, FFont ? static_cast<HGDIOBJ>(FFont) : GetStockObject(SYSTEM_FONT));
  // The background and the bands are filled already, and opaque text would paint over them.
  SetBkMode(dc, TRANSPARENT);
  IntersectClipRect(dc, FFormatRect.Left, FFormatRect.Top, FFormatRect.Right, FFormatRect.Bottom);
  bool showSelection = FFocused || (Style() & ES_NOHIDESEL);
  int y = FFormatRect.Top;
  // Goes on to the bottom edge, so a line partly in view is drawn too: height 50 with lines of 16
  // draws four, while VisibleLines counts three.
  for (size_t l = static_cast<size_t>(FFirstLine); l < FLines.size() && y < FFormatRect.Bottom; ++l, y += FLineHeight) {
    DrawLine(dc, FLines[l], y, SelStart(), SelEnd(), text, showSelection);
  }
  RestoreDC(dc, saved);
}
