// An editor's layout: container state, border, colours, client rectangle and the place, width
// and state of every visible button; and the button metrics it uses.

#include <algorithm>
#include <climits>

#include "gdi/SysMetrics.h"
#include "gdi/UxTheme.h"
#include "toolkit/editors/kvEdit.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "user/Input.h"

namespace {

// The content margins of a theme part, measured on a 100 x 100 rectangle.
TRect ThemeContentMargins(TkvCanvas* Canvas, TqzThemedObjectType Kind, int Part, int State) {
  // The margins are the gap between the 100 x 100 bounds and the content rectangle: content
  // 3,3,97,96 gives 3, 3, 3 and 4. Content starts out equal to the bounds, so a rectangle the
  // theme leaves untouched gives zero margins, as does a theme that cannot be obtained.
  HTHEME theme = ObtainTheme(Kind);
  if (!theme) return TRect();
  RECT bounds{0, 0, 100, 100}, content = bounds;
  UxGetThemeBackgroundContentRect(theme, Canvas ? Canvas->DCHandle() : nullptr, Part, State, &bounds, &content);
  return TRect(content.Left, content.Top, 100 - content.Right, 100 - content.Bottom);
}

// Negative widths and heights count as empty too, so a rectangle shrunk past its own size is
// caught.
bool IsRectEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The right and bottom edges lie outside, so two buttons that share an edge cannot both contain
// the same point.
bool ViewContains(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// The bits combine: 10 (active and hot) becomes a set holding csActive and csHot.
TkvContainerState ToContainerState(Byte State) {
  TkvContainerState result;
  if (State & kvesNormal) result.Include(csNormal);
  if (State & kvesActive) result.Include(csActive);
  if (State & kvesDisabled) result.Include(csDisabled);
  if (State & kvesHot) result.Include(csHot);
  return result;
}

TkvEditButtonStyle EditButtonStyleOfKind(TkvLookAndFeelKind Kind) {
  switch (Kind) {
    case lfFlat:
      return btsFlat;
    case lfUltraFlat:
      return btsUltraFlat;
    case lfOffice11:
      return btsOffice11;
    default:
      return bts3D;
  }
}

TkvEditPopupBorderStyle PopupBorderOfKind(TkvLookAndFeelKind Kind) {
  switch (Kind) {
    case lfFlat:
      return epbsFlat;
    case lfStandard:
      return epbsFrame3D;
    default:
      return epbsSingle;
  }
}


// ssDouble passes the first mask but is missing from the second: it marks a double click and does
// not by itself mean that a mouse button is down.
const TShiftState kMouseShift{ssLeft, ssRight, ssMiddle, ssDouble};
const TShiftState kMouseButtons{ssLeft, ssRight, ssMiddle};

}  // namespace

// Several styles share a kind, so this does not undo EditButtonStyleOfKind: btsSimple gives
// lfFlat, and lfFlat gives back btsFlat. btsDefault and bts3D both end up as lfStandard.
TkvLookAndFeelKind KindOfButtonStyle(TkvEditButtonStyle Style) {
  switch (Style) {
    case btsFlat:
    case btsSimple:
    case btsHotFlat:
      return lfFlat;
    case btsUltraFlat:
      return lfUltraFlat;
    case btsOffice11:
      return lfOffice11;
    default:
      return lfStandard;
  }
}

// ---- Routines ------------------------------------------------------------------------------

Integer EditButtonWidth(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button) {
  TqzThemedObjectType kind = Button->ComboDropButton ? totComboBox : totButton;
  // Clears the button's own flag when its theme cannot be opened, so whatever reads the view info
  // after this measurement sees the same choice of look as the width was computed for.
  if (Button->NativeStyle) Button->NativeStyle = NativeThemeOpen(true, kind);
  Integer margins = 4;
  if (Button->NativeStyle) {
    TRect m = ThemeContentMargins(Canvas, kind, 1, 1);
    margins = m.Left + m.Right;
  }
  // A set width wins over glyph and caption but never drops below the margins: width 2 with
  // margins of 4 gives 4.
  if (Button->Width >= 1) return std::max(Button->Width, margins);
  if (Button->Kind == bkGlyph && IsGlyphUsable(Button->Glyph)) return Button->Glyph->GetWidth() + margins;
  // The scroll bar metric is a floor for captions and for the remaining kinds, whose own width
  // counts as 0; a usable glyph has already returned without it. A caption 30 pixels wide with
  // margins of 4 asks for 4 + 30 + 3 = 37.
  Integer width = Button->Kind == bkText ? margins + Canvas->MeasureText(Button->VisibleCaption).cx + 3 : 0;
  return std::max(width, GetSystemMetrics(SM_CYHSCROLL));
}

// Top and bottom are added together, so callers add the result to a content height once.
Integer EditButtonsContentVerticalOffset(TkvCanvas* Canvas, TkvEditButtonStyle ButtonStyle, bool Native) {
  if (Native) {
    TRect m = ThemeContentMargins(Canvas, totButton, 1, 1);
    return m.Top + m.Bottom;
  }
  switch (ButtonStyle) {
    case btsDefault:
      return 0;
    case bts3D:
      return 4;
    default:
      return 2;
  }
}

Integer NativeInnerEditHeightCorrection(TkvCustomEditProperties* Properties, bool Inplace) {
  // GetCount includes invisible buttons, so an in-place editor whose buttons are all hidden still
  // gets the correction.
  return Inplace && Properties->GetButtons()->GetCount() > 0 ? 1 : 0;
}

bool EditViewHasShadow(TkvCustomEditViewData* ViewData) {
  TkvCustomEditStyle* style = ViewData->GetEditStyle();
  return style->GetShadow() && !TkvCustomEditViewData::UsesNativeLook(style->GetLookAndFeel());
}

// ---- View data -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomEditViewData)

TAVREN_CLASS_IMPL(TkvCustomEditViewDataArgs)

TkvCustomEditViewData::TkvCustomEditViewData(TkvCustomEditViewDataArgs* Args)
    : Properties(Args->Properties), Inplace(Args->Inplace), FStyle(Args->Style) {
  // A virtual call in a constructor stays in this class, so a descendant's InitDefaults does not
  // run here.
  InitDefaults();
  Color1 = Color2 = clDefault;
}

void TkvCustomEditViewData::AfterConstruction() {
  TPersistent::AfterConstruction();
  InitFromProperties();
}

bool TkvCustomEditViewData::UsesNativeLook(TkvLookAndFeel* LookAndFeel) {
  return LookAndFeel && NativeThemeOpen(LookAndFeel->GetNativeStyle(), totEdit);
}

void TkvCustomEditViewData::InitDefaults() {
  InplaceBorderOffsets = TRect();
  Enabled = true;
}

// Takes a snapshot of the Properties. ComputeButtons sizes the button list by VisibleButtonCount
// and then counts down through the visible buttons, so this has to run again when a button is
// shown or hidden; otherwise the indices no longer fit the list.
void TkvCustomEditViewData::InitFromProperties() {
  VisibleButtonCount = Properties->GetButtons()->VisibleCount();
  UnfocusedRaw = Properties->GetValueFormatKind(false) == 0;
  TkvEditAlignment* alignment = Properties->GetAlignment();
  HorzAlignment = alignment->GetHorz();
  VertAlignment = alignment->GetVert();
  // Has to precede InitContentParams, whose height correction depends on NativeStyle.
  NativeStyle = UsesNativeLook(FStyle->GetLookAndFeel());
  InitContentParams(ContentParams);
}

void TkvCustomEditViewData::GetDefaultContentOffsets(TRect& R) {
  R = Inplace ? TRect(1, 1, 1, 1) : TRect(1, 1, 1, 3);
}

Integer TkvCustomEditViewData::InitContentParams(TkvContentParams& Params) {
  Params.ExternalBorderBounds = TRect();
  GetDefaultContentOffsets(Params.Offsets);
  Params.Correction1 = 2;
  // With the default offsets this is 3 - 1 - 1 = 1. The value is stored in a Byte, so a
  // descendant's left and right offsets should not add up to more than 3.
  Params.Correction2 = static_cast<Byte>(3 - Params.Offsets.Left - Params.Offsets.Right);
  Params.HeightCorrection = NativeStyle ? NativeInnerEditHeightCorrection(Properties, Inplace) : 0;
  return 2;
}

// The order of the tests is the precedence: disabled beats read-only, read-only beats focus, and
// focus beats hot. The hot test reads ContainerState, so the container state must be computed
// first.
Integer TkvCustomEditViewData::GetNativeState() {
  if (!Enabled) return 4;
  if (Properties->GetReadOnly()) return 6;
  if (Focused) return DwmCompositionEnabled() ? 3 : 5;
  return (ContainerState & kvesHot) ? 2 : 1;
}

Byte TkvCustomEditViewData::GetContainerState(const TRect& ABounds, const TPoint& P, Integer, TShiftState Shift,
                                              bool) {
  // Disabled and design-time editors return at once and can never be hot. Otherwise normal and
  // active exclude each other and hot is added to either: a focused editor under the mouse gives 2
  // | 8 = 10.
  if (!Enabled) return kvesDisabled;
  if (Designing) return kvesNormal;
  Byte state = Focused ? kvesActive : kvesNormal;
  TRect tracking = Shrunk(ABounds, InplaceBorderOffsets);
  if (Edit) Edit->GetMouseTrackingBounds(tracking);
  // While a mouse button is down, the editor turns hot only if it holds the mouse capture. A drag
  // that began in another control therefore does not light up the editors it crosses.
  bool captured = Edit && Edit->HandleAllocated() && GetCapture() == Edit->GetHandle();
  if (ViewContains(tracking, P) && ((Shift * kMouseButtons).Empty() || captured)) state |= kvesHot;
  return state;
}

TkvEditBorderStyle TkvCustomEditViewData::GetBorderStyle() {
  // An in-place editor has no border of its own. The ultra-flat and Office 11 styles are laid out
  // as a single line; what sets them apart is the colour GetBorderColor picks.
  if (Inplace) return ebsNone;
  TkvEditBorderStyle style = FStyle->GetBorderStyle();
  return style == ebsUltraFlat || style == ebsOffice11 ? ebsSingle : style;
}

void TkvCustomEditViewData::GetBorderExtent(TRect& R) {
  if (Inplace) {
    R = InplaceBorderOffsets;
    return;
  }
  TkvCustomLookAndFeelPainterClass painter = FStyle->GetLookAndFeel()->GetSkinPainter();
  auto* base = static_cast<TkvCustomEditStyle*>(FStyle->RootStyle());
  // A transparent border still takes its 2 pixels, so the content keeps its place; with a skin
  // painter the later branches decide instead.
  if (FStyle->GetTransparentBorder() && !painter) {
    R = TRect(2, 2, 2, 2);
  } else if (!FStyle->ShowsBorder() || (NativeStyle && base->GetBorderStyle() == ebsNone)) {
    R = TRect();
  } else if (NativeStyle) {
    R = TRect(2, 2, 2, 2);
  } else {
    // An edge that is switched off takes no room. With a skin, whose width is 1, and only the left
    // and top edges on, the extent is 1, 1, 0, 0.
    Integer width = painter ? 1 : BorderWidthOf(static_cast<TkvContainerBorderStyle>(GetBorderStyle()));
    TkvBorders edges = FStyle->GetEdges();
    R = TRect(edges.Contains(bLeft) ? width : 0, edges.Contains(bTop) ? width : 0,
              edges.Contains(bRight) ? width : 0, edges.Contains(bBottom) ? width : 0);
  }
  // The shadow takes 3 pixels on the right and bottom on top of whatever the border takes, even
  // where the border takes none: 1, 1, 0, 0 becomes 1, 1, 3, 3.
  if (HasShadow()) {
    R.Right += 3;
    R.Bottom += 3;
  }
}

void TkvCustomEditViewData::GetContentBorderExtent(TkvCanvas* Canvas, TRect& R) {
  if (Inplace) {
    R = InplaceBorderOffsets;
    return;
  }
  if (!NativeStyle) return GetBorderExtent(R);
  // With the native look the theme's own content margins replace the fixed 2 pixels of
  // GetBorderExtent, so the buttons' area and the border rectangle can differ. The root style
  // decides whether there is a border, not the currently active one.
  bool bordered = static_cast<TkvCustomEditStyle*>(FStyle->RootStyle())->GetBorderStyle() != ebsNone;
  if (bordered)
    R = ThemeContentMargins(Canvas, totEdit, 1, 1);
  else
    R = FStyle->GetTransparentBorder() ? TRect(2, 2, 2, 2) : TRect();
}

void TkvCustomEditViewData::GetClientExtent(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, TRect& R) {
  GetBorderExtent(R);
  // Only the sides change here; top and bottom keep the border's extent. Buttons are placed inside
  // the content border, so the sides have to be measured from the same place.
  if (Properties->GetButtonsLayout() != 0 && ViewInfo->ButtonCount() > 0) {
    TRect content;
    GetContentBorderExtent(Canvas, content);
    R.Left = content.Left;
    R.Right = content.Right;
  }
  if (HasHorzScrollBar) R.Bottom += GetSystemMetrics(SM_CYHSCROLL);
  if (HasVertScrollBar) R.Right += GetSystemMetrics(SM_CXVSCROLL);
  // Extents are distances from the edges of Bounds, so the maximum finds the innermost button. In
  // bounds 0 to 100, right-aligned buttons starting at 83 and 66 raise R.Right to 17 and then 34.
  // Both Bounds and the button rectangles must be up to date.
  for (auto& button : ViewInfo->Buttons) {
    if (button->LeftAlignment)
      R.Left = std::max(R.Left, button->Bounds.Right - Bounds.Left);
    else
      R.Right = std::max(R.Right, Bounds.Right - button->Bounds.Left);
  }
}

bool TkvCustomEditViewData::HasShadow() { return EditViewHasShadow(this); }

TColor TkvCustomEditViewData::GetBorderColor() {
  // Focus highlights the border in any case, the mouse only when the style tracks it.
  bool highlighted = (ContainerState & kvesActive) || ((ContainerState & kvesHot) && FStyle->GetHotTrack());
  if (TkvCustomLookAndFeelPainterClass painter = FStyle->GetLookAndFeel()->GetSkinPainter())
    return painter->ContainerFrameColor(highlighted);
  TkvEditBorderStyle style = FStyle->GetBorderStyle();
  if (style != ebsUltraFlat && style != ebsOffice11) return FStyle->GetBorderColor();
  // An enabled editor in the designer is shown highlighted, since GetContainerState reports it as
  // normal and it would otherwise look inactive.
  if (highlighted || (Designing && Enabled)) return EditHighlightColor(style == ebsOffice11);
  return clBtnShadow;
}

void TkvCustomEditViewData::GetColors(TColor& Background, TColor& Text) {
  // clDefault serves as the mark for "not decided yet": the steps below fill a colour in order of
  // precedence, and the style's own colours come last.
  Background = Text = clDefault;
  if (TkvCustomLookAndFeelPainterClass painter = FStyle->GetLookAndFeel()->GetSkinPainter()) {
    if (!FStyle->IsValueAssigned(svColor)) Background = painter->EditorBackgroundColor(!Enabled);
    if (!FStyle->IsValueAssigned(svTextColor)) Text = painter->EditorTextColor(!Enabled);
  }
  if (Text == clDefault) Text = FStyle->GetTextColor();
  // An editor that takes its parent's colour overrides even the background a skin has just
  // supplied.
  if (Edit && Edit->DefaultParentColor()) Background = FStyle->GetColor();
  if (Background != clDefault) return;
  if (NativeStyle && !Enabled && !FStyle->IsValueAssigned(svColor))
    if (HTHEME theme = ObtainTheme(totEdit)) {
      COLORREF fill = 0;
      // If the theme has no fill colour for this state, control falls through to the style's
      // colour.
      if (UxGetThemeColor(theme, DwmCompositionEnabled() ? 3 : 1, GetNativeState(), TMT_FILLCOLOR, &fill) == S_OK) {
        Background = static_cast<TColor>(fill);
        return;
      }
    }
  Background = FStyle->GetColor();
}

TkvEditButtonStyle TkvCustomEditViewData::GetButtonStyle() {
  TkvEditButtonStyle style = FStyle->GetButtonStyle();
  if (style != btsDefault) return style;
  TkvEditBorderStyle border = FStyle->GetBorderStyle();
  if (!Inplace && (border != ebsNone || FStyle->GetHotTrack())) {
    // Indexed by the border style's value, so the entries must follow the order of
    // TkvEditBorderStyle. The entry for ebsNone is reached only with hot tracking on; without it
    // the look-and-feel kind decides.
    const TkvEditButtonStyle kByBorder[] = {btsSimple, btsHotFlat, bts3D, btsFlat, bts3D, btsUltraFlat, btsOffice11};
    return kByBorder[border];
  }
  return EditButtonStyleOfKind(FStyle->GetLookAndFeel()->GetKind());
}

Byte TkvCustomEditViewData::GetPaintOptions() {
  Byte options = PaintOptionsByte;
  if (!IsRectEmpty(ContentParams.ExternalBorderBounds)) options |= 4;
  // Only an odd Correction1 sets this bit; the 2 that InitContentParams stores leaves it clear.
  if (ContentParams.Correction1 & 1) options |= 16;
  return options;
}

// Relies on Bounds, ContainerState and FStyle, which ComputeViewInfo settles before calling this.
// In place, BorderColor keeps its earlier value because no border of its own is drawn.
void TkvCustomEditViewData::FillBorderInfo(TkvCustomEditViewInfo* ViewInfo) {
  ViewInfo->NativeStyle = NativeStyle;
  ViewInfo->NativeState = NativeStyle ? GetNativeState() : 0;
  GetBorderExtent(ViewInfo->BorderExtent);
  ViewInfo->BorderRect = Shrunk(Bounds, ViewInfo->BorderExtent);
  ViewInfo->ShadowRect = ViewInfo->BorderRect;
  ViewInfo->HasContentOffsets = InplaceBorderOffsets != TRect();
  if (!Inplace) ViewInfo->BorderColor = GetBorderColor();
  GetColors(ViewInfo->BackgroundColor, ViewInfo->TextColor);
}

void TkvCustomEditViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P, Integer Button,
                                            TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent) {
  // Drops keys such as Ctrl and Alt, so that the exact comparisons with a lone left button in
  // ComputeButtonStates still match while such a key is held.
  Shift = Shift * kMouseShift;
  Bounds = ABounds;
  // The state picks the editor's style (normal, focused, hot or disabled) and the style the border;
  // a border that got thinner leaves more of the editor under the mouse, so the state is asked again.
  const Integer previousWidth = BorderWidthOf(ViewInfo->BorderStyle);
  // Two passes at most. If the width was 2 and the first pass picks a style of width 1, the second
  // pass asks again and its answer stands, so two styles that keep swapping cannot loop forever.
  // In-place and native editors leave after the first pass.
  for (int pass = 0; pass < 2; ++pass) {
    ContainerState = GetContainerState(ABounds, P, Button, Shift, IsMouseEvent);
    Selected = ContainerState & (kvesActive | kvesHot);
    ViewInfo->ContainerState = ToContainerState(ContainerState);
    // The active style can change with the state just computed, so FStyle is fetched again before
    // anything below reads a border, font or colour from it.
    if (Edit) FStyle = static_cast<TkvCustomEditStyle*>(Edit->GetActiveStyle());
    auto* base = static_cast<TkvCustomEditStyle*>(FStyle->RootStyle());
    TkvEditBorderStyle border = Inplace || !NativeStyle ? GetBorderStyle() : base->GetBorderStyle();
    ViewInfo->BorderStyle = static_cast<TkvContainerBorderStyle>(border);
    if (Inplace || NativeStyle || BorderWidthOf(ViewInfo->BorderStyle) >= previousWidth) break;
  }
  ViewInfo->Edit = Edit;
  ViewInfo->Properties = Properties;
  ViewInfo->Bounds = ABounds;
  ViewInfo->Painter = FStyle->GetLookAndFeel()->GetSkinPainter();
  ViewInfo->Enabled = Enabled;
  ViewInfo->Focused = Focused;
  ViewInfo->HasBackground = Edit && Edit->ErasesBackground();
  ViewInfo->HasInnerEdit = InnerEdit && InnerEdit->GetVisible();
  ViewInfo->PaintsDataCopy = Edit && Edit->IsPaintCopy();
  ViewInfo->IsContainerInnerControl = Edit && dynamic_cast<IkvContainerInnerControl*>(Edit);
  ViewInfo->Designing = Designing;
  ViewInfo->Inplace = Inplace;
  ViewInfo->Selected = Selected;
  ViewInfo->PaintOptions = GetPaintOptions();
  ViewInfo->Edges = FStyle->GetEdges();
  ViewInfo->Font = FStyle->GetDirectAccess() ? FStyle->GetFont() : FStyle->GetEffectiveFont();
  ViewInfo->Shadow = !Inplace && HasShadow();
  ViewInfo->WindowHandle = WindowHandle;
  // 0 means no hot tracking, 1 tracking but idle, 2 tracking while focused or under the mouse.
  ViewInfo->HotTrack = (Designing || !FStyle->GetHotTrack() || Inplace) ? 0 : (Selected ? 2 : 1);
  Integer layout = Properties->GetButtonsLayout();
  // Layout 1 stretches the buttons everywhere; other non-zero layouts do so only in place. The
  // test of the right edge keeps such an in-place editor from stretching its buttons across the
  // huge measuring bounds, which would ruin the measured width.
  StretchesButtons = (Inplace && ABounds.Right != kvMeasuringBounds.Right && layout != 0) || layout == 1;
  // The order matters from here on: the buttons copy the background colour set by FillBorderInfo,
  // GetClientExtent needs the buttons placed, and the popup border may read the first button's
  // style.
  FillBorderInfo(ViewInfo);
  ComputeButtons(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  TRect extent;
  GetClientExtent(Canvas, ViewInfo, extent);
  ViewInfo->ClientRect = Shrunk(ABounds, extent);
  ViewInfo->InnerEditRect = ViewInfo->HasInnerEdit ? InnerEdit->GetBoundsRect() : ViewInfo->ClientRect;
  ViewInfo->PopupBorderStyle = ResolvePopupBorderStyle(ViewInfo);
}

void TkvCustomEditViewData::ComputeButtons(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P, Integer Button,
                                           TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent) {
  TkvEditButtonTransparency transparency = FStyle->GetButtonTransparency();
  bool hidden = VisibleButtonCount == 0 || (!Focused && transparency == ebtHideInactive) ||
                (!Focused && !(ContainerState & kvesHot) && transparency == ebtHideUnselected);
  // Must be read before the reset below. Only a mouse event carries the pressed button over; any
  // other recomputation starts from none.
  Integer previousPressed = IsMouseEvent ? ViewInfo->PressedButton : -1;
  // Reset for hidden buttons too: a pressed or hot index kept over an emptied button list would
  // index past its end (a spin editor's auto-repeat steps the pressed button).
  ViewInfo->PressedButton = ViewInfo->HotButton = -1;
  LeftGroupLeftmost = LeftGroupRightmost = RightGroupLeftmost = RightGroupRightmost = -1;
  ViewInfo->MouseActivity = false;
  if (hidden) return ViewInfo->SetButtonCount(0);
  ViewInfo->SetButtonCount(VisibleButtonCount);
  TkvEditButtons* buttons = Properties->GetButtons();
  TRect area;
  GetContentBorderExtent(Canvas, area);
  area = Shrunk(ABounds, area);
  // With exactly one visible button, the loop finds it and keeps the flag only if it is a
  // drop-down button.
  bool comboFirst = VisibleButtonCount == 1 && buttons->GetCount() > 0;
  if (comboFirst)
    for (Integer i = 0; i < buttons->GetCount(); ++i)
      if (buttons->GetButton(i)->GetVisible()) comboFirst = buttons->GetButton(i)->GetKind() == bkDown;
  // Under desktop composition the themed drop-down button covers the editor's border as well, so
  // its area is the full bounds.
  if (NativeStyle && !Inplace && DwmCompositionEnabled() && comboFirst) area = ABounds;
  const Integer total = area.Width();
  bool fontPrepared = false;
  Integer visible = VisibleButtonCount;
  TkvEditButtonStyle style = GetButtonStyle();
  // Runs backwards because PlaceButton works from the outer edges inwards: the last right-aligned
  // button lands at the far right, and the last left-aligned one at the far left.
  for (Integer i = buttons->GetCount() - 1; i >= 0; --i) {
    TkvEditButton* button = buttons->GetButton(i);
    if (!button->GetVisible()) continue;
    // The font must be on the canvas before PlaceButton measures a caption. It is set once, and
    // not at all when no visible button has text.
    if (button->GetKind() == bkText && !fontPrepared) {
      Canvas->AssignFont(FStyle->GetEffectiveFont());
      ViewInfo->PrepareCanvasFont(Canvas);
      fontPrepared = true;
    }
    // View infos are numbered by visible button, while Index keeps the place in the collection.
    // With buttons 0, 1, 2 and button 1 hidden, info 1 gets Index 2 and info 0 gets Index 0.
    TkvEditButtonViewInfo* info = ViewInfo->Buttons[--visible].get();
    info->Index = i;
    info->ButtonStyle = style;
    FillButtonViewInfo(Canvas, ViewInfo, button, visible, area);
  }
  // PlaceButton has shrunk the area by each button, so its width is now the room left over.
  // Stretching comes before the states because these are hit-tested against the final rectangles.
  StretchButtons(ViewInfo, total, area.Width());
  ComputeButtonStates(P, Button, Shift, ViewInfo, previousPressed);
  SetEdgeFlags(ViewInfo);
}

void TkvCustomEditViewData::FillButtonViewInfo(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo,
                                               TkvEditButton* Button, Integer Index, TRect& R) {
  TkvEditButtonViewInfo* Info = ViewInfo->Buttons[Index].get();
  Info->ComboDropButton = VisibleButtonCount == 1 && Button->GetKind() == bkDown;
  Info->Kind = Button->GetKind();
  if (Info->Kind == bkText) {
    Info->Caption = Button->GetCaption();
    Info->TextColor = ViewInfo->OnButtonTextColor ? ViewInfo->OnButtonTextColor(ViewInfo, Info->Index)
                                                  : Button->GetTextColor();
    Info->VisibleCaption = Button->GetVisibleCaption();
  }
  Info->ContentAlignment = Button->GetContentAlignment();
  Info->Default = Button->GetDefault();
  Info->Glyph = Button->HasGlyph() ? Button->GetGlyph() : nullptr;
  Info->Gradient = FStyle->GetGradientButtons();
  Info->Inplace = Inplace;
  Info->LeftAlignment = Button->GetLeftAlignment();
  Info->GroupStart = Info->GroupEnd = false;
  Info->NativeStyle = NativeStyle;
  Info->Stretchable = Button->GetStretchable();
  // Width 0 stands for automatic: the event may supply a default, and if that is 0 too,
  // EditButtonWidth measures the content.
  Info->Width = Button->GetWidth() != 0 ? Button->GetWidth() : DoGetDefaultButtonWidth(Info->Index);
  TkvEditButtonTransparency transparency = FStyle->GetButtonTransparency();
  // With ebtInactive the button turns opaque as soon as the editor is focused or hot, which is
  // what Selected holds.
  Info->Transparent = transparency == ebtAlways || (transparency == ebtInactive && !Selected);
  Info->BackgroundColor = ViewInfo->BackgroundColor;
  PlaceButton(Canvas, ViewInfo, Index, R);
}

void TkvCustomEditViewData::PlaceButton(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, Integer Index,
                                        TRect& R) {
  TkvEditButtonViewInfo* info = ViewInfo->Buttons[Index].get();
  // No room is left: the button gets empty rectangles and is kept out of the group indices, so it
  // never becomes the edge of a group.
  if (IsRectEmpty(R)) {
    info->Bounds = info->VisibleBounds = TRect();
    return;
  }
  Integer width = EditButtonWidth(Canvas, info);
  // Bounds keeps the full width while VisibleBounds is cut to the room left. A button of 17 in an
  // area from 90 to 100 gets Bounds 83 to 100 and VisibleBounds 90 to 100, and the area is then
  // used up.
  Integer visibleWidth = std::min(width, R.Width());
  if (info->LeftAlignment) {
    info->Bounds = TRect(R.Left, R.Top, R.Left + width, R.Bottom);
    info->VisibleBounds = TRect(R.Left, R.Top, R.Left + visibleWidth, R.Bottom);
    R.Left += visibleWidth;
    // Left-aligned buttons are placed from the outside in, so the first one is the group's
    // leftmost and the latest its rightmost. The right-aligned group below mirrors this.
    if (LeftGroupLeftmost < 0) LeftGroupLeftmost = Index;
    LeftGroupRightmost = Index;
  } else {
    info->Bounds = TRect(R.Right - width, R.Top, R.Right, R.Bottom);
    info->VisibleBounds = TRect(R.Right - visibleWidth, R.Top, R.Right, R.Bottom);
    R.Right -= visibleWidth;
    if (RightGroupRightmost < 0) RightGroupRightmost = Index;
    RightGroupLeftmost = Index;
  }
}

void TkvCustomEditViewData::StretchButtons(TkvCustomEditViewInfo* ViewInfo, Integer Total, Integer Remaining) {
  if (!StretchesButtons || Remaining <= 0) return;
  const Integer count = ViewInfo->ButtonCount();
  std::vector<bool> takesPart(count);
  Integer base = 0;
  bool any = false;
  for (Integer i = 0; i < count; ++i) {
    takesPart[i] = ViewInfo->Buttons[i]->Stretchable && !IsButtonFixedWidth(i);
    if (takesPart[i]) {
      any = true;
      base += ViewInfo->Buttons[i]->Bounds.Width();
    }
  }
  // If no button may stretch, all of them share the room; the sum of their widths is then the part
  // of the area already used.
  if (!any) {
    std::fill(takesPart.begin(), takesPart.end(), true);
    base = Total - Remaining;
  }
  // Despite its name this is the lowest index taking part: the loop below runs downwards, so it is
  // the last one handled and absorbs the rounding remainder.
  Integer last = -1;
  for (Integer i = 0; i < count; ++i)
    if (takesPart[i]) {
      last = i;
      break;
    }
  Integer left = Remaining;
  // Room is shared in proportion to width. Three buttons of 17 with 10 pixels left over (base 51)
  // get 17 * 10 / 51 = 3, 3 and, for the last one handled, the remaining 4, so the row fills the
  // area exactly.
  for (Integer i = count - 1; i >= 0; --i) {
    if (!takesPart[i]) continue;
    TkvEditButtonViewInfo* info = ViewInfo->Buttons[i].get();
    // Buttons of no width have no share: dividing by their sum would divide by zero.
    Integer grow = i == last ? left : base > 0 ? info->Bounds.Width() * Remaining / base : 0;
    left -= grow;
    if (info->LeftAlignment) {
      // The edge is taken before anything moves. Left-aligned buttons beyond it shift by the
      // growth, which keeps the group free of gaps and overlaps; the other branch does the same
      // towards the left.
      Integer edge = info->Bounds.Right;
      for (auto& other : ViewInfo->Buttons)
        if (other->LeftAlignment && other->Bounds.Left >= edge) {
          other->Bounds.Left += grow;
          other->Bounds.Right += grow;
        }
      info->Bounds.Right += grow;
    } else {
      Integer edge = info->Bounds.Left;
      for (auto& other : ViewInfo->Buttons)
        if (!other->LeftAlignment && other->Bounds.Right <= edge) {
          other->Bounds.Left -= grow;
          other->Bounds.Right -= grow;
        }
      info->Bounds.Left -= grow;
    }
  }
  // Room was left over, so no button was clipped and the visible rectangle equals the full one.
  for (auto& info : ViewInfo->Buttons) info->VisibleBounds = info->Bounds;
}

void TkvCustomEditViewData::ComputeButtonStates(const TPoint& P, Integer Button, TShiftState Shift,
                                                TkvCustomEditViewInfo* ViewInfo, Integer PreviousPressed) {
  TkvEditButtons* buttons = Properties->GetButtons();
  const bool leftOnly = Shift == TShiftState{ssLeft} || Shift == TShiftState{ssLeft, ssDouble};
  const bool mouseHeld = !(Shift * kMouseButtons).Empty();
  for (Integer i = 0; i < ViewInfo->ButtonCount(); ++i) {
    TkvEditButtonViewInfo* info = ViewInfo->Buttons[i].get();
    // Lets a descendant keep a button down whatever the mouse does; an enabled button then counts
    // as pressed even with the pointer elsewhere.
    const bool pressedOutside = IsButtonPressed(ViewInfo, i);
    // The state from the previous layout is still in the view info and tells a button being held
    // from one the mouse has just been dragged onto.
    const Integer previous = info->State;
    Integer state;
    if (!Enabled || !buttons->GetButton(info->Index)->GetEnabled()) {
      state = ebsDisabled;
    } else if (!pressedOutside && (Designing || !ViewContains(info->VisibleBounds, P))) {
      state = ebsNormal;
    } else {
      // The mouse was pressed on this button, dragged off and is now back with the left button
      // still down: the button goes down again. Button is 0 because this is a move, not a new
      // press.
      const bool reentry = Button == 0 && Shift.Contains(ssLeft) && previous == ebsNormal && i == CaptureButtonIndex();
      const bool press = Button == 1 && leftOnly;
      const bool held = previous == ebsPressed && Shift.Contains(ssLeft);
      if (pressedOutside || press || held || reentry) ViewInfo->MouseActivity = true;
      if (!pressedOutside && !mouseHeld && !reentry) {
        state = ebsSelected;
        // Hot means under the mouse with no mouse button held. CanPressButton can refuse a new
        // press or a re-entry, but not a button that is already held or kept down by
        // IsButtonPressed.
        ViewInfo->HotButton = i;
      } else if (pressedOutside || (reentry && CanPressButton(ViewInfo, i)) ||
                 (leftOnly && ((press && CanPressButton(ViewInfo, i)) || i == PreviousPressed)) || held) {
        state = ebsPressed;
        ViewInfo->PressedButton = i;
      } else {
        state = ebsNormal;
      }
    }
    // The handler may replace the state before it is stored, and the next layout then sees the
    // replacement as the previous state. PressedButton and HotButton are already set and do not
    // follow the change.
    ViewInfo->OnButtonState(ViewInfo, state);
    info->State = state;
    FillButtonNativeState(info);
  }
}

void TkvCustomEditViewData::SetEdgeFlags(TkvCustomEditViewInfo* ViewInfo) {
  auto flag = [&](Integer Index, bool TkvEditButtonViewInfo::*Field) {
    // An index of -1 marks a group with no buttons, which has no edge to flag.
    if (Index >= 0) ViewInfo->Buttons[Index].get()->*Field = true;
  };
  flag(LeftGroupLeftmost, &TkvEditButtonViewInfo::GroupStart);
  // Stretched buttons form one continuous row. The right group then starts the row only if there
  // is no left group, and likewise the left group ends it only if there is no right group.
  if (!StretchesButtons || LeftGroupLeftmost < 0) flag(RightGroupLeftmost, &TkvEditButtonViewInfo::GroupStart);
  flag(RightGroupRightmost, &TkvEditButtonViewInfo::GroupEnd);
  if (!StretchesButtons || RightGroupRightmost < 0) flag(LeftGroupRightmost, &TkvEditButtonViewInfo::GroupEnd);
  // Done last, since stretching and the native part still need the real alignment. GetClientExtent
  // then counts every button from the right: in bounds 0 to 100, a leftmost button at 2 raises
  // R.Right to 98, leaving the client area no width beside the row.
  if (StretchesButtons)
    for (auto& info : ViewInfo->Buttons) info->LeftAlignment = false;
}

void TkvCustomEditViewData::FillButtonNativeState(TkvEditButtonViewInfo* Button) {
  Integer part = 0;
  HTHEME theme = nullptr;
  if (NativeStyle) {
    theme = ObtainTheme(Button->ComboDropButton ? totComboBox : totButton);
    if (theme) {
      part = 1;
      // Outside a cell and under composition, the drop-down button's part depends on the side it
      // stands on; otherwise part 1 serves both kinds of theme.
      if (Button->ComboDropButton && !Inplace && DwmCompositionEnabled()) part = Button->LeftAlignment ? 7 : 6;
    }
  }
  Button->NativePart = part;
  if (!part) {
    Button->PartiallyTransparent = false;
    Button->NativeState = 0;
    return;
  }
  Button->PartiallyTransparent = UxIsThemeBackgroundPartiallyTransparent(theme, part, Button->NativeState);
  // Indexed by State, so the entries must follow the order of the button state constants, and a
  // state set by an OnButtonState handler must stay within 0 to 3.
  const Integer kNativeStates[] = {4, 1, 3, 2};
  Button->NativeState = kNativeStates[Button->State];
}

void TkvCustomEditViewData::MeasureButtonsHeight(TkvCanvas* Canvas, bool AInplace, const TkvEditSizeRequest&,
                                                 TSize& Minimum, TkvCustomEditViewInfo* ViewInfo, TSize& NonClient) {
  Minimum = TSize{0, 0};
  // What the layout took from the bounds: borders, scroll bars and buttons. Being a difference, it
  // does not depend on how large the measuring bounds are.
  NonClient = TSize{ViewInfo->Bounds.Width() - ViewInfo->ClientRect.Width(),
                    ViewInfo->Bounds.Height() - ViewInfo->ClientRect.Height()};
  Integer height = 0;
  bool fontPrepared = false;
  for (auto& info : ViewInfo->Buttons) {
    if (info->Kind == bkGlyph && info->Glyph) height = std::max(height, info->Glyph->GetHeight());
    // Captions count towards the height only in place; elsewhere only glyphs can make the editor
    // taller.
    if (AInplace && info->Kind == bkText) {
      if (!fontPrepared) {
        Canvas->AssignFont(FStyle->GetEffectiveFont());
        ViewInfo->PrepareCanvasFont(Canvas);
        fontPrepared = true;
      }
      height = std::max(height, Canvas->TextHeightOf(info->VisibleCaption));
    }
  }
  if (height <= 0) return;
  if (!ViewInfo->Painter) {
    TRect content;
    GetContentBorderExtent(Canvas, content);
    height += content.Top + content.Bottom;
  }
  height += EditButtonsContentVerticalOffset(Canvas, GetButtonStyle(), NativeStyle);
  // GetEditSize adds the non-client height back, so it is taken off here. A glyph of 16 with
  // content margins of 2 + 2 and a 3D offset of 4 needs 24; with a non-client height of 4 the
  // minimum is 20.
  Minimum.cy = std::max(0, height - NonClient.cy);
}

void TkvCustomEditViewData::MeasureContent(TkvCanvas* Canvas, const TkvEditSizeRequest& Request, TSize& Minimum,
                                           TkvCustomEditViewInfo* ViewInfo, TSize& NonClient) {
  std::unique_ptr<TkvCustomEditViewInfo> own;
  if (!ViewInfo) {
    own.reset(Properties->GetViewInfoClass().Create());
    // The point -1, -1 lies outside the measuring bounds, so no button comes out hot. This is a
    // full layout on this same object: Bounds, ContainerState and the group indices describe the
    // measuring layout until the next ComputeViewInfo.
    ComputeViewInfo(Canvas, kvMeasuringBounds, TPoint{-1, -1}, 0, TShiftState{}, own.get(), false);
    ViewInfo = own.get();
  }
  MeasureButtonsHeight(Canvas, Inplace, Request, Minimum, ViewInfo, NonClient);
}

void TkvCustomEditViewData::GetEditContentSize(TkvCanvas* Canvas, const Variant&, const TkvEditSizeRequest&,
                                               TSize& Size) {
  if (Properties->GetButtonsLayout() == 0) return GetDefaultContentSize(Size);
  TSize offsets;
  GetContentOffsetSize(offsets);
  Canvas->AssignFont(FStyle->GetEffectiveFont());
  // The sample text has a capital and a descender, so it stands for a full line height whatever
  // the value is. The width stays 0 and is left to the buttons and borders.
  Size = TSize{0, offsets.cy + Canvas->TextHeightOf("Zg")};
}

void TkvCustomEditViewData::GetContentOffsetSize(TSize& Size) {
  const TRect& o = ContentParams.Offsets;
  // With the default offsets the width is 1 + 1 + 1 = 3, and the height is 2 in place or 4
  // otherwise, plus the native correction.
  Size = TSize{o.Left + o.Right + ContentParams.Correction2, o.Top + o.Bottom + ContentParams.HeightCorrection};
}

void TkvCustomEditViewData::GetEditSize(TkvCanvas* Canvas, const Variant& Value, TSize& Size,
                                        const TkvEditSizeRequest& Request) {
  TSize minimum, nonClient;
  MeasureContent(Canvas, Request, minimum, nullptr, nonClient);
  TkvEditSizeRequest content = Request;
  bool tooNarrow = false;
  if (Request.Width >= 0) {
    content.Width = Request.Width - nonClient.cx;
    // If borders and buttons alone exceed the requested width, the content is measured at 0 and
    // the request is handed back unchanged: a request of 10 with a non-client width of 21 still
    // answers 10, before the constraints.
    if (content.Width < 0) {
      content.Width = 0;
      tooNarrow = true;
    }
  }
  TSize contentSize;
  GetEditContentSize(Canvas, Value, content, contentSize);
  EnlargeSize(contentSize, minimum);
  Size.cx = tooNarrow ? Request.Width : nonClient.cx + contentSize.cx;
  Size.cy = nonClient.cy + contentSize.cy;
  ConstrainEditSize(Size);
}

void TkvCustomEditViewData::ConstrainEditSize(TSize& Size) {
  // A constraint of 0 means no limit. The minimum is applied after the maximum and so wins a
  // conflict: a maximum height of 20 with a minimum of 25 gives 25.
  if (Inplace || !Edit) return;
  TSizeConstraints* constraints = Edit->GetConstraints();
  if (constraints->GetMaxHeight() > 0) Size.cy = std::min(Size.cy, constraints->GetMaxHeight());
  if (constraints->GetMinHeight() > 0) Size.cy = std::max(Size.cy, constraints->GetMinHeight());
  if (constraints->GetMaxWidth() > 0) Size.cx = std::min(Size.cx, constraints->GetMaxWidth());
  if (constraints->GetMinWidth() > 0) Size.cx = std::max(Size.cx, constraints->GetMinWidth());
}

void TkvCustomEditViewData::EditValueToText(const Variant& Value, String& Text) {
  EditValueToDisplayText(Value, Text);
  FireDisplayText(Text);
}

Integer TkvCustomEditViewData::DoGetDefaultButtonWidth(Integer Index) {
  // Stays 0 when no handler sets it, which tells EditButtonWidth to measure the button.
  Integer width = 0;
  OnDefaultButtonWidth(this, Index, width);
  return width;
}

// Without an editor the answer is -1, which matches no button, so ComputeButtonStates never sees a
// re-entry.
Integer TkvCustomEditViewData::CaptureButtonIndex() { return Edit ? Edit->GetCaptureButtonIndex() : -1; }

bool TkvCustomEditViewData::IsEditFormatActive() { return Edit ? Edit->PrefersEditFormat() : Focused; }

TkvEditPopupBorderStyle TkvCustomEditViewData::ResolvePopupBorderStyle(TkvCustomEditViewInfo* ViewInfo) {
  TkvEditPopupBorderStyle style = FStyle->GetPopupBorderStyle();
  // Without an editor the style's value is returned as it is, even if that is epbsDefault.
  if (style != epbsDefault || !Edit) return style;
  if (Inplace) return PopupBorderOfKind(FStyle->GetLookAndFeel()->GetKind());
  TkvEditBorderStyle border = FStyle->GetBorderStyle();
  if (border != ebsNone || VisibleButtonCount == 0) {
    // Indexed by the border style's value, so the order must match TkvEditBorderStyle. A
    // borderless editor gets here only when it has no visible buttons; otherwise its popup follows
    // the button style below.
    const TkvEditPopupBorderStyle kByBorder[] = {epbsFlat,   epbsSingle, epbsSingle, epbsFlat,
                                                 epbsSingle, epbsSingle, epbsSingle};
    return kByBorder[border];
  }
  // The kind the first button's style stands for; hidden buttons leave the standard kind.
  return PopupBorderOfKind(ViewInfo->ButtonCount() > 0 ? KindOfButtonStyle(ViewInfo->Buttons[0]->ButtonStyle)
                                                       : lfStandard);
}

// ---- Properties' factories -----------------------------------------------------------------

TkvCustomEditViewData* TkvCustomEditProperties::MakeViewData(TkvCustomEditStyle* Style, bool Inplace, bool Flag) {
  // The arguments live on the stack, which is enough because the constructor copies the three
  // values out of them. The caller owns the returned view data.
  TkvCustomEditViewDataArgs args(this, Inplace, Style);
  TkvCustomEditViewData* data = GetViewDataClass().Create(&args);
  // Set after Create has returned, so code that runs during construction still sees false.
  data->CreationFlag = Flag;
  return data;
}

void TkvCustomEditProperties::GetEditSize(TkvCanvas* Canvas, TkvCustomEditStyle* Style, bool Inplace,
                                          const Variant& EditValue, const TkvEditSizeRequest& Request, TSize& Size) {
  // A temporary view data is built for each measurement and freed on return. While no Edit is
  // assigned to it, ConstrainEditSize leaves the size alone.
  std::unique_ptr<TkvCustomEditViewData> data(MakeViewData(Style, Inplace, false));
  data->GetEditSize(Canvas, EditValue, Size, Request);
}

TClassOf<TkvCustomEditViewData> TkvCustomEditProperties::GetViewDataClass() {
  return TkvCustomEditViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomEditProperties::GetViewInfoClass() {
  return TkvCustomEditViewInfo::ClassInfo();
}
