/*
 * Lays out and paints single-line style edits that can carry a glyph, a preview box, a small
 * button and a popup, each class adding to the one below it. The base edit computes one rectangle
 * for its text and hands it to the window; changes to margins, glyph, font, alignment or size lead
 * back to that step, directly or by recreating the window. Painting runs in a fixed order: the
 * window's own text, then PaintContent where a class shows its content itself, then Painted for
 * glyph and preview. The small buttons keep a pointer to their edit, take their disabled look from
 * it and report presses and releases through events.
 */
#pragma once
// The inspector's edit controls: a plain edit with an optional glyph and preview box (TJyEdit), an
// edit with a small button on its right, an edit that drops down a popup, and a combo box that
// drops down a list of strings. The inspector edits text rows with TJyEdit, combo rows and every
// suffix with TJyComboBox; the controls also stand on forms by themselves.

#include <memory>

#include "rtl/StringList.h"
#include "toolkit/inspector/JyPopupControl.h"
#include "toolkit/inspector/JySharedCommon.h"
#include "toolkit/inspector/JyStdCtrls.h"
#include "vcl/StdCtrls.h"

class TJyCustomEdit;

// Screen cursor of an edit's left margin: a press there selects the whole text.
constexpr TCursor crReversedArrow = 100;

// The four distances, in pixels, between the client edge and the text. Values are not checked
// against the size of the edit, and a change reaches the screen by recreating the owner's window.
// The top margin counts only with top alignment and the bottom one only with bottom alignment.
class TJyMargins : public TPersistent {
  TAVREN_CLASS(TJyMargins, TPersistent)
 public:
  // The owner must not be null: every change asks it for its window without testing the pointer.
  explicit TJyMargins(TJyCustomEdit* Owner) : FOwner(Owner) {}
  void Assign(TPersistent* Source) override;
  Integer GetTop() const { return FTop; }
  void SetTop(Integer Value) { Set(FTop, Value); }
  Integer GetBottom() const { return FBottom; }
  void SetBottom(Integer Value) { Set(FBottom, Value); }
  Integer GetRight() const { return FRight; }
  void SetRight(Integer Value) { Set(FRight, Value); }
  Integer GetLeft() const { return FLeft; }
  void SetLeft(Integer Value) { Set(FLeft, Value); }

 private:
  // Takes the field by reference, so the four setters share one write and one window rebuild.
  void Set(Integer& Field, Integer Value);
  Integer FTop = 0;
  Integer FBottom = 0;
  // Plain back pointer to the edit that holds this object, and so lives at least as long.
  TJyCustomEdit* FOwner;
  Integer FRight = 0;
  Integer FLeft = 0;
};

using TCustomPreviewDrawEvent = TEvent<void(TObject* Sender, TRect PreviewRect)>;

// Base of the edits. It turns margins, glyph, preview and vertical alignment into a formatting
// rectangle, and leaves hooks for descendants: UsesEditText and PaintContent for controls that
// draw their content, Painted for what lies on top.
class TJyCustomEdit : public TCustomEdit {
  TAVREN_CLASS(TJyCustomEdit, TCustomEdit)
  TAVREN_MESSAGES()
 public:
  explicit TJyCustomEdit(TComponent* AOwner);
  ~TJyCustomEdit() override;

  // The text through the platform's conversions (which raise on text that does not convert).
  virtual bool GetAsBoolean();
  virtual TDateTime GetAsDateTime();
  virtual double GetAsFloat();
  virtual Integer GetAsInteger();
  // The plain text, with no conversion, so unlike the other getters this one has nothing to
  // reject.
  virtual String GetAsString() { return GetText(); }
  // True: the window's own edit text shows; false: the control paints its content itself.
  virtual bool UsesEditText() { return true; }
  // The area for the text in client coordinates. UpdateEditRect calls it, so an override changes
  // where the window puts its text. It measures the font and therefore needs a window.
  virtual TRect GetEditRect();
  // The area InvalidatePreview marks for repainting. It follows the glyph's width and loses a
  // pixel on each side when the preview border is on.
  virtual TRect GetPreviewRect();
  // Called from the paint handler only when UsesEditText is false, after the window has painted
  // itself and with the caret hidden. An exception may leave it; the caret is shown again first.
  virtual void PaintContent() {}
  // Writes a fixed English word, which GetAsBoolean later reads back through StrToBool.
  virtual void SetAsBoolean(bool Value) { SetText(Value ? "True" : "False"); }
  virtual void SetAsDateTime(TDateTime Value);
  virtual void SetAsFloat(double Value);
  virtual void SetAsInteger(Integer Value);
  virtual void SetAsString(const String& Value) { SetText(Value); }

