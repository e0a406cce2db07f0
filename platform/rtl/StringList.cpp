/*
 * Keeps lists of strings with an object beside each, and turns them into and out of text,
 * delimited text and name-value pairs. TStrings builds these on a few basic operations such as
 * adding, deleting and reading by index; TStringList stores the items in a vector and can keep
 * them sorted for binary search. TStringList reports its changes through Changing before and
 * Changed after, both silent while an update is open. BeginUpdate and EndUpdate must pair up, so
 * the longer operations here also end the update when an exception passes through.
 */
#include "rtl/StringList.h"

#include <algorithm>
#include <numeric>

#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

TAVREN_CLASS_IMPL(TStrings)
TAVREN_CLASS_IMPL(TStringList)

namespace {

[[noreturn]] void StringListIndexError(Integer Index) {
  throw EStringListError(Format("List index out of bounds (%d)", Index));
}

[[noreturn]] void SortedListError() { throw EStringListError("Operation not allowed on sorted list"); }

// Blanks and control characters; bytes of multi-byte characters are neither.
bool IsBlankOrControl(Char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// ---- TStrings ------------------------------------------------------------------------------

Integer TStrings::Add(const String& S) {
  Integer index = GetCount();
  Insert(index, S);
  return index;
}

// Uses the index Add answers rather than the old count, as a descendant may place the string
// elsewhere.
Integer TStrings::AddObject(const String& S, TObject* AObject) {
  Integer index = Add(S);
  SetObjects(index, AObject);
  return index;
}

void TStrings::AddStrings(TStrings* Strings) {
  BeginUpdate();
  try {
    for (Integer i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->GetStrings(i), Strings->GetObjects(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Copies the separators and quote settings along with the strings. A source that is no TStrings is
// left to TPersistent. The enclosing update makes the clear and the additions one change to
// listeners.
void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    FDelimiter = source->FDelimiter;
    FQuoteChar = source->FQuoteChar;
    FNameValueSeparator = source->FNameValueSeparator;
    FStrictDelimiter = source->FStrictDelimiter;
    AddStrings(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// SetUpdateState runs before the count rises, because TStringList's Changing fires only at count
// 0. Nested updates therefore announce a single change.
void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

// The count drops first so that Changed sees 0 and fires. A call without an open update is
// ignored.
void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// Saves the first item before overwriting it. Strings are set before objects, since the base
// SetStrings deletes and reinserts the item.
void TStrings::Exchange(Integer Index1, Integer Index2) {
  BeginUpdate();
  try {
    String s = GetStrings(Index1);
    TObject* o = GetObjects(Index1);
    SetStrings(Index1, GetStrings(Index2));
    SetObjects(Index1, GetObjects(Index2));
    SetStrings(Index2, s);
    SetObjects(Index2, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// A linear search by CompareStrings, so a descendant's rule on letter case applies here too.
Integer TStrings::IndexOf(const String& S) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(GetStrings(i), S) == 0) return i;
  return -1;
}

// The name ends at the first separator: with '=' as separator, "a=b=c" has the name "a". Strings
// without a separator are passed over, even when their whole text equals Name.
Integer TStrings::IndexOfName(const String& Name) {
  for (Integer i = 0; i < GetCount(); ++i) {
    String s = GetStrings(i);
    auto p = s.find(FNameValueSeparator);
    if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObjects(i) == AObject) return i;
  return -1;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  SetObjects(Index, AObject);
}

// NewIndex counts positions after the item is taken out: moving 0 to 2 in A, B, C, D gives B, C,
// A, D.
void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  try {
    String s = GetStrings(CurIndex);
    TObject* o = GetObjects(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Deleting the item drops its object too, so the object is fetched first and put back with the new
// string.
void TStrings::SetStrings(Integer Index, const String& S) {
  TObject* o = GetObjects(Index);
  Delete(Index);
  InsertObject(Index, S, o);
}

// The base class stores no objects: reading gives null and setting does nothing, until a
// descendant overrides both.
TObject* TStrings::GetObjects(Integer) { return nullptr; }

void TStrings::SetObjects(Integer, TObject*) {}

Integer TStrings::GetCapacity() { return GetCount(); }

void TStrings::SetCapacity(Integer) {}

Integer TStrings::CompareStrings(const String& S1, const String& S2) { return AnsiCompareText(S1, S2); }

// ---- Text ----------------------------------------------------------------------------------

String TStrings::GetText() {
  String result;
  for (Integer i = 0; i < GetCount(); ++i) {
    result += GetStrings(i);
    result += sLineBreak;
  }
  return result;
}

// CR, LF and CR LF each end one line. "a\n\nb" gives "a", an empty string and "b"; a break at the
// very end adds no further string, so "a\n" gives just "a".
void TStrings::SetText(const String& Value) {
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0;
    while (p < Value.size()) {
      std::size_t end = Value.find_first_of("\r\n", p);
      if (end == String::npos) end = Value.size();
      Add(Value.substr(p, end - p));
      p = end;
      if (p < Value.size() && Value[p] == '\r') ++p;
      if (p < Value.size() && Value[p] == '\n') ++p;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

// Starts at the stream's current position, not at its beginning. The text is cut to the bytes that
// arrived, so a short read leaves no trailing zeros.
void TStrings::LoadFromStream(TStream* Stream) {
  Int64 size = Stream->GetSize() - Stream->GetPosition();
  String text;
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    text.resize(static_cast<std::size_t>(Stream->Read(text.data(), static_cast<Integer>(size))));
  }
  SetText(text);
}

void TStrings::SaveToFile(const String& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TStrings::SaveToStream(TStream* Stream) {
  // The Text joins with CR LF, as the edit controls take it; a file written here is read by the
  // system's own tools, whose lines end with LF alone.
  const String text = GetText();
  String file;
  file.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // CR LF becomes one LF by skipping the second character, and a lone CR becomes LF too:
    // "a\r\nb\r" is written as "a\nb\n".
    if (text[i] != '\r') {
      file += text[i];
    } else {
      file += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  Stream->WriteBuffer(file.data(), static_cast<Integer>(file.size()));
}

// ---- Names and values ----------------------------------------------------------------------

String TStrings::GetNames(Integer Index) {
  String s = GetStrings(Index);
  auto p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(0, p);
}

// An empty answer may mean the name is missing, or present with an empty value; IndexOfName tells
// them apart.
String TStrings::GetValues(const String& Name) {
  Integer index = IndexOfName(Name);
  return index >= 0 ? GetValueFromIndex(index) : String();
}

// Setting an empty value removes the entry. For a new name an empty string is added first, so that
// SetStrings has an index to write to.
void TStrings::SetValues(const String& Name, const String& Value) {
  Integer index = IndexOfName(Name);
  if (!Value.empty()) {
    if (index < 0) index = Add(String());
    SetStrings(index, Name + FNameValueSeparator + Value);
  } else if (index >= 0) {
    Delete(index);
  }
}

// A string without a separator has no value (not its text less the first character).
String TStrings::GetValueFromIndex(Integer Index) {
  if (Index < 0) return String();
  String s = GetStrings(Index);
  auto p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(p + 1);
}

// An empty value deletes the string. A negative index adds one with an empty name, such as "=x"
// for the value "x".
void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
  if (!Value.empty()) {
    if (Index < 0) Index = Add(String());
    SetStrings(Index, GetNames(Index) + FNameValueSeparator + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

// ---- Delimited text ------------------------------------------------------------------------

String TStrings::GetDelimitedText() {
  Integer count = GetCount();
  // A lone empty string is written as two quotes, because empty text would read back as an empty
  // list. Two empty strings need no quotes: the delimiter between them is enough.
  if (count == 1 && GetStrings(0).empty()) return String(2, FQuoteChar);
  String result;
  for (Integer i = 0; i < count; ++i) {
    String s = GetStrings(i);
    // Quotes whatever SetDelimitedText would otherwise split. With comma and double quote, the
    // strings a b and c"d become "a b","c""d"; in strict mode blanks do not split, so a b stays
    // bare.
    bool quote = std::any_of(s.begin(), s.end(), [this](Char c) {
      return c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && IsBlankOrControl(c));
    });
    if (i > 0) result += FDelimiter;
    result += quote ? AnsiQuotedStr(s, FQuoteChar) : s;
  }
  return result;
}

// Unless strict, blanks around items are dropped and also separate them: "a b,c" gives a, b and c,
// while strict mode gives "a b" and c. Two delimiters in a row yield an empty string between them.
void TStrings::SetDelimitedText(const String& Value) {
  const std::size_t n = Value.size();
  auto skipBlanks = [&](std::size_t& p) {
    if (!FStrictDelimiter)
      while (p < n && IsBlankOrControl(Value[p])) ++p;
  };
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0;
    skipBlanks(p);
    while (p < n) {
      String s;
      if (Value[p] == FQuoteChar) {
        // Doubled quotes stand for one; an unclosed quote runs to the end of the text.
        ++p;
        while (p < n) {
          if (Value[p] == FQuoteChar) {
            if (p + 1 < n && Value[p + 1] == FQuoteChar) {
              s += FQuoteChar;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += Value[p++];
        }
      } else {
        // May stop at once on a delimiter; the empty string is added and the delimiter consumed
        // below, so the loop still advances.
        std::size_t start = p;
        while (p < n && Value[p] != FDelimiter && (FStrictDelimiter || !IsBlankOrControl(Value[p]))) ++p;
        s = Value.substr(start, p - start);
      }
      Add(s);
      skipBlanks(p);
      if (p < n && Value[p] == FDelimiter) {
        if (p + 1 == n) Add(String());  // a delimiter at the very end ends an empty string
        ++p;
        skipBlanks(p);
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Comma text is delimited text with fixed settings, so the list's own are swapped out for the call
// and put back afterwards.
String TStrings::GetCommaText() {
  Char delimiter = FDelimiter, quote = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = ',';
  FQuoteChar = '"';
  FStrictDelimiter = false;
  String result = GetDelimitedText();
  FDelimiter = delimiter;
  FQuoteChar = quote;
  FStrictDelimiter = strict;
  return result;
}

void TStrings::SetCommaText(const String& Value) {
  Char delimiter = FDelimiter, quote = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = ',';
  FQuoteChar = '"';
  FStrictDelimiter = false;
  // The list's own settings must come back even when parsing raises, or later delimited text would
  // use the comma format.
  try {
    SetDelimitedText(Value);
  } catch (...) {
    FDelimiter = delimiter;
    FQuoteChar = quote;
    FStrictDelimiter = strict;
    throw;
  }
  FDelimiter = delimiter;
  FQuoteChar = quote;
  FStrictDelimiter = strict;
}

// ---- TStringList ---------------------------------------------------------------------------

TStringList::~TStringList() {
  // Nobody is told about the list going away.
  FOnChange = nullptr;
  FOnChanging = nullptr;
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= static_cast<Integer>(FList.size())) StringListIndexError(Index);
}

// Stays silent inside an update; the outermost EndUpdate brings the one notice through
// SetUpdateState.
void TStringList::Changed() {
  if (GetUpdateCount() == 0) FOnChange(this);
}

void TStringList::Changing() {
  if (GetUpdateCount() == 0) FOnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

// Searching, sorting and duplicate checks go through this one rule, which keeps them in agreement
// about which strings are equal.
Integer TStringList::CompareStrings(const String& S1, const String& S2) {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

// In a sorted list Find replaces the index with the place that keeps the order, whether or not the
// string is there. With dupIgnore the existing item's index is answered and AObject is not stored;
// with dupAccept the new item goes in front of its equals.
Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer index = GetCount();
  if (FSorted && Find(S, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, S, AObject);
  return index;
}

// Checks neither the index nor the sorted state; callers settle both first.
void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list changes nothing, so no notice goes out.
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

void TStringList::Delete(Integer Index) {
  // The check comes before Changing, so a bad index raises without announcing a change.
  CheckIndex(Index);
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

// Swaps string and object together in place, with one pair of notices instead of the several steps
// TStrings takes.
void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

// Binary search, meaningful when the list is in CompareStrings order. Index receives the match, or
// the place to insert when there is none: in a, b, b, c the string "bb" gives 3.
bool TStringList::Find(const String& S, Integer& Index) {
  bool found = false;
  Integer low = 0, high = GetCount() - 1;
  while (low <= high) {
    Integer mid = low + (high - low) / 2;
    Integer c = CompareStrings(FList[mid].FString, S);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // Without accepted duplicates a match is unique: low becomes mid while high is mid - 1,
        // ending the loop there. With dupAccept the search goes on to the left, so in a, b, b, c
        // looking for b answers 1, the first of them.
        if (FDuplicates != dupAccept) low = mid;
      }
    }
  }
  Index = low;
  return found;
}

// Sorted lists use Find, unsorted ones the linear search.
Integer TStringList::IndexOf(const String& S) {
  if (!FSorted) return TStrings::IndexOf(S);
  Integer index;
  return Find(S, index) ? index : -1;
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

// A sorted list chooses positions itself, so inserting at a given one is refused. Index may equal
// the count, which appends.
void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
  if (FSorted) SortedListError();
  if (Index < 0 || Index > GetCount()) StringListIndexError(Index);
  InsertItem(Index, S, AObject);
}

String TStringList::GetStrings(Integer Index) {
  CheckIndex(Index);
  return FList[Index].FString;
}

// Refused on a sorted list, where new text could break the order Find depends on. The object stays
// with the item.
void TStringList::SetStrings(Integer Index, const String& S) {
  if (FSorted) SortedListError();
  CheckIndex(Index);
  Changing();
  FList[Index].FString = S;
  Changed();
}

TObject* TStringList::GetObjects(Integer Index) {
  CheckIndex(Index);
  return FList[Index].FObject;
}

// Allowed on a sorted list, as objects play no part in the order.
void TStringList::SetObjects(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  FList[Index].FObject = AObject;
  Changed();
}

// A capacity below the count raises. One between the count and the present capacity has no effect,
// since reserve does not shrink.
void TStringList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < GetCount()) throw EStringListError(Format("List capacity out of bounds (%d)", NewCapacity));
  FList.reserve(NewCapacity);
}

Integer TStringList::CompareItems(TStringList* List, Integer Index1, Integer Index2) {
  return List->CompareStrings(List->FList[Index1].FString, List->FList[Index2].FString);
}

void TStringList::Sort() { CustomSort(&CompareItems); }

// Does nothing on a sorted list, so a custom order cannot replace the one Find needs.
void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (!FSorted && GetCount() > 1) SortItems(Compare);
}

// Compare sees the list as it was before sorting, by index, until the new order is put in place.
void TStringList::SortItems(const TStringListSortCompare& Compare) {
  // Sorts indices instead of items: c, a, b gives the order 1, 2, 0. The sort is stable, so equal
  // strings keep their relative order.
  std::vector<Integer> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
  // Announced after the comparisons but before items are moved out, so listeners still see the old
  // list intact, and a Compare that raises causes no notice.
  Changing();
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.size());
  for (Integer i : order) sorted.push_back(std::move(FList[i]));
  FList = std::move(sorted);
  Changed();
}

// Sorting must come before the flag is set, because Sort does nothing once FSorted is true.
// Turning it off leaves the strings in their present order.
void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  if (Value) Sort();
  FSorted = Value;
}

// A sorted list is put in order again through SortItems directly, since Sort would skip it. An
// unsorted list keeps its order.
void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // Find searches in the new order, so the list must be in it.
  if (FSorted && GetCount() > 1) SortItems(&CompareItems);
}
