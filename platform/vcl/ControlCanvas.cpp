// TControlCanvas and the two painted kinds of control: TCustomControl (a window of its own) and
// TGraphicControl (painted on its parent's window).

#include <algorithm>
#include <vector>

#include "rtl/SysUtils.h"
#include "vcl/Controls.h"
#include "vcl/DeviceContextScope.h"

namespace {
// Canvases holding a window DC, with the message depth at which each took it (1 outside any
// message), so that a window going away takes its DCs back first and each scope takes back
// what was lent inside it.
struct LentDc {
  TControlCanvas* canvas;
  Integer takenAt;
};
std::vector<LentDc>& CanvasesWithDC() {
  static std::vector<LentDc> list;
  return list;
}

// How deep the window procedures of the framework are nested.
Integer gMessageDepth = 0;

template <class Pred>
void FreeWhere(Pred Take) {
  if (CanvasesWithDC().empty()) return;
  std::vector<LentDc> list = CanvasesWithDC();
  for (const LentDc& lent : list)
    if (Take(lent)) lent.canvas->FreeHandle();
}
}  // namespace

TDeviceContextScope::TDeviceContextScope() { ++gMessageDepth; }

TDeviceContextScope::~TDeviceContextScope() {
  FreeWhere([](const LentDc& lent) { return lent.takenAt >= gMessageDepth && lent.canvas->GetLockCount() == 0; });
  --gMessageDepth;
}

void FreeDeviceContexts(HWND Window) {
  FreeWhere([Window](const LentDc& lent) { return lent.canvas->GetWindowHandle() == Window; });
}

TAVREN_CLASS_IMPL(TControlCanvas)

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  std::erase_if(CanvasesWithDC(), [this](const LentDc& lent) { return lent.canvas == this; });
}

void TControlCanvas::CreateHandle() {
  if (!FControl) {
    inherited::CreateHandle();
    return;
  }
  if (!FDeviceContext) {
    // A windowless control draws on its parent's window, moved to its origin and clipped to it.
    TControl* control = FControl;
    TPoint offset;
    while (!dynamic_cast<TWinControl*>(control)) {
      if (!control->GetParent())
        throw EInvalidOperation(Format("Control '%s' has no parent window", control->GetName()));
      offset = {offset.X + control->GetLeft(), offset.Y + control->GetTop()};
      control = control->GetParent();
    }
    auto* window = static_cast<TWinControl*>(control);
    HDC dc = GetDC(window->GetHandle());
    if (!dc) throw EOutOfResources("Error creating window device context");
    if (window != FControl) {
      SetViewportOrgEx(dc, offset.X, offset.Y, nullptr);
      IntersectClipRect(dc, 0, 0, FControl->GetWidth(), FControl->GetHeight());
    }
    FDeviceContext = dc;
    FWindowHandle = window->GetHandle();
    CanvasesWithDC().push_back({this, std::max<Integer>(gMessageDepth, 1)});
  }
  SetHandle(FDeviceContext);
}

// ---- TCustomControl -----------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TCustomControl, MESSAGE_HANDLER(WM_PAINT, WMPaint))

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::WMPaint(TMessage& Message) {
  FControlState.Include(csCustomPaint);
  try {
    InheritedMessage(Message);
  } catch (...) {
    FControlState.Exclude(csCustomPaint);
    throw;
  }
  FControlState.Exclude(csCustomPaint);
}

void TCustomControl::PaintWindow(HDC DC) {
  FCanvas->PaintOn(DC, [this] { Paint(); });
}

// ---- TGraphicControl ----------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TGraphicControl, MESSAGE_HANDLER(WM_PAINT, WMPaint))

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WMPaint(TMessage& Message) {
  if (Message.WParam == 0 || GetComponentState().Contains(csDestroying)) return;
  FCanvas->PaintOn(reinterpret_cast<HDC>(Message.WParam), [this] { Paint(); });
}
