#pragma once
// The bar manager, the list of live managers and the lookups of a component's manager (sources:
// qzBarManager.cpp and the qzBarManager*.cpp files of its concerns).

#include "toolkit/bars/qzBarHints.h"
#include "toolkit/bars/qzBarImageOptions.h"

// ---- Bar manager -----------------------------------------------------------------------------

// The live bar managers in registration order; it does not own them.
class TqzBarManagerList : public TqzObjectList {
  TAVREN_CLASS(TqzBarManagerList, TqzObjectList)
 public:
  TqzBarManager* GetManager(Integer Index) const;
  // The first manager whose customizing flag is set; nil when none.
  TqzBarManager* GetCustomizingManager() const;
  // The manager after AManager, in cyclic order, that serves AManager's form; AManager itself
  // when no other does.
  TqzBarManager* NextManagerOfForm(TqzBarManager* AManager) const;
};
TqzBarManagerList* BarManagerList();

// A stored layout that cannot be read as it stands, or a registry path that cannot hold one.
class EqzBarLayoutError : public Exception {
 public:
  using Exception::Exception;
};

using TqzBarManagerBarEvent = TEvent<void(TqzBarManager* Sender, TqzBar* ABar)>;
using TqzBarManagerMergeEvent = TEvent<void(TqzBarManager* Sender, TqzBarManager* ChildBarManager, bool AddItems)>;

// What the layout handlers hear at the end of every layout load and save.
struct TqzBarIniFileEventData {
  TCustomIniFile* IniFile;
  bool Registry;
  String BaseSection;
  String Separator;
};

class TqzBarManagerCategories;
class TqzBarItem;
class TqzBarItemLink;
class TqzBarItemControl;
class TqzBarItemLinks;
using TqzBarItemLinkEvent = TEvent<void(TqzBarManager* Sender, TqzBarItemLink* AItemLink)>;
using TqzBarMergeItemLinkEvent =
    TEvent<void(TqzBarManager* Sender, TqzBarItemLinks* ADstItemLinks, TqzBarItemLinks* ASrcItemLinks,
                TqzBarItemLink* ASrcItemLink, TqzBarItemMergeKind& AMergeKind, Integer& AMergeIndex)>;
using TqzBarClickItemEvent = TEvent<void(TqzBarManager* Sender, TqzBarItem* ClickedItem)>;
// The program may allow or refuse a bar at a side or in a dock site (CanDocking comes in as the
// manager's own answer).
using TqzBarDockingEvent =
    TEvent<void(TqzBar* Sender, TqzBarDockingStyle Style, TqzDockControl* DockControl, bool& CanDocking)>;
// The program may change the links of a menu the bars build themselves before it shows.
using TqzBarPopupItemLinksEvent = TEvent<void(TObject* Sender, TqzBarItemLinks* APopupItemLinks)>;

// The component that owns the bar system of one window control: at most one per control.
class TqzBarManager : public TComponent, public IkvSkinSupport {
  TAVREN_CLASS(TqzBarManager, TComponent)
 public:
  explicit TqzBarManager(TComponent* AOwner);
  ~TqzBarManager() override;

  // Not reference counted: the owner frees the manager.
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

