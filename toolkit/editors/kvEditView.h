#pragma once
// How an editor is laid out and drawn: TkvCustomEditViewData computes an editor's geometry and
// state from its Properties into a TkvCustomEditViewInfo, which paints the background, the frame
// and the buttons.
// Sources: kvEditViewData.cpp, kvEditViewInfo.cpp.

#include <memory>
#include <vector>

#include "toolkit/editors/kvContainer.h"
#include "toolkit/editors/kvEditButtons.h"
#include "toolkit/editors/kvEditProperties.h"
#include "toolkit/editors/kvEditStyles.h"

// Container states of an editor's view: normal, active (focused), disabled, hot.
constexpr Byte kvesNormal = 1;
constexpr Byte kvesActive = 2;
constexpr Byte kvesDisabled = 4;
constexpr Byte kvesHot = 8;

// The frame and content offsets an editor lays its content out by.
struct TkvContentParams {
  TRect ExternalBorderBounds;
  TRect Offsets;
  Byte Correction1 = 0;
  Byte Correction2 = 0;
  Integer HeightCorrection = 0;
};

// What an auto-sized editor asks of its layout: a height (-1: any), a line count and a width
// (below 0: any).
struct TkvEditSizeRequest {
  Integer Height = -1;
  Integer LineCount = 1;
  Integer Width = -1;
};

using TkvEditButtonStateEvent = TEvent<void(TObject* Sender, Integer& State)>;
using TkvEditButtonTextColorEvent = TEvent<TColor(TObject* Sender, Integer Index)>;
using TkvEditDefaultButtonWidthEvent = TEvent<void(TObject* Sender, Integer Index, Integer& Width)>;
using TkvEditDisplayTextEvent = TEvent<void(TObject* Sender, String& Text)>;
// Custom drawing of an editor's view. A handler sets Done when it painted the part itself; asked
// with no canvas, it says whether it would.
using TkvEditPaintEvent = TEvent<void(TObject* Sender, TkvCanvas* Canvas)>;
using TkvEditDrawBackgroundEvent = TEvent<void(TObject* Sender, TkvCanvas* Canvas, bool& Done)>;
using TkvEditDrawButtonEvent = TEvent<void(TObject* Sender, TkvCanvas* Canvas, Integer Index, bool& Done)>;
using TkvEditDrawButtonBackgroundEvent =
    TEvent<void(TObject* Sender, TkvCanvas* Canvas, Integer Index, const TRect& R, bool& Done)>;
using TkvEditDrawButtonBorderEvent = TEvent<void(TObject* Sender, TkvCanvas* Canvas, Integer Index,
                                                 TRect& BackgroundRect, TRect& ContentRect, bool& Done)>;

// How an editor's view gets its background.
enum TkvEditBackgroundKind {
  ebkCustom,          // the draw-background event paints it
  ebkWithButtons,     // the editor's colour, with the frame and the buttons
  ebkNone,            // nothing: an in-place host shows through
  ebkSolid,           // the editor's colour
  ebkParentImage,     // a copy of what the parent shows behind the editor
  ebkParentBackground // the parent's own background
};

// What an editor's layout computed: bounds, border, colours, states and one button view info
// per visible button.
class TkvCustomEditViewInfo : public TkvContainerViewInfo {
  TAVREN_CLASS(TkvCustomEditViewInfo, TkvContainerViewInfo)
 public:
  TkvCustomEditViewInfo() = default;
  ~TkvCustomEditViewInfo() override;
  void CopyFrom(TkvContainerViewInfo* Other) override;
  void MoveBy(Integer DX, Integer DY) override;

  TkvContainerBorderStyle EffectiveBorderStyle() override { return BorderStyle; }
  void PaintContent(TkvCanvas* Canvas) override;
  TkvRegion* ChangedArea(TkvContainerViewInfo* Older) override;
  // The paint event, then the container's painting.
  void Draw(TkvCanvas* Canvas) override;

