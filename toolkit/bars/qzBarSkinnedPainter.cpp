// The skinned look: every face, background and arrow is a part of the skin source.

#include "toolkit/bars/qzBarSkinnedPainter.h"

#include <algorithm>
#include <cmath>

#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/GdiTypes.h"
#include "gdi/Regions.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/Painting.h"
#include "user/Rects.h"

// Turns the state of bars and items into part and state numbers and has the IqzSkin source draw
// them or answer their colours and sizes. GetSkin is asked anew in each operation; without a skin,
// the sizes taken from it count as zero or empty and DrawButtonItem takes the base look's path. A
// button outside menus is built bottom up: DrawFacePieces, then the glyph, the caption and the
// arrow. SkinGenericState and SkinButtonState choose the states, and ArrowPartRect gives both
// arrow drawers the same strip at the item's right end. Draw parameters changed for a nested call
// are put back afterwards, because later steps read them too.
TAVREN_CLASS_IMPL(TqzBarSkinnedPainter)

namespace {

// The arrow direction that points right (the others point down).
constexpr Integer ArrowRight = 3;

// Group positions: 0 none, 1 first, 2 middle, 3 last, 4 alone. The two parts of a split button
// continue into each other.
Byte GroupPositionOfPart(Byte APosition, bool ASplit, Integer APartIndex) {
  if (!ASplit) return APosition;
  // The main part cannot close the group, as the arrow part still follows it: 3 becomes 2 and 4
  // becomes 1.
  if (APartIndex == 0) return APosition == 3 ? 2 : APosition == 4 ? 1 : APosition;
  // The arrow part cannot open the group: 1 becomes 2 and 4 becomes 3. A lone split button (4) is
  // thus drawn as positions 1 and 3, with one start edge and one end edge. Position 0 passes
  // through both rules unchanged.
  return APosition == 1 ? 2 : APosition == 4 ? 3 : APosition;
}

// The skin state of a bar window: normal, or hot while the window is.
Integer ViewState(TCustomqzBarControl* ABarControl) {
  return ABarControl->GetViewState() == 0 ? qzSkinStateNormal : qzSkinStateHot;
}

// The skin state of a toolbar's mark from its own (0 normal, 1 hot, 2 dropped).
Integer MarkState(TCustomqzBarControl* ABarControl) {
  switch (ABarControl->GetMarkState()) {
    case 1:
      return qzSkinStateHot;
    case 2:
      return qzSkinStatePressed;
    default:
      return qzSkinStateNormal;
  }
}

}  // namespace

// Tests run from the strongest look to the weakest. With HotPartIndex 0 on a selectable split
// button, part 0 answers hot and part 1 highlighted, so the whole button reacts while the part
// under the cursor stands out.
Integer SkinGenericState(TqzBarItemControlDrawParams* AParams, Integer APartIndex) {
  // The hot test comes before EnabledLook is looked at, so a disabled control that is still
  // selectable answers hot for its hot part.
  if (APartIndex == AParams->HotPartIndex && AParams->SelectableLook) return qzSkinStateHot;
  // A hot part counts here even when the control is not selectable: it misses the hot state above
  // but still gets a highlighted one.
  bool highlighted = (AParams->SelectableLook && AParams->SelectedLook) || AParams->HotPartIndex != qzNoHotPart;
  if (highlighted) return AParams->EnabledLook ? qzSkinStateHighlighted : qzSkinStateDisabledHighlighted;
  return AParams->EnabledLook ? qzSkinStateNormal : qzSkinStateDisabled;
}

