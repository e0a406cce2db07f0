// Combo items: which keys reach the drop-down, where it opens, and the list's text and index.

#include "controls/ListBox.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarCustFormPainters.h"
#include "toolkit/bars/qzBarItemControlCombos.h"
#include "user/Input.h"
#include "user/Monitors.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"
#include "vcl/StdCtrls.h"

// Combo items open a drop-down window next to their bar item, keep it within the work area and tie
// its list to the edited text. OpenDropDownAt drives the sequence: the event, the window handle,
// preparation, placement, showing and the follow-up. The base class gets its window from an event
// handler, while the list combo falls back on a list box it creates itself. The committed choice
// is FItemIndex together with the text; during in-place editing the control's preview index stands
// in for it. Drawing and measuring share GetListCanvas, which picks the canvas that fits the
// moment.
TAVREN_CLASS_IMPL_PUBLISHED(TCustomqzBarCombo,
    PROPERTY(ShowEditor).Default(true),
    PROPERTY(OnCheckKeyForDropDownWindow),
    PROPERTY(OnCloseUp),
    PROPERTY(OnDropDown),
    PROPERTY(OnGetDropDownWindow))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarCustomCombo,
    PROPERTY(DropDownCount).Default(8),
    PROPERTY(DropDownWidth).Default(0),
    PROPERTY(OnDrawItem),
    PROPERTY(OnMeasureItem))
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarCombo,
    PROPERTY(ItemHeight).Default(0),
    PROPERTY(Items),
    PROPERTY(Sorted).Default(false),
    PROPERTY(ItemIndex))

// ---- Combo base ----------------------------------------------------------------------------

void TCustomqzBarCombo::DrawCommandEntry(TCanvas* ACanvas, const TRect& R, bool ASelected) {
  CustomizingFormPainterFor(BarManager())->DrawEditRow(ACanvas, R, ASelected, true, this);
}

bool TCustomqzBarCombo::KeyGoesToDropDown(Word AKey, TShiftState AShift) {
  // Tab, Enter and Escape stay with the editor by default; the handler gets the last word, as
  // accept is returned after it ran.
  bool accept = AKey != VK_TAB && AKey != VK_RETURN && AKey != VK_ESCAPE;
  FOnCheckKey(this, AKey, AShift, accept);
  return accept;
}

HWND TCustomqzBarCombo::GetDropDownHandle() {
  HWND window = nullptr;
  FOnGetDropDownWindow(this, window);
  return window;
}

void TCustomqzBarCombo::FireCloseUp() {
  if (HWND window = GetDropDownHandle()) ShowWindow(window, SW_HIDE);
  FOnCloseUp(this);
}

// Finds the first link whose control is being edited or dropped down. Null means the item is in
// use nowhere, and callers then fall back on defaults or do nothing.
TqzBarItemLink* TCustomqzBarCombo::GetActiveLink() const {
  for (Integer i = 0; i < GetLinkCount(); ++i) {
    TqzBarItemLink* link = GetLink(i);
    auto* control = link ? dynamic_cast<TqzBarWinControl*>(link->GetControl()) : nullptr;
    if (control && (control->GetInPlaceActive() || control->IsDroppedDown())) return link;
  }
  return nullptr;
}

void TCustomqzBarCombo::ApplyEditorLook(TControl* AControl) const {
  TqzBarItemLink* link = GetActiveLink();
  auto* control = link ? dynamic_cast<TqzBarCustomEditControl*>(link->GetControl()) : nullptr;
  if (!control) return;
  TColor text, back;
  control->Painter()->GetEditColors(control, text, back);
  AControl->GetFont()->Assign(control->GetParent()->GetEditFont());
  // Set after Assign, which would overwrite the colour with that of the edit font.
  AControl->GetFont()->SetColor(text);
  AControl->SetColor(back);
}

