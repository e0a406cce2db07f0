// The default look of items: caption placement and colours, glyph placement, item backgrounds
// and buttons with their split arrow.

#include <algorithm>
#include <cstdlib>

#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/Regions.h"
#include "gdi/Text.h"
#include "gdi/SysColors.h"
#include "gdi/TextLayout.h"
#include "rtl/Math.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarPainter.h"
#include "user/Rects.h"

namespace {

// Draws bar items in their default look: it lays out the glyph and caption, chooses caption
// colours, fills backgrounds and paints drop-down arrows. For a bar button, DrawButtonItem draws
// the glyph first, because CalcButtonTextRect may need the glyph's final rectangle to place the
// caption, and draws the arrow last, over the background already filled. Menu rows branch off to
// DrawMenuButtonItem and share only the sunken frame and the arrow step. The draw parameters carry
// the state through these steps, and ButtonLike can yield null for them, so button fields are read
// behind a null check. Many choices are asked through ClassRef(), and several methods here are
// plain defaults that draw nothing or return a constant.
TqzBarGlyphLayout GlyphLayoutOf(TqzBarItemControl* AControl) {
  TqzBarItem* item = AControl->GetItem();
  return item ? item->GetGlyphLayout() : glLeft;
}

}  // namespace

// ---- Captions ----------------------------------------------------------------------------------

Integer TqzBarPainter::CalcButtonTextRect(TqzBarItemControlDrawParams* AParams, TRect& ATextRect,
                                          const TRect& AGlyphRect) {
  // The result is the caption's alignment along its reading direction, 0 for start, 1 for centre
  // and 2 for end, which DrawCaptionText uses as an index. ATextRect comes in as the whole content
  // area and is narrowed in place.
  if (AParams->PaintKind == qzPaintMenu) {
    // A menu row reads across, after its icon column and between the menu text margins, as
    // TextPartWidth measured it; the caption keeps the row's full height to centre in. Moving
    // the top edge by the glyph height, as in a bar with rotated text, would put the caption
    // below its own row.
    TqzBarItemControl* control = AParams->ItemControl;
    TRect margins;
    control->GetTextMargins(qzPaintMenu, margins);
    ATextRect.Left += control->GlyphPartWidth() + margins.Left;
    ATextRect.Right -= margins.Right;
    return 0;
  }
  bool horizontal = AParams->PaintKind == qzPaintHorizontal;
  // A large glyph has already been placed by DrawItemGlyph, so the caption starts from its real
  // edge. In a rotated bar the layout turns a quarter clockwise with the text: left becomes top,
  // and top becomes right. With a glyph ending at x 36, a left layout starts a horizontal caption
  // at x 39.
  if (AParams->GlyphSizeKind == qzGlyphLarge) {
    switch (GlyphLayoutOf(AParams->ItemControl)) {
      case glLeft:
        (horizontal ? ATextRect.Left : ATextRect.Top) = (horizontal ? AGlyphRect.Right : AGlyphRect.Bottom) + 3;
        return 0;
      case glRight:
        (horizontal ? ATextRect.Right : ATextRect.Bottom) = (horizontal ? AGlyphRect.Left : AGlyphRect.Top) - 3;
        return 2;
      case glTop:
        (horizontal ? ATextRect.Top : ATextRect.Right) = horizontal ? AGlyphRect.Bottom : AGlyphRect.Left;
        return 1;
      case glBottom:
        (horizontal ? ATextRect.Bottom : ATextRect.Left) = horizontal ? AGlyphRect.Top : AGlyphRect.Right;
        return 1;
    }
  }
  // For the other glyph sizes the caption skips the space reserved for the icon, not the drawn
  // glyph's edge, so captions line up whatever the image size. Without an icon, only the text
  // indent is skipped.
  Integer shift = (AParams->ContentParts & qzContentIcon)
                      ? (horizontal ? AParams->GlyphExtent.cx : AParams->GlyphExtent.cy)
                      : AParams->ItemControl->TextIndent();
  (horizontal ? ATextRect.Left : ATextRect.Top) += shift;
  // Large glyphs return before this point when their layout is one of the four cases, because
  // DrawButtonItem has already shifted their content rectangle. Shifting here as well would move
  // those captions twice.
  if (!ClassRef()->SuppressesPressedShift(AParams->ItemControl)) {
    TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
    ShiftPressedRect(button && button->DownLook, button && button->PushedLook, ATextRect);
  }
  return 0;
}

// The three numbers arrive as scale, top and left, in that order, as DrawCheckMarkCentred passes
// them.
void TqzBarPainter::PaintCheckMark(TqzBarItemControl*, HDC, Integer, Integer, Integer) {}

// Only menu rows get a mark. The parent's font size selects a 9 by 7 mark at scale 1 or an 18 by
// 14 mark at scale 2. In a cell from y 0 to 20, the small mark's top is (0 + 20 - 7) / 2 = 6.
void TqzBarPainter::DrawCheckMarkCentred(TqzBarItemControl* AControl, HDC DC, bool AChecked, Byte APaintKind,
                                         const TRect& R) {
  if (APaintKind != qzPaintMenu || !AChecked) return;
  bool small = AControl->GetParent()->GetFont()->GetSize() < 16;
  Integer scale = small ? 1 : 2;
  Integer width = small ? 9 : 18;
  Integer height = small ? 7 : 14;
  PaintCheckMark(AControl, DC, scale, (R.Top + R.Bottom - height) / 2, (R.Left + R.Right - width) / 2);
}

void TqzBarPainter::DrawDropDownArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool ASelected,
                                      bool AEnabled, Integer ADirection) {
  DrawItemArrowInRect(DC, R, ADirection, AColor, AEnabled, ASelected, AFlat);
}

