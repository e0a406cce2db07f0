// The image editor: stored picture values of every class, damaged pictures, loading and saving
// through the dialogs, the clipboard keys and menu, placement and scrolling, streaming and the
// unit's registrations.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvImage.h"
#include "toolkit/foundation/qzGDIPlusClasses.h"
#include "user/ModalResponder.h"
#include "user/VirtualKeys.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Jpeg.h"
#include "vcl/StdCtrls.h"

namespace {

// Drives a picture editor with encoded picture bytes and reads back its value, picture, menu
// states, geometry and painted pixels. Sample draws a two-coloured bitmap, Encoded turns it into
// the bytes of one graphic class, and the tests hand those bytes over as an edit value or a file.
// The ImageEdit fixture makes a new editor for each test and routes its events, and the exceptions
// that reach the application, into Events. Dialogs and menus wait for an answer, so a test sets
// the modal responder or scripts the keys before the command that opens them. Responder, clipboard
// and unit registrations outlive a single test and are therefore cleared or restored at the end.
String BytesOf(TGraphic* Graphic) {
  TMemoryStream stream;
  Graphic->SaveToStream(&stream);
  return String(static_cast<const char*>(stream.GetMemory()), static_cast<size_t>(stream.GetSize()));
}

// A 32-bit bitmap: the left half red, the right half blue; with Alpha the right half is half
// transparent.
std::unique_ptr<TBitmap> Sample(Integer W, Integer H, bool Alpha = false) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(W, H);
  for (Integer y = 0; y < H; ++y) {
    auto* row = static_cast<uint32_t*>(bitmap->GetScanLine(y));
    // The split uses integer division, so an odd width gives the extra column to blue: with W = 5,
    // columns 0 and 1 are red and 2 to 4 blue. The half transparent pixel holds 0x80 in both its
    // alpha and its blue byte, which is full blue already scaled by its alpha.
    for (Integer x = 0; x < W; ++x) row[x] = x < W / 2 ? 0xFFFF0000 : (Alpha ? 0x80000080 : 0xFF0000FF);
  }
  return bitmap;
}

// The four kinds a test makes with the platform's encoders, by class name.
String Encoded(const String& ClassName, Integer W = 8, Integer H = 6) {
  // Only the PNG gets the half transparent right side; the round-trip test relies on it when it
  // asks for the alpha channel.
  auto bitmap = Sample(W, H, ClassName == "TqzPNGImage");
  if (ClassName == "TBitmap") return BytesOf(bitmap.get());
  if (ClassName == "TJPEGImage") {
    TJPEGImage jpeg;
    jpeg.Assign(bitmap.get());
    return BytesOf(&jpeg);
  }
  if (ClassName == "TqzPNGImage") {
    TqzPNGImage png;
    png.Assign(bitmap.get());
    return BytesOf(&png);
  }
  // Any name not handled above ends here and yields icon bytes. The list's cell has the bitmap's
  // size, so the bitmap becomes exactly one image at index 0, and as the sample has no fuchsia
  // pixel the mask colour hides nothing.
  TImageList list(nullptr, W, H);
  list.AddMasked(bitmap.get(), clFuchsia);
  TIcon icon;
  list.GetIcon(0, &icon);
  return BytesOf(&icon);
}

