// The button group: its items, Properties and the control with one child control per item.

#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvGroupBox.h"
#include "user/Painting.h"
#include "user/VirtualKeys.h"
#include "user/MessageNumbers.h"

// Keeps the child controls of a button group in step with its items and hands their input on to
// the group. A change of an item goes to the collection, which records it as the one pending
// change and notifies the owner Properties. On the group's side ApplyPropertiesChange runs
// UpdateButtons, which corrects the number of controls, refreshes the view and copies enabled
// state, style and cursor to them. The pending record holds only while that notification runs, so
// SetButtonCount has to read it within the call; at other times it goes by the item count alone.
// Items, controls and button view infos are matched by index.
TAVREN_CLASS_IMPL_PUBLISHED(TkvButtonGroupItem, PROPERTY(Caption), PROPERTY(Enabled).Default(true),
                            PROPERTY(Tag).Stored<&TkvButtonGroupItem::IsTagStored>())
TAVREN_CLASS_IMPL(TkvButtonGroupItems)
TAVREN_CLASS_IMPL(TkvCustomButtonGroupProperties)
TAVREN_CLASS_IMPL(TkvCustomButtonGroup)

TAVREN_MESSAGE_TABLE(TkvCustomButtonGroup, MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged))

// ---- Items ------------------------------------------------------------------------------------

void TkvButtonGroupItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvButtonGroupItem*>(Source);
  if (!source) return TCollectionItem::Assign(Source);
  // Caption and Enabled go through their setters, so each one that differs reports its own change.
  // Tag is copied directly, as SetTag reports nothing either.
  SetCaption(source->FCaption);
  SetEnabled(source->FEnabled);
  FTag = source->FTag;
}

void TkvButtonGroupItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  ReportChange();
}

void TkvButtonGroupItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  ReportChange();
}

// An item without a collection, or in one of another class, changes silently. The index -1 is only
// a filler here, since ReportItemChange asks the item itself for its index.
void TkvButtonGroupItem::ReportChange() {
  if (auto* items = dynamic_cast<TkvButtonGroupItems*>(GetCollection())) items->ReportItemChange(this, -1, bgcChanged);
}

// The item leaves the list inside an update of the collection and then reports its removal with
// the index it had, so that the group frees exactly its button, also inside the caller's own
// update. The report comes before the update ends: reported after it, the collection's own notice
// would first free the last button by the count rule, and the report then a second one.
TkvButtonGroupItem::~TkvButtonGroupItem() {
  // A collection that is being destroyed is no longer one of button-group items here.
  auto* items = dynamic_cast<TkvButtonGroupItems*>(GetCollection());
  if (!items) return;
  // The index has to be read before SetCollection(nullptr) takes the item out of the list.
  const Integer index = items->IsDestroying() ? -1 : GetIndex();
  items->BeginUpdate();
  // A destructor never throws: a failing reaction of the group must not keep the item listed.
  try {
    SetCollection(nullptr);
    items->ReportItemChange(nullptr, index, bgcDeleted);
  } catch (...) {
  }
  // EndUpdate has a try of its own so that it runs even when the report has failed; otherwise the
  // collection would stay in its update.
  try {
    items->EndUpdate();
  } catch (...) {
  }
}

// The body runs before the base class is destroyed, so the flag already stands when the remaining
// items are freed.
TkvButtonGroupItems::~TkvButtonGroupItems() { FDestroying = true; }

// A new item reports its addition once it is whole (the collection hears of it after its
// construction, when a descendant's part of it is built too), at once, also inside an update of
// the collection.
void TkvButtonGroupItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TOwnedCollection::Notify(Item, Action);
  // Only additions are reported here. Removals come from the item's destructor, which still knows
  // the index.
  if (Action == cnAdded) ReportItemChange(nullptr, Item->GetIndex(), bgcAdded);
}

// The collection's general notice records no pending change, so a group that reacts to it compares
// only the number of items with the number of controls.
void TkvButtonGroupItems::Update(TCollectionItem*) {
  if (auto* owner = dynamic_cast<TkvCustomEditProperties*>(GetOwner())) owner->NotifyChanged();
}

