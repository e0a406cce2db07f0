/*
 * Gives each editor test its own headless screen and form, with helpers to drive and inspect them.
 * SetUp installs the backend before making the form, and TearDown frees the form before the
 * backend goes. In between, Pump drains the message queue and then paints, and PassTime alternates
 * clock steps with Pump, so FormPixel reads what the last pump left on the surface. The logging
 * theme's handles are positions in its own list of names, which the drawing call turns back into
 * names for its log.
 */
#include "EditorsTestSupport.h"

#include <algorithm>
#include <cstring>

#include "user/Backend.h"
#include "user/Clipboard.h"
#include "user/GlobalMemory.h"

#include "gdi/Regions.h"
#include "toolkit/foundation/kvGeometry.h"
#include "rtl/TypInfo.h"
#include "user/Painting.h"

TAVREN_CLASS_IMPL_PUBLISHED(TTestContainer, PROPERTY(Style), PROPERTY(StyleDisabled), PROPERTY(StyleFocused),
                            PROPERTY(StyleHot))

HTHEME LoggingTheme::OpenThemeData(HWND, const char16_t* Classes) {
  std::string name;
  // Only the first class of a semicolon-separated list is kept.
  for (const char16_t* c = Classes; *c && *c != u';'; ++c) name += static_cast<char>(*c);
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) found = names.insert(names.end(), name);
  // The handle is the index plus one, so the first class does not get a null handle;
  // DrawThemeBackground subtracts the one again.
  return reinterpret_cast<HTHEME>(found - names.begin() + 1);
}

HRESULT LoggingTheme::GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* Bounds, RECT* Content) {
  *Content = RectInflated(*Bounds, -1, -1);
  return S_OK;
}

HRESULT LoggingTheme::DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const RECT* R, const RECT*) {
  log.push_back(names[reinterpret_cast<intptr_t>(Theme) - 1] + " " + std::to_string(Part) + "," +
                std::to_string(State) + " " + std::to_string(R->Right - R->Left) + "x" +
                std::to_string(R->Bottom - R->Top));
  HBRUSH navy = CreateSolidBrush(0x800000);
  FillRect(DC, R, navy);
  DeleteObject(navy);
  return S_OK;
}

void EditorsTest::SetUp() {
  SetDisplayBackend(&screen);
  form = new TForm(nullptr, 0);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 400, 300);
  form->SetColor(clBtnFace);
}

void EditorsTest::TearDown() {
  delete form;
  form = nullptr;
  // Messages left over from the form's destruction are handled while the backend is still
  // installed.
  Pump();
  SetDisplayBackend(nullptr);
}

FakeClock& EditorsTest::Clock() { return static_cast<FakeClock&>(CurrentClock()); }

void EditorsTest::Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UpdateAllWindows();
}

void EditorsTest::PassTime(uint64_t Milliseconds) {
  // Time is rounded up to whole steps: 25 ms runs three steps and advances 30.
  for (uint64_t t = 0; t < Milliseconds; t += 10) {
    Clock().Advance(10);
    Pump();
  }
}

void EditorsTest::PaintUnderneath(HWND Window, TColor Color) {
  HDC dc = GetDC(Window);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
  RECT all;
  GetClientRect(Window, &all);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(Window, dc);
  InvalidateRect(Window, nullptr, FALSE);
}

TButton* EditorsTest::AddCancelButton(const TRect& Bounds, ClickCount& Clicks) {
  auto* cancel = new TButton(form);
  cancel->SetParent(form);
  cancel->SetBoundsRect(Bounds);
  cancel->SetCancel(true);
  cancel->SetOnClick(MakeEvent<&ClickCount::Click>(&Clicks));
  return cancel;
}

TColor EditorsTest::FormPixel(Integer X, Integer Y) {
  // Read in place: the tests ask for thousands of pixels, one at a time.
  PixelSurface surface;
  if (!GetWindowSurface(form->GetHandle(), &surface)) return clNone;
  if (X < 0 || Y < 0 || X >= surface.width || Y >= surface.height) return clNone;
  uint32_t p = surface.Row32(Y)[X];
  // The surface holds red in bits 16 to 23 and TColor holds it in the low byte, so red and blue
  // trade places: 0xFF20A040 becomes 0x40A020.
  return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

bool EditorsTest::InWindowRegion(HWND Window, Integer X, Integer Y) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  int kind = GetWindowRgn(Window, region);
  bool inside = kind == ERROR || kind == NULLREGION ? true : PtInRegion(region, X, Y) != FALSE;
  DeleteObject(region);
  return inside;
}

String InLocale(const String& Text, const NumberLocale& L) {
  String result = Text;
  // Each character is looked at once, so a separator just written is not swapped back: "1,234.5"
  // becomes "1.234,5" where the locale swaps them.
  for (Char& c : result) {
    if (c == '.') c = L.decimal;
    else if (c == ',') c = L.thousand;
  }
  return result;
}

void SetClipboardText(const String& Text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  // CF_TEXT ends at a zero byte, hence the extra byte. Once SetClipboardData has taken the block
  // it belongs to the clipboard and must not be freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, Text.size() + 1);
  std::memcpy(GlobalLock(memory), Text.c_str(), Text.size() + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}
