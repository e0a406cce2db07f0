// The EDIT window procedure: the object behind each edit, and the EM_ and WM_ messages it answers.

#include <algorithm>
#include <cstring>

#include "controls/EditControl.h"
#include "controls/ScrollBars.h"
#include "rtl/UnicodeCase.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Gdi.h"
#include "user/Caret.h"
#include "user/Cursors.h"
#include "user/User.h"

namespace {

// Compares what the two handles describe, so separately created fonts with equal settings count as
// one. If either handle can't be read the answer is false, and WM_SETFONT then takes its full path
// and measures again.
bool SameFont(HFONT A, HFONT B) {
  if (A == B) return true;
  LOGFONT a{}, b{};
  if (!GetObject(A, sizeof(LOGFONT), &a) || !GetObject(B, sizeof(LOGFONT), &b)) return false;
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfEscapement == b.lfEscapement && std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

constexpr char kEditClass[] = "Edit";
constexpr size_t kDefaultLimit = 32767;

// Message parameters that carry -1 as "none" or "all".
int Signed(WPARAM value) { return static_cast<int>(static_cast<intptr_t>(value)); }

}  // namespace

// Runs during WM_NCCREATE, before the window text and the wrap mode are known. It still sets a
// font, a format rectangle and a layout, so messages that arrive before WM_CREATE find something
// to work on. WM_CREATE then repeats the layout with the real text.
EditControl::EditControl(HWND window) : FWindow(window), FLimit(kDefaultLimit) {
  FMeasureDC = CreateCompatibleDC(nullptr);
  if (Style() & ES_PASSWORD) FPasswordChar = '*';
  SetFont(nullptr);
  ResetFormatRect();
  Relayout();
}

// The caret made in WM_SETFOCUS is given up here if the edit goes away without having seen
// WM_KILLFOCUS.
EditControl::~EditControl() {
  if (FFocused) DestroyCaret();
  DeleteDC(FMeasureDC);
}

DWORD EditControl::Style() const { return static_cast<DWORD>(GetWindowLong(FWindow, GWL_STYLE)); }

bool EditControl::ReadOnly() const { return (Style() & ES_READONLY) != 0; }

void EditControl::Invalidate() { InvalidateRect(FWindow, nullptr, FALSE); }

LRESULT EditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Values up to 0xFFFF are ordinals rather than string addresses, so they must not be read as
      // text.
      if (create && create->lpszName && reinterpret_cast<uintptr_t>(create->lpszName) > 0xFFFF) {
        DWORD style = Style();
        // ES_UPPERCASE wins when both case styles are set.
        FText = (style & ES_UPPERCASE)   ? Utf8UpperCase(create->lpszName)
                : (style & ES_LOWERCASE) ? Utf8LowerCase(create->lpszName)
                                         : String(create->lpszName);
      }
      // Only a multi-line edit with neither ES_AUTOHSCROLL nor WS_HSCROLL wraps. This must be
      // settled before Relayout, and WM_STYLECHANGED doesn't work it out again.
      FWraps = Multi() && !(Style() & (ES_AUTOHSCROLL | WS_HSCROLL));
      ResetFormatRect();
      Relayout();
      UpdateScrollBars();
      return 0;
    }
    case WM_NCDESTROY:
      // The object can't be deleted here, since this very method is still running on it. The flag
      // leaves that to EditProc, and the cleared window slot sends later messages straight to
      // DefWindowProc.
      FDestroyed = true;
      SetWindowLongPtr(FWindow, 0, 0);
      return DefWindowProc(FWindow, message, wParam, lParam);
    case WM_PAINT: {
      // A parent painting its children's windows together hands the DC in wParam.
      if (wParam) {
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(FWindow, &paint);
      Paint(dc);
      EndPaint(FWindow, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting fills the whole client area
    case WM_SIZE: {
      // A caret in sight stays in sight; a view scrolled away from it, or one that had no room
      // (its window minimized, now restored), stays where it stood.
      const bool followCaret = CaretInView();
      ResetFormatRect();
      Relayout();
      if (followCaret) ScrollToCaret();
      UpdateScrollBars();
      PlaceCaret();
      Invalidate();
      return 0;
    }
    case WM_SETFONT:
      // A font like the one it has (the same face, size and style): nothing to measure again.
      if (FFont && wParam && SameFont(FFont, reinterpret_cast<HFONT>(wParam))) {
        // The new handle is still stored, so WM_GETFONT returns the one last given. Margins are
        // left alone on this path, which keeps values set by EM_SETMARGINS.
        FFont = reinterpret_cast<HFONT>(wParam);
        if (lParam) Invalidate();
        return 0;
      }
      SetFont(reinterpret_cast<HFONT>(wParam));
      // A new font brings margins of its own size, as EC_USEFONTINFO asks.
      FLeftMargin = FRightMargin = FontInfoMargin();
      ResetFormatRect();
      Relayout();
      ScrollToCaret();
      UpdateScrollBars();
      PlaceCaret();
      if (lParam) Invalidate();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FFont);
    case WM_SETTEXT:
      SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the terminating zero. For "hello" and wParam 4, count is min(5, 3) = 3, the
      // buffer gets "hel" and a zero, and 3 is returned.
      size_t count = std::min(FText.size(), static_cast<size_t>(wParam) - 1);
      // A short buffer gets whole characters only.
      if (count < FText.size()) count = SnapToChar(count);
      std::memcpy(buffer, FText.data(), count);
      buffer[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(FText.size());
    case WM_SETFOCUS:
      FFocused = true;
      // The caret is a shared resource, so it exists only between WM_SETFOCUS and WM_KILLFOCUS. It
      // is as tall as one line of the current font.
      CreateCaret(FWindow, nullptr, 1, FLineHeight);
      PlaceCaret();
      ShowCaret(FWindow);
      if (FAnchor != FCaret) Invalidate();
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      FFocused = false;
      // Releasing the capture sends WM_CAPTURECHANGED, whose handler also stops the selection
      // scroll timer.
      if (FSelecting && GetCapture() == FWindow) ReleaseCapture();
      FSelecting = false;
      DestroyCaret();
      if (FAnchor != FCaret) Invalidate();
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      KeyDown(wParam);
      return 0;
    case WM_CHAR:
      Char(static_cast<BYTE>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (FSelecting) {
        // The drag state is cleared before the capture is released, because ReleaseCapture comes
        // back into Handle as WM_CAPTURECHANGED.
        FSelecting = false;
        KillTimer(FWindow, kSelectionScrollTimer);
        if (GetCapture() == FWindow) ReleaseCapture();
      }
      return 0;
    // Another window taking the capture ends a drag selection just as releasing the button does.
    // The text selected so far stays selected.
    case WM_CAPTURECHANGED:
      FSelecting = false;
      KillTimer(FWindow, kSelectionScrollTimer);
      return 0;
    case WM_TIMER:
      if (wParam == kSelectionScrollTimer) SelectionScrollTick();
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_ENABLE:
      Invalidate();
      return 0;
    case WM_STYLECHANGED: {
      // Only alignment, password echo and the line mode change the layout; the wrap mode is the
      // window's from its creation, so a host may take the scroll styles away for a moment.
      auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
      const DWORD layoutBits = ES_CENTER | ES_RIGHT | ES_PASSWORD | ES_MULTILINE;
      // The exclusive or leaves only the bits that changed: toggling ES_READONLY just repaints,
      // while going from left to ES_CENTER lays out again. A change to another window value, or
      // one that comes without its STYLESTRUCT, lays out as well.
      if (wParam != static_cast<WPARAM>(GWL_STYLE) || !change || ((change->styleOld ^ change->styleNew) & layoutBits))
        Relayout();
      Invalidate();
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (!Multi()) return DefWindowProc(FWindow, message, wParam, lParam);
      // One notch away from the user gives a delta of 120, so -120 * 3 / 120 = -3, three lines
      // towards the top. The opposite notch gives 3.
      ScrollLines(-GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA, true);
      return 0;
    case WM_CUT:
      Cut();
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      Clear();
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      Undo();
      return TRUE;
    case EM_CANUNDO:
      return FCanUndo;
    case EM_EMPTYUNDOBUFFER:
      FCanUndo = false;
      FLastKind = UndoKind::None;
      return 0;
    case EM_GETSEL: {
      size_t start = SelStart(), end = SelEnd();
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      // The packed result has 16 bits for each end, so positions over 65535 yield -1; the DWORDs
      // behind the pointers have been filled in full by then. A selection from 3 to 7 returns
      // 0x00070003.
      if (start > 0xFFFF || end > 0xFFFF) return -1;
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case EM_SETSEL: {
      // A negative start drops the selection and leaves the caret where it is. A negative end
      // means the end of the text, so 0 and -1 on a text of 10 bytes select 0 to 10. Larger values
      // are cut to the text length.
      int start = Signed(wParam), end = Signed(static_cast<WPARAM>(lParam));
      size_t n = FText.size();
      FLastKind = UndoKind::None;
      if (start < 0) {
        SetSelection(FCaret, FCaret);
      } else {
        SetSelection(std::min(static_cast<size_t>(start), n), end < 0 ? n : std::min(static_cast<size_t>(end), n));
      }
      return 0;
    }
    case EM_REPLACESEL:
      // A null lParam counts as empty text, which simply deletes the selection. wParam chooses the
      // kind of undo record that goes with the replacement.
      ReplaceSelection(lParam ? reinterpret_cast<const char*>(lParam) : "", false,
                       wParam ? UndoKind::Other : UndoKind::None);
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, which depends on the line mode. Text already longer than
      // a new limit is not cut here.
      FLimit = wParam ? static_cast<size_t>(wParam) : (Multi() ? 0xFFFFFFFFu : 0x7FFFFFFEu);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(FLimit);
    case EM_GETMODIFY:
      return FModified;
    case EM_SETMODIFY:
      FModified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      DWORD style = Style();
      // The style bit is the only record of the read-only state, and ReadOnly() reads it back each
      // time. The WM_STYLECHANGED this sends causes no new layout, as ES_READONLY is not among its
      // layout bits.
      SetWindowLong(FWindow, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      Invalidate();
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      if (Multi()) return 0;
      // Set before the style changes, because SetWindowLong re-enters Handle with WM_STYLECHANGED,
      // and a layout done there must already measure the new character.
      FPasswordChar = static_cast<uint32_t>(wParam);
      DWORD style = Style();
      SetWindowLong(FWindow, GWL_STYLE, static_cast<LONG>(FPasswordChar ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
      // Needed even though WM_STYLECHANGED may have laid out already: replacing '*' by '#' leaves
      // ES_PASSWORD as it was, so that handler sees no change.
      Relayout();
      ScrollToCaret();
      PlaceCaret();
      Invalidate();
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      // The style decides, not the stored character, which stays in place when a host clears
      // ES_PASSWORD directly.
      return (Style() & ES_PASSWORD) ? FPasswordChar : 0;
    case EM_SETMARGINS: {
      auto margin = [&](WORD value) { return value == EC_USEFONTINFO ? FontInfoMargin() : static_cast<int>(value); };
      const int left = FLeftMargin, right = FRightMargin;
      if (wParam & EC_LEFTMARGIN) FLeftMargin = margin(LOWORD(static_cast<uintptr_t>(lParam)));
      if (wParam & EC_RIGHTMARGIN) FRightMargin = margin(HIWORD(static_cast<uintptr_t>(lParam)));
      // Setting the same margins again returns early, so the view isn't scrolled to the caret for
      // nothing.
      if (left == FLeftMargin && right == FRightMargin) return 0;
      ResetFormatRect();
      Relayout();
      ScrollToCaret();
      UpdateScrollBars();
      PlaceCaret();
      Invalidate();
      return 0;
    }
    case EM_GETMARGINS:
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(FLeftMargin), static_cast<WORD>(FRightMargin)));
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = FFormatRect;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      // A rectangle set here lasts only until something calls ResetFormatRect, such as WM_SIZE, a
      // different font or changed margins. A null lParam brings the default back at once.
      if (lParam) FFormatRect = *reinterpret_cast<const RECT*>(lParam);
      else ResetFormatRect();
      // An inverted rectangle collapses to an empty one, so its width and height are not negative:
      // Left 50 with Right 20 becomes Right 50.
      if (FFormatRect.Right < FFormatRect.Left) FFormatRect.Right = FFormatRect.Left;
      if (FFormatRect.Bottom < FFormatRect.Top) FFormatRect.Bottom = FFormatRect.Top;
      Relayout();
      ScrollToCaret();
      UpdateScrollBars();
      PlaceCaret();
      if (message == EM_SETRECT) Invalidate();
      return 0;
    case EM_GETLINECOUNT:
      return Multi() ? static_cast<LRESULT>(FLines.size()) : 1;
    case EM_LINEINDEX: {
      int line = Signed(wParam);
      if (line == -1) line = LineOfChar(FCaret);
      if (line < 0 || line >= static_cast<int>(FLines.size())) return -1;
      return static_cast<LRESULT>(FLines[static_cast<size_t>(line)].start);
    }
    case EM_LINELENGTH: {
      int index = Signed(wParam);
      // With -1 the answer is the unselected text on the lines the selection touches. For a line
      // from 0 to 10 with 3 to 7 selected, before is 3 and after is 10 - 7 = 3, so 6 is returned.
      // The min and the comparison keep the unsigned subtractions from wrapping below zero.
      if (index == -1) {
        const EditLine& first = FLines[static_cast<size_t>(LineOfChar(SelStart()))];
        const EditLine& last = FLines[static_cast<size_t>(LineOfChar(SelEnd()))];
        size_t before = SelStart() - std::min(first.start, SelStart());
        size_t after = last.end > SelEnd() ? last.end - SelEnd() : 0;
        return static_cast<LRESULT>(before + after);
      }
      if (index < 0) return 0;
      // Here wParam is a character position, not a line number. The line that holds it is
      // measured, and a position past the text counts as its end.
      const EditLine& line = FLines[static_cast<size_t>(LineOfChar(std::min(static_cast<size_t>(index), FText.size())))];
      return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_LINEFROMCHAR: {
      int index = Signed(wParam);
      size_t at = index < 0 ? SelStart() : std::min(static_cast<size_t>(index), FText.size());
      return LineOfChar(at);
    }
    case EM_GETLINE: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      int line = Multi() ? Signed(wParam) : 0;
      if (!buffer || line < 0 || line >= static_cast<int>(FLines.size())) return 0;
      WORD size;
      // The first WORD of the buffer holds its capacity on entry. It has to be read before the
      // text overwrites it, and memcpy makes no demand on the buffer's alignment.
      std::memcpy(&size, buffer, sizeof size);
      const EditLine& l = FLines[static_cast<size_t>(line)];
      size_t count = std::min<size_t>(size, l.end - l.start);
      // SnapToChar works on positions in the whole text, so the line start is added before the
      // call and taken off again. No terminating zero is written; the caller relies on the
      // returned count.
      if (count < l.end - l.start) count = SnapToChar(l.start + count) - l.start;
      std::memcpy(buffer, FText.data() + l.start, count);
      return static_cast<LRESULT>(count);
    }
    case EM_POSFROMCHAR: {
      int index = Signed(wParam);
      if (index < 0 || static_cast<size_t>(index) > FText.size()) return -1;
      POINT at = PosOfChar(SnapToChar(static_cast<size_t>(index)));
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(at.X), static_cast<WORD>(at.Y)));
    }
    case EM_CHARFROMPOS: {
      size_t at = CharAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(at), static_cast<WORD>(LineOfChar(at))));
    }
    case EM_SCROLLCARET:
      ScrollToCaret();
      PlaceCaret();
      return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      if (Multi()) return FFirstLine;
      // A single-line edit answers with the first visible character rather than a line, found by
      // hit-testing the top left corner of the format rectangle.
      return static_cast<LRESULT>(CharAtPoint({FFormatRect.Left, FFormatRect.Top}));
    case EM_LINESCROLL:
      if (!Multi()) return FALSE;
      // wParam counts characters, turned into pixels by the average width: 2 characters of 7
      // pixels scroll by 14.
      ScrollColumns(Signed(wParam) * FAveCharWidth);
      ScrollLines(Signed(static_cast<WPARAM>(lParam)), false);
      return TRUE;
    case EM_SCROLL: {
      if (!Multi()) return FALSE;
      int before = FFirstLine, visible = VisibleLines();
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollLines(-1, true); break;
        case SB_LINEDOWN: ScrollLines(1, true); break;
        case SB_PAGEUP: ScrollLines(-visible, true); break;
        case SB_PAGEDOWN: ScrollLines(visible, true); break;
        default: return FALSE;
      }
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(FFirstLine - before), TRUE));
    }
    default:
      return DefWindowProc(FWindow, message, wParam, lParam);
  }
}

