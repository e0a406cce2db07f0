#pragma once
// The toolbars of a bar manager and its categories; part of the bar unit (qzBar.h), after the
// items and their links.

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarNavigation.h"

// ---- Toolbars --------------------------------------------------------------------------------

enum TqzBarBorderStyle { bbsNone, bbsSingle };
TAVREN_ENUM_INFO(TqzBarBorderStyle, bbsNone, bbsSingle);

class TqzBarCaptionButtons;
class TqzBarControl;
class TqzDockControl;
class TqzDockRow;

// A button in a toolbar's caption (next to the close button of a floating bar). It is the hint
// object of its hint: the bar window shows the hint while the button is hot.
class TqzBarCaptionButton : public TCollectionItem, public virtual IqzBarHintProvider {
  TAVREN_CLASS(TqzBarCaptionButton, TCollectionItem)
 public:
  explicit TqzBarCaptionButton(TCollection* Collection);
  ~TqzBarCaptionButton() override;
  void Assign(TPersistent* Source) override;
  // The collection owns the button: no reference counting.
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override;
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

  // 0 normal, 1 disabled, 2 hot, 4 pressed. A change shows or hides the hint and redraws.
  Integer GetState() const noexcept { return FState; }
  void SetState(Integer Value);
  const TRect& GetBounds() const noexcept { return FBounds; }
  void SetBounds(const TRect& Value) { FBounds = Value; }
  TqzBarCaptionButtons* GetButtons() const;
  // The hint a caption button shows: its Hint, only while it is hot.
  bool GetHintText(String& AHint) const;
  bool GetHintTexts(bool& AFlag, String& AHint, String& AShortCut) override;
  // Drawn by the bar window's painter, a screen tip when the button has one.
  TqzBarCustomHintViewInfo* CreateHintViewInfo(const String& AHint, const String& AShortCut) override;
  bool IsEnabled() override { return FEnabled; }
  void GetHintPosition(const TPoint& ACursorPos, Integer AWindowHeight, TPoint& APos) override;
  void Click();
  // The button's keyboard-navigation node, made on first request from AccessibilityHelperClass.
  TqzBarAccessibilityHelper* GetAccessibilityHelper();
  virtual TClassOf<TqzBarAccessibilityHelper> AccessibilityHelperClass();
  // The keyboard navigation has the button selected.
  bool IsKeyboardSelected() const { return FAccessibilityHelper && FAccessibilityHelper->IsCurrentSelection(); }

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  String GetHint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  String GetKeyTip() const { return FKeyTip; }
  void SetKeyTip(const String& Value) { FKeyTip = Value; }
  TqzBarScreenTip* GetScreenTip() const { return FScreenTip; }
  void SetScreenTip(TqzBarScreenTip* Value);
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = Value; }

 private:
  void ScreenTipFreed(TComponent* AComponent);

  bool FEnabled = true;
  std::unique_ptr<TBitmap> FGlyph;
  String FHint;
  String FKeyTip;
  TqzBarScreenTip* FScreenTip = nullptr;
  std::unique_ptr<TkvFreeNotificator> FFreeNotificator;
  TRect FBounds;
  Integer FState = 0;
  TNotifyEvent FOnClick;
  TqzBarHelperRef FAccessibilityHelper;
};

// The caption buttons of one toolbar; every change tells the bar.
class TqzBarCaptionButtons : public TCollection {
  TAVREN_CLASS(TqzBarCaptionButtons, TCollection)
 public:
  explicit TqzBarCaptionButtons(TqzBar* ABar);
  ~TqzBarCaptionButtons() override;
  TqzBar* GetBar() const noexcept { return FBar; }
  TqzBarCaptionButton* GetButton(Integer Index) const { return static_cast<TqzBarCaptionButton*>(GetItems(Index)); }
  TqzBarCaptionButton* AddButton() { return static_cast<TqzBarCaptionButton*>(Add()); }
  // The first enabled button holding the point; -1 when none.
  Integer HitTest(const TPoint& P) const;
  // Buttons under the point, and the one the keyboard has selected, turn hot (pressed with
  // APressed); the others normal.
  void UpdateStatesAtPoint(const TPoint& P, bool APressed);
  // The group's keyboard-navigation node, made on first request from AccessibilityHelperClass.
  TqzBarAccessibilityHelper* GetAccessibilityHelper();
  virtual TClassOf<TqzBarAccessibilityHelper> AccessibilityHelperClass();
  // The union of the buttons' non-empty rectangles.
  TRect GetBoundsRect() const;

