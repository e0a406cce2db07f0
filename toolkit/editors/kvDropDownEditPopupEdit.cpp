// The popup editor: a control of the form hosted in the popup while it is open.

#include "rtl/Resources.h"
#include "toolkit/editors/kvDropDownEdit.h"

// Shows an outside control inside the popup window while the popup is open, then puts it back
// where it came from. The properties refer to the control and forget it once it is freed. On
// opening, PreparePopup refuses a circular host and DisplayPopup records the control's placement
// and moves it in; on closing, AfterPopupClose returns it. A set FHostedControl marks a control as
// moved, and FPlacement is meaningful only while it is set.
TAVREN_CLASS_IMPL(TkvCustomPopupEditProperties)
TAVREN_CLASS_IMPL(TkvCustomPopupEdit)

// ---- Properties ------------------------------------------------------------------------------

TkvCustomPopupEditProperties::TkvCustomPopupEditProperties(TPersistent* AOwner)
    : TkvCustomDropDownEditProperties(AOwner) {
  SetPopupAutoSize(true);
  SetPopupMinHeight(100);
  SetPopupMinWidth(100);
  SetPopupHeight(200);
  SetPopupWidth(250);
  SetPopupSizeable(true);
}

// Ends the watch that SetPopupControl began; the control is only referenced here and may outlive
// the properties.
TkvCustomPopupEditProperties::~TkvCustomPopupEditProperties() {
  if (FPopupControl) GetFreeNotificator()->Unwatch(FPopupControl);
}

