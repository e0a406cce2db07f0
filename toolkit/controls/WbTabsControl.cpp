// The tab control class: construction, properties and their effect on layout or painting,
// streaming, colours from the parent and the alignment of child controls in the page rectangle.

#include "rtl/ClassRegistry.h"
#include "rtl/Filer.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbTabs.h"
#include "user/Messages.h"
#include "user/WindowStyles.h"
#include "vcl/Timers.h"

// Turns property changes, window messages and streaming events of the tab control into one of two
// requests: a new layout or a plain repaint. Setters and handlers that affect geometry go through
// RequestLayout, which sets FLayoutStale and invalidates, while those that affect looks alone go
// through InvalidateTabs and leave the geometry standing. During streaming some of this work is
// held back and done in Loaded, after the inherited call. The image list, the buttons and the
// parent's colour are followed through change links, pushed colours and notifications, and child
// controls are aligned inside the page rectangle instead of the whole client area.
TAVREN_CLASS_IMPL(TWbCustomTabControl)
TAVREN_MESSAGE_TABLE(TWbCustomTabControl,
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
    MESSAGE_HANDLER(WM_TIMER, WMTimer),
    MESSAGE_HANDLER(WM_SIZE, WMSize),
    MESSAGE_HANDLER(WM_SETFOCUS, WMFocusChanged),
    MESSAGE_HANDLER(WM_KILLFOCUS, WMFocusChanged),
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged),
    MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged),
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave))

TWbCustomTabControl::TWbCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabs(std::make_unique<TWbTabDataList>()),
      FRegionCache(std::make_unique<TWbTabRegionCache>()),
      FBitmap(std::make_unique<TBitmap>()),
      FTabColors(std::make_unique<TWbTabColors>(this)),
      FTextColors(std::make_unique<TWbTextColors>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  FControlStyle.Include(csDoubleClicks);
  SetBounds(GetLeft(), GetTop(), 300, 100);
  SetTabStop(true);
  // The link is only prepared here; SetImages registers it with whichever image list is assigned.
  FImageChangeLink->SetOnChange(MakeEvent<&TWbCustomTabControl::ImagesChanged>(this));
}

