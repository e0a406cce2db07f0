// Painting of the tab control: everything goes into one off-screen bitmap (background, tabs from
// the back row to the front, cards, the current tab last) that is copied to the screen in one step.
// Outlines and card frames are recorded as drawing commands first, so that the two shadow blends
// can read the parent's background.

#include <algorithm>

#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Fonts.h"
#include "gdi/Regions.h"
#include "gdi/Text.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "toolkit/controls/WbGrafx.h"
#include "toolkit/controls/WbTabs.h"
#include "toolkit/controls/WbTabsStrings.h"
#include "user/Rects.h"

namespace {
// One run of a caption line drawn with a single font. PaintCaption draws the runs of a line one
// after another, moving on by the measured width of each.
struct Piece {
  String Text;
  bool Underline;
};

// A line cut at its first "&": before it, the accelerator (underlined) and the rest. "&&" is one
// "&" without underline; a final "&" is not drawn.
std::vector<Piece> LinePieces(const String& Line) {
  size_t at = Line.find('&');
  // A line without "&" stays one piece, and so does an empty line. "Save &As" becomes "Save ", an
  // underlined "A" and "s".
  if (at == String::npos) return {{Line, false}};
  std::vector<Piece> pieces;
  if (at > 0) pieces.push_back({Line.substr(0, at), false});
  // Nothing follows the "&", so only the text before it is returned. For a line that is just "&"
  // the result is an empty vector, which callers must accept.
  if (at + 1 >= Line.size()) return pieces;
  if (Line[at + 1] == '&') {
    pieces.push_back({"&" + Line.substr(at + 2), false});
    return pieces;
  }
  pieces.push_back({Line.substr(at + 1, 1), true});
  // The rest is taken as it is: a second "&" further on is neither removed nor treated as an
  // accelerator, so "&File&New" ends in the plain piece "ile&New".
  if (at + 2 < Line.size()) pieces.push_back({Line.substr(at + 2), false});
  return pieces;
}
}  // namespace

// The canvas lets go of its pens and brushes around the saved state, which would otherwise bring
// back objects it has since deleted.
TWbCustomTabControl::TSavedDC::TSavedDC(TCanvas* Canvas) : FCanvas(Canvas) {
  FCanvas->Refresh();
  FSaved = SaveDC(FCanvas->GetHandle());
  // SaveDC returns 0 on failure. Because the constructor throws here, the destructor does not run
  // and no restore is tried without a saved state.
  if (!FSaved) throw Exception(LoadStr(SWbTabSaveDC));
}

TWbCustomTabControl::TSavedDC::~TSavedDC() {
  FCanvas->Refresh();
  // Restoring by the stored level also drops states saved later and left in place. It brings back
  // the clip region, font and text settings together, so the code inside a scope may change them
  // freely.
  RestoreDC(FCanvas->GetHandle(), FSaved);
}

// ---- Paint ------------------------------------------------------------------------------------

void TWbCustomTabControl::Paint() {
  FPaintedOnce = true;
  // The layout must be current before anything below asks for tab, card or button rectangles.
  UpdateLayout();
  // The bitmap is kept between paints and resized only when the control's size has changed.
  if (FBitmap->GetWidth() != GetWidth() || FBitmap->GetHeight() != GetHeight()) FBitmap->SetSize(GetWidth(), GetHeight());
  TCanvas* c = FBitmap->GetCanvas();
  const TRect client{0, 0, GetWidth(), GetHeight()};
  // Only what the screen needs is drawn: tabs and shadows outside it are skipped.
  GetClipBox(GetCanvas()->GetHandle(), &FPaintClip);
  {
    // The bitmap's canvas outlives this paint, so the clip set below has to be undone at the end
    // of the block. Otherwise the next paint would intersect its own area with this one.
    TSavedDC saved(c);
    IntersectClipRect(c->GetHandle(), FPaintClip.Left, FPaintClip.Top, FPaintClip.Right, FPaintClip.Bottom);
    bool handled = false;
    PaintBackground(c, client, handled);
    // A handler that sets handled replaces the default background only; buttons, tabs and cards
    // are still drawn on top.
    if (!handled) {
      if (FTransparent) {
        PaintParentBackground(this, c, false);
      } else {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(FBackgroundColor);
        c->FillRect(client);
      }
    }
    PlaceButtons();
    for (TWbTabButton* b : {static_cast<TWbTabButton*>(FMenuButton), static_cast<TWbTabButton*>(FCloseButton),
                            static_cast<TWbTabButton*>(FScroller)})
      if (b) b->Invalidate();
    PaintTabsAndCards(c);
  }
  // The whole client area is copied although only the clip box was redrawn. The screen canvas
  // still has its own clip region, so the older pixels of the bitmap outside it do not reach the
  // screen.
  GetCanvas()->CopyRect(client, c, client);
  // The flag holds for one paint. While it is set, RecordCardFrame leaves out the shadow, so it
  // must be cleared for the next full paint.
  FHotTrackOnly = false;
}

