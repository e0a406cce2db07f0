/*
 * Loads UxTheme.dll at run time on Windows 5.1 or later, looks its functions up by name into one
 * table, and forwards the wrappers through that table. The module handle tells whether the library
 * is loaded, while single entries may still be null. qzUxThemeStart has to run before the wrappers
 * are used, and qzUxThemeEnd empties the table again. Most wrappers pass their arguments straight
 * on; those for 8-bit text, for extended text and for the parent background also convert, copy or
 * restore something.
 */
#include "toolkit/foundation/qzUxTheme.h"

#include "gdi/DeviceContexts.h"
#include "gdi/Modules.h"
#include "rtl/Mbcs.h"
#include "rtl/WideText.h"
#include "user/SystemInfo.h"

namespace {

bool xpOrNewer = false;
HMODULE themeLibrary = nullptr;
TqzUxThemeEntryPoints uxThemeEntryPoints;

void BindUxThemeEntryPoints() {
// One name serves as both member and export: for OpenThemeData it looks up "OpenThemeData" and
// casts the result to that member's own type. A failed lookup stores null, as happens with
// DrawThemeTextEx and the buffered paint functions on Windows XP.
#define QZ_UXTHEME_BIND(Name) \
  uxThemeEntryPoints.Name = reinterpret_cast<decltype(uxThemeEntryPoints.Name)>(GetProcAddress(themeLibrary, #Name));
  QZ_UXTHEME_ENTRY_POINTS(QZ_UXTHEME_BIND)
#undef QZ_UXTHEME_BIND
}

// The caller counts bytes of its 8-bit text, the library wide characters: only the counted bytes
// are widened, ending before a character the count would cut. A negative count keeps the whole
// text ("to the terminator").
WideString WidenCounted(const String& Text, int CharCount) {
  // A count at or past the end also keeps the whole text, so the substring below is never asked
  // for more than there is.
  if (CharCount < 0 || static_cast<size_t>(CharCount) >= Text.size()) return UTF8Decode(Text);
  // ByteType counts from 1, so end + 1 is the first byte left out; while that is a trail byte the
  // cut lies inside a character and moves back. For "aé", three bytes in UTF-8, a count of 2 finds
  // the trail byte third, steps back to 1 and keeps "a".
  Integer end = CharCount;
  while (end > 0 && ByteType(Text, end + 1) == mbTrailByte) --end;
  return UTF8Decode(Text.substr(0, static_cast<size_t>(end)));
}

// The byte count no longer fits after widening: "é" counted as 2 bytes becomes 1 wide character. A
// negative count becomes -1, which tells the library to read to the terminator.
int WideCount(const WideString& Wide, int CharCount) {
  return CharCount < 0 ? -1 : static_cast<int>(Wide.size());
}

}  // namespace

// Gives access to entry points that have no wrapper here, such as GetThemeMargins. Test the
// pointer for null before calling it.
const TqzUxThemeEntryPoints& UxThemeEntryPoints() { return uxThemeEntryPoints; }
bool RunningOnXPOrNewer() { return xpOrNewer; }
bool ThemeLibraryLoaded() { return themeLibrary != nullptr; }

HTHEME UxOpenThemeData(HWND Window, const char16_t* ClassList) { return uxThemeEntryPoints.OpenThemeData(Window, ClassList); }
HRESULT UxCloseThemeData(HTHEME Theme) { return uxThemeEntryPoints.CloseThemeData(Theme); }

HRESULT UxDrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const RECT* Rect, const RECT* ClipRect) {
  return uxThemeEntryPoints.DrawThemeBackground(Theme, DC, Part, State, Rect, ClipRect);
}

HRESULT UxDrawThemeBackgroundByRef(HTHEME Theme, HDC DC, int Part, int State, const RECT& Rect,
                                   const RECT& ClipRect) {
  // Passes the address of both rectangles, so a clip rectangle is always in force; use the pointer
  // form to draw without one.
  return uxThemeEntryPoints.DrawThemeBackground(Theme, DC, Part, State, &Rect, &ClipRect);
}

HRESULT UxDrawThemeTextW(HTHEME Theme, HDC DC, int Part, int State, const char16_t* Text, int CharCount,
                         DWORD Flags, DWORD Flags2, const RECT* Rect) {
  return uxThemeEntryPoints.DrawThemeText(Theme, DC, Part, State, Text, CharCount, Flags, Flags2, Rect);
}

HRESULT UxDrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const String& Text, int CharCount, DWORD Flags,
                        DWORD Flags2, const RECT* Rect) {
  WideString wide = WidenCounted(Text, CharCount);
  return uxThemeEntryPoints.DrawThemeText(Theme, DC, Part, State, wide.c_str(), WideCount(wide, CharCount), Flags,
                                          Flags2, Rect);
}

HRESULT UxDrawThemeTextEx(HTHEME Theme, HDC DC, int Part, int State, const WideString& Text, int CharCount,
                          DWORD Flags, RECT* Rect, const DTTOPTS* Options) {
  // What the library writes into this text goes away with it on return, so the caller cannot read
  // a shortened string back.
  WideString copy = Text;
  return uxThemeEntryPoints.DrawThemeTextEx(Theme, DC, Part, State, copy.c_str(), CharCount, Flags, Rect, Options);
}

