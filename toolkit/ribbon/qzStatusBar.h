/*
 * Declares the contracts between a status bar, its panels, its painter and the exchangeable styles
 * that fill the panels. A bar asks a panel's style for its minimum width and lets it draw through
 * DrawContent, while the style reads fonts, images and colours back from the bar through
 * IqzStatusBarSite. The panel sits between them: it owns the style, and the style holds only a
 * plain pointer back. Derived styles override the virtual hooks of the base style and keep their
 * extra data in objects of their own, such as a collection of lamps, four key appearances or a
 * link to a container control.
 */
#pragma once
// Panel styles of a status bar: what a panel shows, how wide its content must be and how it is
// drawn. Text (an image and one line with an ellipsis mode), state indicators (a row of lamps),
// keyboard state (Caps, Num and Scroll Lock and Insert) and container (a control hosting other
// controls over the panel). The styles reach the status bar, its panels and its painter only
// through IqzStatusBarSite, TqzStatusBarPanel and TqzStatusBarPainter below.

#include <memory>
#include <vector>

#include "rtl/Collection.h"
#include "rtl/Sets.h"
#include "rtl/TypInfo.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/foundation/kvControls.h"
#include "toolkit/foundation/kvGraphics.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

// Declared ahead because the panel class hands out style pointers and takes a style class before
// the style itself is defined.
class TqzStatusBarPanelStyle;
using TqzStatusBarPanelStyleClass = TClassOf<TqzStatusBarPanelStyle>;
class TqzStatusBarPainter;

// What the styles need of the status bar that owns their panels' collection.
class IqzStatusBarSite {
 public:
  // Virtual so that deleting a bar through this interface runs the destructor of the implementing
  // class.
  virtual ~IqzStatusBarSite() = default;
  // The status bar as a control: name, owner, state, enabled, parent of container controls.
  virtual TWinControl* StatusBarControl() = 0;
  // Used as the panel colour while a style has no colour of its own.
  virtual TColor StatusBarColor() = 0;
  // May be null; a style that follows the bar's font then keeps the font it has.
  virtual TFont* StatusBarFont() = 0;
  // May be null, in which case text panels draw no image and their text starts further left.
  virtual TCustomImageList* StatusBarImages() = 0;
  virtual TkvCanvas* StatusBarCanvas() = 0;
  // The collection in which a style finds its neighbours, for instance to learn whether its panel
  // is the last one. Styles accept null here.
  virtual TCollection* StatusBarPanels() = 0;
  // While this answers true, StatusBarPainter must not be null: the last panel's style asks it for
  // the grip size without a check.
  virtual bool ShowsSizeGrip() = 0;
  // Replaces clDefault by the status bar's text colour.
  virtual void GetDefaultTextColor(TColor& Color, bool Active) = 0;
  virtual void RefreshStatusBar() = 0;
  virtual bool CanChangePanelStyle() = 0;
  virtual TqzStatusBarPainter* StatusBarPainter() = 0;
};

