// The ribbon control: creation and its checks, companions, tabs and the active tab, colour
// scheme, update batching, the hidden and minimized states and the bar manager link.

#include "toolkit/ribbon/qzRibbon.h"

#include <utility>

#include "rtl/ColorIdents.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/foundation/qzGDIPlusAPI.h"
#include "toolkit/ribbon/qzRibbonForm.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "toolkit/ribbon/qzRibbonStrs.h"
#include "toolkit/ribbon/qzRibbonTabGroupsPopup.h"
#include "gdi/SysMetrics.h"
#include "user/Backend.h"
#include "user/Painting.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"

TAVREN_CLASS_IMPL(TqzCustomRibbon)

TAVREN_CLASS_IMPL_PUBLISHED(TqzRibbon,
    PROPERTY(ApplicationButton),
    PROPERTY(BarManager),
    PROPERTY(ColorSchemeName),
    PROPERTY(DocumentName),
    PROPERTY(Fonts),
    PROPERTY(HelpButtonScreenTip),
    PROPERTY(PopupMenuItems).Default(TqzRibbonPopupMenuItems{rpmiItems, rpmiMoreCommands, rpmiQATPosition,
                                                             rpmiQATAddRemoveItem, rpmiMinimizeRibbon}),
    PROPERTY(QuickAccessToolbar),
    PROPERTY(ShowTabGroups).Default(true),
    PROPERTY(ShowTabHeaders).Default(true),
    PROPERTY(SupportNonClientDrawing).Default(false),
    PROPERTY(Tabs),
    PROPERTY(TabOrder).Default(-1),
    PROPERTY(TabStop).Default(true),
    PROPERTY(OnApplicationMenuClick),
    PROPERTY(OnHelpButtonClick),
    PROPERTY(OnHideMinimizedByClick),
    PROPERTY(OnMoreCommandsExecute),
    PROPERTY(OnTabChanged),
    PROPERTY(OnTabChanging),
    PROPERTY(OnTabGroupCollapsed),
    PROPERTY(OnTabGroupExpanded),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDblClick),
    PROPERTY(OnDragDrop),
    PROPERTY(OnDragOver),
    PROPERTY(OnEndDock),
    PROPERTY(OnEndDrag),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnKeyDown),
    PROPERTY(OnKeyPress),
    PROPERTY(OnKeyUp),
    PROPERTY(OnMouseDown),
    PROPERTY_AS(OnMouseEnter, GetOnKvMouseEnter, SetOnKvMouseEnter),
    PROPERTY_AS(OnMouseLeave, GetOnKvMouseLeave, SetOnKvMouseLeave),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnMouseWheel),
    PROPERTY(OnMouseWheelDown),
    PROPERTY(OnMouseWheelUp),
    PROPERTY(OnResize),
    PROPERTY(OnStartDock),
    PROPERTY(OnStartDrag),
    // The ribbon lies at the top of its form and draws with its colour scheme and fonts.
    UNPUBLISHED(Anchors),
    UNPUBLISHED(Constraints),
    UNPUBLISHED(ParentColor),
    UNPUBLISHED(ParentFont),
    UNPUBLISHED(ParentShowHint),
    UNPUBLISHED(PopupMenu),
    UNPUBLISHED(ShowHint),
    UNPUBLISHED(Visible))

TAVREN_MESSAGE_TABLE(TqzCustomRibbon, MESSAGE_HANDLER(WM_GETOBJECT, WMGetObject),
                     MESSAGE_HANDLER(QZM_RIBBON_SELECTFIRSTINMENU, QZMRibbonMenuMessage),
                     MESSAGE_HANDLER(QZM_RIBBON_MENUKEYTIPS, QZMRibbonMenuMessage))

// ---- Creation --------------------------------------------------------------------------------

TComponent* TqzCustomRibbon::CheckedOwner(TComponent* AOwner, TClass AClass) {
  // This runs while the base class argument is being worked out, before the new ribbon is among
  // its owner's components, so the search below cannot find the ribbon itself.
  const String name = AClass->Name;
  if (!GdiPlusReady()) throw Exception(Format(ResourceStringText(sqzRibbonGdiPlusRequired), name));
  if (!AOwner && Application()) AOwner = Application()->GetMainForm();
  // The cast of a null owner also gives null, so a ribbon with neither an owner nor a main form to
  // fall back on is refused here too.
  if (!dynamic_cast<TCustomForm*>(AOwner)) throw Exception(Format(ResourceStringText(sqzRibbonOwnerMustBeForm), name));
  for (Integer i = 0; i < AOwner->GetComponentCount(); ++i)
    if (AOwner->GetComponents(i)->InheritsFrom(AClass))
      throw Exception(Format(ResourceStringText(sqzRibbonOnlyOneOnForm), name));
  return AOwner;
}

// The checks run before the control itself is built, so a refused ribbon leaves nothing behind.
TqzCustomRibbon::TqzCustomRibbon(TComponent* AOwner, TClass AClass) : TkvControl(CheckedOwner(AOwner, AClass)) {
  // Only what needs no overridable factory is made here. Until AfterConstruction has run, the view
  // info, fonts, tabs and toolbar are null, which is why methods the base class may call early,
  // such as CanResize and NotifyFontListeners, test for them.
  SetDoubleBuffered(true);
  FInternalComponents = std::make_unique<TComponentList>();
  FFader = std::make_unique<TqzFader>();
  FPopupMenuItems = TqzRibbonPopupMenuItems{rpmiItems, rpmiMoreCommands, rpmiQATPosition, rpmiQATAddRemoveItem,
                                            rpmiMinimizeRibbon};
  FSchemeListeners = std::make_unique<TkvEventHandlerCollection>();
}

