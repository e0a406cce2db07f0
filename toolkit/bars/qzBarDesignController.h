#pragma once
// The design controller: the one object that serves every bar manager while its bars are
// customized. It keeps the last selected bar object, owns the internal items its own menus are
// made of (the toolbars list, the customizing entries) and answers the selection questions of the
// bar windows. While the customizing form is open, a run-time selection controller is the
// manager's designer, so selection works without a form designer.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "rtl/ComponentList.h"
#include "rtl/FreeNotifier.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/foundation/kvControls.h"

class TCustomqzBarControl;
class TqzBarCustomizingPopup;
class TqzBarControl;
class TqzBarPainter;
class TqzBarToolbarsPopup;

// The link actions of the link context menu, as bit numbers of an action set (a selectable
// object's EditOperations).
constexpr Integer qzLinkActionReset = 0;
constexpr Integer qzLinkActionDeleteSelection = 1;
constexpr Integer qzLinkActionDeleteItems = 2;
constexpr Integer qzLinkActionDeleteLink = 3;
constexpr Integer qzLinkActionRename = 4;
constexpr Integer qzLinkActionPaintStyle = 5;
constexpr Integer qzLinkActionPosition = 6;
constexpr Integer qzLinkActionViewLevels = 7;
constexpr Integer qzLinkActionButtonGroup = 8;
constexpr Integer qzLinkActionBeginGroup = 9;
constexpr Integer qzLinkActionVisible = 10;
constexpr Integer qzLinkActionMostRecentlyUsed = 11;

class TqzBarControlEditor;
// The class reference of a link-list editor: the static instance of its class.
using TqzBarControlEditorClass = TqzBarControlEditor*;
using TqzBarControlEditorList = std::vector<TqzBarControlEditorClass>;

// What the link context menu of a kind of bar window offers. Helpers are used only as classes:
// each class has one static instance (DesignHelperClassOf<T>()) and its operations are virtual
// methods of it. They are registered with the design controller per bar-window class; the most
// derived registered class of a window answers.
class TCustomqzBarControlDesignHelper : public TObject {
  TAVREN_CLASS(TCustomqzBarControlDesignHelper, TObject)
 public:
  // The actions of AActions the context menu offers.
  virtual Integer FilterDesignActions(Integer AActions) { return AActions & ~GetDesignActions(); }
  // Appends the link-list editors whose entries head the context menu.
  virtual void GetEditors(TqzBarControlEditorList& AEditors);
  // The actions (bits) the context menu does not offer: paint styles, position, view levels,
  // button group, most recently used.
  virtual Integer GetDesignActions() { return 0x9E0; }
};

// The class reference of a design helper: the static instance of its class.
using TqzBarControlDesignHelperClass = TCustomqzBarControlDesignHelper*;

template <class H>
H* DesignHelperClassOf() noexcept {
  static H instance;
  return &instance;
}

// Toolbars offer the paint styles.
class TqzBarControlDesignHelper : public TCustomqzBarControlDesignHelper {
  TAVREN_CLASS(TqzBarControlDesignHelper, TCustomqzBarControlDesignHelper)
 public:
  Integer GetDesignActions() override { return 0x9C0; }
};

// Menus offer most recently used, and can take a separator.
class TqzBarSubMenuControlDesignHelper : public TCustomqzBarControlDesignHelper {
  TAVREN_CLASS(TqzBarSubMenuControlDesignHelper, TCustomqzBarControlDesignHelper)
 public:
  void GetEditors(TqzBarControlEditorList& AEditors) override;
  Integer GetDesignActions() override { return 0x1E0; }
};

// The application menu offers what every bar window does.
class TqzBarApplicationMenuControlDesignHelper : public TCustomqzBarControlDesignHelper {
  TAVREN_CLASS(TqzBarApplicationMenuControlDesignHelper, TCustomqzBarControlDesignHelper)
};

// Fills the links of a menu the design controller builds.
using TqzBarPopupFillProc = std::function<void(TqzBarItemLinks* ALinks)>;

// The selection of one manager while it is customized at run time: at most one bar and one
// item, each selected exclusively within its family. Reference counted: it lives while the
// customizing form or the manager holds it.
class TqzBarRunTimeSelectionController : public TInterfacedObject, public virtual IqzBarDesigner {
  TAVREN_CLASS(TqzBarRunTimeSelectionController, TInterfacedObject)
 public:
  TqzBarRunTimeSelectionController();
  ~TqzBarRunTimeSelectionController() override;