  // Virtual operations, in the order descendants know them. The button frames take the button
  // rectangle, draw their lines inside it and hand back what is left for the background, the
  // colours and the content rectangle.
  virtual TClassOf<TkvEditButtonViewInfo> GetButtonViewInfoClass() { return TkvEditButtonViewInfo::ClassInfo(); }
  virtual bool RepaintsOnStateChange() { return true; }
  virtual void DrawButton(TkvCanvas* Canvas, Integer Index);
  virtual void SetDrawBackgroundHandler(TkvEditDrawBackgroundEvent Handler) { OnDrawBackground = Handler; }
  virtual void Draw3DButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, TColor& Background,
                                  TColor& TextColor, TRect& Content, TRect& R);
  virtual void DrawFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, TColor& Background,
                                    TColor& TextColor, TRect& Content, TRect& R);
  virtual void DrawHotFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, TColor& Background,
                                       TColor& TextColor, TRect& Content, TRect& R);
  virtual void DrawNativeButtonFrame(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, TColor& Background,
                                     TColor& TextColor, TRect& Content, TRect& R);
  virtual void DrawSimpleButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, TColor& Background,
                                      TColor& TextColor, TRect& Content, TRect& R);
  virtual void DrawUltraFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, TColor& Background,
                                         TColor& TextColor, TRect& Content, TRect& R, bool Office11);
  virtual void DrawNativeButtonBackground(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, const TRect& R);
  virtual void DrawButtonBackground(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, const TRect& R, TColor Color);
  virtual void DrawButtonClipped(TkvCanvas* Canvas, Integer Index);
  // The theme's frame of a native-style editor and the fill inside it (Mode: 0 an edit, 1 a
  // combo's text, 2 a button-like face).
  virtual void DrawNativeFrame(TkvCanvas* Canvas, bool FillWhole, TColor Color, Integer Mode);
  virtual void DrawButtonBorder(TkvCanvas* Canvas, Integer Index, TRect& R, TRect& Content, TColor& TextColor,
                                TColor& Background);
  virtual void DrawButtonContent(TkvCanvas* Canvas, Integer Index, const TRect& R, TColor TextColor,
                                 TColor Background, bool Offset);
  virtual bool HasTextButton() const;
  // Whether a point (relative to the view's origin) lies on a button.
  virtual bool PointOnButton(const TPoint& P) const;
  // What a hint at P concerns: the hot button's index in the collection, -1 the editor (over its
  // border rectangle), -2 nothing; Area is where that hint holds (a button's bounds, the border
  // rectangle between the left- and the right-aligned buttons), Text the hot button's short hint.
  virtual Integer GetHint(const TPoint& P, TRect& Area, String& Text);
  // The hot button's hint: its short text and the rectangle of a hint window showing it below the
  // cursor at P (screen coordinates); answers whether there is a text.
  virtual bool GetButtonHint(const TPoint& P, TRect& R, bool& IsButton, String& Text);
  // Called once the canvas holds the view's font, before button captions or text are measured or
  // drawn: descendants adjust that font (a link's underline and colour); nothing in the base.
  virtual void PrepareCanvasFont(TkvCanvas*) {}
  bool Repaint(TWinControl* Control, TkvCustomEditViewInfo* Older) { return RepaintDifference(Control, TRect(), Older); }
  // Invalidates on Control's window what differs from Older outside Inner; answers whether a
  // button or the whole changed.
  virtual bool RepaintDifference(TWinControl* Control, const TRect& Inner, TkvCustomEditViewInfo* Older);

  void DrawButtons(TkvCanvas* Canvas);
  bool IsTransparent() const;
  // Makes or frees button view infos until there are Count.
  void SetButtonCount(Integer Count);
  Integer ButtonCount() const { return static_cast<Integer>(Buttons.size()); }

  // Backgrounds. DrawBackgroundByKind paints R (without Excluded unless Keep) the way
  // GetBackgroundKind says; DrawBackgroundByEvent answers whether an in-place host's event
  // painted it.
  TkvEditBackgroundKind GetBackgroundKind();
  void DrawBackgroundByKind(TkvCanvas* Canvas, const TRect& R, const TRect& Excluded, bool Keep);
  bool DrawBackgroundByEvent(TkvCanvas* Canvas);
  // The same into a canvas that shows the editor from its point Offset on (a child control's).
  bool DrawBackgroundByEventAt(TkvCanvas* Canvas, const TPoint& Offset);
  bool HasCustomBackground();
  bool IsBackgroundBorrowed() {
    TkvEditBackgroundKind kind = GetBackgroundKind();
    return kind != ebkWithButtons && kind != ebkSolid;
  }
  bool IsButtonHighlighted(Integer Index) const {
    return Buttons[Index]->State == ebsPressed || Buttons[Index]->State == ebsSelected;
  }
  // The colours a skin gives a button, unless the active style assigns its own.
  void GetPainterColors(TkvEditButtonViewInfo* Button, TColor& Background, TColor& TextColor);

  TkvCustomEdit* Edit = nullptr;
  TkvCustomEditProperties* Properties = nullptr;
  std::vector<std::unique_ptr<TkvEditButtonViewInfo>> Buttons;
  Integer PressedButton = -1;
  Integer HotButton = -1;
  bool MouseActivity = false;
  TkvContainerState PreviousState;
  TColor TextColor = clWindowText;
  TFont* Font = nullptr;
  TRect InnerEditRect;
  TRect ShadowRect;
  TRect BorderExtent;
  bool Enabled = true;
  bool Focused = false;
  bool HasBackground = false;
  bool HasInnerEdit = false;
  bool PaintsDataCopy = false;
  bool IsContainerInnerControl = false;
  bool Designing = false;
  bool Inplace = false;
  bool Selected = false;
  bool HasContentOffsets = false;
  bool Transparent = false;
  Byte PaintOptions = 0;
  HWND WindowHandle = nullptr;
  TkvEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  TkvEditButtonStateEvent OnButtonState;
  TkvEditButtonTextColorEvent OnButtonTextColor;
  TkvEditPaintEvent OnPaint;
  TkvEditDrawBackgroundEvent OnDrawBackground;
  TkvEditDrawButtonEvent OnDrawButton;
  TkvEditDrawButtonBackgroundEvent OnDrawButtonBackground;
  TkvEditDrawButtonBorderEvent OnDrawButtonBorder;

 private:
  bool FPaintingButtons = false;
};

