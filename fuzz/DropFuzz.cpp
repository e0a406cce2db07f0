// A drop's memory, as a window receives it with WM_DROPFILES: the paths read in one pass are those
// DragQueryFile answers one by one, each whole, and no read leaves the block. Half the inputs are
// the block itself; the other half are a well-formed header before the input, so that the paths
// are reached.

#include <cstdlib>
#include <cstring>

#include "FuzzTarget.h"
#include "user/DroppedFiles.h"
#include "user/GlobalMemory.h"

TAVREN_FUZZ_TARGET(Drop) {
  if (size == 0) return;
  const bool raw = data[0] & 1;
  ++data;
  --size;
  // The shell's header: the paths' offset, the point, whether outside the client area, whether wide.
  constexpr size_t kHeader = 20;
  const size_t bytes = raw ? size : kHeader + size;
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  if (!memory) return;
  auto* block = static_cast<unsigned char*>(GlobalLock(memory));
  if (!raw) {
    block[0] = kHeader;
    if (size) std::memcpy(block + kHeader, data, size);
  } else if (size) {
    std::memcpy(block, data, size);
  }
  GlobalUnlock(memory);
  const HDROP drop = reinterpret_cast<HDROP>(memory);
  const std::vector<String> files = DragQueryFiles(drop);
  if (DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) != files.size()) std::abort();
  for (UINT i = 0; i < files.size(); ++i) {
    const UINT length = DragQueryFile(drop, i, nullptr, 0);
    String path(length, '\0');
    if (length != files[i].size() || DragQueryFile(drop, i, path.data(), length + 1) != length || path != files[i] ||
        path.empty() || path.find('\0') != String::npos)
      std::abort();
  }
  char none[1];
  if (DragQueryFile(drop, static_cast<UINT>(files.size()), none, sizeof none) != 0) std::abort();
  POINT point{};
  DragQueryPoint(drop, &point);
  DragFinish(drop);
}
