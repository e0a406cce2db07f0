#pragma once
// What each X key code stood for as its key went down or up, kept in the order of the X server's
// events (internal to the SDL2 backend). Typing tools and emoji pickers type a character the
// keyboard lacks by lending a spare key code its keysym for one press and taking it back after.
// Xlib reads the keyboard map again only at the first lookup after it heard of a change, and then
// reads the map the X server holds by then: a key looked up a little late (a window manager that
// answers each change of the map keeps the X server busy) read the next character's keysym, or
// none. Here each key is looked up in the map as it stood at the key's time, as a watch on a thread
// of its own heard its changes (X11KeyMapWatch). Where the watch did not hear it (no keyboard
// extension), the changed key codes are asked of the X server as soon as their change comes among
// the events, once for each request that changed them, and each key is looked up as it comes.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "backend/X11KeyMapWatch.h"

struct _XDisplay;
struct SDL_SysWMmsg;

class X11KeyMap {
 public:
  // What a key stood for as it came.
  struct Key {
    unsigned long keysym = 0;
    uint32_t character = 0;  // 0 for none
    // The key code was changed on its own since the layout was set: lent to a character.
    bool lent = false;
    // A press the X server repeats while the key is held: a lent key is held only as long as the
    // X server is slow to take its release, and its repeats type nothing.
    bool repeat = false;
  };

  // Takes in one X event that SDL passes on, as it takes the X server's events in their order (an
  // event watch's): a change of the keyboard map, or a key, which is looked up now.
  void Follow(const SDL_SysWMmsg* message);
  // A key event that Follow took in, as it was looked up then; false for any other.
  bool Recall(const SDL_SysWMmsg* message, Key* key) const;

 private:
  void Read(_XDisplay* display, int first, int count);
  // Whether key code `code` was lent to a character at the server's time `time`, and the keysyms
  // it stood for then.
  bool LentAt(unsigned code, unsigned long time, X11KeyMapWatch::Keysyms* keysyms);

  std::unique_ptr<X11KeyMapWatch> FWatch;
  // The key codes a change that came among the events since the watch last caught up changed (all
  // of them for a layout).
  std::set<unsigned> FWatchBehind;
  bool FWatchBehindAll = false;

  bool FRead = false;
  unsigned long FLastChange = 0;  // the serial of the request whose change was read last
  int FFirst = 0, FPerCode = 0;
  std::vector<unsigned long> FKeysyms;
  std::set<unsigned> FLent;  // key codes changed alone since the whole map was read
  std::map<unsigned, unsigned long> FDown;      // key codes down, with the time of their press
  std::map<unsigned, unsigned long> FReleased;  // the time of each key code's last release
  // The last keys looked up, by their X serial, time, key code and kind.
  struct Seen {
    unsigned long serial, time;
    unsigned keycode;
    int type;
    Key key;
  };
  std::vector<Seen> FSeen;
};
