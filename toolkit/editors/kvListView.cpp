// The list view container: forwarded properties, icon options and container scrolling.

#include "toolkit/editors/kvListView.h"

#include "rtl/ClassRegistry.h"
#include "vcl/ControlsMessages.h"

// ---- Icon options --------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvIconOptions,
    PROPERTY(Arrangement).Default(static_cast<Integer>(TIconArrangement::iaTop)),
    PROPERTY(AutoArrange).Default(false),
    PROPERTY(WrapText).Default(true))

void TkvIconOptions::SetArrangement(TIconArrangement Value) {
  // Setting the same value again makes no callback, so the inner list view is not touched for
  // nothing.
  if (FArrangement == Value) return;
  FArrangement = Value;
  OnArrangementChanged(this);
}

// Stores the value before the callback, because the container's handler reads it back through
// GetAutoArrange.
void TkvIconOptions::SetAutoArrange(bool Value) {
  if (FAutoArrange == Value) return;
  FAutoArrange = Value;
  OnAutoArrangeChanged(this);
}

// Works as the other two setters do: an equal value ends here, a new one is stored and then
// announced.
void TkvIconOptions::SetWrapText(bool Value) {
  if (FWrapText == Value) return;
  FWrapText = Value;
  OnWrapTextChanged(this);
}

// ---- Container -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomListView)

// Anchors, DragCursor, Enabled, ShowHint and Visible stay as every control publishes them, with
// their stored tests: declared again here they would lose them.
TAVREN_CLASS_IMPL_PUBLISHED(TkvListView,
    PROPERTY(Align).Default(alNone),
    PROPERTY(AllocBy).Default(0),
    PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
    PROPERTY(Checkboxes).Default(false),
    PROPERTY(ColumnClick).Default(true),
    PROPERTY(Columns),
    PROPERTY(Constraints),
    PROPERTY(DragKind).Default(dkDrag),
    PROPERTY(DragMode).Default(dmManual),
    PROPERTY(HideSelection).Default(true),
    PROPERTY(HotTrack).Default(false),
    PROPERTY(HoverTime).Default(-1),
    PROPERTY(IconOptions),
    // The rows before the row selected among them: a form reads them in this order.
    PROPERTY(Items),
    PROPERTY(ItemIndex).Default(-1),
    PROPERTY(LargeImages),
    PROPERTY(MultiSelect).Default(false),
    PROPERTY(OwnerData).Default(false),
    PROPERTY(OwnerDraw).Default(false),
    PROPERTY(ParentBiDiMode).Default(true),
    PROPERTY(ParentColor).Default(false),
    PROPERTY(ParentFont).Default(true),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY_AS(PopupMenu, GetKvPopupMenu, SetKvPopupMenu),
    PROPERTY(ReadOnly).Default(false),
    PROPERTY(RowSelect).Default(false),
    PROPERTY(ShowColumnHeaders).Default(true),
    PROPERTY(ShowWorkAreas).Default(false),
    PROPERTY(SmallImages),
    PROPERTY(SortType).Default(stNone),
    PROPERTY(StateImages),
    PROPERTY(Style),
    PROPERTY(StyleDisabled),
    PROPERTY(StyleFocused),
    PROPERTY(StyleHot),
    PROPERTY(TabOrder).Default(-1),
    PROPERTY(TabStop).Default(true),
    PROPERTY(ViewStyle).Default(vsIcon),
    PROPERTY(OnAdvancedCustomDraw),
    PROPERTY(OnAdvancedCustomDrawItem),
    PROPERTY(OnAdvancedCustomDrawSubItem),
    PROPERTY(OnCancelEdit),
    PROPERTY(OnChange),
    PROPERTY(OnChanging),
    PROPERTY(OnColumnClick),
    PROPERTY(OnColumnDragged),
    PROPERTY(OnColumnRightClick),
    PROPERTY(OnCompare),
    PROPERTY(OnContextPopup),
    PROPERTY(OnCreateItemClass),
    PROPERTY(OnCustomDraw),
    PROPERTY(OnCustomDrawItem),
    PROPERTY(OnCustomDrawSubItem),
    PROPERTY(OnData),
    PROPERTY(OnDataFind),
    PROPERTY(OnDataHint),
    PROPERTY(OnDataStateChange),
    PROPERTY(OnDblClick),
    PROPERTY(OnDeletion),
    PROPERTY(OnDragDrop),
    PROPERTY(OnDragOver),
    PROPERTY(OnDrawItem),
    PROPERTY(OnEdited),
    PROPERTY(OnEditing),
    PROPERTY(OnEndDock),
    PROPERTY(OnEndDrag),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnGetImageIndex),
    PROPERTY(OnGetSubItemImage),
    PROPERTY(OnInfoTip),
    PROPERTY(OnInsert),
    PROPERTY(OnKeyDown),
    PROPERTY(OnKeyPress),
    PROPERTY(OnKeyUp),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnSelectItem),
    PROPERTY(OnStartDock),
    PROPERTY(OnStartDrag),
    UNPUBLISHED(OnMouseEnter), UNPUBLISHED(OnMouseLeave))

