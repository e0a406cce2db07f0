// The drop-down editor: the popup's life cycle (opening through a posted show message, keys and
// clicks while it is open, closing with a reason, posting), and what the popup asks of its editor.

#include <algorithm>

#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvVariants.h"
#include "toolkit/foundation/kvControls.h"
#include "user/Input.h"
#include "user/Rects.h"
#include "vcl/ControlsMessages.h"

// Runs the popup of a drop-down editor from the request to open it until its value is posted.
// OpenPopup prepares, sizes and places the window while it is still hidden, then posts a show
// message; the window's events lead back to AfterPopupShow and AfterPopupClose. EndPopup takes the
// highlighted row when the reason calls for it, records the reason and dismisses the window.
// FPopupPrepared pairs the init event with the release event, and FClosing keeps closings from
// nesting. Handlers may free the editor in the middle of a method, so a weak reference is tested
// after calls that can run them.
TAVREN_CLASS_IMPL(TkvCustomDropDownEdit)

TAVREN_MESSAGE_TABLE(TkvCustomDropDownEdit, MESSAGE_HANDLER(CM_HINTSHOW, CMHintShow),
                     MESSAGE_HANDLER(CM_BIDIMODECHANGED, CMBiDiModeChanged),
                     MESSAGE_HANDLER(KVM_SYNCLOOKUP, KVMSyncLookup))

namespace {

// Change events wait for the length of a scope; the editor may be freed meanwhile.
class TChangeEventsHold {
 public:
  explicit TChangeEventsHold(TkvCustomEdit* Edit) : FEdit(Edit) { Edit->LockChangeEvents(true); }
  // Releasing the lock can run change handlers that throw, so the destructor is allowed to throw.
  // While another exception is unwinding the scope, a second one would end the program, so it is
  // swallowed there.
  ~TChangeEventsHold() noexcept(false) {
    if (!FEdit) return;
    if (std::uncaught_exceptions() == FExceptions) {
      FEdit->LockChangeEvents(false);
      return;
    }
    try {
      FEdit->LockChangeEvents(false);
    } catch (...) {
    }
  }

 private:
  TWeakRef<TkvCustomEdit> FEdit;
  // The count at construction is compared with the count at destruction, so a hold made while some
  // earlier exception is unwinding still sees its own scope end normally.
  int FExceptions = std::uncaught_exceptions();
};

}  // namespace

TkvCustomDropDownEdit::TkvCustomDropDownEdit(TComponent* AOwner, bool AInplace,
                                             TkvCustomEditPropertiesClass APropertiesClass,
                                             TClassOf<TWinControl> AInnerEditClass)
    : TkvCustomMaskEdit(AOwner, AInplace, APropertiesClass, AInnerEditClass) {
  // At design time no window is made, so FPopupWindow can be null throughout the class.
  if (!GetComponentState().Contains(csDesigning)) MakePopupWindow();
  FPopupControlsLookAndFeel = std::make_unique<TkvEditPopupControlLookAndFeel>(this);
  FPopupControlsLookAndFeel->SetOnChanged(MakeEvent<&TkvCustomDropDownEdit::PopupControlsLookAndFeelChanged>(this));
}

void TkvCustomDropDownEdit::BeforeDestruction() {
  // This comes first because it needs the popup's window handle and may run AfterPopupClose, which
  // has to find the popup and its events still in place.
  CancelPendingPopup();
  if (IkvTextEditLookupData* lookup = GetLookupDataIntf()) lookup->EditorDestroying();
  if (FPopupWindow) {
    // The editor is going: the popup tells it nothing more, and its hosted controls go back.
    FPopupWindow->SetOnClosed({});
    FPopupWindow->SetOnClosing({});
    FPopupWindow->SetOnShown({});
    FPopupWindow->SetOnShowing({});
    FPopupWindow->SetOnCloseQuery({});
    FPopupWindow->Dismiss();
    // A parent frees its children: what the popup shows (the lookup's list) belongs elsewhere.
    while (FPopupWindow->GetControlCount() > 0) FPopupWindow->GetControls(0)->SetParent(nullptr);
    // Freed while the editor is whole: the popup's window asks its owner things as it goes.
    FPopupWindow.reset();
  }
  TkvCustomMaskEdit::BeforeDestruction();
}

TkvCustomDropDownEdit::~TkvCustomDropDownEdit() { FPopupControlsLookAndFeel.reset(); }

void TkvCustomDropDownEdit::AfterConstruction() {
  TkvCustomMaskEdit::AfterConstruction();
  if (!FPopupWindow) return;
  // The constructor made the window from the class the properties gave at that point. If they name
  // another class once construction is complete, the window is made again; otherwise just its look
  // is attached.
  if (FPopupWindow->ClassType() != DropDownProperties()->PopupWindowClass())
    MakePopupWindow();
  else
    FPopupWindow->GetStyle()->GetLookAndFeel()->AttachToMaster(GetStyle()->GetLookAndFeel());
}

