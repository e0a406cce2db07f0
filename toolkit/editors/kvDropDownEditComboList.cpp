// The combo box's list: its rows, the size it asks for, the whole rows a user's resizing ends on,
// and the popup window sized by it.

#include <algorithm>

#include "gdi/SysMetrics.h"
#include "gdi/Text.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "user/Rects.h"

// Measures, draws and picks the rows of a combo box's drop-down list, and sizes the popup around
// them. Row heights come from one method, ItemRowHeight, which the preferred size, the snapping to
// whole rows and the owner-draw measuring share, so their results agree. The lookup data turns row
// heights, text width and scroll bars into a list size; the popup window adds its margins and
// applies its limits. The combo is reached through a cast that may give null, and the code then
// falls back to plain list behaviour or does nothing.
TAVREN_CLASS_IMPL(TkvCustomComboBoxListBox)
TAVREN_CLASS_IMPL(TkvComboBoxListBox)
TAVREN_CLASS_IMPL(TkvComboBoxLookupData)
TAVREN_CLASS_IMPL(TkvComboBoxPopupWindow)

// ---- List ------------------------------------------------------------------------------------

TkvCustomComboBoxListBox::TkvCustomComboBoxListBox(TComponent* AOwner) : TkvCustomEditListBox(AOwner) {
  SetStyle(lbOwnerDrawVariable);
}

TkvCustomComboBox* TkvCustomComboBoxListBox::GetCombo() { return dynamic_cast<TkvCustomComboBox*>(GetOwnerEdit()); }

void TkvCustomComboBoxListBox::CreateParams(TCreateParams& Params) {
  // The base fills Params first, so the redraw style is added to its class style instead of being
  // overwritten by it.
  TkvCustomEditListBox::CreateParams(Params);
  // A handler's drawing may depend on the row's width.
  if (TkvCustomComboBox* combo = GetCombo(); combo && combo->HasDrawItemHandler())
    Params.WindowClass.style |= CS_HREDRAW;
}

// Takes the properties' item height, or the base list's row height when that is 0 or less, then
// lets the combo change it by reference. An Index of -1 skips that last step and gives the height
// that uniform rows share.
Integer TkvCustomComboBoxListBox::ItemRowHeight(Integer Index) {
  TkvCustomComboBox* combo = GetCombo();
  const Integer itemHeight = combo ? combo->ComboProperties()->GetItemHeight() : 0;
  Integer height = itemHeight > 0 ? itemHeight : TkvCustomEditListBox::RowHeight();
  if (combo && Index >= 0) {
    TkvCanvas canvas(GetCanvas());
    combo->DoMeasureItem(Index, &canvas, height);
  }
  return height;
}

// A Count of 0 or less gives 0 on both paths. Eight uniform rows of 16 give 128 from a single
// measurement; with a measuring handler the rows are asked one by one.
Integer TkvCustomComboBoxListBox::SumRowHeights(Integer Count) {
  // Without a measuring handler every row is as high as the first.
  if (TkvCustomComboBox* combo = GetCombo(); !combo || !combo->HasMeasureItemHandler())
    return std::max<Integer>(Count, 0) * ItemRowHeight(-1);
  Integer total = 0;
  for (Integer i = 0; i < Count; ++i) total += ItemRowHeight(i);
  return total;
}

void TkvCustomComboBoxListBox::PrepareForShowing() {
  TkvCustomComboBox* combo = GetCombo();
  // The fixed style uses one height for the whole list, so it is chosen only when no handler can
  // make rows differ.
  const bool measured = combo && combo->HasMeasureItemHandler();
  SetItemHeight(ItemRowHeight(-1));
  SetStyle(measured ? lbOwnerDrawVariable : lbOwnerDrawFixed);
}

String TkvCustomComboBoxListBox::RowText(Integer Index) {
  TkvCustomComboBox* combo = GetCombo();
  TkvComboBoxLookupData* lookup = combo ? combo->GetComboLookupData() : nullptr;
  return lookup ? lookup->KeyText(Index) : TkvCustomEditListBox::RowText(Index);
}

void TkvCustomComboBoxListBox::MeasureItem(Integer Index, Integer& Height) { Height = ItemRowHeight(Index); }

bool TkvCustomComboBoxListBox::DrawsItemItself(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  TkvCustomComboBox* combo = GetCombo();
  if (!combo || !combo->HasDrawItemHandler()) return false;
  TkvCanvas canvas(GetCanvas());
  combo->DoDrawItem(&canvas, Index, Rect, State);
  return true;
}

