// The inner list box: traffic handed to the container, incremental search and mirrored bars.

#include "controls/ListBox.h"
#include "gdi/Regions.h"
#include "gdi/TextClusters.h"
#include "toolkit/editors/kvContainer.h"
#include "user/Painting.h"
#include "user/WindowDC.h"
#include "vcl/ControlsMessages.h"

namespace {

// How many bytes the UTF-8 sequence that starts with Lead has (1 for a plain or stray byte).
Integer SequenceLength(Byte Lead) {
  // The test runs from the highest range down, so each return only has to check one bound. 0xE2
  // gives 3 and 0xF0 gives 4, while 0xF5 fails the first test and then falls to 1 in the second.
  if (Lead >= 0xF0 && Lead <= 0xF4) return 4;
  if (Lead >= 0xE0) return Lead <= 0xEF ? 3 : 1;
  // Continuation bytes (0x80 to 0xBF) and the leads 0xC0 and 0xC1, which no valid UTF-8 text
  // contains, fall through to 1.
  if (Lead >= 0xC2) return 2;
  return 1;
}

// The top two bits of a continuation byte are 10, so 0xA9 passes while 0x41 and 0xC3 do not.
bool IsContinuation(Byte B) { return (B & 0xC0) == 0x80; }


}  // namespace

TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomInnerListBox, PROPERTY(AutoCompleteDelay).Default(500))

TAVREN_MESSAGE_TABLE(TkvCustomInnerListBox, MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
                     MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus), MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
                     MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown), MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize),
                     MESSAGE_HANDLER(WM_SETREDRAW, WMSetRedraw), MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint),
                     MESSAGE_HANDLER(WM_PRINT, WMPrint), MESSAGE_HANDLER(WM_PRINTCLIENT, WMPrintClient),
                     MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged),
                     MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem), MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
                     MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave))

TkvCustomInnerListBox::TkvCustomInnerListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  FKvCanvas = std::make_unique<TkvCanvas>(GetCanvas());
  FLookAndFeel = std::make_unique<TkvLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(MakeEvent<&TkvCustomInnerListBox::LookAndFeelChanged>(this));
  FHScrollBar = new TkvScrollBar(this);
  FVScrollBar = new TkvScrollBar(this);
  FHScrollBar->SetKind(sbHorizontal);
  FVScrollBar->SetKind(sbVertical);
  FHScrollBar->SetOnScroll(MakeEvent<&TkvCustomInnerListBox::HScroll>(this));
  FVScrollBar->SetOnScroll(MakeEvent<&TkvCustomInnerListBox::VScroll>(this));
  for (TkvScrollBar* bar : {FHScrollBar, FVScrollBar}) {
    bar->SetSmallChange(1);
    bar->SetVisible(false);
    // Ensures that Notification hears of a bar's destruction and clears the matching pointer.
    bar->FreeNotification(this);
    // The bars take their look from the list box's own settings object, which the destructor has
    // to undo before that object goes.
    bar->GetLookAndFeel()->AttachToMaster(FLookAndFeel.get());
  }
  SetBorderStyle(bsNone);
  FControlStyle = FControlStyle - TControlStyle{csOpaque} + TControlStyle{csDoubleClicks};
  SetParentColor(false);
  SetParentFont(true);
}

TkvCustomInnerListBox::~TkvCustomInnerListBox() {
  // Bars placed on the container are freed with the list box; the container's own children go
  // with it otherwise.
  for (TkvScrollBar* bar : {FHScrollBar, FVScrollBar}) {
    // The bars outlive this destructor body, so they must let go of FLookAndFeel before it is
    // reset below. A pointer is null here if Notification has already seen that bar go.
    if (bar) bar->GetLookAndFeel()->AttachToMaster(nullptr);
  }
  FLookAndFeel.reset();
  FKvCanvas.reset();
}

// Keeps the two bar pointers honest: once a bar is removed its pointer is null, which is why the
// scrolling and grip code tests them before use.
void TkvCustomInnerListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FHScrollBar) FHScrollBar = nullptr;
  if (AComponent == FVScrollBar) FVScrollBar = nullptr;
}

