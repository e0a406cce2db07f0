#pragma once
// A control canvas's window DC is lent for the handling of one message: the window may move, hide,
// change its clipping or lose its surface before the next one, and a DC kept from then would draw
// with what was visible then. Each window procedure of the framework runs its message inside a
// scope; when the scope ends, the canvases that took a DC inside it (or outside any message) give
// it back, unless they are painting (locked).

class TDeviceContextScope {
 public:
  TDeviceContextScope();
  ~TDeviceContextScope();
  TDeviceContextScope(const TDeviceContextScope&) = delete;
  TDeviceContextScope& operator=(const TDeviceContextScope&) = delete;
};
