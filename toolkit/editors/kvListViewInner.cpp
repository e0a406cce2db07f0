// The inner list view: traffic handed to the container and the header painted by the painters.


#include "controls/Header.h"
#include "gdi/Regions.h"
#include "toolkit/editors/kvListView.h"
#include "user/Painting.h"
#include "user/WindowClasses.h"
#include "user/WindowDC.h"
#include "vcl/ControlsMessages.h"

TAVREN_CLASS_IMPL(TkvCustomInnerListView)

TAVREN_MESSAGE_TABLE(TkvCustomInnerListView, MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
                     MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus), MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
                     MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown), MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize),
                     MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint), MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged),
                     MESSAGE_HANDLER(WM_PARENTNOTIFY, WMParentNotify), MESSAGE_HANDLER(CM_HINTSHOW, CMHintShow),
                     MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter), MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave),
                     MESSAGE_HANDLER(CN_NOTIFY, CNNotify), MESSAGE_HANDLER(HeaderItemInfoRequest, HeaderItemInfo))

TkvCustomInnerListView::TkvCustomInnerListView(TComponent* AOwner) : TkvInnerControlRelay<TListView>(AOwner) {
  FKvCanvas = std::make_unique<TkvCanvas>(GetCanvas());
  FHeader = std::make_unique<TkvListViewHeader>(
      this, FKvCanvas.get(), [this]() -> TkvContainer* { return FContainer; }, [this] { PaintHeader(); });
  SetBorderStyle(bsNone);
  FControlStyle.Include(csDoubleClicks);
  GetIconOptions()->SetArrangement(TIconArrangement::iaTop);
  GetIconOptions()->SetAutoArrange(false);
  GetIconOptions()->SetWrapText(true);
  SetParentColor(false);
  SetParentFont(true);
  SetShowColumnHeaders(true);
}

TkvCustomInnerListView::~TkvCustomInnerListView() {
  FHeader.reset();
  FKvCanvas.reset();
}

void TkvCustomInnerListView::DeleteSelected() {
  if (GetReadOnly()) return;
  TListView::DeleteSelected();
}

bool TkvCustomInnerListView::CanEdit(TListItem* Item) {
  if (FContainer && FContainer->GetReadOnly()) return false;
  return TListView::CanEdit(Item);
}

void TkvCustomInnerListView::DoCancelEdit() {
  if (IsEditing() && FContainer && !FContainer->IsBeingDestroyed()) FContainer->FOnCancelEdit(FContainer);
}

void TkvCustomInnerListView::InvalidateHeader() { FHeader->Invalidate(); }

void TkvCustomInnerListView::PaintHeader() { FHeader->PaintSections(); }

void TkvCustomInnerListView::HeaderItemInfo(TMessage& Message) {
  FHeader->ItemInfo(static_cast<Integer>(Message.WParam), *reinterpret_cast<THeaderItemInfo*>(Message.LParam));
}

// A cell editor stays where it was put: it ends before its row goes, and as soon as the rows have
// moved under it (a scroll by the bars, the wheel or the list's own keys, a resize that shows more
// rows, a row put before its own), keeping what was typed. Left over another row, or over none,
// the editor's keys would change a cell it does not cover.
static bool DropsRows(UINT Msg) { return Msg == LVM_DELETEITEM || Msg == LVM_DELETEALLITEMS; }

void TkvCustomInnerListView::WndProc(TMessage& Message) {
  if (FContainer && FContainer->HandleInnerCNKey(Message)) return;
  if (FContainer && DropsRows(Message.Msg)) FContainer->EndCellEdit();
  TWeakRef<TkvCustomInnerListView> self(this);
  TListView::WndProc(Message);
  if (!self) return;
  if (FContainer && FContainer->FCellEdit) FContainer->FCellEdit->EndIfMoved();
  if (!self) return;
  if (Message.Msg == WM_PAINT && FContainer && ScrollStateChanged()) FContainer->PostRefresh();
  if (Message.Msg == WM_NOTIFY && FContainer) {
    auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
    if (header && header->hwndFrom == FHeader->GetHandle() && header->code == HDN_ITEMCHANGED) {
      FContainer->EndCellEdit();
      // Only the ranges changed: the bars themselves move with the list's non-client area.
      FContainer->UpdateInnerScrollBars(true);
    }
  }
}

void TkvCustomInnerListView::CreateParams(TCreateParams& Params) {
  TListView::CreateParams(Params);
  if (!FContainer) return;
  if (FContainer->GetIconOptions()->GetAutoArrange())
    Params.Style |= LVS_AUTOARRANGE;
  else
    Params.Style &= ~LVS_AUTOARRANGE;
  if (!GetShowColumnHeaders()) Params.Style |= LVS_NOCOLUMNHEADER;
}

