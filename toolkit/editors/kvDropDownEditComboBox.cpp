// The combo box: its settings, its edit area drawn by the item handler, and the editor that
// shows its lookup items in the popup's list.

#include <algorithm>

#include "rtl/SysUtils.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvVariants.h"
#include "user/Input.h"
#include "user/Rects.h"

// Runs a combo box editor: copying its settings, painting its edit area through an item-drawing
// handler, sizing its popup and keeping typed text in step with the lookup list. For painting, the
// view data works out an item index, the view info turns that index into a draw event, and the
// event calls the handler through the control or, where there is none, through the settings. For
// typing, the control changes the lookup key while change events and clicks are locked, then
// reports one change if the key moved. Handlers run along the way may destroy the control, so
// several methods hold a weak reference to it and test it before touching members again.
TAVREN_CLASS_IMPL(TkvCustomComboBoxProperties)
TAVREN_CLASS_IMPL(TkvCustomComboBoxViewInfo)
TAVREN_CLASS_IMPL(TkvCustomComboBoxViewData)
TAVREN_CLASS_IMPL(TkvCustomComboBoxInnerEdit)
TAVREN_CLASS_IMPL(TkvCustomComboBox)
TAVREN_CLASS_IMPL(TkvFilterDropDownEditHelper)
TAVREN_CLASS_IMPL(TkvFilterComboBoxHelper)

TAVREN_MESSAGE_TABLE(TkvCustomComboBoxInnerEdit, MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp))
TAVREN_MESSAGE_TABLE(TkvCustomComboBox, MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp))

// ---- Properties ------------------------------------------------------------------------------

void TkvCustomComboBoxProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomComboBoxProperties*>(Source);
  // A source that isn't a combo's settings still gets the inherited copying; only the combo's own
  // fields are skipped.
  if (!source) return TkvCustomDropDownEditProperties::Assign(Source);
  // The lock spans the inherited copy and the setters, and is released on both the normal and the
  // exception path. A return added between the two would leave it held.
  LockChanges();
  try {
    TkvCustomDropDownEditProperties::Assign(Source);
    SetDropDownListStyle(source->FDropDownListStyle);
    SetDropDownRows(source->FDropDownRows);
    SetItemHeight(source->FItemHeight);
    FRevertable = source->FRevertable;
    FOnDrawItem = source->FOnDrawItem;
    FOnMeasureItem = source->FOnMeasureItem;
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TClassOf<TkvCustomEditViewData> TkvCustomComboBoxProperties::GetViewDataClass() {
  return TkvCustomComboBoxViewData::ClassInfo();
}

TClass TkvCustomComboBoxProperties::GetEditorClass() { return TkvComboBox::ClassInfo(); }

// The view data casts its view info to this class without a check, so an override must return this
// class or a descendant.
TClassOf<TkvCustomEditViewInfo> TkvCustomComboBoxProperties::GetViewInfoClass() {
  return TkvCustomComboBoxViewInfo::ClassInfo();
}

// Any style other than the two fixed-list ones counts as free text. ShouldSyncLookup bases its
// decision on this code.
Byte TkvCustomComboBoxProperties::EditingStyleCode() {
  switch (FDropDownListStyle) {
    case lsEditFixedList: return kvEditingListText;
    case lsFixedList: return kvEditingStrictList;
    default: return kvEditingFreeText;
  }
}

TClassOf<TkvCustomTextEditLookupData> TkvCustomComboBoxProperties::LookupDataClass() {
  return TkvComboBoxLookupData::ClassInfo();
}

TClassOf<TkvCustomEditPopupWindow> TkvCustomComboBoxProperties::PopupWindowClass() {
  return TkvComboBoxPopupWindow::ClassInfo();
}

void TkvCustomComboBoxProperties::SetDropDownRows(Integer Value) {
  // Zero and negative counts are ignored without an error: with 8 rows in force, passing 0 leaves
  // 8.
  if (Value > 0) Store(FDropDownRows, Value);
}

// ---- Edit area -------------------------------------------------------------------------------

void TkvCustomComboBoxViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  if (auto* other = dynamic_cast<TkvCustomComboBoxViewInfo*>(Other)) {
    ItemIndex = other->ItemIndex;
    ComboProperties = other->ComboProperties;
  }
  TkvCustomTextEditViewInfo::CopyFrom(Other);
  // The draw event is bound to one view info, so it is rebuilt here for this object from the
  // copied index. An event taken from the other object would draw with that object's state.
  UpdateOwnerDrawing();
}

