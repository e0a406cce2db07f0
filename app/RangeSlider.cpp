/*
 * Keeps a selected range and a position inside it both as values and as places of pictures on a
 * track, and converts between the two. Set from code, the values are stored first and the pictures
 * placed from them, and no event is raised. Dragged by the mouse, the pictures move first and the
 * values are read back from their pixels, so a drag is only as fine as the track's pixels. Each
 * grip has its own mouse handlers: down sets the grip's flag and GrabOffset, move goes through
 * DragHandle and reports the result, up clears both.
 */
#include "app/RangeSlider.h"

#include <algorithm>

#include "rtl/ClassRegistry.h"
#include "rtl/Math.h"
#include "rtl/TypInfo.h"

// The pictures are still null here: nothing that measures the track or places a grip may be called
// until the form has been read.
TframSeekBar::TframSeekBar(TComponent* AOwner) : TFrame(AOwner) {}

// ---- Values and pixels --------------------------------------------------------------------------

Double TframSeekBar::TrackLeft() const { return imgBackground->GetLeft() + 7; }
// The outer 7 pixels at each end of the track picture are not part of the scale: a picture at Left
// 0 and 214 wide has its scale from pixel 7 to 207, 200 pixels long.
Double TframSeekBar::TrackWidth() const { return imgBackground->GetWidth() - 14; }
Double TframSeekBar::TrackRight() const { return imgBackground->GetLeft() + imgBackground->GetWidth() - 7; }

// The value scale starts at 0 at the track's left end; Min only bounds SetStart.
Double TframSeekBar::ValueOf(Double X) const {
  const Double width = TrackWidth();
  // A track picture 14 pixels wide or less leaves nothing to divide by, and any pixel then reads
  // as 0. Otherwise, with 0..1000 on 200 pixels from pixel 7, pixel 57 reads as 1000 * 50 / 200 =
  // 250.
  return width > 0 ? (FMax - FMin) * (X - TrackLeft()) / width : 0;
}

// A value outside the range is placed at the track's end: placed as given, an end time typed far
// past a file's end would make the band millions of pixels wide, an image the program cannot paint.
Double TframSeekBar::PixelOf(Double Value) const {
  // The division has no check of its own and relies on SetAll keeping FMax above FMin.
  return std::clamp(TrackLeft() + Value / (FMax - FMin) * TrackWidth(), TrackLeft(), TrackRight());
}

// ---- Placing from values ------------------------------------------------------------------------

void TframSeekBar::FitBand() {
  imgSel->SetLeft(imgStart->GetLeft() + imgStart->GetWidth());
  // The handles can be crossed for a moment: SetAll places the start while the end handle still
  // stands at its old place. The band is then 0 wide until PlaceEnd fits it again.
  imgSel->SetWidth(std::max<Integer>(imgEnd->GetLeft() - imgSel->GetLeft(), 0));
}

// A handle placed past the marker takes the marker along.
void TframSeekBar::PlaceStart() {
  // The handle's right edge marks the value, so its width is taken off: a start at pixel 57 puts a
  // handle 10 pixels wide at Left 47.
  imgStart->SetLeft(Integer(Round(PixelOf(FStart) - imgStart->GetWidth())));
  FitBand();
  if (FStart > FPosition) {
    FPosition = FStart;
    PlacePosition();
  }
}

void TframSeekBar::PlaceEnd() {
  // The end handle marks its value with its left edge, so no width is taken off.
  imgEnd->SetLeft(Integer(Round(PixelOf(FEnd))));
  FitBand();
  if (FPosition > FEnd) {
    FPosition = FEnd;
    PlacePosition();
  }
}

void TframSeekBar::PlacePosition() {
  // The marker's middle marks the value; ReadPosition adds the same half width back.
  imgPosition->SetLeft(Integer(Round(PixelOf(FPosition) - imgPosition->GetWidth() / 2.0)));
}

void TframSeekBar::CentreOnTrack(TImage* Handle) {
  Handle->SetTop(
      Integer(Round(imgBackground->GetTop() - (Handle->GetHeight() - imgBackground->GetHeight()) / 2.0)));
  // Where a handle and the marker overlap, the handle must be on top to be seen and to get the
  // mouse.
  Handle->BringToFront();
}