void TkvCustomInnerListBox::LookAndFeelChanged(TkvLookAndFeel*, TkvLookAndFeelValues) {
  if (HandleAllocated()) Invalidate();
}

// The container gets a look at each message on its way to the native window procedure, and a true
// result stops it there.
void TkvCustomInnerListBox::DefaultHandler(TMessage& Message) {
  if (FContainer && FContainer->PreviewInnerMessage(Message)) return;
  TCustomListBox::DefaultHandler(Message);
}

// Calls the native list box procedure directly, so the message passes neither WndProc nor
// DefaultHandler and the container does not preview it.
LRESULT TkvCustomInnerListBox::CallDefault(UINT Message, WPARAM WParam, LPARAM LParam) {
  return CallWindowProc(FDefWndProc, GetHandle(), Message, WParam, LParam);
}

void TkvCustomInnerListBox::WndProc(TMessage& Message) {
  if (FContainer && FContainer->HandleInnerCNKey(Message)) return;
  // Handlers run by the inherited call may free the list box, so no member is touched afterwards
  // until this reference has been tested.
  TWeakRef<TkvCustomInnerListBox> self(this);
  TCustomListBox::WndProc(Message);
  if (!self) return;
  // The native control has already handled the message at this point, so the bars are read from
  // its new scroll state and not from the old one.
  switch (Message.Msg) {
    case WM_SETREDRAW:
      // Switching redraw off changes nothing to mirror; only switching it back on goes on to the
      // update.
      if (Message.WParam == 0) break;
      [[fallthrough]];
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX:
    case LB_SETCARETINDEX:
    // A virtual list's new count changes the native range without a frame change: left out, the
    // toolkit bar would keep the old range and could not reach the new items.
    case LB_SETCOUNT:
    case WM_MOUSEWHEEL:
    case CM_WININICHANGE: UpdateScrollBars(); break;
    default: break;
  }
}

void TkvCustomInnerListBox::DestroyWindowHandle() {
  // The lock belongs to the window being destroyed. If the handle went between WM_SETREDRAW off
  // and on and the flag stayed set, UpdateScrollBars would keep returning early for the next
  // window.
  FRedrawLocked = false;
  TCustomListBox::DestroyWindowHandle();
}

// ---- Traffic handed to the container -------------------------------------------------------

void TkvCustomInnerListBox::Click() {
  TCustomListBox::Click();
  if (!FContainer) return;
  // Selecting an item can scroll the list, so the vertical bar is set to the current top item
  // before the container reacts.
  if (FVScrollBar) FVScrollBar->SetPosition(GetTopIndex());
  FContainer->Click();
}

void TkvCustomInnerListBox::DblClick() {
  TCustomListBox::DblClick();
  if (FContainer) FContainer->DblClick();
}

