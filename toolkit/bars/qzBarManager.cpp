// The bar manager and the list of live managers.

#include "rtl/ColorIdents.h"
#include "rtl/Math.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarDragInfo.h"
#include "toolkit/bars/qzBarHooks.h"
#include "toolkit/bars/qzBarManagerActivation.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarPopupMenuLinks.h"
#include "toolkit/bars/qzBarShadow.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/foundation/qzThemeManager.h"

// Builds, configures and tears down the component that runs the bars, items, groups and popup
// menus of one window control, and finds the manager that belongs to a component or window. The
// constructor enters each manager in a shared list, which the lookups walk; the destructor takes
// it out again. Setters store a value and then pass it on: colours through the brushes, fonts
// through FontChanged, sizes and layout through a refresh of the bar windows. BeginUpdate and
// EndUpdate must be paired, because the last EndUpdate hands over to UpdateLockReleased, which
// rebuilds windows, lays out the dock sites and repaints the rest.
TqzBarFormMappingHook BarFormMappingHook = nullptr;

TAVREN_CLASS_IMPL(TqzBarManagerList)

TqzBarManager* TqzBarManagerList::GetManager(Integer Index) const {
  // The cast is unchecked, so nothing but managers may be put into this list.
  return static_cast<TqzBarManager*>(GetObject(Index));
}

TqzBarManager* TqzBarManagerList::GetCustomizingManager() const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetManager(i)->GetIsCustomizing()) return GetManager(i);
  return nullptr;
}

// With three managers and AManager at index 2, the steps visit (2+1)%3 = 0 and then (2+2)%3 = 1.
TqzBarManager* TqzBarManagerList::NextManagerOfForm(TqzBarManager* AManager) const {
  Integer start = IndexOf(AManager);
  // A manager that is not in the list has no neighbours and comes back unchanged, before its form
  // is asked for.
  if (start < 0) return AManager;
  TCustomForm* form = AManager->GetMainForm();
  // Starting at 1 and stopping below the count keeps AManager itself out of the comparison.
  for (Integer step = 1; step < GetCount(); ++step) {
    TqzBarManager* manager = GetManager((start + step) % GetCount());
    // Without the test of form, two managers that both have no form would count as serving the
    // same one.
    if (form && manager->GetMainForm() == form) return manager;
  }
  return AManager;
}

// The defaults given here repeat the field initializers in the class. Change both together: a
// property that stands at its declared default is normally left out of the stream, so a differing
// initializer would come back in its place. DockColor is stored by a condition instead, while
// AutoDockColor is off.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarManager,
    PROPERTY(AllowCallFromAnotherForm).Default(false),
    PROPERTY(AllowReset).Default(true),
    PROPERTY(AlwaysMerge).Default(false),
    PROPERTY(AlwaysSaveText).Default(false),
    PROPERTY(AutoDockColor).Default(true),
    PROPERTY(ButtonArrowWidth).Default(11),
    PROPERTY(AutoAlignBars).Default(false),
    PROPERTY(AutoHideEmptyBars).Default(false),
    PROPERTY(Backgrounds),
    PROPERTY(CanCustomize).Default(true),
    PROPERTY(Categories),
    PROPERTY(Font),
    PROPERTY(DockColor).Idents(ColorIdentMap).Stored<&TqzBarManager::IsDockColorStored>(),
    PROPERTY(FlatCloseButton).Default(false),
    PROPERTY(HelpButtonGlyph),
    PROPERTY(HelpContext).Default(0),
    PROPERTY(HideFloatingBarsWhenInactive).Default(true),
    PROPERTY(ImageOptions),
    PROPERTY(DisabledImages).Stored(false),
    PROPERTY(DisabledLargeImages).Stored(false),
    PROPERTY(HotImages).Stored(false),
    PROPERTY(Images).Stored(false),
    PROPERTY(ImageListBkColor).Stored(false),
    PROPERTY(LargeImages).Stored(false),
    PROPERTY(LargeIcons).Stored(false),
    PROPERTY(MakeDisabledImagesFaded).Stored(false),
    PROPERTY(StretchGlyphs).Stored(false),
    PROPERTY(UseLargeImagesForLargeIcons).Stored(false),
    PROPERTY(IniFileName),
    PROPERTY(LargeButtonArrowWidth).Default(13),
    PROPERTY(LookAndFeel),
    PROPERTY(MenuAnimations).Default(maNone),
    PROPERTY(MenusShowRecentItemsFirst).Default(true),
    PROPERTY(MostRecentItemsPercents).Default(95),
    PROPERTY(NotDocking),
    PROPERTY(PopupMenuLinks),
    PROPERTY(RegistryPath),
    PROPERTY(ShowCloseButton).Default(false),
    PROPERTY(ShowFullMenusAfterDelay).Default(true),
    PROPERTY(ShowHelpButton).Default(false),
    PROPERTY(Scaled).Default(true),
    PROPERTY(ShowHint).Default(true),
    PROPERTY(ShowHintForDisabledItems).Default(true),
    PROPERTY(ShowShortCutInHint).Default(false),
    PROPERTY(StoreInIniFile).Default(false),
    PROPERTY(StoreInRegistry).Default(false),
    PROPERTY(Style).Default(bmsEnhanced),
    PROPERTY(SunkenBorder).Default(false),
    PROPERTY(UseF10ForMenu).Default(true),
    PROPERTY(UseFullReset).Default(false),
    PROPERTY(UseSystemFont),
    PROPERTY(WaitForDockingTime).Default(21),
    PROPERTY(OnBarAdd),
    PROPERTY(OnBarAfterReset),
    PROPERTY(OnBarBeforeReset),
    PROPERTY(OnBarClose),
    PROPERTY(OnBarDelete),
    PROPERTY(OnBarDockingStyleChange),
    PROPERTY(OnBarVisibleChange),
    PROPERTY(OnMenuMerge),
    PROPERTY(OnMerge),
    PROPERTY(OnCloseButtonClick),
    PROPERTY(OnDocking),
    PROPERTY(OnHelpButtonClick),
    PROPERTY(OnHideCustomizingForm),
    PROPERTY(OnShowCustomizingForm),
    PROPERTY(OnShowCustomizingPopup),
    PROPERTY(OnShowToolbarsPopup),
    PROPERTY(OnClickItem),
    PROPERTY(OnItemLinkAdd),
    PROPERTY(OnItemLinkChange),
    PROPERTY(OnItemLinkDelete),
    PROPERTY(OnMergeItemLink))

