// The container's view info and the container control.

#include <algorithm>

#include "gdi/Regions.h"
#include "gdi/UxTheme.h"
#include "rtl/Math.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "user/Painting.h"
#include "vcl/ControlsMessages.h"

// The mouse-leave watch calls the container back through this.
class TkvContainerTrackingCaller : public TkvIUnknownObject, public IkvMouseTrackingCaller {
 public:
  explicit TkvContainerTrackingCaller(TkvContainer* AContainer) : FContainer(AContainer) {}
  void MouseLeave() override { FContainer->MouseTrackingLeave(); }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return TkvIUnknownObject::QueryInterface(IID, Obj);
  }
  // A constant -1 instead of a count marks an object whose lifetime is not ruled by references:
  // the container holds it in a unique_ptr, so releasing an interface to it must not delete it.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

 private:
  // A plain pointer that does not keep the container alive. The container's destructor therefore
  // ends the watch before anything else, so that no leave call arrives through it afterwards.
  TkvContainer* FContainer;
};

// ---- TkvContainerViewInfo ------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvContainerViewInfo)

void TkvContainerViewInfo::DrawBorder(TkvCanvas* Canvas, const TRect& R) {
  // With a skin painter the border style is ignored and the border is one plain frame in
  // BorderColor. ComputeViewInfo sets BorderWidth to 1 in that case.
  if (Painter) {
    Canvas->PaintFrame(R, BorderColor, BorderWidth);
    return;
  }
  switch (BorderStyle) {
    case cbsNone: break;
    case cbsSingle:
    case cbsThick:
    case cbsUltraFlat:
    case cbsOffice11: Canvas->PaintFrame(R, BorderColor, BorderWidth); break;
    // Two rings, each one pixel wide: the bevel on R itself and, one pixel further in, a frame in
    // the button face colour. cbs3D nests its rings the same way but uses two shades for the inner
    // one.
    case cbsFlat: {
      Canvas->PaintBevel(R, true, true, Edges);
      TRect inner = R;
      inner = RectInflated(inner, -1, -1);
      Canvas->PaintFrame(inner, clBtnFace, 1);
      break;
    }
    case cbs3D: {
      Canvas->PaintBevel(R, true, true, Edges);
      TRect inner = R;
      inner = RectInflated(inner, -1, -1);
      Canvas->PaintTwoColorFrame(inner, cl3DDkShadow, cl3DLight, Edges);
      break;
    }
  }
}

void TkvContainerViewInfo::PaintContent(TkvCanvas* Canvas) {
  if (NativeStyle) {
    if (BorderStyle == cbsNone) {
      Canvas->FillWithColor(Bounds, BackgroundColor);
      return;
    }
    // Starting from the full bounds matters when no theme can be opened or the call fails: the
    // whole control is then filled as content, and no area is left outside it for the frame
    // colour.
    TRect content = Bounds;
    if (HTHEME theme = ObtainTheme(static_cast<TqzThemedObjectType>(ThemedObjectType)))
      UxGetThemeBackgroundContentRect(theme, Canvas->DCHandle(), 1, NativeState, &Bounds, &content);
    Canvas->FillWithColor(content, BackgroundColor);
    // The frame takes the border colour of a list box's (composited) or a combo box's theme.
    const bool composited = DwmCompositionEnabled();
    // The fallback colour, kept when no theme handle is obtained or the theme has no border colour
    // to give.
    COLORREF border = ColorToRGB(clBtnShadow);
    if (HTHEME frame = ObtainTheme(composited ? totListBox : totComboBox))
      UxGetThemeColor(frame, composited ? 3 : 1, 1, TMT_BORDERCOLOR, &border);
    FillRectOutside(Canvas, Bounds, content, static_cast<TColor>(border));
    return;
  }
  // BorderRect lies inside the border, so it is grown again by the border width to get the frame's
  // outer rectangle. Right and bottom grow at first only where an edge is shown, because the
  // shadow must sit against the edge that is really there.
  TRect r = BorderRect;
  r.Left -= BorderWidth;
  r.Top -= BorderWidth;
  if (Edges.Contains(bRight)) r.Right += BorderWidth;
  if (Edges.Contains(bBottom)) r.Bottom += BorderWidth;
  if (Shadow) PaintShadowStrips(Canvas, r);
  // Now the hidden edges grow too, which pushes their lines out of view. Without a shadow, a
  // control 100 wide with no right edge and a border of 1 has BorderRect.Right 100, so r.Right
  // becomes 101 and the right line falls at x = 100, just past the control.
  if (!Edges.Contains(bRight)) r.Right += BorderWidth;
  if (!Edges.Contains(bBottom)) r.Bottom += BorderWidth;
  DrawBorder(Canvas, r);
  Canvas->FillWithColor(BorderRect, BackgroundColor);
}

void TkvContainerViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  // Only the client rectangle is taken over, and a null source leaves this object as it is. The
  // remaining fields are filled by the container's ComputeViewInfo.
  if (Other) ClientRect = Other->ClientRect;
}

// The argument is not looked at and the region returned is a new one on each call. Nothing here
// keeps a pointer to it, so it is the caller's to free.
TkvRegion* TkvContainerViewInfo::ChangedArea(TkvContainerViewInfo*) { return new TkvRegion(); }

void TkvContainerViewInfo::MoveBy(Integer DX, Integer DY) {
  // The three rectangles share one coordinate system and must move together, or the border and the
  // client area would no longer fit the bounds.
  BorderRect = RectShifted(BorderRect, DX, DY);
  Bounds = RectShifted(Bounds, DX, DY);
  ClientRect = RectShifted(ClientRect, DX, DY);
}

// ---- TkvContainer --------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvContainer, PROPERTY(FakeStyleController).Stored(false),
                            PROPERTY(TabStop).Default(true))

TAVREN_MESSAGE_TABLE(TkvContainer, MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus),
                     MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus), MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor),
                     MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, WMWindowPosChanging),
                     MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged),
                     MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint),
                     MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged),
                     MESSAGE_HANDLER(CM_PARENTFONTCHANGED, CMParentFontChanged),
                     MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
                     MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged), MESSAGE_HANDLER(CM_CTL3DCHANGED, CMCtl3DChanged),
                     MESSAGE_HANDLER(CM_SYSCOLORCHANGE, CMSysColorChange),
                     MESSAGE_HANDLER(KVM_CONTAINERCREATED, KVMContainerCreated),
                     MESSAGE_HANDLER(KVM_UPDATEINNERSCROLLBARS, KVMUpdateInnerScrollBars))

