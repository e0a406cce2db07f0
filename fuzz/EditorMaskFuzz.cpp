// Masks and typed text in a masked editor on a shown form. The input's first byte picks the mask
// kind (standard, regular expression, extended regular expression) and the case rule; up to the
// first zero byte follows the mask, and after it the keys typed into the focused editor: bytes
// below 0x10 are editing keys (Backspace, Delete, arrows, Home, End, selections, Enter, Escape,
// undo and the clipboard), the rest text. A mask the kind refuses raises the mask error (or the
// conversion error for a count beyond the 32-bit range); whatever is typed, the editor's value
// reads back and the editor is freed cleanly.

#include <cstring>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "backend/ScriptedInput.h"
#include "rtl/Exceptions.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"

namespace {

struct TEditingKey {
  UINT key;
  UINT modifiers;
};

constexpr TEditingKey kEditingKeys[16] = {
    {VK_BACK, 0},         {VK_DELETE, 0},         {VK_LEFT, 0},          {VK_RIGHT, 0},
    {VK_HOME, 0},         {VK_END, 0},            {VK_LEFT, kShift},     {VK_RIGHT, kShift},
    {VK_HOME, kShift},    {VK_END, kShift},       {VK_RETURN, 0},        {VK_ESCAPE, 0},
    {'Z', kCtrl},         {'X', kCtrl},           {'V', kCtrl},          {'A', kCtrl},
};

void TypeKeys(const String& Keys) {
  String text;
  auto flush = [&] {
    if (!text.empty()) ScriptTypeText(text);
    text.clear();
  };
  for (char c : Keys) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x10) {
      text += c;
      continue;
    }
    flush();
    ScriptKeyPress(kEditingKeys[byte].key, kEditingKeys[byte].modifiers);
  }
  flush();
}

}  // namespace

TAVREN_FUZZ_TARGET(EditorMask) {
  if (size == 0) return;
  const String rest(FuzzText(data + 1, size - 1));
  const size_t zero = rest.find('\0');
  const String mask = rest.substr(0, zero);
  const String keys = zero == String::npos ? String() : rest.substr(zero + 1, 400);
  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 300, 100);
  auto* edit = new TkvMaskEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 21);
  TkvMaskEditProperties* properties = edit->GetMaskEditProperties();
  properties->SetMaskKind(static_cast<TkvEditMaskKind>(data[0] % 3));
  properties->SetCaseInsensitive(data[0] & 0x10);
  properties->SetIgnoreMaskBlank(data[0] & 0x20);
  try {
    properties->SetEditMask(mask);
  } catch (const EkvMaskEditError&) {
    FuzzFreeForm(form);
    return;
  } catch (const EConvertError&) {
    // A regular-expression count beyond the 32-bit range.
    FuzzFreeForm(form);
    return;
  }
  form->Show();
  edit->SetFocus();
  FuzzPump();
  TypeKeys(keys);
  FuzzPump();
  edit->GetEditValueProp();
  edit->GetText();
  FuzzPaintAll(form);
  FuzzFreeForm(form);
}
