// TControl: bounds, parent, state properties and the notifications their changes send.

#include <algorithm>

#include "rtl/Math.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace {

// A docked control tells its host dock site of a change of its own: CM_DOCKNOTIFICATION with the
// control as wParam and the change's message (WM_SETTEXT with the new text, CM_VISIBLECHANGED with
// the visibility) as lParam.
void NotifyHostDockSite(TControl* Control, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A control that is not docked has no host site, so the call ends here and callers need no check
  // of their own. The TMessage is a local whose address travels in lParam; it lives only for the
  // length of the Perform call, so a receiver must not keep the pointer.
  TWinControl* site = Control->GetHostDockSite();
  if (!site) return;
  TMessage change;
  change.Msg = Msg;
  change.WParam = WParam;
  change.LParam = LParam;
  site->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(Control), reinterpret_cast<LPARAM>(&change));
}

}  // namespace

// Several messages performed below have no entry here, among them CM_TEXTCHANGED,
// CM_SHOWHINTCHANGED, CM_CURSORCHANGED and WM_WINDOWPOSCHANGED. At this level they fall through to
// DefaultHandler, which leaves them alone; a derived class reacts by listing them in its own
// table.
TAVREN_MESSAGE_TABLE_ROOT(TControl,
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown),
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk),
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp),
    MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown),
    MESSAGE_HANDLER(WM_RBUTTONDBLCLK, WMRButtonDblClk),
    MESSAGE_HANDLER(WM_RBUTTONUP, WMRButtonUp),
    MESSAGE_HANDLER(WM_MBUTTONDOWN, WMMButtonDown),
    MESSAGE_HANDLER(WM_MBUTTONDBLCLK, WMMButtonDblClk),
    MESSAGE_HANDLER(WM_MBUTTONUP, WMMButtonUp),
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove),
    MESSAGE_HANDLER(WM_MOUSEWHEEL, WMMouseWheel),
    MESSAGE_HANDLER(WM_CONTEXTMENU, WMContextMenu),
    MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
    MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged),
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged),
    MESSAGE_HANDLER(CM_PARENTFONTCHANGED, CMParentFontChanged),
    MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged),
    MESSAGE_HANDLER(CM_PARENTSHOWHINTCHANGED, CMParentShowHintChanged),
    MESSAGE_HANDLER(CM_PARENTBIDIMODECHANGED, CMParentBiDiModeChanged),
    MESSAGE_HANDLER(CM_HITTEST, CMHitTest),
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave),
    MESSAGE_HANDLER(CM_MOUSEWHEEL, CMMouseWheel),
    MESSAGE_HANDLER(CM_DRAG, CMDrag),
    MESSAGE_HANDLER(CM_BIDIMODECHANGED, CMBiDiModeChanged))

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks},
      FColor(clWindow),
      FFont(std::make_unique<TFont>()),
      FConstraints(std::make_unique<TSizeConstraints>(this)) {
  // Messages sent through Perform go through this event and not straight to WndProc, so replacing
  // FWindowProc intercepts them.
  FWindowProc = MakeEvent<&TControl::WndProc>(this);
  // Connected last, when the font exists: from here on any edit of the font object reaches
  // FontChanged, which ends font inheritance.
  FFont->SetOnChange(MakeEvent<&TControl::FontChanged>(this));
}

// A control that was not deleted (one on the stack) never ran BeforeDestruction: it lets go of
// its parent and of the application here, so that nothing keeps pointing at it.
TControl::~TControl() {
  if (Application()) Application()->ControlDestroyed(this);
  if (FParent) FParent->Remove(this);
}

// Runs while the object still has its full derived type, so virtual calls made by the parent or
// the application still reach the derived class. In the destructor they would stop at TControl.
void TControl::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (Application()) Application()->ControlDestroyed(this);
  // Mouse capture must not stay with a control that is about to go away.
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  if (FParent) FParent->RemoveControl(this);
}

// ---- Messages -----------------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The message is a local and its Result starts at 0, so an unhandled message returns 0, and the
  // result can still be read after a handler has deleted the control.
  TMessage message{Msg, WParam, LParam, 0};
  // A copy: the handler may delete the control (and its WindowProc with it).
  TWndMethod proc = FWindowProc;
  proc(message);
  return message.Result;
}

void TControl::Dispatch(TMessage& Message) { DispatchFrom(GetMessageTable(), Message); }

