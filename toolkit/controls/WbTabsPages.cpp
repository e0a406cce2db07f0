// The page control and its tab sheets: one tab per page whose tab is shown, the page of the
// current tab shown in the card and the others hidden, page order, colours, closing and moving
// pages, loading from a form and Ctrl+Tab.

#include <algorithm>

#include "rtl/ClassRegistry.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/controls/WbTabs.h"
#include "toolkit/controls/WbTabsStrings.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/VirtualKeys.h"
#include "user/WindowStyles.h"
#include "vcl/ControlsUnpublished.h"
#include "vcl/Forms.h"

// Publishes the properties and message handlers of a tabbed page control, and keeps three things
// in step: the ordered page list in FPages, the tab list built from it, and the one page in front,
// FActivePage. A change to a page ends in RebuildTabs, which remakes the tabs and re-selects the
// active page's tab. Selection mostly runs from SetActivePage to the base's SetTabIndex, then back
// through TabChanging or TabChanged to ShowPage, which alone swaps visibility and focus. Tab
// indexes count only pages whose tab is shown, so they differ from page indexes. FLoading silences
// the events while Loaded restores the stored page.
TAVREN_CLASS_IMPL_PUBLISHED(TWbTabSheet,
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clBtnFace),
    PROPERTY(DisabledIndex).Default(-1),
    PROPERTY(ImageIndex).Default(-1),
    PROPERTY(PageIndex).Stored(false),
    PROPERTY(TabEnabled).Default(true),
    PROPERTY(TabVisible).Default(true),
    PROPERTY(OnPaintBackground),
    PROPERTY(Caption),
    PROPERTY(Constraints),
    PROPERTY(Height).Stored(false),
    PROPERTY(Left).Stored(false),
    PROPERTY(Top).Stored(false),
    PROPERTY(Width).Stored(false),
    PROPERTY(ParentFont).Default(true),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY(PopupMenu),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDblClick),
    PROPERTY(OnDragDrop),
    PROPERTY(OnDragOver),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnResize),
    // The page control shows and hides its pages: a page's visibility is never stored.
    UNPUBLISHED(Visible),
    // A page has its own colour, never its parent's.
    UNPUBLISHED(ParentColor),
    // The page control places its pages, fills them and moves the focus through them.
    UNPUBLISHED(Action),
    UNPUBLISHED(Align),
    UNPUBLISHED(Anchors),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(Ctl3D),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(DragCursor),
    UNPUBLISHED(DragKind),
    UNPUBLISHED(DragMode),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(TabOrder),
    UNPUBLISHED(TabStop),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnEndDock),
    UNPUBLISHED(OnEndDrag),
    UNPUBLISHED(OnKeyDown),
    UNPUBLISHED(OnKeyPress),
    UNPUBLISHED(OnKeyUp),
    UNPUBLISHED(OnMouseEnter),
    UNPUBLISHED(OnMouseLeave),
    UNPUBLISHED(OnStartDock),
    UNPUBLISHED(OnStartDrag),
    UNPUBLISHED_DOCKING,
    UNPUBLISHED_MOUSE_WHEEL)
TAVREN_MESSAGE_TABLE(TWbTabSheet,
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged))

TAVREN_CLASS_IMPL_PUBLISHED(TWbTabControl,
    PROPERTY(TabIndex).Default(-1))

