// The image editor's graphic classes, stored picture values, menu images, and the unit's start
// and end.

#include <cstring>

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvImage.h"
#include "vcl/Jpeg.h"

namespace {

// Turns stored string values into pictures and back, keeps the list of graphic classes the editor
// can look up by name, and sets up the menu images and class registrations. A stored value passes
// through ValueData, which drops a matching header, then through a memory stream and
// ReadGraphicOrRaise into the picture; saving writes the graphic's bare stream with no header. The
// class list is built on first use, the menu images by kvImageStart, and both are released by the
// last kvImageEnd, so pointers and references to them must not be kept beyond it.
std::unique_ptr<std::vector<TGraphicClass>> gGraphicClasses;
std::unique_ptr<TImageList> gMenuImages;
// Starts may nest: the first one does the work and the end that brings the count back to 0 undoes
// it.
Integer gImageGraphicsStartCount = 0;

// The order here is the image index: the menu table names these pictures by 0 to 5, so moving a
// name changes the icons of the menu.
const char* const kMenuImageNames[] = {"KVMENUIMAGE_CUT",    "KVMENUIMAGE_COPY", "KVMENUIMAGE_PASTE",
                                       "KVMENUIMAGE_DELETE", "KVMENUIMAGE_LOAD", "KVMENUIMAGE_SAVE"};

// The data of a stored value: without the 8-byte header when one announces exactly the rest.
std::pair<const char*, size_t> ValueData(const String& Text) {
  if (Text.size() >= 8) {
    uint16_t kind, version;
    uint32_t length;
    // Copied out byte by byte because the string's data need not be aligned for these types. The
    // returned pointer aims into Text, so the caller must keep that string alive.
    std::memcpy(&kind, Text.data(), 2);
    std::memcpy(&version, Text.data() + 2, 2);
    std::memcpy(&length, Text.data() + 4, 4);
    // A 108-byte value with kind 1, version 0x0100 and length 100 gives the 100 bytes from offset
    // 8; with length 99 all 108 bytes count as picture data.
    if (kind == 1 && version == 0x0100 && length == Text.size() - 8) return {Text.data() + 8, Text.size() - 8};
  }
  return {Text.data(), Text.size()};
}

}  // namespace

const std::vector<TGraphicClass>& GetGraphicClassList() {
  if (!gGraphicClasses) {
    gGraphicClasses = std::make_unique<std::vector<TGraphicClass>>();
    // Skips a null class and one already listed, so each class stands in the list once.
    auto add = [](TClass Class) {
      if (!Class) return;
      for (TGraphicClass known : *gGraphicClasses)
        if (static_cast<TClass>(known) == Class) return;
      gGraphicClasses->push_back(TGraphicClass(Class));
    };
    // The first entry is what DefaultGraphicClass returns, so the order matters.
    add(TBitmap::ClassInfo());
    add(TIcon::ClassInfo());
    add(TMetafile::ClassInfo());
    // Looked up by its registered name; when no such class is registered, the lookup gives null
    // and add passes over it.
    add(static_cast<TClass>(GetClass("TqzPNGImage")));
    add(TJPEGImage::ClassInfo());
  }
  return *gGraphicClasses;
}

// Letter case does not matter, and null is the answer for a name not in the list.
TGraphicClass FindGraphicClassByName(const String& Name) {
  for (TGraphicClass graphicClass : GetGraphicClassList())
    if (SameText(graphicClass->Name, Name)) return graphicClass;
  return nullptr;
}

TGraphicClass DefaultGraphicClass() {
  const auto& list = GetGraphicClassList();
  return list.empty() ? TGraphicClass() : list.front();
}

std::unique_ptr<TGraphic> ReadGraphicOrRaise(TGraphicClass GraphicClass, TStream* Data, const String& Source) {
  // Without a class the data is read as a bitmap.
  std::unique_ptr<TGraphic> graphic(GraphicClass ? GraphicClass.Create() : new TBitmap);
  String reason;
  try {
    graphic->LoadFromStream(Data);
  } catch (Exception& e) {
    // Kept instead of rethrown, so that a failed load and an empty result both end in the one
    // EInvalidGraphic below, with Source in its text.
    reason = e.Message();
  }
  // Some classes read damaged data as an empty picture; an empty file is no picture either.
  if (reason.empty() && graphic->GetEmpty()) reason = graphic->ClassName() + ": no picture in the data";
  if (!reason.empty())
    throw EInvalidGraphic(Format(ResourceStringText(skvEditPictureUnreadable), Source, reason));
  return graphic;
}

