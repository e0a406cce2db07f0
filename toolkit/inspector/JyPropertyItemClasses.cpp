// The item kinds: text, popup, combo-box and toolbar rows.

#include "toolkit/inspector/JyPropertyItemClasses.h"

#include "rtl/SysUtils.h"
#include "toolkit/inspector/JyEdit.h"
#include "toolkit/inspector/JyPropertyItemDisplay.h"

// ---- Text rows ----------------------------------------------------------------------------------

TClassOf<TJyCustomEdit> TJyCustomTextualItem::EditorClass() { return TJyEdit::ClassInfo(); }

// The text and the preview flag go into the editor before the inherited step runs. Editor() is
// used unchecked, so the editor must exist by the time this is called.
void TJyCustomTextualItem::PrepareEditor() {
  TJyCustomEdit* editor = Editor();
  editor->SetText(GetAsString());
  editor->SetShowPreview(GetShowPreview());
  inherited::PrepareEditor();
}

TClassOf<TJyItemDisplay> TJyTextItem::DisplayClass() { return TJyTextItemDisplay::ClassInfo(); }

// Text that is not a whole number reads as 0: "42" gives 42, while "4x" and an empty value both
// give 0, so a caller cannot tell bad text from a real zero.
Integer TJyTextItem::GetAsInteger() {
  Integer value = 0;
  return TryStrToInt(FValue, value) ? value : 0;
}

double TJyTextItem::GetAsFloat() {
  Extended value = 0;
  return TryStrToFloat(FValue, value) ? value : 0;
}

void TJyTextItem::SetAsString(const String& Value) {
  FValue = Value;
  Changed();
}

// Writes FValue directly and not through SetAsString, so a descendant that overrides SetAsString
// does not see numbers set here.
void TJyTextItem::SetAsInteger(Integer Value) {
  FValue = IntToStr(Value);
  Changed();
}

void TJyTextItem::SetAsFloat(double Value) {
  FValue = FloatToStr(Value);
  Changed();
}

void TJyTextItem::SetPasswordChar(Char Value) {
  FPasswordChar = Value;
  if (TJyCustomEdit* editor = Editor()) editor->SetPasswordChar(Value);
}

// ---- Popup rows ---------------------------------------------------------------------------------

TClassOf<TJyCustomEdit> TJyPopupItem::EditorClass() { return TJyPopupEdit::ClassInfo(); }

// The cast holds as long as EditorClass names TJyPopupEdit or a class derived from it, which a
// descendant's override must keep to. DoCloseUp is virtual, so the event bound here also reaches
// the combo-box row's version.
void TJyPopupItem::EditorMade() {
  auto* editor = static_cast<TJyPopupEdit*>(Editor());
  editor->SetOnCloseUp(MakeEvent<&TJyPopupItem::DoCloseUp>(this));
  editor->SetOnSelect(MakeEvent<&TJyPopupItem::DoSelect>(this));
}

void TJyPopupItem::DoCloseUp(TObject*) { FOnCloseUp(this); }

// ---- Combo-box rows -----------------------------------------------------------------------------

TJyComboBoxItem::TJyComboBoxItem(TComponent* AOwner) : TJyPopupItem(AOwner), FLines(std::make_unique<TJyStrings>()) {}

TClassOf<TJyCustomEdit> TJyComboBoxItem::EditorClass() { return TJyComboBox::ClassInfo(); }

// The index is stored even when it lies outside the lines, and the value then stays as it is. With
// three lines, 1 also sets the value to the second line's display text, while -1 or 3 changes the
// index alone.
void TJyComboBoxItem::SetItemIndex(Integer Value) {
  FItemIndex = Value;
  if (Value >= 0 && Value < FLines->GetCount()) SetValue(LineDisplayText(FLines->GetStrings(Value), FDisplayMode));
}

void TJyComboBoxItem::PrepareEditor() {
  inherited::PrepareEditor();
  auto* combo = static_cast<TJyComboBox*>(Editor());
  // The lines go in before the index set at the end, since that index is a position in them.
  combo->SetItems(FLines.get());
  combo->SetStyle(FStyle == cbDropDown ? dsDropDown : dsDropDownList);
  combo->SetHideFocus(true);
  combo->SetDisplayMode(FDisplayMode);
  combo->SetDropDownCount(FDropDownCount);
  combo->SetItemIndex(FItemIndex);
}

void TJyComboBoxItem::HideEditor() {
  inherited::HideEditor();
  // SetItemIndex also rewrites the value from the chosen line; an index of -1 leaves the value
  // alone.
  SetItemIndex(static_cast<TJyComboBox*>(Editor())->GetItemIndex());
}

// Takes over just the index. Unlike SetItemIndex, it does not rewrite the row's value.
void TJyComboBoxItem::FollowEditor() { FItemIndex = static_cast<TJyComboBox*>(Editor())->GetItemIndex(); }

void TJyComboBoxItem::DoCloseUp(TObject* Sender) {
  // The index is taken first so that a close-up handler asking the row for it gets the new one.
  FollowEditor();
  inherited::DoCloseUp(Sender);
}

// ---- Toolbar rows -------------------------------------------------------------------------------

TJyToolbarItemButton::TJyToolbarItemButton(TCollection* Collection)
    : TCollectionItem(Collection), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->SetOnChange(MakeEvent<&TJyToolbarItemButton::GlyphChanged>(this));
}

TJyToolbarItemButton::~TJyToolbarItemButton() = default;

