// Form text naming the toolkit's registered classes (editors, bars and the ribbon, the Wb
// controls, the inspector, the skins' controller, and what they hold): a form the reader takes is
// shown, painted on the headless screen and into bitmaps, and freed. A damaged text raises the
// reader's errors and leaves nothing behind.

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "vcl/Forms.h"

TAVREN_FUZZ_TARGET(ToolkitForm) {
  if (TForm* form = FuzzShowForm(String(FuzzText(data, size)))) FuzzFreeForm(form);
}
