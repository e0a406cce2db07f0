#pragma once
// How a box names files: short, yet told apart.

#include <vector>

#include "rtl/Types.h"

// How a box names each of Paths: a path by its file's name, with as many of the folders above it
// as tell it apart from the others named ("2023/sub, 2024/sub", never "sub, sub"); the same path
// twice by its file's name alone, as no folder tells the two apart; what is no path (an address)
// as it was given, and an empty name called so; each with the marks a list shows for line breaks
// and controls. A name also tells its path apart from each of HandedOver, the paths the user handed
// over: a folder "sub" found inside the folder "sub" handed over shows as "sub/sub", never as the
// folder handed over.
std::vector<String> ShownNames(const std::vector<String>& Paths, const std::vector<String>& HandedOver = {});
