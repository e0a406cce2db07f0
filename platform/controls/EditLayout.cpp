// The edit's layout: the font's measures, lines (hard breaks, and soft ones when words wrap),
// character positions, scrolling to the caret and the multi-line edit's scroll bars.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "controls/EditControl.h"
#include "controls/ScrollBars.h"
#include "gdi/Gdi.h"
#include "user/Caret.h"
#include "user/User.h"

namespace {

// Turns FText into lines and pixel positions, and back. Relayout fills FLines and empties the
// cache of measures; Measured then measures a line when it is first asked for. PosOfChar and
// CharAtPoint convert between offsets and points using the cached edges, the alignment and the
// scroll offsets FFirstLine and FXOffset. Relayout must therefore run after a change of text, font
// or rectangle and before anything that asks for positions. Scrolling changes only the offsets,
// then the bars and the caret follow.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void EditControl::SetFont(HFONT font) {
  FFont = font;
  // Measuring goes through this DC, so it needs the font that Paint selects, with the same
  // fallback. FMeasured keeps the old font's widths until Relayout clears it.
  SelectObject(FMeasureDC, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics;
  if (GetTextMetrics(FMeasureDC, &metrics)) {
    // Both measures are divisors later, for rows and tab stops, so they must not be zero.
    FLineHeight = std::max<int>(1, metrics.tmHeight);
    FAveCharWidth = std::max<int>(1, metrics.tmAveCharWidth);
  }
  if (FFocused) {
    // The caret is as tall as a line, so a new font needs a new caret.
    CreateCaret(FWindow, nullptr, 1, FLineHeight);
    ShowCaret(FWindow);
  }
}

void EditControl::ResetFormatRect() {
  RECT client;
  GetClientRect(FWindow, &client);
  // Margins wider than the window give a width of zero, not a negative one.
  FFormatRect = {client.Left + FLeftMargin, client.Top, std::max(client.Left + FLeftMargin, client.Right - FRightMargin),
                 client.Bottom};
}


// Fills xs with the x of every byte offset from start to end, one entry more than there are bytes.
// Later bytes of a character get its far edge: a two-byte é 7 pixels wide gives 0, 7, 7.
void EditControl::MeasureLine(size_t start, size_t end, std::vector<int>& xs) const {
  xs.assign(end - start + 1, 0);
  if (ShowsPassword()) {
    String glyph = PasswordGlyph();
    SIZE size{0, 0};
    GetTextExtentPoint32(FMeasureDC, glyph.c_str(), static_cast<int>(glyph.size()), &size);
    int x = 0;
    for (size_t i = start; i < end;) {
      size_t next = std::min(NextChar(i), end);
      x += size.cx;
      for (size_t b = i + 1; b <= next; ++b) xs[b - start] = x;
      i = next;
    }
    return;
  }
  int x = 0;
  int tab = 8 * FAveCharWidth;
  std::vector<int> extents;
  for (size_t i = start; i < end;) {
    if (const String mark = MarkAt(i); !mark.empty()) {
      SIZE size{0, 0};
      GetTextExtentPoint32(FMeasureDC, mark.c_str(), static_cast<int>(mark.size()), &size);
      const size_t next = std::min(NextChar(i), end);
      x += size.cx;
      for (size_t b = i + 1; b <= next; ++b) xs[b - start] = x;
      i = next;
      continue;
    }
    if (FText[i] == '\t') {
      // Goes to the next stop, strictly past x: with stops every 48 pixels, both 48 and 50 lead to
      // 96.
      x = (x / tab + 1) * tab;
      xs[++i - start] = x;
      continue;
    }
    const size_t j = RunEnd(i, end);
    extents.resize(j - i);
    // The run is measured whole, as it is drawn, and the extents count from its start, so x is
    // added to each. The null fit pointer means that no maximum width applies.
    GetTextExtentExPoint(FMeasureDC, FText.data() + i, static_cast<int>(j - i), 0, nullptr, extents.data(), nullptr);
    for (size_t k = 0; k < j - i; ++k) xs[i + k + 1 - start] = x + extents[k];
    x = xs[j - start];
    i = j;
  }
}

EditControl::LineCarets EditControl::MeasureCarets(size_t start, size_t end, const std::vector<int>& xs) const {
  size_t n = end - start;
  LineCarets carets;
  // Starts with left-to-right edges, byte k from xs[k] to xs[k + 1]; the loop below corrects the
  // runs of plain text.
  carets.leading.assign(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n));
  carets.trailing.assign(xs.begin() + 1, xs.end());
  carets.width = xs.back();
  if (ShowsPassword()) return carets;
  std::vector<int> leading, trailing;
  for (size_t i = start; i < end;) {
    // A mark stands left to right where its character stands: the edges measured already.
    if (!MarkAt(i).empty()) {
      i = std::min(NextChar(i), end);
      continue;
    }
    if (FText[i] == '\t') {
      ++i;
      continue;
    }
    const size_t j = RunEnd(i, end);
    leading.resize(j - i);
    trailing.resize(j - i);
    // In a right-to-left run the leading edge lies right of the trailing one. If the call fails,
    // the left-to-right edges stay.
    if (GetTextCaretEdges(FMeasureDC, FText.data() + i, static_cast<int>(j - i), leading.data(), trailing.data())) {
      for (size_t k = 0; k < j - i; ++k) {
        carets.leading[i + k - start] = xs[i - start] + leading[k];
        carets.trailing[i + k - start] = xs[i - start] + trailing[k];
      }
    }
    i = j;
  }
  return carets;
}