TAVREN_CLASS_IMPL_PUBLISHED(TWbPageControl,
    PROPERTY(ActivePage),
    PROPERTY(ActivePageDefault),
    PROPERTY(SaveResources).Default(false),
    PROPERTY(DblClickUndocks).Default(true),
    PROPERTY(Align).Default(alNone),
    PROPERTY(AlignTabs).Default(false),
    PROPERTY(AllowTabDragging).Default(false),
    PROPERTY(BackgroundColor).Idents(ColorIdentMap).Stored<&TWbCustomTabControl::IsBackgroundColorStored>(),
    PROPERTY(BoldCurrentTab).Default(false),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clBtnFace),
    PROPERTY(UseColoredTabs).Default(false),
    PROPERTY(Constraints),
    PROPERTY(CutCornerSize).Default(6),
    PROPERTY(DockSite).Default(false),
    PROPERTY(DragMode).Default(dmManual),
    PROPERTY(FlatColor).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(FlatColorAdjustment).Default(0),
    PROPERTY(ImageAlignment).Default(haCenter),
    PROPERTY(ImageMargin).Default(2),
    PROPERTY(ImagePosition).Default(ipLeft),
    PROPERTY(ImageAlignmentVertical).Default(vaCenter),
    PROPERTY(HotTrack).Default(true),
    PROPERTY(HotTrackColor).Idents(ColorIdentMap).Default(TColor(1350640)),
    PROPERTY(HotTrackColorType).Default(htctActual),
    PROPERTY(HotTrackStyle).Default(htsTab),
    PROPERTY(Images),
    PROPERTY(Margin).Default(0),
    PROPERTY(MultiLine).Default(false),
    PROPERTY(ParentBackgroundColor).Default(true),
    PROPERTY(ParentColor).Default(true),
    PROPERTY(ParentFont).Default(true),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY(PopupMenu),
    PROPERTY(RowIndent).Default(5),
    PROPERTY(RowOverlap).Default(5),
    PROPERTY(ShowCardFrame).Default(true),
    PROPERTY(ShowCloseButton).Default(false),
    PROPERTY(ShowMenuButton).Default(false),
    PROPERTY(ShowFocusRect).Default(true),
    PROPERTY(ShowFullFrame).Default(true),
    PROPERTY(ShowShadow).Default(true),
    PROPERTY(SoftCorners).Default(false),
    PROPERTY(TabOverlap).Default(-1),
    PROPERTY(TextOrientation).Default(orHorizontal),
    PROPERTY(TabColors),
    PROPERTY(TabHeight).Default(0),
    PROPERTY(TabHints).Default(false),
    PROPERTY(TabIndex).Default(-1),
    PROPERTY(TabOrder),
    PROPERTY(TabOrientation).Default(toTop),
    PROPERTY(TabSequence).Default(tsStandard),
    PROPERTY(TabStop).Default(true),
    PROPERTY(TabStyle).Default(tsSingleSlant),
    PROPERTY(TabWidth).Default(0),
    PROPERTY(TextColors),
    PROPERTY(TextAlignment).Default(haCenter),
    PROPERTY(TextAlignmentVertical).Default(vaCenter),
    PROPERTY(Transparent).Default(false),
    PROPERTY(UseGradients).Default(true),
    PROPERTY(OnChange),
    PROPERTY(OnChanging),
    PROPERTY(OnClose),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDblClick),
    PROPERTY(OnDockDrop),
    PROPERTY(OnDockOver),
    PROPERTY(OnDragDrop),
    PROPERTY(OnDragOver),
    PROPERTY(OnEndDock),
    PROPERTY(OnEndDrag),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnGetSiteInfo),
    PROPERTY(OnGetTextColor),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnPageChange),
    PROPERTY(OnPaintBackground),
    PROPERTY(OnPaintCardBackground),
    PROPERTY(OnPaintTabBackground),
    PROPERTY(OnStartDock),
    PROPERTY(OnStartDrag),
    PROPERTY(OnTabClick),
    PROPERTY(OnTabOrderChange),
    PROPERTY(OnUnDock),
    // The tabs take the keys; the pages show and hide with the selection.
    UNPUBLISHED(Action),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(Ctl3D),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(UseDockManager),
    UNPUBLISHED(Visible),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnKeyDown),
    UNPUBLISHED(OnKeyPress),
    UNPUBLISHED(OnKeyUp),
    UNPUBLISHED(OnMouseEnter),
    UNPUBLISHED(OnMouseLeave),
    UNPUBLISHED(OnResize),
    UNPUBLISHED_MOUSE_WHEEL)
TAVREN_MESSAGE_TABLE(TWbPageControl,
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey),
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged),
    MESSAGE_HANDLER(CM_UNDOCKCLIENT, CMUnDockClient),
    MESSAGE_HANDLER(CM_DOCKNOTIFICATION, CMDockNotification),
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus))

// ---- Tab sheet --------------------------------------------------------------------------------

TWbTabSheet::TWbTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Include(csAcceptsControls);
  // The base setter is named because this class's own SetVisible throws. A page starts hidden and
  // stays so until ShowPage brings it forward.
  TCustomControl::SetVisible(false);
  SetAlign(alClient);
  TCustomControl::SetColor(clBtnFace);
}

// Leaving the page control takes the page off its list and drops its tab. If the page control was
// destroyed first, FPageControl is already null and the call returns at once.
TWbTabSheet::~TWbTabSheet() { SetParentPageControl(nullptr); }

