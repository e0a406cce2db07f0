// The push button: its colours, states, group behaviour, drop-down menu and painting.

#include "controls/Button.h"
#include "rtl/ColorIdents.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "vcl/ActnList.h"
#include "vcl/ControlsMessages.h"
#include "vcl/ControlsUnpublished.h"

// ---- Colours -----------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvButtonColors,
    PROPERTY(Default).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcDefault>>(),
    PROPERTY(DefaultText).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcDefaultText>>(),
    PROPERTY(Normal).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcNormal>>(),
    PROPERTY(NormalText).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcNormalText>>(),
    PROPERTY(Hot).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcHot>>(),
    PROPERTY(HotText).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcHotText>>(),
    PROPERTY(Pressed).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcPressed>>(),
    PROPERTY(PressedText).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcPressedText>>(),
    PROPERTY(Disabled).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcDisabled>>(),
    PROPERTY(DisabledText).Idents(ColorIdentMap).Stored<&TkvButtonColors::IsStored<kvbcDisabledText>>(),
    PROPERTY(AssignedColors).Stored(false))

TkvButtonColors::TkvButtonColors(TkvCustomButton* AButton) : FButton(AButton) {
  // An unassigned colour is stored as clDefault, matching the empty FAssignedColors. The other
  // methods keep the two in step: an index is in the set exactly when its slot holds something
  // else.
  for (TColor& color : FColors) color = clDefault;
}

// Setting clNone or clDefault withdraws an assignment: SetColor(kvbcHot, clNone) stores clDefault
// and takes kvbcHot out of the set, after which IsStored reports false and Hot is no longer
// streamed.
void TkvButtonColors::SetColor(TkvButtonAssignedColor Index, TColor Value) {
  if (Value == clNone || Value == clDefault) {
    FColors[Index] = clDefault;
    FAssignedColors.Exclude(Index);
  } else {
    // An unassigned slot holds clDefault, which was ruled out above, so an equal value means the
    // colour is already assigned and no repaint is needed.
    if (Value == FColors[Index]) return;
    FColors[Index] = Value;
    FAssignedColors.Include(Index);
  }
  FButton->Invalidate();
}

// Works as a way to drop colours, not to add them. With only kvbcHot assigned, passing {kvbcHot,
// kvbcNormal} changes nothing, because kvbcNormal still holds clDefault and is struck out again;
// passing an empty set resets Hot to clDefault.
void TkvButtonColors::SetAssignedColors(TkvButtonAssignedColors Value) {
  if (!FButton->GetComponentState().Contains(csDesigning) || Value == FAssignedColors) return;
  for (Integer i = kvbcDefault; i <= kvbcPressedText; ++i) {
    auto index = static_cast<TkvButtonAssignedColor>(i);
    if (FAssignedColors.Contains(index) && !Value.Contains(index)) FColors[index] = clDefault;
    if (Value.Contains(index) && FColors[index] == clDefault) Value.Exclude(index);
  }
  FAssignedColors = Value;
  FButton->Invalidate();
}

// Copies the colours together with the set, since either one alone would break their agreement.
// FButton is left as it is: it names the button this object repaints.
void TkvButtonColors::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvButtonColors*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  std::copy(std::begin(source->FColors), std::end(source->FColors), std::begin(FColors));
  FAssignedColors = source->FAssignedColors;
  FButton->Invalidate();
}

namespace {

// Returns the face colour's index for a state. TextColorFor adds 1 to it, so each text colour must
// directly follow its face colour in TkvButtonAssignedColor: kvbcHot is 4 and kvbcHotText is 5.
TkvButtonAssignedColor FaceIndexOf(TkvButtonState State) {
  switch (State) {
    case kvbsDefault: return kvbcDefault;
    case kvbsHot: return kvbcHot;
    case kvbsPressed: return kvbcPressed;
    case kvbsDisabled: return kvbcDisabled;
    default: return kvbcNormal;
  }
}

}  // namespace

// An unassigned state borrows another face colour: the normal state takes Default, and the
// remaining states take Normal. With only Normal set, a hot button keeps the Normal colour; with
// nothing set the result is clDefault.
TColor TkvButtonColors::FaceColorFor(TkvButtonState State) {
  TkvButtonAssignedColor index = FaceIndexOf(State);
  if (FAssignedColors.Contains(index)) return FColors[index];
  return State == kvbsNormal ? FColors[kvbcDefault] : FColors[kvbcNormal];
}

// Text colours borrow nothing from other states. An unassigned one comes back as clDefault, which
// Paint replaces with the painter's own choice.
TColor TkvButtonColors::TextColorFor(TkvButtonState State) {
  auto index = static_cast<TkvButtonAssignedColor>(FaceIndexOf(State) + 1);
  return FAssignedColors.Contains(index) ? FColors[index] : clDefault;
}

// ---- Painter choice ------------------------------------------------------------------------------