// A BMP file that claims 30000 x 30000 pixels and holds none.
String HugeBmpHeader() {
  // 54 bytes are the 14-byte file header plus the 40-byte info header, with no pixel data after
  // them. At 24 bits a row of 30000 pixels takes 90000 bytes, so the claimed picture needs
  // 2,700,000,000 bytes, more than a signed 32-bit size can hold.
  String bmp(54, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
  bmp[0] = 'B', bmp[1] = 'M';
  // The offsets are those of the BMP format: file size at 2, start of the pixels at 10, info
  // header size at 14, width at 18 and height at 22. put32 copies the machine's own byte order,
  // which matches the format only on a little-endian machine.
  put32(2, 54), put32(10, 54), put32(14, 40), put32(18, 30000), put32(22, 30000);
  bmp[26] = 1, bmp[28] = 24;
  return bmp;
}

// className is the graphic class the data is offered to, not what the bytes really are: in the
// last sample JPEG bytes go with the PNG class. The file test also picks the file extension by it,
// so a new class name here needs an entry in that map.
struct Damaged {
  const char* what;
  const char* className;
  String data;
};

// The PNG keeps its first half and the JPEG its first two thirds, so both still start with a valid
// signature and fail only further in. The icon sample is built with an explicit length of 6,
// because its zero bytes would otherwise end the string at once.
std::vector<Damaged> DamagedSamples() {
  const String png = Encoded("TqzPNGImage", 40, 30), jpeg = Encoded("TJPEGImage", 40, 30);
  return {
      {"truncated PNG", "TqzPNGImage", png.substr(0, png.size() / 2)},
      {"cut JPEG", "TJPEGImage", jpeg.substr(0, jpeg.size() * 2 / 3)},
      {"BMP claiming 30000 x 30000", "TBitmap", HugeBmpHeader()},
      {"ICO without images", "TIcon", String("\0\0\1\0\0\0", 6)},
      {"JPEG bytes as PNG", "TqzPNGImage", jpeg},
  };
}

// Derives from TObject because its methods are bound as event handlers. The counters only grow, so
// a test that checks them per round has to reset them itself.
struct Events : TObject {
  Integer changes = 0, editValueChanges = 0, customClicks = 0;
  std::vector<Integer> closeReasons;
  std::vector<String> errors;
  void Changed(TObject*) { ++changes; }
  void EditValueChanged(TObject*) { ++editValueChanges; }
  void Custom(TObject*) { ++customClicks; }
  void Closed(TObject*, TkvEditCloseUpReason Reason) { closeReasons.push_back(Reason); }
  void Caught(TObject*, Exception* E) { errors.push_back(E->Message()); }
};

class ImageEdit : public EditEventsTest {
 protected:
  // The base set-up comes first because the editor is created on its form. The handlers belong to
  // this one editor's properties; a test that replaces the editor has to attach its own.
  void SetUp() override {
    EditEventsTest::SetUp();
    Application()->SetOnException(MakeEvent<&Events::Caught>(&events));
    image = new TkvImage(form);
    image->SetParent(form);
    image->SetBounds(10, 10, 140, 100);
    Props()->SetOnChange(MakeEvent<&Events::Changed>(&events));
    Props()->SetOnEditValueChanged(MakeEvent<&Events::EditValueChanged>(&events));
    Props()->SetOnCustomClick(MakeEvent<&Events::Custom>(&events));
    Props()->SetOnPopupClosed(MakeEvent<&Events::Closed>(&events));
    Pump();
  }
  // The responder is dropped first, since it may hold references to locals of the test body that
  // has just ended. The clipboard is cleared so that no picture is left for the next test to
  // paste.
  void TearDown() override {
    SetModalResponder(nullptr);
    Clipboard()->Clear();
    for (const auto& file : files) std::filesystem::remove(file);
    EditEventsTest::TearDown();
  }
  TkvImageProperties* Props() { return image->GetImageEditProperties(); }
  // Null is reported as the text "null", which keeps it apart from an empty string value.
  String Value() {
    Variant v;
    image->GetEditValue(v);
    return VarIsNull(v) ? String("null") : VarToStr(v);
  }
  // The process id in the name keeps test runs that go on side by side from overwriting each
  // other's files. The stream is a temporary, so the file is flushed and closed before the path is
  // returned. Reusing a name overwrites the file and lists its path twice, which does no harm:
  // removing a file that is already gone just returns false.
  String File(const String& Name, const String& Data) {
    const String path = (std::filesystem::temp_directory_path() /
                         ("tavren-image-" + std::to_string(getpid()) + "-" + Name)).string();
    std::ofstream(path, std::ios::binary) << Data;
    files.push_back(path);
    return path;
  }
  // The open dialog takes Path as typed; an empty path cancels it.
  void ChooseFile(const String& Path) {
    // Path is captured by value because the lambda runs later, when a command opens the dialog. It
    // stays installed until another responder replaces it, and it cancels when it finds no file
    // name box, so a test cannot hang on an unexpected window.
    SetModalResponder([Path](const ModalRequest& request) {
      if (Path.empty()) return IDCANCEL;
      auto* dialog = FindControl(request.window);
      auto* name = dialog ? dynamic_cast<TEdit*>(dialog->FindComponent("FileNameEdit")) : nullptr;
      if (!name) return IDCANCEL;
      name->SetText(Path);
      return IDOK;
    });
  }
  void OpenMenuByKeyboard() {
    // The key has to be queued before the message is sent, because the menu's loop runs inside
    // Perform and returns only once the menu is closed.
    ScriptKeyPress(VK_ESCAPE);  // closes the menu its loop opens
    // The position (-1, -1) is how WM_CONTEXTMENU marks a menu asked for by keyboard and not by
    // mouse.
    image->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(image->GetHandle()), MAKELPARAM(-1, -1));
    Pump();
  }
  // Created with the form as owner. One test deletes it and stores another, so Props() reads this
  // pointer on each call and should not be cached across such a swap.
  TkvImage* image = nullptr;
  Events events;
  std::vector<String> files;
};

}  // namespace

