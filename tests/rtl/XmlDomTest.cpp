/*
 * Parses, edits, deletes and saves small documents through TXMLDocument and compares what the
 * nodes, node lists and attributes then report. Each test builds its own document, and the first
 * three share one catalogue of three formats. Nodes and lists are used as plain pointers that the
 * tests never free, so several checks concern what such a pointer reads after its node was deleted
 * or its siblings moved. Saving is checked by loading the saved text again.
 */
#include "rtl/XmlDom.h"

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "rtl/Resources.h"
#include "rtl/Streams.h"

namespace {

// Position and ID differ on purpose of lookup: WMV has index 1 but ID 14, so a mix-up of the two
// shows. The AVI entry has one nested value, WMV has a repeated BitRate, and Zune is an element
// with no content. Tests depend on this order and on the count of three.
const char* const kCatalogue =
    "<?xml version=\"1.0\"?>\r\n"
    "<Formats version=\"1.0\">\r\n"
    "\t<Format ID=\"0\" Name=\"AVI\"><General><OutFormat>avi</OutFormat></General></Format>\r\n"
    "\t<Format ID=\"14\" Name=\"WMV\">\r\n"
    "\t\t<General><OutFormat>asf</OutFormat><FileExt>wmv</FileExt></General>\r\n"
    "\t\t<Video DefSize=\"0\"><BitRate>300</BitRate><BitRate>400</BitRate></Video>\r\n"
    "\t</Format>\r\n"
    "\t<Format ID=\"15\" Name=\"Zune\"/>\r\n"
    "</Formats>\r\n";

TEST(XmlDom, ReadsElementsAttributesAndText) {
  TXMLDocument doc;
  doc.LoadFromXML(kCatalogue);
  EXPECT_TRUE(doc.GetActive());
  TXMLNode* root = doc.GetDocumentElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetNodeName(), "Formats");
  EXPECT_EQ(root->GetNodeType(), ntElement);
  TXMLNodeList* formats = root->GetChildNodes();
  ASSERT_EQ(formats->GetCount(), 3);  // the blanks between elements are not nodes

  TXMLNode* wmv = formats->GetNodes(1);
  EXPECT_EQ(VarToStr(wmv->GetAttributes("Name")), "WMV");
  EXPECT_EQ(wmv->GetAttributes("ID").AsInteger(), 14);
  // A missing attribute reads as a null Variant here, while GetAttributeText below turns the same
  // absence into an empty string. Only the first form, or HasAttribute, tells a missing attribute
  // from an empty one.
  EXPECT_TRUE(VarIsNull(wmv->GetAttributes("Missing")));
  EXPECT_EQ(wmv->GetAttributeText("Missing"), "");
  EXPECT_TRUE(wmv->HasAttribute("ID"));
  EXPECT_FALSE(wmv->HasAttribute("id"));  // XML names keep their case

  TXMLNode* general = wmv->GetChildNodes()->FindNode("General");
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->GetChildNodes()->GetNodes("FileExt")->GetText(), "wmv");
  EXPECT_EQ(VarToStr(general->GetChildValues("OutFormat")), "asf");
  // Asking for the value of a child that is not there gives null and raises nothing, unlike
  // GetNodes with a name, which raises EXMLDocError.
  EXPECT_TRUE(VarIsNull(general->GetChildValues("Nothing")));
  // OutFormat holds just text, so it counts as a text element; General holds elements and does
  // not.
  EXPECT_TRUE(general->GetChildNodes()->GetNodes("OutFormat")->GetIsTextElement());
  EXPECT_FALSE(general->GetIsTextElement());

  TXMLNodeList* video = wmv->GetChildNodes()->GetNodes("Video")->GetChildNodes();
  EXPECT_EQ(video->GetNodes(1)->GetText(), "400");
  // Both BitRate elements have the same name, and a search by name answers with the first, index
  // 0. A search by object finds the exact node, so the last one gives 1.
  EXPECT_EQ(video->IndexOf("BitRate"), 0);
  EXPECT_EQ(video->IndexOf(video->Last()), 1);
  EXPECT_EQ(formats->FindNode("Nothing"), nullptr);
  // The same node answers with the same object.
  EXPECT_EQ(formats->GetNodes(1), wmv);
  EXPECT_EQ(wmv->GetParentNode(), root);
}

