// The keyboard-state panel style: the toggle states of Caps, Num and Scroll Lock and Insert,
// polled every 100 ms.
#include "toolkit/ribbon/qzStatusBar.h"
#include "user/Input.h"
#include "user/VirtualKeys.h"

namespace {

// Shows the toggle state of four keys as captions in a status bar panel. A timer in the notifier
// compares each watched key with its last known state and refreshes the bar when one differs.
// Drawing does not use those stored states but reads the keyboard again, so the notifier only
// decides when to repaint. Captions and colours come from one appearance object per key, held in
// an array indexed by the state enum. Measuring and drawing add up cells and separators in the
// same way.
const TqzStatusBarKeyboardStates kAllStates{qzksCapsLock, qzksNumLock, qzksScrollLock, qzksInsert};

// The toggle state is the lowest bit of GetKeyState. The mask drops the high byte, where the
// pressed flag sits, so 0x8001 becomes 1.
Byte ToggleState(Integer KeyCode) { return static_cast<Byte>(GetKeyState(KeyCode) & 0xFF); }

}  // namespace

TAVREN_CLASS_IMPL_PUBLISHED(TqzStatusBarKeyStateAppearance, PROPERTY(ActiveFontColor).Default(clWindowText),
                            PROPERTY(InactiveFontColor).Default(clBtnShadow), PROPERTY(ActiveCaption),
                            PROPERTY(InactiveCaption))
TAVREN_CLASS_IMPL(TqzStatusBarKeyboardStateWatchedKey)
TAVREN_CLASS_IMPL(TqzStatusBarKeyboardStateNotifier)
TAVREN_CLASS_IMPL_PUBLISHED(TqzStatusBarKeyboardStatePanelStyle,
                            PROPERTY(Color).Stored<&TqzStatusBarPanelStyle::IsColorStored>(),
                            PROPERTY(Font).Stored<&TqzStatusBarPanelStyle::IsFontStored>(),
                            PROPERTY(KeyboardStates).Default(kAllStates), PROPERTY(FullRect).Default(false),
                            PROPERTY(CapsLockKeyAppearance), PROPERTY(NumLockKeyAppearance),
                            PROPERTY(ScrollLockKeyAppearance), PROPERTY(InsertKeyAppearance),
                            PROPERTY(ParentFont).Default(true))

// ---- Appearance -------------------------------------------------------------------------------

TqzStatusBarKeyStateAppearance::TqzStatusBarKeyStateAppearance(TqzStatusBarKeyboardState AState, Integer AKeyCode,
                                                               const String& AActiveCaption,
                                                               const String& AInactiveCaption,
                                                               TColor AActiveFontColor, TNotifyEvent AOnChange)
    : FState(AState),
      FKeyCode(AKeyCode),
      FOnChange(AOnChange),
      FActiveFontColor(AActiveFontColor),
      FActiveCaption(AActiveCaption),
      FInactiveCaption(AInactiveCaption) {}

void TqzStatusBarKeyStateAppearance::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzStatusBarKeyStateAppearance*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // Only colours and captions are copied. The state and key code tie an appearance to its slot in
  // the style, and the change handler still belongs to that style. Each setter notifies on its
  // own, so one Assign sends four notifications.
  SetActiveFontColor(source->FActiveFontColor);
  SetInactiveFontColor(source->FInactiveFontColor);
  SetActiveCaption(source->FActiveCaption);
  SetInactiveCaption(source->FInactiveCaption);
}

Integer TqzStatusBarKeyStateAppearance::CellWidth(TkvCanvas* Canvas) {
  // The wider caption decides, so the cell keeps its width when the key toggles and the cells
  // after it do not shift. Captions 20 and 22 pixels wide give 22 + 4 = 26.
  return std::max(Canvas->TextWidthOf(FActiveCaption), Canvas->TextWidthOf(FInactiveCaption)) + 4;
}

// The setters report even an unchanged value: the panel repaints either way.
void TqzStatusBarKeyStateAppearance::SetActiveFontColor(TColor Value) {
  FActiveFontColor = Value;
  Changed();
}
void TqzStatusBarKeyStateAppearance::SetInactiveFontColor(TColor Value) {
  FInactiveFontColor = Value;
  Changed();
}
void TqzStatusBarKeyStateAppearance::SetActiveCaption(const String& Value) {
  FActiveCaption = Value;
  Changed();
}
void TqzStatusBarKeyStateAppearance::SetInactiveCaption(const String& Value) {
  FInactiveCaption = Value;
  Changed();
}

// ---- Notifier ---------------------------------------------------------------------------------

TqzStatusBarKeyboardStateWatchedKey::TqzStatusBarKeyboardStateWatchedKey(Integer AKeyCode)
    : FKeyCode(AKeyCode), FKeyState(ToggleState(AKeyCode)) {}

