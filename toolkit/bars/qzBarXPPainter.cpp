// The themed look: parts of the platform's visual styles.

#include "toolkit/bars/qzBarXPPainter.h"

#include <algorithm>
#include <vector>

#include "gdi/Bitmaps.h"
#include "gdi/Drawing.h"
#include "gdi/GdiTypes.h"
#include "gdi/SysColors.h"
#include "gdi/UxTheme.h"
#include "rtl/Math.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarEditTheme.h"
#include "toolkit/bars/qzBarFlatPainter.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/bars/qzDropDownFrame.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/Rects.h"

// Paints bars, items, menus and edits with visual-style parts, and hands what it does not draw
// itself to the flat or the base painter. Making a painter reads the theme's sizes into one
// process-wide record; the size methods answer from that record, so layout and drawing work with
// the same numbers. A typical drawing method fills the background first, picks one state by a
// fixed priority and then draws the part over it, because a part may let its background through.
// Dock sites and status bars are drawn once into a bitmap kept by the control and copied from
// there.
TAVREN_CLASS_IMPL(TqzBarXPPainter)

namespace {

// Parts and states of the visual-style classes.
constexpr int TP_BUTTON = 1, TP_SPLITBUTTON = 3, TP_SPLITBUTTONDROPDOWN = 4, TP_SEPARATOR = 5, TP_SEPARATORVERT = 6;
// The Window and ComboBox parts used below number their first four states the same way, so these
// names serve for them too. TS_CHECKED goes to toolbar parts only.
constexpr int TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4, TS_CHECKED = 5;
constexpr int RP_GRIPPER = 1, RP_GRIPPERVERT = 2;
constexpr int WP_MDIMINBUTTON = 16, WP_SMALLCLOSEBUTTON = 19, WP_MDICLOSEBUTTON = 20, WP_MDIRESTOREBUTTON = 22;
constexpr int SP_GRIPPER = 3;
constexpr int PP_BAR = 1, PP_BARVERT = 2, PP_CHUNK = 3, PP_CHUNKVERT = 4;
constexpr int EP_EDITTEXT = 1;
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int SPNP_UP = 1, SPNP_DOWN = 2;

// One record for all painters: making another painter reads the theme again and overwrites it for
// everyone. Until a first successful reading it holds the defaults from its declaration.
TqzBarThemeMetrics gMetrics;

// The rectangle is copied because the theme call wants the platform's own RECT. The null clip
// rectangle means the part is limited by nothing but the DC's clip region.
void DrawPart(TqzThemedObjectType AKind, HDC DC, int APart, int AState, const TRect& R) {
  RECT r = R;
  DrawThemeBackground(ObtainTheme(AKind), DC, APart, AState, &r, nullptr);
}

TSize PartSize(TqzThemedObjectType AKind, int APart, THEMESIZE AKindOfSize, const TSize& ADefault) {
  SIZE size{};
  // Asks for the part in its state 1 and without a DC. Any result but S_OK gives the default, so
  // callers never see a half-filled size.
  if (GetThemePartSize(ObtainTheme(AKind), nullptr, APart, 1, nullptr, AKindOfSize, &size) != S_OK) return ADefault;
  return TSize(size.cx, size.cy);
}

TSize TruePartSize(TqzThemedObjectType AKind, int APart, const TSize& ADefault) {
  return PartSize(AKind, APart, TS_TRUE, ADefault);
}

// The margins of a part's content inside (0, 0, 100, 100).
TRect ContentMargins(TqzThemedObjectType AKind, int APart, const TRect& ADefault) {
  // The probe square is 100 wide and high, so the distance from its far edges is 100 minus the
  // content's right and bottom. Content (3, 3, 97, 97) gives (3, 3, 3, 3): the result holds four
  // margins, not a rectangle.
  RECT bounds{0, 0, 100, 100}, content{};
  if (GetThemeBackgroundContentRect(ObtainTheme(AKind), nullptr, APart, 1, &bounds, &content) != S_OK)
    return ADefault;
  return TRect(content.Left, content.Top, 100 - content.Right, 100 - content.Bottom);
}

void ReadThemeMetrics() {
  // Without visual styles the record keeps what it has, be it the defaults or an earlier reading.
  if (!VisualStylesInUse()) return;
  // The thinnest separator the style draws: a wider one would push the buttons apart.
  gMetrics.SeparatorThickness = PartSize(totToolBar, TP_SEPARATOR, TS_MIN, TSize(6, 6)).cx;
  // The present value doubles as the default here and for the edit borders, so a failed query
  // changes nothing.
  gMetrics.CaptionButtonSize = TruePartSize(totWindow, WP_SMALLCLOSEBUTTON, gMetrics.CaptionButtonSize);
  // The top and bottom margins are added into one inset. With the default of 3 on each side that
  // is 6, the same as the record's initial value.
  TRect face = ContentMargins(totToolBar, TP_SPLITBUTTON, TRect(3, 3, 3, 3));
  gMetrics.ButtonFaceInset = face.Top + face.Bottom;
  gMetrics.ComboArrowWidth = TruePartSize(totComboBox, CP_DROPDOWNBUTTON, TSize(13, 13)).cx;
  gMetrics.EditBorders = ContentMargins(totEdit, EP_EDITTEXT, gMetrics.EditBorders);
  gMetrics.GripperWidth = TruePartSize(totRebar, RP_GRIPPER, TSize(3, 3)).cx;
  TRect bar = ContentMargins(totProgress, PP_BAR, TRect());
  gMetrics.ProgressChunkGap = TruePartSize(totProgress, PP_CHUNK, TSize()).cy + bar.Left + bar.Right;
  gMetrics.SizeGripSize = TruePartSize(totStatus, SP_GRIPPER, TSize());
  // The vertical toolbar's separator is a horizontal line, which is what a menu needs; its height
  // is therefore the one that counts.
  gMetrics.MenuSeparatorHeight = TruePartSize(totToolBar, TP_SEPARATORVERT, TSize(10, 10)).cy;
}

}  // namespace

