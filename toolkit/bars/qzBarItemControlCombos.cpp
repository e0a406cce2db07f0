// Combo controls: the drop button and drop-down state, the list combo's preview, and the popup
// list box.

#include "toolkit/bars/qzBarItemControlCombos.h"

#include "controls/ListBox.h"
#include "controls/ScrollBars.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Regions.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

// Adds a drop button and an open or closed state to the in-place edit control, lets a list combo
// preview entries, and supplies the popup list for them. F4, Alt with an arrow and presses on the
// button lead to SetDroppedDown, which has the item open its drop-down or tells it that the list
// closed. The preview is an index the control keeps apart from the item's ItemIndex: arrows, wheel
// and list clicks move it, while Enter, Tab or a mouse release over an entry hand an index to the
// item. The focus stays in the editor, so keys meant for the list are sent on to its window.
TAVREN_CLASS_IMPL(TCustomqzBarComboControl)
TAVREN_CLASS_IMPL(TqzBarComboControl)
TAVREN_CLASS_IMPL(TqzBarDropDownListBox)

namespace {

// GetKeyState sets the high bit of a held key, which makes its short result negative. VK_MENU is
// Alt.
bool AnyShiftDown() { return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0; }

}  // namespace

// ---- Combo base ------------------------------------------------------------------------------------

TCustomqzBarComboControl::~TCustomqzBarComboControl() {
  // Going with its list open (the bar window rebuilds or goes): the list closes, but nothing of
  // the control is drawn any more.
  if (!FComboDroppedDown) return;
  // Cleared before the item hears of it, so a call to SetDroppedDown(false) from the close-up
  // handler finds nothing left to close.
  FComboDroppedDown = false;
  if (TCustomqzBarCombo* combo = GetCombo()) combo->FireCloseUp();
}

// Does nothing when the state is already the one asked for, or when the item is no combo or is
// read-only. The flag changes and the button repaints before the item is called, so its handlers
// already find the new state in IsDroppedDown.
void TCustomqzBarComboControl::SetDroppedDown(bool AFlag) {
  TCustomqzBarCombo* combo = GetCombo();
  if (FComboDroppedDown == AFlag || !combo || combo->GetReadOnly()) return;
  FComboDroppedDown = AFlag;
  Repaint();
  if (!AFlag) {
    combo->FireCloseUp();
    return;
  }
  TCustomqzBarControl* parent = GetParent();
  TRect r = GetItemRect();
  TPoint anchor;
  // In a submenu or on a vertical bar the list opens beside the item, from its top right corner.
  // Otherwise it hangs under the edit area: with the item at 10 and the edit starting at 60, the
  // anchor is 10 + (60 - 10) = 60.
  if (dynamic_cast<TqzBarSubMenuControl*>(parent) || parent->IsVertical()) {
    anchor = TPoint(r.Right, r.Top);
  } else {
    TRect edit;
    GetEditAreaRect(edit);
    anchor = TPoint(r.Left + (edit.Left - r.Left), r.Bottom);
  }
  anchor = parent->ClientToScreen(anchor);
  combo->OpenDropDownAt(anchor.X, anchor.Y);
}

void TCustomqzBarComboControl::EnabledChanged() {
  SetDroppedDown(false);
  inherited::EnabledChanged();
}

void TCustomqzBarComboControl::Deactivate(bool AFlag) {
  // The list closes first, because the inherited call ends the editing that the list belongs to.
  SetDroppedDown(false);
  inherited::Deactivate(AFlag);
}

void TCustomqzBarComboControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  if (ARefresh) GetDrawParams()->DropDownOpen = FComboDroppedDown;
}

void TCustomqzBarComboControl::CalcPartRects() {
  inherited::CalcPartRects();
  std::vector<TRect> parts = GetPartRects();
  // The inherited layout has sized the vector by GetPartCount, which counts the button here, so
  // the painter finds a slot for it.
  Painter()->CalcComboPartRects2(GetDrawParams(), GetItemRect(), parts);
  SetPartRects(parts);
}

bool TCustomqzBarComboControl::OwnsWindow(HWND AWnd) {
  if (inherited::OwnsWindow(AWnd)) return true;
  TCustomqzBarCombo* combo = GetCombo();
  // The drop-down window counts as the control's own just while it is open, so that a click in the
  // list is not taken for one outside the control.
  HWND dropDown = FComboDroppedDown && combo ? combo->GetDropDownHandle() : nullptr;
  return dropDown && IsWindowVisible(dropDown) && (AWnd == dropDown || IsChild(dropDown, AWnd));
}