void TqzBarPainter::DrawArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool ASelected, bool AEnabled,
                              Integer ADirection, Integer AArrowSize) {
  DrawItemArrowSized(DC, R, ADirection, AColor, AEnabled, ASelected, AFlat, AArrowSize);
}

// The highlight text colour needs both a selected item and a look that is not flat; a flat
// selected item keeps the ordinary button text colour.
TColor TqzBarPainter::ItemTextColor(TqzBarItemControl*, bool ASelected, bool AFlat) {
  return static_cast<TColor>(GetSysColor(ASelected && !AFlat ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
}

// Two different colours make DrawCaptionText draw twice, the highlight one pixel right and down
// and the shadow over it, which gives the engraved look. Equal colours give a single grey pass.
// The shadow comes before the text colour in this parameter list, the reverse of GetCaptionColors.
void TqzBarPainter::DisabledCaptionColors(TqzBarItemControl*, bool ASelected, bool AFlat, TColor& AShadowColor,
                                          TColor& ATextColor) {
  if (ASelected || AFlat) {
    AShadowColor = ATextColor = static_cast<TColor>(GetSysColor(COLOR_GRAYTEXT));
    return;
  }
  ATextColor = static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT));
  AShadowColor = static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW));
}

TColor TqzBarPainter::EnabledCaptionColor(TqzBarItemControl* AControl, bool ASelected, bool AFlat) {
  return ItemTextColor(AControl, ASelected, AFlat);
}

// Answers clDefault unless the look wants arrows in the caption's colour. In that case it asks
// GetCaptionColors with the same hot flags as DrawParamsCaption, so a style's text colour reaches
// the arrow too.
TColor TqzBarPainter::ItemArrowColor(TqzBarItemControlDrawParams* AParams) {
  if (!ClassRef()->ArrowUsesTextColor(AParams)) return clDefault;
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TColor text, shadow;
  GetCaptionColors(AParams->ItemControl, AParams->EnabledLook, button && button->HotLookB, button && button->HotLookA,
                   text, shadow);
  return text;
}

bool TqzBarPainter::SuppressesPressedShift(TqzBarItemControl*) { return false; }

bool TqzBarPainter::ArrowUsesTextColor(TqzBarItemControlDrawParams*) { return false; }

void TqzBarPainter::DrawItemCaption(TqzBarItemControlDrawParams* AParams, const TRect& R, UINT AFormat,
                                    Integer AAlignment) {
  DrawParamsCaption(AParams, R, AFormat, AAlignment);
}

void TqzBarPainter::DrawParamsCaption(TqzBarItemControlDrawParams* AParams, const TRect& R, UINT AFormat,
                                      Integer AAlignment) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  // The caption is measured in the canvas font (GetCaptionExtent); the device context gets that font
  // only when the canvas realises it, and an item font swapped in since leaves the previous one there.
  AParams->TargetCanvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  // Clipping is passed as false, so DrawCaptionText adds DT_NOCLIP, and a caption that is too long
  // may run past R unless AFormat shortens it.
  DrawCaptionText(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), AFormat, button && button->HotLookA, false,
                  AParams->PaintKind == qzPaintRotated, button && button->HotLookB, AParams->EnabledLook, AAlignment,
                  R, AParams->CaptionText);
}

// Adds to AWidth and never replaces it. A split button outside a menu needs its right text margin
// plus the arrow part. Any other button that does not have the main menu look gets half the bar's
// text size.
void TqzBarPainter::AddButtonExtraWidth(TqzBarItemControlDrawParams* AParams, Integer& AWidth) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  if (!button) return;
  if (button->ButtonLook) {
    if (AParams->PaintKind == qzPaintMenu || !AParams->HasDropDownPart) return;
    TRect margins;
    ClassRef()->GetTextMargins(margins);
    AWidth += margins.Right + button->ButtonSize.cx;
    return;
  }
  if (!button->MainMenuLook) AWidth += AParams->ItemControl->GetParent()->GetTextSizeValue() / 2;
}

// Makes the main part and the arrow part meet at one x position, measured back from the arrow
// part's right edge. With that edge at 60 and an arrow width of 11, both parts meet at 49. Fewer
// than two parts, or no drop-down part, leaves the list untouched.
void TqzBarPainter::CalcButtonPartRects(TqzBarItemControlDrawParams* AParams, const TRect&,
                                        std::vector<TRect>& AParts) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  if (!AParams->HasDropDownPart || !button || AParts.size() < 2) return;
  Integer edge = AParts[1].Right - button->ButtonSize.cx;
  AParts[0].Right = edge;
  AParts[1].Left = edge;
}

// Both output colours are always set. For an enabled item they are equal, so its caption is drawn
// in one pass. A text colour assigned in the item's style wins over the look's own, but an
// assigned clDefault counts as no choice. Disabled items ignore the style.
void TqzBarPainter::GetCaptionColors(TqzBarItemControl* AControl, bool AEnabled, bool ASelected, bool AFlat,
                                     TColor& ATextColor, TColor& AShadowColor) {
  if (!AEnabled) {
    DisabledCaptionColors(AControl, ASelected, AFlat, AShadowColor, ATextColor);
    return;
  }
  TqzBarItem* item = AControl->GetItem();
  TkvStyle* style = item ? item->GetStyle() : nullptr;
  TColor styleColor = style && style->GetAssignedValues().Contains(kvStyles::svTextColor) ? style->GetTextColor()
                                                                                           : clDefault;
  ATextColor = AShadowColor = styleColor != clDefault ? styleColor : EnabledCaptionColor(AControl, ASelected, AFlat);
}

