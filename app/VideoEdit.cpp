#include "app/VideoEdit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "core/GlobalFun.h"
#include "engine/SelRect.h"
#include "gdi/Gdi.h"
#include "gdi/Modules.h"
#include "rtl/ClassRegistry.h"
#include "rtl/FileUtils.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"
#include "vcl/Graphics.h"

namespace {

// Milliseconds to 100-ns ticks, in 64 bits: past 214.7 s the product leaves 32 bits.
Int64 Ticks(Int64 Milliseconds) { return Milliseconds * 10000; }

// Ticks of the crop page's timer (300 ms) that draw the same still before a paused preview's
// timer rests: about two seconds.
constexpr int kStillsBeforeRest = 7;

// Whether a picture of Width x Height has the shape of one shown ShownWidth x ShownHeight: a
// shown width is rounded to whole pixels, and a still may be a smaller copy of the picture.
bool SameShape(Integer Width, Integer Height, Double ShownWidth, Double ShownHeight) {
  return std::abs(Width * ShownHeight - Height * ShownWidth) <= 0.01 * Height * ShownWidth;
}

// A rectangle of a picture of size From at the same place in one of size To.
TRect ScaleRect(const TRect& Rect, TSize From, TSize To) {
  if (From == To || From.cx <= 0 || From.cy <= 0) return Rect;
  auto across = [&](Integer v) { return Integer(Round(Double(v) * To.cx / From.cx)); };
  auto down = [&](Integer v) { return Integer(Round(Double(v) * To.cy / From.cy)); };
  return TRect{across(Rect.Left), down(Rect.Top), across(Rect.Right), down(Rect.Bottom)};
}

}  // namespace

// ---- Creation and opening -----------------------------------------------------------------------

void TFormVideoEdit::FormCreate(TObject*) {
  RangeSlider->SetDoubleBuffered(true);
  RangeSlider->OnPositionDown = MakeEvent<&TFormVideoEdit::RangePositionDown>(this);
  RangeSlider->OnPositionUp = MakeEvent<&TFormVideoEdit::RangePositionUp>(this);
  RangeSlider->OnHandleDown = MakeEvent<&TFormVideoEdit::RangeHandleDown>(this);
  RangeSlider->OnHandleMove = MakeEvent<&TFormVideoEdit::RangeHandleMove>(this);
  RangeSlider->OnHandleUp = MakeEvent<&TFormVideoEdit::RangeHandleUp>(this);
  RangeSlider->OnSelectionDown = MakeEvent<&TFormVideoEdit::RangeSelectionDown>(this);
  RangeSlider->OnSelectionMove = MakeEvent<&TFormVideoEdit::RangeSelectionMove>(this);
  RangeSlider->OnSelectionUp = MakeEvent<&TFormVideoEdit::RangeSelectionUp>(this);
  RangeSlider->SetAll(0, 1000, 0, 1000, 0);
  RangeSlider->SetActive(true);
  RangeSlider->DragEnabled = true;
}

void TFormVideoEdit::Open(TMediaPlayer* Player, TPlayContext* Context) {
  FPlayer = Player;
  FContext = Context;
  TTaskInfo* task = Context->Task;

  // The editor serves every file in turn: what the last one left is put back first.
  TimerUpdatePos->SetEnabled(false);
  DropCropWindow();
  ShowCropSurface(false);
  cbLetterBox->SetItemIndex(task->LetterboxMode);

  FPlayer->Play(Context->Path, PanelPlay->GetHandle(), MakeEvent<&TFormVideoEdit::OnPlayerState>(this));
  FPlayer->Seek(task->StartTime, task->EndTime - task->StartTime);

  trbVolume->SetPosition(task->Volume);
  trbBrightness->SetPosition(task->Brightness);
  trbContrast->SetPosition(task->Contrast);
  // A bar left where the last file had it reports no change, yet the new preview starts without
  // effects: they are handed on either way.
  trbVolumeChange(this);
  trbBrightnessChange(this);
  trbContrastChange(this);

  edtStart->SetText(FormatTicks(true, task->StartTime));
  edtEnd->SetText(FormatTicks(true, task->EndTime));
  edtLength->SetText(FormatTicks(true, task->EndTime - task->StartTime));

  // A duration of 0 still gives the bar a range to convert pixels with.
  RangeSlider->SetAll(0, std::max<Int64>(Round(Context->Duration / 10000.0), 1), Round(task->StartTime / 10000.0),
                      Round(task->EndTime / 10000.0), Round(task->StartTime / 10000.0));

  if (Context->HasVideo) {
    SetUpCrop();
    for (TWbTabSheet* page : {tshVideo, tshTrim, tshCrop}) page->SetEnabled(true);
  } else {
    SetCropSpins(task->Crop, task->Crop.Right, task->Crop.Bottom);
    tshVideo->SetEnabled(false);
    tshCrop->SetEnabled(false);
    tshTrim->SetEnabled(true);
  }
}

