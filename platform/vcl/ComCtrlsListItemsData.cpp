// The list view's items in a form: the binary property "Items.Data".
//
// Little-endian 32-bit numbers: the count of items, then each item as its image index, its check
// (1 checked, 0 not), its caption (length and bytes) and the count of its sub-item texts, each a
// length and its bytes. Selection and focus are the window's business and are not stored; an
// owner-data list holds no items to store. A broken record is refused as a whole: the items stay
// as they were.

#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ComCtrlsItemData.h"

namespace {

using ItemData::ReadCount;
using ItemData::ReadInt;
using ItemData::ReadText;
using ItemData::WriteInt;
using ItemData::WriteText;

// The fewest bytes an item takes: four numbers and no texts.
constexpr Int64 kSmallestItem = 4 * 4;

struct TItemRecord {
  Integer ImageIndex = -1;
  bool Checked = false;
  String Caption;
  std::vector<String> SubItems;
};

}  // namespace

void TListItems::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
      !FOwner->GetOwnerData() && !FItems.empty());
}

void TListItems::ReadData(TStream* Stream) {
  std::vector<TItemRecord> records(static_cast<size_t>(ReadCount(Stream, kSmallestItem, "List item")));
  for (TItemRecord& record : records) {
    record.ImageIndex = ReadInt(Stream);
    record.Checked = ReadInt(Stream) != 0;
    record.Caption = ReadText(Stream, "List item");
    record.SubItems.resize(static_cast<size_t>(ReadCount(Stream, 4, "List item")));
    for (String& text : record.SubItems) text = ReadText(Stream, "List item");
  }
  if (FOwner->GetOwnerData()) throw EReadError("An owner-data list view holds no stored items");
  BeginUpdate();
  try {
    Clear();
    for (const TItemRecord& record : records) {
      TListItem* item = Add();
      item->SetCaption(record.Caption);
      item->SetImageIndex(record.ImageIndex);
      for (const String& text : record.SubItems) item->GetSubItems()->Add(text);
      if (record.Checked) item->SetChecked(true);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListItems::WriteData(TStream* Stream) {
  WriteInt(Stream, static_cast<Integer>(FItems.size()));
  for (const auto& item : FItems) {
    WriteInt(Stream, item->GetImageIndex());
    WriteInt(Stream, item->GetChecked() ? 1 : 0);
    WriteText(Stream, item->GetCaption());
    TStrings* texts = item->GetSubItems();
    WriteInt(Stream, texts->GetCount());
    for (Integer i = 0; i < texts->GetCount(); ++i) WriteText(Stream, texts->GetStrings(i));
  }
}