void TkvCustomDropDownEdit::MakePopupWindow() {
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  // The new window is created before reset frees an old one. The five events set below are the
  // ones BeforeDestruction clears, so an event added here needs clearing there too.
  FPopupWindow.reset(properties->PopupWindowClass().Create(this));
  FPopupWindow->SetCaptureFocus(properties->PopupTakesFocus());
  FPopupWindow->SetTopmostRequest(!IsInplace());
  FPopupWindow->GetStyle()->GetLookAndFeel()->AttachToMaster(GetStyle()->GetLookAndFeel());
  FPopupWindow->SetBiDiMode(GetBiDiMode());
  FPopupWindow->SetOnClosed(MakeEvent<&TkvCustomDropDownEdit::AfterPopupClose>(this));
  FPopupWindow->SetOnCloseQuery(MakeEvent<&TkvCustomDropDownEdit::AskCloseQuery>(this));
  FPopupWindow->SetOnClosing(MakeEvent<&TkvCustomDropDownEdit::BeforePopupClosing>(this));
  FPopupWindow->SetOnShowing(MakeEvent<&TkvCustomDropDownEdit::BeforePopupShowing>(this));
  FPopupWindow->SetOnShown(MakeEvent<&TkvCustomDropDownEdit::AfterPopupShow>(this));
}

// ---- What the popup asks ---------------------------------------------------------------------

TRect TkvCustomDropDownEdit::PopupOwnerBounds() { return GetBoundsRect(); }

void TkvCustomDropDownEdit::MeasurePopupContent(Integer& Width, Integer& Height) {
  Width = 0;
  Height = 0;
}

void TkvCustomDropDownEdit::PositionPopupContent(const TRect& R) {
  if (IkvTextEditLookupData* lookup = PopupLookup()) lookup->PlaceList(R);
}

TkvLookAndFeelKind TkvCustomDropDownEdit::PopupControlsLookAndFeelKind() {
  return FPopupControlsLookAndFeel ? FPopupControlsLookAndFeel->EffectiveKind() : lfStandard;
}

TkvCustomLookAndFeelPainterClass TkvCustomDropDownEdit::PopupSkinPainter() {
  return FPopupWindow ? FPopupWindow->GetStyle()->GetLookAndFeel()->EffectiveSkinPainter() : nullptr;
}

// Gives null when the properties show something other than the lookup in the popup, even if the
// editor has lookup data. Code that places or resizes the list goes through here; code that picks
// a value asks GetLookupDataIntf directly.
IkvTextEditLookupData* TkvCustomDropDownEdit::PopupLookup() {
  return DropDownProperties()->ShowsLookupInPopup() ? GetLookupDataIntf() : nullptr;
}

bool TkvCustomDropDownEdit::PopupShowsLookupList() { return PopupLookup() != nullptr; }

bool TkvCustomDropDownEdit::PopupListResizable(TSize& ContentSize, const TSize& MaxContentSize) {
  IkvTextEditLookupData* lookup = PopupLookup();
  // The list takes the height limit before the width limit, the reverse of the order in TSize.
  // Without a list in the popup the answer is false and ContentSize stays as it was.
  return lookup && lookup->ListResizable(ContentSize, MaxContentSize.cy, MaxContentSize.cx);
}

void TkvCustomDropDownEdit::PopupSizeChangedByUser() {
  // The first flag outlives the closing and makes later openings keep the user's size. The second
  // covers the present opening: AfterPopupShow clears it, and AfterPopupClose stores the size if
  // it is set.
  FPopupSizeChanged = true;
  FPopupSizeChangedByMouse = true;
}

// ---- State -----------------------------------------------------------------------------------

bool TkvCustomDropDownEdit::IsPopupOpen() { return FPopupWindow && IsVisiblePopup(FPopupWindow.get()); }

// An open popup may hold the keyboard focus itself, so the editor counts as focused for as long as
// it is open.
bool TkvCustomDropDownEdit::Focused() { return TkvCustomMaskEdit::Focused() || IsPopupOpen(); }

TkvCustomEditViewData* TkvCustomDropDownEdit::MakeViewData() {
  TkvCustomEditViewData* data = TkvCustomMaskEdit::MakeViewData();
  if (auto* dropDown = dynamic_cast<TkvCustomDropDownEditViewData*>(data)) {
    dropDown->HasPopupWindow = IsPopupOpen();
    dropDown->IsHotAndPopup = FHotAndOpen;
  }
  return data;
}

TkvContainerStyleValues TkvCustomDropDownEdit::GetHiddenStyleValues() {
  // The loop runs over the enum from svButtonStyle to svGradientButtons inclusive, so it depends
  // on their declaration order: a value declared between them is no longer hidden either.
  TkvContainerStyleValues values = TkvCustomMaskEdit::GetHiddenStyleValues();
  // The drop-down editors use the button and popup values.
  for (TkvContainerStyleValue v = svButtonStyle; v <= svGradientButtons; ++v) values.Exclude(v);
  return values;
}

void TkvCustomDropDownEdit::ApplyStyle(TObject* Style) {
  if (HandleAllocated() && FPopupControlsLookAndFeel) FPopupControlsLookAndFeel->Recheck();
  TkvCustomMaskEdit::ApplyStyle(Style);
}