int EditControl::LineCarets::At(size_t k) const {
  // The first caret stands at the left edge even if the line begins with a right-to-left
  // character.
  if (k == 0) return 0;
  return k < leading.size() ? leading[k] : width;
}

// The cache is keyed by the line's start and checked against its end. The reference lasts until
// FMeasured is cleared, which a call for another line can do, so don't hold it across one.
const EditControl::LineMeasures& EditControl::Measured(const EditLine& line) const {
  auto found = FMeasured.find(line.start);
  if (found != FMeasured.end() && found->second.end == line.end) return found->second;
  // A tall view of many lines keeps the last screenfuls, not every line it ever showed.
  constexpr size_t kKeptLines = 256;
  if (found == FMeasured.end() && FMeasured.size() >= kKeptLines) FMeasured.clear();
  LineMeasures& measures = FMeasured[line.start];
  measures.end = line.end;
  MeasureLine(line.start, line.end, measures.xs);
  measures.carets = MeasureCarets(line.start, line.end, measures.xs);
  return measures;
}

// Measures afresh past the cache: ReplaceRange calls it with a trial text in FText, whose widths
// must not be kept.
int EditControl::LineWidth(const EditLine& line) const {
  std::vector<int> xs;
  MeasureLine(line.start, line.end, xs);
  return xs.back();
}

int EditControl::AlignOffset(const EditLine& line) const {
  DWORD align = Style() & (ES_CENTER | ES_RIGHT);
  if (align == ES_LEFT) return 0;
  int room = FFormatRect.Width() - Measured(line).carets.width;
  // Text as wide as the rectangle or wider starts at the left, so that scrolling can reach its
  // beginning.
  if (room <= 0) return 0;
  // Right alignment keeps one pixel for the caret after the text: room 20 gives 19.
  return align == ES_CENTER ? room / 2 : room - 1;
}

// Each line holds its start, the end of its shown text and the start of what follows, so
// "ab\r\ncd" gives {0, 2, 4} and {4, 6, 6}. There is at least one line even for empty text, and
// other methods index FLines relying on that.
void EditControl::Relayout() {
  FLines.clear();
  FMeasured.clear();
  size_t n = FText.size();
  if (!Multi()) {
    FLines.push_back({0, n, n});
    FWidestLine = Measured(FLines.back()).carets.width;
    return;
  }
  int width = std::max(1, FFormatRect.Width());
  bool wrap = Wraps();
  std::vector<int> xs;
  size_t p = 0;
  for (;;) {
    size_t e = p;
    while (e < n && FText[e] != '\r' && FText[e] != '\n') ++e;
    size_t next = e;
    // CR LF counts as one break, and a lone CR or LF as one too.
    if (e < n) next = (FText[e] == '\r' && e + 1 < n && FText[e + 1] == '\n') ? e + 2 : e + 1;
    if (!wrap) {
      FLines.push_back({p, e, next});
    } else {
      // The whole paragraph is measured once; a soft line's width is then a difference of two
      // entries of xs.
      MeasureLine(p, e, xs);
      size_t s = p;
      for (;;) {
        if (xs[e - p] - xs[s - p] <= width) {
          FLines.push_back({s, e, next});
          break;
        }
        // Finds the last character boundary that still fits, going by whole characters so that
        // none is split.
        size_t fit = s;
        while (fit < e) {
          size_t after = std::min(NextChar(fit), e);
          if (xs[after - p] - xs[s - p] > width) break;
          fit = after;
        }
        if (fit == s) fit = std::min(NextChar(s), e);  // a line holds at least one character
        size_t end = fit, lineNext = fit;
        // Blanks at the break belong to neither line: "aaa bbb" with room for three gives {0, 3,
        // 4} and {4, 7, 7}.
        if (IsBlank(FText[fit])) {
          while (lineNext < e && IsBlank(FText[lineNext])) ++lineNext;
        } else {
          // The break fell inside a word, so the line ends after the last blank before it: "aa
          // bbb" with room for four breaks at 3. A word that fills the line alone is cut at fit.
          size_t q = fit;
          while (q > s && !IsBlank(FText[q - 1])) --q;
          if (q > s) end = lineNext = q;
        }
        // Only blanks were left before the hard break, so they join this line instead of making an
        // empty one.
        if (lineNext >= e) {
          FLines.push_back({s, end, next});
          break;
        }
        FLines.push_back({s, end, lineNext});
        s = lineNext;
      }
    }
    // A break at the very end still leads to one more, empty line: "ab\r\n" gives {0, 2, 4} and
    // {4, 4, 4}, where the caret can stand.
    if (e >= n) break;
    p = next;
  }
  // Wrapped text doesn't scroll sideways and leaves this at zero.
  FWidestLine = 0;
  if (!wrap) {
    for (const EditLine& line : FLines) FWidestLine = std::max(FWidestLine, LineWidth(line));
  }
}

