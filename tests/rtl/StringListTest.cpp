/*
 * Checks the string list: sorted insertion and lookup, the quoted and delimited text forms, line
 * splitting, name=value pairs, attached objects, change events and files. Settings such as
 * sorting, case sensitivity and the delimiter steer later calls, so the tests set them before
 * adding items or parsing text. Contents are compared as whole vectors through `Items`, which
 * checks order and count together.
 */
#include "rtl/StringList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "rtl/Streams.h"

namespace {

// Copies the strings out by index, so that a failing comparison prints the whole list and not just
// one item.
std::vector<String> Items(TStrings& list) {
  std::vector<String> items;
  for (Integer i = 0; i < list.GetCount(); ++i) items.push_back(list.GetStrings(i));
  return items;
}

// Counts the two list events. Its methods take the sender and ignore it, since only the number of
// calls matters here.
class TChangeCounter : public TObject {
 public:
  void Change(TObject*) { ++Changes; }
  void Changing(TObject*) { ++Changings; }
  int Changes = 0, Changings = 0;
};

}  // namespace

TEST(StringList, SortedAddFollowsDuplicatesAndCase) {
  // The strings arrive as b, A, c, a. Without case, "a" equals the "A" already there: `dupIgnore`
  // drops it, and `dupAccept` puts it in front of its equal. With case they are different strings,
  // so `dupIgnore` keeps both, the small letter first.
  struct Case { TDuplicates dup; bool caseSensitive; std::vector<String> expected; };
  const Case kCases[] = {
      {dupIgnore, false, {"A", "b", "c"}},
      {dupAccept, false, {"a", "A", "b", "c"}},
      {dupIgnore, true, {"a", "A", "b", "c"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.dup << " " << c.caseSensitive);
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.dup);
    list.SetCaseSensitive(c.caseSensitive);
    for (const char* s : {"b", "A", "c", "a"}) list.Add(s);
    EXPECT_EQ(Items(list), c.expected);
  }

  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  list.Add("x");
  try {
    // Case does not count by default, so "X" is a duplicate of "x".
    list.Add("X");
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }
  EXPECT_EQ(list.Add("y"), 1);
  list.SetDuplicates(dupIgnore);
  EXPECT_EQ(list.Add("Y"), 1);  // the index of the one already there
  // A sorted list chooses the place itself, so inserting or replacing at a given index is refused;
  // either could break the order that `Find` relies on.
  EXPECT_THROW(list.Insert(0, "w"), EStringListError);
  EXPECT_THROW(list.SetStrings(0, "w"), EStringListError);
}

TEST(StringList, FindAndIndexOf) {
  TStringList list;
  for (const char* s : {"pear", "Apple", "fig"}) list.Add(s);
  EXPECT_EQ(list.IndexOf("APPLE"), 1);  // unsorted: a linear search, without case
  list.SetSorted(true);
  EXPECT_EQ(Items(list), (std::vector<String>{"Apple", "fig", "pear"}));
  Integer index = -1;
  EXPECT_TRUE(list.Find("FIG", index));
  EXPECT_EQ(index, 1);
  // On a miss the index is still set: "grape" belongs between "fig" at 1 and "pear" at 2, hence 2.
  EXPECT_FALSE(list.Find("grape", index));
  EXPECT_EQ(index, 2);  // where it would go
  EXPECT_EQ(list.IndexOf("grape"), -1);

  // Turning case sensitivity on re-sorts, so Find still works.
  list.Clear();
  list.SetDuplicates(dupAccept);
  for (const char* s : {"b", "B", "a", "A"}) list.Add(s);
  // An equal string goes in front of the one already there, so the list stands as A, a, B, b until
  // this call. Sorting again gives a, A, b, B, which moves "B" from 2 to 3.
  list.SetCaseSensitive(true);
  EXPECT_EQ(Items(list), (std::vector<String>{"a", "A", "b", "B"}));
  EXPECT_TRUE(list.Find("B", index));
  EXPECT_EQ(index, 3);
}