  bool CanDeleteComponent(TComponent*) override { return true; }
  void GetSelection(TList* AList) override;
  bool QuerySelectionState(TPersistent* AObject) override { return HoldsSelectedComponent(AObject); }
  bool HoldsSelectedComponent(TPersistent* AObject) override;
  // Operations 0 and 2 select exclusively; the others are ignored.
  void SelectDesignComponent(TPersistent* AObject, Integer AOperation) override;
  void SetSelection(TList* AList) override;

  TqzComponentList* GetSelectionList() const noexcept { return FSelection.get(); }
  // Every change of the selection (Sender, the component or nil for the whole list, the change).
  TqzComponentListChangeEvent GetOnSelectionChanged() const { return FOnSelectionChanged; }
  void SetOnSelectionChanged(TqzComponentListChangeEvent Value) { FOnSelectionChanged = Value; }

 private:
  // Nothing when already selected; otherwise the selected components of its family (bars, or
  // every other component) leave and the object comes in.
  void SelectExclusively(TComponent* AComponent);
  void SelectionNotify(TObject* Sender, TObject* AObject, TListNotification AAction);
  void SelectionChanged(TObject* Sender, TComponent* AComponent, Integer AAction);

  std::unique_ptr<TqzComponentList> FSelection;
  TqzComponentListChangeEvent FOnSelectionChanged;
};

class TqzBarDesignController : public TkvDesignController {
  TAVREN_CLASS(TqzBarDesignController, TkvDesignController)
 public:
  TqzBarDesignController();
  ~TqzBarDesignController() override;

  // ---- Internal items: entries of the controller's own menus, kept out of the managers' lists.
  // A link for a new item of the class appended to the links, the item made internal.
  TqzBarItemLink* AddMenuCommand(TqzBarItemLinks* ALinks, TClassOf<TqzBarItem> AItemClass, bool ABeginGroup,
                                 intptr_t ATag, TNotifyEvent AOnClick, const String& ACaption);
  // Takes the item out of its manager's item list and keeps it in the list, by default the
  // internal items that live until ClearInternalItems.
  void AddInternalItem(TqzBarItem* AItem, TComponentList* AList = nullptr);
  // Takes the item out of its manager's item list: it is no user command.
  static void RemoveFromManagerItems(TqzBarItem* AItem);
  void ClearInternalItems();
  Integer GetInternalItemCount() const { return FInternalItems.GetCount(); }
  // "&Customize..." switching the links' manager to customizing, when the manager allows it;
  // enabled while no manager is being customized.
  void AddCustomizeCommand(TqzBarItemLinks* ALinks, TClassOf<TqzBarItem> AItemClass, bool ABeginGroup);
  // Frees every link with its item (an item takes all its links along).
  static void FreeLinkItems(TqzBarItemLinks* ALinks);
  // One checked entry per toolbar the user may close (not hidden, not merged into another), its
  // click showing or hiding the bar, then the customize entry.
  void FillToolbarsList(TqzBarItemLinks* ALinks);

  // ---- Menus of its own.
  // Opens the quick control of the toolbar's class beside its mark (screen coordinates): it gets
  // the toolbar's painter and the toolbar's hidden links, and shows. It stays the open quick
  // control until it goes.
  TqzBarControl* ShowQuickControl(TqzBarControl* AToolbar, const TRect& AMarkRect);
  // Builds and shows the customizing popup at the cursor for the link of the bar window (both
  // may be nil); the fill procedure gives it its entries. Nothing shows without entries.
  void ShowCustomizingPopup(TqzBarManager* AManager, TqzBarPainter* APainter, TqzBarItemLink* ALink,
                            TCustomqzBarControl* ABarControl, const TqzBarPopupFillProc& AFill);
  // The context menu of a link while customizing: the actions the selected object supports and
  // the window's kind offers.
  void ShowLinkContextMenu(TCustomqzBarControl* ABarControl, TqzBarItemLink* ALink);
  // The list of the manager's toolbars at the cursor; nothing without entries.
  void ShowToolbarsPopup(TqzBarManager* AManager, TqzBarPainter* APainter);
  TqzBarCustomizingPopup* GetCustomizingPopup() const;
  TqzBarToolbarsPopup* GetToolbarsPopup() const;
  bool HasCustomizingPopup() const { return GetCustomizingPopup() != nullptr; }
  // Keeps the customizing popup, and the bar windows its link lies in, above a window that is
  // about to take the focus (on), and puts them back into the ordinary band afterwards (off).
  void SetCustomizingPopupTopmost(bool AOn);