int EditControl::LineOfChar(size_t index) const {
  auto it = std::upper_bound(FLines.begin(), FLines.end(), index,
                             [](size_t i, const EditLine& line) { return i < line.start; });
  if (it == FLines.begin()) return 0;
  return static_cast<int>(it - FLines.begin()) - 1;
}

POINT EditControl::PosOfChar(size_t index) const {
  int l = LineOfChar(index);
  const EditLine& line = FLines[static_cast<size_t>(l)];
  // An index within the break or the blanks skipped by wrapping is shown at the line's end.
  size_t k = std::min(std::max(index, line.start), line.end) - line.start;
  int x = Measured(line).carets.At(k);
  return {FFormatRect.Left + AlignOffset(line) + x - FXOffset, FFormatRect.Top + (l - FFirstLine) * FLineHeight};
}

size_t EditControl::CharAtPoint(POINT point) const {
  int rel = point.Y - FFormatRect.Top;
  // Rounds down above the rectangle as well, where plain division would give row 0: with a line
  // height of 16, -1 and -16 give row -1, and -17 gives -2.
  int row = rel >= 0 ? rel / FLineHeight : -((-rel + FLineHeight - 1) / FLineHeight);
  int l = std::clamp(FFirstLine + (Multi() ? row : 0), 0, static_cast<int>(FLines.size()) - 1);
  const EditLine& line = FLines[static_cast<size_t>(l)];
  const LineCarets& carets = Measured(line).carets;
  int x = point.X - FFormatRect.Left - AlignOffset(line) + FXOffset;
  // The character drawn under the point: past the middle of its run's direction is after it.
  size_t best = line.start;
  int bestDistance = INT_MAX;
  for (size_t i = line.start; i < line.end;) {
    size_t next = std::min(NextChar(i), line.end);
    int leading = carets.leading[i - line.start], trailing = carets.trailing[i - line.start];
    int left = std::min(leading, trailing), right = std::max(leading, trailing), middle = (left + right + 1) / 2;
    // A left-to-right character from 10 to 20 has its middle at 15, so x 14 gives its start and 15
    // the next one. Right to left, the halves change places.
    if (x >= left && x < right) return (leading < trailing) == (x >= middle) ? next : i;
    // Outside every character (past an end of the line), the nearest caret.
    for (size_t at : {i, next}) {
      int caret = carets.At(at - line.start), distance = std::abs(x - caret);
      // On a tie the later offset wins if x is at or right of the caret.
      if (distance < bestDistance || (distance == bestDistance && x >= caret)) {
        best = at;
        bestDistance = distance;
      }
    }
    i = next;
  }
  return best;
}

// Reports at least one line even for a rectangle without height, which is why HasRoom asks
// separately.
int EditControl::VisibleLines() const { return std::max(1, FFormatRect.Height() / FLineHeight); }

bool EditControl::HasRoom() const { return FFormatRect.Width() > 0 && FFormatRect.Height() > 0; }

bool EditControl::CaretInView() const {
  if (!HasRoom()) return false;
  const int line = LineOfChar(FCaret);
  if (Multi() && (line < FFirstLine || line >= FFirstLine + VisibleLines())) return false;
  const POINT at = PosOfChar(FCaret);
  return at.X >= FFormatRect.Left && at.X < FFormatRect.Right;
}

