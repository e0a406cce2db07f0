// The default look of the bar painter: metrics, brushes, backgrounds, separators and the mark of
// bar windows.

#include "toolkit/bars/qzBarPainter.h"

#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/SysColors.h"
#include "gdi/SysMetrics.h"
#include "gdi/TextLayout.h"
#include "gdi/UxTheme.h"
#include "rtl/Math.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarXPPainter.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/Focus.h"
#include "user/Rects.h"
#include "user/WindowTree.h"

// Supplies the plain style's answers to what bar windows ask while they lay out and paint
// themselves. Many methods return a single value, and the larger methods fetch those values
// through ClassRef() or this, so a style that overrides one small answer also changes the results
// built from it. ClassRef() leads to one static instance shared by the whole class, so anything
// reached through it must not depend on the state of the manager's own painter. The methods here
// keep no fields and work from their arguments, the system metrics and the theme data. Brushes
// they hand out may be system-colour codes, so callers fill with them and do not delete them.
TAVREN_CLASS_IMPL(TqzBarPainter)

bool IsManagerFormActive(TqzBarManager* AManager) {
  // The owner may be a control nested in the form, so GetAncestor climbs to the top-level window
  // before comparing. GetActiveWindow answers only for the calling thread and is null when none of
  // its windows is active, which gives false here. A null manager, a missing owner control or one
  // without a window also gives false, and the handle is read only after that check.
  TWinControl* owner = AManager ? AManager->GetOwnerControl() : nullptr;
  return owner && owner->HandleAllocated() && GetAncestor(owner->GetHandle(), GA_ROOT) == GetActiveWindow();
}

namespace {

// The Status class's gripper part.
constexpr int kStatusGripperPart = 3;

void FillTriangle(HDC DC, const POINT (&APoints)[3], TColor AColor) {
  FillPolygonWithColors(DC, APoints, 2, AColor, AColor);
}

}  // namespace

TqzBarPainter::TqzBarPainter(TObject*) {}

void TqzBarPainter::DrawBarBackground(TCustomqzBarControl* ABarControl, TkvCanvas* ACanvas) {
  ABarControl->FillBackground(ACanvas->DCHandle(), ABarControl->GetClientRect(), false, clNone,
                              ABarControl->BackgroundBrush());
}

void TqzBarPainter::DrawSkinnedBarFrame(TCustomqzBarControl*, HDC) {}

// Shrinks the window rectangle by the floating border, then keeps only the caption's height from
// the top. With borders of 4 and a caption height of 22, a window of (0, 0, 200, 100) gives (4, 4,
// 196, 26).
void TqzBarPainter::GetFloatingCaptionRect(const TRect& AWindowRect, TRect& ARect) {
  TqzBarPainterClass cls = ClassRef();
  ARect = AWindowRect;
  InflateRect(&ARect, -cls->FloatBorderX(), -cls->FloatBorderY());
  ARect.Bottom = ARect.Top + cls->SmallCaptionHeight();
}

bool TqzBarPainter::DrawsBarFrameItself() { return false; }

bool TqzBarPainter::AllowsLargeIcons() { return true; }

// Below 17 pixels the mark's contents are packed tighter: DrawMarkChevrons starts at row 3 instead
// of 4, and DrawMarkGlyphs lifts its arrow by one pixel. At a height of 16 the chevrons take rows
// 3 to 7 and the arrow starts at row 8, so the two do not overlap.
bool TqzBarPainter::IsMarkRectShort(TCustomqzBarControl*, const TRect& R) { return R.Height() < 17; }

TColor TqzBarPainter::CaptionSysColor(Integer AStateIndex) {
  return AStateIndex == 0 ? clInactiveCaption : clActiveCaption;
}

TColor TqzBarPainter::CaptionTextColor(TCustomqzBarControl*) { return clCaptionText; }

TColor TqzBarPainter::MarkArrowColor(TCustomqzBarControl*, Integer) { return clCaptionText; }

