// Text as names bring it, arbitrary bytes and not always UTF-8, through the text output and the
// edit: drawn, measured, shaped and put in visual order in either paragraph direction, its caret
// edges taken, stepped over and snapped character by character, and typed into an edit and a
// memo that step, click, select, paint and delete through it. The input's first byte picks the
// face and size and the paragraph's direction; the rest is the text. The steps must meet the same
// character starts forward and back, and the edit's arrows must reach both ends.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "controls/Edit.h"
#include "gdi/Gdi.h"
#include "gdi/TextClusters.h"
#include "user/User.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// Long enough for every script's sequences; short enough that the edit's steps stay quick.
constexpr size_t kMaxFuzzText = 600;

// A broken promise of the steps is a fault the fuzzer must see: it ends the process.
void TextHolds(bool holds) {
  if (!holds) std::abort();
}

void StepTextClusters(std::string_view text) {
  std::vector<size_t> forward{0};
  for (size_t at = 0; at < text.size();) {
    const size_t next = NextClusterStart(text, at);
    TextHolds(next > at);
    forward.push_back(at = next);
  }
  std::vector<size_t> back{text.size()};
  for (size_t at = text.size(); at > 0;) {
    const size_t previous = PrevClusterStart(text, at);
    TextHolds(previous < at);
    back.push_back(at = previous);
  }
  std::reverse(back.begin(), back.end());
  TextHolds(forward == back);
  for (size_t at = 0; at <= text.size(); ++at)
    TextHolds(ClusterStartAt(text, at) == *(std::upper_bound(forward.begin(), forward.end(), at) - 1));
}

void DrawAndMeasureText(const std::string& text, uint8_t options) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(320, 80, 1, 32, nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  LOGFONT logFont{};
  logFont.lfHeight = (options & 4) ? -24 : -11;
  const char* faces[] = {"Tahoma", "Times New Roman", "Courier New", "Verdana"};
  std::snprintf(logFont.lfFaceName, LF_FACESIZE, "%s", faces[options & 3]);
  HFONT font = CreateFontIndirect(&logFont);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const auto n = static_cast<int>(text.size());
  const UINT rtl = (options & 8) ? DT_RTLREADING : 0;

  for (UINT format : {DT_SINGLELINE | DT_NOPREFIX, DT_WORDBREAK | DT_EDITCONTROL, DT_WORDBREAK | DT_CENTER | DT_CALCRECT,
                      DT_SINGLELINE | DT_RIGHT | DT_END_ELLIPSIS, DT_PATH_ELLIPSIS | DT_SINGLELINE}) {
    RECT rect{4, 4, 150, 76};
    DrawText(dc, text.c_str(), n, &rect, format | rtl);
  }
  std::string buffer = text + std::string(8, '\0');
  RECT narrow{0, 0, 40, 20};
  DrawText(dc, buffer.data(), n, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | rtl);
  TextOut(dc, 2, 30, text.c_str(), n);
  std::vector<int> dx(text.size());
  for (size_t b = 0; b < text.size(); ++b) dx[b] = static_cast<unsigned char>(text[b]) % 9;
  RECT clip{0, 0, 320, 80};
  ExtTextOut(dc, 300, 50, ETO_CLIPPED | ((options & 8) ? ETO_RTLREADING : 0), &clip, text.c_str(), static_cast<UINT>(n),
             dx.data());

  std::vector<int> extents(text.size() + 1), leading(text.size() + 1), trailing(text.size() + 1);
  int fit = 0;
  SIZE size{};
  GetTextExtentExPoint(dc, text.c_str(), n, 60, &fit, extents.data(), &size);
  TextHolds(fit >= 0 && fit <= n);
  GetTextCaretEdges(dc, text.c_str(), n, leading.data(), trailing.data());

  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

DWORD EditCaret(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return end;
}

// The arrows from one end to the other, each step moving; clicks across the field; a selection
// painted; then Backspace from the end until nothing is left.
void DriveEdit(TCustomEdit* control, const std::string& text) {
  control->SetText(text);
  control->SetFocus();
  FuzzPump();
  HWND edit = control->GetHandle();
  const auto length = static_cast<DWORD>(GetWindowTextLength(edit));
  SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
  SendMessage(edit, WM_KEYDOWN, VK_PRIOR, 0);
  for (DWORD steps = 0, at = EditCaret(edit); at < length; ++steps) {
    SendMessage(edit, WM_KEYDOWN, VK_RIGHT, 0);
    const DWORD next = EditCaret(edit);
    TextHolds(steps <= length && (next > at || next == length));
    at = next;
  }
  for (DWORD k = 0; k <= length; k += 3) {
    SendMessage(edit, EM_SETSEL, k, k);
    SendMessage(edit, EM_POSFROMCHAR, k, 0);
  }
  for (int x = 0; x < 220; x += 7) {
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
  }
  SendMessage(edit, EM_SETSEL, 1, length > 1 ? length - 1 : length);
  SendMessage(edit, WM_KEYDOWN, VK_END, 0);
  SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
  FuzzPaintAll(control);
  SendMessage(edit, EM_SETSEL, length, length);
  for (DWORD steps = 0; GetWindowTextLength(edit) > 0; ++steps) {
    TextHolds(steps <= length);
    SendMessage(edit, WM_CHAR, 0x08, 0);
  }
}

}  // namespace

TAVREN_FUZZ_TARGET(Text) {
  if (size == 0) return;
  const std::string text(FuzzText(data + 1, std::min(size - 1, kMaxFuzzText)));
  StepTextClusters(text);
  DrawAndMeasureText(text, data[0]);
  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 300, 140);
  TCustomEdit* edits[] = {new TEdit(form), new TMemo(form)};  // a memo narrow enough to wrap
  edits[0]->SetBounds(10, 10, 220, 21);
  edits[1]->SetBounds(10, 40, 120, 80);
  for (TCustomEdit* edit : edits) edit->SetParent(form);
  form->Show();
  for (TCustomEdit* edit : edits) DriveEdit(edit, text);
  FuzzFreeForm(form);
}
