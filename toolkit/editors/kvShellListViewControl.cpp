// The shell list view's container: the inner list's plumbing, its relays and its scrolling.

#include "controls/ListView.h"
#include "toolkit/editors/kvShellListView.h"
#include "toolkit/foundation/kvGraphics.h"

// ---- Inner list ------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvInnerShellListView)

TAVREN_MESSAGE_TABLE(TkvInnerShellListView, MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
                     MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus), MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
                     MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint), MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
                     MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave), MESSAGE_HANDLER(WM_PARENTNOTIFY, WMParentNotify),
                     MESSAGE_HANDLER(HeaderItemInfoRequest, HeaderItemInfo))

TkvInnerShellListView::TkvInnerShellListView(TComponent* AOwner)
    : TkvInnerControlRelay<TkvCustomInnerShellListView>(AOwner),
      FKvCanvas(std::make_unique<TkvCanvas>(GetCanvas())),
      FHeader(std::make_unique<TkvListViewHeader>(this, FKvCanvas.get(),
                                                  [this]() -> TkvContainer* { return FContainer; },
                                                  [this] { PaintHeader(); })) {
  // The inner list draws no border of its own. SetParentFont(true) makes it follow the container's
  // font once it is parented there, while SetParentColor(false) leaves its colour its own. The
  // header callbacks above read FContainer when they are called, not now, because the container
  // assigns it after this constructor has returned.
  SetBorderStyle(bsNone);
  FControlStyle.Include(csDoubleClicks);
  SetParentColor(false);
  SetParentFont(true);
  SetShowColumnHeaders(true);
  SetOnChange(MakeEvent<&TkvInnerShellListView::ItemChanged>(this));
}

TkvInnerShellListView::~TkvInnerShellListView() {
  // The header holds a raw pointer to the canvas, so it must go first.
  FHeader.reset();
  FKvCanvas.reset();
}

TkvContainer* TkvInnerShellListView::RelayTarget() const { return FContainer; }

void TkvInnerShellListView::PaintHeader() { FHeader->PaintSections(); }

void TkvInnerShellListView::InvalidateHeader() { FHeader->Invalidate(); }

// Passes the change to the container's OnChange, then refreshes its scroll bars. The handler may
// destroy the container, so a weak reference decides whether there is still anything to update. A
// change without an item skips the event but still refreshes the bars, and an exception from the
// handler is passed on after the refresh.
void TkvInnerShellListView::ItemChanged(TObject*, TListItem* Item, TItemChange Change) {
  if (!FContainer) return;
  TWeakRef<TkvCustomShellListView> container(FContainer);
  if (Item) {
    try {
      FContainer->FOnChange(FContainer, Item, Change);
    } catch (...) {
      if (container) container->UpdateInnerScrollBars(false);
      throw;
    }
  }
  if (container) container->UpdateInnerScrollBars(false);
}

void TkvInnerShellListView::CreateWnd() {
  TkvInnerControlRelay<TkvCustomInnerShellListView>::CreateWnd();
  // The header is made while the window is made; take it here should that notice have gone by.
  FHeader->Take(reinterpret_cast<HWND>(SendMessage(GetHandle(), LVM_GETHEADER, 0, 0)));
}

void TkvInnerShellListView::WMParentNotify(TMessage& Message) {
  InheritedMessage(Message);
  FHeader->ChildCreated(Message.WParam, Message.LParam);
}

void TkvInnerShellListView::HeaderItemInfo(TMessage& Message) {
  FHeader->ItemInfo(static_cast<Integer>(Message.WParam), *reinterpret_cast<THeaderItemInfo*>(Message.LParam));
}

void TkvInnerShellListView::BrowseTo(LPCITEMIDLIST List) {
  TkvCustomInnerShellListView::BrowseTo(List);
  // Without a window there is no scroll position to reset. With one, the new folder is shown from
  // its top left corner, and since both messages pass through WndProc the container's bars follow.
  if (!HandleAllocated()) return;
  SendMessage(GetHandle(), WM_HSCROLL, SB_LEFT, 0);
  SendMessage(GetHandle(), WM_VSCROLL, SB_TOP, 0);
}