void TCustomqzBarComboControl::FilterMenuKeyDown(Word& AKey, TShiftState AShift) {
  // Only keys with Alt held arrive here: Alt+Up and Alt+Down open and close the list.
  if (AKey == VK_UP || AKey == VK_DOWN) {
    // Zeroing the key marks it as consumed for InnerWndProc. The inherited filter still runs and
    // counts the key-down, which the handling of the later key-ups relies on.
    SetDroppedDown(!FComboDroppedDown);
    AKey = 0;
  }
  inherited::FilterMenuKeyDown(AKey, AShift);
}

void TCustomqzBarComboControl::FilterMenuKeyUp(Word& AKey) {
  // The inherited call resets the key count even for a zeroed key. After Alt down (1), Down (2)
  // and the release of Down (0), the release of Alt finds 0 and is swallowed, so Alt+Down does not
  // also start the menu bar.
  if (AKey == VK_UP || AKey == VK_DOWN) AKey = 0;
  inherited::FilterMenuKeyUp(AKey);
}

void TCustomqzBarComboControl::InnerWndProc(TMessage& Message) {
  // Handlers run by the messages below may destroy the control, so the guard is asked before
  // members are touched again.
  TqzObjectGuard guard(this);
  TCustomqzBarCombo* combo = GetCombo();
  UINT msg = Message.Msg;
  if (msg == WM_KEYDOWN && Message.WParam == VK_F4) {
    SetDroppedDown(!FComboDroppedDown);
    return;
  }
  // Each key-down decides anew where its characters go. The WM_CHAR it produces arrives after it
  // and reads the flag.
  if (msg == WM_KEYDOWN) FKeyWentToDropDown = false;
  if ((msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR) && FComboDroppedDown && combo) {
    HWND dropDown = combo->GetDropDownHandle();
    Word key = static_cast<Word>(Message.WParam);
    // A character goes where the key that typed it went: the item's check knows keys, and a
    // character's code read as a key ('(' as Down) would take it from the editor.
    bool taken = dropDown && (msg == WM_CHAR ? FKeyWentToDropDown
                                             : combo->KeyGoesToDropDown(key, KeyDataToShiftState(Message.LParam)));
    if (taken) {
      if (msg == WM_KEYDOWN) FKeyWentToDropDown = true;
      Message.Result = SendMessage(dropDown, msg, Message.WParam, Message.LParam);
      return;
    }
  }
  inherited::InnerWndProc(Message);
  HWND window = GetInnerWindow();
  // The inherited handling may have ended the editing or the control itself. With no visible
  // editor left, the press has nothing to open.
  if (!guard.Alive() || !window || !IsWindowVisible(window)) return;
  bool press = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
  // Remembers the state before this press changes it. A press on a closed combo opens the list,
  // and its release finds false and leaves it open. A press on an open one does nothing yet, and
  // its release closes the list.
  if (press) FWasDroppedOnPress = FComboDroppedDown;
  Integer part = GetHotPart();
  // Without a visible editor there is nowhere to type, so the whole edit part works as the drop
  // button.
  bool onButton = part == qzComboButtonPart || (EditorHidden() && part == qzEditPart);
  if (onButton && ((!FWasDroppedOnPress && press) || (FWasDroppedOnPress && msg == WM_LBUTTONUP)))
    SetDroppedDown(!FComboDroppedDown);
}

void TCustomqzBarComboControl::AdjustFrameRect(TRect& R) {
  TRect metrics;
  Painter()->ClassRef()->ComboButtonMetrics(GetDrawParams()->PaintKind, metrics);
  // The frame reaches past the edit to take in the button. With the button ending at 200 and a
  // right metric of 1, it ends at 201.
  R.Right = GetPartRects()[qzComboButtonPart].Right + metrics.Right;
}

void TCustomqzBarComboControl::PaintEditArea() {
  const TRect& button = GetPartRects()[qzComboButtonPart];
  // The button stands on the bar's background where the look draws no face of its own.
  Painter()->ClassRef()->FillItemBackground(this, GetCanvas()->DCHandle(), false, GetParent()->BackgroundBrush(), button);
  Painter()->ComboDrawDropButton(GetDrawParams(), button);
  inherited::PaintEditArea();
}

// Unlike in a plain edit control, being in place is not enough to leave the text to the window: a
// combo with a hidden editor goes on painting its text itself.
bool TCustomqzBarComboControl::PaintsText() { return !(IsEnabled() && GetInPlaceActive() && !EditorHidden()); }

// ---- Combo with a list -----------------------------------------------------------------------------

Integer TqzBarComboControl::ValidPreviewIndex() const {
  TqzBarCustomCombo* combo = GetListCombo();
  // Checked on each use instead of when stored. With three entries 0 to 2 pass, while 3 or a
  // missing combo gives -1.
  return combo && FPreviewIndex >= 0 && FPreviewIndex < combo->GetItems()->GetCount() ? FPreviewIndex : -1;
}