void EditControl::ScrollToCaret() {
  // A view with no room (its window minimized) shows no line: taking the caret's line to its top
  // would leave it there, the lines above out of sight, once the room is back.
  if (!HasRoom()) return;
  // The old offsets are kept to tell whether anything moved. Callers place the caret afterwards.
  int firstLine = FFirstLine, xOffset = FXOffset;
  int l = LineOfChar(FCaret);
  if (Multi()) {
    int visible = VisibleLines();
    if (l < FFirstLine) FFirstLine = l;
    else if (l >= FFirstLine + visible) FFirstLine = l - visible + 1;
  }
  if (!Wraps()) {
    int width = std::max(1, FFormatRect.Width());
    POINT at = PosOfChar(FCaret);
    int x = at.X - FFormatRect.Left + FXOffset;
    // Scrolls a quarter of the width further than needed, so that the next few characters don't
    // scroll again: width 100 and a caret at x 100 give an offset of 25.
    if (x < FXOffset) FXOffset = std::max(0, x - width / 4);
    else if (x >= FXOffset + width) FXOffset = x - width + width / 4;
    // Text that got shorter comes back into view.
    FXOffset = std::max(0, std::min(FXOffset, FWidestLine + 1 - width));
  } else {
    FXOffset = 0;
  }
  if (firstLine != FFirstLine || xOffset != FXOffset) {
    Invalidate();
    UpdateScrollBars();
  }
}

void EditControl::ScrollLines(int lines, bool notify) {
  if (!Multi()) return;
  int maxFirst = std::max(0, static_cast<int>(FLines.size()) - VisibleLines());
  int target = std::clamp(FFirstLine + lines, 0, maxFirst);
  if (target == FFirstLine) return;
  // The parent is told only when the view is about to move, and before it does.
  if (notify) Notify(EN_VSCROLL);
  if (FDestroyed) return;
  FFirstLine = target;
  Invalidate();
  UpdateScrollBars();
  PlaceCaret();
}

void EditControl::ScrollColumns(int pixels) {
  int width = std::max(1, FFormatRect.Width());
  // The extra pixel leaves room for the caret after the widest line.
  int target = std::clamp(FXOffset + pixels, 0, std::max(0, FWidestLine + 1 - width));
  if (Wraps() || target == FXOffset) return;
  FXOffset = target;
  Invalidate();
  UpdateScrollBars();
  PlaceCaret();
}

void EditControl::UpdateScrollBars() {
  DWORD style = Style();
  if (!Multi()) return;
  if (style & WS_VSCROLL) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The range is inclusive, so the last position is nMax - nPage + 1: 12 lines and a page of 5
    // give 7, the same limit as in ScrollLines.
    info.nMax = static_cast<int>(FLines.size()) - 1;
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = FFirstLine;
    SetScrollInfo(FWindow, SB_VERT, &info, TRUE);
  }
  if (style & WS_HSCROLL) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = FWidestLine;
    info.nPage = static_cast<UINT>(std::max(1, FFormatRect.Width()));
    info.nPos = FXOffset;
    SetScrollInfo(FWindow, SB_HORZ, &info, TRUE);
  }
}

void EditControl::PlaceCaret() {
  // The caret belongs to the window with the focus and must not be moved from another.
  if (!FFocused) return;
  POINT at = PosOfChar(FCaret);
  SetCaretPos(at.X, at.Y);
}

void EditControl::OnScroll(int bar, WORD code) {
  if (bar == SB_VERT) {
    int visible = VisibleLines();
    switch (code) {
      case SB_LINEUP: ScrollLines(-1, true); break;
      case SB_LINEDOWN: ScrollLines(1, true); break;
      case SB_PAGEUP: ScrollLines(-visible, true); break;
      case SB_PAGEDOWN: ScrollLines(visible, true); break;
      case SB_TOP: ScrollLines(-FFirstLine, true); break;
      // Goes too far on purpose; ScrollLines clamps it to the last full view.
      case SB_BOTTOM: ScrollLines(static_cast<int>(FLines.size()), true); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(FWindow, SB_VERT, &info);
        // The thumb gives an absolute position, while ScrollLines wants a distance.
        ScrollLines(info.nTrackPos - FFirstLine, true);
        break;
      }
      default: break;
    }
    return;
  }
  int width = std::max(1, FFormatRect.Width());
  int step = 0;
  switch (code) {
    case SB_LINELEFT: step = -FAveCharWidth; break;
    case SB_LINERIGHT: step = FAveCharWidth; break;
    case SB_PAGELEFT: step = -width; break;
    case SB_PAGERIGHT: step = width; break;
    case SB_LEFT: step = -FXOffset; break;
    case SB_RIGHT: step = FWidestLine; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(FWindow, SB_HORZ, &info);
      step = info.nTrackPos - FXOffset;
      break;
    }
    default: return;
  }
  if (step == 0) return;
  Notify(EN_HSCROLL);
  // The parent may have destroyed the edit while it was told.
  if (!FDestroyed) ScrollColumns(step);
}
