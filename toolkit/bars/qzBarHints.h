#pragma once
// The layout of hints and screen tips and the one hint window of all managers (sources:
// qzBarScreenTipViewInfo.cpp, qzBarHints.cpp).

#include "toolkit/bars/qzBarScreenTips.h"

// ---- Hints -----------------------------------------------------------------------------------

class TqzBarHintWindow;

// Lays the content of a hint out and paints it.
class TqzBarCustomHintViewInfo : public TObject {
  TAVREN_CLASS(TqzBarCustomHintViewInfo, TObject)
 public:
  explicit TqzBarCustomHintViewInfo(TqzBarManager* AManager) : FManager(AManager) {}
  virtual void Calculate(TCanvas* ACanvas) = 0;
  virtual bool IsScreenTip() { return false; }
  virtual void Paint(TCanvas* ACanvas) = 0;
  // The window takes the view info's mode and gets its handle.
  virtual void InitWindow(TqzBarHintWindow* AWindow);
  const TRect& GetBounds() const noexcept { return FBounds; }

 protected:
  TqzBarManager* FManager;
  TRect FBounds;
};

// A plain one-line hint with the item's shortcut.
class TqzBarHintViewInfo : public TqzBarCustomHintViewInfo {
  TAVREN_CLASS(TqzBarHintViewInfo, TqzBarCustomHintViewInfo)
 public:
  TqzBarHintViewInfo(TqzBarManager* AManager, const String& AHint, const String& AShortCut, const TPoint& APos);
  void Calculate(TCanvas* ACanvas) override;
  void Paint(TCanvas* ACanvas) override;
  void InitWindow(TqzBarHintWindow* AWindow) override;
  const String& GetText() const noexcept { return FText; }

 protected:
  virtual void AdjustSize(TSize& ASize);
  virtual void GetTextRect(TRect& ARect);
  virtual void DrawText(TCanvas* ACanvas);
  virtual void ApplyFont(TqzBarHintWindow* AWindow);

 private:
  String FText;
  TPoint FPos;
};

// A screen tip shown like a plain hint (its header or the hint as the only text), on the
// painter's screen-tip background.
class TqzBarLikeHintScreenTipViewInfo : public TqzBarHintViewInfo {
  TAVREN_CLASS(TqzBarLikeHintScreenTipViewInfo, TqzBarHintViewInfo)
 public:
  TqzBarLikeHintScreenTipViewInfo(TqzBarManager* AManager, const String& AHint, const String& AShortCut,
                                  const TPoint& APos, TqzBarPainter* APainter)
      : TqzBarHintViewInfo(AManager, AHint, AShortCut, APos), FPainter(APainter) {}
  bool IsScreenTip() override { return true; }
  void Paint(TCanvas* ACanvas) override;

 protected:
  void AdjustSize(TSize& ASize) override;
  void GetTextRect(TRect& ARect) override;

 private:
  TqzBarPainter* FPainter;
};

// The layout of one band of a shown screen tip: picture column, text and their rectangles.
class TqzBarScreenTipBandViewInfo : public TObject {
  TAVREN_CLASS(TqzBarScreenTipBandViewInfo, TObject)
 public:
  TqzBarScreenTipBandViewInfo(TqzBarCustomScreenTipBand* ABand, const String& AHint, const String& AShortCut);
  // The band's height for the tip's width; 0 for a band with neither text nor picture.
  Integer Measure(TCanvas* ACanvas, Integer AWidth, TqzBarPainter* APainter);
  void Arrange(Integer AWidth, Integer ATop, TqzBarPainter* APainter, Integer ABandHeight);
  void Paint(TCanvas* ACanvas, TqzBarPainter* APainter);
  const TRect& GetGlyphBounds() const noexcept { return FGlyphBounds; }
  const TRect& GetTextBounds() const noexcept { return FTextBounds; }
  const String& GetText() const noexcept { return FText; }

 private:
  Integer ColumnWidth() const;
  Integer Indent() const;
  Integer VerticalMargin(TqzBarPainter* APainter) const;
  bool HasGlyph() const { return !FBand->GetGlyph()->GetEmpty(); }