TkvCustomListView::TkvCustomListView(TComponent* AOwner, TkvCustomInnerListViewClass InnerClass)
    : TkvContainer(AOwner) {
  // The options and their callbacks exist before the inner list view does; the handlers test for
  // it, so an early change is harmless to them and ApplyIconOptions can bring it over later.
  FIconOptions = std::make_unique<TkvIconOptions>();
  FIconOptions->OnArrangementChanged = MakeEvent<&TkvCustomListView::ArrangementChanged>(this);
  FIconOptions->OnAutoArrangeChanged = MakeEvent<&TkvCustomListView::AutoArrangeChanged>(this);
  FIconOptions->OnWrapTextChanged = MakeEvent<&TkvCustomListView::WrapTextChanged>(this);
  // The class arrives as an argument, which lets a descendant choose its inner list view. The
  // container is passed as owner and becomes parent below.
  FInnerListView = InnerClass.Create(this);
  FInnerListView->SetAlign(alClient);
  // The container draws the border, so the inner list view has none of its own.
  FInnerListView->SetBorderStyle(bsNone);
  FInnerListView->SetParent(this);
  FInnerListView->SetContainer(this);
  FInnerListView->SetOwnerDraw(false);
  SetInnerControl(FInnerListView);
  // Made last because it is given the inner list view; the destructor releases it first for the
  // same reason.
  FCellEdit = std::make_unique<TkvListViewCellEdit>(FInnerListView);
  SetBounds(GetLeft(), GetTop(), 121, 97);
}

TkvCustomListView::~TkvCustomListView() {
  // The inner list view goes first, while the container it reports to still stands.
  FCellEdit.reset();
  if (FInnerListView) {
    // Cuts the link back, so the inner list view no longer finds its container while it is being
    // destroyed.
    FInnerListView->SetContainer(nullptr);
    delete FInnerListView;
  }
  FIconOptions.reset();
}

void TkvCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  TkvContainer::Notification(AComponent, Operation);
  // Clears the pointer when the inner list view is destroyed by whatever route. The destructor's
  // test depends on this to avoid deleting it twice.
  if (Operation == opRemove && AComponent == FInnerListView) FInnerListView = nullptr;
}

// Brings one changed option from the container's copy to the inner list view. Before that exists,
// the copy simply holds the value.
void TkvCustomListView::ArrangementChanged(TObject*) {
  if (FInnerListView) FInnerListView->GetIconOptions()->SetArrangement(FIconOptions->GetArrangement());
}

void TkvCustomListView::AutoArrangeChanged(TObject*) {
  if (FInnerListView) FInnerListView->GetIconOptions()->SetAutoArrange(FIconOptions->GetAutoArrange());
}