Integer SkinButtonState(TqzBarButtonLikeControlDrawParams* AParams, Integer APartIndex) {
  // While customizing, only the latched and opened looks count; hot, pressed, selected and
  // disabled are left out, and both parts get the same answer.
  if (AParams->CustomizingLook)
    return AParams->DownLook ? qzSkinStateDown : AParams->DropDownOpen ? qzSkinStateOpened : qzSkinStateNormal;
  switch (APartIndex) {
    case 0:
      // Pressed outranks latched and opened, so a latched button still shows the press.
      if (AParams->PressedLook) return qzSkinStatePressed;
      if (AParams->DownLook) {
        // With the drop-down open, the arrow part answers opened in the other case, and the
        // latched main part steps back to highlighted.
        if (AParams->DropDownOpen) return qzSkinStateHighlighted;
        // Keyboard selection counts as hot only for a button without a drop-down part; with one,
        // the main part must itself be the hot part.
        if (AParams->HotPartIndex == 0 || (AParams->KeyboardSelection && !AParams->HasDropDownPart))
          return qzSkinStateDownHot;
        return qzSkinStateDown;
      }
      // On a split button the arrow part carries the opened look and the main part is only
      // highlighted. A button drawn in one piece has no second part to show it, so the whole face
      // answers opened.
      if (AParams->DropDownOpen)
        return AParams->HasDropDownPart && AParams->ButtonLook ? qzSkinStateHighlighted : qzSkinStateOpened;
      return SkinGenericState(AParams, 0);
    case 1:
      if (AParams->DropDownOpen) return qzSkinStateOpened;
      // The latched look holds for the arrow part only at rest. Once any part is hot or the
      // keyboard selects the button, the generic rule decides between hot and highlighted.
      if (AParams->DownLook && AParams->HotPartIndex == qzNoHotPart && !AParams->KeyboardSelection)
        return qzSkinStateDown;
      return SkinGenericState(AParams, 1);
    default:
      return qzSkinStateNormal;
  }
}

// The source is kept as a plain pointer that GetSkin follows on every operation, so it must stay
// alive as long as this painter is used.
TqzBarSkinnedPainter::TqzBarSkinnedPainter(TObject* ASkinSource) : TqzBarOffice11Painter(ASkinSource), FSkinSource(ASkinSource) {}

TInterfacePtr<IqzSkin> TqzBarSkinnedPainter::GetSkin() const {
  TInterfacePtr<IqzSkin> skin;
  if (FSkinSource) Supports(FSkinSource, skin);
  return skin;
}

void TqzBarSkinnedPainter::DrawBarBackground(TCustomqzBarControl* ABarControl, TkvCanvas* ACanvas) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  HDC DC = ACanvas->DCHandle();
  TPoint offset;
  ABarControl->ClientOffset(offset);
  POINT origin;
  GetWindowOrgEx(DC, &origin);
  // The part is drawn for the whole window while the DC counts from the client area. With an
  // offset of (3, 20) the origin moves by the same amount, so the window's corner falls 3 pixels
  // left of and 20 above the client's corner, and the picture lines up with the frame.
  SetWindowOrgEx(DC, origin.X + offset.X, origin.Y + offset.Y, nullptr);
  try {
    skin->DrawBackground(DC, TRect(0, 0, ABarControl->GetWidth(), ABarControl->GetHeight()), qzSkinPartToolbar,
                         ViewState(ABarControl));
  } catch (...) {
    // The DC is the caller's: its origin goes back before the exception travels on.
    SetWindowOrgEx(DC, origin.X, origin.Y, nullptr);
    throw;
  }
  SetWindowOrgEx(DC, origin.X, origin.Y, nullptr);
}

void TqzBarSkinnedPainter::DrawSkinnedBarFrame(TCustomqzBarControl* ABarControl, HDC DC) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TPoint offset;
  ABarControl->ClientOffset(offset);
  // The part below is painted over the full window, so the client area is cut out of the clip
  // region first; otherwise the frame would paint over the client's contents.
  ExcludeClipRect(DC, offset.X, offset.Y, offset.X + ABarControl->GetClientWidth(),
                  offset.Y + ABarControl->GetClientHeight());
  TRect window(0, 0, ABarControl->GetWidth(), ABarControl->GetHeight());
  Integer state = ViewState(ABarControl);
  skin->DrawBackground(DC, window, qzSkinPartToolbar, state);
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // Only a TqzBarControl has a caption; other bar windows are finished with the background.
  if (!toolbar) return;
  TRect caption = skin->GetCaptionRect(window, qzSkinPartToolbar);
  TqzBarCaptionButtons* buttons = toolbar->GetBar()->GetCaptionButtons();
  // The caption gives way to the buttons at its right end and keeps a gap as wide as the frame's
  // right side. A band ending at 200 with buttons 30 wide and a frame of 3 leaves text room up to
  // 167.
  if (buttons && buttons->GetCount() > 0)
    caption.Right -= buttons->GetBoundsRect().Width() + skin->GetContentOffsets(qzSkinPartToolbar).Right;
  skin->DrawCaption(DC, toolbar->GetCaptionText(), caption, qzSkinPartToolbar, state);
}