namespace {

// Finds the EditControl in the window's extra bytes and passes the message on. Before WM_NCCREATE
// and after WM_NCDESTROY that slot is null, and the default handling answers.
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* edit = reinterpret_cast<EditControl*>(GetWindowLongPtr(window, 0));
  if (!edit) {
    if (message != WM_NCCREATE) return DefWindowProc(window, message, wParam, lParam);
    // Owned through the window's extra bytes until WM_NCDESTROY.
    SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(new EditControl(window)));
    return DefWindowProc(window, message, wParam, lParam);
  }
  // Counts nested calls, since a notification can make the parent send more messages or destroy
  // the window. If it does so during EN_SETFOCUS, WM_NCDESTROY runs at depth 2 and only sets the
  // flag; the outer call brings the count to 0 and deletes the object.
  ++edit->FBusy;
  LRESULT result = edit->Handle(message, wParam, lParam);
  if (--edit->FBusy == 0 && edit->FDestroyed) delete edit;
  return result;
}

}  // namespace

void EditStart() {
  WNDCLASS c;
  c.style = CS_DBLCLKS | CS_GLOBALCLASS;
  c.lpfnWndProc = EditProc;
  // Room for the one pointer that EditProc keeps at offset 0. Without CS_DBLCLKS above,
  // WM_LBUTTONDBLCLK would not arrive.
  c.cbWndExtra = sizeof(void*);
  c.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  c.lpszClassName = kEditClass;
  RegisterClass(&c);
}

// The class can be unregistered only once its windows are gone.
void EditEnd() { UnregisterClass(kEditClass, nullptr); }
