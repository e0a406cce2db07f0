// One header section painted by the look-and-feel painter.

#include "toolkit/editors/kvHeader.h"

#include <cstring>

#include "controls/Header.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/foundation/kvGeometry.h"
#include "user/User.h"

namespace {

// Where the image goes, and how the text area and alignment change around it.
void PlaceListHeaderImage(TkvCanvas* Canvas, TCustomImageList* Images, THeaderItemInfo& Info, TRect& TextArea,
                          TRect& ImageRect) {
  const Integer textWidth = Canvas->TextWidthOf(Info.Text);
  const Integer w = Images->GetWidth();
  ImageRect = TextArea;
  switch (Info.Alignment) {
    case taLeftJustify:
      ImageRect.Left = TextArea.Left;
      TextArea.Left = ImageRect.Left + w + 2;
      break;
    case taRightJustify:
      // The image sits 2 pixels before right-aligned text. In an area from 0 to 100 with text 40
      // and image 16 wide, it spans 42 to 58 and the text starts at 60. If it would start left of
      // the area, the section switches to left alignment so that the image stays visible and the
      // text begins after it.
      ImageRect.Left = TextArea.Right - textWidth - w - 2;
      if (ImageRect.Left < TextArea.Left) {
        ImageRect.Left = TextArea.Left;
        TextArea.Left += w + 2;
        Info.Alignment = taLeftJustify;
      }
      break;
    case taCenter:
      // Image, gap and text are centred as one group. With the same numbers the image starts at
      // 21; the text, centred in the remaining 18 to 100, starts at 39, just 2 pixels after the
      // image ends.
      ImageRect.Left = TextArea.Left + (TextArea.Width() - w - 2 - textWidth) / 2;
      if (ImageRect.Left < TextArea.Left) {
        ImageRect.Left = TextArea.Left;
        Info.Alignment = taLeftJustify;
      }
      TextArea.Left += w + 2;
      break;
  }
  ImageRect.Right = ImageRect.Left + w;
}

}  // namespace

// Paints one position of the header: 0 to count - 1 are sections and count is the empty stretch
// after the last one. The section's data comes from a message to the header window, which
// HeaderWndProc passes on to the list. The canvas's clip region and brush colour are restored on
// both the normal and the exception path.
void PaintListHeaderItem(HWND Header, Integer Index, TkvCanvas* Canvas, TCustomImageList* Images,
                         TkvLookAndFeel* LookAndFeel) {
  const Integer count = static_cast<Integer>(SendMessage(Header, HDM_GETITEMCOUNT, 0, 0));
  RECT window;
  GetWindowRect(Header, &window);
  // The window's rectangle is in screen coordinates, so only its size is kept and the origin
  // becomes zero.
  const TRect whole(0, 0, window.Right - window.Left, window.Bottom - window.Top);
  if (count == 0) {
    Canvas->FillTiled(whole, nullptr, false);
    return;
  }
  THeaderItemInfo info;
  SendMessage(Header, HeaderItemInfoRequest, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&info));
  TkvCustomLookAndFeelPainterClass painter = LookAndFeel->ActivePainter();
  // The empty stretch is extended 10 pixels past the window, which puts its right border out of
  // sight.
  if (Index == count)
    info.Rect.Right = whole.Right + 10;
  else if (!LookAndFeel->GetNativeStyle() && LookAndFeel->GetKind() == lfUltraFlat)
    info.Rect.Right += 1;
  const TRect content = painter->HeaderSectionContentBounds(info.Rect, kvbsNormal);
  TRect textArea = RectInflated(content, -4, 0);
  // Keeps the text out of the 11 pixels at the right where the sort mark is drawn.
  if (info.SortOrder != 0) textArea.Right -= 11;
  const bool withImage = Images && info.ImageIndex >= 0;
  TRect imageRect;
  if (withImage) PlaceListHeaderImage(Canvas, Images, info, textArea, imageRect);

  const TColor brushColor = Canvas->CurrentBrush()->GetColor();
  TkvRegion* savedClip = Canvas->CopyClipRegion();
  try {
    Canvas->ClipToRect(info.Rect);
    painter->PaintHeaderSection(Canvas, info.Rect, textArea, TkvBorders{bRight}, kvAllBorders, info.State,
                                info.Alignment, vaCenter, false, true, info.Text, Canvas->CurrentFont(),
                                Canvas->CurrentFont()->GetColor(), brushColor);
    // The section itself was clipped to its full rectangle; the image is held to the content area
    // so that it does not cover the borders.
    Canvas->ClipToRect(content);
    if (withImage)
      Canvas->DrawImageListItem(Images, imageRect.Left,
                                imageRect.Top + (imageRect.Bottom - imageRect.Top - Images->GetHeight()) / 2,
                                info.ImageIndex, true);
    if (info.SortOrder != 0) {
      // The painter may change the pen, so its colour is saved and put back around the sort mark.
      const TColor penColor = Canvas->CurrentPen()->GetColor();
      painter->PaintSortMark(Canvas, TRect(info.Rect.Right - 11, info.Rect.Top, info.Rect.Right - 4, info.Rect.Bottom),
                             info.SortOrder == 1);
      Canvas->CurrentPen()->SetColor(penColor);
    }
  } catch (...) {
    Canvas->ApplyClipRegion(savedClip, roSet, true);
    Canvas->SetBrushColor(brushColor);
    throw;
  }
  Canvas->ApplyClipRegion(savedClip, roSet, true);
  Canvas->SetBrushColor(brushColor);
}

