#pragma once
// The keyboard map's changes, recorded as the X server makes them (internal to the SDL2 backend). A
// typing tool lends a spare key code a keysym for one press and takes it back a moment later; a
// program busy drawing comes to the change, and to the key, after that moment. A thread of its own,
// on a connection of its own, hears each change from the keyboard extension (with the server's time
// of it) and asks for the changed key codes' keysyms at once, so that a key (whose event carries
// the server's time of it) is looked up in the map as it stood when it was pressed. It hears the
// keys too (XInput 2's raw keys, which come whatever window has the keys and whatever grabs them)
// in the X server's order with the changes: once it has heard a key, every change made before that
// key has been recorded, with no further request to the X server, which a window manager may hold
// for seconds. The X server serves its connection ahead of others' (the SYNC extension's priority):
// as it comes back from such a hold, the thread's reading of a change goes before a typing tool's
// next change, which a slower thread loses the keysyms to.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct _XDisplay;

// A change of this many key codes at most lends them to characters; a larger one sets a layout.
constexpr unsigned kKeysLentAtMost = 4;

class X11KeyMapWatch {
 public:
  // Watches the display `name` names (as DisplayString gives it). Without the keyboard extension,
  // or without a connection, nothing is watched: Watching() is false.
  explicit X11KeyMapWatch(const char* name);
  // Stops the thread and closes its connection.
  ~X11KeyMapWatch();
  X11KeyMapWatch(const X11KeyMapWatch&) = delete;
  X11KeyMapWatch& operator=(const X11KeyMapWatch&) = delete;

  bool Watching() const { return FThread.joinable(); }
  // Waits until every change the X server made before the key of key code `code` at the server's
  // time `time` is recorded: until the watch has heard that key or a later one or, for a key it
  // does not hear (a repeat the X server makes) or without XInput 2.1, until the server answers a
  // request made now (after the changes it made before); false where that was not in time. A key
  // that came after a change of the map, as its own connection told it, is looked up once this is
  // done.
  bool CatchUp(unsigned code, unsigned long time);

  enum class Stood {
    Unknown,  // not heard (long ago, or changed again before it could be read)
    Layout,   // as the layout set it: the keyboard's own key, which Xlib looks up
    Lent,     // changed on its own since the layout was set: the keysyms below
  };
  struct Keysyms {
    unsigned long plain = 0, shifted = 0;
  };
  // What key code `code` stood for at the server's time `time` (a key event's): the last change at
  // or before that time tells. Unknown once the connection is lost.
  Stood At(unsigned code, unsigned long time, Keysyms* keysyms) const;

 private:
  struct Change {
    uint32_t time;
    unsigned first, count;
    bool layout;                   // more than a few key codes: a layout was set
    bool known;                    // the keysyms were read before any later change of them
    std::vector<Keysyms> keysyms;  // for first .. first + count - 1, when known
  };

  void Run();
  void Record(unsigned first, unsigned count, uint32_t time);
  void Wake(char why);
  void Heard(unsigned code, uint32_t time);
  // Whether the key of `code` at `time`, or a later one, was heard (under FLock).
  bool HeardKey(unsigned code, uint32_t time) const;

  _XDisplay* FDisplay = nullptr;
  int FEventBase = 0;
  unsigned FCoreKeyboard = 0;  // the device the keys come through
  int FInputOpcode = -1;       // XInput's, whose events bring the raw keys; -1 without them
  // A window of the thread's and the property of it that it changes to mark how far it has come.
  unsigned long FMarkWindow = 0, FMark = 0;
  int FWake[2] = {-1, -1};  // written to stop the thread or have it catch up
  std::thread FThread;
  mutable std::mutex FLock;
  std::deque<Change> FChanges;  // oldest first, under FLock
  bool FForgot = false;         // older changes were let go, under FLock
  bool FLost = false;           // the thread ended unasked (the connection was lost), under FLock
  uint64_t FAsked = 0, FAnswered = 0;  // the catch-ups asked for and done, under FLock
  // The server's time of the last key heard and the key codes heard at that time, under FLock.
  uint32_t FHeardTime = 0;
  std::vector<unsigned> FHeardCodes;
  std::condition_variable FAnswer;
};
