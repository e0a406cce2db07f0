/*
 * Shared plumbing for list-like controls: it reports events to the parent window, measures text in
 * the current font, registers window classes and finds items by typed letters. Both measuring
 * methods borrow a DC and select the control's font into it first. The type-ahead search keeps its
 * typed prefix and last key time between calls, so each result depends on earlier keys.
 */
#include "controls/ListControlWindow.h"

#include <algorithm>

#include "rtl/SysUtils.h"

void ListControlBase::Command(WORD code) const {
  HWND parent = Parent();
  if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code), reinterpret_cast<LPARAM>(window_));
}

// Fills in the header itself, so callers set only the fields that follow it; without a parent the
// answer is 0.
LRESULT ListControlBase::Notify(UINT code, NMHDR* header) const {
  header->hwndFrom = window_;
  header->idFrom = Id();
  header->code = code;
  HWND parent = Parent();
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
}

int ListControlBase::FontHeight() const {
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, Font());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  // The metrics start zeroed, so a failed query gives 13 rather than a zero height.
  return metrics.tmHeight > 0 ? metrics.tmHeight : 13;
}

int ListControlBase::TextWidth(const std::string& text) const {
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, Font());
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return size.cx;
}

// Only the handle is stored, so the font must outlive its use here.
void ListControlBase::SetFont(HFONT font, bool redraw) {
  font_ = font;
  if (redraw) Invalidate();
}

bool RegisterListControlClass(const char* name, WNDPROC procedure, UINT classStyle, int background) {
  WNDCLASS c;
  c.style = classStyle | CS_GLOBALCLASS;
  c.lpfnWndProc = procedure;
  c.cbWndExtra = sizeof(void*);
  c.hbrBackground = SysColorClassBrush(background);
  c.lpszClassName = name;
  return RegisterClass(&c) != 0;
}

int TypeAheadSearch::Find(char c, int count, int current, const std::function<std::string(int)>& textOf) {
  if (count <= 0 || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return -1;
  const DWORD now = GetTickCount();
  // A pause longer than twice the double-click time starts a new prefix.
  if (search_.empty() || now - tick_ > 2 * GetDoubleClickTime()) search_.clear();
  tick_ = now;
  search_ += c;
  // The same letter typed again steps through the items that start with it.
  const bool repeated = std::all_of(search_.begin(), search_.end(), [&](char x) { return x == search_[0]; });
  auto find = [&](const std::string& prefix, int from) {
    for (int n = 0; n < count; ++n) {
      const int i = (from + n) % count;
      if (TextStartsWith(textOf(i), prefix)) return i;
    }
    return -1;
  };
  const int start = std::max(current, 0);
  // A first letter starts past the current item, while a longer prefix may keep it: with item 2 of
  // 5 current, "b" tries 3, 4, 0, 1, 2 and "ba" starts at 2.
  int found = find(search_, search_.size() == 1 ? (current < 0 ? 0 : start + 1) : start);
  // "bb" first looks for a real "bb" item, then steps to the next "b".
  if (found < 0 && repeated) found = find(search_.substr(0, 1), start + 1);
  return found;
}

bool TextStartsWith(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return AnsiSameText(text.substr(0, prefix.size()), prefix);
}

bool TextEquals(const std::string& a, const std::string& b) { return AnsiSameText(a, b); }
