// Plain hints and the hint window shared by every bar manager.

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarPainter.h"
#include "vcl/MessageMap.h"

namespace {

// Lays out, paints and shows hints in a single window shared by the managers. ShowHint gets a view
// info from the hinted object, from the painter of the bar window or as a plain text hint.
// PrepareViewInfo lets it set up the window's mode and font and only then measures it, and
// ShowPrepared places the window. Paint draws from the same view info, which the window owns until
// it is hidden or another hint replaces it.
TqzBarHintWindow* gHintWindow = nullptr;

}  // namespace

TqzBarHintWindow* BarHintWindow() { return gHintWindow; }

// Repeated calls keep the existing window.
void CreateBarHintWindow() {
  if (!gHintWindow) gHintWindow = new TqzBarHintWindow(nullptr);
}

void FreeBarHintWindow() {
  delete gHintWindow;
  // Cleared so that BarHintWindow returns null and a later create call makes a new window.
  gHintWindow = nullptr;
}

// ---- View infos ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TqzBarCustomHintViewInfo)
TAVREN_CLASS_IMPL(TqzBarHintViewInfo)

void TqzBarCustomHintViewInfo::InitWindow(TqzBarHintWindow* AWindow) {
  // The mode is set before the handle is asked for, because the window style depends on it.
  AWindow->SetScreenTipMode(IsScreenTip());
  AWindow->HandleNeeded();
}

// An empty hint drops its shortcut too, so an empty text means there is nothing to show.
TqzBarHintViewInfo::TqzBarHintViewInfo(TqzBarManager* AManager, const String& AHint, const String& AShortCut,
                                       const TPoint& APos)
    : TqzBarCustomHintViewInfo(AManager), FText(AHint.empty() ? String() : AHint + AShortCut), FPos(APos) {}