// ---- A list view's header --------------------------------------------------------------------

namespace {
const char* const kHeaderProperty = "kvListViewHeader";
}  // namespace

// The window property links a header window to its object. If it is missing, or the object no
// longer holds this window, the message gets default handling, so HeaderWndProc runs only for a
// header it has taken.
LRESULT ListViewHeaderProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  auto* header = static_cast<TkvListViewHeader*>(GetProp(Window, kHeaderProperty));
  if (!header || header->FHandle != Window) return DefWindowProc(Window, Message, WParam, LParam);
  return header->HeaderWndProc(Message, WParam, LParam);
}

// The container is fetched through a callback at each use instead of being stored, and the code
// that calls it copes with a null result.
TkvListViewHeader::TkvListViewHeader(TCustomListView* List, TkvCanvas* Canvas,
                                     std::function<TkvContainer*()> Container, std::function<void()> PaintHeader)
    : FList(List), FCanvas(Canvas), FContainer(std::move(Container)), FPaintHeader(std::move(PaintHeader)) {}

// Undoes Take while the window still exists. A property left behind would make the window
// procedure use a destroyed object. If the window went first, WM_NCDESTROY has already cleared
// FHandle and nothing is done here.
TkvListViewHeader::~TkvListViewHeader() {
  if (FHandle && IsWindow(FHandle)) {
    RemoveProp(FHandle, kHeaderProperty);
    if (FDefProc) SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefProc));
  }
}

// Takes over one header window; a null window or a second one is ignored. The property is set
// before the procedure is swapped, so the first message already finds its object. The style
// changes last because that sends messages through the new procedure, which needs FDefProc.
void TkvListViewHeader::Take(HWND Window) {
  if (!Window || FHandle) return;
  FHandle = Window;
  SetProp(Window, kHeaderProperty, this);
  FDefProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListViewHeaderProc)));
  SetWindowLong(Window, GWL_STYLE, GetWindowLong(Window, GWL_STYLE) | HDS_HOTTRACK);
}

// Expects the parameters of WM_PARENTNOTIFY: the event in the low word of WParam and the child's
// handle in LParam. A child is taken only if its class name is exactly that of the header control.
void TkvListViewHeader::ChildCreated(WPARAM WParam, LPARAM LParam) {
  if (LOWORD(WParam) != WM_CREATE || FHandle) return;
  char name[80] = {};
  GetClassName(reinterpret_cast<HWND>(LParam), name, sizeof name);
  if (std::strcmp(name, WC_HEADER) == 0) Take(reinterpret_cast<HWND>(LParam));
}

void TkvListViewHeader::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

// The caller must have attached a device context to the canvas, as HeaderWndProc does. Without a
// look-and-feel nothing is painted.
void TkvListViewHeader::PaintSections() {
  TCanvas* canvas = FCanvas->GetCanvas();
  canvas->GetBrush()->SetColor(clBtnFace);
  canvas->SetFont(FList->GetFont());
  canvas->GetFont()->SetColor(clBtnText);
  TkvContainer* container = FContainer();
  TkvLookAndFeel* lookAndFeel = container ? container->GetLookAndFeel() : nullptr;
  if (!lookAndFeel) return;
  // The loop includes the column count itself, so the stretch after the last section is painted
  // too.
  for (Integer i = 0; i <= FList->GetColumns()->GetCount(); ++i)
    PaintListHeaderItem(FHandle, i, FCanvas, FList->GetSmallImages(), lookAndFeel);
}

