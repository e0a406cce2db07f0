/*
 * Runs the registry classes and the ini-style interface over them against a file in a scratch
 * folder. The fixture redirects the config folder through an environment variable before a test
 * body runs, so every TRegistry and TRegistryIniFile made there works on that test's own store.
 * Tests mostly write through one object and read through another, and compare lists of names as
 * one joined string.
 */
#include "rtl/Registry.h"

#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "ScratchDir.h"
#include "rtl/StringList.h"

namespace {

// Points the registry at a scratch folder for the test's duration.
class RegistryTest : public testing::Test {
 protected:
  // Must stay declared before FConfigDir, whose initialiser calls FDir.File. Destruction runs the
  // other way, so the variable is restored before the folder is removed.
  ScratchDir FDir;

 private:
  // File only joins the path, so the "config" folder does not exist yet when a test starts.
  ScopedEnv FConfigDir{"TAVREN_CONFIG_DIR", FDir.File("config")};
};

// Puts a bar between entries, none before the first. An empty last entry therefore shows as a
// trailing bar, and an empty list gives an empty text.
String RegistryJoined(TStrings* strings) {
  String text;
  for (Integer i = 0; i < strings->GetCount(); ++i) text += (i ? "|" : "") + strings->GetStrings(i);
  return text;
}

TEST_F(RegistryTest, KeysAndValuesPersistInTheConfigFolder) {
  EXPECT_EQ(TRegistry::FileName(), FDir.File("config") + "/registry.ini");
  {
    // This scope destroys the writing object first, so the reads further down cannot be answered
    // from its own state.
    TRegistry reg;
    EXPECT_EQ(reg.GetRootKey(), HKEY_CURRENT_USER);
    // With false a missing key is refused; with true, on the next line, it is created along with
    // its missing parents.
    EXPECT_FALSE(reg.OpenKey("Software\\Tavren\\Bars", false));
    ASSERT_TRUE(reg.OpenKey("Software\\Tavren\\Bars", true));
    EXPECT_EQ(reg.GetCurrentPath(), "Software\\Tavren\\Bars");
    reg.WriteString("Layout", "docked");
    reg.WriteInteger("BarCount", 3);
    reg.WriteBool("Visible", true);
    // An empty name stands for the key's default value.
    reg.WriteString("", "default");
  }
  TRegistry reg;
  EXPECT_TRUE(reg.KeyExists("\\software\\tavren"));  // parents exist; names ignore letter case
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Tavren\\bars", false));
  EXPECT_EQ(reg.ReadString("layout"), "docked");
  EXPECT_EQ(reg.ReadInteger("BarCount"), 3);
  EXPECT_TRUE(reg.ReadBool("Visible"));
  EXPECT_EQ(reg.ReadString(""), "default");
  EXPECT_EQ(reg.ReadString("Missing"), "");
  EXPECT_TRUE(reg.ValueExists("BARCOUNT"));
  EXPECT_FALSE(reg.ValueExists("Missing"));
  TStringList names;
  reg.GetValueNames(&names);
  // Names come back in the order and letter case they were written. The fourth one is the empty
  // default name, hence the bar at the end.
  EXPECT_EQ(RegistryJoined(&names), "Layout|BarCount|Visible|");
}

TEST_F(RegistryTest, TypeMismatchAndReadOnlyRaise) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Tavren", true));
  reg.WriteString("Name", "text");
  try {
    // Must throw: the value was written as a string, and FAIL is reached only if the read returns.
    reg.ReadInteger("Name");
    FAIL() << "read";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'Name'");
  }
  // A missing value raises here, while ReadString answers a missing name with an empty text.
  EXPECT_THROW(reg.ReadBool("Missing"), ERegistryException);
  EXPECT_EQ(reg.ReadString("Name"), "text");

  // Opened while reg is still alive, so the reader also shows that a write is visible to other
  // objects without closing the writer.
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly("Software\\Tavren"));
  EXPECT_THROW(reader.WriteString("Name", "changed"), ERegistryException);
  EXPECT_EQ(reader.ReadString("Name"), "text");
}