// Answers the same band DrawSkinnedBarFrame starts from, before room is taken for the caption
// buttons.
void TqzBarSkinnedPainter::GetFloatingCaptionRect(const TRect& AWindowRect, TRect& ARect) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  ARect = skin ? skin->GetCaptionRect(AWindowRect, qzSkinPartToolbar) : TRect();
}

// The two flags are ignored: the state comes from the control's draw parameters by the generic
// rule for part 0. Without a skin or parameters the answer is clDefault, which callers must be
// ready to take.
TColor TqzBarSkinnedPainter::ItemTextColor(TqzBarItemControl* AControl, bool, bool) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  TqzBarItemControlDrawParams* params = AControl->GetDrawParams();
  if (!skin || !params) return clDefault;
  Integer part = params->PaintKind == qzPaintMenu ? qzSkinPartMenuText : qzSkinPartToolbarText;
  return skin->GetPartColor(part, SkinGenericState(params, 0));
}

// Shadow and text get one and the same colour. The disabled shade comes from ItemTextColor, whose
// state rule looks at EnabledLook.
void TqzBarSkinnedPainter::DisabledCaptionColors(TqzBarItemControl* AControl, bool ASelected, bool AFlat,
                                                 TColor& AShadowColor, TColor& ATextColor) {
  ATextColor = ItemTextColor(AControl, ASelected, AFlat);
  AShadowColor = ATextColor;
}

void TqzBarSkinnedPainter::DrawMarkGlyphs(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // A bar window that is no toolbar has no links to hide and takes the plain mark.
  bool truncated = toolbar && toolbar->GetLinksHidden();
  skin->DrawBackground(DC, R, truncated ? qzSkinPartMarkTruncated : qzSkinPartMark, MarkState(ABarControl));
}

// Adds to the width already in AWidth. The added ButtonSize.cx is the width ArrowPartRect later
// cuts off at the right, so the two must stay in step. With 13 there and the right text margin of
// 2 set by this class, a split button grows by 15 and any other drop-down button by 13.
void TqzBarSkinnedPainter::AddButtonExtraWidth(TqzBarItemControlDrawParams* AParams, Integer& AWidth) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  if (!button || AParams->PaintKind == qzPaintMenu || AParams->GlyphSizeKind != qzGlyphSmall ||
      !AParams->HasDropDownPart)
    return;
  AWidth += button->ButtonSize.cx;
  if (button->ButtonLook) {
    TRect margins;
    ClassRef()->GetTextMargins(margins);
    AWidth += margins.Right;
  }
}

void TqzBarSkinnedPainter::GetBarBorderSizes(TqzBar*, Integer, TRect& R, bool) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  R = skin ? skin->GetContentOffsets(qzSkinPartToolbar) : TRect();
}

Integer TqzBarSkinnedPainter::DockedBarSpacing() {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  return skin ? skin->GetPartOffset(qzSkinPartToolbar) : 0;
}

Integer TqzBarSkinnedPainter::BarTextSize(TkvCanvas* ACanvas) { return ACanvas->TextHeightOf("Wg") + 3; }

