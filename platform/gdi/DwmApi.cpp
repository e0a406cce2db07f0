/*
 * Forwards the Dwm functions to a replaceable DwmProvider and publishes them as the module
 * "dwmapi". Calls go through one shared pointer, which starts at a built-in provider, so
 * SetDwmProvider changes the behaviour of all the forwarding functions at once, including those
 * reached through the export table.
 */
#include "gdi/DwmApi.h"

#include "gdi/Modules.h"

namespace {

DwmProvider platformDwm;
// Never null, so the functions below use it without a test.
DwmProvider* dwmProvider = &platformDwm;

}  // namespace

// Null brings back the built-in provider. The replacement is not owned here: it must live until
// another takes its place.
void SetDwmProvider(DwmProvider* replacement) { dwmProvider = replacement ? replacement : &platformDwm; }

BOOL DwmDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return dwmProvider->DwmDefWindowProc(window, message, wParam, lParam, result);
}

HRESULT DwmEnableBlurBehindWindow(HWND window, const DWM_BLURBEHIND* blurBehind) {
  return dwmProvider->DwmEnableBlurBehindWindow(window, blurBehind);
}

HRESULT DwmEnableComposition(UINT action) { return dwmProvider->DwmEnableComposition(action); }
HRESULT DwmEnableMMCSS(BOOL enable) { return dwmProvider->DwmEnableMMCSS(enable); }

HRESULT DwmExtendFrameIntoClientArea(HWND window, const MARGINS* margins) {
  return dwmProvider->DwmExtendFrameIntoClientArea(window, margins);
}

HRESULT DwmGetColorizationColor(DWORD* colour, BOOL* opaqueBlend) {
  return dwmProvider->DwmGetColorizationColor(colour, opaqueBlend);
}

HRESULT DwmGetWindowAttribute(HWND window, DWORD attribute, void* value, DWORD size) {
  return dwmProvider->DwmGetWindowAttribute(window, attribute, value, size);
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
  // Tested here so that a provider called through this function may write to the pointer
  // unchecked.
  if (!enabled) return static_cast<HRESULT>(0x80070057u);  // E_INVALIDARG
  return dwmProvider->DwmIsCompositionEnabled(enabled);
}

HRESULT DwmSetWindowAttribute(HWND window, DWORD attribute, const void* value, DWORD size) {
  return dwmProvider->DwmSetWindowAttribute(window, attribute, value, size);
}

void DwmApiStart() {
  // Static, so the table stays valid after this function returns. A new forwarding function needs
  // an entry here to be found by name.
  static const ModuleExport kExports[] = {
      {"DwmDefWindowProc", ExportOf(&DwmDefWindowProc)},
      {"DwmEnableBlurBehindWindow", ExportOf(&DwmEnableBlurBehindWindow)},
      {"DwmEnableComposition", ExportOf(&DwmEnableComposition)},
      {"DwmEnableMMCSS", ExportOf(&DwmEnableMMCSS)},
      {"DwmExtendFrameIntoClientArea", ExportOf(&DwmExtendFrameIntoClientArea)},
      {"DwmGetColorizationColor", ExportOf(&DwmGetColorizationColor)},
      {"DwmGetWindowAttribute", ExportOf(&DwmGetWindowAttribute)},
      {"DwmIsCompositionEnabled", ExportOf(&DwmIsCompositionEnabled)},
      {"DwmSetWindowAttribute", ExportOf(&DwmSetWindowAttribute)},
  };
  RegisterModule("dwmapi", kExports);
}
