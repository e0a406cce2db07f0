// The Office-11 look, in the colours of the shared Office-11 table.

#include "toolkit/bars/qzBarOffice11Painter.h"

#include <algorithm>
#include <functional>

#include "gdi/Drawing.h"
#include "gdi/GdiTypes.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/foundation/qzOffice11.h"
#include "vcl/Graphics.h"
#include "user/Rects.h"

// Paints toolbars, menus, edit buttons and floating windows from a shared table of numbered
// colours and brushes, falling back to the flat painter where a brush is missing or a case needs
// no look of its own. The draw parameters' flags (selected, down, open, enabled, paint kind)
// choose a gradient, a brush fill and a frame, normally filled first and framed after. A docked
// toolbar's frame starts in DrawDockedBorder, which hands the body, its rounded corners and the
// mark's share of the frame to DrawBodyOutline. The mark is thus painted in two places, in the
// frame there and in the client area by DrawMarkBackground, so both must use the same colours and
// state. The painter keeps no state of its own here: each call works from its arguments and the
// table.
TAVREN_CLASS_IMPL(TqzBarOffice11Painter)

namespace {

// Where each colour of the look stands in the table (docs/bars.md lists the choice).
namespace slot {
// Indexes for Office11Color. Some entries serve two names, such as 22 for SelectedItemText and
// ChevronDark and 27 for CaptionColor and FloatingCaption, so renumbering one name leaves its twin
// on the old entry.
constexpr Integer ToolbarGradient1 = 2, ToolbarGradient2 = 3;
// Indexed by the mark state 0, 1 or 2. State 2, for example, runs from entry 6 to entry 9 and
// blends with entry 14. Code that indexes these arrays first turns a state outside 0 to 2 into 0.
constexpr Integer MarkStart[3] = {4, 5, 6}, MarkEnd[3] = {7, 8, 9}, MarkBlend[3] = {12, 13, 14};
constexpr Integer ToolbarShadow = 10, ToolbarCorner = 11;
constexpr Integer MenuSeparator = 20, SelectedItemText = 22;
constexpr Integer ChevronDark = 22, ChevronLight = 23;
constexpr Integer FloatingOuter = 24, FloatingInner = 25, CaptionColor = 27, CaptionText = 28;
constexpr Integer FloatingCaption = 27;
constexpr Integer MarkArrowHot = 29, MarkArrowDropped = 30;
constexpr Integer OpenedGradient1 = 32, OpenedGradient2 = 33;
constexpr Integer HotGradient1 = 42, HotGradient2 = 43, PressedGradient1 = 44, PressedGradient2 = 45;
constexpr Integer FlatPressed = 47, PressedHot = 48;
constexpr Integer ItemText = 51, DisabledText = 52, DateHeader = 54;
}  // namespace slot

namespace brush {
// Indexes for Office11Brush, numbered apart from the colour slots: 2 is the dark separator brush
// here but the first toolbar gradient colour there, so the two sets must not be mixed.
constexpr Integer SeparatorDark = 2, SeparatorLight = 3, Menu = 4, Selected = 6, MenuItem = 7, Down = 8;
constexpr Integer DownSelected = 9, Border = 10, Join = 11, DownFrame = 12, StaticBorder = 15;
// The table has no brush of its own for progress frames: they share the static items' border.
constexpr Integer ProgressFrame = StaticBorder;
}  // namespace brush

TColor O11(Integer ASlot) { return Office11Color(ASlot); }

// An item whose drop-down is open is drawn as one with its popup: a sub-item, or a split button.
bool TakesOpenedLook(TqzBarItemControlDrawParams* AParams) {
  // Nil for an item that is not button-like; such an item takes the opened look whenever its
  // drop-down is open on a bar. One with ButtonLook set also needs a drop-down part, so a plain
  // button never gets the look.
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  // A menu keeps its items' selected look while their sub-menus are open: only a bar's entry joins
  // the popup that hangs from it.
  return AParams->DropDownOpen && AParams->PaintKind != qzPaintMenu &&
         (!button || !button->ButtonLook || AParams->HasDropDownPart);
}

}  // namespace

// True for a flat floating bar. StateGradient then returns two equal colours, and
// DrawFloatingBorder takes its single-border branch.
bool TqzBarOffice11Painter::AsksForPlainFilling(TCustomqzBarControl* ABarControl) {
  return !ABarControl->IsNotFlatFloating();
}

// Gives the two ends of an item's gradient. APlain is tested first and makes both ends equal; AHot
// matters only for a pressed item that is not plain, where it swaps the ends.
void TqzBarOffice11Painter::StateGradient(bool APlain, bool APressed, bool AHot, TColor& AFirst, TColor& ASecond) {
  if (APlain) {
    AFirst = ASecond = O11(APressed ? slot::FlatPressed : slot::HotGradient1);
  } else if (!APressed) {
    AFirst = O11(slot::HotGradient1);
    ASecond = O11(slot::HotGradient2);
  } else if (AHot) {
    // Pressed and hot runs the pressed gradient backwards, which sets it apart from pressed alone
    // without further colours.
    AFirst = O11(slot::PressedGradient2);
    ASecond = O11(slot::PressedGradient1);
  } else {
    AFirst = O11(slot::PressedGradient1);
    ASecond = O11(slot::PressedGradient2);
    // When the table holds the same colour for both pressed ends, swapping them shows nothing, and
    // pressed would look just like pressed and hot. The PressedHot colour keeps the two states
    // distinct.
    if (AFirst == ASecond) AFirst = ASecond = O11(slot::PressedHot);
  }
}

