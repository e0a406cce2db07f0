/*
 * Answers metric and parameter queries from fixed constants, plus a little state that setters
 * change: the screen size, the wheel lines and two optional hooks. GetSystemMetrics looks up a
 * single number, while SystemParametersInfo writes its answer through the caller's pointer, and
 * both draw on the same frame constants so that they agree. A query that depends on the screen
 * size runs the await hook before reading it. The work area also asks its own hook and clips the
 * reply to the screen.
 */
#include "gdi/SysMetrics.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

int screenWidth = 1280;
UINT wheelScrollLines = 3;
int screenHeight = 1024;
// Set while the display starts (SetScreenSizeAwait).
std::atomic<void (*)()> screenSizeAwait{nullptr};
// Both hooks are stored with release and loaded with acquire, so what the installing thread wrote
// beforehand is visible to a thread that loads and calls the hook.
std::atomic<RECT (*)()> workAreaQuery{nullptr};

// Window-frame values of the classic scheme at 96 dpi.
constexpr int kCaptionButtonWidth = 18;   // iCaptionWidth
// The caption metrics add one pixel to this height: SM_CYCAPTION answers 19, SM_CYSIZE 18.
constexpr int kCaptionButtonHeight = 18;  // iCaptionHeight
constexpr int kSmCaptionButtonWidth = 12;
constexpr int kSmCaptionButtonHeight = 14;
constexpr int kMenuButtonWidth = 18;
constexpr int kMenuButtonHeight = 18;
constexpr int kScrollBarSize = 16;
constexpr int kSizingFrame = 4;
constexpr int kFixedFrame = 3;

// Reads the screen size as it stands without waiting for the display, so callers go through
// GetSystemMetrics.
int MetricFor(int index) {
  switch (index) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return screenWidth;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return screenHeight;
    case SM_XVIRTUALSCREEN: case SM_YVIRTUALSCREEN: return 0;
    case SM_CXFULLSCREEN: return screenWidth;
    // The screen less one caption: 1024 - 19 = 1005.
    case SM_CYFULLSCREEN: return screenHeight - (kCaptionButtonHeight + 1);
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return kCaptionButtonHeight + 1;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kFixedFrame;
    case SM_CXFRAME: case SM_CYFRAME: return kSizingFrame;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return kMenuButtonHeight + 1;
    case SM_CXSIZE: return kCaptionButtonWidth;
    case SM_CYSIZE: return kCaptionButtonHeight;
    case SM_CYSMCAPTION: return kSmCaptionButtonHeight + 1;
    case SM_CXSMSIZE: return kSmCaptionButtonWidth;
    case SM_CYSMSIZE: return kSmCaptionButtonHeight;
    case SM_CXMENUSIZE: return kMenuButtonWidth;
    case SM_CYMENUSIZE: return kMenuButtonHeight;
    case SM_CXMIN: case SM_CXMINTRACK: return 112;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    // A maximized window hangs its sizing frame over both edges, 1280 + 2 * 4 = 1288, and the
    // largest tracking size is 4 more, 1292.
    case SM_CXMAXTRACK: return screenWidth + 2 * kSizingFrame + 4;
    case SM_CYMAXTRACK: return screenHeight + 2 * kSizingFrame + 4;
    case SM_CXMAXIMIZED: return screenWidth + 2 * kSizingFrame;
    case SM_CYMAXIMIZED: return screenHeight + 2 * kSizingFrame;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_CMONITORS: case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;  // SM_SWAPBUTTON, SM_DEBUG, SM_DBCSENABLED, SM_REMOTESESSION, unknown
  }
}

// The classic scheme's interface font: Tahoma 8 pt, which is 11 pixels at 96 dpi.
LOGFONT InterfaceFont(LONG weight) {
  LOGFONT font;
  // A negative lfHeight asks for the character height without internal leading; a positive 11
  // would mean the whole cell and give smaller letters.
  font.lfHeight = -11;
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(font.lfFaceName, "Tahoma");
  return font;
}

NONCLIENTMETRICS ClassicNonClientMetrics() {
  NONCLIENTMETRICS metrics;
  metrics.cbSize = sizeof(NONCLIENTMETRICS);
  metrics.iBorderWidth = 1;
  metrics.iScrollWidth = kScrollBarSize;
  metrics.iScrollHeight = kScrollBarSize;
  metrics.iCaptionWidth = kCaptionButtonWidth;
  metrics.iCaptionHeight = kCaptionButtonHeight;
  metrics.lfCaptionFont = InterfaceFont(FW_BOLD);
  metrics.iSmCaptionWidth = kSmCaptionButtonWidth;
  metrics.iSmCaptionHeight = kSmCaptionButtonHeight;
  metrics.lfSmCaptionFont = InterfaceFont(FW_NORMAL);
  metrics.iMenuWidth = kMenuButtonWidth;
  metrics.iMenuHeight = kMenuButtonHeight;
  metrics.lfMenuFont = InterfaceFont(FW_NORMAL);
  metrics.lfStatusFont = InterfaceFont(FW_NORMAL);
  metrics.lfMessageFont = InterfaceFont(FW_NORMAL);
  return metrics;
}

// T decides how many bytes are written, so it must match the variable the caller passes for that
// action. This is why calls with literals name the type explicitly. A null pointer answers FALSE.
template <typename T>
BOOL Answer(void* out, T value) {
  if (!out) return FALSE;
  *static_cast<T*>(out) = value;
  return TRUE;
}

