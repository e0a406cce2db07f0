/*
 * Binds typed views to elements of the catalogue's DOM and looks values up in the live nodes,
 * caching nothing. Text reads through an unbound view give empty text and its lists count no
 * items, while writing values or adding items raises EXMLDocError. The lists count only child
 * elements with their own tag, so an item index can differ from the child position the DOM uses,
 * and inserting translates between the two. GetFormats checks the root before binding it.
 */
#include "core/XMLFormats.h"

#include "rtl/Lists.h"
#include "rtl/SysUtils.h"

String TXMLNodeBinding::AttributeText(const char* Name) const {
  return FNode ? FNode->GetAttributeText(Name) : String();
}

Integer TXMLNodeBinding::AttributeInteger(const char* Name) const { return StrToInt(AttributeText(Name)); }

TXMLNode* TXMLNodeBinding::ChildNode(const char* Name) const {
  return FNode ? FNode->GetChildNodes()->FindNode(Name) : nullptr;
}

String TXMLNodeBinding::ChildText(const char* Name) const {
  TXMLNode* child = ChildNode(Name);
  return child ? child->GetText() : String();
}

namespace {
// Writing needs the element that reading would answer as empty.
TXMLNode* ExistingElement(TXMLNode* Node) {
  if (!Node) throw EXMLDocError("The element to write is missing");
  return Node;
}
}  // namespace

void TXMLNodeBinding::SetAttributeText(const char* Name, const String& Value) const {
  ExistingElement(FNode)->SetAttributeText(Name, Value);
}

void TXMLNodeBinding::SetAttributeInteger(const char* Name, Integer Value) const {
  SetAttributeText(Name, IntToStr(Value));
}

void TXMLNodeBinding::SetChildText(const char* Name, const String& Value) const {
  ExistingElement(FNode)->SetChildValues(Name, Variant(Value));
}

namespace {
// Text and comment nodes between the elements fail the type test, so they never shift an item's
// index.
bool IsItem(TXMLNode* Node, const char* Tag) {
  return Node->GetNodeType() == ntElement && Node->GetNodeName() == Tag;
}
}  // namespace

template <class T>
Integer TXMLElementList<T>::GetCount() const {
  if (!FParent) return 0;
  TXMLNodeList* children = FParent->GetChildNodes();
  Integer count = 0;
  for (Integer i = 0; i < children->GetCount(); ++i)
    if (IsItem(children->GetNodes(i), FTag)) ++count;
  return count;
}

template <class T>
TXMLNode* TXMLElementList<T>::ItemNode(Integer Index) const {
  if (FParent && Index >= 0) {
    TXMLNodeList* children = FParent->GetChildNodes();
    Integer seen = 0;
    for (Integer i = 0; i < children->GetCount(); ++i) {
      TXMLNode* node = children->GetNodes(i);
      // seen advances only on a match, as && stops early: among Codec, Size, Size, the Size item 1
      // is child 2.
      if (IsItem(node, FTag) && seen++ == Index) return node;
    }
  }
  ListIndexError(Index);
}

template <class T>
T TXMLElementList<T>::GetItems(Integer Index) const {
  return T(ItemNode(Index));
}

template <class T>
TXMLNode* TXMLElementList<T>::AddItemNode(Integer Index) const {
  TXMLNode* parent = ExistingElement(FParent);
  if (Index == -1) return parent->AddChild(FTag);
  TXMLNodeList* children = parent->GetChildNodes();
  // Count names the place after the last item.
  Integer count = GetCount();
  // Keeps the items together instead of going after all children: with Size, Size, Fps, Insert(2)
  // finds the last Size at 1 and adds at 2, before Fps.
  if (Index == count && count > 0) return parent->AddChild(FTag, children->IndexOf(ItemNode(count - 1)) + 1);
  if (Index == count) return parent->AddChild(FTag);
  // ItemNode raises for a bad index before AddChild runs, so the document stays unchanged.
  return parent->AddChild(FTag, children->IndexOf(ItemNode(Index)));
}

// The member templates are defined in this file, so a list of another element type needs its own
// instantiation here to link.
template class TXMLElementList<TXMLNodeBinding>;
template class TXMLElementList<TXMLCodecType>;
template class TXMLElementList<TXMLSizeType>;
template class TXMLElementList<TXMLFpsType>;
template class TXMLElementList<TXMLAspectType>;
template class TXMLElementList<TXMLChannelsType>;
template class TXMLElementList<TXMLFormatType>;

Integer TXMLIntegerList::GetItems(Integer Index) const { return StrToInt(ItemNode(Index)->GetText()); }

TXMLNode* TXMLIntegerList::Insert(Integer Index, Integer Value) const {
  TXMLNode* node = AddItemNode(Index);
  node->SetText(IntToStr(Value));
  return node;
}

String TXMLFormatsType::GetVersion() const { return FParent ? FParent->GetAttributeText("version") : String(); }

void TXMLFormatsType::SetVersion(const String& Value) const {
  ExistingElement(FParent)->SetAttributeText("version", Value);
}

// Removes the node itself, since Index counts formats and not child positions.
void TXMLFormatsType::Delete(Integer Index) { FParent->GetChildNodes()->Remove(ItemNode(Index)); }

TXMLFormatsType GetFormats(TXMLDocument* Document) {
  TXMLNode* root = Document->GetDocumentElement();
  if (!root || root->GetNodeName() != "Formats") throw EXMLDocError("The document element is not Formats");
  return TXMLFormatsType(root);
}