void TkvCustomDropDownEdit::UpdateHotAndOpen() {
  FHotAndOpen = IsPopupOpen() && GetViewInfo()->ContainerState.Contains(csHot);
}

bool TkvCustomDropDownEdit::CalculateViewInfoAt(const TPoint& P, Integer Button, TShiftState Shift,
                                                bool IsMouseEvent) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  bool result = TkvCustomMaskEdit::CalculateViewInfoAt(P, Button, Shift, IsMouseEvent);
  if (!self) return result;
  // A left press that hits none of the editor's buttons closes the popup. A press on a button is
  // left to the button's own handling.
  if (IsPopupOpen() && IsMouseEvent && Shift.Contains(ssLeft) && GetEditViewInfo()->PressedButton == -1) {
    EndPopup(pcrNone);
    if (!self) return result;
  }
  if (IsMouseEvent && !Shift.Contains(ssRight)) UpdateHotAndOpen();
  if (FPopupControlsLookAndFeel) FPopupControlsLookAndFeel->Recheck();
  return result;
}

void TkvCustomDropDownEdit::CMHintShow(TMessage& Message) {
  if (IsPopupOpen()) {
    // A non-zero result tells the VCL not to show the hint, which would otherwise appear beside
    // the open popup.
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TkvCustomDropDownEdit::CMBiDiModeChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FPopupWindow) FPopupWindow->SetBiDiMode(GetBiDiMode());
}

// ---- Window ----------------------------------------------------------------------------------

void TkvCustomDropDownEdit::CreateHandle() {
  TkvCustomMaskEdit::CreateHandle();
  InitLookupVisualArea();
}

void TkvCustomDropDownEdit::DestroyWnd() {
  if (FPopupWindow) {
    TWeakRef<TkvCustomDropDownEdit> self(this);
    // The popup goes before the editor's own window: it is closed, its preparation is released and
    // its handle is destroyed while the editor's handle still exists.
    EndPopup(pcrNone);
    if (!self) return;
    // Covers a popup that was prepared but not shown. After a normal closing AfterPopupClose has
    // already released it, and this call does nothing.
    ReleasePopup();
    if (!self) return;
    if (FPopupWindow->HandleAllocated()) FPopupWindow->DestroyPopupHandle();
  }
  TkvCustomMaskEdit::DestroyWnd();
}

void TkvCustomDropDownEdit::InitLookupVisualArea() {
  if (GetComponentState().Contains(csDesigning) || !FPopupWindow) return;
  if (IkvTextEditLookupData* lookup = PopupLookup()) lookup->PrepareList(FPopupWindow.get());
}

// ---- Opening ---------------------------------------------------------------------------------

bool TkvCustomDropDownEdit::HasShowMessageQueued() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return false;
  MSG msg;
  // The message is looked at but left in the queue, so asking does not cancel the opening.
  return PeekMessage(&msg, FPopupWindow->GetHandle(), KVM_POPUPPRESENT, KVM_POPUPPRESENT, PM_NOREMOVE);
}

void TkvCustomDropDownEdit::SetPopupOpen(bool Open) {
  if (!Open) {
    EndPopup(pcrNone);
    return;
  }
  // Between the posting of the show message and its handling the popup is not open yet. Without
  // the second test another request in that gap would prepare it and post again.
  if (IsPopupOpen() || HasShowMessageQueued()) return;
  OpenPopup();
}

void TkvCustomDropDownEdit::FirePropertiesEvent(TNotifyEvent (TkvCustomDropDownEditProperties::*Getter)() const) {
  // The handler in the editor's own properties runs first and may free the editor, so the
  // repository item's handler runs only if the editor is still there.
  TWeakRef<TkvCustomDropDownEdit> self(this);
  (static_cast<TkvCustomDropDownEditProperties*>(GetProperties())->*Getter)()(this);
  if (self && GetRepositoryItem()) (DropDownProperties()->*Getter)()(this);
}

void TkvCustomDropDownEdit::PreparePopup() {
  if (!FPopupPrepared) {
    // Set before the event so that a handler which opens the popup again does not fire the event a
    // second time. If the handler throws, the flag is cleared and the next opening fires it anew.
    FPopupPrepared = true;
    TWeakRef<TkvCustomDropDownEdit> self(this);
    try {
      FirePropertiesEvent(&TkvCustomDropDownEditProperties::GetOnInitPopup);
    } catch (...) {
      if (self) FPopupPrepared = false;
      throw;
    }
    if (!self) return;
  }
  // Runs on each call, even when the init event was fired earlier.
  if (IkvTextEditLookupData* lookup = GetLookupDataIntf()) lookup->BeforeListShown();
}