void AwaitScreenSize() {
  // The pointer is loaded once, so a hook cleared by another thread between the test and the call
  // cannot turn into a null call.
  if (void (*await)() = screenSizeAwait.load(std::memory_order_acquire)) await();
}

// Must list each index whose MetricFor case reads screenWidth or screenHeight. One left out would
// be answered during startup without waiting, from a size not yet set.
bool DependsOnScreenSize(int index) {
  switch (index) {
    case SM_CXSCREEN: case SM_CYSCREEN: case SM_CXVIRTUALSCREEN: case SM_CYVIRTUALSCREEN:
    case SM_CXFULLSCREEN: case SM_CYFULLSCREEN: case SM_CXMAXTRACK: case SM_CYMAXTRACK:
    case SM_CXMAXIMIZED: case SM_CYMAXIMIZED: return true;
    default: return false;
  }
}

}  // namespace

int GetSystemMetrics(int index) {
  if (DependsOnScreenSize(index)) AwaitScreenSize();
  return MetricFor(index);
}

void SetWorkAreaQuery(RECT (*query)()) { workAreaQuery.store(query, std::memory_order_release); }

void SetScreenSizeAwait(void (*await)()) { screenSizeAwait.store(await, std::memory_order_release); }

void SetSystemScreenSize(int width, int height) {
  // One bad dimension rejects the pair: (1920, 0) leaves both old values in place.
  if (width <= 0 || height <= 0) return;
  screenWidth = width;
  screenHeight = height;
}

BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT) {
  switch (action) {
    case SPI_GETWORKAREA: {
      // The whole screen would put a window that keeps to the work area (a centred dialog, a
      // maximized one) under a task bar or panel that the window manager keeps on top.
      AwaitScreenSize();
      // Built after the wait, since the hook may be what lets the real size arrive.
      RECT area{0, 0, screenWidth, screenHeight};
      if (RECT (*query)() = workAreaQuery.load(std::memory_order_acquire)) {
        const RECT work = query();
        // Intersects the reply with the screen: on 1280 x 1024, a reply of (0, 30, 1400, 1024)
        // becomes (0, 30, 1280, 1024).
        const RECT within{std::max(work.Left, area.Left), std::max(work.Top, area.Top),
                          std::min(work.Right, area.Right), std::min(work.Bottom, area.Bottom)};
        // An empty intersection, such as from an all-zero reply, keeps the whole screen.
        if (within.Left < within.Right && within.Top < within.Bottom) area = within;
      }
      return Answer(pvParam, area);
    }
    case SPI_GETNONCLIENTMETRICS: {
      auto* metrics = static_cast<NONCLIENTMETRICS*>(pvParam);
      // The caller must set cbSize first; a default-constructed structure holds 0 and is refused.
      if (!metrics || metrics->cbSize != sizeof(NONCLIENTMETRICS)) return FALSE;
      *metrics = ClassicNonClientMetrics();
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      if (uiParam != 0 && uiParam != sizeof(LOGFONT)) return FALSE;
      return Answer(pvParam, InterfaceFont(FW_NORMAL));
    case SPI_GETHIGHCONTRAST: {
      auto* contrast = static_cast<HIGHCONTRAST*>(pvParam);
      if (!contrast) return FALSE;
      // Zero flags leave HCF_HIGHCONTRASTON clear; cbSize is neither checked nor changed.
      contrast->dwFlags = 0;
      contrast->lpszDefaultScheme = nullptr;
      return TRUE;
    }
    case SPI_GETBORDER: return Answer<int>(pvParam, 1);
    case SPI_GETKEYBOARDSPEED: return Answer<DWORD>(pvParam, 31);
    case SPI_GETKEYBOARDDELAY: return Answer<int>(pvParam, 1);
    case SPI_GETWHEELSCROLLLINES: return Answer<UINT>(pvParam, wheelScrollLines);
    // The new value comes in uiParam, not through pvParam, and is kept unchecked, so
    // WHEEL_PAGESCROLL reads back as given. It lives in memory only.
    case SPI_SETWHEELSCROLLLINES: wheelScrollLines = uiParam; return TRUE;
    case SPI_GETMENUSHOWDELAY: return Answer<DWORD>(pvParam, 400);
    case SPI_GETMOUSEHOVERTIME: return Answer<UINT>(pvParam, 400);
    case SPI_GETMOUSEHOVERWIDTH: case SPI_GETMOUSEHOVERHEIGHT: return Answer<UINT>(pvParam, 4);
    // Switches the classic desktop has on.
    case SPI_GETDRAGFULLWINDOWS: case SPI_GETFONTSMOOTHING: case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETMENUANIMATION: case SPI_GETCOMBOBOXANIMATION: case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETHOTTRACKING: case SPI_GETTOOLTIPANIMATION: case SPI_GETUIEFFECTS:
      return Answer<BOOL>(pvParam, TRUE);
    // And those it has off: keyboard cues hidden until Alt is pressed, no fades or shadows.
    case SPI_GETKEYBOARDCUES: case SPI_GETFLATMENU: case SPI_GETMENUFADE: case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPFADE: case SPI_GETCURSORSHADOW: case SPI_GETDROPSHADOW: case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETSHOWSOUNDS: case SPI_GETSCREENREADER: case SPI_GETACTIVEWINDOWTRACKING:
      return Answer<BOOL>(pvParam, FALSE);
    default:
      // Also reached by SPI_SETWORKAREA and SPI_SETNONCLIENTMETRICS; pvParam stays untouched.
      return FALSE;
  }
}
