/*
 * Wraps a pugixml tree in node objects that callers can hold as plain pointers. Parse fills the
 * tree, and TTree::Wrap turns a pugixml handle into the one object that stands for that node,
 * creating it on first request. Code that removes nodes must detach their objects first and pass
 * the change on to the shared counter Changes, by which node lists tell whether their remembered
 * count and position still hold. A detached object carries an empty pugixml handle, which reads as
 * no name, no value and no children, so the getters need no special case for it.
 */
#include "rtl/XmlDom.h"

#include <pugixml.hpp>

#include <sstream>
#include <unordered_map>
#include <vector>

#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

// Keeps pugixml types out of the header. The handle does not own its node; the tree in TTree::Doc
// does.
struct TXMLNode::TImpl {
  pugi::xml_node Node;
};

// The parsed tree and the node objects handed out for it. A node object lives as long as the
// document: when its node leaves the tree the object is detached (it then reads as empty) and
// parked, so a caller's pointer never dangles.
struct TXMLDocument::TTree {
  pugi::xml_document Doc;
  // Keyed by pugixml's own node pointer, so asking twice for the same node gives the same
  // TXMLNode. An entry must go before its node is freed, since a later node could get the same
  // address.
  std::unordered_map<pugi::xml_node_struct*, std::unique_ptr<TXMLNode>> Live;
  // Grows with each detached object and is released only with the document.
  std::vector<std::unique_ptr<TXMLNode>> Detached;
  // Counts the changes to which children a node has, for the node lists' cursors.
  unsigned Changes = 1;

  // An empty handle gives nullptr, which is how a missing parent, child or document element
  // reaches the caller.
  TXMLNode* Wrap(TXMLDocument* Owner, pugi::xml_node Node) {
    if (!Node) return nullptr;
    auto& slot = Live[Node.internal_object()];
    if (!slot) slot.reset(new TXMLNode(Owner, std::make_unique<TXMLNode::TImpl>(TXMLNode::TImpl{Node})));
    return slot.get();
  }

  // Nodes that were never wrapped have no entry and need nothing. The object itself is moved, not
  // destroyed, so its address stays the same.
  void DetachOne(pugi::xml_node Node) {
    auto it = Live.find(Node.internal_object());
    if (it == Live.end()) return;
    it->second->FImpl->Node = pugi::xml_node();
    Detached.push_back(std::move(it->second));
    Live.erase(it);
  }

  // Detaches the objects of Node and everything below it, before pugixml frees them.
  void DetachSubtree(pugi::xml_node Node) {
    ++Changes;
    // An explicit stack instead of recursion, so a deeply nested subtree does not use up the call
    // stack. Children are collected before their parent's object is detached.
    std::vector<pugi::xml_node> pending{Node};
    while (!pending.empty()) {
      pugi::xml_node current = pending.back();
      pending.pop_back();
      for (pugi::xml_node child : current.children()) pending.push_back(child);
      DetachOne(current);
    }
  }

  void DetachAll() {
    ++Changes;
    for (auto& [key, node] : Live) {
      node->FImpl->Node = pugi::xml_node();
      Detached.push_back(std::move(node));
    }
    // The loop left moved-from, empty pointers behind; they are dropped together, because erasing
    // inside the loop would disturb the iteration.
    Live.clear();
  }
};