void TframSeekBar::SetAll(Int64 Min, Int64 Max, Int64 Start, Int64 End, Int64 Position) {
  FMin = Double(Min);
  FMax = Max > Min ? Double(Max) : Double(Min) + 1;
  FStart = Double(Start);
  FEnd = Double(End);
  FPosition = Double(Position);
  // All five values are stored before this, because placing a handle compares it with FPosition
  // and may change that.
  PlaceStart();
  CentreOnTrack(imgStart);
  PlaceEnd();
  CentreOnTrack(imgEnd);
  FitBand();
  PlacePosition();
}

void TframSeekBar::SetPosition(Double X) {
  if (X < FStart || X > FEnd) return;
  FPosition = X;
  PlacePosition();
}

void TframSeekBar::SetStart(Double X) {
  // The marker does not limit X: a start between the marker and the end is accepted, and
  // PlaceStart moves the marker.
  if (X == FStart || X < FMin || X > FEnd) return;
  FStart = X;
  PlaceStart();
}

void TframSeekBar::SetEnd(Double X) {
  if (X == FEnd || X < FStart || X > FMax) return;
  FEnd = X;
  PlaceEnd();
}

void TframSeekBar::SetActive(bool Enabled) {
  SetEnabled(Enabled);
  for (TImage* image : {imgBackground, imgStart, imgEnd, imgPosition, imgSel}) image->SetEnabled(Enabled);
}

// ---- Dragging -----------------------------------------------------------------------------------

void TframSeekBar::DragHandle(TGrip Grip, Integer X) {
  // X is counted from the picture's own left edge, and the picture moves with the mouse, so this
  // is the step still to go. A band grabbed at 12 and now reporting 15 moves by 3, which puts the
  // pointer at 12 again.
  const Integer delta = X - GrabOffset;
  switch (Grip) {
    case gStart: {
      Integer l = imgStart->GetLeft() + delta;
      bool touching = false;
      if (l + imgStart->GetWidth() < TrackLeft()) {
        l = Integer(Round(TrackLeft() - imgStart->GetWidth()));
      } else if (l + imgStart->GetWidth() >= imgEnd->GetLeft()) {
        l = imgEnd->GetLeft() - imgStart->GetWidth();
        touching = true;
      }
      imgStart->SetLeft(l);
      FitBand();
      // Unlike SetStart, a drag brings the marker to the handle wherever it stood in the band.
      imgPosition->SetLeft(
          Integer(Round(imgStart->GetLeft() + imgStart->GetWidth() - imgPosition->GetWidth() / 2.0)));
      // On a 200 pixel scale of 0..1000 a pixel is worth 5: a start set to 123 stands at pixel 32
      // and reads back as 125 if dragged away and returned there.
      ReadStart();
      ReadPosition();
      // Touching the end handle, the start takes the end's own value rather than its pixel's, so
      // an empty selection reads as one.
      if (touching) FStart = FPosition = FEnd;
      break;
    }
    case gSelection: {
      const Integer l = imgSel->GetLeft() + delta;
      // Against an end the band stops where it is rather than sliding up to the end.
      if (l < TrackLeft() || l + imgSel->GetWidth() > TrackRight()) return;
      // All four pictures shift by the same step, so the band keeps its width in pixels.
      imgSel->SetLeft(l);
      imgPosition->SetLeft(imgPosition->GetLeft() + delta);
      imgStart->SetLeft(l - imgStart->GetWidth());
      imgEnd->SetLeft(l + imgSel->GetWidth());
      ReadPosition();
      ReadEnd();
      ReadStart();
      break;
    }
    case gEnd: {
      Integer l = imgEnd->GetLeft() + delta;
      bool touching = false;
      if (l > TrackRight()) {
        l = Integer(Round(TrackRight()));
      } else if (l <= imgStart->GetLeft() + imgStart->GetWidth()) {
        l = imgStart->GetLeft() + imgStart->GetWidth();
        touching = true;
      }
      imgEnd->SetLeft(l);
      FitBand();
      imgPosition->SetLeft(Integer(Round(imgEnd->GetLeft() - imgPosition->GetWidth() / 2.0)));
      ReadEnd();
      ReadPosition();
      if (touching) FEnd = FPosition = FStart;
      break;
    }
    case gPosition: {
      const Integer l = imgPosition->GetLeft() + delta;
      const Double c = l + imgPosition->GetWidth() / 2.0;
      // A step that would take the marker's middle out of the band is dropped whole, and the
      // position keeps its value.
      if (c < imgStart->GetLeft() + imgStart->GetWidth() || c > imgEnd->GetLeft()) return;
      imgPosition->SetLeft(l);
      ReadPosition();
      break;
    }
  }
}