// The companions come from the factories of the whole object, a descendant's included.
void TqzCustomRibbon::AfterConstruction() {
  inherited::AfterConstruction();
  FPainter.reset(CreatePainter());
  FViewInfo.reset(CreateViewInfo());
  // The site is created with the ribbon as its owner, so it is kept as a plain pointer and is not
  // deleted by hand.
  FGroupsSite = new TqzRibbonGroupsDockControlSite(this);
  FGroupsSite->SetParent(this);
  FGroupsPainter.reset(CreateGroupsPainter());
  FFonts = std::make_unique<TqzRibbonFonts>(this);
  FTabs = std::make_unique<TqzRibbonTabCollection>(this);
  SetAlign(alTop);
  FApplicationButton.reset(CreateApplicationButton());
  FQuickAccessToolbar.reset(CreateQuickAccessToolbar());
  FController.reset(CreateController());
  // Choosing a scheme, a manager and a first tab are part of building the ribbon, not edits by the
  // user, so the designer is not told of them.
  FDesignerNotificationsSuppressed = true;
  SelectFirstRibbonSkin();
  if (IsDesignTime()) {
    TqzBarManager* manager = FindBarManagerOfComponent(GetOwner());
    // When no manager belongs to the owner, the first one in the global list is taken; with an
    // empty list the ribbon starts without a manager.
    if (!manager && BarManagerList()->GetCount() > 0) manager = static_cast<TqzBarManager*>(BarManagerList()->GetItems(0));
    SetBarManager(manager);
    FTabs->Add();
  }
  FDesignerNotificationsSuppressed = false;
}

void TqzCustomRibbon::BeforeDestruction() {
  // A shown groups popup holds the groups site: it gives it back as it closes.
  if (FTabGroupsPopup) {
    FTabGroupsPopup->Dismiss();
    // The field is cleared before the deletion runs, so anything called back from it finds no
    // popup.
    delete std::exchange(FTabGroupsPopup, nullptr);
  }
  // The tabs own their groups dock controls: they leave the groups site before it goes. (A ribbon
  // whose AfterConstruction failed may lack the tabs and the toolbar.)
  if (FTabs)
    for (Integer i = 0; i < FTabs->GetCount(); ++i) FTabs->GetTab(i)->SetRibbon(nullptr);
  // So does the quick access toolbar's site, which its settings own.
  if (FQuickAccessToolbar && FQuickAccessToolbar->FDockControl) FQuickAccessToolbar->FDockControl->SetParent(nullptr);
  inherited::BeforeDestruction();
  FGroupsSite = nullptr;
}

TqzCustomRibbon::~TqzCustomRibbon() {
  // Running fades end on their final look while the group windows still stand; the windows that
  // go after find no fader.
  FFader.reset();
  ReleaseAccessibilityHelper(FAccessibilityHelper);
  ReleaseAccessibilityHelper(FTabRowAccessibilityHelper);
  ReleaseAccessibilityHelper(FApplicationButtonAccessibilityHelper);
  // The controller goes before SetBarManager below, whose closing call to Changed would use it.
  // That is in order only because IsLocked answers true for a ribbon being destroyed and Changed
  // returns at once.
  FController.reset();
  FSchemeListeners.reset();
  // Must come while the tabs and the toolbar still exist, since both are walked to take the
  // manager from them. If construction failed early there is no manager yet, and the call returns
  // before it touches them.
  SetBarManager(nullptr);
  // The form holds a plain pointer to the caption helper, so it has to drop it before the helper
  // is freed.
  if (TqzRibbonForm* form = RibbonForm()) form->SetCaptionHelper(nullptr);
  FFormCaptionHelper.reset();
  FApplicationButton.reset();
  FQuickAccessToolbar.reset();
  // The tabs that go with their collection are told to the ribbon: none of them is active then.
  FActiveTab = nullptr;
  FTabs.reset();
  FViewInfo.reset();
  FGroupsPainter.reset();
  FPainter.reset();
  FFonts.reset();
}

// The objects made by these factories go into owning pointers, so an override must return a new
// object at each call and not a shared one.
TqzRibbonApplicationButton* TqzCustomRibbon::CreateApplicationButton() { return new TqzRibbonApplicationButton(this); }
TqzRibbonController* TqzCustomRibbon::CreateController() { return new TqzRibbonController(this); }
TqzRibbonFormCaptionHelper* TqzCustomRibbon::CreateFormCaptionHelper() { return new TqzRibbonFormCaptionHelper(this); }
TqzRibbonPainter* TqzCustomRibbon::CreatePainter() { return new TqzRibbonPainter(this); }
TqzRibbonQuickAccessToolbar* TqzCustomRibbon::CreateQuickAccessToolbar() { return new TqzRibbonQuickAccessToolbar(this); }
TqzRibbonBarPainter* TqzCustomRibbon::CreateGroupsPainter() { return new TqzRibbonBarPainter(this); }
TqzRibbonViewInfo* TqzCustomRibbon::CreateViewInfo() { return new TqzRibbonViewInfo(this); }
TClassOf<TqzRibbonTab> TqzCustomRibbon::GetTabClass() { return TqzRibbonTab::ClassInfo(); }

// Takes the first ribbon skin in the skin manager's order; skins of other kinds are passed over.
// If there is none, FColorScheme stays as it was, and a null scheme reads as an empty
// ColorSchemeName.
void TqzCustomRibbon::SelectFirstRibbonSkin() {
  TqzBarSkinManager* manager = BarSkinManagerInstance();
  for (Integer i = 0; i < manager->GetSkinCount(); ++i)
    if (auto* skin = dynamic_cast<TqzCustomRibbonSkin*>(manager->GetSkin(i))) {
      FColorScheme = skin;
      return;
    }
}

// ---- Placement -------------------------------------------------------------------------------

