#pragma once
// The settings side of the edit framework:
//  - TkvEditAlignment, the horizontal and vertical placement of an editor's content;
//  - the default-values provider the data binding hands to the Properties;
//  - TkvCustomEditProperties: an editor kind's settings, events and change batching, with the
//    registry of Properties classes and the tables of editors lent to Properties.
// Sources: kvEditProperties.cpp, kvEditPropertiesSlots.cpp.

#include <memory>
#include <vector>

#include "rtl/Interfaces.h"
#include "rtl/Variants.h"
#include "toolkit/foundation/kvClasses.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TkvCanvas;
class TkvCustomEdit;
class TkvCustomEditProperties;
class TkvCustomEditViewData;
class TkvCustomEditViewInfo;

// ---- Alignment -----------------------------------------------------------------------------

enum TkvEditVertAlignment { taTopJustify, taBottomJustify, taVCenter };
TAVREN_ENUM_INFO(TkvEditVertAlignment, taTopJustify, taBottomJustify, taVCenter);

constexpr TAlignment kvEditDefaultHorzAlignment = taLeftJustify;
constexpr TkvEditVertAlignment kvEditDefaultVertAlignment = taTopJustify;

class TkvEditAlignment : public TPersistent {
  TAVREN_CLASS(TkvEditAlignment, TPersistent)
 public:
  using TCreateArg = TPersistent*;
  explicit TkvEditAlignment(TPersistent* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  void Reset();

  TAlignment GetHorz() const { return FHorz; }
  void SetHorz(TAlignment Value);
  TkvEditVertAlignment GetVert() const { return FVert; }
  void SetVert(TkvEditVertAlignment Value);
  // Shows a default Horz without making it the alignment's own.
  void ShowDefaultHorz(TAlignment Value) { FHorz = Value; }
  bool IsHorzStored() const { return FIsHorzAssigned; }
  bool IsVertStored() const { return FVert != kvEditDefaultVertAlignment; }
  TNotifyEvent GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = Value; }

 protected:
  TPersistent* GetOwner() override { return FOwner; }

 private:
  void Changed();
  TPersistent* FOwner;
  TAlignment FHorz = kvEditDefaultHorzAlignment;
  bool FIsHorzAssigned = false;
  TkvEditVertAlignment FVert = kvEditDefaultVertAlignment;
  TNotifyEvent FOnChanged;
};

// ---- Default-values provider ---------------------------------------------------------------

// What the data an editor is bound to says about defaults: read-only state, alignment, bounds,
// formats and which characters it takes.
class IkvEditDefaultValuesProvider : public virtual IInterface {
  TAVREN_INTERFACE(IkvEditDefaultValuesProvider)
 public:
  virtual bool CanEnterEditMode() = 0;
  virtual void NotifyUsers() = 0;
  virtual TAlignment ProvidedAlignment() = 0;
  virtual Integer ProvidedBlobKind() = 0;
  virtual bool ProvidedCanModify() = 0;
  virtual void ProvidedDisplayFormat(String& Text) = 0;
  virtual void ProvidedEditFormat(String& Text) = 0;
  virtual void ProvidedEditMask(String& Text) = 0;
  virtual bool ProvidedIsFloatValue() = 0;
  virtual Integer ProvidedMaxLength() = 0;
  virtual double ProvidedMaxValue() = 0;
  virtual double ProvidedMinValue() = 0;
  virtual Integer ProvidedPrecision() = 0;
  virtual bool ProvidedReadOnly() = 0;
  // Whether the data must hold a value: an emptied number then reads as 0, not as no value.
  virtual bool ProvidedValueRequired() = 0;
  virtual TObject* GetImplementor() = 0;
  virtual bool IsDataStorage() = 0;
  virtual bool IsBlob() = 0;
  virtual bool IsCurrency() = 0;
  virtual bool HasData() = 0;
  virtual bool IsDisplayFormatDefined(bool AcceptCurrency) = 0;
  virtual bool HasGetTextHandler() = 0;
  virtual bool HasSetTextHandler() = 0;
  virtual bool IsValidChar(Char Character) = 0;
};

class TkvCustomEditDefaultValuesProvider : public TkvInterfacedPersistent, public IkvEditDefaultValuesProvider {
  TAVREN_CLASS(TkvCustomEditDefaultValuesProvider, TkvInterfacedPersistent)
 public:
  using TkvInterfacedPersistent::TkvInterfacedPersistent;
  ~TkvCustomEditDefaultValuesProvider() override;