void TqzBarPainter::DrawSizeGrip(TCustomqzBarControl*, HDC DC, HBRUSH, const TRect& R) {
  // GetSizeGripSize makes the same two tests, so the themed part is drawn in a themed size. Keep
  // the conditions in step when changing either.
  if (ClassRef()->PaintsNativeBackground() && ThemeAvailableFor(totStatus)) {
    RECT r = R;
    DrawThemeBackground(ObtainTheme(totStatus), DC, kStatusGripperPart, 0, &r, nullptr);
  } else {
    DrawMaskedSizeGrip(DC, R);
  }
}

void TqzBarPainter::DrawMarkArrow(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  // The triangle's base covers 7 pixels, x to x + 6. In a mark from 0 to 11, x is 2, which leaves
  // 2 pixels free on each side.
  Integer x = (R.Left + R.Right - 7) / 2;
  // Rounded up, also for odd negative sums.
  Integer sum = R.Top + R.Bottom - 4;
  // The division truncates towards zero, so only a positive odd sum needs the extra 1. A sum of 13
  // gives 7, and a sum of -3 gives -1, both rounded up.
  Integer y = sum / 2 + (sum % 2 > 0 ? 1 : 0);
  POINT points[3] = {{x, y}, {x + 6, y}, {x + 3, y + 3}};
  FillTriangle(DC, points, ClassRef()->MarkArrowColor(ABarControl, ABarControl->GetMarkState()));
}

// Draws one chevron as two polylines a pixel apart, which makes the stroke two pixels thick.
// Polyline leaves out its last point, so the third point lies one step beyond the visible end and
// each arm comes out equally long. APosition runs along the bar; the position across it is counted
// from the window's edge, and R serves only for the short test.
void TqzBarPainter::DrawMarkChevrons(TCustomqzBarControl* ABarControl, HDC DC, Integer APosition, const TRect& R) {
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(clBtnText));
  HGDIOBJ previous = SelectObject(DC, pen);
  Integer p = APosition;
  if (!ABarControl->IsVertical()) {
    Integer y = ClassRef()->IsMarkRectShort(ABarControl, R) ? 3 : 4;
    const POINT first[3] = {{p, y}, {p + 2, y + 2}, {p - 1, y + 5}};
    const POINT second[3] = {{p + 1, y}, {p + 3, y + 2}, {p, y + 5}};
    Polyline(DC, first, 3);
    Polyline(DC, second, 3);
  } else {
    // On a vertical bar the chevrons point down and are placed from the client area's right edge,
    // covering the columns from w - 8 to w - 4.
    Integer w = ABarControl->GetClientWidth();
    const POINT first[3] = {{w - 8, p}, {w - 6, p + 2}, {w - 3, p - 1}};
    const POINT second[3] = {{w - 8, p + 1}, {w - 6, p + 3}, {w - 3, p}};
    Polyline(DC, first, 3);
    Polyline(DC, second, 3);
  }
  SelectBackAndDelete(DC, previous);
}

void TqzBarPainter::DrawMarkBackground(TCustomqzBarControl*, HDC, HBRUSH, const TRect&) {}

// Draws the customizing arrow at the far end of the mark and, for a toolbar with hidden links, two
// chevrons at its start. Both steps ask the class reference, so a style can change the colour, the
// short test or the chevrons separately.
void TqzBarPainter::DrawMarkGlyphs(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  bool vertical = ABarControl->IsVertical();
  if (cls->SupportsQuickCustomizing()) {
    // MarkElementColorIndex answers a system colour index, not a colour, so it has to go through
    // GetSysColor first.
    TColor color = static_cast<TColor>(GetSysColor(cls->MarkElementColorIndex(ABarControl)));
    if (!vertical) {
      // The arrow is 5 pixels wide, so starting at 3 centres it in the default 11-pixel mark: 3
      // free, 5 drawn, 3 free.
      Integer x = R.Left + 3;
      Integer y = R.Bottom - 7 - (cls->IsMarkRectShort(ABarControl, R) ? 1 : 0);
      POINT points[3] = {{x, y}, {x + 4, y}, {x + 2, y + 2}};
      FillTriangle(DC, points, color);
    } else {
      // On a vertical bar the arrow points left: its upright side is at x and its tip two pixels
      // to the left.
      Integer x = R.Left + 5, y = R.Top + 3;
      POINT points[3] = {{x, y}, {x, y + 4}, {x - 2, y + 2}};
      FillTriangle(DC, points, color);
    }
  }
  // Other kinds of bar window fail the cast and get no chevrons, only the arrow above.
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  if (!toolbar || !toolbar->GetLinksHidden()) return;
  Integer start = vertical ? R.Top : R.Left;
  // The offsets 2 and 6 put the chevrons side by side: each covers four pixels along the bar, 2 to
  // 5 and 6 to 9.
  cls->DrawMarkChevrons(ABarControl, DC, start + 2, R);
  cls->DrawMarkChevrons(ABarControl, DC, start + 6, R);
}

