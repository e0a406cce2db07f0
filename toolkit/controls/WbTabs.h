/*
 * Lays out, paints and runs a strip of tabs, and on top of that shows one page of controls at a
 * time. The tab control keeps its tab records in FTabs and the selected position in FTabIndex; the
 * layout writes rectangles and rows into those records, and painting and hit testing work from
 * that geometry. A change of tab is first put to TabChanging, which can refuse it, and is reported
 * through TabChanged afterwards. Descendants join in through virtual hooks, several of them empty
 * in the base. The page control owns the order of its pages in FPages and refills the tab records
 * from them on every layout request, so there the pages are the source and the records a copy.
 */
#pragma once
// The Wb tab control and page control: shaped tabs in five outline styles on any side, in one row
// that scrolls or several that wrap, with images, multi-line and rotated captions, hot tracking,
// per-tab hints, keys and accelerators, a veto-able change, drag-and-drop reordering and three
// strip buttons (scroller, close, menu). The card (page area) joins the current tab. All geometry
// is computed once along the strip and turned onto the control's side by one transform
// (StripToClient). The page control fills the tab list from its pages.

#include <memory>
#include <vector>

#include "toolkit/controls/WbCommon.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

// Forward declarations are enough because the classes below handle these types through pointers
// only; a source file that calls into a menu or a timer must include its header itself.
class TPopupMenu;
class TTimer;
class TWbCustomTabControl;
class TWbPageControl;
class TWbTabSheet;

// The enumerators are unscoped and the prefix ts is shared with TWbTabSequence and TWbTextStyle
// below, so a new name must be unique across all three enums. The macro after each enum repeats
// its enumerators in the same order; a new one goes into both lists.
enum TWbTabStyle { tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant };
TAVREN_ENUM_INFO(TWbTabStyle, tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant);
enum TWbTabSequence { tsStandard, tsReverse };
TAVREN_ENUM_INFO(TWbTabSequence, tsStandard, tsReverse);
// The side of the control the tabs sit on. toLeft and toRight are the two values Vertical()
// answers true for.
enum TWbTabOrientation { toTop, toLeft, toBottom, toRight };
TAVREN_ENUM_INFO(TWbTabOrientation, toTop, toLeft, toBottom, toRight);
enum TWbImagePosition { ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch };
TAVREN_ENUM_INFO(TWbImagePosition, ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch);
enum TWbHorizontalAlignment { haLeft, haCenter, haRight };
TAVREN_ENUM_INFO(TWbHorizontalAlignment, haLeft, haCenter, haRight);
enum TWbVerticalAlignment { vaTop, vaCenter, vaBottom };
TAVREN_ENUM_INFO(TWbVerticalAlignment, vaTop, vaCenter, vaBottom);
// Tells a text colour handler which colour is wanted. The last four have a matching field in
// TWbTextColors; the hot-track colour is a property of the control itself.
enum TWbTextStyle { tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow };
TAVREN_ENUM_INFO(TWbTextStyle, tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow);
enum TWbTabHotTrackStyle { htsTab, htsText };
TAVREN_ENUM_INFO(TWbTabHotTrackStyle, htsTab, htsText);

using TWbTabChangingEvent = TEvent<void(TObject* Sender, Integer NewIndex, bool& AllowChange)>;
using TWbTabCloseEvent = TEvent<void(TObject* Sender, bool& AllowClose)>;
using TWbTabOrderChangeEvent = TEvent<void(TObject* Sender, Integer OldIndex, Integer NewIndex)>;
using TWbPaintBackgroundEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool& Handled)>;
using TWbPaintTabBackgroundEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer ATabIndex, const TRect& ARect, bool& Handled)>;
using TWbPaintCardBackgroundEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer ARow, const TRect& ARect, bool& Handled)>;
using TWbGetTextColorEvent =
    TEvent<void(TObject* Sender, Integer ATabIndex, TWbTextStyle AStyle, TColor& AColor, bool& Handled)>;

// ---- Tab records ------------------------------------------------------------------------------

class TWbTabData : public TPersistent {
  // One tab's record. The upper fields are input from whoever fills the list, the lower ones are
  // results that the next layout may overwrite, so setting those by hand does not last.
  TAVREN_CLASS(TWbTabData, TPersistent)
 public:
  TWbTabData() = default;
  void Assign(TPersistent* Source) override;

  // These are plain fields without setters, so writing one tells no control about it. Whoever
  // changes a caption or an image on a live control must request the layout or repaint that goes
  // with it.
  String Caption;
  TColor Color = clBtnFace;
  Integer DisabledIndex = -1;
  bool TabEnabled = true;
  String Hint;
  Integer ImageIndex = -1;
  // Set by the layout.
  TRect StripRect;
  // Starts true, with row 0 below, so a record that no layout has seen yet reads as a shown tab in
  // the first row.
  bool TabVisible = true;
  Integer Row = 0;
};

// A list of tab records held by plain pointers. SetItems frees what it replaces, so records must
// be made with new and must sit in one list, at one place.
class TWbTabDataList : public TPersistent {
  TAVREN_CLASS(TWbTabDataList, TPersistent)
 public:
  TWbTabDataList() = default;
  // Teardown is left to Clear. Clear is not virtual, so a descendant that needs its own cleanup
  // must do it in its own destructor.
  ~TWbTabDataList() override { Clear(); }
  void Assign(TPersistent* Source) override;
  // Returned as a signed Integer so that it can be compared with indexes such as -1 without the
  // unsigned conversion turning them into huge numbers.
  virtual Integer GetCount() const { return Integer(FItems.size()); }
  // The index is checked: at() throws std::out_of_range. A negative index becomes a very large
  // size_t in the cast, so asking for item -1, the value TabIndex has when nothing is selected,
  // throws as well. Test the index first.
  virtual TWbTabData* GetItems(Integer Index) const { return FItems.at(size_t(Index)); }
  // Frees the item it replaces.
  virtual void SetItems(Integer Index, TWbTabData* Value);
  // Appends the pointer as it is, without a check for null or for a record already in the list.
  // The same record added twice would leave one entry dangling once SetItems frees it through the
  // other. No layout is requested here.
  void Add(TWbTabData* Item) { FItems.push_back(Item); }
  void Clear();

