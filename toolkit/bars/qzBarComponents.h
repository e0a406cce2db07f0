#pragma once
// The design-selection interfaces, the common base of items, groups and popup menus, and the
// base of the manager's persistent sub-objects (sources: qzBarComponents.cpp, qzBarGroups.cpp).

#include "toolkit/bars/qzBarLists.h"

// ---- Component base --------------------------------------------------------------------------

class TqzBarComponentList;

// The design-selection interface of the bar objects (components, bars and links).
class IqzBarSelectableItem : public virtual IInterface {
  TAVREN_INTERFACE(IqzBarSelectableItem)
 public:
  virtual bool CanBeDeleted(bool AWholeItem) = 0;
  virtual void DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool AWholeItem) = 0;
  virtual void ApplyCustomizingAction(Integer ACode) = 0;
  virtual TqzBarManager* GetBarManager() = 0;
  virtual TObject* GetInstance() = 0;
  virtual void CollectOwner(TList* AList) = 0;
  virtual void GetNextSelectable(IqzBarSelectableItem*& ARef) = 0;
  virtual TPersistent* DesignOwner() = 0;
  virtual Integer SelectionStatus() = 0;
  virtual Integer EditOperations() = 0;
  virtual void RepaintSelection() = 0;
  virtual Integer IsShownInSeveralPlaces() = 0;
  virtual bool IsSelectedInDesigner() = 0;
  virtual void SelectInDesigner(Integer AMode) = 0;
  virtual bool SelectDesignParent() = 0;
  virtual void SelectionStateChanged() = 0;
};

// The design services a manager asks for selection and deletion: a form designer's, or the
// run-time selection of the customizing form. Without one the manager answers neutrally.
class IqzBarDesigner : public virtual IInterface {
  TAVREN_INTERFACE(IqzBarDesigner)
 public:
  virtual bool CanDeleteComponent(TComponent* AComponent) = 0;
  // Appends the selected objects.
  virtual void GetSelection(TList* AList) = 0;
  virtual bool QuerySelectionState(TPersistent* AObject) = 0;
  virtual bool HoldsSelectedComponent(TPersistent* AObject) = 0;
  virtual void SelectDesignComponent(TPersistent* AObject, Integer AOperation) = 0;
  virtual void SetSelection(TList* AList) = 0;
};

// The common base of items, item groups and popup menus.
class TqzBarComponent : public TComponent, public virtual IqzBarSelectableItem {
  TAVREN_CLASS(TqzBarComponent, TComponent)
 public:
  explicit TqzBarComponent(TComponent* AOwner) : TComponent(AOwner) {}
  ~TqzBarComponent() override;
  // Not reference counted: the owner frees the component.
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override;
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

  // Every list holding the component tells of its change (of the whole list with AAllChanged).
  virtual void NotifyChanged(bool AAllChanged = false);
  virtual bool GetEnabled() = 0;
  virtual void SetEnabled(bool Value) = 0;
  virtual void SetVisible(TqzBarItemVisible Value) = 0;

  bool CanBeDeleted(bool AWholeItem) override;
  void DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool AWholeItem) override;
  void ApplyCustomizingAction(Integer) override {}
  TqzBarManager* GetBarManager() override { return FBarManager; }
  // The same, for const callers.
  TqzBarManager* BarManager() const noexcept { return FBarManager; }
  TObject* GetInstance() override { return this; }
  void CollectOwner(TList* AList) override;
  void GetNextSelectable(IqzBarSelectableItem*& ARef) override { ARef = nullptr; }
  TPersistent* DesignOwner() override { return GetOwner(); }
  Integer SelectionStatus() override;
  Integer EditOperations() override { return 2; }
  void RepaintSelection() override {}
  Integer IsShownInSeveralPlaces() override { return 0; }
  bool IsSelectedInDesigner() override { return SelectionStatus() == 1; }
  void SelectInDesigner(Integer AMode) override;
  bool SelectDesignParent() override { return false; }
  void SelectionStateChanged() override {}

 protected:
  void SetBarManager(TqzBarManager* Value) { FBarManager = Value; }

 private:
  friend class TqzBarComponentList;
  friend class TqzBarManager;
  TqzBarManager* FBarManager = nullptr;
  // The component lists holding this component, kept in step by the lists.
  std::vector<TqzBarComponentList*> FChangeNotificationLists;
};

// A group switches the Enabled and Visible state of its items and nested groups at once.
class TqzBarGroup : public TqzBarComponent {
  TAVREN_CLASS(TqzBarGroup, TqzBarComponent)
 public:
  explicit TqzBarGroup(TComponent* AOwner);
  ~TqzBarGroup() override;

  bool GetEnabled() override { return FEnabled; }
  void SetEnabled(bool Value) override;
  TqzBarItemVisible GetVisible() const { return FVisible; }
  void SetVisible(TqzBarItemVisible Value) override;

  Integer Count() const;
  TqzBarComponent* ItemAt(Integer Index) const;
  String ItemName(Integer Index) const;
  // Raises for a group that is this one or holds it anywhere below.
  void Add(TqzBarComponent* AComponent);
  Integer IndexOf(TqzBarComponent* AComponent) const;
  void Remove(TqzBarComponent* AComponent);
  // True when the group is this one or one of the members, at any depth.
  bool Contains(TqzBarGroup* AGroup) const;
  Integer GetGroupIndex() const;
  void MoveToGroupIndex(Integer Value);

  void SetName(const String& NewName) override;
  TComponent* GetParentComponent() override;
  bool HasParent() override { return GetBarManager() != nullptr; }
  void SetParentComponent(TComponent* Value) override;

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;

 private:
  // Inside one manager update (when there is a manager); not while loading or being destroyed.
  void ApplyToMembers(const std::function<void(TqzBarComponent*)>& AApply);
  void ReadItems(TReader* Reader);
  void WriteItems(TWriter* Writer);
  // Unless an ancestor group has the same members in the same order.
  bool ItemsStored(TqzBarGroup* AAncestor);
  void ResolveNames(const std::vector<String>& ANames);

  bool FEnabled = true;
  TqzBarItemVisible FVisible = ivAlways;
  std::unique_ptr<TqzBarComponentList> FItems;
  // Member names read while loading, resolved in Loaded.
  std::unique_ptr<std::vector<String>> FLoadedNames;
};

// A component list of bar components that keeps their change-notification lists in step.
class TqzBarComponentList : public TqzComponentList {
  TAVREN_CLASS(TqzBarComponentList, TqzComponentList)
 public:
  ~TqzBarComponentList() override;
  TqzBarComponent* GetComponent(Integer Index) const { return static_cast<TqzBarComponent*>(GetItems(Index)); }

 protected:
  void NotifyAccepted(TObject* AObject, TListNotification AAction) override;
  TClass AcceptedClass() const override { return TqzBarComponent::ClassInfo(); }

 private:
  friend class TqzBarComponent;
};

// The base of the manager's persistent sub-objects: streaming sees them as parts of the manager.
class TqzBarPersistent : public TPersistent {
  TAVREN_CLASS(TqzBarPersistent, TPersistent)
 public:
  explicit TqzBarPersistent(TqzBarManager* ABarManager) : FBarManager(ABarManager) {}
  TqzBarManager* GetBarManager() const noexcept { return FBarManager; }
  TPersistent* GetOwner() override;

 private:
  TqzBarManager* FBarManager;
};