bool TframSeekBar::DraggingOtherThan(TGrip Grip) const {
  // Relies on TGrip running from gStart to gPosition without gaps, as its values index FDragging.
  for (int g = gStart; g <= gPosition; ++g)
    if (g != Grip && FDragging[g]) return true;
  return false;
}

// ---- Mouse --------------------------------------------------------------------------------------

void TframSeekBar::imgStartMouseDown(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (!DragEnabled) return;
  FDragging[gStart] = true;
  // With no offset kept, the first move brings the handle's left edge to the pointer.
  GrabOffset = 0;
  OnHandleDown(this, 1, Button, FStart, FEnd);
}

void TframSeekBar::imgStartMouseMove(TObject*, TShiftState, Integer X, Integer) {
  if (!DragEnabled || !FDragging[gStart] || DraggingOtherThan(gStart)) return;
  DragHandle(gStart, X);
  OnHandleMove(this, 1, FStart, FEnd);
}

void TframSeekBar::imgStartMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (!DragEnabled) return;
  // Cleared before the event, so the receiver finds the drag already over.
  FDragging[gStart] = false;
  GrabOffset = 0;
  OnHandleUp(this, 1, Button, FStart, FEnd);
}

void TframSeekBar::imgEndMouseDown(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (!DragEnabled) return;
  FDragging[gEnd] = true;
  GrabOffset = 0;
  OnHandleDown(this, 2, Button, FStart, FEnd);
}

void TframSeekBar::imgEndMouseMove(TObject*, TShiftState, Integer X, Integer) {
  if (!DragEnabled || !FDragging[gEnd] || DraggingOtherThan(gEnd)) return;
  DragHandle(gEnd, X);
  OnHandleMove(this, 2, FStart, FEnd);
}

void TframSeekBar::imgEndMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (!DragEnabled) return;
  FDragging[gEnd] = false;
  GrabOffset = 0;
  OnHandleUp(this, 2, Button, FStart, FEnd);
}

void TframSeekBar::imgSelMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer) {
  if (!DragEnabled) return;
  FDragging[gSelection] = true;
  // Keeps the grabbed pixel of the band under the pointer.
  GrabOffset = X;
  OnSelectionDown(this, FStart, FEnd, FPosition);
}

void TframSeekBar::imgSelMouseMove(TObject*, TShiftState, Integer X, Integer) {
  if (!DragEnabled || !FDragging[gSelection]) return;
  DragHandle(gSelection, X);
  OnSelectionMove(this, FStart, FEnd, FPosition);
}

void TframSeekBar::imgSelMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  if (!DragEnabled) return;
  FDragging[gSelection] = false;
  GrabOffset = 0;
  OnSelectionUp(this, FStart, FEnd, FPosition);
}

void TframSeekBar::imgPositionMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer) {
  if (!DragEnabled) return;
  FDragging[gPosition] = true;
  GrabOffset = X;
  OnPositionDown(this, FPosition);
}

void TframSeekBar::imgPositionMouseMove(TObject*, TShiftState, Integer X, Integer) {
  if (!DragEnabled || !FDragging[gPosition] || DraggingOtherThan(gPosition)) return;
  DragHandle(gPosition, X);
  OnPositionMove(this, FPosition);
}

void TframSeekBar::imgPositionMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  if (!DragEnabled) return;
  FDragging[gPosition] = false;
  GrabOffset = 0;
  OnPositionUp(this, FPosition);
}

TAVREN_CLASS_IMPL_PUBLISHED(TframSeekBar,
    FIELD(imgClient), FIELD(imgBackground), FIELD(imgStart), FIELD(imgEnd), FIELD(imgSel), FIELD(imgPosition),
    METHOD(imgStartMouseDown), METHOD(imgStartMouseMove), METHOD(imgStartMouseUp),
    METHOD(imgEndMouseDown), METHOD(imgEndMouseMove), METHOD(imgEndMouseUp),
    METHOD(imgSelMouseDown), METHOD(imgSelMouseMove), METHOD(imgSelMouseUp),
    METHOD(imgPositionMouseDown), METHOD(imgPositionMouseMove), METHOD(imgPositionMouseUp))

void RangeSliderStart() { RegisterClasses({TframSeekBar::ClassInfo()}); }
