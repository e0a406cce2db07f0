// A text editor's layout and painting: text rectangle, text flags, selection colours, the size a
// text needs, and the text drawn when no inner edit shows it.

#include <algorithm>

#include "gdi/Drawing.h"
#include "rtl/Variants.h"
#include "user/Rects.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvTextEdit.h"
#include "toolkit/foundation/kvDWMApi.h"

namespace {

// Stands for an edge without a limit. It is just under half the 32-bit signed range, which leaves
// room to add offsets to it without overflow.
constexpr Integer kUnlimited = 0x3FFFFFFF;
// Both tables are indexed directly by the enum value, so their order must follow the enum's.
constexpr Cardinal kHorzCodes[] = {kvtfLeft, kvtfRight, kvtfCenterX};  // by TAlignment
constexpr Cardinal kVertCodes[] = {kvtfTop, kvtfBottom, kvtfCenterY};  // by TkvEditVertAlignment

// The single-line flag wins: a text with both flags set is not multi-line.
bool IsMultiLine(Cardinal Flags) { return !(Flags & kvtfSingleLine) && (Flags & kvtfWordWrap); }

// Flags that lay a text out over rows with word breaks.
Cardinal WordBreakFlags(Cardinal Flags) { return (Flags & ~kvtfSingleLine) | kvtfWordWrap | kvtfWholeRows; }

// Lays Text out in R; answers whether it was laid out whole (MaxRows 0: no limit).
bool LayOut(TkvCanvas* Canvas, const String& Text, const TRect& R, Cardinal Flags, Integer MaxRows,
            TkvTextRows& Rows, Integer& RowCount) {
  TkvTextParams params = MakeTextParamsOnCanvas(Canvas->GetCanvas(), Flags);
  // A limit on the rows can make this false, which TruncatedTextHint takes as a sign of cut text.
  return MakeTextRowsOnCanvas(Canvas->GetCanvas(), Text.data(), static_cast<Integer>(Text.size()), R, params, Rows,
                              RowCount, MaxRows);
}

// Measured with the font the canvas holds now, so callers assign the font first. "Zg" reaches both
// above and below the base line.
Integer LineHeight(TkvCanvas* Canvas) { return Canvas->TextHeightOf("Zg"); }

// Flips all 24 colour bits: 0x0000FF becomes 0xFFFF00.
TColor InverseRGB(TColor Color) { return static_cast<TColor>(ColorToRGB(Color) ^ 0xFFFFFF); }

// A text editor's list styles measure one pixel wider, outside grid cells and unless a native
// theme draws the native text look.
bool MeasuresListCorrection(TkvCustomEditViewData* ViewData) {
  auto* text = dynamic_cast<TkvCustomTextEditViewData*>(ViewData);
  if (!text || text->Inplace) return false;
  Byte style = text->TextProperties()->EditingStyleCode();
  return (style == kvEditingStrictList || style == kvEditingNoTyping) &&
         !(text->UsesNativeTextLook() && text->NativeStyle);
}

// How the background painting draws a native frame: an edit's (0), or for the drop-down editors,
// which look like combo boxes, a button's face (2) in the list styles and a combo's text (1)
// otherwise.
Integer BackgroundButtonStyle(const TkvCustomTextEditViewInfo* Info) {
  if (!dynamic_cast<TkvCustomDropDownEditProperties*>(Info->Properties)) return 0;
  return Info->EditingStyle == kvEditingStrictList || Info->EditingStyle == kvEditingNoTyping ? 2 : 1;
}

}  // namespace

TAVREN_CLASS_IMPL(TkvCustomTextEditViewInfo)
TAVREN_CLASS_IMPL(TkvCustomTextEditViewData)

TClassOf<TkvCustomEditViewData> TkvCustomTextEditProperties::GetViewDataClass() {
  return TkvCustomTextEditViewData::ClassInfo();
}

