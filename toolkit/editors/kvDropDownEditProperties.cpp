// The drop-down editors' settings, their layout and inner edit, and the look-and-feel of the
// controls inside their popups.

#include <algorithm>

#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "vcl/ControlsMessages.h"

// Stores what the user can set on a drop-down editor and turns it into button states, a selection
// bar and popup sizes. The properties keep two things consistent as they change: the glyph
// button's kind follows its bitmap, and the popup's size never falls below its minimums. The view
// data reads those properties at each calculation and combines them with the popup's state to
// decide whether the arrow looks pressed. The look-and-feel object takes its values from the
// editor instead of storing its own choice, and Recheck must be called for the popup's controls to
// hear of a change.
TAVREN_CLASS_IMPL(TkvCustomDropDownEditProperties)
TAVREN_CLASS_IMPL(TkvCustomDropDownEditData)
TAVREN_CLASS_IMPL(TkvCustomDropDownEditViewData)
TAVREN_CLASS_IMPL(TkvCustomDropDownInnerEdit)
TAVREN_CLASS_IMPL(TkvEditPopupControlLookAndFeel)

TAVREN_MESSAGE_TABLE(TkvCustomDropDownInnerEdit, MESSAGE_HANDLER(CM_HINTSHOW, CMHintShow))

// ---- Properties ------------------------------------------------------------------------------

TkvCustomDropDownEditProperties::TkvCustomDropDownEditProperties(TPersistent* AOwner)
    : TkvCustomMaskEditProperties(AOwner) {
  // The index is recorded before the button is added; until then GlyphButton finds no button at it
  // and returns null.
  FGlyphButtonNumber = DropDownButtonIndex();
  // The drop-down button.
  GetButtons()->AddButton()->SetKind(bkDown);
}

void TkvCustomDropDownEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomDropDownEditProperties*>(Source);
  // Sources of another type are left to the inherited method, which copies or rejects them.
  if (!source) return TkvCustomMaskEditProperties::Assign(Source);
  // Holds back change notices until the whole set is copied, so that listeners do not see a
  // mixture of old and new settings.
  LockChanges();
  try {
    TkvCustomMaskEditProperties::Assign(Source);
    SetButtonGlyph(source->GetButtonGlyph());
    FImmediateDropDown = source->FImmediateDropDown;
    FImmediatePopup = source->FImmediatePopup;
    SetArrowButtonDownWhileOpen(source->FArrowButtonDownWhileOpen);
    FPopupAutoSize = source->FPopupAutoSize;
    SetPopupClientEdge(source->FPopupClientEdge);
    FPopupOpenDirection = source->FPopupOpenDirection;
    // The minimums first: a size is kept to the minimum in force when it is set, and the source's
    // size already keeps to the source's (set first, a height below the target's old minimum would
    // be raised, and the copy would differ from the source).
    SetPopupMinHeight(source->FPopupMinHeight);
    SetPopupMinWidth(source->FPopupMinWidth);
    SetPopupHeight(source->FPopupHeight);
    FPopupHorzPlacement = source->FPopupHorzPlacement;
    SetPopupSizeable(source->FPopupSizeable);
    SetPopupSysPanelStyle(source->FPopupSysPanelStyle);
    FPopupVertPlacement = source->FPopupVertPlacement;
    SetPopupWidth(source->FPopupWidth);
    FPostPopupValueOnTab = source->FPostPopupValueOnTab;
    FOnCloseQuery = source->FOnCloseQuery;
    FOnCloseUp = source->FOnCloseUp;
    FOnInitPopup = source->FOnInitPopup;
    FOnPopup = source->FOnPopup;
  } catch (...) {
    // The lock is released on failure too; otherwise these properties would stay locked after the
    // exception.
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TClassOf<TkvCustomEditViewData> TkvCustomDropDownEditProperties::GetViewDataClass() {
  return TkvCustomDropDownEditViewData::ClassInfo();
}

TClass TkvCustomDropDownEditProperties::GetEditorClass() { return TkvCustomDropDownEdit::ClassInfo(); }

TClassOf<TkvCustomEditPopupWindow> TkvCustomDropDownEditProperties::PopupWindowClass() {
  return TkvCustomEditPopupWindow::ClassInfo();
}

namespace {

bool UsableGlyph(TkvEditButton* Button) {
  if (!Button->HasGlyph()) return false;
  TBitmap* glyph = Button->GetGlyph();
  // A bitmap without any area counts as no glyph, so the button shows its arrow instead of an
  // empty face.
  return !glyph->GetEmpty() && glyph->GetWidth() > 0 && glyph->GetHeight() > 0;
}

}  // namespace

void TkvCustomDropDownEditProperties::NotifyChanged() {
  // Changing a button's kind can raise another change and lead back here. The flag keeps that
  // inner call from adjusting the button again, while the inherited notice still goes out.
  if (!FNotifying) {
    FNotifying = true;
    try {
      if (FGlyphButtonNumber < GetButtons()->VisibleCount()) {
        TkvEditButton* button = GetButtons()->GetButton(FGlyphButtonNumber);
        if (UsableGlyph(button))
          button->SetKind(bkGlyph);
        else if (button->GetKind() == bkGlyph)
          button->SetKind(bkDown);
      }
    } catch (...) {
      // The flag is cleared before rethrowing, or later changes would no longer adjust the button.
      FNotifying = false;
      throw;
    }
    FNotifying = false;
  }
  TkvCustomMaskEditProperties::NotifyChanged();
}

TkvEditButton* TkvCustomDropDownEditProperties::GlyphButton() {
  TkvEditButtons* buttons = GetButtons();
  // The index can lie outside the collection when buttons were removed or not yet added, so
  // callers must expect null.
  return FGlyphButtonNumber >= 0 && FGlyphButtonNumber < buttons->GetCount() ? buttons->GetButton(FGlyphButtonNumber)
                                                                             : nullptr;
}

TBitmap* TkvCustomDropDownEditProperties::GetButtonGlyph() {
  TkvEditButton* button = GlyphButton();
  return button ? button->GetGlyph() : nullptr;
}

bool TkvCustomDropDownEditProperties::IsButtonGlyphStored() {
  TkvEditButton* button = GlyphButton();
  return button && button->IsGlyphStored();
}

void TkvCustomDropDownEditProperties::SetButtonGlyph(TBitmap* Value) {
  TkvEditButton* button = GlyphButton();
  if (!button) return;
  button->SetGlyph(Value);
  // An empty or null bitmap brings the arrow back, so the button is not left blank.
  button->SetKind(UsableGlyph(button) ? bkGlyph : bkDown);
}

void TkvCustomDropDownEditProperties::MoveGlyphToButton(Integer Index) {
  if (Index == FGlyphButtonNumber) return;
  TkvEditButton* old = GlyphButton();
  std::unique_ptr<TBitmap> glyph;
  if (old && old->HasGlyph()) {
    glyph = std::make_unique<TBitmap>();
    // The bitmap is copied before the old button is cleared, since clearing may destroy the one
    // the button holds.
    glyph->Assign(old->GetGlyph());
    old->SetGlyph(nullptr);
    if (old->GetKind() == bkGlyph) old->SetKind(bkDown);
  }
  FGlyphButtonNumber = Index;
  // With no glyph to move, the new button's kind is left alone.
  if (TkvEditButton* button = GlyphButton(); button && glyph) {
    button->SetGlyph(glyph.get());
    button->SetKind(bkGlyph);
  }
}

TAlignment TkvCustomDropDownEditProperties::GetPopupAlignment() const {
  switch (FPopupHorzPlacement) {
    case 1: return taCenter;
    case 2: return taRightJustify;
    default: return taLeftJustify;
  }
}

void TkvCustomDropDownEditProperties::SetPopupAlignment(TAlignment Value) {
  // Placement is stored as 0 for left, 1 for centre and 2 for right; GetPopupAlignment reads other
  // values as left.
  Byte placement = Value == taCenter ? 1 : Value == taRightJustify ? 2 : 0;
  Store(FPopupHorzPlacement, placement);
}

void TkvCustomDropDownEditProperties::SetPopupHeight(Integer Value) {
  // With a minimum of 100, a height of 60 is stored as 100 and one of 150 stays.
  FPopupHeight = std::max(Value, FPopupMinHeight);
}

void TkvCustomDropDownEditProperties::SetPopupWidth(Integer Value) {
  // 0 stands for the editor's width; a given width keeps to the minimum.
  FPopupWidth = Value <= 0 ? 0 : std::max(Value, FPopupMinWidth);
}

void TkvCustomDropDownEditProperties::SetPopupMinHeight(Integer Value) {
  FPopupMinHeight = std::max(Value, 0);
  // Setting the height again raises it if the new minimum is above it. Lowering the minimum does
  // not undo that: a height of 150 raised to 200 stays 200 when the minimum drops to 50.
  SetPopupHeight(FPopupHeight);
}

void TkvCustomDropDownEditProperties::SetPopupMinWidth(Integer Value) {
  FPopupMinWidth = std::max(Value, 0);
  // A width of 0 passes through this unchanged, so a new minimum does not turn the editor's width
  // into a fixed one.
  SetPopupWidth(FPopupWidth);
}

// ---- View data -------------------------------------------------------------------------------

void TkvCustomDropDownEditViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& Bounds, const TPoint& P,
                                                    Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                                                    bool IsMouseEvent) {
  // Set before the inherited calculation so that IsButtonPressed finds the current value if it is
  // asked during it.
  ButtonStaysPressed = GetDropDownProperties()->GetArrowButtonDownWhileOpen() ||
                       (NativeStyle && DwmCompositionEnabled());
  TkvCustomTextEditViewData::ComputeViewInfo(Canvas, Bounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvCustomTextEditViewInfo*>(ViewInfo);
  auto* text = dynamic_cast<TkvCustomTextEdit*>(Edit);
  bool completing = GetDropDownProperties()->GetKeepCompletionSelected() && text && text->IsCompletionPending();
  // The bar marks the whole value of a focused strict list editor. It is left out where something
  // else shows the state: in place, with the popup open, on a transparent or composited native
  // look, or while a completion is still selected in the text.
  info->SelectionBarShown = Focused && info->EditingStyle == kvEditingStrictList && !Inplace && !info->PopupOpen &&
                            !info->IsTransparent() && !(NativeStyle && DwmCompositionEnabled()) && !completing;
}

bool TkvCustomDropDownEditViewData::CanPressButton(TkvCustomEditViewInfo* ViewInfo, Integer Index) {
  // While IsHotAndPopup is set the drop-down button takes no new press; the other buttons still
  // do.
  return !IsHotAndPopup || ViewInfo->Buttons[Index]->Index != GetDropDownProperties()->DropDownButtonIndex();
}

Integer TkvCustomDropDownEditViewData::GetNativeState() {
  Integer state = TkvCustomTextEditViewData::GetNativeState();
  // A strict list without a popup does not keep state 3: it becomes 2 when the editor is hot and 1
  // when it is not.
  if (state == 3 && TextProperties()->EditingStyleCode() == kvEditingStrictList && !HasPopupWindow)
    state = ContainerState & kvesHot ? 2 : 1;
  return state;
}

bool TkvCustomDropDownEditViewData::IsButtonPressed(TkvCustomEditViewInfo* ViewInfo, Integer Index) {
  if (TkvCustomTextEditViewData::IsButtonPressed(ViewInfo, Index)) return true;
  // Apart from a real press, the arrow looks held down for as long as the popup is there, provided
  // ComputeViewInfo found that it should.
  return (HasPopupWindow || IsHotAndPopup) && ButtonStaysPressed &&
         Index == GetDropDownProperties()->DropDownButtonIndex();
}

// ---- Inner edit ------------------------------------------------------------------------------

void TkvCustomDropDownInnerEdit::CMHintShow(TMessage& Message) {
  // No hint over a popup's editor.
  TkvCustomEdit* owner = GetOwnerEdit();
  // A nonzero result tells the framework not to show the hint, and the inherited handler is
  // skipped so that it cannot set the result back.
  Message.Result = owner && owner->IsPopupOpen() ? 1 : 0;
  if (Message.Result == 0) InheritedMessage(Message);
}

// ---- Look-and-feel of the popup's controls ---------------------------------------------------

TkvEditPopupControlLookAndFeel::TkvEditPopupControlLookAndFeel(TkvCustomDropDownEdit* AEdit)
    : TkvLookAndFeel(AEdit), FEdit(AEdit) {}

TkvLookAndFeelKind TkvEditPopupControlLookAndFeel::EffectiveKind() { return EditLookAndFeelKind(FEdit); }

// Read from the editor's view info, so it gives the style the editor was last laid out with.
bool TkvEditPopupControlLookAndFeel::EffectiveNativeStyle() { return FEdit->GetViewInfo()->NativeStyle; }

TqzSkinName TkvEditPopupControlLookAndFeel::EffectiveSkinName() {
  return FEdit->GetStyle()->GetLookAndFeel()->EffectiveSkinName();
}

void TkvEditPopupControlLookAndFeel::Recheck() {
  TkvLookAndFeelValues changed;
  const TkvLookAndFeelKind kind = EffectiveKind();
  const bool native = EffectiveNativeStyle();
  const TqzSkinName skin = EffectiveSkinName();
  // The values it holds now against the editor's; the notification takes the editor's.
  if (kind != GetKind()) changed.Include(lfvKind);
  if (native != GetNativeStyle()) changed.Include(lfvNativeStyle);
  if (skin != GetSkinName()) changed.Include(lfvSkinName);
  // Nothing is sent when all three agree, which spares the popup's controls a needless repaint.
  if (!changed.Empty()) MasterValuesChanged(this, changed);
}
