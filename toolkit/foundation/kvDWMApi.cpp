/*
 * Keeps one library handle, a bound flag and a pointer table shared by the whole program; binding
 * fills them, the end call resets them, and queries read them.
 */
#include "toolkit/foundation/kvDWMApi.h"

#include "gdi/Modules.h"
#include "user/SystemInfo.h"

namespace {
HMODULE dwmLibrary = nullptr;
bool dwmBound = false;
TkvDwmEntryPoints dwmEntryPoints;
}  // namespace

const TkvDwmEntryPoints& DwmEntryPoints() { return dwmEntryPoints; }
bool DwmBound() { return dwmBound; }

bool DwmCompositionEnabled() {
  if (!dwmBound || !dwmEntryPoints.DwmIsCompositionEnabled) return false;
  BOOL enabled = FALSE;
  dwmEntryPoints.DwmIsCompositionEnabled(&enabled);
  return enabled != FALSE;
}

void kvDWMApiStart() {
  OSVERSIONINFO info;
  GetVersionEx(&info);
  if (info.dwMajorVersion > 5) kvDWMApiBind();
}

void kvDWMApiBind() {
  // A repeated call must not load again, as kvDWMApiEnd frees only once.
  if (dwmBound) return;
  dwmLibrary = LoadLibrary("dwmapi.dll");
  if (!dwmLibrary) return;
// A missing export leaves its pointer null, so callers test each before use.
#define KV_DWM_BIND(Name) \
  dwmEntryPoints.Name = reinterpret_cast<decltype(dwmEntryPoints.Name)>(GetProcAddress(dwmLibrary, #Name));
  KV_DWM_ENTRY_POINTS(KV_DWM_BIND)
#undef KV_DWM_BIND
  dwmBound = true;
}

void kvDWMApiEnd() {
  if (dwmLibrary) FreeLibrary(dwmLibrary);
  dwmLibrary = nullptr;
  dwmBound = false;
  // Pointers into the freed library must not survive.
  dwmEntryPoints = TkvDwmEntryPoints{};
}
