// The blob editor: its text, the popup's content (a memo or an image editor) with the OK and
// Cancel buttons, the closing keys, and taking the value over when the popup has closed.

#include <algorithm>

#include "gdi/SysMetrics.h"
#include "rtl/Math.h"
#include "rtl/Resources.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvEditUtils.h"
#include "user/MessageQueue.h"
#include "user/VirtualKeys.h"

// The published Text goes through GetBlobText and SetBlobText, so what it reads and writes depends
// on the blob kind, on design time and on whether the popup is open.
TAVREN_CLASS_IMPL(TkvPopupMemo)
TAVREN_CLASS_IMPL(TkvPopupImage)
TAVREN_CLASS_IMPL(TkvBlobEditPopupWindow)
TAVREN_CLASS_IMPL(TkvCustomBlobEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvBlobEdit, PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
                            PROPERTY(ParentBiDiMode).Default(true), PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(PopupMenu, GetKvPopupMenu, SetKvPopupMenu),
                            PROPERTY_AS(Properties, GetBlobEditProperties, SetBlobEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY_AS(Text, GetBlobText, SetBlobText), PROPERTY(OnEditing),
                            UNPUBLISHED(OnMouseEnter), UNPUBLISHED(OnMouseLeave))

namespace {

// F4 without Alt and Alt+Up/Down: the drop-down keys.
bool IsDropDownKey(Word Key, TShiftState Shift) {
  // Alt+F4 fails both halves, and so does a plain Up or Down; ClosingResult then gives mrNone and
  // the content handles the key itself.
  return (Key == VK_F4 && !Shift.Contains(ssAlt)) || ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt));
}

// What a key closes the popup with: the drop-down keys save or drop by AlwaysSaveData, Esc
// cancels, Enter accepts unless it makes lines (then Ctrl+Enter does); mrNone for other keys.
TModalResult ClosingResult(TkvCustomBlobEdit* Edit, Word Key, TShiftState Shift, bool EnterMakesLines) {
  // With AlwaysSaveData on, F4 gives mrOk and a changed content is taken over; with it off, the
  // same key gives mrCancel, which TakeValueOver refuses.
  if (IsDropDownKey(Key, Shift)) return Edit->BlobProperties()->GetAlwaysSaveData() ? mrOk : mrCancel;
  if (Key == VK_ESCAPE) return mrCancel;
  if (Key == VK_RETURN && (!EnterMakesLines || Shift.Contains(ssCtrl))) return mrOk;
  return mrNone;
}

}  // namespace

// ---- Contents and window -------------------------------------------------------------------------