 protected:
  TPersistent* GetOwner() override;
  void Update(TCollectionItem* Item) override;

 private:
  TqzBar* FBar;
  TqzBarHelperRef FAccessibilityHelper;
};

// Kept per toolbar: which bars are merged into it and which it is merged into.
class TqzBarMergeData : public TObject {
  TAVREN_CLASS(TqzBarMergeData, TObject)
 public:
  TqzBarMergeData();
  ~TqzBarMergeData() override;
  std::vector<TqzBar*> MergedBars;
  // The bars merged before customizing undid the merges; they come back afterwards.
  std::vector<TqzBar*> SavedMergedBars;
  TqzBar* MergedWith = nullptr;
  bool VisibleBeforeMerging = false;
  void SaveMergedBars();
  void ForgetSaved(TqzBar* ABar);

 private:
  void SavedBarFreed(TComponent* AComponent);
  std::unique_ptr<TkvFreeNotificator> FFreeNotificator;
};

class TqzBarControl;

// The class of a bar's window with the routine that makes one for a bar: a bar, and a dock site
// for the bars docked in it, decide the kind of window.
struct TqzBarControlFactory {
  TClass Class = nullptr;
  TqzBarControl* (*Create)(TComponent* AOwner, TqzBar* ABar) = nullptr;
  TqzBarControl* operator()(TComponent* AOwner, TqzBar* ABar) const { return Create(AOwner, ABar); }
};

// The factory of a window class made from its owner and bar.
template <class T>
TqzBarControlFactory BarControlFactoryOf() {
  return {T::ClassInfo(), [](TComponent* AOwner, TqzBar* ABar) -> TqzBarControl* { return new T(AOwner, ABar); }};
}

// The definition of one toolbar of a manager: where it docks or floats, its row, caption and
// look. Its window is made from this definition when the bar is shown.
class TqzBar : public TkvComponentCollectionItem, public virtual IqzBarSelectableItem, public virtual IqzBarLinksOwner {
  TAVREN_CLASS(TqzBar, TkvComponentCollectionItem)
 public:
  explicit TqzBar(TComponent* AOwner);
  ~TqzBar() override;

  // The bar's links, made when it joins its manager.
  TqzBarItemLinks* GetItemLinks() override;
  void SetItemLinks(TqzBarItemLinks* Value);
  bool CanContainItem(TqzBarItem* AItem, String& AMessage) override;
  TComponent* GetOwnerComponent() override { return this; }
  bool ExecuteShortCut(TShortCut AShortCut);
  // Not reference counted: the manager's collection frees the bar.
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override;
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