// ComputeViewInfo and LoadDisplayValue cast the view info to this class without a check, so an
// override must answer this class or a descendant.
TClassOf<TkvCustomEditViewInfo> TkvCustomTextEditProperties::GetViewInfoClass() {
  return TkvCustomTextEditViewInfo::ClassInfo();
}

// ---- Measuring ------------------------------------------------------------------------------

void MeasureEditText(TkvCanvas* Canvas, TkvCustomEditViewData* ViewData, const String& Text, TSize& Size,
                     Cardinal Flags, Integer LineCount, const TkvEditSizeRequest& Request, bool WithOffsets) {
  bool listCorrection = MeasuresListCorrection(ViewData);
  bool emptyIsNothing = (ViewData->PaintOptionsByte & 1) != 0;
  Integer line = LineHeight(Canvas);
  TkvTextRows rows;
  Integer rowCount = 0;
  // Three cases follow: a given width with an open line count wraps the text to find its height, a
  // given width and line count need no layout, and an open width is taken from the text itself.
  if (Request.Width >= 0 && LineCount <= 0) {
    // For a requested width of 100 the text wraps at 98 in a grid cell, at 100 in a standalone
    // editor, and at 99 when the list correction applies.
    Integer wrap = Request.Width - 3 + (ViewData->Inplace ? 0 : 2) + (listCorrection ? 0 : 1);
    // This stands when no width is left to wrap in. Its height also stands for an empty text: one
    // line, or nothing if the paint options ask for that.
    Size = TSize{0, Text.empty() && emptyIsNothing ? 0 : line};
    if (wrap > 0) {
      Size.cx = Request.Width;
      if (!Text.empty()) {
        // The height is unlimited here, so a vertical alignment would have no meaning; the row
        // count is what this layout is for.
        Cardinal flags = (WordBreakFlags(Flags) | kvtfAnswerRowCount) & ~kvtfVertMask;
        LayOut(Canvas, Text, TRect(0, 0, wrap, kUnlimited), flags, 0, rows, rowCount);
        // Five rows under a request for three lines, at 16 pixels a line, give a height of 48.
        if (Request.LineCount > 0) rowCount = std::min(rowCount, Request.LineCount);
        Size.cy = rowCount * line;
      }
    }
  } else if (Request.Width >= 0) {
    Size = TSize{Request.Width, LineCount * line};
  } else {
    Integer features = ViewData->Properties->GetSupportedFeatures();
    // A single-line text is still laid out over rows if both the paint options and the Properties'
    // features have the bit with value 2 set.
    bool wraps = IsMultiLine(Flags) ||
                 ((Flags & kvtfSingleLine) && (ViewData->PaintOptionsByte & 2) && (features & 2));
    if (wraps) {
      LayOut(Canvas, Text, TRect(0, 0, kUnlimited, kUnlimited), WordBreakFlags(Flags) | kvtfCalcRect, 0, rows,
             rowCount);
      // The caller's own line count goes before the request's. Rows past the cap do not widen the
      // result.
      Integer cap = LineCount > 0 ? LineCount : Request.LineCount;
      if (cap > 0) rowCount = std::min(rowCount, cap);
      Size = TSize{MaxRowWidth(rows, rowCount), (LineCount > 0 ? LineCount : 1) * line};
    } else {
      Size = TSize{Text.empty() ? 0 : Canvas->TextWidthOf(Text), line};
    }
    // The correction and the offsets are added just for an open width; a width the caller gave is
    // answered as it stands.
    if (listCorrection) ++Size.cx;
    if (WithOffsets) {
      TSize offsets;
      ViewData->GetContentOffsetSize(offsets);
      Size.cx += offsets.cx;
    }
  }
  // The external leading is added once for the whole text, not per line, and a height of zero
  // stays zero.
  if (Size.cy > 0) Size.cy += MakeTextParamsOnCanvas(Canvas->GetCanvas(), Flags).ExternalLeading;
}