void TFormVideoEdit::OnPlayerState(Integer State) {
  FPaused = State == kPlayerPaused;
  if (State == kPlayerPlaying) {
    PictureMoved();
    ImagePlay->SetVisible(false);
    ImagePause->SetVisible(true);
  } else if (State == kPlayerPaused) {
    TimerUpdatePos->SetEnabled(false);
    ImagePlay->SetVisible(true);
    ImagePause->SetVisible(false);
  }
}

void TFormVideoEdit::ImagePlayClick(TObject*) { FPlayer->Resume(); }

void TFormVideoEdit::ImagePauseClick(TObject*) { FPlayer->Pause(); }

// ---- Pages --------------------------------------------------------------------------------------

void TFormVideoEdit::SelectPage(TWbTabSheet* Page) {
  // Chosen by code, the crop page switches its surface as a click on its tab does.
  if (FContext && FContext->HasVideo) ShowCropSurface(Page == tshCrop);
  pgcClip->SetActivePage(Page);
  // However the editor was opened before, it starts at the page's first control; a page that
  // takes no input leaves the focus on the tabs.
  Page->SelectFirst();
  if (!Page->ContainsControl(GetActiveControl()) && pgcClip->CanFocus()) SetActiveControl(pgcClip);
}

void TFormVideoEdit::ShowEffectPage() { SelectPage(FContext && !FContext->HasVideo ? tshTrim : tshVideo); }

void TFormVideoEdit::ShowTrimPage() { SelectPage(tshTrim); }

void TFormVideoEdit::ShowCropPage() { SelectPage(FContext && FContext->HasVideo ? tshCrop : tshTrim); }

void TFormVideoEdit::pgcClipChanging(TObject*, Integer NewIndex, bool&) {
  if (!FContext || !FContext->HasVideo) return;
  if (NewIndex == tshCrop->GetPageIndex())
    ShowCropSurface(true);
  else if (pgcClip->GetActivePage() == tshCrop)
    ShowCropSurface(false);
}

void TFormVideoEdit::ShowCropSurface(bool Crop) {
  const bool crop = Crop && CropReady();
  PanelPlay->SetVisible(!crop);
  PanelCrop->SetVisible(crop);
  tmrUpdateCrop->SetEnabled(crop);
  FSameStills = 0;
  // Hidden, the page needs no picture: the next tick takes a new one.
  if (!crop) DropSnapshot();
}

void TFormVideoEdit::PictureMoved() {
  TimerUpdatePos->SetEnabled(true);
  if (PanelCrop->GetVisible()) tmrUpdateCrop->SetEnabled(true);
  FSameStills = 0;
}

// ---- Effects ------------------------------------------------------------------------------------

void TFormVideoEdit::trbVolumeChange(TObject*) {
  lblVolume->SetCaption(Format("%d%%", trbVolume->GetPosition()));
  if (FPlayer) FPlayer->SetVolume(trbVolume->GetPosition());
}

void TFormVideoEdit::trbBrightnessChange(TObject*) {
  lblBrightness->SetCaption(Format("%d%%", trbBrightness->GetPosition()));
  if (FPlayer) FPlayer->SetBrightness(trbBrightness->GetPosition());
}

void TFormVideoEdit::trbContrastChange(TObject*) {
  lblContrast->SetCaption(Format("%d%%", trbContrast->GetPosition()));
  if (FPlayer) FPlayer->SetContrast(trbContrast->GetPosition());
}