void TqzCustomRibbon::SetParent(TWinControl* AParent) {
  // Whatever control is given, the ribbon goes directly onto the form that holds it. A null parent
  // is passed on unchanged, as that is how a control is taken off its form.
  TWinControl* parent = AParent;
  if (parent) {
    TCustomForm* form = ::GetParentForm(parent);
    if (!form) throw Exception(Format(ResourceStringText(sqzRibbonParentMustBeForm), ClassName()));
    parent = form;
  }
  inherited::SetParent(parent);
  SetTop(0);
  if (FSupportNonClientDrawing && !IsLoading()) AttachToForm();
}

bool TqzCustomRibbon::CanResize(Integer& NewWidth, Integer& NewHeight) {
  // The height follows from the layout, so a requested height is replaced by the calculated one
  // while the width is left to the caller. Before the first calculation there is nothing to
  // impose.
  if (FViewInfo && FViewInfo->HasCalculated()) NewHeight = FViewInfo->GetCalculatedHeight();
  return inherited::CanResize(NewWidth, NewHeight);
}

void TqzCustomRibbon::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // These styles would repaint the whole window at each size change. AfterResize already lays the
  // ribbon out anew and invalidates it through Changed.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TqzCustomRibbon::AfterResize() {
  inherited::AfterResize();
  Changed();
}

// ---- Updates ---------------------------------------------------------------------------------