// Measures the text, wrapped at the width of the work area round the hint's point. The bounds
// start at 0, 0; the screen position is added when the window is shown. Empty text gives empty
// bounds, which makes PrepareViewInfo return false.
void TqzBarHintViewInfo::Calculate(TCanvas* ACanvas) {
  if (FText.empty()) {
    FBounds = TRect();
    return;
  }
  TRect workArea;
  WorkAreaAtPoint(FPos, workArea);
  RECT r{0, 0, workArea.Width(), 0};
  ::DrawText(ACanvas->GetHandle(), FText.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
  TSize size{r.Right - r.Left, r.Bottom - r.Top};
  AdjustSize(size);
  FBounds = TRect(0, 0, size.cx, size.cy);
}

void TqzBarHintViewInfo::AdjustSize(TSize& ASize) {
  ASize.cx += 6;
  ASize.cy += 6;
}

// The margins are 3 pixels at the left and top but 1 at the right and bottom, which leaves the
// text 2 pixels more than it measured. Text of 100 by 13 gives bounds of 106 by 19 and a text area
// from (3, 3) to (105, 18).
void TqzBarHintViewInfo::GetTextRect(TRect& ARect) {
  ARect = TRect(FBounds.Left + 3, FBounds.Top + 3, FBounds.Right - 1, FBounds.Bottom - 1);
}

void TqzBarHintViewInfo::DrawText(TCanvas* ACanvas) {
  TRect textRect;
  GetTextRect(textRect);
  RECT r = textRect;
  ACanvas->GetBrush()->SetStyle(bsClear);
  // The text is drawn by the Windows call on the bare handle, so the canvas must first select its
  // font and the clear brush.
  ACanvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
  ::DrawText(ACanvas->GetHandle(), FText.c_str(), -1, &r, DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK);
}

void TqzBarHintViewInfo::Paint(TCanvas* ACanvas) {
  RECT r = FBounds;
  DrawEdge(ACanvas->GetHandle(), &r, BDR_RAISEDOUTER, BF_RECT);
  DrawText(ACanvas);
}

// The font has to be set here, before Calculate, since measuring uses the window's font.
void TqzBarHintViewInfo::InitWindow(TqzBarHintWindow* AWindow) {
  TqzBarCustomHintViewInfo::InitWindow(AWindow);
  AWindow->SetCaption(FText);
  ApplyFont(AWindow);
  AWindow->SetColor(Application()->GetHintColor());
}

// Without a manager, or when the manager wants the system font, the status bar font of Windows is
// used, with size 8 as the fallback if it can't be read.
void TqzBarHintViewInfo::ApplyFont(TqzBarHintWindow* AWindow) {
  TFont* font = AWindow->GetFont();
  if (!FManager || FManager->GetUseSystemFont()) {
    NONCLIENTMETRICS metrics;
    // Windows checks this size to know the structure's layout, so it must be filled in before the
    // call.
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
      font->SetHandle(CreateFontIndirect(&metrics.lfStatusFont));
    else
      font->SetSize(8);
  } else {
    font->Assign(FManager->GetFont());
  }
  // Set last, because assigning a whole font would replace the colour.
  font->SetColor(Screen()->GetHintFont()->GetColor());
}

// ---- Hint window ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TqzBarHintWindow)
TAVREN_MESSAGE_TABLE(TqzBarHintWindow, MESSAGE_HANDLER(WM_SHOWWINDOW, WMShowWindow), MESSAGE_HANDLER(WM_SIZE, WMSize))

TqzBarHintWindow::TqzBarHintWindow(TComponent* AOwner) : TkvBaseHintWindow(AOwner) {
  SetColor(clInfoBk);
  SetNeedEraseBackground(true);
  // No animation.
  SetAnimationStyle(9);
}

TqzBarHintWindow::~TqzBarHintWindow() = default;

// Hiding the old window sends WM_SHOWWINDOW, which frees the current view info, so a new one must
// not be stored before this call.
void TqzBarHintWindow::SetScreenTipMode(bool Value) {
  if (FScreenTipMode == Value) return;
  if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
  FScreenTipMode = Value;
  // A recreated window has no region; the zero size makes WMSize shape it even if its size is the
  // same as before.
  FRegionSize = TSize{};
  SetDoubleBuffered(Value);
  RecreateForMode();
}

void TqzBarHintWindow::RecreateForMode() {
  // The window style depends on the mode: the window is made again.
  if (HandleAllocated()) RecreateWnd();
}

// With no manager or no hinted object both casts give null, and a plain hint at the cursor is
// made.
bool TqzBarHintWindow::ShowHint(TqzBarManager* AManager, const String& AHint, const String& AShortCut) {
  FViewInfo.reset();
  TObject* hintObject = AManager ? AManager->GetHintObject() : nullptr;
  IqzBarHintProvider* provider = hintObject ? dynamic_cast<IqzBarHintProvider*>(hintObject) : nullptr;
  TPoint cursor;
  GetCursorPos(&cursor);
  auto* barWindow = dynamic_cast<TCustomqzBarControl*>(hintObject);
  std::unique_ptr<TqzBarCustomHintViewInfo> info;
  if (provider)
    info.reset(provider->CreateHintViewInfo(AHint, AShortCut));
  else if (barWindow)
    info.reset(barWindow->Painter()->CreateHintViewInfo(AManager, AHint, nullptr, AShortCut));
  else
    info = std::make_unique<TqzBarHintViewInfo>(AManager, AHint, AShortCut, cursor);
  if (!PrepareViewInfo(info.release())) return false;
  // Placing comes after the layout because it needs the hint's height. A plain hint keeps the
  // cursor position.
  TPoint pos = cursor;
  if (provider)
    provider->GetHintPosition(cursor, FViewInfo->GetBounds().Height(), pos);
  else if (barWindow)
    barWindow->Painter()->ClassRef()->PlaceHint(barWindow, TRect(), cursor, FViewInfo->GetBounds().Height(), pos);
  ShowPrepared(pos, AHint);
  return true;
}

// The view info is taken over even when the result is false, so the caller must not free it.
bool TqzBarHintWindow::ShowViewInfoAt(TqzBarCustomHintViewInfo* AInfo, const TPoint& APos) {
  FViewInfo.reset();
  if (!PrepareViewInfo(AInfo)) return false;
  ShowPrepared(APos, "");
  return true;
}

// AInfo must not be null. It is held locally during InitWindow, so it is freed if that throws.
bool TqzBarHintWindow::PrepareViewInfo(TqzBarCustomHintViewInfo* AInfo) {
  std::unique_ptr<TqzBarCustomHintViewInfo> info(AInfo);
  // Switching the mode hides the window, and hiding frees the shown view info: the new one joins
  // the window only after that.
  info->InitWindow(this);
  FViewInfo = std::move(info);
  FViewInfo->Calculate(PreparedCanvas());
  const TRect& bounds = FViewInfo->GetBounds();
  return bounds.Width() > 0 && bounds.Height() > 0;
}

void TqzBarHintWindow::ShowPrepared(const TPoint& APos, const String& AText) {
  const TRect& bounds = FViewInfo->GetBounds();
  SetWindowZOrder(GetHandle(), HWND_TOPMOST, false, 0);
  ActivateHint(TRect(APos.X, APos.Y, APos.X + bounds.Width(), APos.Y + bounds.Height()), AText);
  // Done after ActivateHint has placed the window, so that the client area has the size of the
  // laid-out content.
  FitClientToViewInfo();
}

TCanvas* TqzBarHintWindow::PreparedCanvas() {
  TCanvas* canvas = GetCanvas();
  canvas->GetFont()->Assign(GetFont());
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
  return canvas;
}

// Sizes are set only where they differ, so a window that already fits gets no further size
// messages.
void TqzBarHintWindow::FitClientToViewInfo() {
  const TRect& bounds = FViewInfo->GetBounds();
  if (GetClientWidth() != bounds.Width()) SetClientWidth(bounds.Width());
  if (GetClientHeight() != bounds.Height()) SetClientHeight(bounds.Height());
}

void TqzBarHintWindow::Paint() {
  if (!FViewInfo) return;
  // Normally sized when shown already: a resize here would change the surface being painted.
  FitClientToViewInfo();
  FViewInfo->Paint(PreparedCanvas());
}

void TqzBarHintWindow::WMShowWindow(TMessage& Message) {
  // A zero WParam means the window is being hidden; the view info goes then, whichever code hid
  // it.
  if (!Message.WParam) FViewInfo.reset();
  InheritedMessage(Message);
}

void TqzBarHintWindow::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  if (!FScreenTipMode || !HandleAllocated()) return;
  // Setting the region may report the size again: shape the window once per size.
  TSize size{GetWidth(), GetHeight()};
  if (size.cx == FRegionSize.cx && size.cy == FRegionSize.cy) return;
  // Stored before the region is set, so that a nested size message with the same size stops at the
  // check above.
  FRegionSize = size;
  // The region leaves out its right and bottom edges, hence the extra pixel: a 200 by 50 window
  // takes 201 by 51. Windows owns the region after this call, so it is not deleted here.
  SetWindowRgn(GetHandle(), CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 2, 2), TRUE);
}