HRESULT UxGetThemeBackgroundContentRect(HTHEME Theme, HDC DC, int Part, int State, const RECT* Bounds,
                                        RECT* Content) {
  return uxThemeEntryPoints.GetThemeBackgroundContentRect(Theme, DC, Part, State, Bounds, Content);
}

HRESULT UxGetThemePartSize(HTHEME Theme, HDC DC, int Part, int State, const RECT* Rect, THEMESIZE SizeKind,
                           SIZE* Size) {
  return uxThemeEntryPoints.GetThemePartSize(Theme, DC, Part, State, Rect, SizeKind, Size);
}

HRESULT UxThemePartSize(HTHEME Theme, HDC DC, int Part, int State, THEMESIZE SizeKind, SIZE* Size) {
  return uxThemeEntryPoints.GetThemePartSize(Theme, DC, Part, State, nullptr, SizeKind, Size);
}

HRESULT UxGetThemeBackgroundRegion(HTHEME Theme, HDC DC, int Part, int State, const RECT* Rect, HRGN* Region) {
  return uxThemeEntryPoints.GetThemeBackgroundRegion(Theme, DC, Part, State, Rect, Region);
}

HRESULT UxDrawThemeEdge(HTHEME Theme, HDC DC, int Part, int State, const RECT* DestRect, UINT Edge, UINT Flags,
                        RECT* ContentRect) {
  return uxThemeEntryPoints.DrawThemeEdge(Theme, DC, Part, State, DestRect, Edge, Flags, ContentRect);
}

BOOL UxIsThemeBackgroundPartiallyTransparent(HTHEME Theme, int Part, int State) {
  return uxThemeEntryPoints.IsThemeBackgroundPartiallyTransparent(Theme, Part, State);
}

HRESULT UxDrawThemeParentBackground(HWND Window, HDC DC, const RECT* Rect) {
  // The library has the parent window paint into DC, and that painting may leave another font
  // selected. Only the font is put back; other changes to DC remain.
  HGDIOBJ font = GetCurrentObject(DC, OBJ_FONT);
  HRESULT result = uxThemeEntryPoints.DrawThemeParentBackground(Window, DC, Rect);
  SelectObject(DC, font);
  return result;
}

HRESULT UxGetThemeColor(HTHEME Theme, int Part, int State, int PropId, COLORREF* Color) {
  return uxThemeEntryPoints.GetThemeColor(Theme, Part, State, PropId, Color);
}

// The test matters because qzThemeManagerStart calls this knowing only that the library is loaded,
// not that this name was found.
BOOL UxIsThemeActive() { return uxThemeEntryPoints.IsThemeActive ? uxThemeEntryPoints.IsThemeActive() : FALSE; }

HRESULT UxGetCurrentThemeName(char16_t* FileName, int FileNameChars, char16_t* Color, int ColorChars,
                              char16_t* Size, int SizeChars) {
  return uxThemeEntryPoints.GetCurrentThemeName(FileName, FileNameChars, Color, ColorChars, Size, SizeChars);
}

HRESULT UxBufferedPaintInit() { return uxThemeEntryPoints.BufferedPaintInit(); }
HRESULT UxBufferedPaintUnInit() { return uxThemeEntryPoints.BufferedPaintUnInit(); }

HPAINTBUFFER UxBeginBufferedPaint(HDC Target, const RECT* Rect, int Format, BP_PAINTPARAMS* Params, HDC* PaintDC) {
  // A null result means no buffer was started, so there is nothing to pass to UxEndBufferedPaint.
  // On success, draw into PaintDC rather than Target.
  return uxThemeEntryPoints.BeginBufferedPaint(Target, Rect, Format, Params, PaintDC);
}

HRESULT UxEndBufferedPaint(HPAINTBUFFER Buffer, BOOL UpdateTarget) {
  return uxThemeEntryPoints.EndBufferedPaint(Buffer, UpdateTarget);
}

HRESULT UxBufferedPaintSetAlpha(HPAINTBUFFER Buffer, const RECT* Rect, BYTE Alpha) {
  return uxThemeEntryPoints.BufferedPaintSetAlpha(Buffer, Rect, Alpha);
}

void qzUxThemeStart() {
  OSVERSIONINFO info;
  GetVersionEx(&info);
  // The minor number counts only under major version 5: 5.0 fails, 5.1 and 5.2 pass, and 6.0
  // passes on its major number although its minor is 0.
  xpOrNewer = info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion != 0);
  // The common controls are registered by the controls library's own start.
  if (!xpOrNewer) return;
  // If loading fails the handle stays null, ThemeLibraryLoaded answers false and the program runs
  // on without themes.
  themeLibrary = LoadLibrary("UxTheme.dll");
  if (themeLibrary) BindUxThemeEntryPoints();
}

void qzUxThemeEnd() {
  if (themeLibrary) FreeLibrary(themeLibrary);
  themeLibrary = nullptr;
  // The pointers lead into the freed module, so they are cleared with it. Theme handles must be
  // closed before this point, as closing them needs the library.
  uxThemeEntryPoints = TqzUxThemeEntryPoints{};
}