void TqzBarSkinnedPainter::PaintItemGlyph(TqzBarItemControlDrawParams* AParams, HDC DC, bool AAbsent,
                                          const TRect& AGlyphRect, const TRect& AGlyphArea) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (AParams->PaintKind == qzPaintMenu && button && button->DownLook && skin) {
    // The check is a centred square, one pixel in from each side. An area of 24 by 20 gives a side
    // of 20 starting 2 pixels in, and after the inset a square of 18 by 18.
    Integer side = std::min(AGlyphArea.Width(), AGlyphArea.Height());
    Integer left = AGlyphArea.Left + (AGlyphArea.Width() - side) / 2;
    Integer top = AGlyphArea.Top + (AGlyphArea.Height() - side) / 2;
    TRect square(left + 1, top + 1, left + side - 1, top + side - 1);
    // Without a glyph the check mark itself is drawn; with one, only a frame, which must come
    // first because the glyph goes on top of it.
    skin->DrawBackground(DC, square, AAbsent ? qzSkinPartMenuCheckMark : qzSkinPartMenuCheckFrame,
                         AParams->ItemControl->IsEnabled() ? qzSkinStateNormal : qzSkinStateDisabled);
  }
  if (AAbsent) return;
  // The shared glyph drawer, standing on whatever the face left: no brush of its own. A skinned
  // face keeps an enabled glyph in colour: the grey resting look belongs to the plain looks.
  const bool gray = button && button->GrayGlyphLook;
  if (gray) button->GrayGlyphLook = false;
  DrawGlyphImage(AParams, DC, AGlyphRect, AGlyphArea, nullptr);
  // The flag belongs to the caller's parameters and was cleared only for the glyph drawer.
  if (gray) button->GrayGlyphLook = true;
}

void TqzBarSkinnedPainter::FillFromDockSite(TCustomqzBarControl* ABarControl, HDC DC, TColor, HBRUSH, const TRect&,
                                            const TRect& AClipRect) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin())
    skin->DrawBackground(DC, AClipRect, qzSkinPartToolbar, ViewState(ABarControl));
}

void TqzBarSkinnedPainter::AdjustWindowShape(HWND AWnd, const TRect& R, bool ARedraw) {
  // Only the right and bottom of R are used, so R is taken to start at (0, 0). One is added
  // because the region leaves out its right and bottom edges. After a successful SetWindowRgn the
  // system owns the region, so it is not deleted here.
  SetWindowRgn(AWnd, CreateRoundRectRgn(0, 0, R.Right + 1, R.Bottom + 1, 2, 2), ARedraw);
}

void TqzBarSkinnedPainter::FillToolbarBackground(TCustomqzBarControl* ABarControl, HDC DC, TColor, HBRUSH,
                                                 const TRect& R, const TRect& AClipRect) {
  // The shared canvas saves the DC and restores its origin and clip region when it lets go.
  TqzBarCanvas* canvas = BarCanvasInstance();
  // The push must be matched by exactly one pop on either way out, since the canvas is shared.
  canvas->PushPaintDC(DC);
  try {
    // On a whole-window DC the client area starts at the window's client offset: shifted by it,
    // the DC takes client coordinates as DrawBarBackground expects.
    POINT origin;
    GetWindowOrgEx(DC, &origin);
    // With R starting at 0 and AClipRect at 3 the origin moves to -3, so logical 0 falls on device
    // pixel 3.
    SetWindowOrgEx(DC, origin.X + R.Left - AClipRect.Left, origin.Y + R.Top - AClipRect.Top, nullptr);
    // Clip rectangles are given in logical coordinates, so this must follow the shift: R now
    // covers the place meant by AClipRect. DrawBarBackground then adds its own client offset to
    // this origin.
    IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
    DrawBarBackground(ABarControl, canvas);
  } catch (...) {
    canvas->PopPaintState();
    throw;
  }
  canvas->PopPaintState();
}

void TqzBarSkinnedPainter::DrawBarSeparator(TCustomqzBarControl*, HDC DC, bool AHorizontal, HBRUSH,
                                            const TRect& R) {
  // The line colours are fixed here; neither the skin nor the passed brush is asked.
  DrawTwoLineSeparator(DC, AHorizontal, static_cast<TColor>(0xAAA6A2), static_cast<TColor>(0xEBE8E6), R);
}

void TqzBarSkinnedPainter::FillSolid(HDC DC, const TRect& R, TColor AColor) {
  // FillRect leaves out the right and bottom edges, so a rectangle from x to x + 1 is a line one
  // pixel wide.
  RECT r = R;
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FillRect(DC, &r, brush);
  DeleteObject(brush);
}

