/*
 * Builds scripted gestures out of single mouse and key events, queued in the order a device would
 * give them. Text is decoded to code points, each mapped to a key and its Shift state, then sent
 * through ScriptKeyPress. Nothing is remembered between calls, so a press and its release stay
 * within one function.
 */
#include "backend/ScriptedInput.h"

#include "user/VirtualKeys.h"

namespace {

// The key that types a character on a US layout, with Shift when it needs it; VK_PACKET for the
// rest (the character itself travels with the key).

struct KeyFor {
  UINT virtualKey;
  bool shift;
};

KeyFor KeyForCharacter(uint32_t c) {
  // Letter and digit virtual keys equal the ASCII codes of the capitals and digits, so 'a' becomes
  // 0x41.
  if (c >= 'a' && c <= 'z') return {static_cast<UINT>(c - 'a' + 'A'), false};
  if (c >= 'A' && c <= 'Z') return {static_cast<UINT>(c), true};
  if (c >= '0' && c <= '9') return {static_cast<UINT>(c), false};
  if (c == ' ') return {VK_SPACE, false};
  if (c == '\n' || c == '\r') return {VK_RETURN, false};
  if (c == '\t') return {VK_TAB, false};
  return {VK_PACKET, false};
}

// Next code point of UTF-8 text (U+FFFD for a broken sequence).
uint32_t NextCodePoint(const String& text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  // A stray continuation byte gives -1 and is consumed alone, so the caller's loop still advances.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the lead's payload bits: for 0xC3 0xA9, 3 remains, and (3 << 6) | 0x29 gives 0xE9.
  uint32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte stays unread and starts the next call.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  return c;
}

void Modifiers(UINT modifiers, bool down) {
  if (modifiers & kShift) InputKey(VK_SHIFT, down);
  if (modifiers & kCtrl) InputKey(VK_CONTROL, down);
  if (modifiers & kAlt) InputKey(VK_MENU, down);
}

}  // namespace

void ScriptPause(uint32_t milliseconds) { InputPause(milliseconds); }

void ScriptMouseMove(POINT to) { InputMouseMove(to); }

void ScriptClick(POINT at, MouseButton button) {
  InputMouseMove(at);
  InputMouseButton(at, button, true);
  InputMouseButton(at, button, false);
}

void ScriptDoubleClick(POINT at, MouseButton button) {
  ScriptClick(at, button);
  InputMouseButton(at, button, true);
  InputMouseButton(at, button, false);
}

void ScriptDrag(POINT from, POINT to, int steps, MouseButton button) {
  InputMouseMove(from);
  InputMouseButton(from, button, true);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on `to`: 0 to 10 in 4 steps
    // gives 2, 5, 7, 10.
    InputMouseMove({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
  }
  InputMouseButton(to, button, false);
}

void ScriptWheel(POINT at, int notches) {
  InputMouseMove(at);
  InputMouseWheel(at, notches * 120);
}

void ScriptKeyPress(UINT virtualKey, UINT modifiers, uint32_t character) {
  Modifiers(modifiers, true);
  InputKey(virtualKey, true, character);
  // The key comes up before its modifiers, so they span both its events.
  InputKey(virtualKey, false);
  Modifiers(modifiers, false);
}

void ScriptTypeText(const String& text) {
  for (size_t i = 0; i < text.size();) {
    uint32_t c = NextCodePoint(text, i);
    KeyFor key = KeyForCharacter(c);
    // A line feed travels as a carriage return; "\r\n" therefore types Enter twice.
    ScriptKeyPress(key.virtualKey, key.shift ? kShift : 0, c == '\n' ? '\r' : c);
  }
}