void TFormVideoEdit::btnResetEffectClick(TObject*) {
  trbBrightness->SetPosition(0);
  trbContrast->SetPosition(0);
  trbVolume->SetPosition(100);
}

// ---- Trim ---------------------------------------------------------------------------------------

Int64 TFormVideoEdit::TrimTime(TWbMaskEdit* Edit) const {
  // Past the field's longest time (99:99:99.999 reads as over 100 hours) the time is that longest
  // one: its hours would no longer fit the field, which at the next opening would show it garbled
  // and OK would store the garbled time.
  constexpr Int64 kLongestShown = ((99 * 60 + 59) * 60 + 59) * 1000 + 999;
  return std::min<Int64>(ParseTimeText(Edit->GetText()), kLongestShown);
}

void TFormVideoEdit::btnStartEndApplyClick(TObject*) {
  const Int64 s = TrimTime(edtStart), e = TrimTime(edtEnd);
  edtLength->SetText(FormatMilliseconds(true, e - s));
  RangeSlider->SetStart(Double(s));
  RangeSlider->SetEnd(Double(e));
  FPlayer->Seek(Ticks(s), Ticks(e - s));
  // A paused preview's timers rest; woken, they show the picture sought, not the old one.
  PictureMoved();
}

void TFormVideoEdit::btnResetTrimClick(TObject*) {
  edtStart->SetText("00:00:00.000");
  edtEnd->SetText(FormatTicks(true, FContext->Duration));
  edtLength->SetText(FormatTicks(true, FContext->Duration));
  RangeSlider->SetStart(0);
  RangeSlider->SetEnd(FContext->Duration / 10000.0);
  FPlayer->Seek(0, FContext->Duration);
  PictureMoved();
}

void TFormVideoEdit::edtStartValidateError(TObject*, String& ErrorMsg) {
  ErrorMsg = "Invalid input time, xx:xx:xx.xxx";
  edtStart->Undo();
}

void TFormVideoEdit::TimerUpdatePosTimer(TObject*) {
  try {
    const Int64 pos = FPlayer->Position();
    RangeSlider->SetPosition(pos / 10000.0);
    // At the end time in the edit the selection is applied again, which seeks back to its start.
    // The preview holds at the file's end, which the edit's time may lie past: it shows the
    // length to the nearest millisecond (a sound file seldom ends on a whole one), or was typed
    // longer. Past the file's end the loop goes back there.
    Int64 end = Ticks(TrimTime(edtEnd));
    if (FContext->Duration > 0) end = std::min(end, FContext->Duration);
    if (pos >= end) btnStartEndApplyClick(this);
    // A paused preview stands where it was moved to, which one tick shows.
    if (FPaused) TimerUpdatePos->SetEnabled(false);
  } catch (...) {
    // Off first, so that a failing player does not raise again on every tick.
    TimerUpdatePos->SetEnabled(false);
    throw;
  }
}

void TFormVideoEdit::ShowRangeTexts(Double Start, Double End) {
  const Int64 s = Int64(std::trunc(Start)), e = Int64(std::trunc(End));
  edtStart->SetText(FormatMilliseconds(true, s));
  edtEnd->SetText(FormatMilliseconds(true, e));
  edtLength->SetText(FormatMilliseconds(true, e - s));
}

void TFormVideoEdit::SeekRange(Double Start, Double End) {
  FPlayer->Seek(Round(Start * 10000), Round((End - Start) * 10000));
  PictureMoved();
  ShowRangeTexts(Start, End);
}

void TFormVideoEdit::SelectTrimPage() {
  TimerUpdatePos->SetEnabled(false);
  if (pgcClip->GetActivePage() != tshTrim) ShowTrimPage();
}

void TFormVideoEdit::RangePositionDown(TObject*, Double) { TimerUpdatePos->SetEnabled(false); }

void TFormVideoEdit::RangePositionUp(TObject*, Double Position) {
  const Int64 p = Round(Position);
  FPlayer->Seek(Ticks(p), Ticks(TrimTime(edtEnd) - p));
  PictureMoved();
}

void TFormVideoEdit::RangeHandleDown(TObject*, Integer, TMouseButton, Double, Double) { SelectTrimPage(); }