// Draws the caption in one or two passes and puts the background mode and any clipping it changed
// back afterwards. DrawText handles upright text. Rotated text is placed by hand with TextOut, so
// the device context must already hold a font that runs downwards.
void TqzBarPainter::DrawCaptionText(TqzBarItemControl* AControl, HDC DC, UINT AFormat, bool AFlat, bool AClip,
                                    bool ARotated, bool ASelected, bool AEnabled, Integer AAlignment, const TRect& R,
                                    const String& AText) {
  UINT format = AFormat;
  if (!AClip || ARotated) format |= DT_NOCLIP;
  TColor text, shadow;
  GetCaptionColors(AControl, AEnabled, ASelected, AFlat && ClassRef()->IsFlat(), text, shadow);
  Integer oldMode = SetBkMode(DC, TRANSPARENT);
  HRGN savedClip = nullptr;
  bool hadClip = false;
  // The rotated path does not use DrawText, so it needs a real clip region. GetClipRgn fills an
  // existing region, which is why an empty one is created first, and it returns 1 only if the
  // context had a clip. Selecting a region copies it, so the temporary one can be deleted at once.
  if (ARotated && AClip) {
    savedClip = CreateRectRgn(0, 0, 0, 0);
    hadClip = GetClipRgn(DC, savedClip) == 1;
    HRGN clip = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
    ExtSelectClipRgn(DC, clip, RGN_AND);
    DeleteObject(clip);
  }
  // One pass per colour: the text colour one pixel right and down first when it differs.
  auto draw = [&](TColor AColor, Integer AShift) {
    SetTextColor(DC, ColorToRGB(AColor));
    if (!ARotated) {
      // Out-of-range alignments are clamped to left or right. DT_VCENTER works only together with
      // DT_SINGLELINE, which DrawButtonItem and DrawButtonCaption supply in AFormat.
      static const UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
      TRect r = R;
      // Each pass offsets its own copy of the rectangle, so the shift of the first pass does not
      // carry over into the second.
      OffsetRect(&r, AShift, AShift);
      DrawText(DC, AText.c_str(), -1, &r, format | kAlign[std::clamp(AAlignment, 0, 2)] | DT_VCENTER);
      return;
    }
    // Text turned a quarter, reading downwards: its accelerator is underlined by hand.
    String plain = AText;
    // The index counts from 1, and zero or less means there is nothing to underline.
    Integer accel = AccelCharIndex(plain, true);
    SIZE extent{};
    // The extent is measured along the text as if it were upright, so cx is the length down the
    // item and cy the thickness across it.
    GetTextExtentPoint32(DC, plain.c_str(), static_cast<int>(plain.size()), &extent);
    Integer length = extent.cx;
    Integer thickness = extent.cy;
    Integer start = AAlignment == 1 ? (R.Height() - length) / 2 : AAlignment == 2 ? R.Height() - length : 0;
    // The tops of letters that read downwards face right, so the origin is the right edge of the
    // centred column. With R.Left 0, a width of 22 and a thickness of 14, x is 18 and the text
    // covers 4 to 18.
    Integer x = R.Left + (R.Width() + thickness) / 2 + AShift;
    Integer y = R.Top + start + AShift;
    TextOut(DC, x, y, plain.c_str(), static_cast<int>(plain.size()));
    if (accel <= 0) return;
    TEXTMETRIC metrics{};
    GetTextMetrics(DC, &metrics);
    SIZE before{}, character{};
    // The accelerator is one character, however many bytes it takes.
    size_t first = static_cast<size_t>(accel - 1), next = first + 1;
    while (next < plain.size() && (static_cast<unsigned char>(plain[next]) & 0xC0) == 0x80) ++next;
    // The width of the text before the accelerator gives the line's start, and the character's own
    // width gives its length. Both run along y here. The two counts are in bytes, so the
    // character's end found above must not fall inside a multi-byte sequence.
    GetTextExtentPoint32(DC, plain.c_str(), static_cast<int>(first), &before);
    GetTextExtentPoint32(DC, plain.c_str() + first, static_cast<int>(next - first), &character);
    // The descent lies on the left side of the turned column, so the underline is measured from
    // its left edge. Where the column starts at 4 and the descent is 3, the line stands at x 5
    // before the shift.
    Integer lineX = (R.Left + R.Right - thickness) / 2 + metrics.tmDescent - 2 + AShift;
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(AColor));
    HGDIOBJ previous = SelectObject(DC, pen);
    MoveToEx(DC, lineX, y + before.cx, nullptr);
    LineTo(DC, lineX, y + before.cx + character.cx);
    SelectBackAndDelete(DC, previous);
  };
  // The order matters: the shifted pass has to lie underneath, or the highlight would cover the
  // caption itself.
  if (text != shadow) draw(text, 1);
  draw(shadow, 0);
  if (savedClip) {
    // Without an earlier clip, null removes the one set here. Selecting the empty saved region
    // instead would stop all later drawing on this context.
    SelectClipRgn(DC, hadClip ? savedClip : nullptr);
    DeleteObject(savedClip);
  }
  SetBkMode(DC, oldMode);
}

// ---- Glyphs and backgrounds --------------------------------------------------------------------

void TqzBarPainter::FillItemBackground(TqzBarItemControl* AControl, HDC DC, bool AUseBrush, HBRUSH ABrush,
                                       const TRect& R) {
  // With AUseBrush set, the brush fills R as it is. Otherwise the parent bar paints its own
  // background there, so a custom colour or picture carries on behind the item.
  if (AUseBrush) {
    RECT r = R;
    FillRect(DC, &r, ABrush);
    return;
  }
  AControl->GetParent()->FillBackground(DC, R, false, clNone, ABrush);
}

