/*
 * Drives one conversion job through the engine's converter table. Each method hands a lambda with
 * a single engine call to ConverterCall, which raises EConvertException on failure, so a caller
 * checks no codes. The usual path is DescribeJob, then Run, then repeated IsFinished calls, after
 * which GetJobResult, Damaged and OutputKept tell how the job ended. The object itself keeps just
 * the state handler and the last result code; the job lives in the engine library.
 */
#include "core/Convert.h"
#include "core/ConvertCall.h"
#include "core/EngineApi.h"
#include "core/Formats.h"
#include "rtl/FileUtils.h"

TAVREN_CLASS_IMPL(TMediaConverter)

namespace {
// The default for Then is an empty lambda, so calls with no state to report pass the engine call
// alone.
template <class Call, class Then = void (*)()>
void ConverterCall(Call&& call, Then&& then = [] {}) {
  WrapEngineCall<EConvertException>(call, then);
}
// Looked up anew for each call and not kept, so a table put in by SetEngine is used from the next
// call on.
const TMediaConvApi& Converter() { return Engine().MediaConv; }
}  // namespace

// Logged, not raised: an exception out of a destructor would end the program.
TMediaConverter::~TMediaConverter() {
  try {
    // Cancel is called whether or not a job was ever run. Its failure arrives as
    // EConvertException, which the handler below takes by its base class.
    Cancel();
  } catch (const Exception& e) {
    LogCoreError("Cancelling the conversion failed: " + e.Message());
  }
}

void TMediaConverter::Report(Integer State) const {
  // The handler is empty until Run stores one, and calling an empty one would fail.
  if (FOnState) FOnState(State);
}

void TMediaConverter::AddInputFile(const String& Path) {
  ConverterCall([&] { return Converter().AddInputFile(Path.c_str()); });
}

void TMediaConverter::AddInputDVD(const String& Path, Integer Selector1, Integer Selector2, Integer Selector3) {
  ConverterCall([&] { return Converter().AddInputDVD(Path.c_str(), Selector1, Selector2, Selector3); });
}

void TMediaConverter::CreateOutput(const String& Path, const String& OutFormat) {
  ConverterCall([&] { return Converter().CreateOutput(Path.c_str(), OutFormat.c_str()); });
}

void TMediaConverter::SetVolume(Integer Value) {
  ConverterCall([&] { return Converter().SetVolume(Value); });
}

void TMediaConverter::SetBrightness(Integer Value) {
  ConverterCall([&] { return Converter().SetBrightness(Value); });
}

void TMediaConverter::SetContrast(Integer Value) {
  ConverterCall([&] { return Converter().SetContrast(Value); });
}

void TMediaConverter::SetCrop(const TRect& Rect) {
  ConverterCall([&] { return Converter().SetCrop(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); });
}

void TMediaConverter::SetAspect(Integer Width, Integer Height) {
  ConverterCall([&] { return Converter().SetAspect(Width, Height); });
}

void TMediaConverter::SetRange(Int64 Start, Int64 Length) {
  ConverterCall([&] { return Converter().SetRange(Start, Length); });
}

void TMediaConverter::SetVideo(Integer CodecID, Integer Width, Integer Height, Int64 FrameDuration,
                               Integer BitRate) {
  ConverterCall([&] { return Converter().SetVideo(CodecID, Width, Height, FrameDuration, BitRate); });
}

void TMediaConverter::SetAudio(Integer CodecID, Integer Channels, Integer SampleRate, Integer BitRate) {
  ConverterCall([&] { return Converter().SetAudio(CodecID, Channels, SampleRate, BitRate); });
}

void TMediaConverter::Run(TStateEvent OnState) {
  // Stored before the engine call, so the handler is in place once the job starts, and it stays
  // stored when Run throws. Run itself reports no state.
  FOnState = OnState;
  ConverterCall([&] { return Converter().Run(); });
}

void TMediaConverter::Pause() {
  // The report runs inside WrapEngineCall's try block: an exception from the handler also reaches
  // the caller as EConvertException, although the engine has already paused.
  ConverterCall([&] { return Converter().Pause(); }, [this] { Report(kConverterPaused); });
}