// A page control as parent needs more than a parent link: the page must also join its page list,
// so the call is routed through SetParentPageControl. Other parents take the inherited path.
void TWbTabSheet::SetParentComponent(TComponent* Value) {
  if (auto* pages = dynamic_cast<TWbPageControl*>(Value)) SetParentPageControl(pages);
  else inherited::SetParentComponent(Value);
}

// Moves the page from one page control to another, or out of both when Value is null. The old
// control lets go first, while the page is still its child. The new one lists the page only once
// the parent is set.
void TWbTabSheet::SetParentPageControl(TWbPageControl* Value) {
  if (Value == FPageControl) return;
  if (FPageControl) FPageControl->DetachPage(this);
  SetParent(Value);
  if (Value) Value->AttachPage(this);
}

// Visibility belongs to the selection, so setting it from outside is an error. The page control
// itself calls TCustomControl::SetVisible, which goes past this method.
void TWbTabSheet::SetVisible(bool) { throw EInvalidOperation(LoadStr(SWbTabSheetVisible)); }

// While the page control does not use coloured tabs, its pages share its colour. Giving a page a
// different colour therefore switches coloured tabs on first. If both the new and the present
// colour equal the control's, there is nothing to do.
void TWbTabSheet::SetColor(TColor Value) {
  if (TWbPageControl* pc = FPageControl) {
    if (!pc->GetUseColoredTabs()) {
      if (Value != pc->GetColor()) pc->SetUseColoredTabs(true);
      else if (GetColor() == pc->GetColor()) return;
    }
  }
  TCustomControl::SetColor(Value);
  if (FPageControl) FPageControl->RebuildTabs();
}

// The tabs hold copies of these values, so a real change has to rebuild them. A page without a
// page control just keeps the value, and AttachPage picks it up later.
#define WB_SHEET_SETTER(Name, Type)        \
  void TWbTabSheet::Set##Name(Type Value) { \
    if (Value == F##Name) return;          \
    F##Name = Value;                       \
    if (FPageControl) FPageControl->RebuildTabs(); \
  }
WB_SHEET_SETTER(ImageIndex, Integer)
WB_SHEET_SETTER(DisabledIndex, Integer)
WB_SHEET_SETTER(TabEnabled, bool)
WB_SHEET_SETTER(TabVisible, bool)
#undef WB_SHEET_SETTER

Integer TWbTabSheet::GetPageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  // This is the place among all pages, those with hidden tabs included, so it can be greater than
  // the page's tab index.
  return Integer(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Valid places run from 0 to the page count less one; anything else raises EListError before the
// list is touched. Without a page control the call does nothing.
void TWbTabSheet::SetPageIndex(Integer Value) {
  if (!FPageControl) return;
  const Integer last = FPageControl->GetPageListCount() - 1;
  if (Value < 0 || Value > last) throw EListError(Format(LoadStr(SWbTabPageIndex), Value, last));
  FPageControl->MovePage(this, Value);
}

// Counts the pages with a shown tab that stand before this one. With pages A, B and C and B's tab
// hidden, A gives 0, B gives -1 and C gives 1. This must match the order in which RebuildTabs adds
// tabs.
Integer TWbTabSheet::GetVisibleTabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  Integer n = 0;
  for (TWbTabSheet* page : FPageControl->FPages) {
    if (page == this) return n;
    if (page->FTabVisible) ++n;
  }
  return -1;
}

// Fills a tab with this page's caption, colour, hint, images and flags. RebuildTabs depends on it,
// so a page value that the tab needs has to be copied here.
void TWbTabSheet::AssignTo(TPersistent* Dest) {
  auto* tab = dynamic_cast<TWbTabData*>(Dest);
  if (!tab) return inherited::AssignTo(Dest);
  tab->Caption = GetCaption();
  tab->Color = GetColor();
  tab->TabEnabled = FTabEnabled;
  tab->TabVisible = FTabVisible;
  tab->Hint = GetHint();
  tab->ImageIndex = FImageIndex;
  tab->DisabledIndex = FDisabledIndex;
}

void TWbTabSheet::Paint() {
  bool handled = false;
  const TRect r{0, 0, GetWidth(), GetHeight()};
  FOnPaintBackground(this, GetCanvas(), r, handled);
  // A handler that sets handled has painted the whole page, and the plain fill below would cover
  // its work.
  if (handled) return;
  GetCanvas()->GetBrush()->SetStyle(bsSolid);
  GetCanvas()->GetBrush()->SetColor(GetColor());
  GetCanvas()->FillRect(r);
}