// Looks the message up from the given table. A null table or a message without an entry goes to
// DefaultHandler.
void TControl::DispatchFrom(const TMessageTable* Table, TMessage& Message) {
  if (TMessageThunk handler = Table ? Table->Find(Message.Msg) : nullptr)
    handler(this, Message);
  else
    DefaultHandler(Message);
}

// Keeps the contract of the Windows text messages: lengths never count the terminator, while the
// buffer size in WParam does. Any other message passes through with its Result untouched.
void TControl::DefaultHandler(TMessage& Message) {
  // A windowless control answers the text messages from its own text.
  switch (Message.Msg) {
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(Message.LParam);
      size_t size = Message.WParam;
      if (!buffer || size == 0) {
        Message.Result = 0;
        return;
      }
      // One byte is kept for the terminator. With the text "Hello" and a size of 4, n is min(5, 3)
      // = 3 and the buffer receives "Hel" plus the zero. The early return above for size 0 keeps
      // size - 1 from wrapping round.
      size_t n = std::min(FText.size(), size - 1);
      std::copy_n(FText.data(), n, buffer);
      buffer[n] = '\0';
      Message.Result = static_cast<LRESULT>(n);
      return;
    }
    case WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(FText.size());
      return;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(Message.LParam);
      FText = text ? text : "";
      Message.Result = 1;
      return;
    }
  }
}

// ---- Geometry -----------------------------------------------------------------------------------

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // The limits are applied before the comparison, so a request that is clamped back to the present
  // size counts as no change. With a MaxWidth of 100 and a width of 100, asking for 150 ends at
  // the next line without a repaint or an event.
  CheckNewSize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The last chance to refuse: a handler can veto the change, position included, before any field
  // is touched, or alter the width and height, which are passed by reference.
  if (!CanResize(AWidth, AHeight)) return;
  if (FParent && FVisible && FParent->HandleAllocated()) {
    // The old place shows the parent again.
    TRect old = GetBoundsRect();
    // Has to happen before the fields change, because GetBoundsRect still gives the old place.
    // Invalidate further down covers the new one.
    InvalidateRect(FParent->GetHandle(), &old, TRUE);
  }
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // The anchor rules are taken from the new bounds, so this follows the assignments and comes
  // before RequestAlign, which lets the parent lay out its children again.
  UpdateAnchorRules();
  Invalidate();
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  RequestAlign();
  if (!GetComponentState().Contains(csLoading)) Resize();
}

// Works on the caller's variables in place. A limit of 0 means no limit.
void TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
  // A negative size is no size; the window manager would refuse it too.
  NewWidth = std::max(NewWidth, 0);
  NewHeight = std::max(NewHeight, 0);
  Integer minWidth = FConstraints->GetMinWidth(), minHeight = FConstraints->GetMinHeight();
  Integer maxWidth = FConstraints->GetMaxWidth(), maxHeight = FConstraints->GetMaxHeight();
  // Handlers get local copies of the limits, so what they change holds for this one resize and
  // FConstraints stays as it was.
  ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
  if (maxWidth > 0 && NewWidth > maxWidth) NewWidth = maxWidth;
  // The minimum is tested after the maximum and therefore wins if a handler leaves the two in
  // conflict: with a maximum of 50 and a minimum of 80, a width of 100 becomes 50 and then 80.
  if (minWidth > 0 && NewWidth < minWidth) NewWidth = minWidth;
  if (maxHeight > 0 && NewHeight > maxHeight) NewHeight = maxHeight;
  if (minHeight > 0 && NewHeight < minHeight) NewHeight = minHeight;
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
  bool resize = true;
  FOnCanResize(this, NewWidth, NewHeight, resize);
  return resize;
}

// Agrees without changing the size, so AutoSize has no visible effect until a derived class
// overrides this and writes the size it wants into the two parameters.
bool TControl::CanAutoSize(Integer&, Integer&) { return true; }

bool TControl::MeasureCaption(TSize&) { return false; }

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
  FOnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  if (GetComponentState().Contains(csLoading)) return;
  Integer width = FWidth, height = FHeight;
  // CanAutoSize works on copies; only SetBounds changes the real size, so limits and OnCanResize
  // apply to automatic sizing as well.
  if (FAutoSize && CanAutoSize(width, height)) SetBounds(FLeft, FTop, width, height);
}