TkvCustomLookAndFeelPainterClass ButtonPainterFor(TkvLookAndFeel* LookAndFeel) {
  // A skin painter wins over everything else. Of the look-and-feel's painters, those whose style
  // is not kvpsOffice11 are returned unchanged; that one style is exchanged for the WinXP painter
  // when button themes are available, otherwise for the standard painter.
  if (TkvCustomLookAndFeelPainterClass skin = LookAndFeel->GetSkinPainter()) return skin;
  TkvCustomLookAndFeelPainterClass painter = LookAndFeel->ActivePainter();
  if (painter->PainterStyle() != kvpsOffice11) return painter;
  if (ThemeAvailableFor(totButton)) return PainterClassOf<TkvWinXPLookAndFeelPainter>();
  return PainterClassOf<TkvStandardLookAndFeelPainter>();
}

// ---- Button ----------------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomButton, PROPERTY_AS(PopupMenu, GetKvPopupMenu, SetKvPopupMenu))

TAVREN_CLASS_IMPL_PUBLISHED(TkvButton,
    PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
    PROPERTY(ParentBiDiMode).Default(true),
    PROPERTY(Colors).Stored<&TkvCustomButton::IsColorsStored>(),
    PROPERTY(DropDownMenu),
    PROPERTY(Glyph),
    PROPERTY(Kind).Default(kvbkStandard),
    PROPERTY(Layout).Default(blGlyphLeft),
    PROPERTY(LookAndFeel),
    PROPERTY(Margin).Default(-1),
    PROPERTY(NumGlyphs).Default(1),
    PROPERTY(PopupAlignment).Default(paLeft),
    PROPERTY(Spacing).Default(4),
    PROPERTY(UseSystemPaint).Default(false),
    PROPERTY(CanBeFocused).Default(true),
    PROPERTY(GroupIndex).Default(0),
    PROPERTY(Down).Default(false),
    PROPERTY(AllowAllUp).Default(false),
    PROPERTY(OnDropDownMenuPopup),
    PROPERTY(OnGetDrawParams),
    // The button's look is its look-and-feel, Colors and glyph; of the framework's button it keeps
    // OnClick, which stored forms bind (the folder browse dialog's OK and Cancel).
    UNPUBLISHED(Align), UNPUBLISHED(BorderWidth), UNPUBLISHED(Color), UNPUBLISHED(Ctl3D), UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(DragCursor), UNPUBLISHED(DragKind), UNPUBLISHED(DragMode), UNPUBLISHED(Font), UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName), UNPUBLISHED(ParentBackground), UNPUBLISHED(ParentColor), UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(ParentFont), UNPUBLISHED(OnCanResize), UNPUBLISHED(OnContextPopup), UNPUBLISHED(OnDblClick),
    UNPUBLISHED(OnDragDrop), UNPUBLISHED(OnDragOver), UNPUBLISHED(OnEndDock), UNPUBLISHED(OnEndDrag),
    UNPUBLISHED(OnKeyDown), UNPUBLISHED(OnKeyPress), UNPUBLISHED(OnKeyUp), UNPUBLISHED(OnMouseDown),
    UNPUBLISHED(OnMouseEnter), UNPUBLISHED(OnMouseLeave), UNPUBLISHED(OnMouseMove), UNPUBLISHED(OnMouseUp),
    UNPUBLISHED(OnResize), UNPUBLISHED(OnStartDock), UNPUBLISHED(OnStartDrag), UNPUBLISHED_DOCKING,
    UNPUBLISHED_MOUSE_WHEEL)

TAVREN_MESSAGE_TABLE(TkvCustomButton, MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
                     MESSAGE_HANDLER(CN_MEASUREITEM, CNMeasureItem), MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem),
                     MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown), MESSAGE_HANDLER(CN_SYSKEYDOWN, CNKeyDown),
                     MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar), MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
                     MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
                     MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter), MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave),
                     MESSAGE_HANDLER(CM_BUTTONPRESSED, CMButtonPressed),
                     MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged),
                     MESSAGE_HANDLER(WM_CONTEXTMENU, WMContextMenu),
                     MESSAGE_HANDLER(KVM_DROPDOWNMENU, KVMDropDownMenu),
                     MESSAGE_HANDLER(KVM_DROPDOWNMENUCLOSED, KVMDropDownMenuClosed))

TkvCustomButton::TkvCustomButton(TComponent* AOwner) : TButton(AOwner) {
  FGlyph.reset(GlyphClass().Create());
  FGlyph->SetOnChange(MakeEvent<&TkvCustomButton::GlyphChanged>(this));
  FColors = std::make_unique<TkvButtonColors>(this);
  FControlCanvas = std::make_unique<TControlCanvas>();
  FControlCanvas->SetControl(this);
  // This canvas wraps FControlCanvas, so the control canvas has to be created before it and
  // released after it.
  FKvCanvas = std::make_unique<TkvCanvas>(FControlCanvas.get());
  FLookAndFeel = std::make_unique<TkvLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(MakeEvent<&TkvCustomButton::LookAndFeelChanged>(this));
  FTrackingCaller = std::make_unique<TkvMouseLeaveMessenger>(this);
  SetDoubleBuffered(true);
  // csOpaque promises the VCL that the button covers its whole client area. WMEraseBkgnd erases
  // nothing either, so whatever Paint leaves uncovered would show stale pixels.
  FControlStyle = FControlStyle + TControlStyle{csOpaque, csReflector};
  SetCanBeFocused(true);
  SetGroupIndex(0);
  SetAllowAllUp(false);
  SetDown(false);
}

