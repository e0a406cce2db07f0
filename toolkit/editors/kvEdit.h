#pragma once
// The edit framework every editor kind stands on. This header gathers the framework's parts:
//  - kvEditProperties.h: alignment, the default-values provider, the Properties and their registry;
//  - kvEditButtons.h: the buttons inside an editor;
//  - kvEditRepository.h: Properties that several editors share;
//  - kvEditStyles.h: the editors' styles and the default controller;
//  - kvEditView.h: the view data and view info that lay an editor out and draw it;
// and declares itself:
//  - IkvCustomInnerEdit: the editor's view of the native control that does its typing;
//  - TkvCustomEdit: the editor control, with its data binding.
//
// Sources: kvEditProperties.cpp (alignment, provider, Properties, registry), kvEditRepository.cpp
// (repository and buttons), kvEditStyles.cpp (styles and controller), kvEditControl.cpp (value
// model, validation, keys and focus), kvEditInplace.cpp (in-place activation, inner edit, view,
// mouse, size, painting and hints), kvEditUnit.cpp (unit start and end).

#include <memory>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Interfaces.h"
#include "rtl/Variants.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/editors/kvDataStorage.h"
#include "toolkit/editors/kvEditButtons.h"
#include "toolkit/editors/kvEditProperties.h"
#include "toolkit/editors/kvEditRepository.h"
#include "toolkit/editors/kvEditStyles.h"
#include "toolkit/editors/kvEditView.h"
#include "toolkit/foundation/kvClasses.h"
#include "vcl/ActnList.h"
#include "vcl/GraphicClasses.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

// ---- Texts ---------------------------------------------------------------------------------

constexpr Integer skvEditInvalidInput = 64400;
constexpr Integer skvEditRepositoryItemNotAcceptable = 64401;
constexpr Integer skvEditBlobEditDescription = 64402;
constexpr Integer skvEditComboBoxDescription = 64403;
constexpr Integer skvEditMaskEditDescription = 64404;
constexpr Integer skvEditMemoDescription = 64405;
constexpr Integer skvEditPopupEditDescription = 64406;
constexpr Integer skvEditTextEditDescription = 64407;
constexpr Integer skvEditLabelDescription = 64408;
constexpr Integer skvEditProgressBarDescription = 64409;

// The screen cursor of the wheel-scrolling mark.
constexpr TCursor crkvEditMouseWheel = 4101;

TAVREN_DECLARE_EXCEPTION(EkvEditError, Exception);
TAVREN_DECLARE_EXCEPTION(EkvEditValidationError, EkvEditError);

// ---- Inner edit ----------------------------------------------------------------------------

// The editor's view of the native control that does its typing. InnerControl and HostContainer
// (the owning editor) come from the container's interface.
class IkvCustomInnerEdit : public virtual IkvContainerInnerControl {
  TAVREN_INTERFACE(IkvCustomInnerEdit)
 public:
  // The native control's own window procedure, past every subclass.
  virtual LRESULT DefaultWindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) = 0;
  virtual void ReadInnerValue(Variant& Value) = 0;
  virtual TNotifyEvent GetChangeHandler() = 0;
  virtual bool IsInnerReadOnly() = 0;
  // While frozen (counted), the control ignores SetBounds.
  virtual void FreezeBounds(bool Freeze) = 0;
  // Focuses the control without letting it select its whole text.
  virtual void SetFocusSafely() = 0;
  virtual void WriteInnerValue(const Variant& Value) = 0;
  virtual void SetEditorParent(TWinControl* Editor) = 0;
  virtual void SetChangeHandler(TNotifyEvent Handler) = 0;
  virtual void SetInnerReadOnly(bool Value) = 0;
};

// An inner control whose inner-edit side is a companion object hands that out.
class IkvInnerEditProvider : public virtual IInterface {
  TAVREN_INTERFACE(IkvInnerEditProvider)
 public:
  virtual IkvCustomInnerEdit* ProvidedInnerEdit() = 0;
};

// ---- Editor control ------------------------------------------------------------------------

