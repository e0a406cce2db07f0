#pragma once
// The published shell folder tree: a styled container hosting the shell tree view of
// kvShellControls, with the container's borders, look-and-feel and scroll bars, and the Path
// property that reads and writes the selected folder as a file-system path.

#include <memory>

#include "toolkit/editors/kvContainer.h"
#include "toolkit/editors/kvDataStorage.h"
#include "toolkit/editors/kvInnerControlRelay.h"
#include "toolkit/editors/kvShellControls.h"
#include "toolkit/editors/kvShellListView.h"

class TkvCustomShellTreeView;

class TkvInnerShellTreeView : public TkvInnerControlRelay<TkvCustomInnerShellTreeView> {
  TAVREN_CLASS(TkvInnerShellTreeView, TkvInnerControlRelay<TkvCustomInnerShellTreeView>)
  TAVREN_MESSAGES()
  friend class TkvCustomShellTreeView;

 public:
  explicit TkvInnerShellTreeView(TComponent* AOwner);

  bool IsLoading() override;
  // Actions offered to the tree are the container's.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  TkvCustomShellTreeView* GetContainer() const { return FContainer; }

 protected:
  void WndProc(TMessage& Message) override;
  void CreateWnd() override;
  TkvContainer* RelayTarget() const override;

  void WMNCPaint(TMessage& Message);

 private:
  TkvCustomShellTreeView* FContainer = nullptr;
};

class TkvCustomShellTreeView : public TkvContainer {
  TAVREN_CLASS(TkvCustomShellTreeView, TkvContainer)
  friend class TkvInnerShellTreeView;

 public:
  explicit TkvCustomShellTreeView(TComponent* AOwner)
      : TkvCustomShellTreeView(AOwner, TkvDataBinding::ClassInfo()) {}
  // Descendants may name their data binding's class here too.
  TkvCustomShellTreeView(TComponent* AOwner, TClassOf<TkvCustomDataBinding> DataBindingClass);
  ~TkvCustomShellTreeView() override;
  // A descendant's GetDataBindingClass is asked here (a constructor cannot ask its own virtuals):
  // a binding of the class it names replaces the one made.
  void AfterConstruction() override;

  // Virtual operations, in the order descendants know them.
  virtual void RootChanged(TObject*, TkvCustomShellRoot*) { UpdateInnerScrollBars(false); }
  // The class named to the constructor, unless a descendant names its own.
  virtual TClassOf<TkvCustomDataBinding> GetDataBindingClass() { return FDataBindingClass; }

  // An action offered to the view: its own handling first, then its data binding's.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  TkvCustomDataBinding* GetDataBinding() const { return FDataBinding.get(); }

  // A new absolute ID list of the node's folder.
  LPITEMIDLIST GetNodeIdList(TTreeNode* Node);
  Byte GetEffectiveFilter(bool ForceHidden);
  // The selected folder's path; empty for a folder outside the file system.
  String GetPath();
  // Selects the folder the path names below the root; a path that names none, the path already
  // selected, or any path before the tree has a window changes nothing.
  void SetPath(const String& Value);

  TkvInnerShellTreeView* GetInnerTree() const { return FInnerTree; }
  bool GetAutoExpand() const { return FInnerTree->GetAutoExpand(); }
  void SetAutoExpand(bool Value) { FInnerTree->SetAutoExpand(Value); }
  Integer GetChangeDelay() const { return FInnerTree->GetChangeDelay(); }
  void SetChangeDelay(Integer Value) { FInnerTree->SetChangeDelay(Value); }
  TkvDragDropSettings* GetDragDropSettings() const { return FInnerTree->GetDragDropSettings(); }
  // The inner tree takes the object over: the caller no longer frees it.
  void SetDragDropSettings(TkvDragDropSettings* Value) { FInnerTree->SetDragDropSettings(Value); }
  bool GetHideSelection() const { return FInnerTree->GetHideSelection(); }
  void SetHideSelection(bool Value) { FInnerTree->SetHideSelection(Value); }
  Integer GetIndent() const { return FInnerTree->GetIndent(); }
  void SetIndent(Integer Value);
  TkvShellTreeViewOptions* GetOptions() const { return FInnerTree->GetOptions(); }
  void SetOptions(TkvShellTreeViewOptions* Value) { FInnerTree->GetOptions()->Assign(Value); }
  bool GetRightClickSelect() const { return FInnerTree->GetRightClickSelect(); }
  void SetRightClickSelect(bool Value) { FInnerTree->SetRightClickSelect(Value); }
  TkvShellTreeRoot* GetRoot() const { return FInnerTree->GetRoot(); }
  // The inner tree takes the object over: the caller no longer frees it.
  void SetRoot(TkvShellTreeRoot* Value) { FInnerTree->SetRoot(Value); }
  bool GetShowButtons() const { return FInnerTree->GetShowButtons(); }
  void SetShowButtons(bool Value) { FInnerTree->SetShowButtons(Value); }
  bool GetShowInfoTips() const { return FInnerTree->GetShowInfoTips(); }
  void SetShowInfoTips(bool Value) { FInnerTree->SetShowInfoTips(Value); }
  bool GetShowLines() const { return FInnerTree->GetShowLines(); }
  void SetShowLines(bool Value) { FInnerTree->SetShowLines(Value); }
  bool GetShowRoot() const { return FInnerTree->GetShowRoot(); }
  void SetShowRoot(bool Value) { FInnerTree->SetShowRoot(Value); }
  TCustomImageList* GetStateImages() const { return FInnerTree->GetStateImages(); }
  void SetStateImages(TCustomImageList* Value) { FInnerTree->SetStateImages(Value); }
  // The list view that follows the tree's selection and that the tree follows in turn: the
  // container of the list the inner tree is linked to.
  TkvCustomShellListView* GetShellListView() const;
  void SetShellListView(TkvCustomShellListView* Value);
  bool GetTreeHotTrack() const { return FInnerTree->GetHotTrack(); }
  void SetTreeHotTrack(bool Value) { FInnerTree->SetHotTrack(Value); }