// ---- Construction --------------------------------------------------------------------------

TComponent* TqzBarManager::CheckedOwner(TComponent* AOwner) {
  // A manager made without an owner goes to the application's main form, if there is one.
  if (!AOwner && Application()) AOwner = Application()->GetMainForm();
  // The cast of a null pointer gives null, so an owner that is still missing ends in the same
  // error as one that is no window control. GetOwnerControl relies on this check for its unchecked
  // cast.
  if (!dynamic_cast<TWinControl*>(AOwner)) throw Exception(ResourceStringText(sqzBarManagerBadOwner));
  // The lookup applies the form mapping hook, so a top-level form is refused too when the hook
  // maps it to a form that already has a manager.
  if (FindBarManagerOfComponent(AOwner)) throw Exception(ResourceStringText(sqzBarManagerMoreThanOne));
  return AOwner;
}

// CheckedOwner runs while the base class argument is evaluated, so a refused owner raises before
// this manager is registered or holds anything. The order in the body matters: handler collections
// and derived fonts must exist before the first font change, because FontChanged uses them.
TqzBarManager::TqzBarManager(TComponent* AOwner) : TComponent(CheckedOwner(AOwner)) {
  RegisterBarManager(this);
  FGroups = std::make_unique<TqzBarComponentList>();
  FItems = std::make_unique<TqzBarComponentList>();
  FLookAndFeel = std::make_unique<TkvLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(MakeEvent<&TqzBarManager::LookAndFeelChanged>(this));
  FCategories = std::make_unique<TqzBarManagerCategories>(this);
  // Categories is a published property, so a manager that is being loaded does not start with the
  // default category.
  if (!IsLoading()) FCategories->Add(ResourceStringText(sqzBarDefaultCategoryName));
  FBars = std::make_unique<TqzBars>(this);
  FHelpButtonGlyph = std::make_unique<TBitmap>();
  FHelpButtonGlyph->SetOnChange(MakeEvent<&TqzBarManager::HelpButtonGlyphChanged>(this));
  // Turns the initial percentage into a use count; the default of 95 gives 20.
  UpdateRecentUseThreshold();
  FBackgrounds = std::make_unique<TqzBarBackgrounds>(this);
  FPopupMenuLinks = std::make_unique<TqzBarPopupMenuLinks>(this);
  FImageOptions = std::make_unique<TqzBarImageOptions>(this);
  FImageOptions->SetOnLargeIconsChanged(MakeEvent<&TqzBarManager::ImageOptionsLargeIconsChanged>(this));
  CreateColors();
  for (auto& handlers : FHandlers) handlers = std::make_unique<TkvEventHandlerCollection>();
  FCaptionFont = std::make_unique<TFont>();
  FEditFont = std::make_unique<TFont>();
  FFont = std::make_unique<TFont>();
  // Connected after FEditFont and FCaptionFont are made, since FontChanged writes to both.
  FFont->SetOnChange(MakeEvent<&TqzBarManager::FontChanged>(this));
  FThemeChangedNotificator = std::make_unique<TqzThemeChangedNotificator>();
  FThemeChangedNotificator->SetOnThemeChanged(MakeEvent<&TqzBarManager::ThemeChanged>(this));
  // As if the system had announced new non-client metrics.
  SystemFontChanged();
  if (!IsDesigning()) FSavedState = std::make_unique<TMemIniFile>("");
}