 private:
  std::vector<TWbTabData*> FItems;
};

// ---- Colour sets ------------------------------------------------------------------------------

class TWbTabColors : public TPersistent {
  // The colours of the strip itself. Each setter hands its own field by reference to Change, so
  // what happens on a new colour is written once for all three.
  TAVREN_CLASS(TWbTabColors, TPersistent)
 public:
  // The control may be null, which lets a colour set exist on its own, for example as the source
  // of an Assign. The pointer is not owned: it is the control that owns its set, through
  // FTabColors, and so outlives it.
  explicit TWbTabColors(TWbCustomTabControl* Control = nullptr) : FControl(Control) {}
  void Assign(TPersistent* Source) override;
  TColor GetHighlightBar() const { return FHighlightBar; }
  virtual void SetHighlightBar(TColor Value) { Change(FHighlightBar, Value); }
  TColor GetShadow() const { return FShadow; }
  virtual void SetShadow(TColor Value) { Change(FShadow, Value); }
  TColor GetUnselected() const { return FUnselected; }
  virtual void SetUnselected(TColor Value) { Change(FUnselected, Value); }

 private:
  void Change(TColor& Field, TColor Value);
  TWbCustomTabControl* FControl;
  TColor FHighlightBar = clHighlight;
  TColor FShadow = clBtnFace;
  TColor FUnselected = clWindow;
};

class TWbTextColors : public TPersistent {
  // The caption colours, built the same way as TWbTabColors: setters go through one Change, and
  // the control behind the set may be null.
  TAVREN_CLASS(TWbTextColors, TPersistent)
 public:
  // As with TWbTabColors, the control is only pointed to and is never deleted from here.
  explicit TWbTextColors(TWbCustomTabControl* Control = nullptr) : FControl(Control) {}
  void Assign(TPersistent* Source) override;
  TColor GetDisabledHighlight() const { return FDisabledHighlight; }
  virtual void SetDisabledHighlight(TColor Value) { Change(FDisabledHighlight, Value); }
  TColor GetDisabledShadow() const { return FDisabledShadow; }
  virtual void SetDisabledShadow(TColor Value) { Change(FDisabledShadow, Value); }
  TColor GetSelected() const { return FSelected; }
  virtual void SetSelected(TColor Value) { Change(FSelected, Value); }
  TColor GetUnselected() const { return FUnselected; }
  virtual void SetUnselected(TColor Value) { Change(FUnselected, Value); }

 private:
  void Change(TColor& Field, TColor Value);
  TWbCustomTabControl* FControl;
  // Disabled text has two colours, a highlight and a shadow. Like the other defaults they are
  // system colour constants rather than fixed RGB values, so they follow the user's colour scheme.
  TColor FDisabledHighlight = clBtnHighlight;
  TColor FDisabledShadow = clBtnShadow;
  TColor FSelected = clBtnText;
  TColor FUnselected = clBtnText;
};

// One rectangle, kept while rows are moved.
class TRectClass : public TObject {
 public:
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// ---- Region cache: most recently used first ---------------------------------------------------

class TWbTabRegionCacheItem : public TObject {
 public:
  // Setting null makes the item delete the region it holds. Inside a destructor the virtual call
  // resolves to this class's own version, so an override of SetRegionHandle in a descendant does
  // not take part.
  ~TWbTabRegionCacheItem() override { SetRegionHandle(nullptr); }
  // Starts at -1 on all sides so that a fresh item is not mistaken for the entry of an empty
  // rectangle at 0, 0, 0, 0.
  TRect KeyRect{-1, -1, -1, -1};
  HRGN GetRegionHandle() const { return FRegionHandle; }
  // Deletes the region it held.
  virtual void SetRegionHandle(HRGN Value);

 private:
  // A GDI region handle that belongs to this one item. Storing the same handle in two items would
  // delete it twice.
  HRGN FRegionHandle = nullptr;
};

// The key is the rectangle alone, not the tab, its style or its side. When something changes the
// outline inside an unchanged rectangle, such as the corner size, the cache has to be cleared or
// the old shape comes back.
class TWbTabRegionCache : public TObject {
 public:
  ~TWbTabRegionCache() override { Clear(); }
  // Being const, it cannot move the entry it finds to the front. The most-recently-used order is
  // kept by Add, which does so for a rectangle it already knows.
  HRGN Lookup(const TRect& Rect) const;
  // The cache owns Region from here on. A rectangle already cached only moves its item to the
  // front: the region passed is not stored and stays the caller's.
  void Add(const TRect& Rect, HRGN Region);
  void Clear();
  Integer GetCount() const { return Integer(FItems.size()); }
  Integer GetCapacity() const { return FCapacity; }
  // -1 keeps every region; 0 or below -1 raises and changes nothing.
  void SetCapacity(Integer Value);