// Returns a reference to the live record, so a holder sees new values after another painter has
// been made.
const TqzBarThemeMetrics& BarThemeMetrics() { return gMetrics; }

TqzBarXPPainter::TqzBarXPPainter(TObject* AData) : TqzBarPainter(AData) { ReadThemeMetrics(); }

void TqzBarXPPainter::DrawImageFrame(TqzBarItemControlDrawParams* AParams, HDC DC, const TRect& R, bool AAbsent,
                                     bool, HBRUSH ABrush) {
  // Null for an item that is not button-like. The pushed, down and split looks then all count as
  // false and the face follows just the hot and open looks.
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  DrawButtonFace(AParams->ItemControl, DC, R, ABrush, AParams->PaintKind == qzPaintMenu, AAbsent, AParams->SelectedLook,
                 button && button->PushedLook, button && button->DownLook, AParams->DropDownOpen,
                 button && button->ButtonLook && AParams->HasDropDownPart);
}

void TqzBarXPPainter::DrawButtonFace(TqzBarItemControl* AControl, HDC DC, const TRect& R, HBRUSH ABrush, bool AMenu,
                                     bool AAbsent, bool AHot, bool APressed, bool ADown, bool AOpen, bool ASplit) {
  // A hot menu item without a picture (its row's highlight runs under the check) and a control
  // with a brush of its own keep that brush; a hot menu picture stands on a themed button.
  bool ownFill = (AHot && AMenu && AAbsent && !ADown) || AControl->HasOwnBrush();
  // The background goes under the themed part. With ownFill it is skipped, since the last branch
  // covers the whole rectangle with ABrush anyway, unless the highlight does.
  if (!ownFill) ClassRef()->FillItemBackground(AControl, DC, false, ABrush, R);
  // SuppressesPressedShift is true for items in the main menu, so it serves here as the test for
  // them. This branch comes before the own brush: an active main menu entry is highlighted even
  // when its control has one.
  if (ClassRef()->SuppressesPressedShift(AControl) && !AMenu && (APressed || AHot || ADown || AOpen)) {
    FillWith(DC, R, SysColorBrushCode(COLOR_HIGHLIGHT));
  } else if (!ownFill) {
    // The first match wins: disabled, pressed, checked, hot, normal. An open button without a
    // split looks checked, while an open split button falls through to hot or normal, because
    // DrawArrowPartBackground shows the opening on the arrow part.
    int state = !AControl->IsEnabled()          ? TS_DISABLED
                : APressed                      ? TS_PRESSED
                : ADown || (AOpen && !ASplit)   ? TS_CHECKED
                : AHot                          ? TS_HOT
                                                : TS_NORMAL;
    DrawPart(totToolBar, DC, ASplit ? TP_SPLITBUTTON : TP_BUTTON, state, R);
  } else {
    FillWith(DC, R, ABrush);
  }
}

void TqzBarXPPainter::PaintCheckMark(TqzBarItemControl* AControl, HDC DC, Integer AScale, Integer ATop,
                                     Integer ALeft) {
  BarPainterClassOf<TqzBarFlatPainter>()->PaintCheckMark(AControl, DC, AScale, ATop, ALeft);
}