void TWbCustomTabControl::PaintBackground(TCanvas* Canvas, const TRect& Rect, bool& Handled) {
  FOnPaintBackground(this, Canvas, Rect, Handled);
}

void TWbCustomTabControl::PaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled) {
  FOnPaintCardBackground(this, Canvas, Row, Rect, Handled);
}

void TWbCustomTabControl::PaintTabBackground(TCanvas* Canvas, Integer TabIndex, const TRect& Rect, bool& Handled) {
  FOnPaintTabBackground(this, Canvas, TabIndex, Rect, Handled);
}

void TWbCustomTabControl::QueryTextColor(Integer TabIndex, TWbTextStyle Style, TColor& Color) {
  bool handled = false;
  // The handler works on a copy. A colour it changes without setting handled is dropped, and the
  // caller's default stays.
  TColor asked = Color;
  FOnGetTextColor(this, TabIndex, Style, asked, handled);
  if (handled) Color = asked;
}

// Draws from back to front, so the order of calls decides what covers what. The variable c is the
// row whose card is due next; it starts at the rearmost row and falls as the walk reaches tabs of
// rows further forward.
void TWbCustomTabControl::PaintTabsAndCards(TCanvas* Canvas) {
  const Integer n = FTabs->GetCount();
  Integer b = 0;
  // Finds the first visible tab of the front row. If there is none, b stays 0 and the walk below
  // starts at the last tab.
  for (Integer i = 0; i < n; ++i)
    if (FTabs->GetItems(i)->TabVisible && FTabs->GetItems(i)->Row == 0) {
      b = i;
      break;
    }
  Integer c = FTabRowCount - 1;
  if (n > 0) {
    // The walk goes backwards through the indices and wraps round, so that tab b comes last. With
    // 5 tabs and b = 2 the order is 1, 0, 4, 3, 2. The do loop visits each tab once, also when
    // there is only one.
    const Integer start = b == 0 ? n - 1 : b - 1;
    Integer i = start;
    do {
      TWbTabData* tab = FTabs->GetItems(i);
      if (tab->TabVisible && TabFullyShown(i) && i >= FFirstVisibleTab && i != FTabIndex) {
        // The first tab of a row further forward closes the row behind it: that row's card is
        // painted before this tab, which can then overlap it. Card 0 is never painted here,
        // because c must be above 0.
        if (tab->Row < c && c > 0) {
          PaintCard(Canvas, c);
          c = tab->Row;
        }
        PaintTab(Canvas, i);
      }
      i = i == 0 ? n - 1 : i - 1;
    } while (i != start);
  }
  // c is still 1 if the loop painted no tab of row 0, for example when the current tab is the only
  // one shown there. The card of row 1 must then be painted now, before the current tab.
  if (c == 1) PaintCard(Canvas, 1);
  if (FTabIndex >= 0 && FTabIndex < n && FTabIndex >= FFirstVisibleTab && TabFullyShown(FTabIndex))
    PaintTab(Canvas, FTabIndex);
  // The front card follows the current tab and is painted even when there are no tabs. Its frame
  // leaves a gap where the current tab joins it.
  PaintCard(Canvas, 0);
}