void TqzBarSkinnedPainter::DrawTwoLineSeparator(HDC DC, bool AHorizontal, TColor ADark, TColor ALight,
                                                const TRect& R) {
  if (AHorizontal) {
    // A height of 6 puts the dark line on row 2 and the light one on row 3, the two middle rows.
    Integer y = R.Top + (R.Height() - 1) / 2;
    FillSolid(DC, TRect(R.Left, y, R.Right, y + 1), ADark);
    FillSolid(DC, TRect(R.Left, y + 1, R.Right, y + 2), ALight);
  } else {
    // Upright lines swap places: the light one is on the left and the dark one on the right.
    Integer x = R.Left + (R.Width() - 1) / 2;
    FillSolid(DC, TRect(x, R.Top, x + 1, R.Bottom), ALight);
    FillSolid(DC, TRect(x + 1, R.Top, x + 2, R.Bottom), ADark);
  }
}

Integer TqzBarSkinnedPainter::ButtonHeightExtra() {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return 0;
  TRect offsets = skin->GetContentOffsets(qzSkinPartSmallButton);
  return offsets.Top + offsets.Bottom;
}

Integer TqzBarSkinnedPainter::ButtonWidthExtra() {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return 0;
  TRect offsets = skin->GetContentOffsets(qzSkinPartSmallButton);
  return offsets.Left + offsets.Right;
}

Integer TqzBarSkinnedPainter::ButtonHeightFor(Integer AImageSize) {
  // Even sizes, so that a glyph centres on whole pixels.
  Integer height = std::max<Integer>(16, AImageSize) + ButtonHeightExtra();
  // Images smaller than 16 count as 16. With frame sides adding up to 5, a 16-pixel image gives
  // 21, which is rounded up to 22.
  return height % 2 != 0 ? height + 1 : height;
}

Integer TqzBarSkinnedPainter::ButtonWidthFor(Integer AImageSize) {
  Integer width = std::max<Integer>(16, AImageSize) + ButtonWidthExtra();
  return width % 2 != 0 ? width + 1 : width;
}

TqzSkinFaceParts TqzBarSkinnedPainter::FacePartsFor(TqzBarButtonLikeControlDrawParams* AParams) {
  // The glyph size is tested before the group, so a button with large glyphs keeps the large parts
  // even inside a group.
  if (AParams->GlyphSizeKind != qzGlyphSmall)
    return {qzSkinPartLargeButton, qzSkinPartLargeSplitMain, qzSkinPartLargeSplitArrow};
  // Both halves of a grouped split button share one part id; the joint drawn by DrawFacePieces
  // marks the line between them.
  if (AParams->GroupPlaceCopy != 0)
    return {qzSkinPartGroupedButton, qzSkinPartGroupedButton, qzSkinPartGroupedButton};
  return {qzSkinPartSmallButton, qzSkinPartSmallSplitMain, qzSkinPartSmallSplitArrow};
}