  // Design selection: a bar may go at design time, or when the user made it and may close it.
  bool CanDelete() const;
  bool CanBeDeleted(bool) override { return CanDelete(); }
  void DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool AWholeItem) override;
  void ApplyCustomizingAction(Integer) override {}
  TqzBarManager* GetBarManager() override { return static_cast<const TqzBar*>(this)->GetBarManager(); }
  TObject* GetInstance() override { return this; }
  void CollectOwner(TList* AList) override;
  // The next bar of the collection, wrapping round; nullptr for the only bar.
  void GetNextSelectable(IqzBarSelectableItem*& ARef) override;
  TPersistent* DesignOwner() override;
  Integer SelectionStatus() override;
  Integer EditOperations() override { return 2; }
  void RepaintSelection() override {}
  Integer IsShownInSeveralPlaces() override { return 0; }
  bool IsSelectedInDesigner() override { return SelectionStatus() == 1; }
  void SelectInDesigner(Integer AMode) override;
  bool SelectDesignParent() override { return false; }
  void SelectionStateChanged() override {}
  void Assign(TPersistent* Source) override;
  void SetParentComponent(TComponent* Value) override;
  // A bar streams inside its manager, also while being read before it has joined it.
  bool HasParent() override { return true; }

  TqzBarManager* GetBarManager() const;
  TqzBars* GetManagerBars() const;
  TqzBarMergeData* GetMergeData() const noexcept { return FMergeData.get(); }
  bool IsPredefined() const noexcept { return FPredefined; }
  void SetPredefined(bool Value) { FPredefined = Value; }
  bool IsHiddenBecauseEmpty() const noexcept { return FHiddenBecauseEmpty; }
  void SetHiddenBecauseEmpty(bool Value) { FHiddenBecauseEmpty = Value; }
  bool CanBeClosed() const { return FAllowClose; }
  bool CanDock() const;
  bool CanReset() const { return FPredefined && FAllowReset; }
  bool IsStatusBarLike() const { return FBorderStyle == bbsNone && FDockingStyle == dsBottom && FWholeRow; }
  // A status-bar-like bar shows a size grip at its right end unless SizeGrip is off, the owner
  // window is maximized, or its window (or a parent up to a top window or an MDI child form) does
  // not end at the bottom of its parent's client area.
  bool ShowsSizeGrip() const;
  // Docks the bar at a side (dsNone floats it), into ASite when it is a placed site (a manager's
  // own site counts as none), through the DockControl or DockingStyle setter: a shown bar is
  // hidden and shown again there, its window made anew.
  void DockTo(TqzBarDockingStyle AStyle, TqzDockControl* ASite = nullptr);
  void MarkForRecalc() { FMarkedForRecalc = true; }
  bool IsMarkedForRecalc() const noexcept { return FMarkedForRecalc; }
  void ClearRecalcMark() { FMarkedForRecalc = false; }
  // The loaded dock and visibility values, applied by the manager's Loaded.
  void ApplyLoadedValues();

  // The window and its place. A visible bar has a window; a hidden one has none.
  TqzBarControl* GetBarControl() const;
  // The dock site the bar is given (a site of its own kind, as a ribbon tab's groups), else the
  // manager's site of the bar's side; nullptr while floating.
  TqzDockControl* GetEffectiveDockControl() const;
  // The painter of the effective dock site, else the manager's.
  TqzBarPainter* GetPainter() const;
  // The painter's left plus right, and top plus bottom, frame widths of the bar at a side (dsNone:
  // floating).
  Integer GetHorzBorderSize(TqzBarDockingStyle AStyle) const;
  Integer GetVertBorderSize(TqzBarDockingStyle AStyle) const;
  TqzDockControl* GetDockControl() const;
  // Docks the bar into the site with the site's side; nullptr keeps the side and moves the bar
  // into the manager's own site there. A shown bar leaving or entering a placed site is hidden and
  // shown again, in a window of the site's kind. A site of another manager is ignored.
  void SetDockControl(TqzDockControl* Value);
  TqzDockRow* GetDockRow() const noexcept { return FDockRow; }
  // Leaves the old row (freed when no bar is left in it) and joins the new one.
  void SetRowObject(TqzDockRow* ARow);
  void ForgetRowObject() { FDockRow = nullptr; }
  // The kind of window the bar is shown in: a plain toolbar window, or the kind its dock site
  // makes for the bars docked in it.
  virtual TqzBarControlFactory BarControlClass();
  // A new window of BarControlClass for the bar's links; nil without a manager or while the bar
  // has a window.
  TCustomqzBarControl* CreateBarControl() override;
  // The row number kept for a bar without a row.
  Integer GetStoredRow() const noexcept { return FRow; }
  void SetStoredRow(Integer Value) { FRow = Value < 0 ? 0 : Value; }
  // Whether the bar was ever docked (a docked style to go back to is remembered).
  bool HasBeenDocked() const noexcept { return FHasBeenDocked; }
  // Puts the window into its dock site at the docked position, or floats it at the float values,
  // and shows it.
  void PlaceBarControl();
  // After a change of the docked or float values.
  void UpdateControlPosition();
  // The window writes its place back; the bar reports no change of its own for it.
  void StoreDockedStyle(TqzBarDockingStyle Value);
  // The window moved to another side or site during a drag; the style and the placed site (none
  // for a manager's own site) follow without moving it again.
  void StoreDockingStyle(TqzBarDockingStyle Value, TqzDockControl* ASite = nullptr);
  void StoreDockedPosition(Integer ALeft, Integer ATop);
  void StoreFloatPosition(Integer ALeft, Integer ATop, Integer AClientWidth, Integer AClientHeight);
  // Restores the bar from the manager's reset snapshot; nothing when the snapshot has no bar of
  // this caption.
  void Reset();
  // Asks first; OK resets.
  void ResetWithConfirmation();
  // Merging: Source's links join this bar's links and Source hides; UnMerge(nullptr) undoes
  // every merge into this bar.
  void Merge(TqzBar* ABar) { MergeBar(ABar, true); }
  void UnMerge(TqzBar* ABar) { UnMergeBar(ABar, true); }
  void MergeBar(TqzBar* ABar, bool ASaveVisibility);
  void UnMergeBar(TqzBar* ABar, bool ARestoreVisibility);

  bool GetAllowClose() const { return FAllowClose; }
  void SetAllowClose(bool Value);
  bool GetAllowCustomizing() const { return FAllowCustomizing; }
  void SetAllowCustomizing(bool Value) { FAllowCustomizing = Value; }
  bool GetAllowQuickCustomizing() const { return FAllowQuickCustomizing; }
  void SetAllowQuickCustomizing(bool Value);
  bool GetAllowReset() const { return FAllowReset; }
  void SetAllowReset(bool Value) { FAllowReset = Value; }
  Byte GetAlphaBlendValue() const { return FAlphaBlendValue; }
  // A floating window takes the new transparency at once.
  void SetAlphaBlendValue(Byte Value);
  TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TBitmap* Value);
  TqzBarBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TqzBarBorderStyle Value);
  String GetCaption() const { return FCaption; }
  // A caption another bar of the manager bears is ignored.
  void SetCaption(const String& Value);
  TqzBarCaptionButtons* GetCaptionButtons() const { return FCaptionButtons.get(); }
  void SetCaptionButtons(TqzBarCaptionButtons* Value) { FCaptionButtons->Assign(Value); }
  virtual void CaptionButtonsChanged(TqzBarCaptionButton* AButton);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  // The placed site the bar was last docked in (none for a manager's own site): docking again
  // goes back there.
  TqzDockControl* GetDockedDockControl() const noexcept { return FDockedDockControl; }
  void SetDockedDockControl(TqzDockControl* Value);
  // The side of DockedDockControl while there is one.
  TqzBarDockingStyle GetDockedDockingStyle() const;
  void SetDockedDockingStyle(TqzBarDockingStyle Value);
  Integer GetDockedLeft() const { return FDockedLeft; }
  void SetDockedLeft(Integer Value);
  Integer GetDockedTop() const { return FDockedTop; }
  void SetDockedTop(Integer Value);
  TqzBarDockingStyle GetDockingStyle() const;
  // Leaves a placed site for the manager's own site of the side; a shown bar whose window stands
  // at another side is hidden and shown again, in a window made for the new side.
  void SetDockingStyle(TqzBarDockingStyle Value);
  Integer GetFloatLeft() const { return FFloatLeft; }
  void SetFloatLeft(Integer Value);
  Integer GetFloatTop() const { return FFloatTop; }
  void SetFloatTop(Integer Value);
  Integer GetFloatClientWidth() const { return FFloatClientWidth; }
  void SetFloatClientWidth(Integer Value);
  Integer GetFloatClientHeight() const { return FFloatClientHeight; }
  void SetFloatClientHeight(Integer Value);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TFont* GetEditFont() const { return FEditFont.get(); }
  // The manager font changed: a bar without its own font takes it.
  void ManagerFontChanged();
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
  bool GetHidden() const { return FHidden; }
  void SetHidden(bool Value);
  bool GetIsMainMenu() const { return FIsMainMenu; }
  void SetIsMainMenu(bool Value);
  String GetKeyTip() const { return FKeyTip; }
  void SetKeyTip(const String& Value) { FKeyTip = Value; }
  bool GetMultiLine() const { return FMultiLine; }
  // Switching off is refused while the bar is the main menu.
  void SetMultiLine(bool Value);
  TqzBarDockingStyles GetNotDocking() const { return FNotDocking; }
  void SetNotDocking(TqzBarDockingStyles Value);
  String GetOldName() const { return FOldName; }
  void SetOldName(const String& Value) { FOldName = Value; }
  // While the manager reads an older form's toolbar list the bar keeps its own name: the stored
  // one goes to OldName.
  void SetName(const String& NewName) override;
  using inherited::Updating;
  // While the bar updates, its window keeps its place; at the end it takes the place the bar was
  // given meanwhile.
  void Updated() override;
  bool GetOneOnRow() const { return FOneOnRow; }
  // Ignored while the bar windows of its dock site are being destroyed.
  void SetOneOnRow(bool Value);
  bool GetRotateWhenVertical() const { return FRotateWhenVertical; }
  void SetRotateWhenVertical(bool Value);
  // The index of the bar's row in its dock site; the kept number without a row.
  Integer GetRow() const;
  void SetRow(Integer Value);
  bool GetShowMark() const { return FShowMark; }
  void SetShowMark(bool Value);
  bool GetSizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value);
  bool GetUseOwnFont() const { return FUseOwnFont; }
  void SetUseOwnFont(bool Value);
  bool GetUseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool Value);
  bool GetUseRestSpace() const { return FUseRestSpace; }
  void SetUseRestSpace(bool Value);
  bool GetVisible() const;
  void SetVisible(bool Value);
  bool GetWholeRow() const { return FWholeRow; }
  // A docked bar is hidden and shown again, to take its new place in the rows.
  void SetWholeRow(bool Value);

 protected:
  TkvComponentCollection* GetCollectionFromParent(TComponent* AParentComponent) override;
  // Reports a change to the collection (the manager counts as modified).
  void Changed();

 private:
  friend class TqzBarManager;
  bool IsManagerLoading() const;
  // A site that belongs to another manager than the bar's.
  bool IsForeignDockControl(TqzDockControl* ASite) const;
  // The form keeps the side only for a bar without a site, which gives it otherwise.
  bool IsDockingStyleStored() const { return !GetDockControl(); }
  bool IsDockedDockingStyleStored() const { return !FDockedDockControl; }
  void FontChanged(TObject* Sender);
  void GlyphChanged(TObject* Sender);
  void UpdateEditFont();
  void FireDockingStyleChange();
  // A new docked or floating place moves the window at once, or, while the bar is updating, once
  // at the end.
  void RepositionBarControl();
  // Into row AIndex of the site: a row beyond the last is appended (all missing ones while the
  // manager is update-locked or applies loaded values).
  void MoveToRow(TqzDockControl* ASite, Integer AIndex);

  bool FAllowClose = true;
  bool FAllowCustomizing = true;
  bool FAllowQuickCustomizing = true;
  bool FAllowReset = true;
  Byte FAlphaBlendValue = 255;
  std::unique_ptr<TBitmap> FBackgroundBitmap;
  TqzBarBorderStyle FBorderStyle = bbsSingle;
  String FCaption;
  std::unique_ptr<TqzBarCaptionButtons> FCaptionButtons;
  TColor FColor = clDefault;
  TqzBarDockingStyle FDockedDockingStyle = dsTop;
  Integer FDockedLeft = 0;
  Integer FDockedTop = 0;
  TqzBarDockingStyle FDockingStyle = dsNone;
  Integer FFloatLeft = 0;
  Integer FFloatTop = 0;
  Integer FFloatClientWidth = 0;
  Integer FFloatClientHeight = 0;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FEditFont;
  std::unique_ptr<TBitmap> FGlyph;
  bool FHidden = false;
  bool FIsMainMenu = false;
  String FKeyTip;
  bool FMultiLine = false;
  TqzBarDockingStyles FNotDocking;
  String FOldName;
  bool FNameLocked = false;
  bool FRepositionDue = false;
  bool FOneOnRow = false;
  bool FRotateWhenVertical = true;
  Integer FRow = 0;
  bool FShowMark = true;
  bool FSizeGrip = true;
  bool FUseOwnFont = false;
  bool FUseRecentItems = true;
  bool FUseRestSpace = false;
  bool FVisible = false;
  bool FWholeRow = false;
  TqzDockControl* FDockControl = nullptr;
  TqzDockControl* FDockedDockControl = nullptr;
  // Loaded values, kept while the manager reads the form.
  TqzDockControl* FLoadedDockControl = nullptr;
  TqzBarDockingStyle FLoadedDockingStyle = dsNone;
  bool FLoadedVisible = false;
  bool FPredefined = false;
  bool FHiddenBecauseEmpty = false;
  bool FChangingDockingStyle = false;
  bool FInternalFontChange = false;
  bool FMarkedForRecalc = false;
  std::unique_ptr<TqzBarMergeData> FMergeData;
  std::unique_ptr<TqzBarItemLinks> FItemLinks;
  TqzDockRow* FDockRow = nullptr;
  bool FHasBeenDocked = false;
};