// ---- One tab ----------------------------------------------------------------------------------

void TWbCustomTabControl::PaintTab(TCanvas* Canvas, Integer Index) {
  const TRect R = TabClientRect(Index);
  HDC dc = Canvas->GetHandle();
  RECT clip, both;
  GetClipBox(dc, &clip);
  // Tabs outside the area being painted cost nothing beyond this test.
  if (!IntersectRect(&both, &clip, &R)) return;
  HRGN region = TabShapeRegion(Index, R);
  if (!region) return;
  {
    TSavedDC saved(Canvas);
    // This replaces the paint clip instead of narrowing it, so until the block ends the fill, hot
    // bar, image and caption are cut to the tab's shape.
    SelectClipRgn(dc, region);
    bool handled = false;
    PaintTabBackground(Canvas, Index, R, handled);
    if (!handled) {
      TWbTabData* tab = FTabs->GetItems(Index);
      TColor fill = GetColor(), light = FTabColors->GetUnselected(), shadow = FTabColors->GetShadow();
      if (FUseColoredTabs) {
        fill = light = tab->Color;
        // A white tab shades towards the button face colour instead of a darkened white.
        // ColorToRGB comes first so that a system colour that resolves to white is recognised too.
        shadow = ColorToRGB(tab->Color) == 0xFFFFFF ? clBtnFace : DarkenColor(tab->Color, 30);
      }
      Canvas->GetBrush()->SetStyle(bsSolid);
      // The current tab is always filled flat; only the other tabs can get a gradient.
      if (Index == FTabIndex) {
        Canvas->GetBrush()->SetColor(fill);
        Canvas->FillRect(R);
      } else if (FUseGradients && FullColorDisplay) {
        switch (FTabOrientation) {
          case toTop: PaintGradientArea(Canvas, R, gdHorizontalEnd, light, shadow, 1); break;
          case toLeft: PaintGradientArea(Canvas, R, gdVerticalEnd, light, shadow, 1); break;
          // Bottom and right use the same directions as top and left with the two colours
          // exchanged, which mirrors the shading.
          case toBottom: PaintGradientArea(Canvas, R, gdHorizontalEnd, shadow, light, 1); break;
          case toRight: PaintGradientArea(Canvas, R, gdVerticalEnd, shadow, light, 1); break;
        }
      } else {
        Canvas->GetBrush()->SetColor(light);
        Canvas->FillRect(R);
      }
    }
    PaintTabContents(Canvas, Index);
  }
  // The outline is drawn after the block has ended, because the tab's clip region would otherwise
  // still apply to it.
  RecordOutline(Index);
  ExecuteCommands(Canvas);
}

void TWbCustomTabControl::PaintHotBar(TCanvas* Canvas, Integer Index, TColor Color) {
  TRect r = TabClientRect(Index);
  // The rectangle grows by one pixel first, so part of the bar lies outside the tab. With a tab
  // top at 10 the bar covers rows 9 to 14; with a tab bottom at 40 it covers rows 37 to 40. The
  // clip region set by PaintTab trims it to the tab's shape.
  InflateRect(&r, 1, 1);
  switch (FTabOrientation) {
    case toTop: r.Bottom = r.Top + 6; break;
    case toLeft: r.Right = r.Left + 6; break;
    case toBottom: r.Top = r.Bottom - 4; break;
    case toRight: r.Left = r.Right - 4; break;
  }
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->GetBrush()->SetColor(Color);
  Canvas->FillRect(r);
}

