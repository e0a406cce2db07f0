/*
 * Checks the readers and writers for BMP, PNG, JPEG, icon and cursor files, mostly by encoding a
 * small picture to a byte vector, decoding it and comparing pixels. The later tests turn to bad
 * input: headers patched to claim huge sizes, files cut short and bytes overwritten at random.
 * Bitmap decoders signal refusal with a null handle, PixelImage decoders with false. Handles that
 * come back belong to the test, which releases them itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "PixelCanvas.h"
#include "gdi/IconPixels.h"
#include "gdi/ImageFiles.h"

namespace {

// A canvas with a few known pixels.
void Paint(PixelCanvas& canvas) {
  SetPixel(canvas.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(canvas.dc(), 2, 1, RGB(0, 0, 255));
  SetPixel(canvas.dc(), 4, 2, RGB(0, 0, 0));
}

TEST(ImageFiles, BmpRoundTripsInItsOwnDepth) {
  PixelCanvas canvas(5, 3);
  Paint(canvas);
  // The first round keeps the canvas's depth, the second turns the copy into one bit per pixel;
  // the decoded bitmap has to match whichever depth its source has.
  for (UINT flags : {0u, LR_MONOCHROME}) {
    HBITMAP source = static_cast<HBITMAP>(CopyImage(canvas.bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | flags));
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeBmp(source, file));
    HBITMAP read = DecodeBmp(file.data(), file.size());
    ASSERT_NE(read, nullptr);
    BITMAP a, b;
    GetObject(source, sizeof(a), &a);
    GetObject(read, sizeof(b), &b);
    EXPECT_EQ(b.bmBitsPixel, a.bmBitsPixel);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, read);
    // In the one-bit copy red ends up as black, so the expected colour depends on the round.
    EXPECT_EQ(GetPixel(dc, 0, 0), flags ? RGB(0, 0, 0) : RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(read);
    DeleteObject(source);
  }
}

TEST(ImageFiles, PngKeepsAlphaPremultiplied) {
  PixelImage image;
  image.width = 2;
  image.height = 1;
  image.hasAlpha = true;
  image.pixels = {0x80400000, 0xFF00FF00};  // half-transparent red at half intensity, opaque green
  std::vector<uint8_t> file;
  ASSERT_TRUE(EncodePng(image, file));
  PixelImage read;
  ASSERT_TRUE(DecodePng(file.data(), file.size(), read));
  EXPECT_TRUE(read.hasAlpha);
  EXPECT_EQ(read.pixels, image.pixels);
  PixelImage straight;
  // The last argument false leaves the alpha straight. Red was 0x40 at alpha 0x80, and 64 * 255 /
  // 128 = 127.5 rounds to 0x80.
  ASSERT_TRUE(DecodePng(file.data(), file.size(), straight, false));
  EXPECT_EQ(straight.pixels[0], 0x80800000u);
  HBITMAP bitmap = DecodeBitmapFile(file.data(), file.size());
  DIBSECTION section;
  // GetObject fills a whole DIBSECTION only for a DIB section, so the size proves the kind of
  // bitmap as well.
  ASSERT_EQ(GetObject(bitmap, sizeof(section), &section), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(static_cast<const uint32_t*>(section.dsBm.bmBits)[0], 0x80400000u);
  DeleteObject(bitmap);
}

TEST(ImageFiles, JpegRoundTripIsClose) {
  PixelImage image;
  image.width = 16;
  image.height = 16;
  for (int y = 0; y < 16; ++y) {
    // The colours change at x = 8, on the edge of JPEG's 8 x 8 blocks, and the pixel tested later
    // at (2, 2) is well away from it.
    for (int x = 0; x < 16; ++x) image.pixels.push_back(x < 8 ? 0xFFC83214u : 0xFF1E64C8u);
  }
  std::vector<uint8_t> file;
  ASSERT_TRUE(EncodeJpeg(image, 95, file));
  PixelImage read;
  ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), read));
  ASSERT_EQ(read.width, 16);
  for (int shift : {0, 8, 16}) {
    // JPEG is lossy, so blue, green and red are each compared with a tolerance of 6 rather than
    // exactly.
    EXPECT_NEAR(static_cast<int>((read.pixels[2 * 16 + 2] >> shift) & 0xFF), static_cast<int>((0xC83214u >> shift) & 0xFF), 6);
  }
}

TEST(ImageFiles, IconsAndCursorsRoundTrip) {
  PixelCanvas colour(4, 4, RGB(255, 0, 0));
  const RECT transparentRow{0, 0, 4, 1};
  // Where the mask is set, the colour is combined with the target by XOR, so it has to be black
  // there for the target to show through unchanged.
  FillRect(colour.dc(), &transparentRow, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // CreateBitmap pads rows to 16 bits, which makes 4 rows of 2 bytes. The leftmost pixel is the
  // highest bit, so 0xF0 covers the four pixels of the top row.
  const BYTE maskRows[8] = {0xF0, 0, 0, 0, 0, 0, 0, 0};  // top row transparent
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskRows);
  ICONINFO info;
  // FALSE makes this a cursor, and the hotspot has a meaning only then. Both have to survive the
  // file.
  info.fIcon = FALSE;
  info.xHotspot = 1;
  info.yHotspot = 2;
  info.hbmColor = colour.bitmap();
  info.hbmMask = mask;
  HICON cursor = CreateIconIndirect(&info);
  ASSERT_NE(cursor, nullptr);
  std::vector<uint8_t> file;
  ASSERT_TRUE(EncodeIconFile({&cursor, 1}, file));
  HICON read = DecodeIconFile(file.data(), file.size(), 0, 0);
  ASSERT_NE(read, nullptr);
  ICONINFO back;
  ASSERT_TRUE(GetIconInfo(read, &back));
  EXPECT_FALSE(back.fIcon);
  EXPECT_EQ(back.xHotspot, 1u);
  EXPECT_EQ(back.yHotspot, 2u);
  PixelCanvas target(4, 4, RGB(0, 0, 255));
  // Zero sizes without DI_DEFAULTSIZE draw the picture at its own size. The top row keeps the
  // target's blue and the rest turns red.
  EXPECT_TRUE(DrawIconEx(target.dc(), 0, 0, read, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(target.Map(), (Rows{"bbbb", "rrrr", "rrrr", "rrrr"}));
  // GetIconInfo creates new bitmaps for the caller, who has to delete them apart from the icon.
  DeleteObject(back.hbmColor);
  DeleteObject(back.hbmMask);
  DestroyIcon(read);
  DestroyIcon(cursor);
  DeleteObject(mask);
}

// What a desktop's window icon takes: straight ARGB, transparent where the mask or the alpha says so.
TEST(ImageFiles, IconPixelsCarryTheirTransparency) {
  // The colour bitmap is red in the top row too, so the zeros expected there later can come only
  // from the mask.
  PixelCanvas colour(4, 4, RGB(255, 0, 0));
  const BYTE maskRows[8] = {0xF0, 0, 0, 0, 0, 0, 0, 0};  // top row transparent
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskRows);
  ICONINFO info;
  info.hbmColor = colour.bitmap();
  info.hbmMask = mask;
  HICON masked = CreateIconIndirect(&info);
  uint32_t* bits = nullptr;
  HBITMAP alpha = CreateDibSection32(2, 1, &bits);
  bits[0] = 0x80112233;
  bits[1] = 0xFF445566;
  // A mask of zeros hides nothing, which leaves the alpha channel alone to decide the
  // transparency.
  const BYTE noMask[4] = {};
  HBITMAP clear = CreateBitmap(2, 1, 1, 1, noMask);
  info.hbmColor = alpha;
  info.hbmMask = clear;
  HICON blended = CreateIconIndirect(&info);

  int width = 0, height = 0;
  std::vector<uint32_t> pixels = IconArgbPixels(masked, &width, &height);
  ASSERT_EQ(pixels.size(), 16u);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[3], 0u);
  EXPECT_EQ(pixels[4], 0xFFFF0000u);
  EXPECT_EQ(pixels[15], 0xFFFF0000u);
  // The half-transparent pixel has to come back exactly as stored, neither multiplied nor divided
  // by its alpha.
  EXPECT_EQ(IconArgbPixels(blended, &width, &height), (std::vector<uint32_t>{0x80112233, 0xFF445566}));
  EXPECT_EQ(width, 2);
  EXPECT_TRUE(IconArgbPixels(reinterpret_cast<HICON>(alpha), &width, &height).empty()) << "a bitmap is no icon";
  // The previous call left 2 and 1 here, so the zeros show that a refusal resets both sizes.
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  DestroyIcon(masked);
  DestroyIcon(blended);
  DeleteObject(mask);
  DeleteObject(clear);
  DeleteObject(alpha);
}

TEST(ImageFiles, LoadImageReadsFilesAndRefusesBrokenOnes) {
  PixelCanvas canvas(5, 3);
  Paint(canvas);
  std::vector<uint8_t> file;
  ASSERT_TRUE(EncodeBmp(canvas.bitmap(), file));
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir ? dir : "/tmp") + "/gdi_load_image_test.bmp";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // LoadImage opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  HBITMAP loaded = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(loaded, nullptr);
  BITMAP info;
  GetObject(loaded, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, 5);
  DeleteObject(loaded);
  // Opening for writing empties the file first. The new content keeps the BM signature, so it gets
  // past a check of the first two bytes and has to fail on the header.
  std::ofstream(path, std::ios::binary).write("BM garbage", 10);
  EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImage(nullptr, (path + ".missing").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImage(nullptr, dir ? dir : "/tmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);  // a folder
  std::remove(path.c_str());
}

// The CRC that PNG chunks end with.
uint32_t PngCrc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Overwrites bytes in place, highest first, and does not grow the vector, so at + bytes must lie
// within it. 4096 in two bytes is 0x1000: the first shift is 8 and gives 0x10, the second is 0 and
// gives 0x00.
void PutBigEndian(std::vector<uint8_t>& file, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// A small valid picture whose header claims width x height instead.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  PixelImage image;
  image.width = image.height = 1;
  image.pixels = {0xFF102030};
  std::vector<uint8_t> file;
  EncodePng(image, file);
  PutBigEndian(file, 16, width, 4);  // IHDR data follows the signature, length and type
  PutBigEndian(file, 20, height, 4);
  // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12. It is renewed
  // after both sizes are patched; otherwise a decoder could refuse the file for its checksum and
  // the size check would go untested.
  PutBigEndian(file, 29, PngCrc(file.data() + 12, 17), 4);
  return file;
}

// Encodes an 8 x 8 grey picture and overwrites the sizes in its frame header. Height comes before
// width in the file, the reverse of the parameters, and there is no checksum to renew.
std::vector<uint8_t> JpegClaiming(uint16_t width, uint16_t height) {
  PixelImage image;
  image.width = image.height = 8;
  image.pixels.assign(64, 0xFF808080);
  std::vector<uint8_t> file;
  EncodeJpeg(image, 50, file);
  // The search starts behind the two-byte start marker. The bound keeps i + 8, the last byte of
  // the width, inside the file.
  for (size_t i = 2; i + 8 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
      PutBigEndian(file, i + 5, height, 2);
      PutBigEndian(file, i + 7, width, 2);
      break;
    }
  return file;
}

// Pictures whose headers claim more pixels than any real one, or than their data can hold, are
// refused before anything is allocated for them; a picture cut short is refused, not padded.
TEST(ImageFiles, OversizedOrTruncatedPicturesAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  PixelImage photo;
  photo.width = photo.height = 64;
  // The multiplication wraps and scatters the colours, so the picture compresses badly and half of
  // the file still leaves much of the image data missing. The top byte stays 0xFF for full
  // opacity.
  for (int i = 0; i < 64 * 64; ++i) photo.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
  std::vector<uint8_t> cut;
  EncodeJpeg(photo, 90, cut);
  cut.resize(cut.size() / 2);
  // 32768 x 32768 is 2^30 pixels, or 4 GiB at four bytes each. 4096 x 4096 would need just 64 MiB,
  // so there the refusal has to come from comparing the claim with the few bytes present.
  const Case kCases[] = {
      {"PNG of 32768 x 32768", PngClaiming(32768, 32768)},
      {"PNG of 4096 x 4096 in a few bytes", PngClaiming(4096, 4096)},
      {"JPEG of 32768 x 32768", JpegClaiming(32768, 32768)},
      {"JPEG of 4096 x 4096 in a few bytes", JpegClaiming(4096, 4096)},
      {"JPEG cut in half", cut},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PixelImage image;
    // Both decoders see each file, so a refusal is needed from the one for the other format as
    // well.
    EXPECT_FALSE(DecodePng(c.file.data(), c.file.size(), image) || DecodeJpeg(c.file.data(), c.file.size(), image));
    EXPECT_EQ(DecodeBitmapFile(c.file.data(), c.file.size()), nullptr);
  }
}

// Every decoder, fed truncated and corrupted copies of valid files: a clean refusal or a picture,
// never a crash or a read outside the buffer (the sanitizer run checks the latter).
TEST(ImageFiles, DamagedFilesFailCleanly) {
  PixelCanvas canvas(9, 7);
  Paint(canvas);
  std::vector<std::vector<uint8_t>> files(4);
  EncodeBmp(canvas.bitmap(), files[0]);
  PixelImage image;
  image.width = 9;
  image.height = 7;
  image.pixels.assign(63, 0xFF336699);
  EncodePng(image, files[1]);
  EncodeJpeg(image, 80, files[2]);
  HICON icon = nullptr;
  {
    // Nine pixels need two bytes per row, and seven rows make 14.
    const BYTE maskRows[14] = {};
    HBITMAP mask = CreateBitmap(9, 7, 1, 1, maskRows);
    ICONINFO info;
    info.hbmColor = canvas.bitmap();
    info.hbmMask = mask;
    icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the mask can go at once.
    DeleteObject(mask);
  }
  EncodeIconFile({&icon, 1}, files[3]);
  DestroyIcon(icon);
  // A fixed seed repeats the same damage on each run with the same C library, so a failure can be
  // reproduced.
  srand(7);
  for (const auto& original : files) {
    ASSERT_FALSE(original.empty());
    // The step scales with the file, giving about 40 cuts at most: 1000 bytes make a step of 26
    // and 39 cuts. The first cut is the empty file.
    for (size_t cut = 0; cut < original.size(); cut += 1 + original.size() / 40) {
      std::vector<uint8_t> truncated(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(cut));
      // Dropping spare capacity lets the heap block end with the data, so that a read past the cut
      // leaves the block and can be noticed.
      truncated.shrink_to_fit();
      HBITMAP bitmap = DecodeBitmapFile(truncated.data(), truncated.size());
      DeleteObject(bitmap);
      DestroyIcon(DecodeIconFile(truncated.data(), truncated.size(), 0, 0));
    }
    for (int round = 0; round < 60; ++round) {
      std::vector<uint8_t> damaged(original);
      // Positions may repeat and a new byte may equal the old one, so up to four bytes change per
      // round.
      for (int k = 0; k < 4; ++k) damaged[static_cast<size_t>(rand()) % damaged.size()] = static_cast<uint8_t>(rand());
      DeleteObject(DecodeBitmapFile(damaged.data(), damaged.size()));
      // A packed DIB has no file signature, so this decoder takes the file's first bytes as its
      // header and meets arbitrary sizes and depths.
      DeleteObject(DecodePackedDib(damaged.data(), damaged.size()));
      DestroyIcon(DecodeIconFile(damaged.data(), damaged.size(), 16, 16));
    }
  }
  EXPECT_EQ(DecodeBitmapFile(nullptr, 0), nullptr);
}

}  // namespace