void TkvCustomComboBoxListBox::SetItemIndex(Integer Value) {
  // Moving the selection arms the lock that MouseMove uses up, so a resting pointer does not take
  // the highlight back from the new row.
  if (TkvCustomComboBox* combo = GetCombo()) combo->SetPopupMouseMoveLocked(true);
  TkvCustomEditListBox::SetItemIndex(Value);
}

void TkvCustomComboBoxListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // The row under a pointer that has not moved since the list showed does not become hot.
  if (TkvCustomComboBox* combo = GetCombo(); combo && combo->GetPopupMouseMoveLocked()) {
    // One move is swallowed; the next one reaches the base and can make a row hot.
    combo->SetPopupMouseMoveLocked(false);
    return;
  }
  TkvCustomEditListBox::MouseMove(Shift, X, Y);
}

void TkvCustomComboBoxListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The base call and the release of the capture can run code that frees the list, so the
  // reference is tested after both.
  TWeakRef<TkvCustomComboBoxListBox> self(this);
  TkvCustomEditListBox::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  const Integer row = ItemAtPos(TPoint{X, Y}, true);
  TkvCustomComboBox* combo = GetCombo();
  if (row == -1 || !combo) return;
  SetCaptureControl(nullptr);
  if (!self) return;
  // The row is selected before closing, because an accepting EndPopup takes whichever row is
  // highlighted.
  SetItemIndex(row);
  combo->EndPopup(pcrAccept);
}

// ---- Lookup data -----------------------------------------------------------------------------

void TkvComboBoxLookupData::PrepareList(TWinControl* Parent) {
  TkvCustomTextEditLookupData::PrepareList(Parent);
  auto* combo = dynamic_cast<TkvCustomDropDownEdit*>(GetOwnerEdit());
  if (ComboList() && combo && combo->GetPopupControlsLookAndFeel())
    ComboList()->GetLookAndFeel()->AttachToMaster(combo->GetPopupControlsLookAndFeel());
}

// With 20 items, 8 drop-down rows of 16 and a widest text of 90, the size starts as 94 by 128.
// Since 20 exceeds 8, the vertical bar's width is added, and if the sum passes AvailableWidth, the
// horizontal bar's height is added too.
TSize TkvComboBoxLookupData::PreferredListSize(Integer MaxHeight, Integer AvailableWidth) {
  TkvCustomComboBoxListBox* list = ComboList();
  auto* combo = dynamic_cast<TkvCustomComboBox*>(GetOwnerEdit());
  if (!list || !combo) return TSize{0, 0};
  const Integer count = ItemCount();
  const Integer rows = combo->ComboProperties()->GetDropDownRows();
  TSize size{0, list->SumRowHeights(std::min(rows, count))};
  size.cx = WidestItemWidth(list->GetFont()) + 4;
  // Set before the vertical bar is added, because ListResizable compares the scroll width with a
  // client width that already leaves the bar out.
  list->SetScrollWidth(size.cx);
  if (count > rows || (MaxHeight > 0 && size.cy > MaxHeight)) size.cx += GetSystemMetrics(SM_CXVSCROLL);
  if (AvailableWidth > 0 && size.cx > AvailableWidth) size.cy += GetSystemMetrics(SM_CYHSCROLL);
  return size;
}

// The cached width holds while the item count and the font's name, height and style stay the same.
// A changed text with an equal count goes unnoticed here, which is why ItemListChanged drops the
// cache.
Integer TkvComboBoxLookupData::WidestItemWidth(TFont* Font) {
  const Integer count = ItemCount();
  if (FWidest.Valid && FWidest.Count == count && FWidest.FontName == Font->GetName() &&
      FWidest.FontHeight == Font->GetHeight() && FWidest.FontStyle == Font->GetStyle())
    return FWidest.Width;
  // The font is chosen once for all the rows.
  Integer widest = 0;
  TkvScreenCanvas* canvas = ScreenCanvasInstance();
  if (!canvas) return 0;
  canvas->CurrentFont()->Assign(Font);
  for (Integer i = 0; i < count; ++i) widest = std::max(widest, canvas->MeasureText(ItemText(i)).cx);
  FWidest = TWidestItem{true, count, Font->GetName(), Font->GetHeight(), Font->GetStyle(), widest};
  return widest;
}

void TkvComboBoxLookupData::ItemListChanged() {
  FWidest.Valid = false;
  TkvCustomTextEditLookupData::ItemListChanged();
}