void TFormVideoEdit::RangeHandleMove(TObject*, Integer, Double Start, Double End) { ShowRangeTexts(Start, End); }

void TFormVideoEdit::RangeHandleUp(TObject*, Integer, TMouseButton, Double Start, Double End) {
  SeekRange(Start, End);
}

void TFormVideoEdit::RangeSelectionDown(TObject*, Double, Double, Double) { SelectTrimPage(); }

void TFormVideoEdit::RangeSelectionMove(TObject*, Double Start, Double End, Double) { ShowRangeTexts(Start, End); }

void TFormVideoEdit::RangeSelectionUp(TObject*, Double Start, Double End, Double) { SeekRange(Start, End); }

// ---- Crop ---------------------------------------------------------------------------------------

Double TFormVideoEdit::SourcePixelWidth() const {
  const TSize pixel = FContext->Task->PixelAspect;
  return pixel.cx > 0 && pixel.cy > 0 ? Double(pixel.cx) / pixel.cy : 1.0;
}

void TFormVideoEdit::SetUpCrop() {
  const Integer w = FContext->Width, h = FContext->Height;
  // A picture without a size gets no crop window, and its crop stays as it is.
  if (w <= 0 || h <= 0) {
    FPicture = TSize{};
    SetCropSpins(FContext->Task->Crop, FContext->Task->Crop.Right, FContext->Task->Crop.Bottom);
    return;
  }
  FFittedFrom = TSize{};
  FitCrop(TSize{w, h}, SourcePixelWidth(), FContext->Task->Crop);
}

void TFormVideoEdit::FitCrop(TSize Picture, Double PixelWidth, const TRect& Crop) {
  DropCropWindow();
  FPicture = Picture;
  FPixelWidth = PixelWidth;
  const Integer w = Picture.cx, h = Picture.cy;
  // The picture is fitted as it is shown: a source pixel of a 4:3 DVD is 8/9 as wide as high.
  const Double pixelWidth = PixelWidth;
  const Double shownWidth = w * pixelWidth;
  const Double W = PanelCrop->GetWidth(), H = PanelCrop->GetHeight();
  const Double mx = W / shownWidth, my = H / h;
  if (mx > my) {
    const Integer o = Integer(std::abs(Round((W - shownWidth * my) / 2)));
    FCropWindowRect = TRect{o, 0, Integer(W) - o, Integer(H)};
    FCropScale = my;
  } else {
    const Integer o = Integer(std::abs(Round((H - h * mx) / 2)));
    FCropWindowRect = TRect{0, o, Integer(W), Integer(H) - o};
    FCropScale = mx;
  }
  FCropScaleAcross = FCropScale * pixelWidth;
  FCropWindow = SCCreateSelrectWnd(PanelCrop->GetHandle(), GetModuleHandleA(""), FCropWindowRect.Left,
                                   FCropWindowRect.Top, FCropWindowRect.Width(), FCropWindowRect.Height());
  if (!FCropWindow) return;
  SCSetMSGWnd(GetHandle());
  SCSetMSGRectID(WM_SELRECT);
  SetCropSpins(Crop, w, h);
  CropChange(this);
}

TRect TFormVideoEdit::SpinRect() const {
  return TRect{Integer(Round(speLeft->GetValue())), Integer(Round(speTop->GetValue())),
               Integer(Round(speRight->GetValue())), Integer(Round(speBottom->GetValue()))};
}

TRect TFormVideoEdit::CropIn(TSize Picture) const {
  const TRect spins = SpinRect();
  // Scaled there and back, a crop would move by the rounding: one the user has not touched since
  // the page took another picture's shape is the one it was on that picture.
  if (Picture == FFittedFrom && spins == FFittedSpins) return FFittedCrop;
  return ScaleRect(spins, FPicture, Picture);
}