// A non-zero result tells Windows the background is done. Paint covers the full client area
// anyway, so erasing first would only cause flicker.
void TWbTabSheet::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TWbTabSheet::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // With these class styles Windows would invalidate the whole page on each change of width or
  // height.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TWbTabSheet::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The tab carries a copy of the caption, so it is rebuilt after the inherited handler has run.
  if (FPageControl) FPageControl->RebuildTabs();
}

// ---- Page control -----------------------------------------------------------------------------

TWbPageControl::TWbPageControl(TComponent* AOwner) : TWbCustomTabControl(AOwner) {
  // The default colour, while the control still follows its parent's.
  FColor = clBtnFace;
  SetBounds(GetLeft(), GetTop(), GetWidth(), 150);
  // Controls belong on the pages, which do accept them, not on the page control itself.
  FControlStyle.Exclude(csAcceptsControls);
  FControlStyle.Include(csOpaque);
}

TWbPageControl::~TWbPageControl() {
  // Clearing the back pointers keeps a page that is destroyed later from calling DetachPage on a
  // control that is already going.
  for (TWbTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
}

void TWbPageControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Keeps the control's own painting out of the area covered by its pages.
  Params.Style |= WS_CLIPCHILDREN;
}

void TWbPageControl::GetChildren(const TGetChildProc& Proc, TComponent*) {
  // Pages are streamed in page order.
  for (TWbTabSheet* page : FPages) Proc(page);
}

void TWbPageControl::SetChildOrder(TComponent* Child, Integer Order) {
  // A child that is not a page of this control is ignored. For a page, Order is taken as a page
  // index and goes through the range check of SetPageIndex.
  if (auto* page = dynamic_cast<TWbTabSheet*>(Child); page && page->FPageControl == this) page->SetPageIndex(Order);
}

void TWbPageControl::AttachPage(TWbTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  RebuildTabs();
}

// Takes a page off the list. If it is the active page, the selection is cleared first, while the
// page is still listed and intact. That step is skipped while the control is being destroyed.
void TWbPageControl::DetachPage(TWbTabSheet* Page) {
  auto at = std::find(FPages.begin(), FPages.end(), Page);
  if (at == FPages.end()) return;
  if (Page == FActivePage && !GetComponentState().Contains(csDestroying)) SetActivePage(nullptr);
  // ShowPage leaves FActivePage alone when a control refuses to give up the focus, and
  // SetActivePage was not called at all during destruction. The pointer must not outlive the page
  // in either case.
  if (Page == FActivePage) FActivePage = nullptr;
  // The page is looked up again because SetActivePage can run event handlers, and a change to the
  // list there would make the earlier iterator invalid.
  FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
  RebuildTabs();
  Page->FPageControl = nullptr;
}

// NewIndex is the place after the move, since the page is taken out before it is put back. Moving
// A from 0 to 2 in A, B, C, D leaves B, C, D, and inserting at 2 gives B, C, A, D.
void TWbPageControl::MovePage(TWbTabSheet* Page, Integer NewIndex) {
  const Integer old = Page->GetPageIndex();
  FPages.erase(FPages.begin() + old);
  FPages.insert(FPages.begin() + NewIndex, Page);
  RebuildTabs();
  DoTabOrderChange(old, NewIndex);
}

// Remakes all tabs from the pages, in page order. Hidden tabs are left out, so tab indexes shift:
// with A, B, C and C active at tab 2, hiding A's tab moves C to tab 1, and the selection has to be
// set to 1.
void TWbPageControl::RebuildTabs() {
  FTabs->Clear();
  for (TWbTabSheet* page : FPages) {
    if (!page->FTabVisible) continue;
    auto* tab = new TWbTabData;
    page->AssignTo(tab);
    FTabs->Add(tab);
  }
  // The current tab follows the active page (none when its tab is hidden), through the ordinary
  // selection: OnChanging is asked as OnChange and OnPageChange are told.
  if (FActivePage && !FLoading) {
    const Integer t = FActivePage->GetVisibleTabIndex();
    if (t != FTabIndex) SetTabIndex(t);
  }
  TWbCustomTabControl::RequestLayout();
}