TEST(ImageGraphics, TheClassListAndTheStoredValueHeader) {
  std::vector<String> names;
  for (TGraphicClass graphicClass : GetGraphicClassList()) names.push_back(graphicClass->Name);
  EXPECT_EQ(names, (std::vector<String>{"TBitmap", "TIcon", "TMetafile", "TqzPNGImage", "TJPEGImage"}));
  // The lookup ignores case, and an unknown name gives null.
  EXPECT_EQ(static_cast<TClass>(FindGraphicClassByName("tjpegimage")), TJPEGImage::ClassInfo());
  EXPECT_FALSE(FindGraphicClassByName("TGif"));

  const String bmp = Encoded("TBitmap");
  // The optional header takes 8 bytes: kind at 0, version at 2 and the length of the data after it
  // at 4. With a matching length it is stripped on loading, which is why saving gives back the
  // bare bitmap bytes.
  String header(8, '\0');
  const uint16_t kind = 1, version = 0x0100;
  uint32_t length = static_cast<uint32_t>(bmp.size());
  std::memcpy(&header[0], &kind, 2);
  std::memcpy(&header[2], &version, 2);
  std::memcpy(&header[4], &length, 4);
  TPicture picture;
  EXPECT_TRUE(LoadPictureFromValue(&picture, TBitmap::ClassInfo(), Variant(header + bmp)));
  EXPECT_EQ(SavePictureToValue(&picture), bmp);
  // A wrong length: the header is data, and the data is no bitmap.
  length += 1;
  std::memcpy(&header[4], &length, 4);
  EXPECT_FALSE(LoadPictureFromValue(&picture, TBitmap::ClassInfo(), Variant(header + bmp)));
  // A failed load also drops the bitmap that the successful load above left in the picture, so no
  // stale image stays behind.
  EXPECT_EQ(picture.GetGraphic(), nullptr);
  // Without a class the picture's bitmap reads the data; no string clears it.
  EXPECT_TRUE(LoadPictureFromValue(&picture, nullptr, Variant(bmp)));
  EXPECT_EQ(picture.GetGraphic()->ClassName(), "TBitmap");
  // A value that is not a string counts as success and leaves the picture empty, unlike string
  // data that does not decode.
  EXPECT_TRUE(LoadPictureFromValue(&picture, nullptr, Variant(Integer(5))));
  EXPECT_EQ(picture.GetGraphic(), nullptr);
}

TEST_F(ImageEdit, EachClassRoundTripsItsBytesAndAPngKeepsItsAlpha) {
  for (const char* className : {"TBitmap", "TqzPNGImage", "TJPEGImage", "TIcon"}) {
    SCOPED_TRACE(className);
    // The class is set before the value because it decides how the bytes are decoded.
    Props()->SetGraphicClassName(className);
    const String data = Encoded(className);
    image->SetEditValue(Variant(data));
    ASSERT_NE(image->GetPicture()->GetGraphic(), nullptr);
    EXPECT_EQ(image->GetPicture()->GetGraphic()->ClassName(), className);
    // Compared byte for byte: for a JPEG, compressing the decoded pixels again would normally give
    // different bytes, so this notices an editor that re-encodes.
    EXPECT_EQ(Value(), data);
    EXPECT_FALSE(image->GetValueModified());
  }
  Props()->SetGraphicClassName("TqzPNGImage");
  image->SetEditValue(Variant(Encoded("TqzPNGImage")));
  EXPECT_TRUE(static_cast<TqzPNGImage*>(image->GetPicture()->GetGraphic())->HasAlphaChannel());
  // Values set by code raise no change; Null empties the picture.
  EXPECT_EQ(events.changes, 0);
  image->SetEditValue(Null());
  EXPECT_EQ(image->GetPicture()->GetGraphic(), nullptr);
  EXPECT_EQ(Value(), "null");
}

TEST_F(ImageEdit, AValueThatDoesNotDecodeShowsNothingButKeepsItsBytesUntilTheUserChangesThePicture) {
  for (const Damaged& sample : DamagedSamples()) {
    SCOPED_TRACE(sample.what);
    Props()->SetGraphicClassName(sample.className);
    image->SetEditValue(Variant(sample.data));
    EXPECT_EQ(image->GetPicture()->GetGraphic(), nullptr);
    // An undecodable value must not be lost just because it was displayed: the picture is empty,
    // yet the stored bytes come back unchanged.
    EXPECT_EQ(Value(), sample.data);
    image->Repaint();
    // Painted in place from the value: nothing shows, nothing is raised.
    TkvCustomEditViewDataArgs dataArgs(Props(), true, image->GetEditStyle());
    TkvImageViewData data(&dataArgs);
    // The view data is declared as a local here, so the test makes this call itself before using
    // the object.
    data.AfterConstruction();
    TkvImageViewInfo info;
    data.LoadDisplayValue(image->GetKvCanvas(), Variant(sample.data), &info);
    EXPECT_EQ(info.Picture->GetGraphic(), nullptr);
  }
  // Checked after the loop, so it covers the repaints of all the samples.
  EXPECT_TRUE(events.errors.empty());
  // The user's delete is a change of the picture: now the value is empty.
  image->SetFocus();
  // Command numbers leave out the separators: 3 deletes, 4 loads and 5 saves, while in the menu's
  // item list Load sits at index 5. The editor still holds the last damaged value and shows no
  // picture, yet the delete must empty the value.
  image->RunMenuCommand(3);
  EXPECT_EQ(Value(), "null");
  EXPECT_TRUE(image->GetUserEdited());
}