  TqzBarCustomScreenTipBand* FBand;
  String FText;
  Integer FTop = 0;
  Integer FWidth = 0;
  TSize FGlyphSize{};
  TSize FTextSize{};
  TRect FGlyphBounds;
  TRect FTextBounds;
};

// A screen tip laid out band under band: header, description with its picture, footer.
class TqzBarScreenTipViewInfo : public TqzBarCustomHintViewInfo {
  TAVREN_CLASS(TqzBarScreenTipViewInfo, TqzBarCustomHintViewInfo)
 public:
  TqzBarScreenTipViewInfo(TqzBarManager* AManager, TqzBarScreenTip* AScreenTip, TqzBarPainter* APainter,
                          const String& AHint, const String& AShortCut);
  ~TqzBarScreenTipViewInfo() override;
  void Calculate(TCanvas* ACanvas) override;
  bool IsScreenTip() override { return true; }
  void Paint(TCanvas* ACanvas) override;
  Integer GetBandCount() const { return static_cast<Integer>(FBands.size()); }
  TqzBarScreenTipBandViewInfo* GetBandViewInfo(Integer Index) const { return FBands[Index].get(); }

 protected:
  virtual TqzBarScreenTipBandViewInfo* CreateBandViewInfo(TqzBarCustomScreenTipBand* ABand);

 private:
  TqzBarScreenTip* FScreenTip;
  TqzBarPainter* FPainter;
  String FHint;
  String FShortCut;
  std::vector<std::unique_ptr<TqzBarScreenTipBandViewInfo>> FBands;
};

// The view info of a bar hint: a full screen tip when one is given and its repository shows
// descriptions, else a hint-like tip at the cursor (with the screen tip's header as its text when
// the tip has one of its own).
TqzBarCustomHintViewInfo* CreateHintViewInfo(TqzBarManager* AManager, const String& AHint, const String& AShortCut,
                                             TqzBarPainter* APainter, TqzBarScreenTip* AScreenTip);


// The one window through which every manager shows a plain hint or a screen tip.
class TqzBarHintWindow : public TkvBaseHintWindow {
  TAVREN_CLASS(TqzBarHintWindow, TkvBaseHintWindow)
  TAVREN_MESSAGES()
 public:
  explicit TqzBarHintWindow(TComponent* AOwner);
  ~TqzBarHintWindow() override;

  // Milliseconds before a hint shows and while it stays, after the mode of the last hint.
  virtual Integer GetShowDelay() const { return FScreenTipMode ? 900 : 1000; }
  virtual Integer GetHideDelay() const { return FScreenTipMode ? 200000 : 10000; }
  bool GetScreenTipMode() const noexcept { return FScreenTipMode; }
  void SetScreenTipMode(bool Value);
  // False when there is nothing to show; the window then stays hidden.
  virtual bool ShowHint(TqzBarManager* AManager, const String& AHint, const String& AShortCut);
  // Shows the view info (taken over) with its top-left corner at the screen point; false, and the
  // window stays hidden, when it lays out empty.
  bool ShowViewInfoAt(TqzBarCustomHintViewInfo* AInfo, const TPoint& APos);
  TqzBarCustomHintViewInfo* GetViewInfo() const noexcept { return FViewInfo.get(); }

 protected:
  void Paint() override;
  virtual void RecreateForMode();

 private:
  void WMShowWindow(TMessage& Message);
  void WMSize(TMessage& Message);
  // The view info (taken over) joins the window and lays itself out; false when it is empty.
  bool PrepareViewInfo(TqzBarCustomHintViewInfo* AInfo);
  // Shows the prepared view info at the screen point, on top of every window.
  void ShowPrepared(const TPoint& APos, const String& AText);
  // The window canvas with the window's font selected.
  TCanvas* PreparedCanvas();
  void FitClientToViewInfo();

  std::unique_ptr<TqzBarCustomHintViewInfo> FViewInfo;
  bool FScreenTipMode = false;
  TSize FRegionSize{};
};

// The hint window of all managers: made with the first manager, freed with the last.
TqzBarHintWindow* BarHintWindow();
void CreateBarHintWindow();
void FreeBarHintWindow();
// Stops the hint timers of a manager that goes and hides its hint.
void ForgetManagerHints(TqzBarManager* AManager);