void TCustomqzBarCombo::OpenDropDownAt(Integer X, Integer Y) {
  // Fired before the handle is asked for, so a handler can still fill the list or set up the
  // window.
  GetOnDropDown()(this);
  HWND window = GetDropDownHandle();
  if (!window) return;
  PrepareDropDown();
  // Needs the prepared window, since placement reads its size from the window itself.
  PlaceDropDown(X, Y);
  // Moves the window to its place first; the next call shows it, so it doesn't appear at its old
  // position. Neither call activates it.
  SetWindowPos(window, nullptr, X, Y, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
               SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  AfterDropDown();
}

// X and Y come in as the wanted corner and go out corrected. Without a window or an active link
// the sizes are zero.
void TCustomqzBarCombo::PlaceDropDown(Integer& X, Integer& Y) {
  RECT size{};
  if (HWND window = GetDropDownHandle()) GetWindowRect(window, &size);
  TqzBarItemLink* link = GetActiveLink();
  TRect item = link ? link->GetItemRect() : TRect();
  TCustomqzBarControl* bar = link ? link->GetBarControl() : nullptr;
  // In menus and vertical bars the list opens beside the item, otherwise below or above it.
  bool besides = bar && (bar->GetItemPaintKind() == qzPaintMenu || bar->IsVertical());
  TRect work;
  WorkAreaAtPoint(TPoint(X, Y), work);
  PlaceDropDownIn(work, TSize(item.Width(), item.Height()), TSize(size.Width(), size.Height()), besides, X, Y);
}

// Expects X, Y at the item's far edge: its right side when opening beside it, its bottom
// otherwise. The list flips to the other side of the item just when it doesn't fit and there is
// more room there; along the other axis it is merely shifted.
void TCustomqzBarCombo::PlaceDropDownIn(const TRect& AWorkArea, const TSize& AItemSize, const TSize& ADropDownSize,
                                        bool AInMenuOrVertical, Integer& X, Integer& Y) {
  if (AInMenuOrVertical) {
    // With a work area from 0 to 1000, X = 900, an item 100 wide and a list 200 wide, 100 is left
    // on the right against 800 on the left. X becomes 600, and the list ends at 800, the item's
    // left edge.
    if (X + ADropDownSize.cx > AWorkArea.Right && AWorkArea.Right - X < X - AItemSize.cx - AWorkArea.Left)
      X -= ADropDownSize.cx + AItemSize.cx;
    if (Y + ADropDownSize.cy > AWorkArea.Bottom) Y = AWorkArea.Bottom - ADropDownSize.cy;
  } else {
    if (X + ADropDownSize.cx > AWorkArea.Right) X = AWorkArea.Right - ADropDownSize.cx;
    // With a work area from 0 to 800, Y = 700, an item 20 high and a list 200 high, 100 below
    // stands against 680 above. Y becomes 480, and the list ends at the item's top, 680.
    if (Y + ADropDownSize.cy > AWorkArea.Bottom && AWorkArea.Bottom - Y < Y - AItemSize.cy - AWorkArea.Top)
      Y -= AItemSize.cy + ADropDownSize.cy;
  }
  // Applied last, so a list larger than the work area keeps its left and top edges in view and
  // runs over on the right or at the bottom.
  X = std::max(X, static_cast<Integer>(AWorkArea.Left));
  Y = std::max(Y, static_cast<Integer>(AWorkArea.Top));
}

// ---- Combo with a list ---------------------------------------------------------------------

void TqzBarStreamedStrings::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  DefineStringsProperty(this, Filer);
}

TAVREN_CLASS_IMPL(TqzBarStreamedStrings)

TqzBarCustomCombo::TqzBarCustomCombo(TComponent* AOwner)
    : TCustomqzBarCombo(AOwner), FItems(std::make_unique<TqzBarStreamedStrings>()) {
  FItems->SetOnChange(MakeEvent<&TqzBarCustomCombo::ItemsChanged>(this));
}