void TkvCustomInnerListView::CreateWnd() {
  TListView::CreateWnd();
  // The header is made while the window is made; take it here should that notice have gone by.
  FHeader->Take(reinterpret_cast<HWND>(SendMessage(GetHandle(), LVM_GETHEADER, 0, 0)));
  if (!FContainer) return;
  FContainer->UpdateInnerScrollBars(false);
  FContainer->SyncInnerControlLook();
}

void TkvCustomInnerListView::Loaded() {
  TListView::Loaded();
  FSavedHint = GetHint();
  if (FContainer) FContainer->ApplyIconOptions();
}

bool TkvCustomInnerListView::ScrollStateChanged() {
  // Mirroring the bars repaints them over the list: only a change of the list's own bars asks for it.
  TScrollState state;
  for (int bar = 0; bar < 2; ++bar) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!GetScrollInfo(GetHandle(), bar == 0 ? SB_HORZ : SB_VERT, &info)) info = SCROLLINFO();
    state.Values[bar * 4] = info.nMin;
    state.Values[bar * 4 + 1] = info.nMax;
    state.Values[bar * 4 + 2] = static_cast<Integer>(info.nPage);
    state.Values[bar * 4 + 3] = info.nPos;
  }
  RECT window;
  GetWindowRect(GetHandle(), &window);
  state.Values[8] = window.Right - window.Left;
  state.Values[9] = window.Bottom - window.Top;
  if (state == FLastScrollState) return false;
  FLastScrollState = state;
  return true;
}

// ---- Header ----------------------------------------------------------------------------------

void TkvCustomInnerListView::WMParentNotify(TMessage& Message) {
  InheritedMessage(Message);
  FHeader->ChildCreated(Message.WParam, Message.LParam);
}

// ---- Traffic handed to the container -------------------------------------------------------

TkvContainer* TkvCustomInnerListView::RelayTarget() const { return FContainer; }

// A dock the list would start is the container's drag.
void TkvCustomInnerListView::DoStartDock(TDragDockObject*&) {
  if (FContainer) FContainer->BeginAutoDrag();
}

void TkvCustomInnerListView::WMLButtonDown(TMessage& Message) {
  InheritedMessage(Message);
  // A drag the platform started here becomes the container's.
  if (FContainer && Dragging()) {
    EndDrag(false);
    FContainer->BeginDrag(false, -1);
  }
}

// ---- Label editing and notifications -------------------------------------------------------

void TkvCustomInnerListView::CNNotify(TMessage& Message) {
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  if (header->code != LVN_ENDLABELEDIT) {
    InheritedMessage(Message);
    return;
  }
  auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  if (info->item.iItem == -1) return;
  if (info->item.pszText) {
    if (info->item.iItem < GetItems()->GetCount() && CanChange(GetItems()->GetItem(info->item.iItem), ctText))
      Edit(info->item);
  } else {
    DoCancelEdit();
  }
}

// ---- Info tips -----------------------------------------------------------------------------

void TkvCustomInnerListView::CMHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  TListItem* item = GetItemAt(info->CursorPos.X, info->CursorPos.Y);
  if (item == FLastHintItem) return;
  if (!GetOnInfoTip()) {
    SetHint(FSavedHint);
    InheritedMessage(Message);
  } else if (item) {
    String text = item->GetCaption();
    GetOnInfoTip()(this, item, text);
    info->HintStr = text;
    SetHint(text);
    // In client coordinates, as the hint machinery takes it: it moves the rectangle to the screen
    // itself, and a rectangle already there would never hold the cursor.
    info->CursorRect = item->DisplayRect(drBounds);
    TPoint corner = ClientToScreen(info->CursorRect.TopLeft());
    info->HintPos = TPoint(corner.X + GetSystemMetrics(SM_CXCURSOR), corner.Y + GetSystemMetrics(SM_CYCURSOR));
    info->HintMaxWidth = GetClientWidth();
  }
  FLastHintItem = item;
}

void TkvCustomInnerListView::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TkvInnerControlRelay<TListView>::MouseMove(Shift, X, Y);
  // Away from the items the list's own hint is back.
  if (!GetItemAt(X, Y)) SetHint(FSavedHint);
}

// ---- Non-client area and scroll bars -------------------------------------------------------

void TkvCustomInnerListView::WMNCPaint(TMessage&) { PaintScrollBarCorner(); }

void TkvCustomInnerListView::WMWindowPosChanged(TMessage& Message) {
  if (!IsDestroying() && FContainer) FContainer->UpdateInnerScrollBars(false);
  InheritedMessage(Message);
  if (IsDestroying() || !FContainer || !FContainer->HorzScrollBarShown() || !FContainer->VertScrollBarShown()) return;
  TRect r;
  SizeGripScreenRect(this, r);
  HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  SendMessage(GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
  DeleteObject(region);
}

void TkvCustomInnerListView::WMNCCalcSize(TMessage& Message) {
  InheritedMessage(Message);
  if (FContainer && !FContainer->ScrollBarsCalculating()) FContainer->UpdateInnerScrollBars(false);
}