// Fills the item's rectangle, then frames it. The fill must come first because the frame lies on
// the outer pixels of the same rectangle and would be painted over.
void TqzBarOffice11Painter::DrawImageFrame(TqzBarItemControlDrawParams* AParams, HDC DC, const TRect& R, bool,
                                           bool AHasRoom, HBRUSH ABrush) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TqzBarItemControl* control = AParams->ItemControl;
  TCustomqzBarControl* bar = control->GetParent();
  bool down = button && button->DownLook;
  bool pressed = button && button->PushedLook;
  bool hot = AParams->SelectedLook;
  bool menu = AParams->PaintKind == qzPaintMenu;
  // These items take the caller's brush as it is and get no frame here. A selected menu item that
  // is also down goes on, since it still needs its frame.
  if ((hot && menu && !down) || control->HasOwnBrush()) {
    FillWith(DC, R, ABrush);
    return;
  }
  // Gradients run across the bar.
  bool across = bar->IsVertical();
  // Down wins over open: a down item with an open drop-down keeps the pressed gradient but still
  // gets the opened frame below.
  if (TakesOpenedLook(AParams) && !down) {
    PaintGradientRect(DC, R, O11(slot::OpenedGradient1), O11(slot::OpenedGradient2), across);
  } else if (!menu && (down || hot || pressed)) {
    TColor first, second;
    // Down and pushed count as one state, so a checked button under the mouse gets the same
    // reversed gradient as a button being pressed.
    StateGradient(AsksForPlainFilling(bar), pressed || down, hot, first, second);
    PaintGradientRect(DC, R, first, second, across);
  } else {
    // Reached by items in menus and by idle items on bars. The flag tells the fill whether ABrush
    // stands for a state or for the bare background.
    ClassRef()->FillItemBackground(control, DC, down || hot || pressed, ABrush, R);
  }
  if (down || (hot && !menu) || AParams->DropDownOpen) {
    // An open drop-down decides the frame before hot and down do, so that the item's outline can
    // join the popup. The DownFrame brush is left for an item that is down without being hot and
    // has no ButtonLook.
    if (AParams->DropDownOpen)
      DrawOpenedFrame(bar, DC, bar->GetOpenedBar(), control, R);
    else if (hot || (down && button && button->ButtonLook))
      Office11FrameSelection(DC, R);
    else
      FrameWith(DC, R, Office11Brush(brush::DownFrame));
  } else if (AHasRoom) {
    // An idle item gets a frame in its own background brush, and only if the caller says there is
    // room for one.
    ClassRef()->FrameItemBackground(control, DC, false, ABrush, R);
  }
}

void TqzBarOffice11Painter::DrawDropDownArrow(HDC DC, const TRect& R, TColor, bool, bool ASelected, bool AEnabled,
                                              Integer ADirection) {
  // The direction value 1 is told apart from the rest; all other values draw the same arrow. The
  // colour passed in is ignored, as selection and enabling decide it.
  Office11PaintItemArrow(DC, R, ADirection == 1, AEnabled, ASelected);
}

void TqzBarOffice11Painter::DrawArrow(HDC DC, const TRect& R, TColor, bool, bool ASelected, bool AEnabled,
                                      Integer ADirection, Integer AArrowSize) {
  Office11PaintArrowSized(DC, R, ADirection == 1, AArrowSize, ASelected, AEnabled);
}

void TqzBarOffice11Painter::DrawSelectedFrame(HDC DC, const TRect& R) { Office11FrameSelection(DC, R); }

TColor TqzBarOffice11Painter::ItemTextColor(TqzBarItemControl*, bool ASelected, bool AFlat) {
  // A flat item keeps the normal text colour even while selected. Elsewhere a selected item turns
  // white in the high-contrast case, before the table is asked.
  if (ASelected && !AFlat) return HighContrastWhiteFace() ? clWhite : O11(slot::SelectedItemText);
  return O11(slot::ItemText);
}

void TqzBarOffice11Painter::DisabledCaptionColors(TqzBarItemControl*, bool, bool, TColor& AShadowColor,
                                                  TColor& ATextColor) {
  ATextColor = AShadowColor = O11(slot::DisabledText);
}

TColor TqzBarOffice11Painter::CaptionSysColor(Integer) { return O11(slot::CaptionColor); }

TColor TqzBarOffice11Painter::CaptionTextColor(TCustomqzBarControl*) { return O11(slot::CaptionText); }

TColor TqzBarOffice11Painter::MarkArrowColor(TCustomqzBarControl*, Integer AMarkState) {
  if (AMarkState == 1) return O11(slot::MarkArrowHot);
  if (AMarkState == 2) return O11(slot::MarkArrowDropped);
  return O11(slot::CaptionText);
}

bool TqzBarOffice11Painter::IsWindowFlat(TCustomqzBarControl* ABarControl) { return ABarControl->IsNotFlatFloating(); }

void TqzBarOffice11Painter::DrawMarkBackground(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH, const TRect& R) {
  Integer state = ABarControl->GetMarkState();
  // The state indexes arrays of three, so an unexpected value must not get through; it is drawn as
  // the normal state 0.
  if (state < 0 || state > 2) state = 0;
  PaintSplitGradient(DC, R, O11(slot::MarkStart[state]), O11(slot::MarkEnd[state]), ABarControl->IsVertical());
}