bool TqzBarXPPainter::SuppressesPressedShift(TqzBarItemControl* AControl) { return AControl->IsInMainMenu(); }

void TqzBarXPPainter::DrawMarkBackground(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& R) {
  // Fills the whole of R, since the button drawn afterwards may be smaller and the strips beside
  // it would otherwise keep old pixels.
  ABarControl->FillBackground(DC, R, false, clNone, ABrush);
  TRect button = R;
  // Without a frame the mark would touch the bar's edges: it keeps two pixels from them.
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // Only a toolbar can have its border style asked; any other bar control keeps the full
  // rectangle. On a horizontal bar a mark from 0 to 22 is drawn from 2 to 20, on a vertical one
  // the width shrinks the same way.
  if (toolbar && toolbar->GetBar()->GetBorderStyle() == bbsNone) {
    if (ABarControl->IsVertical())
      InflateRect(&button, -2, 0);
    else
      InflateRect(&button, 0, -2);
  }
  static constexpr int states[3] = {TS_NORMAL, TS_HOT, TS_PRESSED};
  // A mark state above 2 is drawn as normal, which also keeps the index inside the table.
  Byte state = ABarControl->GetMarkState();
  DrawPart(totToolBar, DC, TP_BUTTON, states[state <= 2 ? state : 0], button);
}

void TqzBarXPPainter::OffsetFloatingCaption(TCustomqzBarControl* ABarControl, Integer& ATextX, TRect& ACaptionRect) {
  BarPainterClassOf<TqzBarFlatPainter>()->OffsetFloatingCaption(ABarControl, ATextX, ACaptionRect);
}

void TqzBarXPPainter::DrawMenuItemBand(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  // An item that leaves its picture out (content parts without the icon) has its band highlighted.
  // The menu's picture shows through the band but under a selection; the text area takes the
  // menu's background brush as it is.
  const bool useBrush = AParams->SelectedLook || control->IsSelected();
  FillMenuItemBand(AParams, R, useBrush, true, control->GetParent()->BackgroundBrush(),
                   control->HasImageAndBit(AParams->GlyphSizeKind, AParams->ContentParts));
}

HBRUSH TqzBarXPPainter::ItemBackgroundBrush(TqzBarItemControl* AControl, Byte APaintKind, bool ADown, bool ASelected,
                                            bool AAbsent) {
  // The same case in which DrawButtonFace keeps the brush it is given: a hot menu item without a
  // picture that is not down. The two tests must change together, or the highlight and the picture
  // area would no longer match.
  if (ASelected && APaintKind == qzPaintMenu && AAbsent && !ADown) return AControl->GetParent()->SelectedBrush();
  return AControl->GetBackgroundBrush();
}

Integer TqzBarXPPainter::GripperAreaSize(TCustomqzBarControl* ABarControl) {
  // With the default gripper width of 3 and this painter's offset of 0 the area is 5 pixels.
  return GripperWidth(ABarControl) + ClassRef()->GripperOffset() + 2;
}

HBRUSH TqzBarXPPainter::ToolbarBrush(TCustomqzBarControl* ABarControl) {
  // Both a missing bar control or manager and a manager without a themed brush end at the base
  // painter's brush.
  TqzBarManager* manager = ABarControl ? ABarControl->GetControlBarManager() : nullptr;
  HBRUSH themed = manager ? manager->ThemedToolbarBrush() : nullptr;
  return themed ? themed : TqzBarPainter::ToolbarBrush(ABarControl);
}