TWbTabSheet* TWbPageControl::PageForTab(Integer TabIndex) const {
  // The test for TabIndex >= 0 matters because pages with a hidden tab answer -1; without it,
  // asking for tab -1 would find one of them.
  for (TWbTabSheet* page : FPages)
    if (page->GetVisibleTabIndex() == TabIndex && TabIndex >= 0) return page;
  return nullptr;
}

// Walks the list in a circle from CurPage and returns the first other page that qualifies, or
// null. CheckTabVisible leaves out pages whose tab is hidden.
TWbTabSheet* TWbPageControl::NextPageFrom(TWbTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  const Integer n = Integer(FPages.size());
  if (n == 0) return nullptr;
  auto found = std::find(FPages.begin(), FPages.end(), CurPage);
  // If CurPage is not listed, as when it is null, the start is chosen so that the first page tried
  // is 0 going forward and n - 1 going back. Adding n before subtracting keeps the index from
  // going negative: with three pages, one step back from 0 is (0 + 3 - 1) % 3 = 2.
  Integer start = found != FPages.end() ? Integer(found - FPages.begin()) : GoForward ? n - 1 : 0;
  // Back at the start: no other page qualifies.
  for (Integer i = GoForward ? (start + 1) % n : (start + n - 1) % n; i != start;
       i = GoForward ? (i + 1) % n : (i + n - 1) % n)
    if (!CheckTabVisible || FPages[size_t(i)]->FTabVisible) return FPages[size_t(i)];
  return nullptr;
}

void TWbPageControl::SelectAdjacentPage(bool GoForward) {
  if (TWbTabSheet* page = NextPageFrom(FActivePage, GoForward, true)) SetActivePage(page);
}

// Moves the focus from a control on the active page to the page itself, which makes that control
// finish its editing. Returns false if the focus did not arrive there, meaning the page must stay.
// With no focus on the page there is nothing to ask, and the answer is true.
bool TWbPageControl::FocusOutOfActivePage() {
  TCustomForm* form = GetParentForm();
  if (!form || !FActivePage || !form->GetActiveControl() || !FActivePage->ContainsControl(form->GetActiveControl()))
    return true;
  form->SetActiveControl(FActivePage);
  return form->GetActiveControl() == FActivePage;
}

// Swaps the page in front; null leaves none. The new page is shown before the old one is hidden,
// so the card is not bare in between and the focus has somewhere to go. When the focus cannot
// leave the old page, nothing changes, and callers that need to know must look at FActivePage
// again.
void TWbPageControl::ShowPage(TWbTabSheet* Page) {
  if (Page == FActivePage) return;
  TCustomForm* form = GetParentForm();
  if (!FocusOutOfActivePage()) return;
  if (Page) {
    Page->BringToFront();
    Page->TCustomControl::SetVisible(true);
    // FocusOutOfActivePage has parked the focus on the old page, which is about to be hidden. It
    // passes to the new page, or to the page control if that page cannot take it.
    if (form && FActivePage && form->GetActiveControl() == FActivePage)
      form->SetActiveControl(Page->CanFocus() ? static_cast<TWinControl*>(Page) : this);
  }
  if (TWbTabSheet* old = FActivePage) {
    old->TCustomControl::SetVisible(false);
    // With SaveResources on, a hidden page gives up its window handle. At design time it keeps it.
    if (FSaveResources && !GetComponentState().Contains(csDesigning) && old->HandleAllocated()) old->DestroyHandle();
  }
  FActivePage = Page;
  // The page holds the focus only as a stopover; it goes on to the first control on the page.
  if (form && Page && form->GetActiveControl() == Page) Page->SelectFirst();
}

void TWbPageControl::SetActivePage(TWbTabSheet* Value) {
  // A page of another page control is ignored, without an error.
  if (Value && Value->FPageControl != this) return;
  if (IsLoadingOrReading()) {
    // While the form is being read, the tabs and pages may not be complete, so the page is only
    // remembered. Loaded selects it.
    FActivePage = Value;
    return;
  }
  const Integer t = Value ? Value->GetVisibleTabIndex() : -1;
  // Without a tab there is no selection to bring the page forward, so it is shown and reported
  // here. Otherwise SetTabIndex does both through TabChanging and TabChanged.
  if (t < 0) {
    ShowPage(Value);
    PageChange();
  }
  SetTabIndex(t);
}