void TFormVideoEdit::FollowPictureShape(Integer Width, Integer Height) {
  if (SameShape(Width, Height, FPicture.cx * FPixelWidth, FPicture.cy)) return;
  // A recording whose pictures change their size (a television channel going from 720 x 576 to
  // 1280 x 720) shows each picture in its own shape, its crop in its own pixels, as the
  // conversion scales the source's crop to each picture. The source's shape again is the
  // source's pixels; another picture's, the still's own square ones.
  const TSize source{FContext->Width, FContext->Height};
  const Double sourcePixel = SourcePixelWidth();
  const bool first = SameShape(Width, Height, source.cx * sourcePixel, source.cy);
  const TSize next = first ? source : TSize{Width, Height};
  const TRect crop = CropIn(next);
  FFittedFrom = FPicture;
  FFittedCrop = SpinRect();
  FitCrop(next, first ? sourcePixel : 1.0, crop);
  FFittedSpins = SpinRect();
}

void TFormVideoEdit::SetCropSpins(const TRect& Crop, Integer Width, Integer Height) {
  speLeft->SetMax(Width);
  speRight->SetMax(Width);
  speTop->SetMax(Height);
  speBottom->SetMax(Height);
  speTop->SetValue(Crop.Top);
  speLeft->SetValue(Crop.Left);
  speRight->SetValue(Crop.Right);
  speBottom->SetValue(Crop.Bottom);
}

void TFormVideoEdit::CropChange(TObject*) {
  if (!CropReady() || FTakingReport) return;
  FWindowSelection = TRect{Integer(Round(speLeft->GetValue() * FCropScaleAcross)),
                           Integer(Round(speTop->GetValue() * FCropScale)),
                           Integer(Round(speRight->GetValue() * FCropScaleAcross)),
                           Integer(Round(speBottom->GetValue() * FCropScale))};
  SCSetRect(FWindowSelection.Left, FWindowSelection.Top, FWindowSelection.Right, FWindowSelection.Bottom);
}

Double TFormVideoEdit::ToSource(Integer Side, Integer WindowExtent, Integer PictureExtent, Double Scale) const {
  return Side >= WindowExtent ? PictureExtent : Side / Scale;
}

bool TFormVideoEdit::MoveCrop(const TRect& Reported) {
  if (Reported.Width() != FWindowSelection.Width() || Reported.Height() != FWindowSelection.Height()) return false;
  const Integer w = FPicture.cx, h = FPicture.cy;
  const Double width = speRight->GetValue() - speLeft->GetValue(), height = speBottom->GetValue() - speTop->GetValue();
  if (width < 0 || height < 0 || width > w || height > h) return false;
  // Each side converted on its own would round the width and height anew at every pixel of the
  // move; a side on the window's far edge puts the crop on the picture's.
  const Double left = Reported.Right >= FCropWindowRect.Width()
                          ? w - width
                          : std::clamp<Double>(Round(Reported.Left / FCropScaleAcross), 0, w - width);
  const Double top = Reported.Bottom >= FCropWindowRect.Height()
                         ? h - height
                         : std::clamp<Double>(Round(Reported.Top / FCropScale), 0, h - height);
  speLeft->SetValue(left);
  speTop->SetValue(top);
  speRight->SetValue(left + width);
  speBottom->SetValue(top + height);
  return true;
}

void TFormVideoEdit::WMSelRect(TMessage& Message) {
  if (!CropReady() || !Message.WParam) return;
  const auto* rect = reinterpret_cast<const int32_t*>(Message.WParam);
  const TRect reported{rect[0], rect[1], rect[2], rect[3]};
  FTakingReport = true;
  try {
    if (!MoveCrop(reported)) {
      const Integer across = FCropWindowRect.Width(), down = FCropWindowRect.Height();
      speLeft->SetValue(ToSource(rect[0], across, FPicture.cx, FCropScaleAcross));
      speTop->SetValue(ToSource(rect[1], down, FPicture.cy, FCropScale));
      speRight->SetValue(ToSource(rect[2], across, FPicture.cx, FCropScaleAcross));
      speBottom->SetValue(ToSource(rect[3], down, FPicture.cy, FCropScale));
    }
  } catch (...) {
    FTakingReport = false;
    throw;
  }
  FTakingReport = false;
  // The window keeps what it reported; the next report is measured against that.
  FWindowSelection = reported;
}