TEST_F(ImageEdit, ADamagedFileOrPasteShowsItsErrorAndKeepsPictureValueAndModifiedState) {
  // A good bitmap is in place first, so that a failed load has something it could wrongly
  // overwrite.
  image->SetEditValue(Variant(Encoded("TBitmap")));
  const String before = Value();
  image->SetFocus();
  Pump();
  auto samples = DamagedSamples();
  samples.push_back({"empty file", "TBitmap", ""});
  for (const Damaged& sample : samples) {
    SCOPED_TRACE(sample.what);
    // Stops the test if an earlier round marked the editor as edited, since later rounds would
    // then prove nothing.
    ASSERT_FALSE(image->GetUserEdited());
    static const std::map<String, String> kExtension = {
        {"TqzPNGImage", ".png"}, {"TJPEGImage", ".jpg"}, {"TBitmap", ".bmp"}, {"TIcon", ".ico"}};
    // The extension follows the class the data claims, so the JPEG bytes are stored as damaged.png
    // and meet the PNG reader.
    ChooseFile(File(String("damaged") + kExtension.at(sample.className), sample.data));
    events.errors.clear();
    events.changes = 0;
    // The command is called directly, so its exception reaches this block and not the
    // application's handler. The line after the call runs only if nothing was thrown.
    try {
      image->RunMenuCommand(4);
      ADD_FAILURE() << "loaded";
    } catch (EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find("cannot be read"), String::npos) << e.Message();
    }
    EXPECT_EQ(Value(), before);
    EXPECT_FALSE(image->GetUserEdited());
    EXPECT_EQ(events.changes, 0);
  }
  // Damaged bytes under the picture format, pasted by key: the error shows, nothing changes.
  Props()->SetGraphicClassName("TqzPNGImage");
  image->SetEditValue(Variant(Encoded("TqzPNGImage")));
  const String png = Value();
  HGLOBAL block = GlobalAlloc(GHND, 16);
  // The 16 bytes are the 8-byte PNG signature followed by 8 bytes of junk, so the data passes for
  // a PNG at first sight and fails afterwards.
  std::memcpy(GlobalLock(block), "\x89PNG\r\n\x1a\nbroken!!", 16);
  GlobalUnlock(block);
  // The test does not free the block after this, as it now belongs to the clipboard.
  Clipboard()->SetAsHandle(CF_PICTURE, block);
  events.errors.clear();
  // Unlike the direct command call above, an error raised by a key ends in the application's
  // handler, so it is looked for in events.errors.
  Key('V', kCtrl);
  ASSERT_EQ(events.errors.size(), 1u);
  EXPECT_NE(events.errors[0].find("on the clipboard cannot be read"), String::npos) << events.errors[0];
  EXPECT_EQ(Value(), png);
  EXPECT_FALSE(image->GetUserEdited());
}

