// What showing a window's picture costs through the SDL2 backend on an X server (Xvfb, 3840 x 2160)
// at the desktop's scale 1 and 2: the main window's size (747 x 461) presented whole, as after a
// repaint of all of it, and a button's square (32 x 32), as a hot look changes it. Each figure is
// the median of many presents, from the call to its return (the X server has the picture then).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/SdlBackend.h"
#include "gdi/GdiUnits.h"
#include "rtl/RtlUnits.h"
#include "tests/xserver/XServer.h"
#include "user/User.h"
#include "user/UserUnits.h"

namespace {

constexpr int kWidth = 747;
constexpr int kHeight = 461;
constexpr int kRuns = 300;

using Timing = std::chrono::steady_clock;

double MedianMicroseconds(SdlBackend& backend, HWND window, const PixelSurface& surface, const RECT& dirty) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Timing::now();
    backend.Present(window, surface, dirty);
    times.push_back(std::chrono::duration<double, std::micro>(Timing::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
  return times[kRuns / 2];
}

}  // namespace

int main() {
  XServer server;
  if (!server.Start(false, 3840, 2160)) {
    std::printf("no X server: %s\n", server.Error().c_str());
    return 0;
  }
  setenv("DISPLAY", server.Display().c_str(), 1);
  RtlStart();
  GdiStart();
  UserStart();
  // A picture of many colours, so that nothing in the copy gains from sameness.
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const PixelSurface surface = MakeSurface32(pixels.data(), kWidth, kHeight, kWidth * 4);
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = "BenchPicture";
  RegisterClass(&windowClass);
  for (const char* scale : {"1", "2"}) {
    setenv("TAVREN_SCALE", scale, 1);
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create();
    if (!backend) {
      std::printf("SDL's video does not start on Xvfb\n");
      return 0;
    }
    SetDisplayBackend(backend.get());
    HWND window = CreateWindowEx(0, "BenchPicture", "", WS_POPUP | WS_VISIBLE, 100, 100, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
    const double whole = MedianMicroseconds(*backend, window, surface, {0, 0, kWidth, kHeight});
    const double button = MedianMicroseconds(*backend, window, surface, Bounds(300, 200, 32, 32));
    std::printf("scale %s: present of the whole window %.0f us, of a button's square %.1f us\n", scale, whole, button);
    DestroyWindow(window);
    SetDisplayBackend(nullptr);
    backend.reset();
  }
  unsetenv("TAVREN_SCALE");
  return 0;
}
