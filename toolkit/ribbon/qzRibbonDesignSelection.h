#pragma once
// The design-time selection face of a ribbon tab or tab group: what the bar manager's designer
// asks of a selectable object, answered for the tab or group it stands for.

#include "toolkit/bars/qzBarComponents.h"

class TqzCustomRibbon;

class TqzDesignSelectionHelper : public TInterfacedObject, public virtual IqzBarSelectableItem {
  TAVREN_CLASS(TqzDesignSelectionHelper, TInterfacedObject)
 public:
  // AOwner is the tab or group; AParent the ribbon for a tab, the tab for a group.
  TqzDesignSelectionHelper(TPersistent* AOwner, TqzCustomRibbon* ARibbon, TPersistent* AParent)
      : FOwner(AOwner), FRibbon(ARibbon), FParent(AParent) {}

  // An owner that is no component may always go; the designer decides for a component.
  bool CanBeDeleted(bool AWholeItem) override;
  void DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool AWholeItem) override;
  void ApplyCustomizingAction(Integer) override {}
  TqzBarManager* GetBarManager() override;
  TObject* GetInstance() override { return FOwner; }
  void CollectOwner(TList* AList) override;
  void GetNextSelectable(IqzBarSelectableItem*& ARef) override { ARef = nullptr; }
  TPersistent* DesignOwner() override { return FParent; }
  Integer SelectionStatus() override;
  Integer EditOperations() override { return 0; }
  void RepaintSelection() override;
  Integer IsShownInSeveralPlaces() override { return 0; }
  bool IsSelectedInDesigner() override;
  void SelectInDesigner(Integer AMode) override;
  // The parent becomes the designer's only selection.
  bool SelectDesignParent() override;
  void SelectionStateChanged() override { RepaintSelection(); }

 private:
  TPersistent* FOwner;
  TqzCustomRibbon* FRibbon;
  TPersistent* FParent;
};
