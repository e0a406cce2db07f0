// The check box's layout: the box's state and place, the caption's area and flags, the focus
// rectangle and the natural size.

#include <algorithm>

#include "rtl/Variants.h"
#include "user/Rects.h"
#include "vcl/Menus.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/qzThemeManager.h"

// Turns a style, a value and the mouse and keyboard state into the view info that the painting
// code reads. The view data does the computing: LoadDisplayValue sets the state, and
// ComputeViewInfo, after its base call, settles the button state, then the alignment, the border,
// the box and caption areas and last the focus rectangle, each step using the ones before.
// GetEditContentSize works out the natural size from the same margins, so a change to one usually
// needs a change to the other. The view info then copies, moves and compares the results to
// repaint as little as it can.
TAVREN_CLASS_IMPL(TkvCustomCheckBoxViewInfo)
TAVREN_CLASS_IMPL(TkvCustomCheckBoxViewData)

TClassOf<TkvCustomEditViewData> TkvCustomCheckBoxProperties::GetViewDataClass() {
  return TkvCustomCheckBoxViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomCheckBoxProperties::GetViewInfoClass() {
  return TkvCustomCheckBoxViewInfo::ClassInfo();
}

// ---- View data ------------------------------------------------------------------------------

void TkvCustomCheckBoxViewData::GetBorderExtent(TRect& R) {
  if (Inplace) return TkvCustomEditViewData::GetBorderExtent(R);
  // The rectangle holds four margins, not a position: two pixels on each side for a transparent
  // border without a skin, otherwise none.
  R = GetEditStyle()->GetTransparentBorder() && !GetEditStyle()->GetLookAndFeel()->GetSkinPainter() ? TRect(2, 2, 2, 2)
                                                                                                    : TRect();
}

void TkvCustomCheckBoxViewData::EditValueToDisplayText(const Variant& Value, String& Text) {
  Text = Properties->EditValueToDisplayText(Value, true);
}

void TkvCustomCheckBoxViewData::LoadDisplayValue(TkvCanvas*, const Variant& Value, TkvCustomEditViewInfo* ViewInfo) {
  // The cast is unchecked and relies on GetViewInfoClass naming this view info class.
  static_cast<TkvCustomCheckBoxViewInfo*>(ViewInfo)->State = CheckProperties()->StateOf(Value);
}

// Asks the sources in the order in which PaintCheckArea draws them: strip, skin, theme, classic.
// The two must agree, or the box would be drawn at another source's size. A strip 78 pixels wide
// with six images gives a box 13 wide.
TSize TkvCustomCheckBoxViewData::CheckSize() {
  TkvCustomCheckBoxProperties* p = CheckProperties();
  if (p->HasGlyph() && p->GetGlyphCount() > 0)
    return TSize{p->GetGlyph()->GetWidth() / p->GetGlyphCount(), p->GetGlyph()->GetHeight()};
  if (TkvCustomLookAndFeelPainterClass painter = GetEditStyle()->GetLookAndFeel()->GetSkinPainter())
    return painter->CheckBoxExtent();
  // The themed painter falls back to the classic size when no button theme opens.
  if (NativeStyle) return PainterClassOf<TkvWinXPLookAndFeelPainter>()->CheckBoxExtent();
  return SharedCheckBoxSize();
}

namespace {
// In a grid the box stands off the edge on its caption's side.
constexpr Integer kInplaceCheckMargin = 2;
// Between the box and its caption.
constexpr Integer kCaptionGap = 3;
}  // namespace

TAlignment TkvCustomCheckBoxViewData::CaptionAlignment() {
  // In a grid a box without a caption is centred unless the properties ask for its alignment;
  // outside a grid the alignment holds as it is.
  return !Inplace || CheckProperties()->GetUseAlignmentWhenInplace() || !Caption.empty() ? HorzAlignment : taCenter;
}

// A margin at each end and the gap make 2 * 2 + 3 = 7. A classic box takes 6, because
// ComputeViewInfo widens classic text areas by one pixel.
Integer TkvCustomCheckBoxViewData::InplaceCaptionMargins() {
  const bool grown = !NativeStyle && !GetEditStyle()->GetLookAndFeel()->GetSkinPainter();
  return 2 * kInplaceCheckMargin + kCaptionGap - (grown ? 1 : 0);
}

Integer TkvCustomCheckBoxViewData::TextFlags() {
  // A right alignment also yields left-aligned text: it moves the box to the right, while the
  // caption still starts at the left of its area.
  Integer flags = HorzAlignment == taCenter ? ktfAlignHCenter : ktfAlignLeft;
  flags |= ktfShowPrefix;
  if (CheckProperties()->GetMultiLine())
    flags |= ktfWordBreak | ktfNoClip;
  else
    flags |= ktfSingleLine;
  // Only a multi-line caption outside a grid starts at the top; the focus rectangle reads this
  // flag to find where the text sits.
  flags |= Inplace || !CheckProperties()->GetMultiLine() ? ktfAlignVCenter : ktfAlignTop;
  return flags;
}

void TkvCustomCheckBoxViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P,
                                                Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                                                bool IsMouseEvent) {
  // Must come first: the steps below read the border, client and bounds rectangles from the view
  // info.
  TkvCustomEditViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvCustomCheckBoxViewInfo*>(ViewInfo);
  TkvCustomCheckBoxProperties* p = CheckProperties();
  if (CreationFlag) info->State = cbsChecked;
  // The box's button state.
  if (!Enabled) {
    info->CheckButtonState = kvcbsDisabled;
  } else if (SpaceHeld) {
    // The space bar presses the box wherever the mouse is, but not when the box is disabled, which
    // is tested first.
    info->CheckButtonState = kvcbsPressed;
  } else if (!Designing && RectHoldsPoint(info->BorderRect, P)) {
    // Keeps the mouse buttons and drops keys such as Ctrl, so the box is still hot with a key
    // held. With the left button alone down, it is pressed if this very event is the press or it
    // was pressed before; any other button mix leaves it normal.
    const TShiftState buttons = Shift * TShiftState{ssLeft, ssRight, ssMiddle};
    if (buttons.Empty())
      info->CheckButtonState = kvcbsHot;
    else if (buttons == TShiftState{ssLeft} && ((IsMouseEvent && Button == 1) || WasPressed))
      info->CheckButtonState = kvcbsPressed;
    else
      info->CheckButtonState = kvcbsNormal;
  } else {
    info->CheckButtonState = kvcbsNormal;
  }
  // In place the editor has no border of its own: the style's border is the box's.
  if (Inplace && GetEditStyle()->GetBorderStyle() == ebsSingle)
    info->BorderColor = info->CheckButtonState == kvcbsHot || (Designing && Enabled) ? clHighlight : clBtnShadow;

  // 1. Caption alignment.
  info->Alignment = CaptionAlignment();
  // A centred box has no caption, and clearing the text here spares the later steps a test of
  // their own.
  info->Text = info->Alignment == taCenter ? String() : Caption;
  // 2. The box's border, livelier when hot.
  TkvContainerBorderStyle border = static_cast<TkvContainerBorderStyle>(GetEditStyle()->GetBorderStyle());
  // One step up and no further: the chain of else keeps none, raised to flat, from going on to 3D.
  // Styles not named here stay as they are.
  if (info->HotTrack == 2) {
    if (border == cbsNone)
      border = cbsFlat;
    else if (border == cbsSingle)
      border = cbsThick;
    else if (border == cbsFlat)
      border = cbs3D;
  }
  info->CheckBorderStyle = border;
  // 3. Inset between the box and its drawn frame.
  info->IsGlyphAssigned = p->HasGlyph() && p->GetGlyphCount() > 0;
  info->Glyph = info->IsGlyphAssigned ? p->GetGlyph() : nullptr;
  info->GlyphCount = p->GetGlyphCount();
  // A border one pixel wide leaves an inset of 1. Strip, theme and skin draw their own edge up to
  // the box's limits and get none.
  info->CheckInset = NativeStyle || info->IsGlyphAssigned || info->Painter ? 0 : 2 - BorderWidthOf(border);
  // 4. Text and check areas.
  TRect text = info->ClientRect, check = info->ClientRect;
  if (Inplace) {
    if (info->Alignment == taLeftJustify) {
      text.Right -= kInplaceCheckMargin;
      check.Left += kInplaceCheckMargin;
    } else if (info->Alignment == taRightJustify) {
      text.Left += kInplaceCheckMargin;
      check.Right -= kInplaceCheckMargin;
    }
    // The content offsets trim the caption only; the box is centred in the untrimmed height.
    text.Top += ContentParams.Offsets.Top;
    text.Bottom -= ContentParams.Offsets.Bottom;
  } else {
    text = RectInflated(text, -2, -2);
    // Raises the caption by one pixel against the box's area when native style is off.
    if (!NativeStyle) --text.Top;
    check = RectInflated(check, -2, -2);
  }
  // 5. The box centred vertically.
  const TSize size = CheckSize();
  TRect box = check;
  // Twenty-one pixels of height and a 13-pixel box leave (21 - 13) / 2 = 4 above it. A box taller
  // than its area is cut to the area's height.
  if (size.cy < check.Height()) {
    box.Top = check.Top + (check.Height() - size.cy) / 2;
    box.Bottom = box.Top + size.cy;
  }
  // 6. Placed by the alignment at its own width, also where its area is narrower: the caption
  // then has no room at all.
  const bool captionFits = size.cx < check.Width();
  if (!captionFits) text = TRect();
  if (info->Alignment == taCenter) {
    box.Left = check.Left + (check.Width() - size.cx) / 2;
    box.Right = box.Left + size.cx;
  } else if (info->Alignment == taRightJustify) {
    box.Left = check.Right - size.cx;
    box.Right = check.Right;
    // With an area from 0 to 100 and a box 13 wide, the box takes 87 to 100 and the caption ends
    // at 84.
    if (captionFits) text.Right = box.Left - kCaptionGap;
  } else {
    box.Left = check.Left;
    box.Right = check.Left + size.cx;
    // The mirror case: the box takes 0 to 13 and the caption begins at 16.
    if (captionFits) text.Left = box.Right + kCaptionGap;
  }
  // PaintCheckArea draws nothing for an empty box, so a degenerate one is brought to plain zeros.
  if (box.Width() <= 0 || box.Height() <= 0) box = TRect();
  // 7. Classic text areas are a pixel larger.
  if (!NativeStyle && !info->Painter) {
    ++text.Right;
    ++text.Bottom;
  }
  info->CheckRect = box;
  info->TextRect = text;
  info->CaptionFlags = TextFlags();
  info->NullStyle = p->GetNullStyle();
  info->IsTextColorAssigned = GetEditStyle()->IsValueAssigned(svTextColor);

  // The focus rectangle.
  info->FocusRect = TRect();
  const bool centred = info->Alignment == taCenter;
  // Outside a grid the frame goes around the caption, so a centred box, which has none, gets no
  // frame. In a grid it is the other way round: only the centred box gets one, and only with the
  // option bit set.
  if (Focused && ((!Inplace && !centred) || (Inplace && centred && (PaintOptionsByte & 4)))) {
    TRect f;
    if (centred) {
      f = RectInflated(info->ClientRect, -1, -1);
    } else if (!info->Text.empty()) {
      f = text;
      if (!p->GetFullFocusRect()) {
        Canvas->AssignFont(info->Font);
        // Measuring changes the rectangle it is given, so it works on a copy and the text area
        // stays whole.
        TRect measured = text;
        Canvas->MeasureTextInRect(info->Text, measured, info->CaptionFlags | ktfMeasureOnly);
        // Around the caption where it is drawn: centred in its area, or at the area's top.
        const Integer top = info->CaptionFlags & ktfAlignVCenter ? text.Top + (text.Height() - measured.Height()) / 2
                                                                  : text.Top;
        f = TRect(text.Left, top, text.Left + measured.Width(), top + measured.Height());
      }
      f = RectInflated(f, 1, 1);
    }
    if (!IsRectEmpty(&f)) {
      // Keeps the frame within a pixel of the caption's area and short of the right bound. If the
      // limits cross, the rectangle becomes empty in the sense of IsRectEmpty and PaintContent
      // skips it.
      TRect limit = RectInflated(text, 1, 1);
      if (Inplace) limit = RectInflated(limit, 0, -2);
      f.Left = std::max(f.Left, limit.Left);
      f.Top = std::max(f.Top, centred ? info->ClientRect.Top : limit.Top);
      f.Right = std::min({f.Right, limit.Right, info->Bounds.Right - 1});
      f.Bottom = std::min(f.Bottom, centred ? info->ClientRect.Bottom : limit.Bottom);
    }
    info->FocusRect = f;
  }
}