// Records bounds without the checks, repainting, alignment and events of SetBounds.
void TControl::UpdateBoundsRect(const TRect& R) {
  UpdateAnchorRules();
  FLeft = R.Left;
  FTop = R.Top;
  FWidth = R.Width();
  FHeight = R.Height();
}

TRect TControl::GetClientRect() { return {0, 0, FWidth, FHeight}; }

void TControl::SetClientSize(const TSize& Value) {
  TRect client = GetClientRect();
  // The difference between the outer size and the client size is the frame, and it is kept. With a
  // width of 200, a client width of 190 and a wanted client width of 100, the new width is 200 -
  // 190 + 100 = 110. For a plain TControl the frame is 0.
  SetBounds(FLeft, FTop, FWidth - client.Right + Value.cx, FHeight - client.Bottom + Value.cy);
}

// Adds this control's offset to its parent's client origin, so the position is built up along the
// parent chain. ClientToScreen and ScreenToClient rest on it and therefore throw as well for a
// control without a parent.
TPoint TControl::GetClientOrigin() {
  if (!FParent) throw EInvalidOperation(Format("Control '%s' has no parent window", GetName()));
  TPoint origin = FParent->GetClientOrigin();
  return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& Point) {
  TPoint origin = GetClientOrigin();
  return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) {
  TPoint origin = GetClientOrigin();
  return {Point.X - origin.X, Point.Y - origin.Y};
}

// Gives the anchors that go with an alignment: the edges the control is held to. SetAlign applies
// them and IsAnchorsStored compares against them.
TAnchors AnchorAlign(TAlign Align) {
  switch (Align) {
    case alTop: return {akLeft, akTop, akRight};
    case alBottom: return {akLeft, akRight, akBottom};
    case alLeft: return {akLeft, akTop, akBottom};
    case alRight: return {akRight, akTop, akBottom};
    case alClient: return {akLeft, akTop, akRight, akBottom};
    default: return {akLeft, akTop};
  }
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign != Value) {
    TAlign old = FAlign;
    FAlign = Value;
    SetAnchors(AnchorAlign(Value));
    // Turning from a top or bottom bar into a side bar (or back) swaps width and height.
    auto horizontal = [](TAlign a) { return a == alTop || a == alBottom; };
    auto vertical = [](TAlign a) { return a == alLeft || a == alRight; };
    auto free = [](TAlign a) { return a == alNone || a == alClient; };
    if (!GetComponentState().Contains(csLoading)) {
      // The comparison is true when the orientation flips in either direction: alTop to alLeft
      // gives true == true, alLeft to alTop gives false == false. A 200 by 30 top bar thus becomes
      // a 30 by 200 side bar. From alTop to alBottom it gives true == false and the size stays.
      if (horizontal(old) == vertical(Value) && !free(old) && !free(Value))
        SetBounds(FLeft, FTop, FHeight, FWidth);
      else
        AdjustSize();
    }
  }
  // Asked for even when the value did not change, so setting the same alignment again still has
  // the parent lay the control out.
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  if (!GetComponentState().Contains(csLoading)) UpdateAnchorRules();
}

// Anchors that merely follow from the alignment need not be stored; only a deviation from them
// does.
bool TControl::IsAnchorsStored() const { return FAnchors != AnchorAlign(FAlign); }

// Records the reference values for anchoring from the current bounds and the parent's client size.
// FAnchorMove blocks this during a move that must not redefine the rules, and during loading the
// bounds are not final, so Loaded calls it afterwards.
void TControl::UpdateAnchorRules() {
  if (FAnchorMove || GetComponentState().Contains(csLoading)) return;
  if (FAnchors == TAnchors{akLeft, akTop}) {
    FOriginalParentSize = {0, 0};
    return;
  }
  // On each axis the stored value depends on the anchors: the size when both edges are held, the
  // near edge when only the far one is, and otherwise the centre. With Left 10 and Width 50, X
  // becomes 50 for left and right, 10 for right alone, and 10 + 25 = 35 without the right anchor.
  if (FAnchors.Contains(akRight))
    FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
  else
    FAnchorRules.X = FLeft + FWidth / 2;
  if (FAnchors.Contains(akBottom))
    FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
  else
    FAnchorRules.Y = FTop + FHeight / 2;
  if (FParent) FOriginalParentSize = FParent->GetClientRect().BottomRight();
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() { FOnResize(this); }

// ---- Tree ---------------------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // A control inside this one cannot become its parent: the tree would close into a ring.
  for (TWinControl* p = AParent; p; p = p->FParent)
    if (p == this) throw EInvalidOperation("A control cannot have one of its children as its parent");
  // The old parent lets go before the new one takes the control, so it is never a child of both. A
  // null AParent stops after this step and leaves the control without a parent.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) {
    AParent->InsertControl(this);
    // The reference size stored for anchoring belonged to the old parent.
    UpdateAnchorRules();
  }
}