// ---- View data ------------------------------------------------------------------------------

void TkvCustomTextEditViewData::InitFromProperties() {
  TkvCustomEditViewData::InitFromProperties();
  // Kept for EditValueToDisplayText, which then just converts the value to a string instead of
  // having the Properties format it.
  FormatsByDataBinding = Properties->UsesProviderDisplayFormat();
}

// The Properties' own display text, so that a kind that shows a value its own way (a memo's first
// line out of focus) is shown and measured that way.
void TkvCustomTextEditViewData::EditValueToDisplayText(const Variant& Value, String& Text) {
  TkvCustomTextEditProperties* properties = TextProperties();
  Text = FormatsByDataBinding ? VarToStr(Value) : properties->EditValueToDisplayText(Value, IsEditFormatActive());
  properties->ShapeDisplayText(Text);
}

void TkvCustomTextEditViewData::GetEditContentSize(TkvCanvas* Canvas, const Variant& Value,
                                                   const TkvEditSizeRequest& Request, TSize& Size) {
  TkvCustomEditViewData::GetEditContentSize(Canvas, Value, Request, Size);
  String text;
  EditValueToText(Value, text);
  // MeasureEditText does not set a font itself, so it has to be on the canvas before the call.
  Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
  TSize measured;
  // The last argument adds the offsets to the width alone; the height gets its share below.
  MeasureEditText(Canvas, this, text, measured, TextFlags(), 0, Request, true);
  // The text lies inside the content offsets: measured without them, an editor sized to its text
  // would cut its own text (and its inner edit) at the bottom.
  TSize offsets;
  GetContentOffsetSize(offsets);
  measured.cy += offsets.cy;
  // The base already answers a line's height for the button view styles: adding the text's line
  // to it would size such an editor two lines high. Each dimension takes the larger.
  EnlargeSize(Size, measured);
}

bool TkvCustomTextEditViewData::HasShownInnerEdit() {
  // The cast also yields null when there is no editor at all, so a view without one answers false.
  auto* edit = dynamic_cast<TkvCustomTextEdit*>(Edit);
  return edit && InnerEdit && InnerEdit->GetVisible() && edit->IsInnerEditShown();
}

// The starting flags describe one line. CalculateTextFlags may turn them into word-wrapped flags
// once it knows the text and its rectangle.
Cardinal TkvCustomTextEditViewData::TextFlags() {
  return kHorzCodes[HorzAlignment] | kVertCodes[VertAlignment] | kvtfSingleLine | kvtfNoTopOverhang |
         kvtfNoLeftOverhang;
}

// In the list styles outside grid cells the text moves one pixel away from the edge it is aligned
// to. With offsets of 2 on all sides, left and top alignment give left 3, top 3, right 2, bottom
// 1: the total height stays 4 and the total width grows to 5. Centred text gets its extra pixel on
// the left.
TRect TkvCustomTextEditViewData::TextEditContentOffsets() {
  TRect offsets = ContentParams.Offsets;
  Byte style = TextProperties()->EditingStyleCode();
  if (Inplace || (style != kvEditingStrictList && style != kvEditingNoTyping)) return offsets;
  if (VertAlignment == taTopJustify) {
    ++offsets.Top;
    --offsets.Bottom;
  }
  if (HorzAlignment == taRightJustify)
    ++offsets.Right;
  else
    ++offsets.Left;
  return offsets;
}

void TkvCustomTextEditViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P,
                                                Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                                                bool IsMouseEvent) {
  // The base goes first because the steps below read the client rectangle and font from the view
  // info. The text rectangle must in turn be final before CalculateTextFlags, which wraps to its
  // width and compares rows with its height.
  TkvCustomEditViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvCustomTextEditViewInfo*>(ViewInfo);
  info->SelectionBarShown = false;
  info->EditingStyle = TextProperties()->EditingStyleCode();
  info->InnerEditShown = HasShownInnerEdit();
  // A view can be computed without an editor, and then no popup counts as open.
  info->PopupOpen = Edit && Edit->IsPopupOpen();
  info->TextRect = Shrunk(info->ClientRect, ContentOffsets());
  if (!Inplace) {
    // With the text's top at 3, a height of 10, a line of 16 and the client area ending at 18, the
    // bottom becomes 18 rather than 19.
    Canvas->AssignFont(info->Font);
    Integer line = LineHeight(Canvas);
    // At least one line, never past the client area.
    if (info->TextRect.Height() < line)
      info->TextRect.Bottom = std::min(info->TextRect.Top + line, info->ClientRect.Bottom);
  }
  info->MaxLineCount = MaxLines();
  // Rows placed for the former rectangle or flags no longer hold; the next PaintText lays the text
  // out again.
  info->TextOut.Initialized = false;
  CalculateTextFlags(Canvas, info);
}

void TkvCustomTextEditViewData::CalculateTextFlags(TkvCanvas* Canvas, TkvCustomTextEditViewInfo* ViewInfo) {
  Cardinal flags = TextFlags();
  // A trial layout decides whether the text needs more than one row. Properties that draw their
  // own layout are left out of it.
  bool check = !TextProperties()->DrawsOwnTextLayout() && (Properties->GetSupportedFeatures() & 2) &&
               (PaintOptionsByte & 2);
  if (check && !ViewInfo->Text.empty()) {
    TRect offsets = TextEditContentOffsets();
    TSize offsetSize;
    GetContentOffsetSize(offsetSize);
    // Puts the text's own offsets back and takes off the full offset size and the cell borders. A
    // text rectangle of 100 with offsets of 2 and 2, an offset size of 6 and no borders gives 98,
    // or 97 when right-aligned.
    Integer width = ViewInfo->TextRect.Width() + offsets.Left + offsets.Right - offsetSize.cx -
                    InplaceBorderOffsets.Left - InplaceBorderOffsets.Right - (HorzAlignment == taRightJustify ? 1 : 0);
    Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
    TkvTextRows rows;
    Integer rowCount = 0;
    Cardinal layout = (flags & ~kvtfSingleLine) | kvtfWordWrap | kvtfWholeRows | kvtfAnswerRowCount;
    // A very narrow editor can bring the width to zero or below, so at least one pixel is passed.
    LayOut(Canvas, ViewInfo->Text, TRect(0, 0, std::max(width, 1), kUnlimited), layout, 0, rows, rowCount);
    if (rowCount > 1) {
      // Text that fits on one row keeps the single-line flags.
      flags = (flags & ~kvtfSingleLine) | kvtfWordWrap | kvtfWholeRows;
      // Three rows of 16 pixels need 48; in a rectangle 40 high the vertical alignment is dropped,
      // since centring or bottom alignment would push the first row out at the top.
      if (rowCount * LineHeight(Canvas) > ViewInfo->TextRect.Height()) flags &= ~kvtfVertMask;
    }
  }
  // PrepareTextOut reads this flag when it decides whether a cut text ends in an ellipsis.
  if (ViewInfo->PaintsDataCopy) flags |= kvtfEndEllipsis;
  ViewInfo->TextFlags = flags;
  ViewInfo->NativeTextLook = UsesNativeTextLook();
}

void TkvCustomTextEditViewData::SetViewInfoText(const Variant& Value, TkvCustomTextEditViewInfo* ViewInfo) {
  // Takes the value as plain text, past the Properties' display formatting, but still lets them
  // shape the result.
  ViewInfo->Text = VarToStr(Value);
  TextProperties()->ShapeDisplayText(ViewInfo->Text);
}