namespace {

bool IsText(pugi::xml_node node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

[[noreturn]] void RaiseIndexError(Integer Index) {
  throw EListError(Format("List index out of bounds (%d)", Index));
}

}  // namespace

// ---- TXMLNode -----------------------------------------------------------------------------------

TXMLNode::TXMLNode(TXMLDocument* Document, std::unique_ptr<TImpl> Impl)
    : FDocument(Document), FImpl(std::move(Impl)) {}

// Defined here because destroying FImpl needs the complete TImpl, which the header only declares.
TXMLNode::~TXMLNode() = default;

// An XML declaration counts as a processing instruction. A detached node gives ntReserved.
TNodeType TXMLNode::GetNodeType() const {
  switch (FImpl->Node.type()) {
    case pugi::node_element: return ntElement;
    case pugi::node_pcdata: return ntText;
    case pugi::node_cdata: return ntCData;
    case pugi::node_comment: return ntComment;
    case pugi::node_pi:
    case pugi::node_declaration: return ntProcessingInstr;
    case pugi::node_doctype: return ntDocType;
    case pugi::node_document: return ntDocument;
    case pugi::node_null: break;
  }
  return ntReserved;
}

String TXMLNode::GetNodeName() const {
  switch (FImpl->Node.type()) {
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_document: return "#document";
    default: return FImpl->Node.name();
  }
}

// Takes direct text and CDATA children only: for <a>x<b>y</b>z</a> the element a gives "xz".
String TXMLNode::GetText() const {
  pugi::xml_node node = FImpl->Node;
  if (node.type() != pugi::node_element && node.type() != pugi::node_document) return node.value();
  String text;
  for (pugi::xml_node child : node.children())
    if (IsText(child)) text += child.value();
  return text;
}

void TXMLNode::SetText(const String& Value) {
  pugi::xml_node node = FImpl->Node;
  if (node.type() != pugi::node_element) {
    node.set_value(Value.c_str());
    return;
  }
  // The order matters: remove_child frees the nodes, so their objects must have let go of them
  // before that.
  while (pugi::xml_node child = node.first_child()) {
    FDocument->FTree->DetachSubtree(child);
    node.remove_child(child);
  }
  // Empty text leaves the element with no child at all, not with an empty text node.
  if (!Value.empty()) node.append_child(pugi::node_pcdata).set_value(Value.c_str());
  // Needed for an element that had no children, where the loop above did not touch the counter.
  ++FDocument->FTree->Changes;
}

bool TXMLNode::GetIsTextElement() const {
  pugi::xml_node node = FImpl->Node;
  if (node.type() != pugi::node_element) return false;
  pugi::xml_node first = node.first_child();
  // <a/> and <a>x</a> qualify; <a>x<b/></a> does not, because the text has a sibling.
  return !first || (IsText(first) && !first.next_sibling());
}

// Built on first use and kept by the node, so repeated calls share one list and its cursor.
TXMLNodeList* TXMLNode::GetChildNodes() const {
  if (!FChildNodes) FChildNodes.reset(new TXMLNodeList(this));
  return FChildNodes.get();
}

bool TXMLNode::HasChildNodes() const { return bool(FImpl->Node.first_child()); }

TXMLNode* TXMLNode::GetParentNode() const { return FDocument->FTree->Wrap(FDocument, FImpl->Node.parent()); }

bool TXMLNode::HasAttribute(const String& Name) const { return bool(FImpl->Node.attribute(Name.c_str())); }

Variant TXMLNode::GetAttributes(const String& Name) const {
  pugi::xml_attribute attribute = FImpl->Node.attribute(Name.c_str());
  if (!attribute) return Null();
  return Variant(String(attribute.value()));
}

void TXMLNode::SetAttributes(const String& Name, const Variant& Value) {
  // Null on a node without that attribute changes nothing, while any other value goes through
  // SetAttributeText and raises when the node is not an element.
  if (VarIsNull(Value))
    FImpl->Node.remove_attribute(Name.c_str());
  else
    SetAttributeText(Name, VarToStr(Value));
}

String TXMLNode::GetAttributeText(const String& Name) const {
  return FImpl->Node.attribute(Name.c_str()).value();
}

void TXMLNode::SetAttributeText(const String& Name, const String& Value) {
  pugi::xml_node node = FImpl->Node;
  if (node.type() != pugi::node_element) throw EXMLDocError("Only elements have attributes");
  pugi::xml_attribute attribute = node.attribute(Name.c_str());
  if (!attribute) attribute = node.append_attribute(Name.c_str());
  attribute.set_value(Value.c_str());
}

Integer TXMLNode::GetAttributeCount() const {
  Integer count = 0;
  for (auto it = FImpl->Node.attributes_begin(); it != FImpl->Node.attributes_end(); ++it) ++count;
  return count;
}

// Walks the attributes from the first. A negative index matches none of them and ends in the same
// EListError as one past the end.
String TXMLNode::GetAttributeName(Integer Index) const {
  Integer i = 0;
  for (pugi::xml_attribute attribute : FImpl->Node.attributes())
    if (i++ == Index) return attribute.name();
  RaiseIndexError(Index);
}

// Null means there is no such child; a child that is there but has no text gives an empty string.
Variant TXMLNode::GetChildValues(const String& Name) const {
  pugi::xml_node child = FImpl->Node.child(Name.c_str());
  if (!child) return Null();
  return Variant(FDocument->FTree->Wrap(FDocument, child)->GetText());
}

// Changes the first child of that name and adds one at the end when there is none. Null empties
// the child but does not remove it.
void TXMLNode::SetChildValues(const String& Name, const Variant& Value) {
  TXMLNode* child = GetChildNodes()->FindNode(Name);
  if (!child) child = AddChild(Name);
  child->SetText(VarIsNull(Value) ? String() : VarToStr(Value));
}

TXMLNode* TXMLNode::AddChild(const String& TagName, Integer Index) {
  pugi::xml_node node = FImpl->Node;
  if (node.type() != pugi::node_element && node.type() != pugi::node_document)
    throw EXMLDocError("Only elements have child elements");
  // A declaration or other non-element child does not count here, so a document that holds only
  // those can still get its element.
  if (node.type() == pugi::node_document && node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
    throw EXMLDocError("The document already has a document element");
  pugi::xml_node child;
  if (Index == -1) {
    child = node.append_child(TagName.c_str());
  } else {
    // The child now at Index; the end of the list takes the new one after the last.
    pugi::xml_node before = node.first_child();
    for (Integer i = 0; before && i < Index; ++i) before = before.next_sibling();
    // With three children, Index 3 runs off the end, equals the count and appends, while 4 raises.
    // A negative index skips the loop and leaves the first child in before, hence the separate
    // test. Nothing has been changed yet when this raises.
    if (Index < 0 || (!before && Index != GetChildNodes()->GetCount()))
      throw EListError(Format("List index out of bounds (%d)", Index));
    child = before ? node.insert_child_before(TagName.c_str(), before) : node.append_child(TagName.c_str());
  }
  if (!child) throw EXMLDocError("Cannot add element \"" + TagName + "\"");
  ++FDocument->FTree->Changes;
  return FDocument->FTree->Wrap(FDocument, child);
}

// Written without indentation or line breaks, unlike TXMLDocument::GetXML.
String TXMLNode::GetXML() const {
  std::ostringstream out;
  FImpl->Node.print(out, "", pugi::format_raw);
  return out.str();
}

// ---- TXMLNodeList -------------------------------------------------------------------------------

bool TXMLNodeList::CursorCurrent() const {
  // The counter is shared by the whole document, so a change under any node resets this list too;
  // that costs a new walk but never leaves a cursor on a removed node. The counter starts at 1 and
  // FCursorChanges at 0, so the first call resets as well.
  const unsigned changes = FOwner->FDocument->FTree->Changes;
  if (FCursorChanges == changes) return true;
  FCursorChanges = changes;
  FCount = -1;
  FCursorIndex = -1;
  FCursor = nullptr;
  return false;
}

Integer TXMLNodeList::GetCount() const {
  // Called for its reset; a stale FCount becomes -1 and is counted again below.
  CursorCurrent();
  if (FCount < 0) {
    FCount = 0;
    for (auto it = FOwner->FImpl->Node.begin(); it != FOwner->FImpl->Node.end(); ++it) ++FCount;
  }
  return FCount;
}

// After GetNodes(4), GetNodes(6) takes two steps from the cursor, while GetNodes(2) starts over at
// the first child.
TXMLNode* TXMLNodeList::GetNodes(Integer Index) const {
  if (Index < 0) RaiseIndexError(Index);
  // From the last child asked for when this one is at or after it, else from the first.
  const bool ahead = CursorCurrent() && FCursor && Index >= FCursorIndex;
  pugi::xml_node child = ahead ? FCursor->FImpl->Node : FOwner->FImpl->Node.first_child();
  for (Integer i = ahead ? FCursorIndex : 0; child && i < Index; ++i) child = child.next_sibling();
  if (!child) RaiseIndexError(Index);
  // Stored only once the child is found, so an index out of range leaves the earlier cursor
  // usable.
  FCursor = FOwner->FDocument->FTree->Wrap(FOwner->FDocument, child);
  FCursorIndex = Index;
  return FCursor;
}

TXMLNode* TXMLNodeList::GetNodes(const String& Name) const {
  TXMLNode* node = FindNode(Name);
  if (!node) throw EXMLDocError(Format("Node \"%s\" not found", Name));
  return node;
}

TXMLNode* TXMLNodeList::FindNode(const String& Name) const {
  return FOwner->FDocument->FTree->Wrap(FOwner->FDocument, FOwner->FImpl->Node.child(Name.c_str()));
}

TXMLNode* TXMLNodeList::First() const {
  return FOwner->FDocument->FTree->Wrap(FOwner->FDocument, FOwner->FImpl->Node.first_child());
}

TXMLNode* TXMLNodeList::Last() const {
  return FOwner->FDocument->FTree->Wrap(FOwner->FDocument, FOwner->FImpl->Node.last_child());
}

// Compares the underlying nodes. A detached object's empty handle equals no child, so it gives -1.
Integer TXMLNodeList::IndexOf(const TXMLNode* Node) const {
  if (!Node) return -1;
  Integer i = 0;
  for (pugi::xml_node child : FOwner->FImpl->Node.children()) {
    if (child == Node->FImpl->Node) return i;
    ++i;
  }
  return -1;
}

// Only elements match, but every child counts towards the position: in <a>x<b/></a>, "b" is at 1.
// The result can therefore be passed to Delete.
Integer TXMLNodeList::IndexOf(const String& Name) const {
  Integer i = 0;
  for (pugi::xml_node child : FOwner->FImpl->Node.children()) {
    if (child.type() == pugi::node_element && Name == child.name()) return i;
    ++i;
  }
  return -1;
}

Integer TXMLNodeList::Delete(Integer Index) {
  TXMLNode* node = GetNodes(Index);
  Remove(node);
  return Index;
}

Integer TXMLNodeList::Delete(const String& Name) {
  Integer index = IndexOf(Name);
  if (index >= 0) Delete(index);
  return index;
}

Integer TXMLNodeList::Remove(TXMLNode* Node) {
  Integer index = IndexOf(Node);
  if (index < 0) return -1;
  // Copied first, because DetachSubtree empties the handle inside Node and remove_child would then
  // have nothing to remove.
  pugi::xml_node child = Node->FImpl->Node;
  FOwner->FDocument->FTree->DetachSubtree(child);
  FOwner->FImpl->Node.remove_child(child);
  return index;
}

void TXMLNodeList::Clear() {
  while (GetCount() > 0) Delete(0);
}

// ---- TXMLDocument -------------------------------------------------------------------------------

TXMLDocument::TXMLDocument() : FTree(std::make_unique<TTree>()) {}

TXMLDocument::~TXMLDocument() = default;

void TXMLDocument::Parse(const void* Data, size_t Size) {
  // Detaches the objects of the previous tree before load_buffer discards it, and leaves the
  // document inactive should parsing fail.
  SetActive(false);
  pugi::xml_parse_result result =
      FTree->Doc.load_buffer(Data, Size, pugi::parse_default | pugi::parse_declaration, pugi::encoding_auto);
  ++FTree->Changes;
  if (!result) {
    FTree->Doc.reset();
    // Line and column help a person find the fault; the offset is the parser's own.
    const char* text = static_cast<const char*>(Data);
    // Limited to Size so that the count below stays inside Data.
    ptrdiff_t offset = std::min<ptrdiff_t>(result.offset, static_cast<ptrdiff_t>(Size));
    Integer line = 1, column = 1;
    for (ptrdiff_t i = 0; i < offset; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw EXMLDocError(Format("XML parse error: %s at line %d, column %d (offset %d)", result.description(),
                              line, column, static_cast<Int64>(result.offset)));
  }
  FActive = true;
}

void TXMLDocument::LoadFromXML(const String& XML) { Parse(XML.data(), XML.size()); }

// Reads from the stream's current position to its end, not from its start.
void TXMLDocument::LoadFromStream(TStream* Stream) {
  Int64 remaining = Stream->GetSize() - Stream->GetPosition();
  String data(static_cast<size_t>(std::max<Int64>(remaining, 0)), '\0');
  if (!data.empty()) Stream->ReadBuffer(data.data(), static_cast<Integer>(data.size()));
  Parse(data.data(), data.size());
}

void TXMLDocument::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TXMLDocument::SaveToXML(String& XML) const { XML = GetXML(); }

namespace {

// Indentation grows with the square of the depth: past this depth a document is written unindented,
// so that the text stays in proportion to the document.
constexpr int kMaxIndentedDepth = 32;

bool NestedDeeperThan(const pugi::xml_document& doc, int limit) {
  struct TWalker : pugi::xml_tree_walker {
    int Limit;
    bool Deeper = false;
    explicit TWalker(int limit) : Limit(limit) {}
    bool for_each(pugi::xml_node&) override {
      // depth() is 0 for the document's own children, so a limit of 32 allows 33 levels, text
      // nodes included. Returning false ends the walk at the first node beyond that, which keeps
      // Deeper true.
      Deeper = depth() > Limit;
      return !Deeper;
    }
  } walker(limit);
  pugi::xml_node root = doc;
  root.traverse(walker);
  return walker.Deeper;
}

}  // namespace

String TXMLDocument::GetXML() const {
  std::ostringstream out;
  // Only the layout depends on depth. In both formats pugixml writes a declaration of its own when
  // the tree has none, as with a document built through AddChild.
  const unsigned flags = NestedDeeperThan(FTree->Doc, kMaxIndentedDepth) ? pugi::format_raw : pugi::format_default;
  FTree->Doc.save(out, "\t", flags, pugi::encoding_utf8);
  return out.str();
}

void TXMLDocument::SaveToStream(TStream* Stream) const {
  String xml = GetXML();
  Stream->WriteBuffer(xml.data(), static_cast<Integer>(xml.size()));
}

void TXMLDocument::SaveToFile(const String& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// Setting true only marks the document active and keeps the tree. Setting false detaches every
// object handed out, the one from GetNode included, so callers must fetch nodes again afterwards.
void TXMLDocument::SetActive(bool Value) {
  if (!Value) {
    FTree->DetachAll();
    FTree->Doc.reset();
  }
  FActive = Value;
}

// Gives nullptr while there is no document element. The cast is needed because node objects keep a
// non-const pointer to their document.
TXMLNode* TXMLDocument::GetDocumentElement() const {
  return FTree->Wrap(const_cast<TXMLDocument*>(this), FTree->Doc.document_element());
}

TXMLNode* TXMLDocument::GetNode() const { return FTree->Wrap(const_cast<TXMLDocument*>(this), FTree->Doc); }

// Raises EXMLDocError when there already is a document element; the document is marked active even
// then.
TXMLNode* TXMLDocument::AddChild(const String& TagName) {
  FActive = true;
  return GetNode()->AddChild(TagName);
}
