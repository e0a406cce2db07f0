// The small classes of the tab control: tab records and their list, the two colour sets, the
// region cache and the three strip buttons (scroller, close, menu).

#include <algorithm>

#include "gdi/Regions.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "toolkit/controls/WbGrafx.h"
#include "toolkit/controls/WbTabs.h"
#include "toolkit/controls/WbTabsStrings.h"
#include "user/Rects.h"
#include "vcl/Menus.h"
#include "vcl/Themes.h"
#include "vcl/Timers.h"

// Holds the data behind a tab strip and runs the small buttons at its end. Records and colour sets
// copy themselves through Assign, and a changed colour asks the control to repaint. The region
// cache keeps tab outlines by client rectangle, newest first, owns their handles and drops entries
// from the back. The buttons share a press cycle of mouse down, move and up kept in FMouseDown and
// FPressedInside; the scroller runs its own version for two halves with a repeat timer. Painting
// tries the visual style first and falls back to a drawn face with a glyph.
TAVREN_CLASS_IMPL(TWbTabData)
TAVREN_CLASS_IMPL(TWbTabDataList)
TAVREN_CLASS_IMPL_PUBLISHED(TWbTabColors,
    PROPERTY(HighlightBar).Idents(ColorIdentMap).Default(clHighlight),
    PROPERTY(Shadow).Idents(ColorIdentMap).Default(clBtnFace),
    PROPERTY(Unselected).Idents(ColorIdentMap).Default(clWindow))
TAVREN_CLASS_IMPL_PUBLISHED(TWbTextColors,
    PROPERTY(DisabledHighlight).Idents(ColorIdentMap).Default(clBtnHighlight),
    PROPERTY(DisabledShadow).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(Selected).Idents(ColorIdentMap).Default(clBtnText),
    PROPERTY(Unselected).Idents(ColorIdentMap).Default(clBtnText))
TAVREN_CLASS_IMPL_PUBLISHED(TWbTabButton, PROPERTY(FrameColor).Idents(ColorIdentMap).Default(clBtnShadow))
TAVREN_CLASS_IMPL_PUBLISHED(TWbTabScroller,
    PROPERTY(Orientation).Stored(false),
    PROPERTY(OnUpRightClick),
    PROPERTY(OnDownLeftClick))
TAVREN_MESSAGE_TABLE(TWbTabScroller, MESSAGE_HANDLER(CM_DESIGNHITTEST, CMDesignHitTest))
TAVREN_CLASS_IMPL_PUBLISHED(TWbTabCloseButton, PROPERTY(OnClose))
TAVREN_CLASS_IMPL_PUBLISHED(TWbTabMenuButton, PROPERTY(OnDisplayMenu))

// ---- Records ----------------------------------------------------------------------------------

void TWbTabData::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TWbTabData*>(Source);
  if (!from) return inherited::Assign(Source);
  // StripRect and Row are left out of the copy: they are layout results, which LayoutTabs works
  // out for the list the record lives in.
  Caption = from->Caption;
  DisabledIndex = from->DisabledIndex;
  ImageIndex = from->ImageIndex;
  Color = from->Color;
  TabEnabled = from->TabEnabled;
  TabVisible = from->TabVisible;
  Hint = from->Hint;
}

void TWbTabDataList::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TWbTabDataList*>(Source);
  if (!from) return inherited::Assign(Source);
  // A list assigned to itself would empty itself before it copied anything.
  if (from == this) return;
  // The old records are deleted here, so pointers to them taken before the assignment are dead
  // afterwards.
  Clear();
  for (TWbTabData* item : from->FItems) {
    // The list deletes its records, so two lists must not share one; the copy is deep.
    auto* copy = new TWbTabData;
    copy->Assign(item);
    Add(copy);
  }
}

void TWbTabDataList::SetItems(Integer Index, TWbTabData* Value) {
  // at() throws on a bad index, a negative one included, because it turns into a huge size_t. The
  // list takes over Value and deletes the record it replaces, unless both are the same object.
  TWbTabData*& slot = FItems.at(size_t(Index));
  if (slot != Value) delete slot;
  slot = Value;
}

void TWbTabDataList::Clear() {
  // The list holds raw pointers, so the records have to be deleted before the vector forgets them.
  for (TWbTabData* item : FItems) delete item;
  FItems.clear();
}

// ---- Colours ----------------------------------------------------------------------------------