void TkvCustomDropDownEdit::OpenPopup() {
  if (!FPopupWindow || !HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  TWeakRef<TkvCustomDropDownEdit> self(this);
  PreparePopup();
  if (!self) return;
  // A handler may have closed the form or opened the popup meanwhile.
  if (!FPopupPrepared || IsPopupOpen() || !HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  // A refused opening has already fired the init event, so the preparation is released here to
  // keep the two events paired.
  if (!CanOpenPopup()) {
    ReleasePopup();
    return;
  }
  DisplayPopup();
  if (!self || !FPopupWindow) return;
  TkvCustomEditPopupWindow* popup = FPopupWindow.get();
  // The message is posted to the popup's own window, so its handle must exist by now.
  popup->HandleNeeded();
  // The show message carries the focus control the popup hands the focus to.
  popup->SetRememberedFocusControl(GetPopupFocusControl());
  // Posted, not sent, so the popup shows after the current message has been dealt with. Until then
  // HasShowMessageQueued can see the request and CancelPendingPopup can withdraw it.
  PostMessage(popup->GetHandle(), KVM_POPUPPRESENT, 0, 0);
}

// The list gets the focus only when the popup both shows the lookup and takes the focus; in other
// cases, or when the lookup has no list control, the inner editor keeps it.
TWinControl* TkvCustomDropDownEdit::GetPopupFocusControl() {
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  if (properties->ShowsLookupInPopup() && properties->PopupTakesFocus())
    if (IkvTextEditLookupData* lookup = GetLookupDataIntf())
      if (TWinControl* list = lookup->ListControl()) return list;
  return GetInnerControl();
}

void TkvCustomDropDownEdit::ConfigurePopupWindow() {
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  TkvCustomEditPopupWindow* popup = FPopupWindow.get();
  popup->SetOwnerParent(GetParent());
  popup->SetDirection(properties->GetPopupOpenDirection());
  popup->SetAlignHorz(properties->GetPopupHorzPlacement());
  popup->SetAlignVert(properties->GetPopupVertPlacement());
  popup->SetClientEdge(properties->GetPopupClientEdge());
  popup->SetMinHeight(properties->GetPopupMinHeight());
  popup->SetMinWidth(properties->GetPopupMinWidth());
  popup->SetAutoSize(properties->GetPopupAutoSize());
  popup->SetSizeable(properties->GetPopupSizeable());
  popup->SetSysPanelStyle(properties->GetPopupSysPanelStyle());
  auto* data = dynamic_cast<TkvCustomDropDownEditData*>(GetEditData());
  // An in-place editor whose popup may be resized reads the size from its edit data, where
  // AfterPopupClose stored it. Other editors read it from the properties.
  if (IsInplace() && data && properties->GetPopupSizeable()) {
    popup->SetPopupWidth(data->PopupWidth);
    popup->SetPopupHeight(data->PopupHeight);
  } else {
    popup->SetPopupWidth(properties->GetPopupWidth());
    popup->SetPopupHeight(properties->GetPopupHeight());
  }
  popup->SetShowCloseButton(GetEditStyle()->GetShowPopupCloseButton());
  TkvCustomEditViewInfo* info = GetEditViewInfo();
  popup->SetBorderStyle(info->PopupBorderStyle);
  popup->SetNativeStyle(info->NativeStyle);
  popup->SetShadow(info->Shadow);
}

// Works on a hidden popup during opening and on a visible one when ApplyPropertiesChange calls it.
// The list must have its parent and the window its settings before AdjustToChildren measures them.
void TkvCustomDropDownEdit::DisplayPopup() {
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  TWeakRef<TkvCustomDropDownEdit> self(this);
  FPopupWindow->SetCaptureFocus(properties->PopupTakesFocus());
  if (!self) return;
  InitLookupVisualArea();
  ConfigurePopupWindow();
  TkvCustomEditPopupWindow* popup = FPopupWindow.get();
  TPoint p;
  {
    const bool calculating = popup->GetCalculating();
    // The flag is held while size and position are worked out in steps, and its earlier value is
    // restored even if a step throws.
    popup->SetCalculating(true);
    try {
      popup->AdjustToChildren();
      popup->ComputePosition(p);
      popup->FitToWorkArea(p);
    } catch (...) {
      popup->SetCalculating(calculating);
      throw;
    }
    popup->SetCalculating(calculating);
  }
  // The width and height are read here, after the fitting, so a size changed by any of the three
  // steps above is the one applied.
  popup->SetBounds(p.X, p.Y, popup->GetWidth(), popup->GetHeight());
  popup->Relayout();
  // The client rectangle is read after Relayout, so the content is placed by the new bounds and
  // not by those of an earlier opening.
  PositionPopupContent(popup->GetEditViewInfo()->ClientRect);
  popup->UpdateWindowRegion();
  if (IsWinXPOrLater) {
    if (TCustomForm* form = GetParentForm()) {
      popup->SetAlphaBlend(form->GetAlphaBlend());
      popup->SetAlphaBlendValue(form->GetAlphaBlendValue());
      popup->SetTransparentColor(form->GetTransparentColor());
      popup->SetTransparentColorValue(form->GetTransparentColorValue());
    }
  }
}

void TkvCustomDropDownEdit::AfterPopupShow(TObject*) {
  // The popup has laid out and placed its content just before telling us (its FireShown). The
  // editor's look follows the open popup before OnPopup runs, so that its handlers see it.
  TWeakRef<TkvCustomDropDownEdit> self(this);
  RefreshViewInfo(false);
  if (!self) return;
  FirePopup();
  if (!self) return;
  RefreshDisplayText();
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  if (IkvTextEditLookupData* lookup = GetLookupDataIntf();
      lookup && IsCompletionPending() && properties->GetImmediateDropDown() && properties->PopupTakesFocus()) {
    String display;
    ReadDisplayText(display);
    // Passes the list the text in front of the selection start: with "Berlin" and a start of 2 it
    // gets "Be". A negative start counts as 0.
    lookup->AfterListShown(WholeCharHead(display, static_cast<size_t>(std::max(CurrentSelStart(), 0))));
    if (!self) return;
  }
  // Cleared once the popup is shown, so size changes made while opening are not taken for the
  // user's; a drag after this point sets it again.
  FPopupSizeChangedByMouse = false;
}

void TkvCustomDropDownEdit::FirePopup() {
  // Resets the reason left by the previous closing before any OnPopup handler can look at it.
  FCloseUpReason = pcrNone;
  FirePropertiesEvent(&TkvCustomDropDownEditProperties::GetOnPopup);
}

// ---- Closing ---------------------------------------------------------------------------------

void TkvCustomDropDownEdit::EndPopup(Integer Reason) {
  // Re-entered while closing (a focus change the closing causes, a handler): one closing only.
  if (!IsPopupOpen() || FClosing) return;
  TWeakRef<TkvCustomDropDownEdit> self(this);
  // Cleared on the normal way out and when something throws; left set, it would make every later
  // EndPopup return at once and the popup could not be closed.
  FClosing = true;
  try {
    {
      // The hold ends with this inner block, so the change events that were kept back come out
      // before the window is dismissed.
      TChangeEventsHold hold(this);
      // These three reasons take the highlighted row. With the others, such as pcrNone and
      // pcrCancel, the value is neither picked nor posted here.
      if (Reason == pcrTab || Reason == pcrToggle || Reason == pcrAccept) {
        if (IkvTextEditLookupData* lookup = GetLookupDataIntf()) {
          // The key is kept to compare with the one after picking, so accepting the row that was
          // already current reports no change by the user.
          const Variant before = lookup->GetCurrentKey();
          LockClick(true);
          try {
            lookup->PickHighlightedRow();
          } catch (...) {
            if (self) LockClick(false);
            throw;
          }
          if (!self) return;
          LockClick(false);
          if (GetValueModified() && !VarEqualsLoose(before, lookup->GetCurrentKey())) NotifyUserChange();
          if (!self) return;
        }
        // The value is posted at one of two moments: here, with the popup still open, or in
        // AfterPopupClose when the properties ask for posting after the close.
        if (!DropDownProperties()->PostsAfterClose() && GetEffectiveProperties()->GetImmediatePost() &&
            CanPostValue())
          CommitEditValue(true);
        if (!self) return;
      }
    }
    if (!self) return;
    // Stored before Dismiss, because the closed event it causes runs AfterPopupClose, whose
    // FireCloseUp hands this reason to the handlers.
    FCloseUpReason = static_cast<TkvPopupCloseReason>(Reason);
    if (FPopupWindow) FPopupWindow->Dismiss();
  } catch (...) {
    if (self) FClosing = false;
    throw;
  }
  if (self) FClosing = false;
}

void TkvCustomDropDownEdit::AfterPopupClose(TObject*) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  // A size is kept only if the user dragged it during this opening. In place it goes to the edit
  // data, so the shared properties stay untouched; otherwise it goes to the properties.
  if (properties->GetPopupSizeable() && FPopupSizeChangedByMouse && FPopupWindow) {
    auto* data = dynamic_cast<TkvCustomDropDownEditData*>(GetEditData());
    if (IsInplace() && data) {
      data->PopupSizeChanged = true;
      data->PopupWidth = FPopupWindow->GetWidth();
      data->PopupHeight = FPopupWindow->GetHeight();
    } else {
      properties->SetPopupWidth(FPopupWindow->GetWidth());
      properties->SetPopupHeight(FPopupWindow->GetHeight());
    }
  }
  // The release event comes before the close-up events, and the value is posted after both, so
  // handlers of either still run ahead of the post.
  ReleasePopup();
  if (!self) return;
  if (TextProperties()->EditingStyleCode() == kvEditingStrictList) RefreshViewInfo(false);
  if (!self) return;
  FireCloseUp();
  if (!self) return;
  {
    TChangeEventsHold hold(this);
    // Validation can run handlers that free the editor, which is why self is tested last, just
    // before the commit.
    if (DropDownProperties()->PostsAfterClose() && GetEffectiveProperties()->GetImmediatePost() && CanPostValue() &&
        RunValidation(true) && self)
      CommitEditValue(false);
  }
  if (!self) return;
  RefreshViewInfo(false);
  if (self && !HandleAllocated()) UpdateHotAndOpen();
}

void TkvCustomDropDownEdit::ReleasePopup() {
  // Makes repeated calls harmless: DestroyWnd, OpenPopup and AfterPopupClose can all come here for
  // the same opening, and the release event fires once.
  if (!FPopupPrepared) return;
  // Cleared before the event, so a handler that gets back here finds nothing left to release.
  FPopupPrepared = false;
  TWeakRef<TkvCustomDropDownEdit> self(this);
  if (IkvTextEditLookupData* lookup = GetLookupDataIntf()) lookup->RehighlightCurrentKey();
  FirePropertiesEvent(&TkvCustomDropDownEditProperties::GetOnPopupReleased);
}

void TkvCustomDropDownEdit::FireCloseUp() {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  FireClosePopup(static_cast<TkvEditCloseUpReason>(FCloseUpReason));
  if (self) FirePropertiesEvent(&TkvCustomDropDownEditProperties::GetOnCloseUp);
}

// Both handlers get the same CanClose, so the repository item's handler sees the first one's
// answer and can overrule it.
void TkvCustomDropDownEdit::AskCloseQuery(TObject*, bool& CanClose) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  static_cast<TkvCustomDropDownEditProperties*>(GetProperties())->GetOnCloseQuery()(this, CanClose);
  if (self && GetRepositoryItem()) DropDownProperties()->GetOnCloseQuery()(this, CanClose);
}