void TkvCustomInnerListBox::DragDrop(TObject* Source, Integer X, Integer Y) {
  // Adding Left and Top turns list box coordinates into those of its parent: with the list box at
  // (2, 20), the point (5, 3) becomes (7, 23). The mouse methods below shift their points the same
  // way.
  if (FContainer) FContainer->DragDrop(Source, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerListBox::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (FContainer) FContainer->DragOver(Source, X + GetLeft(), Y + GetTop(), State, Accept);
}

bool TkvCustomInnerListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (FContainer && FContainer->DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return TCustomListBox::DoMouseWheel(Shift, WheelDelta, MousePos);
}

TPopupMenu* TkvCustomInnerListBox::GetPopupMenuForContext() {
  return FContainer ? FContainer->GetPopupMenuForContext() : TCustomListBox::GetPopupMenuForContext();
}

// The container sees the key first and can consume it by setting Key to 0, in which case the list
// box does not handle it.
void TkvCustomInnerListBox::KeyDown(Word& Key, TShiftState Shift) {
  if (FContainer) FContainer->KeyDown(Key, Shift);
  if (Key != 0) TCustomListBox::KeyDown(Key, Shift);
}

void TkvCustomInnerListBox::KeyUp(Word& Key, TShiftState Shift) {
  // The container hears a Tab's release too, as the key 0.
  if (Key == VK_TAB) Key = 0;
  if (FContainer) FContainer->KeyUp(Key, Shift);
  if (Key != 0) TCustomListBox::KeyUp(Key, Shift);
}

void TkvCustomInnerListBox::KeyPress(Char& Key) {
  // A Tab character is dropped for both sides, whereas Enter below still reaches the container and
  // is dropped only afterwards.
  if (Key == '\t') Key = 0;
  if (FContainer && Key != 0) FContainer->KeyPress(Key);
  if (Key == '\r') Key = 0;
  if (Key == 0) return;
  TCustomListBox::KeyPress(Key);  // the OnKeyPress event
  // Search comes last, so neither a key consumed by the container nor one cleared by the event
  // handler joins the search text.
  if (Key != 0) IncrementalSearchKey(Key);
}

void TkvCustomInnerListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomInnerListBox> self(this);
  TCustomListBox::MouseDown(Button, Shift, X, Y);
  if (!self || !FContainer) return;
  TWeakRef<TkvContainer> container(FContainer);
  // The flag is set only while the container handles a press that began in the list box. The
  // handler may free the container, hence the weak reference tested before the flag is cleared.
  FContainer->SetInnerMouseDown(true);
  FContainer->MouseDown(Button, Shift, X + GetLeft(), Y + GetTop());
  if (container) container->SetInnerMouseDown(false);
}

void TkvCustomInnerListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomListBox::MouseMove(Shift, X, Y);
  if (FContainer) FContainer->MouseMove(Shift, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomListBox::MouseUp(Button, Shift, X, Y);
  if (FContainer) FContainer->MouseUp(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerListBox::MouseLeaveHook(TControl*) {
  if (FContainer) FContainer->RefreshViewInfo(true);
}

void TkvCustomInnerListBox::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // LParam names the control concerned; when it is null, the list box itself is meant.
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  MouseEnterHook(control ? control : this);
}

void TkvCustomInnerListBox::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  MouseLeaveHook(control ? control : this);
}

void TkvCustomInnerListBox::WMGetDlgCode(TMessage& Message) {
  InheritedMessage(Message);
  if (!FContainer) return;
  Message.Result |= DLGC_WANTCHARS;
  // A negative key state means Ctrl is down. Tab is then not claimed, so Ctrl+Tab stays available
  // for dialog navigation.
  if (GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
}

void TkvCustomInnerListBox::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (!FContainer || FContainer->IsBeingDestroyed() || IsDestroying()) return;
  // WParam is the window that lost the focus. When that is the container itself, focus has only
  // moved inside the same editor and no change is reported.
  HWND from = reinterpret_cast<HWND>(Message.WParam);
  if (!(FContainer->HandleAllocated() && from == FContainer->GetHandle())) FContainer->FireFocusChanged();
}

void TkvCustomInnerListBox::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (FContainer && !FContainer->IsBeingDestroyed()) FContainer->FireFocusChanged();
}

// With automatic dragging on the container, a press in the list box has to drag the container
// instead. The list box's own drag mode is made manual for the duration, so that the inherited
// handler starts no drag of its own, and is put back on every way out, exceptions included.
void TkvCustomInnerListBox::WMLButtonDown(TMessage& Message) {
  if (!FContainer || FContainer->GetDragMode() != dmAutomatic || FContainer->IsDesignTime()) {
    InheritedMessage(Message);
    return;
  }
  TWeakRef<TkvCustomInnerListBox> self(this);
  TWeakRef<TkvContainer> container(FContainer);
  TDragMode mode = GetDragMode();
  SetDragMode(dmManual);
  try {
    TShiftState shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
    TPoint p = MessagePoint(Message.LParam);
    Integer item = ItemAtPos(p, true);
    // Shift alone extends a range, so that press must reach the native list even on an item that
    // is already selected.
    bool shiftOnly = shift.Contains(ssShift) && !shift.Contains(ssCtrl);
    if (GetMultiSelect() && item >= 0 && GetSelected(item) && !shiftOnly) {
      // Dragging selected items must not turn the click into a new selection.
      container->BeginDrag(false, -1);
    } else {
      InheritedMessage(Message);
      // The inherited press may run handlers that free either object. In a multiple selection, a
      // press with Ctrl or Shift edits the selection and therefore starts no drag.
      if (self && container && (!GetMultiSelect() || (!shift.Contains(ssCtrl) && !shift.Contains(ssShift))))
        container->BeginDrag(false, -1);
    }
  } catch (...) {
    if (self) SetDragMode(mode);
    throw;
  }
  if (self) SetDragMode(mode);
}

