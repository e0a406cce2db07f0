// The memo's layout: multi-line text flags and a height by its visible line count.

#include <algorithm>

#include "gdi/SysMetrics.h"
#include "toolkit/editors/kvMemo.h"

// Measures and lays out the memo's text. The properties name the view data and view info classes;
// the view data then turns scroll bars, wrapping and visible line count into text flags and sizes.
// A line count of zero or less means that no fixed height is asked for.
TAVREN_CLASS_IMPL(TkvCustomMemoViewInfo)
TAVREN_CLASS_IMPL(TkvCustomMemoViewData)

TClassOf<TkvCustomEditViewData> TkvCustomMemoProperties::GetViewDataClass() {
  return TkvCustomMemoViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomMemoProperties::GetViewInfoClass() {
  return TkvCustomMemoViewInfo::ClassInfo();
}

Integer TkvCustomMemoViewData::MaxLines() {
  Integer lines = MemoProperties()->GetVisibleLineCount();
  return lines > 0 ? lines : TkvCustomTextEditViewData::MaxLines();
}

Cardinal TkvCustomMemoViewData::TextFlags() {
  constexpr Cardinal kHorz[] = {kvtfLeft, kvtfRight, kvtfCenterX};  // by TAlignment
  // HorzAlignment indexes the table directly, so the order of kHorz must follow the enumeration's
  // values.
  Cardinal flags = kvtfWholeRows | kHorz[HorzAlignment] | kvtfNoLeftOverhang | kvtfExpandTabs;
  if (MemoProperties()->WrapsLines()) flags |= kvtfWordWrap | kvtfBreakInWords;
  return flags;
}

void TkvCustomMemoViewData::GetContentOffsetSize(TSize& Size) {
  TRect offsets = ContentOffsets();
  Size = TSize{offsets.Left + offsets.Right, offsets.Top + offsets.Bottom};
}

void TkvCustomMemoViewData::MeasureButtonsHeight(TkvCanvas* Canvas, bool AInplace, const TkvEditSizeRequest& Request,
                                                 TSize& Minimum, TkvCustomEditViewInfo* ViewInfo, TSize& NonClient) {
  TkvCustomTextEditViewData::MeasureButtonsHeight(Canvas, AInplace, Request, Minimum, ViewInfo, NonClient);
  TScrollStyle bars = MemoProperties()->GetScrollBars();
  // The bar's height is added only when there is an editor, and goes to NonClient, apart from the
  // text height in Minimum.
  if (Edit && (bars == ssHorizontal || bars == ssBoth)) NonClient.cy += GetSystemMetrics(SM_CYHSCROLL);
  Integer lines = MemoProperties()->GetVisibleLineCount();
  if (lines <= 0) return;
  TSize offsets;
  GetContentOffsetSize(offsets);
  // The font has to be set before TextHeightOf, which measures with the canvas's current font.
  Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
  // This only ever raises the minimum: with offsets of 6 and 3 lines of 13 pixels it asks for 45,
  // while a minimum of 50 stays.
  Minimum.cy = std::max(Minimum.cy, offsets.cy + lines * Canvas->TextHeightOf("Zg"));
}

void TkvCustomMemoViewData::GetEditContentSize(TkvCanvas* Canvas, const Variant& Value,
                                               const TkvEditSizeRequest& Request, TSize& Size) {
  String text;
  EditValueToText(Value, text);
  Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
  MeasureEditText(Canvas, this, text, Size, TextFlags(), MemoProperties()->GetVisibleLineCount(), Request, true);
}
