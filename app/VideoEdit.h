#pragma once
// The clip editor: one source file's effects (volume, brightness, contrast, shown live in the
// preview), its time range (typed, or dragged on the seek bar, with a preview that loops inside
// it) and its crop rectangle (typed, or dragged over a still of the preview). Nothing reaches the
// file's job settings until OK.

#include <memory>
#include <optional>

#include "app/RangeSlider.h"
#include "core/Convert.h"
#include "toolkit/controls/WbBmpBtn.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbSpnEdt.h"
#include "toolkit/controls/WbTabs.h"
#include "toolkit/controls/WbTrkBar.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/MessageMap.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

// What the main window hands the editor for one editing.
class TPlayContext : public TObject {
  TAVREN_CLASS(TPlayContext, TObject)
 public:
  String Path;
  bool HasVideo = false;
  Integer Width = 0;   // source picture size in pixels
  Integer Height = 0;
  Int64 Duration = 0;  // 100 ns
  TTaskInfo* Task = nullptr;  // not owned
};

// The message the selection window sends when the user changes its rectangle.
constexpr UINT WM_SELRECT = WM_USER + 100;

class TFormVideoEdit : public TForm {
  TAVREN_CLASS(TFormVideoEdit, TForm)
  TAVREN_MESSAGES()
 public:
  using TForm::TForm;
  // Removes the still's file from the temporary folder.
  ~TFormVideoEdit() override;

  // Prepares the editor for one file and starts its preview; the caller then picks a page and
  // shows the editor modally.
  void Open(TMediaPlayer* Player, TPlayContext* Context);
  void ShowEffectPage();
  void ShowTrimPage();
  void ShowCropPage();
  // The player's state callback: 0 playing, 1 paused.
  void OnPlayerState(Integer State);
  // Screen pixels per pixel of the picture on the crop page as it is shown, which are also the
  // screen pixels per source pixel down; across, a source pixel of another shape than square (a
  // DVD's) takes GetCropScaleAcross.
  Double GetCropScale() const { return FCropScale; }
  Double GetCropScaleAcross() const { return FCropScaleAcross; }
  // Where the selection window lies on PanelCrop; empty while there is none.
  TRect GetCropWindowRect() const { return FCropWindowRect; }

  TWbPanel* pnlBack = nullptr;
  TPanel* PanelPlay = nullptr;
  TPanel* PanelCrop = nullptr;
  TImage* ImagePlay = nullptr;
  TImage* ImagePause = nullptr;
  TframSeekBar* RangeSlider = nullptr;
  TWbPageControl* pgcClip = nullptr;
  TWbTabSheet* tshVideo = nullptr;
  TWbTabSheet* tshTrim = nullptr;
  TWbTabSheet* tshCrop = nullptr;
  TButton* ButtonOK = nullptr;
  TButton* ButtonCancel = nullptr;
  TTimer* TimerUpdatePos = nullptr;
  TTimer* tmrUpdateCrop = nullptr;
  // Effect page.
  TWbGroupBox* WbGroupBox1 = nullptr;
  TWbTrackBar* trbBrightness = nullptr;
  TLabel* lblBrightness = nullptr;
  TWbTrackBar* trbContrast = nullptr;
  TLabel* lblContrast = nullptr;
  TWbGroupBox* WbGroupBox2 = nullptr;
  TWbTrackBar* trbVolume = nullptr;
  TLabel* lblVolume = nullptr;
  TWbBmpButton* btnResetEffect = nullptr;
  // Trim page.
  TWbMaskEdit* edtStart = nullptr;
  TWbMaskEdit* edtEnd = nullptr;
  TWbMaskEdit* edtLength = nullptr;
  TWbBmpButton* btnStartApply = nullptr;
  TWbBmpButton* btnEndApply = nullptr;
  TWbBmpButton* btnResetTrim = nullptr;
  // Crop page.
  TComboBox* cbLetterBox = nullptr;
  TWbSpinEdit* speLeft = nullptr;
  TWbSpinEdit* speTop = nullptr;
  TWbSpinEdit* speRight = nullptr;
  TWbSpinEdit* speBottom = nullptr;
  TWbBmpButton* btnCropReset = nullptr;

  // Handlers bound by the form.
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ImagePlayClick(TObject* Sender);
  void ImagePauseClick(TObject* Sender);
  void trbVolumeChange(TObject* Sender);
  void trbBrightnessChange(TObject* Sender);
  void trbContrastChange(TObject* Sender);
  void btnResetEffectClick(TObject* Sender);
  void btnStartEndApplyClick(TObject* Sender);
  void btnResetTrimClick(TObject* Sender);
  void edtStartValidateError(TObject* Sender, String& ErrorMsg);
  void TimerUpdatePosTimer(TObject* Sender);
  void tmrUpdateCropTimer(TObject* Sender);
  void pgcClipChanging(TObject* Sender, Integer NewIndex, bool& AllowChange);
  void ButtonOKClick(TObject* Sender);
  void CropChange(TObject* Sender);
  void btnCropResetClick(TObject* Sender);