void TkvCustomInnerListBox::WMNCCalcSize(TMessage& Message) {
  InheritedMessage(Message);
  // UpdateScrollBars can itself cause a frame recalculation; the flag keeps that nested message
  // from starting another update.
  if (!FScrollBarsCalculating) UpdateScrollBars();
}

void TkvCustomInnerListBox::WMSetRedraw(TMessage& Message) {
  Message.Result = CallDefault(WM_SETREDRAW, Message.WParam, Message.LParam);
  // The flag must change before the update below, because UpdateScrollBars returns at once while
  // it is set.
  FRedrawLocked = Message.WParam == 0;
  if (!FRedrawLocked && !IsDestroying()) UpdateScrollBars();
}

// ---- Incremental search --------------------------------------------------------------------

void TkvCustomInnerListBox::IncrementalSearchKey(Char& Key) {
  if (!GetAutoComplete()) return;
  DWORD now = GetTickCount();
  // The unsigned subtraction stays right when the tick counter wraps around to zero.
  if (now - FLastKeyTime >= FAutoCompleteDelay) FFilter.clear();
  FLastKeyTime = now;
  const auto byte = static_cast<Byte>(Key);
  if (Key == '\b') {
    // Removes everything from the returned position to the end of the search text.
    FFilter.erase(BackspaceStart(FFilter, FFilter.size()));
  } else if (SequenceLength(byte) == 1) {
    FFilter.push_back(Key);
  } else {
    // One WM_CHAR comes per byte: the rest of the character is taken from the queue, and only a
    // whole character joins the search text.
    String character(1, Key);
    MSG msg;
    for (Integer i = 1; i < SequenceLength(byte); ++i) {
      // The message is only peeked at first, so a character that does not continue the sequence
      // stays in the queue for normal handling.
      if (!HandleAllocated() || !PeekMessage(&msg, GetHandle(), WM_CHAR, WM_CHAR, PM_NOREMOVE) ||
          !IsContinuation(static_cast<Byte>(msg.wParam)))
        break;
      PeekMessage(&msg, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE);
      character.push_back(static_cast<Char>(msg.wParam));
    }
    if (static_cast<Integer>(character.size()) == SequenceLength(byte)) {
      FFilter += character;
      Key = 0;
    }
  }
  if (FFilter.empty()) {
    SetItemIndex(0);
    Click();
  } else {
    // The start index -1 makes LB_FINDSTRING search from the first item for a string beginning
    // with the text. A virtual list holds no strings to search, so it is asked through DoFindData.
    Integer found = IsVirtual() ? DoFindData(FFilter)
                                : static_cast<Integer>(SendMessage(GetHandle(), LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                   reinterpret_cast<LPARAM>(FFilter.c_str())));
    // Without a match the selection stays as it is, but the typed text is kept until a backspace
    // or the delay removes it.
    if (found >= 0) {
      if (GetMultiSelect()) {
        // SetItemIndex alone would not clear a multiple selection, so the range is deselected
        // first and then only the found item is selected.
        SendMessage(GetHandle(), LB_SELITEMRANGE, FALSE, MAKELPARAM(0, static_cast<WORD>(GetCount() - 1)));
        SendMessage(GetHandle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(static_cast<WORD>(found), static_cast<WORD>(found)));
      }
      SetItemIndex(found);
      Click();
    }
  }
  // Backspace, Enter and Escape are left for the caller; any other key counts as used by the
  // search.
  if (Key != '\b' && Key != '\r' && Key != 27) Key = 0;
}

