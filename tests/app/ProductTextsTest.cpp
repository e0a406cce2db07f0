// What the desktop entry, the metainfo and the manual say the program writes is what its profiles
// write. A profile is named as the catalogue names it ("WMA (*.mp3)"), its extension included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "app/MainCommands.h"
#include "core/Formats.h"
#include "rtl/StringList.h"
#include "tests/rtl/ScratchDir.h"

namespace {

String SourceText(const String& Name) {
  std::ifstream in(String(TAVREN_RESOURCES_DIR) + "/" + Name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The part of Text from the first Begin on to the End after it.
String Between(const String& Text, const String& Begin, const String& End) {
  const size_t from = Text.find(Begin);
  if (from == String::npos) return "";
  const size_t to = Text.find(End, from + Begin.size());
  return Text.substr(from, to == String::npos ? String::npos : to - from);
}

String Upper(String Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return Text;
}

TEST(ProductTexts, SayWhatTheProfilesWrite) {
  ScratchDir dir;
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  TStringList profiles;
  FillProfileLines(formats, &profiles);
  std::set<String> written, named;
  for (Integer i = 0; i < formats.GetCount(); ++i) {
    written.insert(Upper(formats.GetRoot().GetItems(i).GetGeneral().GetFileExt()));
    named.insert(formats.GetRoot().GetItems(i).GetName());
  }
  ASSERT_EQ(written, (std::set<String>{"MP3", "WMV"}));
  // What each text says the program turns files into.
  const struct {
    const char* Where;
    String Claim;
  } claims[] = {
      {"the desktop entry", Between(SourceText("desktop/tavren.desktop.in"), "Comment=", "\n")},
      {"the metainfo's summary", Between(SourceText("desktop/tavren.metainfo.xml.in"), "<summary>", "</summary>")},
      {"the metainfo's profiles", Between(SourceText("desktop/tavren.metainfo.xml.in"), "<li>Profiles", "</li>")},
      {"the manual's opening", Between(SourceText("help/help.html.in"), "<p>The converter turns", "</p>")},
      {"the manual's profiles", Between(SourceText("help/help.html.in"), "<p>Choose the output", "</p>")},
  };
  for (const auto& c : claims) {
    SCOPED_TRACE(c.Where);
    ASSERT_FALSE(c.Claim.empty());
    String claim = c.Claim;
    for (Integer i = 0; i < profiles.GetCount(); ++i)
      for (size_t at; (at = claim.find(profiles.GetStrings(i))) != String::npos;)
        claim.erase(at, profiles.GetStrings(i).size());
    for (const String& name : named)
      if (written.count(Upper(name)) == 0 && Upper(name) != "ZUNE") {
        EXPECT_EQ(claim.find(name), String::npos) << name << " files are written by no profile: " << c.Claim;
      }
  }
}

// The manual tells the progress window's two bars apart by where the window places them.
TEST(ProductTexts, TheManualPlacesTheProgressBarsAsTheWindowDoes) {
  const String form = SourceText("app/FormProgress.form");
  auto top = [&](const String& Bar) {
    const String line = Between(Between(form, "object " + Bar + ":", "\n  end"), "Top = ", "\n");
    return line.empty() ? -1 : std::stoi(line.substr(6));
  };
  ASSERT_GE(top("pbTatal"), 0);
  ASSERT_GE(top("pbCurr"), 0);
  const String said = top("pbTatal") < top("pbCurr") ? "the upper bar shows the whole list, the lower bar the current file"
                                                     : "the upper bar shows the current file, the lower bar the whole list";
  const String manual = Between(SourceText("help/help.html.in"), "<h2 id=\"converting\">", "</p>");
  EXPECT_NE(manual.find(said), String::npos) << manual;
}

}  // namespace
