#pragma once
// Typed reading of the format catalogue document: one node type per element type, with its
// attributes and child elements, and lists of its repeated children in document order.
//
// A node type is a light view of one element of a TXMLDocument and lives no longer than it. A
// missing attribute or child reads as empty text, and an integer read of empty or other text
// raises EConvertError. An index beyond a list raises EListError. Every attribute and text element
// can be written, and every list takes new items (Add at its end, Insert before an item); the
// program itself only reads and deletes formats.

#include "rtl/Types.h"
#include "rtl/XmlDom.h"

class TXMLNodeBinding {
 public:
  explicit TXMLNodeBinding(TXMLNode* Node = nullptr) : FNode(Node) {}
  TXMLNode* GetNode() const { return FNode; }

 protected:
  String AttributeText(const char* Name) const;
  Integer AttributeInteger(const char* Name) const;
  // The first child element of that name; nullptr when there is none.
  TXMLNode* ChildNode(const char* Name) const;
  String ChildText(const char* Name) const;
  void SetAttributeText(const char* Name, const String& Value) const;
  void SetAttributeInteger(const char* Name, Integer Value) const;
  // Writes the first child element of that name, made when there is none.
  void SetChildText(const char* Name, const String& Value) const;

 private:
  TXMLNode* FNode;
};

// The repeated children named Tag of one element, each bound to T.
template <class T>
class TXMLElementList {
 public:
  TXMLElementList(TXMLNode* Parent, const char* Tag) : FParent(Parent), FTag(Tag) {}
  Integer GetCount() const;
  T GetItems(Integer Index) const;
  T operator[](Integer Index) const { return GetItems(Index); }
  // A new item after the element's last child; Insert puts it before item Index (Count: after
  // the last item).
  T Add() const { return T(AddItemNode(-1)); }
  T Insert(Integer Index) const { return T(AddItemNode(Index)); }

 protected:
  TXMLNode* ItemNode(Integer Index) const;
  TXMLNode* AddItemNode(Integer Index) const;
  TXMLNode* FParent;
  const char* FTag;
};

class TXMLCodecType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  Integer GetID() const { return AttributeInteger("ID"); }  // 0: the format has no video
  void SetID(Integer Value) const { SetAttributeInteger("ID", Value); }
  String GetName() const { return AttributeText("Name"); }
  void SetName(const String& Value) const { SetAttributeText("Name", Value); }
};

class TXMLSizeType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  String GetName() const { return AttributeText("Name"); }
  void SetName(const String& Value) const { SetAttributeText("Name", Value); }
  Integer GetWidth() const { return AttributeInteger("Width"); }
  void SetWidth(Integer Value) const { SetAttributeInteger("Width", Value); }
  Integer GetHeight() const { return AttributeInteger("Height"); }
  void SetHeight(Integer Value) const { SetAttributeInteger("Height", Value); }
};

// Den/Num frames per second: one frame lasts Num/Den seconds.
class TXMLFpsType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  String GetName() const { return AttributeText("Name"); }
  void SetName(const String& Value) const { SetAttributeText("Name", Value); }
  Integer GetDen() const { return AttributeInteger("Den"); }
  void SetDen(Integer Value) const { SetAttributeInteger("Den", Value); }
  Integer GetNum() const { return AttributeInteger("Num"); }
  void SetNum(Integer Value) const { SetAttributeInteger("Num", Value); }
};

// The aspect ratio Den:Num.
class TXMLAspectType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  String GetName() const { return AttributeText("Name"); }
  void SetName(const String& Value) const { SetAttributeText("Name", Value); }
  Integer GetDen() const { return AttributeInteger("Den"); }
  void SetDen(Integer Value) const { SetAttributeInteger("Den", Value); }
  Integer GetNum() const { return AttributeInteger("Num"); }
  void SetNum(Integer Value) const { SetAttributeInteger("Num", Value); }
};

class TXMLChannelsType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  String GetName() const { return AttributeText("Name"); }
  void SetName(const String& Value) const { SetAttributeText("Name", Value); }
  Integer GetValue() const { return AttributeInteger("Value"); }
  void SetValue(Integer Value) const { SetAttributeInteger("Value", Value); }
};

using TXMLCodecTypeList = TXMLElementList<TXMLCodecType>;
using TXMLSizeTypeList = TXMLElementList<TXMLSizeType>;
using TXMLFpsTypeList = TXMLElementList<TXMLFpsType>;
using TXMLAspectTypeList = TXMLElementList<TXMLAspectType>;
using TXMLChannelsTypeList = TXMLElementList<TXMLChannelsType>;

// Repeated elements whose text is an integer (bit rates, sample rates).
class TXMLIntegerList : public TXMLElementList<TXMLNodeBinding> {
 public:
  using TXMLElementList::TXMLElementList;
  Integer GetItems(Integer Index) const;
  Integer operator[](Integer Index) const { return GetItems(Index); }
  // A new item holding Value (see TXMLElementList for where it goes); answers its node.
  TXMLNode* Add(Integer Value) const { return Insert(-1, Value); }
  TXMLNode* Insert(Integer Index, Integer Value) const;
};