void TqzBarXPPainter::FillCaptionBackground(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH, const TRect& R) {
  bool active = IsManagerFormActive(ABarControl->GetControlBarManager());
  FillWith(DC, R, SysColorBrushCode(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

void TqzBarXPPainter::DrawBarSeparator(TCustomqzBarControl* ABarControl, HDC DC, bool AHorizontal, HBRUSH ABrush,
                                       const TRect& R) {
  // The separator part covers only a thin line in R, so the bar's background has to be there
  // before it.
  ABarControl->FillBackground(DC, R, false, clNone, ABrush);
  DrawPart(totToolBar, DC, AHorizontal ? TP_SEPARATORVERT : TP_SEPARATOR, TS_NORMAL, R);
}

void TqzBarXPPainter::DrawMDIButton(TCustomqzBarControl* ABarControl, Integer AButton, const TRect& R, HDC DC,
                                    Integer AState) {
  // Comes before the index test, so an index outside 0 to 2 still leaves a clean background and
  // just no button.
  ABarControl->FillBackground(DC, R, false, clNone, ABarControl->BackgroundBrush());
  static constexpr int parts[3] = {WP_MDIMINBUTTON, WP_MDIRESTOREBUTTON, WP_MDICLOSEBUTTON};
  if (AButton < 0 || AButton > 2) return;
  // 1 inactive, 2 hot, 4 pressed and hot.
  int state = AState == 1 ? TS_DISABLED : AState == 2 ? TS_HOT : AState == 4 ? TS_PRESSED : TS_NORMAL;
  DrawPart(totWindow, DC, parts[AButton], state, R);
}

void TqzBarXPPainter::DrawButtonArrow(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  // In toolbars the themed split part shows its own arrow.
  if (AParams->PaintKind == qzPaintMenu) TqzBarPainter::DrawButtonArrow(AParams, R);
}

void TqzBarXPPainter::DrawArrowPartBackground(TqzBarItemControlDrawParams* AParams, const TRect& R, HBRUSH ABrush) {
  // The base painter's background comes first and the themed part is drawn over it.
  TqzBarPainter::DrawArrowPartBackground(AParams, R, ABrush);
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  bool menu = AParams->PaintKind == qzPaintMenu;
  bool pressed = button && button->PushedLook;
  bool down = button && button->DownLook;
  // The arrow can be disabled by itself while the button is enabled. In a menu the pushed and down
  // looks are ignored, so only an open drop-down shows the arrow pressed there; in a toolbar a
  // pushed button presses it too.
  int state = !AParams->EnabledLook || (button && !button->DropDownEnabledLook) ? TS_DISABLED
              : AParams->DropDownOpen || (pressed && !menu)                    ? TS_PRESSED
              : down && !menu                                                  ? TS_CHECKED
              : AParams->SelectedLook                                          ? TS_HOT
                                                                               : TS_NORMAL;
  // In a menu the arrow stands on an ordinary button part, because the split part would bring an
  // arrow of its own and DrawButtonArrow already draws one there.
  DrawPart(totToolBar, AParams->TargetCanvas->DCHandle(), menu ? TP_BUTTON : TP_SPLITBUTTONDROPDOWN, state, R);
}

void TqzBarXPPainter::ComboDrawDropButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  HDC DC = AParams->TargetCanvas->DCHandle();
  // Open comes before hot, so the button stays pressed while the list is down, wherever the mouse
  // is.
  int state = !AParams->EnabledLook ? TS_DISABLED
              : AParams->DropDownOpen ? TS_PRESSED
              : AParams->SelectedLook ? TS_HOT
                                      : TS_NORMAL;
  HTHEME theme = ObtainTheme(totComboBox);
  // A part that lets its background through stands on the edit area, enabled or not.
  if (IsThemeBackgroundPartiallyTransparent(theme, CP_DROPDOWNBUTTON, state)) {
    // The colour may be a system colour index, which must become an RGB value before a brush is
    // made from it. The brush belongs to this method and is deleted right after the fill.
    HBRUSH area = CreateSolidBrush(ColorToRGB(EditAreaColor(AParams)));
    FillWith(DC, R, area);
    DeleteObject(area);
  }
  DrawPart(totComboBox, DC, CP_DROPDOWNBUTTON, state, R);
}

// The extra pixel matches the frame DrawMenuBorder puts round the caption, which is also one
// higher than the caption height.
Integer TqzBarXPPainter::DetachCaptionHeight(TqzBarSubMenuControl* AMenu) { return AMenu->GetDetachCaptionHeight() + 1; }

void TqzBarXPPainter::GetBandGapRect(TqzBarSubMenuControl* AMenu, TqzBarItemControl*, TRect& ABand, const TRect& R) {
  // The gap keeps R's left and right and ends where R begins. With R.Top at 50 and a separator
  // size of 10 it runs from 50 - 10 = 40 to 50.
  ABand = R;
  ABand.Bottom = R.Top;
  ABand.Top = ABand.Bottom - AMenu->SeparatorSize();
}

void TqzBarXPPainter::GetDetachCaptionInset(TqzBarSubMenuControl*, TRect& R) { InflateRect(&R, -2, -2); }

void TqzBarXPPainter::DrawMenuBorder(TqzBarSubMenuControl* AMenu, HDC DC, const TRect& R) {
  // The outer line is drawn for every menu; the rest is for menus that can be detached.
  FrameWith(DC, R, SysColorBrushCode(COLOR_BTNSHADOW));
  if (!AMenu->HasDetachCaption()) return;
  // One pixel inside the outer frame. With R.Top at 0 and a caption height of 7 it covers rows 1
  // to 8, eight in all.
  FrameWith(DC, TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Top + 1 + AMenu->GetDetachCaptionHeight() + 1),
            ClassRef()->MenuBrush(AMenu));
  TRect caption;
  AMenu->GetDetachCaptionRect(caption);
  DrawDetachCaption(AMenu, DC, caption);
}

void TqzBarXPPainter::DrawMenuInnerFrame(TqzBarSubMenuControl* AMenu, HDC DC, HBRUSH, const TRect& R) {
  FrameWith(DC, R, ClassRef()->MenuBrush(AMenu));
}

void TqzBarXPPainter::DrawMenuSeparatorItem(TqzBarSubMenuControl* AMenu, TqzBarItemControl* AControl, const TRect& R,
                                            TkvCanvas* ACanvas) {
  // The background depends on the selection, the line drawn over it does not.
  ClassRef()->FillItemBackground(AControl, ACanvas->DCHandle(), AControl->IsSelected(), AMenu->BackgroundBrush(), R);
  DrawMenuSeparatorLine(ACanvas, R);
}

void TqzBarXPPainter::DrawMenuSeparatorLine(TkvCanvas* ACanvas, const TRect& R) {
  DrawPart(totToolBar, ACanvas->DCHandle(), TP_SEPARATORVERT, TS_NORMAL, R);
}

void TqzBarXPPainter::DrawEditDropDownItem(TqzBarCustomCombo* AItem, TCanvas* ACanvas, const TRect& R, Integer AIndex,
                                           bool AInterior) {
  BarPainterClassOf<TqzBarFlatPainter>()->DrawEditDropDownItem(AItem, ACanvas, R, AIndex, AInterior);
}

HBRUSH TqzBarXPPainter::EditCaptionBrush(TqzBarItemControl* AControl) {
  return BarPainterClassOf<TqzBarFlatPainter>()->EditCaptionBrush(AControl);
}

void TqzBarXPPainter::DrawDropDownNonClient(HWND AWnd, bool ASizable, TqzGripCorner ACorner, TRect& AGripRect,
                                            TRect& ACloseButtonRect, bool AHot, bool ADown) {
  // The grip height is asked from this painter and must be the one the window was laid out with.
  // The last argument tells the frame whether themed parts can be used at all.
  DrawDropDownWindowFrame(AWnd, ASizable, true, ACorner, AGripRect, ACloseButtonRect, AHot, ADown,
                          ClassRef()->DropDownGripHeight(), VisualStylesInUse());
}

Integer TqzBarXPPainter::DropDownGripHeight() {
  // The grip band must hold both the close button with 4 pixels to spare and the size grip with 1.
  // With the default sizes that is max(16 + 4, 0 + 1) = 20.
  return std::max(BarThemeMetrics().CaptionButtonSize.cy + 4, BarThemeMetrics().SizeGripSize.cy + 1);
}

void TqzBarXPPainter::DrawDot(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  // Only enabled dots have the fixed text colour; disabled ones keep the base look.
  if (!AParams->EnabledLook) {
    TqzBarPainter::DrawDot(AParams, R);
    return;
  }
  FillWith(AParams->TargetCanvas->DCHandle(), R, SysColorBrushCode(COLOR_BTNTEXT));
}

// ---- Edits -------------------------------------------------------------------------------------

TColor TqzBarXPPainter::EditDisabledColor(TqzBarItemControl*) {
  return EditBackColorFromTheme(ObtainTheme(totEdit), ETS_DISABLED);
}

TColor TqzBarXPPainter::EditBackgroundColor(TqzBarItemControl*) {
  return EditBackColorFromTheme(ObtainTheme(totEdit), ETS_NORMAL);
}

TColor TqzBarXPPainter::EditTextColor() {
  return EditTextColorFromTheme(ObtainTheme(totEdit), ETS_NORMAL);
}

TColor TqzBarXPPainter::EditDisabledTextColor() {
  return EditTextColorFromTheme(ObtainTheme(totEdit), ETS_DISABLED);
}

void TqzBarXPPainter::DrawEditBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  HDC DC = AParams->TargetCanvas->DCHandle();
  int state = EditThemeStateOf(control);
  HTHEME theme = ObtainTheme(totEdit);
  RECT bounds = R, content{};
  // The content rectangle is asked for the current state, and it decides both what is left
  // unpainted and what the caller gets back in R.
  if (GetThemeBackgroundContentRect(theme, DC, EP_EDITTEXT, state, &bounds, &content) != S_OK) {
    // No theme to ask: the borders the edit was measured with.
    const TRect& borders = BarThemeMetrics().EditBorders;
    // With borders of 2, an edit of (0, 0, 100, 20) has the content (2, 2, 98, 18).
    content = RECT{R.Left + borders.Left, R.Top + borders.Top, R.Right - borders.Right, R.Bottom - borders.Bottom};
  }
  // The cast is unchecked, so this method may only be called with the draw parameters of an
  // edit-like control.
  bool whole = static_cast<TqzBarEditLikeControlDrawParams*>(AParams)->FramesWholeItemLook;
  // Hot, disabled and menu edits are not idle and get the themed frame, unless the frame goes
  // round the whole item.
  bool idle = !AParams->SelectedLook && AParams->EnabledLook && AParams->PaintKind != qzPaintMenu;
  HRGN saved;
  bool hadClip;
  // The clip region is changed on a DC that others go on drawing with, so it must be put back on
  // both ways out, the exception included. Otherwise the content would stay shut out of all later
  // drawing.
  BackupClipRegion(DC, saved, hadClip);
  try {
    // With the content cut out, both branches can fill the whole of R and still touch only the
    // ring round the content.
    ExcludeClipRect(DC, content.Left, content.Top, content.Right, content.Bottom);
    if (idle || whole)
      ClassRef()->FillItemBackground(control, DC, control->IsSelected(), control->GetParent()->BackgroundBrush(), R);
    else
      DrawPart(totEdit, DC, EP_EDITTEXT, state, R);
  } catch (...) {
    RestoreClipRegionBackup(DC, saved, hadClip);
    throw;
  }
  RestoreClipRegionBackup(DC, saved, hadClip);
  // Hands the content back through R, so the caller goes on drawing inside the border.
  R = TRect(content);
}

