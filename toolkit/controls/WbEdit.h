#pragma once
// The Wb framed edit: the framework's masked edit with a frame it paints into its own non-client
// area in one of the Wb frame styles, colours that follow its state (normal, focused, read-only,
// disabled), an optional hot-tracked frame, Tab-on-Enter, a hook for validation messages and a
// link to a shared frame controller.

#include <memory>

#include "toolkit/controls/WbCommonFrameController.h"
#include "vcl/ControlsUnpublished.h"
#include "vcl/Mask.h"

using TWbValidateErrorEvent = TEvent<void(TObject* Sender, String& ErrorMsg)>;

// The drop-down button's face: up, or down while it drops down.
enum TWbDropButtonState { dbsUp, dbsDown };

class TWbCustomEdit : public TCustomMaskEdit {
  TAVREN_CLASS(TWbCustomEdit, TCustomMaskEdit)
  TAVREN_MESSAGES()
 public:
  explicit TWbCustomEdit(TComponent* AOwner);
  ~TWbCustomEdit() override;

  TLeftRight GetAlignment() const { return FAlignment; }
  // The side the bidirectional layout keeps for the text: Alignment's.
  TAlignment GetControlsAlignment() const { return FAlignment; }
  virtual void SetAlignment(TLeftRight Value);
  TColor GetDisabledColor() const { return FDisabledColor; }
  virtual void SetDisabledColor(TColor Value);
  TColor GetFocusColor() const { return FFocusColor; }
  virtual void SetFocusColor(TColor Value);
  TColor GetReadOnlyColor() const { return FReadOnlyColor; }
  virtual void SetReadOnlyColor(TColor Value);
  bool GetReadOnlyColorOnFocus() const { return FReadOnlyColorOnFocus; }
  void SetReadOnlyColorOnFocus(bool Value) { FReadOnlyColorOnFocus = Value; }
  TColor GetFrameColor() const { return FFrameColor; }
  virtual void SetFrameColor(TColor Value);
  TColor GetFrameHotColor() const { return FFrameHotColor; }
  virtual void SetFrameHotColor(TColor Value);
  TFrameStyle GetFrameStyle() const { return FFrameStyle; }
  virtual void SetFrameStyle(TFrameStyle Value);
  TFrameStyle GetFrameHotStyle() const { return FFrameHotStyle; }
  virtual void SetFrameHotStyle(TFrameStyle Value);
  TSides GetFrameSides() const { return FFrameSides; }
  virtual void SetFrameSides(TSides Value);
  bool GetFrameVisible() const { return FFrameVisible; }
  virtual void SetFrameVisible(bool Value);
  bool GetFrameHotTrack() const { return FFrameHotTrack; }
  virtual void SetFrameHotTrack(bool Value);
  TFramingPreference GetFramingPreference() const { return FFramingPreference; }
  virtual void SetFramingPreference(TFramingPreference Value);
  TWbFrameController* GetFrameController() const { return FFrameController; }
  virtual void SetFrameController(TWbFrameController* Value);
  TWbFrameControllerNotifications GetFrameControllerNotifications() const { return FFrameControllerNotifications; }
  void SetFrameControllerNotifications(TWbFrameControllerNotifications Value) { FFrameControllerNotifications = Value; }
  bool GetFlatButtons() const { return FFlatButtons; }
  virtual void SetFlatButtons(bool Value);
  // A drop-down button at the right (left when reading right to left), kept for descendants: no
  // edit of the set shows it. A press on it, or Alt+Down, drops down: OnDropDown, then OnCloseUp.
  bool GetButtonVisible() const { return FButtonVisible; }
  virtual void SetDropButtonVisible(bool Value);
  bool GetDroppedDown() const { return FDroppedDown; }
  TColor GetFlatButtonColor() const { return FFlatButtonColor; }
  void SetFlatButtonColor(TColor Value);
  TWbDropButtonState GetDropButtonState() const { return FDropButtonState; }
  virtual void SetDropButtonState(TWbDropButtonState Value);
  bool GetMouseOverButton() const { return FMouseOverButton; }
  TNotifyEvent GetOnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(TNotifyEvent Value) { FOnDropDown = Value; }
  TNotifyEvent GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TNotifyEvent Value) { FOnCloseUp = Value; }
  bool GetTabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
  // Read-only with the Wb colour and frame rules on top of the edit's own switch.
  void SetReadOnly(bool Value);
  TWbValidateErrorEvent GetOnValidateError() const { return FOnValidateError; }
  void SetOnValidateError(TWbValidateErrorEvent Value) { FOnValidateError = Value; }

  // The colour the user set, shown while enabled, unfocused and editable.
  TColor GetNormalColor() const { return FNormalColor; }
  bool HasFocus() const { return FHasFocus; }
  bool MouseOver() const { return FMouseOver; }
  // The frame is the theme's (not the control's own).
  virtual bool UsesThemedFraming();
  // Stored conditions of Color and FocusColor in form data.
  bool IsColorStored() const;
  bool IsFocusColorStored() const;

 protected:
  virtual void ApplyStateColor();
  virtual void InteractionStateChanged(bool IsMouse, bool Active);
  virtual void RepaintFrame();
  virtual void GetEditRect(TRect& Rect) { Rect = GetClientRect(); }
  virtual String GetDisplayText() { return GetText(); }
  // Called when the edit becomes read-only and when it stops being read-only.
  virtual void ReadOnlySet() {}
  virtual void ReadOnlyCleared() {}
  // What counts as read-only for the state colours: a descendant may widen it.
  virtual bool IsReadOnly() { return GetReadOnly(); }
  // Runs the hook that matches the new state.
  virtual void ReadOnlyChanged();
  // The drop-down button's face in R (window coordinates of the window device context).
  virtual void PaintDropButton(const TRect& Rect);
  virtual void DoDropDown() { FOnDropDown(this); }
  virtual void DoCloseUp() { FOnCloseUp(this); }
  void DropDown();
  void KeyDown(Word& Key, TShiftState Shift) override;
  void ValidateError() override;
  void CreateParams(TCreateParams& Params) override;
  void KeyPress(Char& Key) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;
  bool IsTakenFromController(TWbFrameControllerProperty Property) const {
    return FFrameController && FFrameControllerNotifications.Contains(Property);
  }
  template <TWbFrameControllerProperty P>
  bool NotFromController() const {
    return !IsTakenFromController(P);
  }

 private:
  void WMNCPaint(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCHitTest(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMRButtonDown(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSize(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void AdoptUserColor();
  bool DrawsOwnFrame() { return FFrameVisible && !UsesThemedFraming(); }
  // The button's width and its place in window coordinates.
  Integer DropButtonWidth();
  TRect DropButtonRect();
  // The button goes up and the mouse is let go.
  void ReleaseDropButton();
  // The button and the strip beside it, drawn into the window device context.
  void PaintDropButtonArea(HDC DC);

  TColor FNormalColor = clWindow;
  TColor FDisabledColor = clBtnFace;
  TColor FFocusColor = clWindow;
  TColor FReadOnlyColor = clInfoBk;
  bool FReadOnlyColorOnFocus = false;
  TColor FFrameColor = clBtnShadow;
  TColor FFrameHotColor = clBtnShadow;
  TFrameStyle FFrameStyle = fsFlat;
  TFrameStyle FFrameHotStyle = fsFlatBold;
  TSides FFrameSides = AllSides;
  bool FFrameVisible = false;
  bool FFrameHotTrack = false;
  TFramingPreference FFramingPreference = fpXPThemes;
  TWbFrameController* FFrameController = nullptr;
  TWbFrameControllerNotifications FFrameControllerNotifications = AllFrameControllerNotifications;
  bool FFlatButtons = false;
  bool FButtonVisible = false;
  bool FDroppedDown = false;
  TColor FFlatButtonColor = clBtnFace;
  TWbDropButtonState FDropButtonState = dbsUp;
  bool FMouseOverButton = false;
  TNotifyEvent FOnDropDown;
  TNotifyEvent FOnCloseUp;
  bool FTabOnEnter = false;
  TLeftRight FAlignment = taLeftJustify;
  bool FHasFocus = false;
  bool FMouseOver = false;
  bool FApplyingColor = false;
  std::unique_ptr<TCanvas> FWindowCanvas;
  TWbValidateErrorEvent FOnValidateError;
};

// The published properties every framed edit shares, for a TAVREN_CLASS_IMPL_PUBLISHED list: the
// frame and state colours (stored only when not taken from the frame controller) and the platform
// edit's own. The mask edit adds its mask, text, length and validation; the spin edit does not.
#define WB_FRAMED_EDIT_FROM_CONTROLLER(P) Stored<&Self::NotFromController<P>>()
#define WB_FRAMED_EDIT_PUBLISHED                                                                              \
  PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(), PROPERTY(ParentBiDiMode).Default(true),               \
      PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clWindow),                 \
      PROPERTY(DisabledColor).Idents(ColorIdentMap).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpDisabledColor)          \
          .Default(clBtnFace),                                                                                \
      PROPERTY(FocusColor).Idents(ColorIdentMap).Stored<&Self::IsFocusColorStored>().Default(clWindow),       \
      PROPERTY(FrameColor).Idents(ColorIdentMap).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFrameColor)                \
          .Default(clBtnShadow),                                                                              \
      PROPERTY(FrameController),                                                                              \
      PROPERTY(FrameControllerNotifications).Default(AllFrameControllerNotifications),                        \
      PROPERTY(FrameHotColor).Idents(ColorIdentMap).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFrameHotColor)          \
          .Default(clBtnShadow),                                                                              \
      PROPERTY(FrameHotStyle).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFrameHotStyle).Default(fsFlatBold),           \
      PROPERTY(FrameHotTrack).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFrameHotTrack).Default(false),                \
      PROPERTY(FrameSides).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFrameSides).Default(AllSides),                   \
      PROPERTY(FrameStyle).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFrameStyle).Default(fsFlat),                     \
      PROPERTY(FrameVisible).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFrameVisible).Default(false),                  \
      PROPERTY(FramingPreference).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpFramingPreference).Default(fpXPThemes),   \
      PROPERTY(ReadOnly).Default(false),                                                                      \
      PROPERTY(ReadOnlyColor).Idents(ColorIdentMap).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpReadOnlyColor)          \
          .Default(clInfoBk),                                                                                 \
      PROPERTY(ReadOnlyColorOnFocus).WB_FRAMED_EDIT_FROM_CONTROLLER(fcpReadOnlyColorOnFocus).Default(false),  \
      PROPERTY(TabOnEnter).Default(false), PROPERTY(OnMouseEnter), PROPERTY(OnMouseLeave),                    \
      PROPERTY(Align).Default(alNone), PROPERTY(AutoSelect).Default(true),                                   \
      PROPERTY(AutoSize).Default(true),                                                                       \
      PROPERTY(ParentColor).Default(false), PROPERTY(ParentFont).Default(true),                              \
      PROPERTY(TabOrder), PROPERTY(TabStop).Default(true),                                                    \
      PROPERTY(OnChange), PROPERTY(OnDblClick), PROPERTY(OnEnter), PROPERTY(OnExit),                         \
      PROPERTY(OnKeyDown), PROPERTY(OnKeyPress), PROPERTY(OnKeyUp), PROPERTY(OnMouseDown),                    \
      PROPERTY(OnMouseMove), PROPERTY(OnMouseUp), UNPUBLISHED(Action), UNPUBLISHED(BorderStyle),              \
      UNPUBLISHED(BorderWidth), UNPUBLISHED(DoubleBuffered), UNPUBLISHED(ParentBackground),                    \
      UNPUBLISHED(OnCanResize), UNPUBLISHED(OnResize), UNPUBLISHED_DOCKING

class TWbMaskEdit : public TWbCustomEdit {
  TAVREN_CLASS(TWbMaskEdit, TWbCustomEdit)
 public:
  using TWbCustomEdit::TWbCustomEdit;

 protected:
  String GetDisplayText() override { return GetEditText(); }
};

void WbEditStart();