// The default page may be freed at any time, so a notice is requested, and Notification then
// clears the pointer. The request on the previous page is withdrawn first.
void TWbPageControl::SetActivePageDefault(TWbTabSheet* Value) {
  if (FActivePageDefault) FActivePageDefault->RemoveFreeNotification(this);
  FActivePageDefault = Value;
  if (Value) Value->FreeNotification(this);
}

Integer TWbPageControl::GetActivePagePosition() const { return FActivePage ? FActivePage->GetPageIndex() : -1; }

void TWbPageControl::SetActivePagePosition(Integer Value) {
  // A position outside the list clears the selection instead of raising an error, unlike
  // SetPageIndex.
  if (Value < 0 || Value >= GetPageListCount()) SetTabIndex(-1);
  else SetActivePage(FPages[size_t(Value)]);
}

void TWbPageControl::SetSaveResources(bool Value) {
  if (Value == FSaveResources) return;
  FSaveResources = Value;
  // Switching the option on releases the handles of the pages already hidden, as ShowPage does for
  // later ones. Switching it off needs no work here.
  if (!Value || GetComponentState().Contains(csDesigning)) return;
  for (TWbTabSheet* page : FPages)
    if (page != FActivePage && page->HandleAllocated()) page->DestroyHandle();
}

// Decides whether the selection may move, and if so swaps the page before the change is reported.
// While loading, no one is asked and the page is shown directly.
void TWbPageControl::TabChanging(Integer NewIndex, bool& AllowChange) {
  if (!FLoading) {
    // A control on the page that refuses to let the focus go (its value is refused) keeps the page
    // in front, before anyone is told of a change that will not happen.
    TCustomForm* form = GetParentForm();
    // Remembered now, because FocusOutOfActivePage moves the focus to the page.
    TWinControl* focused = form ? form->GetActiveControl() : nullptr;
    if (!FocusOutOfActivePage()) {
      AllowChange = false;
      return;
    }
    TWbCustomTabControl::TabChanging(NewIndex, AllowChange);
    if (!AllowChange) {
      // The change was refused, so the user gets back the control they were in, provided it can
      // still take the focus.
      if (focused && focused->CanFocus()) form->SetActiveControl(focused);
      return;
    }
  }
  if (AllowChange) ShowPage(PageForTab(NewIndex));
}

void TWbPageControl::TabChanged() {
  // A forced change (layout repair, keys) skipped TabChanging: the page still has to follow.
  if (TWbTabSheet* page = PageForTab(FTabIndex); page && page != FActivePage) ShowPage(page);
  // Reported after the page has followed, so that a handler already sees the new active page.
  if (!FLoading) TWbCustomTabControl::TabChanged();
}

void TWbPageControl::PageChange() {
  if (!FLoading) TWbCustomTabControl::PageChange();
}

// Closes the current page and selects the tab to its left. Closing B in A, B, C has t = 1 and
// selects tab 0, which is A. Closing the first tab selects index 0 again, now held by the page
// that followed.
void TWbPageControl::CloseActiveTab() {
  if (!FActivePage) return;
  // Read before the delete: the page's destructor detaches it, which changes FTabIndex.
  const Integer t = FTabIndex;
  delete FActivePage;
  SetTabIndex(t > 0 ? t - 1 : t);
}

void TWbPageControl::MoveActiveTab(Integer NewIndex) {
  // The drop target is a tab: its page's place in the page list is where the page goes.
  if (!FActivePage) return;
  // Tab and page indexes differ when tabs are hidden. With A, B, C, D, B's tab hidden and A
  // active, dropping on tab 1 means C, whose page index is 2, and the result is B, C, A, D.
  if (TWbTabSheet* target = PageForTab(NewIndex)) FActivePage->SetPageIndex(target->GetPageIndex());
}

void TWbPageControl::HideAllTabs() {
  // The field is set directly, since SetTabVisible would rebuild all tabs once for each page.
  for (TWbTabSheet* page : FPages) page->FTabVisible = false;
  RebuildTabs();
}

void TWbPageControl::ShowAllTabs() {
  for (TWbTabSheet* page : FPages) page->FTabVisible = true;
  RebuildTabs();
}

void TWbPageControl::PaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled) {
  TWbCustomTabControl::PaintCardBackground(Canvas, Row, Rect, Handled);
  // Only the card of row 0 shows the active page, so only that takes the page's colour, and only
  // if the base and its handlers have not painted it.
  if (Handled || Row != 0 || GetTabIndex() < 0 || !FActivePage) return;
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->GetBrush()->SetColor(FActivePage->GetColor());
  Canvas->FillRect(Rect);
  Handled = true;
}