// Expects a window that shows its mark: an empty rectangle at the origin would count as a mark
// before the text and move the text to 3. With the text at 6 and a mark from 4 to 15, the text
// moves to 18. With a mark starting at 170, the text moves to 8 and the caption ends at 170.
void TqzBarPainter::OffsetFloatingCaption(TCustomqzBarControl* ABarControl, Integer& ATextX, TRect& ACaptionRect) {
  TRect mark;
  ABarControl->MarkRect(mark);
  if (mark.Left < ATextX) {
    ATextX = mark.Right + 3;
    return;
  }
  // A mark at the band's far end (beside the close button): placing the text after it would leave
  // no room at all, and the caption would never be drawn. The text keeps the band's start and
  // stops at the mark instead.
  ATextX += 2;
  ACaptionRect.Right = mark.Left;
}

Integer TqzBarPainter::MarkElementColorIndex(TCustomqzBarControl*) { return COLOR_BTNTEXT; }

void TqzBarPainter::GetTextMargins(TRect& AMargins) { AMargins = TRect(4, 0, 0, 0); }

void TqzBarPainter::GetCaptionExtent(TqzBarItemControlDrawParams* AParams, TRect& R) {
  // R is cleared first, so a missing canvas or an empty caption yields a zero extent and not the
  // caller's old values.
  R = TRect();
  if (!AParams->TargetCanvas || AParams->CaptionText.empty()) return;
  AParams->TargetCanvas->MeasureTextInRect(AParams->CaptionText, R, ktfSingleLine | ktfShowPrefix);
}

Integer TqzBarPainter::DockedBarSpacing() { return 0; }

Integer TqzBarPainter::BarContentIndent() { return 0; }

// Uses the window's text size, or 40 pixels scaled by the window's ratio when the links show large
// items, so a ratio of 1.25 gives 50. The result then passes through AdjustMenuItemHeight, where a
// style can change it. A window without links keeps the text size.
Integer TqzBarPainter::MenuIconAreaSize(TCustomqzBarControl* ABarControl) {
  Integer size = ABarControl->GetTextSizeValue();
  TqzBarItemLinks* links = ABarControl->GetItemLinks();
  if (links && links->GetEffectiveItemSize() == misLarge)
    size = static_cast<Integer>(Round(40 * ABarControl->GetRatio()));
  ClassRef()->AdjustMenuItemHeight(size);
  return size;
}

Integer TqzBarPainter::BarTextSize(TkvCanvas* ACanvas) { return ACanvas->TextHeightOf("Wg") + 6; }

Integer TqzBarPainter::PopupBorderWidth() { return 2; }

bool TqzBarPainter::IsFlat() { return false; }

Integer TqzBarPainter::GripperOffset() { return 0; }

Integer TqzBarPainter::FloatBorderX() { return GetSystemMetrics(SM_CXFRAME); }

Integer TqzBarPainter::FloatBorderY() { return GetSystemMetrics(SM_CYFRAME); }

Integer TqzBarPainter::DockedBorderMetric() { return 0; }

Integer TqzBarPainter::GripperAreaSize(TCustomqzBarControl*) { return 0; }