void TkvButtonGroupItems::ReportItemChange(TkvButtonGroupItem* Item, Integer Index, TkvButtonGroupChangeKind Kind) {
  auto* owner = dynamic_cast<TkvCustomEditProperties*>(GetOwner());
  if (!owner || FDestroying) return;
  // Locked Properties take no single change, yet hear of a change of the whole when they are
  // unlocked: ignored outright, a caption changed inside their update would stay unseen on its
  // button after it.
  if (owner->IsChangeLocked()) return owner->NotifyChanged();
  // A given item wins over Index. Additions and removals pass nullptr and the index itself.
  FChangedIndex = Item ? Item->GetIndex() : Index;
  FChangeKind = Kind;
  FChangePending = true;
  try {
    owner->NotifyChanged();
  } catch (...) {
    // The record must go on failure too. Left standing, it would make SetButtonCount take a later
    // general notice for this old change, and after a bgcChanged it would return without
    // correcting the count.
    FChangePending = false;
    throw;
  }
  FChangePending = false;
}

// ---- Properties -------------------------------------------------------------------------------

TkvCustomButtonGroupProperties::~TkvCustomButtonGroupProperties() {
  // The items are freed here, under the lock, rather than with the members, so that their owner is
  // still a whole Properties object while they go.
  LockChanges();
  FItems.reset();
  UnlockChanges(false);
}

void TkvCustomButtonGroupProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomButtonGroupProperties*>(Source);
  if (!source) return TkvCustomGroupBoxProperties::Assign(Source);
  // Under the lock ReportItemChange records no single changes, so however many items are replaced,
  // the group afterwards adjusts its controls by the count rule. Both ways out undo the lock.
  LockChanges();
  try {
    TkvCustomGroupBoxProperties::Assign(Source);
    SetColumns(source->FColumns);
    SetItems(source->GetItems());
    SetWordWrap(source->FWordWrap);
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TClass TkvCustomButtonGroupProperties::GetEditorClass() { return TkvCustomButtonGroup::ClassInfo(); }

TClassOf<TkvCustomEditViewData> TkvCustomButtonGroupProperties::GetViewDataClass() {
  return TkvButtonGroupViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomButtonGroupProperties::GetViewInfoClass() {
  return TkvButtonGroupViewInfo::ClassInfo();
}

// The two values differ only in bit 0x20, which is set when there is at least one item.
Integer TkvCustomButtonGroupProperties::GetSupportedFeatures() { return ItemCount() > 0 ? 0x5AF : 0x58F; }

// The copy gets three sample items in three columns, which makes a single row: EffectiveColumns
// gives 3 and RowTotal 1.
TkvCustomEditProperties* TkvCustomButtonGroupProperties::NewOfSameClass() {
  auto* copy = static_cast<TkvCustomButtonGroupProperties*>(TkvCustomGroupBoxProperties::NewOfSameClass());
  for (const char* caption : {"A", "B", "C"})
    static_cast<TkvButtonGroupItem*>(copy->GetItems()->Add())->SetCaption(caption);
  copy->SetColumns(3);
  return copy;
}

// The Properties must be the owner, because the items find whom to notify through GetOwner. A
// descendant overrides this to supply its own item class.
TkvButtonGroupItems* TkvCustomButtonGroupProperties::CreateItems() {
  return new TkvButtonGroupItems(this, TkvButtonGroupItem::ClassInfo());
}

TkvButtonGroupItems* TkvCustomButtonGroupProperties::GetItems() {
  if (!FItems) FItems.reset(CreateItems());
  return FItems.get();
}

void TkvCustomButtonGroupProperties::SetColumns(Integer Value) { Store(FColumns, std::max(Value, 1)); }

// Filling column by column can leave whole columns empty, so the count is worked out again from
// the rows. With 5 items and FColumns 4, rows is (5 + 3) / 4 = 2, and two rows need only (5 + 1) /
// 2 = 3 columns. Without items the result is 0, returned before the divisions.
Integer TkvCustomButtonGroupProperties::EffectiveColumns() {
  const Integer count = ItemCount();
  const Integer columns = std::min(FColumns, count);
  if (count <= 0) return columns;
  const Integer rows = (count + columns - 1) / columns;
  return (count + rows - 1) / rows;
}

// Rounds up: 5 items in 3 effective columns give (5 + 2) / 3 = 2 rows. Without items the column
// count is raised to 1 to avoid dividing by zero, and the result is 0, so a caller that divides by
// it needs at least one item.
Integer TkvCustomButtonGroupProperties::RowTotal() {
  const Integer columns = std::max(EffectiveColumns(), 1);
  return (ItemCount() + columns - 1) / columns;
}

// ---- Control ----------------------------------------------------------------------------------

TkvCustomButtonGroup::TkvCustomButtonGroup(TComponent* AOwner, bool AInplace,
                                           TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomGroupBox(AOwner, AInplace, APropertiesClass) {
  SetAutoSize(false);
  SetTabStop(true);
}

// The loop ends only because each child control removes itself from FButtons, through
// RemoveButtonControl, while it is being deleted. It runs in the body, when the list still exists.
TkvCustomButtonGroup::~TkvCustomButtonGroup() {
  while (!FButtons.empty()) delete FButtons.back();
}

void TkvCustomButtonGroup::RemoveButtonControl(TWinControl* Button) {
  auto it = std::find(FButtons.begin(), FButtons.end(), Button);
  if (it != FButtons.end()) FButtons.erase(it);
}

// While the group is being read, ApplyPropertiesChange and ApplyStyle leave the buttons alone;
// this catches up once the stored items and columns are in. The controls are made first, so that
// they exist when the value is shown.
void TkvCustomButtonGroup::ReadState(TReader* Reader) {
  TkvCustomGroupBox::ReadState(Reader);
  UpdateButtons();
  UpdateDisplayFromEditValue();
}

void TkvCustomButtonGroup::CreateHandle() {
  TkvCustomGroupBox::CreateHandle();
  UpdateButtons();
  UpdateDisplayFromEditValue();
}

void TkvCustomButtonGroup::ApplyStyle(TObject* Style) {
  TkvCustomGroupBox::ApplyStyle(Style);
  if (!GetComponentState().Contains(csLoading)) UpdateButtons();
}

// The child controls are moved after each calculation, so they follow the button rectangles
// whenever the layout changes.
bool TkvCustomButtonGroup::CalculateViewInfoAt(const TPoint& P, Integer Button, TShiftState Shift, bool IsMouseEvent) {
  const bool result = TkvCustomGroupBox::CalculateViewInfoAt(P, Button, Shift, IsMouseEvent);
  PlaceButtons();
  return result;
}

void TkvCustomButtonGroup::HandleKeyDown(Word& Key, TShiftState Shift) {
  Integer focused = -1;
  for (Integer i = 0; i < ButtonControlCount() && focused < 0; ++i)
    if (ButtonControl(i)->Focused()) focused = i;
  // With no child control focused the key is left as it is, and the inherited handler is not
  // called either.
  if (focused < 0) return;
  TkvCustomButtonGroupProperties* properties = GroupProperties();
  const Integer rows = properties->RowTotal();
  // Indexes run down the columns, so a step sideways is a whole column of rows. With 5 items in 2
  // rows, index 3 is column 1, row 1: Left goes to 1, Up to 2, and Right would be 5, which does
  // not exist.
  const Integer column = focused / rows, row = focused % rows;
  const Integer columnStart = column * rows;
  // The last column may be shorter. With 5 items in 2 rows, column 2 starts at 4 and holds min(2,
  // 5 - 4) = 1 item, so Down stops there.
  const Integer rowsInColumn = std::min(rows, properties->ItemCount() - columnStart);
  Integer target = -1;
  switch (Key) {
    case VK_LEFT: target = column > 0 ? focused - rows : -1; break;
    case VK_UP: target = row > 0 ? focused - 1 : -1; break;
    case VK_RIGHT: target = focused + rows < ButtonControlCount() ? focused + rows : -1; break;
    case VK_DOWN: target = row < rowsInColumn - 1 ? focused + 1 : -1; break;
    default: break;
  }
  if (target >= 0 && target < ButtonControlCount()) {
    ButtonControl(target)->SetFocus();
    // A used arrow key is cleared, so the inherited handler below sees 0. At the edge of the grid
    // the key stays set and is handled there as usual.
    Key = 0;
  }
  TkvCustomGroupBox::HandleKeyDown(Key, Shift);
}

bool TkvCustomButtonGroup::SkipsButtonPainting(HDC DC) {
  for (Integer i = 0; i < ButtonControlCount(); ++i)
    if (ButtonCanvasHandle(i) == DC) return true;
  return false;
}

// Items being read arrive one by one, so the buttons wait for ReadState. Otherwise they are
// updated before the inherited reaction, which then finds controls that match the items.
void TkvCustomButtonGroup::ApplyPropertiesChange(TObject* Properties) {
  if (!GetComponentState().Contains(csReading)) UpdateButtons();
  TkvCustomGroupBox::ApplyPropertiesChange(Properties);
}

void TkvCustomButtonGroup::BeginInplaceEditByMouse(TShiftState Shift, Integer X, Integer Y,
                                                   TkvCustomEditData*& Data) {
  TkvCustomGroupBox::BeginInplaceEditByMouse(Shift, X, Y, Data);
  // X and Y are taken as client coordinates of the parent, or as screen coordinates when there is
  // none, and turned into the group's own to compare with the button bounds.
  const TPoint p = ScreenToClient(GetParent() ? GetParent()->ClientToScreen(TPoint(X, Y)) : TPoint(X, Y));
  TkvButtonGroupViewInfo* info = ButtonGroupViewInfo();
  for (Integer i = 0; i < info->ButtonCount() && i < ButtonControlCount(); ++i) {
    if (!RectHoldsPoint(info->Button(i)->Bounds, p)) continue;
    TWinControl* button = ButtonControl(i);
    WPARAM keys = 0;
    if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    if (Shift.Contains(ssLeft)) keys |= MK_LBUTTON;
    if (Shift.Contains(ssRight)) keys |= MK_RBUTTON;
    if (Shift.Contains(ssMiddle)) keys |= MK_MBUTTON;
    // The message carries the middle of the child control instead of the place clicked, for
    // example (20, 10) for one of 40 by 20, so it falls inside the control whatever the rounding
    // of the layout.
    const LPARAM point = MAKELPARAM(button->GetWidth() / 2, button->GetHeight() / 2);
    // With the left button still down the child sees a press, otherwise a release. Only the first
    // button that holds the point gets the message.
    button->Perform(Shift.Contains(ssLeft) ? WM_LBUTTONDOWN : WM_LBUTTONUP, keys, point);
    break;
  }
}

// The focus usually sits in a child control, so the group counts as focused when any of them is.
bool TkvCustomButtonGroup::Focused() {
  if (TkvCustomGroupBox::Focused()) return true;
  for (TWinControl* button : FButtons)
    if (button->Focused()) return true;
  return false;
}

void TkvCustomButtonGroup::RememberCursor() {
  TkvCustomGroupBox::RememberCursor();
  UpdateButtons();
}

void TkvCustomButtonGroup::AfterEnabledChange() {
  TkvCustomGroupBox::AfterEnabledChange();
  UpdateButtons();
}

void TkvCustomButtonGroup::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage(Message);
  // A background taken from the parent depends on where the group stands, so a move makes the
  // picture of the group and of its children out of date. RDW_ALLCHILDREN is needed to include the
  // child windows.
  if (!GetComponentState().Contains(csDestroying) && HandleAllocated() && DependsOnParentBackground())
    RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TkvCustomButtonGroup::PlaceButtons() {
  TkvButtonGroupViewInfo* info = ButtonGroupViewInfo();
  // Bounded by both counts, as controls and button view infos can differ in number while one is
  // still catching up with the other.
  for (Integer i = 0; i < ButtonControlCount() && i < info->ButtonCount(); ++i) {
    const TRect& r = info->Button(i)->Bounds;
    ButtonControl(i)->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
}

void TkvCustomButtonGroup::AttachButtonControl(TWinControl* Button) {
  Button->SetParentShowHint(false);
  Button->SetParent(this);
  // From here on the child's input is raised as the group's own, so handlers set on the group see
  // it as if there were no child windows.
  Button->SetOnDragDrop(MakeEvent<&TkvCustomButtonGroup::ButtonDragDrop>(this));
  Button->SetOnDragOver(MakeEvent<&TkvCustomButtonGroup::ButtonDragOver>(this));
  Button->SetOnKeyDown(MakeEvent<&TkvCustomButtonGroup::ButtonKeyDown>(this));
  Button->SetOnKeyPress(MakeEvent<&TkvCustomButtonGroup::ButtonKeyPress>(this));
  Button->SetOnKeyUp(MakeEvent<&TkvCustomButtonGroup::ButtonKeyUp>(this));
  Button->SetOnMouseDown(MakeEvent<&TkvCustomButtonGroup::ButtonMouseDown>(this));
  Button->SetOnMouseMove(MakeEvent<&TkvCustomButtonGroup::ButtonMouseMove>(this));
  Button->SetOnMouseUp(MakeEvent<&TkvCustomButtonGroup::ButtonMouseUp>(this));
  Button->SetOnMouseWheel(MakeEvent<&TkvCustomButtonGroup::ButtonMouseWheel>(this));
}

void TkvCustomButtonGroup::ButtonDragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y) {
  auto* button = static_cast<TControl*>(Sender);
  // The child reports positions from its own corner; adding its Left and Top gives the group's. A
  // drop at X 5 on a child with Left 50 is at 55. The mouse handlers below do the same.
  DragDrop(Source, X + button->GetLeft(), Y + button->GetTop());
}

void TkvCustomButtonGroup::ButtonDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State,
                                          bool& Accept) {
  auto* button = static_cast<TControl*>(Sender);
  DragOver(Source, X + button->GetLeft(), Y + button->GetTop(), State, Accept);
}

void TkvCustomButtonGroup::ButtonKeyDown(TObject*, Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }
void TkvCustomButtonGroup::ButtonKeyPress(TObject*, Char& Key) { KeyPress(Key); }
void TkvCustomButtonGroup::ButtonKeyUp(TObject*, Word& Key, TShiftState Shift) { KeyUp(Key, Shift); }

void TkvCustomButtonGroup::ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                           Integer Y) {
  auto* button = static_cast<TControl*>(Sender);
  // The flag marks a press that came through a child and stands only during MouseDown, so it is
  // cleared on failure as well.
  SetInnerMouseDown(true);
  try {
    MouseDown(Button, Shift, X + button->GetLeft(), Y + button->GetTop());
  } catch (...) {
    SetInnerMouseDown(false);
    throw;
  }
  SetInnerMouseDown(false);
}

void TkvCustomButtonGroup::ButtonMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y) {
  auto* button = static_cast<TControl*>(Sender);
  MouseMove(Shift, X + button->GetLeft(), Y + button->GetTop());
}