TkvContainer::TkvContainer(TComponent* AOwner, const TClasses& Classes)
    : TkvControl(AOwner), FClasses(Classes) {
  // While this is set, ApplyStyle, Resize and the clipping part of AlignControls return early, so
  // the changes made below cannot start work on a half-built container.
  FCreating = true;
  FTrackingCaller = std::make_unique<TkvContainerTrackingCaller>(this);
  // A virtual call made in a constructor cannot reach a descendant's override. The classes used
  // here for the styles and the view info are therefore provisional: AfterConstruction compares
  // them again and rebuilds what does not match.
  TkvContainerStylesArgs args(this, StyleClass());
  FStyles.reset(StyleSetClass().Create(&args));
  FStyles->BindOnChanged(MakeEvent<&TkvContainer::ApplyStyle>(this));
  FActiveStyleState = TkvContainerState{csNormal};
  FActiveStyle = GetStyle();
  FViewInfo.reset(ViewInfoClass().Create());
  GetLookAndFeelObject()->AttachToMaster(GetStyle()->GetLookAndFeel());
  FControlStyle = FControlStyle + TControlStyle{csCaptureMouse, csSetCaption};
  SetTabStop(true);
  // The parent's colour is followed only if the style has no colour of its own. Otherwise
  // following the parent would hide the colour that the style asks for.
  SetParentColor(DefaultParentColor() && !IsInplace() && !GetStyle()->IsValueAssigned(svColor));
  if (!GetParentColor()) SetColor(clWindow);
  ResetInnerControlBounds();
  FCreating = false;
}

void TkvContainer::UseStyleClass(TkvContainerStyleClass AStyleClass, bool KeepValues) {
  // Rebuilding throws away all style objects, and with them any pointers held to them, so it is
  // not done when the class stays the same.
  if (AStyleClass == FClasses.Style) return;
  FClasses.Style = AStyleClass;
  RemakeStyles(KeepValues);
}

void TkvContainer::RemakeStyles(bool KeepValues) {
  // The look-and-feel follows that of the old normal style, so it has to let go before that style
  // is freed. It is attached to the new normal style at the end.
  GetLookAndFeelObject()->AttachToMaster(nullptr);
  std::unique_ptr<TkvContainerStyles> old = std::move(FStyles);
  // The old set is silenced first, so nothing it does while its values are copied or while it is
  // freed can call ApplyStyle, which would read the new, unfinished set.
  old->BindOnChanged({});
  TkvContainerStylesArgs args(this, StyleClass());
  FStyles.reset(StyleSetClass().Create(&args));
  // The values are copied state by state while the old set still lives and before the change event
  // is bound. Bound earlier, ApplyStyle could run for each copied state with the later ones still
  // missing.
  if (KeepValues)
    for (Byte state = kvcsNormal; state <= kvcsHot; ++state) FStyles->AssignStyleOfState(state, old->StyleOfState(state));
  old.reset();
  FStyles->BindOnChanged(MakeEvent<&TkvContainer::ApplyStyle>(this));
  // The remembered style pointer still refers to an object of the freed set and must be replaced
  // before anyone asks for the active style.
  FActiveStyle = GetStyle();
  GetLookAndFeelObject()->AttachToMaster(GetStyle()->GetLookAndFeel());
}

void TkvContainer::AfterConstruction() {
  TkvControl::AfterConstruction();
  // What a descendant's constructor set on the styles stays.
  if (StyleClass() != GetStyle()->ClassType() || StyleSetClass() != FStyles->ClassType()) RemakeStyles(true);
  if (ViewInfoClass() != FViewInfo->ClassType()) RecreateViewInfo();
  // The constructor asked this class's DefaultParentColor and IsInplace; a descendant's answer
  // them only now. A colour its constructor gave the style stays.
  if (DefaultParentColor() && !IsInplace() && !GetParentColor() && !GetStyle()->IsValueAssigned(svColor))
    SetParentColor(true);
}

TkvContainer::~TkvContainer() {
  StopMouseLeaveWatch(FTrackingCaller.get());
  // From here IsBeingDestroyed answers true even if the component state does not say so yet.
  // RefreshViewInfo, CalculateViewInfoAt and AdjustClientRect test it and so keep away from the
  // view info, which is freed on the next line.
  FDestroying = true;
  FViewInfo.reset();
  FStyles->BindOnChanged({});
  // The control's look-and-feel follows the normal style's: let go before the styles go.
  GetLookAndFeelObject()->AttachToMaster(nullptr);
  FStyles.reset();
}

IkvMouseTrackingCaller* TkvContainer::TrackingCaller() const { return FTrackingCaller.get(); }

bool TkvContainer::IsBeingDestroyed() const {
  return GetComponentState().Contains(csDestroying) || FDestroying;
}

bool TkvContainer::RefreshViewInfo(bool IsMouseEvent) {
  // Calculating moves and recolours the inner control and may lead back here. FRefreshing makes
  // such a nested call return false instead of recursing.
  if (!HandleAllocated() || IsBeingDestroyed() || FRefreshing) return false;
  FRefreshing = true;
  // The point stays at (-1, -1) unless the window under the cursor is the container or one of its
  // children. A container covered by another window is thus not taken for hot merely because the
  // cursor is within its rectangle.
  TPoint p{-1, -1};
  POINT cursor;
  GetCursorPos(&cursor);
  if (IsSelfOrChildWindow(GetHandle(), WindowFromPoint(cursor))) p = ScreenToClient(cursor);
  bool result = CalculateViewInfoAt(p, 0, CurrentShiftState(), IsMouseEvent);
  FRefreshing = false;
  return result;
}

void TkvContainer::EnsureViewInfo() {
  if (!FViewInfoCalculated) RefreshViewInfo(false);
}

void TkvContainer::PostRefresh() {
  if (IsBeingDestroyed() || !HandleAllocated() || !FInnerControl) return;
  // The update is posted, not called, so it runs after the message being handled now, when the
  // inner control has settled its own scroll bars.
  PostMessage(GetHandle(), KVM_UPDATEINNERSCROLLBARS, 0, 0);
}

void TkvContainer::SetInnerControl(TWinControl* Control) {
  if (Control == FInnerControl) return;
  // The container asks to be told when the inner control is freed, and Notification then clears
  // the pointer. The registration must move along with the pointer. The previous control is only
  // let go here, not freed.
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FInnerControl = Control;
  if (FInnerControl) FInnerControl->FreeNotification(this);
}

void TkvContainer::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TkvControl::GetChildren(
      [this, &Proc](TComponent* Child) {
        // An inner control that the container owns is left out of the child list, which the
        // component framework uses for streaming: the container makes it itself, and storing it as
        // well would give a second one on loading. One with a different owner is still reported.
        if (Child != FInnerControl || Child->GetOwner() != this) Proc(Child);
      },
      Root);
}

void TkvContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TkvControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInnerControl) FInnerControl = nullptr;
}

void TkvContainer::LockAlignControls(bool Lock) {
  // The lock is a count, so locked sections may nest: after two locks, one unlock still leaves
  // alignment off. An unlock too many is ignored and cannot take the count below zero.
  if (Lock)
    ++FAlignControlsLock;
  else if (FAlignControlsLock > 0)
    --FAlignControlsLock;
}

bool TkvContainer::IsStylePropertyStored(const String& Name, bool ForStateStyle) {
  // For the style of a single state, the normal style decides whether the property is published at
  // all. After that, a name that stands for a style value is stored unless the container hides
  // that value, and a name that stands for none is stored.
  if (ForStateStyle && !GetStyle()->PublishesStyleProperty(Name)) return false;
  TkvContainerStyleValue value;
  if (GetStyle()->FindStyleValue(Name, value)) return !GetHiddenStyleValues().Contains(value);
  return true;
}