void TWbCustomTabControl::PaintTabContents(TCanvas* Canvas, Integer Index) {
  TWbTabData* tab = FTabs->GetItems(Index);
  const TRect C = ContentRect(Index);
  TSize image{0, 0};
  if (FImages && tab->ImageIndex != -1) image = {FImages->GetWidth(), FImages->GetHeight()};
  const Integer m = tab->ImageIndex != -1 ? FImageMargin : 0;
  // Both rectangles start as the full content area, and the image position then splits it. With
  // ipLeft, a left edge of 10, a 16 pixel image and a margin of 4, the image gets 10 to 26 and the
  // text starts at 30. Positions not listed leave both at full size, so the text lies over the
  // image.
  TRect text = C, pic = C;
  switch (FImagePosition) {
    case ipLeft: text.Left += image.cx + m, pic.Right = pic.Left + image.cx; break;
    case ipTop: text.Top += image.cy + m, pic.Bottom = pic.Top + image.cy; break;
    case ipRight: text.Right -= image.cx + m, pic.Left = pic.Right - image.cx; break;
    case ipBottom: text.Bottom -= image.cy + m, pic.Top = pic.Bottom - image.cy; break;
    default: break;
  }
  if (FImages && tab->ImageIndex != -1) {
    Integer x = pic.Left, y = pic.Top;
    if (FImagePosition != ipStretch) {
      // Along the side where the image was split off, pic is exactly as wide or high as the image,
      // so alignment has no effect there. It matters only in the other direction.
      if (FImageAlignment == haCenter) x += (pic.Right - pic.Left - image.cx) / 2;
      if (FImageAlignment == haRight) x = pic.Right - image.cx;
      if (FImageAlignmentVertical == vaCenter) y += (pic.Bottom - pic.Top - image.cy) / 2;
      if (FImageAlignmentVertical == vaBottom) y = pic.Bottom - image.cy;
    }
    // Without a separate disabled image the list is told the enabled state and draws the normal
    // image accordingly. With one, that image is drawn as enabled, since it already has its own
    // look.
    if (tab->DisabledIndex == -1) FImages->Draw(Canvas, x, y, tab->ImageIndex, tab->TabEnabled);
    else FImages->Draw(Canvas, x, y, tab->TabEnabled ? tab->ImageIndex : tab->DisabledIndex, true);
  }
  const bool current = Index == FTabIndex;
  const bool bold = FBoldCurrentTab && current;
  TColor color;
  // The order of the cases matters: a disabled tab never gets hot colours or a bar, and the
  // current tab takes the hot colours while it is the hot tab.
  if (!tab->TabEnabled) {
    color = FTextColors->GetDisabledHighlight();
    QueryTextColor(Index, tsDisabledHighlight, color);
    // A disabled caption is drawn twice: first the highlight, one pixel right and down, then the
    // shadow colour over it at the normal place by the shared call below.
    if (!tab->Caption.empty()) PaintCaption(Canvas, Index, text, color, bold, 1);
    color = FTextColors->GetDisabledShadow();
    QueryTextColor(Index, tsDisabledShadow, color);
  } else if (FHotTrack && Index == FHotTab) {
    // The colour type shades the bar only; a hot caption takes HotTrackColor as it is.
    color = FHotTrackStyle == htsText ? FHotTrackColor : FTextColors->GetSelected();
    QueryTextColor(Index, tsHotTrack, color);
    if (FHotTrackStyle == htsTab)
      PaintHotBar(Canvas, Index,
                  FHotTrackColorType == htctActual ? FHotTrackColor : OppositeHueColor(FHotTrackColor, 140));
  } else if (current) {
    color = FTextColors->GetSelected();
    QueryTextColor(Index, tsSelected, color);
    if (FHotTrack && FHotTrackStyle == htsTab) PaintHotBar(Canvas, Index, FTabColors->GetHighlightBar());
  } else {
    color = FTextColors->GetUnselected();
    QueryTextColor(Index, tsUnselected, color);
  }
  if (!tab->Caption.empty()) PaintCaption(Canvas, Index, text, color, bold, 0);
  if (FShowFocusRect && current && Focused()) {
    TRect f = text;
    if (Vertical()) InflateRect(&f, 0, 1); else InflateRect(&f, 1, 0), ++f.Bottom;
    if (FTabStyle == tsRoundCorners) {
      switch (FTabOrientation) {
        case toTop: ++f.Top; break;
        case toLeft: f.Left += 2; break;
        case toBottom: --f.Bottom; break;
        case toRight: f.Right -= 2; break;
      }
    }
    Canvas->GetBrush()->SetStyle(bsSolid);
    // The focus rectangle is an XOR pattern that depends on the device context's colours. Fixed
    // black and white keep it independent of the colours used for the tab.
    Canvas->GetBrush()->SetColor(clWhite);
    Canvas->GetFont()->SetColor(clBlack);
    Canvas->DrawFocusRect(f);
  }
}