TqzStatusBarKeyboardStateNotifier::TqzStatusBarKeyboardStateNotifier(IqzStatusBarSite* AStatusBar)
    : FStatusBar(AStatusBar), FTimer(std::make_unique<TTimer>(nullptr)) {
  // The timer has no owner component; the notifier's unique_ptr ends it. Polling is needed because
  // a key can be toggled while another window has the focus.
  FTimer->SetInterval(100);
  FTimer->SetOnTimer(TNotifyEvent::Of<&TqzStatusBarKeyboardStateNotifier::Poll>(this));
  FTimer->SetEnabled(true);
}

TqzStatusBarKeyboardStateNotifier::~TqzStatusBarKeyboardStateNotifier() = default;

void TqzStatusBarKeyboardStateNotifier::AddKey(Integer KeyCode) {
  // Removing first keeps at most one entry per key code, and adding a key again takes a fresh
  // reading of its state.
  RemoveKey(KeyCode);
  FKeys.push_back(std::make_unique<TqzStatusBarKeyboardStateWatchedKey>(KeyCode));
}

void TqzStatusBarKeyboardStateNotifier::RemoveKey(Integer KeyCode) {
  for (auto it = FKeys.begin(); it != FKeys.end(); ++it)
    if ((*it)->GetKeyCode() == KeyCode) {
      // Erasing invalidates the iterator, so the loop has to end here. No second entry can exist,
      // because AddKey removes an old one first.
      FKeys.erase(it);
      return;
    }
}

void TqzStatusBarKeyboardStateNotifier::Poll(TObject*) {
  // Changes are gathered over all keys, so two keys toggled within one interval cause a single
  // refresh.
  bool changed = false;
  for (auto& key : FKeys) {
    const Byte state = ToggleState(key->GetKeyCode());
    if (state != key->GetKeyState()) {
      // The new state must be stored, or each later tick would see the same difference and refresh
      // the bar again.
      key->SetKeyState(state);
      changed = true;
    }
  }
  if (changed && FStatusBar) FStatusBar->RefreshStatusBar();
}

// ---- Style ------------------------------------------------------------------------------------

TqzStatusBarKeyboardStatePanelStyle::TqzStatusBarKeyboardStatePanelStyle(TqzStatusBarPanel* AOwner)
    : TqzStatusBarPanelStyle(AOwner), FKeyboardStates(kAllStates) {
  const TNotifyEvent changed = TNotifyEvent::Of<&TqzStatusBarKeyboardStatePanelStyle::AppearanceChanged>(this);
  // The active colour is read from the font once, at creation. A later font change does not reach
  // the appearances through this value.
  const TColor text = GetFont()->GetColor();
  // The enum value is the array index, and the loops below run from 0 to 3. The four states must
  // therefore keep exactly those values.
  FAppearances[qzksCapsLock] =
      std::make_unique<TqzStatusBarKeyStateAppearance>(qzksCapsLock, VK_CAPITAL, "CAPS", "CAPS", text, changed);
  FAppearances[qzksNumLock] =
      std::make_unique<TqzStatusBarKeyStateAppearance>(qzksNumLock, VK_NUMLOCK, "NUM", "NUM", text, changed);
  FAppearances[qzksScrollLock] =
      std::make_unique<TqzStatusBarKeyStateAppearance>(qzksScrollLock, VK_SCROLL, "SCRL", "SCRL", text, changed);
  // Insert is the key whose default caption changes: OVR when toggled on and INS otherwise. The
  // other three show their state by colour alone.
  FAppearances[qzksInsert] =
      std::make_unique<TqzStatusBarKeyStateAppearance>(qzksInsert, VK_INSERT, "OVR", "INS", text, changed);
  FNotifier = std::make_unique<TqzStatusBarKeyboardStateNotifier>(GetStatusBar());
  // The appearances must all exist by now, since their key codes are what the notifier watches.
  for (const auto& appearance : FAppearances) FNotifier->AddKey(appearance->GetKeyCode());
}

TqzStatusBarKeyboardStatePanelStyle::~TqzStatusBarKeyboardStatePanelStyle() {
  // The keys are removed while the appearances still exist, because their codes are read from
  // there. The notifier and its timer go next, so no tick can arrive during the rest of the
  // teardown.
  for (Integer i = 3; i >= 0; --i) FNotifier->RemoveKey(FAppearances[i]->GetKeyCode());
  FNotifier.reset();
  for (Integer i = 3; i >= 0; --i) FAppearances[i].reset();
}

void TqzStatusBarKeyboardStatePanelStyle::AppearanceChanged(TObject*) { PanelChanged(false); }

bool TqzStatusBarKeyboardStatePanelStyle::AllowsFreeWidth() { return false; }
// With FullRect off each key gets its own frame, which DrawContent paints.
bool TqzStatusBarKeyboardStatePanelStyle::DrawsItemFrames() { return !FFullRect; }