// ---- Mirrored scroll bars ------------------------------------------------------------------

void TkvCustomInnerListBox::PlaceScrollBar(TkvScrollBar* Bar) {
  SCROLLBARINFO info;
  bool shown = false;
  TWinControl* parent = GetParent();
  // The first state entry describes the bar as a whole; an invisible or off-screen native bar gets
  // no toolkit counterpart.
  if (parent && parent->HandleAllocated() &&
      QueryScrollBarInfo(GetHandle(), Bar->GetKind() == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, info) &&
      !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))) {
    // The toolkit bar is enabled only if both the native bar and the parent are.
    Bar->SetEnabled(!(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && parent->GetEnabled());
    TPoint topLeft = parent->ScreenToClient(info.rcScrollBar.TopLeft());
    Integer width = info.rcScrollBar.Width();
    Integer height = info.rcScrollBar.Height();
    if (topLeft.X >= 0 && topLeft.Y >= 0 && width <= GetWidth() && height <= GetHeight()) {
      Bar->SetBounds(topLeft.X, topLeft.Y, width, height);
      shown = true;
    }
  }
  if (shown) {
    // Changing the parent can send messages that lead back to UpdateScrollBars, which returns
    // while this count is above zero.
    ++FScrollBarLockCount;
    Bar->SetParent(parent);
    --FScrollBarLockCount;
    Bar->SetCtl3D(false);
    // As siblings overlap, the bar has to be above the list box to cover the native one.
    Bar->BringToFront();
  } else {
    Bar->SetBounds(0, 0, 0, 0);
  }
  Bar->SetVisible(shown);
}

// Copies placement, range, page and position from the native bars to the toolkit bars. The native
// control remains the source of truth, so this may be called at any time and as often as needed.
void TkvCustomInnerListBox::UpdateScrollBars() {
  if (IsDestroying() || FScrollBarLockCount >= 1 || !ScrollBarInfoAvailable || FRedrawLocked || !HandleAllocated())
    return;
  FScrollBarsCalculating = true;
  for (TkvScrollBar* bar : {FHScrollBar, FVScrollBar}) {
    if (!bar) continue;
    PlaceScrollBar(bar);
    if (!bar->GetVisible()) continue;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(GetHandle(), bar->GetKind() == sbHorizontal ? SB_HORZ : SB_VERT, &info);
    // The page is capped at the range maximum: ten items give a maximum of 9, so a page of 12
    // becomes 9 and a page of 4 stays 4.
    Integer page = std::min<Integer>(static_cast<Integer>(info.nPage), info.nMax);
    bar->SetRangeAndPosition(info.nMin, info.nMax, info.nPos, page, true);
  }
  FScrollBarsCalculating = false;
}

void TkvCustomInnerListBox::HScroll(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  if (!FHScrollBar || !FHScrollBar->HandleAllocated()) return;
  CallDefault(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(ScrollCode), static_cast<WORD>(ScrollPos)),
              reinterpret_cast<LPARAM>(FHScrollBar->GetHandle()));
  // The position the native list really took is handed back, so the bar's thumb matches it.
  ScrollPos = GetScrollPos(GetHandle(), SB_HORZ);
}

void TkvCustomInnerListBox::VScroll(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  switch (ScrollCode) {
    case scLineUp:
    case scLineDown: SetTopIndex(ScrollPos); break;
    case scPosition:
    case scTrack:
      // The top item is set directly because WM_VSCROLL carries only 16 bits of position: item
      // 70000 would arrive as 4464.
      SetTopIndex(ScrollPos);
      ScrollPos = GetScrollPos(GetHandle(), SB_VERT);
      break;
    default:
      CallDefault(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(ScrollCode), static_cast<WORD>(ScrollPos)),
                  reinterpret_cast<LPARAM>(FVScrollBar ? FVScrollBar->GetHandle() : nullptr));
      ScrollPos = GetScrollPos(GetHandle(), SB_VERT);
      break;
  }
}

