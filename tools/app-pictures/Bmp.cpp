/*
 * Builds BMP and icon files as byte vectors in memory, and saves such a vector to disk. Both BMP
 * builders start with Headers and append pixel rows bottom-up; the ones that take a surface read
 * it through At, which needs the surface flushed beforehand. IconFile reuses AlphaBmp's output for
 * each size and puts a directory in front.
 */
#include "Bmp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Blends linearly per channel: t = 0 gives a, 1 gives b, and t is not clamped. Rounding is to
// nearest, so 0 to 255 at 0.5 gives 128.
Rgb Mix(Rgb a, Rgb b, double t) {
  auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

namespace {

// Low byte first, whatever the host's byte order, as BMP and icon files require.
void Append16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  Append16(out, v & 0xFFFF);
  Append16(out, v >> 16);
}

// File and info headers; rows follow bottom-up, padded to 4 bytes.
std::vector<uint8_t> Headers(int width, int height, int bits, int rowBytes) {
  std::vector<uint8_t> out{'B', 'M'};
  Append32(out, uint32_t(54 + rowBytes * height));
  Append32(out, 0);
  Append32(out, 54);
  Append32(out, 40);
  Append32(out, uint32_t(width));
  Append32(out, uint32_t(height));
  Append16(out, 1);
  Append16(out, uint32_t(bits));
  Append32(out, 0);
  Append32(out, uint32_t(rowBytes * height));
  Append32(out, 2835);
  Append32(out, 2835);
  Append32(out, 0);
  Append32(out, 0);
  return out;
}

// A pixel of a cairo ARGB32 surface, alpha separated from the (premultiplied) colour.
struct Pixel {
  uint8_t r, g, b, a;
};
Pixel At(cairo_surface_t* surface, int x, int y) {
  const uint8_t* row = cairo_image_surface_get_data(surface) + size_t(y) * size_t(cairo_image_surface_get_stride(surface));
  // ARGB32 is a native-endian 32-bit word, so shifts pick the channels on any host.
  const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  const uint8_t a = uint8_t(v >> 24);
  // Undoes the premultiplication with rounding: c = 64 at a = 128 gives 16384 / 128 = 128. Zero
  // alpha would divide by zero, hence the 0.
  auto straight = [a](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : uint8_t(0); };
  return {straight((v >> 16) & 0xFF), straight((v >> 8) & 0xFF), straight(v & 0xFF), a};
}

}  // namespace

std::vector<uint8_t> BmpFile(int width, int height, const std::function<Rgb(int, int)>& pixel) {
  // Rounds up to whole 4-byte words: 18 pixels need 54 bytes and get 56.
  const int rowBytes = ((width * 24 + 31) / 32) * 4;
  std::vector<uint8_t> out = Headers(width, height, 24, rowBytes);
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(size_t(rowBytes), 0);
    for (int x = 0; x < width; ++x) {
      Rgb c = pixel(x, y);
      row[size_t(x * 3)] = uint8_t(c.b);
      row[size_t(x * 3 + 1)] = uint8_t(c.g);
      row[size_t(x * 3 + 2)] = uint8_t(c.r);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> OpaqueBmp(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  return BmpFile(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), [surface](int x, int y) {
    Pixel p = At(surface, x, y);
    return Rgb{p.r, p.g, p.b};
  });
}

std::vector<uint8_t> AlphaBmp(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  std::vector<uint8_t> out = Headers(width, height, 32, width * 4);
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      Pixel p = At(surface, x, y);
      out.insert(out.end(), {p.b, p.g, p.r, p.a});
    }
  return out;
}

std::vector<uint8_t> IconFile(const std::vector<cairo_surface_t*>& sizes) {
  std::vector<std::vector<uint8_t>> images;
  for (cairo_surface_t* surface : sizes) {
    // An icon's picture is the BMP without its file header, twice as high (the colour rows, then
    // the AND mask's), with the mask after it: all 0, the alpha says what shows.
    std::vector<uint8_t> bmp = AlphaBmp(surface);
    std::vector<uint8_t> image(bmp.begin() + 14, bmp.end());
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    std::vector<uint8_t> doubled;
    Append32(doubled, uint32_t(height * 2));
    // Height sits 8 bytes into the info header, after its size and the width.
    std::copy(doubled.begin(), doubled.end(), image.begin() + 8);
    // One mask bit per pixel, rows padded to 4 bytes: a 16 by 16 icon adds 64 bytes.
    image.resize(image.size() + size_t(((width + 31) / 32) * 4 * height), 0);
    images.push_back(std::move(image));
  }
  std::vector<uint8_t> out;
  Append16(out, 0);
  Append16(out, 1);
  Append16(out, uint32_t(images.size()));
  // Pictures start after the 6-byte header and 16 bytes per entry, at 54 for three; the loop
  // advances this in the order they are appended below.
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = cairo_image_surface_get_width(sizes[i]);
    out.push_back(uint8_t(size & 0xFF));  // 256 is written as 0
    out.push_back(uint8_t(size & 0xFF));
    out.push_back(0);
    out.push_back(0);
    Append16(out, 1);
    Append16(out, 32);
    Append32(out, uint32_t(images[i].size()));
    Append32(out, offset);
    offset += uint32_t(images[i].size());
  }
  for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  // Closing comes first so that the file is closed even after a short write; a failed close also
  // counts as failure.
  return std::fclose(file) == 0 && ok;
}