TEST_F(ImageEdit, LoadingAndSavingGoThroughThePictureDialogs) {
  image->SetFocus();
  Pump();
  const String jpeg = Encoded("TJPEGImage", 30, 20);
  ChooseFile(File("photo.jpg", jpeg));
  image->RunMenuCommand(4);
  // The editor's class is still the default TBitmap here, so a loaded picture takes its class from
  // the file and not from the property.
  EXPECT_EQ(image->GetPicture()->GetGraphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(Value(), jpeg);
  EXPECT_TRUE(image->GetUserEdited());
  EXPECT_EQ(events.changes, 1);
  // An empty path makes the responder cancel. The cancelled dialog still reports a close reason,
  // but the picture is kept.
  ChooseFile("");
  image->RunMenuCommand(4);
  EXPECT_EQ(events.closeReasons, (std::vector<Integer>{crEnter, crCancel}));

  // Saved in the picture's own format.
  const String target = File("saved.jpg", "");
  // The lambda refers to target, which already exists as an empty file so that TearDown will
  // remove it. Saving must replace its content.
  SetModalResponder([&](const ModalRequest& request) {
    EXPECT_EQ(request.kind, "SaveDialog");
    auto* name = dynamic_cast<TEdit*>(FindControl(request.window)->FindComponent("FileNameEdit"));
    name->SetText(target);
    return IDOK;
  });
  image->RunMenuCommand(5);
  std::ifstream saved(target, std::ios::binary);
  EXPECT_EQ(String(std::istreambuf_iterator<char>(saved), {}), jpeg);

  // A read-only editor loads nothing.
  Props()->SetReadOnly(true);
  // The responder is ready to accept a valid bitmap, so an unchanged value shows that the
  // read-only setting alone stopped the load.
  ChooseFile(File("other.bmp", Encoded("TBitmap")));
  image->RunMenuCommand(4);
  EXPECT_EQ(Value(), jpeg);
}

TEST_F(ImageEdit, ClipboardKeysCopyCutAndPasteAndNeverTakeAnIcon) {
  image->SetEditValue(Variant(Encoded("TBitmap")));
  const String bmp = Value();
  image->SetFocus();
  Pump();
  Key('C', kCtrl);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  // Shift+Delete cuts: the value becomes Null, and the Shift+Insert that follows must bring back
  // the same bytes from the clipboard.
  Key(VK_DELETE, kShift);
  EXPECT_EQ(Value(), "null");
  EXPECT_TRUE(image->GetUserEdited());
  Key(VK_INSERT, kShift);
  EXPECT_EQ(Value(), bmp);
  // Without clearing, the bitmap left by the earlier cut would satisfy the check after Ctrl+Insert
  // even if that key did nothing.
  Clipboard()->Clear();
  Key(VK_INSERT, kCtrl);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  Key('X', kCtrl);
  EXPECT_EQ(Value(), "null");
  Key('V', kCtrl);
  EXPECT_EQ(Value(), bmp);

  // An icon writes nothing to the clipboard, so it is neither copied nor cut.
  Props()->SetGraphicClassName("TIcon");
  image->SetEditValue(Variant(Encoded("TIcon")));
  const String icon = Value();
  // The text is a marker: if copy or cut touched the clipboard it would be gone. The cut must also
  // leave the value alone, or the icon would be lost with no copy of it anywhere.
  Clipboard()->SetAsText("kept");
  Key('C', kCtrl);
  Key('X', kCtrl);
  EXPECT_EQ(Value(), icon);
  EXPECT_EQ(Clipboard()->GetAsText(), "kept");
}

TEST_F(ImageEdit, WhatCanBePastedDependsOnTheGraphicClass) {
  // A PNG picture puts nothing on the clipboard: after copying one there is nothing to paste.
  auto png = std::make_unique<TqzPNGImage>();
  // The bitmap is a temporary that lives until the end of this statement, which is long enough for
  // Assign to read it.
  png->Assign(Sample(8, 6, true).get());
  struct Case {
    const char* className;  // "" for no class
    bool fromBitmap;
  };
  const Case kCases[] = {
      {"TBitmap", true}, {"TJPEGImage", true}, {"TIcon", false}, {"TMetafile", false}, {"TqzPNGImage", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.className);
    Props()->SetGraphicClassName(c.className);
    EXPECT_EQ(String(c.className), Props()->GetGraphicClassName());
    // The clipboard is filled anew in each round, because the PNG assigned further down takes the
    // bitmap off it again.
    Clipboard()->Assign(Sample(8, 6).get());
    EXPECT_EQ(image->CanPasteFromClipboard(), c.fromBitmap);
    Clipboard()->Assign(png.get());
    EXPECT_FALSE(image->CanPasteFromClipboard());
  }
  // A bitmap pasted into a JPEG editor becomes a JPEG.
  Clipboard()->Assign(Sample(8, 6).get());
  image->SetFocus();
  Props()->SetGraphicClassName("TJPEGImage");
  Key('V', kCtrl);
  EXPECT_EQ(image->GetPicture()->GetGraphic()->ClassName(), "TJPEGImage");
}

TEST_F(ImageEdit, TheMenuShowsItsItemsByLayoutAndStateAndOpensAtTenTenFromTheKeyboard) {
  image->SetFocus();
  Pump();
  OpenMenuByKeyboard();
  TPopupMenu* menu = image->GetContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetPopupPoint(), image->ClientToScreen(TPoint(10, 10)));
  EXPECT_EQ(menu->GetImages(), ImageMenuImages());
  EXPECT_EQ(ImageMenuImages()->GetCount(), 6);
  // Gives one character per menu item, separators included: '-' hidden, 'd' disabled, 'E' enabled.
  // In the first check, "ddddEEd--", there is no picture and an empty clipboard, so of the
  // commands only Load is usable, and the fifth character is the separator.
  auto states = [&] {
    String s;
    for (Integer i = 0; i < menu->GetItems()->GetCount(); ++i) {
      TMenuItem* item = menu->GetItems()->GetItem(i);
      s += !item->GetVisible() ? '-' : item->GetEnabled() ? 'E' : 'd';
    }
    return s;
  };
  // Cut, Copy, Paste, Delete, |, Load, Save, |, custom.
  EXPECT_EQ(states(), "ddddEEd--");
  EXPECT_EQ(menu->GetItems()->GetItem(0)->GetCaption(), "Cu&t");
  image->SetEditValue(Variant(Encoded("TBitmap")));
  Clipboard()->Assign(Sample(4, 4).get());
  OpenMenuByKeyboard();
  EXPECT_EQ(states(), "EEEEEEE--");
  Props()->SetGraphicClassName("TIcon");
  image->SetEditValue(Variant(Encoded("TIcon")));
  OpenMenuByKeyboard();
  // An icon cannot go to the clipboard and the icon class accepts no bitmap, so Cut, Copy and
  // Paste are off while Delete, Load and Save stay on.
  EXPECT_EQ(states(), "dddEEEE--");
  Props()->SetReadOnly(true);
  OpenMenuByKeyboard();
  // Read-only turns off what would change the picture, here Delete and Load. Save only reads it
  // and stays on.
  EXPECT_EQ(states(), "ddddEdE--");

  // Only the custom item, with its caption; choosing it clicks.
  Props()->SetReadOnly(false);
  Props()->GetPopupMenuLayout()->SetMenuItems(TkvPopupMenuItems{pmiCustom});
  Props()->GetPopupMenuLayout()->SetCustomMenuItemCaption("&Rotate");
  // Both keys are queued before the menu opens: Down selects the only visible command and Return
  // chooses it, which also closes the menu.
  ScriptKeyPress(VK_DOWN);
  ScriptKeyPress(VK_RETURN);
  image->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(image->GetHandle()), MAKELPARAM(-1, -1));
  Pump();
  // The first seven items are hidden. Index 7 is the separator, which stays visible with the
  // custom item at index 8.
  EXPECT_EQ(states(), "-------EE");
  EXPECT_EQ(menu->GetItems()->GetItem(8)->GetCaption(), "&Rotate");
  EXPECT_EQ(events.customClicks, 1);

  // No items: the editor's own menu, or nothing.
  Props()->GetPopupMenuLayout()->SetMenuItems(TkvPopupMenuItems{});
  // Its Popup records the point and returns at once without a menu loop, so no closing key is
  // scripted for it.
  struct TRecordingMenu : TPopupMenu {
    using TPopupMenu::TPopupMenu;
    std::vector<TPoint> popups;
    void Popup(Integer X, Integer Y) override { popups.push_back(TPoint(X, Y)); }
  };
  auto* own = new TRecordingMenu(form);
  image->SetKvPopupMenu(own);
  image->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(image->GetHandle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(own->popups.size(), 1u);
}