// Centres the image on both axes, then moves it to one edge only if a caption shares the item.
// Icon-only buttons and menu rows stay centred. With a horizontal area 60 wide and an image 32
// wide, a right layout puts the left edge at 60 - 32 - 4 = 24. The rotated cases turn the layout
// as CalcButtonTextRect does.
void TqzBarPainter::PlaceLargeGlyph(TqzBarItemControl*, const TSize& AImageSize, TRect& R, TqzBarGlyphLayout ALayout,
                                    Byte AContentParts, Byte APaintKind, const TRect& AGlyphArea) {
  Integer left = AGlyphArea.Left + (AGlyphArea.Width() - AImageSize.cx) / 2;
  Integer top = AGlyphArea.Top + (AGlyphArea.Height() - AImageSize.cy) / 2;
  if ((AContentParts & qzContentText) && APaintKind != qzPaintMenu) {
    bool horizontal = APaintKind == qzPaintHorizontal;
    switch (ALayout) {
      case glLeft:
        (horizontal ? left : top) = (horizontal ? AGlyphArea.Left : AGlyphArea.Top) + 4;
        break;
      case glRight:
        if (horizontal)
          left = AGlyphArea.Right - AImageSize.cx - 4;
        else
          top = AGlyphArea.Bottom - AImageSize.cy - 4;
        break;
      case glTop:
        if (horizontal)
          top = AGlyphArea.Top + 2;
        else
          left = AGlyphArea.Right - AImageSize.cx - 2;
        break;
      case glBottom:
        if (horizontal)
          top = AGlyphArea.Bottom - AImageSize.cy - 2;
        else
          left = AGlyphArea.Left + 2;
        break;
    }
  }
  R = TRect(left, top, left + AImageSize.cx, top + AImageSize.cy);
}

// Works out where the glyph goes, returns that rectangle in AGlyphRect for the caption, and then
// has PaintItemGlyph paint it. It also has to run for an item without an image, because the
// background, frame and check mark are painted along this path.
void TqzBarPainter::DrawItemGlyph(TqzBarItemControlDrawParams* AParams, HDC DC, const TRect& AGlyphArea,
                                  const TRect& AFrameArea, bool AAbsent, bool AKeepArea, TRect& AGlyphRect) {
  TqzBarItemControl* control = AParams->ItemControl;
  TqzBarManager* manager = control->GetBarManager();
  TSize size = control->GlyphSize(AParams->GlyphSizeKind, 0);
  bool absent = AAbsent || !control->HasImage(AParams->GlyphSizeKind);
  bool menu = AParams->PaintKind == qzPaintMenu;
  if (AParams->GlyphSizeKind == qzGlyphLarge && !menu) {
    PlaceLargeGlyph(control, size, AGlyphRect, GlyphLayoutOf(control), AParams->ContentParts, AParams->PaintKind,
                    AGlyphArea);
  } else {
    // Unless the caller asks to keep the area, a bar item centres its glyph only in the strip
    // reserved for icons, at the left or at the top, which leaves the rest for the caption. Menu
    // rows use the whole area given.
    TRect box = AGlyphArea;
    if (!AKeepArea && AParams->PaintKind == qzPaintHorizontal)
      box.Right = box.Left + AParams->GlyphExtent.cx;
    else if (!AKeepArea && AParams->PaintKind == qzPaintRotated)
      box.Bottom = box.Top + AParams->GlyphExtent.cy;
    if (menu && manager && manager->GetStretchGlyphs()) {
      double ratio = control->GetParent()->GetRatio();
      // A 16 pixel glyph at ratio 1.5 becomes 24. In a box of 27 by 27 it leaves 3 pixels on each
      // axis, so it shrinks to 23 and stands 2 pixels from every side. If only one axis has an odd
      // leftover, the size stays.
      size = TSize(static_cast<Integer>(Round(size.cx * ratio)), static_cast<Integer>(Round(size.cy * ratio)));
      // Whole pixels on both sides: odd leftovers lose a pixel of the image.
      if ((box.Width() - size.cx) % 2 != 0 && (box.Height() - size.cy) % 2 != 0) {
        --size.cx;
        --size.cy;
      }
    } else if (!menu && AParams->GlyphSizeKind == qzGlyphLargeIcons && manager) {
      // The large image list decides the size if there is one. Otherwise the normal size is
      // doubled, except when the item's own large glyph is in use; then the size from GlyphSize
      // stands.
      TCustomImageList* large = manager->GetLargeImages();
      TqzBarItem* item = control->GetItem();
      if (large)
        size = TSize(large->GetWidth(), large->GetHeight());
      else if (!(manager->GetUseLargeImagesForLargeIcons() && item && !item->GetLargeGlyph()->GetEmpty()))
        size = TSize(size.cx * 2, size.cy * 2);
    }
    Integer left = box.Left + (box.Width() - size.cx) / 2;
    Integer top = box.Top + (box.Height() - size.cy) / 2;
    AGlyphRect = TRect(left, top, left + size.cx, top + size.cy);
    // A centred glyph follows a down or pressed button; a large one stays and only its caption moves.
    if (TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams)) {
      // Each state adds one pixel, so an item both down and pressed can move by two if the look
      // agrees to both.
      Integer shift = (button->DownLook && ClassRef()->DownGlyphShift(control) ? 1 : 0) +
                      (button->PushedLook && ClassRef()->PressedGlyphShift(control, button->DownLook) ? 1 : 0);
      OffsetRect(&AGlyphRect, shift, shift);
    }
  }
  // The bounds are stored after the pressed shift, so they match where the glyph is really drawn.
  // They are stored even when no image exists.
  control->GetViewInfo()->SetGlyphBounds(AGlyphRect);
  // The frame and background go round the whole area handed in (a button's whole face), not just
  // the box the glyph was centred in.
  PaintItemGlyph(AParams, DC, absent, AGlyphRect, IsRectEmpty(&AFrameArea) ? AGlyphArea : AFrameArea);
}