void TkvCustomDropDownEdit::CancelPendingPopup() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return;
  // A queued show message means the popup was prepared but has not appeared, so no closed event
  // will come from the window. AfterPopupClose is called directly to release the preparation and
  // finish the closing.
  if (DrainMessages(FPopupWindow->GetHandle(), KVM_POPUPPRESENT, KVM_POPUPPRESENT, true)) AfterPopupClose(this);
}

void TkvCustomDropDownEdit::EndInplaceEdit() {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  EndPopup(pcrNone);
  if (!self) return;
  // Kept in the edit data so that BeginInplaceEdit can restore it when the same data is edited
  // again.
  if (auto* data = dynamic_cast<TkvCustomDropDownEditData*>(GetEditData())) data->PopupSizeChanged = FPopupSizeChanged;
  CancelPendingPopup();
}

// ---- Keyboard --------------------------------------------------------------------------------

void TkvCustomDropDownEdit::HandleKeyDown(Word& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  TWeakRef<TkvCustomDropDownEdit> self(this);
  // Alt with Up or Down, or F4 without Alt, opens a closed popup and closes an open one. The key
  // is then set to 0 so nothing further acts on it.
  if ((alt && (Key == VK_UP || Key == VK_DOWN)) || (Key == VK_F4 && !alt)) {
    if (IsPopupOpen())
      EndPopup(pcrToggle);
    else
      SetDroppedDown(true);
    Key = 0;
    return;
  }
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && !alt && IsPopupOpen()) {
    SetPopupJustClosed(true);
    const bool keyboard = IsKeyboardAction();
    SetKeyboardAction(true);
    try {
      // Enter accepts only if RequestEdit allows a change; if it refuses, Enter closes the popup
      // as Escape does, without taking the row.
      EndPopup(Key == VK_RETURN && RequestEdit() ? pcrAccept : pcrCancel);
    } catch (...) {
      if (self) SetKeyboardAction(keyboard);
      throw;
    }
    if (!self) return;
    SetKeyboardAction(keyboard);
    // The popup can still be open if the closing was refused. The key then goes on to the base
    // unchanged instead of being swallowed.
    if (IsPopupOpen()) return TkvCustomMaskEdit::HandleKeyDown(Key, Shift);
    if (Key == VK_ESCAPE) SetCaptureControl(nullptr);
    Key = 0;
    return;
  }
  TkvCustomMaskEdit::HandleKeyDown(Key, Shift);
}