void TqzBarSkinnedPainter::DrawFacePieces(IqzSkin* ASkin, TqzBarButtonLikeControlDrawParams* AParams, HDC DC) {
  // The rectangles are those stored in the item control, not computed here, so they must be up to
  // date before painting.
  const std::vector<TRect>& partRects = AParams->ItemControl->GetPartRects();
  bool split = AParams->ButtonLook && AParams->HasDropDownPart;
  TqzSkinFaceParts ids = FacePartsFor(AParams);
  Integer parts = split ? 2 : 1;
  // The second bound covers a control that has fewer rectangles than parts: only those present are
  // drawn.
  for (Integer k = 0; k < parts && k < static_cast<Integer>(partRects.size()); ++k) {
    const TRect& r = partRects[k];
    if (IsRectEmpty(&r)) continue;
    Integer state = SkinButtonState(AParams, k);
    Integer id = !split ? ids.Whole : k == 0 ? ids.Main : ids.Arrow;
    Byte g = GroupPositionOfPart(AParams->GroupPlaceCopy, split, k);
    TRect face = r;
    bool start = g == 1 || g == 4, end = g == 3 || g == 4;
    // At an outer end of the group the face gives up one pixel to the edge part. A lone button
    // from 10 to 40 has its face from 11 to 39 and its edges at 10 to 12 and 38 to 40.
    if (start) face.Left += 1;
    if (end) face.Right -= 1;
    ASkin->DrawBackground(DC, face, id, state);
    // Each edge is two pixels wide and overlaps the face by one, so it has to be drawn after the
    // face.
    if (start) ASkin->DrawBackground(DC, TRect(r.Left, r.Top, r.Left + 2, r.Bottom), qzSkinPartButtonGroupStart, 0);
    if (end) ASkin->DrawBackground(DC, TRect(r.Right - 2, r.Top, r.Right, r.Bottom), qzSkinPartButtonGroupEnd, 0);
    if (g == 0) continue;
    TRect separator(r.Right - 1, r.Top, r.Right, r.Bottom);
    TRect joint(r.Left - 1, r.Top, r.Left + 1, r.Bottom);
    // Positions 3 and 4 have no neighbour on the right and so no separator.
    bool hasSeparator = g == 1 || g == 2;
    if (!split) {
      if (hasSeparator) ASkin->DrawBackground(DC, separator, qzSkinPartButtonGroupSeparator, state);
    } else if (k == 1) {
      // The joint covers one pixel on each side of the arrow part's left edge. It waits for the
      // second pass so that the main part's face, drawn in the first, cannot cover it. The
      // separator waits too, as the main part's right side is inside the button.
      ASkin->DrawBackground(DC, joint, qzSkinPartButtonGroupSplitJoint, state);
      if (hasSeparator) ASkin->DrawBackground(DC, separator, qzSkinPartButtonGroupSeparator, state);
    }
  }
}

void TqzBarSkinnedPainter::DrawButtonItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TInterfacePtr<IqzSkin> skin = GetSkin();
  HDC DC = AParams->TargetCanvas->DCHandle();
  // The base path also serves as the fallback for items that are not button-like and for a missing
  // skin.
  if (AParams->PaintKind == qzPaintMenu || !button || !skin) {
    // Menu items take the default item path.
    TqzBarOffice11Painter::DrawButtonItem(AParams, R);
    return;
  }
  DrawFacePieces(skin.Get(), button, DC);
  bool special = button->SpecialLookCopy;
  // Cleared for the glyph alone; the caption and arrow steps see the caller's value again.
  button->SpecialLookCopy = false;
  TRect glyphRect;
  DrawItemGlyph(AParams, DC, R, R, !(AParams->ContentParts & qzContentIcon), false, glyphRect);
  button->SpecialLookCopy = special;
  // Must follow DrawItemGlyph, because the caption is placed by the glyph rectangle handed to that
  // call.
  DrawButtonCaption(AParams, R, glyphRect);
  // Outside menus both branches end in DrawButtonArrow; the extra line of DrawSplitArrow is for
  // menu items only.
  if (AParams->HasDropDownPart && !button->MainMenuLook) {
    if (button->ButtonLook)
      DrawSplitArrow(AParams, R);
    else
      DrawSubItemArrow(AParams, R);
  }
}

TRect TqzBarSkinnedPainter::ArrowPartRect(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TRect r = R;
  // With R ending at 100, a ButtonSize.cx of 13 and an indent of 2, the arrow part runs from 85 to
  // 98 outside menus and from 87 to 100 in them.
  if (AParams->PaintKind != qzPaintMenu) r.Right -= BarContentIndent();
  // Parameters that are not button-like give a strip of zero width, and the arrow is then centred
  // on its edge.
  r.Left = r.Right - (button ? button->ButtonSize.cx : 0);
  return r;
}

void TqzBarSkinnedPainter::DrawSmallDropDownArrow(IqzSkin* ASkin, HDC DC, const TRect& R, Integer AState) {
  TSize size;
  GetMenuArrowSize(size);
  // Both halves are cut to whole pixels separately: a 5-pixel arrow in a 13-pixel part starts at 6
  // - 2 = 4 and leaves 4 pixels on each side.
  Integer left = R.Left + R.Width() / 2 - size.cx / 2;
  Integer top = R.Top + R.Height() / 2 - size.cy / 2;
  ASkin->DrawBackground(DC, TRect(left, top, left + size.cx, top + size.cy), qzSkinPartDropDownArrow, AState);
}