  bool CanEnterEditMode() override { return true; }
  void NotifyUsers() override;
  TAlignment ProvidedAlignment() override { return kvEditDefaultHorzAlignment; }
  Integer ProvidedBlobKind() override { return 3; }
  bool ProvidedCanModify() override { return true; }
  void ProvidedDisplayFormat(String& Text) override { Text.clear(); }
  void ProvidedEditFormat(String& Text) override { Text.clear(); }
  void ProvidedEditMask(String& Text) override { Text.clear(); }
  bool ProvidedIsFloatValue() override { return false; }
  Integer ProvidedMaxLength() override { return 0; }
  double ProvidedMaxValue() override { return 0.0; }
  double ProvidedMinValue() override { return 0.0; }
  Integer ProvidedPrecision() override { return 15; }
  bool ProvidedReadOnly() override { return false; }
  bool ProvidedValueRequired() override { return false; }
  TObject* GetImplementor() override { return this; }
  bool IsDataStorage() override { return false; }
  bool IsBlob() override { return false; }
  bool IsCurrency() override { return false; }
  bool HasData() override { return true; }
  bool IsDisplayFormatDefined(bool) override { return false; }
  bool HasGetTextHandler() override { return false; }
  bool HasSetTextHandler() override { return false; }
  bool IsValidChar(Char) override { return true; }
};

// ---- Properties ----------------------------------------------------------------------------

using TkvEditButtonClickEvent = TEvent<void(TObject* Sender, Integer AButtonIndex)>;
using TkvEditValidateEvent =
    TEvent<void(TObject* Sender, Variant& DisplayValue, String& ErrorText, bool& Error)>;
// Why a popup closed: unknown, hidden, cancelled, closed (accepted) or focus lost.
enum TkvEditCloseUpReason { crUnknown, crTab, crClose, crCancel, crEnter };
using TkvEditClosePopupEvent = TEvent<void(TObject* Sender, TkvEditCloseUpReason Reason)>;

// Which of MaxValue, MinValue and ReadOnly the Properties hold as their own.
class TkvCustomEditPropertiesValues : public TPersistent {
  TAVREN_CLASS(TkvCustomEditPropertiesValues, TPersistent)
 public:
  using TCreateArg = TPersistent*;
  explicit TkvCustomEditPropertiesValues(TPersistent* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  virtual void ClearAssigned();

  bool GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(bool Value);
  bool GetMinValue() const { return FMinValue; }
  void SetMinValue(bool Value);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool IsMaxValueStored();
  bool IsMinValueStored();

 protected:
  TPersistent* GetOwner() override { return FOwner; }
  TkvCustomEditProperties* GetOwnerProperties();
  void LockOwner();
  void UnlockOwner();
  void NotifyOwner();
  bool OwnerPublishes(const String& Name);

 private:
  TPersistent* FOwner;
  bool FMaxValue = false;
  bool FMinValue = false;
  bool FReadOnly = false;
};
using TkvCustomEditPropertiesValuesClass = TClassOf<TkvCustomEditPropertiesValues>;

class TkvEditButtons;
using TkvEditButtonsClass = TClassOf<TkvEditButtons>;
struct TkvEditSizeRequest;
class TkvCustomEditStyle;
using TkvCustomEditStyleClass = TClassOf<TkvCustomEditStyle>;

class TkvCustomEditProperties : public TkvInterfacedPersistent {
  TAVREN_CLASS(TkvCustomEditProperties, TkvInterfacedPersistent)
 public:
  explicit TkvCustomEditProperties(TPersistent* AOwner);
  ~TkvCustomEditProperties() override;
  // The Buttons and AssignedValues a descendant's constructor made through this class's factories
  // are made anew, with their contents, when the full object's GetButtonsClass or
  // GetAssignedValuesClass names another class, and UseLeftAlignmentOnEditing takes the full
  // object's default (a constructor cannot ask its own virtuals).
  void AfterConstruction() override;
  void Assign(TPersistent* Source) override;