// Paints in layers: background, then image or check mark, then frame. A look that paints native
// backgrounds draws its frame first instead, since that step supplies the background and would
// otherwise cover the image.
void TqzBarPainter::PaintItemGlyph(TqzBarItemControlDrawParams* AParams, HDC DC, bool AAbsent,
                                   const TRect& AGlyphRect, const TRect& AGlyphArea) {
  TqzBarItemControl* control = AParams->ItemControl;
  TqzBarPainterClass cls = ClassRef();
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  bool down = button && button->DownLook;
  bool pressed = button && button->PushedLook;
  HBRUSH brush = cls->ItemBackgroundBrush(control, AParams->PaintKind, down, AParams->SelectedLook, AAbsent);
  TqzBarManager* manager = control->GetBarManager();
  Integer imageSize = manager ? manager->GetGlyphSize() : 16;
  // One pixel on each side is needed for the frame. Without an image, the manager's glyph size, or
  // 16 when there is no manager, stands in for it. A 16 pixel glyph therefore needs an area of at
  // least 18 by 18.
  TSize need = AAbsent ? TSize(imageSize + 2, imageSize + 2)
                       : TSize(AGlyphRect.Width() + 2, AGlyphRect.Height() + 2);
  bool hasRoom = AGlyphArea.Width() >= need.cx && AGlyphArea.Height() >= need.cy;
  bool native = cls->PaintsNativeBackground();
  if (native) DrawImageFrame(AParams, DC, AGlyphArea, AAbsent, hasRoom, brush);
  TRect background = AGlyphArea;
  // With room for a frame, the fill stays inside its one-pixel border. In a tighter area the fill
  // takes everything.
  if (hasRoom) InflateRect(&background, -1, -1);
  if (!native && (AAbsent || cls->DrawsItemBackground(control)))
    cls->FillItemBackground(control, DC, cls->FillsGlyphBackground(control, down, AAbsent, AParams->SelectedLook, pressed),
                            brush, background);
  // Without an image, the down state appears as a check mark, and only in menus. With an image, a
  // null brush tells DrawGlyphImage that the background is already painted; filling again would
  // wipe out the bar's own background.
  if (AAbsent)
    DrawCheckMarkCentred(control, DC, down, AParams->PaintKind, background);
  else
    DrawGlyphImage(AParams, DC, AGlyphRect, background, cls->DrawsItemBackground(control) ? nullptr : brush);
  if (!native) DrawImageFrame(AParams, DC, AGlyphArea, AAbsent, hasRoom, brush);
}

// Takes the image from the control's image source, with the hot variant requested while selected,
// and draws it by a short direct route or through the shared drawer. A non-null ABrush means the
// background still has to be filled here.
void TqzBarPainter::DrawGlyphImage(TqzBarItemControlDrawParams* AParams, HDC DC, const TRect& AGlyphRect,
                                   const TRect& ABackground, HBRUSH ABrush) {
  TqzBarItemControl* control = AParams->ItemControl;
  Integer index;
  TCustomImageList* list;
  TBitmap* glyph;
  control->GetImageSource(AParams->GlyphSizeKind, AParams->SelectedLook ? qzImageSourceHot : 0, index, list, glyph);
  TqzBarManager* manager = control->GetBarManager();
  // An image of the disabled list is drawn as it stands: greyed again, it would turn to a blur.
  bool enabled = control->NeedsNoDisabledEffect();
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  // The disabled effect comes before the grey look, so a disabled item is never drawn as merely
  // grey. Whether it is faded or greyed is the look's choice for this bar.
  TkvGlyphDrawMode mode = !enabled ? (ClassRef()->FadesDisabledImages(control->GetParent()) ? gdmFaded : gdmDisabled)
                          : button && button->GrayGlyphLook ? gdmGrayScale
                                                            : gdmNormal;
  TqzBarImageOptions* options = manager ? manager->GetImageOptions() : nullptr;
  // Without image options the bitmap counts as transparent, no background colour is taken out, and
  // smoothing is off.
  bool transparent = !options || options->GetUseLeftBottomPixelAsTransparent();
  TColor bkColor = options ? options->GetImageListBkColor() : clNone;
  bool smooth = options && options->GetSmoothGlyphs();
  // The list's background colour matters only if the image comes from the list, so a non-empty
  // bitmap may take the short route whatever that colour is.
  if (mode == gdmNormal && !smooth && (bkColor == clNone || (glyph && !glyph->GetEmpty()))) {
    // The plain image with no colour to take out needs no filtering: drawn straight, it costs half
    // the shared drawer's time.
    if (ABrush) {
      RECT r = ABackground;
      FillRect(DC, &r, ABrush);
    }
    // A bitmap wins over an image list entry. With neither, only the background is filled. The
    // transparency setting is written to the bitmap itself and stays there after drawing.
    if (glyph && !glyph->GetEmpty()) {
      glyph->SetTransparent(transparent);
      AParams->TargetCanvas->GetCanvas()->StretchDraw(AGlyphRect, glyph);
    } else if (list) {
      AParams->TargetCanvas->DrawImageListItem(list, AGlyphRect.Left, AGlyphRect.Top, index, true);
    }
    return;
  }
  ::DrawItemGlyph(control, DC, AGlyphRect, ABackground, ABrush, mode, transparent, bkColor, smooth, list, index, glyph);
}

void TqzBarPainter::DrawImageFrame(TqzBarItemControlDrawParams*, HDC, const TRect&, bool, bool, HBRUSH) {}

void TqzBarPainter::DrawSelectedFrame(HDC, const TRect&) {}

