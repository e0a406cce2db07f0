/*
 * Input closures wait in a queue and run from its front, released either by a button event's time
 * or by the clock and the X server's answers. ServerSaid comes before HandOnWhenDue in a pump,
 * since the second judges by what the first recorded.
 */
#include "backend/KeysBehindClick.h"

#include <utility>

void KeysBehindClick::Hold(unsigned long keyTime, uint64_t now, Input input) {
  if (FHeld.empty()) {
    FHeldSince = now;
    FPressCame = false;
    // Until the server answers, a stale FServerUpSince cannot free the keys.
    FServerDown = true;
  }
  FHeld.push_back({keyTime, std::move(input)});
}

template <class Due>
void KeysBehindClick::HandOn(Due due) {
  while (!FHeld.empty() && due(FHeld.front())) {
    Input input = std::move(FHeld.front().input);
    FHeld.pop_front();
    input();
  }
}

void KeysBehindClick::ButtonComing(unsigned long buttonTime, bool press) {
  if (FHeld.empty()) return;
  if (press) FPressCame = true;
  HandOn([buttonTime](const Kept& kept) {
    // The signed difference survives the wrap: key 0xFFFFFFF0 against button 0x10 gives -32, so
    // the key goes first.
    return static_cast<int32_t>(static_cast<uint32_t>(kept.time) - static_cast<uint32_t>(buttonTime)) <= 0;
  });
}

void KeysBehindClick::ServerSaid(bool anyDown, bool anyUnheard, uint64_t now) {
  if (anyUnheard) FPressCame = false;
  if (anyDown || FServerDown) FServerUpSince = now;
  FServerDown = anyDown;
}

void KeysBehindClick::HandOnWhenDue(bool programHoldsButtons, uint64_t now) {
  if (FHeld.empty()) return;
  const bool clickDone = !FServerDown && FPressCame && !programHoldsButtons;
  const bool pressGone = !FServerDown && now - FServerUpSince >= kPressGoneMs;
  if (clickDone || pressGone || now - FHeldSince >= kLongestWaitMs) HandOn([](const Kept&) { return true; });
}