void TkvCustomButton::AfterConstruction() {
  TButton::AfterConstruction();
  if (GlyphClass() == FGlyph->ClassType()) return;
  std::unique_ptr<TkvButtonGlyph> glyph(GlyphClass().Create());
  // Everything the first glyph shows is copied before that glyph is released by the move below.
  // The change event is attached last, so the copying itself does not invalidate the button.
  glyph->SetGlyph(FGlyph->GetGlyph());
  glyph->SetNumGlyphs(FGlyph->GetNumGlyphs());
  glyph->SetImages(FGlyph->GetImages());
  glyph->SetImageIndex(FGlyph->GetImageIndex());
  FGlyph = std::move(glyph);
  FGlyph->SetOnChange(MakeEvent<&TkvCustomButton::GlyphChanged>(this));
}

TkvCustomButton::~TkvCustomButton() {
  // The mouse watch ends first, so that no leave notice arrives while the parts below are
  // disappearing. The canvases go last, the wrapper before the canvas it wraps.
  StopMouseLeaveWatch(FTrackingCaller.get());
  FLookAndFeel.reset();
  FColors.reset();
  FGlyph.reset();
  FKvCanvas.reset();
  FControlCanvas.reset();
}

void TkvCustomButton::GlyphChanged(TObject*) { Invalidate(); }

// Right-to-left mode both aligns the text to the right and reverses its reading order; the
// reading-only mode changes the order and leaves the alignment alone.
UINT TkvCustomButton::BiDiFlags() const {
  switch (GetBiDiMode()) {
    case bdRightToLeft: return DT_RIGHT | DT_RTLREADING;
    case bdRightToLeftReadingOnly: return DT_RTLREADING;
    default: return 0;
  }
}

void TkvCustomButton::LookAndFeelChanged(TkvLookAndFeel*, TkvLookAndFeelValues) {
  // With system paint on, a change of look rebuilds the window, which runs CreateParams again;
  // otherwise a repaint is enough.
  if (FUseSystemPaint)
    RecreateWnd();
  else
    Invalidate();
}

// Clears the references to a menu that is being freed, so that neither pointer outlives its
// component. For the drop-down menu this relies on the FreeNotification made in SetDropDownMenu.
void TkvCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
  TButton::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
  if (AComponent == FPopupMenu) SetKvPopupMenu(nullptr);
}

void TkvCustomButton::SetKind(TkvButtonKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  RecreateWnd();
}