LRESULT TkvListViewHeader::HeaderWndProc(UINT Message, WPARAM WParam, LPARAM LParam) {
  // Copies are kept because WM_NCDESTROY clears both members before the message is passed on, and
  // handling a message can lead to that too.
  HWND header = FHandle;
  WNDPROC previous = FDefProc;
  switch (Message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      HDC dc = reinterpret_cast<HDC>(WParam);
      PAINTSTRUCT paint;
      // A device context supplied by the sender is used as it is. BeginPaint and EndPaint are
      // paired only when none came in WParam.
      if (!dc) dc = BeginPaint(header, &paint);
      TCanvas* canvas = FCanvas->GetCanvas();
      try {
        canvas->SetHandle(dc);
        FCanvas->TakeObjectsFromDC(dc);
        FPaintHeader();
      } catch (...) {
        // The canvas lets go of the device context before EndPaint releases it, so it never holds
        // a dead handle.
        canvas->SetHandle(nullptr);
        if (!WParam) EndPaint(header, &paint);
        throw;
      }
      canvas->SetHandle(nullptr);
      if (!WParam) EndPaint(header, &paint);
      return 0;
    }
    // Reports the background as erased, which avoids flicker because painting covers the header.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
      // The header control handles the press first, since it is what captures the mouse. FHandle
      // is tested again because that call may have destroyed the window.
      LRESULT result = CallWindowProc(previous, header, Message, WParam, LParam);
      if (FHandle && FList->GetColumnClick() && GetCapture() == header) FPressedSection = HeaderSectionAtCursor();
      return result;
    }
    case WM_CAPTURECHANGED:
      // The pressed section is invalidated while its index is still known; the later repaint then
      // finds -1 and draws it unpressed.
      if (FPressedSection != -1) {
        RECT r = HeaderSectionRect(FPressedSection);
        InvalidateRect(header, &r, FALSE);
      }
      FPressedSection = -1;
      return CallWindowProc(previous, header, Message, WParam, LParam);
    case WM_NCDESTROY: {
      // Detaches completely before the last message goes to the previous procedure, so the
      // destructor finds nothing left to undo.
      RemoveProp(header, kHeaderProperty);
      SetWindowLongPtr(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      FHandle = nullptr;
      FDefProc = nullptr;
      return CallWindowProc(previous, header, Message, WParam, LParam);
    }
    // The list answers, so that a descendant may change what a section shows.
    case HeaderItemInfoRequest: return FList->Perform(Message, WParam, LParam);
    default: return CallWindowProc(previous, header, Message, WParam, LParam);
  }
}

// Fills the answer for one display position. Info is reset first, so the stretch after the last
// column has an empty text and no image, while its rectangle and state are still computed.
void TkvListViewHeader::ItemInfo(Integer Position, THeaderItemInfo& Info) {
  Info = THeaderItemInfo();
  if (Position < FList->GetColumns()->GetCount()) {
    TListColumn* column = FList->GetColumns()->GetItems(Position);
    Info.ImageIndex = column->GetImageIndex();
    Info.Alignment = column->GetAlignment();
    Info.Text = column->GetCaption();
    Info.SortOrder = 0;
  } else {
    Info.ImageIndex = -1;
  }
  Info.Rect = HeaderSectionBounds(Position);
  Info.State = HeaderSectionState(Position);
}

// Sections can be dragged into another order, so a position from the left must be translated
// before it is used as an item index.
Integer TkvListViewHeader::HeaderOrderToIndex(Integer Position) {
  return static_cast<Integer>(SendMessage(FHandle, HDM_ORDERTOINDEX, static_cast<WPARAM>(Position), 0));
}

// The rectangle starts zeroed, so a request the header rejects gives an empty one.
TRect TkvListViewHeader::HeaderSectionRect(Integer Index) {
  RECT r{};
  SendMessage(FHandle, HDM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  return r;
}

TRect TkvListViewHeader::HeaderSectionBounds(Integer Position) {
  const Integer count = FList->GetColumns()->GetCount();
  if (Position < count) return HeaderSectionRect(HeaderOrderToIndex(Position));
  RECT client;
  ::GetClientRect(FHandle, &client);
  TRect r = client;
  // The remainder begins where the last section in display order ends: with a client width of 300
  // and a last section ending at 240, it is 240 to 300. Without columns it is the whole client
  // area.
  if (count > 0) r.Left = HeaderSectionRect(HeaderOrderToIndex(count - 1)).Right;
  return r;
}

Integer TkvListViewHeader::HeaderSectionAtCursor() {
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(FHandle, &p);
  HDHITTESTINFO hit;
  hit.pt = p;
  SendMessage(FHandle, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // A press on a divider starts resizing, so it counts as no section and nothing is shown as
  // pressed.
  if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) return -1;
  return hit.iItem;
}

Integer TkvListViewHeader::HeaderHotSection() {
  POINT p;
  GetCursorPos(&p);
  // The hit test looks at coordinates alone, so this check rules out a cursor over another window
  // that covers the header.
  if (WindowFromPoint(p) != FHandle) return -1;
  ::ScreenToClient(FHandle, &p);
  HDHITTESTINFO hit;
  hit.pt = p;
  SendMessage(FHandle, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit.iItem;
}

// The first match wins: disabled container, pressed, hot, then normal. Hit tests report item
// indexes, so the position is translated before it is compared with FPressedSection or the hot
// section.
TkvButtonState TkvListViewHeader::HeaderSectionState(Integer Position) {
  TkvContainer* container = FContainer();
  if (container && !container->GetEnabled()) return kvbsDisabled;
  const Integer index = HeaderOrderToIndex(Position);
  if (index == FPressedSection) return kvbsPressed;
  // Hot tracking needs clickable columns, and a single column with an image turns it off for the
  // whole header.
  bool hotTracking = FList->GetColumnClick();
  for (Integer i = 0; hotTracking && i < FList->GetColumns()->GetCount(); ++i)
    if (FList->GetColumns()->GetItems(i)->GetImageIndex() != -1) hotTracking = false;
  if (hotTracking && index == HeaderHotSection()) return kvbsHot;
  return kvbsNormal;
}