void TkvCustomListView::WrapTextChanged(TObject*) {
  if (FInnerListView) FInnerListView->GetIconOptions()->SetWrapText(FIconOptions->GetWrapText());
}

void TkvCustomListView::SetIconOptions(TkvIconOptions* Value) {
  // None gives no values to take: the options stay as they are.
  if (!Value) return;
  // The caller keeps its object: only the values are taken.
  FIconOptions->OnArrangementChanged = {};
  // With the callbacks emptied, the three setters change the copy without touching the inner list
  // view; ApplyIconOptions then brings all values over in one update. The setters still call the
  // empty events, so an empty event has to do nothing.
  FIconOptions->OnAutoArrangeChanged = {};
  FIconOptions->OnWrapTextChanged = {};
  FIconOptions->SetArrangement(Value->GetArrangement());
  FIconOptions->SetAutoArrange(Value->GetAutoArrange());
  FIconOptions->SetWrapText(Value->GetWrapText());
  // The callbacks come back before the values are applied; without them, later changes of a single
  // option would no longer reach the inner list view.
  FIconOptions->OnArrangementChanged = MakeEvent<&TkvCustomListView::ArrangementChanged>(this);
  FIconOptions->OnAutoArrangeChanged = MakeEvent<&TkvCustomListView::AutoArrangeChanged>(this);
  FIconOptions->OnWrapTextChanged = MakeEvent<&TkvCustomListView::WrapTextChanged>(this);
  ApplyIconOptions();
}

// Writes all three options inside one BeginUpdate and EndUpdate pair, so the list can settle once
// instead of after each option.
void TkvCustomListView::ApplyIconOptions() {
  if (!FInnerListView) return;
  FInnerListView->GetItems()->BeginUpdate();
  try {
    TIconOptions* options = FInnerListView->GetIconOptions();
    options->SetArrangement(FIconOptions->GetArrangement());
    options->SetAutoArrange(FIconOptions->GetAutoArrange());
    options->SetWrapText(FIconOptions->GetWrapText());
  } catch (...) {
    // The update has to be closed on failure too, otherwise the items would stay locked against
    // repainting. The exception then goes on to the caller.
    FInnerListView->GetItems()->EndUpdate();
    throw;
  }
  FInnerListView->GetItems()->EndUpdate();
}

void TkvCustomListView::SetViewStyle(TViewStyle Value) {
  FInnerListView->SetViewStyle(Value);
  // The views scroll in different directions and units, so the container's bars are brought in
  // line after a change.
  UpdateInnerScrollBars(false);
}

// The value is kept here as well as passed on, because Loaded writes it to the inner list view
// again.
void TkvCustomListView::SetOwnerDraw(bool Value) {
  FOwnerDraw = Value;
  FInnerListView->SetOwnerDraw(Value);
}

void TkvCustomListView::SetReadOnly(bool Value) {
  // The inner list view holds the value; an equal one ends here and spares the refresh.
  if (GetReadOnly() == Value) return;
  FInnerListView->SetReadOnly(Value);
  // IsReadOnlyLook answers from this setting, so the container's appearance has to be worked out
  // again.
  RefreshViewInfo(false);
}

// Once the form has been read, the options and owner drawing kept by the container are written to
// the inner list view again, so both sides agree.
void TkvCustomListView::Loaded() {
  TkvContainer::Loaded();
  ApplyIconOptions();
  FInnerListView->SetOwnerDraw(FOwnerDraw);
}

// No exit handling runs once destruction has begun, which keeps exit handlers from meeting a
// half-destroyed control.
void TkvCustomListView::DoExit() {
  if (!IsBeingDestroyed()) TkvContainer::DoExit();
}

void TkvCustomListView::ChangeScale(Integer M, Integer D) {
  TkvContainer::ChangeScale(M, D);
  // The inner list view is scaled by the same ratio, after the container.
  FInnerListView->ChangeScale(M, D);
}