void TkvContainer::SetDragMode(TDragMode Value) {
  TkvControl::SetDragMode(Value);
  if (FInnerControl) FInnerControl->SetDragMode(Value);
}

void TkvContainer::SetDragKind(TDragKind Value) {
  FDragKind = Value;
  if (FInnerControl) FInnerControl->SetDragKind(Value);
}

// ---- Virtual slots ---------------------------------------------------------------------------

void TkvContainer::SyncInnerControlLook() {
  if (!FInnerControl) return;
  // The colour comes from the view info, so this has to run after ComputeViewInfo.
  // CalculateViewInfoAt keeps to that order.
  FInnerControl->SetColor(FViewInfo->BackgroundColor);
  FInnerControl->GetFont()->Assign(ActiveStyle()->GetEffectiveFont());
}

bool TkvContainer::IsBorderCustomDrawn() {
  // False only for a native theme with a border. UpdateWindowRegion and ClipToWindowRegion both
  // pass on the opposite of this answer, so the window's shape and the clip used when painting a
  // copy stay in step.
  return !(FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone);
}

TkvContainerStyle* TkvContainer::CurrentStateStyle() {
  // The last choice is reused for as long as the state it was made for still holds. The comparison
  // is needed on each call because ComputeViewInfo can change the state twice in one run.
  if (FActiveStyle && FActiveStyleState == FViewInfo->ContainerState) return FActiveStyle;
  FActiveStyle = SelectStateStyle();
  FActiveStyleState = FViewInfo->ContainerState;
  return FActiveStyle;
}

TkvContainerStyle* TkvContainer::SelectStateStyle() {
  const TkvContainerState& state = FViewInfo->ContainerState;
  // The order is the precedence. A focused container under the cursor has both csActive and csHot
  // and gets the focused style; the hot style needs hot tracking in the normal style as well.
  if (state.Contains(csDisabled)) return GetStyleDisabled();
  if (state.Contains(csActive)) return GetStyleFocused();
  if (GetStyle()->GetHotTrack() && state.Contains(csHot)) return GetStyleHot();
  return GetStyle();
}

bool TkvContainer::DrawsShadow() { return ActiveStyle()->GetShadow() && !UsesNativeTheme(); }

void TkvContainer::PassToInnerWndProc(TMessage& Message) {
  // The saved procedure is called through CallWindowProc because Windows may hand out a special
  // handle in place of a real function address. If there is nothing to call, Message.Result keeps
  // the value it had.
  if (FSavedInnerWndProc && FInnerControl && FInnerControl->HandleAllocated())
    Message.Result = CallWindowProc(FSavedInnerWndProc, FInnerControl->GetHandle(), Message.Msg, Message.WParam,
                                    Message.LParam);
}

void TkvContainer::MouseTrackingLeave() {
  TkvControl::FireMouseLeave(this);
  StopMouseLeaveWatch(FTrackingCaller.get());
}

void TkvContainer::BorderExtension(TRect& Margins) {
  TkvContainerStyle* style = ActiveStyle();
  // A transparent border takes 2 pixels on each side, whatever edges are shown and whatever the
  // border's own width is. Only a skin painter turns this case off.
  if (style->GetTransparentBorder() && !FViewInfo->Painter) {
    Margins = TRect(2, 2, 2, 2);
  } else if (!style->ShowsBorder() || (UsesNativeTheme() && GetStyle()->GetBorderStyle() == cbsNone)) {
    Margins = TRect(0, 0, 0, 0);
  } else if (UsesNativeTheme()) {
    Margins = TRect(2, 2, 2, 2);
  } else {
    Integer w = BorderWidthOf(FViewInfo->BorderStyle);
    TkvBorders edges = style->GetEdges();
    Margins = TRect(edges.Contains(bLeft) ? w : 0, edges.Contains(bTop) ? w : 0, edges.Contains(bRight) ? w : 0,
                    edges.Contains(bBottom) ? w : 0);
  }
  // The shadow needs 3 more pixels at the right and the bottom. A border of width 1 on all edges
  // thus gives margins of 1, 1, 4 and 4. DrawsShadow is false under a native theme, so the 2 pixel
  // margins there never grow.
  if (DrawsShadow()) {
    Margins.Right += 3;
    Margins.Bottom += 3;
  }
}

void TkvContainer::ComputeInnerControlClip(const TRect& ClientRect, TControl* Control, TkvInnerControlClip& Clip) {
  Clip = TkvInnerControlClip();
  if (!Control) return;
  // The visible part is given in the control's own coordinates. With a client area from 0 to 100
  // and a control from -5 to 110, which is 115 wide, Left becomes 5 and Right becomes 115 - 10 =
  // 105: 100 pixels stay visible.
  Clip.VisibleRect = LocalBoundsOf(Control);
  TRect bounds = Control->GetBoundsRect();
  bool cut = false;
  if (bounds.Left < ClientRect.Left) {
    Clip.VisibleRect.Left += ClientRect.Left - bounds.Left;
    cut = true;
  }
  if (bounds.Top < ClientRect.Top) {
    Clip.VisibleRect.Top += ClientRect.Top - bounds.Top;
    cut = true;
  }
  if (bounds.Right > ClientRect.Right) {
    Clip.VisibleRect.Right -= bounds.Right - ClientRect.Right;
    cut = true;
  }
  if (bounds.Bottom > ClientRect.Bottom) {
    Clip.VisibleRect.Bottom -= bounds.Bottom - ClientRect.Bottom;
    cut = true;
  }
  Clip.FullyVisible = !cut;
}

void TkvContainer::GetOuterBounds(TRect& R) {
  TRect margins;
  BorderExtension(margins);
  R = FViewInfo->Bounds;
  R.Left += margins.Left;
  R.Top += margins.Top;
  R.Right -= margins.Right;
  R.Bottom -= margins.Bottom;
  // The margins were taken off to reach the inside of the border, and the border's width is now
  // given back on the shown edges. For a 100 by 20 control with a border of 1 and a shadow, the
  // margins leave (1, 1, 96, 16) and growing gives (0, 0, 97, 17): everything but the shadow.
  GrowRectOnEdges(R, BorderWidthOf(FViewInfo->EffectiveBorderStyle()), ActiveStyle()->GetEdges());
}

void TkvContainer::GetMouseTrackingBounds(TRect& R) {
  R = LocalBoundsOf(this);
  if (IsInplace()) return;
  if (FViewInfo->Shadow) {
    // The shadow strips do not count as part of the container for the mouse.
    R.Right -= 3;
    R.Bottom -= 3;
  }
  TkvContainerStyle* normal = GetStyle();
  if (normal->ShowsBorder()) {
    if (FViewInfo->NativeStyle) {
      if (normal->GetTransparentBorder() && normal->GetBorderStyle() == cbsNone) R = RectInflated(R, -2, -2);
    } else if (normal->GetTransparentBorder()) {
      Integer w = BorderWidthOf(FViewInfo->BorderStyle);
      // Of the 2 pixels kept for a transparent border, the visible line takes w. With w = 1 the
      // rectangle is moved in by 1 pixel on each side, so the empty outer pixel does not make the
      // container hot.
      R = RectInflated(R, w - 2, w - 2);
      ShrinkRectOffEdges(R, w, FViewInfo->Edges);
    }
  } else if (normal->GetTransparentBorder()) {
    R = RectInflated(R, -2, -2);
  }
  // A very low control can turn inside out here: with a height of 3, moving in by 2 gives top 2
  // and bottom 1. Both become 0, so that the rectangle is empty and not reversed.
  if (R.Bottom < R.Top) R.Top = R.Bottom = 0;
}

