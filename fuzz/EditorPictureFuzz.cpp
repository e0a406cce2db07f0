// Picture data as the image and blob editors load it: a stored value read into a picture by each
// graphic class (or the bitmap's default), data read as a file's or the clipboard's, and the value
// shown by an image editor and by a picture blob editor whose drop-down is opened. The input's
// first byte picks the graphic class; the rest is the data. Damaged data clears the picture or
// raises the unreadable-picture error; what loads saves again and shows.

#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "rtl/Streams.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvImage.h"
#include "vcl/Forms.h"
#include "vcl/GraphicClasses.h"
#include "vcl/Graphics.h"

TAVREN_FUZZ_TARGET(EditorPicture) {
  if (size == 0) return;
  const std::vector<TGraphicClass>& classes = GetGraphicClassList();
  const size_t choice = data[0] % (classes.size() + 1);
  const TGraphicClass graphicClass = choice < classes.size() ? classes[choice] : TGraphicClass();
  const String bytes(FuzzText(data + 1, size - 1));

  TPicture picture;
  if (LoadPictureFromValue(&picture, graphicClass, Variant(bytes))) SavePictureToValue(&picture);
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  stream.SetPosition(0);
  try {
    std::unique_ptr<TGraphic> graphic = ReadGraphicOrRaise(graphicClass, &stream, "input");
  } catch (const EInvalidGraphic&) {
  }

  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 300, 200);
  auto* image = new TkvImage(form);
  image->SetParent(form);
  image->SetBounds(10, 10, 120, 120);
  image->GetImageEditProperties()->SetGraphicClassRef(graphicClass);
  image->SetEditValue(Variant(bytes));
  auto* blob = new TkvBlobEdit(form);
  blob->SetParent(form);
  blob->SetBounds(140, 10, 120, 21);
  blob->GetBlobEditProperties()->SetBlobEditKind(bekPict);
  blob->GetBlobEditProperties()->SetPictureGraphicClassRef(graphicClass);
  blob->SetEditValue(Variant(bytes));
  form->Show();
  FuzzPump();
  blob->SetFocus();
  FuzzUseDropDown(blob);
  FuzzPaintAll(form);
  FuzzFreeForm(form);
}
