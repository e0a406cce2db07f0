/*
 * Settles the factor between program and device pixels, converts coordinates by it and enlarges
 * the picture. DesktopDisplayScale gathers the settings and DisplayScaleFrom ranks them;
 * FittingDisplayScale can then lower the result. The conversions to program pixels rest on
 * FloorDiv and CeilDiv, whose rounding direction decides which pixels at an edge count.
 */
#include "backend/DisplayScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace {

// A whole number within the factors the backend enlarges by; 0 for anything else.
int WholeFactor(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Trailing text refuses the whole value, so "2.5" gives 0 and the next setting is asked.
  if (*end || value < 1 || value > kMostDisplayScale) return 0;
  return static_cast<int>(value);
}

int FactorOfDpi(const char* text) {
  if (!text || !*text) return 1;
  char* end = nullptr;
  const double dpi = std::strtod(text, &end);
  if (end == text || !std::isfinite(dpi) || dpi <= 0) return 1;
  // 120 dpi is 1.25 and gives 1; 240 is 2.5 and gives 3, as lround takes halves away from zero.
  return std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, kMostDisplayScale);
}

// Plain division rounds toward zero, which would be wrong left of or above the origin: -3 by 2
// must give -2 here, and -1 from CeilDiv. `by` must be positive.
int FloorDiv(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }
int CeilDiv(int value, int by) { return -FloorDiv(-value, by); }

}  // namespace

int DisplayScaleFrom(const char* forced, const char* gdkScale, const char* xftDpi) {
  if (const int factor = WholeFactor(forced)) return factor;
  if (const int factor = WholeFactor(gdkScale)) return factor;
  return FactorOfDpi(xftDpi);
}

int DesktopDisplayScale() {
  const char* forced = std::getenv("TAVREN_SCALE");
  const char* gdkScale = std::getenv("GDK_SCALE");
  if (WholeFactor(forced) || WholeFactor(gdkScale)) return DisplayScaleFrom(forced, gdkScale, nullptr);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  // The resources the desktop set on the server (xrdb), which Xlib read as it connected.
  std::string dpi;
  if (const char* resources = XResourceManagerString(display)) {
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    // The value points into the database, so it is copied before the database is destroyed.
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
      dpi.assign(value.addr, value.size ? strnlen(value.addr, value.size) : 0);
    if (database) XrmDestroyDatabase(database);
  }
  XCloseDisplay(display);
  return DisplayScaleFrom(nullptr, nullptr, dpi.c_str());
}

int FittingDisplayScale(int asked, SIZE largest, SIZE workArea) {
  if (largest.cx <= 0 || largest.cy <= 0) return asked;
  // Asked 3 for 800x600 on 1920x1040: 2400 is too wide, then 1200 too high at 2, so 1 remains.
  int factor = asked;
  while (factor > 1 && (largest.cx * factor > workArea.cx || largest.cy * factor > workArea.cy)) --factor;
  return factor;
}

int DisplayScale::ToProgram(int device) const { return FFactor == 1 ? device : FloorDiv(device, FFactor); }

POINT DisplayScale::ToProgram(POINT device, POINT deviceOrigin) const {
  if (FFactor == 1) return device;
  // With factor 2 and the window at 101, device 101 and 102 both give 50; halving 102 directly
  // would give 51 and split the square.
  return {ToProgram(deviceOrigin.X) + FloorDiv(device.X - deviceOrigin.X, FFactor),
          ToProgram(deviceOrigin.Y) + FloorDiv(device.Y - deviceOrigin.Y, FFactor)};
}

RECT DisplayScale::WindowToProgram(POINT deviceOrigin, int deviceWidth, int deviceHeight) const {
  const int left = ToProgram(deviceOrigin.X), top = ToProgram(deviceOrigin.Y);
  return {left, top, left + CeilDiv(deviceWidth, FFactor), top + CeilDiv(deviceHeight, FFactor)};
}

RECT DisplayScale::InsideToProgram(const RECT& device) const {
  // Near edges round up and far edges down: 27 to 1920 at factor 2 becomes 14 to 960, since pixel
  // 13 also covers device 26, outside.
  return {CeilDiv(device.Left, FFactor), CeilDiv(device.Top, FFactor), FloorDiv(device.Right, FFactor),
          FloorDiv(device.Bottom, FFactor)};
}

void EnlargePixels(const uint32_t* source, ptrdiff_t sourcePitch, int factor, uint32_t* target, ptrdiff_t targetPitch,
                   int deviceWidth, int deviceHeight) {
  const int whole = deviceWidth / factor, rest = deviceWidth % factor;
  const size_t rowBytes = static_cast<size_t>(deviceWidth) * sizeof(uint32_t);
  for (int y = 0; y < deviceHeight;) {
    // One row of the program's pixels, widened, then copied to the rows of its squares below.
    uint32_t* first = target;
    const uint32_t* from = source;
    uint32_t* to = first;
    if (factor == 2) {
      for (int x = 0; x < whole; ++x, to += 2) to[0] = to[1] = from[x];
    } else {
      for (int x = 0; x < whole; ++x)
        for (int k = 0; k < factor; ++k) *to++ = from[x];
    }
    // A width of 7 at factor 3 leaves one device pixel, taken from a third source column; with no
    // rest that column is not read.
    for (int k = 0; k < rest; ++k) *to++ = from[whole];
    const int rows = std::min(factor, deviceHeight - y);
    for (int k = 1; k < rows; ++k) {
      target = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) + targetPitch);
      std::memcpy(target, first, rowBytes);
    }
    // The copies left target on the last row of this block, so one more pitch reaches the next.
    target = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) + targetPitch);
    source = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(source) + sourcePitch);
    y += rows;
  }
}