bool TkvContainer::CalculateViewInfoAt(const TPoint& P, Integer, TShiftState Shift, bool) {
  // AlignInnerControl sets FRefreshLocked while it moves the inner control. A calculation asked
  // for during that move is dropped, since the one in progress goes on anyway.
  if (FRefreshLocked || IsBeingDestroyed()) return true;
  FViewInfoCalculated = true;
  // Any key or mouse button in Shift rules out the hot state, so the container does not light up
  // while something is dragged across it with the button held.
  bool hotAllowed = Shift.Empty() && ActiveStyle()->GetHotTrack();
  // The steps build on each other: aligning needs the new ClientRect, the inner control's look
  // needs the new background colour, and the window region needs the new border and shadow.
  ComputeViewInfo(P, hotAllowed);
  AlignInnerControl();
  SyncInnerControlLook();
  UpdateWindowRegion();
  if (FInnerControl) {
    // An inner control covers the inside, so only the area around BorderRect has to be redrawn.
    // Invalidating all of it would bring needless flicker.
    InvalidateRectOutside(GetHandle(), LocalBoundsOf(this), FViewInfo->BorderRect, false);
  } else {
    InvalidateArea(nullptr, false);
  }
  if (FViewInfo->ContainerState.Contains(csHot)) {
    TRect bounds;
    GetMouseTrackingBounds(bounds);
    StartMouseLeaveWatch(this, bounds, FTrackingCaller.get());
  }
  return true;
}

void TkvContainer::ComputeViewInfo(const TPoint& P, bool HotAllowed) {
  TkvContainerViewInfo* vi = FViewInfo.get();
  vi->NativeStyle = UsesNativeTheme();
  vi->Painter = GetStyle()->GetLookAndFeel()->GetSkinPainter();
  Integer oldWidth = BorderWidthOf(vi->BorderStyle);
  // State and border depend on each other: the state picks the style, the style gives the border
  // width, and that width enters the tracking bounds used to decide on hot. If the width falls,
  // say from 2 to 1, the state is decided once more with the new width; two passes at most keep it
  // from swinging forever.
  for (int pass = 0; pass < 2; ++pass) {
    TkvContainerState state;
    if (!GetEnabled()) {
      state = {csDisabled};
    } else if (IsDesignTime()) {
      state = {csNormal};
    } else {
      state = Focused() ? TkvContainerState{csActive} : TkvContainerState{csNormal};
      TRect tracking;
      GetMouseTrackingBounds(tracking);
      if (HotAllowed && RectHoldsPoint(tracking, P)) state.Include(csHot);
    }
    vi->ContainerState = state;
    TkvContainerStyle* style = ActiveStyle();
    if (!style->GetHotTrack())
      vi->HotTrack = 0;
    else
      vi->HotTrack = (state.Contains(csActive) || state.Contains(csHot)) ? 2 : 1;
    if (vi->NativeStyle) {
      vi->BorderStyle = GetStyle()->GetBorderStyle();
    } else {
      TkvContainerBorderStyle bs = style->GetBorderStyle();
      // These two styles share the geometry of a single line. What sets them apart is only the
      // colour, for which BorderColorAndBackground asks the style again instead of reading this
      // reduced value.
      vi->BorderStyle = (bs == cbsUltraFlat || bs == cbsOffice11) ? cbsSingle : bs;
    }
    if (vi->NativeStyle || BorderWidthOf(vi->BorderStyle) >= oldWidth) break;
    oldWidth = BorderWidthOf(vi->BorderStyle);
  }
  // The theme's state is derived from ContainerState, so it can be asked for only after the passes
  // above have settled it.
  if (vi->NativeStyle) {
    vi->ThemedObjectType = NativeThemeKind();
    vi->NativePart = ThemePartId();
    vi->NativeState = ThemeStateId();
  }
  vi->Bounds = LocalBoundsOf(this);
  TRect margins;
  // BorderExtension reads Painter and BorderStyle from the view info, so both must be set by now.
  // The border rectangle is what the margins leave of the bounds.
  BorderExtension(margins);
  vi->BorderRect = TRect(vi->Bounds.Left + margins.Left, vi->Bounds.Top + margins.Top,
                         vi->Bounds.Right - margins.Right, vi->Bounds.Bottom - margins.Bottom);
  vi->ClientRect = vi->BorderRect;
  vi->BorderWidth = vi->Painter ? 1 : BorderWidthOf(vi->BorderStyle);
  vi->Edges = ActiveStyle()->GetEdges();
  vi->Shadow = DrawsShadow();
  BorderColorAndBackground();
}

void TkvContainer::BorderColorAndBackground() {
  TkvContainerViewInfo* vi = FViewInfo.get();
  TkvContainerStyle* style = ActiveStyle();
  const TkvContainerState& state = vi->ContainerState;
  // An enabled container in the form designer counts as highlighted, although ComputeViewInfo
  // gives it the plain normal state there.
  bool highlighted = state.Contains(csActive) || (state.Contains(csHot) && style->GetHotTrack()) ||
                     (IsDesignTime() && GetEnabled());
  TkvContainerBorderStyle bs = style->GetBorderStyle();
  if (vi->Painter) {
    vi->BorderColor = vi->Painter->ContainerFrameColor(highlighted);
  } else if (bs != cbsUltraFlat && bs != cbsOffice11) {
    vi->BorderColor = style->GetBorderColor();
  } else if (!highlighted) {
    vi->BorderColor = clBtnShadow;
  } else {
    vi->BorderColor = bs == cbsUltraFlat ? clHighlight : Office11Color(41);
  }
  TColor background = style->ResolveColor();
  // The theme's colour for a disabled field is used only if the style has no colour assigned. If
  // the theme cannot be opened or the query fails, the style's resolved colour stays.
  if (vi->NativeStyle && !GetEnabled() && !style->IsValueAssigned(svColor)) {
    COLORREF fill;
    if (HTHEME theme = ObtainTheme(static_cast<TqzThemedObjectType>(vi->ThemedObjectType));
        theme && UxGetThemeColor(theme, vi->NativePart, vi->NativeState, TMT_FILLCOLOR, &fill) == S_OK)
      background = static_cast<TColor>(fill);
  }
  vi->AssignBackgroundColor(background);
}

void TkvContainer::UpdateWindowRegion() {
  if (!HandleAllocated()) return;
  TRect r;
  GetOuterBounds(r);
  SetWindowRegionIfChanged(GetHandle(), r, !IsBorderCustomDrawn(), FViewInfo->Shadow, TRect());
}