bool TqzBarPainter::FadesDisabledImages(TCustomqzBarControl* ABarControl) {
  TqzBarManager* manager = ABarControl->GetControlBarManager();
  return manager && manager->GetMakeDisabledImagesFaded();
}

bool TqzBarPainter::UsesClassicLook() { return false; }

bool TqzBarPainter::MenuItemsSelectedFlat() { return false; }

// The absolute value is needed because a font height is negative when it gives the character
// height. A height of -11 gives an indent of 5.
Integer TqzBarPainter::SubItemTextIndent(TqzBarItemControl* AControl) {
  return std::abs(AControl->GetParent()->GetFont()->GetHeight()) / 2;
}

// Paints a border one pixel wide and leaves the inside alone. FrameRect does this directly with a
// brush. The bar's own background can only be filled as an area, so the inside is first cut out of
// the clip region and the earlier clip is restored afterwards.
void TqzBarPainter::FrameItemBackground(TqzBarItemControl* AControl, HDC DC, bool AUseBrush, HBRUSH ABrush,
                                        const TRect& R) {
  RECT r = R;
  if (AUseBrush) {
    FrameRect(DC, &r, ABrush);
    return;
  }
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  bool hadClip = GetClipRgn(DC, saved) == 1;
  ExcludeClipRect(DC, R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  ClassRef()->FillItemBackground(AControl, DC, false, ABrush, R);
  SelectClipRgn(DC, hadClip ? saved : nullptr);
  DeleteObject(saved);
}

void TqzBarPainter::FillDisabledShadow(TqzBarItemControl*, HDC DC, const TRect& R) {
  RECT r = R;
  FillRect(DC, &r, SysColorBrushCode(COLOR_BTNSHADOW));
}

void TqzBarPainter::FillPlaceBackground(TqzBarItemControl* AControl, TkvCanvas*, HDC DC, const TRect& R) {
  AControl->GetParent()->FillBackground(DC, R, false, clNone, AControl->GetParent()->BackgroundBrush());
}

void TqzBarPainter::DrawMenuItemBand(TqzBarItemControlDrawParams*, const TRect&) {}

// Fills a menu row around its icon cell, which it leaves to other drawing: a one-pixel column
// right of the cell, the strips above and below it, and then the text part. With a cell that ends
// at x 20, the column covers x 20 and the text part starts at 21.
void TqzBarPainter::FillMenuItemBand(TqzBarItemControlDrawParams* AParams, const TRect& R, bool AUseBrush,
                                     bool ATextUseBrush, HBRUSH AUnselected, bool AShowsImage) {
  TqzBarItemControl* control = AParams->ItemControl;
  TCustomqzBarControl* menu = control->GetParent();
  TqzBarPainterClass cls = ClassRef();
  HDC DC = AParams->TargetCanvas->DCHandle();
  TRect icon;
  cls->GetMenuIconRect(R, menu->IconAreaSize(), icon);
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  bool selected = AParams->SelectedLook;
  bool down = button && button->DownLook;
  // The selection colour runs round the icon cell only for a selected row that shows no image and
  // is not down. Otherwise the surround keeps the unselected brush while the text part is still
  // highlighted.
  HBRUSH band = selected && !down && !AShowsImage ? menu->SelectedBrush() : AUnselected;
  cls->FillItemBackground(control, DC, AUseBrush, band, TRect(icon.Right, R.Top, icon.Right + 1, R.Bottom));
  if (R.Top < icon.Top)
    cls->FillItemBackground(control, DC, AUseBrush, band, TRect(R.Left, R.Top, icon.Right + 1, icon.Top));
  if (R.Bottom > icon.Bottom)
    cls->FillItemBackground(control, DC, AUseBrush, band, TRect(R.Left, icon.Bottom, icon.Right + 1, R.Bottom));
  cls->FillItemBackground(control, DC, ATextUseBrush, selected ? menu->SelectedBrush() : AUnselected,
                          TRect(icon.Right + 1, R.Top, R.Right, R.Bottom));
}

// R is shrunk by the frame's one pixel, so what the caller draws next stays inside the edge.
void TqzBarPainter::DrawSunkenFrame(HDC DC, TRect& R) {
  RECT r = R;
  DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT);
  InflateRect(&R, -1, -1);
}

HBRUSH TqzBarPainter::ItemBackgroundBrush(TqzBarItemControl* AControl, Byte, bool, bool, bool) {
  return AControl->GetBackgroundBrush();
}

bool TqzBarPainter::DownGlyphShift(TqzBarItemControl*) { return false; }

bool TqzBarPainter::PressedGlyphShift(TqzBarItemControl*, bool) { return false; }

Integer TqzBarPainter::ButtonItemHeightExtra(TqzBarItemControl*) { return 0; }

// The answer becomes AUseBrush in FillItemBackground: true fills with the item's brush, false lets
// the bar's background show. An item without an image takes the brush only while down, selected or
// pressed; one with an image takes it only if it has its own.
bool TqzBarPainter::FillsGlyphBackground(TqzBarItemControl* AControl, bool ADown, bool AAbsent, bool ASelected,
                                         bool APressed) {
  if (AControl->GetNonRecent()) return true;
  if (AAbsent) return ADown || ASelected || APressed;
  return AControl->HasOwnBrush();
}

bool TqzBarPainter::DrawsItemBackground(TqzBarItemControl* AControl) {
  // Native looks count as having painted the background, which keeps PaintItemGlyph from passing a
  // brush that would cover it.
  if (ClassRef()->PaintsNativeBackground()) return true;
  // A link that is not recently used stands on its own shade; the others show the window's colour
  // or picture round their images.
  if (AControl->GetNonRecent()) return false;
  TCustomqzBarControl* bar = AControl->GetParent();
  return bar && bar->HasCustomBackground();
}

