#pragma once
// Holds what a class publishes, read from its type information, against lists of names: a form
// text may set those and nothing else on it, and the writer stores no other.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "rtl/TypInfo.h"

// What every control publishes through the framework's component and control classes.
inline constexpr char kPublishedByEveryControl[] = "Name Tag Left Top Width Height Cursor Hint HelpType HelpKeyword "
                                                   "HelpContext";

// One class and what it publishes: the names of Lists (each separated by blanks) and, with Alike,
// the whole list of that class too.
struct TPublishedList {
  TClass Class;
  std::vector<const char*> Lists;
  TClass Alike = nullptr;
};

inline std::set<String> PublishedNames(TClass AClass) {
  std::set<String> names;
  for (const TPropInfo* info : GetPropList(AClass)) names.insert(info->Name);
  return names;
}

// Passes when the class publishes exactly its list; otherwise names what is missing or extra.
inline ::testing::AssertionResult PublishesItsList(const TPublishedList& List) {
  std::set<String> expected;
  if (List.Alike) expected = PublishedNames(List.Alike);
  for (const char* names : List.Lists) {
    std::istringstream words(names);
    for (String word; words >> word;) expected.insert(word);
  }
  const std::set<String> published = PublishedNames(List.Class);
  std::vector<String> missing, extra;
  std::set_difference(expected.begin(), expected.end(), published.begin(), published.end(),
                      std::back_inserter(missing));
  std::set_difference(published.begin(), published.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  if (missing.empty() && extra.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure() << List.Class->Name;
  if (!missing.empty()) failure << "\n  not published:";
  for (const String& name : missing) failure << ' ' << name;
  if (!extra.empty()) failure << "\n  published besides:";
  for (const String& name : extra) failure << ' ' << name;
  return failure;
}
