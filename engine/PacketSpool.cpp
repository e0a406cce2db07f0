/*
 * Keeps encoded packets in a nameless temporary file and later merges them into the output by
 * decoding time. A spool has two phases: Write appends records, then the first Read flushes,
 * rewinds and starts reading. SpoolWriter holds one picture and one sound packet ahead and writes
 * whichever is due first. The held sound packet carries over between parts, so parts go in stream
 * order and Finish comes last.
 */
#include "engine/PacketSpool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/EngineError.h"
#include "engine/OutputFile.h"
#include "rtl/UnnamedFile.h"

namespace {

// What a packet is stored as, before its data and side data.
struct TPacketRecord {
  // Written as raw memory and read back by the same object, so the layout only has to match
  // between Write and Read.
  int64_t Pts, Dts, Duration;
  // SideData counts the TSideDataRecord entries that follow the packet's data.
  int32_t Flags, Size, SideData;
};

struct TSideDataRecord {
  int32_t Type, Size;
};

constexpr size_t kBufferBytes = 64 * 1024;

int MakeUnnamedFile(const String& folder) {
  int fd = OpenUnnamedFile(folder, O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // File systems without unnamed files: a hidden name, removed at once.
  String pattern = folder + "/.spool.XXXXXX";
  // mkostemp writes the final name over the X characters, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd = mkostemp(name.data(), O_CLOEXEC);
  // The open descriptor keeps the file alive; its space is freed when that is closed.
  if (fd >= 0) unlink(name.data());
  return fd;
}

}  // namespace

PacketSpool::PacketSpool(const String& folder, AVRational timeBase) : FTimeBase(timeBase) {
  const int fd = MakeUnnamedFile(folder);
  if (fd >= 0) FFile = fdopen(fd, "w+b");
  // Catches both failures: without a descriptor FFile keeps its initial null.
  if (FFile == nullptr) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    if (fd >= 0) close(fd);
    RaiseWriteError(error, "cannot make a working file in " + folder);
  }
  // A packet is written and read in two or three pieces: a buffer of a few kilobytes would cost
  // a system call every few packets.
  setvbuf(FFile, nullptr, _IOFBF, kBufferBytes);
}

PacketSpool::~PacketSpool() { Discard(); }

void PacketSpool::Discard() {
  if (FFile) fclose(FFile);
  // Makes a second Discard harmless, such as the destructor's after an explicit one.
  FFile = nullptr;
}

void PacketSpool::Check(bool ok, const char* what) {
  if (!ok) RaiseWriteError(errno, String("cannot ") + what + " a working file");
}

void PacketSpool::Write(const AVPacket* packet) {
  const TPacketRecord record{packet->pts, packet->dts, packet->duration, packet->flags, packet->size,
                             packet->side_data_elems};
  Check(fwrite(&record, sizeof record, 1, FFile) == 1, "write");
  // fwrite returns 0 for a zero-sized item, so an empty packet would look like a failure.
  Check(packet->size == 0 || fwrite(packet->data, size_t(packet->size), 1, FFile) == 1, "write");
  for (int i = 0; i < packet->side_data_elems; ++i) {
    const AVPacketSideData& side = packet->side_data[i];
    const TSideDataRecord head{int32_t(side.type), int32_t(side.size)};
    Check(fwrite(&head, sizeof head, 1, FFile) == 1, "write");
    Check(side.size == 0 || fwrite(side.data, side.size, 1, FFile) == 1, "write");
  }
}

bool PacketSpool::Read(AVPacket* packet) {
  if (!FReading) {
    // C requires a flush or a seek between writing and reading one stream. Later calls go on from
    // where the last record ended.
    Check(fflush(FFile) == 0 && fseek(FFile, 0, SEEK_SET) == 0, "read back");
    FReading = true;
  }
  av_packet_unref(packet);
  TPacketRecord record{};
  if (fread(&record, sizeof record, 1, FFile) != 1) {
    // A failed read without the error flag is the normal end of the file.
    Check(!ferror(FFile), "read");
    return false;
  }
  // This resets the packet's fields to defaults, so time stamps and flags are set after it.
  if (av_new_packet(packet, record.Size) < 0) throw std::bad_alloc();
  Check(record.Size == 0 || fread(packet->data, size_t(record.Size), 1, FFile) == 1, "read");
  packet->pts = record.Pts;
  packet->dts = record.Dts;
  packet->duration = record.Duration;
  packet->flags = record.Flags;
  for (int i = 0; i < record.SideData; ++i) {
    TSideDataRecord head{};
    Check(fread(&head, sizeof head, 1, FFile) == 1, "read");
    // The packet owns this block; it is filled in place.
    uint8_t* data = av_packet_new_side_data(packet, AVPacketSideDataType(head.Type), size_t(head.Size));
    if (data == nullptr) throw std::bad_alloc();
    Check(head.Size == 0 || fread(data, size_t(head.Size), 1, FFile) == 1, "read");
  }
  return true;
}

SpoolWriter::SpoolWriter(int videoStream, PacketSpool* audio, int audioStream, OutputFile& output)
    : FVideoStream(videoStream), FAudio(audio), FAudioStream(audioStream), FOutput(output) {}

void SpoolWriter::WriteSound() {
  FSound->stream_index = FAudioStream;
  FOutput.WriteOrderedPacket(FSound.get(), FAudio->TimeBase());
  // Read releases the packet held in FSound, so it must follow the write.
  FHasSound = FAudio->Read(FSound.get());
}

void SpoolWriter::ReadFirstSound() {
  // Reading once per writer matters: another read at the next part would drop the held packet.
  if (FSoundRead) return;
  FHasSound = FAudio != nullptr && FAudio->Read(FSound.get());
  FSoundRead = true;
}

void SpoolWriter::WritePart(PacketSpool& part, StageGate& gate) {
  ReadFirstSound();
  bool hasPicture = part.Read(FPicture.get());
  while (hasPicture && gate.Proceed()) {
    // Compares across time bases, and a tie goes to the picture. A picture at 2 in 1/25 is at 80
    // ms: sound at 3839 in 1/48000 goes first, sound at 3840 waits.
    if (FHasSound && av_compare_ts(FPicture->dts, part.TimeBase(), FSound->dts, FAudio->TimeBase()) > 0) {
      WriteSound();
    } else {
      FPicture->stream_index = FVideoStream;
      FOutput.WriteOrderedPacket(FPicture.get(), part.TimeBase());
      hasPicture = part.Read(FPicture.get());
    }
  }
  // After an early stop a picture is still pending, and the spool is kept.
  if (!hasPicture) part.Discard();
}

void SpoolWriter::Finish(StageGate& gate) {
  // Needed when no part was written before.
  ReadFirstSound();
  while (FHasSound && gate.Proceed()) WriteSound();
  if (FAudio != nullptr && !FHasSound) FAudio->Discard();
}