// Gives the corner where the two bars meet, relative to the window's top left as a window DC
// expects. With the window at (100, 50), a corner at (283, 233) on screen and bars 17 thick, the
// result runs from (183, 183) to (200, 200). It is empty unless both bars are visible.
TRect TkvCustomInnerListBox::SizeGripRect() {
  TWinControl* parent = GetParent();
  if (!parent || !FHScrollBar || !FVScrollBar || !FHScrollBar->GetVisible() || !FVScrollBar->GetVisible() ||
      !HandleAllocated())
    return TRect();
  TPoint corner = parent->ClientToScreen(TPoint(FVScrollBar->GetLeft(), FHScrollBar->GetTop()));
  TRect window;
  GetWindowRect(GetHandle(), &window);
  return Bounds(corner.X - window.Left, corner.Y - window.Top, FVScrollBar->GetWidth(), FHScrollBar->GetHeight());
}

void TkvCustomInnerListBox::PaintSizeGrip(HDC DC) {
  if (!ScrollBarInfoAvailable) return;
  TRect r = SizeGripRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  TColor color = clBtnFace;
  if (FContainer) color = FContainer->GetLookAndFeel()->ActivePainter()->DefaultColor32();
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  FillRect(DC, &r, brush);
  DeleteObject(brush);
}

void TkvCustomInnerListBox::WMNCPaint(TMessage& Message) {
  InheritedMessage(Message);
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(GetHandle());
  // Painted after the inherited frame, so it covers the native corner; the window DC is needed
  // because the corner lies outside the client area.
  PaintSizeGrip(dc);
  ReleaseDC(GetHandle(), dc);
}

void TkvCustomInnerListBox::WMPrint(TMessage& Message) {
  if (Message.LParam & PRF_NONCLIENT) {
    // With the flag cleared, the inherited print leaves out the native frame and bars, and the
    // corner is the only non-client part drawn here.
    Message.LParam &= ~PRF_NONCLIENT;
    PaintSizeGrip(reinterpret_cast<HDC>(Message.WParam));
  }
  InheritedMessage(Message);
}

void TkvCustomInnerListBox::WMPrintClient(TMessage& Message) {
  Message.Result = CallDefault(WM_PRINTCLIENT, Message.WParam, Message.LParam);
}

void TkvCustomInnerListBox::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (IsDestroying()) return;
  TRect r = SizeGripRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  SendMessage(GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
  DeleteObject(region);
}

void TkvCustomInnerListBox::CNDrawItem(TMessage& Message) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  TCanvas* canvas = GetCanvas();
  TOwnerDrawState state;
  if (item->itemState & ODS_SELECTED) state.Include(odSelected);
  if (item->itemState & ODS_FOCUS) state.Include(odFocused);
  if (item->itemState & ODS_DISABLED) state.Include(odDisabled);
  canvas->SetHandle(item->hDC);
  // Font and brush are assigned before the highlight colours, which would otherwise be
  // overwritten.
  canvas->SetFont(GetFont());
  canvas->SetBrush(GetBrush());
  if (state.Contains(odSelected)) {
    canvas->GetBrush()->SetColor(clHighlight);
    canvas->GetFont()->SetColor(clHighlightText);
  }
  TRect r = item->rcItem;
  // Windows sends the item number -1 for an empty list that has the focus. There is nothing to
  // draw then, so only the background is filled.
  if (static_cast<Integer>(item->itemID) < 0)
    canvas->FillRect(r);
  else
    DrawItem(static_cast<Integer>(item->itemID), r, state);
  if ((item->itemState & ODS_FOCUS) && DrawsFocusRect()) canvas->DrawFocusRect(r);
  // The DC belongs to the sender of the message and is valid only while it is handled, so the
  // canvas must not keep it.
  canvas->SetHandle(nullptr);
}