void TqzStatusBarKeyboardStatePanelStyle::RestoreDefaults() {
  FKeyboardStates = kAllStates;
  inherited::RestoreDefaults();
}

void TqzStatusBarKeyboardStatePanelStyle::DoAssign(TqzStatusBarPanelStyle* Source) {
  inherited::DoAssign(Source);
  if (auto* source = dynamic_cast<TqzStatusBarKeyboardStatePanelStyle*>(Source)) {
    SetKeyboardStates(source->FKeyboardStates);
    SetFullRect(source->FFullRect);
    // Each appearance is filled in place, so this style keeps its own objects and handlers and
    // shares nothing with the source.
    for (Integer i = 0; i < 4; ++i) FAppearances[i]->Assign(source->FAppearances[i].get());
  }
}

void TqzStatusBarKeyboardStatePanelStyle::SetKeyboardStates(TqzStatusBarKeyboardStates Value) {
  if (FKeyboardStates == Value) return;
  FKeyboardStates = Value;
  PanelChanged(false);
}

void TqzStatusBarKeyboardStatePanelStyle::SetFullRect(bool Value) {
  if (FFullRect == Value) return;
  FFullRect = Value;
  PanelChanged(true);
}

void TqzStatusBarKeyboardStatePanelStyle::DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) {
  inherited::DrawContent(Canvas, R, Painter);
  IqzStatusBarSite* bar = GetStatusBar();
  if (!bar) return;
  Canvas->AssignFont(GetFont());
  // The last shown state is found in advance, since later ones may be switched off and the final
  // cell must not be followed by a separator gap.
  Integer last = -1;
  for (Integer i = 0; i < 4; ++i)
    if (FKeyboardStates.Contains(static_cast<TqzStatusBarKeyboardState>(i))) last = i;
  TWinControl* control = bar->StatusBarControl();
  const bool designing = control->GetComponentState().Contains(csDesigning);
  for (Integer i = 0; i < 4; ++i) {
    if (!FKeyboardStates.Contains(static_cast<TqzStatusBarKeyboardState>(i))) continue;
    TqzStatusBarKeyStateAppearance* appearance = FAppearances[i].get();
    // In the designer each key is drawn as inactive, so the preview does not depend on the real
    // keyboard.
    const bool active = !designing && ToggleState(appearance->GetKeyCode()) == 1;
    TColor color = active ? appearance->GetActiveFontColor() : appearance->GetInactiveFontColor();
    // The painter adjusts the colour first and the style afterwards, so the style has the final
    // say.
    Painter->AdjustTextColor(bar, color, active);
    AdjustTextColor(color, active);
    Canvas->CurrentFont()->SetColor(color);
    TRect cell = R;
    // The cell is as wide as its captions need, plus 2 pixels when it has a frame. GetMinWidth
    // uses the same sum, so the two must change together.
    cell.Right = R.Left + appearance->CellWidth(Canvas) + (FFullRect ? 0 : 2);
    if (!FFullRect) Painter->DrawCellFrame(bar, GetPanel()->GetBevel(), cell, Canvas);
    // A clear brush keeps the text from filling its background over the panel and the frame just
    // drawn. It goes back to solid afterwards for whatever is painted next.
    Canvas->CurrentBrush()->SetStyle(bsClear);
    Canvas->PaintText(active ? appearance->GetActiveCaption() : appearance->GetInactiveCaption(), cell,
                      ktfSingleLine | ktfAlignHCenter | ktfAlignVCenter, control->GetEnabled());
    Canvas->CurrentBrush()->SetStyle(bsSolid);
    // R.Left moves on to where the next cell starts. States that are switched off were skipped
    // above and leave no gap.
    if (i != last) R.Left = cell.Right + Painter->SeparatorWidth();
  }
}

Integer TqzStatusBarKeyboardStatePanelStyle::GetMinWidth() {
  // A width of 50 stands in when no state is shown or there is no bar whose canvas could measure
  // the captions.
  if (FKeyboardStates.Empty()) return 50;
  IqzStatusBarSite* bar = GetStatusBar();
  if (!bar) return 50;
  TkvCanvas* canvas = bar->StatusBarCanvas();
  // Text width depends on the font, so the style's own font is selected before measuring, as
  // DrawContent does before painting.
  canvas->AssignFont(GetFont());
  Integer width = 0, count = 0;
  for (Integer i = 0; i < 4; ++i) {
    if (!FKeyboardStates.Contains(static_cast<TqzStatusBarKeyboardState>(i))) continue;
    // Separators count only between cells. Four framed cells with a CellWidth of 30 and separators
    // of 2 give 4 * 32 + 3 * 2 = 134, or 126 with FullRect.
    if (count++ > 0) width += bar->StatusBarPainter()->SeparatorWidth();
    width += FAppearances[i]->CellWidth(canvas) + (FFullRect ? 0 : 2);
  }
  return width;
}