// The height is the larger of box and text; the width depends on whether a caption is drawn beside
// the box in a grid.
void TkvCustomCheckBoxViewData::GetEditContentSize(TkvCanvas* Canvas, const Variant&, const TkvEditSizeRequest& Request,
                                                   TSize& Size) {
  const TSize check = CheckSize();
  TkvCustomCheckBoxProperties* p = CheckProperties();
  // The same test as for CheckInset in ComputeViewInfo, but the border is the style's own, without
  // the step up for a hot box, so the size does not change under the mouse.
  const bool unframed = NativeStyle || (p->HasGlyph() && p->GetGlyphCount() > 0) ||
                        GetEditStyle()->GetLookAndFeel()->GetSkinPainter();
  const Integer inset =
      unframed ? 0 : 2 - BorderWidthOf(static_cast<TkvContainerBorderStyle>(GetEditStyle()->GetBorderStyle()));
  Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
  // Takes out the accelerator mark, which has no width of its own on screen.
  const String caption = StripHotkey(Caption);
  const bool centred = HorzAlignment == taCenter && !Inplace;
  // A multi-line caption breaks within the width asked for.
  const bool breaks = p->GetMultiLine() && Request.LineCount != 1 && Request.Width > 0;
  TRect r(0, 0, breaks ? Request.Width : 0x3FFFFFFF, 0);
  // Where the caption's own height should not count, two sample letters stand in for one line of
  // text.
  Canvas->MeasureTextInRect(centred || Inplace ? String("Gg") : caption, r, TextFlags() | ktfMeasureOnly);
  // For a 13-pixel box outside a grid the height is 17, matching the two pixels the layout takes
  // off at each side. In a grid it is 15 for an unframed box and 13 for a border one pixel wide.
  Size.cy = std::max(Inplace ? check.cy + 2 * (1 - inset) : check.cy + 4, r.Height());
  // Outside a grid the box's width is its own (AutoSize sets the height only). In a grid a
  // centred caption is not drawn, so only a left or right one adds its width and the room the
  // layout keeps around it.
  if (!Inplace)
    Size.cx = check.cx;
  else if (CaptionAlignment() == taCenter)
    Size.cx = check.cx + 4;
  else
    Size.cx = check.cx + Canvas->TextWidthOf(caption) + InplaceCaptionMargins();
}