void TkvContainer::AlignInnerControl() {
  if (!FInnerControl) return;
  const TRect& client = FViewInfo->ClientRect;
  // Without this test each refresh would set the bounds again and send the inner control through
  // another round of position messages.
  if (FInnerControl->GetBoundsRect() == client) return;
  // The earlier value is put back instead of false, so that a lock already held by a caller
  // outlives this call.
  bool locked = FRefreshLocked;
  FRefreshLocked = true;
  FInnerControl->SetBounds(client.Left, client.Top, client.Right - client.Left, client.Bottom - client.Top);
  FRefreshLocked = locked;
}

void TkvContainer::ClipToWindowRegion() {
  // The same rectangle and flags as in UpdateWindowRegion, but applied to the canvas: a container
  // painted as a copy onto another surface is not cut by its own window region.
  TRect r;
  GetOuterBounds(r);
  HRGN region = BuildContainerRegion(GetHandle(), r, !IsBorderCustomDrawn(), FViewInfo->Shadow, TRect());
  if (!region) return;
  GetKvCanvas()->ApplyClipRegion(new TkvRegion(region), roIntersect, true, true);
}

Integer TkvContainer::ThemePartId() { return DwmCompositionEnabled() ? 3 : 1; }

Integer TkvContainer::ThemeStateId() {
  // The first match wins. A disabled container is shown as disabled even if it is read-only, and a
  // read-only one keeps its look even with the focus or under the cursor.
  if (!GetEnabled()) return 4;
  if (IsReadOnlyLook()) return 6;
  if (Focused()) return 5;
  if (FViewInfo->ContainerState.Contains(csHot)) return 2;
  return 1;
}

bool TkvContainer::UsesNativeTheme() { return NativeThemeOpen(GetStyle()->GetLookAndFeel()->GetNativeStyle(), NativeThemeKind()); }

void TkvContainer::FocusInnerControl() {
  if (FInnerControl) FInnerControl->SetFocus();
}

// ---- Inner scroll bars ---------------------------------------------------------------------

void TkvContainer::ScrollBarClientRect(const TRect& ScreenRect, TRect& R) {
  TPoint topLeft = ScreenToClient(TPoint(ScreenRect.Left, ScreenRect.Top));
  Integer width = ScreenRect.Right - ScreenRect.Left;
  Integer height = ScreenRect.Bottom - ScreenRect.Top;
  // A bar that starts outside the client area or is larger than the container gives an empty
  // result, and PlaceScrollBarFromInner then hides the container's bar.
  if (topLeft.X < 0 || topLeft.Y < 0 || width > GetWidth() || height > GetHeight()) {
    R = TRect();
    return;
  }
  // The last two fields hold a size, not a corner. With the client origin at (100, 50) on screen,
  // a bar from (110, 50) to (127, 250) gives 10, 0, 17 and 200.
  R = TRect(topLeft.X, topLeft.Y, width, height);
}