// A panel of a status bar: it owns its style.
class TqzStatusBarPanel : public TCollectionItem {
  TAVREN_CLASS(TqzStatusBarPanel, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  // The text before OnGetText has had a chance to replace it for one drawing.
  virtual String GetText() = 0;
  virtual bool GetVisible() = 0;
  virtual Integer GetBevel() = 0;
  // May be null, since a panel can have no style; callers have to check.
  virtual TqzStatusBarPanelStyle* GetPanelStyle() = 0;
  // Rebuilds the panel's style for the class (none: no style).
  virtual void SetPanelStyleClass(TqzStatusBarPanelStyleClass Value) = 0;
  // Runs when a style asks its panel to bring itself up to date.
  virtual void UpdatePanel() = 0;
  // Opens the collection item's change notification to the styles. With AllItems false the change
  // concerns this panel alone, with true the whole collection.
  void PanelChanged(bool AllItems) { Changed(AllItems); }
  // Null while the panel is in no collection or the collection's owner is not a status bar site.
  IqzStatusBarSite* StatusBar() const;
};

// How a status bar is painted: operations of the painter class, through one instance.
class TqzStatusBarPainter : public TObject {
  TAVREN_CLASS(TqzStatusBarPainter, TObject)
 public:
  // Called before the style's own AdjustTextColor, so a colour set here other than clDefault is
  // final for a text panel.
  virtual void AdjustTextColor(IqzStatusBarSite* Bar, TColor& Color, bool Active) = 0;
  // AdjustContentRect uses only the width, to keep the last panel's content clear of the grip.
  virtual TSize SizeGripSize(IqzStatusBarSite* Bar) = 0;
  virtual Integer SeparatorWidth() = 0;
  virtual void DrawCellFrame(IqzStatusBarSite* Bar, Integer Bevel, const TRect& R, TkvCanvas* Canvas) = 0;
  // The base DrawContent consists of this call, so a style that draws more calls the inherited
  // version first and paints over the result.
  virtual void DrawPanel(IqzStatusBarSite* Bar, TqzStatusBarPanel* Panel, TkvCanvas* Canvas, const TRect& R) = 0;
  // TextRect is an in and out value: the text style fills it with R beforehand, and the painter
  // changes it only where the text needs another place.
  virtual void GetPanelTextRect(IqzStatusBarSite* Bar, TqzStatusBarPanel* Panel, const TRect& R, TRect& TextRect) = 0;
  virtual void DrawBackground(IqzStatusBarSite* Bar, TkvCanvas* Canvas, const TRect& R) = 0;
};

// ---- Base style -------------------------------------------------------------------------------

class TqzStatusBarPanelStyle : public TPersistent {
  TAVREN_CLASS(TqzStatusBarPanelStyle, TPersistent)
 public:
  using TCreateArg = TqzStatusBarPanel*;
  // AOwner may be null. The style then works on its own, with default colours and no change
  // notifications.
  explicit TqzStatusBarPanelStyle(TqzStatusBarPanel* AOwner);
  ~TqzStatusBarPanelStyle() override;

  // The public entry for copying a style; derived classes extend DoAssign instead, so that their
  // copying also runs inside the collection update.
  void Assign(TPersistent* Source) override;
  virtual void AdjustTextColor(TColor& AColor, bool Active);
  virtual bool CanBeRemoved();
  virtual bool AllowsFreeWidth();
  virtual void NotifyPanel();
  // Shrinks R in place for the part of the panel that is not available to content.
  virtual void AdjustContentRect(TRect& R);
  virtual TColor GetDefaultColor();
  // An override calls the inherited version first. That version restores the defaults, so fields
  // copied before the call would be lost again.
  virtual void DoAssign(TqzStatusBarPanelStyle* Source);
  // R is passed by value, so an override can move its edges while it places content without
  // disturbing the caller's rectangle.
  virtual void DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter);
  virtual Integer GetMinWidth();
  virtual Integer ExtraQuery();
  virtual bool DrawsItemFrames();
  virtual void ExtraNotification();
  virtual void VisibleChanged();
  // Copies the bar's font again for a style that follows it; a style with its own font ignores the
  // call.
  virtual void ParentFontChanged();
  // Also runs as the first step of DoAssign. An override resets its own fields and calls the
  // inherited version, which resets alignment, colour and font.
  virtual void RestoreDefaults();

