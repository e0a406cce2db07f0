// The recent-items editor: its history, the extra button and the unit's start and end.

#include "toolkit/editors/kvMRUEdit.h"

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "user/VirtualKeys.h"

// Keeps a combo box's lookup list as a most-recently-used history and gives the editor a second
// button with its own click event. Enter, an applied display value and a selection made in the
// list lead to AddToHistory, which announces an unknown text from the editor and passes it to
// AddItem on the effective Properties; AddItem reorders or inserts, and Trim enforces the cap.
// Event handlers run in the middle of these paths and may destroy the editor, so its methods hold
// a weak reference and test it before touching members again. The start and end functions share a
// counter that pairs registration with removal.
TAVREN_CLASS_IMPL(TkvCustomMRUEditProperties)
TAVREN_CLASS_IMPL(TkvCustomMRUEdit)

TAVREN_CLASS_IMPL_PUBLISHED(
    TkvMRUEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(BeepOnError).Default(false),
    PROPERTY(ButtonGlyph).Stored<&TkvCustomDropDownEditProperties::IsButtonGlyphStored>(),
    PROPERTY(CaseInsensitive).Default(true), PROPERTY(CharCase).Default(ecNormal), PROPERTY(ClearKey).Default(0),
    PROPERTY(ClickKey).Default(16397), PROPERTY(DropDownAutoWidth).Default(true),
    PROPERTY(DropDownListStyle).Default(lsEditList), PROPERTY(DropDownRows).Default(8),
    PROPERTY(DropDownSizeable).Default(false), PROPERTY(DropDownWidth).Default(0),
    PROPERTY(HideSelection).Default(true), PROPERTY(IgnoreMaskBlank).Default(false),
    PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ImmediateDropDown).Default(true),
    PROPERTY(ImmediatePost).Default(false), PROPERTY(ImmediateUpdateText).Default(false),
    PROPERTY(ItemHeight).Default(0), PROPERTY(LookupItems), PROPERTY(MaskKind).Default(emkStandard),
    PROPERTY(EditMask), PROPERTY(MaxItemCount).Default(0),
    PROPERTY(MaxLength).Stored<&TkvCustomTextEditProperties::IsMaxLengthStored>(), PROPERTY(OEMConvert).Default(false),
    PROPERTY(PopupAlignment).Default(taLeftJustify), PROPERTY(PostPopupValueOnTab).Default(false),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(), PROPERTY(Revertable).Default(false),
    PROPERTY(ShowEllipsis).Default(true),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(true), PROPERTY(OnButtonClick), PROPERTY(OnChange), PROPERTY(OnCloseUp),
    PROPERTY(OnDeleteLookupItem), PROPERTY(OnDrawItem), PROPERTY(OnEditValueChanged), PROPERTY(OnInitPopup),
    PROPERTY(OnMeasureItem), PROPERTY(OnNewLookupDisplayText), PROPERTY(OnPopup), PROPERTY(OnValidate))

TAVREN_CLASS_IMPL_PUBLISHED(TkvMRUEdit, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
                            PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetMRUEditProperties, SetMRUEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY_AS(Text, GetText, SetText), PROPERTY(OnEditing))

// ---- Properties ------------------------------------------------------------------------------

TkvCustomMRUEditProperties::TkvCustomMRUEditProperties(TPersistent* AOwner) : TkvCustomComboBoxProperties(AOwner) {
  // The button has to exist before the glyph can be moved to it by index. ExtraButtonIndex is 1,
  // so this relies on the base constructor having made exactly one button, at index 0.
  TkvEditButton* extra = GetButtons()->AddButton();
  MoveGlyphToButton(ExtraButtonIndex);
  extra->SetKind(bkEllipsis);
  extra->SetDefault(true);
  SetDropDownListStyle(lsEditList);
  // Typing picks an entry only when the whole text is one.
  SetExactLookup(true);
}

