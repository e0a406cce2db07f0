// The item kinds: label, separator, button, the window items and the edits.

#include "rtl/Reader.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarCustFormPainters.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarToolbarControl.h"

// Implements the behaviour of the item kinds and lists the properties they publish. A button keeps
// a checked state, which it shares out among the buttons of its group, and may open a popup menu
// that also supplies its links. Window items hold a text: reading or writing the current text goes
// to the editor while one is active in place, and otherwise to the item's own text, unless the
// active link shows a button. The edits add a width, a glyph and the drawing of their value.
TAVREN_CLASS_IMPL(TqzBarLabel)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarSeparator,
    PROPERTY(ShowCaption).Default(true))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarButton,
    PROPERTY(AllowAllUp).Default(false),
    PROPERTY(ButtonStyle).Default(bsDefault),
    PROPERTY(CloseSubMenuOnClick).Default(true),
    PROPERTY(DropDownEnabled).Default(true),
    PROPERTY(GroupIndex).Default(0),
    PROPERTY(Down).Default(false).Stored<&TqzBarButton::IsDownStored>(),
    PROPERTY(DropDownMenu),
    PROPERTY(Glyph),
    PROPERTY(ImageIndex).Default(-1).Stored<&TqzBarItem::IsImageIndexStored>(),
    PROPERTY(LargeGlyph),
    PROPERTY(LargeImageIndex).Default(-1),
    PROPERTY(Lowered).Default(false),
    PROPERTY(PaintStyle).Default(psStandard),
    PROPERTY(ShortCut).Default(0).Stored<&TqzBarItem::IsShortCutStored>(),
    PROPERTY(UnclickAfterDoing).Default(true),
    PROPERTY(OnClick).Stored<&TqzBarItem::IsOnClickStored>())
TAVREN_CLASS_IMPL(TqzBarApplicationMenuButtonItem)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarWindowItem,
    PROPERTY(OnChange),
    PROPERTY(OnCurChange),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnKeyDown),
    PROPERTY(OnKeyPress),
    PROPERTY(OnKeyUp))
TAVREN_CLASS_IMPL_PUBLISHED(TqzCustomBarEdit,
    PROPERTY(Glyph),
    PROPERTY(ImageIndex).Default(-1).Stored<&TqzBarItem::IsImageIndexStored>(),
    PROPERTY(ShowCaption).Default(false),
    PROPERTY(Width),
    PROPERTY(OnClick).Stored<&TqzBarItem::IsOnClickStored>())
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarEdit,
    PROPERTY(MaxLength).Default(0),
    PROPERTY(ReadOnly).Default(false),
    PROPERTY(StyleEdit),
    PROPERTY(Text))

// ---- Separator -----------------------------------------------------------------------------

bool TqzBarSeparator::CanBePlacedOn(Integer APlaceKind, TqzBar*, String& AMessage) {
  if (APlaceKind == 1) {
    // Cleared so that no earlier refusal text stays with the caller.
    AMessage.clear();
    return true;
  }
  AMessage = ResourceStringText(sqzBarCantPlaceSeparator);
  return false;
}

String TqzBarSeparator::DefaultCaption() const { return ResourceStringText(sqzBarNewSeparatorCaption); }

// ---- Button --------------------------------------------------------------------------------

Integer TqzBarButton::EditOperations() {
  Integer result = TqzBarItem::EditOperations() | 0x20;
  if (GetComponentState().Contains(csDesigning)) result |= 0x100;
  return result;
}