// Draws up to two signs on the mark: a bar with a triangle at its far end if the painter supports
// quick customizing, and two chevrons at its start if the toolbar hides links. Positions are
// worked out along and across the bar and swapped when a pixel is set, so one loop serves both
// orientations.
void TqzBarOffice11Painter::DrawMarkGlyphs(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  bool vertical = ABarControl->IsVertical();
  auto dot = [DC](Integer AX, Integer AY, TColor AColor) { SolidFillRect(DC, TRect(AX, AY, AX + 1, AY + 1), AColor); };
  // Light first, one pixel down and right, then dark over it.
  const struct {
    Integer shift;
    TColor color;
  } passes[2] = {{1, O11(slot::ChevronLight)}, {0, O11(slot::ChevronDark)}};
  if (ClassRef()->SupportsQuickCustomizing()) {
    // The frame's margin is part of the mark on a bar with a border.
    Integer inset = toolbar && toolbar->GetBar()->GetBorderStyle() != bbsNone ? 2 : 0;
    // A 5-pixel bar, a free row, a 5 x 3 triangle; pointing right on a vertical bar.
    Integer centre = vertical ? R.Bottom - 6 - inset : R.Right - 6 - inset;
    // The sign's five rows start 8 pixels before the edge. With R.Bottom 26, R.Right 12 and no
    // inset on a horizontal bar, they cover rows 18 to 22 around column 6, and the light copy
    // reaches row 23.
    Integer start = vertical ? R.Right - 8 - inset : R.Bottom - 8 - inset;
    for (const auto& pass : passes)
      for (Integer row = 0; row < 5; ++row) {
        if (row == 1) continue;
        // Half widths by row are 2, none, 2, 1 and 0, which gives widths of 5, a gap, 5, 3 and 1:
        // the bar, the free row and the triangle narrowing to its tip.
        Integer half = row == 0 ? 2 : 4 - row;
        for (Integer i = -half; i <= half; ++i) {
          Integer along = start + row + pass.shift, across = centre + i + pass.shift;
          if (vertical)
            dot(along, across, pass.color);
          else
            dot(across, along, pass.color);
        }
      }
  }
  // The chevrons mean hidden links, so a control that is no toolbar, or a toolbar showing all its
  // links, ends here.
  if (!toolbar || !toolbar->GetLinksHidden()) return;
  // Two chevrons of three-pixel arms near the start, pointing along the bar.
  Integer from = (vertical ? R.Top : R.Left) + 3;
  Integer middle = vertical ? R.Left + R.Width() / 2 : R.Top + 6;
  for (Integer chevron = 0; chevron < 2; ++chevron)
    for (const auto& pass : passes)
      for (Integer i = 0; i < 5; ++i) {
        // The offset along the bar goes 0, 1, 2, 1, 0 while i moves across it from middle - 2 to
        // middle + 2, which draws one arrowhead. With R.Left 0 the first one covers columns 3 to 5
        // and the second, 4 further on, columns 7 to 9.
        Integer along = from + chevron * 4 + (i < 3 ? i : 4 - i) + pass.shift, across = middle - 2 + i + pass.shift;
        if (vertical)
          dot(across, along, pass.color);
        else
          dot(along, across, pass.color);
      }
}

// Fills a menu item's row around its icon in pieces. The icon's own rectangle is not filled here,
// so whatever is painted there is left as it was.
void TqzBarOffice11Painter::DrawMenuItemBand(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  TCustomqzBarControl* menu = control->GetParent();
  TqzBarPainterClass cls = ClassRef();
  HDC DC = AParams->TargetCanvas->DCHandle();
  TRect icon;
  cls->GetMenuIconRect(R, menu->IconAreaSize(), icon);
  bool selected = AParams->SelectedLook;
  // Unselected parts come from the menu's own background, which paints the band's gradient.
  HBRUSH brush = selected ? menu->SelectedBrush() : menu->BackgroundBrush();
  if (selected) {
    cls->DrawSelectedFrame(DC, R);
  } else {
    // Four one-pixel strips take the place of a frame call, so that the outline goes through the
    // same background fill as the rest of the row and blends into the menu.
    cls->FillItemBackground(control, DC, false, brush, TRect(R.Left, R.Top, R.Right, R.Top + 1));
    cls->FillItemBackground(control, DC, false, brush, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
    cls->FillItemBackground(control, DC, false, brush, TRect(R.Left, R.Top, R.Left + 1, R.Bottom));
    cls->FillItemBackground(control, DC, false, brush, TRect(R.Right - 1, R.Top, R.Right, R.Bottom));
  }
  TRect r = R;
  InflateRect(&r, -1, -1);
  // The two pixels right of the icon belong to no other piece at the icon's height. For an icon
  // from (1,3) to (23,23) in a row from (0,0) to (120,26), this fills columns 23 and 24 of rows 3
  // to 22.
  cls->FillItemBackground(control, DC, selected, brush, TRect(icon.Right, icon.Top, icon.Right + 2, icon.Bottom));
  // An icon lower than the row leaves gaps above and below it. In the same example they are rows 1
  // to 2 here and rows 23 to 24 in the next step, both including the two extra columns.
  if (r.Top < icon.Top)
    cls->FillItemBackground(control, DC, selected, brush, TRect(icon.Left, r.Top, icon.Right + 2, icon.Top));
  if (r.Bottom > icon.Bottom)
    cls->FillItemBackground(control, DC, selected, brush, TRect(icon.Left, icon.Bottom, icon.Right + 2, r.Bottom));
  // What remains starts after the two-pixel gap, columns 25 to 118 in the example, and stays
  // inside the one-pixel outline.
  r.Left = icon.Right + 2;
  if (r.Right > r.Left) cls->FillItemBackground(control, DC, selected, brush, r);
}

// Selection is tested before enabling, so a selected disabled button shows the selection frame.
// APressed has an effect only on a selected button.
void TqzBarOffice11Painter::DrawSmallButtonFace(TqzBarItemControl* AControl, HDC DC, bool APressed, bool ASelected,
                                                bool AEnabled, const TRect& R) {
  TCustomqzBarControl* bar = AControl->GetParent();
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  if (ASelected) {
    Office11FrameSelection(DC, R);
    FillWith(DC, inner, APressed ? bar->DownSelectedBrush() : bar->SelectedBrush());
  } else if (AEnabled) {
    // Framing in the bar's background overpaints a selection frame that stood on these pixels
    // before.
    FrameWith(DC, R, bar->BackgroundBrush());
    FillWith(DC, inner, Office11Brush(brush::MenuItem));
  } else {
    SolidFrameRect(DC, R, O11(slot::DisabledText));
    FillWith(DC, inner, SysColorBrushCode(COLOR_BTNFACE));
  }
}

// Hot tracking is off while the Office 11 scheme is in use; otherwise the flat painter decides.
bool TqzBarOffice11Painter::ButtonHotTracks() {
  return !Office11SchemeInUse() && TqzBarFlatPainter::ButtonHotTracks();
}

// The table may have no brush to give, and nil then means the flat painter's choice. The toolbar,
// menu, down and selected brushes follow the same pattern.
HBRUSH TqzBarOffice11Painter::OwnerLinkBrush(TqzBarManager* AManager) {
  HBRUSH menuItem = Office11Brush(brush::MenuItem);
  return menuItem ? menuItem : TqzBarFlatPainter::OwnerLinkBrush(AManager);
}

void TqzBarOffice11Painter::DrawQuickFrame(TCustomqzBarControl* ABarControl, HDC DC) {
  TRect strip;
  ABarControl->GetOwnerJoinRect(false, strip);
  // An empty strip means there is no edge shared with an owner, so nothing is drawn.
  if (!IsRectEmpty(&strip)) FillWith(DC, strip, Office11Brush(brush::Join));
}

HBRUSH TqzBarOffice11Painter::ToolbarBrush(TCustomqzBarControl* ABarControl) {
  HBRUSH menu = Office11Brush(brush::Menu);
  return menu ? menu : TqzBarFlatPainter::ToolbarBrush(ABarControl);
}

HBRUSH TqzBarOffice11Painter::DownBrush(TCustomqzBarControl* ABarControl) {
  HBRUSH down = Office11Brush(brush::Down);
  return down ? down : TqzBarFlatPainter::DownBrush(ABarControl);
}

HBRUSH TqzBarOffice11Painter::DownSelectedBrush(TCustomqzBarControl* ABarControl) {
  HBRUSH downSelected = Office11Brush(brush::DownSelected);
  return downSelected ? downSelected : TqzBarFlatPainter::DownSelectedBrush(ABarControl);
}

HBRUSH TqzBarOffice11Painter::SelectedBrush(TCustomqzBarControl* ABarControl) {
  HBRUSH selected = Office11Brush(brush::Selected);
  return selected ? selected : TqzBarFlatPainter::SelectedBrush(ABarControl);
}

// Toolbars take their margins from GetDockedMargins, which DrawDockedBorder also asks for a main
// menu. Both must get the same figures, or the painted rows would not fit the space reserved for
// them.
void TqzBarOffice11Painter::GetDockedBorderRect(TCustomqzBarControl* ABarControl, TRect& R) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  if (!toolbar) {
    TqzBarFlatPainter::GetDockedBorderRect(ABarControl, R);
    return;
  }
  GetDockedMargins(toolbar->GetBar(), toolbar->GetDockingStyle(), R);
}

