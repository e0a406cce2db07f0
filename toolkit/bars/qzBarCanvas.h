#pragma once
// The shared bar canvas and the bars' hidden message window (source: qzBarCanvas.cpp).

#include "toolkit/bars/qzBarTypes.h"

// ---- The shared canvas -----------------------------------------------------------------------

// The one canvas all bar windows paint through; a paint redirects it to a device context or to
// another canvas and puts it back, in strict stack order.
class TqzBarCanvas : public TkvCanvas {
  TAVREN_CLASS(TqzBarCanvas, TkvCanvas)
 public:
  TqzBarCanvas();
  ~TqzBarCanvas() override;

  void PushPaintDC(HDC DC);
  void PushPaintCanvas(TCanvas* ACanvas);
  void PopPaintState();
  Integer PaintStateCount() const { return static_cast<Integer>(FStates.size()); }

 private:
  struct TqzBarCanvasState {
    TCanvas* PrevCanvas = nullptr;
    HDC PrevDC = nullptr;
    HDC DC = nullptr;
    int SavedDC = 0;
  };
  using TqzBarCanvasStates = std::vector<TqzBarCanvasState>;
  std::unique_ptr<TCanvas> FOwnCanvas;
  TqzBarCanvasStates FStates;
};

// The bars' hidden message window. It would wake the user-interface thread for worker threads
// when the bars run inside a library module; this program is never one, so it is the window only.
class TqzBarSystemController : public TkvMessageWindow {
  TAVREN_CLASS(TqzBarSystemController, TkvMessageWindow)
};