void TWbTabColors::Change(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  // A colour set without a control just stores the value.
  if (FControl) FControl->InvalidateTabs();
}

void TWbTabColors::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TWbTabColors*>(Source);
  if (!from) return inherited::Assign(Source);
  // Copying goes through the setters rather than the fields. FControl is not copied, so the target
  // stays tied to its own control.
  SetHighlightBar(from->FHighlightBar);
  SetShadow(from->FShadow);
  SetUnselected(from->FUnselected);
}

void TWbTextColors::Change(TColor& Field, TColor Value) {
  // An unchanged colour stops here, which spares the strip a repaint when a set is assigned that
  // differs in one colour.
  if (Field == Value) return;
  Field = Value;
  if (FControl) FControl->InvalidateTabs();
}

void TWbTextColors::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TWbTextColors*>(Source);
  if (!from) return inherited::Assign(Source);
  SetDisabledHighlight(from->FDisabledHighlight);
  SetDisabledShadow(from->FDisabledShadow);
  SetSelected(from->FSelected);
  SetUnselected(from->FUnselected);
}

// ---- Region cache -----------------------------------------------------------------------------

void TWbTabRegionCacheItem::SetRegionHandle(HRGN Value) {
  // The item owns its region. Setting the same handle again must stop here, or the code below
  // would delete the region and then keep its dead handle.
  if (Value == FRegionHandle) return;
  if (FRegionHandle) DeleteObject(FRegionHandle);
  FRegionHandle = Value;
}

HRGN TWbTabRegionCache::Lookup(const TRect& Rect) const {
  // The match is on the exact rectangle and does not change the order of the entries. The handle
  // returned still belongs to the cache, so the caller must not delete it; null means not cached.
  for (const auto& item : FItems)
    if (item->KeyRect == Rect) return item->GetRegionHandle();
  return nullptr;
}

void TWbTabRegionCache::Add(const TRect& Rect, HRGN Region) {
  // The rectangle is the whole key. The tab style and corner settings that shape the outline are
  // not part of it, so the cache has to be cleared when those change.
  auto found = std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return item->KeyRect == Rect; });
  if (found != FItems.end()) {
    // The cached region stays; the one passed is not taken over and remains the caller's.
    std::rotate(FItems.begin(), found, found + 1);
  } else {
    // From here on the cache owns Region and deletes it when the entry's handle is replaced.
    auto item = std::make_unique<TWbTabRegionCacheItem>();
    item->KeyRect = Rect;
    item->SetRegionHandle(Region);
    FItems.insert(FItems.begin(), std::move(item));
  }
  // SetCapacity refuses 0, so a limit set there leaves room for the entry just put at the front.
  // TabShapeRegion relies on this: it goes on using the handle after adding it.
  Trim();
}

void TWbTabRegionCache::Clear() { FItems.clear(); }

void TWbTabRegionCache::SetCapacity(Integer Value) {
  // -1 means no limit and otherwise at least one entry must fit. Going from 8 to 3 keeps the three
  // entries at the front.
  if (Value < -1 || Value == 0) throw Exception(LoadStr(SWbTabCacheCapacity));
  if (Value == FCapacity) return;
  FCapacity = Value;
  Trim();
}

void TWbTabRegionCache::Trim() {
  if (FCapacity == -1) return;
  while (Integer(FItems.size()) > FCapacity) FItems.pop_back();
}

// ---- Button face ------------------------------------------------------------------------------

void PaintTabButtonFace(TCanvas* Canvas, const TRect& Rect, TWbCustomTabControl* TabControl, TColor FrameColor,
                        bool Pressed) {
  // The button face takes its colours from the tabs, so the strip buttons follow a change of the
  // tab colours.
  TColor light = TabControl->GetTabColors()->GetUnselected(), shadow = TabControl->GetTabColors()->GetShadow();
  Canvas->GetPen()->SetColor(FrameColor);
  // Without gradients the face looks the same pressed or not; the glyph drawn on top by the caller
  // gets the pressed state instead.
  if (!TabControl->GetUseGradients()) {
    Canvas->GetBrush()->SetColor(light);
    Canvas->Rectangle(Rect);
    return;
  }
  TRect inner = Rect;
  // One pixel is left free around the gradient for the frame.
  InflateRect(&inner, -1, -1);
  // A press swaps the two ends of the gradient.
  PaintGradientArea(Canvas, inner, gdHorizontalEnd, Pressed ? shadow : light, Pressed ? light : shadow, 1);
  // Rectangle fills with the current brush, so the brush is cleared to keep the gradient and made
  // solid again for whoever draws next.
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->Rectangle(Rect);
  Canvas->GetBrush()->SetStyle(bsSolid);
}