// The image list is not owned and may outlive the control, so the link has to leave it before the
// link itself is destroyed with the members; otherwise the list would keep a dangling pointer.
TWbCustomTabControl::~TWbCustomTabControl() {
  StopHoverTimer();
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

bool TWbCustomTabControl::IsLoadingOrReading() const {
  return GetComponentState().Contains(csLoading) || GetComponentState().Contains(csReading);
}

// Nothing is measured here. The call only marks the layout as stale and asks for a repaint, so a
// run of setter calls adds no layout work of its own.
void TWbCustomTabControl::RequestLayout() {
  if (!FLayoutStale) FHotTrackOnly = false;
  FLayoutStale = true;
  Invalidate();
}

void TWbCustomTabControl::InvalidateTabs() {
  FHotTrackOnly = false;
  Invalidate();
}

// ---- Setters ----------------------------------------------------------------------------------

#define WB_TABS_LAYOUT_SETTER(Name, Type)          \
  void TWbCustomTabControl::Set##Name(Type Value) { \
    if (Value == F##Name) return;                  \
    F##Name = Value;                               \
    RequestLayout();                               \
  }
// Negative sizes are dropped silently and the old value stays: SetMargin(-1) changes nothing,
// while SetMargin(0) is accepted.
#define WB_TABS_SIZE_SETTER(Name)                      \
  void TWbCustomTabControl::Set##Name(Integer Value) { \
    if (Value < 0 || Value == F##Name) return;         \
    F##Name = Value;                                   \
    RequestLayout();                                   \
  }
#define WB_TABS_PAINT_SETTER(Name, Type)           \
  void TWbCustomTabControl::Set##Name(Type Value) { \
    if (Value == F##Name) return;                  \
    F##Name = Value;                               \
    InvalidateTabs();                              \
  }
// TabOverlap is an Integer but uses the layout setter, so unlike RowOverlap it also accepts
// negative values.
WB_TABS_LAYOUT_SETTER(TabSequence, TWbTabSequence)
WB_TABS_LAYOUT_SETTER(TabStyle, TWbTabStyle)
WB_TABS_LAYOUT_SETTER(SoftCorners, bool)
WB_TABS_LAYOUT_SETTER(TabOverlap, Integer)
WB_TABS_LAYOUT_SETTER(MultiLine, bool)
WB_TABS_LAYOUT_SETTER(TextAlignment, TWbHorizontalAlignment)
WB_TABS_LAYOUT_SETTER(TextAlignmentVertical, TWbVerticalAlignment)
WB_TABS_LAYOUT_SETTER(ImagePosition, TWbImagePosition)
WB_TABS_LAYOUT_SETTER(ImageAlignment, TWbHorizontalAlignment)
WB_TABS_LAYOUT_SETTER(ImageAlignmentVertical, TWbVerticalAlignment)
WB_TABS_LAYOUT_SETTER(BoldCurrentTab, bool)
WB_TABS_LAYOUT_SETTER(CardVisible, bool)
WB_TABS_LAYOUT_SETTER(ShowCardFrame, bool)
WB_TABS_SIZE_SETTER(TabWidth)
WB_TABS_SIZE_SETTER(TabHeight)
WB_TABS_SIZE_SETTER(Margin)
WB_TABS_SIZE_SETTER(RowIndent)
WB_TABS_SIZE_SETTER(RowOverlap)
WB_TABS_SIZE_SETTER(ImageMargin)
WB_TABS_PAINT_SETTER(UseColoredTabs, bool)
WB_TABS_PAINT_SETTER(ShowFocusRect, bool)
WB_TABS_PAINT_SETTER(HotTrackColor, TColor)
WB_TABS_PAINT_SETTER(HotTrackColorType, TWbHotTrackColorType)
WB_TABS_PAINT_SETTER(HotTrackStyle, TWbTabHotTrackStyle)
WB_TABS_PAINT_SETTER(Transparent, bool)
WB_TABS_PAINT_SETTER(UseGradients, bool)
#undef WB_TABS_LAYOUT_SETTER
#undef WB_TABS_SIZE_SETTER
#undef WB_TABS_PAINT_SETTER

void TWbCustomTabControl::SetTabOrientation(TWbTabOrientation Value) {
  if (Value == FTabOrientation) return;
  FTabOrientation = Value;
  // Loaded requests a layout itself, so none is needed while the properties are still being
  // streamed in.
  if (!IsLoadingOrReading()) RequestLayout();
}

void TWbCustomTabControl::SetCutCornerSize(Integer Value) {
  if (Value < 0 || Value == FCutCornerSize) return;
  FCutCornerSize = Value;
  // The size matters to the cut corner style alone. For other styles the value is just stored, and
  // SetTabStyle requests the layout when the style changes later.
  if (FTabStyle == tsCutCorner) RequestLayout();
}

void TWbCustomTabControl::SetAlignTabs(bool Value) {
  if (Value == FAlignTabs) return;
  FAlignTabs = Value;
  // With a single row the flag is only remembered; SetMultiLine requests a layout when it is
  // switched.
  if (FMultiLine) RequestLayout();
}

void TWbCustomTabControl::SetTextOrientation(TOrientation Value) {
  if (Value == FTextOrientation) return;
  FTextOrientation = Value;
  // Captions are drawn in an outline font, which can be turned.
  if (!IsLoadingOrReading() && !FontIsTrueType(GetFont())) GetFont()->SetName("Verdana");
  // While loading, the font check above is skipped because the font itself may not have been read
  // yet; Loaded repeats it for vertical text.
  RequestLayout();
}

// Detaches from the old list before attaching to the new one, so the link is registered with one
// list at most. The free notification makes Notification call this with null when the list is
// destroyed, which keeps FImages from dangling.
void TWbCustomTabControl::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
  FImages = Value;
  if (FImages) {
    FImages->RegisterChanges(FImageChangeLink.get());
    FImages->FreeNotification(this);
  }
  RequestLayout();
}