TEST(XmlDom, IndexAndNameErrors) {
  TXMLDocument doc;
  doc.LoadFromXML(kCatalogue);
  TXMLNodeList* formats = doc.GetDocumentElement()->GetChildNodes();
  // The message is compared as well as the type, so the error is caught by hand. FAIL leaves the
  // test if nothing is thrown.
  try {
    formats->GetNodes(3);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
  // Valid indexes run from 0 to 2 here, so -1 and 7 test both sides of the range, and Delete
  // checks its index as GetNodes does.
  EXPECT_THROW(formats->GetNodes(-1), EListError);
  EXPECT_THROW(formats->Delete(7), EListError);
  try {
    formats->GetNodes("Nothing");
    FAIL() << "no error";
  } catch (const EXMLDocError& e) {
    EXPECT_EQ(e.Message(), "Node \"Nothing\" not found");
  }
}

TEST(XmlDom, DeletingMovesLaterNodesUpAndKeepsObjectsValid) {
  TXMLDocument doc;
  doc.LoadFromXML(kCatalogue);
  TXMLNodeList* formats = doc.GetDocumentElement()->GetChildNodes();
  // These pointers are taken before the deletion: one to the node to be deleted, one to a node
  // inside it, and one to a later sibling that must survive the shift from index 2 to 0.
  TXMLNode* avi = formats->GetNodes(0);
  TXMLNode* aviGeneral = avi->GetChildNodes()->First();
  TXMLNode* zune = formats->GetNodes(2);

  // Delete answers with the index it removed, so 0 means the first node went, not that nothing
  // happened.
  EXPECT_EQ(formats->Delete(0), 0);
  ASSERT_EQ(formats->GetCount(), 2);
  EXPECT_EQ(VarToStr(formats->GetNodes(0)->GetAttributes("Name")), "WMV");
  // Deleted nodes stay objects that read as empty.
  EXPECT_EQ(avi->GetNodeName(), "");
  EXPECT_EQ(aviGeneral->GetChildNodes()->GetCount(), 0);
  EXPECT_TRUE(VarIsNull(avi->GetAttributes("Name")));

  // By name, the first match goes: WMV, which moved up to index 0. An unknown name gives -1
  // instead of an error, and the list stays as it was.
  EXPECT_EQ(formats->Delete("Format"), 0);
  EXPECT_EQ(formats->Delete("Nothing"), -1);
  EXPECT_EQ(formats->GetCount(), 1);
  // The remaining element is still represented by the object fetched when it stood at index 2.
  EXPECT_EQ(formats->GetNodes(0), zune);
  formats->Clear();
  EXPECT_EQ(formats->GetCount(), 0);
}

// A list read by index remembers where it was; every change of the children reads them anew.
TEST(XmlDom, ListsByIndexFollowEveryChangeOfTheChildren) {
  TXMLDocument doc;
  doc.LoadFromXML("<a><b/><c/><d/></a>");
  TXMLNode* root = doc.GetDocumentElement();
  TXMLNodeList* children = root->GetChildNodes();
  // The list is walked forwards and then backwards, so a remembered position is used in both
  // directions: b, c, d gives "bcddcb". The list pointer is captured by reference, which lets the
  // same lambda read the new list assigned near the end.
  const auto names = [&] {
    String all;
    for (Integer i = 0; i < children->GetCount(); ++i) all += children->GetNodes(i)->GetNodeName();
    for (Integer i = children->GetCount() - 1; i >= 0; --i) all += children->GetNodes(i)->GetNodeName();
    return all;
  };
  EXPECT_EQ(names(), "bcddcb");
  // A failed lookup must not spoil the remembered position, so a valid index is read right after
  // it.
  EXPECT_THROW(children->GetNodes(3), EListError);
  EXPECT_EQ(children->GetNodes(2)->GetNodeName(), "d");
  root->AddChild("x", 1);  // before the child last asked for
  EXPECT_EQ(names(), "bxcddcxb");
  // Reading the last child puts the remembered position behind the one deleted next; x at index 1
  // goes and the later children shift down.
  children->GetNodes(3);
  children->Delete(1);
  EXPECT_EQ(names(), "bcddcb");
  root->AddChild("e");
  EXPECT_EQ(children->GetCount(), 4);
  EXPECT_EQ(children->GetNodes(3)->GetNodeName(), "e");
  // Setting text replaces the element children, so the four nodes become a single text node.
  root->SetText("t");
  ASSERT_EQ(children->GetCount(), 1);
  EXPECT_EQ(children->GetNodes(0)->GetNodeType(), ntText);
  // Loading replaces the whole tree, so the list is fetched again from the new document element.
  doc.LoadFromXML("<a><f/><g/></a>");
  children = doc.GetDocumentElement()->GetChildNodes();
  EXPECT_EQ(names(), "fggf");
}

TEST(XmlDom, ParseErrorsNameReasonAndPlace) {
  TXMLDocument doc;
  const std::pair<const char*, const char*> kCases[] = {
      {"<a>\n  <b></a>", "Start-end tags mismatch at line 2, column 8 (offset 11)"},
      {"", "No document element found"},
      {"<a x=\"1></a>", "offset"},
      {"\x01\xff\xfe junk", "XML parse error"},
  };
  // One document serves all cases, so a failed load must leave it inactive and without a root,
  // ready for the next attempt.
  for (const auto& [xml, expected] : kCases) {
    SCOPED_TRACE(xml);
    try {
      doc.LoadFromXML(xml);
      FAIL() << "parsed";
    } catch (const EXMLDocError& e) {
      EXPECT_NE(e.Message().find(expected), String::npos) << e.Message();
    }
    EXPECT_FALSE(doc.GetActive());
    EXPECT_EQ(doc.GetDocumentElement(), nullptr);
  }
}

TEST(XmlDom, EditAndSaveKeepsAttributeOrder) {
  TXMLDocument doc;
  TXMLNode* root = doc.AddChild("Formats");
  root->SetAttributes("version", Variant("1.0"));
  TXMLNode* format = root->AddChild("Format");
  format->SetAttributes("Name", Variant("WMV"));
  format->SetAttributes("ID", Variant(14));
  format->SetAttributes("Aspect", Variant("4:3"));
  format->SetAttributes("Name", Variant("Zune"));  // a changed attribute keeps its place
  format->SetChildValues("FileExt", Variant("wmv"));
  format->AddChild("Note")->SetText("a < b & c");
  // Assigning null removes the attribute: of Name, ID and Aspect two remain, and ID keeps index 1.
  format->SetAttributes("Aspect", Null());
  EXPECT_EQ(format->GetAttributeCount(), 2);
  EXPECT_EQ(format->GetAttributeName(1), "ID");

  String xml;
  doc.SaveToXML(xml);
  EXPECT_NE(xml.find("<Format Name=\"Zune\" ID=\"14\">"), String::npos) << xml;
  EXPECT_NE(xml.find("<FileExt>wmv</FileExt>"), String::npos) << xml;
  EXPECT_NE(xml.find("a &lt; b &amp; c"), String::npos) << xml;

  TXMLDocument again;
  again.LoadFromXML(xml);
  EXPECT_EQ(again.GetDocumentElement()->GetChildNodes()->First()->GetChildNodes()->GetNodes("Note")->GetText(),
            "a < b & c");
  // XML allows one document element, so a second one at the top level is refused.
  EXPECT_THROW(doc.AddChild("Second"), EXMLDocError);
}

// Indentation would make the text grow with the square of the depth; saved text stays in proportion.
TEST(XmlDom, DeepDocumentSavesInProportionToItsSize) {
  // 5000 start tags of 3 characters and as many end tags of 4 make 35,000 characters, so the saved
  // text must stay below 140,000. One blank per level of indentation would already add about 25
  // million.
  String deep;
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  for (int i = 0; i < 5000; ++i) deep += "</a>";
  TXMLDocument doc;
  doc.LoadFromXML(deep);
  const String xml = doc.GetXML();
  EXPECT_LT(xml.size(), 4 * deep.size());
  TXMLDocument again;
  again.LoadFromXML(xml);
  // Saving what was saved must change nothing more.
  EXPECT_EQ(again.GetXML(), xml);
}

TEST(XmlDom, StreamsFilesAndResources) {
  TResourceStream resource(HInstance, 101, "XML");
  TXMLDocument doc;
  doc.LoadFromStream(&resource);
  EXPECT_EQ(VarToStr(doc.GetDocumentElement()->GetChildNodes()->GetNodes(0)->GetAttributes("Name")), "WMV");

  ScratchDir dir;
  doc.SaveToFile(dir.File("out.xml"));
  TXMLDocument fromFile;
  fromFile.LoadFromFile(dir.File("out.xml"));
  EXPECT_EQ(fromFile.GetXML(), doc.GetXML());
  TStringStream stream;
  doc.SaveToStream(&stream);
  EXPECT_EQ(stream.GetDataString(), doc.GetXML());
  // A file that cannot be opened raises the stream's error, not an XML error.
  EXPECT_THROW(fromFile.LoadFromFile(dir.File("missing.xml")), EFOpenError);
}

}  // namespace
