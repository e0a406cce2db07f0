// The default look of menus: the menu frame and background, menu items with their icon column,
// caption and shortcut, separators, scroll buttons, metrics of checks and arrows, and the menu
// brush.

#include <memory>
#include <vector>

#include "gdi/Bitmaps.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "user/Rects.h"

// Paints the stock look of drop-down menus piece by piece and supplies the measures that go with
// it. Scroll and expand buttons are painted front to back: what is finished is taken out of the
// canvas clip, so a background filled later flows round it. An item goes the other way, from its
// band through glyph and description to caption and shortcut, with one text rectangle narrowed
// along the way. Composite measures such as the frame width fetch their parts through ClassRef(),
// and menu backgrounds are laid out against the whole client rectangle, whatever piece is being
// filled.
void TqzBarPainter::FillArrowShape(TkvCanvas* ACanvas, const TRect& R, TColor AColor) {
  FillAreaSolidOrTiled(ACanvas->DCHandle(), R, R, nullptr, AColor, nullptr);
}

void TqzBarPainter::DrawScrollArrow(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, bool ADown, TColor AColor,
                                    const TRect& R) {
  DrawClippedArrow(ACanvas, R, ADown, ClassRef()->ScrollArrowSize(AMenu->GetTextSizeValue()), AColor);
}

// The triangle serves as a clip region rather than being drawn as a polygon, so FillArrowShape
// only has to fill a plain rectangle. On return the caller's clip is back in force, less the arrow
// itself.
void TqzBarPainter::DrawClippedArrow(TkvCanvas* ACanvas, const TRect& R, bool ADown, Integer AArrowSize,
                                     TColor AColor) {
  HDC DC = ACanvas->DCHandle();
  TPoint corners[3];
  ComputeArrowTriangle(R, corners, ADown ? adDown : adUp, true, AArrowSize);
  // A polygon region leaves out its right and bottom edges: the points are widened by one pixel there.
  Integer cx = (corners[0].X + corners[1].X + corners[2].X) / 3;
  Integer cy = (corners[0].Y + corners[1].Y + corners[2].Y) / 3;
  POINT points[3];
  TRect bounds(corners[0].X, corners[0].Y, corners[0].X, corners[0].Y);
  for (int i = 0; i < 3; ++i) {
    // Only points beyond the centre move. A down arrow with corners (10,5), (18,5) and (14,9) has
    // its centre at (14,6), so the points become (10,5), (19,5) and (14,10), and the bounds 10,5
    // to 19,10.
    points[i] = {corners[i].X + (corners[i].X > cx ? 1 : 0), corners[i].Y + (corners[i].Y > cy ? 1 : 0)};
    bounds.Left = std::min<Integer>(bounds.Left, points[i].X);
    bounds.Top = std::min<Integer>(bounds.Top, points[i].Y);
    bounds.Right = std::max<Integer>(bounds.Right, points[i].X);
    bounds.Bottom = std::max<Integer>(bounds.Bottom, points[i].Y);
  }
  HRGN triangle = CreatePolygonRgn(points, 3, WINDING);
  HRGN saved = nullptr;
  bool existed = false;
  // The backup has to be taken before the triangle narrows the clip, as both ways out restore from
  // it.
  BackupClipRegion(DC, saved, existed);
  ExtSelectClipRgn(DC, triangle, RGN_AND);
  try {
    FillArrowShape(ACanvas, bounds, AColor);
  } catch (...) {
    // A fill that throws must not leave the canvas clipped to the arrow, nor leak the region.
    RestoreClipRegionBackup(DC, saved, existed);
    DeleteObject(triangle);
    throw;
  }
  // The old clip comes back before the triangle is subtracted. Subtracting it from the narrowed
  // clip would leave nothing, and all later painting would vanish.
  RestoreClipRegionBackup(DC, saved, existed);
  // The face painted next leaves the arrow alone.
  ExtSelectClipRgn(DC, triangle, RGN_DIFF);
  DeleteObject(triangle);
}

// The order matters: arrow and edge line each cut themselves out of the clip, and the face then
// fills the whole button rectangle. Painted first, the face would not be kept off them.
void TqzBarPainter::DrawScrollButton(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, bool ADown) {
  TRect r;
  GetScrollButtonRect(AMenu, ADown, r);
  DrawScrollArrow(AMenu, ACanvas, ADown, static_cast<TColor>(GetSysColor(COLOR_BTNTEXT)), r);
  DrawScrollButtonExtra(AMenu, ACanvas, ADown);
  DrawScrollButtonEdge(AMenu, ACanvas, ADown);
  DrawScrollButtonFace(AMenu, ACanvas, ADown);
}