  // Height of a line in the edit's current font, measured on the canvas. It does not check for a
  // window itself, so call it only when there is one.
  Integer TextHeight();
  // Gives the edit window its formatting rectangle.
  void UpdateEditRect();
  // Makes the glyph's bottom left colour transparent, moves the text aside and recreates the
  // window. It runs by itself when the bitmap changes.
  void UpdateGlyph();
  void InvalidatePreview();
  void DoGlyphClick() { FOnGlyphClick(this); }
  // Public way to RecreateWnd for TJyMargins, which is not a descendant of the edit.
  void RecreateWindow() { RecreateWnd(); }

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  // Copies into the edit's own bitmap, so the caller keeps its object. The copy changes the
  // bitmap, whose change event then updates the layout.
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
  bool GetInplace() const { return FInplace; }
  void SetInplace(bool Value) { FInplace = Value; }
  TJyMargins* GetInnerMargins() const { return FInnerMargins.get(); }
  // Copies the four values; the edit's margins object itself is never replaced.
  void SetInnerMargins(TJyMargins* Value) { FInnerMargins->Assign(Value); }
  bool GetPreviewBorder() const { return FPreviewBorder; }
  void SetPreviewBorder(bool Value);
  bool GetShowPreview() const { return FShowPreview; }
  void SetShowPreview(bool Value);
  TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment Value);
  bool GetWantTabs() const { return FWantTabs; }
  // Needs no repaint or new window: the flag is read each time Windows asks which keys the edit
  // wants.
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  // The password character as a form stores it: one character ('*'), #0 or nothing for none;
  // a longer text raises EConvertError.
  String GetPasswordCharText() const { return GetPasswordChar() ? String(1, GetPasswordChar()) : String(); }
  void SetPasswordCharText(const String& Value);
  TNotifyEvent GetOnGlyphClick() const { return FOnGlyphClick; }
  void SetOnGlyphClick(TNotifyEvent Value) { FOnGlyphClick = Value; }
  // The device context behind it is released at the end of each paint, so do not keep its handle
  // between messages.
  TControlCanvas* GetCanvas() const { return FCanvas.get(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Hook for a changed text. This class does not call it; TJyEdit does, from Change.
  virtual void TextChanged() {}
  // Hook for drawing over the finished edit, the last step before the canvas gives up its device
  // context. It runs whether or not the edit shows its own text.
  virtual void Painted() {}
  void WMPaint(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);

 private:
  void GlyphChanged(TObject* Sender);

  TAlignment FAlignment = taLeftJustify;
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TBitmap> FGlyph;
  bool FInplace = false;
  // Created with a pointer to this edit, so it must not be handed over to another one.
  std::unique_ptr<TJyMargins> FInnerMargins;
  bool FPreviewBorder = false;
  bool FShowPreview = false;
  TVerticalAlignment FVerticalAlignment = vaMiddle;
  bool FWantTabs = false;
  TNotifyEvent FOnGlyphClick;
};

// Adds what the user sees and does: it draws the glyph and the preview box, swallows Return, and
// selects the whole text on a press in the first pixels at the left. It also renews the text
// rectangle after a new size or font.
class TJyEdit : public TJyCustomEdit {
  TAVREN_CLASS(TJyEdit, TJyCustomEdit)
  TAVREN_MESSAGES()
 public:
  using TJyCustomEdit::TJyCustomEdit;
  // Called at each paint while the preview is shown, with the box already reduced by a pixel on
  // each side. An override that does not call this one replaces the event.
  virtual void DrawPreview(const TRect& Rect) { FOnCustomPreviewDraw(this, Rect); }
  TCustomPreviewDrawEvent GetOnCustomPreviewDraw() const { return FOnCustomPreviewDraw; }
  void SetOnCustomPreviewDraw(TCustomPreviewDrawEvent Value) { FOnCustomPreviewDraw = Value; }

 protected:
  void KeyPress(Char& Key) override;
  void Resize() override;
  void Change() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void Painted() override;
  void CMFontChanged(TMessage& Message);

 private:
  TCustomPreviewDrawEvent FOnCustomPreviewDraw;
};

// A button that lives beside an edit. A left press moves the focus to the edit, and OnPress fires
// as soon as the mouse goes down, OnRelease when it comes up. Descendants supply only width and
// look, in their constructor and Paint.
class TJySmallButton : public TCustomControl {
  TAVREN_CLASS(TJySmallButton, TCustomControl)
  TAVREN_MESSAGES()
 public:
  explicit TJySmallButton(TComponent* AOwner);
  bool GetDown() const { return FDown; }
  // Repaints the button in its new look.
  void SetDown(bool Value);
  bool GetHot() const { return FHot; }
  // Repaints only when the value changes, so repeated calls cost nothing.
  void SetHot(bool Value);
  TNotifyEvent GetOnPress() const { return FOnPress; }
  void SetOnPress(TNotifyEvent Value) { FOnPress = Value; }
  TNotifyEvent GetOnRelease() const { return FOnRelease; }
  void SetOnRelease(TNotifyEvent Value) { FOnRelease = Value; }

 protected:
  // Null when the button was created with an owner that is not a TJyCustomEdit; test it before
  // use.
  TJyCustomEdit* OwnerEdit() const { return FOwnerEdit; }
  // Theme state of the button: 1 normal, 2 hot, 3 pressed, 4 disabled.
  Integer ThemeState() const;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void WMEraseBkgnd(TMessage& Message);

 private:
  bool FDown = false;
  bool FHot = false;
  // Set once in the constructor from the owner and not owned by the button.
  TJyCustomEdit* FOwnerEdit;
  TNotifyEvent FOnPress;
  TNotifyEvent FOnRelease;
};

// Push button with a centred caption, 21 pixels wide at first. It draws by theme when there is
// one, else as a classic frame, or as a flat box while pressed.
class TJyExecuteButton : public TJySmallButton {
  TAVREN_CLASS(TJyExecuteButton, TJySmallButton)
 public:
  explicit TJyExecuteButton(TComponent* AOwner);

 protected:
  void Paint() override;
};

// Arrow button in the look of a combo box, 16 pixels wide at first. The arrow comes from the theme
// or the system's frame drawing, so no caption is drawn.
class TDropDownButton : public TJySmallButton {
  TAVREN_CLASS(TDropDownButton, TJySmallButton)
 public:
  explicit TDropDownButton(TComponent* AOwner);

 protected:
  void Paint() override;
};

class TJyCustomButtonEdit : public TJyEdit {
  TAVREN_CLASS(TJyCustomButtonEdit, TJyEdit)
  TAVREN_MESSAGES()
 public:
  explicit TJyCustomButtonEdit(TComponent* AOwner);
  // The popup and the button go while the edit is whole, so none of their events reaches an
  // edit that is half gone.
  void BeforeDestruction() override;
  // The button and the popup are made here rather than in the constructor, so that the classes
  // a descendant names are the ones used.
  void AfterConstruction() override;

  virtual TClassOf<TJySmallButton> ButtonClass();
  virtual TClassOf<TJyPopupControl> PopupClass();
  // By default the popup's text becomes the edit's text; a descendant that fills in its text
  // another way overrides this.
  virtual void SetTextFromPopup(const String& Text) { SetText(Text); }
  // Does nothing here; descendants that need to set up their popup override it.
  virtual void PreparePopup(TPoint /*Point*/) {}
  virtual void PopupSelect(TObject* Sender, const String& Text);
  virtual void PlaceButton();
  TRect GetEditRect() override;

  virtual void ButtonPressed(TObject* Sender);
  // Has the shape of an event handler but drops the sender: listeners receive the edit, not the
  // button.
  void DoButtonClick(TObject* /*Sender*/) { FOnButtonClick(this); }
  TJySmallButton* GetButton() const { return FButton; }
  TJyPopupControl* GetPopup() const { return FPopup; }
  TNotifyEvent GetOnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(TNotifyEvent Value) { FOnButtonClick = Value; }

 protected:
  void Resize() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMWindowPosChanged(TMessage& Message);

 private:
  void PopupCloseUp(TObject* Sender);
  // Starts as null, so code that can run before the button is made has to test it. The same holds
  // for the popup.
  TJySmallButton* FButton = nullptr;
  TJyPopupControl* FPopup = nullptr;
  TNotifyEvent FOnButtonClick;
};

// The first value keeps the edit's own text on show; with the second UsesEditText is false and the
// control paints its content through PaintContent.
enum TDropDownStyle { dsDropDown, dsDropDownList };
TAVREN_ENUM_INFO(TDropDownStyle, dsDropDown, dsDropDownList);

class TJyPopupEdit : public TJyCustomButtonEdit {
  TAVREN_CLASS(TJyPopupEdit, TJyCustomButtonEdit)
  TAVREN_MESSAGES()
 public:
  using TJyCustomButtonEdit::TJyCustomButtonEdit;
  void BeforeDestruction() override {
    // Cleared directly and not through SetDroppedDown, and before the inherited teardown, so the
    // edit already counts as closed there and this step fires no OnCloseUp.
    FDroppedDown = false;
    inherited::BeforeDestruction();
  }
  virtual void SetStyle(TDropDownStyle Value);
  TClassOf<TJySmallButton> ButtonClass() override;
  bool UsesEditText() override { return FStyle != dsDropDownList; }
  TRect GetEditRect() override;
  void PaintContent() override;
  void PopupSelect(TObject* Sender, const String& Text) override;
  void ButtonPressed(TObject* Sender) override;

  // Opens or closes the popup; closing releases the mouse and fires OnCloseUp.
  void SetDroppedDown(bool Value);
  bool GetDroppedDown() const { return FDroppedDown; }
  // Fires the event only; it does not close anything. SetDroppedDown is the call that changes the
  // state.
  void DoCloseUp() { FOnCloseUp(this); }
  void DoSelect() { FOnSelect(this); }

  TDropDownStyle GetStyle() const { return FStyle; }
  bool GetHideFocus() const { return FHideFocus; }
  void SetHideFocus(bool Value);
  TNotifyEvent GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TNotifyEvent Value) { FOnCloseUp = Value; }
  TNotifyEvent GetOnSelect() const { return FOnSelect; }
  void SetOnSelect(TNotifyEvent Value) { FOnSelect = Value; }

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // A drop-down list shows the arrow over its whole width, an editable drop-down the default.
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void VisibleChanging() override;
  void DoEnter() override;
  void DoExit() override;
  void CMVisibleChanged(TMessage& Message);
  void WMShowWindow(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);

 private:
  void OpenPopup();
  void CloseOpenPopup();
  TDropDownStyle FStyle = dsDropDown;
  bool FHideFocus = false;
  TNotifyEvent FOnCloseUp;
  TNotifyEvent FOnSelect;
  bool FDroppedDown = false;
};