void TkvCustomButton::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TkvCustomButton::SetMargin(Integer Value) {
  // Margins below -1 are ignored rather than clamped: setting -5 leaves the current margin in
  // place.
  if (FMargin == Value || Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TkvCustomButton::SetSpacing(Integer Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TkvCustomButton::SetKvPopupMenu(TComponent* Value) { SetPopupMenuReference(this, FPopupMenu, Value); }

void TkvCustomButton::SetDropDownMenu(TPopupMenu* Value) {
  if (FDropDownMenu == Value) return;
  // The old menu's notification is withdrawn before the new one is registered. Without the
  // registration, freeing the menu would leave FDropDownMenu dangling.
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = Value;
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
}

// ---- Groups and speed mode -------------------------------------------------------------------------

void TkvCustomButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  // The buttons of one group share this setting: each sibling copies it from the sender in
  // CMButtonPressed.
  BroadcastGroup();
}

void TkvCustomButton::SetCanBeFocused(bool Value) {
  if (FCanBeFocused == Value) return;
  FCanBeFocused = Value;
  // Also shared through the group. Turning it off puts even an ungrouped button into speed mode,
  // since InSpeedMode tests this flag as well as the group index.
  BroadcastGroup();
}

void TkvCustomButton::SetGroupIndex(Integer Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  // On joining a group, the broadcast hands this button's settings to the others and, if it is
  // down, releases the one that was down. On leaving, the index is already 0, so SetDown skips its
  // guard and the button comes up even when AllowAllUp is off.
  if (FGroupIndex != 0)
    BroadcastGroup();
  else
    SetDown(false);
}

// Outside a group the button cannot stay down, so the value is forced to false. Take A and B in
// group 1 with AllowAllUp off and A down: SetDown(false) on A is refused, while SetDown(true) on B
// broadcasts and A is released in CMButtonPressed.
void TkvCustomButton::SetDown(bool Value) {
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // A down button of a group is released only by another button of the group.
  if (FDown && !FAllowAllUp && FGroupIndex != 0) return;
  FDown = Value;
  FPressedLook = Value;
  if (Value) BroadcastGroup();
  Invalidate();
}

// Sends the group index and the sender to the controls on the same parent, so equal indexes on
// different parents form separate groups. Without a parent, as during construction, nothing is
// sent.
void TkvCustomButton::BroadcastGroup() {
  if (FGroupIndex == 0 || !GetParent()) return;
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  GetParent()->Broadcast(message);
}

void TkvCustomButton::CMButtonPressed(TMessage& Message) {
  auto* sender = reinterpret_cast<TkvCustomButton*>(Message.LParam);
  if (!InSpeedMode() || sender == this || FGroupIndex == 0 || static_cast<Integer>(Message.WParam) != FGroupIndex)
    return;
  // The fields are written directly, not through their setters, so a button that receives a
  // setting does not broadcast it again.
  FAllowAllUp = sender->FAllowAllUp;
  FCanBeFocused = sender->FCanBeFocused;
  // SetDown(false) would be refused here while AllowAllUp is off, so the state is cleared by hand.
  // The linked action is unchecked too; otherwise it would still claim that this button is down.
  if (sender->FDown && FDown) {
    FDown = false;
    FPressedLook = false;
    if (auto* action = dynamic_cast<TCustomAction*>(GetAction())) action->SetChecked(false);
    Invalidate();
  }
}

bool TkvCustomButton::ReachableOnForm() {
  TCustomForm* form = GetParentForm();
  if (!form) return false;
  // The walk starts at the button and stops short of the form, so the form's own visibility and
  // enabled state are not tested.
  for (TWinControl* control = this; control && control != form; control = control->GetParent()) {
    if (!control->GetVisible() || !control->GetEnabled()) return false;
  }
  return true;
}

bool TkvCustomButton::CanFocus() {
  // In the designer a button takes the focus even with CanBeFocused off, provided it is reachable.
  return ReachableOnForm() && (FCanBeFocused || GetComponentState().Contains(csDesigning));
}

// ---- State -------------------------------------------------------------------------------------------

TkvButtonState TkvCustomButton::ButtonState() {
  // The order of the tests sets the precedence: disabled, pressed, hot, then normal or default. A
  // grouped button that is down and under the mouse is therefore drawn pressed, not hot, and a
  // button in speed mode never gets the default look.
  if (!GetEnabled()) return kvbsDisabled;
  if (FPressedLook || (FMenuOpen && FKind == kvbkDropDown) || (FDown && InSpeedMode())) return kvbsPressed;
  if (FHot) return kvbsHot;
  if ((!FDefaultLook && !FDefaultButtonStyle) || InSpeedMode()) return kvbsNormal;
  return kvbsDefault;
}

bool TkvCustomButton::HotTrackingAllowed() {
  return !UsesNativeDrawing() && Painter()->ButtonHotTracks() && GetEnabled();
}

bool TkvCustomButton::CursorOverButton() {
  POINT p;
  GetCursorPos(&p);
  // Asking Windows for the window at the cursor, rather than comparing rectangles, means that a
  // window lying over the button counts as not being on it.
  return HandleAllocated() && WindowFromPoint(p) == GetHandle();
}

void TkvCustomButton::OptimalSize(TSize& Size) {
  auto canvas = std::make_unique<TkvScreenCanvas>();
  canvas->GetCanvas()->SetFont(GetFont());
  String caption;
  StripAccelChar(GetCaption(), false, caption);
  // An empty caption is measured as one space. The width adds three letters R as padding, and the
  // height is 14/8 of the text height: text 16 pixels high gives a button of 28. The picture is
  // not taken into account.
  const String measured = caption.empty() ? String(1, ' ') : caption;
  Size.cx = canvas->GetCanvas()->TextWidth(measured) + 3 * canvas->GetCanvas()->TextWidth("R");
  Size.cy = MulDiv(canvas->GetCanvas()->TextHeight("Wg"), 14, 8);
}

bool TkvCustomButton::FireDropDownMenuPopup(TPopupMenu*& Menu) {
  // The handler may replace Menu, which is passed by reference, or set handled to tell
  // KVMDropDownMenu to show nothing.
  bool handled = false;
  FOnDropDownMenuPopup(this, Menu, handled);
  return handled;
}

bool TkvCustomButton::PopupMenuAt(TComponent* Menu, Integer X, Integer Y) { return ShowPopupMenuAt(this, Menu, X, Y); }

void TkvCustomButton::DoContextPopup(TPoint MousePos, bool& Handled) {
  TButton::DoContextPopup(MousePos, Handled);
  if (Handled) return;
  // Position (-1, -1) stands for a request made from the keyboard; the menu then opens at the
  // button's top left corner.
  if (MousePos.X == -1 && MousePos.Y == -1) MousePos = TPoint(0, 0);
  TPoint p = ClientToScreen(MousePos);
  Handled = PopupMenuAt(FPopupMenu, p.X, p.Y);
}

void TkvCustomButton::TakeActionImages() {
  auto* action = dynamic_cast<TCustomAction*>(GetAction());
  if (!action) return;
  // A button without an action keeps its own picture, while an action without an action list
  // clears the images. Paint calls this too, so a list replaced without any notice to the button
  // is picked up at the next repaint.
  FGlyph->SetImages(action->GetActionList() ? action->GetActionList()->GetImages() : nullptr);
  FGlyph->SetImageIndex(action->GetImageIndex());
}

bool TkvCustomButton::UpdateAction(TBasicAction* Action) {
  bool result = TButton::UpdateAction(Action);
  TakeActionImages();
  return result;
}

void TkvCustomButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TButton::ActionChange(Sender, CheckDefaults);
  TakeActionImages();
}

TClassOf<TActionLink> TkvCustomButton::GetActionLinkClass() { return TkvButtonActionLink::ClassInfo(); }

// ---- Window ----------------------------------------------------------------------------------------

void TkvCustomButton::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  // BS_OWNERDRAW makes Windows ask for each drawing through CN_DRAWITEM. Its value 0x0B already
  // contains the bit of BS_DEFPUSHBUTTON (0x01), so the result is an owner-drawn button even if
  // the base class asked for a default one.
  if (!UsesNativeDrawing()) Params.Style |= BS_OWNERDRAW;
}