// Takes the parts down in order of dependence, with the bars gone before the groups and items.
// Each loop here works from the end of a list and relies on the object leaving that list when it
// is deleted or told to forget the manager; an object that stayed in would keep the loop running
// forever.
TqzBarManager::~TqzBarManager() {
  // The customizing form works on this manager: it goes first, while the manager is whole, and
  // another manager may customize afterwards.
  if (FIsCustomizing) {
    // An exception that left a destructor would end the program, so a failure to close is
    // swallowed.
    try {
      SetIsCustomizing(false);
    } catch (...) {
      // Clearing the flag by hand keeps GetCustomizingManager from reporting this manager after
      // the failed close.
      FIsCustomizing = false;
    }
  }
  FThemeChangedNotificator.reset();
  ForgetManagerHints(this);
  FHintObject = nullptr;
  ReleaseObjectLink(FFocusedBarLink);
  // The last manager takes the hooks and the hint window with it.
  UnregisterBarManager(this);
  // Gives back the brushes and the one reference to the shared Office 11 colours that CreateColors
  // took.
  FreeColors();
  // The popup menus left go first (each leaves the list as it goes), and no link keeps a hook.
  while (!FPopupMenus.empty()) delete FPopupMenus.back();
  FPopupMenuLinks.reset();
  FBars.reset();
  // The placed dock sites outlive the manager: they forget it while it is still whole.
  while (!FPublishedDockSites.empty()) FPublishedDockSites.back()->SetBarManager(nullptr);
  // The groups go with the manager.
  while (FGroups->GetCount() > 0) delete GetGroup(FGroups->GetCount() - 1);
  // So do the items, whoever owns them.
  while (FItems->GetCount() > 0) delete GetItem(FItems->GetCount() - 1);
  // The rest it owns (the internal items of its menus) goes while the manager is still whole:
  // they call it as they go.
  DestroyComponents();
  // The font is a member and is destroyed after this body, so its handler comes off first and no
  // late change can call into a manager that is partly gone.
  FFont->SetOnChange(TNotifyEvent());
  FImageOptions.reset();
  // Disconnected before the reset, so that nothing the object reports while it goes reaches
  // LookAndFeelChanged.
  FLookAndFeel->SetOnChanged({});
  FLookAndFeel.reset();
  ForgetManagerActivity(this);
}

// Large icons on or off: every bar window measures its controls anew in the new glyph size.
void TqzBarManager::ImageOptionsLargeIconsChanged(TObject*) {
  // Must come before the refresh, which measures the controls in the new glyph size.
  FImageOptions->UpdateGlyphSize();
  DesignerModified();
  NotifyCustomizingFormOptions();
  if (!IsLoading()) RefreshBarControlsOf(this);
}

// The cast needs no check because CheckedOwner accepts window controls alone.
TWinControl* TqzBarManager::GetOwnerControl() { return static_cast<TWinControl*>(GetOwner()); }

HWND TqzBarManager::GetDialogOwnerWindow() {
  // The customizing form is the one enabled window of the manager's forms while it is open.
  if (TqzBarCustomizingForm* form = ActiveCustomizingForm();
      form && form->GetBarManager() == this && form->HandleAllocated())
    return form->GetHandle();
  HWND app = Application()->GetHandle();
  if (app && IsWindowVisible(app)) return app;
  return GetOwnerControl()->GetHandle();
}

// Climbs from the parent of the owner's window, so the owner itself is not examined. The
// comparison with this is still needed, since the mapping hook can lead from a form further up
// back to this manager.
TqzBarManager* TqzBarManager::GetParentWindowManager() {
  TWinControl* owner = GetOwnerControl();
  if (!owner || !owner->HandleAllocated()) return nullptr;
  for (TWinControl* control = FindParentWinControlOfChild(owner->GetHandle()); control;
       control = FindParentWinControlOfChild(control->GetHandle()))
    if (TqzBarManager* manager = FindBarManagerOfComponent(control); manager && manager != this) return manager;
  return nullptr;
}

void TqzBarManager::SetPopupMenuLinks(TqzBarPopupMenuLinks* Value) { FPopupMenuLinks->Assign(Value); }

void TqzBarManager::AddPopupMenu(TqzBarCustomPopupMenu* AMenu) {
  // A menu that is added twice is kept once, so the destructor cannot delete it a second time.
  if (std::find(FPopupMenus.begin(), FPopupMenus.end(), AMenu) == FPopupMenus.end()) FPopupMenus.push_back(AMenu);
}

// Does nothing for a menu that is not in the list.
void TqzBarManager::RemovePopupMenu(TqzBarCustomPopupMenu* AMenu) { std::erase(FPopupMenus, AMenu); }

// ---- Groups and children ------------------------------------------------------------------

TqzBarGroup* TqzBarManager::AddGroup() {
  // The group belongs to the manager's owner rather than to the manager. GetChildren compares each
  // group's owner with the streaming root, so this decides whether the group is streamed.
  auto* group = new TqzBarGroup(GetOwner());
  RegisterGroup(group);
  return group;
}