void TkvCustomComboBoxViewInfo::UpdateOwnerDrawing() {
  // An index of -1 means no item is drawn by a handler, and the event is cleared. Index 0 is a
  // real item and installs it.
  if (ItemIndex != -1)
    OnDrawText = MakeEvent<&TkvCustomComboBoxViewInfo::DrawEditItem>(this);
  else
    OnDrawText = {};
}

void TkvCustomComboBoxViewInfo::DrawEditItem(TkvCustomTextEditViewInfo*, TkvCanvas* Canvas, const TRect& R) {
  TOwnerDrawState state{odComboBoxEdit};
  if (Focused) state = TOwnerDrawState{odSelected, odFocused, odComboBoxEdit};
  TCanvas* canvas = Canvas->GetCanvas();
  // Brush and font are set before the handler runs, so one that merely writes text gets the right
  // colours. The colour must follow Assign, which copies the font's own colour too.
  if (SelectionBarShown) {
    Canvas->SetBrushColor(clHighlight);
    canvas->GetFont()->Assign(Font);
    canvas->GetFont()->SetColor(clHighlightText);
  } else {
    Canvas->SetBrushColor(BackgroundColor);
    canvas->GetFont()->Assign(Font);
    canvas->GetFont()->SetColor(TextColor);
  }
  // A live combo goes through DoDrawItem, which can also reach a repository item's handler.
  // Without one, the handler is called with a null control and must cope with that.
  if (auto* combo = dynamic_cast<TkvCustomComboBox*>(Edit)) {
    combo->DoDrawItem(Canvas, ItemIndex, R, state);
  } else if (ComboProperties) {
    ComboProperties->GetOnDrawItem()(nullptr, Canvas, ItemIndex, R, state);
  }
}

namespace {

// The cast is unchecked: callers must pass a combo's settings.
TkvCustomComboBoxProperties* ComboPropertiesOf(TkvCustomEditProperties* Properties) {
  return static_cast<TkvCustomComboBoxProperties*>(Properties);
}

}  // namespace

void TkvCustomComboBoxViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& Bounds, const TPoint& P,
                                                Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                                                bool IsMouseEvent) {
  TkvCustomDropDownEditViewData::ComputeViewInfo(Canvas, Bounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvCustomComboBoxViewInfo*>(ViewInfo);
  TkvCustomComboBoxProperties* properties = ComboPropertiesOf(Properties);
  info->ComboProperties = properties;
  auto* combo = dynamic_cast<TkvCustomComboBox*>(Edit);
  // With a live control the index comes from its selection. A fixed list with a handler and item 2
  // selected gives 2; an editable style gives -1 and the text is drawn as usual.
  info->ItemIndex = properties->GetDropDownListStyle() == lsFixedList && combo && combo->HasDrawItemHandler()
                        ? combo->GetItemIndex()
                        : -1;
  // Has to follow the index assignment, because the draw event is chosen from it.
  info->UpdateOwnerDrawing();
}

void TkvCustomComboBoxViewData::LoadDisplayValue(TkvCanvas* Canvas, const Variant& Value,
                                                 TkvCustomEditViewInfo* ViewInfo) {
  // The inherited call comes first because the item search below reads the view info's Text.
  TkvCustomDropDownEditViewData::LoadDisplayValue(Canvas, Value, ViewInfo);
  auto* info = static_cast<TkvCustomComboBoxViewInfo*>(ViewInfo);
  TkvCustomComboBoxProperties* properties = ComboPropertiesOf(Properties);
  info->ComboProperties = properties;
  // No control is consulted here, so the item is found by its display text. Text that isn't among
  // the items gives -1 and falls back to ordinary text drawing.
  info->ItemIndex = properties->GetDropDownListStyle() == lsFixedList && properties->GetOnDrawItem()
                        ? properties->GetItems()->IndexOf(info->Text)
                        : -1;
  info->UpdateOwnerDrawing();
}

// ---- Inner edit ------------------------------------------------------------------------------

void TkvCustomComboBoxInnerEdit::WMLButtonUp(TMessage& Message) {
  // Clicks come from choosing items, not from the mouse.
  if (TkvCustomEdit* owner = GetOwnerEdit()) owner->SetControlState(owner->GetControlState() - TControlState{csClicked});
  InheritedMessage(Message);
}

// ---- Editor ----------------------------------------------------------------------------------

TkvCustomComboBox::TkvCustomComboBox(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomDropDownEdit(AOwner, AInplace, APropertiesClass, TkvCustomComboBoxInnerEdit::ClassInfo()) {
  // OnClick comes from choosing items, not from mouse clicks.
  SetControlStyle(GetControlStyle() - TControlStyle{csClickEvents});
}

void TkvCustomComboBox::WMLButtonUp(TMessage& Message) {
  // The flag must be cleared before the inherited handler sees the message, or the mouse release
  // could count as a click.
  SetControlState(GetControlState() - TControlState{csClicked});
  InheritedMessage(Message);
}

// An empty lookup keeps the popup shut, while having no lookup at all doesn't prevent opening.
bool TkvCustomComboBox::CanOpenPopup() {
  IkvTextEditLookupData* lookup = GetLookupDataIntf();
  return !lookup || !lookup->HasNoItems();
}

void TkvCustomComboBox::MeasurePopupContent(Integer& Width, Integer& Height) {
  TkvCustomEditPopupWindow* popup = GetPopupWindow();
  TkvComboBoxLookupData* lookup = GetComboLookupData();
  // Set before the early exit, so a missing popup or lookup yields a size of 0 by 0.
  Width = Height = 0;
  if (!popup || !lookup) return;
  TkvCustomComboBoxProperties* properties = ComboProperties();
  const TSize room = popup->MaxContentSize();
  Integer available = room.cx;
  // The width is restricted only when the list is neither sizeable nor auto-sized; otherwise it
  // may use all the room the popup offers.
  if (!properties->GetDropDownSizeable() && !properties->GetDropDownAutoWidth()) {
    TRect margins;
    popup->GetEditViewInfo()->BorderMargins(margins);
    // A drop-down width below 1 means as wide as the popup's owner. The borders come off because
    // content is being measured: an owner 200 wide with margins of 1 on each side leaves 198, or
    // 150 if the room is only 150.
    const Integer width = properties->GetDropDownWidth() < 1 ? PopupOwnerBounds().Width() : properties->GetDropDownWidth();
    available = std::min(width - margins.Left - margins.Right, room.cx);
  }
  const TSize size = lookup->PreferredListSize(room.cy, available);
  Width = size.cx;
  Height = size.cy;
}

void TkvCustomComboBox::ConfigurePopupWindow() {
  TkvCustomDropDownEdit::ConfigurePopupWindow();
  // A sizeable list gets the band with the size grip.
  GetPopupWindow()->SetSysPanelStyle(ComboProperties()->GetDropDownSizeable());
}

void TkvCustomComboBox::DisplayPopup() {
  TWeakRef<TkvCustomComboBox> self(this);
  TkvCustomDropDownEdit::DisplayPopup();
  if (!self) return;
  if (TkvComboBoxLookupData* lookup = GetComboLookupData(); lookup && lookup->GetList()) lookup->GetList()->Invalidate();
}

void TkvCustomComboBox::AfterPopupShow(TObject* Sender) {
  TWeakRef<TkvCustomComboBox> self(this);
  TkvCustomDropDownEdit::AfterPopupShow(Sender);
  if (!self) return;
  TkvComboBoxLookupData* lookup = GetComboLookupData();
  TWinControl* list = lookup ? lookup->ListControl() : nullptr;
  // Set when the list has opened beneath the cursor. In other cases the flag keeps its value; it
  // isn't cleared here.
  if (list && list->HandleAllocated() && lookup->PointOverList(Mouse()->GetCursorPos())) FPopupMouseMoveLocked = true;
}

bool TkvCustomComboBox::ShouldSyncLookup() {
  TkvComboBoxLookupData* lookup = GetComboLookupData();
  // Tested first, so the lookup's text change lock prevents syncing even while the popup is open.
  if (!lookup || lookup->GetTextChangeLock()) return false;
  if (IsPopupOpen()) return true;
  const Byte style = TextProperties()->EditingStyleCode();
  const bool searches = style == kvEditingListText || style == kvEditingStrictList ||
                        (style == kvEditingFreeText && TextProperties()->GetIncrementalSearch());
  // Matters for free text without incremental search, which then syncs even unfocused. The list
  // styles sync at the next test anyway, and free text with incremental search goes on to the
  // focus and text tests.
  if (HasShowMessageQueued() && !searches) return true;
  if (style != kvEditingFreeText) return true;
  if (!Focused()) return false;
  // The comparison ignores case: typing "red" over a current "Red" needs no sync, while "Re" does.
  return !AnsiSameText(InnerText(), lookup->KeyText(lookup->GetCurrentKey()));
}

void TkvCustomComboBox::HandleInnerEditChange() {
  TkvComboBoxLookupData* lookup = GetComboLookupData();
  TWeakRef<TkvCustomComboBox> self(this);
  // The key is remembered before any processing, so the end of the method can tell whether typing
  // moved to another item.
  const Variant before = lookup ? lookup->GetCurrentKey() : Variant();
  LockChangeEvents(true);
  LockClick(true);
  try {
    TkvCustomDropDownEdit::HandleInnerEditChange();
    if (self && lookup && ShouldSyncLookup()) lookup->EditorTextChanged();
  } catch (...) {
    // The locks belong to the control, so they are undone only if it still exists.
    if (self) {
      LockClick(false);
      LockChangeEvents(false);
    }
    throw;
  }
  if (!self) return;
  LockClick(false);
  LockChangeEvents(false);
  // Reported after both locks are off, and once however many steps the key went through. The
  // control is tested again because unlocking may run handlers.
  if (self && lookup && !VarEqualsLoose(before, lookup->GetCurrentKey())) NotifyUserChange();
}

void TkvCustomComboBox::SyncLookupText() {
  // Doesn't ask ShouldSyncLookup: having a lookup in use is enough, whatever the focus or editing
  // style.
  if (TkvComboBoxLookupData* lookup = GetComboLookupData(); lookup && UsesLookup()) lookup->EditorTextChanged();
}

void TkvCustomComboBox::BeginInplaceEdit(TkvCustomEditData*& Data) {
  TWeakRef<TkvCustomComboBox> self(this);
  TkvCustomDropDownEdit::BeginInplaceEdit(Data);
  if (self) SyncLookupText();
}

void TkvCustomComboBox::HandleFocusChanged() {
  // Leaving an auto-selecting combo drops the hidden selection: coming back selects afresh.
  TkvCustomTextEditProperties* properties = TextProperties();
  if (properties->GetAutoSelect() && properties->GetHideSelection() && !Focused()) SelectRange(0, 0);
  TkvCustomDropDownEdit::HandleFocusChanged();
}

void TkvCustomComboBox::DblClick() {
  TWeakRef<TkvCustomComboBox> self(this);
  TkvCustomDropDownEdit::DblClick();
  // Double-clicking steps through items only with the popup closed and Revertable on.
  if (!self || IsPopupOpen() || !ComboProperties()->GetRevertable()) return;
  TkvComboBoxLookupData* lookup = GetComboLookupData();
  if (!lookup || lookup->HasNoItems()) return;
  const Variant before = lookup->GetCurrentKey();
  // Stepping through the items is lookup scrolling, as with the keys.
  const bool scrolling = IsLookupScrolling();
  LockChangeEvents(true);
  SetLookupScrolling(true);
  try {
    lookup->Step(lsNext, true);
    // The order counts: validation runs only for a changed key that may be posted at once, and the
    // control is tested last because validation may have destroyed it.
    if (self && !VarEqualsLoose(before, lookup->GetCurrentKey()) && CanPostValue() &&
        GetEffectiveProperties()->GetImmediatePost() && RunValidation(true) && self)
      CommitEditValue(false);
  } catch (...) {
    if (self) {
      // Puts back the saved value rather than false, so scrolling already under way before the
      // double-click stays marked.
      SetLookupScrolling(scrolling);
      LockChangeEvents(false);
    }
    throw;
  }
  if (!self) return;
  SetLookupScrolling(scrolling);
  LockChangeEvents(false);
}

void TkvCustomComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomComboBox> self(this);
  TkvCustomDropDownEdit::MouseMove(Shift, X, Y);
  // Capture on this control's handle shows that the press began here; without it the move is left
  // alone.
  if (!self || !IsPopupOpen() || !HandleAllocated() || GetCapture() != GetHandle()) return;
  TkvComboBoxLookupData* lookup = GetComboLookupData();
  TWinControl* list = lookup ? lookup->ListControl() : nullptr;
  if (!list || !list->HandleAllocated()) return;
  // A press on the combo dragged into the list hands the mouse to the list.
  const TPoint screen = ClientToScreen(TPoint(X, Y));
  if (!lookup->PointOverList(screen)) return;
  // The list expects its own client coordinates, so the point goes through the screen. With the
  // combo at (100,100) and the list at (100,121), combo point (10,30) is screen (110,130) and list
  // point (10,9).
  const TPoint p = list->ScreenToClient(screen);
  SendMessage(list->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
}

void TkvCustomComboBox::DoDrawItem(TkvCanvas* ACanvas, Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  TWeakRef<TkvCustomComboBox> self(this);
  // The control's own settings are served first. With a repository item, the handler from
  // ComboProperties runs second and paints over the result.
  static_cast<TkvCustomComboBoxProperties*>(GetProperties())->GetOnDrawItem()(this, ACanvas, AIndex, ARect, AState);
  if (self && GetRepositoryItem()) ComboProperties()->GetOnDrawItem()(this, ACanvas, AIndex, ARect, AState);
}

void TkvCustomComboBox::DoMeasureItem(Integer AIndex, TkvCanvas* ACanvas, Integer& AHeight) {
  TWeakRef<TkvCustomComboBox> self(this);
  static_cast<TkvCustomComboBoxProperties*>(GetProperties())->GetOnMeasureItem()(this, AIndex, ACanvas, AHeight);
  // Both handlers share AHeight, so the second starts from the first one's result and has the last
  // word: if the first sets 20, the second receives 20.
  if (self && GetRepositoryItem()) ComboProperties()->GetOnMeasureItem()(this, AIndex, ACanvas, AHeight);
}

bool TkvCustomComboBox::HasDrawItemHandler() {
  // Checks the same two sources that DoDrawItem calls. The view data relies on this to decide
  // whether the edit area is drawn by a handler.
  return static_cast<bool>(static_cast<TkvCustomComboBoxProperties*>(GetProperties())->GetOnDrawItem()) ||
         (GetRepositoryItem() && static_cast<bool>(ComboProperties()->GetOnDrawItem()));
}

bool TkvCustomComboBox::HasMeasureItemHandler() {
  return static_cast<bool>(static_cast<TkvCustomComboBoxProperties*>(GetProperties())->GetOnMeasureItem()) ||
         (GetRepositoryItem() && static_cast<bool>(ComboProperties()->GetOnMeasureItem()));
}

// ---- Filter rows -----------------------------------------------------------------------------

void TkvFilterComboBoxHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                   TkvCustomEditProperties* Source, bool KeepButtons) {
  // The inherited setup comes first so that the values below win over whatever it sets.
  TkvFilterDropDownEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  auto* combo = dynamic_cast<TkvCustomComboBoxProperties*>(Properties);
  if (!combo) return;
  combo->SetButtonGlyph(nullptr);
  combo->SetDropDownRows(8);
  // This style edits as free text and also rules out handler drawing in the edit area, which
  // requires lsFixedList.
  combo->SetDropDownListStyle(lsEditList);
  combo->SetImmediateDropDown(false);
  combo->SetPopupAlignment(taLeftJustify);
  // With this off, DblClick returns before stepping to another item.
  combo->SetRevertable(false);
}