void TqzBarXPPainter::DrawImageEditButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  // The picture is passed as present, so a hot button in a menu still gets a themed face instead
  // of the plain brush. Down, open and split are off: the face is disabled, pressed, hot or
  // normal. The dots come last, on top of it.
  DrawButtonFace(control, AParams->TargetCanvas->DCHandle(), R, control->GetParent()->BackgroundBrush(),
                 AParams->PaintKind == qzPaintMenu, false, AParams->SelectedLook, AParams->PressedLook, false, false,
                 false);
  DrawDotsButton(AParams, R);
}

void TqzBarXPPainter::DrawImageEditFrame(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  ClassRef()->FrameItemBackground(control, AParams->TargetCanvas->DCHandle(), false,
                                  control->GetParent()->BackgroundBrush(), R);
}

bool TqzBarXPPainter::IsEditLabelSelected(TqzBarItemControlDrawParams* AParams) {
  // In a toolbar the label is never shown selected, even while the edit itself is hot.
  return AParams->PaintKind == qzPaintMenu && (AParams->SelectedLook || AParams->ItemControl->IsSelected());
}

void TqzBarXPPainter::DrawSpinButton(TqzBarItemControlDrawParams* AParams, const TRect& R, Integer APart) {
  TqzBarPainterClass cls = ClassRef();
  TqzBarItemControl* control = AParams->ItemControl;
  HDC DC = AParams->TargetCanvas->DCHandle();
  cls->FillItemBackground(control, DC, false, control->GetParent()->BackgroundBrush(), R);
  // Any part other than the up part is drawn as the down button. The state number comes from
  // SpinButtonState and goes to the theme unchanged.
  DrawPart(totSpin, DC, APart == qzSpinUpPart ? SPNP_UP : SPNP_DOWN, cls->SpinButtonState(AParams, APart), R);
}