void TkvCustomTextEditViewData::FillButtonNativeState(TkvEditButtonViewInfo* Button) {
  TkvCustomEditViewData::FillButtonNativeState(Button);
  constexpr Integer kDisabledState = 4;
  // The base has to run first, as this test reads the native part and state it filled in. A
  // disabled button keeps its state.
  if (TextProperties()->EditingStyleCode() == kvEditingStrictList && !Inplace && DwmCompositionEnabled() &&
      NativeStyle && Button->NativePart != 0 && Button->NativeState != kDisabledState)
    Button->NativeState = 1;
}

void TkvCustomTextEditViewData::GetClientExtent(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, TRect& R) {
  TkvCustomEditViewData::GetClientExtent(Canvas, ViewInfo, R);
  if (!Inplace && UsesNativeTextLook() && NativeStyle) ++R.Right;
}

void TkvCustomTextEditViewData::LoadDisplayValue(TkvCanvas*, const Variant& Value, TkvCustomEditViewInfo* ViewInfo) {
  auto* info = static_cast<TkvCustomTextEditViewInfo*>(ViewInfo);
  // A view made for a sample shows the editor's look without a value in it.
  if (CreationFlag)
    info->Text.clear();
  else
    EditValueToText(Value, info->Text);
  // The text has changed, so rows laid out for the old one must not be painted.
  info->TextOut.Initialized = false;
  SelectionData(info);
}

void TkvCustomTextEditViewData::SelectionData(TkvCustomTextEditViewInfo* ViewInfo) {
  ViewInfo->SelStart = SelStart;
  ViewInfo->SelLength = SelLength;
  // Without a selection the colours are left as they were; painting gets a length of zero and has
  // nothing to select.
  if (SelLength <= 0) return;
  // System colours and clDefault become RGB before they are inverted.
  if (SelBackgroundColor == clDefault) {
    // With one colour given, the other is its inverse: a selection text colour of 0xFFFFFF gets a
    // background of 0x000000.
    if (SelTextColor != clDefault) {
      ViewInfo->SelTextColor = SelTextColor;
      ViewInfo->SelBackgroundColor = InverseRGB(SelTextColor);
    } else if (GetEditStyle()->GetColor() == clHighlight) {
      ViewInfo->SelBackgroundColor = clBlack;
      ViewInfo->SelTextColor = clWhite;
    } else {
      ViewInfo->SelBackgroundColor = clHighlight;
      ViewInfo->SelTextColor = clHighlightText;
    }
  } else {
    ViewInfo->SelBackgroundColor = SelBackgroundColor;
    ViewInfo->SelTextColor = SelTextColor != clDefault ? SelTextColor : InverseRGB(SelBackgroundColor);
  }
}

// ---- View info ------------------------------------------------------------------------------

void TkvCustomTextEditViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  // A view info of another kind passes on just what the base copies.
  if (auto* other = dynamic_cast<TkvCustomTextEditViewInfo*>(Other)) {
    Text = other->Text;
    SelStart = other->SelStart;
    SelLength = other->SelLength;
  }
  TkvCustomEditViewInfo::CopyFrom(Other);
}

void TkvCustomTextEditViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomEditViewInfo::MoveBy(DX, DY);
  OffsetRect(&TextRect, DX, DY);
  // Rows not placed yet need no move: PrepareTextOut will place them from the moved text
  // rectangle. Placed rows move along, which saves a new layout.
  if (!TextOut.Initialized) return;
  OffsetRect(&TextOut.Rect, DX, DY);
  for (TkvTextRow& row : TextOut.Rows) {
    row.X += DX;
    row.Y += DY;
  }
}