TEST_F(RegistryTest, RootsAndSubkeys) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\A\\One", true));
  // The leading backslash starts from the root even though One is open. That makes Two a sibling
  // of One in the list below, not its child.
  ASSERT_TRUE(reg.OpenKey("\\Software\\A\\Two", true));
  reg.WriteInteger("x", 1);
  ASSERT_TRUE(reg.OpenKey("\\Software\\A", false));
  EXPECT_TRUE(reg.HasSubKeys());
  TStringList keys;
  reg.GetKeyNames(&keys);
  EXPECT_EQ(RegistryJoined(&keys), "One|Two");

  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg.KeyExists("Software\\A"));  // another root, another tree
  reg.SetRootKey(HKEY_CURRENT_USER);

  // Deleting takes the whole subtree, Two included, but leaves the parent. Repeating it returns
  // false because the key is gone.
  EXPECT_TRUE(reg.DeleteKey("\\Software\\A"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\A\\Two"));
  EXPECT_TRUE(reg.KeyExists("\\Software"));
  EXPECT_FALSE(reg.DeleteKey("\\Software\\A"));
}

TEST_F(RegistryTest, DeleteValue) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Tavren", true));
  reg.WriteInteger("Count", 1);
  // The name matches whatever its letter case; a second delete finds nothing and returns false.
  EXPECT_TRUE(reg.DeleteValue("count"));
  EXPECT_FALSE(reg.ValueExists("Count"));
  EXPECT_FALSE(reg.DeleteValue("Count"));
}

TEST_F(RegistryTest, IniFileInterfaceOverTheRegistry) {
  // Each section becomes a subkey of this path, so "Main" is reachable below as BarManager\Main.
  TRegistryIniFile ini("Software\\Tavren\\BarManager");
  ini.WriteInteger("Main", "BarCount", 2);
  ini.WriteBool("Bar0", "Visible", true);
  ini.WriteString("Bar0", "Caption", "Tools");
  EXPECT_EQ(ini.ReadInteger("main", "barcount", 0), 2);
  EXPECT_TRUE(ini.ReadBool("Bar0", "Visible", false));
  EXPECT_EQ(ini.ReadString("Bar1", "Caption", "none"), "none");
  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(RegistryJoined(&list), "Main|Bar0");
  // The list still holds the section names; the call replaces them instead of appending. True is
  // stored as the text 1.
  ini.ReadSectionValues("Bar0", &list);
  EXPECT_EQ(RegistryJoined(&list), "Visible=1|Caption=Tools");

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Tavren\\BarManager\\Main", false));
  reg.WriteInteger("Typed", 7);  // a typed value reads through the ini interface as its text
  EXPECT_EQ(ini.ReadString("Main", "Typed", ""), "7");
  EXPECT_EQ(reg.GetDataType("Typed"), rdInteger);
  // The ini interface stores text even from WriteInteger, so BarCount is a string although it
  // reads back as 2.
  EXPECT_EQ(reg.GetDataType("BarCount"), rdString);
  EXPECT_EQ(reg.GetDataType("Missing"), rdUnknown);

  ini.EraseSection("Bar0");
  ini.DeleteKey("Main", "Typed");
  ini.ReadSections(&list);
  EXPECT_EQ(RegistryJoined(&list), "Main");
  EXPECT_FALSE(ini.ValueExists("Main", "Typed"));
}

TEST_F(RegistryTest, IniSectionsWithALeadingBackslashAreKeyPathsFromTheRoot) {
  TRegistryIniFile ini("Software\\Tavren");
  ini.WriteInteger("\\Software\\Example\\Bar0", "Row", 3);
  // The trailing backslash adds no level: this is the parent key of the Bar0 written above.
  ini.WriteInteger("\\Software\\Example\\", "BarCount", 1);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Example\\Bar0", false));
  EXPECT_EQ(reg.ReadString("Row"), "3");
  EXPECT_FALSE(reg.KeyExists("\\Software\\Tavren\\Software"));
  EXPECT_EQ(ini.ReadInteger("\\Software\\Example\\", "BarCount", 0), 1);
  // Erasing a section removes its subkeys too, so Bar0 goes with it.
  ini.EraseSection("\\Software\\Example\\");
  EXPECT_FALSE(reg.KeyExists("\\Software\\Example"));
}

}  // namespace