void TWbCustomTabControl::PaintCaption(TCanvas* Canvas, Integer Index, const TRect& T, TColor Color, bool Bold,
                                       Integer Shift) {
  HDC dc = Canvas->GetHandle();
  TSavedDC saved(Canvas);
  HFONT plain = CreateCaptionFont(Bold, false), underlined = CreateCaptionFont(Bold, true);
  SelectObject(dc, plain);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Color));
  const bool vtext = FTextOrientation == orVertical, down = FTabOrientation == toRight;
  const std::vector<String> lines = TabCaptionLines(FTabs->GetItems(Index)->Caption);
  std::vector<TSize> sizes;
  TSize block{0, 0};
  for (const String& line : lines) {
    String shown;
    // Lines are measured without their accelerator marks, so alignment goes by the text that is
    // really drawn.
    for (const Piece& p : LinePieces(line)) shown += p.Text;
    TSize e = MeasureLine(dc, shown);
    sizes.push_back(e);
    // e.cx runs along the text, e.cy across it.
    block.cx = std::max(block.cx, e.cx);
    block.cy += e.cy;
  }
  auto place = [](Integer from, Integer to, Integer size, Integer how) {
    // 0 means the start, 1 the centre and any other value the end. The alignment settings are
    // passed as plain numbers, so their order must match this.
    return how == 0 ? from : how == 1 ? from + (to - from - size) / 2 : to - size;
  };
  const Integer hAlign = FTextAlignment, vAlign = FTextAlignmentVertical;
  Integer across = vtext ? place(T.Left, T.Right, block.cy, hAlign) : place(T.Top, T.Bottom, block.cy, vAlign);
  // Lines turned 270 degrees extend to the left of their origin, so the first one starts at the
  // block's right edge. With a width of 40 and two centred lines of 12, across becomes 8 + 24 =
  // 32, and the lines start at 32 and 20.
  if (vtext && down) across += block.cy;
  for (size_t k = 0; k < lines.size(); ++k) {
    const TSize e = sizes[k];
    Integer x, y;
    if (!vtext) {
      x = place(T.Left, T.Right, e.cx, hAlign), y = across;
      across += e.cy;
    } else if (!down) {
      // Turned 90 degrees: read upwards, starting at the bottom end.
      x = across;
      // The start is the lower end of the text. In a height of 100 with a text length of 60,
      // centring gives 100 - 20 = 80, and the text runs up from 80 to 20.
      y = vAlign == vaBottom ? T.Bottom : vAlign == vaTop ? T.Top + e.cx : T.Bottom - (T.Bottom - T.Top - e.cx) / 2;
      across += e.cy;
    } else {
      // Turned 270 degrees: read downwards, lines following each other to the left.
      x = across;
      y = vAlign == vaTop ? T.Top : vAlign == vaBottom ? T.Bottom - e.cx : T.Top + (T.Bottom - T.Top - e.cx) / 2;
      across -= e.cy;
    }
    x += Shift, y += Shift;
    for (const Piece& p : LinePieces(lines[k])) {
      SelectObject(dc, p.Underline ? underlined : plain);
      TextOut(dc, x, y, p.Text.c_str(), int(p.Text.size()));
      const Integer advance = MeasureLine(dc, p.Text).cx;
      if (!vtext) x += advance;
      else if (!down) y -= advance;
      else y += advance;
    }
  }
  // A font must not be deleted while it is selected in a device context, so a stock font takes its
  // place first.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(plain);
  DeleteObject(underlined);
}