TEST_F(ImageEdit, PlacementStretchesCentresOrScrollsAtNaturalSize) {
  // The smaller of the two ratios wins. For 200 x 100 in a square of 100 they are 0.5 and 1,
  // giving 100 x 50; for 50 x 200 below they are 2 and 0.5, giving 25 x 100. An empty target comes
  // back unchanged.
  EXPECT_EQ(FitProportionally(TRect(0, 0, 100, 100), 200, 100), TRect(0, 0, 100, 50));
  EXPECT_EQ(FitProportionally(TRect(0, 0, 100, 100), 50, 200), TRect(0, 0, 25, 100));
  EXPECT_EQ(FitProportionally(TRect(5, 5, 5, 5), 50, 200), TRect(5, 5, 5, 5));
  // A client area of 100 x 100.
  const TRect first = image->ImageViewInfo()->ClientRect;
  // The outer size minus the client size is what the frame takes up, so adding it to 100 gives a
  // client area of exactly 100 whatever the border is.
  image->SetBounds(10, 10, 100 + image->GetWidth() - first.Width(), 100 + image->GetHeight() - first.Height());
  image->SetEditValue(Variant(Encoded("TBitmap", 200, 100)));
  Props()->SetStretch(true);
  Pump();
  const TRect client = image->ImageViewInfo()->ClientRect;
  ASSERT_EQ(client.Width(), 100);
  auto at = [&](Integer L, Integer T, Integer R, Integer B) {
    return TRect(client.Left + L, client.Top + T, client.Left + R, client.Top + B);
  };
  // The 200 x 100 picture shrinks to 100 x 50, and centring leaves (100 - 50) / 2 = 25 above it,
  // so it spans 25 to 75.
  EXPECT_EQ(image->ImageViewInfo()->TargetRect(), at(0, 25, 100, 75));
  Props()->SetCenter(false);
  EXPECT_EQ(image->ImageViewInfo()->TargetRect(), at(0, 0, 100, 50));
  Props()->SetProportional(false);
  EXPECT_EQ(image->ImageViewInfo()->TargetRect(), at(0, 0, 100, 100));
  // At natural size, not centred: a scroll bar over the picture's width, steps of 8, clamped.
  image->SetEditValue(Variant(Encoded("TBitmap", 200, 60)));
  Props()->SetStretch(false);
  Pump();
  TkvControlScrollBar* h = image->GetHScrollBar();
  TkvControlScrollBar* v = image->GetVScrollBar();
  ASSERT_TRUE(h->IsShown());
  EXPECT_FALSE(v->IsShown());
  EXPECT_EQ(image->ImageViewInfo()->ClientRect.Height(), 100 - h->GetHeight());
  // Max is the last pixel column, 200 - 1. With a page of 100 the furthest position is 199 - 100 +
  // 1 = 100, the value the request for 5000 is cut to below.
  EXPECT_EQ(h->Data.Max, 199);
  EXPECT_EQ(h->Data.PageSize, 100);
  EXPECT_EQ(h->Data.SmallChange, 8);
  Integer position = 0;
  // position is passed in and out: the editor writes back the offset it really took, and the
  // picture moves left by that amount.
  image->ScrollContent(sbHorizontal, scLineDown, position);
  EXPECT_EQ(position, 8);
  EXPECT_EQ(image->ImageViewInfo()->TargetRect().Left, client.Left - 8);
  position = 5000;
  image->ScrollContent(sbHorizontal, scPosition, position);
  EXPECT_EQ(position, 100);
  position = -3;
  image->ScrollContent(sbHorizontal, scPosition, position);
  EXPECT_EQ(position, 0);
  // Centred: no bars.
  Props()->SetCenter(true);
  Pump();
  EXPECT_FALSE(h->IsShown());
  // With the bars hidden, the client area gets back the strip the horizontal bar had taken.
  EXPECT_EQ(image->ImageViewInfo()->ClientRect, client);
}