void TkvCustomListView::NotifyFontListeners() {
  TkvContainer::NotifyFontListeners();
  // The inner control is aligned again after a font change, once the base has told its listeners.
  AlignInnerControl();
}

void TkvCustomListView::LookAndFeelUpdated(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) {
  TkvContainer::LookAndFeelUpdated(Sender, ChangedValues);
  // A change made while the container is still being made finds no inner list view yet.
  if (!IsBeingDestroyed() && FInnerListView) FInnerListView->InvalidateHeader();
}

// Moves the inner list view to follow the container's scroll bar. Tracking turns the wanted
// position into a distance for LVM_SCROLL; the other codes go to the list view's own scroll
// handling, and Position then takes up where it ended.
void TkvCustomListView::ScrollContent(TScrollBarKind Kind, TScrollCode ScrollCode, Integer& Position) {
  // The editor lies over one cell and would be left in the wrong place once the rows move. Ending
  // the edit keeps the typed text.
  EndCellEdit();
  TkvContainer::ScrollContent(Kind, ScrollCode, Position);
  if (!FInnerListView->HandleAllocated()) return;
  HWND inner = FInnerListView->GetHandle();
  if (Kind == sbHorizontal) {
    if (ScrollCode == scTrack) {
      // LVM_SCROLL takes a distance, not a position: from 100 to 120 it is sent 20.
      SendMessage(inner, LVM_SCROLL, static_cast<WPARAM>(Position - GetScrollPos(inner, SB_HORZ)), 0);
    } else {
      // The cast passes the scroll code on as it is, so the values of TScrollCode have to match
      // the platform's SB_ codes.
      FInnerListView->CallDefault(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(ScrollCode), static_cast<WORD>(Position)),
                                  reinterpret_cast<LPARAM>(GetHScrollBar()->GetHandle()));
      // The list view decides how far a line or page goes, so the position is read back from it.
      Position = GetScrollPos(inner, SB_HORZ);
    }
  } else if (ScrollCode == scTrack) {
    switch (GetViewStyle()) {
      case vsIcon:
      case vsSmallIcon: {
        // Icon views scroll vertically in pixels, measured from the view origin: Position 300 with
        // an origin of 250 scrolls by 50.
        POINT origin{};
        SendMessage(inner, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
        SendMessage(inner, LVM_SCROLL, 0, static_cast<LPARAM>(Position - origin.Y));
        break;
      }
      case vsReport: {
        // In report view Position counts rows while LVM_SCROLL wants pixels, so the row distance
        // is multiplied by the height of the top row. From row 10 to row 25 at 18 pixels a row is
        // 15 * 18 = 270.
        const Integer top = static_cast<Integer>(SendMessage(inner, LVM_GETTOPINDEX, 0, 0));
        // LVM_GETITEMRECT reads the wanted part of the item from Left before it fills the
        // rectangle, hence LVIR_BOUNDS there.
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(inner, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&bounds));
        // 64 bits: a long list times a row height passes 32.
        const Int64 dy = static_cast<Int64>(Position - top) * (bounds.Bottom - bounds.Top);
        SendMessage(inner, LVM_SCROLL, 0, static_cast<LPARAM>(dy));
        break;
      }
      // The list view arranges this view in columns and scrolls it sideways, so there is no
      // vertical distance to send.
      case vsList: break;
    }
  } else {
    FInnerListView->CallDefault(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(ScrollCode), static_cast<WORD>(Position)),
                                reinterpret_cast<LPARAM>(GetVScrollBar()->GetHandle()));
    Position = GetScrollPos(inner, SB_VERT);
  }
  // The container's bars are set again from the inner list view, whichever way it was scrolled.
  UpdateInnerScrollBars(false);
}

// Form reading looks a class up by name, so registration has to come before a form with this
// control is read.
void kvListViewStart() {
  RegisterClasses({TkvListView::ClassInfo()});
}

// Undoes kvListViewStart and takes the same class.
void kvListViewEnd() { UnRegisterClass(TkvListView::ClassInfo()); }