  TqzStatusBarPanel* GetPanel() const noexcept { return FOwner; }
  TPersistent* GetOwner() override;
  // Looked up through the panel on each call and not cached, so the answer follows the panel if
  // its collection or owner changes. Callers check for null.
  IqzStatusBarSite* GetStatusBar() const;
  TAlignment GetAlignment() const noexcept { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TColor GetColor();
  // Passing the value already held in FColor does not mark the colour as assigned.
  void SetColor(TColor Value);
  // Serves as the Stored test of the Color property, so a colour that merely follows the bar is
  // not written out as a fixed one.
  bool IsColorStored() const noexcept { return FColorAssigned; }
  // The style keeps ownership. Changing the returned font counts as giving the style its own font
  // and switches ParentFont off.
  TFont* GetFont() const noexcept { return FFont.get(); }
  // Copies Value into the style's font object; the caller keeps its own font, and pointers from
  // GetFont stay valid.
  void SetFont(TFont* Value);
  // The opposite of ParentFont: a font copied from the bar is not stored, so the panel picks up
  // the bar's font again after loading.
  bool IsFontStored() const noexcept { return !FParentFont; }
  bool GetParentFont() const noexcept { return FParentFont; }
  void SetParentFont(bool Value);

 protected:
  // Pairs with EndPanelsUpdate, also when an exception passes between the two. Both do nothing for
  // a style without a panel or a collection.
  void BeginPanelsUpdate();
  void EndPanelsUpdate();
  void PanelChanged(bool AllItems = false);
  void OwnFontChanged(TObject* Sender);

 private:
  // Not owned: the panel owns the style. The destructor clears it, which turns the guarded calls
  // into no-ops.
  TqzStatusBarPanel* FOwner;
  TAlignment FAlignment = taLeftJustify;
  // Means something only while FColorAssigned is true, but SetColor compares against it in either
  // state.
  TColor FColor = clBlack;
  bool FColorAssigned = false;
  std::unique_ptr<TFont> FFont;
  // Goes false on a change to FFont, so code that copies the bar's font in has to set it back
  // afterwards.
  bool FParentFont = true;
};

// ---- Text -------------------------------------------------------------------------------------

enum TqzStatusBarEllipsisType { qzetNone, qzetTruncate, qzetSmartPath };
// The values index the ellipsis table in the text style's DrawContent; a new mode needs an entry
// there at the same position.
TAVREN_ENUM_INFO(TqzStatusBarEllipsisType, qzetNone, qzetTruncate, qzetSmartPath);

class TqzStatusBarTextPanelStyle;
using TqzStatusBarTextEvent = TEvent<void(TObject* Sender, TRect R, String& AText)>;

class TqzStatusBarTextPanelStyle : public TqzStatusBarPanelStyle {
  TAVREN_CLASS(TqzStatusBarTextPanelStyle, TqzStatusBarPanelStyle)
 public:
  explicit TqzStatusBarTextPanelStyle(TqzStatusBarPanel* AOwner);
  void DoAssign(TqzStatusBarPanelStyle* Source) override;
  void DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) override;
  void RestoreDefaults() override;

  bool GetAutoHint() const noexcept { return FAutoHint; }
  // At most one text panel of a status bar has AutoHint on.
  void SetAutoHint(bool Value);
  Integer GetImageIndex() const noexcept { return FImageIndex; }
  // Out of range values are accepted and simply draw no image, so the index may be set before the
  // image list is filled.
  void SetImageIndex(Integer Value);
  TqzStatusBarEllipsisType GetEllipsisType() const noexcept { return FEllipsisType; }
  void SetEllipsisType(TqzStatusBarEllipsisType Value);
  // The handler gets the rectangle as a copy and the text by reference: it can replace the text
  // being drawn but not move it. The panel's stored text stays as it is.
  TqzStatusBarTextEvent GetOnGetText() const { return FOnGetText; }
  void SetOnGetText(TqzStatusBarTextEvent Value) { FOnGetText = Value; }

 private:
  // Set directly by the SetAutoHint of other text styles on the same bar, so it can go false
  // without a call on this object.
  bool FAutoHint = false;
  Integer FImageIndex = -1;
  TqzStatusBarEllipsisType FEllipsisType = qzetNone;
  // Neither RestoreDefaults nor DoAssign touches the handler; it stays with the style it was set
  // on.
  TqzStatusBarTextEvent FOnGetText;
};

// ---- State indicators -------------------------------------------------------------------------

enum TqzStatusBarStateIndicatorType { sitOff, sitYellow, sitBlue, sitGreen, sitRed, sitTeal, sitPurple };
TAVREN_ENUM_INFO(TqzStatusBarStateIndicatorType, sitOff, sitYellow, sitBlue, sitGreen, sitRed, sitTeal, sitPurple);

// Loads the lamp of the type into Bitmap (16-colour, 17 x 8, its corner colour transparent).
void LoadStateIndicatorBitmap(TBitmap* Bitmap, TqzStatusBarStateIndicatorType IndicatorType);

// One lamp of the row. The item owns its bitmap and only lends it through GetIndicatorBitmap, so
// the pointer must not outlive the item.
class TqzStatusBarStateIndicatorItem : public TCollectionItem {
  TAVREN_CLASS(TqzStatusBarStateIndicatorItem, TCollectionItem)
 public:
  explicit TqzStatusBarStateIndicatorItem(TCollection* Collection);
  ~TqzStatusBarStateIndicatorItem() override;
  void Assign(TPersistent* Source) override;
  TqzStatusBarStateIndicatorType GetIndicatorType() const noexcept { return FIndicatorType; }
  void SetIndicatorType(TqzStatusBarStateIndicatorType Value);
  bool GetVisible() const noexcept { return FVisible; }
  void SetVisible(bool Value);
  TBitmap* GetIndicatorBitmap() const noexcept { return FIndicatorBitmap.get(); }