// The control itself is shared with the source, not cloned. The lock is released on both paths, so
// a throwing setter cannot leave changes locked.
void TkvCustomPopupEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomPopupEditProperties*>(Source);
  if (!source) return TkvCustomDropDownEditProperties::Assign(Source);
  LockChanges();
  try {
    TkvCustomDropDownEditProperties::Assign(Source);
    SetPopupControl(source->FPopupControl);
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// Clearing the reference also makes the comparison in RestorePopupControl fail, so a freed control
// left in FHostedControl is dropped without being touched.
void TkvCustomPopupEditProperties::ComponentFreed(TComponent* Component) {
  TkvCustomDropDownEditProperties::ComponentFreed(Component);
  if (Component == FPopupControl) FPopupControl = nullptr;
}

TClass TkvCustomPopupEditProperties::GetEditorClass() { return TkvPopupEdit::ClassInfo(); }

TClassOf<TkvCustomEditPopupWindow> TkvCustomPopupEditProperties::PopupWindowClass() {
  return TkvPopupEditPopupWindow::ClassInfo();
}

// The old watch ends before the new one starts, so one control at most is watched through this
// property. Null is allowed and just ends the watch.
void TkvCustomPopupEditProperties::SetPopupControl(TControl* Value) {
  if (FPopupControl == Value) return;
  if (FPopupControl) GetFreeNotificator()->Unwatch(FPopupControl);
  FPopupControl = Value;
  if (FPopupControl) GetFreeNotificator()->Watch(FPopupControl);
}

TkvPopupEditProperties::TkvPopupEditProperties(TPersistent* AOwner) : TkvCustomPopupEditProperties(AOwner) {
  SetImmediateDropDown(true);
  SetImmediatePopup(true);
}

// ---- Editor ----------------------------------------------------------------------------------

void TkvCustomPopupEdit::BeforeDestruction() {
  // The hosted control goes back before the popup, its parent meanwhile, goes.
  if (IsPopupOpen()) RestorePopupControl();
  TkvCustomDropDownEdit::BeforeDestruction();
}

void TkvCustomPopupEdit::PreparePopup() {
  TControl* control = PopupEditProperties()->GetPopupControl();
  // Hosting the popup in itself, or the editor or one of its parents in the editor's own popup,
  // would close a loop in the parent chain. With no control set, both tests stay false and the
  // popup opens empty.
  bool circular = control && control == GetPopupWindow();
  for (TControl* c = this; c && !circular; c = c->GetParent()) circular = c == control;
  if (circular) throw EkvEditError(ResourceStringText(skvEditCircularReferencing));
  TkvCustomDropDownEdit::PreparePopup();
}

// Null when there is no control or it is not a TWinControl, which has no window to take the focus.
TWinControl* TkvCustomPopupEdit::GetPopupFocusControl() {
  return dynamic_cast<TWinControl*>(PopupEditProperties()->GetPopupControl());
}

void TkvCustomPopupEdit::MeasurePopupContent(Integer& Width, Integer& Height) {
  TControl* control = PopupEditProperties()->GetPopupControl();
  Width = control ? control->GetWidth() : 0;
  Height = control ? control->GetHeight() : 0;
}

// A control that is named but not yet moved in still has its own parent, so its bounds are left
// alone.
void TkvCustomPopupEdit::PositionPopupContent(const TRect& R) {
  if (TControl* control = PopupEditProperties()->GetPopupControl(); control && control == FHostedControl)
    control->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TkvCustomPopupEdit::SavePopupControlPlacement() {
  TControl* control = PopupEditProperties()->GetPopupControl();
  FHostedControl = control;
  FPlacement.Align = control->GetAlign();
  if (auto* form = dynamic_cast<TCustomForm*>(control)) {
    FPlacement.BorderStyle = form->GetBorderStyle();
    // The border goes before the bounds are read, so FPlacement.Bounds describes the form without
    // its border.
    form->SetBorderStyle(bsNone);
  }
  FPlacement.Bounds = control->GetBoundsRect();
  FPlacement.Parent = control->GetParent();
  FPlacement.Visible = control->GetVisible();
}

void TkvCustomPopupEdit::RestorePopupControl() {
  TControl* control = FHostedControl;
  // Only the control that was moved, while it is still the one named, goes back: one named since
  // would be given another control's parent and bounds, and a moved control that has been freed
  // is named no more.
  if (!control || control != PopupEditProperties()->GetPopupControl()) {
    FHostedControl = nullptr;
    return;
  }
  // Cleared before the calls below, so if one of them leads back here the nested call returns at
  // once.
  FHostedControl = nullptr;
  control->SetVisible(false);
  // The focus leaves the control before it moves.
  if (TkvCustomEditPopupWindow* popup = GetPopupWindow(); popup && popup->HandleAllocated() && popup->GetVisible())
    ::SetFocus(popup->GetHandle());
  // The parent comes first because bounds are relative to it. Visibility returns after the bounds,
  // and the border last, since the bounds were recorded without it.
  control->SetParent(FPlacement.Parent);
  control->SetAlign(FPlacement.Align);
  control->SetBoundsRect(FPlacement.Bounds);
  control->SetVisible(FPlacement.Visible);
  if (auto* form = dynamic_cast<TCustomForm*>(control)) form->SetBorderStyle(FPlacement.BorderStyle);
}

void TkvCustomPopupEdit::DisplayPopup() {
  TControl* control = PopupEditProperties()->GetPopupControl();
  TkvCustomEditPopupWindow* popup = GetPopupWindow();
  if (!control || !popup) return;
  // Shown again while it is hosted, the control's placement is the popup's: recording it would
  // lose where the control came from.
  if (FHostedControl != control) {
    SavePopupControlPlacement();
    control->SetParent(popup);
    control->SetVisible(true);
  }
  // Showing the popup may run code that destroys this editor; the members are read afterwards only
  // if the weak reference still holds.
  TWeakRef<TkvCustomPopupEdit> self(this);
  TkvCustomDropDownEdit::DisplayPopup();
  if (self && FHostedControl == control) control->SetAlign(alClient);
}

// The control leaves the popup before the inherited close handling runs, and that is skipped if
// the move destroyed the editor.
void TkvCustomPopupEdit::AfterPopupClose(TObject* Sender) {
  TWeakRef<TkvCustomPopupEdit> self(this);
  RestorePopupControl();
  if (self) TkvCustomDropDownEdit::AfterPopupClose(Sender);
}

// The reason is stored first, so it is already in place when the posted close is handled.
void TkvCustomPopupEdit::PostClosePopup(TkvPopupCloseReason Reason) {
  SetCloseUpReason(Reason);
  if (TkvCustomEditPopupWindow* popup = GetPopupWindow()) popup->PostClose();
}
