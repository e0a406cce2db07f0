/*
 * Adds button, gradient and popup values to the container's style and gathers one such style for
 * each of four states: normal, disabled, focused and hot. Six of the added values have numbers
 * that continue the container's numbering, so the base class's questions about assigned and stored
 * values can be asked of them too. The controller passes TkvEditStyle's class info to its base,
 * and its typed state accessors rely on that when they cast what the base returns.
 */
#pragma once
// The editors' styles: TkvCustomEditStyle and TkvEditStyle, and TkvEditStyleController with the
// default controller that serves every editor naming none.
// Sources: kvEditStyles.cpp.

#include "toolkit/editors/kvContainer.h"
#include "toolkit/editors/kvEditButtons.h"

// The order is fixed by TkvCustomEditStyle, which casts between this enum and
// TkvContainerBorderStyle by number: ebsNone is 0, ebsSingle 1, up to ebsOffice11 at 6. Moving or
// inserting a member changes what an existing container value reads as.
enum TkvEditBorderStyle { ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11 };
TAVREN_ENUM_INFO(TkvEditBorderStyle, ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11);
enum TkvEditButtonTransparency { ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected };
TAVREN_ENUM_INFO(TkvEditButtonTransparency, ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected);
enum TkvEditPopupBorderStyle { epbsDefault, epbsSingle, epbsFrame3D, epbsFlat };
TAVREN_ENUM_INFO(TkvEditPopupBorderStyle, epbsDefault, epbsSingle, epbsFrame3D, epbsFlat);
using TkvEditGradientDirection = TkvDirection;
// The alias above is the same type as TkvDirection, so one description under that name serves
// both.
TAVREN_ENUM_INFO(TkvDirection, dirNone, dirLeft, dirRight, dirUp, dirDown);

// Style values of the editors, after the container's ten.
constexpr TkvContainerStyleValue svButtonStyle = 10;
constexpr TkvContainerStyleValue svButtonTransparency = 11;
constexpr TkvContainerStyleValue svPopupBorderStyle = 12;
constexpr TkvContainerStyleValue svGradientButtons = 13;
constexpr TkvContainerStyleValue svGradient = 14;
constexpr TkvContainerStyleValue svGradientDirection = 15;

class TkvEditStyleController;

class TkvCustomEditStyle : public TkvContainerStyle {
  TAVREN_CLASS(TkvCustomEditStyle, TkvContainerStyle)
 public:
  explicit TkvCustomEditStyle(TkvContainerStyleArgs* Args);
  void Assign(TPersistent* Source) override;

  // Virtual operations, in the order descendants know them.
  virtual TkvEditButtonStyle DefaultButtonStyle();
  virtual TkvEditButtonTransparency DefaultButtonTransparency();
  virtual bool DefaultGradient();
  virtual bool DefaultGradientButtons();
  virtual TkvEditGradientDirection DefaultGradientDirection();
  virtual TkvEditPopupBorderStyle DefaultPopupBorderStyle();

  TkvEditButtonStyle GetButtonStyle();
  void SetButtonStyle(TkvEditButtonStyle Value);
  TkvEditButtonTransparency GetButtonTransparency();
  void SetButtonTransparency(TkvEditButtonTransparency Value);
  bool GetGradient();
  void SetGradient(bool Value);
  bool GetGradientButtons();
  void SetGradientButtons(bool Value);
  TkvEditGradientDirection GetGradientDirection();
  void SetGradientDirection(TkvEditGradientDirection Value);
  TkvEditPopupBorderStyle GetPopupBorderStyle();
  void SetPopupBorderStyle(TkvEditPopupBorderStyle Value);
  bool GetShowPopupCloseButton();
  void SetShowPopupCloseButton(bool Value);
  // Hides the container's getter instead of overriding it, as the return type differs. A call
  // through a TkvContainerStyle pointer therefore still gets the container's enum.
  TkvEditBorderStyle GetBorderStyle() { return static_cast<TkvEditBorderStyle>(TkvContainerStyle::GetBorderStyle()); }
  // The number survives the cast: ebsUltraFlat reaches the base as container value 5.
  void SetBorderStyle(TkvEditBorderStyle Value) {
    TkvContainerStyle::SetBorderStyle(static_cast<TkvContainerBorderStyle>(Value));
  }
  TkvEditStyleController* GetStyleController();
  void SetStyleController(TkvEditStyleController* Value);

