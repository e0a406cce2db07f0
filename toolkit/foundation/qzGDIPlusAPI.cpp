/*
 * Loads gdiplus.dll on first need, binds its functions by name into one shared table and starts
 * it. GdiPlusReady is the gate: while the library is not ready each call tries BindGdiPlus again,
 * and callers may use the table only after it answers true. The handle, the ready flag and both
 * tokens are file-level state that UnloadGdiPlus takes down in reverse order. The units loader
 * decides when that happens: it pops clean-ups from the back of its queue, so the library's own,
 * registered first, runs after those of the units that depend on it.
 */
#include "toolkit/foundation/qzGDIPlusAPI.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gdi/Modules.h"
#include "rtl/SysUtils.h"
#include "rtl/WideText.h"
#include "toolkit/foundation/kvClasses.h"

TAVREN_CLASS_IMPL(TqzUnitsLoader)

namespace {

// May be set while loaded is false: after a failed bind or start the handle is kept, and the next
// attempt starts from it without loading again.
HMODULE library = nullptr;
bool loaded = false;
ULONG_PTR startupToken = 0;
ULONG_PTR notificationToken = 0;
GdiplusStartupOutput startupOutput;
TqzGdiPlusEntryPoints gdiPlusEntryPoints;
CLSID pngEncoderId;
TqzUnitsLoader* loaderInstance = nullptr;

// Binds in order while every lookup succeeds; the first missing name leaves the rest unbound.
bool BindEntryPoints() {
  bool all = true;
#define QZ_GDIPLUS_BIND(Name)                                                                          \
  if (all) {                                                                                           \
    gdiPlusEntryPoints.Name = reinterpret_cast<decltype(gdiPlusEntryPoints.Name)>(GetProcAddress(library, #Name)); \
    all = gdiPlusEntryPoints.Name != nullptr;                                                                 \
  }
  // Both lists get the same macro, since binding needs only the name; the pointer type comes from
  // the table's member.
  QZ_GDIPLUS_ENTRY_POINTS(QZ_GDIPLUS_BIND, QZ_GDIPLUS_BIND)
#undef QZ_GDIPLUS_BIND
  return all;
}

// Passing a set-up procedure, even this small one, makes the loader count as initialized;
// otherwise Finalize would drop the queue without running it.
void MarkNotLoaded() { loaded = false; }

}  // namespace

const TqzGdiPlusEntryPoints& GdiPlus() { return gdiPlusEntryPoints; }

bool GdiPlusReady() {
  if (!loaded) BindGdiPlus();
  return loaded;
}

void BindGdiPlus() {
  if (loaded) return;
  if (!library) {
    // The error mode belongs to the whole process, so the previous one is restored right after the
    // load.
    UINT mode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    library = LoadLibrary("gdiplus.dll");
    SetErrorMode(mode);
  }
  if (!library) return;
  gdiPlusEntryPoints = TqzGdiPlusEntryPoints{};
  if (!BindEntryPoints()) return;
  GdiplusStartupInput input;
  input.GdiplusVersion = 1;
  // Without its background thread the library expects the caller to use the notification hooks,
  // hence the hook call below and the unhook in UnloadGdiPlus.
  input.SuppressBackgroundThread = TRUE;
  input.SuppressExternalCodecs = FALSE;
  startupOutput = GdiplusStartupOutput{};
  // A start whose output has no notification hook counts as failed: calling the absent hook would
  // crash.
  loaded = gdiPlusEntryPoints.GdiplusStartup(&startupToken, &input, &startupOutput) == Ok &&
           startupOutput.NotificationHook && startupOutput.NotificationHook(&notificationToken) == Ok;
  if (!loaded) startupOutput = GdiplusStartupOutput{};
}

void UnloadGdiPlus() {
  if (loaded) {
    if (startupOutput.NotificationUnhook) startupOutput.NotificationUnhook(notificationToken);
    gdiPlusEntryPoints.GdiplusShutdown(startupToken);
  }
  if (library) FreeLibrary(library);
  library = nullptr;
  loaded = false;
}

void GpCheck(bool Condition) {
  if (!Condition)
    throw EAssertionFailed(
        Format("%s (%s, line %d)", ResourceStringText(sqzGdipInvalidOperation), "qzGDIPlusAPI", 1001));
}

void GpCheckStatus(GpStatus Status) { GpCheck(Status == Ok); }

Integer FindImageEncoder(const String& MimeType, CLSID& ClassId) {
  if (!GdiPlusReady()) return 1;
  UINT count = 0, size = 0;
  if (gdiPlusEntryPoints.GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return 1;
  // Rounds up to whole aligned units: with 16-byte units, 100 bytes take 7 units, or 112 bytes.
  std::vector<std::max_align_t> table((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(table.data());
  // A table the library failed to fill holds no records: walking it would follow whatever its
  // bytes point at and crash.
  if (gdiPlusEntryPoints.GdipGetImageEncoders(count, size, codecs) != Ok) return 1;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType && SameText(UTF8Encode(codecs[i].MimeType), MimeType)) {
      ClassId = codecs[i].Clsid;
      return 0;
    }
  }
  return 1;
}

void EnsurePngEncoderId() {
  static const BYTE zero[8] = {};
  // A failed search leaves the identifier unfilled, so the next call searches again.
  if (std::memcmp(&pngEncoderId, zero, sizeof zero) == 0) FindImageEncoder("image/png", pngEncoderId);
}

const CLSID& PngEncoderId() { return pngEncoderId; }

void* TqzGPBase::operator new(size_t Size) {
  void* memory = GdiPlusReady() ? gdiPlusEntryPoints.GdipAlloc(Size) : nullptr;
  if (!memory) throw std::bad_alloc();
  return memory;
}

void TqzGPBase::operator delete(void* Pointer) {
  // The entry points stay bound after shut-down, so late objects still go back to their heap.
  if (Pointer && gdiPlusEntryPoints.GdipFree) gdiPlusEntryPoints.GdipFree(Pointer);
}

// ---- Unit loader --------------------------------------------------------------------------

TqzUnitsLoader::~TqzUnitsLoader() { Finalize(); }

// The set-up runs before the clean-up is queued, so a set-up that throws leaves no clean-up
// behind.
void TqzUnitsLoader::RegisterUnitProcs(TqzUnitProc InitProc, TqzUnitProc FinalProc) {
  if (InitProc) {
    FUnitsInitialized = true;
    InitProc();
  }
  if (FinalProc) FFinalizeList.push_back(FinalProc);
}

void TqzUnitsLoader::UnregisterUnitProcs(TqzUnitProc FinalProc) {
  if (!FinalProc) return;
  auto it = std::find(FFinalizeList.begin(), FFinalizeList.end(), FinalProc);
  if (it == FFinalizeList.end()) return;
  // Removed before it is called, so that Finalize cannot run it a second time.
  FFinalizeList.erase(it);
  FinalProc();
}

void TqzUnitsLoader::Finalize() {
  if (FUnitsInitialized) {
    // A clean-up may unregister others while we walk: take each from the end as we go.
    while (!FFinalizeList.empty()) {
      TqzUnitProc proc = FFinalizeList.back();
      FFinalizeList.pop_back();
      proc();
    }
  }
  FUnitsInitialized = false;
  FFinalizeList.clear();
}

TqzUnitsLoader* UnitsLoaderInstance() {
  if (!loaderInstance) loaderInstance = new TqzUnitsLoader;
  return loaderInstance;
}

void qzGDIPlusAPIStart() { UnitsLoaderInstance()->RegisterUnitProcs(&MarkNotLoaded, &UnloadGdiPlus); }

void qzGDIPlusAPIEnd() {
  // The destructor runs the remaining clean-ups while loaderInstance is still set, so one that
  // asks for the loader gets this same one.
  delete loaderInstance;
  loaderInstance = nullptr;
}
