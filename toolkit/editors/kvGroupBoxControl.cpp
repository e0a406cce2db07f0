// The group box control and its panel style: caption font and text, the non-client caption of a
// skinned box, the accelerator and the control's answers to the container.

#include "gdi/Fonts.h"
#include "gdi/LogFont.h"
#include "gdi/Text.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvGroupBox.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/Painting.h"
#include "user/WindowPos.h"
#include "vcl/ControlsMessages.h"
#include "vcl/StdCtrls.h"

// Runs a group box whose caption can sit on any side, in the centre or, with a skin, in a band cut
// out of the non-client area. Changes to alignment or panel style end in CaptionLayoutChanged,
// which rebuilds the caption font, the cached text, the view info, the window region and the
// children's layout in turn. For the skin band, RedrawNonClientFrame makes Windows ask for the
// client size again; WndProc then shrinks it by NonClientCaptionMargins and PaintNonClientCaption
// draws into the space gained. The panel style keeps a pointer to the control and reports its
// changes there.
TAVREN_CLASS_IMPL_PUBLISHED(TkvPanelStyle, PROPERTY(Active).Default(false), PROPERTY(CaptionIndent).Default(2),
                            PROPERTY(OfficeBackgroundKind).Default(pobkOffice11Color),
                            PROPERTY(WordWrap).Default(false))
TAVREN_CLASS_IMPL(TkvCustomGroupBoxProperties)
TAVREN_CLASS_IMPL(TkvCustomGroupBox)

TAVREN_MESSAGE_TABLE(TkvCustomGroupBox, MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
                     MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged), MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
                     MESSAGE_HANDLER(CM_CTL3DCHANGED, CMCtl3DChanged))

// ---- Caption places ---------------------------------------------------------------------------

Integer CaptionPositionOf(TkvCaptionAlignment Alignment) {
  switch (Alignment) {
    case alTopLeft:
    case alTopCenter:
    case alTopRight: return kvcpTop;
    case alBottomLeft:
    case alBottomCenter:
    case alBottomRight: return kvcpBottom;
    case alLeftTop:
    case alLeftCenter:
    case alLeftBottom: return kvcpLeft;
    case alRightTop:
    case alRightCenter:
    case alRightBottom: return kvcpRight;
    default: return kvcpCenter;
  }
}

// Gives 0 for left, 1 for centre and 2 for right. Captions on the right side count as right
// whatever their vertical place, and those on the left side fall to 0.
Integer CaptionHorzPlace(TkvCaptionAlignment Alignment) {
  switch (Alignment) {
    case alTopCenter:
    case alBottomCenter:
    case alCenterCenter: return 1;
    case alTopRight:
    case alBottomRight:
    case alRightTop:
    case alRightCenter:
    case alRightBottom: return 2;
    default: return 0;
  }
}

// Gives 0 for top, 1 for middle and 2 for bottom; the top alignments and the upper corners of both
// sides take the default.
Integer CaptionVertPlace(TkvCaptionAlignment Alignment) {
  switch (Alignment) {
    case alLeftCenter:
    case alRightCenter:
    case alCenterCenter: return 1;
    case alBottomLeft:
    case alBottomCenter:
    case alBottomRight:
    case alLeftBottom:
    case alRightBottom: return 2;
    default: return 0;
  }
}

// ---- Panel style ------------------------------------------------------------------------------

void TkvPanelStyle::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvPanelStyle*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // Active goes first because the setters after it notify the owner only while the style is
  // active. Copying from an inactive style therefore causes at most one layout pass, for the
  // switch itself.
  SetActive(source->FActive);
  SetCaptionIndent(source->FCaptionIndent);
  SetWordWrap(source->FWordWrap);
  SetOfficeBackgroundKind(source->FOfficeBackgroundKind);
}

TPersistent* TkvPanelStyle::GetOwner() { return FOwner; }

void TkvPanelStyle::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  FOwner->CaptionLayoutChanged();
}

void TkvPanelStyle::SetCaptionIndent(Integer Value) {
  // Clamped before the comparison, so setting 0 while the indent is 2 counts as no change.
  Value = std::max(Value, 2);
  if (FCaptionIndent == Value) return;
  FCaptionIndent = Value;
  if (FActive) FOwner->CaptionLayoutChanged();
}

void TkvPanelStyle::SetOfficeBackgroundKind(TkvPanelOffice11BackgroundKind Value) {
  if (FOfficeBackgroundKind == Value) return;
  FOfficeBackgroundKind = Value;
  // The background kind matters only to an active panel in the Office 11 look; otherwise the value
  // is just stored.
  if (FActive && FOwner->GetLookAndFeel()->GetKind() == lfOffice11) FOwner->CaptionLayoutChanged();
}