bool TqzBarPainter::ButtonHotTracks() { return true; }

Integer TqzBarPainter::ButtonBorderWidth(TqzBarItemControl*) { return 0; }

// The width is always odd when a manager exists, so the arrow part has a middle pixel column. A
// base width of 11 stays 11, and with large icons it becomes 22 and then 23.
Integer TqzBarPainter::SplitArrowWidth(TqzBarManager* AManager) {
  if (!AManager) return 0;
  Integer width = (AManager->GetLargeIcons() ? 2 : 1) * AManager->GetButtonArrowWidth();
  return width % 2 == 0 ? width + 1 : width;
}

Integer TqzBarPainter::ButtonGlyphSize(TCustomqzBarControl* ABarControl) {
  TqzBarManager* manager = ABarControl ? ABarControl->GetControlBarManager() : nullptr;
  return manager ? manager->GetLargeButtonArrowWidth() : 0;
}

// ---- Buttons -----------------------------------------------------------------------------------

HBRUSH TqzBarPainter::ButtonBackgroundBrush(TqzBarItemControlDrawParams* AParams) {
  return AParams->ItemControl->GetBackgroundBrush();
}

// DrawArrowPartBackground uses the answer to choose between the brush and the bar's own background
// for the arrow part. Links not recently used get the brush in every look.
bool TqzBarPainter::IsButtonDrawnDown(TqzBarItemControlDrawParams* AParams) {
  if (AParams->ItemControl->GetNonRecent()) return true;
  return ClassRef()->IsFlat() && (AParams->DropDownOpen || AParams->SelectedLook);
}

// The answer is the selected flag for the split arrow. In a flat look a menu row's arrow counts as
// selected while its drop-down is open. The plain selected state counts only with the high
// contrast white face, and outside menus only while the drop-down is closed.
bool TqzBarPainter::IsArrowDrawnDown(TqzBarItemControlDrawParams* AParams) {
  if (ClassRef()->IsFlat()) {
    bool menu = AParams->PaintKind == qzPaintMenu;
    return (HighContrastWhiteFace() && AParams->SelectedLook && (menu || !AParams->DropDownOpen)) ||
           (menu && AParams->DropDownOpen);
  }
  return IsFlatInstance() && AParams->DropDownOpen;
}

// Flat looks never move their content. Otherwise the shift is one pixel, or two when the button is
// both down and pressed and IsFlatInstance is false.
void TqzBarPainter::ShiftPressedRect(bool ADown, bool APressed, TRect& R) {
  if (ClassRef()->IsFlat() || !(ADown || APressed)) return;
  Integer shift = ADown && APressed && !IsFlatInstance() ? 2 : 1;
  OffsetRect(&R, shift, shift);
}

void TqzBarPainter::DrawButtonItem(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  HDC DC = AParams->TargetCanvas->DCHandle();
  TRect item = R;
  // The frame shrinks item, so everything drawn after it, the arrow included, stays inside.
  if (button && button->LoweredLook) ClassRef()->DrawSunkenFrame(DC, item);
  if (AParams->PaintKind == qzPaintMenu) {
    DrawMenuButtonItem(AParams, item);
    DrawButtonItemArrow(AParams, item);
    return;
  }
  TRect content = item;
  // The arrow part is taken off the caption's space only for a split button. The glyph of a small
  // button still receives the whole face, so its background and frame run under the arrow part as
  // well.
  bool split = button && button->ButtonLook && AParams->HasDropDownPart;
  if (split && AParams->ItemControl->GetPartRects().size() > 1)
    content.Right -= AParams->ItemControl->GetPartRects()[1].Width();
  TRect glyphArea = item;
  TRect frameArea;
  // The glyph area is copied before the content is inset and shifted. A large image therefore
  // stays still while the button is pressed, and only the caption moves. For other sizes frameArea
  // stays empty, which DrawItemGlyph takes as the glyph area.
  if (AParams->GlyphSizeKind == qzGlyphLarge) {
    glyphArea = content;
    frameArea = glyphArea;
    InflateRect(&content, -1, -1);
    ShiftPressedRect(button && button->DownLook, button && button->PushedLook, content);
  }
  bool absent = !(AParams->ContentParts & qzContentIcon);
  // An open button is framed round its whole face, arrow part included, even when its large glyph
  // uses the narrower area.
  if (button && button->OpenLook) frameArea = item;
  TRect glyphRect;
  DrawItemGlyph(AParams, DC, glyphArea, frameArea, absent, false, glyphRect);
  if (AParams->ContentParts & qzContentText) {
    TRect text = content;
    Integer alignment = CalcButtonTextRect(AParams, text, glyphRect);
    // Straight to DrawCaptionText: a look that changes DrawItemCaption alone keeps these buttons.
    DrawParamsCaption(AParams, text, DT_SINGLELINE, alignment);
  }
  DrawButtonItemArrow(AParams, item);
}

// Main menu items show no arrow even if they have a drop-down part. A split button gets the
// separate arrow part, and any other item gets the plain submenu arrow.
void TqzBarPainter::DrawButtonItemArrow(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  if (!AParams->HasDropDownPart || (button && button->MainMenuLook)) return;
  if (button && button->ButtonLook)
    DrawSplitArrow(AParams, R);
  else
    DrawSubItemArrow(AParams, R);
}