// The toolbars of a manager.
class TqzBars : public TkvComponentCollection {
  TAVREN_CLASS(TqzBars, TkvComponentCollection)
 public:
  explicit TqzBars(TqzBarManager* AManager);
  ~TqzBars() override;
  TqzBarManager* GetBarManager() const noexcept { return FBarManager; }
  TqzBar* GetBar(Integer Index) const { return static_cast<TqzBar*>(ItemAt(Index)); }
  Integer GetCount() const { return ItemCount(); }
  TqzBar* AddBar() { return static_cast<TqzBar*>(AppendItem()); }
  // Dock sites widen their rectangle by this many pixels to form their docking zone.
  Integer GetDockingZoneSize() const noexcept { return 23; }
  // The manager's own dock site of a side (nullptr for dsNone).
  TqzDockControl* GetDockControl(TqzBarDockingStyle AStyle) const;
  void DockControlGone(TqzDockControl* ASite);
  // Every bar window rebuilds.
  void RebuildAll();
  // The window goes into, or out of, the site; a site of nullptr stands for the manager's own
  // site of the side (none for dsNone). AScreenPoint is where the window is dropped.
  void InsertIntoDockSite(TqzBarDockingStyle AStyle, TqzDockControl* ASite, const TPoint& AScreenPoint,
                          TqzBarControl* AWindow);
  void RemoveFromDockSite(TqzBarDockingStyle AStyle, TqzDockControl* ASite, TqzBarControl* AWindow);