// ---- Buttons: shared mouse handling -----------------------------------------------------------

TWbTabButton::TWbTabButton(TWbCustomTabControl* TabControl) : TCustomControl(TabControl), FTabControl(TabControl) {
  FControlStyle.Exclude(csDesignInteractive);
  FControlStyle.Include(csNoDesignVisible);
  SetParent(TabControl);
  // A provisional size; PlaceButtons sets the real bounds once the layout is known.
  SetBounds(0, 0, 15, 15);
}

void TWbTabButton::SetFrameColor(TColor Value) {
  if (Value == FFrameColor) return;
  FFrameColor = Value;
  Invalidate();
}

void TWbTabButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // FMouseDown says a press is going on, FPressedInside that the pointer is still over the button.
  // The capture keeps move and up messages coming when the pointer leaves.
  FMouseDown = FPressedInside = true;
  Invalidate();
  SetMouseCapture(true);
}

void TWbTabButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FMouseDown) return;
  bool inside = [&] { TRect r = GetClientRect(); return PtInRect(&r, TPoint{X, Y}) != 0; }();
  // Repaints happen only when the pointer crosses the edge of the button, not on each move.
  if (inside == FPressedInside) return;
  FPressedInside = inside;
  Invalidate();
}

void TWbTabButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (!FMouseDown) return;
  SetMouseCapture(false);
  FMouseDown = false;
  // Letting go outside the button cancels the click. The outside state was painted by MouseMove
  // already.
  if (!FPressedInside) return;
  FPressedInside = false;
  // Both flags are cleared before Click runs, so a handler that throws or opens a menu leaves no
  // press behind.
  Click();
  Invalidate();
}

// ---- Scroller ---------------------------------------------------------------------------------

namespace {
// Milliseconds: the wait before a held scroller half starts to repeat, then the pace of the
// repeats.
constexpr Cardinal kScrollFirstRepeat = 400, kScrollNextRepeat = 100;
// Spin parts of the visual style and their states.
constexpr int kSpinUp = 1, kSpinDown = 2, kSpinUpHorz = 3, kSpinDownHorz = 4;
constexpr int kStateNormal = 1, kStatePressed = 3, kStateDisabled = 4;
constexpr int kSmallCloseButton = 19;
}  // namespace

TWbTabScroller::TWbTabScroller(TWbCustomTabControl* TabControl) : TWbTabButton(TabControl) {}

void TWbTabScroller::SetOrientation(TOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  Invalidate();
}

TRect TWbTabScroller::HalfRect(Integer Half) const {
  // Each half is half the length, rounded down; the up/right one starts where the other ends.
  const Integer w = GetWidth() / 2, h = GetHeight() / 2;
  // Half 1 is up/right and 0 is down/left. A horizontal scroller 29 wide gives w = 14, so half 0
  // covers 0 to 14 and half 1 covers 14 to 28; the odd last column belongs to neither.
  if (FOrientation == orHorizontal) return Half == 1 ? TRect{w, 0, 2 * w, GetHeight()} : TRect{0, 0, w, GetHeight()};
  return Half == 1 ? TRect{0, 0, GetWidth(), h} : TRect{0, h, GetWidth(), 2 * h};
}

bool TWbTabScroller::HalfDisabled(Integer Half) const {
  // The up/right half scrolls forward in the standard sequence, except on the right side.
  const bool upRightForward =
      (FTabControl->GetTabSequence() == tsStandard) != (FTabControl->GetTabOrientation() == toRight);
  // Tabs on top in standard order make the up/right half the forward one. On the right side the
  // strip runs downwards, so there the down/left half is. ScrollerUpRight and ScrollerDownLeft use
  // the same test and must stay in step with it.
  const bool forward = (Half == 1) == upRightForward;
  if (!forward) return FTabControl->GetFirstVisibleTab() <= 0;
  const Integer last = FTabControl->LastVisibleIndex();
  // Scrolling forward ends when the last visible tab is fully shown, or when there is no visible
  // tab.
  return last < 0 || FTabControl->TabFullyShown(last);
}