void TFormVideoEdit::btnCropResetClick(TObject*) {
  cbLetterBox->SetItemIndex(lbFullScreen);
  if (!CropReady()) return;
  speLeft->SetValue(0);
  speTop->SetValue(0);
  speRight->SetValue(FPicture.cx);
  speBottom->SetValue(FPicture.cy);
  CropChange(this);
}

void TFormVideoEdit::tmrUpdateCropTimer(TObject*) {
  try {
    std::optional<size_t> still;  // none while the player has no picture
    if (TakeSnapshot()) {
      const Integer width = FSnapshot->GetWidth(), height = FSnapshot->GetHeight();
      FollowPictureShape(width, height);
      ShowStill();
      if (FPaused)
        still = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(FSnapshot->GetScanLine(0)),
                                                                size_t(width) * size_t(height) * 4));
    }
    // Paused, the still rests once it has stayed the same a while (a seek's picture may take
    // a moment to decode). What it was is kept as a hash of its pixels, not a copy of them.
    if (!FPaused) return;
    if (still == FStill) {
      if (++FSameStills >= kStillsBeforeRest) tmrUpdateCrop->SetEnabled(false);
    } else {
      FStill = still;
      FSameStills = 0;
    }
  } catch (...) {
    tmrUpdateCrop->SetEnabled(false);
    throw;
  }
}

bool TFormVideoEdit::TakeSnapshot() {
  // The player's picture goes straight into the bitmap the still is scaled from, which is made
  // anew only when the picture's size changes: on a 4K source each copy is 32 MB.
  auto pixels = [this] { return FSnapshot ? static_cast<Byte*>(FSnapshot->GetScanLine(0)) : nullptr; };
  auto capacity = [this] { return FSnapshot ? FSnapshot->GetWidth() * FSnapshot->GetHeight() * 4 : 0; };
  Integer size = capacity(), width = 0, height = 0;
  FPlayer->GetSnapshot(pixels(), size, width, height);
  if (width <= 0 || height <= 0 || Int64(width) * height * 4 != size) return false;
  if (!FSnapshot || FSnapshot->GetWidth() != width || FSnapshot->GetHeight() != height) {
    FSnapshot.reset();
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    // The player writes rows top to bottom without gaps, as a new bitmap's lie.
    if (height > 1 && static_cast<Byte*>(bitmap->GetScanLine(1)) - static_cast<Byte*>(bitmap->GetScanLine(0)) !=
                          ptrdiff_t(width) * 4)
      return false;
    FSnapshot = std::move(bitmap);
    size = capacity();
    FPlayer->GetSnapshot(pixels(), size, width, height);
    if (width != FSnapshot->GetWidth() || height != FSnapshot->GetHeight() || size != capacity()) return false;
  }
  return true;
}

void TFormVideoEdit::ShowStill() {
  // The still (the picture as shown, in square pixels) is brought to the fitted picture's size,
  // taking the nearest pixel, and handed to the selection window as a bitmap file.
  const Integer Width = FSnapshot->GetWidth(), Height = FSnapshot->GetHeight();
  const Integer width = Integer(Trunc(Width * FCropScale)), height = Integer(Trunc(Height * FCropScale));
  if (width <= 0 || height <= 0) return;
  TBitmap fitted;
  fitted.SetPixelFormat(pf32bit);
  fitted.SetSize(width, height);
  HDC target = fitted.GetCanvas()->GetHandle();
  SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, 0, 0, width, height, FSnapshot->GetCanvas()->GetHandle(), 0, 0, Width, Height, SRCCOPY);
  if (FSnapFile.empty()) FSnapFile = MakeTempFileName("snap");
  fitted.SaveToFile(FSnapFile);
  SCDrawBackGround(FSnapFile.c_str());
}

TFormVideoEdit::~TFormVideoEdit() {
  if (!FSnapFile.empty()) DeleteFile(FSnapFile);
}

void TFormVideoEdit::DropSnapshot() {
  FSnapshot.reset();
  FStill.reset();
  FSameStills = 0;
}