void TkvCustomButton::CreateHandle() {
  TButton::CreateHandle();
  // Requested for its effect on the glyph, not for its result: the image of the state about to be
  // shown is asked for before the first paint.
  FGlyph->ImageIndexForState(GetEnabled() ? kvbsNormal : kvbsDisabled);
}

void TkvCustomButton::DestroyWindowHandle() {
  // Sent, not posted: a posted message would be lost with the window, and FMenuOpen would stay
  // true into the next handle, leaving the button drawn as if its menu were open.
  if (FMenuOpen && HandleAllocated()) SendMessage(GetHandle(), KVM_DROPDOWNMENUCLOSED, 0, 0);
  TButton::DestroyWindowHandle();
}

void TkvCustomButton::SetButtonStyle(bool ADefault) {
  if (UsesNativeDrawing()) {
    TButton::SetButtonStyle(ADefault);
    return;
  }
  // An owner-drawn window has no room in its style for the default-button type, so the fact is
  // kept in FDefaultButtonStyle, where ButtonState and Paint read it.
  if (ADefault == FDefaultButtonStyle) return;
  FDefaultButtonStyle = ADefault;
  Refresh();
}

// On a button 100 pixels wide the arrow part runs from 85 to 100. Paint ends the main face at 87,
// so the two faces overlap by 2 pixels and their borders meet without a gap.
TRect TkvCustomButton::ArrowPart() {
  TRect r = GetClientRect();
  return TRect(r.Right - kvSplitArrowWidth, r.Top, r.Right, r.Bottom);
}

// A split button opens its menu from the arrow part alone, a kvbkDropDown button from anywhere.
// The request is posted so that the mouse message finishes before the menu starts its own message
// loop. Callers rule out kvbkStandard first.
void TkvCustomButton::DropDownTest(const TPoint& P) {
  if (FKind == kvbkDropDownButton && !RectHoldsPoint(ArrowPart(), P)) return;
  PostMessage(GetHandle(), KVM_DROPDOWNMENU, 0, 0);
}

// Speed-mode mouse and keys; Handled ends the message there.
void TkvCustomButton::SpeedModeMessage(TMessage& Message, bool& Handled) {
  Handled = false;
  // Click and DblClick run user handlers that may free the button, hence the weak reference tested
  // before each repaint that follows them.
  TWeakRef<TkvCustomButton> self(this);
  switch (Message.Msg) {
    case WM_KEYUP:
      // Left unhandled, so the base class still sees the key. Without a group SetDown forces the
      // value to false and this has no effect.
      if (Message.WParam == VK_SPACE) SetDown(!FDown);
      break;
    case WM_LBUTTONDOWN: {
      // The native button never sees this press, so Windows will not report it as selected.
      // FMousePressed tells DrawItem to keep the FPressedLook set here instead of reading the item
      // state.
      FMousePressed = true;
      Invalidate();
      TPoint p = MessagePoint(Message.LParam);
      if (FKind != kvbkStandard) DropDownTest(p);
      // A press on the arrow of a split button must not make the main part look pressed.
      FPressedLook = !(FKind == kvbkDropDownButton && RectHoldsPoint(ArrowPart(), p));
      if (CanFocus()) SetFocus();
      Handled = true;
      break;
    }
    case WM_LBUTTONUP:
      // A grouped button toggles, subject to the guard in SetDown, while an ungrouped one springs
      // back up. Both happen before Click, so an OnClick handler reads the new Down value.
      if (FGroupIndex != 0) {
        SetDown(!FDown);
      } else {
        FMousePressed = false;
        FPressedLook = false;
      }
      Click();
      if (self) Invalidate();
      Handled = true;
      break;
    case WM_LBUTTONDBLCLK:
      DblClick();
      if (self) Invalidate();
      Handled = true;
      break;
    default: break;
  }
}