void TqzBarManager::RegisterGroup(TqzBarGroup* AGroup) {
  // Registering a group again keeps its one entry and its place, and just sets its manager anew.
  if (FGroups->IndexOf(AGroup) < 0) FGroups->Add(AGroup);
  AGroup->SetBarManager(this);
}

void TqzBarManager::MoveGroup(TqzBarGroup* AGroup, Integer ANewIndex) {
  Integer index = FGroups->IndexOf(AGroup);
  // An unknown group or a target outside the list is ignored, so SetChildOrder may pass on an
  // index it has not checked.
  if (index < 0 || ANewIndex < 0 || ANewIndex >= FGroups->GetCount()) return;
  FGroups->Move(index, ANewIndex);
  DesignerModified();
}

// Streams bars first, then items, then groups, and passes over those whose owner is not Root.
// SetChildOrder subtracts counts in this same order, so the two must change together.
void TqzBarManager::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (Integer i = 0; i < FBars->GetCount(); ++i)
    if (FBars->GetBar(i)->GetOwner() == Root) Proc(FBars->GetBar(i));
  // Items of category -1 are the manager's own and never stream.
  for (Integer i = 0; i < GetItemCount(); ++i)
    if (GetItem(i)->GetOwner() == Root && GetItem(i)->GetCategory() >= 0) Proc(GetItem(i));
  for (Integer i = 0; i < GetGroupCount(); ++i)
    if (GetGroup(i)->GetOwner() == Root) Proc(GetGroup(i));
}

// Order is a position among all children, turned into an index within the child's own kind. With 3
// bars and 5 items, Order 4 moves an item to 4-3 = 1, and Order 9 moves a group to 9-3-5 = 1.
void TqzBarManager::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* bar = dynamic_cast<TqzBar*>(Child)) {
    bar->SetIndex(Order);
    return;
  }
  if (auto* item = dynamic_cast<TqzBarItem*>(Child)) {
    MoveItem(IndexOfItem(item), Order - FBars->GetCount());
    return;
  }
  if (auto* group = dynamic_cast<TqzBarGroup*>(Child)) MoveGroup(group, Order - FBars->GetCount() - GetItemCount());
}

// ---- Colours ------------------------------------------------------------------------------

namespace {

TColor MapChannels(TColor AColor, Integer (*AChannel)(Integer)) {
  // System colours such as clBtnFace are indexes rather than RGB values, so they are resolved
  // before the channels are split.
  COLORREF rgb = ColorToRGB(AColor);
  return static_cast<TColor>(RGB(AChannel(GetRValue(rgb)), AChannel(GetGValue(rgb)), AChannel(GetBValue(rgb))));
}

}  // namespace

// Overwrites the brush handles without freeing them. Outside the constructor FreeBrushes has to
// run first, as RefreshColors does, or the old brushes leak.
void TqzBarManager::CreateBrushes() {
  // Darkens to 80 percent: a channel of 160 becomes 128.
  FFlatColors[fcBorder] = MapChannels(clBtnShadow, [](Integer c) { return MulDiv(c, 8, 10); });
  // Moves each channel 16 percent of the way to white: 192 becomes 192 + 10 = 202, and 255 stays
  // 255.
  FFlatColors[fcFace] = MapChannels(clBtnFace, [](Integer c) { return c + MulDiv(255 - c, 16, 100); });
  FFlatColors[fcPressed] = SystemLightColor(11, 9, 73);
  FFlatColors[fcPressedHot] = SystemLightColor(14, 44, 40);
  FFlatColors[fcHot] = SystemLightColor(-2, 30, 72);
  for (Integer i = 0; i < fcCount; ++i) {
    // The rounded colour is written back, so GetFlatLightColor and the matching brush start from
    // the same value.
    FFlatColors[i] = NearestScreenColor(FFlatColors[i]);
    FFlatBrushes[i] = CreateSolidBrush(ColorToRGB(FFlatColors[i]));
  }
  if (ThemeAvailableFor(totToolBar)) FThemedToolbarBrush = CreateSolidBrush(ColorToRGB(ToolbarThemeColor()));
}

void TqzBarManager::FreeBrushes() {
  for (HBRUSH& brush : FFlatBrushes) FreeGDIHandle(brush);
  FreeGDIHandle(FThemedToolbarBrush);
}

void TqzBarManager::CreateColors() {
  CreateBrushes();
  // Counted once per manager and matched by the release in FreeColors. RefreshColors works on the
  // brushes directly, which leaves this count alone.
  Office11ColorsAddRef();
}

void TqzBarManager::FreeColors() {
  FreeBrushes();
  Office11ColorsRelease();
}

// Makes the brushes first, then drops the cached backgrounds, which were drawn in the old colours,
// and finally asks for a repaint. Visible shadows are rebuilt as well.
void TqzBarManager::RefreshColors() {
  FreeBrushes();
  CreateBrushes();
  // Shared with the other managers: the colours are read anew whoever else holds them.
  Office11ColorsReload();
  for (TqzDockControl* site : GetDockSites()) {
    site->ClearBackgroundCache();
    site->Invalidate();
  }
  for (TCustomqzBarControl* window : BarControlsOfManager(this)) {
    window->ClearBackgroundCache();
    window->UpdateDoubleBuffered();
    window->Invalidate();
    if (TqzBarShadow* shadow = window->GetShadow(); shadow && shadow->GetVisible()) shadow->Rebuild();
  }
}