void TWbCustomTabControl::ImagesChanged(TObject*) { InvalidateTabs(); }

void TWbCustomTabControl::SetBackgroundColor(TColor Value) {
  if (Value == FBackgroundColor) return;
  FBackgroundColor = Value;
  // An explicitly chosen colour ends the tie to the parent, so later parent colour changes no
  // longer overwrite it.
  FParentBackgroundColor = false;
  InvalidateTabs();
}

// There is no early return for an equal value, so setting true again copies the parent's colour
// afresh. Without a parent only the flag is stored, and the colour arrives with
// CMParentColorChanged. Setting false keeps the current colour.
void TWbCustomTabControl::SetParentBackgroundColor(bool Value) {
  FParentBackgroundColor = Value;
  if (Value && GetParent()) {
    FBackgroundColor = GetParent()->GetColor();
    InvalidateTabs();
  }
}

void TWbCustomTabControl::SetShowFullFrame(bool Value) {
  if (Value == FShowFullFrame) return;
  FShowFullFrame = Value;
  // Together with SetShowShadow this keeps the rule that a shadow implies a full frame. Turning
  // the frame off drops the shadow, and turning the shadow on brings the frame back. The fields
  // are written directly, so one change makes a single layout request.
  if (!Value) FShowShadow = false;
  RequestLayout();
}

void TWbCustomTabControl::SetShowShadow(bool Value) {
  if (Value == FShowShadow) return;
  FShowShadow = Value;
  if (Value) FShowFullFrame = true;
  RequestLayout();
}

// Creates the requested button on first use and does nothing if it exists. Hiding a button later
// keeps the object, so the setters can use the pointer right after this call.
void TWbCustomTabControl::CreateButton(bool Close) {
  if (Close && !FCloseButton) {
    FCloseButton = new TWbTabCloseButton(this);
    FCloseButton->SetFrameColor(AdjustedFlatColor());
    FCloseButton->SetOnClose(MakeEvent<&TWbCustomTabControl::CloseButtonClick>(this));
  }
  if (!Close && !FMenuButton) {
    FMenuButton = new TWbTabMenuButton(this);
    FMenuButton->SetFrameColor(AdjustedFlatColor());
  }
}

void TWbCustomTabControl::SetShowCloseButton(bool Value) {
  if (Value == FShowCloseButton) return;
  FShowCloseButton = Value;
  CreateButton(true);
  FCloseButton->SetVisible(Value);
  RequestLayout();
}

void TWbCustomTabControl::SetShowMenuButton(bool Value) {
  if (Value == FShowMenuButton) return;
  FShowMenuButton = Value;
  CreateButton(false);
  FMenuButton->SetVisible(Value);
  RequestLayout();
}

// Has no check for an existing scroller, so the caller must make sure FScroller is null; a second
// call would overwrite the pointer.
void TWbCustomTabControl::CreateScroller() {
  FScroller = new TWbTabScroller(this);
  FScroller->SetFrameColor(AdjustedFlatColor());
  FScroller->SetOnDownLeftClick(MakeEvent<&TWbCustomTabControl::ScrollerDownLeft>(this));
  FScroller->SetOnUpRightClick(MakeEvent<&TWbCustomTabControl::ScrollerUpRight>(this));
}

void TWbCustomTabControl::SetFlatColor(TColor Value) {
  if (Value == FFlatColor) return;
  FFlatColor = Value;
  UpdateButtonFrames();
}

void TWbCustomTabControl::SetFlatColorAdjustment(Integer Value) {
  if (Value == FFlatColorAdjustment) return;
  FFlatColorAdjustment = Value;
  UpdateButtonFrames();
}

// The buttons are given the adjusted colour as a value, so it must be pushed to them again after
// either of its inputs changes. Buttons not created yet are skipped and get the colour on
// creation. The casts give the list one common element type.
void TWbCustomTabControl::UpdateButtonFrames() {
  for (TWbTabButton* b : {static_cast<TWbTabButton*>(FScroller), static_cast<TWbTabButton*>(FCloseButton),
                          static_cast<TWbTabButton*>(FMenuButton)})
    if (b) b->SetFrameColor(AdjustedFlatColor());
  InvalidateTabs();
}