 private:
  TqzStatusBarStateIndicatorType FIndicatorType = sitOff;
  bool FVisible = true;
  std::unique_ptr<TBitmap> FIndicatorBitmap;
};

// A typed view of TCollection. Add and GetItem cast without a check, so the collection must hold
// nothing but TqzStatusBarStateIndicatorItem objects.
class TqzStatusBarStateIndicators : public TCollection {
  TAVREN_CLASS(TqzStatusBarStateIndicators, TCollection)
 public:
  TqzStatusBarStateIndicators();
  TqzStatusBarStateIndicatorItem* Add() { return static_cast<TqzStatusBarStateIndicatorItem*>(TCollection::Add()); }
  TqzStatusBarStateIndicatorItem* GetItem(Integer Index) const {
    return static_cast<TqzStatusBarStateIndicatorItem*>(GetItems(Index));
  }
  TNotifyEvent OnChange;

 protected:
  // The hook TCollection calls after a change; Item is null when the change concerns more than a
  // single item.
  void Update(TCollectionItem* Item) override;
};

class TqzStatusBarStateIndicatorPanelStyle : public TqzStatusBarPanelStyle {
  TAVREN_CLASS(TqzStatusBarStateIndicatorPanelStyle, TqzStatusBarPanelStyle)
 public:
  explicit TqzStatusBarStateIndicatorPanelStyle(TqzStatusBarPanel* AOwner);
  ~TqzStatusBarStateIndicatorPanelStyle() override;
  bool AllowsFreeWidth() override;
  void DoAssign(TqzStatusBarPanelStyle* Source) override;
  void DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) override;
  Integer GetMinWidth() override;
  void RestoreDefaults() override;

  TqzStatusBarStateIndicators* GetIndicators() const noexcept { return FIndicators.get(); }
  void SetIndicators(TqzStatusBarStateIndicators* Value);
  Integer GetSpacing() const noexcept { return FSpacing; }
  void SetSpacing(Integer Value);

 private:
  void IndicatorsChanged(TObject* Sender);
  // Owned by the style, so the pointer from GetIndicators is valid only as long as the style.
  std::unique_ptr<TqzStatusBarStateIndicators> FIndicators;
  Integer FSpacing = 4;
};

// ---- Keyboard state ---------------------------------------------------------------------------

enum TqzStatusBarKeyboardState { qzksCapsLock, qzksNumLock, qzksScrollLock, qzksInsert };
// The values run from 0 to 3 and index FAppearances, so the enum and the size of that array have
// to change together.
TAVREN_ENUM_INFO(TqzStatusBarKeyboardState, qzksCapsLock, qzksNumLock, qzksScrollLock, qzksInsert);
using TqzStatusBarKeyboardStates = TSet<TqzStatusBarKeyboardState>;

class TqzStatusBarKeyStateAppearance : public TPersistent {
  TAVREN_CLASS(TqzStatusBarKeyStateAppearance, TPersistent)
 public:
  // The inactive colour is not an argument and starts as clBtnShadow. State and key code have no
  // setters and identify the object for its whole life.
  TqzStatusBarKeyStateAppearance(TqzStatusBarKeyboardState AState, Integer AKeyCode, const String& AActiveCaption,
                                 const String& AInactiveCaption, TColor AActiveFontColor, TNotifyEvent AOnChange);
  void Assign(TPersistent* Source) override;
  // The wider of the two captions on the canvas, plus 4.
  Integer CellWidth(TkvCanvas* Canvas);

  TqzStatusBarKeyboardState GetState() const noexcept { return FState; }
  Integer GetKeyCode() const noexcept { return FKeyCode; }
  TColor GetActiveFontColor() const noexcept { return FActiveFontColor; }
  void SetActiveFontColor(TColor Value);
  TColor GetInactiveFontColor() const noexcept { return FInactiveFontColor; }
  void SetInactiveFontColor(TColor Value);
  const String& GetActiveCaption() const noexcept { return FActiveCaption; }
  void SetActiveCaption(const String& Value);
  const String& GetInactiveCaption() const noexcept { return FInactiveCaption; }
  void SetInactiveCaption(const String& Value);