  bool IsEditValueStored(TkvContainerStyleValue Value) { return IsValueStored(Value); }

  TkvStyleController* DefaultStyleController() override;
  TkvContainerStyleValues BaseOnlyStyleValues() override;
  // One more than the highest number, svGradientDirection at 15. A new value would take 16 and
  // raise this to 17.
  Integer StyleValueCount() override { return 16; }
  bool StyleValueName(TkvContainerStyleValue Value, String& Name) override;
  bool IsValueAssigned(TkvContainerStyleValue Value) override;

 private:
  // The cast is unchecked, so the root style has to be an edit style; a null root stays null.
  TkvCustomEditStyle* ParentEditStyle() { return static_cast<TkvCustomEditStyle*>(RootStyle()); }
  // The style that holds Value: its own when assigned, else the controller's of the same state.
  TkvCustomEditStyle* FindEditValueStyle(TkvContainerStyleValue Value);
  // T is deduced from both Field and Value, so the two must have exactly the same type; Bit names
  // the style value the field belongs to.
  template <class T>
  void StoreValue(T& Field, T Value, TkvContainerStyleValue Bit);

  // These starting values do not show by themselves what is in force: a field counts only when its
  // value is assigned on this style.
  TkvEditButtonStyle FButtonStyle = btsDefault;
  TkvEditButtonTransparency FButtonTransparency = ebtNone;
  bool FGradient = false;
  bool FGradientButtons = false;
  TkvEditGradientDirection FGradientDirection = dirDown;
  TkvEditPopupBorderStyle FPopupBorderStyle = epbsDefault;
  // No sv number above belongs to this flag, so IsEditValueStored cannot be asked about it.
  bool FShowPopupCloseButton = true;
};

// The published style of editors.
class TkvEditStyle : public TkvCustomEditStyle {
  TAVREN_CLASS(TkvEditStyle, TkvCustomEditStyle)
 public:
  using TkvCustomEditStyle::TkvCustomEditStyle;
  bool IsEditBorderStyleStored() { return IsEditValueStored(svBorderStyle); }
  bool IsButtonStyleStored() { return IsEditValueStored(svButtonStyle); }
  bool IsButtonTransparencyStored() { return IsEditValueStored(svButtonTransparency); }
  bool IsGradientStored() { return IsEditValueStored(svGradient); }
  bool IsGradientDirectionStored() { return IsEditValueStored(svGradientDirection); }
  bool IsPopupBorderStyleStored() { return IsEditValueStored(svPopupBorderStyle); }
  bool IsEditStyleControllerStored() { return IsStyleControllerStored(); }
};

class TkvEditStyleController : public TkvStyleController {
  TAVREN_CLASS(TkvEditStyleController, TkvStyleController)
 public:
  // The first class info is what makes the cast in State hold: it must stay TkvEditStyle or a
  // class derived from it.
  explicit TkvEditStyleController(TComponent* AOwner)
      : TkvStyleController(AOwner, TkvEditStyle::ClassInfo(), TkvContainerStyles::ClassInfo()) {}

  TkvEditStyle* GetStyle() const { return State(kvcsNormal); }
  void SetStyle(TkvEditStyle* Value) { GetStyles()->SetNormalStyle(Value); }
  TkvEditStyle* GetStyleDisabled() const { return State(kvcsDisabled); }
  void SetStyleDisabled(TkvEditStyle* Value) { GetStyles()->SetDisabledStyle(Value); }
  TkvEditStyle* GetStyleFocused() const { return State(kvcsFocused); }
  void SetStyleFocused(TkvEditStyle* Value) { GetStyles()->SetFocusedStyle(Value); }
  TkvEditStyle* GetStyleHot() const { return State(kvcsHot); }
  void SetStyleHot(TkvEditStyle* Value) { GetStyles()->SetHotStyle(Value); }

 private:
  // Unchecked cast from the base's more general style type, kept in one place for the four getters
  // above.
  TkvEditStyle* State(Byte S) const { return static_cast<TkvEditStyle*>(GetStateStyle(S)); }
};

// The controller of every editor that names none (also the container unit's default).
TkvEditStyleController* DefaultEditStyleController();
