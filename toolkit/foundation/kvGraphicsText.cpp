// Free text and device-context routines: measuring in a font, fitting text to rows, ellipsis,
// word wrapping, GetObject readers, and painting what lies behind a control.

#include <algorithm>

#include "gdi/Gdi.h"
#include "rtl/Mbcs.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"
#include "vcl/Controls.h"

// Measures, draws, shortens and wraps text on a DC, reads GDI objects back into their structures,
// and paints what lies behind a control. DrawTextToDC, TextOutToDC and DCTextExtent read a
// negative Count as the whole text and cap a larger one at its length. SplitTextToWidth measures
// through TextSizeOnDC, which is the one-row case of FitTextInRows. Measuring in a TFont goes
// through the shared screen canvas and gives zero without one. DrawParentBackground falls back on
// CopyParentImage, whose work is done by the recursive PaintWindowCopy.
Integer DrawTextToDC(HDC DC, const String& Text, TRect& R, UINT Format, Integer Count) {
  const int count = Count < 0 ? static_cast<int>(Text.size()) : std::min<int>(Count, static_cast<int>(Text.size()));
  return DrawText(DC, Text.data(), count, &R, Format);
}

bool TextOutToDC(HDC DC, const String& Text, const TPoint& P, const TRect* ClipRect, UINT Options, Integer Count) {
  const UINT count = Count < 0 ? static_cast<UINT>(Text.size()) : std::min<UINT>(Count, static_cast<UINT>(Text.size()));
  return ExtTextOut(DC, P.X, P.Y, Options, ClipRect, Text.data(), count, nullptr) != 0;
}

bool DCTextExtent(HDC DC, const String& Text, TSize& Size, Integer Count) {
  const int count = Count < 0 ? static_cast<int>(Text.size()) : std::min<int>(Count, static_cast<int>(Text.size()));
  SIZE size{};
  // On failure Size keeps the value the caller gave it.
  if (!GetTextExtentPoint32(DC, Text.data(), count, &size)) return false;
  Size = {size.cx, size.cy};
  return true;
}

// Measuring replaces the current font of the shared screen canvas, so code that relies on that
// font must set it again afterwards. Size 0 keeps the size that Font has.
TSize TextExtentInFont(TFont* Font, const String& Text, Integer Size) {
  TkvScreenCanvas* canvas = ScreenCanvasInstance();
  if (!canvas) return {};
  canvas->CurrentFont()->Assign(Font);
  if (Size != 0) canvas->CurrentFont()->SetSize(Size);
  return canvas->MeasureText(Text);
}

Integer TextWidthInFont(TFont* Font, const String& Text, Integer Size) { return TextExtentInFont(Font, Text, Size).cx; }

Integer TextHeightInFont(TFont* Font, const String& Text, Integer Size) {
  return TextExtentInFont(Font, Text, Size).cy;
}

TSize TextSizeOnDC(HDC DC, const String& Text) {
  TRect r;
  FitTextInRows(DC, Text, 1, false, r);
  return {r.Width(), r.Height()};
}

// Finds by bisection the narrowest width at which the wrapped text is no taller than RowCount
// rows. With rows 13 high and RowCount 2 the target is 26; between the bounds 40 and 200 the first
// try is 120, and a height of 39 there moves the lower bound to 120, a height of 26 the upper one.
void FitTextInRows(HDC DC, const String& Text, Integer RowCount, bool ReturnRowsHeight, TRect& R) {
  constexpr UINT kWrapped = DT_CALCRECT | DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK;
  R = TRect{};
  if (RowCount <= 0) return;
  if (RowCount == 1) {
    DrawTextToDC(DC, Text, R, DT_CALCRECT | DT_SINGLELINE);
    return;
  }
  TRect probe{};
  DrawTextToDC(DC, "Wg", probe, DT_CALCRECT | DT_SINGLELINE);
  const Integer targetHeight = RowCount * probe.Height();
  auto heightAt = [&](Integer width, TRect& out) {
    out = Rect(0, 0, width, 1);
    DrawTextToDC(DC, Text, out, kWrapped);
    return out.Height();
  };
  TRect r;
  // Asked for a width of 1, DrawText widens the rectangle to the longest unbreakable word, and no
  // narrower width can be reached.
  heightAt(1, r);
  Integer lower = r.Width();
  r = TRect{};
  DrawTextToDC(DC, Text, r, DT_CALCRECT | DT_SINGLELINE);
  Integer upper = r.Width();
  while (upper - lower > 1) {
    const Integer middle = (lower + upper) / 2;
    if (heightAt(middle, r) > targetHeight)
      lower = middle;
    else
      upper = middle;
  }
  // The lower bound may never have been measured, as when each middle value fitted, so it is tried
  // first. Measuring again also leaves R with the rectangle of the chosen width.
  if (heightAt(lower, R) > targetHeight) heightAt(upper, R);
  // Reserves the full rows even when the text needs fewer.
  if (ReturnRowsHeight) R.Bottom = targetHeight;
}