bool TControl::HasParent() { return true; }

TComponent* TControl::GetParentComponent() { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // A component that is not a TWinControl, or null, is ignored and the present parent stays.
  if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

void TControl::SetZOrder(bool TopMost) {
  if (FParent) FParent->SetZOrderOfChild(this, TopMost);
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

TCustomForm* TControl::GetParentForm() { return ::GetParentForm(this); }

void TControl::ScaleBy(Integer M, Integer D) {
  FScalingFlags = TScalingFlags{sfLeft, sfTop, sfWidth, sfHeight, sfFont};
  ChangeScale(M, D);
  FScalingFlags = {};
}

void TControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  Integer left = FScalingFlags.Contains(sfLeft) ? MulDiv(FLeft, M, D) : FLeft;
  Integer top = FScalingFlags.Contains(sfTop) ? MulDiv(FTop, M, D) : FTop;
  // The width is the distance between the two scaled edges, not the scaled width, so neighbours
  // that touched still touch after rounding. At 3/2, a control with Left 3 and Width 3 gets its
  // edges at 5 (4.5 rounded up) and 9, hence width 4; a neighbour starting at 6 also moves to 9.
  // Scaling the width by itself would give 5 and overlap it.
  Integer width = FScalingFlags.Contains(sfWidth) ? MulDiv(FLeft + FWidth, M, D) - MulDiv(FLeft, M, D) : FWidth;
  Integer height = FScalingFlags.Contains(sfHeight) ? MulDiv(FTop + FHeight, M, D) - MulDiv(FTop, M, D) : FHeight;
  SetBounds(left, top, width, height);
  // An inherited font is left alone, since changing its size would go through FontChanged and cut
  // the control off from its parent's font.
  if (FScalingFlags.Contains(sfFont) && !FParentFont) FFont->SetSize(MulDiv(FFont->GetSize(), M, D));
}

// Climbs to the topmost control and tests only that one. A form placed inside another control is
// passed over, and a tree whose root is not a form gives null, as does a null Control.
TCustomForm* GetParentForm(TControl* Control) {
  while (Control && Control->GetParent()) Control = Control->GetParent();
  return dynamic_cast<TCustomForm*>(Control);
}

TCustomForm* ValidParentForm(TControl* Control) {
  TCustomForm* form = GetParentForm(Control);
  if (!form) throw EInvalidOperation(Format("Control '%s' has no parent window", Control ? Control->GetName() : String()));
  return form;
}

// ---- State properties ---------------------------------------------------------------------------

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Called while FVisible still holds the old value, so an override sees the state before the
  // change and can stop it by throwing.
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value, 0);
  RequestAlign();
  NotifyHostDockSite(this, CM_VISIBLECHANGED, Value, 0);
}