TColor TqzBarManager::GetDockColor() {
  // In automatic mode the owner's colour is read at every call and FDockColor is left untouched.
  if (!FAutoDockColor) return FDockColor;
  auto* owner = dynamic_cast<TControl*>(GetOwner());
  return owner ? owner->GetColor() : FDockColor;
}

void TqzBarManager::SetDockColor(TColor Value) {
  // Choosing a colour ends automatic mode, even when it equals the current one. That also makes
  // IsDockColorStored true, so the choice is streamed.
  FAutoDockColor = false;
  FDockColor = Value;
  UpdateDockColors();
}

void TqzBarManager::SetAutoDockColor(bool Value) {
  // Switching automatic mode off brings back the last colour kept in FDockColor.
  FAutoDockColor = Value;
  UpdateDockColors();
}

namespace {

// The main menu's window shows or hides its close button, or draws it anew.
void RebuildMainMenuWindow(TqzBarManager* AManager) {
  TqzBar* menu = AManager->GetMainMenuBar();
  TqzBarControl* window = menu ? menu->GetBarControl() : nullptr;
  if (!window || !window->HandleAllocated()) return;
  // Cleared first, so that no control from before the rebuild stays hot after it.
  window->SetHotControl(nullptr);
  window->Rebuild();
}

}  // namespace

TqzBar* TqzBarManager::GetMainMenuBar() const {
  TqzBarControl* window = FMainMenuBar ? FMainMenuBar->GetBarControl() : nullptr;
  // A bar that has no window yet is returned as it stands; an existing window alone can deny that
  // it is the main menu.
  return window && !window->IsMainMenu() ? nullptr : FMainMenuBar;
}

TqzBarControl* TqzBarManager::GetMainMenuBarControl() const {
  TqzBar* bar = GetMainMenuBar();
  return bar ? bar->GetBarControl() : nullptr;
}

void TqzBarManager::SetFlatCloseButton(bool Value) {
  if (FFlatCloseButton == Value) return;
  FFlatCloseButton = Value;
  RebuildMainMenuWindow(this);
}

void TqzBarManager::SetShowCloseButton(bool Value) {
  if (FShowCloseButton == Value) return;
  FShowCloseButton = Value;
  RebuildMainMenuWindow(this);
}

// ---- Fonts --------------------------------------------------------------------------------

namespace {

LOGFONT SystemMenuFont() {
  NONCLIENTMETRICS metrics;
  // The size has to be filled in before the call, because Windows reads it to tell which layout of
  // the structure the caller uses.
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  return metrics.lfMenuFont;
}

}  // namespace

void TqzBarManager::SetScaled(bool Value) {
  if (FScaled == Value) return;
  FScaled = Value;
  // A system font already has the menu font's height, so only a font of the program's own needs
  // adjusting. Switching scaling off leaves the current height.
  if (FScaled && !FUseSystemFont) ApplySystemFont();
}

void TqzBarManager::SetUseSystemFont(bool Value) {
  if (FUseSystemFont == Value) return;
  FUseSystemFont = Value;
  // Switching this off keeps the font as it is; it merely stops following the system.
  if (FUseSystemFont) ApplySystemFont();
}

void TqzBarManager::SystemFontChanged() { ApplySystemFont(); }

// Takes over the whole menu font, or just its height when the font is the program's own and
// scaled; with neither option on, the font is left alone. The flag tells FontChanged that the
// change comes from the manager, and is reset on an exception too, or later changes by the program
// would be mistaken for internal ones.
void TqzBarManager::ApplySystemFont() {
  LOGFONT menuFont = SystemMenuFont();
  FInternalFontChange = true;
  try {
    if (FUseSystemFont)
      FFont->SetHandle(CreateFontIndirect(&menuFont));
    else if (FScaled)
      FFont->SetHeight(menuFont.lfHeight);
  } catch (...) {
    FInternalFontChange = false;
    throw;
  }
  FInternalFontChange = false;
}

void TqzBarManager::FontChanged(TObject*) {
  // A change from outside means that the program chose its own font, so following the system font
  // ends here.
  if (!FInternalFontChange) FUseSystemFont = false;
  if (FScaled) {
    // The height follows the system menu font; the handler stays away meanwhile.
    TNotifyEvent handler = FFont->GetOnChange();
    // Setting the height would fire the handler again and re-enter this method. As a result, a
    // height the program sets does not last while Scaled is on.
    FFont->SetOnChange(TNotifyEvent());
    FFont->SetHeight(SystemMenuFont().lfHeight);
    FFont->SetOnChange(handler);
  }
  // The derived fonts are brought up to date before the listeners, bars and menus are told, so
  // those already find the new ones.
  FEditFont->Assign(FFont.get());
  FCaptionFont->SetHandle(CreateSmallCaptionFont(FFont.get(), false));
  SystemFontChangedHandlers()->FireAll(this, nullptr);
  // FBars is null in the destructor from its reset until the font's handler is removed.
  if (FBars)
    for (Integer i = 0; i < FBars->GetCount(); ++i) FBars->GetBar(i)->ManagerFontChanged();
  for (TqzBarCustomPopupMenu* menu : FPopupMenus) menu->ManagerFontChanged();
}