 private:
  void Trim();
  // Erasing an entry destroys its item, and the item's destructor deletes the region. No separate
  // cleanup is needed when the list is trimmed, but region handles handed out earlier die with the
  // entry.
  std::vector<std::unique_ptr<TWbTabRegionCacheItem>> FItems;
  // One region by default. Adding rectangle B then pushes out rectangle A and deletes its region,
  // which is why a handle from TabShapeRegion must not be kept across the next request.
  Integer FCapacity = 1;
};

// ---- Strip buttons ----------------------------------------------------------------------------

class TWbTabButton : public TCustomControl {
  // The common base of the strip buttons: it tracks the mouse press and the frame colour, and
  // leaves painting and the meaning of a click to its descendants.
  TAVREN_CLASS(TWbTabButton, TCustomControl)
 public:
  explicit TWbTabButton(TWbCustomTabControl* TabControl);
  TColor GetFrameColor() const { return FFrameColor; }
  virtual void SetFrameColor(TColor Value);
  bool IsMouseDown() const { return FMouseDown; }
  bool IsPressedInside() const { return FPressedInside; }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Does nothing here. The close and menu buttons override it; the scroller does not, because it
  // has to know which of its halves was hit and uses HalfClick instead.
  virtual void Click() {}
  // Points to the control the button serves; it is not owned and must stay valid as long as the
  // button lives.
  TWbCustomTabControl* FTabControl;
  TColor FFrameColor = clBtnShadow;
  // Two flags, because a press can go on while the pointer has left the button: this one stands
  // for the held button, the next one for the pointer's place during the press.
  bool FMouseDown = false;
  bool FPressedInside = false;
};

class TWbTabScroller : public TWbTabButton {
  // Two buttons in one window. A press is tied to one half, and the half alone decides which of
  // the two click events is raised.
  TAVREN_CLASS(TWbTabScroller, TWbTabButton)
  TAVREN_MESSAGES()
 public:
  explicit TWbTabScroller(TWbCustomTabControl* TabControl);
  TOrientation GetOrientation() const { return FOrientation; }
  virtual void SetOrientation(TOrientation Value);
  TNotifyEvent GetOnUpRightClick() const { return FOnUpRightClick; }
  void SetOnUpRightClick(TNotifyEvent Value) { FOnUpRightClick = Value; }
  TNotifyEvent GetOnDownLeftClick() const { return FOnDownLeftClick; }
  void SetOnDownLeftClick(TNotifyEvent Value) { FOnDownLeftClick = Value; }
  // 0 down/left, 1 up/right.
  Integer GetPressedHalf() const { return FPressedHalf; }
  TTimer* GetRepeatTimer() const { return FTimer; }
  // Whether the half cannot scroll any further.
  bool HalfDisabled(Integer Half) const;

 protected:
  void Paint() override;
  // All three mouse handlers are overridden, since the base class knows only one button area and
  // the scroller must also settle the half and the repeat.
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  virtual void DownLeftClick() { FOnDownLeftClick(this); }
  virtual void UpRightClick() { FOnUpRightClick(this); }

 private:
  TRect HalfRect(Integer Half) const;
  // Half is numbered as in GetPressedHalf. The virtual DownLeftClick and UpRightClick raise the
  // events, so a descendant can change either direction without touching the mouse handling.
  void HalfClick(Integer Half);
  void TimerTick(TObject* Sender);
  // Works in the form designer too.
  void CMDesignHitTest(TMessage& Message) { Message.Result = 1; }
  TOrientation FOrientation = orHorizontal;
  TNotifyEvent FOnUpRightClick, FOnDownLeftClick;
  // The initial 0 is also the number of the down/left half, so this field alone does not tell that
  // anything is pressed. Read it together with FMouseDown.
  Integer FPressedHalf = 0;
  // Null until a timer has been made, and GetRepeatTimer returns it unchecked.
  TTimer* FTimer = nullptr;
};

class TWbTabCloseButton : public TWbTabButton {
  // Raises its event and closes nothing itself. OnClose is a plain notification here; the question
  // whether closing is allowed belongs to the control, whose event has an AllowClose parameter.
  TAVREN_CLASS(TWbTabCloseButton, TWbTabButton)
 public:
  using TWbTabButton::TWbTabButton;
  TNotifyEvent GetOnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent Value) { FOnClose = Value; }

 protected:
  void Paint() override;
  void Click() override { FOnClose(this); }

 private:
  TNotifyEvent FOnClose;
};

class TWbTabMenuButton : public TWbTabButton {
  // Offers the shown tabs as a popup menu. Filling the menu is kept apart from popping it up, so
  // BuildMenu can be called to get the contents and the position without showing anything.
  TAVREN_CLASS(TWbTabMenuButton, TWbTabButton)
 public:
  explicit TWbTabMenuButton(TWbCustomTabControl* TabControl);
  TPopupMenu* GetMenu() const { return FMenu; }
  TNotifyEvent GetOnDisplayMenu() const { return FOnDisplayMenu; }
  void SetOnDisplayMenu(TNotifyEvent Value) { FOnDisplayMenu = Value; }
  // Fills the menu with the visible tabs and gives the screen point and alignment it pops up at.
  void BuildMenu(TPoint& At, Integer& Alignment);

 protected:
  void Paint() override;
  void Click() override;

 private:
  // One handler for all menu items, so the chosen tab must be found from Sender. The item's
  // position is not enough: with tabs 0, 1 and 2 and tab 1 hidden, the menu's second entry is tab
  // 2.
  void ItemClick(TObject* Sender);
  TPopupMenu* FMenu = nullptr;
  TNotifyEvent FOnDisplayMenu;
};

// A caption's lines (split at every CR LF).
std::vector<String> TabCaptionLines(const String& Caption);

// The face the three strip buttons share.
void PaintTabButtonFace(TCanvas* Canvas, const TRect& Rect, TWbCustomTabControl* TabControl, TColor FrameColor,
                        bool Pressed);

// ---- The tab control --------------------------------------------------------------------------

class TWbCustomTabControl : public TCustomControl {
  TAVREN_CLASS(TWbCustomTabControl, TCustomControl)
  TAVREN_MESSAGES()
 public:
  explicit TWbCustomTabControl(TComponent* AOwner);
  ~TWbCustomTabControl() override;

  // The control keeps ownership of what this and the next getter return; callers must not delete
  // them or keep them longer than the control.
  TWbTabDataList* GetTabs() const { return FTabs.get(); }
  TWbTabRegionCache* GetRegionCache() const { return FRegionCache.get(); }

