// The STATIC window procedure and its painting.

#include <algorithm>

#include "controls/OwnerDraw.h"
#include "controls/Static.h"
#include "gdi/Gdi.h"
#include "user/Cursors.h"
#include "controls/WindowStyle.h"
#include "user/User.h"

namespace {

// Implements the STATIC control: StaticProc keeps a StaticState for each window in its extra bytes
// and hands drawing to Paint, which picks what to draw from the type in the style's low five bits.
// Text is read from the window at each paint, while the font and image come from the state, set by
// messages. The parent supplies the background brush for text and images, draws owner-drawn
// controls, and hears of clicks and enabling when SS_NOTIFY is set. StaticStart must register the
// class before a window can be created.
constexpr char kStaticClass[] = "Static";

// Font and image are borrowed handles: the control does not delete them, neither when they are
// replaced nor when the window goes.
struct StaticState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

DWORD StaticTypeOf(HWND window) { return StyleOf(window) & SS_TYPEMASK; }

void NotifyParent(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (!parent || !(StyleOf(window) & SS_NOTIFY)) return;
  WPARAM id = static_cast<WPARAM>(GetWindowLongPtr(window, GWLP_ID));
  // The low word carries the control's id and the high word the code, so id 5 with STN_DBLCLK
  // arrives as 0x00010005. Ids wider than 16 bits are cut to their low word.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(window));
}

SIZE ImageSize(const StaticState& state) {
  if (!state.image) return {0, 0};
  if (state.imageType == IMAGE_BITMAP) {
    BITMAP info;
    if (GetObject(state.image, sizeof info, &info)) return {info.bmWidth, info.bmHeight};
    return {0, 0};
  }
  ICONINFO info;
  // When the icon cannot be read, the system's standard icon size stands in, so there is still a
  // size to draw at.
  if (!GetIconInfo(static_cast<HICON>(state.image), &info)) return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  BITMAP mask{};
  GetObject(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof mask, &mask);
  // An icon without a colour bitmap stacks its two masks in one bitmap of double height, so a 32
  // by 64 mask means a 32 by 32 icon.
  SIZE size{mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
  // GetIconInfo hands out new bitmaps that the caller owns; without these deletes each call would
  // leak them.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return size;
}

UINT TextFormat(DWORD style) {
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigns rather than adds, so SS_SIMPLE also drops the tab expansion the other types start
    // with.
    case SS_SIMPLE: format = DT_SINGLELINE | DT_LEFT; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
  // DT_VCENTER works only together with DT_SINGLELINE, so text centred this way stays on one line.
  if (style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
  // The ellipsis styles form a two-bit field, not separate flags: SS_WORDELLIPSIS has the bits of
  // both others, so testing single bits would confuse them. Each one removes word breaking, so the
  // text is shortened instead of wrapped.
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_WORD_ELLIPSIS; break;
    default: break;
  }
  return format;
}

void Paint(HWND window, const StaticState& state, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  DWORD style = StyleOf(window);
  // Paired with RestoreDC at the end, this undoes the font, colours and background mode set here
  // or by the parent. That matters for WM_PRINTCLIENT, where the DC belongs to the caller.
  int saved = SaveDC(dc);
  HWND parent = GetParent(window);
  // The default colours are set before the parent is asked, so it can replace them in its handler.
  // A control without a parent asks itself, and a null answer falls back to the button face brush.
  auto askParent = [&]() {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(parent ? parent : window, WM_CTLCOLORSTATIC,
                                                      reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
  };
  auto frame = [&](int colour) { FrameRect(dc, &client, GetSysColorBrush(colour)); };
  switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: frame(COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: frame(COLOR_BACKGROUND); break;
    case SS_WHITEFRAME: frame(COLOR_WINDOW); break;
    case SS_ETCHEDHORZ: {
      // An etched edge is a dark and a light line side by side, hence a strip of two pixels.
      RECT line{client.Left, client.Top, client.Right, client.Top + 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT line{client.Left, client.Top, client.Left + 2, client.Bottom};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_ETCHEDFRAME: {
      RECT box = client;
      DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT);
      break;
    }
    case SS_OWNERDRAW: {
      if (!parent) break;
      DRAWITEMSTRUCT item;
      item.CtlType = ODT_STATIC;
      item.CtlID = static_cast<UINT>(GetWindowLongPtr(window, GWLP_ID));
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
      item.hwndItem = window;
      item.hDC = dc;
      item.rcItem = client;
      SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      break;
    }
    case SS_BITMAP:
    case SS_ICON: {
      FillRect(dc, &client, askParent());
      if (!state.image) break;
      SIZE size = ImageSize(state);
      RECT to{0, 0, size.cx, size.cy};
      // SS_REALSIZECONTROL stretches the image to the client area and wins over SS_CENTERIMAGE.
      // Centring a 32 pixel image in 100 pixels gives x 34; in 20 pixels it gives -6, so both
      // sides are cropped alike. Otherwise the image sits at the top left in its own size.
      if (style & SS_REALSIZECONTROL) {
        to = client;
      } else if (style & SS_CENTERIMAGE) {
        int x = (client.Width() - size.cx) / 2, y = (client.Height() - size.cy) / 2;
        to = {x, y, x + size.cx, y + size.cy};
      }
      if (state.imageType == IMAGE_BITMAP) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, state.image);
        StretchBlt(dc, to.Left, to.Top, to.Width(), to.Height(), source, 0, 0, size.cx, size.cy, SRCCOPY);
        // The bitmap has to be selected out before the DC is deleted, and the old one put back.
        SelectObject(source, old);
        DeleteDC(source);
      } else {
        DrawIconEx(dc, to.Left, to.Top, static_cast<HICON>(state.image), to.Width(), to.Height(), 0, nullptr, DI_NORMAL);
      }
      break;
    }
    default: {
      HBRUSH brush = askParent();
      FillRect(dc, &client, brush);
      int length = GetWindowTextLength(window);
      // One extra character makes room for the terminating null GetWindowText writes; the resize
      // then trims the string to the count really copied.
      String text(static_cast<size_t>(length) + 1, '\0');
      text.resize(static_cast<size_t>(GetWindowText(window, text.data(), length + 1)));
      SelectObject(dc, state.font ? static_cast<HGDIOBJ>(state.font) : GetStockObject(SYSTEM_FONT));
      SetBkMode(dc, TRANSPARENT);
      // Set after the parent was asked, so a disabled control is grey whatever text colour the
      // parent chose.
      if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      RECT box = client;
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, TextFormat(style));
      break;
    }
  }
  if (style & SS_SUNKEN) {
    RECT box = client;
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  }
  RestoreDC(dc, saved);
}

bool IsImage(DWORD type) { return type == SS_BITMAP || type == SS_ICON; }

// Sets the image; the control takes the image's size unless told to keep its own.
HANDLE SetImage(HWND window, StaticState& state, UINT type, HANDLE image) {
  HANDLE previous = state.image;
  state.image = image;
  state.imageType = type;
  DWORD style = StyleOf(window);
  if (image && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
    // ImageSize reads the state, so the new image and type must already be stored. A null image
    // leaves the control's size alone.
    SIZE size = ImageSize(state);
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Needed even after the resize, because a new image of the same size would not cause a repaint
  // by itself.
  InvalidateRect(window, nullptr, TRUE);
  return previous;
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null before WM_NCCREATE and again after WM_NCDESTROY; messages in those times get the default
  // handling only.
  auto* state = reinterpret_cast<StaticState*>(GetWindowLongPtr(window, 0));
  if (!state) {
    if (message != WM_NCCREATE) return DefWindowProc(window, message, wParam, lParam);
    // Owned through the window's extra bytes until WM_NCDESTROY; nothing here calls out while
    // the state is in use, so it can go at once.
    SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(new StaticState));
    return DefWindowProc(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_NCDESTROY:
      // Cleared before the delete, so a message that still arrives during the default handling
      // finds no state.
      SetWindowLongPtr(window, 0, 0);
      delete state;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      Paint(window, *state, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(window, *state, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased; text and image types fill it in Paint, which avoids a
      // flash between erasing and drawing.
      return 1;
    case WM_NCHITTEST:
      // HTTRANSPARENT passes the mouse on to the window underneath, so the click cases below are
      // normally reached only with SS_NOTIFY.
      if (!(StyleOf(window) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      NotifyParent(window, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      NotifyParent(window, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      NotifyParent(window, wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETIMAGE:
      if (!IsImage(StaticTypeOf(window)) || (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON)) return 0;
      return reinterpret_cast<LRESULT>(SetImage(window, *state, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
      // The handle is given out only to a caller naming the type it was stored with, so a bitmap
      // is not mistaken for an icon.
      return state->imageType == wParam ? reinterpret_cast<LRESULT>(state->image) : 0;
    case STM_SETICON:
      if (StaticTypeOf(window) != SS_ICON) return 0;
      return reinterpret_cast<LRESULT>(SetImage(window, *state, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
      return state->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(state->image) : 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void StaticStart() {
  WNDCLASS c;
  // Without CS_DBLCLKS the second press would arrive as another WM_LBUTTONDOWN and STN_DBLCLK
  // would not be sent.
  c.style = CS_DBLCLKS | CS_GLOBALCLASS;
  c.lpfnWndProc = StaticProc;
  // Room for the one StaticState pointer that StaticProc keeps at offset 0.
  c.cbWndExtra = sizeof(void*);
  c.hCursor = LoadCursor(nullptr, IDC_ARROW);
  c.lpszClassName = kStaticClass;
  RegisterClass(&c);
}

void StaticEnd() { UnregisterClass(kStaticClass, nullptr); }