void TqzBarPainter::DrawScrollButtonFace(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, bool ADown) {
  TRect r;
  GetScrollButtonRect(AMenu, ADown, r);
  AMenu->FillBackground(ACanvas->DCHandle(), r, false, clNone, AMenu->BackgroundBrush());
}

// Only the lower button has this line, and only when the bottom item starts a band; it stands in
// for the top edge of that band where the button meets it.
void TqzBarPainter::DrawScrollButtonEdge(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, bool ADown) {
  TqzBarItemControl* bottom = ADown ? AMenu->GetBottomItemControl() : nullptr;
  if (!bottom || !bottom->GetStartsBand()) return;
  TRect r;
  GetScrollButtonRect(AMenu, true, r);
  // One pixel high, and one pixel wider than the button on either side.
  TRect line(r.Left - 1, r.Top, r.Right + 1, r.Top + 1);
  FillWith(ACanvas->DCHandle(), line, SysColorBrushCode(bottom->GetNonRecent() ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
  ACanvas->ClipOutRect(line);
}

// Both buttons are strips of the items rectangle over its full width, the upper one at its top and
// the lower one at its bottom. With items from 0 to 200 and a height of 19 they cover 0 to 19 and
// 181 to 200.
void TqzBarPainter::GetScrollButtonRect(TqzBarSubMenuControl* AMenu, bool ADown, TRect& R) {
  R = AMenu->GetItemsRect();
  Integer height = ScrollButtonHeight(AMenu);
  if (ADown)
    R.Top = R.Bottom - height;
  else
    R.Bottom = R.Top + height;
}

Integer TqzBarPainter::ScrollButtonHeight(TqzBarSubMenuControl* AMenu) { return AMenu->GetTextSizeValue(); }

// The division drops its remainder: a height of 19 gives 19 / 3 - 1 = 5.
Integer TqzBarPainter::ScrollArrowSize(Integer AHeight) { return AHeight / 3 - 1; }

// Draws two chevrons pointing down, each made of n / 2 nested strokes one pixel apart. The pair is
// centred across R, but its height is taken from the mark size and not from R.
void TqzBarPainter::DrawExpandChevrons(TqzBarSubMenuControl* AMenu, HDC DC, bool AHot, const TRect& R) {
  Integer n = AMenu->GetChevronSize();
  // On a white face the flat looks select in a dark colour: the chevrons turn light there.
  bool light = HighContrastWhiteFace() && ClassRef()->IsFlat() && AHot;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(light ? COLOR_BTNFACE : COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(DC, pen);
  Integer x = (R.Left + R.Right - n - 1) / 2;
  Integer y0 = R.Top + (AMenu->MarkSizeMetric() - 2 * n) / 2;
  for (Integer i = 0; i < n; ++i) {
    // The second half of the strokes skips n / 2 rows, which parts the two chevrons. With n = 4
    // the strokes start at rows 0, 1, 4 and 5.
    Integer y = y0 + i + (i >= n / 2 ? n / 2 : 0);
    MoveToEx(DC, x, y, nullptr);
    LineTo(DC, x + n / 2, y + n / 2);
    // LineTo leaves out its end point, so the target lies one step past the last pixel wanted: for
    // an even n the stroke ends at x + n, level with its start.
    LineTo(DC, x + n + 1, y - 1);
  }
  SelectObject(DC, old);
  DeleteObject(pen);
}

// The button is composed in a memory bitmap and copied over in one go, so the background never
// shows without its chevrons. An empty rectangle returns before any GDI object is made.
void TqzBarPainter::DrawExpandButton(TqzBarSubMenuControl* AMenu, const TRect& R, bool AHot) {
  if (IsRectEmpty(&R)) return;
  TkvCanvas* canvas = AMenu->ActiveCanvas();
  HDC target = canvas->DCHandle();
  HDC DC = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, R.Width(), R.Height());
  HGDIOBJ old = SelectObject(DC, bitmap);
  // Shifting the origin lets the helpers draw in menu coordinates while the bitmap holds only R,
  // which also keeps a tiled background in step with the menu around it.
  SetWindowOrgEx(DC, R.Left, R.Top, nullptr);
  try {
    AMenu->FillBackground(DC, R, false, clNone, AMenu->BackgroundBrush());
    if (AHot) DrawExpandButtonHot(AMenu, DC, R);
    DrawExpandChevrons(AMenu, DC, AHot, R);
    // BitBlt reads its source in logical coordinates too, so the origin goes back to zero before
    // copying from 0, 0.
    SetWindowOrgEx(DC, 0, 0, nullptr);
    BitBlt(target, R.Left, R.Top, R.Width(), R.Height(), DC, 0, 0, SRCCOPY);
  } catch (...) {
    SelectObject(DC, old);
    DeleteObject(bitmap);
    DeleteDC(DC);
    throw;
  }
  // The bitmap must be out of the DC before it is deleted, hence the old one is selected first.
  SelectObject(DC, old);
  DeleteObject(bitmap);
  DeleteDC(DC);
  // Later fills of the menu leave the finished button alone.
  canvas->ClipOutRect(R);
}

void TqzBarPainter::DrawExpandButtonHot(TqzBarSubMenuControl* AMenu, HDC DC, const TRect& R) {
  RECT r = R;
  DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
  TRect inner = R;
  // The fill stays one pixel inside, so the raised edge just drawn survives.
  InflateRect(&inner, -1, -1);
  FillMenuBackground(AMenu, DC, clNone, AMenu->GetNonRecentBrush(), inner);
}

bool TqzBarPainter::ScrollButtonsHaveOwnBands() { return false; }

bool TqzBarPainter::MenuHasSideBand() { return false; }

bool TqzBarPainter::MenuOffsetsRecentGroup() { return false; }

Integer TqzBarPainter::MenuArrowOffset() { return 2; }

// The division comes first, so the width moves in steps: text sizes 16 to 19 all give 4 * 3 + 1 =
// 13.
Integer TqzBarPainter::MenuArrowWidth(Integer ATextSize) { return ATextSize / 4 * 3 + 1; }

Integer TqzBarPainter::MenuSeparatorHeight() { return 10; }

Integer TqzBarPainter::MenuFrameWidth() { return ClassRef()->MenuBorderSize() + ClassRef()->MenuInnerBorderSize(); }

Integer TqzBarPainter::MenuBorderSize() { return 1; }

Integer TqzBarPainter::MenuInnerBorderSize() { return 1; }

// The width is that of a menu arrow, so checks and arrows take the same column; the height follows
// the font set in the canvas.
void TqzBarPainter::GetMenuCheckSize(TkvCanvas* ACanvas, Integer ATextSize, Integer& AHeight, Integer& AWidth) {
  TqzBarPainterClass cls = ClassRef();
  AWidth = cls->MenuArrowWidth(ATextSize);
  AHeight = ACanvas->TextHeightOf("0") + 1;
  // An odd inset would leave the check off centre.
  Integer inset = cls->MenuCheckInset(AHeight);
  // The new height makes the inset one smaller, and so even. A height of 16 has an inset of 5 and
  // becomes 14, whose inset is 4; a height of 14 stays as it is.
  if (inset % 2 != 0) AHeight = 2 * inset + 4;
}

// A separator outside a menu has no icon column to clear, so it gets no indent.
Integer TqzBarPainter::SeparatorTextIndent(TqzBarItemControlDrawParams* AParams) {
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(AParams->ItemControl->GetParent());
  return menu ? ClassRef()->MenuTextStart(menu) : 0;
}

void TqzBarPainter::GetMenuContentMargins(TqzBarSubMenuControl*, TRect& R) {
  Integer inner = ClassRef()->MenuInnerBorderSize();
  R = TRect(inner, inner, inner, inner);
}

Integer TqzBarPainter::DetachCaptionHeight(TqzBarSubMenuControl* AMenu) { return AMenu->GetDetachCaptionHeight() + 3; }

Integer TqzBarPainter::MenuTextStart(TqzBarSubMenuControl* AMenu) { return AMenu->GetIconAreaSizeValue(); }

Integer TqzBarPainter::MenuTextIndent(TqzBarSubMenuControl* AMenu) {
  // Measured from the menu's left edge: the side band comes before the icon column.
  Integer indent = AMenu->GetBarSize() + AMenu->GetIconAreaSizeValue();
  // The indent is passed on for adjustment before it is returned, so the result need not be the
  // plain sum.
  ClassRef()->AdjustMenuItemWidth(indent);
  return indent;
}

Integer TqzBarPainter::MenuExtraLeft() { return 0; }

Integer TqzBarPainter::MenuExtraRight() { return 0; }

Integer TqzBarPainter::MenuCheckInset(Integer AHeight) { return (AHeight - 6) / 2; }

Integer TqzBarPainter::ReferenceTextSize() { return 19; }

void TqzBarPainter::GetMenuIconRect(const TRect& AItemRect, Integer AIconAreaSize, TRect& R) {
  R = AItemRect;
  R.Right = R.Left + AIconAreaSize;
}

void TqzBarPainter::GetMenuTextRect(TqzBarItemControlDrawParams* AParams, const TRect& AItemRect, TRect& R) {
  R = AItemRect;
  R.Left += ClassRef()->MenuCaptionIndent(AParams);
}

// Three pixels part the caption from what stands before it: the icon column in a menu, the glyph
// part of the control elsewhere.
Integer TqzBarPainter::MenuCaptionIndent(TqzBarItemControlDrawParams* AParams) {
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(AParams->ItemControl->GetParent());
  return (menu ? ClassRef()->MenuTextStart(menu) : AParams->ItemControl->GlyphPartWidth()) + 3;
}

// The gap lies above the item R and shares its left and right edges. For an item at 50 and a
// separator size of 10 it runs from 40 to 50, or from 39 to 49 when the item starts a non-recent
// band.
void TqzBarPainter::GetBandGapRect(TqzBarSubMenuControl* AMenu, TqzBarItemControl* AControl, TRect& ABand,
                                   const TRect& R) {
  ABand = R;
  // A band that starts a non-recent run stands a pixel lower: its gap follows it.
  ABand.Bottom = R.Top - (AControl->GetNonRecent() && AControl->GetStartsBand() ? 1 : 0);
  ABand.Top = ABand.Bottom - AMenu->SeparatorSize();
}

void TqzBarPainter::GetDetachCaptionInset(TqzBarSubMenuControl*, TRect& R) { InflateRect(&R, -3, -3); }

void TqzBarPainter::DrawScrollButtonExtra(TqzBarSubMenuControl*, TkvCanvas*, bool) {}

// R is what gets filled, while the client rectangle anchors the bitmap, so neighbouring pieces
// join without a seam.
void TqzBarPainter::FillMenuBackground(TqzBarSubMenuControl* AMenu, HDC DC, TColor AColor, HBRUSH ABrush,
                                       const TRect& R) {
  FillAreaSolidOrTiled(DC, R, AMenu->GetClientRect(), AMenu->GetBackgroundBitmap(), AColor, ABrush);
}

void TqzBarPainter::DrawMenuBorder(TqzBarSubMenuControl* AMenu, HDC DC, const TRect& R) {
  HBRUSH face = SysColorBrushCode(COLOR_BTNFACE);
  // The left line stops short of the bottom row and the top line short of the right column: those
  // corners belong to the edge drawn next.
  FillWith(DC, TRect(R.Left, R.Top, R.Left + 1, R.Bottom - 1), face);
  FillWith(DC, TRect(R.Left + 1, R.Top, R.Right - 1, R.Top + 1), face);
  RECT r = R;
  DrawEdge(DC, &r, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
  if (!AMenu->HasDetachCaption()) return;
  // With a detach caption a second, raised edge follows one pixel further in. It has no bottom
  // side, since the menu goes on below it.
  r = R;
  InflateRect(&r, -1, -1);
  DrawEdge(DC, &r, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_RIGHT);
  TRect band(r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 1 + AMenu->GetDetachCaptionHeight() - 1);
  // Only the outline of the band takes the face colour; the caption itself is filled separately,
  // in the rectangle the menu gives for it.
  FrameWith(DC, band, face);
  TRect caption;
  AMenu->GetDetachCaptionRect(caption);
  DrawDetachCaption(AMenu, DC, caption);
}

void TqzBarPainter::DrawMenuInnerFrame(TqzBarSubMenuControl* AMenu, HDC DC, HBRUSH ABrush, const TRect& R) {
  TRect frame = R;
  // Under a detach caption the frame's top edge lies in the caption's band: the rows it leaves
  // take the background.
  bool detach = AMenu->HasDetachCaption();
  // With R.Top at 20 the edge moves up to row 18 and the brush frame to row 19; rows 20 and 21 are
  // filled at the end.
  if (detach) frame.Top -= 2;
  RECT r = frame;
  DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
  InflateRect(&frame, -1, -1);
  FrameWith(DC, frame, ABrush);
  if (detach) FillWith(DC, TRect(frame.Left, R.Top, frame.Right, R.Top + 2), ABrush);
}

void TqzBarPainter::DrawDetachCaption(TqzBarSubMenuControl* AMenu, HDC DC, const TRect& R) {
  FillWith(DC, R, SysColorBrushCode(AMenu->GetDetachCaptionHot() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

void TqzBarPainter::DrawMenuSeparatorItem(TqzBarSubMenuControl* AMenu, TqzBarItemControl* AControl, const TRect& R,
                                          TkvCanvas* ACanvas) {
  // Only a separator inside a non-recent band takes the band's brush; the others stand on the menu.
  bool inBand = AControl->GetNonRecent() && !AControl->GetStartsBand();
  TRect fill = R;
  if (inBand) {
    // The band reaches past the item, two pixels on the right and, where no side bar stands there,
    // one on the left. The line below is still measured from R.
    fill.Right += 2;
    if (AMenu->GetBarSize() == 0) fill.Left -= 1;
  }
  HBRUSH brush = inBand ? AMenu->BackgroundBrush() : AMenu->MenuBackgroundBrush();
  ClassRef()->FillItemBackground(AControl, ACanvas->DCHandle(), inBand, brush, fill);
  TRect line = R;
  Integer indent = ClassRef()->MenuGroupIndent();
  // In a separator 10 pixels high the line starts 4 down, and as an etched edge is two pixels
  // thick, 4 remain beneath it.
  InflateRect(&line, -indent, -4);
  DrawMenuSeparatorLine(ACanvas, line);
}

void TqzBarPainter::DrawMenuItemFrame(TqzBarSubMenuControl*, TqzBarItemControl*, Integer, const TRect&, HDC) {}

void TqzBarPainter::DrawMenuSeparatorLine(TkvCanvas* ACanvas, const TRect& R) {
  RECT r = R;
  DrawEdge(ACanvas->DCHandle(), &r, EDGE_ETCHED, BF_TOP);
}

// On false ABrush is left untouched, so the caller must look at the result before using it.
bool TqzBarPainter::GetMenuBackgroundBrush(TqzBarSubMenuControl* AMenu, HBRUSH& ABrush) {
  TqzBarPainterClass cls = ClassRef();
  if (!cls->HotTracksWindowParts()) return false;
  ABrush = cls->MenuBrush(AMenu);
  return true;
}

Integer TqzBarPainter::MenuItemTextSize(TkvCanvas* ACanvas) { return ClassRef()->BarTextSize(ACanvas); }

HBRUSH TqzBarPainter::MenuBrush(TqzBarSubMenuControl*) { return SysColorBrushCode(COLOR_BTNFACE); }

void TqzBarPainter::DrawAppMenuFrame(TqzBarSubMenuControl* AMenu, HDC DC, const TRect& R) { DrawMenuBorder(AMenu, DC, R); }

void TqzBarPainter::DrawAppMenuExtra(TqzBarItemControlDrawParams*, const TRect&) {}

// R is cut out of the clip first, so the fill of the whole client area reaches everything but R.
// The clip stays that way for whatever is drawn next.
void TqzBarPainter::DrawAppMenuPane(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, const TRect& R, HBRUSH ABrush) {
  ACanvas->ClipOutRect(R);
  FillMenuBackground(AMenu, ACanvas->DCHandle(), clNone, ABrush, AMenu->GetClientRect());
}

void TqzBarPainter::GetAppMenuMargins(TRect& AMargins) { AMargins = TRect(); }

void TqzBarPainter::FillAppMenuPane(TqzBarSubMenuControl* AMenu, HDC DC, TColor AColor, HBRUSH ABrush, const TRect& R) {
  FillAreaSolidOrTiled(DC, R, AMenu->GetClientRect(), AMenu->GetBackgroundBitmap(), AColor, ABrush);
}

void TqzBarPainter::DrawAppMenuSeparator(TqzBarSubMenuControl* AMenu, HDC DC, bool AHorizontal, HBRUSH ABrush,
                                         const TRect& R) {
  DrawBarSeparator(AMenu, DC, AHorizontal, ABrush, R);
}

// ---- Menu items ----------------------------------------------------------------------------------

void TqzBarPainter::DrawMenuButtonItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  TqzBarPainterClass cls = ClassRef();
  HDC DC = AParams->TargetCanvas->DCHandle();
  DrawMenuItemBand(AParams, R);
  // The glyph call is made even when there is no image: the icon column is still handled, with
  // this flag saying that it is empty.
  bool absent = !(AParams->ContentParts & qzContentIcon) || !control->HasImage(AParams->GlyphSizeKind);
  TRect icon, glyph;
  cls->GetMenuIconRect(R, control->GetParent()->GetIconAreaSizeValue(), icon);
  DrawItemGlyph(AParams, DC, icon, TRect(), absent, false, glyph);
  if (!(AParams->ContentParts & qzContentText)) return;
  TRect text;
  cls->GetMenuTextRect(AParams, R, text);
  Integer extra = cls->MenuExtraLeft();
  text.Top -= extra;
  text.Bottom += extra;
  bool flat = cls->IsFlatOnColouredFace();
  TkvCanvas* canvas = AParams->TargetCanvas;
  // The canvas puts its font on the DC first: the caption was measured in it.
  canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  // An item without a link has no links to ask, and so shows neither description nor shortcut.
  TqzBarItemLinks* links = control->GetLink() ? control->GetLink()->GetLinks() : nullptr;
  bool described = control->GetMenuItemSize() == misLarge && links && links->GetEffectiveShowDescriptions() &&
                   !AParams->DescriptionText.empty();
  std::unique_ptr<TFont> plainFont;
  if (described) {
    // The description goes first because it is measured and drawn in the plain font, and because
    // it cuts the text rectangle down to the part left for the caption.
    DrawMenuItemDescription(AParams, text);
    // Above its description the caption reads as a heading.
    plainFont = std::make_unique<TFont>();
    // A copy is kept, as assigning the bold font overwrites the canvas font.
    plainFont->Assign(canvas->CurrentFont());
    TFont bold;
    bold.Assign(canvas->CurrentFont());
    bold.SetStyle(bold.GetStyle() + TFontStyles{fsBold});
    canvas->AssignFont(&bold);
    canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  }
  DrawCaptionText(control, DC, DT_SINGLELINE, flat, false, false, AParams->SelectedLook, AParams->EnabledLook, 0, text,
                  AParams->CaptionText);
  // The plain font returns before the shortcut is drawn, and also before the early exit below, so
  // the next item does not start in bold.
  if (plainFont) {
    canvas->AssignFont(plainFont.get());
    canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  }
  if (AParams->ShortCutText.empty() || !links || !links->GetEffectiveShowShortCuts()) return;
  // The shortcut shares the caption's rectangle and is aligned to its right end; only the gap at
  // that end is taken off here.
  text.Right -= MenuShortCutEndGap(control->GetParent()->GetTextSizeValue());
  DrawCaptionText(control, DC, DT_SINGLELINE, flat, false, false, AParams->SelectedLook, AParams->EnabledLook, 2, text,
                  AParams->ShortCutText);
}

void TqzBarPainter::DrawMenuItemDescription(TqzBarItemControlDrawParams* AParams, TRect& ATextRect) {
  TqzBarItemControl* control = AParams->ItemControl;
  TkvCanvas* canvas = AParams->TargetCanvas;
  HDC DC = canvas->DCHandle();
  // Two lines under the caption, the spare height shared out above, between and below them.
  Integer h = canvas->TextHeightOf("Wg");
  // In a row 59 high with lines of 13 the spare height is (59 - 39) / 4 = 5. The description then
  // starts 2 * 5 + 2 * 13 = 36 above the bottom, which leaves 23 for the caption.
  Integer spare = (ATextRect.Height() - 3 * h) / 4;
  TRect r(ATextRect.Left, ATextRect.Bottom - spare * 2 - 2 * h,
          ATextRect.Right - control->GetParent()->GetTextSizeValue(), ATextRect.Bottom);
  // The caller draws the caption in what remains above the description.
  ATextRect.Bottom = r.Top;
  std::vector<String> lines;
  SplitTextToWidth(AParams->DescriptionText, canvas, r, lines);
  // Whatever does not fit the first line goes on the second, which ends in an ellipsis when it is
  // still too long.
  if (lines.size() > 2) lines[1] = Trim(AParams->DescriptionText.substr(lines[0].size()));
  // The cut comes after the second line has been rebuilt, since both tests depend on the full
  // count of lines. One or two lines pass through unchanged.
  if (lines.size() > 2) lines.resize(2);
  bool flat = ClassRef()->IsFlatOnColouredFace();
  for (const String& line : lines) {
    DrawCaptionText(control, DC, DT_END_ELLIPSIS, flat, true, false, AParams->SelectedLook, AParams->EnabledLook, 0, r,
                    line);
    // Only the top moves down, by one line height; the bottom stays at the end of the row.
    r.Top += h;
  }
}