 private:
  // Passes this object as the sender, so one handler can serve several appearances and tell them
  // apart.
  void Changed() { FOnChange(this); }
  TqzStatusBarKeyboardState FState;
  Integer FKeyCode;
  TNotifyEvent FOnChange;
  TColor FActiveFontColor;
  TColor FInactiveFontColor = clBtnShadow;
  String FActiveCaption, FInactiveCaption;
};

// Pairs a key code, fixed at construction, with the state last recorded for it, so that a later
// reading can be compared with it.
class TqzStatusBarKeyboardStateWatchedKey : public TObject {
  TAVREN_CLASS(TqzStatusBarKeyboardStateWatchedKey, TObject)
 public:
  explicit TqzStatusBarKeyboardStateWatchedKey(Integer AKeyCode);
  Integer GetKeyCode() const noexcept { return FKeyCode; }
  Byte GetKeyState() const noexcept { return FKeyState; }
  void SetKeyState(Byte Value) noexcept { FKeyState = Value; }

 private:
  Integer FKeyCode;
  Byte FKeyState;
};

// Polls the watched keys every 100 ms and asks the status bar to refresh when a toggle changed.
class TqzStatusBarKeyboardStateNotifier : public TObject {
  TAVREN_CLASS(TqzStatusBarKeyboardStateNotifier, TObject)
 public:
  explicit TqzStatusBarKeyboardStateNotifier(IqzStatusBarSite* AStatusBar);
  ~TqzStatusBarKeyboardStateNotifier() override;
  void AddKey(Integer KeyCode);
  // Takes the same key code that AddKey was given; the notifier owns the entries behind it.
  void RemoveKey(Integer KeyCode);
  void Poll(TObject* Sender);
  Integer KeyCount() const noexcept { return static_cast<Integer>(FKeys.size()); }
  // An index outside 0 to KeyCount() - 1 throws std::out_of_range. That includes negative ones,
  // which the cast turns into very large values.
  Integer KeyCodeAt(Integer Index) const { return FKeys.at(static_cast<size_t>(Index))->GetKeyCode(); }

 private:
  // Not owned; the bar has to outlive the notifier.
  IqzStatusBarSite* FStatusBar;
  std::vector<std::unique_ptr<TqzStatusBarKeyboardStateWatchedKey>> FKeys;
  // Declared last and therefore destroyed first, so the timer is gone before the keys it polls.
  std::unique_ptr<TTimer> FTimer;
};

class TqzStatusBarKeyboardStatePanelStyle : public TqzStatusBarPanelStyle {
  TAVREN_CLASS(TqzStatusBarKeyboardStatePanelStyle, TqzStatusBarPanelStyle)
 public:
  explicit TqzStatusBarKeyboardStatePanelStyle(TqzStatusBarPanel* AOwner);
  ~TqzStatusBarKeyboardStatePanelStyle() override;
  bool AllowsFreeWidth() override;
  void DoAssign(TqzStatusBarPanelStyle* Source) override;
  void DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) override;
  Integer GetMinWidth() override;
  bool DrawsItemFrames() override;
  void RestoreDefaults() override;

  TqzStatusBarKeyboardStates GetKeyboardStates() const noexcept { return FKeyboardStates; }
  void SetKeyboardStates(TqzStatusBarKeyboardStates Value);
  bool GetFullRect() const noexcept { return FFullRect; }
  void SetFullRect(bool Value);
  // State is used directly as the array index and is not checked. The style owns the object that
  // is returned.
  TqzStatusBarKeyStateAppearance* GetAppearance(TqzStatusBarKeyboardState State) const {
    return FAppearances[State].get();
  }
  TqzStatusBarKeyStateAppearance* GetCapsLockKeyAppearance() const { return GetAppearance(qzksCapsLock); }
  // Copies into the existing appearance and does not replace it, so pointers from GetAppearance
  // stay valid. The other three setters work the same way.
  void SetCapsLockKeyAppearance(TqzStatusBarKeyStateAppearance* Value) { GetAppearance(qzksCapsLock)->Assign(Value); }
  TqzStatusBarKeyStateAppearance* GetNumLockKeyAppearance() const { return GetAppearance(qzksNumLock); }
  void SetNumLockKeyAppearance(TqzStatusBarKeyStateAppearance* Value) { GetAppearance(qzksNumLock)->Assign(Value); }
  TqzStatusBarKeyStateAppearance* GetScrollLockKeyAppearance() const { return GetAppearance(qzksScrollLock); }
  void SetScrollLockKeyAppearance(TqzStatusBarKeyStateAppearance* Value) {
    GetAppearance(qzksScrollLock)->Assign(Value);
  }
  TqzStatusBarKeyStateAppearance* GetInsertKeyAppearance() const { return GetAppearance(qzksInsert); }
  void SetInsertKeyAppearance(TqzStatusBarKeyStateAppearance* Value) { GetAppearance(qzksInsert)->Assign(Value); }
  TqzStatusBarKeyboardStateNotifier* GetNotifier() const noexcept { return FNotifier.get(); }

 private:
  void AppearanceChanged(TObject* Sender);
  // One slot for each value of TqzStatusBarKeyboardState, independent of which states
  // FKeyboardStates contains.
  std::unique_ptr<TqzStatusBarKeyStateAppearance> FAppearances[4];
  TqzStatusBarKeyboardStates FKeyboardStates;
  bool FFullRect = false;
  std::unique_ptr<TqzStatusBarKeyboardStateNotifier> FNotifier;
};

