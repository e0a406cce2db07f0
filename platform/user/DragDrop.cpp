/*
 * Runs a drag by pumping mouse and keyboard messages itself until the drop source ends it, and
 * packs item lists into the memory block such a drag can carry. One table maps windows to their
 * drop targets and is shared by registration, revocation and the lookup under the mouse. The loop
 * asks the source whether to go on, then tells the target under the mouse that it was entered,
 * hovered over or left. The reader at the end takes the packed block apart again.
 */
#include "user/DragDrop.h"

#include <cstring>
#include <map>
#include <vector>

#include "user/Clipboard.h"
#include "user/GlobalMemory.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/MessageNumbers.h"
#include "user/ShellIdList.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

namespace {

std::map<HWND, TInterfacePtr<IDropTarget>>& Targets() {
  static std::map<HWND, TInterfacePtr<IDropTarget>> targets;
  return targets;
}

// The registered target of the window or of its nearest ancestor.
IDropTarget* TargetAt(POINT point) {
  for (HWND window = WindowFromPoint(point); window; window = GetParent(window)) {
    auto found = Targets().find(window);
    if (found != Targets().end()) {
      // An entry whose window is gone is dropped here, and the point then counts as having no
      // target.
      if (IsWindow(window)) return found->second.Get();
      Targets().erase(found);
      return nullptr;
    }
  }
  return nullptr;
}

DWORD ModifierState() {
  DWORD state = 0;
  if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
  return state;
}

// Keeps its own copies of the lists, the folder's first, so the item count is the size of FLists
// less one.
class TShellIdListData : public TInterfacedObject, public IDataObject {
  TAVREN_CLASS(TShellIdListData, TInterfacedObject)
 public:
  TShellIdListData(LPCITEMIDLIST folder, UINT count, LPCITEMIDLIST* items) {
    FLists.push_back(ILClone(folder));
    for (UINT i = 0; i < count; ++i) FLists.push_back(ILClone(items[i]));
  }
  ~TShellIdListData() override {
    for (LPITEMIDLIST list : FLists) ILFree(list);
  }
  HRESULT QueryGetData(const FORMATETC* format) override {
    return format && format->cfFormat == ShellIdListFormat() && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
    if (!medium) return E_INVALIDARG;
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    const UINT count = static_cast<UINT>(FLists.size()) - 1;
    // The header is the count plus count + 1 offsets. A 10-byte folder with items of 6 and 8 bytes
    // gives count 2, a 16-byte header, offsets 16, 26 and 32, and 40 bytes in total.
    size_t offset = sizeof(UINT) * (count + 2);
    size_t total = offset;
    for (LPITEMIDLIST list : FLists) total += ILGetSize(list);
    HGLOBAL memory = GlobalAlloc(0, total);
    auto* bytes = static_cast<char*>(GlobalLock(memory));
    if (!bytes) return E_FAIL;
    auto* header = reinterpret_cast<UINT*>(bytes);
    header[0] = count;
    for (size_t i = 0; i < FLists.size(); ++i) {
      header[i + 1] = static_cast<UINT>(offset);
      const UINT size = ILGetSize(FLists[i]);
      std::memcpy(bytes + offset, FLists[i], size);
      offset += size;
    }
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    return S_OK;
  }

 private:
  std::vector<LPITEMIDLIST> FLists;
};

TAVREN_CLASS_IMPL(TShellIdListData)

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->hGlobal) GlobalFree(medium->hGlobal);
  // Cleared so that a second release of the same medium frees nothing.
  medium->hGlobal = nullptr;
  medium->tymed = 0;
}