void TkvCustomTextEditViewInfo::PaintContent(TkvCanvas* Canvas) {
  bool transparent = IsTransparent();
  DrawEditBackgroundAndButtons(Canvas, this, !SelectionBarShown, BackgroundButtonStyle(this));
  TRect r = ClientRect;
  // The frame takes the background's colour, and the content shrinks by one pixel on each side.
  // The custom drawing, the selection bar and the focus rectangle below all use this smaller
  // rectangle.
  if (!Inplace && (!NativeStyle || SelectionBarShown) && !transparent && EditingStyle != kvEditingNoTyping) {
    Canvas->PaintFrame(r, BackgroundColor);
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  // A handler replaces both the selection bar and the text; the focus rectangle is still drawn
  // after it.
  if (OnDrawText) {
    OnDrawText(this, Canvas, r);
  } else {
    if (SelectionBarShown) FillRectColor(Canvas, r, clHighlight);
    // A visible inner edit shows the text itself. A data copy paints it regardless.
    if (PaintsDataCopy || !HasInnerEdit || !InnerEditShown) PaintText(Canvas);
  }
  // The focus rectangle stands in for a caret, so it is left out while the inner edit is shown, in
  // grid cells and while the popup is open.
  if (!InnerEditShown && Focused && !Inplace && !PopupOpen) {
    TCanvas* canvas = Canvas->GetCanvas();
    canvas->GetFont()->SetColor(SelectionBarShown ? clHighlightText : clBtnText);
    Canvas->SetBrushColor(SelectionBarShown ? clHighlight : BackgroundColor);
    // DrawFocusRect works on the device context, so the colours are set there too, as RGB because
    // GDI does not take system colour constants.
    SetTextColor(canvas->GetHandle(), ColorToRGB(canvas->GetFont()->GetColor()));
    SetBkColor(canvas->GetHandle(), ColorToRGB(SelectionBarShown ? clHighlight : BackgroundColor));
    DrawFocusRect(canvas->GetHandle(), &r);
  }
}

void TkvCustomTextEditViewInfo::PrepareTextOut(TkvCanvas* Canvas) {
  TkvTextOutData& out = TextOut;
  out.Params = MakeTextParamsOnCanvas(Canvas->GetCanvas(), TextFlags);
  out.Rect = TextRect;
  out.Rows.clear();
  // A negative line count is passed as 0, which means no limit.
  bool whole = MakeTextRowsOnCanvas(Canvas->GetCanvas(), Text.data(), static_cast<Integer>(Text.size()), out.Rect,
                                    out.Params, out.Rows, out.RowCount, std::max(MaxLineCount, 0));
  // A cut text shows its end ellipsis only where the flags ask for one on whole rows, as an edit
  // control lays them out, of a text that is not one line.
  bool cut = MaxLineCount > 0 && !whole;
  out.ForceEndEllipsis = cut && out.Params.EndEllipsis && out.Params.WholeRowsOnly && !out.Params.SingleLine;
  // The rows must exist before they can be placed, and the ellipsis decision above needs to know
  // whether all of them were laid out.
  PlaceTextRows(Canvas->DCHandle(), out.Rect, out.Params, out.Rows, out.RowCount);
  Integer length = static_cast<Integer>(Text.size());
  out.SelStart = SelStart;
  out.SelLength = SelLength;
  // The selection is held inside the text: in 10 characters, a start of 8 with a length of 5
  // selects 2, and a start of 10 selects none.
  if (out.SelStart < 0 || out.SelStart >= length) out.SelLength = 0;
  out.SelLength = std::clamp(out.SelLength, 0, std::max(0, length - out.SelStart));
  out.SelTextColor = SelTextColor;
  out.SelBackgroundColor = SelBackgroundColor;
  out.RowHeight = out.Params.FullRowHeight;
  out.Initialized = true;
}

void TkvCustomTextEditViewInfo::PaintText(TkvCanvas* Canvas) {
  if (Text.empty()) return;
  Canvas->AssignFont(Font);
  Canvas->GetCanvas()->GetFont()->SetColor(SelectionBarShown ? clHighlightText : TextColor);
  // The font must be complete before PrepareTextOut, which measures the rows with what the canvas
  // holds.
  PrepareCanvasFont(Canvas);
  // Repeated paints reuse the placed rows until a new calculation or a new value resets them.
  if (!TextOut.Initialized) PrepareTextOut(Canvas);
  TkvTextOutData& out = TextOut;
  // Keeps the background or selection bar already painted visible between the letters.
  SetBkMode(Canvas->DCHandle(), TRANSPARENT);
  DrawTextRowsList(Canvas->DCHandle(), out.Rect, out.Params, out.Rows, out.RowCount, out.SelStart, out.SelLength,
                   out.SelBackgroundColor, out.SelTextColor, out.ForceEndEllipsis);
}

bool TkvCustomTextEditViewInfo::TruncatedTextHint(const TPoint& Point, String& HintText, TRect& HintRect,
                                                  bool& MultiLine, const TRect& HintBounds) {
  // The text rectangle is relative to the editor, while the point and the hint bounds still
  // include the editor's own position, so that is subtracted from both. Given hint bounds, cut to
  // the client area, replace the text rectangle as the visible area.
  TRect area = TextRect;
  if (!IsRectEmpty(&HintBounds)) {
    TRect moved = HintBounds;
    OffsetRect(&moved, -Bounds.Left, -Bounds.Top);
    area = TRect(std::max(moved.Left, ClientRect.Left), std::max(moved.Top, ClientRect.Top),
                 std::min(moved.Right, ClientRect.Right), std::min(moved.Bottom, ClientRect.Bottom));
  }
  TPoint p{Point.X - Bounds.Left, Point.Y - Bounds.Top};
  // The right and bottom edges lie outside: an area from 0 to 50 takes a point at 49 but not at
  // 50.
  if (p.X < area.Left || p.X >= area.Right || p.Y < area.Top || p.Y >= area.Bottom) return false;
  bool multi = !(TextFlags & kvtfSingleLine) && (TextFlags & kvtfWordWrap);
  Cardinal flags = (TextFlags & ~kvtfVertMask) | kvtfAnswerRowCount;
  TRect layout = TextRect;
  // The layout gets room beyond the visible area so that overflow can be measured: downwards in
  // every case, and to the right for text that does not wrap.
  layout.Bottom = kUnlimited;
  if (!multi) layout.Right = kUnlimited;
  TkvScreenCanvas* screen = ScreenCanvasInstance();
  screen->AssignFont(Font);
  TkvTextRows rows;
  Integer rowCount = 0;
  // More rows than the line limit already mean the text is cut, and then no row needs measuring.
  bool fits = !Text.empty() && LayOut(screen, Text, layout, flags, std::max(MaxLineCount, 0), rows, rowCount);
  if (fits) {
    TkvTextParams params = MakeTextParamsOnCanvas(screen->GetCanvas(), flags);
    // Gives the rows the positions that the edge tests below rely on.
    PlaceTextRows(screen->DCHandle(), layout, params, rows, rowCount);
    Integer line = LineHeight(screen);
    for (Integer i = 0; i < rowCount && fits; ++i) {
      const TkvTextRow& row = rows[i];
      // Trailing spaces are not counted, so a row that overflows by blanks alone brings up no
      // hint.
      String rowText(row.Text, static_cast<size_t>(row.Length));
      while (!rowText.empty() && rowText.back() == ' ') rowText.pop_back();
      Integer width = rowText.empty() ? 0 : screen->TextWidthOf(rowText);
      // A blank row still takes up a full line's height.
      Integer height = rowText.empty() ? line : row.Height;
      // A row 95 wide in a text rectangle 80 wide is cut. So is one that fits by width but runs
      // past the area's right or bottom edge.
      if (width > TextRect.Width() || row.X + width > area.Right || row.Y + height > area.Bottom) fits = false;
    }
  }
  // Empty text leaves the fit test false, so it is ruled out here by itself.
  if (Text.empty() || fits) return false;
  HintText = Text;
  HintRect = TextRect;
  // Back to the coordinates in which the caller gave the point.
  OffsetRect(&HintRect, Bounds.Left, Bounds.Top);
  MultiLine = multi;
  return true;
}