void TkvPopupMemo::HandleKeyDown(Word& Key, TShiftState Shift) {
  // BlobEdit is set by PrepareContent. Without it, or when Key is already 0 because the key was
  // used up, the result stays mrNone and the memo gets the call as usual.
  TkvCustomBlobEdit* edit = BlobEdit;
  const bool enterMakesLines = edit && edit->BlobProperties()->GetMemoWantReturns();
  const TModalResult result = edit && Key != 0 ? ClosingResult(edit, Key, Shift, enterMakesLines) : mrNone;
  if (result == mrNone) return TkvMemo::HandleKeyDown(Key, Shift);
  // The key's character must not reach the memo once it has closed the popup.
  MSG pending;
  // Windows queues WM_CHAR when the key message is translated, before the key-down handler runs,
  // so clearing Key would not stop it. The loop removes the characters waiting for the inner
  // edit's window, which needs an existing handle.
  if (TWinControl* inner = GetInnerControl(); inner && inner->HandleAllocated())
    while (PeekMessage(&pending, inner->GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
    }
  Key = 0;
  edit->CloseFromContent(result);
}

void TkvPopupImage::HandleKeyDown(Word& Key, TShiftState Shift) {
  TkvCustomBlobEdit* edit = BlobEdit;
  // A picture has no lines to make, so false is passed and Enter accepts with or without Ctrl.
  const TModalResult result = edit && Key != 0 ? ClosingResult(edit, Key, Shift, false) : mrNone;
  if (result == mrNone) return TkvImage::HandleKeyDown(Key, Shift);
  Key = 0;
  edit->CloseFromContent(result);
}

void TkvBlobEditPopupWindow::ReplayChar(Char Ch) {
  auto* edit = dynamic_cast<TkvCustomBlobEdit*>(GetOwnerControl());
  auto* memo = edit ? dynamic_cast<TkvPopupMemo*>(edit->GetContent()) : nullptr;
  // The memo is found through edit, so a non-null memo also proves edit non-null before it is
  // used. A picture content, the option being off or a read-only memo leaves the character to the
  // inherited handling.
  if (!memo || !edit->BlobProperties()->GetMemoAutoReplace() || memo->IsEffectivelyReadOnly())
    return TkvPopupEditPopupWindow::ReplayChar(Ch);
  // Typing "x" over "old note" leaves just "x". The caret then goes behind it, so that the next
  // characters continue the new text instead of landing in front of it.
  memo->SetTextAsUser(String(1, Ch));
  memo->PlaceCaret(1);
}

// ---- Editor ------------------------------------------------------------------------------------

TkvCustomBlobEdit::TkvCustomBlobEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomPopupEdit(AOwner, AInplace, APropertiesClass) {
  // By the VCL's convention this flag lets a control's text follow its Name; here the text stands
  // for the blob value, which a rename must not touch.
  SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
  SetTabStop(true);
}

void TkvCustomBlobEdit::PlaceInnerEdit() {
  // The one line is painted, an icon or a text, never the value in an edit: the inner edit keeps
  // the focus and the keys, but no room.
  TWinControl* inner = GetInnerControl();
  const TRect& client = GetEditViewInfo()->ClientRect;
  // The target is an empty rectangle at the client area's top left corner: a client of (2, 2, 100,
  // 20) gives (2, 2, 2, 2). Comparing first spares an inner edit already there another SetBounds.
  if (inner && inner->GetBoundsRect() != TRect(client.Left, client.Top, client.Left, client.Top))
    inner->SetBounds(client.Left, client.Top, 0, 0);
}

TkvCustomBlobEdit::~TkvCustomBlobEdit() = default;

// The content goes here and not in the destructor: DestroyContent is virtual, and a call from the
// destructor would no longer reach a descendant's override.
void TkvCustomBlobEdit::BeforeDestruction() {
  TkvCustomPopupEdit::BeforeDestruction();
  DestroyContent();
}

String TkvCustomBlobEdit::GetBlobText() {
  Variant value;
  if (GetComponentState().Contains(csDesigning)) {
    GetEditValue(value);
    return VarToStr(value);
  }
  if (BlobProperties()->ResolvedKind() != bekMemo) return {};
  // The cast relies on PrepareContent having made a TkvPopupMemo for this kind.
  if (IsPopupOpen() && FContent) return static_cast<TkvPopupMemo*>(FContent.get())->GetText();
  GetEditValue(value);
  // At run time a value that is not a string reads as empty text, whereas design time converts
  // whatever value is there.
  return VarIsStr(value) ? VarToStr(value) : String();
}

void TkvCustomBlobEdit::SetBlobText(const String& Value) {
  if (!GetComponentState().Contains(csDesigning) && BlobProperties()->ResolvedKind() != bekMemo) return;
  // With the popup open, the text counts as a user's edit of the memo and reaches the editor's
  // value only if TakeValueOver accepts it on closing. With it closed, the value changes at once.
  if (IsPopupOpen() && FContent)
    static_cast<TkvPopupMemo*>(FContent.get())->SetTextAsUser(Value);
  else
    SetEditValue(Variant(Value));
}

// While a memo popup is open the display follows its text, not yet taken over.
// UpdateEditValueFromDisplay is empty so that this text cannot slip into the value.
void TkvCustomBlobEdit::ReadDisplayText(String& Text) {
  if (BlobProperties()->ResolvedKind() == bekMemo && FContent && IsPopupOpen()) {
    Text = static_cast<TkvPopupMemo*>(FContent.get())->GetText();
    return;
  }
  TkvCustomPopupEdit::ReadDisplayText(Text);
}

// With the popup open this gives the content's present state, which may still be cancelled. It
// asks the content's class, not the blob kind, so a picture comes in the form the image editor
// stores.
void TkvCustomBlobEdit::GetCurrentValue(Variant& Value) {
  if (IsPopupOpen() && FContent) {
    if (auto* memo = dynamic_cast<TkvPopupMemo*>(FContent.get()))
      Value = Variant(memo->GetText());
    else
      FContent->GetEditValue(Value);
    return;
  }
  GetEditValue(Value);
}

void TkvCustomBlobEdit::PutDisplayValue(const Variant& Value) {
  TkvCustomPopupEdit::PutDisplayValue(Value);
  // The content outlives a closed popup, so the memo is kept in step even when it is not showing.
  if (BlobProperties()->ResolvedKind() == bekMemo && FContent)
    static_cast<TkvPopupMemo*>(FContent.get())->SetText(VarToStr(Value));
}

void TkvCustomBlobEdit::ResyncDisplay() { RefreshViewInfo(false); }

void TkvCustomBlobEdit::UpdateEditValueFromDisplay() {
  // The value changes only by being taken over from the popup: a cancelled memo's text, which
  // the display shows while the popup is open, never reaches it.
}

void TkvCustomBlobEdit::SetTextAsUser(const String& Text) {
  // For the other kinds the call does nothing, as text is no valid form of their value.
  if (BlobProperties()->ResolvedKind() == bekMemo) TkvCustomPopupEdit::SetTextAsUser(Text);
}

void TkvCustomBlobEdit::ApplyPropertiesChange(TObject* Properties) {
  if (IsBeingDestroyed()) return;
  TkvCustomPopupEdit::ApplyPropertiesChange(Properties);
  RefreshViewInfo(false);
  // A closed popup needs no update, since PrepareContent copies the settings in at the next
  // opening. An open one follows only the few settings below; the rest wait for that opening.
  if (!IsPopupOpen() || !FContent) return;
  TkvCustomBlobEditProperties* properties = BlobProperties();
  if (auto* image = dynamic_cast<TkvPopupImage*>(FContent.get()))
    image->GetImageEditProperties()->SetGraphicClassRef(properties->GetPictureGraphicClassRef());
  else if (auto* memo = dynamic_cast<TkvPopupMemo*>(FContent.get())) {
    memo->GetMemoProperties()->SetImeMode(properties->GetImeMode());
    memo->GetMemoProperties()->SetImeName(properties->GetImeName());
  }
}

void TkvCustomBlobEdit::ApplyStyle(TObject* Style) {
  // The inherited call may run code that frees the editor, so self is tested before any member is
  // used again.
  TWeakRef<TkvCustomBlobEdit> self(this);
  TkvCustomPopupEdit::ApplyStyle(Style);
  if (!self || !IsPopupOpen()) return;
  // The open popup follows the editor's colour and font.
  TFont* font = ActiveStyle()->GetEffectiveFont();
  if (auto* memo = dynamic_cast<TkvPopupMemo*>(FContent.get())) {
    memo->GetEditStyle()->SetColor(ActiveStyle()->GetColor());
    memo->GetEditStyle()->SetFont(font);
  }
  // Either button may be missing: MakeButtons drops the OK button when the editor cannot be
  // modified.
  for (TkvButton* button : {FOKButton.get(), FCancelButton.get()})
    if (button) button->GetFont()->Assign(font);
}

// PrepareContent makes a content only for memos and pictures, and without one there is nothing to
// drop down.
bool TkvCustomBlobEdit::CanOpenPopup() { return FContent && TkvCustomPopupEdit::CanOpenPopup(); }

TGraphicClass TkvCustomBlobEdit::GetGraphicClass(bool APastingFromClipboard) {
  TkvCustomBlobEditProperties* properties = BlobProperties();
  TGraphicClass result = properties->GetPictureGraphicClassRef();
  if (!result && APastingFromClipboard) result = TBitmap::ClassInfo();
  // An in-place editor raises the event of its Properties, a standalone one its own. The handler
  // sees the class chosen so far and may replace it; with no class set, pasting offers TBitmap,
  // while loading offers nil.
  if (IsInplace())
    properties->GetOnGetGraphicClass()(this, -1, APastingFromClipboard, result);
  else
    FOnGetGraphicClass(this, APastingFromClipboard, result);
  return result;
}

void TkvCustomBlobEdit::ContentGraphicClass(TObject*, bool APastingFromClipboard, TGraphicClass& AGraphicClass) {
  AGraphicClass = GetGraphicClass(APastingFromClipboard);
}

// Hooked to the content's OnEditing by PrepareContent, this asks anew at each attempt to edit, so
// it also covers an editor whose state changed after the popup opened.
void TkvCustomBlobEdit::ContentEditing(TObject*, bool& CanEdit) {
  CanEdit = !IsEffectivelyReadOnly() && ModificationAllowed();
}

void TkvCustomBlobEdit::ContentChanged(TObject*) {
  // MakeButtons disables OK at each opening, and the content's first change brings it to life.
  // There is no OK button when the editor cannot be modified.
  if (FOKButton) {
    FOKButton->SetEnabled(true);
    FOKButton->SetDefault(true);
  }
}

void TkvCustomBlobEdit::ContentPopupClosed(TObject*, TkvEditCloseUpReason Reason) {
  // A picture loaded into the open popup is taken over when the popup closes.
  if (IsPopupOpen()) return;
  TWeakRef<TkvCustomBlobEdit> self(this);
  // The takeover comes before the close event, so handlers of that event find the value already
  // replaced. It may itself free the editor, hence the test before firing.
  if (Reason == crEnter) TakeValueOver();
  if (self) FireClosePopup(Reason);
}

// Runs at each opening, from PreparePopup. A content of the right class is kept and merely given
// the current settings and value; otherwise it is replaced.
void TkvCustomBlobEdit::PrepareContent() {
  TkvCustomBlobEditProperties* properties = BlobProperties();
  const TkvBlobEditKind kind = properties->ResolvedKind();
  auto ensure = [this](TkvCustomEdit* Made) {
    // FContent is the sole owner, as the content is made with a nil component owner. The handlers
    // point back at this editor, so the content must not outlive it.
    FContent.reset(Made);
    FContent->SetOnEditing(MakeEvent<&TkvCustomBlobEdit::ContentEditing>(this));
    FContent->GetEditStyle()->SetBorderStyle(ebsNone);
    FContent->GetProperties()->SetOnChange(MakeEvent<&TkvCustomBlobEdit::ContentChanged>(this));
  };
  if (kind == bekMemo) {
    // The cast gives nil both for no content yet and for one of the other kind. DestroyContent
    // then also drops the buttons, which MakeButtons makes again.
    if (!dynamic_cast<TkvPopupMemo*>(FContent.get())) {
      DestroyContent();
      ensure(new TkvPopupMemo(nullptr));
    }
    auto* memo = static_cast<TkvPopupMemo*>(FContent.get());
    memo->BlobEdit = this;
    TkvMemoProperties* p = memo->GetMemoProperties();
    p->SetCharCase(properties->GetMemoCharCase());
    p->SetImeMode(properties->GetImeMode());
    p->SetImeName(properties->GetImeName());
    p->SetMaxLength(properties->GetMemoMaxLength());
    p->SetOEMConvert(properties->GetMemoOEMConvert());
    p->SetScrollBars(properties->GetMemoScrollBars());
    p->SetWantReturns(properties->GetMemoWantReturns());
    p->SetWantTabs(properties->GetMemoWantTabs());
    p->SetWordWrap(properties->GetMemoWordWrap());
    // A memo has no natural size, so automatic sizing is turned off here, while the picture branch
    // sets it from PictureAutoSize.
    properties->SetPopupAutoSize(false);
    Variant value;
    GetEditValue(value);
    memo->SetEditValue(value);
    memo->GetEditStyle()->SetFont(ActiveStyle()->GetEffectiveFont());
    memo->GetEditStyle()->SetColor(ActiveStyle()->GetColor());
  } else if (kind == bekPict) {
    if (!dynamic_cast<TkvPopupImage*>(FContent.get())) {
      DestroyContent();
      ensure(new TkvPopupImage(nullptr));
    }
    auto* image = static_cast<TkvPopupImage*>(FContent.get());
    image->BlobEdit = this;
    TkvImageProperties* p = image->GetImageEditProperties();
    p->SetShowFocusRect(false);
    p->SetStretch(true);
    p->SetCustomFilter(properties->GetPictureFilter());
    p->SetGraphicTransparency(properties->GetPictureTransparency());
    p->SetOnPopupClosed(MakeEvent<&TkvCustomBlobEdit::ContentPopupClosed>(this));
    p->SetGraphicClassRef(properties->GetPictureGraphicClassRef());
    TkvPopupMenuItems items = TkvPopupMenuLayout::kDefaultItems;
    // ShowPicturePopup decides first: when off, the menu is empty whatever ShowExPopupItems says.
    // When just ShowExPopupItems is off, the default items remain without load and save.
    if (!properties->GetShowPicturePopup()) items = TkvPopupMenuItems{};
    else if (!properties->GetShowExPopupItems()) items = items - TkvPopupMenuItems{pmiLoad, pmiSave};
    p->GetPopupMenuLayout()->SetMenuItems(items);
    image->SetOnGetGraphicClass(MakeEvent<&TkvCustomBlobEdit::ContentGraphicClass>(this));
    Variant value;
    GetEditValue(value);
    image->SetEditValue(value);
    // Loading the stored picture is no change by the user; left marked, it would look to
    // TakeValueOver like an edit to save.
    image->SetModifiedFlag(false);
    properties->SetPopupAutoSize(properties->GetPictureAutoSize());
  } else {
    return;
  }
  FContent->GetStyle()->GetLookAndFeel()->AttachToMaster(GetPopupControlsLookAndFeel());
  // The buttons follow the value, because loading it may raise OnChange and so enable an OK button
  // kept from the last opening; MakeButtons disables it again.
  MakeButtons();
  FContent->GetProperties()->SetReadOnly(IsEffectivelyReadOnly() || !ModificationAllowed());
  properties->SetPopupControl(FContent.get());
  properties->SetPopupSysPanelStyle(true);
  if (TkvCustomEditPopupWindow* popup = GetPopupWindow()) FContent->SetParent(popup);
}

void TkvCustomBlobEdit::MakeButtons() {
  const bool editable = !IsEffectivelyReadOnly() && ModificationAllowed();
  TFont* font = ActiveStyle()->GetEffectiveFont();
  // The second button is captioned as Cancel only when there can be a change to drop, and as Close
  // otherwise. Its modal result is mrCancel in both cases.
  const String second = ResourceStringText(editable && GetDataBinding()->HasData() ? skvEditMenuCancel : skvEditMenuClose);
  const String ok = ResourceStringText(skvEditMenuOK);
  // Both buttons share the width of the wider caption, with the width of two digits added as room
  // at the sides.
  FButtonWidth = std::max(TextWidthInFont(font, ok + "00"), TextWidthInFont(font, second + "00"));
  // The height grows with the font in the ratio 20 to 13: a text height of 13 gives 20, and 16
  // gives 25, as MulDiv rounds.
  FButtonHeight = MulDiv(TextHeightInFont(font, "Wg"), 20, 13);
  // An existing button is reused, but caption, font and size are refreshed since they may have
  // changed between openings. The position is provisional until PlaceButtons runs.
  auto make = [&](std::unique_ptr<TkvButton>& Button, const String& Caption, TModalResult Result) {
    if (!Button) {
      Button = std::make_unique<TkvButton>(nullptr);
      Button->SetUseSystemPaint(false);
    }
    Button->SetCaption(Caption);
    Button->SetModalResult(Result);
    Button->GetFont()->Assign(font);
    Button->GetLookAndFeel()->AttachToMaster(GetPopupControlsLookAndFeel());
    Button->SetBounds(0, 0, FButtonWidth, FButtonHeight);
    if (TkvCustomEditPopupWindow* popup = GetPopupWindow()) Button->SetParent(popup);
  };
  make(FCancelButton, second, mrCancel);
  FCancelButton->SetCancel(true);
  if (editable) {
    make(FOKButton, ok, mrOk);
    // Enabled once the content changes.
    FOKButton->SetEnabled(false);
  } else {
    // A missing OK button is how the rest of the code knows that there is just one button to place
    // and measure.
    FOKButton.reset();
  }
  const Integer h = FButtonHeight;
  // The popup may not get narrower than its buttons need. With a scroll bar 17 wide, h = 20 and a
  // button width of 50, two buttons need 17 + (6 + 50) * 2 + 10 = 139, one needs 83.
  BlobProperties()->SetPopupMinWidth(GetSystemMetrics(SM_CXVSCROLL) + (h / 3 + FButtonWidth) * (FOKButton ? 2 : 1) +
                                     h / 2);
}

void TkvCustomBlobEdit::PreparePopup() {
  TWeakRef<TkvCustomBlobEdit> self(this);
  TkvCustomPopupEdit::PreparePopup();
  // The inherited preparation may run handlers that free the editor; the content is built only if
  // it is still there.
  if (self) PrepareContent();
}

TWinControl* TkvCustomBlobEdit::GetPopupFocusControl() { return FContent.get(); }

void TkvCustomBlobEdit::MeasurePopupContent(Integer& Width, Integer& Height) {
  TkvCustomBlobEditProperties* properties = BlobProperties();
  auto* image = dynamic_cast<TkvPopupImage*>(FContent.get());
  // An automatically sized picture sets the popup's content size, with 4 added each way: 100 by 60
  // becomes 104 by 64. A memo, or a picture without PictureAutoSize, gets the inherited size.
  if (image && properties->GetPictureAutoSize()) {
    Width = image->GetPicture()->GetWidth() + 4;
    Height = image->GetPicture()->GetHeight() + 4;
    return;
  }
  TkvCustomPopupEdit::MeasurePopupContent(Width, Height);
}

void TkvCustomBlobEdit::DisplayPopup() {
  TkvCustomEditPopupWindow* popup = GetPopupWindow();
  // These settings must precede the inherited call, which lays the window out and shows it. The
  // panel gets a third of a button's height to spare: 26 for a height of 20. The editor's own
  // second button stands in for the usual close button.
  if (FCancelButton) GetEditStyle()->SetShowPopupCloseButton(false);
  if (popup) popup->GetEditViewInfo()->SysPanelMinHeight = FButtonHeight + FButtonHeight / 3;
  TWeakRef<TkvCustomBlobEdit> self(this);
  TkvCustomPopupEdit::DisplayPopup();
  // The buttons are placed last because their position comes from the grip and panel rectangles of
  // the finished layout.
  if (self && FCancelButton) PlaceButtons();
}

void TkvCustomBlobEdit::PlaceButtons() {
  TkvCustomEditPopupWindow* popup = GetPopupWindow();
  if (!popup) return;
  TkvCustomEditPopupWindowViewInfo* info = popup->GetEditViewInfo();
  const Integer h = FButtonHeight, w = FButtonWidth;
  const TRect& grip = info->GripRect;
  const Integer panel = info->SysPanelHeight;
  const Integer width = popup->GetWidth();
  // This is the right edge of the second button. With h = 20 and the grip on the right at 180, it
  // is 180 - 3 = 177. With the grip on the left at 2 in a window 200 wide, it is the smaller of
  // 194 and 198.
  Integer right = !info->GripAtLeft() ? grip.Left - h / 6 : std::min(width - 2 * (h / 6), width - grip.Left);
  Integer top;
  TAnchors anchors;
  // The buttons are centred in the panel, then shifted 2 towards the window's edge. With the panel
  // at the bottom, a height of 26, h = 20 and grip.Bottom = 150, top is 150 - 3 - 20 + 2 = 129.
  // The anchors hold them in that corner when the popup is resized.
  if (info->PanelAtTop()) {
    top = grip.Top + (panel - h) / 2 - 2;
    anchors = TAnchors{akTop, akRight};
  } else {
    top = grip.Bottom - (panel - h) / 2 - h + 2;
    anchors = TAnchors{akRight, akBottom};
  }
  FCancelButton->SetBounds(right - w, top, w, h);
  FCancelButton->SetAnchors(anchors);
  if (FOKButton) {
    // OK sits to the left with a gap of h / 3: from right = 177 and w = 50, the second button
    // starts at 127 and OK at 71.
    FOKButton->SetBounds(right - w - (h / 3 + w), top, w, h);
    FOKButton->SetAnchors(anchors);
  }
}

// Nothing is saved here. The result is left on the popup window, where TakeValueOver reads it to
// tell accepting from cancelling.
void TkvCustomBlobEdit::CloseFromContent(TModalResult Result) {
  if (TkvCustomEditPopupWindow* popup = GetPopupWindow()) popup->SetModalResult(Result);
}

bool TkvCustomBlobEdit::TakeValueOver() {
  if (!FContent) return false;
  TkvCustomEditPopupWindow* popup = GetPopupWindow();
  const TModalResult result = popup ? popup->GetModalResult() : mrNone;
  // mrOk accepts and mrCancel refuses whatever the option says. Any other result, such as mrNone
  // when no button or key chose, is decided by AlwaysSaveData.
  const bool accepted = result == mrOk || (result != mrCancel && BlobProperties()->GetAlwaysSaveData());
  // RequestEdit comes last, so an unchanged or refused content never asks for the editor to be put
  // into editing.
  if (!FContent->GetValueModified() || !accepted || !RequestEdit()) return false;
  TWeakRef<TkvCustomBlobEdit> self(this);
  TkvChangeEventsLock lock(this);
  if (auto* memo = dynamic_cast<TkvPopupMemo*>(FContent.get())) {
    SetEditValue(Variant(memo->GetText()));
    // True here means that the value was handed over, even though the editor is gone; callers must
    // test their own weak reference before going on.
    if (!self) return true;
    MarkModifiedByUser(true);
  } else if (!TakePictureOver(static_cast<TkvPopupImage*>(FContent.get()))) {
    return true;
  }
  // Validation runs only when immediate posting is on and possible, and a failed one leaves the
  // new value in the editor without committing it.
  if (self && GetEffectiveProperties()->GetImmediatePost() && CanPostValue() && RunValidation(false))
    CommitEditValue(false);
  return true;
}

bool TkvCustomBlobEdit::TakePictureOver(TkvPopupImage* Image) {
  TWeakRef<TkvCustomBlobEdit> self(this);
  TGraphic* graphic = Image->GetPicture()->GetGraphic();
  // The class is noted before the value is set, so handlers of that change can already read it. An
  // empty picture leaves it nil.
  FLastGraphicClass = graphic ? TGraphicClass(graphic->ClassType()) : TGraphicClass();
  Variant value;
  Image->GetEditValue(value);
  SetEditValue(value);
  if (!self) return false;
  MarkModifiedByUser(true);
  // The lock spans the OnAssignPicture handlers, and every way out with the editor still alive
  // must release it, exceptions included.
  LockEditValueChanging(true);
  try {
    // Both the editor's own Properties and those of a repository item get the event, in that
    // order. Without a repository item the entry is nil, and the cast skips it.
    for (TkvCustomEditProperties* owner :
         {static_cast<TkvCustomEditProperties*>(GetProperties()),
          GetRepositoryItem() ? GetRepositoryItem()->GetProperties() : nullptr}) {
      if (auto* blob = dynamic_cast<TkvCustomBlobEditProperties*>(owner))
        blob->GetOnAssignPicture()(this, Image->GetPicture());
      // With the editor freed by a handler, its lock is gone too, so there is nothing to release.
      if (!self) return false;
    }
  } catch (...) {
    if (self) LockEditValueChanging(false);
    throw;
  }
  LockEditValueChanging(false);
  // The modified state is set aside so that RequestEdit runs with the flag cleared, and is then
  // brought back, keeping the mark made above.
  PushModifiedState();
  SetModifiedFlag(false);
  RequestEdit();
  if (!self) return false;
  PopModifiedState();
  return true;
}

void TkvCustomBlobEdit::AfterPopupClose(TObject* Sender) {
  // Each step below may run handlers that free the editor, so the reference is tested again before
  // the next one.
  TWeakRef<TkvCustomBlobEdit> self(this);
  // What was not taken over is dropped: the memo shows the value again, so that its text, which
  // the editor's display reads, never differs from the value.
  if (!TakeValueOver() && self)
    if (auto* memo = dynamic_cast<TkvPopupMemo*>(FContent.get())) {
      Variant value;
      GetEditValue(value);
      memo->SetEditValue(value);
    }
  if (self) TkvCustomPopupEdit::AfterPopupClose(Sender);
  // The open popup counted as the editor's focus: the focus is known again once it has gone.
  if (self) FireFocusChanged();
  if (self) RefreshViewInfo(false);
}

void TkvCustomBlobEdit::DestroyContent() {
  // The Properties may be shared, so the popup control is cleared only if it is this editor's
  // content. It must happen before the content is freed, or they would keep a dangling pointer.
  if (BlobProperties()->GetPopupControl() == FContent.get()) BlobProperties()->SetPopupControl(nullptr);
  FOKButton.reset();
  FCancelButton.reset();
  FContent.reset();
}