Integer TqzBarPainter::GripperWidth(TCustomqzBarControl*) { return 3; }

Integer TqzBarPainter::MenuGroupIndent() { return 0; }

bool TqzBarPainter::PaintsNativeBackground() { return false; }

bool TqzBarPainter::BarWindowFlag(TCustomqzBarControl*) { return false; }

// IsControlFlat asks this method, which ends in the class's IsFlat, so overriding IsFlat alone
// switches all these answers together.
bool TqzBarPainter::IsWindowFlat(TCustomqzBarControl*) {
  // No customizing copy of a bar window exists yet: every window counts.
  return IsFlatInstance();
}

bool TqzBarPainter::IsControlFlat(TCustomqzBarControl* ABarControl) { return IsWindowFlat(ABarControl); }

HBRUSH TqzBarPainter::OwnerLinkBrush(TqzBarManager* AManager) {
  // The tint of the flat looks' menu band, so that an opened element and its menu read as one.
  return AManager ? AManager->FlatFaceBrush() : SysColorBrushCode(COLOR_BTNFACE);
}

Integer TqzBarPainter::DockRowGap() { return 0; }

void TqzBarPainter::DrawQuickFrame(TCustomqzBarControl* ABarControl, HDC DC) {
  TRect strip;
  ABarControl->GetOwnerJoinRect(false, strip);
  // The strip is empty when there is nothing to join, and then the window is left untouched.
  if (IsRectEmpty(&strip)) return;
  RECT r = strip;
  FillRect(DC, &r, ClassRef()->OwnerLinkBrush(ABarControl->GetControlBarManager()));
}

// This is a colour code and not a GDI object: FillRect accepts it, but it cannot be selected into
// a DC or deleted.
HBRUSH TqzBarPainter::ToolbarBrush(TCustomqzBarControl*) { return SysColorBrushCode(COLOR_BTNFACE); }

// QuickBarBrush falls back to this brush and this one to ToolbarBrush, each through the class
// reference. A style that overrides only ToolbarBrush therefore recolours all three.
HBRUSH TqzBarPainter::BarBrush(TCustomqzBarControl* ABarControl) { return ClassRef()->ToolbarBrush(ABarControl); }

HBRUSH TqzBarPainter::QuickBarBrush(TCustomqzBarControl* ABarControl) { return ClassRef()->BarBrush(ABarControl); }

HBRUSH TqzBarPainter::DownBrush(TCustomqzBarControl*) { return CheckerboardBrush(); }

HBRUSH TqzBarPainter::DownSelectedBrush(TCustomqzBarControl*) { return SysColorBrushCode(COLOR_BTNFACE); }

HBRUSH TqzBarPainter::SelectedBrush(TCustomqzBarControl*) { return SysColorBrushCode(COLOR_HIGHLIGHT); }

// The result is odd for any character width, which gives the arrow a middle column: a width of 6
// gives 11.
Integer TqzBarPainter::ComboArrowWidthFor(TCustomqzBarControl*, Integer ACharWidth) { return 2 * ACharWidth - 1; }

void TqzBarPainter::AdjustWindowShape(HWND, const TRect&, bool) {}

bool TqzBarPainter::HotTracksWindowParts() { return true; }

bool TqzBarPainter::SupportsQuickCustomizing() { return true; }

// Centres the two-pixel etched line in the separator's thickness: (6 - 2) / 2 leaves 2 pixels on
// each side. A style that changes SeparatorThickness gets a matching offset.
Integer TqzBarPainter::SeparatorOffset() { return (SeparatorThickness() - 2) / 2; }

Integer TqzBarPainter::SeparatorThickness() { return 6; }

void TqzBarPainter::GetDockedBorderRect(TCustomqzBarControl*, TRect& R) {
  // R carries four border widths here, not a position.
  Integer width = ClassRef()->DockedBorderWidth();
  R = TRect(width, width, width, width);
}

Integer TqzBarPainter::DockedBorderWidth() { return 1; }

void TqzBarPainter::GetDockedMargins(TqzBar*, Integer, TRect& R) { R = TRect(2, 2, 2, 2); }