void EllipsizeText(HDC DC, TFont* Font, const String& Text, Integer MaxWidth, String& Result) {
  Result.clear();
  if (Text.empty() || MaxWidth <= 0) return;
  // DrawText shortens the text in place; the buffer is sized to the text (plus room for the
  // ellipsis and the terminator) so that no text is too long for it.
  std::vector<char> buffer(Text.size() + 5, '\0');
  std::copy(Text.begin(), Text.end(), buffer.begin());
  TRect r = Rect(0, 0, MaxWidth, 32);
  const bool ownDC = DC == nullptr;
  if (ownDC) DC = GetDC(nullptr);
  if (Font) SelectObject(DC, Font->GetHandle());
  // DT_CALCRECT keeps anything from being drawn; DT_MODIFYSTRING writes the ellipsis into the
  // buffer. The count of -1 makes the text end at its first zero character.
  DrawText(DC, buffer.data(), -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  if (ownDC) ReleaseDC(nullptr, DC);
  Result.assign(buffer.data());
}

// Breaks only at blanks and drops the blank at the break, so a word wider than R gets a line of
// its own, uncut. With room for five equal characters, "aa bb cc" becomes "aa bb" and "cc". At
// least one line is added, even for an empty text.
void SplitTextToWidth(const String& Text, TkvCanvas* Canvas, const TRect& R, std::vector<String>& Lines) {
  // The cast matters where char is signed: bytes from 128 up would be negative and count as
  // blanks.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  const char* start = Text.c_str();
  const char* end = start + Text.size();
  const char* lineStart = start;
  const char* previousWordEnd = nullptr;
  const char* p = start;
  HDC dc = Canvas->DCHandle();
  while (p < end) {
    const char* wordStart = p;
    // A word ends at the next blank (or at the end); a blank right after a blank ends an empty word.
    while (p < end && !isBlank(*p)) p = CharNext(p);
    const char* wordEnd = p;
    const String candidate(lineStart, wordEnd);
    // The test against lineStart keeps a too wide first word from adding an empty line before
    // itself.
    if (TextSizeOnDC(dc, candidate).cx > R.Width() && previousWordEnd && previousWordEnd > lineStart) {
      Lines.emplace_back(lineStart, previousWordEnd);
      lineStart = wordStart;
    }
    previousWordEnd = wordEnd;
    if (p < end) ++p;  // step over the blank
  }
  Lines.emplace_back(lineStart, end);
}

// Index 0 asks for the vertical resolution, any other value for the horizontal one; 96 stands in
// when there is no screen canvas.
Integer ScreenPixelsPerInch(Integer Index) {
  TkvScreenCanvas* canvas = ScreenCanvasInstance();
  if (!canvas) return 96;
  return GetDeviceCaps(canvas->DCHandle(), Index == 0 ? LOGPIXELSY : LOGPIXELSX);
}

bool IsChineseOrArabicText(Integer Charset, const String& Text) {
  if (Charset == DEFAULT_CHARSET) Charset = static_cast<Integer>(GetDefFontCharSet());
  // Only the first byte is looked at, so a text that begins with a plain ASCII character gives
  // false whatever follows.
  if (Text.empty() || static_cast<unsigned char>(Text[0]) < 128) return false;
  return Charset == GB2312_CHARSET || Charset == CHINESEBIG5_CHARSET || Charset == ARABIC_CHARSET;
}

bool ReadLogFont(HFONT Font, LOGFONT& LogFont) {
  return Font && GetObject(Font, sizeof(LOGFONT), &LogFont) != 0;
}

bool ReadLogBrush(HBRUSH Brush, LOGBRUSH& LogBrush) {
  return Brush && GetObject(Brush, sizeof(LOGBRUSH), &LogBrush) != 0;
}

bool ReadLogPen(HPEN Pen, LOGPEN& LogPen) { return Pen && GetObject(Pen, sizeof(LOGPEN), &LogPen) != 0; }

bool ReadBitmapInfo(HBITMAP Bitmap, BITMAP& Info) {
  return Bitmap && GetObject(Bitmap, sizeof(BITMAP), &Info) != 0;
}

void InvalidateWindowArea(HWND Window, const TRect* R, bool Erase) { InvalidateRect(Window, R, Erase); }

void DrawParentBackground(TControl* Control, TkvCanvas* Canvas, const TRect& R) {
  TWinControl* parent = Control->GetParent();
  if (!parent) return;
  // A control without a window of its own is represented by its parent's window.
  HWND window = Control->InheritsFrom(TWinControl::ClassInfo())
                    ? static_cast<TWinControl*>(Control)->GetHandle()
                    : parent->GetHandle();
  // Our theme library paints a parent only under a theme that does so; where the call fails,
  // the plain copy gives the picture the themed call would have given.
  if (parent->GetDoubleBuffered() || !ThemeLibraryLoaded() ||
      UxDrawThemeParentBackground(window, Canvas->DCHandle(), &R) != S_OK)
    CopyParentImage(Control, Canvas, R, false);
}

namespace {

// Paints Window onto the canvas's DC at R (Window's client coordinates once the window origin
// has moved by Offset), and with WithSiblings each windowed child of it that lies below Control,
// the same way and so on down, so that a sibling shows its own child windows too.
void PaintWindowCopy(TWinControl* Window, TControl* Control, TkvCanvas* Canvas, const TRect& R, const TPoint& Offset,
                     bool WithSiblings) {
  HDC dc = Canvas->DCHandle();
  // Brackets the origin and clip changes of this level, so that the next sibling starts again from
  // the parent's origin.
  Canvas->PushDC();
  OffsetWindowOrgEx(dc, Offset.X, Offset.Y, nullptr);
  if (RectVisible(dc, &R)) {
    const TControlState state = Window->GetControlState();
    // csPaintCopy is on only while the window paints into the foreign DC; the saved state is put
    // back after the messages.
    Window->SetControlState(state + TControlState{csPaintCopy});
    HWND handle = Window->GetHandle();
    if (Window != Control->GetParent()) {
      TRect edge = R;
      const LONG exStyle = GetWindowLong(handle, GWL_EXSTYLE);
      const LONG style = GetWindowLong(handle, GWL_STYLE);
      if (exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      else if (style & WS_BORDER)
        DrawEdge(dc, &edge, BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT | BF_MONO | BF_ADJUST);
      Canvas->ClipToRect(edge);
      // The client area begins inside the edge, so with an edge 2 pixels wide client point (0, 0)
      // has to land at (2, 2).
      OffsetWindowOrgEx(dc, -edge.Left, -edge.Top, nullptr);
    }
    Canvas->GetCanvas()->Lock();
    SendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
    SendMessage(handle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    Canvas->GetCanvas()->Unlock();
    Window->SetControlState(state);
    if (WithSiblings)
      for (Integer i = 0; i < Window->GetControlCount(); ++i) {
        TControl* child = Window->GetControls(i);
        // Children are visited from the back to the front, and those from Control on do not lie
        // behind it.
        if (child == Control) break;
        if (!child->InheritsFrom(TWinControl::ClassInfo()) || !child->GetVisible()) continue;
        // The negated position moves the origin so that a child at (10, 20) draws its own (0, 0)
        // there.
        PaintWindowCopy(static_cast<TWinControl*>(child), Control, Canvas,
                        Rect(0, 0, child->GetWidth(), child->GetHeight()), {-child->GetLeft(), -child->GetTop()},
                        true);
      }
  }
  Canvas->PopDC();
}

}  // namespace

void CopyParentImage(TControl* Control, TkvCanvas* Canvas, const TRect& R, bool WithSiblings) {
  TWinControl* parent = Control->GetParent();
  if (!parent) return;
  const TRect r = Rect(R.Left + Control->GetLeft(), R.Top + Control->GetTop(), R.Right + Control->GetLeft(),
                       R.Bottom + Control->GetTop());
  // With Control at (30, 40) and R starting at (0, 0), the parent's point (30, 40) is drawn at the
  // canvas origin.
  PaintWindowCopy(parent, Control, Canvas, r, r.TopLeft(), WithSiblings);
}