void TWbPageControl::SetUseColoredTabs(bool Value) {
  TWbCustomTabControl::SetUseColoredTabs(Value);
  // Without coloured tabs, the pages fall back to the control's colour. The base setter is used so
  // that the tabs are rebuilt once below and not for each page.
  if (!Value && GetParent())
    for (TWbTabSheet* page : FPages) page->TCustomControl::SetColor(GetColor());
  if (!Value) RebuildTabs();
}

// Pages follow the control's colour only while they have none of their own, that is, while
// coloured tabs are off.
void TWbPageControl::CMColorChanged(TMessage& Message) {
  if (!GetUseColoredTabs()) {
    for (TWbTabSheet* page : FPages) page->TCustomControl::SetColor(GetColor());
    RebuildTabs();
  }
  InheritedMessage(Message);
}

void TWbPageControl::Loaded() {
  // No page events while the form is being read, the base's re-selection included.
  FLoading = true;
  try {
    TWbCustomTabControl::Loaded();
    LayoutTabs();
    SetTabIndex(-1);
    TWbTabSheet* page = FActivePage;
    // The default page takes precedence over the stored one, which is hidden first in case it had
    // been shown.
    if (FActivePageDefault && FActivePageDefault != FActivePage) {
      if (FActivePage) FActivePage->TCustomControl::SetVisible(false);
      page = FActivePageDefault;
    }
    // Cleared so that ShowPage sees a change; with FActivePage already equal to the page, it would
    // return without showing it.
    FActivePage = nullptr;
    RebuildTabs();
    SetActivePage(page);
  } catch (...) {
    // The flag is cleared on failure as well; left set, it would silence page events for good.
    FLoading = false;
    throw;
  }
  FLoading = false;
}

void TWbPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWbCustomTabControl::Notification(AComponent, Operation);
  // Keeps the default page pointer from outliving the page it names.
  if (Operation == opRemove && AComponent == FActivePageDefault) FActivePageDefault = nullptr;
}

// Ctrl+Tab goes to the next page with a shown tab and Ctrl+Shift+Tab to the previous one, wrapping
// at the ends. The inherited handler goes first, so a key already dealt with is left alone. The
// focus must lie within this control.
void TWbPageControl::CMDialogKey(TMessage& Message) {
  InheritedMessage(Message);
  if (Message.Result) return;
  TCustomForm* form = GetParentForm();
  if (Message.WParam == VK_TAB && (GetKeyState(VK_CONTROL) < 0) && form && form->GetActiveControl() &&
      ContainsControl(form->GetActiveControl())) {
    // GetKeyState is negative while a key is down, so a value of 0 or more means Shift is up and
    // the move is forward.
    SelectAdjacentPage(GetKeyState(VK_SHIFT) >= 0);
    Message.Result = 1;
  }
}

void TWbPageControl::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  // When the active page has no shown tab, the focus would rest on a control with no current tab
  // to mark it. It goes on to the first child that can take it, in the order of the page's control
  // list.
  if (!FActivePage || FActivePage->FTabVisible) return;
  for (Integer i = 0; i < FActivePage->GetControlCount(); ++i)
    if (auto* win = dynamic_cast<TWinControl*>(FActivePage->GetControls(i)); win && win->CanFocus()) {
      win->SetFocus();
      return;
    }
}

// ---- Docking ----------------------------------------------------------------------------------

void TWbPageControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
  // A control already docked here is not docked again.
  CanDock = Client->GetHostDockSite() != this;
  TWbCustomTabControl::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
}

void TWbPageControl::DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  TPoint origin = ClientToScreen({0, 0});
  // The dock rectangle is in screen coordinates and covers the whole control, tabs included.
  Source->SetDockRect({origin.X, origin.Y, origin.X + GetWidth(), origin.Y + GetHeight()});
  TWbCustomTabControl::DockOver(Source, X, Y, State, Accept);
}