TEST_F(ImageEdit, ASeeThroughPictureIsBufferedOnlyWhereItShows) {
  Props()->SetGraphicClassName("TqzPNGImage");
  image->SetEditValue(Variant(Encoded("TqzPNGImage", 1200, 900)));
  Props()->SetCenter(false);
  Pump();
  // The buffer's size is read only after a paint, as painting is what needs it. A buffer for the
  // whole picture would be 1200 x 900, far larger than this editor's client area.
  image->Repaint();
  const TSize buffer = image->ImageViewInfo()->BufferSize();
  const TRect client = image->ImageViewInfo()->ClientRect;
  EXPECT_GT(buffer.cx, 0);
  EXPECT_LE(buffer.cx, client.Width());
  EXPECT_LE(buffer.cy, client.Height());
}

TEST_F(ImageEdit, ACellAsksForItsPictureSizeScaledToTheRequestAndRoundedHalfToEven) {
  // The view data is made once, before the loop, and must see the Stretch setting as it changes
  // from case to case.
  std::unique_ptr<TkvCustomEditViewData> data(Props()->MakeViewData(image->GetEditStyle(), true, false));
  const Variant value(Encoded("TBitmap", 2, 1));
  struct Case {
    bool stretch;
    Integer width, height;
    TSize size;
  };
  // A width or height of -1 means no request on that side. Width 5 scales the 2 x 1 picture by
  // 2.5, and the height of 2.5 rounds to 2; width 7 scales it by 3.5, and 3.5 rounds to 4. Without
  // Stretch the request is ignored.
  const Case kCases[] = {{false, 5, -1, {2, 1}}, {true, 5, -1, {5, 2}}, {true, 7, -1, {7, 4}},
                         {true, -1, 3, {6, 3}},  {true, -1, -1, {2, 1}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.stretch << " " << c.width << " x " << c.height);
    Props()->SetStretch(c.stretch);
    TkvEditSizeRequest request;
    request.Width = c.width;
    request.Height = c.height;
    TSize size;
    data->GetEditContentSize(ScreenCanvasInstance(), value, request, size);
    EXPECT_EQ(size, c.size);
  }
}

// In a cell, a picture the user changes is made see-through or opaque as set, shown to
// OnAssignPicture and, with ImmediatePost, posted at once.
TEST_F(ImageEdit, AUsersPictureTakesTheTransparencySetAndWithImmediatePostIsPostedAtOnce) {
  struct Log : TObject {
    TkvImage* image = nullptr;
    std::vector<String> calls;
    void Post(TObject*) { calls.push_back("post"); }
    void Assign(TObject* Sender, TPicture* Picture) {
      // Notes a wrong sender or a picture other than the editor's own as a different entry, so the
      // comparison of calls below fails on it.
      calls.push_back(Sender == image && Picture == image->GetPicture() ? "assign" : "assign elsewhere");
    }
  } log;
  auto* cell = new TPanel(form);
  cell->SetParent(form);
  cell->SetBounds(10, 200, 200, 120);
  // The editor from SetUp is replaced by one created for use in a cell, the second constructor
  // argument. Its properties are new as well, so the handlers are attached only after this point.
  delete image;
  image = new TkvImage(form, true);
  image->SetParent(cell);
  image->SetBounds(0, 0, 140, 100);
  log.image = image;
  image->SetOnPostValue(MakeEvent<&Log::Post>(&log));
  Props()->SetOnAssignPicture(MakeEvent<&Log::Assign>(&log));
  Props()->SetImmediatePost(true);
  image->SetFocus();
  Pump();
  for (TkvImageTransparency transparency : {gtTransparent, gtOpaque}) {
    SCOPED_TRACE(transparency);
    Props()->SetGraphicTransparency(transparency);
    log.calls.clear();
    Clipboard()->Assign(Sample(4, 4).get());
    Key(VK_INSERT, kShift);
    ASSERT_NE(image->GetPicture()->GetGraphic(), nullptr);
    EXPECT_EQ(image->GetPicture()->GetGraphic()->GetTransparent(), transparency == gtTransparent);
    // The order matters: the handler must see the picture, and may still change it, before the
    // value is posted.
    EXPECT_EQ(log.calls, (std::vector<String>{"assign", "post"}));
  }
}