  // Moving a toolbar window with the mouse: the loop runs until the button is released, Esc is
  // pressed or the capture is lost. A floating window over a dock site docks only after resting
  // the manager's WaitForDockingTime ms there or moving on after that; Ctrl held keeps it floating.
  void DragBar(TqzBarControl* AWindow);
  void MoveBarTo(TqzBarControl* AWindow, const TPoint& P);
  // The side and site under a screen point; dsNone and nullptr for floating.
  void GetDockingTarget(TqzBarControl* AWindow, const TPoint& P, TqzBarDockingStyle& AStyle, TqzDockControl*& ASite);
  bool IsDragging() const noexcept { return FMovingBarControl != nullptr; }
  TqzBarControl* GetMovingBarControl() const noexcept { return FMovingBarControl; }
  TqzBarDockingStyle GetDragTargetStyle() const noexcept { return FDragTargetStyle; }
  // The shift across from the cursor to the bar's row anchor, recorded as a docked bar starts
  // moving (only the across part is set).
  const TPoint& GetRowAnchorShift() const noexcept { return FRowAnchorShift; }

 protected:
  void SetItemName(TkvComponentCollectionItem* AItem) override;
  void ReportChange(TkvComponentCollectionItem* AItem, TkvCollectionAction AAction) override;

 private:
  TqzBarManager* FBarManager;
  TqzDockControl* FDockControls[5] = {};
  TqzBarControl* FMovingBarControl = nullptr;
  TqzBarDockingStyle FDragTargetStyle = dsNone;
  TPoint FRowAnchorShift;
  TPoint FGrabOffset;
  // Where the cursor holds the moving window while it floats (window coordinates).
  TPoint FFloatingGrab;
  TPoint FLastDragPoint;
  bool FDockingTimeElapsed = false;
  UINT_PTR FDockingTimer = 0;
  static void DockingTimerProc(HWND, UINT, UINT_PTR, DWORD);
  void KillDockingTimer();
};