bool TkvContainer::ScrollBarEnabled(TkvControlScrollBar* Bar, const SCROLLBARINFO& Info) {
  TControl* owner = Bar->GetParent() ? static_cast<TControl*>(Bar->GetParent()) : this;
  return owner->GetEnabled() && !(Info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

bool TkvContainer::GetInnerScrollBarInfo(SCROLLBARINFO& Info, TScrollBarKind Kind) {
  if (IsBeingDestroyed() || !GetParent() || !HandleAllocated() || !FInnerControl || !FInnerControl->HandleAllocated())
    return false;
  return QueryScrollBarInfo(FInnerControl->GetHandle(), Kind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, Info);
}

bool TkvContainer::InnerScrollBarVisible(const SCROLLBARINFO& Info) {
  // Element 0 of rgstate describes the scroll bar as a whole; the later elements describe its
  // arrows, page areas and thumb.
  return !(Info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
}

void TkvContainer::ShowScrollBar(TkvControlScrollBar* Bar, bool Visible) {
  Bar->SetVisible(Visible);
  if (!Visible) return;
  Bar->SetCtl3D(false);
  Bar->BringToFront();
}

void TkvContainer::PlaceScrollBarFromInner(TkvControlScrollBar* Bar) {
  SCROLLBARINFO info;
  if (GetInnerScrollBarInfo(info, Bar->GetKind()) && InnerScrollBarVisible(info)) {
    Bar->SetEnabled(ScrollBarEnabled(Bar, info));
    TRect r;
    ScrollBarClientRect(info.rcScrollBar,
                        r);
    // r holds left, top, width and height.
    Bar->SetBounds(r.Left, r.Top, r.Right, r.Bottom);
    ShowScrollBar(Bar, r.Right > 0 && r.Bottom > 0);
  } else {
    ShowScrollBar(Bar, false);
  }
}

void TkvContainer::UpdateInnerScrollBars(bool OnlyParams) {
  if (!FInnerControl || !UsesScrollBars() || IsBeingDestroyed() || !ScrollBarInfoAvailable) return;
  TkvControlScrollBar* bars[] = {GetHScrollBar(), GetVScrollBar()};
  if (!bars[0] || !bars[1]) return;
  // Raised for the whole update and lowered only at the end, so a new way out of the code in
  // between must lower it too.
  FScrollBarsCalculating = true;
  for (TkvControlScrollBar* bar : bars) {
    // With OnlyParams the bars stay where they are and only range, page and position are read
    // again, which is enough when the inner control has merely scrolled.
    if (!OnlyParams) PlaceScrollBarFromInner(bar);
    if (!bar->GetVisible() || !FInnerControl->HandleAllocated()) continue;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(FInnerControl->GetHandle(), bar->GetKind() == sbHorizontal ? SB_HORZ : SB_VERT, &info);
    // The page may not exceed the end of the range: a page of 80 with a maximum of 50 is passed on
    // as 50.
    Integer page = std::min<Integer>(static_cast<Integer>(info.nPage), info.nMax);
    bar->SetRangeAndPosition(info.nMin, info.nMax, info.nPos, page, true);
  }
  UpdateSizeGrip();
  FScrollBarsCalculating = false;
}

void TkvContainer::UpdateSizeGrip() {
  TRect r;
  // Both bars and the inner control are used here without a test. UpdateInnerScrollBars has
  // checked them before it calls, and another caller would have to do the same.
  bool visible = GetHScrollBar()->GetVisible() && GetVScrollBar()->GetVisible() && FInnerControl->HandleAllocated() &&
                 Supports<IkvContainerInnerControl>(FInnerControl);
  if (visible) SizeGripScreenRect(FInnerControl, r);
  // The corner between the bars is repainted only when it has just appeared or has moved.
  // WM_NCPAINT takes the region in screen coordinates, which is why r is a screen rectangle.
  if (visible && (!FSizeGripVisible || r != FSizeGripRect)) {
    HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    SendMessage(FInnerControl->GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    // SendMessage returns only after the message has been handled, so the region is no longer
    // needed and is freed here.
    DeleteObject(region);
  }
  FSizeGripVisible = visible;
  FSizeGripRect = r;
}

// ---- Inner control messages ----------------------------------------------------------------

bool TkvContainer::PreviewInnerMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CONTEXTMENU:
      // The container passes a request it does not take on to its own parent: the inner control's
      // default handling, which would hand it to its parent (the container) again, has no part.
      Message.Result = Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
      return true;
    case KVM_BUFFEREDREPAINT:
      if (FInnerRepaintPending && FInnerControl && FInnerControl->HandleAllocated())
        PaintBufferedWindow(FInnerControl->GetHandle());
      // Cleared only after the painting. The painting itself asks for colours again, and with the
      // flag still set those requests do not post another repaint, which would go on without end.
      FInnerRepaintPending = false;
      return false;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
      // A colour request shows that the inner control is painting itself on glass. One buffered
      // repaint is posted to follow it, and the flag keeps further requests from queuing more. The
      // answer false lets the message take its normal way.
      if (FOnGlass && DwmCompositionEnabled() && !FInnerRepaintPending && FInnerControl) {
        FInnerRepaintPending = true;
        PostMessage(FInnerControl->GetHandle(), KVM_BUFFEREDREPAINT, 0, 0);
      }
      return false;
    default: return false;
  }
}

bool TkvContainer::HandleInnerCNKey(TMessage& Message) {
  if (Message.Msg != CN_KEYDOWN && Message.Msg != CN_SYSKEYDOWN) return false;
  // The popup menus search with a copy, so the original message is unchanged if no shortcut
  // matches. Result 1 tells the sender that the key has been used.
  TMessage copy = Message;
  if (!ShortCutByPopupMenus(copy)) return false;
  Message.Result = 1;
  return true;
}

// ---- Framework overrides -------------------------------------------------------------------

bool TkvContainer::Focused() {
  // The focus of the inner control counts as the container's own, so the focused look holds
  // wherever of the two the focus is. While the handle is being destroyed, the answer is false
  // without asking any window.
  if (IsDesignTime() || GetControlState().Contains(csDestroyingHandle)) return false;
  if (HandleAllocated() && GetFocus() == GetHandle()) return true;
  return FInnerControl && FInnerControl->Focused();
}

void TkvContainer::SetFocus() {
  if (IsDesignTime() || IsFocusedNow()) return;
  TkvControl::SetFocus();
  // The focus is passed on only if it really arrived at the container. The form is told as well,
  // so that its active control is the inner control and not the container.
  if (FInnerControl && FInnerControl->HandleAllocated() && HandleAllocated() && GetFocus() == GetHandle()) {
    FocusInnerControl();
    if (TCustomForm* form = GetParentForm()) form->FocusControl(FInnerControl);
  }
}

void TkvContainer::Invalidate() {
  TkvControl::Invalidate();
  if (FInnerControl) FInnerControl->Invalidate();
}

void TkvContainer::Update() {
  TkvControl::Update();
  if (FInnerControl) FInnerControl->Update();
}

void TkvContainer::AdjustClientRect(TRect& Rect) {
  if (!IsBeingDestroyed() && FViewInfo) Rect = FViewInfo->ClientRect;
}

TDragImageList* TkvContainer::GetDragImages() {
  return FInnerControl ? FInnerControl->GetDragImages() : TkvControl::GetDragImages();
}

void TkvContainer::DragCanceled() {
  TkvControl::DragCanceled();
  if (FInnerControl) _TkvContainerAccess::DragCanceled(FInnerControl);
}

void TkvContainer::RememberCursor() {
  TkvControl::RememberCursor();
  if (FInnerControl) FInnerControl->SetCursor(GetCursor());
}

void TkvContainer::GetTabOrderList(std::vector<TWinControl*>& List) {
  TkvControl::GetTabOrderList(List);
  if (HostsChildControls() || !FInnerControl) return;
  TCustomForm* form = GetParentForm();
  // The list is changed only while the inner control is the form's active control. Tab navigation
  // looks for the active control in this list and must find it at the container's place: A,
  // container, inner, B becomes A, inner, B.
  if (!form || form->GetActiveControl() != FInnerControl || FInnerControl == this || !CanFocus()) return;
  auto self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  auto inner = std::find(List.begin(), List.end(), FInnerControl);
  if (inner != List.end()) List.erase(inner);
  // Erasing from a vector makes iterators behind the removed element invalid and moves those
  // elements, so the container's place is looked up afresh before it is overwritten.
  self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  if (self != List.end())
    *self = FInnerControl;
  else
    List.push_back(FInnerControl);
}

bool TkvContainer::WantsFocusOnClick() {
  if (FInnerControl && FInnerControl->HandleAllocated() && (FInnerControl->Focused() || FInnerMouseDown)) return false;
  return TkvControl::WantsFocusOnClick();
}

bool TkvContainer::FocusOnMouseDownAt(Integer X, Integer Y) {
  if (FInnerControl && FInnerControl->Focused()) return false;
  return TkvControl::FocusOnMouseDownAt(X, Y);
}

void TkvContainer::AlignControls(TControl* AControl, TRect& Rect) {
  if (HostsChildControls()) {
    TkvControl::AlignControls(AControl, Rect);
    return;
  }
  if (FAlignControlsLock > 0 || IsOwnScrollControl(AControl)) return;
  if (!AControl) {
    TkvControl::AlignControls(AControl, Rect);
    return;
  }
  auto* control = dynamic_cast<TWinControl*>(AControl);
  // Clipping works through a window region, so it needs a control with a window handle.
  if (!control || !control->HandleAllocated() || FCreating) return;
  TkvInnerControlClip clip;
  ComputeInnerControlClip(Rect, control, clip);
  if (control != FInnerControl) {
    ApplyInnerControlRegion(control, clip);
    return;
  }
  // FInnerClipEmpty means that no clip has been applied yet, and a fully visible control needs
  // none. Later, two fully visible clips count as equal whatever their rectangles are; otherwise
  // both fields must match. This spares setting a window region on each alignment.
  bool same = FInnerClipEmpty ? clip.FullyVisible
                              : (clip.FullyVisible && FInnerClip.FullyVisible) ||
                                    (clip.FullyVisible == FInnerClip.FullyVisible &&
                                     clip.VisibleRect == FInnerClip.VisibleRect);
  if (same) return;
  ApplyInnerControlRegion(control, clip);
  FInnerClip = clip;
  FInnerClipEmpty = false;
}

namespace {

// Whether assigning Source to Target would leave Target as it is.
bool ContainerFontMatches(TFont* Target, TFont* Source) {
  // Heights are compared after scaling to the target's resolution: a source height of -12 at 96
  // pixels per inch matches -18 at 144.
  return Target->GetName() == Source->GetName() &&
         Target->GetHeight() == MulDiv(Source->GetHeight(), Target->GetPixelsPerInch(), Source->GetPixelsPerInch()) &&
         Target->GetStyle() == Source->GetStyle() && Target->GetColor() == Source->GetColor() &&
         Target->GetCharset() == Source->GetCharset() && Target->GetPitch() == Source->GetPitch() &&
         Target->GetOrientation() == Source->GetOrientation();
}

}  // namespace

void TkvContainer::ApplyStyle(TObject*) {
  // Changes made while loading are not applied one by one. Loaded makes up for them with a single
  // call at the end.
  if (FCreating || ComponentIsLoading(this)) return;
  RefreshViewInfo(false);
  TkvContainerStyle* normal = GetStyle();
  // A container that follows its parent's colour and has none assigned is left alone, because
  // setting a colour would end the following.
  if (!GetParentColor() || normal->GetAssignedValues().Contains(svColor)) {
    // The flag tells AfterColorChange that the colour comes from the style. Without it the colour
    // would be written back to the style, which would then count as assigned and report a change
    // again. The font below is guarded in the same way for CMFontChanged.
    FInternalSetting = true;
    SetColor(normal->ControlColor());
    FInternalSetting = false;
  }
  // Assigning a font, even an equal one, turns ParentFont off: only a different one is assigned.
  if (!ContainerFontMatches(GetFont(), normal->GetFont())) {
    FInternalSetting = true;
    SetFont(normal->GetFont());
    FInternalSetting = false;
  }
  if (normal->IsValueAssigned(svFont)) SetParentFont(false);
}

void TkvContainer::AfterColorChange() {
  if (FInternalSetting) {
    TkvControl::AfterColorChange();
    RefreshViewInfo(false);
    return;
  }
  // A colour set from outside is handed to the style first. The style's change event then leads to
  // ApplyStyle, which sets the control's colour with FInternalSetting raised.
  GetStyle()->SetColor(GetColor());
}

void TkvContainer::CMFontChanged(TMessage& Message) {
  if (FInternalSetting) {
    InheritedMessage(Message);
    AlignInnerControl();
    UpdateInnerScrollBars(false);
    RefreshViewInfo(false);
    return;
  }
  TkvContainerStyle* normal = GetStyle();
  bool wasAssigned = normal->GetAssignedValues().Contains(svFont);
  // The style's change is told once its Font bit is back as it was.
  normal->LockChanges();
  normal->SetFont(GetFont());
  // Setting the font marks it as assigned. If it was not assigned before, the mark is taken off
  // again, so a font taken from the parent does not pass for the style's own and stop later parent
  // changes.
  if (!wasAssigned) normal->DropAssignedValue(svFont);
  normal->UnlockChanges();
  InheritedMessage(Message);
}

void TkvContainer::CMParentColorChanged(TMessage& Message) {
  TkvContainerStyle* normal = GetStyle();
  // Read before the inherited handling, which may change the control's colour and so assign it to
  // the style through AfterColorChange. An assignment that came about only in that way is dropped
  // afterwards.
  bool hadColor = normal->GetAssignedValues().Contains(svColor);
  InheritedMessage(Message);
  if (!hadColor || GetParentColor()) normal->DropAssignedValue(svColor);
  if (normal->ResolveColor() != GetColor()) ApplyStyle(normal);
  if (DependsOnParentBackground() && !GetParentColor()) Invalidate();
}

void TkvContainer::CMParentFontChanged(TMessage& Message) {
  TkvContainerStyle* normal = GetStyle();
  bool hadFont = normal->GetAssignedValues().Contains(svFont);
  InheritedMessage(Message);
  if (!GetParentFont()) normal->SyncFont();
  if (!hadFont || GetParentFont()) normal->DropAssignedValue(svFont);
}

void TkvContainer::CMSysColorChange(TMessage& Message) {
  InheritedMessage(Message);
  RefreshViewInfo(false);
}

void TkvContainer::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage(Message);
  RefreshViewInfo(false);
}

void TkvContainer::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  AfterEnabledChange();
}