  // Virtual operations, in the order descendants know them.
  virtual void AlignmentChanged(TObject* Sender);
  virtual void SetAlignment(TkvEditAlignment* Value);
  virtual void ButtonsChanged(TObject* Sender);
  virtual bool CanValidate() { return false; }
  virtual bool DefaultUseLeftAlignmentOnEditing() { return true; }
  virtual void DefaultValuesProviderDestroyed() { FDefaultValuesProvider = nullptr; }
  virtual void ComponentFreed(TComponent*) {}
  virtual TkvCustomEditPropertiesValuesClass GetAssignedValuesClass();
  virtual TAlignment DefaultHorzAlignment();
  virtual Byte GetDisplayFormatOptions() { return 0; }
  virtual double GetMaxValue();
  virtual double GetMinValue();
  virtual String DefaultValidationErrorText(Integer Kind);
  virtual bool HasDefaultDisplayFormat(bool EditorFocused);
  virtual TClassOf<TkvCustomEditViewData> GetViewDataClass();
  virtual bool InnerEditReportsChanges() { return false; }
  virtual bool WantsTabKey() { return false; }
  virtual bool UsesDisplayFormatOutsideFocus() { return true; }
  virtual bool CanCompareEditValues() { return false; }
  virtual TkvEditButtonsClass GetButtonsClass();
  virtual TkvCustomEditStyleClass GetStyleClass();
  virtual TClassOf<TkvCustomEditViewInfo> GetViewInfoClass();
  virtual void NotifyChanged();
  virtual bool DisplayValuesEqual(const Variant& A, const Variant& B);
  virtual TkvCustomEditProperties* NewOfSameClass();
  virtual TkvCustomEditViewData* MakeViewData(TkvCustomEditStyle* Style, bool Inplace, bool Flag);
  virtual String EditValueToDisplayText(const Variant& EditValue, bool FullText);
  // What the kind is, as flags its editors and hosts test; none in the base.
  virtual Integer GetKindTraits() { return 0; }
  virtual Integer GetSupportedFeatures();
  virtual bool IsActivationKey(Char) { return false; }
  // Whether Value can be shown and edited; an accepted value may be brought to the kind's own form.
  virtual bool AcceptsEditValue(Variant&) { return true; }
  virtual bool RestoresValueOnEscape() { return false; }
  virtual void MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool EditorFocused);
  virtual void RestoreDefaults();
  virtual void CopyRuntimeDataTo(TkvCustomEditProperties*) {}
  virtual void CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error, TkvCustomEdit* Editor);
  virtual Integer GetValueFormatKind(bool) { return 0; }
  // The control class these Properties belong to.
  virtual TClass GetEditorClass();

  // Change batching.
  void LockChanges();
  void UnlockChanges(bool Notify = true);
  bool IsChangeLocked() const { return FChangesLocked || FUpdateCount > 0; }
  void SetChangeLock(bool Value) { FChangesLocked = Value; }
  bool IsNotifyingChange() const { return FNotifyingCount > 0; }
  TNotifyEvent GetOnPropertiesChanged() const { return FOnPropertiesChanged; }
  void SetOnPropertiesChanged(TNotifyEvent Value) { FOnPropertiesChanged = Value; }

  void AttachDefaultValuesProvider(IkvEditDefaultValuesProvider* Provider);
  IkvEditDefaultValuesProvider* GetDefaultValuesProvider() const { return FDefaultValuesProvider; }
  // Stores the provider without telling anyone (the repository item's Properties an editor reads).
  void StoreDefaultValuesProvider(IkvEditDefaultValuesProvider* Provider) { FDefaultValuesProvider = Provider; }
  bool CanModify();
  bool UsesProviderDisplayFormat();
  // What an editor of these Properties takes to show EditValue in Style (borders, buttons and
  // content), measured through a view data of their own; grids size cells by it.
  void GetEditSize(TkvCanvas* Canvas, TkvCustomEditStyle* Style, bool Inplace, const Variant& EditValue,
                   const TkvEditSizeRequest& Request, TSize& Size);
  void RunOnValidate(Variant& DisplayValue, String& ErrorText, bool& Changed, TkvCustomEdit* Editor, bool& Error);
  TPersistent* GetOwner() override { return FOwner; }
  TkvFreeNotificator* GetFreeNotificator() const { return FFreeNotificator.get(); }

  // Published values.
  TkvEditAlignment* GetAlignment();
  bool IsAlignmentStored() const { return FInnerAlignment->IsHorzStored() || FInnerAlignment->IsVertStored(); }
  // Made on first use, so that a descendant's class is the one asked.
  TkvCustomEditPropertiesValues* GetAssignedValues();
  void SetAssignedValues(TkvCustomEditPropertiesValues* Value) { GetAssignedValues()->Assign(Value); }
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value);
  bool GetBeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool Value);
  TkvEditButtons* GetButtons();
  void SetButtons(TkvEditButtons* Value);
  Byte GetButtonsLayout() const { return FButtonsLayout; }
  void SetButtonsLayout(Byte Value);
  TShortCut GetClearKey() const { return FClearKey; }
  void SetClearKey(TShortCut Value);
  TShortCut GetClickKey() const { return FClickKey; }
  void SetClickKey(TShortCut Value);
  bool GetImmediatePost() const { return FImmediatePost; }
  void SetImmediatePost(bool Value);
  void SetMaxValue(double Value);
  void SetMinValue(double Value);
  bool IsMaxValueStored() { return GetAssignedValues()->GetMaxValue(); }
  bool IsMinValueStored() { return GetAssignedValues()->GetMinValue(); }
  bool GetReadOnly();
  void SetReadOnly(bool Value);
  bool IsReadOnlyStored() { return GetAssignedValues()->GetReadOnly(); }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetUseLeftAlignmentOnEditing() const { return FUseLeftAlignmentOnEditing; }
  void SetUseLeftAlignmentOnEditing(bool Value);
  bool IsUseLeftAlignmentOnEditingStored() { return FUseLeftAlignmentOnEditing != DefaultUseLeftAlignmentOnEditing(); }
  bool GetMouseWheelInPlace() const { return FMouseWheelInPlace; }
  void SetMouseWheelInPlace(bool Value);
  bool GetValidateOnEnter() const { return FValidateOnEnter; }
  void SetValidateOnEnter(bool Value);

  TkvEditButtonClickEvent GetOnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(TkvEditButtonClickEvent Value) { FOnButtonClick = Value; }
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }
  TNotifyEvent GetOnEditValueChanged() const { return FOnEditValueChanged; }
  void SetOnEditValueChanged(TNotifyEvent Value) { FOnEditValueChanged = Value; }
  TkvEditValidateEvent GetOnValidate() const { return FOnValidate; }
  void SetOnValidate(TkvEditValidateEvent Value) { FOnValidate = Value; }
  TkvEditClosePopupEvent GetOnPopupClosed() const { return FOnPopupClosed; }
  void SetOnPopupClosed(TkvEditClosePopupEvent Value) { FOnPopupClosed = Value; }

 protected:
  bool OwnerIsDestroying();
  // Stores a changed value and reports the change.
  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    NotifyChanged();
  }

 private:
  void FreeNotified(TComponent* Component) { ComponentFreed(Component); }

  TPersistent* FOwner;
  std::unique_ptr<TkvFreeNotificator> FFreeNotificator;
  std::unique_ptr<TkvEditAlignment> FAlignment;
  std::unique_ptr<TkvEditAlignment> FInnerAlignment;
  std::unique_ptr<TkvCustomEditPropertiesValues> FAssignedValues;
  std::unique_ptr<TkvEditButtons> FButtons;
  bool FAutoSelect = true;
  bool FBeepOnError = false;
  Byte FButtonsLayout = 0;
  TShortCut FClearKey = 0;
  TShortCut FClickKey = 16397;
  bool FImmediatePost = false;
  double FMaxValue = 0;
  double FMinValue = 0;
  bool FReadOnly = false;
  bool FTransparent = false;
  bool FUseLeftAlignmentOnEditing = true;
  bool FMouseWheelInPlace = true;
  bool FValidateOnEnter = false;
  Integer FUpdateCount = 0;
  bool FChangedWhileLocked = false;
  bool FChangesLocked = false;
  Integer FNotifyingCount = 0;
  IkvEditDefaultValuesProvider* FDefaultValuesProvider = nullptr;
  TNotifyEvent FOnPropertiesChanged;
  TkvEditButtonClickEvent FOnButtonClick;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnEditValueChanged;
  TkvEditValidateEvent FOnValidate;
  TkvEditClosePopupEvent FOnPopupClosed;
};
using TkvCustomEditPropertiesClass = TClassOf<TkvCustomEditProperties>;

