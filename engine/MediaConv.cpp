/*
 * Drives one conversion at a time through C functions that share a single TConverter under
 * gConverterLock. The caller names the input first, since that resets the settings, then the
 * output and the picture and sound options in any order. Run hands all of it to a ConversionJob,
 * which is then polled through WaitFor and GetCurrentPosition. The finished job stays, so that its
 * output can be replaced or kept and its damage asked for, until a call such as a new input or Run
 * drops it. A failure with no job running is kept in IdleResult for WaitFor.
 */
#include "engine/MediaConv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/ConversionJob.h"
#include "engine/EngineError.h"
#include "engine/FrameSnapshot.h"
#include "engine/MediaSource.h"
#include "engine/OutputFile.h"

namespace {

// The library's one job: its description, then the running job.
struct TConverter {
  FrameSnapshot Snapshot;  // outlives the job, whose threads update it
  // GetSnap hands out a pointer into this, good until the next GetSnap or MediaConvEnd.
  std::vector<uint8_t> SnapPixels;
  String KeptPath;  // KeepOutput's answer
  // Moved into the job by Run, so each further Run needs a new input first.
  std::unique_ptr<MediaSource> Source;
  bool OutputSet = false;
  TJobSettings Settings;
  std::unique_ptr<ConversionJob> Job;
  // What WaitFor reports while there is no job.
  TEngineResult IdleResult = erSuccess;
  Int64 LastPosition = 0;
};

std::mutex gConverterLock;
std::unique_ptr<TConverter> gConverter;  // guarded by gConverterLock, made on first use

// Call with gConverterLock held; the reference is good until MediaConvEnd.
TConverter& Converter() {
  if (!gConverter) gConverter = std::make_unique<TConverter>();
  return *gConverter;
}

// Drops the job, finished or not. Its position is saved before the reset, because GetSnap and
// GetCurrentPosition go on answering from it; the pictures in Snapshot stay until the next Run.
void EndJob(TConverter& c) {
  if (!c.Job) return;
  c.Job->Cancel();
  c.LastPosition = c.Job->Position();
  c.Job.reset();
}

// Runs a description call: its failure leaves the library idle with the code.
template <class Body>
TEngineResult Describe(const char* name, Body&& body) {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  TEngineResult result = EngineCall(name, [&] { body(c); });
  // A call refused while a job runs neither stops that job nor replaces its result; the caller
  // only gets the code back.
  if (result != erSuccess && (!c.Job || c.Job->Finished())) {
    EndJob(c);
    c.IdleResult = result;
  }
  return result;
}

void CheckOutputPath(const String& path) {
  struct stat info {};
  const String folder = FolderOf(path);
  if (path.empty() || path.back() == '/') RaiseEngineError(erCannotCreateOutput, "no output file name");
  // Making a file in a folder takes both the right to write and the right to search it.
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(folder.c_str(), W_OK | X_OK) != 0)
    RaiseEngineError(erCannotCreateOutput, "cannot write into " + folder);
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    RaiseEngineError(erCannotCreateOutput, path + " is a folder");
  // Found now rather than when the finished file is named, after the whole conversion.
  const size_t slash = path.rfind('/');
  // For "/a/film.mp4" the last slash is at 2 and the size is 11, which leaves a name of 8 bytes.
  const size_t nameLength = slash == String::npos ? path.size() : path.size() - slash - 1;
  const long longestName = pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf answers -1 where there is no limit or it cannot tell; the length is then not checked.
  if (longestName > 0 && nameLength > size_t(longestName))
    RaiseEngineError(erCannotCreateOutput, "the name of " + path + " is " + std::to_string(nameLength) +
                                               " bytes, more than the " + std::to_string(longestName) +
                                               " bytes the folder takes: " + std::strerror(ENAMETOOLONG));
}

}  // namespace