void TMediaConverter::Resume(bool Notify) {
  ConverterCall([&] { return Converter().Continue(); }, [this, Notify] {
    if (Notify) Report(kConverterRunning);
  });
}

void TMediaConverter::Cancel() {
  ConverterCall([&] { return Converter().Cancel(); });
}

Integer TMediaConverter::GetSnapshot(Byte*& Buffer, Integer& Width, Integer& Height) {
  // Cleared so that an engine that succeeds without a picture leaves a null buffer and a size of
  // 0, which callers read as none.
  Buffer = nullptr;
  Integer size = 0;
  Width = 0;
  Height = 0;
  ConverterCall([&] { return Converter().GetSnap(&Buffer, &size, &Width, &Height); });
  return size;
}

Int64 TMediaConverter::Position() {
  Int64 position = 0;
  ConverterCall([&] { return Converter().GetCurrentPosition(&position); });
  return position;
}

Int64 TMediaConverter::Damaged() {
  Int64 damaged = 0;
  ConverterCall([&] { return Converter().GetDamage(&damaged); });
  return damaged;
}

bool TMediaConverter::OutputKept() {
  Byte kept = 0;
  ConverterCall([&] { return Converter().GetKept(&kept); });
  return kept != 0;
}

void TMediaConverter::ReplaceOutput() {
  ConverterCall([&] { return Converter().ReplaceOutput(); });
}

String TMediaConverter::KeepOutput() {
  const char* path = nullptr;
  ConverterCall([&] { return Converter().KeepOutput(&path); });
  // A null path becomes an empty string, because building a String from a null pointer is
  // undefined.
  return path ? path : "";
}

Byte TMediaConverter::IsFinished() {
  Byte finished = 0;
  Byte result = 0;
  ConverterCall([&] { return Converter().WaitFor(&finished, &result); });
  // Reached only when the call succeeded; if it throws, FJobResult keeps the code of the earlier
  // call.
  FJobResult = result;
  return finished;
}

void TMediaConverter::DescribeJob(const String& Source, const TTaskInfo& Task, const FormatDetail& Detail,
                                  const String& OutputPath) {
  // Selector 0 is a valid DVD choice, so the test is for 0 or more; the default of -1 takes the
  // plain file path. A step that throws ends the description there, and the steps already made are
  // not undone here.
  if (Task.DvdSelector1 >= 0)
    AddInputDVD(Source, Task.DvdSelector1, Task.DvdSelector2, Task.DvdSelector3);
  else
    AddInputFile(Source);
  CreateOutput(OutputPath, Detail.OutFormat);
  if (Detail.VCodecID > 0) {
    switch (Task.LetterboxMode) {
      case lbKeepOriginal: {
        // The crop's shape as shown, for a source whose pixels are not square too.
        const TSize shape = Task.CropShape();
        SetAspect(shape.cx, shape.cy);
        break;
      }
      case lbWide: SetAspect(16, 9); break;
      case lbFourByThree: SetAspect(4, 3); break;
      // Takes lbFullScreen and any value not listed above, so an unexpected mode still sets an
      // aspect.
      default: SetAspect(Detail.Width, Detail.Height); break;
    }
    SetVolume(Task.Volume);
    SetBrightness(Task.Brightness);
    SetContrast(Task.Contrast);
    SetCrop(Task.Crop);
    // The picture size is the profile's in every letterbox mode; the mode changes only the aspect
    // set above.
    SetVideo(Detail.VCodecID, Detail.Width, Detail.Height, FrameDurationOf(Detail), Detail.VBitRate);
  } else {
    // A sound-only profile still honours the volume the user set for the file: the volume is the one
    // effect a sound file has, and leaving it out would convert at another volume than the one set.
    SetVolume(Task.Volume);
  }
  SetAudio(Detail.ACodecID, Detail.Channels, Detail.SampleRate, Detail.ABitRate);
  // The engine wants a length, not an end. A start of 20,000,000 and an end of 90,000,000 in a
  // source of 80,000,000 give 60,000,000, since ConvertedEnd stops at the source's end.
  SetRange(Task.StartTime, Task.ConvertedEnd() - Task.StartTime);
}
