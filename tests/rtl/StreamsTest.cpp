/*
 * Exercises the stream classes over memory, strings, files and resources, and through the
 * `IStream` adapter. The tests lean on one shared idea: a stream has a position that reads, writes
 * and seeks all move, so the order of calls in a test decides what the next call sees. `Read` and
 * `Write` report a short count, while `ReadBuffer` and `WriteBuffer` turn one into an exception.
 * File tests work in a `ScratchDir`, and resource tests need the test program to be linked with
 * the resources they name.
 */
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "rtl/Resources.h"

namespace {

TEST(Streams, MemoryStreamWritesReadsAndSeeks) {
  TMemoryStream stream;
  stream.WriteBuffer("hello world", 11);
  EXPECT_EQ(stream.GetSize(), 11);
  EXPECT_EQ(stream.GetPosition(), 11);

  struct Case {
    Int64 offset;
    TSeekOrigin origin;
    Int64 position;
  };
  // The rows run in order on one stream, and the `soCurrent` row depends on the one before it: -5
  // from the end of 11 bytes gives 6, then +2 gives 8.
  const Case kCases[] = {{0, soBeginning, 0}, {6, soBeginning, 6}, {-5, soEnd, 6}, {2, soCurrent, 8}, {0, soEnd, 11}};
  stream.SetPosition(0);
  for (const auto& c : kCases) {
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.position);
  }
  // The 32-bit form with the framework's word origins.
  EXPECT_EQ(stream.Seek(-5, soFromEnd), 6);
  // Six bytes, zeroed, so that the five read leave a terminator for `EXPECT_STREQ`.
  char word[6] = {};
  stream.ReadBuffer(word, 5);
  EXPECT_STREQ(word, "world");
  EXPECT_EQ(stream.Read(word, 5), 0);  // at the end
}