// Speed mode takes over the left mouse messages completely; whatever it does not handle goes to
// the base class. In the designer a button follows the ordinary path even when it is in speed
// mode.
void TkvCustomButton::WndProc(TMessage& Message) {
  if (InSpeedMode() && !GetComponentState().Contains(csDesigning)) {
    bool handled;
    SpeedModeMessage(Message, handled);
    if (handled) return;
    TButton::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      // Windows will report the whole button as selected. Setting FMousePressed makes DrawItem
      // ignore that outside speed mode, so pressing the arrow leaves the main part up.
      if (FKind == kvbkDropDownButton && RectHoldsPoint(ArrowPart(), MessagePoint(Message.LParam)))
        FMousePressed = true;
      break;
    case WM_LBUTTONUP: FMousePressed = false; break;
    // The second press of a double click is replayed as an ordinary press through this same
    // method, so quick clicking counts every click.
    case WM_LBUTTONDBLCLK: Message.Result = Perform(WM_LBUTTONDOWN, Message.WParam, Message.LParam); return;
    default: break;
  }
  TButton::WndProc(Message);
}

void TkvCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && FKind != kvbkStandard && !InSpeedMode()) {
    // FMenuOpen is still set when this press arrives before the posted closing message. The press
    // is then taken as the one that dismissed the menu, and FMenuJustClosed keeps the Click that
    // follows from opening it again.
    if (FMenuOpen) {
      FMenuJustClosed = true;
      FMenuOpen = false;
      FPressedLook = false;
      Repaint();
    } else {
      DropDownTest(TPoint(X, Y));
    }
  }
  TButton::MouseDown(Button, Shift, X, Y);
}

void TkvCustomButton::Click() {
  // For a drop-down button the menu takes the place of OnClick: while the menu is closed a click
  // requests it and never reaches TButton::Click. After a dismissing press the click merely resets
  // FMenuJustClosed, and the next one opens the menu again.
  if (FKind == kvbkDropDown && !FMenuOpen) {
    if (!FMenuJustClosed && HandleAllocated()) PostMessage(GetHandle(), KVM_DROPDOWNMENU, 0, 0);
    FMenuJustClosed = false;
    return;
  }
  // Swallows the click that belongs to a dismissing press; on a split button it would otherwise
  // run the main command.
  if (FMenuJustClosed && FKind != kvbkStandard) {
    FMenuJustClosed = false;
    return;
  }
  TButton::Click();
}

void TkvCustomButton::KeyDown(Word& Key, TShiftState Shift) {
  if (FKind == kvbkDropDownButton && (Key == VK_UP || Key == VK_DOWN) &&
      (Shift.Contains(ssAlt) || Shift.Contains(ssShift))) {
    if (!FMenuOpen && HandleAllocated()) PostMessage(GetHandle(), KVM_DROPDOWNMENU, 0, 0);
    // A zero key marks the keystroke as used, even if the menu was already open.
    Key = 0;
    return;
  }
  TButton::KeyDown(Key, Shift);
}

void TkvCustomButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TButton::MouseMove(Shift, X, Y);
  // CMMouseEnter refuses to light the button while the mouse is captured. If the capture ends with
  // the cursor already inside, the next move repeats the entry here.
  if (!FHot && HotTrackingAllowed() && RectHoldsPoint(GetClientRect(), TPoint(X, Y)) && !GetCapture())
    Perform(CM_MOUSEENTER, 0, 0);
}

// ---- Messages --------------------------------------------------------------------------------------

void TkvCustomButton::CNMeasureItem(TMessage& Message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  // Windows asks for the size of an owner-drawn item; the answer is the control's own size.
  item->itemWidth = static_cast<UINT>(GetWidth());
  item->itemHeight = static_cast<UINT>(GetHeight());
}

void TkvCustomButton::CNDrawItem(TMessage& Message) {
  // A paint request can still arrive during destruction, when the glyph, colours and canvases that
  // Paint uses may already be gone.
  if (GetComponentState().Contains(csDestroying)) return;
  DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
}

void TkvCustomButton::CNKeyDown(TMessage& Message) {
  // The popup menu's shortcuts come before the button's own keys. The message table sends
  // CN_SYSKEYDOWN here as well, so combinations with Alt are covered.
  if (PopupMenuShortCutHandled(FPopupMenu, Message)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TkvCustomButton::CMDialogChar(TMessage& Message) {
  // A hidden or disabled button takes no accelerator (its key would run a command the user can
  // neither see nor use); a speed button does.
  if (IsAccel(static_cast<Word>(Message.WParam), GetCaption()) && ReachableOnForm()) {
    // The accelerator acts like a mouse click: the state changes first, then Click runs. An
    // ungrouped button stays up, and the down button of a group without AllowAllUp stays down.
    SetDown(!FDown);
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TkvCustomButton::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TkvCustomButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Must be cleared here: CMMouseLeave does not touch FHot once the button is disabled, so the
  // button would come back lit when enabled again, wherever the mouse is.
  if (!GetEnabled()) FHot = false;
  Invalidate();
}

void TkvCustomButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // While the mouse is captured, as in a drag begun elsewhere, passing over the button does not
  // light it.
  if (GetComponentState().Contains(csDesigning) || FHot || !HotTrackingAllowed() || GetCapture()) return;
  StartMouseLeaveWatch(this, TRect(0, 0, GetWidth(), GetHeight()), FTrackingCaller.get());
  FHot = true;
  Repaint();
}

void TkvCustomButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (GetComponentState().Contains(csDesigning)) return;
  StopMouseLeaveWatch(FTrackingCaller.get());
  // Leaving cancels a press unless the menu is open. From then on DrawItem goes by the item state
  // Windows reports, so a speed button does not stay pressed after the mouse is dragged off it.
  FMousePressed = FMenuOpen;
  if (FHot && HotTrackingAllowed()) {
    FHot = false;
    Invalidate();
  }
}

void TkvCustomButton::WMCaptureChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (GetComponentState().Contains(csDesigning)) return;
  // Enter messages are ignored during a capture, so the hot state is worked out afresh from where
  // the cursor is now.
  const bool hot = HotTrackingAllowed() && CursorOverButton();
  if (hot == FHot) return;
  FHot = hot;
  // A button lit here, when its own press lets the mouse go over it, goes out when the mouse leaves
  // as one lit by the mouse entering does; either way the look follows at once.
  if (hot) StartMouseLeaveWatch(this, TRect(0, 0, GetWidth(), GetHeight()), FTrackingCaller.get());
  Invalidate();
}

