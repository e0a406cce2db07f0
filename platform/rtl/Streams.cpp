/*
 * Moves bytes through streams held in memory and supplies the parts of TStream that work for other
 * streams too. The base class builds size, exact reads and writes, and copying on the virtual
 * Read, Write and Seek. Memory streams share a pointer, a size and a position; TMemoryStream keeps
 * its bytes in a vector and must refresh pointer and size through SetPointer whenever the vector
 * changes. Counts are 32-bit while sizes are 64-bit, so long transfers run in pieces.
 */
#include "rtl/Streams.h"

#include <algorithm>
#include <cstring>

#include "rtl/SysUtils.h"

TAVREN_CLASS_IMPL(TStream)
TAVREN_CLASS_IMPL(TCustomMemoryStream)
TAVREN_CLASS_IMPL(TMemoryStream)
TAVREN_CLASS_IMPL(TReadOnlyMemoryStream)
TAVREN_CLASS_IMPL(TStringStream)

// ---- TStream ------------------------------------------------------------------------------------

Integer TStream::Seek(Integer Offset, TSeekOriginWord Origin) {
  return static_cast<Integer>(Seek(Int64{Offset}, static_cast<TSeekOrigin>(Origin)));
}

// Measures by seeking to the end and then puts the position back; a descendant that cannot seek
// must override this.
Int64 TStream::GetSize() {
  Int64 position = Seek(Int64{0}, soCurrent);
  Int64 size = Seek(Int64{0}, soEnd);
  Seek(position, soBeginning);
  return size;
}

// Streams of fixed size inherit this and ignore the request; a caller that must know compares
// GetSize afterwards.
void TStream::SetSize(Int64) {}

void RaiseStreamReadError() { throw EReadError("Stream read error"); }

void TStream::ReadBuffer(void* Buffer, Integer Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) RaiseStreamReadError();
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

// With Count 0 an empty source copies nothing and answers 0. Otherwise the buffer is the smaller
// of Count and 64 KB: 150000 bytes go as 65536, 65536 and 18928. A source that ends early raises
// from ReadBuffer, after earlier pieces have already been written.
Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->GetSize();
  }
  constexpr Integer kChunk = 64 * 1024;
  std::vector<Byte> buffer(static_cast<size_t>(std::min<Int64>(std::max<Int64>(Count, 1), kChunk)));
  for (Int64 left = Count; left > 0;) {
    Integer n = static_cast<Integer>(std::min<Int64>(left, static_cast<Int64>(buffer.size())));
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}

// ---- TCustomMemoryStream ------------------------------------------------------------------------

void TCustomMemoryStream::SetPointer(void* Ptr, Int64 Size) {
  FMemory = Ptr;
  FSize = Size;
}

TReadOnlyMemoryStream::TReadOnlyMemoryStream(const void* Data, Int64 Size) {
  SetPointer(const_cast<void*>(Data), Size);
}

Integer TReadOnlyMemoryStream::Write(const void*, Integer) {
  throw EStreamError("Can't write to a read-only memory stream");
}

// A position before the start or at or past the end reads nothing. Near the end the count is cut:
// size 10, position 8 and Count 5 move 2 bytes.
Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
  if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
  Integer n = static_cast<Integer>(std::min<Int64>(Count, FSize - FPosition));
  std::memcpy(Buffer, static_cast<const Byte*>(FMemory) + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

// The position is not clamped to the contents; Read and the memory stream's Write check it when
// they use it.
Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FSize + Offset; break;
  }
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // Integer counts: write large contents in pieces.
  const Byte* data = static_cast<const Byte*>(FMemory);
  for (Int64 done = 0; done < FSize;) {
    Integer n = static_cast<Integer>(std::min<Int64>(FSize - done, 1 << 30));
    Stream->WriteBuffer(data + done, n);
    done += n;
  }
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// ---- TMemoryStream ------------------------------------------------------------------------------

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  Int64 end = FPosition + Count;
  if (end > GetSize()) {
    // Grow by half again so that a long run of small writes stays linear.
    if (static_cast<size_t>(end) > FData.capacity()) FData.reserve(std::max<size_t>(end, FData.capacity() * 3 / 2));
    FData.resize(static_cast<size_t>(end));
    SetPointer(FData.data(), end);
  }
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

// A negative size counts as 0. The position may end up past the new end, which Read and Write
// allow for.
void TMemoryStream::SetSize(Int64 NewSize) {
  FData.resize(static_cast<size_t>(std::max<Int64>(NewSize, 0)));
  SetPointer(FData.data(), static_cast<Int64>(FData.size()));
}

void TMemoryStream::Clear() {
  FData.clear();
  FData.shrink_to_fit();
  SetPointer(nullptr, 0);
  FPosition = 0;
}

// The size is set first so that the pieces land directly in the vector; a short read raises and
// leaves the contents partly filled.
void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  Int64 size = Stream->GetSize();
  SetSize(size);
  for (Int64 done = 0; done < size;) {
    Integer n = static_cast<Integer>(std::min<Int64>(size - done, 1 << 30));
    Stream->ReadBuffer(FData.data() + done, n);
    done += n;
  }
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

// ---- TStringStream ------------------------------------------------------------------------------

TStringStream::TStringStream(const String& AString) {
  WriteString(AString);
  FPosition = 0;
}

String TStringStream::GetDataString() const {
  return String(static_cast<const char*>(FMemory), static_cast<size_t>(FSize));
}

// Count is limited to what is left before the string is allocated, so a huge Count costs no
// memory. The final resize keeps just the bytes Read moved, none when the position is negative.
String TStringStream::ReadString(Integer Count) {
  Int64 available = std::max<Int64>(FSize - FPosition, 0);
  String text(static_cast<size_t>(std::clamp<Int64>(Count, 0, available)), '\0');
  text.resize(static_cast<size_t>(Read(text.data(), static_cast<Integer>(text.size()))));
  return text;
}

void TStringStream::WriteString(const String& AString) {
  WriteBuffer(AString.data(), static_cast<Integer>(AString.size()));
}