// An open drop-down moves the arrow by one pixel unless IsFlatInstance holds, and outside menus
// only if the part is wider than 9. The arrow looks enabled only if the item and its drop-down
// both do. Direction 3 is used for menus and 1 for bars, as in DrawSubItemArrow.
void TqzBarPainter::DrawButtonArrow(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TRect r = R;
  bool menu = AParams->PaintKind == qzPaintMenu;
  if (!IsFlatInstance() && AParams->DropDownOpen && (r.Width() > 9 || menu)) OffsetRect(&r, 1, 1);
  TColor color = ItemArrowColor(AParams);
  bool enabled = AParams->EnabledLook && button && button->DropDownEnabledLook;
  bool down = IsArrowDrawnDown(AParams);
  if (menu)
    DrawArrow(AParams->TargetCanvas->DCHandle(), r, color, IsFlatInstance(), down, enabled, 3,
              button ? button->ButtonSize.cy : 4);
  else
    ClassRef()->DrawDropDownArrow(AParams->TargetCanvas->DCHandle(), r, color, IsFlatInstance(), down, enabled, 1);
}

void TqzBarPainter::DrawArrowPartBackground(TqzBarItemControlDrawParams* AParams, const TRect& R, HBRUSH ABrush) {
  TRect r = R;
  // On a flat bar the fill starts one pixel further left, over the border with the main part.
  // While the drop-down is open nothing is filled, so the face painted by the glyph step remains.
  if (ClassRef()->IsFlat() && AParams->PaintKind != qzPaintMenu) {
    r.Left -= 1;
    if (AParams->DropDownOpen) return;
  }
  ClassRef()->FillItemBackground(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), IsButtonDrawnDown(AParams),
                                 ABrush, r);
}

void TqzBarPainter::DrawSplitArrow(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TRect r = R;
  // The arrow part is measured back from the right edge by the same width that CalcButtonPartRects
  // uses, so the drawing and the part rectangles agree.
  r.Left = r.Right - (button ? button->ButtonSize.cx : 0);
  DrawArrowPartBackground(AParams, r, ButtonBackgroundBrush(AParams));
  DrawButtonArrow(AParams, r);
}

bool TqzBarPainter::GlyphStyleFlag() { return false; }

bool TqzBarPainter::IsFlatOnColouredFace() { return ClassRef()->IsFlat() && !HighContrastWhiteFace(); }

bool TqzBarPainter::GlyphStateFlag() { return false; }

Integer TqzBarPainter::MenuCheckIndent(TqzBarItemControl* AControl) {
  TCustomqzBarControl* bar = AControl->GetParent();
  return bar && bar->BarKind() == 2 ? bar->GetTextSizeValue() + 1 : 0;
}

bool TqzBarPainter::ClicksRepaintWholeButton() { return ClassRef()->IsFlat(); }

void TqzBarPainter::GetMenuArrowSize(TSize& ASize) { ASize = TSize(5, 3); }

void TqzBarPainter::ShiftPressedArrowRect(bool APressed, TRect& R) {
  if (APressed && !ClassRef()->IsFlat()) OffsetRect(&R, 1, 1);
}

// Unlike DrawButtonItem, this goes through DrawItemCaption, so a look that changes that method
// takes effect here, and a caption that is too long ends in an ellipsis. AGlyphRect must already
// hold the placed glyph.
void TqzBarPainter::DrawButtonCaption(TqzBarItemControlDrawParams* AParams, const TRect& R, const TRect& AGlyphRect) {
  if (!(AParams->ContentParts & qzContentText)) return;
  TRect text = R;
  Integer alignment = CalcButtonTextRect(AParams, text, AGlyphRect);
  DrawItemCaption(AParams, text, DT_SINGLELINE | DT_END_ELLIPSIS, alignment);
}

// Draws the arrow of an item that has no separate arrow part. It points in direction 1 on a
// horizontal bar and 3 on a rotated bar or in a menu, and is one size smaller outside menus.
void TqzBarPainter::DrawSubItemArrow(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TCustomqzBarControl* bar = AParams->ItemControl->GetParent();
  bool menu = AParams->PaintKind == qzPaintMenu;
  TRect r = R;
  if (!menu) ShiftPressedRect(false, AParams->DropDownOpen, r);
  Integer direction = AParams->PaintKind == qzPaintHorizontal ? 1 : 3;
  Integer size = (button ? button->ButtonSize.cy : 4) - (menu ? 0 : 1);
  // In a menu, a flat look on a coloured face keeps the arrow unselected even on the selected row.
  // Bars go by the button's hot look instead.
  bool selected = menu ? AParams->SelectedLook && !ClassRef()->IsFlatOnColouredFace() : button && button->HotLookB;
  Integer textSize = bar->GetTextSizeValue();
  // The arrow keeps a strip at the far end of the item.
  Integer farEdge = bar->GetFont()->GetHeight() / 2 - textSize / 2;
  // The offsets are negative, so the strip is measured back from the far edge. With a font height
  // of -11 and a text size of 22, farEdge is -5 - 11 = -16 and the strip is 16 pixels. A menu with
  // arrow size 4 gets 4 - 22 = -18, a strip of 18 pixels.
  if (AParams->PaintKind == qzPaintHorizontal)
    r.Left = r.Right + farEdge;
  else if (AParams->PaintKind == qzPaintRotated)
    r.Top = r.Bottom + farEdge;
  else
    r.Left = r.Right + size - textSize;
  DrawArrow(AParams->TargetCanvas->DCHandle(), r, ItemArrowColor(AParams), ClassRef()->IsFlat(), selected,
            AParams->EnabledLook, direction, size);
}

TColor TqzBarPainter::ComboArrowColor(TqzBarItemControlDrawParams*) { return clBtnText; }

HBRUSH TqzBarPainter::ComboButtonBrush(TqzBarItemControlDrawParams* AParams) { return ButtonBackgroundBrush(AParams); }

Integer TqzBarPainter::ComboButtonBorder() { return 1; }