void TqzBarXPPainter::DrawDateNavigatorButton(TqzBarItem*, HDC DC, bool APushed, const String& AText,
                                              const TRect& R) {
  FillWith(DC, R, SysColorBrushCode(COLOR_WINDOW));
  // A button that is not pushed takes the hot state rather than the normal one.
  DrawPart(totToolBar, DC, TP_BUTTON, APushed ? TS_PRESSED : TS_HOT, R);
  ClassRef()->DrawPushButtonText(DC, R, false, AText, APushed ? 1 : 0);
}

// ---- Toolbar frames ----------------------------------------------------------------------------

void TqzBarXPPainter::DrawCloseButton(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  static constexpr int states[3] = {TS_NORMAL, TS_HOT, TS_PRESSED};
  // A bar control that is no toolbar has no button state to ask and shows the normal button, as
  // does a state above 2.
  Byte state = toolbar ? toolbar->GetCloseButtonState() : 0;
  DrawPart(totWindow, DC, WP_SMALLCLOSEBUTTON, states[state <= 2 ? state : 0], R);
}

void TqzBarXPPainter::DrawDockedBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH, const TRect& R) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // The gripper is all this method draws, so a bar that cannot be moved gets nothing.
  if (!toolbar || !toolbar->CanMoveBar()) return;
  TRect r = R;
  // The gripper keeps 2 pixels from the bar's edges. With an offset of 0 and a width of 3, a
  // horizontal bar of (0, 0, 200, 26) has its gripper at (2, 2, 5, 24).
  InflateRect(&r, -2, -2);
  Integer offset = ClassRef()->GripperOffset(), width = GripperWidth(ABarControl);
  bool horizontal = toolbar->IsDockedHorizontally();
  TRect grip = horizontal ? TRect(r.Left + offset, r.Top, r.Left + offset + width, r.Bottom)
                          : TRect(r.Left, r.Top + offset, r.Right, r.Top + offset + width);
  DrawPart(totRebar, DC, horizontal ? RP_GRIPPER : RP_GRIPPERVERT, 1, grip);
}