// Docks a control by making a new page for it, with a form's caption as the tab text. A failure
// while the control is being moved deletes the page, whose destructor takes it off the list again.
void TWbPageControl::DockDrop(TDragDockObject* Source, Integer X, Integer Y) {
  TControl* control = Source->GetControl();
  auto* page = new TWbTabSheet(this);
  try {
    if (auto* form = dynamic_cast<TCustomForm*>(control)) page->SetCaption(form->GetCaption());
    page->SetParentPageControl(this);
    // Docked into the new page rather than into the site itself (the site's client list would
    // forget a control that moves on to a page).
    control->SetAlign(alNone);
    control->SetParent(page);
    control->SetHostDockSite(this);
  } catch (...) {
    delete page;
    throw;
  }
  // The tab mirrors the visibility of the control: a hidden control gets a page with no tab, and
  // that page is not activated.
  page->SetTabVisible(control->GetVisible());
  if (control->GetVisible()) SetActivePage(page);
  control->SetAlign(alClient);
  GetOnDockDrop()(this, Source, X, Y);
}

void TWbPageControl::CMUnDockClient(TMessage& Message) {
  InheritedMessage(Message);
  if (!Message.Result) return;
  auto* client = reinterpret_cast<TControl*>(Message.LParam);
  if (client->GetHostDockSite() == this) client->SetHostDockSite(nullptr);
  client->SetAlign(alNone);
  auto* page = dynamic_cast<TWbTabSheet*>(client->GetParent());
  // Only a client that sits on a page of this control has a page to remove. During destruction the
  // pages are left to the destructor.
  if (!page || page->FPageControl != this || GetComponentState().Contains(csDestroying)) return;
  // The client goes somewhere else next; its page goes now and the next page is shown, but never
  // the page that goes: shown and then freed, it would leave the control showing no page at all.
  client->SetParent(this);
  TWbTabSheet* next = NextPageFrom(FActivePage, true, true);
  // With A active and B undocking, the page after A is B itself, so the search goes on from B and
  // finds C, or wraps round to A if there are only two.
  if (next == page) next = NextPageFrom(page, true, true);
  if (next) SetActivePage(next);
  // The client was moved to the page control above, so it does not go down with the page. Another
  // page, if there was one, has already been selected, so the detaching need not clear the
  // selection.
  delete page;
}

// Keeps a page's tab in step with its docked client: new text becomes the caption, and showing or
// hiding the client shows or hides the tab.
void TWbPageControl::CMDockNotification(TMessage& Message) {
  auto* client = reinterpret_cast<TControl*>(Message.WParam);
  const auto* change = reinterpret_cast<const TMessage*>(Message.LParam);
  auto* page = dynamic_cast<TWbTabSheet*>(client->GetParent());
  if (page && page->FPageControl == this) {
    if (change->Msg == WM_SETTEXT) {
      // The tab shows the first line of the client's text.
      String text = reinterpret_cast<const char*>(change->LParam);
      // "Log\r\nDetails" gives "Log". Without a line break find_first_of returns npos, and the
      // whole text is kept.
      text = text.substr(0, text.find_first_of("\r\n"));
      page->SetCaption(text);
    } else if (change->Msg == CM_VISIBLECHANGED) {
      page->SetTabVisible(change->WParam != 0);
    }
  }
  InheritedMessage(Message);
}

TControl* TWbPageControl::DockedClientAt(Integer X, Integer Y) {
  TWbTabSheet* page = PageForTab(TabAtPoint(X, Y));
  if (!page) return nullptr;
  for (Integer i = 0; i < page->GetControlCount(); ++i)
    if (page->GetControls(i)->GetHostDockSite() == this) return page->GetControls(i);
  return nullptr;
}

void TWbPageControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWbCustomTabControl::MouseDown(Button, Shift, X, Y);
  // The second press of a double click must not start a drag, since DblClick may undock the
  // control. BeginDrag(false) waits for the mouse to move, so a plain click still just selects the
  // tab.
  if (Button != mbLeft || Shift.Contains(ssDouble)) return;
  if (TControl* docked = DockedClientAt(X, Y)) docked->BeginDrag(false);
}

void TWbPageControl::DblClick() {
  TWbCustomTabControl::DblClick();
  if (!FDblClickUndocks) return;
  // The event carries no position, so the cursor is read and converted to client coordinates.
  TPoint at = ScreenToClient(Mouse()->GetCursorPos());
  // Docking to no site makes the control float.
  if (TControl* docked = DockedClientAt(at.X, at.Y)) docked->ManualDock(nullptr);
}

void WbTabsStart() {
  // Forms name their classes in text, so these must be registered before a form that uses them is
  // loaded.
  RegisterClasses({TWbTabSheet::ClassInfo(), TWbPageControl::ClassInfo(), TWbTabControl::ClassInfo()});
}