// The background, frame and buttons of an editor's view (FillWhole: also the area inside the
// border; Mode: the native frame's variant).
void DrawEditBackgroundAndButtons(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, bool FillWhole, Integer Mode);
using TkvCustomEditViewInfoClass = TClassOf<TkvCustomEditViewInfo>;

// The constructor arguments of a view data, so that a view data class reference can create one.
class TkvCustomEditViewDataArgs : public TObject {
  TAVREN_CLASS(TkvCustomEditViewDataArgs, TObject)
 public:
  TkvCustomEditViewDataArgs(TkvCustomEditProperties* AProperties, bool AInplace, TkvCustomEditStyle* AStyle)
      : Properties(AProperties), Inplace(AInplace), Style(AStyle) {}
  TkvCustomEditProperties* Properties;
  bool Inplace;
  TkvCustomEditStyle* Style;
};

// The bounds an editor is laid out in to measure it: far beyond any screen, yet small enough that
// the layout's sums, differences and scaled sizes stay within int.
inline constexpr TRect kvMeasuringBounds{0, 0, 0x100000, 0x100000};

// Computes an editor's geometry and state into a view info; needs no editor, so grids lay cells
// out with Properties alone.
class TkvCustomEditViewData : public TPersistent {
  TAVREN_CLASS(TkvCustomEditViewData, TPersistent)
 public:
  using TCreateArg = TkvCustomEditViewDataArgs*;
  explicit TkvCustomEditViewData(TkvCustomEditViewDataArgs* Args);
  // Reads the Properties once the whole object exists, so that descendants' InitFromProperties
  // take part (a constructor would reach only this class's own).
  void AfterConstruction() override;

  // Virtual operations, in the order descendants know them.
  virtual void FillButtonNativeState(TkvEditButtonViewInfo* Button);
  virtual bool CanPressButton(TkvCustomEditViewInfo*, Integer) { return true; }
  virtual Byte GetContainerState(const TRect& Bounds, const TPoint& P, Integer Button, TShiftState Shift,
                                 bool IsMouseEvent);
  virtual void GetDefaultContentOffsets(TRect& R);
  virtual Integer GetNativeState();
  virtual void InitFromProperties();
  virtual Integer InitContentParams(TkvContentParams& Params);
  virtual void InitDefaults();
  virtual void EditValueToDisplayText(const Variant&, String& Text) { Text.clear(); }
  virtual void MeasureButtonsHeight(TkvCanvas* Canvas, bool Inplace, const TkvEditSizeRequest& Request, TSize& Minimum,
                                    TkvCustomEditViewInfo* ViewInfo, TSize& NonClient);
  virtual void GetDefaultContentSize(TSize& Size) { Size = TSize{0, 0}; }
  virtual bool IsButtonPressed(TkvCustomEditViewInfo*, Integer) { return false; }
  virtual void ComputeViewInfo(TkvCanvas* Canvas, const TRect& Bounds, const TPoint& P, Integer Button,
                               TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent);
  virtual void PlaceButton(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, Integer Index, TRect& R);
  virtual void ComputeButtons(TkvCanvas* Canvas, const TRect& Bounds, const TPoint& P, Integer Button,
                              TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent);
  // Fills the view info of visible button Index from Button, then places it in R.
  virtual void FillButtonViewInfo(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, TkvEditButton* Button,
                                  Integer Index, TRect& R);
  virtual void StretchButtons(TkvCustomEditViewInfo* ViewInfo, Integer Total, Integer Remaining);
  virtual void LoadDisplayValue(TkvCanvas*, const Variant&, TkvCustomEditViewInfo*) {}
  virtual TColor GetBorderColor();
  virtual void GetBorderExtent(TRect& R);
  virtual TkvEditBorderStyle GetBorderStyle();
  virtual void GetContentBorderExtent(TkvCanvas* Canvas, TRect& R);
  virtual void GetClientExtent(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, TRect& R);
  virtual void MeasureContent(TkvCanvas* Canvas, const TkvEditSizeRequest& Request, TSize& Minimum, TkvCustomEditViewInfo* ViewInfo,
                              TSize& NonClient);
  virtual void GetEditContentSize(TkvCanvas* Canvas, const Variant& Value, const TkvEditSizeRequest& Request, TSize& Size);
  virtual void GetContentOffsetSize(TSize& Size);
  virtual bool HasShadow();
  virtual bool IsButtonFixedWidth(Integer) { return false; }
  static bool UsesNativeLook(TkvLookAndFeel* LookAndFeel);