// ---- Update lock and designer --------------------------------------------------------------

void TqzBarManager::BeginUpdate() {
  // Inner calls just raise the count, so the sites are silenced once.
  if (FLockUpdate++ > 0) return;
  // What changes inside is drawn once, at the end.
  for (TqzDockControl* site : GetDockSites())
    if (site->HandleAllocated() && IsWindowVisible(site->GetHandle())) {
      // Hidden sites are passed over on purpose: switching redraw back on would mark such a window
      // visible.
      SendMessage(site->GetHandle(), WM_SETREDRAW, FALSE, 0);
      // Keeps the window handle rather than the site, so EndUpdate can test it even if the site
      // object is gone by then.
      FRedrawOffSites.push_back(site->GetHandle());
    }
}

void TqzBarManager::EndUpdate(bool ARecalcMarkedBars) {
  // A call without a matching BeginUpdate is ignored and cannot make the count negative.
  if (FLockUpdate == 0 || --FLockUpdate > 0) return;
  // A placed site may outlive the manager: it draws again in any case.
  for (HWND site : std::exchange(FRedrawOffSites, {}))
    if (IsWindow(site)) SendMessage(site, WM_SETREDRAW, TRUE, 0);
  if (IsDestroying()) {
    // Nothing is rebuilt for a manager that is going, so the requests are dropped.
    FRebuildRequests.clear();
    return;
  }
  UpdateLockReleased(ARecalcMarkedBars);
}

// Keeps plain pointers, and a window may be freed before the lock ends; UpdateLockReleased
// therefore checks that each one is still live before using it.
void TqzBarManager::RequestRebuildAfterUpdate(TCustomqzBarControl* AWindow) {
  if (std::find(FRebuildRequests.begin(), FRebuildRequests.end(), AWindow) == FRebuildRequests.end())
    FRebuildRequests.push_back(AWindow);
}