// ---- Container --------------------------------------------------------------------------------

class TqzStatusBarContainerPanelStyle;

// The window that hosts other controls over a container panel. It knows its style through a plain
// pointer, which is null until a style is linked to it.
class TqzStatusBarContainerControl : public TkvControl {
  TAVREN_CLASS(TqzStatusBarContainerControl, TkvControl)
 public:
  explicit TqzStatusBarContainerControl(TComponent* AOwner);
  ~TqzStatusBarContainerControl() override;
  TqzStatusBarContainerPanelStyle* GetPanelStyle() const noexcept { return FPanelStyle; }

 protected:
  void Paint() override;
  // A click on the container's own surface leaves the focus where it is.
  bool WantsFocusOnClick() override { return false; }
  bool UsesScrollBars() override { return false; }

 private:
  // There is no public setter for FPanelStyle; friendship lets the style keep the two ends of the
  // link in step.
  friend class TqzStatusBarContainerPanelStyle;
  TqzStatusBarContainerPanelStyle* FPanelStyle = nullptr;
};

class TqzStatusBarContainerPanelStyle : public TqzStatusBarPanelStyle {
  TAVREN_CLASS(TqzStatusBarContainerPanelStyle, TqzStatusBarPanelStyle)
 public:
  explicit TqzStatusBarContainerPanelStyle(TqzStatusBarPanel* AOwner);
  ~TqzStatusBarContainerPanelStyle() override;
  bool CanBeRemoved() override;
  void DoAssign(TqzStatusBarPanelStyle* Source) override;
  void DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) override;
  void VisibleChanged() override;
  void RestoreDefaults() override;

  bool GetAlignControl() const noexcept { return FAlignControl; }
  // Only stores the flag; unlike the setters of the base style it sends no change to the panel.
  void SetAlignControl(bool Value) { FAlignControl = Value; }
  TqzStatusBarContainerControl* GetContainer() const noexcept { return FContainer; }
  void SetContainer(TqzStatusBarContainerControl* Value);

 private:
  friend class TqzStatusBarContainerControl;
  bool FAlignControl = true;
  // A plain pointer, so destroying the style does not by itself delete the control. The matching
  // pointer back is FPanelStyle in the control.
  TqzStatusBarContainerControl* FContainer = nullptr;
};

// Rebuilds the panel's style for the class when it differs from the panel's and the status bar
// allows the change (nil: no style).
void ChangePanelStyleClass(TqzStatusBarPanel* Panel, TqzStatusBarPanelStyleClass StyleClass);

// The container control of that name among the status bar owner's components; nil when none.
TqzStatusBarContainerControl* FindContainerControl(IqzStatusBarSite* StatusBar, const String& Name);

// The registered panel styles with their display names.
TkvRegisteredClasses* RegisteredStatusBarPanelStyles();

// Unit start: registers the four styles and the container control class. End: takes them back.
void qzStatusBarStart();
// Pointers obtained earlier from RegisteredStatusBarPanelStyles are invalid after this call.
void qzStatusBarEnd();