  // Nestable; only the outermost pair counts. The dock sites stop drawing at the first lock; the
  // last unlock lays out again what changed meanwhile and repaints every bar window.
  void BeginUpdate();
  void EndUpdate(bool ARecalcMarkedBars = true);
  bool IsUpdateLocked() const noexcept { return FLockUpdate > 0; }
  // A window that could not rebuild while locked rebuilds at the last EndUpdate.
  void RequestRebuildAfterUpdate(TCustomqzBarControl* AWindow);
  Integer GetLockUpdate() const noexcept { return FLockUpdate; }
  // While the form is read, and while Loaded sets the categories' visibility at its end (not
  // while it applies the bars' and links' loaded values).
  bool IsLoading() const { return GetComponentState().Contains(csLoading) || FAfterLoading; }
  // Loaded applies the bars' loaded dock and visibility values.
  bool IsSettingUpLoadedBars() const noexcept { return FBarsLoading; }
  bool IsDesigning() const { return GetComponentState().Contains(csDesigning); }
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }
  // The Owner's window is being made: its dock sites and the bars waiting for them come back.
  bool IsCreatingHandles() const noexcept { return FCreatingHandles; }
  TWinControl* GetOwnerControl();
  // The window a dialog of the manager belongs to: the customizing form's while it is open, else
  // the application window when it is visible, else the Owner's.
  HWND GetDialogOwnerWindow();
  // The manager of the nearest control around the Owner's window; nullptr without a window.
  TqzBarManager* GetParentWindowManager();

  TqzBarBackgrounds* GetBackgrounds() const { return FBackgrounds.get(); }
  void SetBackgrounds(TqzBarBackgrounds* Value) { FBackgrounds->Assign(Value); }
  // Bar windows and dock sites draw anew in the manager's look (a theme switch too).
  void StyleChanged();
  // The links that give controls of the form a popup menu of this manager as context menu.
  TqzBarPopupMenuLinks* GetPopupMenuLinks() const { return FPopupMenuLinks.get(); }
  void SetPopupMenuLinks(TqzBarPopupMenuLinks* Value);
  // The popup menus this manager serves, in the order they came; the manager frees those left.
  Integer GetPopupMenuCount() const { return static_cast<Integer>(FPopupMenus.size()); }
  TqzBarCustomPopupMenu* GetPopupMenu(Integer Index) const { return FPopupMenus[Index]; }
  void AddPopupMenu(TqzBarCustomPopupMenu* AMenu);
  void RemovePopupMenu(TqzBarCustomPopupMenu* AMenu);
  // The dock sites a form designer placed for this manager (its own side sites are its bars').
  Integer GetDockControlCount() const noexcept { return static_cast<Integer>(FPublishedDockSites.size()); }
  // nullptr out of range.
  TqzDockControl* GetDockControl(Integer Index) const;
  // A placed dock site registers; one that goes (or serves another manager) leaves, and every bar
  // docked there or remembering it forgets it.
  void AddDockControl(TqzDockControl* ASite);
  void RemoveDockControl(TqzDockControl* ASite);
  // The manager's own side sites (those that exist) and the published ones.
  std::vector<TqzDockControl*> GetDockSites() const;
  // Every dock site takes the manager's dock colour again.
  void UpdateDockColors();
  // Bars whose windows went with the windows they belonged to (the form re-creating its windows
  // takes the floating toolbars it owns along, a dock site its docked ones): such a bar hides,
  // joins the list and is shown again where it was when its dock site, or for a floating bar the
  // owner window, has a window again.
  void StartRecordingRestorableBars();
  void RecordRestorableBar(TqzBar* ABar);
  // A toolbar window whose bar hid while its system window went: the window is freed when bars
  // are restored next (or with the manager), outside the messages of its going.
  void AbandonBarControl(TCustomqzBarControl* AWindow);
  // A bar hidden or gone meanwhile stays as it is.
  void ForgetRestorableBar(TqzBar* ABar);
  bool IsRestorableBar(TqzBar* ABar) const;
  // The site has its window: the waiting bars docked there show again.
  void ShowWaitingBars(TqzDockControl* ASite);
  // The owner window is back: the dock sites that should show get their windows (and with them
  // their waiting bars), then the floating bars come back.
  void RestoreBarsOfOwner();

  TqzBarImageOptions* GetImageOptions() const { return FImageOptions.get(); }
  void SetImageOptions(TqzBarImageOptions* Value) { FImageOptions->Assign(Value); }
  Integer GetGlyphSize() const { return FImageOptions->GetGlyphSize(); }
  // Forwarders to the image options, not stored themselves.
  TCustomImageList* GetImages() const { return FImageOptions->GetImages(); }
  void SetImages(TCustomImageList* Value) { FImageOptions->SetImages(Value); }
  TCustomImageList* GetLargeImages() const { return FImageOptions->GetLargeImages(); }
  void SetLargeImages(TCustomImageList* Value) { FImageOptions->SetLargeImages(Value); }
  TCustomImageList* GetHotImages() const { return FImageOptions->GetHotImages(); }
  void SetHotImages(TCustomImageList* Value) { FImageOptions->SetHotImages(Value); }
  TCustomImageList* GetDisabledImages() const { return FImageOptions->GetDisabledImages(); }
  void SetDisabledImages(TCustomImageList* Value) { FImageOptions->SetDisabledImages(Value); }
  TCustomImageList* GetDisabledLargeImages() const { return FImageOptions->GetDisabledLargeImages(); }
  void SetDisabledLargeImages(TCustomImageList* Value) { FImageOptions->SetDisabledLargeImages(Value); }
  TColor GetImageListBkColor() const { return FImageOptions->GetImageListBkColor(); }
  void SetImageListBkColor(TColor Value) { FImageOptions->SetImageListBkColor(Value); }
  bool GetLargeIcons() const { return FImageOptions->GetLargeIcons(); }
  void SetLargeIcons(bool Value) { FImageOptions->SetLargeIcons(Value); }
  bool GetMakeDisabledImagesFaded() const { return FImageOptions->GetMakeDisabledImagesFaded(); }
  void SetMakeDisabledImagesFaded(bool Value) { FImageOptions->SetMakeDisabledImagesFaded(Value); }
  bool GetStretchGlyphs() const { return FImageOptions->GetStretchGlyphs(); }
  void SetStretchGlyphs(bool Value) { FImageOptions->SetStretchGlyphs(Value); }
  bool GetUseLargeImagesForLargeIcons() const { return FImageOptions->GetUseLargeImagesForLargeIcons(); }
  void SetUseLargeImagesForLargeIcons(bool Value) { FImageOptions->SetUseLargeImagesForLargeIcons(Value); }

  // Colours of the flat and themed styles, remade when the system colours change.
  void RefreshColors();
  TColor GetFlatLightColor() const { return FFlatColors[fcHot]; }
  HBRUSH FlatBorderBrush() const { return FFlatBrushes[fcBorder]; }
  HBRUSH FlatFaceBrush() const { return FFlatBrushes[fcFace]; }
  HBRUSH FlatPressedBrush() const { return FFlatBrushes[fcPressed]; }
  HBRUSH FlatPressedHotBrush() const { return FFlatBrushes[fcPressedHot]; }
  HBRUSH FlatHotBrush() const { return FFlatBrushes[fcHot]; }
  // Only while themes are available.
  HBRUSH ThemedToolbarBrush() const { return FThemedToolbarBrush; }
  bool GetAutoDockColor() const { return FAutoDockColor; }
  void SetAutoDockColor(bool Value);
  // The Owner's colour while AutoDockColor is on.
  TColor GetDockColor();
  void SetDockColor(TColor Value);
  bool IsDockColorStored() const { return !FAutoDockColor; }

  // Fonts: the manager font, and the edit and bar-caption fonts derived from it.
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TFont* GetEditFont() const { return FEditFont.get(); }
  TFont* GetCaptionFont() const { return FCaptionFont.get(); }
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool Value);
  bool GetUseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value);
  // Runs when the system's non-client metrics change.
  void SystemFontChanged();
  // Who wants to hear of the manager's layout files, its MDI state and system font changes.
  TkvEventHandlerCollection* IniFileReadHandlers() const { return FHandlers[0].get(); }
  TkvEventHandlerCollection* IniFileWriteHandlers() const { return FHandlers[1].get(); }
  TkvEventHandlerCollection* MDIStateChangedHandlers() const { return FHandlers[2].get(); }
  TkvEventHandlerCollection* SystemFontChangedHandlers() const { return FHandlers[3].get(); }

  // Items: owned by the manager's Owner (or the manager), registered here by their constructors.
  Integer GetItemCount() const { return FItems->GetCount(); }
  // The commands as a list whose changes can be watched (the customizing form chains its handler).
  TqzBarComponentList* GetItemList() const noexcept { return FItems.get(); }
  // nullptr out of range.
  TqzBarItem* GetItem(Integer Index) const;
  // Case-insensitive.
  TqzBarItem* FindItemByName(const String& AName) const;
  Integer IndexOfItem(TqzBarItem* AItem) const;
  void RegisterItem(TqzBarItem* AItem);
  void UnregisterItem(TqzBarItem* AItem);
  // A new item of the class, owned by the manager, in the "Default" category (0 without it).
  TqzBarItem* AddItem(TClassOf<TqzBarItem> AItemClass);
  // A new item of the class owned by the manager's owner, as customizing makes one: the owner's
  // form may hold other managers, but the item belongs to this one.
  TqzBarItem* CreateOwnerItem(TClassOf<TqzBarItem> AItemClass);
  // The index of the category named "Default"; 0 when none is.
  Integer DefaultCategoryIndex() const;
  // Moves in the item list and marks the manager modified.
  void MoveItem(Integer AFromIndex, Integer AToIndex);
  // Fires OnClickItem.
  virtual void FireClickItem(TqzBarItem* AItem);
  // Runs the item of the shortcut: the main-menu bar's links are asked first, then those of the
  // other visible bars on screen, then the popup menus.
  bool IsShortCut(TShortCut AShortCut);
  // The managers of the Owner's window and the windows above it ask first, then the other managers
  // of the same form, until one runs the shortcut.
  bool DispatchShortCut(TShortCut AShortCut);
  // The link whose caption accelerator the key is, in the same order of managers.
  TqzBarItemLink* FindAccelLink(Word AKey, TShiftState AShift);
  // This manager's link for the accelerator: the main-menu bar's links first (while it has a
  // window), then the other visible bars'.
  TqzBarItemLink* FindOwnAccelLink(Word AKey, TShiftState AShift);
  TqzBarItemLinkEvent GetOnItemLinkAdd() const { return FOnItemLinkAdd; }
  void SetOnItemLinkAdd(TqzBarItemLinkEvent Value) { FOnItemLinkAdd = Value; }
  TqzBarItemLinkEvent GetOnItemLinkChange() const { return FOnItemLinkChange; }
  void SetOnItemLinkChange(TqzBarItemLinkEvent Value) { FOnItemLinkChange = Value; }
  TqzBarItemLinkEvent GetOnItemLinkDelete() const { return FOnItemLinkDelete; }
  void SetOnItemLinkDelete(TqzBarItemLinkEvent Value) { FOnItemLinkDelete = Value; }
  TqzBarMergeItemLinkEvent GetOnMergeItemLink() const { return FOnMergeItemLink; }
  void SetOnMergeItemLink(TqzBarMergeItemLinkEvent Value) { FOnMergeItemLink = Value; }
  TqzBarClickItemEvent GetOnClickItem() const { return FOnClickItem; }
  void SetOnClickItem(TqzBarClickItemEvent Value) { FOnClickItem = Value; }
  TqzBarDockingEvent GetOnDocking() const { return FOnDocking; }
  void SetOnDocking(TqzBarDockingEvent Value) { FOnDocking = Value; }

  // Item groups: owned by the manager's Owner, registered here.
  Integer GetGroupCount() const { return FGroups->GetCount(); }
  TqzBarGroup* GetGroup(Integer Index) const { return static_cast<TqzBarGroup*>(FGroups->GetItems(Index)); }
  TqzBarGroup* AddGroup();
  void RegisterGroup(TqzBarGroup* AGroup);
  void MoveGroup(TqzBarGroup* AGroup, Integer ANewIndex);

  // Streaming: bars, then groups, stream as the manager's children, owned by the manager's Owner.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override { return GetOwner(); }
  void SetChildOrder(TComponent* Child, Integer Order) override;

  // Toolbars.
  TqzBars* GetBars() const { return FBars.get(); }
  TqzBar* FindBarByName(const String& AName) const;
  TqzBar* FindBarByCaption(const String& ACaption) const;
  // Base followed by the smallest number from 1 that no bar bears as caption (or name).
  String MakeUniqueBarCaption(const String& ABase) const;
  String MakeUniqueBarName(const String& ABase) const;
  // A new "Custom <n>" toolbar docked at the top in a row of its own (or as the main menu). With
  // AAskName the user may rename it first; Cancel makes none (nullptr).
  TqzBar* CreateToolbar(bool AAsMainMenu, bool AAskName);
  // The toolbar name dialog offers the bar's caption to change; OK takes the new one.
  void RenameToolbar(TqzBar* ABar);
  void ResetToolbar(TqzBar* ABar);
  // The main-menu bar; nil when its window says it cannot serve as main menu (a ribbon group).
  TqzBar* GetMainMenuBar() const;
  TqzBarControl* GetMainMenuBarControl() const;
  // The bars' events; a descendant may take the firers over.
  void DoBarAdd(TqzBar* ABar) { FOnBarAdd(this, ABar); }
  void DoBarDelete(TqzBar* ABar) { FOnBarDelete(this, ABar); }
  void DoBarVisibleChange(TqzBar* ABar) { FOnBarVisibleChange(this, ABar); }
  virtual void DoBarDockingStyleChange(TqzBar* ABar) { FOnBarDockingStyleChange(this, ABar); }
  virtual void DoBarBeforeReset(TqzBar* ABar) { FOnBarBeforeReset(this, ABar); }
  virtual void DoBarAfterReset(TqzBar* ABar) { FOnBarAfterReset(this, ABar); }
  virtual void DoBarClose(TqzBar* ABar) { FOnBarClose(this, ABar); }
  // The main menu's close button was clicked.
  virtual void DoCloseButtonClick() { FOnCloseButtonClick(this); }
  virtual void DoHelpButtonClick() { FOnHelpButtonClick(this); }
  // The program may change the links of the customizing and the toolbars popup before they show.
  virtual void DoShowCustomizingPopup(TqzBarItemLinks* ALinks) { FOnShowCustomizingPopup(this, ALinks); }
  virtual void DoShowToolbarsPopup(TqzBarItemLinks* ALinks) { FOnShowToolbarsPopup(this, ALinks); }
  // Whether the bar may dock at the side (dsNone: float) in ASite: never at a side of the bar's
  // NotDocking; at a manager's own side (or without site) not at one of the manager's NotDocking;
  // a site placed on the form decides itself. OnDocking has the last word.
  virtual bool QueryDocking(TqzBar* ABar, TqzBarDockingStyle AStyle, TqzDockControl* ASite);
  // The forms above the owner's window (it is made when missing): the top-level form, the nearest
  // MDI child (else the top-level form) and the nearest form of any kind.
  TCustomForm* GetMainForm();
  TCustomForm* GetMDIChildOrTopForm();
  TCustomForm* GetParentForm();
  // Customizing undoes every merge and restores them afterwards; switching it on opens the
  // customizing form (refused while one is open), switching it off closes it.
  void SetIsCustomizing(bool Value);
  // While another manager's customizing form is open, the floating bar windows wait.
  void DisableFloatingBars();
  void EnableFloatingBars();
  void UnmergeAllForCustomizing();
  void RestoreMergesAfterCustomizing();

  // Categories.
  TqzBarManagerCategories* GetCategoryList() const { return FCategories.get(); }
  TStrings* GetCategories() const;
  void SetCategories(TStrings* Value);
  bool IsCategoryVisible(Integer Index) const;
  // ivNever for an invalid index.
  TqzBarItemVisible GetCategoryItemsVisible(Integer Index) const;
  void SetCategoryItemsVisible(Integer Index, TqzBarItemVisible Value);
  void SetCategoryVisible(Integer Index, bool Value);
  // At run time the index of the N-th visible category (-1 when none); at design time N.
  Integer VisibleCategoryToIndex(Integer N) const;
  // Every item of the category in item order; an invalid category gives none.
  void GetItemsOfCategory(Integer ACategory, TList* AList) const;
  // The same as the customizing lists show them: at run time only the items visible now that
  // host no window.
  void CollectCategoryItems(Integer ACategory, TList* AList) const;
  // The class name without its first letter followed by the first number no item bears.
  String MakeUniqueItemName(TClass AItemClass) const;

  // Layout storage: the registry stand-in, ini files and the reset snapshot of the designed
  // layout. Explicit loads and saves pass errors on; a damaged layout is refused with
  // EqzBarLayoutError before it changes anything.
  void LoadFromRegistry(const String& APath);
  void SaveToRegistry(const String& APath);
  void LoadFromIniFile(const String& AFileName);
  void SaveToIniFile(const String& AFileName);
  void LoadLayout(TCustomIniFile* AIniFile, const String& ABase, bool ARegistry);
  // While LoadLayout runs: links take their items by name from the owner, and lists that change
  // meanwhile are not shown anew one by one.
  bool IsLoadingLayout() const noexcept { return FLoadingLayout; }
  // The bars the dock sites keep rows for (one row per bar at most): the manager's, or while a
  // layout is loaded the layout's, when it holds more.
  Integer GetRowBarCount() const;
  void SaveLayout(TCustomIniFile* AIniFile, const String& ABase, bool ARegistry);
  // The ini-file base: the owners' names down to the manager's, each followed by ".".
  String DefaultSectionBase() const;
  // "\" in front and at the end; empty stays empty.
  static String NormalizeRegistryPath(const String& APath);
  // The designed layout; only when not designing.
  TMemIniFile* GetSavedState() const { return FSavedState.get(); }
  void SaveSnapshot();
  // The index of the snapshot's bar of exactly that caption; -1 when none.
  Integer FindSnapshotBar(const String& ACaption) const;
  bool IsStateSaving() const noexcept { return FStateSaving; }
  bool CanResetBars() const { return FReadStateCount > 0 && FAllowReset; }
  // The links' use data as designed; the confirmation asks first.
  void ResetUsageData();
  void ResetUsageDataWithConfirmation();
  // Reads the layout from the stores switched on; a failure brings back the designed layout.
  void LoadStoredLayout();
  // Writes the layout to the stores switched on; never raises.
  void SaveStoredLayout();
  // The owner window's messages: the layout is saved when it goes, colours and fonts follow
  // the system.
  void HandleOwnerMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  // A message of a form reaches the managers whose owners lie on it, AHandled (the manager of the
  // form itself, which had it already) excepted.
  static void BroadcastOwnerMessage(TqzBarManager* AHandled, HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  // Floating bars move into the work area of the monitor at the centre of the Owner.
  void KeepFloatingBarsOnScreen();
  // Whether the manager's form counts as active. A change updates the floating toolbars;
  // AOtherWindow is the window taking over (nil for none).
  void SetMainFormActive(bool AActive, bool AForceHide, HWND AOtherWindow);
  bool IsMainFormActive() const;
  // The floating toolbars are being shown or hidden for a change of the active form: an editor
  // left meanwhile gives the focus back to no one, the activation is under way already.
  bool IsSwitchingFloatingBars() const;
  // An in-place editor kept the press of Alt from the bars and hands them its release: the
  // keyboard hook takes that release as a lone Alt, entering the menu navigation.
  bool GetMenuKeyReleasedInEditor() const { return FMenuKeyReleasedInEditor; }
  void SetMenuKeyReleasedInEditor(bool Value) { FMenuKeyReleasedInEditor = Value; }
  // Going inactive closes the manager's menus and ends keyboard navigation, and with
  // HideFloatingBarsWhenInactive (or when forced) hides the floating toolbars when the user went
  // to another form, to another program or to none; coming back shows them unless the form is
  // minimized. The toolbars themselves stay visible throughout: only their windows hide.
  void UpdateFloatingBarsVisibility(bool AActive, bool AForceHide, HWND AOtherWindow);

  // The thickness of the manager's own dock site at the side (the width of the left and right
  // ones, the height of the top and bottom ones), as the form stores it: reading it sizes the site
  // before its bars are laid out.
  Integer GetDockControlHeight(TqzBarDockingStyle AStyle) const;
  void SetDockControlHeight(TqzBarDockingStyle AStyle, Integer Value);

  // The object the current hint is shown for (an item control, a caption button, ...).
  TObject* GetHintObject() const noexcept { return FHintObject; }
  // The bar window that took the keyboard last (a toolbar through Alt or a key tip); nil once it
  // is gone.
  TCustomqzBarControl* GetFocusedBarControl() const;
  // A bar window of the manager holds the keyboard in menu mode.
  bool HasFocusedBarControl() const { return GetFocusedBarControl() != nullptr; }
  void SetFocusedBarControl(TCustomqzBarControl* AWindow);
  // The one bar window of the manager that follows the mouse: tracking another ends the previous
  // window's tracking, which runs its mouse-leave handling at once (a popup over a toolbar takes
  // the toolbar's hot item away), then watches the new window's rectangle until the mouse leaves.
  void StartMouseTracking(TCustomqzBarControl* AWindow);
  void StopMouseTracking(TCustomqzBarControl* AWindow);
  bool IsMouseTracked(TCustomqzBarControl* AWindow) const;
  TCustomqzBarControl* GetMouseTrackingBar() const;
  void SetHintObject(TObject* Value) { FHintObject = Value; }
  // Asked by bar windows and item controls as the hot item changes: the hint shows after the
  // hint window's pause (at once while a hint is up or was hidden moments ago) and hides after
  // its hide pause.
  void ActivateHint(bool AShow, const String& AHintText, TObject* AHintObject);
  void HideHint() { ActivateHint(false, "", nullptr); }
  bool GetIsCustomizing() const noexcept { return FIsCustomizing; }
  bool IsCustomizingOrDesigning() const { return FIsCustomizing || IsDesigning(); }

  // Painting style.
  TqzBarManagerStyle GetEffectiveStyle() const;
  // The painter of the style in force, made anew when the style's painter class changes
  // (qzBarManagerPainter.cpp).
  TqzBarPainter* GetDefaultPainter();
  // 0 standard, 1 enhanced, 2 flat, 3 XP, 4 Office11, 5 skin.
  Integer GetPainterKind() const;
  // The painter class of the painter kind.
  virtual TClass PainterClassForStyle() const;
  // The class of the painter in use.
  TClass GetPainterClass();
  // The painter class bars take under bmsUseLookAndFeel when the look-and-feel has a skin painter:
  // the Standard painter until a skinned-look unit installs its own.
  static TClass GetSkinnedPainterClass();
  static void SetSkinnedPainterClass(TClass AClass);
  // Sets ALookAndFeel's kind and native flag to those of Style (under bmsUseLookAndFeel: to the
  // manager's own look-and-feel's).
  void AssignStyleToLookAndFeel(TkvLookAndFeel* ALookAndFeel) const;
  // An in-place editor's look-and-feel follows the painter in use: reset, then the look of the
  // painter kind (a skin painter passes the manager's whole look-and-feel on).
  void AssignChildLookAndFeel(TkvLookAndFeel* ALookAndFeel);
  bool SupportsRecentItems() const { return GetEffectiveStyle() != bmsStandard; }
  bool IsRecentItemsFirst() const { return FMenusShowRecentItemsFirst && SupportsRecentItems(); }
  bool IsFlatStyle() const { return FStyle == bmsFlat; }
  // How often a link must be used before it counts as recent, from MostRecentItemsPercents.
  Integer GetRecentUseThreshold() const noexcept { return FRecentUseThreshold; }

  // The designer's bridge: neutral without a designer. At run time the customizing form's
  // selection is the designer while the form is open.
  IqzBarDesigner* GetDesigner() const noexcept { return FDesigner.Get(); }
  // The manager holds a reference: a counted designer lives at least as long as it is set here.
  void SetDesigner(IqzBarDesigner* Value) { FDesigner = Value; }
  bool CanDeleteComponent(TComponent* AComponent);
  Integer GetSelectionStatus(TPersistent* AObject);
  bool IsSelected(TPersistent* AObject) { return GetSelectionStatus(AObject) == 1; }
  void SelectComponent(TPersistent* AObject, Integer AMode);
  void SetSelection(TList* AList);
  void CollectDesignerSelection(TList* AList);
  // The designer's selection reduced to the objects reported selected.
  void CollectSelectedObjects(TList* AList);
  // The link last selected in the design controller when it is one of this manager's.
  TqzBarItemLink* GetSelectedLink();
  // The item control selected in the manager's bar windows; nil clears.
  TqzBarItemControl* GetSelectedItemControl() const noexcept { return FSelectedItemControl; }
  void SetSelectedItemControl(TqzBarItemControl* Value) { FSelectedItemControl = Value; }
  // Customizing drag of a link, or of a command (no link) into a bar: returns once it is dropped
  // or given up (qzBarDragInfo.cpp).
  void DragItemOrLink(TqzBarItem* AItem, TqzBarItemLink* ALink);
  TqzBarItem* GetDraggingItem() const;
  TqzBarItemLink* GetDraggingLink() const;
  void SetDraggingItem(TqzBarItem* AItem);
  void SetDraggingLink(TqzBarItemLink* ALink);
  bool IsDragging() const { return GetDraggingItem() != nullptr; }
  // While customizing, a control selected in another bar window clears the old window's
  // selection first.
  void ChangeSelectedItemControl(TqzBarItemControl* AControl);
  void DesignerModified();
  void LockDesignerModified(bool ALock, bool ANotify = true);
  bool GetModified() const noexcept { return FModified; }

  // Published properties.
  // Another live manager is customizing (the first that is, in registration order, is not this one).
  bool IsOtherManagerActive() const;
  // No inline frames are designed in this system: components can always be made.
  bool CanCreateComponents() const { return true; }
  TBitmap* GetHelpButtonGlyph() const { return FHelpButtonGlyph.get(); }
  void SetHelpButtonGlyph(TBitmap* Value) { FHelpButtonGlyph->Assign(Value); }
  TNotifyEvent GetOnCloseButtonClick() const { return FOnCloseButtonClick; }
  void SetOnCloseButtonClick(TNotifyEvent Value) { FOnCloseButtonClick = Value; }
  TNotifyEvent GetOnHelpButtonClick() const { return FOnHelpButtonClick; }
  void SetOnHelpButtonClick(TNotifyEvent Value) { FOnHelpButtonClick = Value; }
  TNotifyEvent GetOnHideCustomizingForm() const { return FOnHideCustomizingForm; }
  void SetOnHideCustomizingForm(TNotifyEvent Value) { FOnHideCustomizingForm = Value; }
  TNotifyEvent GetOnShowCustomizingForm() const { return FOnShowCustomizingForm; }
  void SetOnShowCustomizingForm(TNotifyEvent Value) { FOnShowCustomizingForm = Value; }
  TqzBarPopupItemLinksEvent GetOnShowCustomizingPopup() const { return FOnShowCustomizingPopup; }
  void SetOnShowCustomizingPopup(TqzBarPopupItemLinksEvent Value) { FOnShowCustomizingPopup = Value; }
  TqzBarPopupItemLinksEvent GetOnShowToolbarsPopup() const { return FOnShowToolbarsPopup; }
  void SetOnShowToolbarsPopup(TqzBarPopupItemLinksEvent Value) { FOnShowToolbarsPopup = Value; }
  bool GetAutoAlignBars() const { return FAutoAlignBars; }
  // The bar windows are laid out and drawn anew, as at the end of an update.
  void SetAutoAlignBars(bool Value);
  bool GetAutoHideEmptyBars() const { return FAutoHideEmptyBars; }
  void SetAutoHideEmptyBars(bool Value);
  bool GetFlatCloseButton() const { return FFlatCloseButton; }
  void SetFlatCloseButton(bool Value);
  bool GetHideFloatingBarsWhenInactive() const { return FHideFloatingBarsWhenInactive; }
  // The floating bars show or hide at once by the new rule.
  void SetHideFloatingBarsWhenInactive(bool Value);
  String GetIniFileName() const { return FIniFileName; }
  void SetIniFileName(const String& Value) { FIniFileName = Value; }
  TqzBarDockingStyles GetNotDocking() const { return FNotDocking; }
  // The sides allowed decide the painter's docking frames, as a new style does.
  void SetNotDocking(TqzBarDockingStyles Value);
  String GetRegistryPath() const { return FRegistryPath; }
  void SetRegistryPath(const String& Value) { FRegistryPath = NormalizeRegistryPath(Value); }
  bool GetShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool Value);
  bool GetShowHelpButton() const { return FShowHelpButton; }
  // An open customizing form shows or hides its help button.
  void SetShowHelpButton(bool Value);
  bool GetStoreInIniFile() const { return FStoreInIniFile; }
  void SetStoreInIniFile(bool Value) { FStoreInIniFile = Value; }
  bool GetStoreInRegistry() const { return FStoreInRegistry; }
  void SetStoreInRegistry(bool Value) { FStoreInRegistry = Value; }
  bool GetSunkenBorder() const { return FSunkenBorder; }
  // Every dock site takes or drops its sunken edge at once.
  void SetSunkenBorder(bool Value);
  TqzBarManagerBarEvent GetOnBarAdd() const { return FOnBarAdd; }
  void SetOnBarAdd(TqzBarManagerBarEvent Value) { FOnBarAdd = Value; }
  TqzBarManagerBarEvent GetOnBarAfterReset() const { return FOnBarAfterReset; }
  void SetOnBarAfterReset(TqzBarManagerBarEvent Value) { FOnBarAfterReset = Value; }
  TqzBarManagerBarEvent GetOnBarBeforeReset() const { return FOnBarBeforeReset; }
  void SetOnBarBeforeReset(TqzBarManagerBarEvent Value) { FOnBarBeforeReset = Value; }
  TqzBarManagerBarEvent GetOnBarClose() const { return FOnBarClose; }
  void SetOnBarClose(TqzBarManagerBarEvent Value) { FOnBarClose = Value; }
  TqzBarManagerBarEvent GetOnBarDelete() const { return FOnBarDelete; }
  void SetOnBarDelete(TqzBarManagerBarEvent Value) { FOnBarDelete = Value; }
  TqzBarManagerBarEvent GetOnBarDockingStyleChange() const { return FOnBarDockingStyleChange; }
  void SetOnBarDockingStyleChange(TqzBarManagerBarEvent Value) { FOnBarDockingStyleChange = Value; }
  TqzBarManagerBarEvent GetOnBarVisibleChange() const { return FOnBarVisibleChange; }
  void SetOnBarVisibleChange(TqzBarManagerBarEvent Value) { FOnBarVisibleChange = Value; }
  TqzBarManagerMergeEvent GetOnMenuMerge() const { return FOnMenuMerge; }
  void SetOnMenuMerge(TqzBarManagerMergeEvent Value) { FOnMenuMerge = Value; }
  TqzBarManagerMergeEvent GetOnMerge() const { return FOnMerge; }
  void SetOnMerge(TqzBarManagerMergeEvent Value) { FOnMerge = Value; }
  bool GetAllowCallFromAnotherForm() const { return FAllowCallFromAnotherForm; }
  void SetAllowCallFromAnotherForm(bool Value) { FAllowCallFromAnotherForm = Value; }
  bool GetAllowReset() const { return FAllowReset; }
  void SetAllowReset(bool Value) { FAllowReset = Value; }
  bool GetAlwaysMerge() const { return FAlwaysMerge; }
  void SetAlwaysMerge(bool Value) { FAlwaysMerge = Value; }
  bool GetAlwaysSaveText() const { return FAlwaysSaveText; }
  void SetAlwaysSaveText(bool Value) { FAlwaysSaveText = Value; }
  Integer GetButtonArrowWidth() const { return FButtonArrowWidth; }
  void SetButtonArrowWidth(Integer Value);
  bool GetCanCustomize() const { return FCanCustomize; }
  void SetCanCustomize(bool Value) { FCanCustomize = Value; }
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value) { FHelpContext = Value; }
  Integer GetLargeButtonArrowWidth() const { return FLargeButtonArrowWidth; }
  void SetLargeButtonArrowWidth(Integer Value);
  TkvLookAndFeel* GetLookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TkvLookAndFeel* Value) { FLookAndFeel->Assign(Value); }
  TqzBarMenuAnimations GetMenuAnimations() const { return FMenuAnimations; }
  void SetMenuAnimations(TqzBarMenuAnimations Value);
  bool GetMenusShowRecentItemsFirst() const { return FMenusShowRecentItemsFirst; }
  void SetMenusShowRecentItemsFirst(bool Value);
  Byte GetMostRecentItemsPercents() const { return FMostRecentItemsPercents; }
  void SetMostRecentItemsPercents(Byte Value);
  bool GetShowFullMenusAfterDelay() const { return FShowFullMenusAfterDelay; }
  void SetShowFullMenusAfterDelay(bool Value);
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool GetShowHintForDisabledItems() const { return FShowHintForDisabledItems; }
  void SetShowHintForDisabledItems(bool Value) { FShowHintForDisabledItems = Value; }
  bool GetShowShortCutInHint() const { return FShowShortCutInHint; }
  void SetShowShortCutInHint(bool Value);
  TqzBarManagerStyle GetStyle() const { return FStyle; }
  // A new style frees the painter; the manager's bar windows lay out and repaint with the new one.
  void SetStyle(TqzBarManagerStyle Value);
  bool GetUseF10ForMenu() const { return FUseF10ForMenu; }
  void SetUseF10ForMenu(bool Value) { FUseF10ForMenu = Value; }
  bool GetUseFullReset() const { return FUseFullReset; }
  void SetUseFullReset(bool Value) { FUseFullReset = Value; }
  Integer GetWaitForDockingTime() const { return FWaitForDockingTime; }
  void SetWaitForDockingTime(Integer Value);

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;

 private:
  friend class TqzBar;
  // Checks the owner before anything is built: a window control that has no manager yet.
  static TComponent* CheckedOwner(TComponent* AOwner);
  void SetMainMenuBar(TqzBar* ABar) { FMainMenuBar = ABar; }
  // Sets a category's ItemsVisible now, loading or not.
  void ApplyCategoryItemsVisible(Integer Index, TqzBarItemVisible Value);
  // Each entry of the old toolbar list goes into the bar of its place, or a new one.
  void ReadBars(TReader* Reader);
  void ReadDockControlHeights(TReader* Reader);
  void WriteDockControlHeights(TWriter* Writer);
  // A switch of the system's visual style.
  void ThemeChanged();
  // What the last EndUpdate does once the sites draw again: every window laid out and repainted.
  void UpdateLockReleased(bool ARecalcMarkedBars);
  // The layout cores, after the layout has been checked.
  void CheckLayout(TCustomIniFile* AIniFile, const String& ABase, bool ARegistry);
  void LoadBar(TqzBar* ABar, TCustomIniFile* AIniFile, const String& ASection, bool ALoadPosition, bool ARegistry,
               const std::vector<String>* ANewItems);
  void SaveBar(TqzBar* ABar, TCustomIniFile* AIniFile, const String& ASection);
  // Brings back the designed layout after a stored one failed.
  void RestoreDesignedLayout();
  void UpdateRecentUseThreshold();
  void CreateBrushes();
  void FreeBrushes();
  void CreateColors();
  void FontChanged(TObject* Sender);
  void ApplySystemFont();
  void FreeColors();
  void ImageOptionsLargeIconsChanged(TObject* Sender);
  // Under bmsUseLookAndFeel the look-and-feel decides the painter: a change of it is a new style.
  void LookAndFeelChanged(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues);
  void ActivateHintCore(bool AShow, const String& AHintText, TObject* AHintObject);
  void ShowHintNow();
  static void ShowHintTimerProc(HWND, UINT, UINT_PTR, DWORD);
  static void HideHintTimerProc(HWND, UINT, UINT_PTR, DWORD);
  static void RecentHintTimerProc(HWND, UINT, UINT_PTR, DWORD);
  // A setting that a user would see in the customizing form changed.
  void OptionChanged();
  void HelpButtonGlyphChanged(TObject* Sender);
  // Shows again each recorded bar that ATakes picks, last recorded first.
  void RestoreRecordedBars(const std::function<bool(TqzBar*)>& ATakes);

  std::unique_ptr<TqzBars> FBars;
  std::unique_ptr<TqzBarDragInfo> FDragInfo;
  std::unique_ptr<TqzBarManagerCategories> FCategories;
  TqzBar* FMainMenuBar = nullptr;
  std::unique_ptr<TMemIniFile> FSavedState;
  Integer FReadStateCount = 0;
  bool FAfterLoading = false;
  bool FBarsLoading = false;
  bool FStateSaving = false;
  bool FAutoAlignBars = false;
  bool FAutoHideEmptyBars = false;
  bool FFlatCloseButton = false;
  bool FHideFloatingBarsWhenInactive = true;
  String FIniFileName;
  TqzBarDockingStyles FNotDocking;
  String FRegistryPath;
  bool FShowCloseButton = false;
  bool FShowHelpButton = false;
  bool FStoreInIniFile = false;
  bool FStoreInRegistry = false;
  bool FSunkenBorder = false;
  TqzBarManagerBarEvent FOnBarAdd, FOnBarAfterReset, FOnBarBeforeReset, FOnBarClose, FOnBarDelete,
      FOnBarDockingStyleChange, FOnBarVisibleChange;
  TqzBarManagerMergeEvent FOnMenuMerge, FOnMerge;
  TNotifyEvent FOnCloseButtonClick, FOnHelpButtonClick, FOnHideCustomizingForm, FOnShowCustomizingForm;
  TqzBarPopupItemLinksEvent FOnShowCustomizingPopup, FOnShowToolbarsPopup;
  std::unique_ptr<TBitmap> FHelpButtonGlyph;
  Integer FLockUpdate = 0;
  // The dock sites told to stop drawing at the first lock.
  std::vector<HWND> FRedrawOffSites;
  std::vector<TCustomqzBarControl*> FRebuildRequests;
  std::unique_ptr<TqzThemeChangedNotificator> FThemeChangedNotificator;
  bool FCreatingHandles = false;
  std::unique_ptr<TqzBarPainter> FDefaultPainter;
  Integer FDesignerModifiedLock = 0;
  bool FDesignerModifiedDue = false;
  bool FModified = false;
  std::unique_ptr<TkvLookAndFeel> FLookAndFeel;
  std::unique_ptr<TqzBarImageOptions> FImageOptions;
  std::unique_ptr<TqzBarBackgrounds> FBackgrounds;
  std::unique_ptr<TqzBarPopupMenuLinks> FPopupMenuLinks;
  std::vector<TqzBarCustomPopupMenu*> FPopupMenus;
  std::vector<TqzDockControl*> FPublishedDockSites;
  // Present while bars are recorded for restoring.
  std::unique_ptr<std::vector<TqzBar*>> FRestorableBars;
  std::vector<TWeakRef<TCustomqzBarControl>> FAbandonedBarControls;
  enum { fcBorder, fcFace, fcPressed, fcPressedHot, fcHot, fcCount };
  TColor FFlatColors[fcCount] = {};
  HBRUSH FFlatBrushes[fcCount] = {};
  HBRUSH FThemedToolbarBrush = nullptr;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FEditFont;
  std::unique_ptr<TFont> FCaptionFont;
  bool FScaled = true;
  bool FUseSystemFont = true;
  bool FInternalFontChange = false;
  std::unique_ptr<TkvEventHandlerCollection> FHandlers[4];
  TObject* FHintObject = nullptr;
  TkvObjectLink* FFocusedBarLink = nullptr;
  TWeakRef<TCustomqzBarControl> FMouseTrackingBar;
  bool FIsCustomizing = false;
  TInterfacePtr<IqzBarDesigner> FDesigner;
  std::vector<HWND> FDisabledBarWindows;
  TqzBarItemControl* FSelectedItemControl = nullptr;
  std::unique_ptr<TqzBarComponentList> FGroups;
  std::unique_ptr<TqzBarComponentList> FItems;
  TqzBarItemLinkEvent FOnItemLinkAdd;
  TqzBarItemLinkEvent FOnItemLinkChange;
  TqzBarItemLinkEvent FOnItemLinkDelete;
  TqzBarMergeItemLinkEvent FOnMergeItemLink;
  TqzBarClickItemEvent FOnClickItem;
  TqzBarDockingEvent FOnDocking;
  bool FAutoDockColor = true;
  TColor FDockColor = clBtnFace;
  bool FAllowCallFromAnotherForm = false;
  bool FAllowReset = true;
  bool FAlwaysMerge = false;
  bool FAlwaysSaveText = false;
  bool FMenuKeyReleasedInEditor = false;
  Integer FButtonArrowWidth = 11;
  bool FCanCustomize = true;
  THelpContext FHelpContext = 0;
  Integer FLargeButtonArrowWidth = 13;
  TqzBarMenuAnimations FMenuAnimations = maNone;
  bool FMenusShowRecentItemsFirst = true;
  Byte FMostRecentItemsPercents = 95;
  Integer FRecentUseThreshold = 0;
  bool FShowFullMenusAfterDelay = true;
  bool FShowHint = true;
  bool FShowHintForDisabledItems = true;
  bool FShowShortCutInHint = false;
  TqzBarManagerStyle FStyle = bmsEnhanced;
  bool FUseF10ForMenu = true;
  bool FUseFullReset = false;
  bool FLoadingLayout = false;
  Integer FLayoutBarCount = 0;
  Integer FWaitForDockingTime = 21;
};

// The manager a component belongs to: a manager itself, else the first live manager owned by it.
TqzBarManager* FindBarManagerOfComponent(TComponent* AComponent);
TqzBarManager* BarManagerOfWindow(HWND AWnd);
// The manager of the component's window control or of the nearest one above it.
TqzBarManager* ManagerServingComponent(TComponent* AComponent);
TCustomForm* FormOfBarManager(TqzBarManager* AManager, Integer AFormKind);
bool IsManagerOwnerWindow(TqzBarManager* AManager, HWND AWnd);
bool ManagerOwnsControl(TqzBarManager* AManager, TControl* AControl);
// Other units may map a form to the form whose manager serves it; nothing in the system sets it.
using TqzBarFormMappingHook = TCustomForm* (*)(TCustomForm* AForm);
extern TqzBarFormMappingHook BarFormMappingHook;