void TqzBarOffice11Painter::GetDockedMargins(TqzBar* ABar, Integer ADockingStyle, TRect& R) {
  if (ABar && ABar->GetIsMainMenu()) {
    // Docking styles 2 and 4 are the horizontal ones.
    bool horizontal = ADockingStyle == 2 || ADockingStyle == 4;
    // R holds four margin widths here, not a position: a horizontal main menu gives up 2 pixels
    // above and below and none at its ends.
    R = horizontal ? TRect(0, 2, 0, 2) : TRect(2, 0, 2, 0);
    return;
  }
  TqzBarFlatPainter::GetDockedMargins(ABar, ADockingStyle, R);
}

void TqzBarOffice11Painter::DrawBarSeparator(TCustomqzBarControl* ABarControl, HDC DC, bool AHorizontal,
                                             HBRUSH ABrush, const TRect& R) {
  ABarControl->FillBackground(DC, R, false, clNone, ABrush);
  Integer offset = SeparatorOffset();
  HBRUSH dark = Office11Brush(brush::SeparatorDark), light = Office11Brush(brush::SeparatorLight);
  // Without both brushes the separator is left as bare background, which has already been filled.
  if (!dark || !light) return;
  if (AHorizontal) {
    Integer top = R.Top + offset;
    // The light line lies one pixel right of and below the dark one, with the same length. In a
    // rectangle 100 wide, dark covers columns 3 to 95 and light columns 4 to 96.
    FillWith(DC, TRect(R.Left + 3, top, R.Right - 4, top + 1), dark);
    FillWith(DC, TRect(R.Left + 4, top + 1, R.Right - 3, top + 2), light);
  } else {
    Integer left = R.Left + offset;
    FillWith(DC, TRect(left, R.Top + 3, left + 1, R.Bottom - 4), dark);
    FillWith(DC, TRect(left + 1, R.Top + 4, left + 2, R.Bottom - 3), light);
  }
}

void TqzBarOffice11Painter::DrawFloatingBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect&,
                                               const TRect& R) {
  TRect ring = R;
  if (AsksForPlainFilling(ABarControl)) {
    // The flat frame: the border, then rings of the background down to the client area.
    FrameWith(DC, ring, Office11Brush(brush::Border));
    // The client offset gives the frame's width. The border is the first pixel, so counting starts
    // at 1: with client.X 4 and R.Left 0 three background rings follow. The size tests stop the
    // loop before a very small window's ring collapses.
    TPoint client;
    ABarControl->ClientOffset(client);
    for (Integer i = 1; i < client.X - R.Left && ring.Width() > 2 && ring.Height() > 2; ++i) {
      InflateRect(&ring, -1, -1);
      FrameWith(DC, ring, ABrush);
    }
    return;
  }
  // The frame that is not flat is three pixels thick: two rings in the outer colour and one in the
  // inner.
  for (Integer i = 0; i < 2; ++i) {
    SolidFrameRect(DC, ring, O11(slot::FloatingOuter));
    InflateRect(&ring, -1, -1);
  }
  SolidFrameRect(DC, ring, O11(slot::FloatingInner));
  // A ring less than two pixels wide or high has no four separate corners to recolour.
  if (ring.Width() < 2 || ring.Height() < 2) return;
  // The inner ring's corners take the outer colour, which rounds the frame.
  for (TPoint p : {TPoint(ring.Left, ring.Top), TPoint(ring.Right - 1, ring.Top), TPoint(ring.Left, ring.Bottom - 1),
                   TPoint(ring.Right - 1, ring.Bottom - 1)})
    SolidFillRect(DC, TRect(p.X, p.Y, p.X + 1, p.Y + 1), O11(slot::FloatingOuter));
}