// Defers an editor's OnChange and OnEditValueChanged while it runs a compound operation.
class TkvEditChangeEventsCatcher : public TObject {
  TAVREN_CLASS(TkvEditChangeEventsCatcher, TObject)
 public:
  explicit TkvEditChangeEventsCatcher(TkvCustomEdit* AEdit) : FEdit(AEdit) {}
  bool IsLocked() const { return FLockCount > 0; }
  void Lock(bool ALock, bool Replay);
  bool PendingChange = false;
  bool PendingEditValueChanged = false;

 private:
  TkvCustomEdit* FEdit;
  Integer FLockCount = 0;
};

// The editor's link to the data it edits; the base keeps the value in the editor itself.
class TkvEditDataBinding : public TPersistent {
  TAVREN_CLASS(TkvEditDataBinding, TPersistent)
 public:
  using TCreateArg = TkvCustomEdit*;
  explicit TkvEditDataBinding(TkvCustomEdit* AEdit);
  ~TkvEditDataBinding() override;

  // Virtual operations, in the order descendants know them.
  virtual void DefaultValuesChanged();
  virtual void GetDisplayValue(Variant& Value);
  virtual bool IsModified();
  virtual bool IsEditing();
  virtual void GetStoredValue(Variant& Value);
  virtual void Reset();
  virtual void SetDisplayValue(const Variant& Value);
  virtual bool SetEditMode();
  virtual void SetStoredValue(const Variant&) {}
  virtual bool IsValueCurrent();
  virtual bool CanPostEditValue() { return IsEditing(); }
  virtual bool ExecuteAction(TBasicAction*) { return false; }
  virtual TClassOf<TkvCustomEditDefaultValuesProvider> GetDefaultValuesProviderClass();
  virtual void SetModified();
  virtual bool UpdateAction(TBasicAction*) { return false; }
  virtual void UpdateDisplayValue();
  virtual void RefreshDataLink() {}
  // Whether the editor keeps its value within the Properties' bounds; a link whose data checks
  // its own range answers False.
  virtual bool SupportsValueBounds() { return true; }

  IkvEditDefaultValuesProvider* GetDefaultValuesProvider();
  bool HasData() { return GetDefaultValuesProvider()->HasData(); }
  TPersistent* GetOwner() override;
  TkvCustomEdit* GetEdit() const { return FEdit; }

 private:
  TkvCustomEdit* FEdit;
  // Made on first use, so that a descendant's class is the one asked.
  std::unique_ptr<TkvCustomEditDefaultValuesProvider> FProvider;
};
using TkvEditDataBindingClass = TClassOf<TkvEditDataBinding>;

// The link of a data-aware editor, declared here for the editor units to build on.
class TkvDataBinding : public TkvCustomDataBinding {
  TAVREN_CLASS(TkvDataBinding, TkvCustomDataBinding)
 public:
  using TkvCustomDataBinding::TkvCustomDataBinding;
};

// What an in-place editor keeps between activations; it forgets the editor when that goes.
class TkvCustomEditData : public TObject {
  TAVREN_CLASS(TkvCustomEditData, TObject)
 public:
  using TCreateArg = TkvCustomEdit*;
  explicit TkvCustomEditData(TkvCustomEdit* AEdit);
  ~TkvCustomEditData() override;
  void Clear();
  bool Cleared = false;
  TkvCustomEdit* GetEdit() const { return FEdit; }

 private:
  void EditFreed(TComponent* Component);
  TkvCustomEdit* FEdit;
  std::unique_ptr<TkvFreeNotificator> FNotificator;
};

using TkvEditEditingEvent = TEvent<void(TObject* Sender, bool& CanEdit)>;

// The control class of every editor: an edit value held as a variant, a display text its
// descendant owns, the modification bookkeeping, validation, posting to a data binding,
// deferred change events, the clear and click keys, Esc restoring the value and settings shared
// through a repository item.
class TkvCustomEdit : public TkvContainer, public IkvEditRepositoryItemListener, public IkvSkinSupport {
  TAVREN_CLASS(TkvCustomEdit, TkvContainer)
  TAVREN_MESSAGES()
  // The inner text edit hands its keys, mouse and drag traffic to the editor's handlers.
  friend class TkvCustomInnerTextEdit;
  friend class TkvCustomInnerMemo;

