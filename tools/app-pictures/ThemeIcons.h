// The program's icon for the desktop's icon theme, laid out as the hicolor theme's folders:
//   <folder>/<n>x<n>/apps/<name>.png at each of kThemeIconSizes, and
//   <folder>/scalable/apps/<name>.svg, the large drawing in vectors.
#pragma once

#include <string>

inline constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128, 256};

// False (with a message on stderr) when a file cannot be written.
bool WriteThemeIcons(const std::string& folder, const std::string& name);