void TqzBarButton::SetDropDownMenu(TqzBarPopupMenu* Value) {
  if (Value == FDropDownMenu) return;
  // A menu holding the button, directly or further down, would open inside itself.
  if (Value && Value->GetItemLinks() && Value->GetItemLinks()->ContainsOwner(this))
    throw Exception(ResourceStringText(sqzBarRecursiveMenus));
  // The free notification moves from the old menu to the new one; without it FDropDownMenu would
  // dangle once the menu is freed.
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TqzBarButton::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The field is cleared directly, as the setter would call back into the menu that is going away.
  if (Operation == opRemove && AComponent && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

// Opens the menu for one control of the button, then ties the opened window to that control.
// Without a menu or a parent window nothing happens.
void TqzBarButton::DropDown(TqzBarItemControl* AControl, Integer X, Integer Y, bool AByMouse) {
  TCustomqzBarControl* window = AControl->GetParent();
  if (!FDropDownMenu || !window) return;
  TRect r = AControl->GetItemRect();
  TPoint topLeft = window->ClientToScreen(TPoint(r.Left, r.Top));
  // The size is taken from the client rectangle: an entry at (10, 2) to (60, 24) whose corner lies
  // at (110, 202) on screen gives (110, 202) to (160, 224).
  TRect owner(topLeft.X, topLeft.Y, topLeft.X + r.Width(), topLeft.Y + r.Height());
  // Only a window whose look joins its opened menus to their openers hands the menu its bounds.
  const TRect* ownerBounds = window->JoinsOpenedMenus() ? &owner : nullptr;
  // Only the extent the menu must keep clear of is passed: a 50 by 22 entry gives 50 and 0 in a
  // menu or on a vertical bar, and 0 and 22 on a horizontal one.
  bool beside = AControl->GetPaintType() == qzPaintMenu || window->IsVertical();
  TqzBarPopupMenu* dropDown = FDropDownMenu;
  // Set for the time of the popup call only, and taken back on both the normal and the failing
  // path.
  dropDown->SetOwnerItemControl(AControl);
  try {
    dropDown->PopupForOwner(X, Y, beside ? r.Width() : 0, beside ? 0 : r.Height(), true, ownerBounds, false, window);
  } catch (...) {
    dropDown->SetOwnerItemControl(nullptr);
    throw;
  }
  dropDown->SetOwnerItemControl(nullptr);
  TqzBarSubMenuControl* menu = dropDown->GetMenuControl();
  if (!menu) return;
  menu->SetOpenerControl(AControl);
  // When not opened by the mouse, the menu starts with its first selectable link selected,
  // provided that link has a control.
  if (!AByMouse)
    if (TqzBarItemLink* first = menu->GetItemLinks() ? menu->GetItemLinks()->FirstSelectableLink() : nullptr;
        first && first->GetControl())
      menu->SetSelectedControl(first->GetControl());
}

TqzBarItemLinks* TqzBarButton::GetItemLinks() { return FDropDownMenu ? FDropDownMenu->GetItemLinks() : nullptr; }

bool TqzBarButton::CanContainItem(TqzBarItem* AItem, String& AMessage) {
  // Without a drop-down menu the answer is false with an empty message.
  AMessage.clear();
  return FDropDownMenu && FDropDownMenu->CheckSubMenuTarget(AItem, AMessage);
}

TCustomqzBarControl* TqzBarButton::CreateBarControl() {
  return FDropDownMenu ? FDropDownMenu->CreateBarControl() : nullptr;
}

String TqzBarButton::DefaultCaption() const { return ResourceStringText(sqzBarNewButtonCaption); }

TqzBarButtonStyle TqzBarButton::GetButtonStyle() const {
  // The state is an index into this table, so state 2 reads as bsDropDown. The table in
  // SetButtonStyle is its inverse, and the two must change together.
  static const TqzBarButtonStyle kStyles[] = {bsDefault, bsChecked, bsDropDown, bsCheckedDropDown};
  return kStyles[FButtonStyleState];
}

void TqzBarButton::SetButtonStyle(TqzBarButtonStyle Value) {
  if (GetButtonStyle() == Value) return;
  static const Integer kStates[] = {0, 1, 2, 3};
  FButtonStyleState = kStates[Value];
  // Cleared directly, not by SetDown, whose group rule could refuse to release the last button
  // that is down.
  FDown = false;
  // A drop-down part comes or goes: the controls take other room.
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
  NotifyChanged(false);
}

void TqzBarButton::SetDropDownEnabled(bool Value) {
  if (FDropDownEnabled == Value) return;
  FDropDownEnabled = Value;
  if (!IsLoading()) RepaintControls();
}

void TqzBarButton::SetLowered(bool Value) {
  if (FLowered == Value) return;
  FLowered = Value;
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

// Calls AApply for the other buttons of the same group, found by walking all items of the manager.
// Group 0 means no group, so nothing is visited.
template <class F>
void TqzBarButton::ForEachGroupButton(bool ACheckedOnly, F AApply) {
  TqzBarManager* manager = GetBarManager();
  if (!manager || FGroupIndex == 0) return;
  for (Integer i = 0; i < manager->GetItemCount(); ++i) {
    auto* button = dynamic_cast<TqzBarButton*>(manager->GetItem(i));
    if (button && button != this && (!ACheckedOnly || button->IsCheckedStyle()) && button->FGroupIndex == FGroupIndex)
      AApply(button);
  }
}

void TqzBarButton::SetDown(bool Value) {
  if (FDown == Value) return;
  // This holds while loading too, so ButtonStyle has to be read before Down. GroupIndex has to
  // come before it as well, since setting it releases the button.
  if (Value && !IsCheckedStyle()) return;
  TqzBarButton* released = nullptr;
  if (IsCheckedStyle() && FGroupIndex != 0 && !IsLoading()) {
    if (Value) {
      ForEachGroupButton(true, [&](TqzBarButton* AButton) {
        if (!released && AButton->FDown) released = AButton;
      });
    } else {
      bool otherDown = false;
      ForEachGroupButton(true, [&](TqzBarButton* AButton) { otherDown = otherDown || AButton->FDown; });
      // The last button of a group stays down unless the group may be all up.
      if (!FAllowAllUp && !otherDown) return;
    }
  }
  FDown = Value;
  if (IsLoading()) return;
  RepaintControls();
  // Released last, once this button is down. With A down and B pressed, A finds B down and may go
  // up; released before B was down, A would refuse as the last one of a group that may not be all
  // up.
  if (released) released->SetDown(false);
}

bool TqzBarButton::IsDownStored() {
  TqzBarItemActionLink* link = GetActionLink();
  // An action that drives the checked state supplies it, so the button does not store its own.
  return !link || !link->IsCheckedLinked();
}

void TqzBarButton::SetGroupIndex(Integer Value) {
  if (FGroupIndex == Value) return;
  // Only a checked style can join a group: setting 3 on a bsDefault button stores 0.
  FGroupIndex = IsCheckedStyle() ? Value : 0;
  // Judged by the new group: a button that is down goes up if another one there is down, but stays
  // down if none is and the group may not be all up.
  SetDown(false);
}

void TqzBarButton::SetAllowAllUp(bool Value) {
  FAllowAllUp = Value;
  // The fields are written directly, because calling the setters would make the buttons of the
  // group call each other without end.
  ForEachGroupButton(false, [Value](TqzBarButton* AButton) { AButton->FAllowAllUp = Value; });
}

void TqzBarButton::Click() {
  // The state flips before the inherited click, so whatever that runs sees the new state. A
  // group's last down button may refuse to go up, yet the click still goes through.
  if (GetEnabled() && IsCheckedStyle()) SetDown(!FDown);
  TqzBarItem::Click();
}

bool TqzBarButton::AccelUsableFor(TqzBarItemLink* ALink) {
  if (!GetEnabled()) return false;
  TqzBarItemLinks* links = ALink->GetLinks();
  // In a menu, or without a link list, the paint style does not matter.
  if (!links || links->IsMenuLinks()) return true;
  // On a toolbar only a button that shows its caption answers its accelerator: by its paint style,
  // or by the one its control takes (a button without a picture shows its caption).
  auto showsCaption = [](TqzBarPaintStyle AStyle) { return AStyle == psCaption || AStyle == psCaptionGlyph; };
  if (showsCaption(ALink->GetPaintStyle())) return true;
  auto* control = dynamic_cast<TqzBarButtonControl*>(ALink->GetControl());
  return control && showsCaption(control->GetPaintStyle());
}

// ---- Window items --------------------------------------------------------------------------

TqzBarItemLink* TqzBarItem::GetEditingLink() const {
  TqzBarItemLink* link = GetActiveLink();
  auto* control = link ? dynamic_cast<TqzBarWinControl*>(link->GetControl()) : nullptr;
  // A non-null result guarantees a TqzBarWinControl, which the static casts of the callers rely
  // on.
  return control && control->GetInPlaceActive() ? link : nullptr;
}

// Only an editor in place holds what the user sees: a window control that is merely hot shows
// Text, and a control that shows the item as a button (a vertical bar) holds no text at all.
String TqzBarItem::GetCurrentText() const {
  if (TqzBarItemLink* link = GetEditingLink()) {
    String text;
    static_cast<TqzBarWinControl*>(link->GetControl())->GetInnerText(text);
    return text;
  }
  if (ActiveLinkShowsButton()) return String();
  auto* windowItem = dynamic_cast<const TqzBarWindowItem*>(this);
  return windowItem ? windowItem->GetText() : String();
}

void TqzBarItem::SetCurrentText(const String& Value) {
  // Text put into an active editor does not pass through SetText here, so this path does not
  // itself fire the change event.
  if (TqzBarItemLink* link = GetEditingLink())
    static_cast<TqzBarWinControl*>(link->GetControl())->SetInnerText(Value);
  else if (ActiveLinkShowsButton())
    return;
  else if (auto* windowItem = dynamic_cast<TqzBarWindowItem*>(this))
    windowItem->SetText(Value);
}

bool TqzBarItem::ActiveLinkShowsButton() const {
  TqzBarItemLink* link = GetActiveLink();
  // An active link without a control counts as a button too, as the cast of null gives null; with
  // no active link the answer is false.
  return link && !dynamic_cast<TqzBarWinControl*>(link->GetControl());
}

void TqzBarWindowItem::ActivateEditor(bool AOnlyVisible) {
  // The first link with a suitable control gets the editor and the search ends there; if none is
  // found, nothing happens.
  for (Integer i = 0; i < GetLinkCount(); ++i) {
    auto* control = dynamic_cast<TqzBarWinControl*>(GetLink(i)->GetControl());
    TCustomqzBarControl* window = control ? control->GetParent() : nullptr;
    if (!window || (AOnlyVisible && !window->GetVisible())) continue;
    // Only a toolbar takes an editor in place from code.
    auto* toolbar = dynamic_cast<TqzBarControl*>(window);
    if (!toolbar) throw EInvalidCast("Invalid class typecast");
    toolbar->SelectControlFocused(control);
    control->PressAt(mbLeft, TShiftState());
    return;
  }
}

TClass TqzBarWindowItem::ControlClass(bool AAsButton) {
  if (!AAsButton) return TqzBarItem::ControlClass(false);
  // Shown as a button, the item takes the control class registered for TqzBarButton, or none when
  // there is no class list.
  TqzBarItemList* list = ItemClassListInstance();
  return list ? list->ControlClassOf(TqzBarButton::ClassInfo()) : nullptr;
}

void TqzBarWindowItem::SetText(const String& Value) {
  // An equal text fires no change event, which also ends the recursion when a handler sets the
  // same text again.
  if (FText == Value) return;
  FText = Value;
  ShowTextInControls();
  FireChange();
  // The handler may have changed what the controls show.
  RepaintControls();
}

void TqzBarWindowItem::FireChange() {
  // Reading the stored text must not look like a change made by the user.
  if (!IsLoading()) FOnChange(this);
}

void TqzBarWindowItem::FireCurChange() { FOnCurChange(this); }

void TqzBarWindowItem::FireEnter() { FOnEnter(this); }

void TqzBarWindowItem::FireExit() { FOnExit(this); }

void TqzBarWindowItem::FireKeyDown(Word& AKey, TShiftState AShift) { FOnKeyDown(this, AKey, AShift); }

void TqzBarWindowItem::FireKeyPress(Char& AKey) { FOnKeyPress(this, AKey); }

void TqzBarWindowItem::FireKeyUp(Word& AKey, TShiftState AShift) { FOnKeyUp(this, AKey, AShift); }

// ---- Edits ---------------------------------------------------------------------------------

TqzCustomBarEdit::TqzCustomBarEdit(TComponent* AOwner) : TqzBarWindowItem(AOwner, 2) { TqzBarItem::SetWidth(100); }

void TqzCustomBarEdit::DrawCommandEntry(TCanvas* ACanvas, const TRect& R, bool ASelected) {
  CustomizingFormPainterFor(BarManager())->DrawEditRow(ACanvas, R, ASelected, false, this);
}

// Zero and negative widths are ignored and the last width stays, at first the 100 set by the
// constructor.
void TqzCustomBarEdit::SetWidth(Integer Value) {
  if (Value > 0) TqzBarItem::SetWidth(Value);
}

void TqzCustomBarEdit::ReadState(TReader* Reader) {
  // A stored glyph replaces the one the edit was made with, once.
  if (!FGlyphLoaded) {
    // An empty bitmap clears the glyph before the stored properties are read, so an edit stored
    // without one ends up without one. The flag keeps a second ReadState, as with inherited forms,
    // from wiping what the first one read.
    TBitmap empty;
    GetGlyph()->Assign(&empty);
    FGlyphLoaded = true;
  }
  TqzBarWindowItem::ReadState(Reader);
}

void TqzBarEdit::DrawEditArea(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  if (TqzBarPainter* painter = EditAreaPainter(AControl))
    painter->DrawEditValue(this, AControl ? AControl->GetLink() : nullptr, R, ACanvas);
}

TqzBarPainter* TqzBarEdit::EditAreaPainter(TqzBarItemControl* AControl) {
  // Without a control the manager's default painter is used; with no manager either, DrawEditArea
  // draws nothing.
  if (AControl) return AControl->Painter();
  TqzBarManager* manager = BarManager();
  return manager ? manager->GetDefaultPainter() : nullptr;
}

bool TqzCustomBarEdit::AccelUsableFor(TqzBarItemLink* ALink) {
  if (!GetEnabled()) return false;
  TqzBarItemLinks* links = ALink->GetLinks();
  // On a toolbar the edit answers its accelerator only while its caption is shown; unlike for a
  // button, the link's paint style is not asked.
  return !links || links->IsMenuLinks() || GetShowCaption();
}