void TkvInnerShellListView::WndProc(TMessage& Message) {
  // A message taken by the container's key handling or by its automatic drag never reaches the
  // list.
  if (FContainer && FContainer->HandleInnerCNKey(Message)) return;
  if (StartContainerAutoDrag(Message)) return;
  // Handling a message can destroy this control or detach it from its container, so both are
  // checked again before any member is used.
  TWeakRef<TkvInnerShellListView> self(this);
  TkvCustomInnerShellListView::WndProc(Message);
  if (!self || !FContainer) return;
  // These messages can change the range or position of the content. The container's bars are
  // updated after the inherited handling so that they are computed from the new state.
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case LVM_SETITEMCOUNT:
    case KVSM_ITEM_FETCHED:
    case KVSM_OPTIONS_CHANGED:
    case KVSM_SHELL_NOTIFY:
    case KVSM_ITEMS_ENUMERATED:
    case CM_WININICHANGE: FContainer->UpdateInnerScrollBars(false); break;
    case WM_SHOWWINDOW:
      // WParam is zero when the window is being hidden, and then the bars need no update.
      if (Message.WParam) FContainer->UpdateInnerScrollBars(false);
      break;
    default: break;
  }
}

void TkvInnerShellListView::WMNCPaint(TMessage& Message) {
  // The corner is painted after the inherited non-client painting, which would otherwise draw over
  // it.
  InheritedMessage(Message);
  PaintScrollBarCorner();
}

// ---- Container -------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomShellListView)

TkvCustomShellListView::TkvCustomShellListView(TComponent* AOwner, TClassOf<TkvCustomDataBinding> DataBindingClass)
    : TkvContainer(AOwner), FDataBindingClass(DataBindingClass) {
  MakeDataBinding();
  FInnerList = new TkvInnerShellListView(this);
  // The back pointer is set before SetParent, so that messages caused by parenting already find
  // the container in the inner list's WndProc.
  FInnerList->FContainer = this;
  FInnerList->SetAlign(alClient);
  FInnerList->SetParent(this);
  FInnerList->SetOnAddFolder(MakeEvent<&TkvCustomShellListView::RelayAddFolder>(this));
  FInnerList->SetOnBeforeNavigation(MakeEvent<&TkvCustomShellListView::RelayBeforeNavigation>(this));
  FInnerList->SetOnCompare(MakeEvent<&TkvCustomShellListView::RelayCompare>(this));
  FInnerList->SetOnRootChanged(MakeEvent<&TkvCustomShellListView::RootChanged>(this));
  FInnerList->SetOnSelectItem(MakeEvent<&TkvCustomShellListView::RelaySelectItem>(this));
  FInnerList->SetOnShellChange(MakeEvent<&TkvCustomShellListView::RelayShellChange>(this));
  SetInnerControl(FInnerList);
  SetBounds(GetLeft(), GetTop(), 250, 150);
}

void TkvCustomShellListView::AfterConstruction() {
  TkvContainer::AfterConstruction();
  // The constructor used the class it was handed. If GetDataBindingClass names another one now
  // that construction is over, the first binding is replaced, and MakeDataBinding connects the
  // events of the new one.
  if (GetDataBindingClass() == FDataBinding->ClassType()) return;
  FDataBindingClass = GetDataBindingClass();
  MakeDataBinding();
}

void TkvCustomShellListView::MakeDataBinding() {
  // The events belong to the binding object, so they have to be connected again whenever it is
  // replaced. All three lead to the same handler.
  FDataBinding.reset(FDataBindingClass.Create(this));
  FDataBinding->SetOnDataChanged(MakeEvent<&TkvCustomShellListView::DataBindingNotified>(this));
  FDataBinding->SetOnStateChanged(MakeEvent<&TkvCustomShellListView::DataBindingNotified>(this));
  FDataBinding->SetOnUpdateData(MakeEvent<&TkvCustomShellListView::DataBindingNotified>(this));
}

TkvCustomShellListView::~TkvCustomShellListView() {
  // Notification may already have cleared the pointer. Otherwise the inner list is detached before
  // it is deleted, so that messages sent during its destruction skip the container, which is
  // itself half destroyed by then.
  if (FInnerList) {
    FInnerList->FContainer = nullptr;
    delete FInnerList;
  }
}

void TkvCustomShellListView::Notification(TComponent* AComponent, TOperation Operation) {
  TkvContainer::Notification(AComponent, Operation);
  // Forgetting a list that is removed elsewhere keeps the destructor from deleting it a second
  // time.
  if (Operation == opRemove && AComponent == FInnerList) FInnerList = nullptr;
}

bool TkvCustomShellListView::ExecuteAction(TBasicAction* Action) {
  // The data binding is asked only when the container has not handled the action itself.
  return TkvContainer::ExecuteAction(Action) || FDataBinding->ExecuteAction(Action);
}

bool TkvCustomShellListView::UpdateAction(TBasicAction* Action) {
  return TkvContainer::UpdateAction(Action) || FDataBinding->UpdateAction(Action);
}

