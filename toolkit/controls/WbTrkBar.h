/*
 * Keeps three kinds of state for one slider: the published settings, the images derived from them,
 * and the progress of the current mouse action. Setters that affect the picture mark it stale or
 * reload the thumb images, while the rest just store a value for later use. The protected virtuals
 * let a descendant change drawing, limit user moves or react to a new position. FTrackRect and
 * FThumbRect link the two halves: drawing writes them and mouse handling reads them.
 */
#pragma once
// The Wb track bar: a slider whose thumb is one of seven bitmap sets from the resources, recoloured
// at load time to the system's button colours, the highlight and a hot-track colour. It draws a
// framed track and tick marks (or lets the owner draw them), moves the thumb by keyboard, dragging
// and paging with auto-repeat, shows a hot thumb under the mouse, and lets the owner veto moves.

#include <memory>

#include "toolkit/controls/WbCommon.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TTimer;
class TWbTrackBar;

// tsXPPointer and tsXPBox can be chosen directly; with themes on they also stand in for tsPointer
// and tsBox.
enum TThumbStyle { tsBox, tsCustom, tsMixer, tsPointer, tsFlat, tsXPPointer, tsXPBox };
TAVREN_ENUM_INFO(TThumbStyle, tsBox, tsCustom, tsMixer, tsPointer, tsFlat, tsXPPointer, tsXPBox);
// tkOwnerDraw replaces the standard lines by a DrawTick call for each tick.
enum TTickStyle { tkStandard, tkOwnerDraw };
TAVREN_ENUM_INFO(TTickStyle, tkStandard, tkOwnerDraw);
// Affects the tsPointer image of a horizontal bar, and with it the side the ticks are on and the
// thumb's height on the track.
enum TPointerType { ptStandard, ptWin95 };
TAVREN_ENUM_INFO(TPointerType, ptStandard, ptWin95);
using TDrawTickEvent = TEvent<void(TWbTrackBar* TrackBar, TCanvas* Canvas, TPoint Location, Integer Index)>;

class TWbTrackBar : public TCustomControl {
  TAVREN_CLASS(TWbTrackBar, TCustomControl)
  TAVREN_MESSAGES()
 public:
  explicit TWbTrackBar(TComponent* AOwner);
  ~TWbTrackBar() override;