UINT ShellIdListFormat() {
  static const UINT format = RegisterClipboardFormat("Shell IDList Array");
  return format;
}

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!IsWindow(window) || !target) return E_INVALIDARG;
  auto& targets = Targets();
  // A second target does not replace the first, which must be revoked before another can be
  // registered.
  if (targets.count(window)) return DRAGDROP_E_ALREADYREGISTERED;
  targets[window] = TInterfacePtr<IDropTarget>(target);
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  return Targets().erase(window) ? S_OK : DRAGDROP_E_NOTREGISTERED;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  // Holds its own reference, so a target revoked during the drag stays alive until the drag lets
  // go of it.
  TInterfacePtr<IDropTarget> current;
  DWORD buttons = MK_LBUTTON;
  POINT where{0, 0};
  GetCursorPos(&where);
  bool escape = false;
  auto hover = [&] {
    TInterfacePtr<IDropTarget> target(TargetAt(where));
    DWORD wanted = allowedEffects;
    // DragLeave goes to the old target before DragEnter goes to the new one; an unchanged target
    // gets DragOver instead.
    if (target.Get() != current.Get()) {
      if (current) current->DragLeave();
      current = target;
      if (current && current->DragEnter(data, buttons | ModifierState(), where, &wanted) != S_OK) wanted = DROPEFFECT_NONE;
    } else if (current) {
      if (current->DragOver(buttons | ModifierState(), where, &wanted) != S_OK) wanted = DROPEFFECT_NONE;
    }
    if (!current) wanted = DROPEFFECT_NONE;
    source->GiveFeedback(wanted & allowedEffects);
  };
  hover();
  // True when the source ends the drag (*result then says how).
  auto decide = [&](HRESULT* result) {
    const HRESULT go = source->QueryContinueDrag(escape, buttons | ModifierState());
    if (go != DRAGDROP_S_DROP && go != DRAGDROP_S_CANCEL) return false;
    TInterfacePtr<IDropTarget> target(TargetAt(where));
    // The mouse may have moved since the last hover, so a new target gets its DragEnter before the
    // Drop.
    if (target.Get() != current.Get()) hover();
    if (go == DRAGDROP_S_DROP && current) {
      // The target may change this value, and effects outside the allowed ones are masked off:
      // with copy and move allowed (3), an answer of link (4) leaves 0, which is reported as a
      // cancel.
      DWORD dropped = allowedEffects;
      if (current->Drop(data, buttons | ModifierState(), where, &dropped) != S_OK) dropped = DROPEFFECT_NONE;
      *effect = dropped & allowedEffects;
      *result = *effect ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
      return true;
    }
    if (current) current->DragLeave();
    *result = DRAGDROP_S_CANCEL;
    return true;
  };
  HRESULT result = S_OK;
  for (;;) {
    MSG msg;
    bool moved = false;
    // PeekMessage hands over WM_QUIT whatever range is asked for, so it can turn up here.
    while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
           PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit message was removed from the queue, so it is posted again for the outer message
        // loop, and the source is told of an escape.
        PostQuitMessage(static_cast<int>(msg.wParam));
        escape = true;
        break;
      }
      if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        where = msg.pt;
        buttons = static_cast<DWORD>(msg.wParam) & (MK_LBUTTON | MK_RBUTTON);
        if (msg.message == WM_LBUTTONUP) buttons &= ~MK_LBUTTON;
        if (msg.message == WM_RBUTTONUP) buttons &= ~MK_RBUTTON;
        moved = true;
      } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        escape = true;
      }
      // The source is asked before the target hears of the move, so a button release leads to the
      // drop without another DragOver on the same target.
      if (decide(&result)) return result;
      if (moved) hover();
      moved = false;
    }
    // A release away from all our windows is no message of any window: the buttons tell.
    DWORD held = buttons;
    if (GetAsyncKeyState(VK_LBUTTON) >= 0) held &= ~MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) >= 0) held &= ~MK_RBUTTON;
    if (held != buttons || escape) {
      buttons = held;
      GetCursorPos(&where);
      if (decide(&result)) return result;
    }
    WaitMessage();
  }
}

IDataObject* CreateShellIdListData(LPCITEMIDLIST folder, UINT count, LPCITEMIDLIST* items) {
  // A null items array is accepted only with a count of 0, which makes a block holding the folder
  // alone.
  if (!folder || (count && !items)) return nullptr;
  auto* data = new TShellIdListData(folder, count, items);
  data->_AddRef();
  return data;
}

bool ShellIdListsOf(IDataObject* data, std::vector<LPITEMIDLIST>* lists) {
  if (!data || !lists) return false;
  FORMATETC format;
  format.cfFormat = ShellIdListFormat();
  STGMEDIUM medium;
  if (data->GetData(&format, &medium) != S_OK) return false;
  const size_t size = GlobalSize(medium.hGlobal);
  auto* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
  bool ok = bytes && size >= sizeof(UINT);
  if (ok) {
    const auto* header = reinterpret_cast<const UINT*>(bytes);
    const UINT count = header[0];
    ok = size >= sizeof(UINT) * (count + 2);
    for (UINT i = 0; ok && i < count; ++i) {
      if (header[1] >= size || header[i + 2] >= size) {
        ok = false;
        break;
      }
      // Slot 1 locates the folder and slot i + 2 item i: with offsets 16, 26 and 32, item 1 is
      // read at 32.
      lists->push_back(ILCombine(reinterpret_cast<LPCITEMIDLIST>(bytes + header[1]),
                                 reinterpret_cast<LPCITEMIDLIST>(bytes + header[i + 2])));
    }
  }
  if (bytes) GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return ok && !lists->empty();
}