void TWbCustomTabControl::SetHotTrack(bool Value) {
  if (Value == FHotTrack) return;
  FHotTrack = Value;
  // Hot tracking and tab hints share the hover timer, so it stops only when both are off. With
  // hints still on, switching hot tracking off leaves it running; SetTabHints mirrors this.
  if (!Value && !FTabHints) StopHoverTimer();
}

void TWbCustomTabControl::SetTabHints(bool Value) {
  if (Value == FTabHints) return;
  FTabHints = Value;
  if (!Value && !FHotTrack) StopHoverTimer();
}

void TWbCustomTabControl::SetRegionCacheCapacity(Integer Value) {
  // Accepts -1 and positive capacities; 0 and anything below -1 are ignored.
  if ((Value == -1 || Value > 0) && Value != FRegionCache->GetCapacity()) FRegionCache->SetCapacity(Value);
}

// ---- Streaming and notifications --------------------------------------------------------------

void TWbCustomTabControl::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The value is streamed without a property of its own. Reading sets the field directly and
  // requests no layout, and the final true has it written every time.
  Filer->DefineProperty(
      "FixedDimension", [this](TReader* R) { FFixedDimension = R->ReadInteger(); },
      [this](TWriter* W) { W->WriteInteger(FFixedDimension); }, true);
}

// The inherited call comes first so that the loading state has ended before the postponed work
// runs. The streamed tab index is then passed through SetTabIndex, since the tabs it refers to may
// not have been known when it was read.
void TWbCustomTabControl::Loaded() {
  inherited::Loaded();
  FControlHint = GetHint();
  RequestLayout();
  if (FTextOrientation == orVertical && !FontIsTrueType(GetFont())) GetFont()->SetName("Verdana");
  SetTabIndex(FTabIndex);
}

void TWbTabControl::Loaded() {
  // The form holds no tabs: they are added after loading, so the streamed index waits for them
  // and the first layout selects it (or the nearest tab that can be selected).
  const Integer streamed = FTabIndex;
  TWbCustomTabControl::Loaded();
  // With a streamed index of 2 and no tabs, the base class may leave -1 here, and 2 is put back
  // directly, bypassing SetTabIndex. A streamed -1 stays -1, and an index within the existing tabs
  // is not restored.
  if (FTabIndex == -1 && streamed >= FTabs->GetCount()) FTabIndex = streamed;
}

void TWbCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TWbCustomTabControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // These class styles make Windows invalidate the whole window on resizing, which WMSize already
  // does through RequestLayout.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TWbCustomTabControl::AlignControls(TControl* AControl, TRect& Rect) {
  PlaceButtons();
  Rect = PageRect();
  // The copy is taken before the inherited call, which may shrink Rect as aligned children take
  // their share of it.
  FAlignedPageRect = Rect;
  inherited::AlignControls(AControl, Rect);
}

// ---- Messages ---------------------------------------------------------------------------------

void TWbCustomTabControl::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// Asks the dialog manager to pass arrow keys to this control instead of moving the focus with
// them.
void TWbCustomTabControl::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TWbCustomTabControl::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  RequestLayout();
}

void TWbCustomTabControl::WMFocusChanged(TMessage& Message) {
  InheritedMessage(Message);
  InvalidateTabs();
}

void TWbCustomTabControl::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  RequestLayout();
}

void TWbCustomTabControl::CMColorChanged(TMessage& Message) {
  // With coloured tabs the control's own colour change is passed on to the children only; the
  // inherited handling and the repaint are skipped.
  if (FUseColoredTabs) {
    NotifyControls(CM_PARENTCOLORCHANGED);
    return;
  }
  InheritedMessage(Message);
  InvalidateTabs();
}

void TWbCustomTabControl::CMParentColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FParentBackgroundColor && GetParent()) {
    FBackgroundColor = GetParent()->GetColor();
    InvalidateTabs();
  }
}