TEST_F(ImageEdit, ProportionalChangesNothingVisibleWhileNotStretched) {
  struct Counter : TObject {
    Integer count = 0;
    void Changed(TObject*) { ++count; }
  } counter;
  TkvCustomImageProperties properties(nullptr);
  properties.SetOnPropertiesChanged(MakeEvent<&Counter::Changed>(&counter));
  // Stretch is still off, so this change affects no layout and is not reported. The two calls
  // after it, turning Stretch on and then Proportional while stretched, report once each, which
  // makes 2.
  properties.SetProportional(false);
  EXPECT_EQ(counter.count, 0);
  properties.SetStretch(true);
  properties.SetProportional(true);
  EXPECT_EQ(counter.count, 2);
}

TEST_F(ImageEdit, ANilClassStreamsAsIsGraphicClassNameEmptyAndUnknownNamesChangeNothing) {
  Props()->SetGraphicClassName("TGif");
  // The unknown name is ignored and the default class stays. As it is the default, it is not
  // written to the stream either.
  EXPECT_EQ(Props()->GetGraphicClassName(), "TBitmap");
  image->SetName("Photo");
  String text = WriteComponentToText(image);
  EXPECT_EQ(text.find("GraphicClassName"), String::npos);
  Props()->SetGraphicClassName("");
  Props()->SetCaption("No photo");
  text = WriteComponentToText(image);
  // An empty class name cannot be told from an unwritten default, so a separate flag carries it,
  // and reading the text back must restore the empty name.
  EXPECT_NE(text.find("Properties.IsGraphicClassNameEmpty = True"), String::npos) << text;
  auto* copy = new TkvImage(form);
  ReadComponentFromText(text, copy);
  EXPECT_EQ(copy->GetImageEditProperties()->GetGraphicClassName(), "");
  EXPECT_EQ(copy->GetImageEditProperties()->GetCaption(), "No photo");
  Props()->SetGraphicClassName("TJPEGImage");
  EXPECT_NE(WriteComponentToText(image).find("Properties.GraphicClassName = 'TJPEGImage'"), String::npos);
}

TEST(ImageUnit, StartEndAndStartAgainLeaveOneRegistration) {
  auto count = [] {
    Integer n = 0;
    for (Integer i = 0; i < EditPropertiesRegistry()->Count(); ++i)
      if (EditPropertiesRegistry()->ClassAt(i) == TkvImageProperties::ClassInfo()) ++n;
    return n;
  };
  // Without exactly one registration at the start, the counts after the restart would prove
  // nothing, so the test stops here.
  ASSERT_EQ(count(), 1);
  kvImageEnd();
  EXPECT_EQ(ImageMenuImages(), nullptr);
  EXPECT_EQ(GetClass("TkvImage"), nullptr);
  // Also needed by the tests that run afterwards in the same process, which rely on the registered
  // class and the menu images.
  kvImageStart();
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(ImageMenuImages()->GetCount(), 6);
  EXPECT_EQ(static_cast<TClass>(GetClass("TkvImage")), TkvImage::ClassInfo());
}

TEST_F(ImageEdit, ThePictureIsPaintedWhereItIsPlaced) {
  image->SetEditValue(Variant(Encoded("TBitmap", 40, 20)));
  Props()->SetCenter(false);
  Pump();
  const TRect client = image->ImageViewInfo()->ClientRect;
  auto pixel = [&](Integer X, Integer Y) {
    // FormPixel is given form coordinates, so the point goes from the editor to the screen and
    // back into the form.
    const TPoint p = form->ScreenToClient(image->ClientToScreen(TPoint(client.Left + X, client.Top + Y)));
    return FormPixel(p.X, p.Y);
  };
  // The sample's left half is red, its right half blue; beside it the background.
  EXPECT_EQ(pixel(5, 5), clRed);
  // The picture is 40 x 20 at the client area's top left corner, so columns 0 to 19 are red and 20
  // to 39 blue. The point (60, 30) below lies outside it in both directions.
  EXPECT_EQ(pixel(30, 5), clBlue);
  EXPECT_EQ(pixel(60, 30), ColorToRGB(clWindow));
}