// ---- Categories ------------------------------------------------------------------------------

// What a category of items carries besides its name.
class TqzBarCategoryData : public TObject {
  TAVREN_CLASS(TqzBarCategoryData, TObject)
 public:
  TqzBarItemVisible ItemsVisible = ivAlways;
  // Read from the form, applied by the manager's Loaded.
  TqzBarItemVisible LoadedItemsVisible = ivAlways;
  bool Visible = true;
};

// The manager's categories: names, each with its data object (none counts as ivAlways and
// visible). Items refer to a category by index; inserting, deleting, exchanging and moving keep
// the items' numbers in step, and an emptied list gets "Default" again.
class TqzBarManagerCategories : public TStringList {
  TAVREN_CLASS(TqzBarManagerCategories, TStringList)
 public:
  explicit TqzBarManagerCategories(TqzBarManager* AManager) : FBarManager(AManager) {}
  ~TqzBarManagerCategories() override;
  void Clear() override;
  void Delete(Integer Index) override;
  void Exchange(Integer Index1, Integer Index2) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  void Move(Integer CurIndex, Integer NewIndex) override;
  // The category's data, made on first request; nullptr for an invalid index.
  TqzBarCategoryData* DataOf(Integer Index);

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadItemsVisibles(TReader* Reader);
  void WriteItemsVisibles(TWriter* Writer);
  void ReadVisibles(TReader* Reader);
  void WriteVisibles(TWriter* Writer);
  // Gives every item of the manager the category number the function makes of its own.
  void Renumber(const std::function<Integer(Integer)>& ANewCategory);

  TqzBarManager* FBarManager;
  bool FMoving = false;
};