HBRUSH TqzBarOffice11Painter::ButtonBackgroundBrush(TqzBarItemControlDrawParams* AParams) {
  TCustomqzBarControl* bar = AParams->ItemControl->GetParent();
  if (!AParams->EnabledLook) return SysColorBrushCode(COLOR_BTNFACE);
  if (!AParams->SelectedLook) return bar->BackgroundBrush();
  return AParams->DropDownOpen ? bar->DownSelectedBrush() : bar->SelectedBrush();
}

// Disabled wins over selected. A selected arrow becomes white in high contrast, takes the system
// highlight text if open outside the Office 11 scheme, and otherwise the normal text colour.
TColor TqzBarOffice11Painter::ComboArrowColor(TqzBarItemControlDrawParams* AParams) {
  if (!AParams->EnabledLook) return O11(slot::DisabledText);
  if (AParams->SelectedLook) {
    if (HighContrastWhiteFace()) return clWhite;
    if (AParams->DropDownOpen && !Office11SchemeInUse()) return clHighlightText;
  }
  return O11(slot::ItemText);
}

HBRUSH TqzBarOffice11Painter::ComboButtonBrush(TqzBarItemControlDrawParams* AParams) {
  TCustomqzBarControl* bar = AParams->ItemControl->GetParent();
  if (AParams->SelectedLook) return bar->SelectedBrush();
  if (AParams->DropDownOpen) return bar->DownSelectedBrush();
  // Neither selected nor open at this point, so the call can return just the button face for a
  // disabled item or the bar's background.
  return ButtonBackgroundBrush(AParams);
}

// Paints the button and shrinks R to what is left for the arrow, so the caller must use R as it
// comes back. A selected button from (80,2) to (94,20) is framed from (79,1) to (95,21), filled
// over its own rectangle, and returns (81,3) to (93,19).
void TqzBarOffice11Painter::DrawComboButtonFace(TqzBarItemControlDrawParams* AParams, TRect& R, HBRUSH ABrush) {
  HDC dc = AParams->TargetCanvas->DCHandle();
  TqzBarItemControl* control = AParams->ItemControl;
  if (AParams->SelectedLook) {
    InflateRect(&R, 1, 1);
    Office11FrameSelection(dc, R);
    InflateRect(&R, -1, -1);
    TColor first, second;
    StateGradient(AsksForPlainFilling(control->GetParent()), AParams->DropDownOpen, true, first, second);
    PaintGradientRect(dc, R, first, second, false);
    InflateRect(&R, -1, -1);
    return;
  }
  auto* edit = dynamic_cast<TqzBarCustomEditControl*>(control);
  // An enabled edit's button is framed in the edit's own brush, so it merges with the text field
  // beside it; other cases use the brush passed in.
  HBRUSH frame = AParams->EnabledLook && edit ? edit->GetEditBrush() : ABrush;
  FrameWith(dc, R, frame);
  // The selected look's frame reaches one pixel outside R. This column is where its left side
  // lies, next to the edit, and it takes the frame brush again when the button is not selected.
  FillWith(dc, TRect(R.Left - 1, R.Top, R.Left, R.Bottom), frame);
  InflateRect(&R, -1, -1);
  if (AParams->EnabledLook && AParams->PaintKind == qzPaintMenu)
    FillWith(dc, R, Office11Brush(brush::MenuItem));
  else
    ClassRef()->FillItemBackground(control, dc, false, ABrush, R);
  // Moves the space for the arrow, not the face, one pixel right and down. The selected branch has
  // returned by now, so an open selected button keeps its arrow in place.
  if (AParams->DropDownOpen) OffsetRect(&R, 1, 1);
}

void TqzBarOffice11Painter::DrawDropDownListBorder(HDC DC, TColor, const TRect& R) {
  FrameWith(DC, R, Office11Brush(brush::Border));
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  FrameWith(DC, inner, Office11Brush(brush::Join));
}

void TqzBarOffice11Painter::GetMenuCheckSize(TkvCanvas* ACanvas, Integer ATextSize, Integer& AHeight,
                                             Integer& AWidth) {
  TqzBarFlatPainter::GetMenuCheckSize(ACanvas, ATextSize, AHeight, AWidth);
  // The height follows the expand glyph plus 2 pixels, whatever the text size; the width stays as
  // the flat painter worked it out. Without a glyph both values are the flat painter's.
  if (TBitmap* glyph = Office11SubMenuExpandBitmap()) AHeight = glyph->GetHeight() + 2;
}

HBRUSH TqzBarOffice11Painter::MenuBrush(TqzBarSubMenuControl* AMenu) {
  HBRUSH menu = Office11Brush(brush::Menu);
  return menu ? menu : TqzBarFlatPainter::MenuBrush(AMenu);
}

void TqzBarOffice11Painter::DrawArrowPartFrame(TqzBarItemControl* AControl, HDC DC, bool ADown, bool ASelected,
                                               Byte APaintKind, HBRUSH ABrush, const TRect& R) {
  bool menu = APaintKind == qzPaintMenu;
  // Three cases: an idle arrow part on a bar is framed in the brush passed in, a selected one
  // anywhere or a down one on a bar gets the selection frame, and an unselected one in a menu gets
  // the dark separator brush, down or not.
  if (!ASelected && !menu && !ADown)
    ClassRef()->FrameItemBackground(AControl, DC, false, ABrush, R);
  else if (ASelected || !menu)
    Office11FrameSelection(DC, R);
  else
    FrameWith(DC, R, Office11Brush(brush::SeparatorDark));
}