  void FillBorderInfo(TkvCustomEditViewInfo* ViewInfo);
  void EditValueToText(const Variant& Value, String& Text);
  TkvEditButtonStyle GetButtonStyle();
  void GetColors(TColor& Background, TColor& Text);
  Byte GetPaintOptions();
  TkvCustomEditStyle* GetEditStyle() const { return FStyle; }
  // Auto size: what borders, buttons and content take for Value.
  void GetEditSize(TkvCanvas* Canvas, const Variant& Value, TSize& Size, const TkvEditSizeRequest& Request);
  // Keeps Size within the editor's constraints (not in place).
  void ConstrainEditSize(TSize& Size);
  void FireDisplayText(String& Text) { FOnDisplayText(this, Text); }
  // Run after EditValueToDisplayText with the text it made, which the handler may change.
  TkvEditDisplayTextEvent GetOnDisplayText() const { return FOnDisplayText; }
  void SetOnDisplayText(TkvEditDisplayTextEvent Value) { FOnDisplayText = Value; }
  Integer DoGetDefaultButtonWidth(Integer Index);
  Integer CaptureButtonIndex();
  bool IsEditFormatActive();
  // The popup border of a drop-down editor laid out into ViewInfo.
  TkvEditPopupBorderStyle ResolvePopupBorderStyle(TkvCustomEditViewInfo* ViewInfo);

  TkvCustomEditProperties* Properties;
  bool Inplace;
  bool CreationFlag = false;
  TkvCustomEdit* Edit = nullptr;
  HWND WindowHandle = nullptr;
  TRect Bounds;
  bool StretchesButtons = false;
  Integer VisibleButtonCount = 0;
  Byte ContainerState = kvesNormal;
  TRect InplaceBorderOffsets;
  TkvContentParams ContentParams;
  bool Enabled = true;
  bool Focused = false;
  bool Designing = false;
  bool Selected = false;
  TAlignment HorzAlignment = taLeftJustify;
  TkvEditVertAlignment VertAlignment = taTopJustify;
  bool UnfocusedRaw = true;
  bool NativeStyle = false;
  bool HasHorzScrollBar = false;
  bool HasVertScrollBar = false;
  TWinControl* InnerEdit = nullptr;
  TColor Color1 = clDefault;
  TColor Color2 = clDefault;
  Integer LeftGroupLeftmost = -1;
  Integer LeftGroupRightmost = -1;
  Integer RightGroupLeftmost = -1;
  Integer RightGroupRightmost = -1;
  Byte PaintOptionsByte = 0;
  TkvEditDefaultButtonWidthEvent OnDefaultButtonWidth;

 private:
  void ComputeButtonStates(const TPoint& P, Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                           Integer PreviousPressed);
  void SetEdgeFlags(TkvCustomEditViewInfo* ViewInfo);
  TkvCustomEditStyle* FStyle;
  TkvEditDisplayTextEvent FOnDisplayText;
};
using TkvCustomEditViewDataClass = TClassOf<TkvCustomEditViewData>;

// Button metrics and the shadow test of editors' layouts.
Integer EditButtonWidth(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button);
Integer EditButtonsContentVerticalOffset(TkvCanvas* Canvas, TkvEditButtonStyle ButtonStyle, bool Native);
Integer NativeInnerEditHeightCorrection(TkvCustomEditProperties* Properties, bool Inplace);
bool EditViewHasShadow(TkvCustomEditViewData* ViewData);