// Works in stages: requested menus, toolbars, dock sites, then a repaint of whatever was not
// rebuilt. SetAutoAlignBars also calls it directly, without a lock. The recalculation marks are
// cleared at the end even when ARecalcMarkedBars is false, so in that case marked docked bars are
// not rebuilt here.
void TqzBarManager::UpdateLockReleased(bool ARecalcMarkedBars) {
  std::vector<TCustomqzBarControl*> rebuilt;
  auto rebuild = [&rebuilt](TCustomqzBarControl* AWindow) {
    // A rebuild may free other windows, so liveness is tested just before use. The list of rebuilt
    // windows keeps one from being rebuilt twice, and spares it the repaint below.
    if (!IsLiveBarControl(AWindow) || std::find(rebuilt.begin(), rebuilt.end(), AWindow) != rebuilt.end()) return;
    rebuilt.push_back(AWindow);
    AWindow->Rebuild();
  };
  // The menus that could not rebuild meanwhile do it now (the toolbars marked their bars).
  for (TCustomqzBarControl* window : std::exchange(FRebuildRequests, {}))
    if (IsLiveBarControl(window) && !dynamic_cast<TqzBarControl*>(window)) rebuild(window);
  // Floating toolbars take their new size, marked ones their new layout; then the rows are laid
  // out.
  for (Integer i = 0; i < FBars->GetCount(); ++i) {
    TqzBar* bar = FBars->GetBar(i);
    TqzBarControl* window = bar->GetBarControl();
    if (window && (window->IsFloating() || (ARecalcMarkedBars && bar->IsMarkedForRecalc()))) rebuild(window);
  }
  // Runs after the toolbars, because the rows are arranged from the sizes these have just taken.
  for (TqzDockControl* site : GetDockSites()) site->UpdateLockReleased();
  // Everything else was not drawn meanwhile.
  for (TCustomqzBarControl* window : BarControlsOfManager(this)) {
    if (!IsLiveBarControl(window) || !window->HandleAllocated() ||
        std::find(rebuilt.begin(), rebuilt.end(), window) != rebuilt.end())
      continue;
    // Neither moves nor resizes the window; SWP_FRAMECHANGED makes Windows calculate its frame
    // again.
    SetWindowPos(window->GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    window->RepaintAll();
  }
  // The outermost end: the bars marked meanwhile have been recalculated.
  for (Integer i = 0; i < FBars->GetCount(); ++i) FBars->GetBar(i)->ClearRecalcMark();
}

void TqzBarManager::DesignerModified() {
  if (IsLoading() || IsDestroying()) return;
  if (FDesignerModifiedLock > 0) {
    // While locked, a change is merely noted, and the last unlock can report it.
    FDesignerModifiedDue = true;
    return;
  }
  FModified = true;
}

// Locks nest, and any number of changes inside them leads to one DesignerModified call at the last
// unlock. If that unlock passes ANotify as false, the noted change is not reported.
void TqzBarManager::LockDesignerModified(bool ALock, bool ANotify) {
  if (ALock) {
    if (FDesignerModifiedLock++ == 0) FDesignerModifiedDue = false;
    return;
  }
  // A surplus unlock is ignored.
  if (FDesignerModifiedLock == 0) return;
  if (--FDesignerModifiedLock == 0 && ANotify && FDesignerModifiedDue) DesignerModified();
}

// The options the customizing form shows: an open form shows the new value.
void TqzBarManager::OptionChanged() {
  DesignerModified();
  NotifyCustomizingFormOptions();
}

void TqzBarManager::HelpButtonGlyphChanged(TObject*) { UpdateCustomizingFormButtons(); }

void TqzBarManager::SetShowHelpButton(bool Value) {
  FShowHelpButton = Value;
  UpdateCustomizingFormButtons();
}

// ---- Painting style ------------------------------------------------------------------------

TqzBarManagerStyle TqzBarManager::GetEffectiveStyle() const {
  // An explicit style is returned as set, even bmsXP without themes; the fallback for that case
  // lies in GetPainterKind.
  if (FStyle != bmsUseLookAndFeel) return FStyle;
  // The native style comes before the look-and-feel's kind, but counts only while toolbar themes
  // are available.
  if (FLookAndFeel->GetNativeStyle() && ThemeAvailableFor(totToolBar)) return bmsXP;
  switch (FLookAndFeel->GetKind()) {
    case lfStandard: return bmsStandard;
    case lfUltraFlat: return bmsFlat;
    case lfOffice11: return bmsOffice11;
    default: return bmsEnhanced;
  }
}

Integer TqzBarManager::GetPainterKind() const {
  const bool themes = ThemeAvailableFor(totToolBar);
  // Without themes the XP style is painted by the enhanced painter, kind 1.
  if (FStyle == bmsXP) return themes ? 3 : 1;
  // Uses the enumerator's value as the painter kind, so the order of the style enumeration must
  // keep matching the kinds.
  if (FStyle != bmsUseLookAndFeel) return static_cast<Integer>(FStyle);
  if (FLookAndFeel->GetNativeStyle() && themes) return 3;
  // A skin is considered after the native style, so native painting wins when both are on.
  // GetEffectiveStyle does not look at skins and reports the style of the underlying kind.
  if (FLookAndFeel->GetSkinPainter()) return 5;
  switch (FLookAndFeel->GetKind()) {
    case lfStandard: return 0;
    case lfUltraFlat: return 2;
    case lfOffice11: return 4;
    default: return 1;
  }
}

// ---- Property setters ----------------------------------------------------------------------

// A new arrow width lays every bar window of the manager out anew.
void TqzBarManager::SetButtonArrowWidth(Integer Value) {
  // Widths below 2 are ignored and the old value stays, without an error.
  if (Value < 2 || Value == FButtonArrowWidth) return;
  FButtonArrowWidth = Value;
  if (!IsLoading()) RefreshBarControlsOf(this);
}

void TqzBarManager::SetLargeButtonArrowWidth(Integer Value) {
  if (Value < 2 || Value == FLargeButtonArrowWidth) return;
  FLargeButtonArrowWidth = Value;
  if (!IsLoading()) RefreshBarControlsOf(this);
}

void TqzBarManager::SetAutoAlignBars(bool Value) {
  if (FAutoAlignBars == Value) return;
  FAutoAlignBars = Value;
  // Inside an update the last EndUpdate does this work, and while loading it is left out.
  if (!IsLoading() && !IsUpdateLocked()) UpdateLockReleased(true);
}

void TqzBarManager::SetSunkenBorder(bool Value) {
  if (FSunkenBorder == Value) return;
  FSunkenBorder = Value;
  if (IsLoading()) return;
  for (TqzDockControl* site : GetDockSites()) site->RecreateFrames();
}

void TqzBarManager::SetHideFloatingBarsWhenInactive(bool Value) {
  if (FHideFloatingBarsWhenInactive == Value) return;
  FHideFloatingBarsWhenInactive = Value;
  if (!IsLoading()) FloatingBarsRuleChanged(this);
}

void TqzBarManager::SetWaitForDockingTime(Integer Value) {
  // Zero is accepted; a negative time leaves the old value in place.
  if (Value >= 0) FWaitForDockingTime = Value;
}

void TqzBarManager::SetMenuAnimations(TqzBarMenuAnimations Value) {
  // An equal value returns early here and in the option setters that follow, so it neither marks
  // the manager modified nor bothers the customizing form.
  if (FMenuAnimations == Value) return;
  FMenuAnimations = Value;
  OptionChanged();
}

void TqzBarManager::SetMenusShowRecentItemsFirst(bool Value) {
  if (FMenusShowRecentItemsFirst == Value) return;
  FMenusShowRecentItemsFirst = Value;
  OptionChanged();
}

void TqzBarManager::SetShowFullMenusAfterDelay(bool Value) {
  if (FShowFullMenusAfterDelay == Value) return;
  FShowFullMenusAfterDelay = Value;
  OptionChanged();
}

void TqzBarManager::SetShowHint(bool Value) {
  if (FShowHint == Value) return;
  FShowHint = Value;
  OptionChanged();
}

void TqzBarManager::SetShowShortCutInHint(bool Value) {
  if (FShowShortCutInHint == Value) return;
  FShowShortCutInHint = Value;
  OptionChanged();
}

void TqzBarManager::SetMostRecentItemsPercents(Byte Value) {
  // Values above 100 are cut to 100, and the threshold is derived again at once because links are
  // judged by it.
  FMostRecentItemsPercents = std::min<Byte>(Value, 100);
  UpdateRecentUseThreshold();
}

// For 95 percent the loop looks for the first n with n*5/100 of at least 1 in whole numbers: 19
// gives 0 and 20 gives 1, so the threshold is 20. At 50 percent it is 2, at 0 percent 1.
void TqzBarManager::UpdateRecentUseThreshold() {
  // At 100 percent the product would stay 0 and the loop could not find a count, so this case is
  // settled first.
  if (FMostRecentItemsPercents >= 100) {
    FRecentUseThreshold = 0;
    return;
  }
  // The smallest use count whose share outside the percentage is at least one whole use.
  Integer n = 1;
  while (n * (100 - FMostRecentItemsPercents) / 100 <= 0) ++n;
  FRecentUseThreshold = n;
}

// ---- Lookups of managers -------------------------------------------------------------------

TqzBarManager* FindBarManagerOfComponent(TComponent* AComponent) {
  if (auto* manager = dynamic_cast<TqzBarManager*>(AComponent)) return manager;
  auto* form = dynamic_cast<TCustomForm*>(AComponent);
  // Only a form without a parent is mapped. The hook may return null, which the next test catches.
  if (form && !form->GetParent() && BarFormMappingHook) AComponent = BarFormMappingHook(form);
  TqzBarManagerList* list = BarManagerList();
  if (!list || !AComponent) return nullptr;
  for (Integer i = 0; i < list->GetCount(); ++i) {
    TqzBarManager* manager = list->GetManager(i);
    if (manager->GetOwner() == AComponent) return manager;
  }
  return nullptr;
}

// A window that belongs to no control of the program gives a null component, and so no manager.
TqzBarManager* BarManagerOfWindow(HWND AWnd) { return FindBarManagerOfComponent(FindControl(AWnd)); }

TqzBarManager* ManagerServingComponent(TComponent* AComponent) {
  TWinControl* control = OwnerWinControlOf(AComponent);
  // Stops here when the control has no window, since the climb goes by window handles and asking
  // for one could create it.
  if (!control || !control->HandleAllocated()) return nullptr;
  while (control) {
    if (TqzBarManager* manager = FindBarManagerOfComponent(control)) return manager;
    control = FindParentWinControlOfChild(control->GetHandle());
  }
  return nullptr;
}

TCustomForm* FormOfBarManager(TqzBarManager* AManager, Integer AFormKind) {
  return AManager ? FormAboveControl(AManager->GetOwnerControl(), AFormKind) : nullptr;
}

TCustomForm* TqzBarManager::GetMainForm() { return FormOfBarManager(this, 0); }

TCustomForm* TqzBarManager::GetMDIChildOrTopForm() { return FormOfBarManager(this, 1); }

// The nearest form around the owner, found through the parents as its window would be: asking
// must not make the owner's window (the bars ask while the form is still being built).
TCustomForm* TqzBarManager::GetParentForm() {
  for (TControl* control = GetOwnerControl(); control; control = control->GetParent())
    if (auto* form = dynamic_cast<TCustomForm*>(control)) return form;
  return nullptr;
}

bool IsManagerOwnerWindow(TqzBarManager* AManager, HWND AWnd) {
  if (!AManager || !AManager->GetOwnerControl()->HandleAllocated()) return false;
  // Compares before testing the style, so the top-level window at the end of the chain still
  // counts.
  for (HWND w = AManager->GetOwnerControl()->GetHandle(); w; w = GetParent(w)) {
    if (w == AWnd) return true;
    // For a window that is not a child, GetParent returns its owner window. Stopping here keeps
    // the window that owns a form from passing as one that contains the manager's owner.
    if (!(GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return false;
}

bool ManagerOwnsControl(TqzBarManager* AManager, TControl* AControl) {
  return AManager && IsControlInside(AManager->GetOwnerControl(), AControl);
}

bool TqzBarManager::IsOtherManagerActive() const {
  TqzBarManager* customizing = BarManagerList() ? BarManagerList()->GetCustomizingManager() : nullptr;
  return customizing && customizing != this;
}