void TkvCustomButtonGroup::ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                         Integer Y) {
  auto* button = static_cast<TControl*>(Sender);
  MouseUp(Button, Shift, X + button->GetLeft(), Y + button->GetTop());
}

void TkvCustomButtonGroup::ButtonMouseWheel(TObject*, TShiftState, Integer, TPoint, bool& Handled) {
  // Left unhandled, so that the normal processing of the wheel goes on.
  Handled = false;
}

// Brings the number of controls to Count. A changed caption or enabled state needs no other number
// and returns at once, an addition appends one control, and a removal deletes the one at the
// reported index; all else adds or deletes at the end.
void TkvCustomButtonGroup::SetButtonCount(Integer Count) {
  TkvButtonGroupItems* items = GroupProperties()->GetItems();
  const Integer changed = items->GetChangedIndex();
  // A single change whose index lies outside the controls (they lag behind changes made while the
  // Properties were locked) falls back to the count rule.
  if (items->HasPendingChange() && items->GetChangeKind() != bgcDeleted && items->GetChangeKind() != bgcAdded) return;
  if (items->HasPendingChange() && items->GetChangeKind() == bgcAdded && ButtonControlCount() == Count - 1) {
    AttachButtonControl(CreateButtonControl());
    return;
  }
  // The item has already left the list, so there must be exactly one control too many. When item 1
  // of 4 goes, control 1 is deleted and controls 2 and 3 become 1 and 2, staying with their items.
  if (items->HasPendingChange() && items->GetChangeKind() == bgcDeleted && changed >= 0 &&
      changed < ButtonControlCount() && ButtonControlCount() == Count + 1) {
    delete ButtonControl(changed);
    return;
  }
  if (Count == ButtonControlCount()) return;
  // Alignment is held back while several controls come or go, and must be enabled again on failure
  // too.
  DisableAlign();
  try {
    while (ButtonControlCount() > Count) delete FButtons.back();
    while (ButtonControlCount() < Count) AttachButtonControl(CreateButtonControl());
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

// The font comes from the group's base style and only the colours from the active one, so a change
// of state recolours the buttons without altering their font otherwise. The font colour is set
// after Assign, which would overwrite it.
void TkvCustomButtonGroup::SyncButtonStyles() {
  TkvContainerStyle* active = ActiveStyle();
  TFont* font = GetStyle()->GetEffectiveFont();
  for (TWinControl* button : FButtons) {
    button->SetColor(active->GetColor());
    button->GetFont()->Assign(font);
    button->GetFont()->SetColor(active->GetEffectiveFont()->GetColor());
  }
}

// The order matters: the number of controls is corrected first, then the view is refreshed, and
// only then do the controls take their states.
void TkvCustomButtonGroup::UpdateButtons() {
  TkvButtonGroupItems* items = GroupProperties()->GetItems();
  SetButtonCount(items->GetCount());
  RefreshViewInfo(false);
  // A button is enabled only if both the group and its item are. A control beyond the last item
  // follows the group alone, which also keeps GetItem within range.
  for (Integer i = 0; i < ButtonControlCount(); ++i)
    ButtonControl(i)->SetEnabled(GetEnabled() && (i >= items->GetCount() || items->GetItem(i)->GetEnabled()));
  SyncButtonStyles();
  for (TWinControl* button : FButtons) button->SetCursor(GetCursor());
}
