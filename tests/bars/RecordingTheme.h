#pragma once
// Visual styles whose classes record every part they are asked to draw. Parts are 7 x 9 unless
// a class is given a size of its own; a part's content lies 3 pixels inside it; a style with
// editColours answers the edit class's text colours by state and property.

#include <map>
#include <string>
#include <vector>

#include "gdi/UxTheme.h"
#include "rtl/Types.h"

class TRecordingTheme : public ThemeProvider {
 public:
  struct TCall {
    std::u16string themeClass;
    int part, state;
    TRect rect;
  };
  BOOL IsThemeActive() override { return TRUE; }
  BOOL IsAppThemed() override { return TRUE; }
  HTHEME OpenThemeData(HWND, const char16_t* AClassList) override {
    classes.emplace_back(AClassList);
    return reinterpret_cast<HTHEME>(static_cast<intptr_t>(classes.size()));
  }
  HRESULT CloseThemeData(HTHEME) override { return S_OK; }
  HRESULT DrawThemeBackground(HTHEME ATheme, HDC, int APart, int AState, const RECT* ARect, const RECT*) override {
    calls.push_back({ClassOf(ATheme), APart, AState, TRect(*ARect)});
    return S_OK;
  }
  HRESULT GetThemePartSize(HTHEME ATheme, HDC, int, int, const RECT*, THEMESIZE, SIZE* ASize) override {
    auto own = partSizes.find(ClassOf(ATheme));
    *ASize = own != partSizes.end() ? own->second : SIZE{7, 9};
    return S_OK;
  }
  HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) override {
    *AContent = RECT{ABounds->Left + 3, ABounds->Top + 3, ABounds->Right - 3, ABounds->Bottom - 3};
    return S_OK;
  }
  HRESULT GetThemeColor(HTHEME ATheme, int APart, int AState, int AProperty, COLORREF* AColour) override {
    if (!editColours || ClassOf(ATheme) != u"Edit" || APart != 1) return E_NOTIMPL;
    *AColour = RGB(AState, AProperty - 3800, 7);
    return S_OK;
  }
  const std::u16string& ClassOf(HTHEME ATheme) const { return classes[reinterpret_cast<intptr_t>(ATheme) - 1]; }

  std::vector<std::u16string> classes;
  std::vector<TCall> calls;
  std::map<std::u16string, SIZE> partSizes;
  bool editColours = false;
};