TqzBarCustomCombo::~TqzBarCustomCombo() {
  // Unhooked first, so that tearing down the strings can't call ItemsChanged on a combo being
  // destroyed.
  FItems->SetOnChange(TNotifyEvent());
  delete FListBox;
}

HWND TqzBarCustomCombo::GetDropDownHandle() {
  // A window supplied by the event handler takes precedence; the combo's own list box is created
  // when first needed.
  if (HWND window = TCustomqzBarCombo::GetDropDownHandle()) return window;
  if (!FListBox) FListBox = new TqzBarDropDownListBox(this);
  return FListBox->GetHandle();
}

void TqzBarCustomCombo::PrepareDropDown() {
  if (!FListBox) return;
  ApplyEditorLook(FListBox);
  FListBox->GetCanvas()->GetFont()->Assign(FListBox->GetFont());
  FListBox->GetItems()->Assign(FItems.get());
  // The list's measuring questions go to its owner, the bar window, which does not know the list:
  // the rows take their heights from the item here.
  Integer height = 4;
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    Integer row = ItemHeightOf(i);
    SendMessage(FListBox->GetHandle(), LB_SETITEMHEIGHT, static_cast<WPARAM>(i), MAKELPARAM(row, 0));
    // Every row gets its height, but just the first FDropDownCount rows count for the window: 20
    // rows of 16 with a count of 8 give 4 + 128 = 132.
    if (i < FDropDownCount) height += row;
  }
  SetWindowPos(FListBox->GetHandle(), nullptr, 0, 0, GetDropDownListWidth(), height,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
}

void TqzBarCustomCombo::AfterDropDown() {
  if (!FListBox) return;
  // A list opened by a press still held tracks that press until it moves into the list.
  bool pressed = GetKeyState(VK_LBUTTON) < 0;
  if (pressed) SetCapture(FListBox->GetHandle());
  // Set in both cases, so that a press noted at an earlier opening doesn't linger.
  FListBox->SetPressPending(pressed);
}

void TqzBarCustomCombo::FireCloseUp() {
  // The base hides the window and fires the event while the list still has its owner; the tie is
  // cut afterwards.
  TCustomqzBarCombo::FireCloseUp();
  if (FListBox) FListBox->LoseOwner();
}

void TqzBarCustomCombo::OpenDropDownAt(Integer X, Integer Y) {
  // The list belongs to the bar window it drops from: it is made anew for it.
  if (FListBox) FListBox->LoseOwner();
  TCustomqzBarCombo::OpenDropDownAt(X, Y);
  SyncListIndex();
}

void TqzBarCustomCombo::FireCurChange() {
  // A change handler may free the combo, so the weak reference is checked before the object is
  // touched again.
  TWeakRef<TqzBarCustomCombo> self(this);
  TCustomqzBarCombo::FireCurChange();
  if (self) SyncListIndex();
}

Integer TqzBarCustomCombo::GetCurItemIndex() const {
  TqzBarItemLink* link = GetActiveLink();
  auto* control = link ? dynamic_cast<TqzBarComboControl*>(link->GetControl()) : nullptr;
  // While the user is editing, the preview index is the current one, although it hasn't reached
  // FItemIndex yet.
  return control && control->GetInPlaceActive() ? control->GetPreviewIndex() : FItemIndex;
}

void TqzBarCustomCombo::SyncListIndex() {
  TqzBarItemLink* link = GetActiveLink();
  auto* control = link ? dynamic_cast<TqzBarComboControl*>(link->GetControl()) : nullptr;
  if (!control) return;
  String text;
  control->GetInnerText(text);
  Integer index = control->GetPreviewIndex();
  // A preview index whose entry still has exactly this text is kept, which preserves the choice
  // among entries with equal text. Otherwise the best prefix match replaces it.
  if (index < 0 || index >= FItems->GetCount() || FItems->GetStrings(index) != text) {
    index = FindItemByPrefix(text);
    control->MatchPreviewIndex(index);
  }
  if (!control->IsDroppedDown() || !FListBox || !FListBox->HandleAllocated()) return;
  // Just a full match, ignoring case, is selected. With Arial and Courier, typing "cou" scrolls
  // Courier to the top unselected, and "courier" selects it.
  if (index >= 0 && AnsiCompareText(FItems->GetStrings(index), text) == 0) {
    FListBox->SetItemIndex(index);
  } else {
    FListBox->SetItemIndex(-1);
    if (index >= 0) FListBox->SetTopIndex(index);
  }
}