// ---- Cards ------------------------------------------------------------------------------------

void TWbCustomTabControl::PaintCard(TCanvas* Canvas, Integer Row) {
  TRect R = CardRect(Row);
  if (IsRectEmpty(&R)) return;
  // FillRect leaves out the right and bottom edges, while the frame's coordinates include them.
  // The extra pixel makes the fill reach under the frame.
  if (FCardVisible) ++R.Right, ++R.Bottom;
  bool handled = false;
  PaintCardBackground(Canvas, Row, R, handled);
  if (!handled) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    // With coloured tabs the cards of all rows take the colour of the current tab, not of their
    // own row.
    Canvas->GetBrush()->SetColor(FUseColoredTabs && FTabIndex >= 0 && FTabIndex < FTabs->GetCount()
                                     ? FTabs->GetItems(FTabIndex)->Color
                                     : GetColor());
    Canvas->FillRect(R);
  }
  // Without a frame there is no shadow either, since both are recorded together.
  if (!FShowCardFrame) return;
  RecordCardFrame(Row);
  ExecuteCommands(Canvas);
}

// ---- Drawing commands -------------------------------------------------------------------------

void TWbCustomTabControl::RecordOutline(Integer Index) {
  // The list is shared by outlines and card frames, so each recording clears it and must be
  // executed before the next one starts.
  FCommands.clear();
  TPoint P[6];
  Integer n = 0;
  if (!TabClientShape(Index, P, n)) throw Exception(LoadStr(SWbTabPointCount));
  // The two numbers after kind 0 tell a tab outline (0) or a card frame (1) and its index;
  // ExecuteCommands does not read them. Kind 1 has to come before the first line, because it sets
  // up the pen.
  FCommands.push_back({0, 0, Index});
  FCommands.push_back({1, 0, 0});
  auto move = [&](TPoint p) { FCommands.push_back({2, p.X, p.Y}); };
  auto line = [&](TPoint p) { FCommands.push_back({3, p.X, p.Y}); };
  if (FTabStyle != tsRoundCorners) {
    move(P[0]);
    for (Integer i = 1; i < n; ++i) line(P[i]);
  } else if (FTabOrientation != toLeft) {
    // Both runs start at the same corner point. LineTo leaves out its last pixel, so the corner
    // itself is drawn while the outer ends P[5] and P[0] stay free. The left orientation below
    // does the same from P[1].
    move(P[4]), line(P[5]);
    move(P[4]), line(P[3]), line(P[2]), line(P[1]), line(P[0]);
  } else {
    move(P[1]), line(P[0]);
    move(P[1]), line(P[2]), line(P[3]), line(P[4]), line(P[5]);
  }
}