// Offers a list of strings in the popup. The strings live in this control, and the look of the
// list is held in plain properties whose setters, images and item index aside, only store the
// value.
class TJyComboBox : public TJyPopupEdit {
  TAVREN_CLASS(TJyComboBox, TJyPopupEdit)
 public:
  explicit TJyComboBox(TComponent* AOwner);
  ~TJyComboBox() override;

  TClassOf<TJyPopupControl> PopupClass() override;
  // Deliberately empty, so the inherited step that would copy the popup's text into the edit has
  // no effect for this class.
  void SetTextFromPopup(const String&) override {}
  void PreparePopup(TPoint Point) override;
  void PopupSelect(TObject* Sender, const String& Text) override;
  void DrawPreview(const TRect& Rect) override;
  TJyPopupList* GetPopupList() const;

  TItemsDisplayMode GetDisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TItemsDisplayMode Value) { FDisplayMode = Value; }
  TColor GetDropDownColor() const { return FDropDownColor; }
  void SetDropDownColor(TColor Value) { FDropDownColor = Value; }
  Integer GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer Value) { FDropDownCount = Value; }
  TColor GetHighlightTextColor() const { return FHighlightTextColor; }
  void SetHighlightTextColor(TColor Value) { FHighlightTextColor = Value; }
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  Integer GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value) { FItemHeight = Value; }
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  TStrings* GetItems() const { return FItems.get(); }
  // Copies the strings into the control's own list; the caller keeps and frees the one passed in.
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  TColor GetSelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value) { FSelectionColor = Value; }

 protected:
  void TextChanged() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TItemsDisplayMode FDisplayMode = dmDefault;
  TColor FDropDownColor = clWindow;
  Integer FDropDownCount = 8;
  TColor FHighlightTextColor = clHighlightText;
  // A plain pointer to an image list that this control does not own.
  TCustomImageList* FImages = nullptr;
  Integer FItemHeight = 16;
  // -1 lies outside the zero-based list, so a new combo box starts with no item chosen.
  Integer FItemIndex = -1;
  std::unique_ptr<TJyStrings> FItems;
  TColor FSelectionColor = clHighlight;
};

// Registers the edit controls for form reading.
void JyEditStart();
