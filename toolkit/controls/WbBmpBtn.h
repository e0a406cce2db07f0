/*
 * Declares a button that shows one of several pictures and the object that holds those pictures.
 * The picture set is a persistent object of its own: it owns the bitmaps, and an edit to one is
 * reported through a single change event that carries the set as its sender. The button owns one
 * such set and keeps its settings beside it. It stores the Down property apart from the state that
 * describes its current look, so being stuck down and being drawn as pressed are two separate
 * facts.
 */
#pragma once
// The Wb bitmap button: a focusable push button drawn from up to six bitmaps (up, up and focused,
// disabled, down, stuck down, hot). It can size itself to its up bitmap, stretch or tile it, or
// place it beside the caption; it can stick down in a group of buttons, and draws a plain,
// single-line or 3-D border.

#include <memory>

#include "toolkit/controls/WbCommon.h"
#include "vcl/Buttons.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

// Broadcast to the parent's controls by a grouped button: WParam the group, LParam the sender.
constexpr UINT CM_WBBUTTONPRESSED = 9248;

// The bitmap setters copy contents with Assign instead of adopting the pointer. The caller
// therefore still owns what it passes in, and a pointer obtained from a getter stays good after a
// new picture is set.
class TWbButtonBitmaps : public TPersistent {
  TAVREN_CLASS(TWbButtonBitmaps, TPersistent)
 public:
  TWbButtonBitmaps();
  ~TWbButtonBitmaps() override;
  void Assign(TPersistent* Source) override;

  TBitmap* GetUp() const { return FUp.get(); }
  virtual void SetUp(TBitmap* Value) { FUp->Assign(Value); }
  TBitmap* GetUpAndFocused() const { return FUpAndFocused.get(); }
  virtual void SetUpAndFocused(TBitmap* Value) { FUpAndFocused->Assign(Value); }
  TBitmap* GetDisabled() const { return FDisabled.get(); }
  virtual void SetDisabled(TBitmap* Value) { FDisabled->Assign(Value); }
  TBitmap* GetDown() const { return FDown.get(); }
  virtual void SetDown(TBitmap* Value) { FDown->Assign(Value); }
  TBitmap* GetStayDown() const { return FStayDown.get(); }
  virtual void SetStayDown(TBitmap* Value) { FStayDown->Assign(Value); }
  TBitmap* GetHot() const { return FHot.get(); }
  virtual void SetHot(TBitmap* Value) { FHot->Assign(Value); }
  TColor GetTransparentColor() const { return FTransparentColor; }
  virtual void SetTransparentColor(TColor Value);
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 private:
  // The sender handed on is the set, not the bitmap that changed, so a listener cannot tell from
  // it which picture was edited.
  void ImageChanged(TObject*) { FOnChange(this); }
  std::unique_ptr<TBitmap> FUp, FUpAndFocused, FDisabled, FDown, FStayDown, FHot;
  // One colour serves the whole set, so the pictures should share the same background colour.
  TColor FTransparentColor = clOlive;
  TNotifyEvent FOnChange;
};

enum TBtnSize { bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton };
TAVREN_ENUM_INFO(TBtnSize, bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton);
enum TButtonBorder { bbNone, bbSingle, bbButton };
TAVREN_ENUM_INFO(TButtonBorder, bbNone, bbSingle, bbButton);
// The look of the button.
enum TWbButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TWbBmpButton : public TCustomControl {
  TAVREN_CLASS(TWbBmpButton, TCustomControl)
  TAVREN_MESSAGES()
 public:
  explicit TWbBmpButton(TComponent* AOwner);
  ~TWbBmpButton() override;
  void Click() override;
  // In the VCL the Left, Top, Width and Height setters all go through SetBounds, so this override
  // sees a size change made by way of any of them.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  TWbButtonBitmaps* GetBitmaps() const { return FBitmaps.get(); }
  // Copies into the existing set. FBitmaps keeps pointing at the same object, and the caller keeps
  // Value.
  void SetBitmaps(TWbButtonBitmaps* Value) { FBitmaps->Assign(Value); }
  bool GetAllowAllUp() const { return FAllowAllUp; }
  virtual void SetAllowAllUp(bool Value);
  TButtonBorder GetButtonBorder() const { return FButtonBorder; }
  virtual void SetButtonBorder(TButtonBorder Value);
  TBtnSize GetButtonSize() const { return FButtonSize; }
  virtual void SetButtonSize(TBtnSize Value);
  TButtonStyle GetButtonStyle() const { return FButtonStyle; }
  virtual void SetButtonStyle(TButtonStyle Value);
  bool GetDown() const { return FDown; }
  virtual void SetDown(bool Value);
  Integer GetCaptionDownOffset() const { return FCaptionDownOffset; }
  virtual void SetCaptionDownOffset(Integer Value);
  Integer GetGroupIndex() const { return FGroupIndex; }
  virtual void SetGroupIndex(Integer Value);
  TButtonLayout GetLayout() const { return FLayout; }
  virtual void SetLayout(TButtonLayout Value);
  Integer GetMargin() const { return FMargin; }
  virtual void SetMargin(Integer Value);
  TModalResult GetModalResult() const { return FModalResult; }
  // A plain store with no repaint, since the modal result has no part in the button's look.
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool GetShowDownPattern() const { return FShowDownPattern; }
  virtual void SetShowDownPattern(bool Value);
  bool GetShowFocus() const { return FShowFocus; }
  virtual void SetShowFocus(bool Value);
  Integer GetSpacing() const { return FSpacing; }
  virtual void SetSpacing(Integer Value);

  TWbButtonState GetState() const { return FState; }
  // Caption and glyph places for a client of Width x Height (empty glyph when it takes no part).
  void CalcLayout(const TRect& Client, TBitmap* Image, TRect& CaptionRect, TRect& GlyphRect);

 protected:
  void Paint() override;
  // The VCL calls this once the component has been read from its form, when the stored properties
  // are in place.
  void Loaded() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;

 private:
  void BitmapsChanged(TObject* Sender);
  void ApplySizeRule();
  bool NewStyle() const;
  void UpdateExclusive();
  void Finish(bool Clicked);
  // The result is a plain pointer, while Embossed belongs to the caller. If the returned bitmap is
  // the one held in Embossed, it lasts only as long as the caller's variable, so keep that
  // variable alive until drawing is done.
  TBitmap* ChooseImage(std::unique_ptr<TBitmap>& Embossed);
  // The sender in LParam lets a receiver tell its own broadcast from a neighbour's.
  void CMButtonPressed(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMLookChanged(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  // Windows sends this message to ask which keys the control wants for itself instead of leaving
  // them to dialog navigation.
  void WMGetDlgCode(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);

  std::unique_ptr<TWbButtonBitmaps> FBitmaps;
  bool FAllowAllUp = false;
  TButtonBorder FButtonBorder = bbNone;
  TBtnSize FButtonSize = bszButtonToBitmap;
  TButtonStyle FButtonStyle = bsAutoDetect;
  bool FDown = false;
  Integer FCaptionDownOffset = 1;
  Integer FGroupIndex = 0;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  TModalResult FModalResult = mrNone;
  bool FShowDownPattern = true;
  bool FShowFocus = true;
  Integer FSpacing = 4;
  TWbButtonState FState = bsUp;
  bool FTracking = false;
  bool FFocused = false;
  bool FMouseOver = false;
};

void WbBmpBtnStart();
