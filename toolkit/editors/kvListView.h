/*
 * Declares a container that presents a hosted list view as one control. Most properties and events
 * are passed straight to the inner list view, which holds their values. Icon options, owner
 * drawing and the cancel event are kept by the container; the first two are written to the inner
 * list view on change and again after loading. Scrolling starts at the container, ends a cell edit
 * under way and then moves the inner list view. The two point at each other, so the container cuts
 * the link back before it deletes the inner one.
 */
#pragma once
// The toolkit's list view: a styled container hosting a platform list view that fills its client
// area. The container gives it borders, look-and-feel, painter-drawn scroll bars and styles; the
// inner list view does the list work, hands its input to the container and paints its column
// header through the look-and-feel painter (hot, pressed and disabled sections, column images).
//
// Sources: kvListViewInner.cpp (the inner list view and its header), kvListView.cpp (container),
// kvListViewCellEdit.cpp (a cell edited in an editor laid over it).

#include <memory>

#include "toolkit/editors/kvContainer.h"
#include "toolkit/editors/kvHeader.h"
#include "toolkit/editors/kvInnerControlRelay.h"
#include "toolkit/editors/kvListViewCellEdit.h"
#include "vcl/ComCtrls.h"

// Named ahead because the inner list view keeps a pointer to its container, while the container's
// class needs the inner one complete for its inline forwarding.
class TkvCustomListView;

// The container's own copy of the icon views' options; each change calls that field's callback.
class TkvIconOptions : public TPersistent {
  TAVREN_CLASS(TkvIconOptions, TPersistent)
 public:
  TkvIconOptions() = default;
  TIconArrangement GetArrangement() const { return FArrangement; }
  // Stores and calls back only when the value differs from the current one.
  void SetArrangement(TIconArrangement Value);
  bool GetAutoArrange() const { return FAutoArrange; }
  void SetAutoArrange(bool Value);
  bool GetWrapText() const { return FWrapText; }
  void SetWrapText(bool Value);

  // Public so that the container can attach its handlers, and detach them while it takes over a
  // whole set of options.
  TNotifyEvent OnArrangementChanged;
  TNotifyEvent OnAutoArrangeChanged;
  TNotifyEvent OnWrapTextChanged;

 private:
  // These starting values equal the defaults published for the same properties. They have to stay
  // equal: form storage leaves out a value that matches its published default, and reading then
  // relies on the starting value.
  TIconArrangement FArrangement = TIconArrangement::iaTop;
  bool FAutoArrange = false;
  bool FWrapText = true;
};

// The hosted list view. It derives from the platform control through a relay template and knows
// its container by a plain pointer, which can be null.
class TkvCustomInnerListView : public TkvInnerControlRelay<TListView> {
  TAVREN_CLASS(TkvCustomInnerListView, TkvInnerControlRelay<TListView>)
  TAVREN_MESSAGES()
  friend class TkvCustomListView;

 public:
  explicit TkvCustomInnerListView(TComponent* AOwner);
  ~TkvCustomInnerListView() override;

  // Virtual operations, in the order descendants know them.
  virtual void DoCancelEdit();
  // The container calls this when the look-and-feel changes, unless it is being destroyed or has
  // no inner list view yet.
  virtual void InvalidateHeader();
  virtual void PaintHeader();

  void DeleteSelected() override;

  TkvCustomListView* GetContainer() const { return FContainer; }
  // Stores the pointer without taking ownership. The container sets itself in its constructor and
  // passes null before deleting this object.
  void SetContainer(TkvCustomListView* Value) { FContainer = Value; }
  // The header stays owned by this object; callers get a plain pointer that must not outlive it.
  TkvListViewHeader* GetHeader() const { return FHeader.get(); }
  TkvCanvas* GetKvCanvas() const { return FKvCanvas.get(); }