  // Geometry (strip coordinates turned onto the control's side).
  void LayoutTabs();
  // Virtual because the page control has to refill its tab records before they are laid out. After
  // a change, call this rather than LayoutTabs, or a page control would lay out records that no
  // longer match its pages.
  virtual void RequestLayout();
  void UpdateLayout();
  // Depth is measured away from the control's edge and length along it, whatever the side. With
  // tabs on the left, the depth of the tab area is therefore a width on screen.
  Integer TabAreaDepth() const;
  TRect TabAreaRect() const;
  Integer TabStripLength() const;
  Integer ScrollOffset() const;
  TPoint StripToClient(TPoint P) const;
  // The same tab in two coordinate systems, strip here and client in the next method. Mouse
  // positions and canvas drawing use client coordinates, so results of the two must not be mixed.
  TRect TabStripRect(Integer Index) const;
  TRect TabClientRect(Integer Index) const;
  // False for a style whose point count is wrong.
  bool TabShapePoints(Integer Index, TPoint* Points, Integer& Count) const;
  // Points carries no length, so the caller must supply an array with room for the longest outline
  // any style produces. Count is an output, to be used only when the result is true.
  bool TabClientShape(Integer Index, TPoint* Points, Integer& Count) const;
  // The cached polygon region; valid until the next region is asked for. None for an outline of
  // fewer than 3 points; a region that cannot be made raises "Error creating region".
  HRGN TabShapeRegion(Integer Index, const TRect& ClientRect);
  // Not const, unlike the rectangle queries around it, so const methods cannot call it.
  Integer TabAtPoint(Integer X, Integer Y);
  // Takes a row because each row of tabs has a card of its own; with several rows the cards lie
  // behind one another.
  TRect CardRect(Integer Row) const;
  TRect PageRect() const;
  TRect ContentRect(Integer Index) const;
  Integer ButtonSize() const;
  bool TabFullyShown(Integer Tab) const;
  void ScrollTabs(bool Forward);
  // Reorders rows, so the Row and StripRect of any tab record may differ afterwards. Read them
  // again after the call instead of keeping earlier copies.
  void RotateRowsToFront(Integer Tab);
  void PlaceButtons();
  Integer FirstVisibleIndex() const;
  Integer LastVisibleIndex() const;
  Integer GetTabRowCount() const { return FTabRowCount; }
  Integer GetFirstVisibleTab() const { return FFirstVisibleTab; }
  bool GetScrollerNeeded() const { return FScrollerNeeded; }
  // True from construction on. Until the first layout the stored results are only initial values,
  // for example one row and an empty rectangle for a tab.
  bool IsLayoutStale() const { return FLayoutStale; }
  // This and the next two getters can return null: the buttons start out missing, and the close
  // and menu buttons are switched off by default.
  TWbTabScroller* GetScroller() const { return FScroller; }
  TWbTabCloseButton* GetCloseButton() const { return FCloseButton; }
  TWbTabMenuButton* GetMenuButton() const { return FMenuButton; }
  Integer GetHotTab() const { return FHotTab; }
  TRect GetDropMarkerRect() const { return FDropMarkerRect; }
  bool IsDropMarkerShown() const { return FDropMarkerShown; }
  TTimer* GetDragScrollTimer() const { return FDragScrollTimer; }
  bool IsHoverTimerRunning() const { return FHoverTimer; }

  // Selection.
  bool CanSelectTab(Integer Index);
  bool DoClose();

  // Properties.
  Integer GetTabIndex() const { return FTabIndex; }
  // A request, not a plain store: the changing event may refuse it. Code that depends on the new
  // tab must read TabIndex back afterwards.
  virtual void SetTabIndex(Integer Value);
  TWbTabOrientation GetTabOrientation() const { return FTabOrientation; }
  virtual void SetTabOrientation(TWbTabOrientation Value);
  TWbTabSequence GetTabSequence() const { return FTabSequence; }
  virtual void SetTabSequence(TWbTabSequence Value);
  TWbTabStyle GetTabStyle() const { return FTabStyle; }
  virtual void SetTabStyle(TWbTabStyle Value);
  bool GetSoftCorners() const { return FSoftCorners; }
  virtual void SetSoftCorners(bool Value);
  Integer GetCutCornerSize() const { return FCutCornerSize; }
  virtual void SetCutCornerSize(Integer Value);
  Integer GetTabOverlap() const { return FTabOverlap; }
  virtual void SetTabOverlap(Integer Value);
  Integer GetTabWidth() const { return FTabWidth; }
  virtual void SetTabWidth(Integer Value);
  Integer GetTabHeight() const { return FTabHeight; }
  virtual void SetTabHeight(Integer Value);
  Integer GetMargin() const { return FMargin; }
  virtual void SetMargin(Integer Value);
  bool GetMultiLine() const { return FMultiLine; }
  virtual void SetMultiLine(bool Value);
  Integer GetRowIndent() const { return FRowIndent; }
  virtual void SetRowIndent(Integer Value);
  Integer GetRowOverlap() const { return FRowOverlap; }
  virtual void SetRowOverlap(Integer Value);
  bool GetAlignTabs() const { return FAlignTabs; }
  virtual void SetAlignTabs(bool Value);
  TOrientation GetTextOrientation() const { return FTextOrientation; }
  virtual void SetTextOrientation(TOrientation Value);
  TWbHorizontalAlignment GetTextAlignment() const { return FTextAlignment; }
  virtual void SetTextAlignment(TWbHorizontalAlignment Value);
  TWbVerticalAlignment GetTextAlignmentVertical() const { return FTextAlignmentVertical; }
  virtual void SetTextAlignmentVertical(TWbVerticalAlignment Value);
  TWbImagePosition GetImagePosition() const { return FImagePosition; }
  virtual void SetImagePosition(TWbImagePosition Value);
  TWbHorizontalAlignment GetImageAlignment() const { return FImageAlignment; }
  virtual void SetImageAlignment(TWbHorizontalAlignment Value);
  TWbVerticalAlignment GetImageAlignmentVertical() const { return FImageAlignmentVertical; }
  virtual void SetImageAlignmentVertical(TWbVerticalAlignment Value);
  Integer GetImageMargin() const { return FImageMargin; }
  virtual void SetImageMargin(Integer Value);
  TCustomImageList* GetImages() const { return FImages; }
  virtual void SetImages(TCustomImageList* Value);
  bool GetBoldCurrentTab() const { return FBoldCurrentTab; }
  virtual void SetBoldCurrentTab(bool Value);
  TColor GetBackgroundColor() const { return FBackgroundColor; }
  virtual void SetBackgroundColor(TColor Value);
  // Keeps an inherited colour out of the form file. While the background follows the parent, which
  // is the default, writing it would freeze the colour of the moment.
  bool IsBackgroundColorStored() const { return !FParentBackgroundColor; }
  bool GetParentBackgroundColor() const { return FParentBackgroundColor; }
  virtual void SetParentBackgroundColor(bool Value);
  bool GetUseColoredTabs() const { return FUseColoredTabs; }
  virtual void SetUseColoredTabs(bool Value);
  bool GetCardVisible() const { return FCardVisible; }
  virtual void SetCardVisible(bool Value);
  bool GetShowCardFrame() const { return FShowCardFrame; }
  virtual void SetShowCardFrame(bool Value);
  bool GetShowFullFrame() const { return FShowFullFrame; }
  virtual void SetShowFullFrame(bool Value);
  bool GetShowShadow() const { return FShowShadow; }
  virtual void SetShowShadow(bool Value);
  bool GetShowFocusRect() const { return FShowFocusRect; }
  virtual void SetShowFocusRect(bool Value);
  bool GetShowCloseButton() const { return FShowCloseButton; }
  virtual void SetShowCloseButton(bool Value);
  bool GetShowMenuButton() const { return FShowMenuButton; }
  virtual void SetShowMenuButton(bool Value);
  TColor GetFlatColor() const { return FFlatColor; }
  virtual void SetFlatColor(TColor Value);
  Integer GetFlatColorAdjustment() const { return FFlatColorAdjustment; }
  virtual void SetFlatColorAdjustment(Integer Value);
  bool GetHotTrack() const { return FHotTrack; }
  virtual void SetHotTrack(bool Value);
  TColor GetHotTrackColor() const { return FHotTrackColor; }
  virtual void SetHotTrackColor(TColor Value);
  TWbHotTrackColorType GetHotTrackColorType() const { return FHotTrackColorType; }
  virtual void SetHotTrackColorType(TWbHotTrackColorType Value);
  TWbTabHotTrackStyle GetHotTrackStyle() const { return FHotTrackStyle; }
  virtual void SetHotTrackStyle(TWbTabHotTrackStyle Value);
  bool GetTabHints() const { return FTabHints; }
  virtual void SetTabHints(bool Value);
  TWbTabColors* GetTabColors() const { return FTabColors.get(); }
  // Copies the colours into the control's own set. The caller keeps ownership of Value, and
  // pointers from GetTabColors stay valid. SetTextColors works the same way.
  virtual void SetTabColors(TWbTabColors* Value) { FTabColors->Assign(Value); }
  TWbTextColors* GetTextColors() const { return FTextColors.get(); }
  virtual void SetTextColors(TWbTextColors* Value) { FTextColors->Assign(Value); }
  bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  bool GetUseGradients() const { return FUseGradients; }
  virtual void SetUseGradients(bool Value);
  bool GetAllowTabDragging() const { return FAllowTabDragging; }
  void SetAllowTabDragging(bool Value) { FAllowTabDragging = Value; }
  Integer GetFixedDimension() const { return FFixedDimension; }
  // Only stores the value. Tab rectangles that were already computed stay as they are until the
  // next layout.
  void SetFixedDimension(Integer Value) { FFixedDimension = Value; }
  Integer GetRegionCacheCapacity() const { return FRegionCache->GetCapacity(); }
  virtual void SetRegionCacheCapacity(Integer Value);
  // Worked out on each call from the base colour and the adjustment, so there is no cached result
  // to refresh when either changes.
  TColor AdjustedFlatColor() const { return ShiftColorLightness(FFlatColor, FFlatColorAdjustment); }