void TqzBarXPPainter::DrawFloatingBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                         const TRect& ACaptionRect, const TRect& R) {
  BarPainterClassOf<TqzBarFlatPainter>()->DrawFloatingBorder(ABarControl, DC, ABrush, ACaptionRect, R);
}

// ---- Dock sites, status bars and progress bars --------------------------------------------------------------

void TqzBarXPPainter::DrawDockBackground(TqzDockControl* ADockControl, HDC DC, TColor, HBRUSH, const TRect& R,
                                         const TRect& ASiteRect) {
  TBitmap* cache = ADockControl->GetBackgroundCache();
  // Only an empty cache is drawn. A change of the site's size, rows or borders therefore shows no
  // sooner than the cache has been emptied.
  if (cache->GetEmpty()) {
    TRect site = ADockControl->GetClientRect();
    cache->SetSize(site.Width(), site.Height());
    HDC target = cache->GetCanvas()->GetHandle();
    DrawPart(totRebar, target, 0, 0, site);
    bool vertical = ADockControl->IsVertical();
    // Only a site against its parent's top (left) edge leaves its first row's leading line out; a
    // bottom, right or freely placed site draws it.
    const bool leadingEdge = ADockControl->TControl::GetAlign() == (vertical ? alLeft : alTop);
    // Each row's band across the site, as deep as its windows reach, and whether it takes edges:
    // a row whose first bar has a border and is no status bar.
    struct TRowBand {
      Integer from, to;
      bool edged;
    };
    std::vector<TRowBand> bands;
    for (Integer i = 0; i < ADockControl->GetRowCount(); ++i) {
      TqzDockRow* row = ADockControl->GetRow(i);
      // Starts inverted, from the far edge to the near one, so that the first window sets both
      // ends through min and max. A row without windows stays inverted.
      TRowBand band{vertical ? site.Right : site.Bottom, vertical ? site.Left : site.Top, row->GetColCount() > 0};
      for (Integer c = 0; c < row->GetColCount(); ++c) {
        TqzBarControl* window = row->GetCol(c)->GetBarControl();
        TRect bounds = window->GetBoundsRect();
        band.from = std::min(band.from, vertical ? bounds.Left : bounds.Top);
        band.to = std::max(band.to, vertical ? bounds.Right : bounds.Bottom);
        // The first window alone decides about the edges; later ones only widen the band.
        if (c == 0) band.edged = window->GetBar()->GetBorderStyle() != bbsNone && !window->GetBar()->IsStatusBarLike();
      }
      // Drops the edges of a row that has no depth, so no line is drawn at an inverted position.
      band.edged = band.edged && band.from < band.to;
      bands.push_back(band);
    }
    // A line one pixel thick across the whole site at AAt: upright for a vertical site, level for
    // a horizontal one.
    auto line = [&](Integer AAt, int AColor) {
      FillWith(target, vertical ? TRect(AAt, site.Top, AAt + 1, site.Bottom) : TRect(site.Left, AAt, site.Right, AAt + 1),
               SysColorBrushCode(AColor));
    };
    for (size_t i = 0; i < bands.size(); ++i) {
      if (!bands[i].edged) continue;
      // Take two edged rows, 0 to 26 and 26 to 52, in a site aligned to the top. The first gets no
      // light line at 0 but a dark one at 25; the second gets a light one at 26 and no dark one,
      // as no row follows.
      if (i > 0 || !leadingEdge) line(bands[i].from, COLOR_BTNHIGHLIGHT);
      // The dark line closes a row only against a following row that takes edges too.
      if (i + 1 < bands.size() && bands[i + 1].edged) line(bands[i].to - 1, COLOR_BTNSHADOW);
    }
  }
  // ASiteRect says where in the site the target lies, so a window on the site can paint its own
  // piece of the same picture without a seam.
  BitBlt(DC, R.Left, R.Top, R.Width(), R.Height(), cache->GetCanvas()->GetHandle(), ASiteRect.Left, ASiteRect.Top,
         SRCCOPY);
}