class TXMLGeneralType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  String GetOutFormat() const { return ChildText("OutFormat"); }  // the engine's container name
  void SetOutFormat(const String& Value) const { SetChildText("OutFormat", Value); }
  String GetFileExt() const { return ChildText("FileExt"); }  // without the dot
  void SetFileExt(const String& Value) const { SetChildText("FileExt", Value); }
};

// Default attributes are zero-based indexes into this element's lists.
class TXMLVideoType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  Integer GetDefSize() const { return AttributeInteger("DefSize"); }
  void SetDefSize(Integer Value) const { SetAttributeInteger("DefSize", Value); }
  Integer GetDefBitRate() const { return AttributeInteger("DefBitRate"); }
  void SetDefBitRate(Integer Value) const { SetAttributeInteger("DefBitRate", Value); }
  Integer GetDefFps() const { return AttributeInteger("DefFps"); }
  void SetDefFps(Integer Value) const { SetAttributeInteger("DefFps", Value); }
  Integer GetDefAspect() const { return AttributeInteger("DefAspect"); }
  void SetDefAspect(Integer Value) const { SetAttributeInteger("DefAspect", Value); }
  TXMLCodecTypeList GetCodec() const { return {GetNode(), "Codec"}; }
  TXMLSizeTypeList GetSize() const { return {GetNode(), "Size"}; }
  TXMLIntegerList GetBitRate() const { return {GetNode(), "BitRate"}; }  // kbit/s
  TXMLFpsTypeList GetFps() const { return {GetNode(), "Fps"}; }
  TXMLAspectTypeList GetAspect() const { return {GetNode(), "Aspect"}; }
};

class TXMLAudioType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  Integer GetDefBitRate() const { return AttributeInteger("DefBitRate"); }
  void SetDefBitRate(Integer Value) const { SetAttributeInteger("DefBitRate", Value); }
  Integer GetDefSampleRate() const { return AttributeInteger("DefSampleRate"); }
  void SetDefSampleRate(Integer Value) const { SetAttributeInteger("DefSampleRate", Value); }
  Integer GetDefChannels() const { return AttributeInteger("DefChannels"); }
  void SetDefChannels(Integer Value) const { SetAttributeInteger("DefChannels", Value); }
  // Only the first Codec of an Audio element counts.
  TXMLCodecType GetCodec() const { return TXMLCodecType(ChildNode("Codec")); }
  TXMLIntegerList GetBitRate() const { return {GetNode(), "BitRate"}; }  // bit/s
  TXMLIntegerList GetSampleRate() const { return {GetNode(), "SampleRate"}; }
  TXMLChannelsTypeList GetChannels() const { return {GetNode(), "Channels"}; }
};

class TXMLFormatType : public TXMLNodeBinding {
 public:
  using TXMLNodeBinding::TXMLNodeBinding;
  Integer GetID() const { return AttributeInteger("ID"); }
  void SetID(Integer Value) const { SetAttributeInteger("ID", Value); }
  String GetName() const { return AttributeText("Name"); }
  void SetName(const String& Value) const { SetAttributeText("Name", Value); }
  String GetDescription() const { return ChildText("Description"); }
  void SetDescription(const String& Value) const { SetChildText("Description", Value); }
  TXMLGeneralType GetGeneral() const { return TXMLGeneralType(ChildNode("General")); }
  TXMLVideoType GetVideo() const { return TXMLVideoType(ChildNode("Video")); }
  TXMLAudioType GetAudio() const { return TXMLAudioType(ChildNode("Audio")); }
};

// The root: the list of formats, of which the catalogue deletes those it does not offer.
class TXMLFormatsType : public TXMLElementList<TXMLFormatType> {
 public:
  explicit TXMLFormatsType(TXMLNode* Root) : TXMLElementList(Root, "Format") {}
  String GetVersion() const;
  void SetVersion(const String& Value) const;
  // Later formats move up by one.
  void Delete(Integer Index);
};

// The document element bound as the root; EXMLDocError when it is not "Formats".
TXMLFormatsType GetFormats(TXMLDocument* Document);

using IXMLFormatsType = TXMLFormatsType;
using IXMLFormatType = TXMLFormatType;
using IXMLGeneralType = TXMLGeneralType;
using IXMLVideoType = TXMLVideoType;
using IXMLAudioType = TXMLAudioType;
using IXMLCodecType = TXMLCodecType;
using IXMLSizeType = TXMLSizeType;
using IXMLFpsType = TXMLFpsType;
using IXMLAspectType = TXMLAspectType;
using IXMLChannelsType = TXMLChannelsType;
using IXMLCodecTypeList = TXMLCodecTypeList;
using IXMLSizeTypeList = TXMLSizeTypeList;
using IXMLFpsTypeList = TXMLFpsTypeList;
using IXMLAspectTypeList = TXMLAspectTypeList;
using IXMLChannelsTypeList = TXMLChannelsTypeList;
using IXMLIntegerList = TXMLIntegerList;