 protected:
  void WndProc(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  bool CanEdit(TListItem* Item) override;
  TkvContainer* RelayTarget() const override;
  void DoStartDock(TDragDockObject*& DragObject) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

  void WMLButtonDown(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMParentNotify(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CNNotify(TMessage& Message);
  void HeaderItemInfo(TMessage& Message);

 private:
  // True from the moment the component is marked as being destroyed.
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }
  bool ScrollStateChanged();

  // A snapshot of ten numbers that can be compared as a whole.
  struct TScrollState {
    Integer Values[10] = {};
    // The defaulted comparison goes through the array element by element, so a single different
    // value makes two states unequal.
    bool operator==(const TScrollState&) const = default;
  };
  // Starts with all values at zero.
  TScrollState FLastScrollState;
  // Members are destroyed in reverse order of declaration, so the header goes before this canvas.
  // Swapping the two lines would change that.
  std::unique_ptr<TkvCanvas> FKvCanvas;
  std::unique_ptr<TkvListViewHeader> FHeader;
  String FSavedHint;
  // A plain pointer to an item that this class does not own.
  TListItem* FLastHintItem = nullptr;
  // Null until the container sets itself, and null again while the container destroys this object.
  TkvCustomListView* FContainer = nullptr;
};
using TkvCustomInnerListViewClass = TClassOf<TkvCustomInnerListView>;

// The styled container. Its forwarding methods use the inner list view without a test, so they may
// be called only between its creation in the constructor and its deletion in the destructor.
class TkvCustomListView : public TkvContainer {
  TAVREN_CLASS(TkvCustomListView, TkvContainer)
  friend class TkvCustomInnerListView;

 public:
  // Passes the standard inner class to the protected constructor, which does the actual setup.
  explicit TkvCustomListView(TComponent* AOwner) : TkvCustomListView(AOwner, TkvCustomInnerListView::ClassInfo()) {}
  ~TkvCustomListView() override;

  // Virtual operations, in the order descendants know them.
  virtual TkvCustomInnerListViewClass GetInnerListViewClass() { return TkvCustomInnerListView::ClassInfo(); }
  // Descendants can override this. The base version also updates the container's scroll bars,
  // which an override has to keep by calling it.
  virtual void SetViewStyle(TViewStyle Value);

  TkvCustomInnerListView* GetInnerListView() const { return FInnerListView; }
  // The items belong to the inner list view; the container keeps no list of its own.
  TListItems* GetItems() const { return FInnerListView->GetItems(); }
  void SetItems(TListItems* Value) { FInnerListView->SetItems(Value); }
  void Clear() { FInnerListView->GetItems()->Clear(); }
  TListItem* GetItemAt(Integer X, Integer Y) { return FInnerListView->GetItemAt(X, Y); }
  // Index goes to the column collection as it is, with no range check here.
  TListColumn* Column(Integer Index) { return FInnerListView->GetColumns()->GetItems(Index); }
  TListItem* GetSelected() { return FInnerListView->GetSelected(); }
  void SetSelected(TListItem* Value) { FInnerListView->SetSelected(Value); }
  // The selection lives in the inner list view, so GetSelected and this index are both read from
  // there.
  Integer GetItemIndex() { return FInnerListView->GetItemIndex(); }
  void SetItemIndex(Integer Value) { FInnerListView->SetItemIndex(Value); }
  bool GetGridLines() const { return FInnerListView->GetGridLines(); }
  void SetGridLines(bool Value) { FInnerListView->SetGridLines(Value); }

  // Forwarded to the inner list view.
  Integer GetAllocBy() const { return FInnerListView->GetAllocBy(); }
  void SetAllocBy(Integer Value) { FInnerListView->SetAllocBy(Value); }
  bool GetCheckboxes() const { return FInnerListView->GetCheckboxes(); }
  void SetCheckboxes(bool Value) { FInnerListView->SetCheckboxes(Value); }
  bool GetColumnClick() const { return FInnerListView->GetColumnClick(); }
  void SetColumnClick(bool Value) { FInnerListView->SetColumnClick(Value); }
  TListColumns* GetColumns() const { return FInnerListView->GetColumns(); }
  void SetColumns(TListColumns* Value) { FInnerListView->SetColumns(Value); }
  bool GetHideSelection() const { return FInnerListView->GetHideSelection(); }
  void SetHideSelection(bool Value) { FInnerListView->SetHideSelection(Value); }
  bool GetHotTrack() const { return FInnerListView->GetHotTrack(); }
  void SetHotTrack(bool Value) { FInnerListView->SetHotTrack(Value); }
  Integer GetHoverTime() const { return FInnerListView->GetHoverTime(); }
  void SetHoverTime(Integer Value) { FInnerListView->SetHoverTime(Value); }
  // Returns the container's own copy, not the inner list view's options. Changes made through it
  // arrive there by way of the callbacks.
  TkvIconOptions* GetIconOptions() const { return FIconOptions.get(); }
  // Copies the values and keeps its own object; null changes nothing.
  void SetIconOptions(TkvIconOptions* Value);
  TCustomImageList* GetLargeImages() const { return FInnerListView->GetLargeImages(); }
  void SetLargeImages(TCustomImageList* Value) { FInnerListView->SetLargeImages(Value); }
  bool GetMultiSelect() const { return FInnerListView->GetMultiSelect(); }
  void SetMultiSelect(bool Value) { FInnerListView->SetMultiSelect(Value); }
  bool GetOwnerData() const { return FInnerListView->GetOwnerData(); }
  void SetOwnerData(bool Value) { FInnerListView->SetOwnerData(Value); }
  // Answers from the container's field, while the neighbouring getters ask the inner list view.
  bool GetOwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  bool GetReadOnly() const { return FInnerListView->GetReadOnly(); }
  // Not a plain forward: a change also refreshes the container's look.
  void SetReadOnly(bool Value);
  bool GetRowSelect() const { return FInnerListView->GetRowSelect(); }
  void SetRowSelect(bool Value) { FInnerListView->SetRowSelect(Value); }
  bool GetShowColumnHeaders() const { return FInnerListView->GetShowColumnHeaders(); }
  void SetShowColumnHeaders(bool Value) { FInnerListView->SetShowColumnHeaders(Value); }
  bool GetShowWorkAreas() const { return FInnerListView->GetShowWorkAreas(); }
  void SetShowWorkAreas(bool Value) { FInnerListView->SetShowWorkAreas(Value); }
  TCustomImageList* GetSmallImages() const { return FInnerListView->GetSmallImages(); }
  void SetSmallImages(TCustomImageList* Value) { FInnerListView->SetSmallImages(Value); }
  TSortType GetSortType() const { return FInnerListView->GetSortType(); }
  void SetSortType(TSortType Value) { FInnerListView->SetSortType(Value); }
  TCustomImageList* GetStateImages() const { return FInnerListView->GetStateImages(); }
  void SetStateImages(TCustomImageList* Value) { FInnerListView->SetStateImages(Value); }
  // Only the getter is a plain forward; the setter above is virtual and updates the scroll bars as
  // well.
  TViewStyle GetViewStyle() const { return FInnerListView->GetViewStyle(); }

// Writes the getter and setter of one event. Change, for instance, gives GetOnChange and
// SetOnChange, both working on the inner list view's event. The names have to match the published
// ones and those of the platform list view, since the macro pastes them together.
#define KV_FORWARD_EVENT(Name, Type) \
  Type GetOn##Name() const { return FInnerListView->GetOn##Name(); } \
  void SetOn##Name(Type Value) { FInnerListView->SetOn##Name(Value); }
  // The handlers are stored in the inner list view alone, so replacing that object would lose
  // them.
  KV_FORWARD_EVENT(AdvancedCustomDraw, TLVAdvancedCustomDrawEvent)
  KV_FORWARD_EVENT(AdvancedCustomDrawItem, TLVAdvancedCustomDrawItemEvent)
  KV_FORWARD_EVENT(AdvancedCustomDrawSubItem, TLVAdvancedCustomDrawSubItemEvent)
  KV_FORWARD_EVENT(Change, TLVChangeEvent)
  KV_FORWARD_EVENT(Changing, TLVChangingEvent)
  KV_FORWARD_EVENT(ColumnClick, TLVColumnClickEvent)
  KV_FORWARD_EVENT(ColumnDragged, TNotifyEvent)
  KV_FORWARD_EVENT(ColumnRightClick, TLVColumnRClickEvent)
  KV_FORWARD_EVENT(Compare, TLVCompareEvent)
  KV_FORWARD_EVENT(CreateItemClass, TLVCreateItemClassEvent)
  KV_FORWARD_EVENT(CustomDraw, TLVCustomDrawEvent)
  KV_FORWARD_EVENT(CustomDrawItem, TLVCustomDrawItemEvent)
  KV_FORWARD_EVENT(CustomDrawSubItem, TLVCustomDrawSubItemEvent)
  KV_FORWARD_EVENT(Data, TLVOwnerDataEvent)
  KV_FORWARD_EVENT(DataFind, TLVOwnerDataFindEvent)
  KV_FORWARD_EVENT(DataHint, TLVOwnerDataHintEvent)
  KV_FORWARD_EVENT(DataStateChange, TLVOwnerDataStateChangeEvent)
  KV_FORWARD_EVENT(Deletion, TLVDeletedEvent)
  KV_FORWARD_EVENT(DrawItem, TLVDrawItemEvent)
  KV_FORWARD_EVENT(Edited, TLVEditedEvent)
  KV_FORWARD_EVENT(Editing, TLVEditingEvent)
  KV_FORWARD_EVENT(GetImageIndex, TLVNotifyEvent)
  KV_FORWARD_EVENT(GetSubItemImage, TLVSubItemImageEvent)
  KV_FORWARD_EVENT(InfoTip, TLVInfoTipEvent)
  KV_FORWARD_EVENT(Insert, TLVDeletedEvent)
  KV_FORWARD_EVENT(SelectItem, TLVSelectItemEvent)
#undef KV_FORWARD_EVENT

  TNotifyEvent GetOnCancelEdit() const { return FOnCancelEdit; }
  // Kept in the container itself, unlike the events above.
  void SetOnCancelEdit(TNotifyEvent Value) { FOnCancelEdit = Value; }

  // Edits the text of Item's cell in Column (0: the caption) in Editor, a hidden text editor of
  // the list's form laid over the cell; see TkvListViewCellEdit for how the edit ends.
  void EditCell(TListItem* Item, Integer Column, TkvCustomTextEdit* Editor) { FCellEdit->Begin(Item, Column, Editor); }
  // Ends a cell edit under way, keeping the typed text.
  void EndCellEdit() {
    // The test covers the time before the constructor has made the cell edit and after the
    // destructor has released it. Scrolling comes through here too.
    if (FCellEdit) FCellEdit->End();
  }
  // False as well when there is no cell edit object.
  bool IsEditingCell() const { return FCellEdit && FCellEdit->Active(); }

  bool UsesScrollBars() override { return true; }
  // Ties the read-only appearance to the inner list view's setting, so SetReadOnly has to refresh
  // the view after changing it.
  bool IsReadOnlyLook() override { return GetReadOnly(); }
  // Position goes both ways: it brings the wanted place in and, except while tracking, returns the
  // place the list view really reached.
  void ScrollContent(TScrollBarKind Kind, TScrollCode ScrollCode, Integer& Position) override;

 protected:
  // Descendants name their inner list view's class here: a constructor cannot ask its own virtuals.
  TkvCustomListView(TComponent* AOwner, TkvCustomInnerListViewClass InnerClass);
  // Repeats the settings kept by the container once the form has been read.
  void Loaded() override;
  // Watches for the removal of the inner list view to clear the pointer to it.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Does nothing during destruction.
  void DoExit() override;
  void ChangeScale(Integer M, Integer D) override;
  void NotifyFontListeners() override;
  // Can arrive while the base constructor is still at work, before there is an inner list view.
  void LookAndFeelUpdated(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) override;

 private:
  // Writes all three options together, while the handlers below each write one.
  void ApplyIconOptions();
  void ArrangementChanged(TObject*);
  void AutoArrangeChanged(TObject*);
  void WrapTextChanged(TObject*);

  // A plain pointer, though the container deletes it in its destructor. Notification sets it to
  // null when the object goes earlier.
  TkvCustomInnerListView* FInnerListView = nullptr;
  // Works on the inner list view and therefore has to be released before it.
  std::unique_ptr<TkvListViewCellEdit> FCellEdit;
  // Created first in the constructor and released last in the destructor.
  std::unique_ptr<TkvIconOptions> FIconOptions;
  // Starts false, matching the published default and the value the constructor gives the inner
  // list view.
  bool FOwnerDraw = false;
  TNotifyEvent FOnCancelEdit;
};

// Adds no behaviour, only the published properties and events that a form can store. The inherited
// constructors keep their access, so the one taking an inner class stays protected.
class TkvListView : public TkvCustomListView {
  TAVREN_CLASS(TkvListView, TkvCustomListView)
 public:
  using TkvCustomListView::TkvCustomListView;
};

// Registers the unit's classes for form reading.
void kvListViewStart();
// Takes the registration back; call it once no more forms with this class are to be read.
void kvListViewEnd();
