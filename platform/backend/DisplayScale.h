#pragma once
// How much the backend enlarges the program on a screen of high density (internal to the
// backend). The program, which does not scale itself, works in its own pixels (logical); the
// desktop's pixels (device) are `factor` times as many each way, as the desktop's own setting
// asks: a window of the program stands and sizes in whole device squares of factor x factor, its
// picture is enlarged pixel for pixel (no filter: every edge stays as sharp as the factor
// allows), and what the desktop says in its pixels comes back in the program's. Every conversion
// between the two goes through here; at factor 1 each is the identity.

#include <cstddef>
#include <cstdint>

#include "rtl/WinTypes.h"

// The factor the desktop asks for. `forced`: the program's own variable (TAVREN_SCALE), then
// `gdkScale` (GDK_SCALE, the toolkits' variable), each a whole number 1 to kMostDisplayScale,
// otherwise left out; then the desktop's font resolution (the Xft.dpi resource, null or empty
// when the desktop sets none) in units of 96 dots per inch, rounded to the nearest whole number
// (144 gives 2). 1 when none of them says more.
constexpr int kMostDisplayScale = 8;
int DisplayScaleFrom(const char* forced, const char* gdkScale, const char* xftDpi);
// The same from this process's environment and the X display named by DISPLAY (its resources,
// as the desktop set them with xrdb). Opens a connection of its own only when neither variable
// decides.
int DesktopDisplayScale();
// The largest factor up to `asked` at which a window of `largest` (the program's pixels) fits a
// work area of `workArea` (the desktop's pixels): its caption and buttons stay on the screen. 1
// when none does; `asked` when no largest window is given.
int FittingDisplayScale(int asked, SIZE largest, SIZE workArea);

class DisplayScale {
 public:
  explicit DisplayScale(int factor = 1) : FFactor(factor < 1 ? 1 : factor) {}
  int Factor() const { return FFactor; }
  bool Enlarges() const { return FFactor > 1; }

  int ToDevice(int logical) const { return logical * FFactor; }
  POINT ToDevice(POINT p) const { return {p.X * FFactor, p.Y * FFactor}; }
  RECT ToDevice(const RECT& r) const {
    return {r.Left * FFactor, r.Top * FFactor, r.Right * FFactor, r.Bottom * FFactor};
  }

  // The program's pixel that holds a device pixel (rounding down, also left of and above 0).
  int ToProgram(int device) const;
  // The program's point of a device point on the screen; counted from the corner of the window
  // at deviceOrigin, where the desktop may have put it between two of the program's pixels:
  // each device pixel of the window is then the program's pixel whose enlargement covers it.
  POINT ToProgram(POINT device, POINT deviceOrigin) const;
  // The program's rectangle of a window standing at deviceOrigin with this device size: the
  // program's pixels that its device pixels touch.
  RECT WindowToProgram(POINT deviceOrigin, int deviceWidth, int deviceHeight) const;
  // The program's pixels that lie wholly inside a device rectangle (a work area).
  RECT InsideToProgram(const RECT& device) const;

 private:
  int FFactor;
};

// Enlarges pixels of 32 bits at `source` (rows `sourcePitch` bytes apart) into `target` (rows
// `targetPitch` bytes apart), each a factor x factor square, filling deviceWidth x deviceHeight:
// the source's first deviceWidth / factor columns and deviceHeight / factor rows, rounded up.
void EnlargePixels(const uint32_t* source, ptrdiff_t sourcePitch, int factor, uint32_t* target, ptrdiff_t targetPitch,
                   int deviceWidth, int deviceHeight);
