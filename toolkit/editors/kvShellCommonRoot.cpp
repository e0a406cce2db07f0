// The root of a shell control: a special folder or a custom path resolved to a folder.

#include "toolkit/editors/kvEdit.h"
#include "toolkit/editors/kvShellCommon.h"
#include "toolkit/foundation/kvControls.h"

namespace {

// Indexed by the value of TkvBrowseFolder, so the entries must stay in the order of that
// enumeration: value 2 gives 10, for example.
constexpr Integer kCsidls[] = {-1, 7, 10, 25, 46, 31, 23, 22, 24, 45, 3, 0, 16, 17, 4, 6, 20, 34, 13, 39, 18, 40,
                               38, 2, 8, 11, 7, 21};

}  // namespace

Integer BrowseFolderCsidl(TkvBrowseFolder Folder) { return kCsidls[Folder]; }

// Turns the BrowseFolder and CustomPath settings into a folder interface, an absolute id list and
// attributes. Setters and Assign go through ChangeSettings, which undoes a change that cannot be
// resolved. ResolveRoot does the lookup and ends in AfterResolve.
TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomShellRoot,
    PROPERTY(BrowseFolder).Default(bfDesktop),
    PROPERTY(CustomPath))

TkvCustomShellRoot::TkvCustomShellRoot(TWinControl* AOwner, HWND AParentWindow)
    : FOwner(AOwner), FParentWindow(AParentWindow) {}

TkvCustomShellRoot::~TkvCustomShellRoot() {
  FFolderObject.reset();
  FreeIdList(FIdList);
}

void TkvCustomShellRoot::ResolveRoot() {
  // Ignores a nested call made while the shell is still looking up the folder.
  if (FResolving) return;
  FValid = false;
  FFolderIntf = nullptr;
  FreeIdList(FIdList);
  FIdList = nullptr;
  TkvBrowseFolder folder = FBrowseFolder;
  // Only the local copy changes: an empty custom path shows the desktop while the property stays
  // bfCustomPath.
  if (folder == bfCustomPath && FCustomPath.empty()) folder = bfDesktop;
  FResolving = true;
  LPITEMIDLIST list = nullptr;
  try {
    HRESULT result;
    if (folder != bfCustomPath) {
      result = IsWin2KOrLater ? SHGetFolderLocation(FParentWindow, BrowseFolderCsidl(folder), nullptr, 0, &list)
                              : SHGetSpecialFolderLocation(FParentWindow, BrowseFolderCsidl(folder), &list);
    } else {
      ULONG eaten = 0;
      result = GetDesktopFolder()->ParseDisplayName(FParentWindow, nullptr, FCustomPath.c_str(), &eaten, &list, nullptr);
    }
    // Thrown only to reach the handler below, which treats a failed lookup and a missing list
    // alike.
    if (result != S_OK || !list)
      throw EOleError(folder == bfCustomPath ? "The folder \"" + FCustomPath + "\" cannot be found"
                                             : String("This special folder does not exist here"));
  } catch (const Exception& error) {
    FResolving = false;
    if (list) ILFree(list);
    // Inside ChangeSettings the error travels on, so that the settings are rolled back. Elsewhere
    // it is dropped, and the root stays invalid with a null list.
    if (FChangeLevel > 0) throw EkvEditError(error.Message());
    AfterResolve();
    return;
  }
  FResolving = false;
  if (folder == bfDesktop) {
    FFolderIntf = GetDesktopFolder();
    FIdList = CopyIdList(list);
    FValid = true;
    FAttributes = SFGAO_FILESYSTEM;
    AfterResolve();
  } else {
    // Copies the list and calls AfterResolve itself, so the original can be freed below.
    AssignIdList(list);
  }
  ILFree(list);
}

// A null List leaves the root as it was. List must not be FIdList, which is freed before List is
// read.
void TkvCustomShellRoot::AssignIdList(LPCITEMIDLIST List) {
  if (!List) return;
  FreeIdList(FIdList);
  FIdList = nullptr;
  FValid = false;
  FAttributes = 0;
  TInterfacePtr<IShellFolder> desktop = GetDesktopFolder();
  void* bound = nullptr;
  if (desktop->BindToObject(List, nullptr, IShellFolder::IID, &bound) == S_OK && bound) {
    FFolderIntf = TInterfacePtr<IShellFolder>::Attach(static_cast<IShellFolder*>(bound));
    FIdList = CopyIdList(List);
    FValid = true;
    ULONG attributes = 0;
    FAttributes = desktop->GetAttributesOf(1, &List, &attributes) == S_OK ? attributes : 0;
  } else {
    FFolderIntf = desktop;
    FIdList = CopyIdList(List);
    FValid = true;
    FAttributes = SFGAO_FILESYSTEM;
  }
  AfterResolve();
}

// Also runs after a failed lookup, when FIdList is null, so overrides must cope with that.
void TkvCustomShellRoot::AfterResolve() { FFolderObject = std::make_unique<TkvShellFolder>(FIdList); }

// Runs Apply and restores both settings if it throws. If the custom path in use changes from C:\A
// to a missing C:\B, C:\A is put back and resolved again, and the caller gets the exception
// without FOnChanged firing.
template <class Change>
void TkvCustomShellRoot::ChangeSettings(Change&& Apply) {
  const TkvBrowseFolder oldFolder = FBrowseFolder;
  const String oldPath = FCustomPath;
  ++FChangeLevel;
  try {
    Apply();
  } catch (...) {
    // Lowered before the old settings are resolved, so that in an outermost change a second
    // failure does not replace the first exception.
    --FChangeLevel;
    FBrowseFolder = oldFolder;
    FCustomPath = oldPath;
    ResolveRoot();
    throw;
  }
  --FChangeLevel;
  if (!FSynchronizing) FOnChanged(this);
}

void TkvCustomShellRoot::SetBrowseFolder(TkvBrowseFolder Value) {
  ChangeSettings([&] {
    if (FBrowseFolder != Value) {
      FBrowseFolder = Value;
      ResolveRoot();
    } else if (!FIdList) {
      ResolveRoot();
    }
  });
}

void TkvCustomShellRoot::SetCustomPath(const String& Value) {
  ChangeSettings([&] {
    if (FCustomPath != Value) {
      FCustomPath = Value;
      // With another BrowseFolder the path is merely stored, and is resolved once bfCustomPath is
      // chosen.
      if (FBrowseFolder == bfCustomPath) ResolveRoot();
    } else if (!FIdList && FBrowseFolder == bfCustomPath) {
      ResolveRoot();
    }
  });
}

void TkvCustomShellRoot::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomShellRoot*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // Both settings are copied before the single lookup, so a mixed pair is never resolved.
  ChangeSettings([&] {
    FBrowseFolder = source->FBrowseFolder;
    FCustomPath = source->FCustomPath;
    ResolveRoot();
  });
}

// Takes over Source's settings without firing FOnChanged, so two linked roots do not keep updating
// each other.
void TkvCustomShellRoot::UpdateFrom(TkvCustomShellRoot* Source) {
  if (FSynchronizing) return;
  FSynchronizing = true;
  try {
    Assign(Source);
  } catch (...) {
    FSynchronizing = false;
    throw;
  }
  FSynchronizing = false;
}

String TkvCustomShellRoot::GetParsingPath() { return GetParsingName(FIdList); }