// Posted to the window that also gets the show message, so a character posted after it is handled
// once the popup has had its turn to show.
void TkvCustomDropDownEdit::PostReplayChar(Char Ch) {
  if (FPopupWindow && FPopupWindow->HandleAllocated())
    PostMessage(FPopupWindow->GetHandle(), KVM_POPUPREPLAYCHAR, static_cast<Byte>(Ch), 0);
}

void TkvCustomDropDownEdit::HandleKeyPress(Char& Character) {
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  // Codes below 32 are control characters, such as Backspace and Enter, and do not open the popup.
  if (static_cast<Byte>(Character) >= 32 && properties->GetImmediateDropDown() && !IsPopupOpen()) {
    TWeakRef<TkvCustomDropDownEdit> self(this);
    SetDroppedDown(true);
    if (!self) return;
    if (properties->PopupTakesFocus() && Character != '\r' && CanOpenPopup() && GetPopupFocusControl()) {
      // With the focus going to the popup, the character is replayed there and cleared here; if it
      // were kept, the inner editor would get it as well.
      PostReplayChar(Character);
      Character = 0;
      return;
    }
  }
  TkvCustomMaskEdit::HandleKeyPress(Character);
}

void TkvCustomDropDownEdit::BeforeTabNavigation(TShiftState Shift) {
  if (IsPopupOpen() && DropDownProperties()->GetPostPopupValueOnTab()) EndPopup(pcrTab);
  TkvCustomMaskEdit::BeforeTabNavigation(Shift);
}