HBRUSH TqzBarOffice11Painter::MenuItemBackgroundBrush(TqzBarItemControl* AControl) {
  return AControl->GetParent()->BackgroundBrush();
}

HBRUSH TqzBarOffice11Painter::StaticBorderBrush(TqzBarItemControl*, Integer) {
  return Office11Brush(brush::StaticBorder);
}

void TqzBarOffice11Painter::FrameOpenedOwner(TCustomqzBarControl*, HDC DC, const TRect& R) {
  FrameWith(DC, R, Office11Brush(brush::Border));
}

void TqzBarOffice11Painter::FillOwnerJoin(TCustomqzBarControl* ABarControl, HDC DC, TqzBarItemControl* AControl,
                                          const TRect& AJoinRect, const TRect& R) {
  TqzBarItemControlDrawParams* params = AControl ? AControl->GetDrawParams() : nullptr;
  // Without an item or its draw parameters, or when the item is not drawn as opened, there is no
  // opened gradient to continue, so the flat painter fills the join.
  if (!params || !TakesOpenedLook(params)) {
    TqzBarFlatPainter::FillOwnerJoin(ABarControl, DC, AControl, AJoinRect, R);
    return;
  }
  // The join takes the opened gradient's colour of the edge it touches.
  bool far = ABarControl->IsVertical() ? AJoinRect.Left >= (R.Left + R.Right) / 2
                                       : AJoinRect.Top >= (R.Top + R.Bottom) / 2;
  // DrawImageFrame paints the opened item between the same two colours, so the join continues it
  // without a seam. For a horizontal bar's item from row 0 to 22 and a join starting at row 20, 20
  // is past the middle 11 and the second colour is used.
  SolidFillRect(DC, AJoinRect, O11(far ? slot::OpenedGradient2 : slot::OpenedGradient1));
}

TColor TqzBarOffice11Painter::MenuSeparatorColor() { return O11(slot::MenuSeparator); }

void TqzBarOffice11Painter::DrawGripDots(TCustomqzBarControl*, HDC DC, bool AHorizontal, const TRect& R) {
  // AHorizontal tells how the grip itself lies, which is across the bar: a horizontally docked bar
  // passes false. The helper takes the opposite sense, hence the negation.
  Office11PaintGripDots(DC, R, !AHorizontal);
}

TColor TqzBarOffice11Painter::EditDisabledTextColor() { return O11(slot::DisabledText); }

TColor TqzBarOffice11Painter::DateHeaderColor() { return O11(slot::DateHeader); }

Integer TqzBarOffice11Painter::ProgressExtraWidth(TqzBarItemControlDrawParams* AParams) {
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(AParams->ItemControl->GetParent());
  // Extra width is due only to an item painted as a menu item in a sub-menu without an icon part;
  // it equals the menu's text indent.
  if (!menu || (AParams->ContentParts & qzContentIcon) || AParams->PaintKind != qzPaintMenu) return 0;
  return ClassRef()->MenuTextIndent(menu);
}

HBRUSH TqzBarOffice11Painter::InPlaceSubItemBrush() { return Office11Brush(brush::ProgressFrame); }

void TqzBarOffice11Painter::DrawCaptionButtonFace(TCustomqzBarControl*, HDC DC, Integer AState, const TRect& R) {
  if (AState == 0) {
    SolidFillRect(DC, R, O11(slot::CaptionColor));
    return;
  }
  Office11FrameSelection(DC, R);
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  // State 1 takes the first hot colour; all remaining nonzero states take the second.
  SolidFillRect(DC, inner, O11(AState == 1 ? slot::HotGradient1 : slot::HotGradient2));
}

// ---- Toolbar frames ----------------------------------------------------------------------------

void TqzBarOffice11Painter::DrawDockedBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& R) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  if (!toolbar) return;
  bool horizontal = toolbar->IsDockedHorizontally();
  // Parts of the frame that show the dock site behind the window (R is the window at the origin).
  TqzDockControl* site = toolbar->GetDockControl();
  TRect bounds = toolbar->GetBoundsRect();
  // Draws the dock site's background over one part of the frame. The part is in window coordinates
  // and the site needs its own, so it is shifted: with the bar at (40,26) and R at the origin,
  // pixel (0,0) shows the site's pixel (40,26). Empty parts and a missing site are skipped, so
  // callers need not test for them.
  auto showSite = [&](const TRect& APart) {
    if (!site || IsRectEmpty(&APart)) return;
    TRect behind = APart;
    OffsetRect(&behind, bounds.Left - R.Left, bounds.Top - R.Top);
    DrawDockBackground(site, DC, clNone, nullptr, APart, behind);
  };
  if (toolbar->IsMainMenu()) {
    // The menu bar lies flat on the site: its outer rows (columns when vertical) show the site.
    TRect m;
    // One pair of margins is 0, the sides on a horizontal menu bar and the top and bottom on a
    // vertical one. The four calls below can still be made alike because the empty rectangles are
    // dropped.
    GetDockedMargins(toolbar->GetBar(), toolbar->GetDockingStyle(), m);
    showSite(TRect(R.Left, R.Top, R.Right, R.Top + m.Top));
    showSite(TRect(R.Left, R.Bottom - m.Bottom, R.Right, R.Bottom));
    showSite(TRect(R.Left, R.Top, R.Left + m.Left, R.Bottom));
    showSite(TRect(R.Right - m.Right, R.Top, R.Right, R.Bottom));
  } else {
    DrawBodyOutline(toolbar, DC, ABrush, R, showSite);
  }
  // The grip comes last because the outline fills parts of the frame. A bar that cannot be moved
  // has none.
  if (!toolbar->CanMoveBar()) return;
  TRect r = R;
  InflateRect(&r, -2, -2);
  Integer offset = ClassRef()->GripperOffset(), width = GripperWidth(ABarControl);
  // The grip keeps 3 pixels free at both ends inside the two-pixel frame: on a horizontal bar 26
  // high it runs from row 5 to row 20.
  TRect grip = horizontal ? TRect(r.Left + offset, r.Top + 3, r.Left + offset + width, r.Bottom - 3)
                          : TRect(r.Left + 3, r.Top + offset, r.Right - 3, r.Top + offset + width);
  DrawGripDots(ABarControl, DC, !horizontal, grip);
}