// A value that is no string, or an empty one, clears the picture and counts as success; false
// means that data was there but could not be read, and the picture is cleared then too.
bool LoadPictureFromValue(TPicture* Picture, TGraphicClass GraphicClass, const Variant& Value) {
  if (!VarIsStr(Value) || VarToStr(Value).empty()) {
    Picture->Assign(nullptr);
    return true;
  }
  const String text = VarToStr(Value);
  // The data pointer refers to the local text, which therefore has to outlive the stream write.
  const auto [data, size] = ValueData(text);
  TMemoryStream stream;
  stream.WriteBuffer(data, static_cast<Integer>(size));
  // Writing leaves the position at the end, where a read would find nothing.
  stream.SetPosition(0);
  try {
    std::unique_ptr<TGraphic> graphic = ReadGraphicOrRaise(GraphicClass, &stream, "");
    Picture->SetGraphic(graphic.get());
    return true;
  } catch (Exception&) {
    Picture->Assign(nullptr);
    return false;
  }
}

String SavePictureToValue(TPicture* Picture) {
  TGraphic* graphic = Picture ? Picture->GetGraphic() : nullptr;
  if (!graphic || graphic->GetEmpty()) return {};
  TMemoryStream stream;
  graphic->SaveToStream(&stream);
  // Built with an explicit length, since picture data may contain zero bytes.
  return String(static_cast<const char*>(stream.GetMemory()), static_cast<size_t>(stream.GetSize()));
}

// Null before the first start and after the last end; the caller does not own the list.
TCustomImageList* ImageMenuImages() { return gMenuImages.get(); }

// ---- Context menu layout ---------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvPopupMenuLayout,
                            PROPERTY(MenuItems).Stored<&TkvPopupMenuLayout::IsMenuItemsStored>(),
                            PROPERTY(CustomMenuItemCaption),
                            PROPERTY(CustomMenuItemGlyph).Stored<&TkvPopupMenuLayout::IsCustomMenuItemGlyphStored>())

TkvPopupMenuLayout::~TkvPopupMenuLayout() = default;

void TkvPopupMenuLayout::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvPopupMenuLayout*>(Source);
  if (!source) return inherited::Assign(Source);
  FMenuItems = source->FMenuItems;
  FCustomMenuItemCaption = source->FCustomMenuItemCaption;
  // Reads the source's field and not its getter, which would create an empty glyph in the source.
  // A null field drops the glyph here as well.
  SetCustomMenuItemGlyph(source->FCustomMenuItemGlyph.get());
}

// Creates the bitmap on first request, so calling this is no way to find out whether a glyph was
// set.
TBitmap* TkvPopupMenuLayout::GetCustomMenuItemGlyph() {
  if (!FCustomMenuItemGlyph) FCustomMenuItemGlyph = std::make_unique<TBitmap>();
  return FCustomMenuItemGlyph.get();
}

void TkvPopupMenuLayout::SetCustomMenuItemGlyph(TBitmap* Value) {
  if (!Value) {
    FCustomMenuItemGlyph.reset();
    return;
  }
  GetCustomMenuItemGlyph()->Assign(Value);
}

// ---- Unit ------------------------------------------------------------------------------------

void kvImageStart() {
  if (gImageGraphicsStartCount++ > 0) return;
  gMenuImages = std::make_unique<TImageList>(nullptr);
  for (const char* name : kMenuImageNames) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(HInstance, name);
    // Sized by the first picture; each is keyed on its own bottom-left colour.
    if (gMenuImages->GetCount() == 0) {
      gMenuImages->SetWidth(bitmap.GetWidth());
      gMenuImages->SetHeight(bitmap.GetHeight());
    }
    gMenuImages->AddMasked(&bitmap, bitmap.GetTransparentColor());
  }
  RegisterClasses({TkvImage::ClassInfo(), TkvImageProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvImageProperties::ClassInfo(), ResourceStringText(skvEditImageDescription));
}

void kvImageEnd() {
  // An end without a start is ignored, so the count cannot fall below zero.
  if (gImageGraphicsStartCount == 0 || --gImageGraphicsStartCount > 0) return;
  UnRegisterClass(TkvImageProperties::ClassInfo());
  UnRegisterClass(TkvImage::ClassInfo());
  gMenuImages.reset();
  // The PNG class may come and go with its unit: the list is built again on next use.
  gGraphicClasses.reset();
}
