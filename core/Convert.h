#pragma once
// The engine's error model, the wrappers of the probe, preview and conversion libraries, and the
// job settings of one source file.
//
// Every wrapper operation is one engine call. A non-zero result becomes EMediaException; the
// player and the converter wrap any failure into EPlayException or EConvertException. Out values
// are zeroed before each call, so a value the engine leaves untouched reads as 0.

#include "rtl/Events.h"
#include "rtl/Exceptions.h"
#include "rtl/Object.h"
#include "rtl/WinTypes.h"
#include "user/ScreenSaver.h"

struct FormatDetail;

// ---- Errors ----------------------------------------------------------------------------------

// An engine failure code; the message names it ("Cannot find input file" for 1 ...).
class EMediaException : public Exception {
 public:
  explicit EMediaException(Integer Code);
  const char* ClassName() const noexcept override { return "EMediaException"; }
};

// The message of an engine failure code.
String MediaErrorText(Integer Code);

class EPlayException : public Exception {
 public:
  // "Playback occured exception", CR LF, the inner message.
  explicit EPlayException(const String& Inner);
  const char* ClassName() const noexcept override { return "EPlayException"; }
};

class EConvertException : public Exception {
 public:
  // "Converting occured exception", CR LF, the inner message.
  explicit EConvertException(const String& Inner);
  const char* ClassName() const noexcept override { return "EConvertException"; }
};

// ---- Probe -----------------------------------------------------------------------------------

constexpr Integer stVideo = 1;
constexpr Integer stAudio = 2;

// The 44-byte stream description the probe fills; only the picture of a video stream is read.
struct TStreamRecord {
  Byte Data[44] = {};
  Integer Width() const;   // bytes 16-19, little-endian
  Integer Height() const;  // bytes 20-23
  // Bytes 32-39: the shape of one pixel as shown, width to height (8:9 in a 4:3 DVD); 1:1 when
  // either is not positive.
  TSize PixelAspect() const;
};

// The probe library keeps the opened file; the next Open replaces it.
class TMediaInfo : public TObject {
  TAVREN_CLASS(TMediaInfo, TObject)
 public:
  TMediaInfo() = default;
  // Closes the probed file; a failure is logged.
  ~TMediaInfo() override;

  void Open(const String& Path);
  Int64 Duration();
  Integer StreamCount();
  void StreamInfo(Integer Index, TStreamRecord& Record);
  // stVideo, stAudio, or another value the caller ignores.
  Integer StreamType(Integer Index);
  void Close();
};

// ---- Preview ---------------------------------------------------------------------------------

// What OnState tells. The player's and the converter's numbers run the other way round, so each
// has its own names.
using TStateEvent = TEvent<void(Integer State)>;
enum : Integer {
  kPlayerPlaying = 0,
  kPlayerPaused = 1,
  kPlayerStopped = 2,  // no file in the pane: the pane's own, the player never reports it
};
enum : Integer {
  kConverterPaused = 0,
  kConverterRunning = 1,
  kConverterStarted = 2,   // the progress run's, before its first job
  kConverterFinished = 3,  // the progress run's, after its last
};

class TMediaPlayer : public TObject {
  TAVREN_CLASS(TMediaPlayer, TObject)
 public:
  TMediaPlayer();
  // Stops playback; a failure is logged.
  ~TMediaPlayer() override;

  // While a preview plays (from Play or Resume to Pause or Stop) the screen saver is held off.
  // Both keep OnState, even when the call then fails, and report kPlayerPlaying on success.
  void Play(const String& Path, HWND Window, TStateEvent OnState);
  void PlayDVD(const String& Path, HWND Window, Integer Selector1, Integer Selector2, Integer Selector3,
               TStateEvent OnState);
  // Moves playback to Start; Length is the range the caller is interested in (0: to the end).
  void Seek(Int64 Start, Int64 Length);
  void Pause();   // reports kPlayerPaused
  void Resume();  // reports kPlayerPlaying
  void SetVolume(Integer Value);
  void SetBrightness(Integer Value);
  void SetContrast(Integer Value);
  // Size: in, the capacity of Buffer in bytes; out, the bytes the picture needs. A caller whose
  // buffer was too small allocates Size bytes and asks again.
  void GetSnapshot(Byte* Buffer, Integer& Size, Integer& Width, Integer& Height);
  Int64 Position();
  void Stop();

 private:
  void Report(Integer State) const;
  TStateEvent FOnState;
  TScreenSaverHold FScreenSaverHold;
};

// ---- Conversion ------------------------------------------------------------------------------