void TWbCustomTabControl::RecordCardFrame(Integer Row) {
  FCommands.clear();
  const TRect R = CardRect(Row);
  const TPoint TL{R.Left, R.Top}, TR{R.Right, R.Top}, BR{R.Right, R.Bottom}, BL{R.Left, R.Bottom};
  FCommands.push_back({0, 1, Row});
  FCommands.push_back({1, 0, 0});
  auto M = [&](TPoint p) { FCommands.push_back({2, p.X, p.Y}); };
  auto L = [&](TPoint p) { FCommands.push_back({3, p.X, p.Y}); };
  auto at = [](TPoint p, Integer dx, Integer dy) { return TPoint{p.X + dx, p.Y + dy}; };
  const bool shadowCase = FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow;
  auto shadow = [&] {
    // The two-pixel bands right of and below the frame.
    RECT right{R.Right - 1, R.Top, R.Right + 1, R.Bottom + 1}, below{R.Left, R.Bottom - 1, R.Right + 1, R.Bottom + 1}, both;
    // Building the shadow needs a copy of the parent's background, so it is skipped when neither
    // band touches the area being painted.
    if (FHotTrackOnly || (!IntersectRect(&both, &right, &FPaintClip) && !IntersectRect(&both, &below, &FPaintClip)))
      return;
    // For a card from (0,20) to (100,200) the inner line runs from (99,21) down to (99,199) and
    // left to (0,199). The outer one goes from (99,20) by way of (100,20) and (100,200) to
    // (0,200), and then up to (0,199), where it replaces the inner shade at the end.
    M(at(TR, -1, 1));
    FCommands.push_back({4, BR.X - 1, BR.Y - 1});
    FCommands.push_back({4, BL.X, BL.Y - 1});
    M(at(TR, -1, 0));
    for (TPoint p : {TR, BR, BL, at(BL, 0, -1)}) FCommands.push_back({5, p.X, p.Y});
  };
  // Only the front card has a gap, and only while the current tab is fully shown. Past this test
  // FTabIndex is a valid index, which the strip lookup below relies on.
  const bool open = FTabIndex >= 0 && FTabIndex < FTabs->GetCount() && Row == 0 && TabFullyShown(FTabIndex);
  if (!open) {
    if (shadowCase) {
      // The frame stays two pixels inside the right and bottom edges to make room for the shadow.
      // For a card ending at (100,200) it runs at x = 98 and y = 198, and the bands take 99 to 100
      // and 199 to 200.
      M(TL), L(at(TR, -2, 0)), L(at(BR, -2, -2)), L(at(BL, 0, -2)), L(TL);
      shadow();
    } else {
      M(TL), L(TR);
      if (FShowFullFrame) L(BR), L(BL), L(TL);
    }
    return;
  }
  // The strip runs the same way on the control in both sequences, so the gap does too.
  const TRect s = TabStripRect(FTabIndex);
  // LineTo stops one pixel short. With a strip from 20 to 80 on a top card, the line up to G1 = 21
  // ends at 20 and the next starts at G2 = 80, leaving 21 to 79 open.
  const TPoint G1 = StripToClient({s.Left + 1, s.Bottom}), G2 = StripToClient({s.Right, s.Bottom});
  const bool full = FShowFullFrame;
  if (FTabStyle != tsRoundCorners) {
    switch (FTabOrientation) {
      case toTop:
        if (shadowCase) {
          M(TL), L(G1), M(G2), L(at(TR, -2, 0));
          if (full) L(at(BR, -2, -2)), L(at(BL, 0, -2)), L(at(TL, 0, -1));
          shadow();
        } else if (full) {
          M(TL), L(G1), M(G2), L(TR), L(BR), L(BL), L(TL);
        } else {
          M(TL), L(G1), M(G2), L(at(TR, 1, 0));
        }
        break;
      case toLeft:
        // G1 and G2 are used in the order in which the pen meets them. Here the path climbs from
        // the bottom left corner and reaches G1 first. Without the full frame the line lies one
        // pixel outside the card.
        if (full) M(TL), L(TR), L(BR), L(BL), L(G1), M(G2), L(TL);
        else M(at(BL, -1, 0)), L(at(G1, -1, 0)), M(at(G2, -1, 0)), L(at(TL, -1, 0));
        break;
      case toBottom:
        // The bottom edge is drawn from right to left, so the pixel LineTo leaves out is on the
        // other side. Taking 1 off both points keeps the same gap: with G1 = 21 and G2 = 80 the
        // lines end at 80 and resume at 20.
        if (full) M(TL), L(TR), L(BR), L(at(G2, -1, 0)), M(at(G1, -1, 0)), L(BL), L(TL);
        else M(at(BR, 0, 1)), L(at(G2, -1, 1)), M(at(G1, -1, 1)), L(at(BL, 0, 1));
        break;
      case toRight:
        if (full) M(TL), L(TR), L(G1), M(G2), L(BR), L(BL), L(TL);
        else M(at(TR, 1, 0)), L(at(G1, 1, 0)), M(at(G2, 1, 0)), L(at(BR, 1, 1));
        break;
    }
    return;
  }
  // A line of one pixel, which paints exactly the point G2.
  auto joint = [&] { M(G2), L(at(G2, 1, 0)); };
  switch (FTabOrientation) {
    case toTop:
      if (shadowCase) {
        M(at(BL, 0, -2)), L(TL), L(G1), M(G2), L(at(TR, -2, 0)), L(at(BR, -2, -2)), L(at(BL, -1, -2));
        shadow();
      } else if (full) {
        M(BL), L(TL), L(G1), M(G2), L(TR), L(BR), L(at(BL, -1, 0));
      } else {
        M(TL), L(G1), M(G2), L(at(TR, 1, 0));
      }
      joint();
      break;
    case toLeft:
      if (full) M(BL), L(G1), M(G2), L(TL), L(TR), L(BR), L(at(BL, -1, 0));
      else M(at(BL, -1, 0)), L(at(G1, -1, 0)), M(at(G2, -1, 0)), L(at(TL, -1, 0));
      break;
    case toBottom:
      if (full) M(BL), L(TL), L(TR), L(BR), L(at(G2, -1, 0)), M(at(G1, -1, 0)), L(BL);
      else M(at(BR, 0, 1)), L(at(G2, -1, 1)), M(at(G1, -1, 1)), L(at(BL, -1, 1));
      break;
    case toRight:
      if (full) M(BL), L(TL), L(at(TR, 1, 0)), M(TR), L(G1), M(G2), L(BR), L(at(BL, -1, 0));
      else M(at(TR, 1, 0)), L(at(G1, 1, 0)), M(at(G2, 1, 0)), L(at(BR, 1, 1));
      break;
  }
}

