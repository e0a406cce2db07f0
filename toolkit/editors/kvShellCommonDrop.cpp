// The drag steps of a shell view that takes drops, around the shell target the view finds.

#include "toolkit/editors/kvShellCommon.h"

namespace {

// The window's registration: each call goes to the site.
class TkvDropSiteTarget : public TInterfacedObject, public IDropTarget {
 public:
  explicit TkvDropSiteTarget(TkvShellDropSite* ASite) : FSite(ASite) {}
  HRESULT DragEnter(IDataObject* Data, DWORD KeyState, POINT Point, DWORD* Effect) override {
    return FSite->DropDragEnter(Data, KeyState, Point, Effect);
  }
  HRESULT DragOver(DWORD KeyState, POINT Point, DWORD* Effect) override {
    return FSite->DropDragOver(KeyState, Point, Effect);
  }
  HRESULT DragLeave() override { return FSite->DropDragLeave(); }
  HRESULT Drop(IDataObject* Data, DWORD KeyState, POINT Point, DWORD* Effect) override {
    return FSite->DropDrop(Data, KeyState, Point, Effect);
  }

 private:
  // A plain pointer that does not keep the site alive, while this object is reference counted. The
  // site must therefore exist for as long as the window can still call in, that is until
  // RevokeDrops.
  TkvShellDropSite* FSite;
};

}  // namespace

void TkvShellDropSite::RegisterDrops(HWND Window) {
  FRegisteredTarget = TInterfacePtr<IDropTarget>(new TkvDropSiteTarget(this));
  RegisterDragDrop(Window, FRegisteredTarget.Get());
}

// Undoes RegisterDrops for the same window: the registration ends first, then the site gives up
// its own reference to the target.
void TkvShellDropSite::RevokeDrops(HWND Window) {
  RevokeDragDrop(Window);
  FRegisteredTarget = nullptr;
}

void TkvShellDropSite::DropLeave() {
  if (FDropTarget) FDropTarget->DragLeave();
  FDropTarget = nullptr;
  ClearDropHighlight();
}

HRESULT TkvShellDropSite::DropDragEnter(IDataObject* Data, DWORD KeyState, POINT Point, DWORD* Effect) {
  // Kept for the whole drag because DragOver brings no data object, yet a target first met there
  // must be entered with one.
  FDragData = TInterfacePtr<IDataObject>(Data);
  DropHover(TPoint(Point.X, Point.Y));
  if (!FDropTarget) {
    *Effect = DROPEFFECT_NONE;
    return S_OK;
  }
  *Effect = GetDragDropSettings()->GetDefaultEffect();
  return FDropTarget->DragEnter(Data, KeyState, Point, Effect);
}

HRESULT TkvShellDropSite::DropDragOver(DWORD KeyState, POINT Point, DWORD* Effect) {
  const bool changed = DropHover(TPoint(Point.X, Point.Y));
  if (!FDropTarget) {
    *Effect = DROPEFFECT_NONE;
    return S_OK;
  }
  // A new target under the pointer is entered before it is passed over.
  if (changed) {
    // DragEnter writes its answer into a copy, so the DragOver below still starts from the effects
    // the caller passed in.
    DWORD entered = *Effect;
    const HRESULT result = FDropTarget->DragEnter(FDragData.Get(), KeyState, Point, &entered);
    if (result != S_OK) return result;
  }
  return FDropTarget->DragOver(KeyState, Point, Effect);
}

HRESULT TkvShellDropSite::DropDragLeave() {
  FDragData = nullptr;
  DropLeave();
  return S_OK;
}

HRESULT TkvShellDropSite::DropDrop(IDataObject* Data, DWORD KeyState, POINT Point, DWORD* Effect) {
  // The target is looked up again at the drop point; if it changed since the last step, it is
  // entered first, and a result other than S_OK skips its Drop.
  const bool changed = DropHover(TPoint(Point.X, Point.Y));
  HRESULT result = S_OK;
  if (FDropTarget) {
    DWORD entered = *Effect;
    if (changed) result = FDropTarget->DragEnter(Data, KeyState, Point, &entered);
    if (result == S_OK) result = FDropTarget->Drop(Data, KeyState, Point, Effect);
  } else {
    *Effect = DROPEFFECT_NONE;
  }
  // Runs on every path, even with no target or a refused entry, and before the drag state is
  // cleared.
  Dropped();
  FDragData = nullptr;
  DropLeave();
  return result;
}