void TqzBarComboControl::SetPreviewIndex(Integer AIndex) {
  FPreviewIndex = AIndex;
  LoadText();
  if (EditorHidden()) Repaint();
}

void TqzBarComboControl::LoadText() {
  // A valid preview takes precedence over the item's text, so a reload while editing keeps showing
  // the previewed entry.
  Integer index = ValidPreviewIndex();
  if (index < 0)
    inherited::LoadText();
  else
    SetInnerText(GetListCombo()->GetItems()->GetStrings(index));
}

void TqzBarComboControl::SetInPlaceActive(bool AFlag) {
  if (AFlag && GetListCombo()) {
    // The preview starts anew at the chosen entry; showing it is no change of the user's.
    FPreviewIndex = GetListCombo()->GetItemIndex();
    ReloadText();
    if (EditorHidden()) Repaint();
  }
  inherited::SetInPlaceActive(AFlag);
}

void TqzBarComboControl::InnerWndProc(TMessage& Message) {
  TqzBarCustomCombo* combo = GetListCombo();
  if (combo && !combo->GetReadOnly()) {
    Integer count = combo->GetItems()->GetCount();
    Integer preview = ValidPreviewIndex();
    Word key = static_cast<Word>(Message.WParam);
    // Plain arrows step through the entries while the list is closed. With three entries, Down
    // goes from -1 to 0 and stops at 2, and Up stops at 0. At either end the key is still
    // swallowed, so the caret does not move.
    if (Message.Msg == WM_KEYDOWN && (key == VK_UP || key == VK_DOWN) && !IsDroppedDown() && !AnyShiftDown()) {
      if (key == VK_UP && preview > 0) SetPreviewIndex(preview - 1);
      if (key == VK_DOWN && preview < count - 1) SetPreviewIndex(preview + 1);
      return;
    }
    if (Message.Msg == WM_KEYDOWN && (key == VK_RETURN || key == VK_TAB) && preview >= 0) {
      String text;
      GetInnerText(text);
      // The preview is committed just when the editor still shows that entry. Text edited since
      // then is left for the inherited handling of the key to store.
      if (combo->GetItems()->GetStrings(preview) == text) combo->SetItemIndex(preview);
      HWND window = GetInnerWindow();
      // Setting the index may have closed the editor, and then there is no window for the key to
      // go on to.
      if (!window || !IsWindowVisible(window)) return;
    }
    if (Message.Msg == WM_MOUSEWHEEL) {
      // The high word is the signed wheel distance: 120 is a turn up, while 0xFF88 reads as -120,
      // a turn down.
      bool down = static_cast<short>(HIWORD(Message.WParam)) <= 0;
      HWND dropDown = IsDroppedDown() ? combo->GetDropDownHandle() : nullptr;
      // An open list scrolls by a line and the preview stays. A closed one steps the preview as
      // the arrows do.
      if (dropDown)
        SendMessage(dropDown, WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
      else if (down && preview < count - 1)
        SetPreviewIndex(preview + 1);
      else if (!down && preview > 0)
        SetPreviewIndex(preview - 1);
      return;
    }
  }
  inherited::InnerWndProc(Message);
}

// ---- The drop-down list box ------------------------------------------------------------------------

TqzBarDropDownListBox::TqzBarDropDownListBox(TqzBarCustomCombo* ACombo) : TCustomListBox(nullptr), FCombo(ACombo) {
  // The list box brings no border of its own: WM_NCCALCSIZE reserves the room and PaintFrame draws
  // the painter's border there.
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawVariable);
  SetVisible(false);
}

TCustomqzBarControl* TqzBarDropDownListBox::OwnerBar() const {
  TqzBarItemLink* link = FCombo->GetActiveLink();
  return link ? link->GetBarControl() : nullptr;
}

void TqzBarDropDownListBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // A popup of its own above everything, owned by the bar window it drops from.
  // As a combo's list it never takes the focus from the editor.
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | LBS_COMBOBOX;
  Params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  // Windows keeps the screen image under the list and can put it back on closing without
  // repainting the windows below.
  Params.WindowClass.style |= CS_SAVEBITS;
  TCustomqzBarControl* bar = OwnerBar();
  Params.WndParent = bar && bar->HandleAllocated() ? bar->GetHandle() : nullptr;
}

void TqzBarDropDownListBox::CreateWnd() {
  inherited::CreateWnd();
  // Performs the message alone, without SetFocus, so the real focus does not move.
  Perform(WM_SETFOCUS, 0, 0);
}

void TqzBarDropDownListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  TCustomqzBarControl* bar = OwnerBar();
  if (!bar) return;
  FCombo->PaintListItem(bar->Painter(), Index, State, Rect);
}

void TqzBarDropDownListBox::MeasureItem(Integer Index, Integer& Height) { Height = FCombo->ItemHeightOf(Index); }

void TqzBarDropDownListBox::ReleaseOverEntry() {
  // Entry and link are read before the bars are hidden, since hiding them can close this list. The
  // item gets its new index last, and with no entry under the release the bars just close.
  Integer value = GetItemIndex();
  if (TqzBarItemLink* link = FCombo->GetActiveLink()) link->GetSourceLink()->RegisterUse(true);
  HideActiveBarControl();
  if (value >= 0) FCombo->SetItemIndex(value);
}

void TqzBarDropDownListBox::PaintFrame() {
  TCustomqzBarControl* bar = OwnerBar();
  if (!bar) return;
  TqzBarPainter* painter = bar->Painter();
  Integer border = painter->ClassRef()->DropDownListBorderSize();
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  TRect r(0, 0, window.Width(), window.Height());
  HDC dc = ::GetWindowDC(GetHandle());
  // Cuts the client area out, so the border cannot paint over entries. A 100 by 80 window with a
  // border of 1 loses the area from (1, 1) to (99, 79).
  ExcludeClipRect(dc, border, border, r.Right - border, r.Bottom - border);
  painter->DrawDropDownListBorder(dc, GetColor(), r);
  ReleaseDC(GetHandle(), dc);
}

void TqzBarDropDownListBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
      // Without activation by the click, the editor keeps the focus and the in-place editing goes
      // on.
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_CAPTURECHANGED:
      inherited::WndProc(Message);
      FPressPending = false;
      return;
    case WM_NCCALCSIZE: {
      inherited::WndProc(Message);
      TCustomqzBarControl* bar = OwnerBar();
      Integer border = bar ? bar->Painter()->ClassRef()->DropDownListBorderSize() : 0;
      // The parameter points at the proposed window rectangle in both forms of the message, as the
      // larger structure begins with it. Shrinking it leaves the border outside the client area.
      auto* r = reinterpret_cast<RECT*>(Message.LParam);
      InflateRect(r, -border, -border);
      return;
    }
    case WM_NCPAINT:
      inherited::WndProc(Message);
      PaintFrame();
      return;
    case WM_LBUTTONUP: {
      // Read before the inherited call: that may release the capture, and WM_CAPTURECHANGED clears
      // the flag.
      bool pending = FPressPending;
      inherited::WndProc(Message);
      if (pending) {
        // The release of the press that opened the list picks nothing.
        if (GetCapture() == GetHandle()) ReleaseCapture();
        return;
      }
      ReleaseOverEntry();
      return;
    }
    case WM_KEYDOWN:
      // With no current entry the first visible one becomes current, so the key starts from what
      // the user sees.
      if (GetItemIndex() < 0 && GetCount() > 0) SetItemIndex(GetTopIndex());
      break;
    case WM_MOUSEMOVE: {
      TPoint p(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
      TRect client = GetClientRect();
      if (GetCapture() == GetHandle() && FPressPending && PtInRect(&client, p)) {
        // The held press moved into the list: the list tracks it from here.
        FPressPending = false;
        // The list box never saw the button go down inside it, so it gets a press at this point to
        // start its own tracking. The flag is already clear, so this happens once per press.
        TMessage press{WM_LBUTTONDOWN, MK_LBUTTON, Message.LParam, 0};
        inherited::WndProc(press);
      }
      // The entry under a mouse without a held button is only marked (the list's own hot tracking
      // reports it as a selection change): the editor shows an entry once it is clicked, dragged
      // over or reached with the keys.
      FHotTracking = (Message.WParam & MK_LBUTTON) == 0;
      try {
        inherited::WndProc(Message);
        Integer index = ItemAtPos(p, true);
        if (index >= 0 && index != GetItemIndex()) SetItemIndex(index);
      } catch (...) {
        FHotTracking = false;
        throw;
      }
      FHotTracking = false;
      return;
    }
    default:
      break;
  }
  inherited::WndProc(Message);
}

void TqzBarDropDownListBox::Click() {
  inherited::Click();
  // A mere hover moves the mark in the list but leaves the editor's text and the preview alone.
  if (FHotTracking) return;
  TqzBarItemLink* link = FCombo->GetActiveLink();
  auto* control = link ? dynamic_cast<TqzBarComboControl*>(link->GetControl()) : nullptr;
  if (control && GetItemIndex() >= 0) control->SetPreviewIndex(GetItemIndex());
}