  TkvAddFolderEvent GetOnAddFolder() const { return FOnAddFolder; }
  void SetOnAddFolder(TkvAddFolderEvent Value) { FOnAddFolder = Value; }
  TTVChangedEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TTVChangedEvent Value) { FOnChange = Value; }
  TTVChangingEvent GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(TTVChangingEvent Value) { FOnChanging = Value; }
  TTVExpandedEvent GetOnCollapsed() const { return FOnCollapsed; }
  void SetOnCollapsed(TTVExpandedEvent Value) { FOnCollapsed = Value; }
  TTVCollapsingEvent GetOnCollapsing() const { return FOnCollapsing; }
  void SetOnCollapsing(TTVCollapsingEvent Value) { FOnCollapsing = Value; }
  TTVEditedEvent GetOnEdited() const { return FOnEdited; }
  void SetOnEdited(TTVEditedEvent Value) { FOnEdited = Value; }
  TTVEditingEvent GetOnEditing() const { return FOnEditing; }
  void SetOnEditing(TTVEditingEvent Value) { FOnEditing = Value; }
  TTVExpandedEvent GetOnExpanded() const { return FOnExpanded; }
  void SetOnExpanded(TTVExpandedEvent Value) { FOnExpanded = Value; }
  TTVExpandingEvent GetOnExpanding() const { return FOnExpanding; }
  void SetOnExpanding(TTVExpandingEvent Value) { FOnExpanding = Value; }
  TkvShellChangeEvent GetOnShellChange() const { return FOnShellChange; }
  void SetOnShellChange(TkvShellChangeEvent Value) { FOnShellChange = Value; }

  bool UsesScrollBars() override { return true; }
  void ScrollContent(TScrollBarKind Kind, TScrollCode ScrollCode, Integer& Position) override;
  void SetFocus() override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The data binding takes the value first; when it cannot, the focus stays here.
  void DoExit() override;

 private:
  // Relays of the inner tree's events, with the container as Sender.
  void RelayAddFolder(TObject*, TkvShellFolder* Folder, bool& CanAdd) { FOnAddFolder(this, Folder, CanAdd); }
  void RelayChange(TObject*, TTreeNode* Node);
  void RelayChanging(TObject*, TTreeNode* Node, bool& Allow) { FOnChanging(this, Node, Allow); }
  void RelayCollapsed(TObject*, TTreeNode* Node);
  void RelayCollapsing(TObject*, TTreeNode* Node, bool& Allow) { FOnCollapsing(this, Node, Allow); }
  void RelayEdited(TObject*, TTreeNode* Node, String& S);
  void RelayEditing(TObject*, TTreeNode* Node, bool& Allow) { FOnEditing(this, Node, Allow); }
  void RelayExpanded(TObject*, TTreeNode* Node);
  void RelayExpanding(TObject*, TTreeNode* Node, bool& Allow) { FOnExpanding(this, Node, Allow); }
  void RelayShellChange(TObject*, Cardinal Event, LPCITEMIDLIST First, LPCITEMIDLIST Second) {
    FOnShellChange(this, Event, First, Second);
  }
  // Runs a relayed event, then updates the scroll bars, also when the handler fails.
  template <class F>
  void RelayThenUpdate(F&& Fire);
  // What the data binding reports: the view is shown afresh.
  void DataBindingNotified() { RefreshView(); }
  void MakeDataBinding();

  TkvInnerShellTreeView* FInnerTree = nullptr;
  std::unique_ptr<TkvCustomDataBinding> FDataBinding;
  TClassOf<TkvCustomDataBinding> FDataBindingClass;
  TkvAddFolderEvent FOnAddFolder;
  TTVChangedEvent FOnChange;
  TTVChangingEvent FOnChanging;
  TTVExpandedEvent FOnCollapsed;
  TTVCollapsingEvent FOnCollapsing;
  TTVEditedEvent FOnEdited;
  TTVEditingEvent FOnEditing;
  TTVExpandedEvent FOnExpanded;
  TTVExpandingEvent FOnExpanding;
  TkvShellChangeEvent FOnShellChange;
};

class TkvShellTreeView : public TkvCustomShellTreeView {
  TAVREN_CLASS(TkvShellTreeView, TkvCustomShellTreeView)
 public:
  using TkvCustomShellTreeView::TkvCustomShellTreeView;
};

void kvShellTreeViewStart();
void kvShellTreeViewEnd();