// Looks at the flags of the control and all its ancestors; one hidden ancestor is enough for
// false. It does not ask whether a window exists.
bool TControl::IsVisibleInParents() {
  for (TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // A colour of its own ends inheritance. The flag is cleared before the message goes out, so
  // handlers already see the final state.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // While the control is being read nothing is fetched from the parent; ReadState and Loaded send
  // the message later for the flags that are still set. The other SetParent... flag setters follow
  // the same rule.
  if (FParent && !GetComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
  // Reached for every change of the font object, including the Assign in CMParentFontChanged.
  // FSettingParentFont holds back the message in that case, and the handler sets the flag again
  // and sends the message itself.
  FParentFont = false;
  if (!FSettingParentFont) Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (FParent && !GetComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

TCaption TControl::GetText() { return GetTextBuf(); }

void TControl::SetText(const TCaption& Value) {
  if (GetText() != Value) SetTextBuf(Value);
}

// Fetches the text by messages rather than from FText, so a class that keeps its text elsewhere,
// such as in a native window, is asked as well. For "OK" the length is 2, the buffer has 3
// characters with the terminator, 2 are copied and the string is cut back to 2.
String TControl::GetTextBuf() {
  Integer length = static_cast<Integer>(Perform(WM_GETTEXTLENGTH, 0, 0));
  String text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  Integer copied = static_cast<Integer>(Perform(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<size_t>(std::clamp(copied, 0, length)));
  return text;
}

void TControl::SetTextBuf(const String& Value) {
  // A handler the new text fires may free the control.
  TWeakRef<TControl> self(this);
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
  if (self) Perform(CM_TEXTCHANGED, 0, 0);
  if (self) NotifyHostDockSite(this, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TControl::SetHelpContext(Integer Value) {
  // The property set last decides which kind of help applies. During loading both may be set in
  // turn, so neither may change the type then.
  if (!GetComponentState().Contains(csLoading)) FHelpType = htContext;
  FHelpContext = Value;
}

void TControl::SetHelpKeyword(const String& Value) {
  if (!GetComponentState().Contains(csLoading)) FHelpType = htKeyword;
  FHelpKeyword = Value;
}

void TControl::SetShowHint(bool Value) {
  // Setting the value the control already has still counts while it is inherited: it turns the
  // inherited value into one of its own.
  if (FShowHint == Value && !FParentShowHint) return;
  FShowHint = Value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (FParent && !GetComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (FBiDiMode == Value) return;
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  if (FParent && !GetComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  auto asComponent = [](TPopupMenu* menu) -> TComponent* {
    return menu && PopupMenuHooks.AsComponent ? PopupMenuHooks.AsComponent(menu) : nullptr;
  };
  // The notification request moves from the old menu to the new one. Notification relies on it to
  // clear FPopupMenu when the menu is destroyed.
  if (TComponent* old = asComponent(FPopupMenu)) old->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (TComponent* menu = asComponent(Value)) menu->FreeNotification(this);
}

void TControl::SetName(const String& Value) {
  // A control whose caption is its name follows a rename, as a new control shows its name.
  bool changeText = FControlStyle.Contains(csSetCaption) && !GetComponentState().Contains(csLoading) &&
                    GetName() == GetText() && (!GetOwner() || !GetOwner()->GetComponentState().Contains(csLoading));
  // The comparison of name and text above has to come first, because this call replaces the name
  // it compares. A caption that was set to something else is thus kept.
  inherited::SetName(Value);
  if (changeText) SetText(Value);
}

void TControl::Loaded() {
  inherited::Loaded();
  if (FParent) {
    // Inherited values are fetched again here because the parent's own properties may have been
    // read after this control's.
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  }
  UpdateAnchorRules();
  RequestAlign();
}

void TControl::ReadState(TReader* Reader) {
  FControlState.Include(csReadingState);
  // Inherited values come first: what the text sets afterwards clears the Parent* flags itself.
  // The root being read is its own reader's parent: it keeps the parent it has.
  if (auto* parent = dynamic_cast<TWinControl*>(Reader->GetParent()); parent && parent != this) SetParent(parent);
  try {
    inherited::ReadState(Reader);
  } catch (...) {
    // The flag must not outlive a failed read, so it is taken back before the exception goes on.
    FControlState.Exclude(csReadingState);
    throw;
  }
  FControlState.Exclude(csReadingState);
  if (FParent) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  }
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The link goes with its action (it may have let go of it already).
  if (Operation == opRemove && FActionLink && (AComponent == GetAction() || !GetAction())) FActionLink.reset();
  if (Operation == opRemove && FPopupMenu && PopupMenuHooks.AsComponent &&
      PopupMenuHooks.AsComponent(FPopupMenu) == AComponent)
    FPopupMenu = nullptr;
}

// ---- Painting -----------------------------------------------------------------------------------

void TControl::Invalidate() {
  if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
  TRect rect = GetBoundsRect();
  // An opaque control covers its whole area itself, so the background is not erased first, which
  // avoids flicker.
  InvalidateRect(FParent->GetHandle(), &rect, !FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  if (FControlStyle.Contains(csOpaque)) {
    HDC dc = GetDC(FParent->GetHandle());
    int saved = SaveDC(dc);
    // The parent paints on a shared device context, so output is confined to this control's
    // rectangle. RestoreDC removes the clipping before the context is given back.
    IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    FParent->PaintControls(dc, this);
    RestoreDC(dc, saved);
    ReleaseDC(FParent->GetHandle(), dc);
  } else {
    Invalidate();
    Update();
  }
}

void TControl::PaintTo(HDC DC, Integer X, Integer Y) {
  if (auto* win = dynamic_cast<TWinControl*>(this)) {
    win->PaintTo(DC, X, Y);
    return;
  }
  int saved = SaveDC(DC);
  POINT origin;
  GetWindowOrgEx(DC, &origin);
  // Shifts the origin so that the control can paint from 0, 0 and land at X, Y: with an origin of
  // 0 and X = 10 the new origin is -10, and logical 0 falls on 10. The clipping comes after this
  // because its rectangle is in the shifted coordinates.
  SetWindowOrgEx(DC, origin.X - X, origin.Y - Y, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, saved);
}

// ---- Notifications ------------------------------------------------------------------------------

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) {
  // A windowless control shows and hides by repainting its place on the parent.
  if (FParent && FParent->HandleAllocated()) {
    // Invalidate cannot do this: it returns at once when FVisible is false, which is already so
    // when the control has just been hidden, and the old picture would stay.
    TRect rect = GetBoundsRect();
    InvalidateRect(FParent->GetHandle(), &rect, TRUE);
  }
}

void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont) return;
  // WParam non-zero: LParam is the font to take (a parent hands its own font down).
  TFont* source = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : (FParent ? FParent->GetFont() : nullptr);
  if (!source) return;
  FSettingParentFont = true;
  try {
    FFont->Assign(source);
  } catch (...) {
    FSettingParentFont = false;
    throw;
  }
  FSettingParentFont = false;
  // The Assign above may have cleared the flag through FontChanged, so it is set again before the
  // message tells others of the new font.
  FParentFont = true;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor) return;
  TColor color = Message.WParam ? static_cast<TColor>(Message.LParam) : (FParent ? FParent->GetColor() : FColor);
  if (color == FColor) return;
  // Written directly and not through SetColor, which would clear FParentColor and end the
  // inheritance.
  FColor = color;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  bool value = FParent->GetShowHint();
  if (value == FShowHint) return;
  FShowHint = value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  SetBiDiMode(FParent->GetBiDiMode());
  // SetBiDiMode clears this flag when it changes the mode, so it is set again to keep following
  // the parent.
  FParentBiDiMode = true;
}

// The whole rectangle of the control counts as hit; a derived class with another shape can answer
// differently.
void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

// ---- Size constraints ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TSizeConstraints,
    PROPERTY(MaxHeight).Default(0),
    PROPERTY(MaxWidth).Default(0),
    PROPERTY(MinHeight).Default(0),
    PROPERTY(MinWidth).Default(0))

TSizeConstraints::TSizeConstraints(TControl* Control) : FControl(Control) {}

TPersistent* TSizeConstraints::GetOwner() { return FControl; }

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TSizeConstraints*>(Source);
  if (!other) {
    inherited::Assign(Source);
    return;
  }
  // The four fields are copied directly, so the control is resized once with the complete set and
  // not after each limit. Going through the setters could also let one limit pull another along on
  // the way.
  FMinHeight = other->FMinHeight;
  FMaxHeight = other->FMaxHeight;
  FMinWidth = other->FMinWidth;
  FMaxWidth = other->FMaxWidth;
  FOnChange(this);
  if (FControl) FControl->SetBounds(FControl->GetLeft(), FControl->GetTop(), FControl->GetWidth(), FControl->GetHeight());
}

// Shared by the four limits; the address of Field tells which one is being set. Negative values
// become 0, meaning no limit.
void TSizeConstraints::SetConstraint(TConstraintSize& Field, TConstraintSize Value) {
  Value = std::max(Value, 0);
  if (Field == Value) return;
  Field = Value;
  // A maximum below the minimum pulls the minimum down with it, and the other way round.
  if (&Field == &FMaxHeight && FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
  // The limit set last wins. With MinHeight 100, setting MaxHeight to 60 lowers the minimum to 60;
  // with MaxHeight 60, setting MinHeight to 100 raises the maximum to 100. A maximum of 0 is no
  // limit and takes no part.
  if (&Field == &FMinHeight && FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  if (&Field == &FMaxWidth && FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
  if (&Field == &FMinWidth && FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  FOnChange(this);
  if (FControl && !FControl->GetComponentState().Contains(csLoading))
    FControl->SetBounds(FControl->GetLeft(), FControl->GetTop(), FControl->GetWidth(), FControl->GetHeight());
}

// Clamps to the stored limits only, without asking OnConstrainedResize as TControl::CheckNewSize
// does.
void TSizeConstraints::Apply(Integer& Width, Integer& Height) const {
  if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
  if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
  if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
  if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
}