void TkvCustomShellListView::SetFocus() {
  if (!IsDesignTime()) TkvContainer::SetFocus();
}

void TkvCustomShellListView::DoExit() {
  // When the binding refuses to commit, the inherited exit handling is skipped, and with it
  // whatever it would have fired.
  if (IsBeingDestroyed() || !FDataBinding->CommitOnExitOf(this)) return;
  TkvContainer::DoExit();
}

void TkvCustomShellListView::Loaded() {
  TkvContainer::Loaded();
  // The inner list is created in code, so the end of loading has to be passed on to it by hand.
  // The bars come last, when both controls have finished loading.
  FInnerList->Loaded();
  UpdateInnerScrollBars(false);
}

void TkvCustomShellListView::LookAndFeelUpdated(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) {
  TkvContainer::LookAndFeelUpdated(Sender, ChangedValues);
  if (!IsBeingDestroyed() && !GetComponentState().Contains(csLoading) && FInnerList) FInnerList->InvalidateHeader();
}

void TkvCustomShellListView::RootChanged(TObject*, TkvCustomShellRoot*) {
  // A new root means new content, so the bars are refreshed even when the handler throws, and the
  // exception then continues to the caller.
  try {
    FOnRootChanged(this);
  } catch (...) {
    UpdateInnerScrollBars(false);
    throw;
  }
  UpdateInnerScrollBars(false);
}

void TkvCustomShellListView::SetViewStyle(TViewStyle Value) {
  FInnerList->SetShellViewStyle(Value);
  // The unit of scrolling depends on the style, as ScrollContent shows, so the old range no longer
  // holds after a change.
  UpdateInnerScrollBars(false);
}

// Carries a movement of the container's scroll bar over to the inner list. Position comes in as
// the wanted place and goes out as the place the list really reached, which may differ when the
// list stops at its end. Nothing happens, and Position stays as it was, while the control is
// disabled or the list has no window.
void TkvCustomShellListView::ScrollContent(TScrollBarKind Kind, TScrollCode ScrollCode, Integer& Position) {
  if (!GetEnabled() || !FInnerList->HandleAllocated()) return;
  HWND inner = FInnerList->GetHandle();
  const bool horizontal = Kind == sbHorizontal;
  const int bar = horizontal ? SB_HORZ : SB_VERT;
  const LPARAM scrollBar =
      reinterpret_cast<LPARAM>(horizontal ? GetHScrollBar()->GetHandle() : GetVScrollBar()->GetHandle());
  const TViewStyle style = FInnerList->GetViewStyle();
  const Integer current = GetScrollPos(inner, bar);
  // Everything except thumb tracking is an ordinary scroll message. Tracking is turned into
  // relative movement below, because the message has just 16 bits for a position.
  if (ScrollCode != scTrack) {
    FInnerList->CallDefault(horizontal ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(static_cast<WORD>(ScrollCode), static_cast<WORD>(Position)), scrollBar);
  } else if (horizontal && style == vsList) {
    // The list style scrolls by whole columns: one line per column passed on the way.
    const Integer step = Position > current ? 1 : -1;
    const WORD code = Position > current ? SB_LINERIGHT : SB_LINELEFT;
    // From column 2 to column 5 this sends three SB_LINERIGHT messages, with 3, 4 and 5. When
    // Position equals current the loop sends nothing.
    for (Integer column = current; column != Position;) {
      column += step;
      FInnerList->CallDefault(WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(column)), scrollBar);
    }
  } else if (horizontal) {
    SendMessage(inner, LVM_SCROLL, static_cast<WPARAM>(Position - current), 0);
  } else if (style == vsIcon || style == vsSmallIcon) {
    SendMessage(inner, LVM_SCROLL, 0, static_cast<LPARAM>(Position - current));
  } else if (style == vsReport) {
    // Report rows are scrolled in pixels: a row is the font's height and one more.
    const Integer top = static_cast<Integer>(SendMessage(inner, LVM_GETTOPINDEX, 0, 0));
    // With row 10 on top, a wanted row 12 and a text height of 13, the list moves by (12 - 10) *
    // 14 = 28 pixels.
    SendMessage(inner, LVM_SCROLL, 0,
                static_cast<LPARAM>((Position - top) * (TextHeightInFont(FInnerList->GetFont(), "Wg") + 1)));
  }
  // Read back from the list, so that the container's thumb agrees with what is displayed.
  Position = GetScrollPos(inner, bar);
  UpdateInnerScrollBars(false);
}