void TkvPanelStyle::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  if (FActive) FOwner->CaptionLayoutChanged();
}

// ---- Properties -------------------------------------------------------------------------------

TClass TkvCustomGroupBoxProperties::GetEditorClass() { return TkvCustomGroupBox::ClassInfo(); }

TClassOf<TkvCustomEditViewData> TkvCustomGroupBoxProperties::GetViewDataClass() {
  return TkvGroupBoxViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomGroupBoxProperties::GetViewInfoClass() {
  return TkvGroupBoxViewInfo::ClassInfo();
}

// ---- Control ----------------------------------------------------------------------------------

TkvCustomGroupBox::TkvCustomGroupBox(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomEdit(AOwner, AInplace, APropertiesClass) {
  SetControlStyle(GetControlStyle() + TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents});
  SetBounds(GetLeft(), GetTop(), 185, 105);
  // The font must exist before RebuildCaptionFont, which returns at once without one.
  FCaptionTextFont = std::make_unique<TFont>();
  RebuildCaptionFont();
  SetTabStop(false);
}

TkvCustomGroupBox::~TkvCustomGroupBox() {
  FCaptionTextFont.reset();
  FPanelStyle.reset();
}

TkvPanelStyle* TkvCustomGroupBox::CreatePanelStyle() { return new TkvPanelStyle(this); }

// Created on first use and owned by the control, so a box that never asks for its panel style has
// none.
TkvPanelStyle* TkvCustomGroupBox::GetPanelStyle() {
  if (!FPanelStyle) FPanelStyle.reset(CreatePanelStyle());
  return FPanelStyle.get();
}

void TkvCustomGroupBox::SetAlignment(TkvCaptionAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  CaptionLayoutChanged();
}

// A skin painter overrules native drawing even when a theme is available.
bool TkvCustomGroupBox::DrawsNatively() {
  TkvLookAndFeel* look = GetLookAndFeel();
  return (look->GetNativeStyle() || look->GetKind() == lfOffice11) && ObtainTheme(totEdit) && !look->GetSkinPainter();
}

TkvCustomLookAndFeelPainterClass TkvCustomGroupBox::SkinPainter() { return GetLookAndFeel()->GetSkinPainter(); }

// Only captions on the left or right side turn, and an active panel style keeps them level.
bool TkvCustomGroupBox::IsCaptionRotated() {
  const Integer position = CaptionPosition();
  return (position == kvcpLeft || position == kvcpRight) && !IsPanelStyleActive();
}

// An empty caption takes no band, so text appearing or vanishing changes the size of the client
// area.
bool TkvCustomGroupBox::HasNonClientCaption() {
  if (IsPanelStyleActive()) return false;
  return AllowsNonClientCaption() && SkinPainter() && !GetText().empty();
}

Integer TkvCustomGroupBox::CaptionLineHeight() {
  TkvScreenCanvas* canvas = ScreenCanvasInstance();
  canvas->AssignFont(FCaptionTextFont.get());
  return canvas->TextHeightOf("Qq");
}

// A rotated caption is drawn without its accelerator mark. CMDialogChar tests GetText instead, so
// the key goes on working.
String TkvCustomGroupBox::CaptionTextToDraw() {
  String text = GetText();
  if (!IsCaptionRotated()) return text;
  String stripped;
  StripAccelChar(text, true, stripped);
  return stripped;
}

void TkvCustomGroupBox::RebuildCaptionFont() {
  if (IsInplace() || !FCaptionTextFont) return;
  // Starting from the style's font each time also undoes an earlier rotation when the caption
  // moves back to the top or bottom.
  FCaptionTextFont->Assign(ActiveStyle()->GetEffectiveFont());
  if (!IsCaptionRotated()) return;
  TkvScreenCanvas* canvas = ScreenCanvasInstance();
  canvas->AssignFont(FCaptionTextFont.get());
  TEXTMETRIC metrics{};
  GetTextMetrics(canvas->DCHandle(), &metrics);
  // Only outline fonts turn; every font of this platform is one, so the substitute stays unused.
  if (!(metrics.tmPitchAndFamily & TMPF_TRUETYPE)) FCaptionTextFont->SetName("Arial");
  LOGFONT font{};
  GetObject(FCaptionTextFont->GetHandle(), sizeof(font), &font);
  // Angles are in tenths of a degree, counter-clockwise: 900 makes a left caption read upwards,
  // 2700 makes a right one read downwards.
  const LONG escapement = CaptionPosition() == kvcpLeft ? 900 : 2700;
  if (font.lfEscapement == escapement) return;
  font.lfEscapement = escapement;
  font.lfOrientation = escapement;
  font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  FCaptionTextFont->SetHandle(CreateFontIndirect(&font));
}

// Compared in full: a change of letter case alone is a change too, or the caption on the screen
// would keep the old case.
void TkvCustomGroupBox::CheckCaptionText() {
  const String text = CaptionTextToDraw();
  // The cached text depends on rotation too, so moving a caption with an accelerator from the top
  // to the left can change it while GetText stays the same.
  if (text == FCaptionText) return;
  FCaptionText = text;
  if (HandleAllocated()) Invalidate();
  // Needed beside Invalidate, which covers only the client area; the skin band lies outside it.
  RedrawNonClientFrame();
}

void TkvCustomGroupBox::RedrawNonClientFrame(bool SkinChanged) {
  // A skin that went takes its band with it (redrawn only while a skin is in force, the band would
  // stay cut out of the client area).
  if (!HandleAllocated() || !AllowsNonClientCaption() || !(SkinPainter() || SkinChanged)) return;
  // Neither moves nor resizes the window: SWP_FRAMECHANGED is there to send WM_NCCALCSIZE, so that
  // WndProc can cut the band anew. The redraw after it then paints the frame at its new size.
  SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The order matters: the view info is refreshed once font and text are current, and Realign comes
// last because AdjustClientRect takes the children's area from that view info.
void TkvCustomGroupBox::CaptionLayoutChanged() {
  RebuildCaptionFont();
  CheckCaptionText();
  RefreshViewInfo(false);
  if (HandleAllocated()) {
    // The caption side reaches the control's edge: the window region moves with it.
    UpdateWindowRegion();
    Invalidate();
  }
  RedrawNonClientFrame();
  Realign();
}

// Gives the band's thickness on the caption side and zero on the others. Frame widths of 20 at the
// top and 3 at the bottom make a top caption's margin 23. A centred caption, or no skin, gives no
// margins.
TRect TkvCustomGroupBox::NonClientCaptionMargins() {
  TRect margins;
  TkvCustomLookAndFeelPainterClass painter = SkinPainter();
  if (!painter) return margins;
  const Integer position = CaptionPosition();
  TRect widths = painter->GroupBoxFrameWidths(true, position);
  switch (position) {
    case kvcpTop: margins.Top = widths.Top + widths.Bottom; break;
    case kvcpBottom: margins.Bottom = widths.Top + widths.Bottom; break;
    case kvcpLeft: margins.Left = widths.Left + widths.Right; break;
    case kvcpRight: margins.Right = widths.Left + widths.Right; break;
    default: break;
  }
  return margins;
}

// ---- Container answers ------------------------------------------------------------------------

void TkvCustomGroupBox::AdjustClientRect(TRect& Rect) {
  // No view data is built for a control that is being destroyed; the rectangle is left as passed.
  if (GetComponentState().Contains(csDestroying)) return;
  std::unique_ptr<TkvCustomEditViewData> data(MakeViewData());
  data->Bounds = TRect(0, 0, GetWidth(), GetHeight());
  TRect margins;
  data->GetClientExtent(nullptr, GetEditViewInfo(), margins);
  // The incoming rectangle is replaced, not narrowed: the result is measured from the whole
  // control.
  Rect = Shrunk(TRect(0, 0, GetWidth(), GetHeight()), margins);
}

void TkvCustomGroupBox::LookAndFeelUpdated(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) {
  TkvCustomEdit::LookAndFeelUpdated(Sender, ChangedValues);
  // Passes true because the skin may just have gone, in which case SkinPainter no longer reports
  // one although the band still has to be given back.
  RedrawNonClientFrame(true);
  Invalidate();
}

bool TkvCustomGroupBox::IsBorderCustomDrawn() {
  return !IsPanelStyleActive() && TkvCustomEdit::IsBorderCustomDrawn();
}

void TkvCustomGroupBox::ApplyStyle(TObject* Style) {
  // The caption font is a separate copy of the active style's font and would keep the old one if
  // it were not rebuilt here.
  RebuildCaptionFont();
  TkvCustomEdit::ApplyStyle(Style);
}

// Stretches the inherited bounds to the control's edge on the caption side only; a centred caption
// leaves them alone.
void TkvCustomGroupBox::GetOuterBounds(TRect& R) {
  TkvCustomEdit::GetOuterBounds(R);
  switch (CaptionPosition()) {
    case kvcpTop: R.Top = 0; break;
    case kvcpBottom: R.Bottom = GetHeight(); break;
    case kvcpLeft: R.Left = 0; break;
    case kvcpRight: R.Right = GetWidth(); break;
    default: break;
  }
}

bool TkvCustomGroupBox::DrawsShadow() {
  const Integer position = CaptionPosition();
  const bool panel = IsPanelStyleActive();
  // Without the panel style, only captions at the top or left allow a shadow; native and skinned
  // boxes have none in either case.
  if (!panel && (position == kvcpBottom || position == kvcpRight || position == kvcpCenter)) return false;
  if (DrawsNatively() || SkinPainter()) return false;
  return TkvCustomEdit::DrawsShadow();
}

// Only the enabled state chooses the style. Hot tracking plays no part, which matches
// GetHiddenStyleValues hiding that value.
TkvContainerStyle* TkvCustomGroupBox::SelectStateStyle() {
  return GetEnabled() ? GetStyle() : GetStyleDisabled();
}

TkvContainerStyleValues TkvCustomGroupBox::GetHiddenStyleValues() {
  TkvContainerStyleValues values = TkvCustomEdit::GetHiddenStyleValues();
  values.Include(svHotTrack);
  return values;
}

bool TkvCustomGroupBox::NeedsParentBackground() {
  return DrawsNatively() && GetParentBackground() && !IsInplace() && !GetTransparent();
}

// ---- Messages ---------------------------------------------------------------------------------

void TkvCustomGroupBox::Paint() {
  bool done = false;
  // A handler that leaves done false gets the standard painting on top of its own.
  FOnCustomDraw(this, done);
  if (!done) TkvCustomEdit::Paint();
}

void TkvCustomGroupBox::WndProc(TMessage& Message) {
  if (Message.Msg == WM_NCCALCSIZE && HasNonClientCaption()) {
    // With a nonzero WParam the message carries NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed window; otherwise LParam points straight at a rectangle. Either is shrunk before
    // the inherited handler runs, so that handler works from the reduced area.
    RECT* rect = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(Message.LParam);
    *rect = Shrunk(*rect, NonClientCaptionMargins());
  } else if (Message.Msg == WM_NCPAINT) {
    PaintNonClientCaption();
  }
  TkvCustomEdit::WndProc(Message);
}

void TkvCustomGroupBox::PaintNonClientCaption() {
  if (!AllowsNonClientCaption() || !SkinPainter() || !HandleAllocated()) return;
  TkvGroupBoxViewInfo* info = GroupViewInfo();
  const TRect margins = NonClientCaptionMargins();
  TRect band = info->CaptionRect;
  // Keeps the outer edge of the caption rectangle and sets the inner one by the margin, so the
  // clip below cannot reach past the band into the client area.
  switch (CaptionPosition()) {
    case kvcpTop: band.Bottom = band.Top + margins.Top; break;
    case kvcpBottom: band.Top = band.Bottom - margins.Bottom; break;
    case kvcpLeft: band.Right = band.Left + margins.Left; break;
    case kvcpRight: band.Left = band.Right - margins.Right; break;
    default: break;
  }
  HDC dc = GetWindowDC(GetHandle());
  if (!dc) return;
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    TkvCanvas kvCanvas(&canvas);
    // Client coordinates land on the window.
    kvCanvas.WriteWindowOrg(TPoint(-margins.Left, -margins.Top));
    kvCanvas.PushClip();
    kvCanvas.ClipToRect(band);
    info->PaintCaption(&kvCanvas);
    kvCanvas.PopClip();
    // Detaches the device context before the canvas is destroyed at the end of the block, leaving
    // its release to ReleaseDC below.
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(GetHandle(), dc);
}

void TkvCustomGroupBox::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The caption's size depends on the font, so the children's area may have changed.
  Realign();
}

void TkvCustomGroupBox::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  CheckCaptionText();
  RefreshViewInfo(false);
}

void TkvCustomGroupBox::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The 3D frame's lines depend on it.
  Invalidate();
}

void TkvCustomGroupBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(static_cast<Word>(Message.WParam), GetText()) && CanFocusNow()) {
    // Marks the focus change as caused by the accelerator for as long as SelectFirst runs. It is
    // cleared on both paths, since an exception would otherwise leave later focus changes marked
    // as well.
    FFocusingByAccelerator = true;
    try {
      SelectFirst();
    } catch (...) {
      FFocusingByAccelerator = false;
      throw;
    }
    FFocusingByAccelerator = false;
    // A nonzero result reports the key as handled, so the search for a matching control ends here.
    Message.Result = 1;
    return;
  }
  TkvCustomEdit::CMDialogChar(Message);
}
