/*
 * Checks the core's free functions: time texts in both directions, splitting, the version text,
 * temporary files, message boxes and bitmaps made from pixels. The text functions are run over
 * tables of input and expected result. Boxes and bitmaps reach the application through the
 * registered host, so those tests create a TFakeHost and look at what it recorded.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <set>

#include "FakeEngine.h"
#include "FakeHost.h"
#include "core/GlobalFun.h"
#include "gdi/Bitmaps.h"
#include "rtl/FileUtils.h"
#include "tests/rtl/ScopedEnv.h"
#include "tests/rtl/ScratchDir.h"

// 3723004 is 1 hour, 2 minutes, 3 seconds and 4 milliseconds. Without milliseconds the rest is cut
// off, not rounded, so 999 shows as zero. Negative times show as zero, and the hours grow past two
// digits when needed.
TEST(TimeText, FormatMilliseconds) {
  const struct {
    bool withMs;
    Int64 ms;
    const char* text;
  } cases[] = {{true, 3723004, "01:02:03.004"}, {false, 3723004, "01:02:03"}, {false, 999, "00:00:00"},
               {true, 0, "00:00:00.000"},       {true, -5, "00:00:00.000"},  {false, -1, "00:00:00"},
               {true, 359999999, "99:59:59.999"}, {true, 360000000, "100:00:00.000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatMilliseconds(c.withMs, c.ms), c.text) << c.ms;
}

// A millisecond is 10000 ticks. 15000 is 1.5 and goes to 2, 25000 is 2.5 and also goes to 2, 35000
// is 3.5 and goes to 4.
TEST(TimeText, FormatTicksRoundsHalvesToEven) {
  const struct {
    Int64 ticks;
    const char* text;
  } cases[] = {{15000, "00:00:00.002"}, {25000, "00:00:00.002"}, {35000, "00:00:00.004"},
               {14999, "00:00:00.001"}, {37230040000, "01:02:03.004"}, {-25000, "00:00:00.000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTicks(true, c.ticks), c.text) << c.ticks;
}

// Parts are read from the left, so "5" alone is five hours. Digits after the point count
// milliseconds and are no fraction: ".5" adds 5, not 500. An unreadable part counts as 0 while the
// others stay. 597 hours are 2149200000 ms, above the 32-bit limit, and are held at INT_MAX.
TEST(TimeText, ParseTimeText) {
  const struct {
    const char* text;
    Integer ms;
  } cases[] = {{"", 0},
               {"00:00:00.000", 0},
               {"01:02:03.004", 3723004},
               {"12:xx:00.000", 43200000},
               {"5", 18000000},
               {"00:00:01.5", 1005},
               {"-1:00:00.000", -3600000},
               {"596:00:00.000", 2145600000},
               {"597:00:00.000", INT_MAX},      // would wrap in 32 bits
               {"-700:00:00.000", INT_MIN},
               {"99999999999:00:00.000", 0},  // a part that is no 32-bit number counts 0
               {"+1:00:00.000", 3600000},
               {"$A:00:00.000", 0},            // decimal numbers only
               {"0x1:00:00.000", 0},
               {" 1:00:00.000", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseTimeText(c.text), c.ms) << c.text;
}

TEST(TimeText, SplitAt) {
  const struct {
    const char* text;
    const char* head;
    const char* rest;
  } cases[] = {{"12:34:56", "12", "34:56"}, {"12", "12", ""}, {":5", "", "5"}, {"", "", ""}};
  for (const auto& c : cases) {
    // The text is cut in place at the first separator; head starts as "old" to show that it is
    // replaced even by an empty part.
    String text = c.text, head = "old";
    SplitAt(text, ':', head);
    EXPECT_EQ(head, c.head) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(GlobalFun, VersionTextOfTheProgram) {
  char self[PATH_MAX] = {};
  // readlink adds no terminating zero; the zeroed array and the byte kept back supply it.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(GetFileVersionText(self), "3.0.1.324");
  EXPECT_EQ(GetFileVersionText("/bin/sh"), "");
  EXPECT_EQ(GetFileVersionText(""), "");
}

TEST(GlobalFun, TemporaryNamesAreFreshPrivateFiles) {
  ScratchDir dir;
  ScopedEnv tmp("TMPDIR", dir.Folder());
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    String name = MakeTempFileName("log");
    EXPECT_EQ(ExtractFilePath(name), dir.Folder());
    EXPECT_EQ(ExtractFileName(name).rfind("log", 0), 0u);
    struct stat info {};
    ASSERT_EQ(lstat(name.c_str(), &info), 0) << "the file is kept so that nobody takes the name";
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
}

TEST(GlobalFun, MessageBoxesGoThroughTheHost) {
  TFakeEngineScope fake;
  {
    TFakeHost host;
    EXPECT_EQ(ShowInformation("done"), 1);
    ShowError("bad");
    EXPECT_EQ(host.Boxes, (std::vector<std::string>{"Information: done", "Error!: bad"}));
  }
  ShowError("nobody to show it");
  EXPECT_EQ(fake->CallsOf("LogWrite"), (std::vector<std::string>{"LogWrite(Error: nobody to show it)"}));
}

TEST(GlobalFun, BitmapFromPixelsCopiesAtMostTheImage) {
  TFakeHost host;
  TObject bitmap;
  std::vector<Byte> pixels(24);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<Byte>(i + 1);
  const struct {
    Integer length;
    Integer copied;
  } cases[] = {{24, 16}, {16, 16}, {6, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ASSERT_TRUE(BitmapFromPixels(&bitmap, pixels.data(), c.length, 2, 2, 32));
    EXPECT_EQ(host.Target, &bitmap);
    // The filler 0xEE shows that the zeros after a short copy come from the bitmap and not from an
    // untouched buffer.
    std::vector<Byte> bits(16, 0xEE);
    ASSERT_EQ(GetBitmapBits(host.Image, 16, bits.data()), 16);
    for (Integer i = 0; i < 16; ++i) EXPECT_EQ(bits[i], i < c.copied ? pixels[i] : 0) << i;
  }
  // A negative height runs the rows from bottom to top: the buffer's first row is the last.
  ASSERT_TRUE(BitmapFromPixels(&bitmap, pixels.data(), 16, 2, -2, 32));
  std::vector<Byte> bits(16);
  ASSERT_EQ(GetBitmapBits(host.Image, 16, bits.data()), 16);
  // A row is 2 pixels of 4 bytes, so the rows swap in blocks of 8: byte 0 comes from pixels[8],
  // byte 8 from pixels[0].
  for (size_t i = 0; i < bits.size(); ++i) EXPECT_EQ(bits[i], pixels[(i + 8) % 16]) << i;

  HBITMAP before = host.Image;
  EXPECT_FALSE(BitmapFromPixels(nullptr, pixels.data(), 16, 2, 2, 32));
  EXPECT_FALSE(BitmapFromPixels(&bitmap, pixels.data(), 0, 2, 2, 32));
  // INT_MIN has no positive counterpart in 32 bits, so it cannot be turned into a row count.
  EXPECT_FALSE(BitmapFromPixels(&bitmap, pixels.data(), 16, 2, INT_MIN, 32));
  // The same handle shows that no refused call reached the host.
  EXPECT_EQ(host.Image, before);
}
