/*
 * Gives engine codes their message text, reads the probe's stream record and works out a task's
 * time range and crop shape. The probe methods pass no handle and TMediaInfo has no fields, so the
 * opened file is state of the probe library, shared by whatever TMediaInfo objects exist. Open has
 * to come before the queries. TTaskInfo's methods are pure arithmetic on its fields, and
 * ConvertedEnd is the base of the trimmed length.
 */
#include "core/Convert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/ConvertCall.h"
#include "core/EngineApi.h"
#include "engine/EngineResult.h"

TAVREN_CLASS_IMPL(TMediaInfo)
TAVREN_CLASS_IMPL(TTaskInfo)

// ---- Errors ----------------------------------------------------------------------------------

// The engine's own text for each code it answers; codes 7 and up are this engine's own
// (docs/engine.md): a full disk, an empty or damaged source would otherwise be told with no reason.
String MediaErrorText(Integer Code) {
  const TEngineResultRow* row = FindEngineResult(Code);
  // Code 0 is refused although it may have a row: an exception built from it reads "Unknown media
  // error 0", not a success text.
  if (row == nullptr || Code == erSuccess) return "Unknown media error " + std::to_string(Code);
  return row->Text;
}

EMediaException::EMediaException(Integer Code) : Exception(MediaErrorText(Code)) {}
EPlayException::EPlayException(const String& Inner) : Exception("Playback occured exception\r\n" + Inner) {}
EConvertException::EConvertException(const String& Inner) : Exception("Converting occured exception\r\n" + Inner) {}

// ---- Probe -----------------------------------------------------------------------------------

namespace {
Integer ReadLittleEndian(const Byte* p) {
  // Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more shifted by
  // 24 as a signed int would overflow. Bytes D0 02 00 00 give 0x2D0, that is 720.
  return static_cast<Integer>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

Integer TStreamRecord::Width() const { return ReadLittleEndian(Data + 16); }
Integer TStreamRecord::Height() const { return ReadLittleEndian(Data + 20); }

TSize TStreamRecord::PixelAspect() const {
  const Integer wide = ReadLittleEndian(Data + 32), high = ReadLittleEndian(Data + 36);
  // A record that StreamInfo cleared and the engine left unfilled holds 0 by 0 here, and so counts
  // as square pixels.
  return wide > 0 && high > 0 ? TSize{wide, high} : TSize{1, 1};
}

// Logged, not raised: an exception out of a destructor would end the program.
TMediaInfo::~TMediaInfo() {
  try {
    Close();
  } catch (const Exception& e) {
    LogCoreError("Closing the probed file failed: " + e.Message());
  }
}

void TMediaInfo::Open(const String& Path) { CheckMedia(Engine().MediaInfo.OpenFile(Path.c_str())); }

Int64 TMediaInfo::Duration() {
  Int64 duration = 0;
  CheckMedia(Engine().MediaInfo.GetDur(&duration));
  return duration;
}

Integer TMediaInfo::StreamCount() {
  Integer count = 0;
  CheckMedia(Engine().MediaInfo.GetStreamCount(&count));
  return count;
}

void TMediaInfo::StreamInfo(Integer Index, TStreamRecord& Record) {
  // Cleared first: a field the engine leaves unfilled would otherwise be read uninitialised.
  std::memset(Record.Data, 0, sizeof Record.Data);
  CheckMedia(Engine().MediaInfo.GetInfo(Index, Record.Data));
}

Integer TMediaInfo::StreamType(Integer Index) {
  Integer type = 0;
  CheckMedia(Engine().MediaInfo.GetType(Index, &type));
  // Only the low byte counts, so 0x0201 reads as 1, which is stVideo.
  return type & 0xFF;
}

void TMediaInfo::Close() { CheckMedia(Engine().MediaInfo.Close()); }

// ---- Job settings ----------------------------------------------------------------------------

Int64 TTaskInfo::ConvertedEnd() const { return SourceLength > 0 ? std::min(EndTime, SourceLength) : EndTime; }

bool TTaskInfo::EndsPastSource() const {
  // Times count units of 100 ns, so 10000 of them make one millisecond.
  constexpr Int64 kMillisecond = 10000;
  // With a SourceLength of 50,004,000, an EndTime of 50,010,000 is 6,000 past it and answers
  // false; 50,014,000 is 10,000 past it and answers true.
  return SourceLength > 0 && EndTime - SourceLength >= kMillisecond;
}

Int64 TTaskInfo::TrimmedLength() const {
  const Int64 end = ConvertedEnd();
  return end > StartTime ? end - StartTime : 0;
}

TSize TTaskInfo::CropShape() const {
  // Widened to 64 bits before multiplying, so the product cannot overflow. A 720 by 480 crop with
  // 8:9 pixels gives 5760 by 4320, which is 4:3.
  Int64 wide = Int64(Crop.Width()) * std::max(PixelAspect.cx, 1);
  Int64 high = Int64(Crop.Height()) * std::max(PixelAspect.cy, 1);
  // Both sides are halved together to keep their ratio, but for rounding: 3,000,000,000 by
  // 2,000,000,000 becomes 1,500,000,000 by 1,000,000,000, and the casts below then lose nothing.
  while (std::llabs(wide) > INT32_MAX || std::llabs(high) > INT32_MAX) {
    wide /= 2;
    high /= 2;
  }
  return TSize{Integer(wide), Integer(high)};
}