bool TkvCustomDropDownEdit::WantsTabKey() {
  // Uses the same condition as BeforeTabNavigation, so Tab is claimed when it is going to post the
  // popup's value. A change to one test belongs in the other.
  return TkvCustomMaskEdit::WantsTabKey() || (IsPopupOpen() && DropDownProperties()->GetPostPopupValueOnTab());
}

bool TkvCustomDropDownEdit::RefiresKeyDownEvent(Word Key, TShiftState Shift) {
  if (TkvCustomMaskEdit::RefiresKeyDownEvent(Key, Shift)) return true;
  if (!IsInplace() || !IsPopupOpen()) return false;
  // In place with the popup open, plain keys from 32 to 255 are not fired again: the letter A (65)
  // is held back, while Enter (13) or any Ctrl or Alt combination goes through.
  return Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || Key < 32 || Key > 255;
}

void TkvCustomDropDownEdit::FireFocusChanged() {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  if (!DropDownProperties()->PopupTakesFocus() && IsPopupOpen()) {
    TWinControl* inner = InnerOrSelf();
    HWND focus = GetFocus();
    const bool innerFocused = inner->HandleAllocated() && focus == inner->GetHandle();
    // Showing the popup passes the focus through it on its way back to the editor.
    const bool inPopup = focus && OwnsWindow(FPopupWindow.get(), focus, true);
    // A popup that does not take the focus closes when the focus is in neither the inner editor
    // nor the popup, which includes the case of no focused window at all.
    if (!innerFocused && !inPopup) EndPopup(pcrNone);
    if (!self) return;
  }
  TkvCustomMaskEdit::FireFocusChanged();
}

void TkvCustomDropDownEdit::DoExit() {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  // Closed with pcrNone, so leaving the editor does not take the highlighted row.
  EndPopup(pcrNone);
  if (!self) return;
  FireFocusChanged();
  if (!self) return;
  TkvCustomMaskEdit::DoExit();
}

// The counterpart of PostReplayChar: when this is false, BeginInplaceEditWithKey sends the
// character to the popup. The two must stay opposite, or the character would arrive twice or be
// lost.
bool TkvCustomDropDownEdit::ReplaysActivationChar(Char Ch) {
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  return !(properties->GetImmediateDropDown() && properties->PopupTakesFocus() && Ch != '\r');
}

bool TkvCustomDropDownEdit::LookupKeysScroll(bool) {
  // No in-place host here shows rows of its own that would want these keys.
  return !InnerEditMissing();
}

// ---- Mouse -----------------------------------------------------------------------------------

void TkvCustomDropDownEdit::AfterButtonDown(Integer Index) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  TkvCustomMaskEdit::AfterButtonDown(Index);
  // Other buttons of the editor do not open the popup. Self is tested first because the base call
  // may run a click handler.
  if (!self || Index != DropDownProperties()->DropDownButtonIndex()) return;
  // The press that just closed the popup does not open it again.
  if (FPopupWindow && FPopupWindow->TakeOwnerClick()) return;
  SetDroppedDown(true);
}

void TkvCustomDropDownEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  TkvCustomMaskEdit::MouseDown(Button, Shift, X, Y);
  // The click that starts in-place editing does not count as a click on the text, so it does not
  // open the popup by itself.
  if (!self || FActivatingByMouse || Button != mbLeft) return;
  const bool justClosed = FPopupWindow && FPopupWindow->TakeOwnerClick();
  if (DropDownProperties()->OpensOnTextClick() && RectHoldsPoint(GetViewInfo()->ClientRect, TPoint(X, Y)) &&
      !IsPopupOpen() && !FHotAndOpen && !justClosed && Focused())
    SetDroppedDown(true);
}

void TkvCustomDropDownEdit::DoStartDock(TDragDockObject*& DragObject) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  EndPopup(pcrNone);
  if (self) TkvCustomMaskEdit::DoStartDock(DragObject);
}

bool TkvCustomDropDownEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (TkvCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  IkvTextEditLookupData* lookup = GetLookupDataIntf();
  if (!LookupKeysScroll(true) || !IsPopupOpen() || !lookup || lookup->HasNoItems()) return false;
  if (TWinControl* list = lookup->ListControl())
    _TkvContainerAccess::DoMouseWheel(list, Shift, WheelDelta, MousePos);
  // The wheel counts as handled whenever an open popup has items, even if there is no list control
  // to scroll, so the message does not go on to scroll something behind the popup.
  return true;
}

// ---- In place, clipboard, settings -----------------------------------------------------------

void TkvCustomDropDownEdit::InitFromEditData() {
  TkvCustomMaskEdit::InitFromEditData();
  // New or cleared edit data starts from the settings' popup size, not resized by the user.
  auto* data = dynamic_cast<TkvCustomDropDownEditData*>(GetEditData());
  if (!data) return;
  data->PopupSizeChanged = false;
  data->PopupWidth = DropDownProperties()->GetPopupWidth();
  data->PopupHeight = DropDownProperties()->GetPopupHeight();
}