  // The seek bar's reactions, bound by code (values in milliseconds).
  void RangePositionDown(TObject* Sender, Double Position);
  void RangePositionUp(TObject* Sender, Double Position);
  void RangeHandleDown(TObject* Sender, Integer Kind, TMouseButton Button, Double Start, Double End);
  void RangeHandleMove(TObject* Sender, Integer Kind, Double Start, Double End);
  void RangeHandleUp(TObject* Sender, Integer Kind, TMouseButton Button, Double Start, Double End);
  void RangeSelectionDown(TObject* Sender, Double Start, Double End, Double Position);
  void RangeSelectionMove(TObject* Sender, Double Start, Double End, Double Position);
  void RangeSelectionUp(TObject* Sender, Double Start, Double End, Double Position);

 private:
  void WMSelRect(TMessage& Message);
  // A rectangle the selection window moved without resizing it: the crop keeps its size in
  // source pixels. False when the report changes the size.
  bool MoveCrop(const TRect& Reported);
  // A side of the selection window in source pixels. The window is a whole number of pixels high
  // and wide, so its far edge can lie short of the fitted picture's (640 x 360 fits 202.5 pixels
  // high into a window of 202, which the scale alone reads as 359): that edge is the picture's.
  Double ToSource(Integer Side, Integer WindowExtent, Integer PictureExtent, Double Scale) const;
  bool CropReady() const { return FCropWindow != nullptr; }
  void SetUpCrop();
  // How much wider than high a source pixel is shown.
  Double SourcePixelWidth() const;
  // Fits the selection window to a picture of that size in pixels each PixelWidth as wide as
  // high, and shows Crop, in that picture's pixels, in the spins and the window.
  void FitCrop(TSize Picture, Double PixelWidth, const TRect& Crop);
  // Fits the page anew when a still of that size has another shape than the picture fitted.
  void FollowPictureShape(Integer Width, Integer Height);
  TRect SpinRect() const;
  // The crop the spins hold, in the pixels of a picture of that size.
  TRect CropIn(TSize Picture) const;
  void DropCropWindow();
  void SetCropSpins(const TRect& Crop, Integer Width, Integer Height);
  // Shows the crop surface with its snapshots, or the playing preview.
  void ShowCropSurface(bool Crop);
  void SelectPage(TWbTabSheet* Page);
  void ShowRangeTexts(Double Start, Double End);
  // The time a trim edit holds in milliseconds, as typed (past the file's end too), up to the
  // longest the field shows.
  Int64 TrimTime(TWbMaskEdit* Edit) const;
  void SeekRange(Double Start, Double End);
  void SelectTrimPage();
  // The crop the spin edits hold, in order and, for a picture of known size, inside it; false when
  // such a crop is empty.
  bool CropToStore(TRect& Crop) const;
  // Takes the player's picture into FSnapshot; false when it has none.
  bool TakeSnapshot();
  // Shows FSnapshot on the crop page.
  void ShowStill();
  // Lets the picture go, as a page that is not shown needs none.
  void DropSnapshot();

  TMediaPlayer* FPlayer = nullptr;
  TPlayContext* FContext = nullptr;
  Double FCropScale = 1;
  Double FCropScaleAcross = 1;
  HWND FCropWindow = nullptr;
  TRect FCropWindowRect{};
  // The picture the page is fitted to (the spins' pixels) and the shape of its pixels.
  TSize FPicture{};
  Double FPixelWidth = 1;
  // When the page took another picture's shape: the picture it left, the crop in that picture's
  // pixels, and the spins as they were made from it.
  TSize FFittedFrom{};
  TRect FFittedCrop{};
  TRect FFittedSpins{};
  // The selection window's rectangle as the editor last set it or the window last reported it.
  TRect FWindowSelection{};
  // Set while the spins take the window's report: the window already shows that rectangle.
  bool FTakingReport = false;
  // The player's picture, kept between ticks while the crop page shows it, made anew when the
  // picture's size changes.
  std::unique_ptr<TBitmap> FSnapshot;
  // The bitmap file each still goes through to the selection window: one name in the temporary
  // folder, taken when the first still is shown, written over by every tick and removed with the
  // editor.
  String FSnapFile;
  // A paused preview's picture changes only when it is moved: the timers then follow it until it
  // has settled, and rest after that.
  void PictureMoved();
  bool FPaused = false;
  std::optional<size_t> FStill;  // a hash of the still the crop page drew last while paused
  int FSameStills = 0;           // ticks in a row that drew that still again
};

void VideoEditStart();