 public:
  explicit TkvCustomEdit(TComponent* AOwner) : TkvCustomEdit(AOwner, false, TkvCustomEditProperties::ClassInfo()) {}
  ~TkvCustomEdit() override;
  // The constructor can ask only this class's GetPropertiesClass, GetDataBindingClass,
  // GetInnerEditClass and CreateInnerEdit; a descendant's overrides are asked here, and what they
  // name replaces what was made, Properties with their values (code that creates with `new` calls
  // it, as for every class).
  void AfterConstruction() override;

  void ItemRemoved(TkvEditRepositoryItem* Sender) override;
  void ItemPropertiesChanged(TkvEditRepositoryItem* Sender) override;
  // An action offered to the editor: its own handling first, then its data binding's.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  // Virtual operations, in the order descendants know them.
  virtual bool GrowsLeftOnAutoSize() { return false; }
  // Puts the inner edit on the view info's client rectangle.
  virtual void PlaceInnerEdit();
  virtual void EndPosting() { FPosting = false; }
  virtual void BeginPosting() { FPosting = true; }
  virtual bool AutoSizeAllowed() { return !FInplace && GetAutoSize(); }
  virtual bool AutoWidthAllowed() { return GetEffectiveProperties()->GetButtonsLayout() == 2; }
  virtual bool IsModifyingKey(Word, TShiftState) { return false; }
  virtual bool IsModifyingChar(Char) { return false; }
  virtual bool ModificationAllowed();
  virtual void HandleInnerEditChange();
  // An inner edit of the class GetInnerEditClass names, or none.
  virtual void CreateInnerEdit(IkvCustomInnerEdit*& InnerEdit);
  // A view data of the effective Properties for the active style, linked to this editor; the
  // caller frees it.
  virtual TkvCustomEditViewData* MakeViewData();
  virtual void ClickDefaultButton();
  virtual void ButtonClick(Integer VisibleIndex);
  virtual void AfterButtonDown(Integer) {}
  virtual void AfterButtonUp(Integer) {}
  virtual void HandleKeyDown(Word& Key, TShiftState Shift);
  virtual void HandleKeyPress(Char& Character);
  virtual void HandleKeyUp(Word&, TShiftState) {}
  virtual void BeforeTabNavigation(TShiftState) {}
  virtual void HandleFocusChanged();
  virtual void FireChange();
  virtual void FireEditValueChanged();
  virtual void HandleEnter();
  // What auto size measures for: any height, one line, the current width.
  virtual void GetSizeRequest(TkvEditSizeRequest& Request);
  virtual void GetEmptyValue(Variant& Value) { Value = Null(); }
  virtual TkvEditDataBindingClass GetDataBindingClass() { return TkvEditDataBinding::ClassInfo(); }
  virtual void ReadDisplayText(String& Text) { Text.clear(); }
  // The class of the state an in-place editor keeps between activations; none in the base.
  virtual TClassOf<TkvCustomEditData> GetEditDataClass() { return TClassOf<TkvCustomEditData>(); }
  virtual void GetCurrentValue(Variant& Value);
  virtual void GetEditValue(Variant& Value) { Value = FEditValue; }
  // The class named to the constructor, unless a descendant names its own.
  virtual TClassOf<TWinControl> GetInnerEditClass() { return FInnerEditClass; }
  virtual void HandleValidationError(const String& ErrorText, bool Abort);
  virtual void InitFromEditData() {}
  virtual void SetupInnerEdit();
  virtual void InitViewData(TkvCustomEditViewData* ViewData);
  virtual bool EditingAllowed() { return true; }
  virtual void EditingValueToEditValue(Variant& Value) { GetEditValue(Value); }
  virtual void PutDisplayValue(const Variant&) {}
  virtual void StoreEditValue(const Variant& Value);
  virtual void ApplyDisplayValue(const Variant& Value);
  virtual bool HasFocusWithin();
  virtual bool SkipsButtonPainting(HDC) { return false; }
  virtual bool ClicksWhileLoading() { return false; }
  // Painted as a copy of a data-aware cell: the stored value, not the edited one.
  virtual bool IsPaintCopy();
  virtual bool IsClickKey(Word Key, TShiftState Shift);
  virtual bool IsEditValueStored() { return !VarIsNull(FEditValue); }
  virtual bool NeedsParentBackground() { return false; }
  virtual bool DrawsTransparently() { return !FInplace && FTransparent; }
  virtual bool IsCharAllowed(Char Character);
  virtual bool RefiresKeyDownEvent(Word, TShiftState) { return false; }
  virtual void PaintCopy();
  virtual void MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Focused);
  virtual void ApplyPropertiesChange(TObject* Properties);
  virtual bool IsEffectivelyReadOnly();
  virtual void AfterRepositoryItemChange() {}
  virtual void BeforeRepositoryItemChange() {}
  virtual void HandleButtonStateChange(TkvCustomEditViewInfo* Previous);
  virtual void ResetEditValue();
  virtual bool ReplaysActivationChar(Char) { return true; }
  virtual bool TrySetDisplayText(const String&) { return false; }
  // Ignored in place; switching it on sizes the editor at once.
  void SetAutoSize(bool Value) override;
  virtual void SetEditValue(const Variant& Value);
  virtual void AssignResetValue(const Variant& Value);
  virtual void SetDisplayValue(const Variant&) {}
  virtual void UpdateDisplayFromEditValue() {}
  virtual void UpdateEditValueFromDisplay() {}
  virtual bool TreatsAsInplace() { return FInplace; }
  virtual bool RefreshesDisplayOnFocusChange() { return true; }
  virtual void RefreshDisplayText() {}
  virtual bool CanProcessKey(Word Key, TShiftState Shift);
  virtual bool CheckCharForEdit(Char& Character);
  virtual bool KeepsNavigationKeys() { return false; }
  // While hooked, the inner window's messages pass through InnerEditWindowProc.
  virtual void InnerEditWindowProc(TMessage& Message);
  virtual void HookInnerEdit();
  virtual void UnhookInnerEdit();
  // In-place activation: shown, focused and showing its edit value; with a key, that key's
  // character arrives as typed. Data (when none is given and the kind keeps some) is made here and
  // handed back; the caller owns it.
  virtual void BeginInplaceEdit(TkvCustomEditData*& Data);
  virtual void BeginInplaceEditWithKey(Char Key, TkvCustomEditData*& Data);
  // X and Y in the parent's client coordinates; the press (and release when the button is up
  // again) is replayed on the editor, and a second click soon after counts as a double click.
  virtual void BeginInplaceEditByMouse(TShiftState Shift, Integer X, Integer Y, TkvCustomEditData*& Data);
  virtual void ClearValue();
  virtual void ClipboardCopy() {}
  virtual void ClipboardCut() {}
  virtual bool ValidateForPost();
  virtual TkvCustomEditPropertiesClass GetPropertiesClass() { return TkvCustomEditProperties::ClassInfo(); }
  virtual bool IsChildWindowHandle(HWND Window);
  virtual bool InnerEditDisplaysValue() { return false; }
  // Whether the inner edit asks the dialog keys for Tab: an editor in place hands Tab to its host.
  virtual bool WantsTabKey() { return IsInplace(); }
  virtual bool CanUseRepositoryItem(TkvEditRepositoryItem* Item);
  virtual void ClipboardPaste() {}
  virtual void ConvertDisplayToEditValue(const Variant&, Variant&, bool) {}
  virtual void SelectWholeText() {}

  // Value model.
  TkvCustomEditProperties* GetEffectiveProperties();
  TkvCustomEditProperties* GetActiveProperties() { return GetEffectiveProperties(); }
  TkvCustomEditProperties* GetProperties() const { return FProperties.get(); }
  void SetProperties(TkvCustomEditProperties* Value) { FProperties->Assign(Value); }
  Variant GetEditValueProp() { return FEditValue; }
  bool RequestEdit();
  bool RunValidation(bool Raise);
  // While a refused text takes the focus back: the editor keeps that text for the user to mend.
  bool IsProcessingValidationError() const { return FValidationErrorProcessing; }
  void CommitEditValue(bool ValidateFirst);
  void RaiseChange();
  void NotifyUserChange();
  void RaiseEditValueChanged();
  bool CanPostValue();
  void LockChangeEvents(bool Lock, bool Replay = true) { FChangeEventsCatcher->Lock(Lock, Replay); }
  bool ChangeEventsLocked() const { return FChangeEventsCatcher->IsLocked(); }
  TkvEditChangeEventsCatcher* GetChangeEventsCatcher() const { return FChangeEventsCatcher.get(); }
  void LockClick(bool Lock) { Bump(FClickLockCount, Lock); }
  void LockEditValueChanging(bool Lock) { Bump(FEditValueChangingLockCount, Lock); }
  // While the data binding enters its edit mode (and OnEditing runs), edit-value changes wait.
  bool IsSwitchingEditMode() const { return FEditValueChangingLockCount > 0; }
  void PushModifiedState() { FModifiedStack.push_back({FValueModified, FUserEdited}); }
  // Takes Value as the edit value without showing it (the text it came from shows already).
  void KeepEditValue(const Variant& Value) { FEditValue = Value; }
  void PopModifiedState();
  void SetModifiedFlag(bool Value);
  void MarkModifiedByUser(bool Value);
  bool IsDataStorageBound() { return FDataBinding->GetDefaultValuesProvider()->IsDataStorage(); }
  bool CanResetValue();
  bool IsClearOrClickKey(Word Key, TShiftState Shift);
  Integer DefaultButtonIndex();
  bool HasChangeHandler();
  bool HasEditValueChangedHandler();
  bool HasValidateHandler();
  bool InnerEditMissing() { return IsBeingDestroyed() || (GetInnerEditClass() && !FInnerEdit); }
  TkvContainerStyle* GetActiveStyle() { return ActiveStyle(); }
  bool PrefersEditFormat();
  void FireClosePopup(TkvEditCloseUpReason Reason);
  bool ResetByDataBinding() { return FDataBinding->Reset(), true; }
  void FireKeyDownUnhandled(Word& Key, TShiftState Shift);
  bool MouseWheelAllowed(TShiftState Shift);
  TkvContainerStyleValues GetHiddenStyleValues() override;
  bool IsInplace() override { return TreatsAsInplace(); }
  // The Properties' kind names the view info.
  TkvContainerViewInfoClass ViewInfoClass() override;
  // Tab is the editor's own key handling's (HandleKeyDown), not the container's.
  bool MovesFocusOnTab() override { return false; }
  bool CalculateViewInfoAt(const TPoint& P, Integer Button, TShiftState Shift, bool IsMouseEvent) override;
  bool HasInnerEdit() const { return FInnerEdit != nullptr; }
  IkvCustomInnerEdit* GetInnerEdit() const { return FInnerEdit; }
  // Recomputes the view info for the cursor with no button held.
  void RecalcAtCursor();
  // The window exists first (when it can), so that auto size has run.
  Integer GetHeight();
  void SetHeight(Integer Value) { TkvContainer::SetHeight(Value); }
  bool IsDoubleClickTimerRunning() const { return FDoubleClickTimer->GetEnabled(); }
  // The visible index of the first button whose bounds hold P, -1 none.
  Integer ButtonAtPoint(const TPoint& P);

  // State others read.
  bool GetValueModified() const { return FValueModified; }
  bool GetUserEdited() const { return FUserEdited; }
  bool IsValidated() const { return FValidated; }
  bool IsPosting() const { return FPosting; }
  bool IsKeyboardAction() const { return FKeyboardAction; }
  // Set from the Esc that reset the value until its character has been swallowed.
  bool IsValueResetting() const { return FValueResetting; }
  void SetKeyboardAction(bool Value) { FKeyboardAction = Value; }
  // Set by the inner edit while it runs a cut, paste or clear for the editor.
  bool IsClipboardOperation() const { return FClipboardOperation; }
  void SetClipboardOperation(bool Value) { FClipboardOperation = Value; }
  TkvEditDataBinding* GetDataBinding() const { return FDataBinding.get(); }
  TkvCustomEditData* GetEditData() const { return FEditData; }
  TkvCustomEditViewInfo* GetEditViewInfo() const { return static_cast<TkvCustomEditViewInfo*>(GetViewInfo()); }
  // The visible index of the button that holds the mouse capture, -1 none.
  Integer GetCaptureButtonIndex() const { return FCaptureButtonIndex; }
  void SetEditData(TkvCustomEditData* Value) { FEditData = Value; }
  // The frame and content offsets an in-place editor lays out by: the view data's defaults from
  // creation on; a host may change them, and the options byte (bit 1: a pressed button's content
  // moves one pixel right and down).
  const TkvContentParams& GetContentParams() const { return FContentParams; }
  void SetContentParams(const TkvContentParams& Value) { FContentParams = Value; }
  Byte GetContentOptions() const { return FContentOptions; }
  void SetContentOptions(Byte Value) { FContentOptions = Value; }

  // Published by descendants.
  TkvEditRepositoryItem* GetRepositoryItem() const { return FRepositoryItem; }
  void SetRepositoryItem(TkvEditRepositoryItem* Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TkvEditStyle* GetEditStyle() const { return static_cast<TkvEditStyle*>(GetStyle()); }
  void SetEditStyle(TkvEditStyle* Value) { SetStyle(Value); }
  TkvEditStyle* GetEditStyleDisabled() const { return static_cast<TkvEditStyle*>(GetStyleDisabled()); }
  void SetEditStyleDisabled(TkvEditStyle* Value) { SetStyleDisabled(Value); }
  TkvEditStyle* GetEditStyleFocused() const { return static_cast<TkvEditStyle*>(GetStyleFocused()); }
  void SetEditStyleFocused(TkvEditStyle* Value) { SetStyleFocused(Value); }
  TkvEditStyle* GetEditStyleHot() const { return static_cast<TkvEditStyle*>(GetStyleHot()); }
  void SetEditStyleHot(TkvEditStyle* Value) { SetStyleHot(Value); }
  TkvEditEditingEvent GetOnEditing() const { return FOnEditing; }
  void SetOnEditing(TkvEditEditingEvent Value) { FOnEditing = Value; }
  TNotifyEvent GetPropertiesEvents() const { return FPropertiesEvents; }
  void SetPropertiesEvents(TNotifyEvent Value) { FPropertiesEvents = Value; }
  TKeyEvent GetOnKeyDownUnhandled() const { return FOnKeyDownUnhandled; }
  void SetOnKeyDownUnhandled(TKeyEvent Value) { FOnKeyDownUnhandled = Value; }
  TNotifyEvent GetOnPostValue() const { return FOnPostValue; }
  void SetOnPostValue(TNotifyEvent Value) { FOnPostValue = Value; }

  void Click() override;
  void DblClick() override;
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void FireFocusChanged() override;
  void SetParent(TWinControl* AParent) override;
  void SetName(const String& Value) override;

 protected:
  // Descendants name their Properties class: a constructor cannot ask its own virtuals.
  // Descendants name their inner edit class likewise.
  TkvCustomEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass,
                TClassOf<TWinControl> AInnerEditClass = {});
  virtual void InitEditor(TkvCustomEditPropertiesClass APropertiesClass);
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ReadState(TReader* Reader) override;
  // Height and Width are written here: an auto-sized editor's measured size is not stored.
  void DefineProperties(TFiler* Filer) override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoEnter() override;
  void DoExit() override;
  void Paint() override;
  void CreateHandle() override;
  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  void RequestAlign() override;
  void AlignInnerControl() override;
  void FocusInnerControl() override;
  void BorderExtension(TRect& Margins) override;
  bool UsesNativeTheme() override;
  bool DependsOnParentBackground() override { return NeedsParentBackground() || DrawsTransparently(); }

  void WMCut(TMessage& Message);
  void WMCopy(TMessage& Message);
  void WMPaste(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CMShowingChanged(TMessage& Message);

 private:
  static void Bump(Integer& Count, bool Up) {
    if (Up)
      ++Count;
    else if (Count > 0)
      --Count;
  }
  void InstallPropertiesHandler(bool Install);
  // The own Properties back in service, with their handler and the data binding's provider.
  void UseOwnProperties();
  // The kind's style class, the view info and the content parameters, from the Properties.
  void AdoptPropertiesLook();
  // Made anew of the class the full editor names, in place of what the constructor made.
  void RemakeProperties();
  void RemakeDataBinding();
  void RemakeInnerEdit();
  // Frees the inner edit (it calls its editor back while its window goes).
  void FreeInnerEdit();
  // The wanted keys of an in-place editor, which depend on whether it has an inner edit class.
  void StoreInplaceKeys();
  // The editor's children are painted with it wherever it is copied.
  void MarkChildrenReplicatable();
  void FirePreservingModified(void (TkvCustomEdit::*Fire)());
  bool IsLoadingOrDestroying();
  void InnerEditChanged(TObject*) { HandleInnerEditChange(); }
  void DoubleClickTimerTick(TObject*) { FDoubleClickTimer->SetEnabled(false); }
  // The size auto size gives, from the current one.
  void ComputeAutoSize(Integer& NewWidth, Integer& NewHeight);
  static LRESULT HookedInnerWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

  std::unique_ptr<TkvCustomEditProperties> FProperties;
  TkvEditRepositoryItem* FRepositoryItem = nullptr;
  Variant FEditValue;
  Variant FPreviousEditValue;
  bool FValueModified = false;
  bool FUserEdited = false;
  bool FValidated = false;
  bool FValidating = false;
  bool FValueResetting = false;
  bool FKeyboardAction = false;
  bool FClipboardOperation = false;
  bool FPosting = false;
  bool FRequestingEdit = false;
  bool FValidationErrorProcessing = false;
  Integer FValidationLockCount = 0;
  Integer FClickLockCount = 0;
  Integer FEditValueChangingLockCount = 0;
  std::vector<std::pair<bool, bool>> FModifiedStack;
  bool FFocused = false;
  bool FJustCreated = true;
  bool FInplace;
  std::unique_ptr<TkvEditChangeEventsCatcher> FChangeEventsCatcher;
  std::unique_ptr<TkvEditDataBinding> FDataBinding;
  TkvCustomEditData* FEditData = nullptr;
  TClassOf<TWinControl> FInnerEditClass;
  IkvCustomInnerEdit* FInnerEdit = nullptr;
  // The inner edit's control, known apart from the interface: a companion that implements the
  // interface may go before the control tells its end.
  TWinControl* FInnerEditControl = nullptr;
  bool FInnerEditHooked = false;
  std::unique_ptr<TkvTimer> FDoubleClickTimer;
  bool FHandleAllocating = false;
  bool FSettingWindowRegion = false;
  TkvContentParams FContentParams;
  Byte FContentOptions = 0;
  bool FContentParamsInitialized = false;
  Integer FCaptureButtonIndex = -1;
  bool FTransparent = false;
  TkvEditEditingEvent FOnEditing;
  TNotifyEvent FPropertiesEvents;
  TKeyEvent FOnKeyDownUnhandled;
  TNotifyEvent FOnPostValue;
};