void TkvCustomDropDownEdit::BeginInplaceEdit(TkvCustomEditData*& Data) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  TkvCustomMaskEdit::BeginInplaceEdit(Data);
  if (!self) return;
  if (auto* data = dynamic_cast<TkvCustomDropDownEditData*>(Data))
    FPopupSizeChanged = data->PopupSizeChanged && DropDownProperties()->GetPopupSizeable();
  // Opening comes after the resized flag is restored, because opening sizes the popup at once and
  // that flag decides whether the user's size is used.
  if (DropDownProperties()->GetImmediatePopup()) SetDroppedDown(true);
}

void TkvCustomDropDownEdit::BeginInplaceEditWithKey(Char Key, TkvCustomEditData*& Data) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  TkvCustomMaskEdit::BeginInplaceEditWithKey(Key, Data);
  if (!self) return;
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  // True means the base passes the character on itself, so the popup is neither opened for it nor
  // sent a copy.
  const bool forwarded = ReplaysActivationChar(Key);
  if (static_cast<Byte>(Key) >= 32 && properties->GetImmediateDropDown() && !properties->GetImmediatePopup() &&
      !forwarded) {
    SetDroppedDown(true);
    if (!self) return;
  }
  // Comes after the opening, so the character queues behind the show message and does not reach a
  // popup that is still hidden.
  if (!forwarded && CanOpenPopup() && GetPopupFocusControl()) PostReplayChar(Key);
}

void TkvCustomDropDownEdit::BeginInplaceEditByMouse(TShiftState Shift, Integer X, Integer Y,
                                                    TkvCustomEditData*& Data) {
  TWeakRef<TkvCustomDropDownEdit> self(this);
  // Tells MouseDown, which can run inside the base call, that this press is activating the editor.
  // It is cleared on failure too, or later clicks on the text would not open the popup.
  FActivatingByMouse = true;
  try {
    TkvCustomMaskEdit::BeginInplaceEditByMouse(Shift, X, Y, Data);
  } catch (...) {
    if (self) FActivatingByMouse = false;
    throw;
  }
  if (self) FActivatingByMouse = false;
}

void TkvCustomDropDownEdit::ApplyPropertiesChange(TObject* Properties) {
  TkvCustomDropDownEditProperties* properties = DropDownProperties();
  if (!properties->GetPopupSizeable()) FPopupSizeChanged = false;
  TWeakRef<TkvCustomDropDownEdit> self(this);
  // An open popup is configured and placed again at once so that it follows the new settings;
  // closing it is not needed.
  if (IsPopupOpen()) DisplayPopup();
  if (self) TkvCustomMaskEdit::ApplyPropertiesChange(Properties);
}

void TkvCustomDropDownEdit::ClipboardPaste() {
  if (!Focused()) return TkvCustomMaskEdit::ClipboardPaste();
  TWeakRef<TkvCustomDropDownEdit> self(this);
  const bool keyboard = IsKeyboardAction();
  SetKeyboardAction(true);
  // The popup a paste opens is opened by the user's keyboard action too.
  try {
    // The text is compared before and after, so a paste that leaves it the same does not open the
    // popup.
    const String before = InnerText();
    TkvCustomMaskEdit::ClipboardPaste();
    if (self && InnerText() != before && DropDownProperties()->GetImmediateDropDown() && !IsPopupOpen()) {
      SetDroppedDown(true);
      // The popup is not open yet, and SyncLookupAfterTextChange does nothing while it is closed.
      // Posting this behind the show message lets the popup open first, and the list then follows
      // the pasted text.
      if (self && HandleAllocated() && GetLookupDataIntf()) PostMessage(GetHandle(), KVM_SYNCLOOKUP, 0, 0);
    }
  } catch (...) {
    if (self) SetKeyboardAction(keyboard);
    throw;
  }
  if (self) SetKeyboardAction(keyboard);
}

void TkvCustomDropDownEdit::KVMSyncLookup(TMessage&) { SyncLookupAfterTextChange(); }

// Lets the lookup follow the text with clicks locked, then reports at most one change by the user,
// and only if the current key differs from the one before.
void TkvCustomDropDownEdit::SyncLookupAfterTextChange() {
  IkvTextEditLookupData* lookup = GetLookupDataIntf();
  if (!lookup || !IsPopupOpen()) return;
  TWeakRef<TkvCustomDropDownEdit> self(this);
  const Variant before = lookup->GetCurrentKey();
  LockClick(true);
  try {
    lookup->EditorTextChanged();
  } catch (...) {
    if (self) LockClick(false);
    throw;
  }
  if (!self) return;
  LockClick(false);
  if (!VarEqualsLoose(before, lookup->GetCurrentKey())) NotifyUserChange();
  if (!self) return;
  const Byte style = TextProperties()->EditingStyleCode();
  if (style == kvEditingFreeText) {
    const String text = InnerText();
    // In free text, completion is pending only with the caret at the very end and a match in the
    // list: for "Be" the caret index must be 2. A strict list sets it in any case, and other
    // styles leave it as it was.
    SetCompletionPending(CaretIndex() == static_cast<Integer>(text.size()) && lookup->ContainsText(text));
  } else if (style == kvEditingStrictList) {
    SetCompletionPending(true);
  }
}