  // ---- Customizing link: the link the last customizing popup was built for, its bar window
  // (while the popup is open) and the links of the window the last link context menu was
  // opened for.
  TqzBarItemLink* GetCustomizingLink() const { return FCustomizingLink.Get(); }
  TCustomqzBarControl* GetCustomizingBarControl() const;
  TqzBarItemLinks* GetCustomizingLinks() const;
  // Frees the customizing link, or its item with all its links; nothing without one.
  void FreeCustomizingLink();
  void FreeCustomizingLinkItem();

  // A link of a new item of the class in the customizing links, placed right after the
  // customizing link when that is one of them: the item is owned by the manager's owner, in the
  // "Default" category, with a unique name and the class's default caption. Nil without
  // customizing links.
  TqzBarItemLink* AddNewItemLink(TClassOf<TqzBarItem> AItemClass);

  // ---- Design helpers and link-list editors.
  void RegisterDesignHelper(TClass ABarControlClass, TqzBarControlDesignHelperClass AHelperClass);
  void UnregisterDesignHelper(TClass ABarControlClass, TqzBarControlDesignHelperClass AHelperClass);
  // The helper registered for the bar-window class or its nearest ancestor; the base helper when
  // none is.
  TqzBarControlDesignHelperClass GetDesignHelper(TClass ABarControlClass);
  // Appends the editor to the editors every design helper lists.
  void RegisterBarControlEditor(TqzBarControlEditorClass AEditorClass);
  const TqzBarControlEditorList& GetRegisteredEditors() const noexcept { return FEditors; }

  // ---- Moving state: a loop moves a toolbar, a torn-off menu or a dragged link with the mouse;
  // the bars' keyboard hook leaves every key to that loop.
  bool IsMoving() const noexcept { return FMoving; }
  void SetMoving(bool Value) { FMoving = Value; }

  // ---- Selection.
  IqzBarSelectableItem* GetLastSelectedItem() const noexcept { return FLastSelectedItem; }
  void SetLastSelectedItem(IqzBarSelectableItem* Value);
  // An object going away stops being the last selected one.
  void ForgetLastSelected(IqzBarSelectableItem* AItem);
  bool IsLastSelectedObject(IqzBarSelectableItem* AItem) const { return AItem && AItem == FLastSelectedItem; }
  // The object selects itself with the operation (0 exclusive, 1 toggle, 2 add); 0 and 2 make
  // it the last selected item, 1 drops the last selected item when no longer selected.
  void ChangeSelection(IqzBarSelectableItem* AObject, Integer AOperation);
  // The same for any persistent object: those that are no bar objects go to the manager.
  void SelectObject(TqzBarManager* AManager, TPersistent* AObject, Integer AOperation);

  // Del: frees the manager's selected link. Only a form designer's deletion counts as handling
  // the key, so the answer here is always false. With the focus test only while the keyboard
  // focus is on the manager's owner window or one of the windows it lies in.
  bool DeleteSelection(bool AWithItems, bool AFocusTest);
  // Esc: the last selected object selects its parent; its answer.
  bool SelectParentOfSelection();
  // The last selected object stays only while it is selected and the application is active.
  void CheckLastSelection();
  // A customizing popup is open and the object is the link it was built for.
  bool IsCustomizingTarget(TObject* AObject) const;
  // The customizing link is one of the item's links.
  bool IsCustomizingLinkOf(TqzBarItem* AItem) const;
  // Exactly one of the objects the manager's designer lists as selected is a bar object.
  bool SelectionIsSingle(TqzBarManager* AManager) const;
  // One of the objects the manager's designer lists as selected is shown in several places (an
  // item with more links).
  bool SelectionIsComplex(TqzBarManager* AManager) const;
  // Whether a selected object is drawn as the selection that commands work on (a solid frame)
  // rather than as one more selected object (a dotted frame): the last one selected.
  bool WantsDefaultSelection(IqzBarSelectableItem* AObject) const { return IsLastSelectedObject(AObject); }