bool TFormVideoEdit::CropToStore(TRect& Crop) const {
  const Integer w = FContext->Width, h = FContext->Height;
  // Without a picture size the spins hold the file's own crop, bounded by it, and it stays as it is.
  const bool sized = w > 0 && h > 0;
  auto clamp = [sized](Int64 v, Integer hi) { return Integer(sized ? std::clamp<Int64>(v, 0, hi) : v); };
  // The conversion takes the crop in the source's pixels, whichever picture the page shows.
  const TRect spins = sized ? CropIn(TSize{w, h}) : SpinRect();
  const Integer l = clamp(spins.Left, w), r = clamp(spins.Right, w);
  const Integer t = clamp(spins.Top, h), b = clamp(spins.Bottom, h);
  Crop = TRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  return !sized || (Crop.Left < Crop.Right && Crop.Top < Crop.Bottom);
}

// ---- OK and closing -----------------------------------------------------------------------------

void TFormVideoEdit::ButtonOKClick(TObject*) {
  const Int64 start = Ticks(TrimTime(edtStart)), end = Ticks(TrimTime(edtEnd));
  // An empty or reversed range would give the conversion a length of 0 or less; the editor stays
  // open.
  if (end <= start) {
    ShowError("The end time must be after the start time.");
    SetModalResult(mrNone);
    return;
  }
  TRect crop{};
  if (!CropToStore(crop)) {
    ShowError("The crop rectangle is empty.");
    SetModalResult(mrNone);
    return;
  }
  TTaskInfo* task = FContext->Task;
  task->Volume = trbVolume->GetPosition();
  task->Brightness = trbBrightness->GetPosition();
  task->Contrast = trbContrast->GetPosition();
  task->Crop = crop;
  task->LetterboxMode = cbLetterBox->GetItemIndex();
  task->StartTime = start;
  task->EndTime = end;
}

void TFormVideoEdit::FormClose(TObject*, TCloseAction&) {
  TimerUpdatePos->SetEnabled(false);
  tmrUpdateCrop->SetEnabled(false);
  if (FPlayer) FPlayer->Stop();
  DropCropWindow();
  DropSnapshot();
}

void TFormVideoEdit::DropCropWindow() {
  if (CropReady()) SCDestroySelrectWnd();
  FCropWindow = nullptr;
  FCropWindowRect = {};
  FWindowSelection = {};
}

TAVREN_CLASS_IMPL_PUBLISHED(TFormVideoEdit,
    FIELD(pnlBack), FIELD(PanelPlay), FIELD(PanelCrop), FIELD(ImagePlay), FIELD(ImagePause), FIELD(RangeSlider),
    FIELD(pgcClip), FIELD(tshVideo), FIELD(tshTrim), FIELD(tshCrop), FIELD(ButtonOK), FIELD(ButtonCancel),
    FIELD(TimerUpdatePos), FIELD(tmrUpdateCrop), FIELD(WbGroupBox1), FIELD(trbBrightness), FIELD(lblBrightness),
    FIELD(trbContrast), FIELD(lblContrast), FIELD(WbGroupBox2), FIELD(trbVolume), FIELD(lblVolume),
    FIELD(btnResetEffect), FIELD(edtStart), FIELD(edtEnd), FIELD(edtLength), FIELD(btnStartApply),
    FIELD(btnEndApply), FIELD(btnResetTrim), FIELD(cbLetterBox), FIELD(speLeft), FIELD(speTop), FIELD(speRight),
    FIELD(speBottom), FIELD(btnCropReset), METHOD(FormCreate), METHOD(FormClose), METHOD(ImagePlayClick),
    METHOD(ImagePauseClick), METHOD(trbVolumeChange), METHOD(trbBrightnessChange), METHOD(trbContrastChange),
    METHOD(btnResetEffectClick), METHOD(btnStartEndApplyClick), METHOD(btnResetTrimClick),
    METHOD(edtStartValidateError), METHOD(TimerUpdatePosTimer), METHOD(tmrUpdateCropTimer),
    METHOD(pgcClipChanging), METHOD(ButtonOKClick), METHOD(CropChange), METHOD(btnCropResetClick))

TAVREN_MESSAGE_TABLE(TFormVideoEdit, MESSAGE_HANDLER(WM_SELRECT, WMSelRect))

TAVREN_CLASS_IMPL(TPlayContext)

void VideoEditStart() { RegisterClasses({TFormVideoEdit::ClassInfo()}); }
