// The button edit, the popup edit and the combo box.

#include <algorithm>

#include "gdi/Gdi.h"
#include "toolkit/inspector/JyEdit.h"
#include "user/User.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"

TAVREN_CLASS_IMPL(TJySmallButton)
TAVREN_CLASS_IMPL(TJyExecuteButton)
TAVREN_CLASS_IMPL(TDropDownButton)

// ---- The button edit ----------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TJyCustomButtonEdit, MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged))

TJyCustomButtonEdit::TJyCustomButtonEdit(TComponent* AOwner) : TJyEdit(AOwner) {}

// Either may go first with its parent window (a form frees its child windows before its
// components), so the edit forgets them when they do.
void TJyCustomButtonEdit::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPopup) FPopup = nullptr;
  if (AComponent == FButton) FButton = nullptr;
}

// The button and popup are made here rather than in the constructor, because a virtual call made
// there would not yet reach a descendant's ButtonClass or PopupClass. TJyComboBox relies on this
// to get a TJyPopupList.
void TJyCustomButtonEdit::AfterConstruction() {
  inherited::AfterConstruction();
  if (FButton) return;
  FButton = ButtonClass().Create(this);
  // Stays hidden until PlaceButton below has given it its bounds.
  FButton->SetVisible(false);
  FButton->SetParent(this);
  FButton->SetOnPress(MakeEvent<&TJyCustomButtonEdit::ButtonPressed>(this));
  FButton->SetOnRelease(MakeEvent<&TJyCustomButtonEdit::DoButtonClick>(this));
  FPopup = PopupClass().Create(this);
  FPopup->SetVisible(false);
  FPopup->SetOnCloseUp(MakeEvent<&TJyCustomButtonEdit::PopupCloseUp>(this));
  FPopup->SetOnSelect(MakeEvent<&TJyCustomButtonEdit::PopupSelect>(this));
  PlaceButton();
}

void TJyCustomButtonEdit::BeforeDestruction() {
  // The events are detached first, so a popup that closes while being deleted cannot call back
  // into an edit that is itself going away.
  if (FPopup) {
    FPopup->SetOnCloseUp(nullptr);
    FPopup->SetOnSelect(nullptr);
    delete FPopup;
    FPopup = nullptr;
  }
  delete FButton;
  FButton = nullptr;
  inherited::BeforeDestruction();
}

TClassOf<TJySmallButton> TJyCustomButtonEdit::ButtonClass() { return TJyExecuteButton::ClassInfo(); }

TClassOf<TJyPopupControl> TJyCustomButtonEdit::PopupClass() { return TJyPopupControl::ClassInfo(); }

// Ends the text area where the button begins: an inherited right edge of 100 and a button 17 wide
// give 83.
TRect TJyCustomButtonEdit::GetEditRect() {
  TRect r = inherited::GetEditRect();
  if (FButton) r.Right -= FButton->GetWidth();
  return r;
}

void TJyCustomButtonEdit::PlaceButton() {
  // A resize can come before AfterConstruction has made the button.
  if (!FButton) return;
  Invalidate();
  FButton->SetBounds(GetClientWidth() - FButton->GetWidth(), 0, FButton->GetWidth(), GetClientHeight());
  FButton->SetVisible(true);
  FButton->Invalidate();
}

void TJyCustomButtonEdit::Resize() {
  inherited::Resize();
  PlaceButton();
}

void TJyCustomButtonEdit::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FButton && FButton->HandleAllocated()) FButton->Invalidate();
}

void TJyCustomButtonEdit::MouseEnter() {
  inherited::MouseEnter();
  // The button lights up when the pointer enters the edit at all, not just the button itself.
  if (FButton) FButton->SetHot(true);
}

void TJyCustomButtonEdit::MouseLeave() {
  inherited::MouseLeave();
  if (FButton) FButton->SetHot(false);
}

// Does nothing here, where the click is reported on release through DoButtonClick. TJyPopupEdit
// opens its popup on the press instead.
void TJyCustomButtonEdit::ButtonPressed(TObject*) {}

// Last step of a pick. In a combo box the call first passes through TJyComboBox, which takes over
// the index, and TJyPopupEdit, which calls DoSelect; so DoSelect runs before the popup is closed
// here and before its text is taken over.
void TJyCustomButtonEdit::PopupSelect(TObject*, const String& Text) {
  FPopup->ClosePopup();
  SetTextFromPopup(Text);
  FButton->SetHot(false);
  FButton->SetDown(false);
}

void TJyCustomButtonEdit::PopupCloseUp(TObject*) {
  if (FButton) FButton->SetDown(false);
}