Integer TqzBarPainter::FloatingCaptionHeight() { return ClassRef()->SmallCaptionHeight() + 1; }

void TqzBarPainter::FillCaptionBackground(TCustomqzBarControl*, HDC DC, HBRUSH ABrush, const TRect& R) {
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

Integer TqzBarPainter::SmallCaptionHeight() {
  NONCLIENTMETRICS metrics;
  // The call reads cbSize to learn which layout of the structure it is given, so it must be set
  // beforehand.
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  return metrics.iCaptionHeight;
}

bool TqzBarPainter::HasCaptionBackground() { return false; }

void TqzBarPainter::GetCaptionButtonSize(TSize& ASize) {
  Integer height = ClassRef()->SmallCaptionHeight();
  ASize = TSize(height, height);
}

void TqzBarPainter::DrawBarSeparator(TCustomqzBarControl* ABarControl, HDC DC, bool AHorizontal, HBRUSH ABrush,
                                     const TRect& R) {
  Integer offset = SeparatorOffset();
  // The etched line stops one pixel short of its far end: the background goes under all of it.
  ABarControl->FillBackground(DC, R, false, clNone, ABrush);
  RECT line = R;
  // AHorizontal is the direction of the line itself. The rectangle is narrowed across that
  // direction only, so the line keeps its full length, and DrawEdge draws just the one edge of
  // what is left.
  if (AHorizontal) {
    line.Top += offset;
    line.Bottom -= offset;
    DrawEdge(DC, &line, EDGE_ETCHED, BF_TOP);
  } else {
    line.Left += offset;
    line.Right -= offset;
    DrawEdge(DC, &line, EDGE_ETCHED, BF_LEFT);
  }
}

void TqzBarPainter::DrawCaptionButtonFace(TCustomqzBarControl* ABarControl, HDC DC, Integer AState,
                                          const TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  RECT r = R;
  if (AState == 0) {
    // The brush is made for this fill alone and deleted at once, unlike the window's brushes used
    // below, which stay with their owner.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(ABarControl->GetCaptionSysColor()));
    FillRect(DC, &r, brush);
    DeleteObject(brush);
    return;
  }
  cls->DrawSelectedFrame(DC, R);
  // The fill stays one pixel inside R, otherwise it would cover the frame just drawn. State 1
  // takes the selected brush, any other non-zero state the pressed one.
  InflateRect(&r, -1, -1);
  FillRect(DC, &r, AState == 1 ? ABarControl->SelectedBrush() : ABarControl->DownSelectedBrush());
}

void TqzBarPainter::DrawCloseButton(TCustomqzBarControl*, HDC, const TRect&) {}

void TqzBarPainter::DrawDockedBorder(TCustomqzBarControl*, HDC, HBRUSH, const TRect&) {}

void TqzBarPainter::DrawFloatingBorder(TCustomqzBarControl*, HDC, HBRUSH, const TRect&, const TRect&) {}

void TqzBarPainter::DrawFloatingMark(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  DrawMarkArrow(ABarControl, DC, R);
}

void TqzBarPainter::DrawMDIButton(TCustomqzBarControl*, Integer, const TRect&, HDC, Integer) {}

bool TqzBarPainter::MDIButtonGlyph(Integer AButton, UINT& AGlyph) {
  static constexpr UINT kGlyphs[3] = {DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
  // An index outside 0 to 2 leaves AGlyph as it was, so callers must check the result before using
  // it.
  if (AButton < 0 || AButton > 2) return false;
  AGlyph = kGlyphs[AButton];
  return true;
}

// Clears a column as wide as the grip over the full height of the area, then draws the grip in its
// bottom right corner. In an area of (0, 0, 300, 22) with a 16-pixel grip, the fill covers x 284
// to 300 and the grip starts at y 6. Nothing is painted when the margins use up the area or the
// grip has no size.
void TqzBarPainter::DrawSizeGripArea(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& R) {
  TRect margins;
  GetSizeGripMargins(margins);
  TRect area(R.Left + margins.Left, R.Top + margins.Top, R.Right - margins.Right, R.Bottom - margins.Bottom);
  TSize grip;
  GetSizeGripSize(ABarControl->GetControlBarManager(), grip);
  if (IsRectEmpty(&area) || grip.cx <= 0 || grip.cy <= 0) return;
  ABarControl->FillBackground(DC, TRect(area.Right - grip.cx, area.Top, area.Right, area.Bottom), false, clNone,
                              ABrush);
  DrawSizeGrip(ABarControl, DC, ABrush,
               TRect(area.Right - grip.cx, area.Bottom - grip.cy, area.Right, area.Bottom));
}

// Only the top rows of R are filled, as many as CaptionStripHeight answers (2 by default); the
// rest of R is left alone.
void TqzBarPainter::FillCaptionStrip(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& R) {
  ABarControl->FillBackground(DC, TRect(R.Left, R.Top, R.Right, R.Top + ClassRef()->CaptionStripHeight()), false,
                              clNone, ABrush);
}

Integer TqzBarPainter::FloatingFrameInset() { return 0; }

Integer TqzBarPainter::FloatingCaptionTopExtra() { return 0; }

Integer TqzBarPainter::FloatingCaptionBottomExtra() { return 0; }

bool TqzBarPainter::LeavesCloseButtonToSystem() { return false; }

bool TqzBarPainter::TracksCaptionMark() { return false; }

Integer TqzBarPainter::MarkSize(TCustomqzBarControl*) { return 11; }

void TqzBarPainter::GetSizeGripMargins(TRect& AMargins) { AMargins = TRect(); }

Integer TqzBarPainter::CaptionStripHeight() { return 2; }

void TqzBarPainter::GetSizeGripSize(TqzBarManager*, TSize& ASize) {
  // The theme may be available and still report no grip width, so the size is tested too; without
  // that test the grip would come out empty and DrawSizeGripArea would skip it.
  if (ClassRef()->PaintsNativeBackground() && ThemeAvailableFor(totStatus) && BarThemeMetrics().SizeGripSize.cx > 0) {
    ASize = BarThemeMetrics().SizeGripSize;
    return;
  }
  // The width of a horizontal scroll bar's arrow, both ways: the grip is square.
  Integer size = GetSystemMetrics(SM_CXHSCROLL);
  ASize = TSize(size, size);
}

void TqzBarPainter::SetQuickItemRect(TqzBarItemControl*, HDC, bool, Integer& ARight, TRect& R) {
  R.Right = R.Left + R.Height();
  ARight = R.Right;
}

void TqzBarPainter::DrawQuickItemCheck(TqzBarItemControl*, HDC, Integer, const TRect&) {}

// Goes with the empty DrawQuickItemCheck: a style that draws a check has to answer its width here
// as well.
Integer TqzBarPainter::QuickItemCheckWidth() { return 0; }

void TqzBarPainter::GetMenuTextMargins(TRect& AMargins) { AMargins = TRect(3, 0, 3, 0); }

bool TqzBarPainter::IsFlatInstance() { return ClassRef()->IsFlat(); }

Integer TqzBarPainter::ButtonHeightExtra() { return 6; }

Integer TqzBarPainter::ButtonWidthExtra() { return 7; }

Integer TqzBarPainter::ButtonHeightFor(Integer AImageSize) { return AImageSize + ButtonHeightExtra(); }

Integer TqzBarPainter::ButtonWidthFor(Integer AImageSize) { return AImageSize + ButtonWidthExtra(); }

// Ignores the size base and adds the fixed extras to the image size: 16 gives a button 23 wide and
// 22 high. The extras are virtual, so a style can change them without overriding this method.
void TqzBarPainter::GetButtonSize(Integer AImageSize, Integer, TSize& ASize) {
  ASize = TSize(ButtonWidthFor(AImageSize), ButtonHeightFor(AImageSize));
}

void TqzBarPainter::AdjustMenuItemHeight(Integer&) {}

void TqzBarPainter::AdjustMenuItemWidth(Integer&) {}