void TqzBarSkinnedPainter::DrawScaledArrow(IqzSkin* ASkin, TqzBarItemControlDrawParams* AParams, Integer ADirection,
                                           const TRect& R) {
  // Scaled by the window's ratio; round half to even as the display rounds.
  double ratio = AParams->ItemControl->GetParent()->GetRatio();
  // The two sides round differently: at a ratio of 1.5 the short side is 6 and the long side, cut
  // from 10.5, is 10. The right arrow is then 6 by 10 and the down arrow 10 by 6.
  Integer across = static_cast<Integer>(std::nearbyint(4 * ratio));
  Integer along = static_cast<Integer>(std::trunc(7 * ratio));
  bool right = ADirection == ArrowRight;
  Integer width = right ? across : along, height = right ? along : across;
  // R must be the full item rectangle: the arrow part is cut from it here, and passing a part
  // already cut would shift the arrow outside menus.
  TRect part = ArrowPartRect(AParams, R);
  Integer left = part.Left + (part.Width() - width) / 2;
  Integer top = part.Top + (part.Height() - height) / 2;
  ASkin->DrawBackground(AParams->TargetCanvas->DCHandle(), TRect(left, top, left + width, top + height),
                        right ? qzSkinPartArrowRight : qzSkinPartArrowDown, qzSkinStateNormal);
}

void TqzBarSkinnedPainter::DrawButtonArrow(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  HDC DC = AParams->TargetCanvas->DCHandle();
  TRect part = ArrowPartRect(AParams, R);
  if (AParams->PaintKind == qzPaintMenu) {
    DrawScaledArrow(skin.Get(), AParams, ArrowRight, R);
    return;
  }
  // Large buttons get no arrow here; theirs follows the last caption line.
  if (AParams->GlyphSizeKind == qzGlyphLarge) return;
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  // The arrow takes the state of part 1 even when the button is not split, so it follows the arrow
  // rule and not the main part's.
  DrawSmallDropDownArrow(skin.Get(), DC, part, button ? SkinButtonState(button, 1) : SkinGenericState(AParams, 1));
}

void TqzBarSkinnedPainter::DrawSplitArrow(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  DrawButtonArrow(AParams, R);
  // The dividing line belongs to menu items at rest; a selected one goes without it.
  if (AParams->PaintKind != qzPaintMenu || AParams->GlyphSizeKind == qzGlyphLarge || AParams->SelectedLook) return;
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TRect part = ArrowPartRect(AParams, R);
  double scale = std::max(static_cast<double>(part.Height()) / ClassRef()->ReferenceTextSize(), 1.0);
  // The line is 14 pixels long at the reference size and grows with the row, never shrinking below
  // that scale. Against a reference of 22, a 22-pixel part gives an inset of 4, and a 44-pixel one
  // has scale 2, a 28-pixel line and an inset of 8.
  Integer inset = static_cast<Integer>(std::nearbyint((part.Height() - 14 * scale) / 2));
  part.Top += inset;
  part.Bottom -= inset;
  if (part.Bottom > part.Top)
    FillSolid(AParams->TargetCanvas->DCHandle(), TRect(part.Left, part.Top, part.Left + 1, part.Bottom),
              skin->GetPartColor(qzSkinPartMenuSplitLine, qzSkinStateNormal));
}

void TqzBarSkinnedPainter::SetupLookAndFeel(TqzBarManager* AManager, TkvLookAndFeel* ALookAndFeel) {
  if (!ALookAndFeel) return;
  TInterfacePtr<IqzSkin> skin = GetSkin();
  const String name = skin ? skin->GetSkinName() : String();
  // The native style goes off first, so that the style applied further down for a nameless skin
  // has the last word.
  ALookAndFeel->SetNativeStyle(false);
  ALookAndFeel->SetSkinName(name);
  // A named skin settles the look; an empty name, from a nameless or a missing skin, goes on to
  // choose a style. Without a manager that choice falls to the base look.
  if (!name.empty()) return;
  if (AManager && ThemeAvailableFor(totToolBar))
    ALookAndFeel->ApplyStyle(3);
  else
    TqzBarOffice11Painter::SetupLookAndFeel(AManager, ALookAndFeel);
}