void TkvCustomButton::WMContextMenu(TMessage& Message) {
  // A nonzero result means the request has already been answered, so no second menu is opened.
  if (Message.Result != 0) return;
  TPoint p;
  if (!GetComponentState().Contains(csDesigning) && ContextMenuClientPoint(this, Message, p)) {
    bool handled = false;
    DoContextPopup(p, handled);
    Message.Result = handled ? 1 : 0;
    // The popup menu has been tried too: the framework's handling would fire OnContextPopup again.
    if (!handled) PassOnDeclinedContextMenu(Message);
    return;
  }
  InheritedMessage(Message);
}

void TkvCustomButton::KVMDropDownMenu(TMessage&) {
  if (FKind == kvbkStandard) return;
  // The event may swap in another menu for this one opening; FDropDownMenu itself is not changed.
  // Nothing opens if the event handled the request or no menu is left.
  TPopupMenu* menu = FDropDownMenu;
  if (FireDropDownMenuPopup(menu) || !menu) return;
  // The menu's item handlers may free the button or the menu: both are held weakly.
  TWeakRef<TkvCustomButton> self(this);
  TWeakRef<TPopupMenu> menuRef(menu);
  // Set and repainted before Popup, which does not return until the menu closes, so the button or
  // its arrow looks pressed the whole time.
  FMenuOpen = true;
  Repaint();
  Integer x = FPopupAlignment == paRight ? GetWidth() : FPopupAlignment == paCenter ? GetWidth() / 2 : 0;
  TPoint p = ClientToScreen(TPoint(x, GetHeight()));
  TRect area = NearestMonitorWorkArea(p);
  // Without room below, the menu goes above the button. With the work area ending at 1040, a
  // button 25 high whose bottom is at 1020 and a menu 100 high, p.Y becomes 1020 - 127 = 893. The
  // menu ends at 993, 2 pixels above the button's top at 995.
  if (area.Bottom < p.Y + PopupMenuHeight(menu)) p.Y -= PopupMenuHeight(menu) + GetHeight() + 2;
  // The menu may also be used elsewhere, so its alignment is borrowed for this opening and put
  // back afterwards, if the menu still exists.
  TPopupAlignment saved = menu->GetAlignment();
  if (p.X <= area.Left)
    menu->SetAlignment(paRight);
  else if (p.X >= area.Right)
    menu->SetAlignment(paLeft);
  else
    menu->SetAlignment(FPopupAlignment);
  menu->SetPopupComponent(this);
  menu->Popup(p.X, p.Y);
  if (menuRef) menuRef->SetAlignment(saved);
  // Posted, so FMenuOpen remains true until the queue reaches the message; MouseDown depends on
  // this to recognise a dismissing press.
  if (self && self->HandleAllocated()) PostMessage(self->GetHandle(), KVM_DROPDOWNMENUCLOSED, 0, 0);
}

void TkvCustomButton::KVMDropDownMenuClosed(TMessage&) {
  // While the menu was open the mouse messages went to it, so the old hot state says nothing about
  // where the cursor is now.
  FHot = HotTrackingAllowed() && CursorOverButton();
  FMenuOpen = false;
  Repaint();
  if (!InSpeedMode()) FMousePressed = false;
}

// ---- Painting ----------------------------------------------------------------------------------------

void TkvCustomButton::DrawItem(const DRAWITEMSTRUCT& Item) {
  FControlCanvas->PaintOn(Item.hDC, [&] {
    // When the button tracks the press itself, the item state is not consulted: speed mode keeps
    // FPressedLook, and other buttons drop it. In the remaining cases Windows decides through
    // ODS_SELECTED.
    if (FMousePressed)
      FPressedLook = FPressedLook && InSpeedMode();
    else
      FPressedLook = (Item.itemState & ODS_SELECTED) != 0;
    // The focused button gets the default look. In the designer the Default property stands in for
    // focus.
    FDefaultLook = (Item.itemState & ODS_FOCUS) != 0 || (GetDefault() && GetComponentState().Contains(csDesigning));
    Paint();
  });
}