void TqzBarCustomCombo::DrawEditArea(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  TqzBarPainter* painter = EditAreaPainter(AControl);
  if (!painter) return;
  auto* control = dynamic_cast<TqzBarComboControl*>(AControl);
  Integer index = control && control->GetInPlaceActive() ? control->GetPreviewIndex() : FItemIndex;
  // Sends GetListCanvas to the editor's canvas for the length of this paint. It must be reset on
  // an exception too, or later drawing and measuring would use a canvas whose paint is over.
  FPaintCanvas = ACanvas->GetCanvas();
  try {
    PaintListItem(painter, index, TOwnerDrawState(), R);
  } catch (...) {
    FPaintCanvas = nullptr;
    throw;
  }
  FPaintCanvas = nullptr;
}

void TqzBarCustomCombo::PaintListItem(TqzBarPainter* APainter, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
  if (FOnDrawItem) {
    FOnDrawItem(this, AIndex, R, AState);
  } else {
    APainter->DrawEditDropDownItem(this, ListItemCanvas(AState), R, AIndex, FPaintCanvas != nullptr);
  }
  // Drawn after either way of painting, so a handler needn't draw the focus itself.
  if (AState.Contains(odFocused)) GetListCanvas()->DrawFocusRect(R);
}

TCanvas* TqzBarCustomCombo::ListItemCanvas(TOwnerDrawState AState) {
  TCanvas* canvas = GetListCanvas();
  // Colours are set for rows of the list alone; when the edit area is painted, its canvas keeps
  // the colours it came with.
  if (!FPaintCanvas && FListBox) {
    bool selected = AState.Contains(odSelected);
    canvas->GetBrush()->SetColor(selected ? clHighlight : FListBox->GetColor());
    canvas->GetFont()->SetColor(selected ? clHighlightText : FListBox->GetFont()->GetColor());
  }
  return canvas;
}

TCanvas* TqzBarCustomCombo::GetListCanvas() {
  if (FPaintCanvas) return FPaintCanvas;
  if (!FListBox) FListBox = new TqzBarDropDownListBox(this);
  // A canvas without a handle isn't in a paint, so measuring falls through to the bitmap, for
  // which one pixel is enough.
  if (FListBox->GetCanvas()->HandleAllocated()) return FListBox->GetCanvas();
  // Between paints the list measures on a canvas of its own in the list's font.
  if (!FMeasureBitmap) {
    FMeasureBitmap = std::make_unique<TBitmap>();
    FMeasureBitmap->SetSize(1, 1);
  }
  // Assigned on each call, because the list's font may have changed since the last one.
  FMeasureBitmap->GetCanvas()->SetFont(FListBox->GetFont());
  return FMeasureBitmap->GetCanvas();
}

Integer TqzBarCustomCombo::GetDropDownListWidth() {
  Integer scrollBar = FItems->GetCount() > FDropDownCount ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  Integer width = FDropDownWidth;
  // An explicit width is taken as the row width. Otherwise the list is at least as wide as the
  // edit area: an area of 120 and a scroll bar of 17 give 99, and 99 + 4 + 17 is 120 again. A row
  // measuring 152 would widen it to 173.
  if (width <= 0) {
    TqzBarItemLink* link = GetActiveLink();
    auto* control = link ? dynamic_cast<TqzBarCustomEditControl*>(link->GetControl()) : nullptr;
    TRect edit;
    if (control) control->GetEditAreaRect(edit);
    width = (control ? edit.Width() - 4 : 0) - scrollBar;
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
      Integer itemWidth = 0;
      MeasureItemWidth(i, itemWidth);
      width = std::max(width, itemWidth);
    }
  }
  return width + 4 + scrollBar;
}