// Builds the frame in layers, each correcting the one before: site margins, the body's last line
// and shadow, rounded corners, the mark, and finally the window's corners. Keep this order, since
// later steps overwrite single pixels of earlier ones and one step reads back what was painted.
void TqzBarOffice11Painter::DrawBodyOutline(TqzBarControl* AToolbar, HDC DC, HBRUSH ABrush, const TRect& R,
                                            const std::function<void(const TRect&)>& AShowSite) {
  bool horizontal = AToolbar->IsDockedHorizontally();
  // Positions along the bar and across it, turned into the window's coordinates.
  const Integer length = horizontal ? R.Width() : R.Height(), thickness = horizontal ? R.Height() : R.Width();
  // Turns a position along and across the bar into a point: (5,2) stays (5,2) on a horizontal bar
  // and becomes (2,5) on a vertical one.
  auto at = [&](Integer AAlong, Integer AAcross) {
    return horizontal ? TPoint(R.Left + AAlong, R.Top + AAcross) : TPoint(R.Left + AAcross, R.Top + AAlong);
  };
  // As in a TRect, the second pair is exclusive. Sorting the coordinates keeps the rectangle
  // upright even if a very short bar makes the end fall before the start.
  auto span = [&](Integer AAlong1, Integer AAcross1, Integer AAlong2, Integer AAcross2) {
    TPoint a = at(AAlong1, AAcross1), b = at(AAlong2, AAcross2);
    return TRect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
  };
  auto put = [&](const TPoint& P, TColor AColor) { SetPixel(DC, P.X, P.Y, ColorToRGB(AColor)); };
  auto half = [](TColor A, TColor B) { return ColorMix(A, B, 50); };
  // The gradients under a pixel: the site's, and the body's (the window less a pixel on both
  // sides across the bar, as the window's background paints it).
  TqzDockControl* site = AToolbar->GetDockControl();
  const TRect bounds = AToolbar->GetBoundsRect();
  // Uses the same shift from window to site as the part drawing of the caller, so a blended pixel
  // matches the site beside it.
  auto siteColor = [&](const TPoint& P) {
    return DockGradientColorAt(site, TPoint(bounds.Left + P.X - R.Left, bounds.Top + P.Y - R.Top));
  };
  const TRect body = horizontal ? TRect(R.Left, R.Top + 1, R.Right, R.Bottom - 1)
                                : TRect(R.Left + 1, R.Top, R.Right - 1, R.Bottom);
  auto bodyColor = [&](const TPoint& P) {
    return GradientColorAt(body, horizontal ? P.Y : P.X, O11(slot::ToolbarGradient1), O11(slot::ToolbarGradient2),
                           !horizontal);
  };
  auto fillBackground = [&](const TRect& APart) {
    if (!IsRectEmpty(&APart)) AToolbar->FillBackground(DC, APart, true, clNone, ABrush);
  };

  // The mark closes the body at its far end; in window coordinates, without the client area,
  // which the mark paints itself.
  TRect mark;
  GetBarMarkRect(AToolbar, mark);
  const TRect client = AToolbar->GetClientRectInWindow();
  // The client area's position in the window is added because GetBarMarkRect answers in client
  // coordinates. An empty mark remains empty through the shift and the intersection, which is what
  // hasMark relies on.
  OffsetRect(&mark, client.Left, client.Top);
  IntersectRect(&mark, &mark, &R);
  const bool hasMark = !IsRectEmpty(&mark);
  // The body lies ToolbarMargin inside the window at its start and its top; its last line lies
  // just above the shadow. Without a mark its far end is like its start.
  const Integer margin = ToolbarMargin(), first = margin, last = thickness - 2;
  // Exclusive end of the body along the bar. With a length of 200 and a margin of 1 it is 199
  // without a mark; with a mark starting at column 186 it is 186.
  const Integer bodyEnd = hasMark ? (horizontal ? mark.Left : mark.Top) - (horizontal ? R.Left : R.Top)
                                  : length - margin;

  // The site shows along the start and the top. The far end is added only without a mark, since
  // otherwise the mark fills that end.
  AShowSite(span(0, 0, margin, thickness));
  AShowSite(span(0, 0, length, margin));
  if (!hasMark) AShowSite(span(bodyEnd, 0, length, thickness));
  // The body's last line lies in the frame's margin, which the window's background leaves out.
  fillBackground(span(margin, last, bodyEnd, last + 1));
  // The shadow under the body, between its rounded corners; the site under the mark.
  SolidFillRect(DC, span(margin + 1, thickness - 1, bodyEnd - (hasMark ? 0 : 1), thickness),
                O11(slot::ToolbarShadow));
  AShowSite(span(bodyEnd, thickness - 1, length, thickness));

  // Rounded corners: the corner pixel in the corner colour, its neighbours blended with the site
  // outside and with the body inside.
  const TColor corner = O11(slot::ToolbarCorner);
  // The out arguments are -1 or 1 and point away from the body. With a margin of 1 and a thickness
  // of 26, the lower start corner is (1,24): (0,24) and (1,25) blend with the site, (2,24) and
  // (1,23) with the body. The shadow begins one pixel further along, at 2, and so leaves (1,25)
  // free.
  auto roundCorner = [&](Integer AAlong, Integer AOutAlong, Integer AAcross, Integer AOutAcross) {
    put(at(AAlong, AAcross), corner);
    for (TPoint p : {at(AAlong + AOutAlong, AAcross), at(AAlong, AAcross + AOutAcross)}) put(p, half(corner, siteColor(p)));
    for (TPoint p : {at(AAlong - AOutAlong, AAcross), at(AAlong, AAcross - AOutAcross)}) put(p, half(corner, bodyColor(p)));
  };
  roundCorner(first, -1, first, -1);
  roundCorner(first, -1, last, 1);
  // With a mark the body runs straight into it, so its far end has no corners to round.
  if (!hasMark) {
    roundCorner(bodyEnd - 1, 1, first, -1);
    roundCorner(bodyEnd - 1, 1, last, 1);
  }

  if (hasMark) {
    Integer state = AToolbar->GetMarkState();
    if (state < 0 || state > 2) state = 0;
    TRect inMark = mark;
    // Made relative to R because the at helper adds R's origin again.
    OffsetRect(&inMark, -R.Left, -R.Top);
    const Integer from = horizontal ? inMark.Left : inMark.Top, to = horizontal ? inMark.Right : inMark.Bottom;
    const Integer top = horizontal ? inMark.Top : inMark.Left, bottom = horizontal ? inMark.Bottom : inMark.Right;
    // Where the mark starts, its two corners show the window's background, and the one on the
    // body's last line joins the body in the mark's blend colour.
    const TPoint starts[2] = {at(from, top), at(from, bottom - 1)};
    HRGN saved;
    bool existed;
    // Clipping limits the gradient to the mark's share of the frame: inside the mark, outside the
    // client area, and without the two start corners. The gradient is still laid out over the
    // whole mark, not over the visible remainder.
    BackupClipRegion(DC, saved, existed);
    IntersectClipRect(DC, mark.Left, mark.Top, mark.Right, mark.Bottom);
    ExcludeClipRect(DC, client.Left, client.Top, client.Right, client.Bottom);
    for (const TPoint& p : starts) ExcludeClipRect(DC, p.X, p.Y, p.X + 1, p.Y + 1);
    PaintSplitGradient(DC, mark, O11(slot::MarkStart[state]), O11(slot::MarkEnd[state]), !horizontal);
    // The clip has to be restored before the next step, since the start corners were excluded from
    // it and filling them would have no effect. The gradient must also be finished by now, because
    // the outer corners are blended from pixels read back from the device.
    RestoreClipRegionBackup(DC, saved, existed);
    for (const TPoint& p : starts) fillBackground(TRect(p.X, p.Y, p.X + 1, p.Y + 1));
    // Replaces the background just filled on the body's last line; the other start corner keeps
    // it.
    put(starts[1], half(O11(slot::MarkBlend[state]), bodyColor(starts[1])));
    // The outer corners are rounded into the site.
    for (const TPoint& p : {at(to - 1, top), at(to - 1, bottom - 1)})
      put(p, half(static_cast<TColor>(GetPixel(DC, p.X, p.Y)), siteColor(p)));
  }

  // The window's own corners show the site.
  AShowSite(TRect(R.Left, R.Top, R.Left + 1, R.Top + 1));
  // Done last so that a mark or blend reaching a window corner cannot leave its colour there.
  AShowSite(TRect(R.Right - 1, R.Top, R.Right, R.Top + 1));
  AShowSite(TRect(R.Left, R.Bottom - 1, R.Left + 1, R.Bottom));
  AShowSite(TRect(R.Right - 1, R.Bottom - 1, R.Right, R.Bottom));
}