  TWbTabChangingEvent GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(TWbTabChangingEvent Value) { FOnChanging = Value; }
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }
  TNotifyEvent GetOnPageChange() const { return FOnPageChange; }
  void SetOnPageChange(TNotifyEvent Value) { FOnPageChange = Value; }
  TNotifyEvent GetOnTabClick() const { return FOnTabClick; }
  void SetOnTabClick(TNotifyEvent Value) { FOnTabClick = Value; }
  TWbTabCloseEvent GetOnClose() const { return FOnClose; }
  void SetOnClose(TWbTabCloseEvent Value) { FOnClose = Value; }
  TWbTabOrderChangeEvent GetOnTabOrderChange() const { return FOnTabOrderChange; }
  void SetOnTabOrderChange(TWbTabOrderChangeEvent Value) { FOnTabOrderChange = Value; }
  TWbGetTextColorEvent GetOnGetTextColor() const { return FOnGetTextColor; }
  void SetOnGetTextColor(TWbGetTextColorEvent Value) { FOnGetTextColor = Value; }
  TWbPaintBackgroundEvent GetOnPaintBackground() const { return FOnPaintBackground; }
  void SetOnPaintBackground(TWbPaintBackgroundEvent Value) { FOnPaintBackground = Value; }
  TWbPaintTabBackgroundEvent GetOnPaintTabBackground() const { return FOnPaintTabBackground; }
  void SetOnPaintTabBackground(TWbPaintTabBackgroundEvent Value) { FOnPaintTabBackground = Value; }
  TWbPaintCardBackgroundEvent GetOnPaintCardBackground() const { return FOnPaintCardBackground; }
  void SetOnPaintCardBackground(TWbPaintCardBackgroundEvent Value) { FOnPaintCardBackground = Value; }

  virtual void InvalidateTabs();
  // The caption's extent in the caption font (bold when asked), vertical text already swapped.
  TSize CaptionExtent(const String& Caption, bool Bold);
  // Shows or removes the drop marker at a screen rectangle (drawing it twice removes it).
  virtual void DrawDropMarker(const TRect& ScreenRect);

 protected:
  // A handler may leave AllowChange untouched, so the caller must set it before the call. An
  // override has to call this version as well, or OnChanging no longer fires.
  virtual void TabChanging(Integer NewIndex, bool& AllowChange) { FOnChanging(this, NewIndex, AllowChange); }
  // Color goes in as the default and comes out as the colour to use; it must hold a valid colour
  // before the call.
  virtual void QueryTextColor(Integer TabIndex, TWbTextStyle Style, TColor& Color);
  virtual void TabClick() { FOnTabClick(this); }
  // Handled tells the caller whether the background has been drawn already. It must start false,
  // or a control without a handler would keep an unpainted background.
  virtual void PaintBackground(TCanvas* Canvas, const TRect& Rect, bool& Handled);
  virtual void PaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled);
  virtual void PaintTabBackground(TCanvas* Canvas, Integer TabIndex, const TRect& Rect, bool& Handled);
  // Empty here because the base control does not know what stands behind a tab. The page control
  // overrides this and MoveActiveTab, HideAllTabs and ShowAllTabs to act on its pages.
  virtual void CloseActiveTab() {}
  virtual void MoveActiveTab(Integer) {}
  // Raises OnChange only. An override must call the inherited version to keep the event alive; the
  // same goes for PageChange and OnPageChange.
  virtual void TabChanged() { FOnChange(this); }
  virtual void HideAllTabs() {}
  virtual void ShowAllTabs() {}
  virtual void DoTabOrderChange(Integer OldIndex, Integer NewIndex) { FOnTabOrderChange(this, OldIndex, NewIndex); }
  virtual void PageChange() { FOnPageChange(this); }
  // One line's extent in the font selected into DC; a test may measure with a fake.
  virtual TSize MeasureLine(HDC DC, const String& Line);

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, Integer X, Integer Y) override;
  // Rect arrives by reference as the space aligned children share, so this is the place where they
  // can be kept off the tabs.
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;
  // The whole control is painted from its bitmap: a resize does not ask for a full repaint.
  void CreateParams(TCreateParams& Params) override;

  bool IsLoadingOrReading() const;

  std::unique_ptr<TWbTabDataList> FTabs;
  // -1 means no tab is selected. Writing the field directly passes by the changing question and
  // the change events; SetTabIndex is the way that includes them.
  Integer FTabIndex = -1;

 private:
  friend class TWbTabScroller;
  friend class TWbTabMenuButton;
  // A canvas's device-context state, saved for a scope and brought back at its end; a state that
  // cannot be saved raises "Error saving device context".
  class TSavedDC {
   public:
    explicit TSavedDC(TCanvas* Canvas);
    ~TSavedDC();
    // Copying is ruled out because two guards for one saved state would restore it twice.
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

   private:
    // Only borrowed: the canvas and its device context must outlive the guard.
    TCanvas* FCanvas;
    // Windows numbers the saved states of a device context, with 0 for failure, and restoring one
    // also drops those saved after it. Nested guards must therefore end in reverse order, as local
    // variables do.
    int FSaved;
  };
  // Layout.
  Integer StyleOverlap(Integer X) const;
  TSize ContentSize(Integer Index, bool MinAtLeast);
  // Works from a size alone and looks at no particular tab, so it can be applied to a measured tab
  // or to a common minimum alike.
  TSize TabSizeFromContent(TSize Content) const;
  TSize MinTextSize();
  Integer AvailableLength() const;
  Integer TabLength(Integer Index, TSize MaxContent, Integer Limit);
  Integer CountRows(TSize MaxContent);
  void AlignRows();
  Integer CloseSize() const;
  Integer MenuSize() const;
  // Only answers and, being const, stores nothing. GetScrollerNeeded reports FScrollerNeeded,
  // which has to be set from the answer.
  bool DecideScrollerNeeded() const;
  // Speaks of the side the tabs are on, not of the captions. Vertical text is a separate setting,
  // FTextOrientation, so tabs on top can have vertical captions while this is false.
  bool Vertical() const { return FTabOrientation == toLeft || FTabOrientation == toRight; }
  // The result is a bare GDI handle and no field of the class keeps it. The caller has to delete
  // it, after selecting the old font back into the device context.
  HFONT CreateCaptionFont(bool Bold, bool Underline) const;
  // Painting.
  void PaintTabsAndCards(TCanvas* Canvas);
  void PaintTab(TCanvas* Canvas, Integer Index);
  void PaintTabContents(TCanvas* Canvas, Integer Index);
  void PaintCaption(TCanvas* Canvas, Integer Index, const TRect& TextRect, TColor Color, bool Bold, Integer Shift);
  void PaintCard(TCanvas* Canvas, Integer Row);
  void PaintHotBar(TCanvas* Canvas, Integer Index, TColor Color);
  struct Command {
    Integer Kind;  // 0 mark, 1 pen reset, 2 move, 3 line, 4 shadow 30, 5 shadow 15
    Integer X, Y;
  };
  // Recording is separate from drawing: this and RecordCardFrame get no canvas and leave their
  // strokes in FCommands for ExecuteCommands to play.
  void RecordOutline(Integer Index);
  void RecordCardFrame(Integer Row);
  // Order matters, since a line starts where the pen was left. Kind 2 to (0, 20) followed by kind
  // 3 to (0, 0) draws an upright edge; the other way round, the line would start from wherever the
  // pen happened to be.
  void ExecuteCommands(TCanvas* Canvas);
  // Input.
  // SetTabIndex without asking the changing event (when Forced) even if an event handler throws.
  void SetTabIndexForced(Integer Value, bool Forced = true);
  void ResetHotTracking();
  void InvalidateTabArea();
  void StartHoverTimer();
  void StopHoverTimer();
  void CreateScroller();
  // The unnamed parameter is there only to fit TNotifyEvent, the type of the scroller's click
  // events.
  void ScrollerDownLeft(TObject*);
  void ScrollerUpRight(TObject*);
  void CloseButtonClick(TObject*);
  void DragScrollTick(TObject*);
  TRect DropMarkerRect(Integer Target) const;
  void ShowDropMarker(Integer Target);
  // Takes no target, so it depends on the rectangle stored in FDropMarkerRect. Working the
  // rectangle out afresh could miss the marker if the strip has scrolled meanwhile.
  void HideDropMarker();
  void ImagesChanged(TObject*);
  // One routine makes either strip button: true for the close button, false for the menu button.
  void CreateButton(bool Close);
  void UpdateButtonFrames();

  // The picture is painted from FBitmap as a whole, so a background erased beforehand would show
  // only as flicker.
  void WMEraseBkgnd(TMessage& Message);
  // A dialog keeps the arrow keys for moving the focus unless the control claims them through this
  // message; without that, KeyDown would not get them.
  void WMGetDlgCode(TMessage& Message);
  void WMTimer(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMFocusChanged(TMessage& Message);
  // The form passes an accelerator key round its controls with this message, so a tab can answer
  // to its letter while the focus is elsewhere.
  void CMDialogChar(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  // Matters while FParentBackgroundColor is true; a background colour set on the control itself
  // does not depend on the parent.
  void CMParentColorChanged(TMessage& Message);
  // Once the pointer is outside, no further MouseMove arrives, so a hot tab that is still marked
  // has to be released from here.
  void CMMouseLeave(TMessage& Message);

  std::unique_ptr<TWbTabRegionCache> FRegionCache;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TWbTabColors> FTabColors;
  std::unique_ptr<TWbTextColors> FTextColors;
  // The image list reports changes to its pictures through this link, which leads to
  // ImagesChanged. The link is owned here, the image list is not.
  std::unique_ptr<TChangeLink> FImageChangeLink;
  std::vector<Command> FCommands;
  TWbTabScroller* FScroller = nullptr;
  TWbTabCloseButton* FCloseButton = nullptr;
  TWbTabMenuButton* FMenuButton = nullptr;
  TTimer* FDragScrollTimer = nullptr;

  TWbTabOrientation FTabOrientation = toTop;
  TWbTabSequence FTabSequence = tsStandard;
  TWbTabStyle FTabStyle = tsSingleSlant;
  bool FSoftCorners = false;
  Integer FCutCornerSize = 6;
  Integer FTabOverlap = -1;
  Integer FTabWidth = 0, FTabHeight = 0, FMargin = 0;
  bool FMultiLine = false;
  Integer FRowIndent = 5, FRowOverlap = 5;
  bool FAlignTabs = false;
  TOrientation FTextOrientation = orHorizontal;
  TWbHorizontalAlignment FTextAlignment = haCenter;
  TWbVerticalAlignment FTextAlignmentVertical = vaCenter;
  TWbImagePosition FImagePosition = ipLeft;
  TWbHorizontalAlignment FImageAlignment = haCenter;
  TWbVerticalAlignment FImageAlignmentVertical = vaCenter;
  Integer FImageMargin = 2;
  // Belongs to someone else and may be destroyed first. Notification is where the pointer has to
  // be cleared.
  TCustomImageList* FImages = nullptr;
  bool FBoldCurrentTab = false;
  TColor FBackgroundColor = clBtnFace;
  bool FParentBackgroundColor = true;
  bool FUseColoredTabs = false;
  bool FCardVisible = true, FShowCardFrame = true, FShowFullFrame = true, FShowShadow = true;
  bool FShowFocusRect = true, FShowCloseButton = false, FShowMenuButton = false;
  TColor FFlatColor = clBtnShadow;
  Integer FFlatColorAdjustment = 0;
  bool FHotTrack = true;
  TColor FHotTrackColor = 1350640;
  TWbHotTrackColorType FHotTrackColorType = htctActual;
  TWbTabHotTrackStyle FHotTrackStyle = htsTab;
  bool FTabHints = false;
  bool FTransparent = false, FUseGradients = true, FAllowTabDragging = false;

  // Layout state.
  bool FLayoutStale = true;
  Integer FFixedDimension = 0;
  Integer FTabRowCount = 1;
  Integer FFirstVisibleTab = 0;
  bool FScrollerNeeded = false;
  TRect FAlignedPageRect{0, 0, 0, 0};
  // Input state.
  Integer FHotTab = -1;
  // A flag rather than a TTimer: hover ticks arrive as WM_TIMER messages at the control's own
  // window, so the timer needs a window handle and ends when that window is destroyed.
  bool FHoverTimer = false;
  String FControlHint;
  Integer FPressedTab = -1;
  Integer FDropTarget = -1;
  // The marker is removed by drawing it again in the same place, so this must stay unchanged for
  // as long as the marker is shown.
  TRect FDropMarkerRect;
  // DrawDropMarker toggles, so this records which state the screen is in. A second call while the
  // marker is shown erases it, and one call too many leaves a stray marker behind.
  bool FDropMarkerShown = false;
  // Has to be reset even when a handler throws; if it stayed true, later changes would go through
  // without asking OnChanging.
  bool FForcedChange = false;
  bool FPaintedOnce = false;
  bool FHotTrackOnly = false;
  // The part of the control the current paint shows.
  TRect FPaintClip;

  TWbTabChangingEvent FOnChanging;
  TNotifyEvent FOnChange, FOnPageChange, FOnTabClick;
  TWbTabCloseEvent FOnClose;
  TWbTabOrderChangeEvent FOnTabOrderChange;
  TWbGetTextColorEvent FOnGetTextColor;
  TWbPaintBackgroundEvent FOnPaintBackground;
  TWbPaintTabBackgroundEvent FOnPaintTabBackground;
  TWbPaintCardBackgroundEvent FOnPaintCardBackground;
};

// The plain tab control: tabs the program fills itself. Its streamed TabIndex survives loading.
class TWbTabControl : public TWbCustomTabControl {
  // Overrides only Loaded, so CloseActiveTab and MoveActiveTab stay the empty versions of the
  // base.
  TAVREN_CLASS(TWbTabControl, TWbCustomTabControl)
 public:
  using TWbCustomTabControl::TWbCustomTabControl;

 protected:
  void Loaded() override;
};

// ---- Pages ------------------------------------------------------------------------------------

class TWbTabSheet : public TCustomControl {
  // A page of the page control: a window for the controls on it, together with the settings of its
  // tab. The two can be hidden independently, as a page without a tab still has its place among
  // the pages.
  TAVREN_CLASS(TWbTabSheet, TCustomControl)
  TAVREN_MESSAGES()
 public:
  explicit TWbTabSheet(TComponent* AOwner);
  // The page control refers to its pages by plain pointers, in FPages, FActivePage and
  // FActivePageDefault, so a page has to leave it before it is gone.
  ~TWbTabSheet() override;

  TWbPageControl* GetParentPageControl() const { return FPageControl; }
  virtual void SetParentPageControl(TWbPageControl* Value);
  virtual TColor GetColor() const { return TCustomControl::GetColor(); }
  virtual void SetColor(TColor Value);
  // The image, enabled and shown settings from here on describe the tab, not the page window. They
  // reach the strip through the tab record that AssignTo fills.
  Integer GetImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(Integer Value);
  Integer GetDisabledIndex() const { return FDisabledIndex; }
  virtual void SetDisabledIndex(Integer Value);
  bool GetTabEnabled() const { return FTabEnabled; }
  virtual void SetTabEnabled(bool Value);
  bool GetTabVisible() const { return FTabVisible; }
  virtual void SetTabVisible(bool Value);
  // Counts every page, also those whose tab is hidden, unlike GetVisibleTabIndex. With pages A, B,
  // C and the tab of B hidden, the page indexes are 0, 1, 2 and the visible tab indexes 0, -1, 1.
  virtual Integer GetPageIndex() const;
  virtual void SetPageIndex(Integer Value);
  // -1 with a hidden tab, else the number of shown tabs before it.
  virtual Integer GetVisibleTabIndex() const;
  TWbPaintBackgroundEvent GetOnPaintBackground() const { return FOnPaintBackground; }
  void SetOnPaintBackground(TWbPaintBackgroundEvent Value) { FOnPaintBackground = Value; }
  virtual bool GetVisible() const { return TCustomControl::GetVisible(); }
  // Pages are shown and hidden by their page control only.
  void SetVisible(bool Value) override;
  // Copies the tab's part of the page into a tab record.
  void AssignTo(TPersistent* Dest) override;
  // When a form is loaded, the reader hands each component its parent through this call, which is
  // how a streamed page finds its page control.
  void SetParentComponent(TComponent* Value) override;

 protected:
  void Paint() override;
  // A page is painted whole: a resize does not ask for a full repaint.
  void CreateParams(TCreateParams& Params) override;

 private:
  friend class TWbPageControl;
  void WMEraseBkgnd(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  // One side of a two-way link: the page control lists the page in FPages. The two must be changed
  // together.
  TWbPageControl* FPageControl = nullptr;
  Integer FImageIndex = -1, FDisabledIndex = -1;
  bool FTabEnabled = true, FTabVisible = true;
  TWbPaintBackgroundEvent FOnPaintBackground;
};

class TWbPageControl : public TWbCustomTabControl {
  // Keeps the pages and swaps them as tabs are selected. It works with two numberings, page
  // positions in FPages and tab positions in FTabs, which drift apart as soon as a tab is hidden.
  TAVREN_CLASS(TWbPageControl, TWbCustomTabControl)
  TAVREN_MESSAGES()
 public:
  explicit TWbPageControl(TComponent* AOwner);
  ~TWbPageControl() override;

  // Index is a page position, hidden tabs included. An index out of range, -1 among them, throws
  // std::out_of_range.
  virtual TWbTabSheet* GetPageList(Integer Index) const { return FPages.at(size_t(Index)); }
  virtual Integer GetPageListCount() const { return Integer(FPages.size()); }
  TWbTabSheet* GetActivePage() const { return FActivePage; }
  virtual void SetActivePage(TWbTabSheet* Value);
  TWbTabSheet* GetActivePageDefault() const { return FActivePageDefault; }
  void SetActivePageDefault(TWbTabSheet* Value);
  virtual Integer GetActivePagePosition() const;
  virtual void SetActivePagePosition(Integer Value);
  bool GetSaveResources() const { return FSaveResources; }
  virtual void SetSaveResources(bool Value);
  bool GetDblClickUndocks() const { return FDblClickUndocks; }
  void SetDblClickUndocks(bool Value) { FDblClickUndocks = Value; }
  void SetUseColoredTabs(bool Value) override;

  // Builds one tab per page whose tab is shown, then asks for a new layout; every layout request
  // of the page control does this.
  void RebuildTabs();
  // Any layout request rebuilds the records from the pages, so a caption or colour written
  // straight into a tab record here is lost with the next one. Change the page instead.
  void RequestLayout() override { RebuildTabs(); }
  // Translates a tab position into a page. With pages A, B, C and the tab of B hidden, tab 1 is
  // page C, while GetPageList(1) is B.
  TWbTabSheet* PageForTab(Integer TabIndex) const;
  // Only finds a page and changes nothing; SelectAdjacentPage does the selecting. With
  // CheckTabVisible false, pages whose tab is hidden are candidates too.
  TWbTabSheet* NextPageFrom(TWbTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectAdjacentPage(bool GoForward);
  // Shows Page in place of the active one; nothing when the focus cannot leave the active page.
  void ShowPage(TWbTabSheet* Page);
  void HideAllTabs() override;
  void ShowAllTabs() override;
  // The pages are written to the form file in the order in which they are passed to Proc, and are
  // read back in that order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  void TabChanging(Integer NewIndex, bool& AllowChange) override;
  void TabChanged() override;
  void PageChange() override;
  void CloseActiveTab() override;
  void MoveActiveTab(Integer NewIndex) override;
  void PaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DblClick() override;
  // Docking: every docked control gets a page of its own.
  void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) override;
  void DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DockDrop(TDragDockObject* Source, Integer X, Integer Y) override;
  // The control paints around its pages, never over them.
  void CreateParams(TCreateParams& Params) override;

 private:
  friend class TWbTabSheet;
  // The control docked into the page of the tab under the point, if any.
  TControl* DockedClientAt(Integer X, Integer Y);
  void CMUnDockClient(TMessage& Message);
  // A docked client's text names its tab; its visibility shows or hides the tab.
  void CMDockNotification(TMessage& Message);
  // Attaching and detaching must keep FPages and the page's own FPageControl in step; changing
  // just one of them leaves a page that is listed but does not know it, or the reverse.
  void AttachPage(TWbTabSheet* Page);
  void DetachPage(TWbTabSheet* Page);
  // Takes the focus from a control on the active page to the page itself; false when the control
  // kept it (the form's checks refused its value).
  bool FocusOutOfActivePage();
  // NewIndex is a position in FPages. A tab position has to be translated first when tabs before
  // it are hidden.
  void MovePage(TWbTabSheet* Page, Integer NewIndex);
  // Dialog keys arrive here even while the focus is in a control on a page, where the page
  // control's own KeyDown would not see them.
  void CMDialogKey(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void WMSetFocus(TMessage& Message);

  // Plain pointers, in page order; the position in this vector is the page index and also sets the
  // order of the tabs.
  std::vector<TWbTabSheet*> FPages;
  // Null while no page is shown, so test it before use.
  TWbTabSheet* FActivePage = nullptr;
  TWbTabSheet* FActivePageDefault = nullptr;
  bool FSaveResources = false;
  bool FDblClickUndocks = true;
  bool FLoading = false;
};

void WbTabsStart();
