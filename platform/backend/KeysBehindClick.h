#pragma once
// The keyboard input a click has not caught up with yet (internal to the SDL2 backend). A window
// manager that takes each press in a window first (to raise and focus it) freezes the pointer and
// hands the press on once it has dealt with it; the keyboard is not frozen, so the keys typed right
// after the click reach the program first, and went to the control the click left. Each piece of
// input is kept with the X server's time of the key that made it and handed on once the presses
// and releases timed before it have been: keys stand with the buttons as they were typed.
//
// The X server is asked now and then which buttons it holds down. It may answer that none is down
// a moment before it sends the press and release it has just let go of, so an answer alone does not
// free the keys: the click they wait for must have come and gone, or the X server must have held
// no button down for a while (the window manager kept the press: a click on its frame).

#include <cstdint>
#include <deque>
#include <functional>

class KeysBehindClick {
 public:
  using Input = std::function<void()>;
  // How long the X server holds no button down before keys stop waiting for a press, and how long
  // any input waits at most (milliseconds).
  static constexpr uint64_t kPressGoneMs = 250;
  static constexpr uint64_t kLongestWaitMs = 10000;

  bool Holding() const { return !FHeld.empty(); }
  // Keeps `input`, made by a key the X server timed at `keyTime`; `now` is a clock in milliseconds.
  void Hold(unsigned long keyTime, uint64_t now, Input input);
  // A press (or release) the X server timed at `buttonTime` is about to be handed on: the input of
  // keys typed before it goes first, oldest first. A key of the same millisecond counts as typed
  // before it: a person's hand (or a typing tool's pause) takes longer from a click to a key.
  void ButtonComing(unsigned long buttonTime, bool press);
  // What the X server answered, asked before the events were taken: whether it holds a button
  // down, and whether it holds one whose press has not come to the program.
  void ServerSaid(bool anyDown, bool anyUnheard, uint64_t now);
  // After the events taken since the answer: hands everything on once the click has come and gone
  // (`programHoldsButtons`: a press that came to the program is not released yet), the X server
  // has held no button down for kPressGoneMs, or the oldest input has waited kLongestWaitMs.
  void HandOnWhenDue(bool programHoldsButtons, uint64_t now);

 private:
  struct Kept {
    unsigned long time;  // the X server's, 32 bits of milliseconds that wrap round
    Input input;
  };
  // Each is taken off before it is handed on: input that runs a loop of its own (a box a key
  // opened) finds the rest still here, in order.
  template <class Due>
  void HandOn(Due due);

  std::deque<Kept> FHeld;
  uint64_t FHeldSince = 0;
  bool FPressCame = false;    // a press came since the X server last held one that had not
  bool FServerDown = true;    // the X server's last answer held a button down
  uint64_t FServerUpSince = 0;  // since when the X server has held none down
};