TEST(StringList, CommaTextBothWays) {
  // An item is quoted when it holds a blank, a comma or a quote, and inner quotes are doubled. An
  // empty item among others is written as nothing, but a lone empty item needs `""` to differ from
  // an empty list.
  struct Out { std::vector<String> items; const char* text; };
  const Out kOut[] = {
      {{"a", "b c", "d\"e", ""}, "a,\"b c\",\"d\"\"e\","},
      {{""}, "\"\""},
      {{}, ""},
      {{"x,y", "tab\there"}, "\"x,y\",\"tab\there\""},
      {{"caf\xC3\xA9"}, "caf\xC3\xA9"},  // letters beyond ASCII are not blanks
  };
  for (const auto& c : kOut) {
    SCOPED_TRACE(c.text);
    TStringList list;
    for (const auto& s : c.items) list.Add(s);
    EXPECT_EQ(list.GetCommaText(), c.text);
  }

  // Blanks separate items as commas do, yet blanks around a comma add none. Two commas in a row,
  // or one at the end, make an empty item; an unclosed quote runs to the end of the text.
  struct In { const char* text; std::vector<String> items; };
  const In kIn[] = {
      {"a, b ,\"c d\",,\"e\"\"f\"", {"a", "b", "c d", "", "e\"f"}},
      {"a b", {"a", "b"}},
      {"a,", {"a", ""}},
      {"  ", {}},
      {"\"unclosed, still", {"unclosed, still"}},
      {"\"\"", {""}},
  };
  for (const auto& c : kIn) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(Items(list), c.items);
  }
}