void TWbTabScroller::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The base button's handler is bypassed on purpose: a press here belongs to one half, which must
  // be known before the repaint.
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // An upright scroller is split along Y: the top half is the up/right one.
  FPressedHalf = FOrientation == orHorizontal ? (X >= GetWidth() / 2 ? 1 : 0) : (Y <= GetHeight() / 2 ? 1 : 0);
  FMouseDown = FPressedInside = true;
  Invalidate();
  SetMouseCapture(true);
  if (!FTimer) {
    FTimer = new TTimer(this);
    FTimer->SetOnTimer(MakeEvent<&TWbTabScroller::TimerTick>(this));
  }
  // Switching off and on restarts the countdown, so a new press waits the full first delay even if
  // the timer was last set to the short one.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kScrollFirstRepeat);
  FTimer->SetEnabled(true);
}

void TWbTabScroller::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FMouseDown) return;
  // Tested along the scroller's own direction: a left/right test on an upright scroller would
  // let go of a press at the first pixel moved and lose its click.
  bool inside = [&] { TRect r = HalfRect(FPressedHalf); return PtInRect(&r, TPoint{X, Y}) != 0; }();
  if (inside == FPressedInside) return;
  // The timer runs on while the pointer is off the pressed half. TimerTick just skips its click
  // then, so repeating resumes when the pointer comes back.
  FPressedInside = inside;
  Invalidate();
}

void TWbTabScroller::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!FMouseDown) return;
  if (FTimer) FTimer->SetEnabled(false);
  SetMouseCapture(false);
  FMouseDown = false;
  if (!FPressedInside) return;
  FPressedInside = false;
  // The release clicks as well as the timer: a quick press scrolls once, one held for about 650 ms
  // scrolls at 400, 500 and 600 ms and once more on release.
  HalfClick(FPressedHalf);
  Invalidate();
}

void TWbTabScroller::HalfClick(Integer Half) {
  if (Half == 1) UpRightClick(); else DownLeftClick();
}

void TWbTabScroller::TimerTick(TObject*) {
  FTimer->SetInterval(kScrollNextRepeat);
  if (!FPressedInside || !GetMouseCapture()) return;
  try {
    HalfClick(FPressedHalf);
  } catch (...) {
    // Without this a failing click handler would raise its error again at each tick.
    FTimer->SetEnabled(false);
    throw;
  }
}

void TWbTabScroller::Paint() {
  TCanvas* c = GetCanvas();
  const bool horizontal = FOrientation == orHorizontal;
  for (Integer half = 0; half < 2; ++half) {
    const bool disabled = HalfDisabled(half), pressed = FPressedInside && FPressedHalf == half;
    TRect r = HalfRect(half);
    if (ThemeServices()->ThemesEnabled()) {
      int part = horizontal ? (half ? kSpinUpHorz : kSpinDownHorz) : (half ? kSpinUp : kSpinDown);
      int state = disabled ? kStateDisabled : pressed ? kStatePressed : kStateNormal;
      // If the style cannot draw the part, this half falls through to the classic face below.
      if (DrawThemedPart(c->GetHandle(), u"spin", part, state, r)) continue;
    }
    // The classic halves are a pixel longer and share the middle line.
    if (horizontal) ++r.Right; else ++r.Bottom;
    PaintTabButtonFace(c, r, FTabControl, FFrameColor, pressed);
    Integer direction = horizontal ? (half ? 3 : 2) : (half ? 0 : 1);
    PaintDirectionArrow(c, r, false, !disabled, pressed, direction);
  }
}

// ---- Close button -----------------------------------------------------------------------------

void TWbTabCloseButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  if (ThemeServices()->ThemesEnabled()) {
    // With no current tab the themed button looks disabled, which matches CloseButtonClick doing
    // nothing then.
    int state = FTabControl->GetTabIndex() == -1 ? kStateDisabled : FPressedInside ? kStatePressed : kStateNormal;
    if (DrawThemedPart(c->GetHandle(), u"window", kSmallCloseButton, state, r)) return;
  }
  PaintTabButtonFace(c, r, FTabControl, FFrameColor, FPressedInside);
  PaintCloseGlyph(c, r, false, true, FPressedInside);
}

// ---- Menu button ------------------------------------------------------------------------------

