#pragma once
// Files dragged onto a window and dropped as a desktop's file manager drops them: an XDND source
// on a connection of its own, offering the files as text/uri-list. Xlib's headers stay out of it.

#include <string>
#include <vector>

#include "rtl/WinTypes.h"

struct _XDisplay;

class XDropSource {
 public:
  explicit XDropSource(const std::string& display);
  ~XDropSource();
  XDropSource(const XDropSource&) = delete;
  XDropSource& operator=(const XDropSource&) = delete;

  struct Outcome {
    bool target = false;    // a window that takes drops (XdndAware) was under the point
    bool accepted = false;  // the target said, while the files hovered, that it would take them
    bool finished = false;  // the target said it was done with the drop (XdndFinished)
    bool taken = false;     // ... and that it took the files
  };
  // Drags the files (full paths) over the point on the screen and drops them there: XdndEnter and
  // XdndPosition to the window there that takes drops, XdndDrop once it answered, the list handed
  // over when it asks, until it says it finished (or timeoutMs passed). The pointer itself is not
  // moved: a person's drag has it there already (XDriver::MoveTo).
  Outcome Drop(POINT at, const std::vector<std::string>& paths, int timeoutMs = 10000);

  // The files as a file manager offers them: file: URIs, each byte outside the unreserved ones
  // escaped, each line ended by CR LF.
  static std::string UriList(const std::vector<std::string>& paths);

 private:
  _XDisplay* FDisplay = nullptr;
  unsigned long FSource = 0;
};