void DrawThemedStatusBackground(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R, const TRect& AClipRect) {
  // The window keeps the status bar's background: each item's background is a part of it.
  TBitmap* cache = ABarControl->GetBackgroundCache();
  // Unlike the dock site's, this cache is also redrawn when the window's size has changed. At the
  // same size the old picture stays until the cache is emptied.
  if (cache->GetEmpty() || cache->GetWidth() != R.Width() || cache->GetHeight() != R.Height()) {
    cache->SetSize(R.Width(), R.Height());
    DrawPart(totStatus, cache->GetCanvas()->GetHandle(), 0, 0, TRect(0, 0, R.Width(), R.Height()));
  }
  TRect part;
  // Nothing is copied when the clip rectangle lies outside the bar, but the cache has been brought
  // up to date by then.
  if (!IntersectRect(&part, &R, &AClipRect)) return;
  // Subtracting R's corner turns DC coordinates into cache coordinates. For an item whose DC
  // starts 100 pixels into the bar, R.Left is -100, and a part at 0 is read from column 100.
  BitBlt(DC, part.Left, part.Top, part.Width(), part.Height(), cache->GetCanvas()->GetHandle(), part.Left - R.Left,
         part.Top - R.Top, SRCCOPY);
}

TColor TqzBarXPPainter::ProgressBarColor() {
  COLORREF color = 0;
  // The theme answers with a plain RGB value, which a TColor can hold as it is. A theme without a
  // fill colour leaves the choice to the base painter.
  if (GetThemeColor(ObtainTheme(totProgress), PP_CHUNK, 1, TMT_FILLCOLOR, &color) == S_OK)
    return static_cast<TColor>(color);
  return TqzBarPainter::ProgressBarColor();
}

void TqzBarXPPainter::DrawProgressBar(TqzBarItemControlDrawParams* AParams, const TRect& R, TColor AColor) {
  // Parameters of another kind give null, and then the empty bar is drawn without a filled part.
  auto* params = dynamic_cast<TqzBarProgressControlDrawParams*>(AParams);
  HDC DC = AParams->TargetCanvas->DCHandle();
  bool vertical = AParams->PaintKind == qzPaintRotated;
  int bar = vertical ? PP_BARVERT : PP_BAR;
  HTHEME theme = ObtainTheme(totProgress);
  // The theme's part covers the whole rectangle: what it lets through is the bar's background.
  if (IsThemeBackgroundPartiallyTransparent(theme, bar, 1))
    ClassRef()->FillItemBackground(AParams->ItemControl, DC, false, AParams->ItemControl->GetParent()->BackgroundBrush(), R);
  DrawPart(totProgress, DC, bar, 1, R);
  // Also keeps the division below from a zero or negative range.
  if (!params || params->Max <= params->Min || params->Position <= params->Min) return;
  RECT bounds = R, content{};
  // A theme that names no content rectangle lets the filled part use the whole bar.
  if (GetThemeBackgroundContentRect(theme, DC, bar, 1, &bounds, &content) != S_OK) content = bounds;
  TRect filled = content;
  // A position past the maximum counts as the maximum, so the filled part cannot leave the
  // content.
  Integer position = std::min(params->Position, params->Max) - params->Min;
  // A range of 0 to 200 at position 50 in a content 100 wide fills MulDiv(100, 50, 200) = 25
  // pixels. MulDiv keeps the product in 64 bits and rounds to the nearest pixel. A vertical bar
  // fills from its top downwards.
  if (vertical)
    filled.Bottom = filled.Top + MulDiv(filled.Height(), position, params->Max - params->Min);
  else
    filled.Right = filled.Left + MulDiv(filled.Width(), position, params->Max - params->Min);
  // A tiny position can round to nothing: 1 of 1000 in 100 pixels gives 0.
  if (IsRectEmpty(&filled)) return;
  // Only the smooth bar uses AColor; the themed chunks bring their own colour.
  if (params->Smooth) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
    FillWith(DC, filled, brush);
    DeleteObject(brush);
  } else {
    DrawPart(totProgress, DC, vertical ? PP_CHUNKVERT : PP_CHUNK, 1, filled);
  }
}