// A source of another class is left to the base, and the cap, the ellipsis flag and both events
// keep their values. Changes are locked around the copying, and both exits unlock, so an exception
// cannot leave the lock held.
void TkvCustomMRUEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomMRUEditProperties*>(Source);
  if (!source) return TkvCustomComboBoxProperties::Assign(Source);
  LockChanges();
  try {
    TkvCustomComboBoxProperties::Assign(Source);
    // A lower cap trims at once, and the delete event is copied only further down, so entries
    // dropped here are announced to the handler this object had before.
    SetMaxItemCount(source->FMaxItemCount);
    SetShowEllipsis(source->FShowEllipsis);
    FOnButtonClick = source->FOnButtonClick;
    FOnDeleteLookupItem = source->FOnDeleteLookupItem;
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TClass TkvCustomMRUEditProperties::GetEditorClass() { return TkvMRUEdit::ClassInfo(); }

void TkvCustomMRUEditProperties::CopyRuntimeDataTo(TkvCustomEditProperties* Properties) {
  TkvCustomComboBoxProperties::CopyRuntimeDataTo(Properties);
  if (auto* other = dynamic_cast<TkvCustomMRUEditProperties*>(Properties)) other->SetLookupItems(GetLookupItems());
}

void TkvCustomMRUEditProperties::SetMaxItemCount(Integer Value) {
  // A value of -5 becomes 0, and if the cap is already 0 nothing is trimmed or notified.
  Value = std::max(Value, 0);
  if (FMaxItemCount == Value) return;
  FMaxItemCount = Value;
  // Trim reads the field, so the new cap must be stored first.
  Trim();
  NotifyChanged();
}

// The glyph follows the button that stays in use: hiding the ellipsis moves it to the drop-down
// button, showing the ellipsis brings it back to index 1.
void TkvCustomMRUEditProperties::SetShowEllipsis(bool Value) {
  if (FShowEllipsis == Value) return;
  LockChanges();
  try {
    FShowEllipsis = Value;
    GetButtons()->GetButton(ExtraButtonIndex)->SetVisible(Value);
    MoveGlyphToButton(Value ? ExtraButtonIndex : DropDownButtonIndex());
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// The sender is the Properties object, not an editor.
void TkvCustomMRUEditProperties::AnnounceNewText(const String& Text) { GetOnNewLookupDisplayText()(this, Text); }

void TkvCustomMRUEditProperties::AddItem(const String& Text, bool Announce) {
  if (Text.empty()) return;
  TStrings* items = GetLookupItems();
  const Integer index = items->IndexOf(Text);
  if (index == 0) return;
  if (index > 0) {
    // A known text only changes place: with A, B, C, adding C gives C, A, B. The count stays the
    // same, so there is nothing to announce or trim.
    items->Move(index, 0);
    return;
  }
  if (Announce) AnnounceNewText(Text);
  // The new text goes in at the top before trimming from the bottom. With a cap of 3 and A, B, C,
  // adding D gives D, A, B, C; index 3 is announced and C is deleted.
  items->Insert(0, Text);
  Trim();
}

void TkvCustomMRUEditProperties::Trim() {
  if (FMaxItemCount <= 0) return;
  TStrings* items = GetLookupItems();
  while (items->GetCount() > FMaxItemCount) {
    // The handler may delete the item itself: counted again after it, no second item is lost.
    FOnDeleteLookupItem(this, items->GetCount() - 1);
    if (items->GetCount() > FMaxItemCount) items->Delete(items->GetCount() - 1);
  }
}

// ---- Editor ----------------------------------------------------------------------------------

void TkvCustomMRUEdit::ButtonClick(Integer VisibleIndex) {
  TWeakRef<TkvCustomMRUEdit> guard(this);
  TkvCustomComboBox::ButtonClick(VisibleIndex);
  if (!guard || !MRUProperties()->GetShowEllipsis() ||
      VisibleIndex != TkvCustomMRUEditProperties::ExtraButtonIndex)
    return;
  // The editor's own Properties are served first. With a repository item the effective Properties
  // get their event too, provided the first handler left the editor alive.
  static_cast<TkvCustomMRUEditProperties*>(GetProperties())->GetOnButtonClick()(this);
  if (guard && GetRepositoryItem()) MRUProperties()->GetOnButtonClick()(this);
}

void TkvCustomMRUEdit::HandleKeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && !Shift.Contains(ssAlt)) {
    TkvCustomTextEditLookupData* lookup = GetLookupData();
    // With a row highlighted in the open list, Enter is about that row and not the typed text, so
    // nothing is recorded here.
    if (!IsPopupOpen() || !lookup || lookup->GetHighlightedRow() == -1) {
      TWeakRef<TkvCustomMRUEdit> guard(this);
      AddToHistory(GetText());
      // A handler destroyed the editor, so the key must not reach the inherited code.
      if (!guard) return;
    }
  }
  TkvCustomComboBox::HandleKeyDown(Key, Shift);
}

void TkvCustomMRUEdit::ApplyDisplayValue(const Variant& Value) {
  TWeakRef<TkvCustomMRUEdit> guard(this);
  // Records the text the editor holds now, before the base replaces it with Value.
  AddToHistory(GetText());
  if (guard) TkvCustomComboBox::ApplyDisplayValue(Value);
}

void TkvCustomMRUEdit::ApplyPropertiesChange(TObject* Properties) {
  TkvCustomMRUEditProperties* properties = MRUProperties();
  const bool extra = properties->GetShowEllipsis();
  TkvEditButtons* buttons = properties->GetButtons();
  const Integer index = extra ? TkvCustomMRUEditProperties::ExtraButtonIndex : properties->DropDownButtonIndex();
  // The button collection can be shorter than the index expects; then no kind is set.
  if (index < buttons->GetCount()) {
    TBitmap* glyph = properties->GetButtonGlyph();
    // A non-empty bitmap wins; otherwise the kind is the ellipsis or the down arrow, matching the
    // button chosen above.
    buttons->GetButton(index)->SetKind(glyph && !glyph->GetEmpty() ? bkGlyph : extra ? bkEllipsis : bkDown);
  }
  TkvCustomComboBox::ApplyPropertiesChange(Properties);
}

void TkvCustomMRUEdit::ApplyLookupSelection(TObject* Sender) {
  TWeakRef<TkvCustomMRUEdit> guard(this);
  TkvCustomComboBox::ApplyLookupSelection(Sender);
  // The base runs first so that GetText returns the selected entry. Mere scrolling through the
  // list, or a refused edit, leaves the history as it was.
  if (guard && !IsLookupScrolling() && RequestEdit()) AddToHistory(GetText());
}

void TkvCustomMRUEdit::AddToHistory(const String& Text) {
  if (Text.empty()) return;
  TkvCustomMRUEditProperties* properties = MRUProperties();
  if (properties->GetLookupItems()->IndexOf(Text) == -1) {
    TWeakRef<TkvCustomMRUEdit> guard(this);
    FireNewLookupDisplayText(Text);
    if (!guard) return;
  }
  // The Properties are fetched again because the handler may have given the editor others. False
  // keeps AddItem from announcing the text a second time.
  MRUProperties()->AddItem(Text, false);
}

// ---- Unit ------------------------------------------------------------------------------------

namespace {

Integer GMRUEditStartCount = 0;

}  // namespace

void kvMRUEditStart() {
  // Only the first start registers; later ones just raise the count.
  if (GMRUEditStartCount++ > 0) return;
  RegisterClasses({TkvMRUEdit::ClassInfo(), TkvMRUEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvMRUEditProperties::ClassInfo(), ResourceStringText(skvEditMRUEditDescription));
  TheFilterEditsController()->AddHelper(TkvMRUEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterTextEditHelper>());
}

void kvMRUEditEnd() {
  // Two starts need two ends before anything is removed. An end without a start returns before the
  // decrement, so the count never goes below 0.
  if (GMRUEditStartCount == 0 || --GMRUEditStartCount > 0) return;
  UnRegisterClass(TkvMRUEditProperties::ClassInfo());
  UnRegisterClass(TkvMRUEdit::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvMRUEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterTextEditHelper>());
}