// How the converted picture is shaped in the output frame.
constexpr Integer lbFullScreen = 0;    // the profile's picture size
constexpr Integer lbKeepOriginal = 1;  // the crop rectangle's shape
constexpr Integer lbWide = 2;          // 16:9
constexpr Integer lbFourByThree = 3;   // 4:3 (not lbStandard: the list box style has that name)

// The job settings of one source file.
class TTaskInfo : public TObject {
  TAVREN_CLASS(TTaskInfo, TObject)
 public:
  Integer DvdSelector1 = -1;  // 0 or more: the source is a DVD
  Integer DvdSelector2 = 0;
  Integer DvdSelector3 = -1;
  String OutName;             // destination name without folder and extension
  Integer Volume = 100;       // per cent
  Integer Brightness = 0;     // -127 to 127
  Integer Contrast = 0;       // -127 to 127
  TRect Crop{};               // in source pixels
  Integer LetterboxMode = lbFullScreen;
  Int64 StartTime = 0;        // 100 ns
  Int64 EndTime = 0;
  // The shape of one source pixel as shown, width to height, as the probe reports it: 8:9 in a
  // 4:3 DVD, whose 720 x 480 pixels are shown 640 x 480.
  TSize PixelAspect{1, 1};

  // The file's length as the probe measured it when the file was added, 100 ns; 0 when not known.
  Int64 SourceLength = 0;

  // Where the conversion ends: EndTime, or the file's end where the range was typed past it.
  Int64 ConvertedEnd() const;
  // ConvertedEnd() - StartTime, or 0 when the range is empty or reversed.
  Int64 TrimmedLength() const;
  // Whether EndTime lies past the file's end as measured by a millisecond or more: the editor shows
  // the length to the nearest millisecond and stores the end as shown, which is the file's end.
  bool EndsPastSource() const;
  // The crop's shape as shown: its size in source pixels times the pixels' shape (the crop's own
  // size for square pixels), kept within 32 bits.
  TSize CropShape() const;
};

class TMediaConverter : public TObject {
  TAVREN_CLASS(TMediaConverter, TObject)
 public:
  TMediaConverter() = default;
  // Cancels the job; a failure is logged.
  ~TMediaConverter() override;

  void AddInputFile(const String& Path);
  void AddInputDVD(const String& Path, Integer Selector1, Integer Selector2, Integer Selector3);
  void CreateOutput(const String& Path, const String& OutFormat);
  void SetVolume(Integer Value);
  void SetBrightness(Integer Value);
  void SetContrast(Integer Value);
  void SetCrop(const TRect& Rect);
  void SetAspect(Integer Width, Integer Height);
  void SetRange(Int64 Start, Int64 Length);
  void SetVideo(Integer CodecID, Integer Width, Integer Height, Int64 FrameDuration, Integer BitRate);
  void SetAudio(Integer CodecID, Integer Channels, Integer SampleRate, Integer BitRate);
  // Keeps OnState and starts the job; returns at once.
  void Run(TStateEvent OnState);
  void Pause();                 // reports kConverterPaused
  void Resume(bool Notify);     // reports kConverterRunning when Notify
  void Cancel();
  // The picture being converted, in a buffer the library owns; answers its size (below 1: none).
  Integer GetSnapshot(Byte*& Buffer, Integer& Width, Integer& Height);
  Int64 Position();
  // Does not wait. The job's result code stays readable through GetJobResult: without it a job the
  // engine failed would read as finished, a failure reported as success.
  Byte IsFinished();
  // The code that ended the last job, as the last IsFinished read it (0: completed or cancelled).
  Byte GetJobResult() const { return FJobResult; }
  // How much of the last finished job's range could not be decoded, 100 ns (its output holds
  // the rest).
  Int64 Damaged();
  // Whether the last finished job left its output under a name: the engine's one answer to what
  // was kept, whatever the result code (a failure may leave an older file under that name).
  bool OutputKept();
  // After a job read as finished with erOutputTaken (another file took its output name while it
  // ran, and the finished file waits): puts the file in place of that one, or beside it,
  // answering the path it was given. IsFinished then reads the job's own result.
  void ReplaceOutput();
  String KeepOutput();

  // Describes one job in the order the library expects, from the task's settings and a profile:
  // input, output, for a profile with video the aspect, effects, crop and picture, then the
  // sound and the range. Run starts it.
  void DescribeJob(const String& Source, const TTaskInfo& Task, const FormatDetail& Detail,
                   const String& OutputPath);

 private:
  void Report(Integer State) const;
  TStateEvent FOnState;
  Byte FJobResult = 0;
};
