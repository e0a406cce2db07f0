#include "user/ModalResponder.h"

#include <utility>

namespace {

ModalResponder gResponder;

}  // namespace

ModalResponder SetModalResponder(ModalResponder responder) { return std::exchange(gResponder, std::move(responder)); }

bool HasModalResponder() { return static_cast<bool>(gResponder); }

int AskModalResponder(const ModalRequest& request) {
  if (!gResponder) return 0;
  // A copy: the responder may replace itself while it runs.
  ModalResponder responder = gResponder;
  return responder(request);
}