// ---- View info ----------------------------------------------------------------------------------

void TkvCustomCheckBoxViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  // A source of another class gives only what the base knows; the box's own fields then keep their
  // values.
  if (auto* other = dynamic_cast<TkvCustomCheckBoxViewInfo*>(Other)) {
    CheckButtonState = other->CheckButtonState;
    State = other->State;
    CheckRect = other->CheckRect;
  }
  TkvCustomTextEditViewInfo::CopyFrom(Other);
}

// Shifts the computed rectangles without a new layout. An empty focus rectangle keeps its zero
// size and so stays empty.
void TkvCustomCheckBoxViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomTextEditViewInfo::MoveBy(DX, DY);
  OffsetRect(&CheckRect, DX, DY);
  OffsetRect(&FocusRect, DX, DY);
}

// Returns whether anything was invalidated, the base's verdict included, and compares this newer
// info with Older.
bool TkvCustomCheckBoxViewInfo::RepaintDifference(TWinControl* Control, const TRect& Inner,
                                                  TkvCustomEditViewInfo* Older) {
  bool changed = TkvCustomEditViewInfo::RepaintDifference(Control, Inner, Older);
  auto* older = dynamic_cast<TkvCustomCheckBoxViewInfo*>(Older);
  // Without a window there is nothing to invalidate, and asking for the handle could create one.
  if (!older || !Control->HandleAllocated()) return changed;
  if (older->CheckButtonState != CheckButtonState || older->State != State) {
    // A new state or button state alters the box alone, so the caption is not redrawn and does not
    // flicker.
    InvalidateRect(Control->GetHandle(), &CheckRect, false);
    changed = true;
  }
  // Changed text or moved rectangles need the whole bounds, since the old picture has to be
  // painted over as well.
  if (older->Text != Text || older->FocusRect != FocusRect || older->CheckRect != CheckRect) {
    InvalidateRect(Control->GetHandle(), &Bounds, false);
    changed = true;
  }
  return changed;
}
