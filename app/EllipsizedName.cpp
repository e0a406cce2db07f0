/*
 * Lets DrawText measure and shorten the name on a one-pixel bitmap's canvas, without painting it.
 */
#include "app/EllipsizedName.h"

#include <algorithm>
#include <vector>

#include "gdi/Gdi.h"

String EllipsizedFileName(TFont* Font, Integer Width, const String& Name) {
  TBitmap measure;
  measure.SetSize(1, 1);
  TCanvas* canvas = measure.GetCanvas();
  canvas->SetFont(Font);
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  // DT_MODIFYSTRING writes the shortened text back into this buffer, so it must be a writable,
  // null-terminated copy.
  std::vector<char> text(Name.begin(), Name.end());
  text.push_back('\0');
  RECT bounds{0, 0, std::max<Integer>(Width, 1), 1};
  DrawText(canvas->GetHandle(), text.data(), -1, &bounds,
           DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  return String(text.data());
}
