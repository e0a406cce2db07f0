// The colour combo and its control.

#include "gdi/Regions.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/foundation/kvClasses.h"
#include "user/Input.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/Dialogs.h"

// Keeps a list entry and a colour value in step, and draws and drives the button that opens the
// colour dialog. FColor is the master: setting it derives the entry index, while FSettingColor
// keeps the change event from deriving the colour back. A pick in the list runs the other way,
// through FireChange and ColorOfIndex. The control hands over the previewed colour as the exchange
// colour just before it clicks the item, and FireClick uses it for that one click. The painter
// learns about the button from the draw params.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarColorCombo,
    PROPERTY(AutoColor).Default(clWindowText),
    PROPERTY(AutoColorText).Stored<&TqzBarColorCombo::IsAutoColorTextStored>(),
    PROPERTY(Color),
    PROPERTY(CustomColorText).Stored<&TqzBarColorCombo::IsCustomColorTextStored>(),
    PROPERTY(DropDownCount).Stored<&TqzBarColorCombo::IsDropDownCountStored>(),
    PROPERTY(ShowAutoColor).Default(false),
    PROPERTY(ShowCustomColorButton).Default(false),
    PROPERTY(ShowEditor).Default(false),
    PROPERTY(Text).Stored(false))
TAVREN_CLASS_IMPL(TqzBarColorComboControlDrawParams)
TAVREN_CLASS_IMPL(TqzBarColorComboControl)