void TkvContainer::AfterEnabledChange() {
  for (Integer i = 0; i < GetControlCount(); ++i) {
    if (auto* bar = dynamic_cast<TkvScrollBar*>(GetControls(i))) bar->SetEnabled(GetEnabled());
  }
  RefreshViewInfo(false);
}

void TkvContainer::ChangeScale(Integer M, Integer D) {
  TkvContainerStyle* normal = GetStyle();
  // Decided before the inherited call, which may itself change the font. While loading, the font
  // is scaled only if the scaling flags ask for it.
  bool scaleFont = M != D && normal->IsValueAssigned(svFont) &&
                   (!ComponentIsLoading(this) || FScalingFlags.Contains(sfFont));
  // The inherited scaling changes the control's font. With the flag up, CMFontChanged does not
  // copy that font to the style, whose own font is scaled below and would otherwise be scaled
  // twice.
  FInternalSetting = !GetParentFont();
  TkvControl::ChangeScale(M, D);
  FInternalSetting = false;
  if (!scaleFont) return;
  if (normal->GetAssignedValues().Contains(svFont)) {
    // A size of 8 scaled from 96 to 144 becomes 8 * 144 / 96 = 12.
    normal->GetFont()->SetSize(MulDiv(normal->GetFont()->GetSize(), M, D));
  } else if (ComponentIsLoading(this)) {
    if (TkvStyleController* controller = normal->EffectiveStyleController()) controller->Scale(M, D);
  }
}

void TkvContainer::Loaded() {
  // The inherited call ends the loading state and must come first, or ApplyStyle would return
  // without doing anything.
  TkvControl::Loaded();
  ApplyStyle(GetStyle());
}

// ---- Mouse and hot tracking ----------------------------------------------------------------

void TkvContainer::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TkvControl::MouseDown(Button, Shift, X, Y);
  CalculateViewInfoAt(TPoint(X, Y), MapMouseButton(Button), Shift, true);
}

void TkvContainer::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TkvControl::MouseUp(Button, Shift, X, Y);
  CalculateViewInfoAt(TPoint(X, Y), MapMouseButton(Button), Shift, true);
}

void TkvContainer::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TkvControl::MouseMove(Shift, X, Y);
  CalculateViewInfoAt(TPoint(X, Y), 0, Shift, true);
  TRect bounds;
  GetMouseTrackingBounds(bounds);
  StartMouseLeaveWatch(this, bounds, FTrackingCaller.get());
}

void TkvContainer::FireMouseEnter(TControl* AControl) {
  TkvControl::FireMouseEnter(AControl);
  RefreshViewInfo(true);
  TRect bounds;
  GetMouseTrackingBounds(bounds);
  StartMouseLeaveWatch(this, bounds, FTrackingCaller.get());
}

void TkvContainer::FireMouseLeave(TControl* AControl) {
  TkvControl::FireMouseLeave(AControl);
  RefreshViewInfo(true);
  // This comes after the refresh, because the refresh starts the watch again if it still finds the
  // container hot.
  StopMouseLeaveWatch(FTrackingCaller.get());
}

void TkvContainer::FireFocusChanged() {
  TkvControl::FireFocusChanged();
  RefreshViewInfo(false);
}

void TkvContainer::Resize() {
  TkvControl::Resize();
  if (FCreating) return;
  // A resize during a running refresh makes the sizes in use out of date. Lowering the guard lets
  // the calculation run again with the new size.
  FRefreshing = false;
  RefreshViewInfo(false);
}

void TkvContainer::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!IsBeingDestroyed() && DependsOnParentBackground()) RefreshViewInfo(false);
}