void TJyToolbarItemButton::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TJyToolbarItemButton*>(Source)) {
    FAutoCheck = other->FAutoCheck;
    // The check state passes through the rule of this button's own toolbar, so the copy may be
    // refused, may release other buttons in a group and may raise a click.
    SetChecked(other->FChecked);
    FDivider = other->FDivider;
    FGlyph->Assign(other->FGlyph.get());
    FText = other->FText;
    return;
  }
  inherited::Assign(Source);
}

void TJyToolbarItemButton::SetChecked(bool Value) {
  auto* buttons = static_cast<TJyToolbarItemButtons*>(GetCollection());
  if (!buttons) {
    FChecked = Value;
    return;
  }
  buttons->CheckButton(this, Value);
  buttons->Toolbar()->RepaintButton(GetIndex());
}

void TJyToolbarItemButton::SetDivider(bool Value) {
  FDivider = Value;
  if (auto* buttons = static_cast<TJyToolbarItemButtons*>(GetCollection())) buttons->Toolbar()->RepaintButton(GetIndex());
}

void TJyToolbarItemButton::GlyphChanged(TObject*) {
  if (auto* buttons = static_cast<TJyToolbarItemButtons*>(GetCollection())) buttons->Toolbar()->RepaintButton(GetIndex());
}

TJyToolbarItemButtons::TJyToolbarItemButtons(TJyToolbarItem* Owner)
    : TCollection(TJyToolbarItemButton::ClassInfo()), FOwner(Owner) {}

TPersistent* TJyToolbarItemButtons::GetOwner() { return FOwner; }

// Releasing the last checked button is refused unless all may be up. In a group with A down the
// count is 1; checking B makes it 2, and the loop then lifts A and brings it back to 1.
void TJyToolbarItemButtons::CheckButton(TJyToolbarItemButton* Button, bool Checked) {
  if (Checked == Button->FChecked) return;
  if (!Checked && !FOwner->GetAllowAllUp() && FCheckedCount == 1) return;
  FCheckedCount += Checked ? 1 : -1;
  Button->FChecked = Checked;
  if (FOwner->GetGrouped() && Checked)
    for (Integer i = 0; i < GetCount(); ++i) {
      TJyToolbarItemButton* other = this->Button(i);
      if (other == Button || !other->FChecked) continue;
      // The flag is cleared directly: a nested CheckButton call would report a click for the
      // button that gives way too.
      other->FChecked = false;
      --FCheckedCount;
      FOwner->RepaintButton(i);
    }
  // Reported last, when the flags and the count have settled, so a click handler reads the final
  // state.
  FOwner->ButtonClicked(Button->GetIndex());
}

TJyToolbarItem::TJyToolbarItem(TComponent* AOwner)
    : TJyPropertyItem(AOwner), FButtons(std::make_unique<TJyToolbarItemButtons>(this)) {}

void TJyToolbarItem::AfterConstruction() {
  inherited::AfterConstruction();
  Initialize();
}

TJyToolbarItem::~TJyToolbarItem() = default;

TClassOf<TJyItemDisplay> TJyToolbarItem::DisplayClass() { return TJyToolbarItemDisplay::ClassInfo(); }

String TJyToolbarItem::GetAsString() {
  String text;
  for (Integer i = 0; i < FButtons->GetCount(); ++i) {
    TJyToolbarItemButton* button = FButtons->Button(i);
    if (!button->GetChecked()) continue;
    if (!text.empty()) text += ",";
    text += button->GetText();
  }
  return text;
}

void TJyToolbarItem::SetAsString(const String& Text) {
  // Whole entries only: a part of a word would check "Under" for the value "Underline", which
  // then reads back as "Under,Underline"; a button without text is checked by no value (an empty
  // value leaves every button up).
  std::vector<String> entries;
  // Splits at the commas and trims the parts: "Bold, Italic" gives "Bold" and "Italic". Empty text
  // still gives one entry, an empty one.
  for (size_t start = 0;;) {
    const size_t comma = Text.find(',', start);
    entries.push_back(Trim(Text.substr(start, comma == String::npos ? String::npos : comma - start)));
    if (comma == String::npos) break;
    start = comma + 1;
  }
  for (Integer i = 0; i < FButtons->GetCount(); ++i) {
    const String& name = FButtons->Button(i)->GetText();
    SetButtonChecked(i, !name.empty() && std::find(entries.begin(), entries.end(), name) != entries.end());
  }
  inherited::SetAsString(Text);
}

void TJyToolbarItem::SetButtonChecked(Integer Index, bool Checked) {
  FButtons->Button(Index)->SetChecked(Checked);
  // Runs even when the check rule left the button as it was.
  WriteToAssociate();
  ItemChanged(ickValue);
}

void TJyToolbarItem::ButtonClicked(Integer Index) {
  ItemChanged(ickToolbarClick, Index);
  FOnToolButtonClick(this, Index);
}

void TJyToolbarItem::SetAlignment(TButtonsAlignment Value) {
  FAlignment = Value;
  ItemChanged(ickRepaintValue);
}

void TJyToolbarItem::SetButtonWidth(Integer Value) {
  FButtonWidth = Value;
  ItemChanged(ickRepaintValue);
}

void TJyToolbarItem::SetDrawBackground(bool Value) {
  FDrawBackground = Value;
  ItemChanged(ickRepaintValue);
}

void TJyToolbarItem::SetShowText(bool Value) {
  FShowText = Value;
  ItemChanged(ickToolbarText);
}
