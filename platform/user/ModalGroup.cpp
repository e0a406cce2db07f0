// A modal window and the owners it disables are minimized and restored together. Apart, the
// owner would stay on the screen disabled, ignoring every click with nothing to show why, or the
// modal window would wait in the task bar for an answer nobody can give. Window managers differ
// here (some iconify a dialog with the window it stands over, others each window alone), so the
// window manager keeps them together itself.

#include <algorithm>
#include <vector>

#include "user/Focus.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

namespace {

// The window stands over that owner on the desktop and the owner is disabled while it shows.
bool StandsModallyOver(const Window* w, const Window* owner) {
  return w->IsTopLevel() && w->Visible() && owner->Visible() && w->nativeOwner == owner->handle && !owner->Enabled();
}

// The window, the owners it stands modally over and the windows that stand modally over them, each
// with the number of owners below it in the group.
std::vector<std::pair<HWND, int>> ModalGroupOf(Window* w) {
  std::vector<std::pair<Window*, int>> group{{w, 0}};
  auto add = [&group](Window* member, int depth) {
    for (const auto& [known, _] : group)
      if (known == member) return;
    group.emplace_back(member, depth);
  };
  for (size_t i = 0; i < group.size(); ++i) {
    auto [member, depth] = group[i];
    Window* owner = WindowFromHandle(member->nativeOwner);
    if (owner && StandsModallyOver(member, owner)) add(owner, depth - 1);
    for (Window* t = Desktop()->firstChild; t; t = t->next)
      if (StandsModallyOver(t, member)) add(t, depth + 1);
  }
  std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::pair<HWND, int>> handles;
  for (const auto& [member, depth] : group) handles.emplace_back(member->handle, depth);
  return handles;
}

bool gFollowing = false;

}  // namespace

void FollowModalGroupMinimized(Window* w) {
  if (gFollowing) return;
  gFollowing = true;
  const bool minimized = (w->style & WS_MINIMIZE) != 0;
  const auto group = ModalGroupOf(w);
  // Owners come back first, so that each window shows over the one it stands over.
  for (const auto& [member, depth] : group) {
    if (member == w->handle || IsIconic(member) == minimized) continue;
    ShowWindow(member, minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
  }
  // Each stands over the window it disables in the program's order too, as on the screen, also
  // when the modal window came back first: below the owner brought back after it, the clicks on it
  // went to that disabled owner.
  if (!minimized && group.size() > 1)
    for (const auto& [member, depth] : group)
      SetWindowPos(member, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  gFollowing = false;
  // Back on the screen, the keys belong to the modal window in front, not to an owner it disables.
  if (minimized) return;
  Window* active = WindowFromHandle(GetActiveWindow());
  if (active && !active->Enabled()) ActivateEnabledPopup(active);
}

void AskModalGroupMinimized(Window* w) {
  for (const auto& [member, depth] : ModalGroupOf(w)) {
    Window* m = WindowFromHandle(member);
    if (m && m->Visible() && !(m->style & WS_MINIMIZE)) NativeWindowAskMinimize(m);
  }
}