// The Properties classes of the editor kinds, by "Name|Description", in case-insensitive order.
TkvRegisteredClasses* EditPropertiesRegistry();
// The first component up Persistent's owner chain (Persistent itself when it is one).
TComponent* OwningComponentOf(TPersistent* Persistent);
// Every live Properties object.
const std::vector<TkvCustomEditProperties*>& LivePropertiesList();

// Editors lent to Properties objects, one entry an editor (a host that shows many Properties
// keeps one editor of each kind and hands it the Properties it shows). Every table is known to
// the unit: a Properties object that goes is cleared from all of them.
class EditorPropertiesSlots {
 public:
  struct TEntry {
    TkvCustomEdit* Editor = nullptr;
    TkvCustomEditProperties* Properties = nullptr;
  };
  EditorPropertiesSlots();
  ~EditorPropertiesSlots();
  EditorPropertiesSlots(const EditorPropertiesSlots&) = delete;
  EditorPropertiesSlots& operator=(const EditorPropertiesSlots&) = delete;

  Integer AddEditor(TkvCustomEdit* Editor);
  // The entry that holds Properties; else, with Create, the first free entry whose editor is of
  // exactly the Properties' editor class receives them; -1 otherwise.
  Integer FindEntry(TkvCustomEditProperties* Properties, bool Create);
  void ClearEntry(TkvCustomEditProperties* Properties);
  Integer Count() const { return static_cast<Integer>(FEntries.size()); }
  const TEntry& Entry(Integer Index) const { return FEntries.at(static_cast<size_t>(Index)); }

 private:
  std::vector<TEntry> FEntries;
};
// Clears Properties from every table (their destructor runs it).
void ClearEditorPropertiesSlots(TkvCustomEditProperties* Properties);