TEST(StringList, DelimitedTextWithOwnDelimiterAndStrictness) {
  // Strict means that only the delimiter separates: "a b" stays one item and " c" keeps its blank,
  // also when written back. Otherwise blanks split too, so the text returns as `a;b;c;'d;e'`.
  struct Case { bool strict; const char* text; std::vector<String> items; const char* back; };
  const Case kCases[] = {
      {true, "a b; c;'d;e'", {"a b", " c", "d;e"}, "a b; c;'d;e'"},
      {false, "a b; c;'d;e'", {"a", "b", "c", "d;e"}, "a;b;c;'d;e'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.strict);
    TStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    list.SetStrictDelimiter(c.strict);
    // Parsing uses the three settings above, so they must be in place first.
    list.SetDelimitedText(c.text);
    EXPECT_EQ(Items(list), c.items);
    EXPECT_EQ(list.GetDelimitedText(), c.back);
    // CommaText keeps its own rules and leaves the list's settings alone.
    EXPECT_EQ(list.GetDelimiter(), ';');
    // The result is not needed; the call is made to see that the list's own quote character
    // survives it.
    list.GetCommaText();
    EXPECT_EQ(list.GetQuoteChar(), '\'');
  }
}

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
  // CR LF counts as one break, but LF CR as two. A break ends a line, so a final one adds no empty
  // item, and "\r\n" alone is one empty line.
  struct Case { const char* text; std::vector<String> items; };
  const Case kCases[] = {
      {"a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\r", {"", ""}},
      {"", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Items(list), c.items);
  }
  TStringList list;
  list.SetText("one\ntwo");
  EXPECT_EQ(list.GetText(), "one\r\ntwo\r\n");
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  list.SetText("x=1\ny=2=3\nz");
  EXPECT_EQ(list.GetNames(1), "y");
  // "z" has no separator, so it has no name and no value, and `IndexOfName` does not find it. In
  // "y=2=3" the first separator splits and the rest belongs to the value.
  EXPECT_EQ(list.GetNames(2), "");
  EXPECT_EQ(list.GetValues("Y"), "2=3");
  EXPECT_EQ(list.GetValueFromIndex(2), "");
  EXPECT_EQ(list.IndexOfName("z"), -1);
  // An empty value removes the pair, so "y" moves down to index 0, the item that
  // `SetValueFromIndex` changes below. The unknown name "w" is appended.
  list.SetValues("x", "");
  list.SetValues("w", "5");
  list.SetValueFromIndex(0, "9");
  EXPECT_EQ(Items(list), (std::vector<String>{"y=9", "z", "w=5"}));
  list.SetNameValueSeparator(':');
  list.Add("k:v");
  EXPECT_EQ(list.GetValues("K"), "v");
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
  // The objects live on the stack and are declared before the list, so they outlast the pointers
  // it holds.
  TObject a, b;
  TStringList list;
  list.AddObject("one", &a);
  list.AddObject("two", &b);
  list.Add("three");
  // Moving gives two, three, one; the exchange then gives three, two, one.
  list.Move(0, 2);
  list.Exchange(0, 1);
  EXPECT_EQ(Items(list), (std::vector<String>{"three", "two", "one"}));
  EXPECT_EQ(list.IndexOfObject(&a), 2);
  EXPECT_EQ(list.GetObjects(1), &b);

  // The callback gets indexes, not strings. The sizes are cast before subtracting, because an
  // unsigned difference could not be negative.
  list.CustomSort([](TStringList* l, Integer i, Integer j) {
    return static_cast<Integer>(l->GetStrings(i).size()) - static_cast<Integer>(l->GetStrings(j).size());
  });
  EXPECT_EQ(Items(list), (std::vector<String>{"two", "one", "three"}));  // stable for equal lengths
  EXPECT_EQ(list.GetObjects(1), &a);

  // The copy starts with an item and a delimiter of its own, to show that `Assign` replaces both.
  TStringList copy;
  copy.SetDelimiter(';');
  copy.Add("gone");
  list.SetDelimiter('|');
  copy.Assign(&list);
  EXPECT_EQ(Items(copy), Items(list));
  EXPECT_EQ(copy.GetObjects(0), &b);
  EXPECT_EQ(copy.GetDelimiter(), '|');
  try {
    list.GetStrings(3);
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
}

TEST(StringList, ChangeEventsAreHeldDuringUpdates) {
  TChangeCounter counter;
  TStringList list;
  list.SetOnChange(MakeEvent<&TChangeCounter::Change>(&counter));
  list.SetOnChanging(MakeEvent<&TChangeCounter::Changing>(&counter));
  list.Add("a");
  EXPECT_EQ(counter.Changes, 1);
  EXPECT_EQ(counter.Changings, 1);

  // The calls nest. Two edits inside add a single change, reported by the outermost `EndUpdate`,
  // and a single changing event, so both counters go from 1 to 2.
  list.BeginUpdate();
  list.BeginUpdate();
  list.SetCommaText("x,y,z");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(counter.Changes, 1);
  list.EndUpdate();
  EXPECT_EQ(counter.Changes, 2);
  EXPECT_EQ(counter.Changings, 2);
}

TEST(StringList, FileRoundTrip) {
  // The process id keeps test programs running at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("stringlist-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const String path = (dir / "lines.txt").string();

  TStringList list;
  list.SetText("first\ncaf\xC3\xA9\n\nlast");
  list.SaveToFile(path);
  TStringList loaded;
  loaded.Add("old");
  loaded.LoadFromFile(path);
  EXPECT_EQ(Items(loaded), Items(list));

  TMemoryStream stream;
  list.SaveToStream(&stream);
  // A text file here ends its lines with LF alone, though the Text joins with CR LF.
  EXPECT_EQ(String(static_cast<const char*>(stream.GetMemory()), static_cast<size_t>(stream.GetSize())),
            "first\ncaf\xC3\xA9\n\nlast\n");
  // Six bytes skip "first" and its LF, leaving three lines, the middle one empty; the count after
  // the failed load below refers to these.
  stream.SetPosition(6);  // reading starts where the stream stands
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(loaded.GetStrings(0), "caf\xC3\xA9");

  EXPECT_THROW(loaded.LoadFromFile((dir / "missing.txt").string()), EFOpenError);
  EXPECT_EQ(loaded.GetCount(), 3);  // a failed load keeps the list
  std::filesystem::remove_all(dir);
}