namespace {

struct TStandardColor {
  // A resource string id, turned into text when the entries are added.
  Integer Caption;
  COLORREF Color;
};

// The order is the order of the list: without the automatic entry, a position here is also the
// item index. The loops and EntryCount rely on there being sixteen.
const TStandardColor kStandardColors[16] = {
    {sqzBarColorBlack, RGB(0, 0, 0)},         {sqzBarColorMaroon, RGB(128, 0, 0)},
    {sqzBarColorGreen, RGB(0, 128, 0)},       {sqzBarColorOlive, RGB(128, 128, 0)},
    {sqzBarColorNavy, RGB(0, 0, 128)},        {sqzBarColorPurple, RGB(128, 0, 128)},
    {sqzBarColorTeal, RGB(0, 128, 128)},      {sqzBarColorGray, RGB(128, 128, 128)},
    {sqzBarColorSilver, RGB(192, 192, 192)},  {sqzBarColorRed, RGB(255, 0, 0)},
    {sqzBarColorLime, RGB(0, 255, 0)},        {sqzBarColorYellow, RGB(255, 255, 0)},
    {sqzBarColorBlue, RGB(0, 0, 255)},        {sqzBarColorFuchsia, RGB(255, 0, 255)},
    {sqzBarColorAqua, RGB(0, 255, 255)},      {sqzBarColorWhite, RGB(255, 255, 255)},
};

// The width of the colour sample in front of an entry's caption.
constexpr Integer kSampleWidth = 30;

// Sets the flag for the scope, also when a step fails.
class TFlagScope {
 public:
  explicit TFlagScope(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  // Clears the flag instead of restoring an earlier value, so an inner scope on the same flag
  // would end the outer one's effect.
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

// ---- Item ----------------------------------------------------------------------------------------

TqzBarColorCombo::TqzBarColorCombo(TComponent* AOwner)
    : TqzBarCustomCombo(AOwner),
      FAutoColorText(ResourceStringText(sqzBarAutoColorText)),
      FCustomColorText(ResourceStringText(sqzBarCustomColorText)) {
  // Equals EntryCount() while the automatic entry is off, so an untouched count is not stored.
  SetDropDownCount(16);
  LoadBarItemGlyph(this, "QZBARCOLORCOMBO");
  for (const TStandardColor& entry : kStandardColors) GetItems()->Add(ResourceStringText(entry.Caption));
  // Entry 0 is black, which matches the initial FColor.
  SetItemIndex(0);
  SetShowEditor(false);
}

bool TqzBarColorCombo::IsAutoColorTextStored() const {
  // Only a caption that differs from the resource text is stored; an unchanged one is taken from
  // the resources again on loading.
  return FAutoColorText != ResourceStringText(sqzBarAutoColorText);
}

bool TqzBarColorCombo::IsCustomColorTextStored() const {
  return FCustomColorText != ResourceStringText(sqzBarCustomColorText);
}

TColor TqzBarColorCombo::ColorOfIndex(Integer AIndex) const {
  // Index -1 stands for a colour outside the list, so it has to give FColor itself.
  if (AIndex < 0 || AIndex >= EntryCount()) return FColor;
  if (FShowAutoColor) {
    if (AIndex == 0) return FAutoColor;
    // Skips the automatic entry: with it shown, index 1 becomes 0 (black) and index 16 becomes 15
    // (white).
    --AIndex;
  }
  return static_cast<TColor>(kStandardColors[AIndex].Color);
}

Integer TqzBarColorCombo::IndexOfColor(TColor AColor) const {
  // Compared unresolved, so a system colour matches only as the same constant. With AutoColor at
  // clWindowText, clBlack still finds the black entry, index 1, even where window text is black.
  if (FShowAutoColor && AColor == FAutoColor) return 0;
  // System colours are resolved before the table search, as the table holds plain RGB values. Red
  // is at position 9, so it gives 9, or 10 with the automatic entry shown.
  COLORREF rgb = ColorToRGB(AColor);
  for (Integer i = 0; i < 16; ++i)
    if (kStandardColors[i].Color == rgb) return i + (FShowAutoColor ? 1 : 0);
  return -1;
}

void TqzBarColorCombo::SelectColorEntry() {
  // Without the flag, FireChange would replace FColor with the entry's colour: a system colour
  // that resolves to black would select the black entry and come back as plain RGB black.
  TFlagScope setting(FSettingColor);
  Integer index = IndexOfColor(FColor);
  // Two colours can share an index: going from RGB(1, 2, 3) to RGB(4, 5, 6) stays at -1. The index
  // does not change then, so the repaint and the change event are raised here.
  if (index == GetItemIndex()) {
    RepaintControls();
    FireChange();
  } else {
    SetItemIndex(index);
  }
}

void TqzBarColorCombo::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  SelectColorEntry();
}

void TqzBarColorCombo::SetAutoColor(TColor Value) {
  if (FAutoColor == Value) return;
  FAutoColor = Value;
  if (!FShowAutoColor) return;
  {
    // FColor stays as it is, but its entry may move: with clBlack selected at index 1, setting
    // AutoColor to clBlack moves the selection to 0.
    TFlagScope setting(FSettingColor);
    SetItemIndex(IndexOfColor(FColor));
  }
  RepaintControls();
}

void TqzBarColorCombo::SetAutoColorText(const String& Value) {
  if (FAutoColorText == Value) return;
  FAutoColorText = Value;
  // Entry 0 is the automatic one only while it is shown; otherwise the text waits in the field
  // until SetShowAutoColor inserts it.
  if (!FShowAutoColor) return;
  GetItems()->SetStrings(0, Value);
  RepaintControls();
}

void TqzBarColorCombo::SetCustomColorText(const String& Value) {
  if (FCustomColorText == Value) return;
  FCustomColorText = Value;
  RepaintControls();
}

void TqzBarColorCombo::SetShowAutoColor(bool Value) {
  if (FShowAutoColor == Value) return;
  // Taken before the flag flips, since EntryCount() depends on it. When the entry appears, a count
  // of 16 becomes 17, while a count of 10 stays 10.
  Integer oldDefault = EntryCount();
  FShowAutoColor = Value;
  try {
    TFlagScope setting(FSettingColor);
    if (Value)
      GetItems()->Insert(0, FAutoColorText);
    else
      GetItems()->Delete(0);
    // A count the program set stays; the default follows the entries.
    if (GetDropDownCount() == oldDefault) SetDropDownCount(EntryCount());
    // The other entries have shifted by one, so the index is derived again from the unchanged
    // FColor; black goes from 0 to 1 when the automatic entry appears.
    SetItemIndex(IndexOfColor(FColor));
  } catch (...) {
    // Whatever got done shows.
    RepaintControls();
    throw;
  }
  RepaintControls();
}

void TqzBarColorCombo::SetShowCustomColorButton(bool Value) {
  if (FShowCustomColorButton == Value) return;
  FShowCustomColorButton = Value;
  RefreshControls();
}

void TqzBarColorCombo::FireChange() {
  // Reads the colour from the entry only when the change came from the list, not from one of the
  // setters. At index -1 this leaves FColor as it was.
  if (!FSettingColor) FColor = ColorOfIndex(GetItemIndex());
  inherited::FireChange();
}

void TqzBarColorCombo::SetExchangeColor(TColor AColor) {
  FExchangeColor = AColor;
  FHasExchangeColor = true;
}

// The dialog is the default action, used only when no OnClick handler is assigned. A cancelled
// dialog leaves the colour alone, and a picked one goes through SetColor. The exchange colour is
// dropped on each way out, including when a handler took the click, so a later click starts from
// FColor.
void TqzBarColorCombo::FireClick() {
  try {
    inherited::FireClick();
    if (!GetOnClick() && !GetReadOnly()) {
      TColorDialog* dialog = BarColorDialog();
      dialog->SetColor(FHasExchangeColor ? FExchangeColor : FColor);
      if (dialog->Execute()) SetColor(dialog->GetColor());
    }
  } catch (...) {
    FHasExchangeColor = false;
    throw;
  }
  FHasExchangeColor = false;
}

void TqzBarColorCombo::PaintListItem(TqzBarPainter* APainter, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
  if (GetOnDrawItem()) {
    inherited::PaintListItem(APainter, AIndex, AState, R);
    return;
  }
  TCanvas* canvas = ListItemCanvas(AState);
  canvas->FillRect(R);
  TRect textArea = R;
  // An invalid system colour has nothing to show as a sample.
  bool noSample = AIndex == -1 && FColor < 0 && FColor > clInfoBk;
  if (!noSample) {
    // FrameRect and FillRect paint with the brush, so the row's own colour is kept to be put back
    // before the text is drawn.
    TColor back = canvas->GetBrush()->GetColor();
    TRect sample(R.Left, R.Top, R.Left + kSampleWidth, R.Bottom);
    // The outer frame has the row's colour and leaves a one-pixel gap round the shadow frame.
    // After both insets the fill is 26 pixels wide, from R.Left + 2 to R.Left + 28.
    canvas->FrameRect(sample);
    InflateRect(&sample, -1, -1);
    canvas->GetBrush()->SetColor(clBtnShadow);
    canvas->FrameRect(sample);
    InflateRect(&sample, -1, -1);
    canvas->GetBrush()->SetColor(ColorOfIndex(AIndex));
    canvas->FillRect(sample);
    canvas->GetBrush()->SetColor(back);
    textArea.Left += kSampleWidth;
  }
  String text = AIndex == -1 ? FCustomColorText : ItemText(AIndex);
  // Centres the text vertically: a 16-pixel text in a 20-pixel row starts 2 pixels down.
  canvas->TextOut(textArea.Left + 1, R.Top + (R.Height() - canvas->TextHeight(text)) / 2, text);
  if (AState.Contains(odFocused)) canvas->DrawFocusRect(R);
}

void TqzBarColorCombo::MeasureItemHeight(Integer AIndex, Integer& AHeight) {
  if (GetOnMeasureItem()) return inherited::MeasureItemHeight(AIndex, AHeight);
  // With the centring in PaintListItem, the 4 extra pixels leave 2 above and 2 below the text.
  AHeight = GetListCanvas()->TextHeight("0") + 4;
}

void TqzBarColorCombo::MeasureItemWidth(Integer AIndex, Integer& AWidth) {
  inherited::MeasureItemWidth(AIndex, AWidth);
  AWidth += kSampleWidth;
}

// ---- Control -------------------------------------------------------------------------------------

TClassOf<TqzBarItemControlDrawParams> TqzBarColorComboControl::DrawParamsClass() {
  // FillDrawParams casts the draw params to this class without a check, so the two must agree.
  return TqzBarColorComboControlDrawParams::ClassInfo();
}

void TqzBarColorComboControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  auto* params = static_cast<TqzBarColorComboControlDrawParams*>(GetDrawParams());
  params->ButtonPressed = FButtonPressed;
  // The item may be missing or of another class; GetColorCombo() is null then and the button
  // counts as not shown.
  params->ShowCustomColorButton = GetColorCombo() && GetColorCombo()->GetShowCustomColorButton();
}

void TqzBarColorComboControl::CalcPartRects() {
  inherited::CalcPartRects();
  // Works on a copy that starts from the inherited layout; the painter adjusts it for the button,
  // and SetPartRects puts it in force.
  std::vector<TRect> parts = GetPartRects();
  Painter()->CalcColorComboPartRects(GetDrawParams(), parts[qzEditPart], parts);
  SetPartRects(parts);
}

void TqzBarColorComboControl::PaintEditArea() {
  inherited::PaintEditArea();
  const std::vector<TRect>& parts = GetPartRects();
  // The button's index is 4, so at least five rectangles are needed; an empty one means there is
  // no button to paint.
  if (static_cast<Integer>(parts.size()) <= qzColorButtonPart || IsRectEmpty(&parts[qzColorButtonPart])) return;
  TRect margins;
  Painter()->GetImagePartMargins(GetPaintType(), margins);
  const TRect& button = parts[qzColorButtonPart];
  // The margins round the button belong to no other part and nothing else paints them: the look's
  // image-edit frame fills them before the button goes in. Clipped to the button shrunk by its
  // margins, that frame would paint nothing, and the margins would keep whatever the window
  // showed there before (another look's frame, or black on a new window).
  TRect area(button.Left - margins.Left, button.Top - margins.Top, button.Right + margins.Right,
             button.Bottom + margins.Bottom);
  TkvCanvas* canvas = GetCanvas();
  canvas->PushClip();
  try {
    // Keeps the frame off the button's own area, so only the margins get painted. The clip pushed
    // before this is popped on the failing path too, or later painting would stay clipped.
    canvas->ClipOutRect(button);
    Painter()->DrawImageEditFrame(GetDrawParams(), area);
  } catch (...) {
    canvas->PopClip();
    throw;
  }
  canvas->PopClip();
  Painter()->DrawImageEditButton(GetDrawParams(), button);
}

void TqzBarColorComboControl::SetButtonPressed(bool AValue) {
  if (FButtonPressed == AValue) return;
  FButtonPressed = AValue;
  // The painter sees the draw params, not FButtonPressed, so they are refreshed before the
  // repaint.
  FillDrawParams(true);
  Repaint();
}

void TqzBarColorComboControl::ClickButton() {
  TqzBarColorCombo* combo = GetColorCombo();
  // Has to come before ClickItem(), as FireClick reads the colour to open the dialog with. A
  // preview index outside the list gives the combo's current colour.
  combo->SetExchangeColor(combo->ColorOfIndex(GetPreviewIndex()));
  GetLink()->RegisterUse(true);
  // A window that the dialog coming up would close anyway (a menu, a popup toolbar) closes first;
  // any other shows the button down while the dialog runs.
  bool pressed = !GetParent()->ClosesOnModalActivation();
  if (pressed)
    SetButtonPressed(true);
  else
    HideActiveBarControl();
  // The click can run a handler or a modal dialog, during which this control may be destroyed; the
  // guard tells whether its members can still be touched.
  TqzObjectGuard guard(this);
  combo->ClickItem();
  if (pressed && guard.Alive()) SetButtonPressed(false);
}

void TqzBarColorComboControl::InnerWndProc(TMessage& Message) {
  TqzBarColorCombo* combo = GetColorCombo();
  bool onButton = Message.Msg == WM_LBUTTONDOWN && GetHotPart() == qzColorButtonPart;
  // Ctrl+Enter is the keyboard way to the button. GetKeyState returns a negative value while the
  // key is down.
  bool ctrlEnter = Message.Msg == WM_KEYDOWN && Message.WParam == VK_RETURN && GetKeyState(VK_CONTROL) < 0;
  if (combo && (onButton || ctrlEnter)) {
    ClickButton();
    // The message ends here, so the inherited handling does not also treat it as an ordinary click
    // or Enter.
    return;
  }
  inherited::InnerWndProc(Message);
}