void TqzCustomRibbon::EndUpdate() {
  // Updates nest, and only the outermost end does the work: going from 2 to 1 returns here, going
  // from 1 to 0 makes up for all the Changed calls that the lock swallowed.
  if (--FLockCount != 0) return;
  Changed();
  if (!IsBeingDestroyed() && HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

bool TqzCustomRibbon::IsLocked() {
  // A change made in any of these states is dropped, not queued. That loses nothing as long as
  // Changed runs once afterwards, because it calculates the whole layout from the current
  // properties.
  return FLockCount > 0 || !HandleAllocated() || IsLoading() || IsBeingDestroyed();
}

void TqzCustomRibbon::Changed() {
  if (IsLocked()) return;
  // The steps run from the outside in: the caption height is settled first, then the caption
  // helper's layout, then the ribbon's own, and the repaint is requested once all of them are up
  // to date.
  FController->DropHintElement();
  UpdateFormCaptionHeight();
  if (FFormCaptionHelper) FFormCaptionHelper->CalculateLayout();
  FViewInfo->Calculate(GetClientRect());
  Invalidate();
}

TqzBarAccessibilityHelper* TqzCustomRibbon::GetAccessibilityHelper() {
  // The helper is made on first request, and the field keeps a reference to it until the
  // destructor releases it. The two other helper getters work the same way.
  if (!FAccessibilityHelper) FAccessibilityHelper = BarHelperRef(GetAccessibilityHelperClass().Create(this));
  return FAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TqzCustomRibbon::GetAccessibilityHelperClass() {
  return TqzRibbonAccessibilityHelper::ClassInfo();
}

TqzBarAccessibilityHelper* TqzCustomRibbon::GetTabRowAccessibilityHelper() {
  if (!FTabRowAccessibilityHelper)
    FTabRowAccessibilityHelper = BarHelperRef(FTabs->GetAccessibilityHelperClass().Create(this));
  return FTabRowAccessibilityHelper->BarHelperObject();
}

bool TqzCustomRibbon::IsApplicationButtonSelectedByKeyboard() {
  // Asks the helper only if it already exists: one that was not created cannot be the current
  // selection, and a mere question should not create it.
  return FApplicationButtonAccessibilityHelper && FApplicationButtonAccessibilityHelper->IsCurrentSelection();
}

TqzBarAccessibilityHelper* TqzCustomRibbon::GetApplicationButtonAccessibilityHelper() {
  if (!FApplicationButtonAccessibilityHelper)
    FApplicationButtonAccessibilityHelper =
        BarHelperRef(FApplicationButton->GetAccessibilityHelperClass().Create(this));
  return FApplicationButtonAccessibilityHelper->BarHelperObject();
}

void TqzCustomRibbon::RefreshBarFonts() {
  for (Integer i = 0; i < FTabs->GetCount(); ++i) FTabs->GetTab(i)->RefreshBarFonts();
}

void TqzCustomRibbon::RefreshAll() {
  // An invisible ribbon is skipped.
  if (IsBeingDestroyed() || !HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  FQuickAccessToolbar->UpdateBars();
  if (FActiveTab) FActiveTab->RefreshGroups();
  RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  // The groups site has a window of its own, so invalidating the ribbon does not cover it.
  FGroupsSite->Invalidate();
  Invalidate();
}

void TqzCustomRibbon::SetRedraw(bool ARedraw) {
  if (!HandleAllocated()) return;
  // A window whose redrawing is off no longer counts as visible: switching it back on must not
  // depend on that.
  if (!IsWindowVisible(GetHandle()) && !(ARedraw && FRedrawSwitchedOff)) return;
  // Remembers that the ribbon itself switched the drawing off. A second SetRedraw(false) returns
  // above, because the window no longer counts as visible, so calls do not nest and a single
  // SetRedraw(true) ends them.
  FRedrawSwitchedOff = !ARedraw;
  SendMessage(GetHandle(), WM_SETREDRAW, ARedraw ? 1 : 0, 0);
  if (ARedraw) RefreshAll();
}

void TqzCustomRibbon::FullRedraw() {
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // In the caption strip the quick access toolbar's site is a window of the form, not of the
  // ribbon.
  TqzRibbonQuickAccessDockControl* site = FQuickAccessToolbar->FDockControl.get();
  if (site && site->HandleAllocated() && FViewInfo->IsQuickAccessToolbarInCaption(false))
    RedrawWindow(site->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TqzCustomRibbon::NotifyDesignerModified() {
  // The flag is raised during construction and while the neighbour of a tab being destroyed is
  // activated, when changes follow from something else and are not edits.
  if (!FDesignerNotificationsSuppressed) inherited::NotifyDesignerModified();
}

// ---- Colour scheme ---------------------------------------------------------------------------

String TqzCustomRibbon::GetColorSchemeName() const { return FColorScheme ? FColorScheme->SchemeName() : String(); }

void TqzCustomRibbon::SetColorSchemeName(const String& Value) {
  // An unknown name, or the name of a skin that is not a ribbon skin, is ignored without an error
  // and the present scheme stays.
  auto* scheme = dynamic_cast<TqzCustomRibbonSkin*>(BarSkinManagerInstance()->FindSkin(Value));
  if (!scheme || scheme == FColorScheme) return;
  FColorScheme = scheme;
  SchemeChanged();
  NotifyDesignerModified();
}

void TqzCustomRibbon::LookAndFeelUpdated(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) {
  inherited::LookAndFeelUpdated(Sender, ChangedValues);
  SchemeChanged();
}

void TqzCustomRibbon::SchemeChanged() {
  TCustomForm* form = ::GetParentForm(this);
  // Drawing is held back only on a visible form. Switching WM_SETREDRAW back on marks a window as
  // visible, so doing this to a hidden form would make it appear.
  const bool redrawOff = form && form->HandleAllocated() && IsWindowVisible(form->GetHandle());
  if (redrawOff) SendMessage(form->GetHandle(), WM_SETREDRAW, 0, 0);
  // The form takes its redrawing back whatever step fails, or it would stay frozen.
  try {
    FFonts->UpdateFonts();
    if (IsBarManagerValid()) {
      // The quick access toolbar's window sizes its buttons by the group rows: it places them anew.
      if (TqzBar* toolbar = FQuickAccessToolbar->GetToolbar())
        if (auto* window = dynamic_cast<TqzRibbonQuickAccessBarControl*>(toolbar->GetBarControl())) window->Rebuild();
      // The update lock gathers the new metrics of all the manager's bars into one update, and it
      // is released on failure too, or the bars would stay locked.
      FBarManager->BeginUpdate();
      try {
        for (TCustomqzBarControl* control : BarControlsOfManager(FBarManager)) control->CalcMetrics();
      } catch (...) {
        FBarManager->EndUpdate();
        throw;
      }
      FBarManager->EndUpdate();
    }
    // Comes after the fonts and bar metrics, because the layout measures with them. The listeners
    // are fired last and so find the finished layout.
    Changed();
    FSchemeListeners->FireAll(this, nullptr);
  } catch (...) {
    if (redrawOff) RedrawForm();
    throw;
  }
  if (redrawOff) RedrawForm();
}

void TqzCustomRibbon::RedrawForm() {
  TCustomForm* form = ::GetParentForm(this);
  if (!form || !form->HandleAllocated()) return;
  // Switching the drawing back on does not repaint anything by itself, so the frame, the
  // background and all child windows are then redrawn at once.
  SendMessage(form->GetHandle(), WM_SETREDRAW, 1, 0);
  RedrawWindow(form->GetHandle(), nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_UPDATENOW);
}

// ---- Bar manager -----------------------------------------------------------------------------

bool TqzCustomRibbon::IsBarManagerValid() const { return FBarManager && !FBarManager->IsDestroying(); }

bool TqzCustomRibbon::IsQuickAccessToolbarValid() const {
  return FQuickAccessToolbar->GetVisible() && FQuickAccessToolbar->GetToolbar();
}

void TqzCustomRibbon::AttachManagerHandlers(bool AAttach) {
  struct Pair {
    TkvEventHandlerCollection* handlers;
    TkvEventHandler handler;
  };
  // Attaching and detaching share this one list, so the two cannot drift apart; a new handler
  // belongs here. FBarManager must not be null when this is called, and it must still be the
  // manager the handlers were attached to.
  const Pair pairs[] = {
      {FBarManager->MDIStateChangedHandlers(), MakeEvent<&TqzCustomRibbon::MDIStateChangedHandler>(this)},
      {FBarManager->SystemFontChangedHandlers(), MakeEvent<&TqzCustomRibbon::SystemFontChangedHandler>(this)},
      {FBarManager->IniFileReadHandlers(), MakeEvent<&TqzCustomRibbon::IniFileRead>(this)},
      {FBarManager->IniFileWriteHandlers(), MakeEvent<&TqzCustomRibbon::IniFileWrite>(this)}};
  for (const Pair& pair : pairs) {
    if (AAttach)
      pair.handlers->AttachHandler(pair.handler);
    else
      pair.handlers->DetachHandler(pair.handler);
  }
}

void TqzCustomRibbon::SetBarManager(TqzBarManager* Value) {
  if (Value == FBarManager) return;
  TqzBarManager* old = nullptr;
  // A manager that is already being destroyed is not detached here.
  if (IsBarManagerValid()) {
    AttachManagerHandlers(false);
    FBarManager->RemoveFreeNotification(this);
    // A manager left behind keeps its bars still until the ribbon has let go of them.
    if (!Value) {
      old = FBarManager;
      old->BeginUpdate();
    }
  }
  // The field changes between the two halves: the code above detaches from the old manager through
  // it, and the code below attaches to the new one and passes it to the tabs.
  FBarManager = Value;
  if (IsBarManagerValid()) {
    AttachManagerHandlers(true);
    FBarManager->FreeNotification(this);
    FFonts->UpdateFonts();
  }
  // Tabs and toolbar get null instead of a manager that is being destroyed.
  for (Integer i = 0; i < FTabs->GetCount(); ++i) FTabs->GetTab(i)->SetBarManager(IsBarManagerValid() ? FBarManager : nullptr);
  if (FQuickAccessToolbar->FDockControl)
    FQuickAccessToolbar->FDockControl->SetBarManager(IsBarManagerValid() ? FBarManager : nullptr);
  // The old manager updates its bars only now, after the tabs and the toolbar have let go of it.
  if (old) old->EndUpdate();
  Changed();
}

// The platform has no MDI windows: a document name never comes from a child window here.
void TqzCustomRibbon::MDIStateChangedHandler(TComponent*, void*) {}

void TqzCustomRibbon::MDIStateChanged() {}

void TqzCustomRibbon::SystemFontChangedHandler(TComponent*, void*) { NotifyFontListeners(); }

// The ribbon's fonts that the user did not set follow its font (or its manager's): a new font,
// from the form or the system, reaches them and the group windows of the active tab.
void TqzCustomRibbon::NotifyFontListeners() {
  // The fonts are made after the control itself, and go before it.
  if (!FFonts) {
    inherited::NotifyFontListeners();
    return;
  }
  // Under the lock, the font changes below end in a single layout when EndUpdate runs. The catch
  // block releases the lock as well; otherwise the ribbon would ignore every later change.
  BeginUpdate();
  try {
    inherited::NotifyFontListeners();
    FFonts->UpdateFonts();
    if (FActiveTab) FActiveTab->RefreshBarFonts();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqzCustomRibbon::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FBarManager) {
    // The handlers have to be detached while FBarManager is still set, since their collections are
    // reached through it.
    AttachManagerHandlers(false);
    FBarManager = nullptr;
    if (!IsBeingDestroyed()) Changed();
    return;
  }
  if (IsBeingDestroyed()) return;
  if (AComponent == FHelpButtonScreenTip) FHelpButtonScreenTip = nullptr;
  // The free notifications also arrive while the ribbon is only partly built, hence the test for
  // the button and, below, for the toolbar.
  if (FApplicationButton) FApplicationButton->Forget(AComponent);
  if (FQuickAccessToolbar && AComponent == FQuickAccessToolbar->GetToolbar()) FQuickAccessToolbar->SetToolbar(nullptr);
}

void TqzCustomRibbon::SetHelpButtonScreenTip(TqzBarScreenTip* Value) {
  if (Value == FHelpButtonScreenTip) return;
  // The free notification goes with the pointer: Notification clears the field when the screen tip
  // is deleted, and a tip that has been replaced no longer reports to the ribbon.
  if (FHelpButtonScreenTip) FHelpButtonScreenTip->RemoveFreeNotification(this);
  FHelpButtonScreenTip = Value;
  if (Value) Value->FreeNotification(this);
}

// ---- Properties ------------------------------------------------------------------------------

void TqzCustomRibbon::SetDocumentName(const String& Value) {
  if (Value == FDocumentName) return;
  FDocumentName = Value;
  Changed();
}

void TqzCustomRibbon::SetPopupMenuItems(TqzRibbonPopupMenuItems Value) {
  if (Value == FPopupMenuItems) return;
  FPopupMenuItems = Value;
  Changed();
}

void TqzCustomRibbon::SetOnHelpButtonClick(TqzRibbonEvent Value) {
  FOnHelpButtonClick = Value;
  Changed();
}

void TqzCustomRibbon::SetShowTabGroups(bool Value) {
  if (Value == FShowTabGroups) return;
  FShowTabGroups = Value;
  // The popup shows the groups of a minimized ribbon, so it is closed before they change place.
  CloseTabGroupsPopup();
  // Minimizing hides the active tab's groups at once, before the new layout.
  if (!Value && FActiveTab) FActiveTab->GetDockControl()->SetVisible(false);
  Changed();
}

void TqzCustomRibbon::SetShowTabHeaders(bool Value) {
  if (Value == FShowTabHeaders) return;
  FShowTabHeaders = Value;
  CloseTabGroupsPopup();
  Changed();
  RedrawControl(this, true, true);
}

// The helper lives while the ribbon may draw its form's caption; it takes the caption over only
// on a form that gives its frame to the ribbon.
void TqzCustomRibbon::SetSupportNonClientDrawing(bool Value) {
  if (Value == FSupportNonClientDrawing) return;
  FSupportNonClientDrawing = Value;
  // The popup hangs from the tab row, which moves with the caption strip.
  CloseTabGroupsPopup();
  TqzRibbonForm* form = RibbonForm();
  // When support is switched off, the form must let go of the helper before the reset below frees
  // it. AttachToForm then passes the form either the new helper or null.
  if (form && !Value) form->SetCaptionHelper(nullptr);
  if (Value)
    FFormCaptionHelper.reset(CreateFormCaptionHelper());
  else
    FFormCaptionHelper.reset();
  AttachToForm();
}

TqzRibbonForm* TqzCustomRibbon::RibbonForm() { return dynamic_cast<TqzRibbonForm*>(GetOwner()); }

void TqzCustomRibbon::AttachToForm() {
  TqzRibbonForm* form = RibbonForm();
  if (!form) return;
  // A null helper is passed on as well; that is how the form loses the ribbon's caption.
  form->SetCaptionHelper(FFormCaptionHelper.get());
  // A maximized form over the composition frame takes its caption strip with a new ribbon window.
  if (DwmCompositionEnabled() && !IsBeingDestroyed() && form->HandleAllocated() &&
      form->GetWindowState() == wsMaximized) {
    RecreateWnd();
    if (FFormCaptionHelper) FFormCaptionHelper->RibbonRecreated();
  }
  // The strip and the groups show while the ribbon does, whether or not it has the caption.
  TqzRibbonQuickAccessToolbar* quick = GetQuickAccessToolbar();
  quick->GetDockControl()->SetVisible(!FHidden && quick->GetVisible() && quick->GetToolbar());
  if (TqzRibbonTab* tab = GetActiveTab()) tab->GetDockControl()->SetVisible(!FHidden);
  Changed();
  if (form->HandleAllocated()) RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// The caption strip is as high as the system's caption with room around it, or as the caption
// font needs.
void TqzCustomRibbon::UpdateFormCaptionHeight() {
  TqzRibbonForm* form = RibbonForm();
  if (!FSupportNonClientDrawing || !form || !FFormCaptionHelper) {
    // A height of zero stands for a ribbon that does not draw its form's caption.
    FFormCaptionHeight = 0;
    return;
  }
  const bool glass = UsesGlassFrame(FFormCaptionHelper->GetFrameInfo());
  // Without glass, SM_CYCAPTION 23 and SM_CYSIZE 22 give max(22, 22) + 6 = 28. Caption fonts of
  // height -12 need 2 * 12 = 24 and change nothing, but a quick access toolbar in the caption with
  // group rows of 22 raises the strip to 22 + 9 = 31.
  Integer height;
  if (glass)
    height = (form->HandleAllocated() ? GetFormFrameInsets(form->GetHandle()).Top : 0) + GetSystemMetrics(SM_CYCAPTION);
  else
    height = std::max(GetSystemMetrics(SM_CYCAPTION) - 1, GetSystemMetrics(SM_CYSIZE)) + 6;
  // Both the active and the inactive caption font are measured, so the strip keeps its height when
  // the form gains or loses activation. A font height may be negative, hence the absolute value.
  for (bool active : {true, false})
    height = std::max(height, 2 * std::abs(FFonts->GetFormCaptionFont(active)->GetHeight()));
  if (FViewInfo->IsQuickAccessToolbarInCaption(false) && IsBarManagerValid())
    height = std::max(height, GroupRowHeight() + 9);
  FFormCaptionHeight = height;
  // Over the composition frame the caption strip is glass: the frame reaches down over it.
  if (glass) form->ExtendGlassFrame(height);
}

bool TqzCustomRibbon::AreTabGroupsShown() { return !FHidden && (FShowTabGroups || IsTabGroupsPopupShown()); }

bool TqzCustomRibbon::IsTabGroupsPopupShown() { return FTabGroupsPopup && IsVisiblePopup(FTabGroupsPopup); }

void TqzCustomRibbon::ShowTabGroupsPopup(TqzRibbonGroupsPopupEntry AEntry) {
  // Only a minimized ribbon has use for the popup. It is created at the first showing and reused
  // until BeforeDestruction; the bounds and the parent are set each time, as they may have changed
  // since.
  if (FShowTabGroups) return;
  if (!FTabGroupsPopup) FTabGroupsPopup = new TqzRibbonTabGroupsPopupWindow(this);
  FTabGroupsPopup->SetKeyboardEntry(AEntry);
  FTabGroupsPopup->SetOwnerBounds(GetBoundsRect());
  FTabGroupsPopup->SetOwnerParent(GetParent());
  Invalidate();
  FTabGroupsPopup->Present(nullptr);
}

void TqzCustomRibbon::CloseTabGroupsPopup() {
  if (IsTabGroupsPopupShown()) FTabGroupsPopup->ClosePopup();
}

void TqzCustomRibbon::SetHotObject(TObject* AObject) {
  if (AObject == FHotObject) return;
  // Only the area of the tabs is repainted for a new hot object, not the whole ribbon, since this
  // may change with each mouse move.
  FHotObject = AObject;
  if (HandleAllocated()) {
    TRect r = FViewInfo->TabsAreaBounds();
    InvalidateRect(GetHandle(), &r, false);
  }
}

void TqzCustomRibbon::SetApplicationButtonState(Byte AState) {
  if (AState == FApplicationButtonState) return;
  FApplicationButtonState = AState;
  if (HandleAllocated()) {
    TRect r = FViewInfo->GetApplicationButtonRect();
    InvalidateRect(GetHandle(), &r, false);
  }
}

// ---- Hidden and minimized states -------------------------------------------------------------

void TqzCustomRibbon::CheckHiddenState() {
  // The new state is only compared here and not stored: FHidden follows from the layout that
  // Changed makes. If an update lock holds that layout back, the states still differ and the next
  // check tries again.
  const bool hide = FViewInfo->ShouldBeHidden();
  if (hide == FHidden) return;
  TCustomForm* form = ::GetParentForm(this);
  Changed();
  // Decided before the layout: under an update lock Changed leaves the hidden state as it was.
  if (hide && form && form->HandleAllocated()) {
    // A ribbon that hides uncovers part of its form, so the form's background is erased at once
    // and its repaint requested.
    form->Invalidate();
    HDC dc = GetDC(form->GetHandle());
    SendMessage(form->GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(form->GetHandle(), dc);
  }
}

void TqzCustomRibbon::FormKeyDown(Word& Key, TShiftState Shift) {
  if (IsBeingDestroyed() || !HandleAllocated()) return;
  FController->HideHint();
  // Ctrl+F1 switches between the minimized and the full ribbon, except while the groups popup is
  // open. The key is set to 0 so that it counts as handled; other keys only hide the hint.
  if (Key == VK_F1 && Shift.Contains(ssCtrl) && !IsTabGroupsPopupShown()) {
    SetShowTabGroups(!FShowTabGroups);
    Key = 0;
  }
}

// ---- Tabs ------------------------------------------------------------------------------------

Integer TqzCustomRibbon::VisibleTabCount() const {
  Integer count = 0;
  for (Integer i = 0; i < FTabs->GetCount(); ++i)
    if (FTabs->GetTab(i)->GetVisible()) ++count;
  return count;
}

TqzRibbonTab* TqzCustomRibbon::VisibleTab(Integer Index) const {
  for (Integer i = 0; i < FTabs->GetCount(); ++i) {
    TqzRibbonTab* tab = FTabs->GetTab(i);
    // Index is counted down only on visible tabs, because the test stops early on a hidden one.
    // With tabs A, hidden B and C, an Index of 1 passes A, skips B and returns C. A negative or
    // too large Index gives null.
    if (tab->GetVisible() && Index-- == 0) return tab;
  }
  return nullptr;
}

TqzRibbonTab* TqzCustomRibbon::GetTabAtPoint(Integer X, Integer Y) { return FViewInfo->GetTabAtPoint(X, Y); }

TqzRibbonTab* TqzCustomRibbon::NeighbourTab(Integer AIndex) const {
  const Integer count = FTabs->GetCount();
  // Looks from AIndex to the end first, then backwards from the tab before it. Once a tab has left
  // the collection its index belongs to the tab that followed, so the right neighbour is
  // preferred. With index 2 and three tabs of which only the first is visible, the second loop
  // starts at 1 and finds tab 0. A negative index searches all tabs in the first loop.
  for (Integer i = std::max(AIndex, 0); i < count; ++i)
    if (FTabs->GetTab(i)->GetVisible()) return FTabs->GetTab(i);
  for (Integer i = std::min(AIndex, count) - 1; i >= 0; --i)
    if (FTabs->GetTab(i)->GetVisible()) return FTabs->GetTab(i);
  return nullptr;
}

void TqzCustomRibbon::ActivateNeighbourOf(Integer AIndex, bool ADestroying, bool ARefusable) {
  TqzRibbonTab* neighbour = NeighbourTab(AIndex);
  // The earlier value is saved and restored rather than cleared, as this may run while
  // notifications are already suppressed for another reason.
  const bool suppressed = FDesignerNotificationsSuppressed;
  if (ADestroying) FDesignerNotificationsSuppressed = true;
  try {
    // The neighbour may be null when no visible tab is left, and the ribbon then has no active
    // tab.
    ChangeActiveTab(neighbour, ARefusable);
  } catch (...) {
    FDesignerNotificationsSuppressed = suppressed;
    throw;
  }
  FDesignerNotificationsSuppressed = suppressed;
}

void TqzCustomRibbon::TabAdded(TqzRibbonTab* ATab) {
  // The tab has to know its ribbon before it is activated. The first tab added becomes the active
  // one unless OnTabChanging refuses it.
  ATab->SetRibbon(this);
  if (!FActiveTab) SetActiveTab(ATab);
  Changed();
}

void TqzCustomRibbon::TabRemoved(TqzRibbonTab* ATab) {
  ATab->SetRibbon(nullptr);
  if (ATab == FActiveTab) {
    // A tab that goes cannot stay active: its neighbour takes over whatever OnTabChanging says.
    FActiveTab = nullptr;
    // A tab being destroyed supplies the index it had saved, so the tab beside it takes over; a
    // tab that is merely removed hands over to the first visible tab. As FActiveTab is already
    // null, ChangeActiveTab does not call Deactivate on the tab that goes.
    const bool destroying = ATab->IsDestroying();
    ActivateNeighbourOf(destroying ? ATab->GetSavedIndex() : 0, destroying, false);
  }
  Changed();
}

void TqzCustomRibbon::TabVisibleChanged(TqzRibbonTab* ATab) {
  // A tab that only hides stays active when OnTabChanging refuses its neighbour.
  if (ATab == FActiveTab && !ATab->GetVisible()) ActivateNeighbourOf(FTabs->IndexOfItem(ATab), false, true);
  Changed();
}

void TqzCustomRibbon::SetActiveTab(TqzRibbonTab* Value) { ChangeActiveTab(Value, true); }

void TqzCustomRibbon::ChangeActiveTab(TqzRibbonTab* Value, bool ARefusable) {
  if (Value == FActiveTab || IsBeingDestroyed()) return;
  // An open bar window (a group's popup, a menu) belongs to the tab that goes.
  if (!IsDesignTime() && IsBarManagerValid()) HideActiveBarControl();
  // The handler is asked before the active tab, the popup or the groups site is touched, so a
  // refusal leaves them as they were.
  if (ARefusable && !IsDesignTime() && !DoTabChanging(Value)) return;
  CloseTabGroupsPopup();
  TqzRibbonTab* old = FActiveTab;
  // Set before Deactivate and Activate, so code that these calls reach already sees the new active
  // tab.
  FActiveTab = Value;
  const bool siteRedraw = FGroupsSite->HandleAllocated();
  // The groups site does not draw while the groups of two tabs change places, which would
  // otherwise show half-finished states.
  if (siteRedraw) SendMessage(FGroupsSite->GetHandle(), WM_SETREDRAW, 0, 0);
  // Runs on success and on failure alike, since a site left with its drawing off would stay
  // frozen. The layout is made first and the drawing comes back after it, so only the final state
  // is painted.
  auto finish = [&] {
    Changed();
    if (siteRedraw) {
      SendMessage(FGroupsSite->GetHandle(), WM_SETREDRAW, 1, 0);
      RedrawControl(FGroupsSite, true, true);
    }
  };
  try {
    if (old) old->Deactivate();
    if (Value) Value->Activate();
    // This layout lets an OnTabChanged handler see the new tab in place; the one in finish picks
    // up whatever the handler changed.
    Changed();
    DoTabChanged();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  NotifyDesignerModified();
}

void TqzCustomRibbon::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Only tabs owned by Root are passed on for streaming; a tab with another owner is left out.
  for (Integer i = 0; i < FTabs->GetCount(); ++i)
    if (FTabs->GetTab(i)->GetOwner() == Root) Proc(FTabs->GetTab(i));
}

void TqzCustomRibbon::ReadState(TReader* Reader) {
  // Only the stored tabs exist after loading.
  if (!FTabsClearedForReading) {
    // Makes the clearing happen once: if ReadState runs again, the tabs read the first time are
    // kept. The flag also tells SetName that the tabs come from storage and have their own names.
    FTabsClearedForReading = true;
    FTabs->FreeAllItems();
  }
  inherited::ReadState(Reader);
}

void TqzCustomRibbon::SetName(const String& Value) {
  inherited::SetName(Value);
  // A ribbon newly placed in the designer gets its name after its first tab was made, so that tab
  // is named and captioned here. A ribbon read from storage is left alone.
  if (IsDesignTime() && !FTabsClearedForReading && FTabs->GetCount() > 0) {
    TqzRibbonTab* tab = FTabs->GetTab(0);
    tab->SetName(UniqueItemName(GetOwner(), this, tab, "TqzRibbon", ""));
    tab->SetCaption(tab->GetName());
  }
}

void TqzCustomRibbon::Loaded() {
  // The lock keeps the steps below from laying out one by one. The layout comes from EndUpdate,
  // when the inherited Loaded has ended the loading state that IsLocked also tests.
  BeginUpdate();
  try {
    // The tabs were read after the manager: their groups dock controls take it only now.
    for (Integer i = 0; i < FTabs->GetCount(); ++i)
      FTabs->GetTab(i)->SetBarManager(IsBarManagerValid() ? FBarManager : nullptr);
    inherited::Loaded();
    // The group toolbars can be docked only once the tabs have their manager and the ribbon is
    // loaded.
    if (FActiveTab) FActiveTab->DockGroupToolbars();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  // The first paint draws the scheme's parts: they are cut while the display starts, if it does.
  if (TqzCustomRibbonSkin* scheme = FColorScheme) PrepareWhileDisplayStarts([scheme] { scheme->CutParts(); });
}

// ---- Events ----------------------------------------------------------------------------------

void TqzCustomRibbon::DoHelpButtonClick() { FOnHelpButtonClick(this); }

bool TqzCustomRibbon::DoHideMinimizedByClick(HWND AWnd, TShiftState AShift, const TPoint& APos) {
  // The answer starts as yes, so only a handler that clears it can refuse; DoTabChanging works the
  // same way.
  bool allow = true;
  FOnHideMinimizedByClick(this, AWnd, AShift, APos, allow);
  return allow;
}

bool TqzCustomRibbon::DoTabChanging(TqzRibbonTab* ANewTab) {
  bool allow = true;
  FOnTabChanging(this, ANewTab, allow);
  return allow;
}

void TqzCustomRibbon::DoTabChanged() { FOnTabChanged(this); }

void TqzCustomRibbon::DoTabGroupCollapsed(TqzRibbonTab* ATab, TqzRibbonTabGroup* AGroup) {
  FOnTabGroupCollapsed(this, ATab, AGroup);
}

void TqzCustomRibbon::DoTabGroupExpanded(TqzRibbonTab* ATab, TqzRibbonTabGroup* AGroup) {
  FOnTabGroupExpanded(this, ATab, AGroup);
}

void TqzCustomRibbon::DoMoreCommandsExecute() {
  // A handler replaces the default, which is to open the manager's customizing mode. With neither
  // a handler nor a valid manager, nothing happens.
  if (FOnMoreCommandsExecute)
    FOnMoreCommandsExecute(this);
  else if (IsBarManagerValid())
    FBarManager->SetIsCustomizing(true);
}

void TqzCustomRibbon::WMGetObject(TMessage& Message) { DefaultHandler(Message); }

// ---- Layout storage --------------------------------------------------------------------------

String TqzCustomRibbon::IniSection(const String& ABaseSection) {
  // The names of the owners are put in front until one has no name: Ribbon1 on MainForm, whose
  // owner is unnamed, gives the base section followed by "MainForm_Ribbon1". Renaming the form or
  // the ribbon therefore leads to another section, and the layout stored before is no longer
  // found.
  String name = GetName();
  for (TComponent* owner = GetOwner(); owner && !owner->GetName().empty(); owner = owner->GetOwner())
    name = owner->GetName() + "_" + name;
  return ABaseSection + name;
}

void TqzCustomRibbon::ReadLayout(TCustomIniFile* AIniFile, const String& ABaseSection) {
  const String section = IniSection(ABaseSection);
  // Without a stored section the present position and state are kept; the defaults below apply
  // only to single values missing from an existing section.
  if (!AIniFile->SectionExists(section)) return;
  const Integer position = AIniFile->ReadInteger(section, "QuickAccessToolbarPosition", qtpAboveRibbon);
  // The stored number comes from outside, so it is cast to the enumeration only when it is one of
  // the two known positions.
  if (position == qtpAboveRibbon || position == qtpBelowRibbon)
    FQuickAccessToolbar->SetPosition(static_cast<TqzQuickAccessToolbarPosition>(position));
  // Goes through the setter, so the popup is closed and the layout follows the value read.
  SetShowTabGroups(AIniFile->ReadBool(section, "ShowTabGroups", true));
}

void TqzCustomRibbon::WriteLayout(TCustomIniFile* AIniFile, const String& ABaseSection) {
  // The section and value names must match those in ReadLayout, or a saved layout would not be
  // restored.
  const String section = IniSection(ABaseSection);
  AIniFile->WriteInteger(section, "QuickAccessToolbarPosition", FQuickAccessToolbar->GetPosition());
  AIniFile->WriteBool(section, "ShowTabGroups", FShowTabGroups);
}

void TqzCustomRibbon::IniFileRead(TComponent*, void* AData) {
  // The static_cast checks nothing: this handler may only be attached to a collection that passes
  // TqzBarIniFileEventData, and the same holds for IniFileWrite.
  auto* data = static_cast<TqzBarIniFileEventData*>(AData);
  ReadLayout(data->IniFile, data->BaseSection);
}

void TqzCustomRibbon::IniFileWrite(TComponent*, void* AData) {
  auto* data = static_cast<TqzBarIniFileEventData*>(AData);
  WriteLayout(data->IniFile, data->BaseSection);
}