// Snaps Size to whole rows. With ten rows of 16, no bars or limits and a list 80 high, dragging to
// 100 gives 96, as growing drops the cut row, while dragging to 60 gives 64, as shrinking keeps
// it.
bool TkvComboBoxLookupData::ListResizable(TSize& Size, Integer MaxHeight, Integer MaxWidth) {
  TkvCustomComboBoxListBox* list = ComboList();
  if (!list) return true;
  if (Size.cx == list->GetWidth() && Size.cy == list->GetHeight()) return true;
  const Integer count = ItemCount();
  const Integer vBar = GetSystemMetrics(SM_CXVSCROLL), hBar = GetSystemMetrics(SM_CYHSCROLL);
  const Integer scrollWidth = list->GetScrollWidth();
  // An unchanged height counts as growing, so a drag of the width alone never adds a partly
  // covered row.
  const bool growing = Size.cy >= list->GetHeight();
  // 0 stands for no limit.
  auto over = [](Integer Limit, Integer Value) { return Limit > 0 && Limit < Value; };
  // The height of rows 0..Last with the horizontal bar when the client width needs it.
  auto rowsHeight = [&](Integer Total, bool VerticalBar, bool& HorzBar) {
    const Integer client = Size.cx - (VerticalBar ? vBar : 0);
    HorzBar = client < scrollWidth || over(MaxWidth, client);
    return Total + (HorzBar ? hBar : 0);
  };
  Integer total = 0, h = 0, shown = count;
  bool horzBar = false;
  auto* combo = dynamic_cast<TkvCustomComboBox*>(GetOwnerEdit());
  // Zero here means that rows may differ and are measured one at a time in the loop.
  const Integer uniformHeight = combo && combo->HasMeasureItemHandler() ? 0 : list->ItemRowHeight(-1);
  for (Integer i = 0; i < count; ++i) {
    const Integer rowHeight = uniformHeight > 0 ? uniformHeight : list->ItemRowHeight(i);
    total += rowHeight;
    h = rowsHeight(total, i != count - 1, horzBar);
    if (Size.cy == h && !over(MaxHeight, h)) {
      shown = i + 1;
      break;
    }
    if (Size.cy < h || over(MaxHeight, h)) {
      // The height limit wins over the direction: shrinking to 95 under a limit of 90 with rows of
      // 16 gives 80, not 96.
      if (over(MaxHeight, h) || growing) {
        // The partly covered row is left out.
        total -= rowHeight;
        h = rowsHeight(total, true, horzBar);
        shown = i;
      } else {
        shown = i + 1;
      }
      break;
    }
  }
  // With all rows shown there is no vertical bar, so the height is worked out again for the full
  // client width. This also trims a drag past the last row and handles an empty list.
  if (shown == count) h = rowsHeight(list->SumRowHeights(count), false, horzBar);
  Size.cy = h;
  // Keeps room for the vertical bar, and for twice its width when the horizontal bar shows as
  // well.
  if (shown < count) Size.cx = std::max(Size.cx, vBar + (horzBar ? vBar : 0));
  return true;
}

// ---- Popup window ----------------------------------------------------------------------------

void TkvComboBoxPopupWindow::AdjustToChildren() {
  GetEditViewInfo()->GripCorner = 3;
  RefreshOwnerBounds();
  auto* edit = dynamic_cast<TkvCustomDropDownEdit*>(GetOwnerControl());
  if (!edit) return;
  TakeOwnerLooks();
  const TRect b = BorderMarginsRect();
  const TSize minimum = MinimumSize();
  Integer contentWidth = 0, contentHeight = 0;
  edit->MeasurePopupContent(contentWidth, contentHeight);
  // A size the user dragged counts only while the popup may still be resized.
  const bool resized = edit->GetPopupSizeChanged() && GetSizeable();
  const Integer ownerWidth = GetOwnerBounds().Width();
  Integer width;
  // An automatic width is the larger of content plus margins and the owner: content 150 with
  // margins of 1 and 1 gives 152 beside an owner of 120, but 200 beside one of 200.
  if (resized || (!GetAutoSize() && GetPopupWidth() > 0))
    width = GetPopupWidth();
  else if (GetAutoSize())
    width = std::max(contentWidth + b.Left + b.Right, ownerWidth);
  else
    width = ownerWidth;
  Integer height;
  // A popup height of 0 means that none was set, and the content decides unless the user has
  // resized the popup.
  if ((resized || GetPopupHeight() != 0) && (GetSizeable() || !GetAutoSize()))
    height = GetPopupHeight();
  else
    height = contentHeight + b.Top + b.Bottom;
  if (GetSizeable()) {
    width = std::max(width, GetMinWidth());
    height = std::max(height, GetMinHeight());
  }
  // The earlier value is put back, not false, because DisplayPopup calls this with the flag
  // already set.
  const bool calculating = GetCalculating();
  SetCalculating(true);
  try {
    SetBounds(GetLeft(), GetTop(), std::max(width, minimum.cx), std::max(height, minimum.cy));
  } catch (...) {
    SetCalculating(calculating);
    throw;
  }
  SetCalculating(calculating);
}
