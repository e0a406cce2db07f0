#include "app/ShownNames.h"

#include <algorithm>

#include "rtl/ShownText.h"

namespace {

// What the box and the log call an empty name (an empty argument), which would show as nothing.
constexpr const char* kEmptyName = "an empty name";

// The path's parts below the root, in order.
std::vector<String> PartsOf(const String& Path) {
  std::vector<String> parts;
  size_t start = 0;
  for (size_t slash = Path.find('/'); start <= Path.size(); slash = Path.find('/', start)) {
    const size_t end = slash == String::npos ? Path.size() : slash;
    if (end > start) parts.push_back(Path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::vector<String> ShownNames(const std::vector<String>& Named, const std::vector<String>& HandedOver) {
  // The paths handed over grow with the others, so that each named one grows past them; they are
  // not shown.
  std::vector<String> paths = Named;
  paths.insert(paths.end(), HandedOver.begin(), HandedOver.end());
  const size_t count = paths.size();
  std::vector<std::vector<String>> parts(count);
  std::vector<size_t> kept(count, 1);
  std::vector<String> shown(count);
  for (size_t i = 0; i < count; ++i)
    if (!paths[i].empty() && paths[i][0] == '/') parts[i] = PartsOf(paths[i]);
  auto show = [&](size_t i) {
    if (paths[i].empty()) return String(kEmptyName);
    if (parts[i].empty()) return paths[i];
    String name;
    for (size_t p = parts[i].size() - std::min(kept[i], parts[i].size()); p < parts[i].size(); ++p)
      name += (name.empty() ? "" : "/") + parts[i][p];
    return name;
  };
  // Each round shows one folder more of every name that still meets another of a path of its
  // own; a name shown whole can grow no more, so the rounds end.
  for (bool grown = true; grown;) {
    grown = false;
    for (size_t i = 0; i < count; ++i) shown[i] = show(i);
    for (size_t i = 0; i < count; ++i)
      for (size_t j = 0; j < count; ++j)
        if (j != i && shown[j] == shown[i] && paths[j] != paths[i] && kept[i] < parts[i].size()) {
          ++kept[i];
          grown = true;
          break;
        }
  }
  shown.resize(Named.size());
  for (String& name : shown) name = ShownText(name);
  return shown;
}