void TqzBarCustomCombo::MeasureItemHeight(Integer AIndex, Integer& AHeight) {
  AHeight = FItemHeight > 0 ? FItemHeight : GetListCanvas()->TextHeight("Qq");
  // Called last, so the handler sees the default height and can replace it.
  FOnMeasureItem(this, AIndex, AHeight);
}

Integer TqzBarCustomCombo::ItemHeightOf(Integer AIndex) {
  Integer height = 0;
  MeasureItemHeight(AIndex, height);
  return height;
}

void TqzBarCustomCombo::MeasureItemWidth(Integer AIndex, Integer& AWidth) {
  AWidth = GetListCanvas()->TextWidth(ItemText(AIndex)) + 2;
}

String TqzBarCustomCombo::ItemText(Integer AIndex) const {
  return AIndex >= 0 && AIndex < FItems->GetCount() ? FItems->GetStrings(AIndex) : String();
}

void TqzBarCustomCombo::ItemsChanged(TObject*) {
  // An index past the end of the changed list is reset, which clears the text as well. An index
  // still in range stays, though another entry may now stand there.
  if (FItemIndex >= FItems->GetCount())
    SetItemIndex(-1);
  else
    RepaintControls();
}

void TqzBarCustomCombo::SetItemIndex(Integer Value) {
  if (FItemIndex == Value) return;
  // Stored before SetText runs, which keeps an index whose entry already has the new text.
  FItemIndex = Value < 0 || Value >= FItems->GetCount() ? -1 : Value;
  String text = ItemText(FItemIndex);
  if (text != GetText()) {
    SetText(text);
    return;
  }
  // The same text under another entry: a drawn entry (a colour, a font) may still look different.
  RepaintControls();
  FireChange();
  RepaintControls();
}

void TqzBarCustomCombo::SetText(const String& Value) {
  // With "Red" at 0 and 2 and index 2 chosen, setting "Red" keeps 2; IndexOf alone would jump to
  // 0. A text not in the list gives -1.
  if (FItemIndex == -1 || ItemText(FItemIndex) != Value) FItemIndex = FItems->IndexOf(Value);
  TCustomqzBarCombo::SetText(Value);
}

void TqzBarCustomCombo::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  FItems->SetSorted(Value);
  // Sorting moves the entries, so the index is looked up anew by the text.
  FItemIndex = FItems->IndexOf(GetText());
}

bool TqzBarCustomCombo::KeyGoesToDropDown(Word AKey, TShiftState AShift) {
  // Any modifier leaves the key to the editor. The check event of the base class isn't consulted
  // here.
  if (!AShift.Empty()) return false;
  return AKey == VK_PRIOR || AKey == VK_NEXT || AKey == VK_UP || AKey == VK_DOWN;
}

// Finds the entry sharing the longest beginning with AText, ignoring case; the first one wins a
// tie. With Black, Blue and Brown, "blx" matches two letters of Black, Blue is no longer, Brown
// fails at the second letter, and the result is 0. An empty text or no common first letter gives
// -1.
Integer TqzBarCustomCombo::FindItemByPrefix(const String& AText) {
  String text = AnsiUpperCase(AText);
  size_t best = 0;
  Integer result = -1;
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    String item = AnsiUpperCase(FItems->GetStrings(i));
    // An entry that doesn't share the best beginning so far can't beat it, so the count below
    // starts at best.
    if (item.compare(0, best, text, 0, best) != 0 || item.size() < best) continue;
    size_t length = best;
    while (length < text.size() && length < item.size() && item[length] == text[length]) ++length;
    if (length > best) {
      best = length;
      result = i;
    }
    // The whole text is matched, so no later entry can do better.
    if (best == text.size() && result >= 0) return result;
  }
  return result;
}