// An editor's change events locked for a scope: a compound step finishes before a handler runs
// (and may free the editor). The unlock replays unless told otherwise, also when the scope is left
// by an exception (then a handler's own exception gives way to the first one); nothing is touched
// once the editor is gone.
class TkvChangeEventsLock {
 public:
  explicit TkvChangeEventsLock(TkvCustomEdit* Edit, bool Replay = true);
  ~TkvChangeEventsLock() noexcept(false);
  TkvChangeEventsLock(const TkvChangeEventsLock&) = delete;
  TkvChangeEventsLock& operator=(const TkvChangeEventsLock&) = delete;

 private:
  TWeakRef<TkvCustomEdit> FEdit;
  bool FReplay;
  int FExceptions;
};

// Unit routines the editor kinds share.
TShiftState MouseButtonShiftBit(TMouseButton Button);
TShiftState ButtonCodeShiftBit(Integer Code);
void EnlargeSize(TSize& Size, const TSize& Other);
bool EditValuesEqual(const Variant& A, const Variant& B);
bool VarSameTypeAndValue(const Variant& A, const Variant& B);
bool IsBlankChar(Char Character);
// The unit's theme-drawing flag: nothing sets it, so editors draw without it.
bool ReadEditThemeFlag();
// Whether Region's bounding box is empty; Other united into Region (Other stays Other's).
bool RegionIsEmpty(TkvRegion* Region);
void AddRegionTo(TkvRegion* Region, TkvRegion* Other);
// The look a button style stands for.
TkvLookAndFeelKind KindOfButtonStyle(TkvEditButtonStyle Style);
// The look an editor's buttons stand for: in place its style's look; else the first button's
// style (lfStandard without buttons).
TkvLookAndFeelKind EditLookAndFeelKind(TkvCustomEdit* Edit);
// A key or character sent to an editor's window as the user would type it.
void SendKeyDownToEdit(TkvCustomEdit* Edit, Word Key);
void SendCharToEdit(TkvCustomEdit* Edit, Char Character);

// ---- Unit start and end --------------------------------------------------------------------

void kvEditStart();
void kvEditEnd();