void TkvCustomButton::Paint() {
  if (UsesNativeDrawing()) return;
  TkvCustomLookAndFeelPainterClass painter = Painter();
  TkvCanvas* canvas = FKvCanvas.get();
  TRect r = GetClientRect();
  // Skins and partly transparent themes do not cover the corners of the face, and nothing has
  // erased the background, so the parent's picture is laid down first.
  if (painter == FLookAndFeel->GetSkinPainter() && painter) {
    CopyParentImage(this, canvas, r, true);
  } else if (painter->PainterStyle() == kvpsNative) {
    HTHEME theme = ObtainTheme(totButton);
    if (theme && UxIsThemeBackgroundPartiallyTransparent(theme, 1, 1)) DrawParentBackground(this, canvas, r);
  }
  TRect arrow;
  // A drop-down button looks pressed for as long as its menu is open, not while the mouse is held
  // down. This must precede ButtonState, which reads FPressedLook.
  if (FKind == kvbkDropDown) FPressedLook = FMenuOpen;
  if (FKind == kvbkDropDownButton) {
    arrow = ArrowPart();
    r.Right -= kvSplitArrowIndent;
  }
  TkvButtonState state = ButtonState();
  canvas->GetCanvas()->SetFont(GetFont());
  TColor color = FColors->FaceColorFor(state);
  TColor textColor = FColors->TextColorFor(state);
  if (textColor == clDefault) textColor = painter->ButtonGlyphColor(state, canvas->GetCanvas()->GetFont()->GetColor());
  // The text colour travels in the canvas font so that the OnGetDrawParams handler can change it
  // there; it is read back afterwards, and the handler's choice wins over both Colors and the
  // painter.
  canvas->GetCanvas()->GetFont()->SetColor(textColor);
  FOnGetDrawParams(this, state, color, canvas->GetCanvas()->GetFont());
  textColor = canvas->GetCanvas()->GetFont()->GetColor();
  // The caption is passed empty because the glyph draws picture and caption together further down.
  painter->PaintButton(canvas, r, "", state, true, color, textColor, false);
  TPoint offset{0, 0};
  if (state == kvbsPressed) {
    Integer shift = painter->ButtonPressedTextShift();
    if (shift != 0) offset = TPoint(shift, shift);
  }
  // Measured from the full client area, not from the already shortened r. At a width of 100 with a
  // 3-pixel frame the content runs from 3 to 97, and a split button then takes off 13, ending at
  // 84.
  TRect content = RectInflated(GetClientRect(), -painter->ButtonFrameWidth(state), -painter->ButtonFrameWidth(state));
  if (FKind == kvbkDropDownButton) content.Right -= kvSplitArrowIndent;
  // The clip keeps a long caption off the frame and the arrow. It must be popped before the arrow
  // and focus frame are drawn, as both lie outside the content.
  canvas->PushClip();
  canvas->ClipToRect(content);
  TakeActionImages();
  FGlyph->PaintContent(canvas, content, offset, GetCaption(), FLayout, FMargin, FSpacing, state,
                       BiDiFlags(), false);
  canvas->PopClip();
  if (FKind == kvbkDropDownButton) {
    // The arrow shows the state of the menu, not that of the main part: pressed while the menu is
    // open, but raised while only the main part is pressed. In the other states both parts look
    // alike.
    TkvButtonState arrowState = state;
    if (FMenuOpen)
      arrowState = kvbsPressed;
    else if (state == kvbsPressed)
      arrowState = FDefaultButtonStyle ? kvbsHot : kvbsNormal;
    painter->PaintButton(canvas, arrow, "", arrowState, true, color, textColor, false);
    painter->PaintScrollArrowGlyph(canvas, arrow, arrowState, adDown);
  }
  if (CanFocus() && Focused() && !FMenuOpen) canvas->DrawFocusFrame(painter->ButtonFocusBounds(canvas, GetClientRect()));
}

// ---- Action link -------------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvButtonActionLink)

TkvButtonActionLink::~TkvButtonActionLink() {
  // A button being destroyed frees its link from the control's destructor, when it is no longer a
  // button: ask before taking it for one.
  if (FClient->GetComponentState().Contains(csDestroying)) return;
  // The cast holds because a client under destruction was turned away above. Clearing the images
  // keeps the glyph from showing the picture of an action it is no longer linked to.
  auto* button = static_cast<TkvCustomButton*>(FClient);
  button->GetGlyphObject()->SetImages(nullptr);
  button->GetGlyphObject()->SetImageIndex(-1);
}

void TkvButtonActionLink::SetImageIndex(Integer Value) {
  TButtonActionLink::SetImageIndex(Value);
  // The glyph keeps its own copy of the index, so a change of the action's image has to be passed
  // on to it. The cast relies on this link class being the one that GetActionLinkClass names for
  // these buttons.
  static_cast<TkvCustomButton*>(FClient)->GetGlyphObject()->SetImageIndex(Value);
}