extern "C" {

TEngineResult MediaConv_AddInputFile(const char* path) {
  return Describe("MediaConv_AddInputFile", [&](TConverter& c) {
    // All that belongs to the earlier job goes before the new file is opened, so after a failed
    // open there is no source and Run refuses to start. Options set before this call are lost.
    EndJob(c);
    c.Source.reset();
    c.OutputSet = false;
    c.Settings = TJobSettings{};
    c.IdleResult = erSuccess;
    c.Source = MediaSource::Open(path ? path : "");
  });
}

// Always fails, but still ends the current job and drops the source, so WaitFor reports this code
// afterwards.
TEngineResult MediaConv_AddInputDVD(const char* path, Integer, Integer, Integer) {
  return Describe("MediaConv_AddInputDVD", [&](TConverter& c) {
    EndJob(c);
    c.Source.reset();
    RaiseEngineError(erUnsupportedFormat, String("DVD input is not supported: ") + (path ? path : ""));
  });
}

TEngineResult MediaConv_CreateOutput(const char* path, const char* format) {
  return Describe("MediaConv_CreateOutput", [&](TConverter& c) {
    const TOutputFamily* family = FindOutputFamily(format ? format : "");
    if (family == nullptr)
      RaiseEngineError(erUnsupportedFormat, String("unknown output format ") + (format ? format : "(none)"));
    CheckOutputPath(path ? path : "");
    // A null path does not get this far: it was checked as an empty one and refused.
    c.Settings.OutputPath = path;
    c.Settings.Family = family;
    c.OutputSet = true;
  });
}

TEngineResult MediaConv_SetVolume(Integer percent) {
  return Describe("MediaConv_SetVolume", [&](TConverter& c) { c.Settings.Volume = percent; });
}

TEngineResult MediaConv_SetBrightness(Integer value) {
  return Describe("MediaConv_SetBrightness", [&](TConverter& c) { c.Settings.Brightness = value; });
}

TEngineResult MediaConv_SetContrast(Integer value) {
  return Describe("MediaConv_SetContrast", [&](TConverter& c) { c.Settings.Contrast = value; });
}

TEngineResult MediaConv_SetCrop(Integer left, Integer top, Integer right, Integer bottom) {
  return Describe("MediaConv_SetCrop", [&](TConverter& c) { c.Settings.Crop = TRect{left, top, right, bottom}; });
}

TEngineResult MediaConv_SetAspect(Integer width, Integer height) {
  return Describe("MediaConv_SetAspect", [&](TConverter& c) { c.Settings.Aspect = TSize{width, height}; });
}

TEngineResult MediaConv_SetRange(Int64 start, Int64 length) {
  return Describe("MediaConv_SetRange", [&](TConverter& c) {
    // Negative values count as 0.
    c.Settings.Start = start > 0 ? start : 0;
    c.Settings.Length = length > 0 ? length : 0;
  });
}

TEngineResult MediaConv_SetVideo(Integer codec, Integer width, Integer height, Int64 frameDuration, Integer bitRate) {
  return Describe("MediaConv_SetVideo", [&](TConverter& c) {
    // All checks come before the first assignment, so a refused call leaves the earlier picture
    // settings whole.
    if (FindVideoCodec(codec) == nullptr) RaiseEngineError(erEncoderFailed, "unknown picture codec " + std::to_string(codec));
    // 0 x 0 asks for the source's own size. Otherwise both sides must be positive and even: 1280 x
    // 0 and 853 x 480 are refused.
    const bool original = width == 0 && height == 0;
    if (!original && (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0))
      RaiseEngineError(erOutputParameters, "picture size " + std::to_string(width) + "x" + std::to_string(height));
    if (frameDuration < 0 || bitRate < 0) RaiseEngineError(erOutputParameters, "negative frame length or bit rate");
    c.Settings.HasVideo = true;
    c.Settings.VideoCodec = codec;
    c.Settings.FrameSize = TSize{width, height};
    c.Settings.FrameDuration = frameDuration;
    c.Settings.VideoBitRate = bitRate;
  });
}

TEngineResult MediaConv_SetAudio(Integer codec, Integer channels, Integer sampleRate, Integer bitRate) {
  return Describe("MediaConv_SetAudio", [&](TConverter& c) {
    if (FindAudioCodec(codec) == nullptr) RaiseEngineError(erEncoderFailed, "unknown sound codec " + std::to_string(codec));
    if (channels < 1 || channels > 2 || sampleRate <= 0 || bitRate < 0)
      RaiseEngineError(erOutputParameters, std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz");
    c.Settings.HasAudio = true;
    c.Settings.AudioCodec = codec;
    c.Settings.Channels = channels;
    c.Settings.SampleRate = sampleRate;
    c.Settings.AudioBitRate = bitRate;
  });
}

TEngineResult MediaConv_Run() {
  return Describe("MediaConv_Run", [&](TConverter& c) {
    // Checked before EndJob, so that a Run without an input or output does not cancel a job still
    // running.
    if (!c.Source) RaiseEngineError(erInputNotFound, "no input file was given");
    if (!c.OutputSet) RaiseEngineError(erCannotCreateOutput, "no output file was given");
    EndJob(c);
    // Cleared only once the old job is gone, since its threads could otherwise put a picture back.
    c.Snapshot.Clear();
    c.IdleResult = erSuccess;
    // The position told if the job cannot be made.
    c.LastPosition = c.Settings.Start;
    c.Job = std::make_unique<ConversionJob>(std::move(c.Source), c.Settings, c.Snapshot);
    c.OutputSet = false;
    c.Job->Start();
  });
}

TEngineResult MediaConv_Pause() {
  std::lock_guard lock(gConverterLock);
  if (Converter().Job) Converter().Job->Pause();
  return erSuccess;
}

TEngineResult MediaConv_Continue() {
  std::lock_guard lock(gConverterLock);
  if (Converter().Job) Converter().Job->Continue();
  return erSuccess;
}

// Unlike EndJob, this keeps the job, so WaitFor can still tell how it ended. The source and output
// are forgotten, and both must be given again before the next Run.
TEngineResult MediaConv_Cancel() {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  if (c.Job) c.Job->Cancel();
  c.Source.reset();
  c.OutputSet = false;
  return erSuccess;
}

TEngineResult MediaConv_GetSnap(Byte** buffer, Integer* size, Integer* width, Integer* height) {
  std::lock_guard lock(gConverterLock);
  // Cleared first, so that a failure, or a job without a picture yet, leaves null and zeros. The
  // latter counts as success.
  if (buffer) *buffer = nullptr;
  if (size) *size = 0;
  if (width) *width = 0;
  if (height) *height = 0;
  return EngineCall("MediaConv_GetSnap", [&] {
    TConverter& c = Converter();
    Integer w = 0, h = 0;
    // The picture of the point the position tells, wherever the parts of the job have got to.
    if (!c.Snapshot.CopyBgra(c.Job ? c.Job->Position() : c.LastPosition, c.SnapPixels, w, h)) return;
    if (buffer) *buffer = c.SnapPixels.data();
    // Four bytes a pixel: a 640 x 360 picture makes 921600.
    if (size) *size = Integer(c.SnapPixels.size());
    if (width) *width = w;
    if (height) *height = h;
  });
}

TEngineResult MediaConv_GetCurrentPosition(Int64* position) {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  if (position) *position = c.Job ? c.Job->Position() : c.LastPosition;
  return erSuccess;
}

// Returns at once despite its name, so the caller polls it. `result` reads erSuccess while the job
// runs and means something only once `finished` is 1.
TEngineResult MediaConv_WaitFor(Byte* finished, Byte* result) {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  const bool done = !c.Job || c.Job->Finished();
  if (finished) *finished = done ? 1 : 0;
  TEngineResult code = erSuccess;
  if (done) code = c.Job ? c.Job->Result() : c.IdleResult;
  if (result) *result = code;
  return erSuccess;
}

// Without a finished job this does nothing and answers success.
TEngineResult MediaConv_ReplaceOutput() {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  return EngineCall("MediaConv_ReplaceOutput", [&] {
    if (c.Job && c.Job->Finished()) c.Job->ReplaceOutput();
  });
}

TEngineResult MediaConv_KeepOutput(const char** path) {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  c.KeptPath.clear();
  // Points to an empty string from here on, so the caller has a readable answer even if KeepOutput
  // raises.
  if (path) *path = c.KeptPath.c_str();
  return EngineCall("MediaConv_KeepOutput", [&] {
    if (c.Job && c.Job->Finished()) c.KeptPath = c.Job->KeepOutput();
    // Taken again because the assignment may have moved the string's buffer. The pointer holds
    // until the next call of this function or MediaConvEnd.
    if (path) *path = c.KeptPath.c_str();
  });
}

TEngineResult MediaConv_GetKept(Byte* kept) {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  if (kept) *kept = c.Job && c.Job->Finished() && c.Job->Kept() ? 1 : 0;
  return erSuccess;
}

// Answers 0 until the job has finished, so ask only after WaitFor says so.
TEngineResult MediaConv_GetDamage(Int64* damaged) {
  std::lock_guard lock(gConverterLock);
  TConverter& c = Converter();
  if (damaged) *damaged = c.Job && c.Job->Finished() ? c.Job->Damaged() : 0;
  return erSuccess;
}

}

// A later call of the library would start over with a fresh TConverter.
void MediaConvEnd() {
  std::lock_guard lock(gConverterLock);
  gConverter.reset();  // cancels a running job
}

void MediaConvSetParts(Integer parts) { SetConversionParts(parts); }