void TkvContainer::WMSetCursor(TMessage& Message) {
  if (FInnerControl && reinterpret_cast<HWND>(Message.WParam) == GetHandle() && LOWORD(Message.LParam) == HTCLIENT) {
    POINT cursor;
    GetCursorPos(&cursor);
    // On the frame around the client area the arrow is shown, not the cursor meant for the inner
    // control. Result 1 ends the search for a cursor.
    if (!RectHoldsPoint(FViewInfo->ClientRect, ScreenToClient(cursor))) {
      ::SetCursor(Screen()->GetCursors(crArrow));
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

// ---- Keyboard and focus --------------------------------------------------------------------

void TkvContainer::WndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  // Keys that reach the container's own window belong to the inner control and are sent on
  // unchanged. The container does not handle them itself in this case, even if the inner control
  // has no window yet.
  if (FInnerControl && ((msg >= WM_KEYDOWN && msg <= WM_CHAR) || (msg >= CN_KEYDOWN && msg <= CN_CHAR))) {
    if (FInnerControl->HandleAllocated())
      Message.Result = SendMessage(FInnerControl->GetHandle(), msg, Message.WParam, Message.LParam);
    return;
  }
  if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && GetDragMode() == dmAutomatic && !IsDesignTime()) {
    BeginAutoDrag();
    return;
  }
  if (msg == WM_SETFOCUS && !GetVisible()) return;
  if (msg == KVM_BUFFEREDREPAINT) {
    // The flag stays up during the painting and is lowered afterwards, so the colour requests that
    // the painting causes do not post a further repaint.
    if (FRepaintOnGlassPending && HandleAllocated()) PaintBufferedWindow(GetHandle());
    FRepaintOnGlassPending = false;
    return;
  }
  if (msg == WM_PAINT && FOnGlass && DwmCompositionEnabled()) {
    PaintBufferedOnPaint(GetHandle());
    Message.Result = 0;
    return;
  }
  TkvControl::WndProc(Message);
  if ((msg == CN_CTLCOLOREDIT || msg == CN_CTLCOLORSTATIC) && !FRepaintOnGlassPending && FOnGlass &&
      DwmCompositionEnabled() && HandleAllocated()) {
    FRepaintOnGlassPending = true;
    PostMessage(GetHandle(), KVM_BUFFEREDREPAINT, 0, 0);
  }
}

void TkvContainer::KeyDown(Word& Key, TShiftState Shift) {
  TkvControl::KeyDown(Key, Shift);
  if (Key != VK_TAB || !Focused() || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || !MovesFocusOnTab()) return;
  // The key is marked as used before the focus moves, so that Tab is not also typed into or
  // handled by the control.
  Key = 0;
  if (TCustomForm* form = GetParentForm()) {
    form->SelectNext(form->GetActiveControl(), !Shift.Contains(ssShift), true);
    // If the move ends on the container itself, the focus goes on to the inner control, which is
    // the one that takes the input.
    if (HandleAllocated() && GetFocus() == GetHandle() && FInnerControl) FInnerControl->SetFocus();
  }
}

// The focus entering or leaving the container (not moving between it and its inner control)
// changes its look: the view is recomputed through the focus-changed event.
void TkvContainer::WMSetFocus(TMessage& Message) {
  if (IsBeingDestroyed() || !HandleAllocated() || !FInnerControl || !FInnerControl->HandleAllocated()) {
    InheritedMessage(Message);
    if (!IsBeingDestroyed()) FireFocusChanged();
    return;
  }
  // WParam is the window that loses the focus. Coming from the inner control, the focus has not
  // entered the container anew, so nothing is reported.
  if (reinterpret_cast<HWND>(Message.WParam) == FInnerControl->GetHandle()) {
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
  // The inner control reports no focus that comes from here: the change is reported now.
  if (!IsBeingDestroyed()) FireFocusChanged();
  if (FInnerControl && FInnerControl->CanFocus()) FInnerControl->SetFocus();
}

void TkvContainer::WMKillFocus(TMessage& Message) {
  // Here WParam is the window that gets the focus. A move into the inner control stays within the
  // container and does not count as leaving it.
  if (FInnerControl && FInnerControl->HandleAllocated() &&
      reinterpret_cast<HWND>(Message.WParam) == FInnerControl->GetHandle()) {
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
  if (!IsBeingDestroyed() && !FInnerControl) FireFocusChanged();
}

void TkvContainer::WMWindowPosChanging(TMessage& Message) {
  if (IsBeingDestroyed()) {
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
  if (HandleAllocated() && GetFocus() == GetHandle() && FInnerControl && FInnerControl->HandleAllocated() &&
      FInnerControl->CanFocus()) {
    if (TCustomForm* form = GetParentForm()) form->FocusControl(FInnerControl);
  }
}

void TkvContainer::DoContextPopup(TPoint MousePos, bool& Handled) {
  // The point (-1, -1) means the menu was asked for from the keyboard, so no position has to be
  // accepted. While the lock count is above zero, the request is marked as handled and no menu
  // opens.
  if (FPopupMenuLockCount == 0 && ((MousePos.X == -1 && MousePos.Y == -1) || AcceptsContextPopupAt(MousePos)))
    TkvControl::DoContextPopup(MousePos, Handled);
  else
    Handled = true;
}

// ---- Painting and window creation ----------------------------------------------------------

bool TkvContainer::PrepareForPaint(TkvCanvas* Canvas) {
  if (!Canvas->AreaVisible(FViewInfo->Bounds)) return false;
  if (GetControlState().Contains(csPaintCopy)) ClipToWindowRegion();
  EnsureViewInfo();
  if (FViewInfo->Painter) {
    Canvas->PushClip();
    // The inside of the border is cut out, so the parent's image is copied only into the ring
    // around it. The clip is dropped again before the container draws its own content.
    Canvas->ClipOutRect(FViewInfo->BorderRect);
    CopyParentImage(this, Canvas, FViewInfo->Bounds, false);
    Canvas->PopClip();
  }
  return true;
}

void TkvContainer::Paint() {
  TkvCanvas* canvas = GetKvCanvas();
  if (PrepareForPaint(canvas)) FViewInfo->Draw(canvas);
}

void TkvContainer::CreateParams(TCreateParams& Params) {
  TkvControl::CreateParams(Params);
  // With these class styles Windows would redraw the whole window at each change of size. Resize
  // recalculates the view and invalidates what is needed instead.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TkvContainer::CreateWindowHandle(const TCreateParams& Params) {
  TCreateParams params = Params;
  // The text is set once the window exists; asked for then, it would come from the new, empty
  // window.
  const String caption = params.Caption;
  params.Caption.clear();
  TkvControl::CreateWindowHandle(params);
  // The text goes straight to the default window procedure, so the container's own message
  // handling does not see it as a change of text.
  if (HandleAllocated()) DefWindowProc(GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
}

void TkvContainer::CreateHandle() {
  TkvControl::CreateHandle();
  // Posted, so the handler runs only once the creation has finished and the message loop is
  // reached again.
  if (HandleAllocated()) PostMessage(GetHandle(), KVM_CONTAINERCREATED, 0, 0);
}