// Extends the flat painter's mark into the frame of a docked toolbar with a border, so the result
// can lie outside the client area: on a horizontal bar (186,0) to (198,22) becomes (186,-1) to
// (200,23). An empty rectangle is returned untouched, since growing it would create a mark where
// there is none.
void TqzBarOffice11Painter::GetBarMarkRect(TCustomqzBarControl* ABarControl, TRect& R) {
  TqzBarFlatPainter::GetBarMarkRect(ABarControl, R);
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  if (!toolbar || IsRectEmpty(&R) || toolbar->IsFloating() || toolbar->IsMainMenu() ||
      toolbar->GetBar()->GetBorderStyle() == bbsNone)
    return;
  if (toolbar->IsDockedVertically())
    R = TRect(R.Left - 1, R.Top, R.Right + 1, R.Bottom + 2);
  else
    R = TRect(R.Left, R.Top - 1, R.Right + 2, R.Bottom + 1);
}

// The flat painter's invalidation is followed by a WM_NCPAINT with 1 as its region, which stands
// for the whole frame. It is sent, so the frame is repainted before this returns, and a toolbar
// without a window handle is left out.
void TqzBarOffice11Painter::InvalidateMark(TCustomqzBarControl* ABarControl) {
  TqzBarFlatPainter::InvalidateMark(ABarControl);
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // The part of the mark in the frame is drawn with the frame.
  if (toolbar && toolbar->HandleAllocated() && !toolbar->IsFloating()) SendMessage(toolbar->GetHandle(), WM_NCPAINT, 1, 0);
}

void TqzBarOffice11Painter::DrawFloatingCaption(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH,
                                                const TRect& ACaptionRect, const TRect& R) {
  // The flat painter draws the caption with this brush in place of the one passed in. The brush
  // belongs to this method and is deleted right after the call, so nothing may hold on to it.
  HBRUSH caption = CreateSolidBrush(ColorToRGB(O11(slot::FloatingCaption)));
  TqzBarFlatPainter::DrawFloatingCaption(ABarControl, DC, caption, ACaptionRect, R);
  DeleteObject(caption);
}