// ---- The popup edit -----------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TJyPopupEdit,
    MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged),
    MESSAGE_HANDLER(WM_SHOWWINDOW, WMShowWindow),
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode))

TClassOf<TJySmallButton> TJyPopupEdit::ButtonClass() { return TDropDownButton::ClassInfo(); }

void TJyPopupEdit::SetStyle(TDropDownStyle Value) {
  FStyle = Value;
  SetReadOnly(Value == dsDropDownList);
  SetCursor(Value == dsDropDownList ? crArrow : crDefault);
  // Comes after FStyle is set, because GetEditRect reads the style.
  UpdateEditRect();
  Invalidate();
}

TRect TJyPopupEdit::GetEditRect() {
  // A drop-down list has no text to edit, so its edit area is empty and PaintContent alone shows
  // the text.
  if (FStyle == dsDropDownList) return TRect{};
  return inherited::GetEditRect();
}

void TJyPopupEdit::SetHideFocus(bool Value) {
  FHideFocus = Value;
  Invalidate();
}

void TJyPopupEdit::OpenPopup() {
  TJyPopupControl* popup = GetPopup();
  if (!popup) return;
  // One pixel left of the client area and just below it, in screen coordinates: a client area at
  // (200, 100) with height 21 gives (199, 121).
  const TPoint point = ClientToScreen(Point(-1, GetClientHeight()));
  popup->SetFont(GetFont());
  popup->SetWidth(GetWidth());
  popup->SetText(GetText());
  // Runs after the common settings, so a descendant can replace them, and before the popup shows,
  // so its size is already final.
  PreparePopup(point);
  // Set before the popup shows, so that key, focus and dialog-code messages arriving meanwhile
  // already find it open.
  FDroppedDown = true;
  popup->Popup(point.X, point.Y);
}

void TJyPopupEdit::ButtonPressed(TObject*) {
  if (FDroppedDown) return;
  OpenPopup();
}

void TJyPopupEdit::SetDroppedDown(bool Value) {
  if (Value == FDroppedDown) return;
  if (Value) {
    OpenPopup();
    return;
  }
  // Cleared first, so that focus or visibility messages caused by the hiding below find the popup
  // closed and do not close it again.
  FDroppedDown = false;
  TJyPopupControl* popup = GetPopup();
  if (!popup) return;
  // Gives up the mouse only if the popup holds it, so another window's capture is left alone.
  // HandleAllocated is asked first because reading the handle of a VCL control would create its
  // window.
  if (popup->HandleAllocated() && GetCapture() == popup->GetHandle()) ReleaseCapture();
  popup->SetClosed(true);
  if (popup->HandleAllocated()) ShowWindow(popup->GetHandle(), SW_HIDE);
  popup->SetVisible(false);
  if (GetButton()) GetButton()->SetDown(false);
  DoCloseUp();
}

void TJyPopupEdit::CloseOpenPopup() {
  if (FDroppedDown && GetPopup()) GetPopup()->ClosePopup();
}

void TJyPopupEdit::PopupSelect(TObject* Sender, const String& Text) {
  DoSelect();
  inherited::PopupSelect(Sender, Text);
}

void TJyPopupEdit::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // Alt+Up and Alt+Down both toggle the popup. The key is zeroed so that it has no further effect.
  if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt)) {
    if (FDroppedDown)
      GetPopup()->ClosePopup();
    else
      SetDroppedDown(true);
    Key = 0;
  } else if (Key == VK_RETURN && FDroppedDown) {
    GetPopup()->ClosePopup();
  }
}

void TJyPopupEdit::KeyPress(Char& Key) {
  // Escape is used up by closing the popup; the zeroed character keeps the inherited handler from
  // acting on it as well.
  if (Key == '\x1b' && FDroppedDown) {
    GetPopup()->ClosePopup();
    Key = '\0';
  }
  inherited::KeyPress(Key);
}

// While the popup is open, Return and Escape pick and cancel in it rather than pressing the
// dialog's default or cancel button.
void TJyPopupEdit::WMGetDlgCode(TMessage& Message) {
  InheritedMessage(Message);
  // Added to the inherited answer, so the keys the edit already asks for are kept.
  if (FDroppedDown) Message.Result |= DLGC_WANTALLKEYS;
}

void TJyPopupEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // In list style the whole field acts as the button. The click did not land on the button itself,
  // so it is drawn pressed by hand.
  if (Button == mbLeft && FStyle == dsDropDownList && !FDroppedDown) {
    if (GetButton()) GetButton()->SetDown(true);
    ButtonPressed(this);
  }
}

void TJyPopupEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  SetCursor(FStyle == dsDropDownList ? crArrow : crDefault);
}

void TJyPopupEdit::VisibleChanging() {
  inherited::VisibleChanging();
  CloseOpenPopup();
}

void TJyPopupEdit::CMVisibleChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!GetVisible()) CloseOpenPopup();
}

void TJyPopupEdit::WMShowWindow(TMessage& Message) {
  InheritedMessage(Message);
  // A zero WParam means the window is being hidden.
  if (Message.WParam == 0) CloseOpenPopup();
}

// The list works with the keys the edit has: when they go elsewhere (another control, or nowhere
// as the form closes), the list closes rather than stay over the windows beneath, holding the
// mouse. (A popup that takes the keys itself keeps the list.)
void TJyPopupEdit::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  TJyPopupControl* popup = GetPopup();
  // WParam is the window that gets the focus, or null when none does. Null skips the early return,
  // so the popup closes.
  const HWND to = reinterpret_cast<HWND>(Message.WParam);
  if (popup && popup->HandleAllocated() && to && (to == popup->GetHandle() || IsChild(popup->GetHandle(), to))) return;
  CloseOpenPopup();
}

void TJyPopupEdit::DoEnter() {
  inherited::DoEnter();
  // PaintContent uses the highlight colours while the edit has the focus, so gaining or losing it
  // needs a repaint.
  Invalidate();
}

void TJyPopupEdit::DoExit() {
  inherited::DoExit();
  Invalidate();
}

void TJyPopupEdit::PaintContent() {
  TControlCanvas* canvas = GetCanvas();
  const Integer buttonWidth = GetButton() ? GetButton()->GetWidth() : 0;
  const TRect r = Rect(0, 0, GetClientWidth() - buttonWidth, GetClientHeight());
  canvas->GetFont()->Assign(GetFont());
  // The pen matters only when focused, where Rectangle draws the outline with it and fills with
  // the brush.
  canvas->GetPen()->SetColor(GetInplace() ? clHighlight : GetColor());
  if (Focused()) {
    canvas->GetBrush()->SetColor(clHighlight);
    canvas->GetFont()->SetColor(clHighlightText);
    canvas->Rectangle(r);
    if (!FHideFocus) {
      TRect focus = r;
      focus.Left += 1;
      focus.Top += 1;
      focus.Right -= 1;
      focus.Bottom -= 1;
      TGraphicsProvider::DrawFocus(canvas, focus, false);
    }
  } else {
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(r);
  }
  // The text area shrinks by the margins, then by the border, then by the preview. With a left
  // margin of 2 and a single border of width 1 the text starts at 2 + 2 = 4, or at 31 when the
  // preview shows.
  TRect text = r;
  text.Left += GetInnerMargins()->GetLeft();
  text.Top += GetInnerMargins()->GetTop();
  text.Right -= GetInnerMargins()->GetRight();
  text.Bottom -= GetInnerMargins()->GetBottom();
  if (GetBorderStyle() == bsSingle) {
    const Integer inset = GetBorderWidth() + 1;
    text.Left += inset;
    text.Top += inset;
    text.Right -= inset;
    text.Bottom -= inset;
  }
  if (GetShowPreview()) text.Left += 27;
  // Comes after the focus colours, so a disabled edit gets grey text in either case.
  if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);
  // A clear brush keeps the text from painting its own box over the background; the solid style is
  // put back afterwards for later drawing.
  canvas->GetBrush()->SetStyle(bsClear);
  TGraphicsProvider::DrawTextRectEx(canvas, text, GetBiDiMode(), GetText(), false, GetVerticalAlignment(),
                                    GetAlignment());
  canvas->GetBrush()->SetStyle(bsSolid);
}

// ---- The combo box ------------------------------------------------------------------------------

TJyComboBox::TJyComboBox(TComponent* AOwner) : TJyPopupEdit(AOwner), FItems(std::make_unique<TJyStrings>()) {}

TJyComboBox::~TJyComboBox() = default;

TClassOf<TJyPopupControl> TJyComboBox::PopupClass() { return TJyPopupList::ClassInfo(); }

// The cast holds because PopupClass names TJyPopupList. A descendant that overrides PopupClass
// must return that class or one derived from it.
TJyPopupList* TJyComboBox::GetPopupList() const { return static_cast<TJyPopupList*>(GetPopup()); }

void TJyComboBox::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // The image list belongs to someone else. FreeNotification makes it report its own end, and
  // Notification then clears the pointer; the old list is signed off so it no longer reports here.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
}

void TJyComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TJyComboBox::SetItemIndex(Integer Value) {
  if (Value == FItemIndex) return;
  // Stored before the text changes, so that a TextChanged set off by SetText compares the new text
  // with the new index. An index outside the lines, such as -1, is kept as given and shows empty
  // text.
  FItemIndex = Value;
  if (Value >= 0 && Value < FItems->GetCount())
    SetText(LineDisplayText(FItems->GetStrings(Value), FDisplayMode));
  else
    SetText("");
  if (GetPopupList()) GetPopupList()->SetItemIndex(Value);
  if (GetShowPreview()) InvalidatePreview();
}

void TJyComboBox::PreparePopup(TPoint) {
  TJyPopupList* list = GetPopupList();
  list->SetBackgroundColor(FDropDownColor);
  list->SetHighlightTextColor(FHighlightTextColor);
  list->SetDisplayMode(FDisplayMode);
  list->SetStrings(FItems.get());
  list->SetImages(FImages);
  list->SetShowImages(FImages != nullptr);
  list->SetItemHeight(FItemHeight);
  list->SetSelectionColor(FSelectionColor);
  list->SetWidth(GetWidth());
  list->SetClientHeight(std::min(FDropDownCount, FItems->GetCount()) * FItemHeight + 4);
  // Asked for only once the lines, the item height and the client height are in place.
  list->GetVertScrollBar()->SetMax(list->ScrollRange());
  list->SetItemIndex(FItemIndex);
}

void TJyComboBox::PopupSelect(TObject* Sender, const String& Text) {
  SetItemIndex(GetPopupList()->GetItemIndex());
  inherited::PopupSelect(Sender, Text);
}

void TJyComboBox::TextChanged() {
  inherited::TextChanged();
  // Only in the default display mode is the text a whole line; a name or value would not be found
  // by IndexOf and would lose its index.
  if (GetStyle() != dsDropDown || FDisplayMode != dmDefault || FItemIndex < 0) return;
  if (FItems->IndexOf(GetText()) < 0) {
    // Written directly, because SetItemIndex(-1) would also blank the text the user is typing.
    FItemIndex = -1;
    if (GetPopupList()) GetPopupList()->SetItemIndex(-1);
  }
}

void TJyComboBox::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // With Alt held the arrows open and close the popup, so they must not step the line too.
  if (Shift.Contains(ssAlt)) return;
  if (Key == VK_UP && FItemIndex > 0) {
    SetItemIndex(FItemIndex - 1);
    Key = 0;
  } else if (Key == VK_DOWN && FItemIndex < FItems->GetCount() - 1) {
    SetItemIndex(FItemIndex + 1);
    Key = 0;
  }
}

// The wheel steps the line as Up and Down do, over the open list as over the closed one.
bool TJyComboBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  inherited::DoMouseWheelDown(Shift, MousePos);
  if (FItemIndex < FItems->GetCount() - 1) SetItemIndex(FItemIndex + 1);
  // Reported as handled even on the last line, so the wheel does not go on to scroll something
  // behind the combo box.
  return true;
}

bool TJyComboBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  inherited::DoMouseWheelUp(Shift, MousePos);
  if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
  return true;
}

void TJyComboBox::DrawPreview(const TRect& Rect) {
  inherited::DrawPreview(Rect);
  if (!FImages || FItemIndex < 0) return;
  // Centres the picture across the preview: a left edge of 2, a width of 26 and a picture 16 wide
  // give 2 + 5 = 7. The height is taken from the client area instead, and the item index doubles
  // as the image index.
  const Integer x = Rect.Left + (Rect.Width() - FImages->GetWidth()) / 2;
  Integer y = 0;
  switch (GetVerticalAlignment()) {
    case vaTop:
      y = 0;
      break;
    case vaMiddle:
      y = (GetClientHeight() - FImages->GetHeight()) / 2;
      break;
    case vaBottom:
      y = GetClientHeight() - FImages->GetHeight();
      break;
  }
  FImages->Draw(GetCanvas(), x, y, FItemIndex);
}

// The line shows as SetItemIndex shows it: a name or value list shows its part, not the line.
void TJyComboBox::Loaded() {
  inherited::Loaded();
  // While a form is being read the index can arrive before the lines, and SetItemIndex then finds
  // no line to show. The text is therefore worked out again once everything is loaded.
  if (FItemIndex >= 0 && FItemIndex < FItems->GetCount())
    SetText(LineDisplayText(FItems->GetStrings(FItemIndex), FDisplayMode));
  else
    SetText("");
}