TEST(Streams, WritingPastTheEndFillsTheGapWithZeros) {
  TMemoryStream stream;
  // Moving past the end is allowed; the later write is what makes the size 4 + 1 = 5.
  stream.SetPosition(4);
  stream.WriteBuffer("x", 1);
  ASSERT_EQ(stream.GetSize(), 5);
  // Both strings are built with an explicit length, because the leading zero bytes would end a
  // plain C string at once.
  EXPECT_EQ(String(static_cast<const char*>(stream.GetMemory()), 5), String("\0\0\0\0x", 5));
  stream.SetSize(2);
  EXPECT_EQ(stream.GetSize(), 2);
  stream.Clear();
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(Streams, ShortReadAndFailedWriteRaise) {
  TMemoryStream stream;
  stream.WriteBuffer("abc", 3);
  stream.SetPosition(1);
  char buffer[8];
  try {
    // From position 1 only two of the three bytes remain, so asking for three must raise instead
    // of returning a part.
    stream.ReadBuffer(buffer, 3);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  TResourceStream resource(HInstance, "Greeting", RT_RCDATA);
  const char bytes[] = "abc";
  // The count of 3 leaves out the terminating zero. The stream reads the caller's array, which
  // therefore has to outlive it.
  TReadOnlyMemoryStream borrowed(bytes, 3);
  for (TCustomMemoryStream* readOnly : {static_cast<TCustomMemoryStream*>(&resource),
                                        static_cast<TCustomMemoryStream*>(&borrowed)}) {
    SCOPED_TRACE(readOnly->ClassName());
    try {
      readOnly->WriteBuffer("x", 1);
      FAIL() << "no error";
    } catch (const EStreamError& e) {
      EXPECT_NE(e.Message(), "");
    }
  }
  borrowed.SetPosition(1);
  EXPECT_THROW(borrowed.ReadBuffer(buffer, 3), EReadError);
  // The position is set again so that this read does not depend on where the failed one left it.
  borrowed.SetPosition(1);
  borrowed.ReadBuffer(buffer, 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
  EXPECT_EQ(bytes[0], 'a');  // the bytes stay the owner's, unchanged
}

TEST(Streams, CopyFromWholeStreamOrPart) {
  TStringStream source("0123456789");
  // A position other than 0 shows that a count of 0 rewinds the source; copying from 7 would give
  // only 3 bytes.
  source.SetPosition(7);
  TMemoryStream all;
  EXPECT_EQ(all.CopyFrom(&source, 0), 10);  // 0: everything, from the start
  EXPECT_EQ(String(static_cast<const char*>(all.GetMemory()), 10), "0123456789");

  source.SetPosition(2);
  TStringStream part;
  EXPECT_EQ(part.CopyFrom(&source, 3), 3);
  EXPECT_EQ(part.GetDataString(), "234");
  // The previous copy left the source at 5, so only 5 of the 100 bytes asked for are there.
  EXPECT_THROW(part.CopyFrom(&source, 100), EReadError);
}

TEST(Streams, StringStream) {
  TStringStream stream("abc");
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_EQ(stream.ReadString(2), "ab");
  // Reading "ab" left the position at 2, where a write would overwrite the "c" instead of
  // appending.
  stream.Seek(0, soFromEnd);
  stream.WriteString("def");
  EXPECT_EQ(stream.GetDataString(), "abcdef");
  stream.SetPosition(4);
  // `ReadString` hands back what is left, here two characters, and does not raise as `ReadBuffer`
  // would.
  EXPECT_EQ(stream.ReadString(100), "ef");
}

TEST(Streams, FileStreamModes) {
  ScratchDir dir;
  String name = dir.File("data.bin");
  {
    // The block destroys the stream, and so closes the file, before the next one opens it.
    TFileStream created(name, fmCreate | fmShareExclusive);
    created.WriteBuffer("12345", 5);
  }
  {
    TFileStream update(name, fmOpenReadWrite | fmShareDenyNone);
    EXPECT_EQ(update.GetSize(), 5);
    // Five bytes less two is position 3: the write gives "123ab", and the new size of 4 cuts that
    // to "123a".
    update.Seek(-2, soFromEnd);
    update.WriteBuffer("ab", 2);
    update.SetSize(4);
  }
  EXPECT_EQ(dir.Read("data.bin"), "123a");
  {
    TFileStream reader(name, fmOpenRead);
    EXPECT_EQ(reader.Write("x", 1), 0);  // opened for reading only
    EXPECT_THROW(reader.WriteBuffer("x", 1), EWriteError);
  }
  {
    TFileStream truncated(name, fmCreate);
    EXPECT_EQ(truncated.GetSize(), 0);
  }
}

TEST(Streams, FileStreamErrorsNameTheFileAndReason) {
  ScratchDir dir;
  struct Case {
    String name;
    Word mode;
    String message;
  };
  const Case kCases[] = {
      {dir.File("missing.bin"), fmOpenRead, "Cannot open file \"" + dir.File("missing.bin") + "\". No such file or directory"},
      {dir.Path(), fmOpenRead, "Cannot open file \"" + dir.Path() + "\". Is a directory"},
      {dir.File("no/such/folder.bin"), fmCreate,
       "Cannot create file \"" + dir.File("no/such/folder.bin") + "\". No such file or directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    try {
      TFileStream stream(c.name, c.mode);
      FAIL() << "opened";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message(), c.message);
      // The mode decides the exception class; both classes are caught above through their base,
      // `EStreamError`.
      EXPECT_STREQ(e.ClassName(), c.mode == fmCreate ? "EFCreateError" : "EFOpenError");
    }
  }
}

TEST(Streams, MemoryStreamFilesRoundTrip) {
  ScratchDir dir;
  TMemoryStream out;
  out.WriteBuffer("line\r\n\0binary", 13);
  out.SaveToFile(dir.File("copy.bin"));
  TMemoryStream in;
  // Filled with more than the 13 bytes to be loaded, so that any leftover of the old contents
  // would show.
  in.WriteBuffer("old contents that are longer", 28);
  in.LoadFromFile(dir.File("copy.bin"));
  EXPECT_EQ(in.GetSize(), 13);
  EXPECT_EQ(in.GetPosition(), 0);
  EXPECT_EQ(String(static_cast<const char*>(in.GetMemory()), 13), String("line\r\n\0binary", 13));
  EXPECT_THROW(in.LoadFromFile(dir.File("absent")), EFOpenError);
}

TEST(Streams, ResourceStreamByNameAndNumber) {
  TResourceStream byName(HInstance, String("greeting"), RT_RCDATA);
  EXPECT_EQ(byName.GetSize(), 21);
  TResourceStream byNumber(HInstance, 101, "XML");
  char start[6] = {};
  byNumber.ReadBuffer(start, 5);
  EXPECT_STREQ(start, "<?xml");
  TResourceStream byIntResource(HInstance, MAKEINTRESOURCE(77), MAKEINTRESOURCE(1234));
  EXPECT_EQ(byIntResource.GetSize(), 21);

  struct Case {
    LPCSTR name;
    const char* message;
  };
  // A resource name is either text or a number packed into the pointer, and the message has to
  // print both kinds without reading a number as an address.
  const Case kCases[] = {{"Nothing", "Resource Nothing not found"}, {MAKEINTRESOURCE(102), "Resource 102 not found"}};
  for (const auto& c : kCases) {
    try {
      TResourceStream missing(HInstance, c.name, "XML");
      FAIL() << "found";
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(Streams, AdapterReadsWritesAndSeeks) {
  // With `soOwned` the adapter takes over the stream, so the test does not delete it. The raw
  // pointer is kept only to check the size, and may be used only while the adapter lives.
  auto* memory = new TMemoryStream;
  TInterfacePtr<IStream> stream(new TStreamAdapter(memory, soOwned));
  ULONG moved = 0;
  EXPECT_EQ(stream->Write("abcdef", 6, &moved), S_OK);
  EXPECT_EQ(moved, 6u);
  ULONGLONG position = 99;
  EXPECT_EQ(stream->Seek(-4, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, 2u);
  char buffer[8] = {};
  // Four of the eight bytes asked for remain after position 2. That is reported as `S_FALSE` with
  // the real count, not as an error.
  EXPECT_EQ(stream->Read(buffer, 8, &moved), S_FALSE);  // short read
  EXPECT_EQ(moved, 4u);
  EXPECT_STREQ(buffer, "cdef");
  STATSTG stat;
  EXPECT_EQ(stream->Stat(&stat, 0), S_OK);
  EXPECT_EQ(stat.cbSize, 6u);
  EXPECT_EQ(stream->SetSize(2), S_OK);
  EXPECT_EQ(memory->GetSize(), 2);
  // 7 is none of the three seek origins, so the call must be refused; the pointer for the new
  // position may be null.
  EXPECT_EQ(stream->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
}

}  // namespace