  // Returns the live bitmap: changing it raises the same event as assigning a new one and switches
  // ThumbStyle to tsCustom.
  TBitmap* GetCustomThumb() const { return FCustomThumb.get(); }
  virtual void SetCustomThumb(TBitmap* Value);
  TColor GetHighlightColor() const { return FHighlightColor; }
  virtual void SetHighlightColor(TColor Value);
  TColor GetHotTrackColor() const { return FHotTrackColor; }
  virtual void SetHotTrackColor(TColor Value);
  TWbHotTrackColorType GetHotTrackColorType() const { return FHotTrackColorType; }
  virtual void SetHotTrackColorType(TWbHotTrackColorType Value);
  Integer GetMax() const { return FMax; }
  virtual void SetMax(Integer Value);
  Integer GetMin() const { return FMin; }
  virtual void SetMin(Integer Value);
  TOrientation GetOrientation() const { return FOrientation; }
  virtual void SetOrientation(TOrientation Value);
  Word GetPageSize() const { return FPageSize; }
  // Needs no repaint, as it is read at the next page key or track press. With 0 those leave the
  // position where it is.
  void SetPageSize(Word Value) { FPageSize = Value; }
  TPointerType GetPointerType() const { return FPointerType; }
  virtual void SetPointerType(TPointerType Value);
  Integer GetPosition() const { return FPosition; }
  virtual void SetPosition(Integer Value);
  bool GetShowFocusRect() const { return FShowFocusRect; }
  // Stored without a repaint, so the frame changes when the bar is next painted.
  void SetShowFocusRect(bool Value) { FShowFocusRect = Value; }
  bool GetShowTicks() const { return FShowTicks; }
  virtual void SetShowTicks(bool Value);
  bool GetTabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
  TThumbStyle GetThumbStyle() const { return FThumbStyle; }
  virtual void SetThumbStyle(TThumbStyle Value);
  TColor GetTickColor() const { return FTickColor; }
  virtual void SetTickColor(TColor Value);
  TPositiveInteger GetTickStep() const { return FTickStep; }
  virtual void SetTickStep(TPositiveInteger Value);
  TTickStyle GetTickStyle() const { return FTickStyle; }
  virtual void SetTickStyle(TTickStyle Value);
  TColor GetTrackColor() const { return FTrackColor; }
  virtual void SetTrackColor(TColor Value);
  Word GetTrackOffset() const { return FTrackOffset; }
  virtual void SetTrackOffset(Word Value);
  TFrameStyle GetTrackFrame() const { return FTrackFrame; }
  virtual void SetTrackFrame(TFrameStyle Value);
  TColor GetTrackFrameColor() const { return FTrackFrameColor; }
  virtual void SetTrackFrameColor(TColor Value);
  Word GetTrackWidth() const { return FTrackWidth; }
  virtual void SetTrackWidth(Word Value);
  bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }
  TPositionChangingEvent GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(TPositionChangingEvent Value) { FOnChanging = Value; }
  TDrawTickEvent GetOnDrawTick() const { return FOnDrawTick; }
  void SetOnDrawTick(TDrawTickEvent Value) { FOnDrawTick = Value; }

  // The state the painting and the input work with.
  TRect GetThumbRect() const { return FThumbRect; }
  // The track as last drawn, empty before the first paint.
  TRect GetTrackRect() const { return FTrackRect; }
  Integer GetThumbWidth() const { return FThumbWidth; }
  Integer GetThumbHeight() const { return FThumbHeight; }
  TBitmap* GetThumbImage() const { return FThumb.get(); }
  TBitmap* GetHotThumbImage() const { return FThumbHot.get(); }
  bool IsSliding() const { return FSliding; }
  bool IsPaging() const { return FPaging; }
  bool IsHot() const { return FHot; }
  TTimer* GetRepeatTimer() const { return FTimer; }
  // The tick values DrawTicks would draw and where, for tests and owners.
  void TickPositions(std::vector<std::pair<Integer, Integer>>& Ticks);

 protected:
  // An override should call this version: it alone sets the private FTrackRect, without which
  // track clicks and drags have nothing to measure against.
  virtual void DrawTrack(TCanvas* Canvas);
  virtual void DrawTicks(TCanvas* Canvas);
  // Records the private FThumbRect, which hit tests and the next move's clean-up need, so an
  // override should call it too.
  virtual void DrawThumb(TCanvas* Canvas);
  // Lets a descendant refuse moves by key, paging or drag. Setting Position in code doesn't ask
  // it, and the value passed may still lie outside Min..Max.
  virtual bool CanMoveTo(Integer) { return true; }
  // Runs after the new position is stored and drawn.
  virtual void Change() { FOnChange(this); }
  virtual bool DoChanging(Integer NewPos);
  // Index is the tick's value, not its number: a step of 5 over 0..10 passes 0, 5 and 10.
  virtual void DrawTick(TCanvas* Canvas, TPoint Location, Integer Index) { FOnDrawTick(this, Canvas, Location, Index); }

  void Paint() override;
  void Loaded() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  void LoadThumbBitmaps();
  TThumbStyle EffectiveStyle() const;
  void UpdateBackground();
  // Travel of the thumb's left (or bottom) edge; below 0 when the control is too small for the
  // thumb.
  Integer TrackLength() const;
  void MarkStale();
  // The heavier form of MarkStale: it reloads the images first, because their size decides the
  // layout of track and ticks.
  void ThumbsChanged();
  void CustomThumbChanged(TObject* Sender);
  void TimerTick(TObject* Sender);
  void MoveTo(Int64 Value);
  void EndPaging();
  // Draws at once, outside a paint message, so that a move shows without delay.
  void RedrawThumb();
  void WMEraseBkgnd(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMFocusChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

  // Source image for tsCustom alone; the bitmaps used for drawing are cut from it and held
  // separately.
  std::unique_ptr<TBitmap> FCustomThumb;
  TColor FHighlightColor = clHighlight;
  TColor FHotTrackColor = 1350640;
  TWbHotTrackColorType FHotTrackColorType = htctActual;
  Integer FMax = 10;
  Integer FMin = 0;
  TOrientation FOrientation = orHorizontal;
  Word FPageSize = 1;
  TPointerType FPointerType = ptStandard;
  Integer FPosition = 0;
  bool FShowFocusRect = true;
  bool FShowTicks = true;
  bool FTabOnEnter = false;
  TThumbStyle FThumbStyle = tsPointer;
  TColor FTickColor = clBtnShadow;
  TPositiveInteger FTickStep = 1;
  TTickStyle FTickStyle = tkStandard;
  TColor FTrackColor = cl3DLight;
  Word FTrackOffset = 20;
  TFrameStyle FTrackFrame = fsStatus;
  TColor FTrackFrameColor = clBtnShadow;
  Word FTrackWidth = 8;
  bool FTransparent = false;
  TNotifyEvent FOnChange;
  TPositionChangingEvent FOnChanging;
  TDrawTickEvent FOnDrawTick;

  // FBackground is the bar without its thumb; the others are rebuilt together by LoadThumbBitmaps
  // and share one size.
  std::unique_ptr<TBitmap> FThumb, FThumbHot, FThumbMask, FThumbDisabled, FBackground;
  // Measured along and across the track, not as bitmap width and height; FHalfWidth rounds down,
  // so 11 gives 5.
  Integer FThumbWidth = 0, FThumbHeight = 0, FHalfWidth = 0;
  // Client coordinates from the latest drawing; an empty FThumbRect means there is no old thumb to
  // erase.
  TRect FTrackRect, FThumbRect;
  // True at first, so the first Paint builds FBackground before anything is copied from it.
  bool FStale = true;
  // True from a left press on the thumb until the left button is released.
  bool FSliding = false;
  bool FPaging = false;
  // Has a meaning while FPaging is true: the direction of the press that began it.
  bool FPagingUp = false;
  bool FHot = false;
  // Offset of the grip from the thumb's centre, subtracted from the mouse position during a drag.
  TPoint FGrab;
  // Where the track was pressed; timer repeats use this point even if the mouse has moved since.
  TPoint FPressPoint;
  TTimer* FTimer = nullptr;  // owned as a component
  HCURSOR FHorizontalCursor = nullptr;
  HCURSOR FVerticalCursor = nullptr;
};

void WbTrkBarStart();