 private:
  // The manager whose selection Del and Esc work on: the last selected item's, else the first
  // live manager with a selected bar object.
  TqzBarManager* FindSelectionManager() const;
  static bool FocusIsOnOwnerWindow(TqzBarManager* AManager);
  void ToolbarEntryClick(TObject* Sender);
  void CustomizeClick(TObject* Sender);
  // A last selected component that goes is forgotten.
  void FreeNotified(TComponent* AComponent);
  // The link context menu's entries and their clicks.
  void FillLinkContextMenu(TCustomqzBarControl* ABarControl, TqzBarItemLink* ALink, TqzBarItemLinks* ALinks);
  void AddPaintStyleEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink);
  // A checked-style button entry, down as given.
  TqzBarButton* AddCheckEntry(TqzBarItemLinks* ALinks, bool ABeginGroup, TNotifyEvent AOnClick, const String& ACaption,
                              bool ADown, intptr_t ATag = 0);
  // A sub-menu entry whose entries are internal items too.
  TqzBarSubItem* AddSubMenuEntry(TqzBarItemLinks* ALinks, bool ABeginGroup, const String& ACaption);
  void AddDeleteEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink, bool ASelection, bool AItems);
  void AddPositionEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink);
  void AddViewLevelEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink);
  void AddButtonGroupEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink);
  // Some selected object of the manager may be deleted.
  static bool SelectionMayBeDeleted(TqzBarManager* AManager);
  void DeleteSelectionClick(TObject* Sender);
  void DeleteItemsClick(TObject* Sender);
  void PositionClick(TObject* Sender);
  void ViewLevelClick(TObject* Sender);
  void AllViewLevelsClick(TObject* Sender);
  void OnlyViewLevelClick(TObject* Sender);
  // The customizing link takes the levels; the level entries of the sub-menu the clicked entry
  // lies in show them.
  void ChangeViewLevels(TObject* Sender, TqzBarItemViewLevels ALevels);
  void ButtonGroupClick(TObject* Sender);
  void GroupLinksClick(TObject* Sender);
  void UngroupLinksClick(TObject* Sender);
  // Every selected link of the customizing links becomes a member of a button group (or of
  // none); grouping makes the first of them the group's start.
  void SetSelectedLinksButtonGroup(bool AGroup);
  void VisibleClick(TObject* Sender);
  void MostRecentlyUsedClick(TObject* Sender);
  void ResetLinkClick(TObject* Sender);
  void DeleteLinkClick(TObject* Sender);
  void RenameLinkChange(TObject* Sender);
  void PaintStyleClick(TObject* Sender);
  void BeginGroupClick(TObject* Sender);
  // Every selected object of the customizing link's manager hears which action happened.
  void NotifySelectedObjects(Integer AAction);
  void CustomizingPopupClosedUp(TObject* Sender);

  TkvRegisteredClassList FDesignHelpers;
  // The class references of the registered helper classes.
  std::map<TClass, TqzBarControlDesignHelperClass> FHelperClasses;
  TqzBarControlEditorList FEditors;
  TComponentList FInternalItems{true};
  TWeakRef<TqzBarCustomizingPopup> FCustomizingPopup;
  TWeakRef<TqzBarToolbarsPopup> FToolbarsPopup;
  TWeakRef<TqzBarItemLink> FCustomizingLink;
  // The links of the window the link context menu was opened for: they outlive the link.
  TWeakRef<TqzBarItemLinks> FCustomizingLinks;
  TWeakRef<TCustomqzBarControl> FCustomizingBarControl;
  bool FMoving = false;
  IqzBarSelectableItem* FLastSelectedItem = nullptr;
  TFreeNotifier FNotifier;
};

// Sets the design controller's moving state for the life of a loop that moves something with
// the mouse, and puts the previous state back.
class TqzBarMovingScope {
 public:
  TqzBarMovingScope();
  ~TqzBarMovingScope();
  TqzBarMovingScope(const TqzBarMovingScope&) = delete;
  TqzBarMovingScope& operator=(const TqzBarMovingScope&) = delete;

 private:
  bool FPrevious;
};

// The one controller, made on first use and freed at the bar unit's end.
TqzBarDesignController* DesignControllerInstance();
// The same without making it: nullptr before the first use and after the unit's end.
TqzBarDesignController* ExistingDesignController();
void FreeDesignController();
