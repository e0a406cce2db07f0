// The tree's nodes in a form: the binary property "Items.Data".
//
// Little-endian 32-bit numbers: the count of root nodes, then each node depth first as its image
// index, selected image index, state index, overlay index, text length, the text's bytes and the
// count of its children, followed by the children. Expansion and selection are the window's
// business and are not stored. A broken record is refused as a whole: the nodes stay as they were.

#include <functional>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ComCtrlsItemData.h"

namespace {

using ItemData::ReadCount;
using ItemData::ReadInt;
using ItemData::WriteInt;

// Deeper nesting than any tree a person builds: what goes beyond it is a damaged stream.
constexpr Integer kMaxDepth = 1000;
// The fewest bytes a node takes: seven numbers and no text.
constexpr Int64 kSmallestNode = 7 * 4;

struct TNodeRecord {
  String Text;
  Integer ImageIndex = -1;
  Integer SelectedIndex = -1;
  Integer StateIndex = -1;
  Integer OverlayIndex = -1;
  std::vector<TNodeRecord> Children;
};

void ReadNodes(TStream* Stream, std::vector<TNodeRecord>& ANodes, Integer ADepth) {
  if (ADepth > kMaxDepth) throw EReadError("Tree nodes are nested too deeply");
  ANodes.resize(static_cast<size_t>(ReadCount(Stream, kSmallestNode, "Tree node")));
  for (TNodeRecord& node : ANodes) {
    node.ImageIndex = ReadInt(Stream);
    node.SelectedIndex = ReadInt(Stream);
    node.StateIndex = ReadInt(Stream);
    node.OverlayIndex = ReadInt(Stream);
    node.Text = ItemData::ReadText(Stream, "Tree node");
    ReadNodes(Stream, node.Children, ADepth + 1);
  }
}

}  // namespace

void TTreeNodes::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
      FCount > 0);
}

void TTreeNodes::ReadData(TStream* Stream) {
  std::vector<TNodeRecord> roots;
  ReadNodes(Stream, roots, 0);
  BeginUpdate();
  try {
    Clear();
    std::function<void(const TNodeRecord&, TTreeNode*)> add = [&](const TNodeRecord& record, TTreeNode* parent) {
      TTreeNode* node = AddChild(parent, record.Text);
      node->SetImageIndex(record.ImageIndex);
      node->SetSelectedIndex(record.SelectedIndex);
      node->SetStateIndex(record.StateIndex);
      node->SetOverlayIndex(record.OverlayIndex);
      for (const TNodeRecord& child : record.Children) add(child, node);
    };
    for (const TNodeRecord& record : roots) add(record, nullptr);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TTreeNodes::WriteData(TStream* Stream) {
  std::function<void(const std::vector<TTreeNode*>&)> write = [&](const std::vector<TTreeNode*>& nodes) {
    WriteInt(Stream, static_cast<Integer>(nodes.size()));
    for (TTreeNode* node : nodes) {
      WriteInt(Stream, node->GetImageIndex());
      WriteInt(Stream, node->GetSelectedIndex());
      WriteInt(Stream, node->GetStateIndex());
      WriteInt(Stream, node->GetOverlayIndex());
      ItemData::WriteText(Stream, node->GetText());
      write(node->FChildren);
    }
  };
  write(FRoots);
}