void TWbCustomTabControl::ExecuteCommands(TCanvas* Canvas) {
  const bool shadows = std::any_of(FCommands.begin(), FCommands.end(), [](const Command& c) { return c.Kind >= 4; });
  std::unique_ptr<TBitmap> parent;
  // The copy has the size of the whole control, so its pixels have the same coordinates as the
  // canvas. It is made only when a shadow was recorded.
  if (shadows) {
    parent = std::make_unique<TBitmap>();
    parent->SetSize(GetWidth(), GetHeight());
    PaintParentBackground(this, parent->GetCanvas(), false);
  }
  TColor lineColor = AdjustedFlatColor();
  // The position is tracked here as well, because the blends start from it and end by setting it
  // like a line does.
  TPoint pen{0, 0};
  for (const Command& c : FCommands) {
    switch (c.Kind) {
      case 0: lineColor = AdjustedFlatColor(); break;
      case 1:
        Canvas->GetPen()->SetStyle(psSolid);
        Canvas->GetPen()->SetWidth(1);
        Canvas->GetPen()->SetColor(lineColor);
        break;
      case 2:
        Canvas->MoveTo(c.X, c.Y);
        pen = {c.X, c.Y};
        break;
      case 3:
        Canvas->LineTo(c.X, c.Y);
        pen = {c.X, c.Y};
        break;
      default: {
        const Byte weight = c.Kind == 4 ? 30 : 15;
        const Integer dx = c.X > pen.X ? 1 : c.X < pen.X ? -1 : 0, dy = c.Y > pen.Y ? 1 : c.Y < pen.Y ? -1 : 0;
        // Unlike LineTo, a blend includes both ends. The step is at most one pixel in each
        // direction and the loop ends on an exact match, so a target must lie level, upright or at
        // 45 degrees from the pen.
        for (TPoint p = pen;; p.X += dx, p.Y += dy) {
          // The source is the parent's background, not the canvas, where the card's fill may
          // already lie. Pixels passed twice, such as the corner of the inner line, therefore do
          // not get darker.
          Canvas->SetPixel(p.X, p.Y, MixColors(clBlack, parent->GetCanvas()->GetPixel(p.X, p.Y), weight));
          if (p.X == c.X && p.Y == c.Y) break;
          if (dx == 0 && dy == 0) break;
        }
        Canvas->MoveTo(c.X, c.Y);
        pen = {c.X, c.Y};
      }
    }
  }
}