TWbTabMenuButton::TWbTabMenuButton(TWbCustomTabControl* TabControl) : TWbTabButton(TabControl) {
  FMenu = new TPopupMenu(this);
}

void TWbTabMenuButton::BuildMenu(TPoint& At, Integer& Alignment) {
  // The menu is built anew for each click, so it follows the present captions, states and current
  // tab.
  FMenu->GetItems()->Clear();
  FMenu->SetImages(FTabControl->GetImages());
  TWbTabDataList* tabs = FTabControl->GetTabs();
  TComponent* itemOwner = FTabControl->GetOwner() ? FTabControl->GetOwner() : FTabControl;
  for (Integer i = 0; i < tabs->GetCount(); ++i) {
    TWbTabData* tab = tabs->GetItems(i);
    if (!tab->TabVisible) continue;
    auto* item = new TMenuItem(itemOwner);
    item->SetCaption(tab->Caption);
    item->SetEnabled(tab->TabEnabled);
    item->SetChecked(i == FTabControl->GetTabIndex());
    // A disabled tab shows its own disabled image if it has one, otherwise the normal image.
    item->SetImageIndex(!tab->TabEnabled && tab->DisabledIndex != -1 ? tab->DisabledIndex : tab->ImageIndex);
    // Hidden tabs get no item, so an item's place is not its tab index. With tab 1 of 0, 1, 2
    // hidden, the second item carries 2.
    item->SetTag(i);
    item->SetOnClick(MakeEvent<&TWbTabMenuButton::ItemClick>(this));
    FMenu->GetItems()->Add(item);
  }
  const bool standard = FTabControl->GetTabSequence() == tsStandard;
  // The corner is in button coordinates and chosen so that the menu opens away from the strip. On
  // top, a standard strip has its buttons at the right end, so the menu hangs below with its right
  // edge on the button's.
  TPoint p{0, 0};
  Alignment = paLeft;
  switch (FTabControl->GetTabOrientation()) {
    case toTop:
      p = standard ? TPoint{GetWidth(), GetHeight()} : TPoint{0, GetHeight()};
      Alignment = standard ? paRight : paLeft;
      break;
    case toLeft: p = {GetWidth(), 0}; break;
    case toBottom:
      p = standard ? TPoint{GetWidth(), 0} : TPoint{0, 0};
      Alignment = standard ? paRight : paLeft;
      break;
    case toRight: Alignment = paRight; break;
  }
  At = ClientToScreen(p);
}

void TWbTabMenuButton::Click() {
  TPoint at;
  Integer alignment;
  BuildMenu(at, alignment);
  FMenu->SetAlignment(TPopupAlignment(alignment));
  FMenu->Popup(at.X, at.Y);
}

void TWbTabMenuButton::ItemClick(TObject* Sender) {
  // Going through SetTabIndex lets the changing event refuse the tab, just as with a mouse click.
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) FTabControl->SetTabIndex(item->GetTag());
}

void TWbTabMenuButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  const TWbTabOrientation side = FTabControl->GetTabOrientation();
  if (ThemeServices()->ThemesEnabled()) {
    static constexpr int parts[] = {kSpinDown, kSpinDownHorz, kSpinUp, kSpinUpHorz};
    const bool across = side == toTop || side == toBottom;
    TBitmap face;
    // The part is drawn a little too large off screen and then cropped, which cuts off its outer
    // edge. A 15 by 15 button on a top strip draws 17 by 16 and copies columns 1 to 15.
    face.SetSize(r.Right + (across ? 2 : 1), r.Bottom + (across ? 1 : 2));
    if (DrawThemedPart(face.GetCanvas()->GetHandle(), u"spin", parts[side], FPressedInside ? kStatePressed : kStateNormal,
                       {0, 0, face.GetWidth(), face.GetHeight()})) {
      TRect from = r;
      OffsetRect(&from, across ? 1 : 0, across ? 0 : 1);
      c->CopyRect(r, face.GetCanvas(), from);
      return;
    }
  }
  PaintTabButtonFace(c, r, FTabControl, FFrameColor, FPressedInside);
  // Like the parts table above, this is indexed by the orientation value, so both depend on the
  // order of that enumeration.
  static constexpr Integer arrows[] = {1, 3, 0, 2};
  PaintDirectionArrow(c, r, false, true, FPressedInside, arrows[side]);
}
