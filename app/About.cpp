#include "app/About.h"

#include "core/Global.h"
#include "core/GlobalFun.h"
#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "user/Shell.h"
#include "user/WindowPos.h"

void TFormAbout::FormCreate(TObject*) {
  Label2->SetCaption("Version " + GetFileVersionText(Application()->GetExeName()));
  // The program's own address, once it is set, over the one the form was designed with.
  if (!HomeUrl.empty()) lblHome->SetCaption(HomeUrl);
}

void TFormAbout::FormClick(TObject*) { Close(); }

// Where no web browser takes the address, a box says so and shows it, to be copied from the box:
// at once when the desktop's opener cannot start, or when it says so later.
void TFormAbout::lblHomeClick(TObject*) {
  const String address = lblHome->GetCaption();
  auto failed = [address](intptr_t) {
    ShowInformation("The home page could not be opened: no web browser was found. Its address is\r\n" + address +
                    "\r\n(Ctrl+C copies this message.)");
  };
  const intptr_t answer =
      reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOW, failed));
  if (answer <= 32) failed(answer);
  Close();
}

TAVREN_CLASS_IMPL_PUBLISHED(TFormAbout,
    FIELD(Label1), FIELD(Label2), FIELD(lblHome), METHOD(FormCreate), METHOD(FormClick), METHOD(lblHomeClick))

void AboutStart() { RegisterClasses({TFormAbout::ClassInfo()}); }
