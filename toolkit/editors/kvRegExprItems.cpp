// Character items, quantifiers, states and state sets of the regular-expression masks.

#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "rtl/FormatSettings.h"
#include "rtl/UnicodeCase.h"
#include "toolkit/editors/kvRegExpr.h"

namespace {

// Tests characters against mask items and computes which positions a set of states leads to. A
// step gathers the successors of the members, walks them in order through the block states, and
// keeps the positions whose item accepts the character. That character is passed by reference
// through the whole step, so a case-insensitive match changes what later tests see, and the order
// of the links matters. States point to their successors without owning them.
char32_t SeparatorChar(Char c) { return char32_t(Byte(c)); }

// Compares the whole upper-cased strings, so 'a' and 'A' match because both give "A".
bool SameUpper(char32_t a, char32_t b) {
  return Utf8UpperCase(Utf8Encode(a)) == Utf8UpperCase(Utf8Encode(b));
}

}  // namespace

// ---- Errors --------------------------------------------------------------------------------

String TkvRegExprError::FullText() const {
  String s;
  if (Line > 0) {
    s = ResourceStringText(skvEditLine) + std::to_string(Line);
    // The column appears only together with a line; with Column 0 the prefix is just the line and
    // a colon.
    if (Column > 0) s += ", " + ResourceStringText(skvEditChar) + std::to_string(Column);
    s += ": ";
  }
  return s + Message;
}

EkvRegExprError::EkvRegExprError(TkvRegExprErrors AErrors) : EkvEditError(""), FErrors(std::move(AErrors)) {}

// ---- Character items -----------------------------------------------------------------------

bool TkvRegExprSymbol::Accepts(char32_t& ch, bool CaseInsensitive) const {
  // An exact match is settled first and needs no case conversion.
  if (ch == FChar) return true;
  if (!CaseInsensitive || !SameUpper(ch, FChar)) return false;
  // The mask's case wins: 'A' typed against the symbol 'a' leaves 'a' in ch.
  ch = FChar;
  return true;
}
std::unique_ptr<TkvRegExprItem> TkvRegExprSymbol::Copy() const { return std::make_unique<TkvRegExprSymbol>(FChar); }

// The setting is read at each test, as it is in Literal, so both follow a changed separator
// without compiling the mask again. Case folding plays no part.
bool TkvRegExprTimeSeparator::Accepts(char32_t& ch, bool) const { return ch == SeparatorChar(FormatSettings.TimeSeparator); }
std::unique_ptr<TkvRegExprItem> TkvRegExprTimeSeparator::Copy() const { return std::make_unique<TkvRegExprTimeSeparator>(); }
bool TkvRegExprTimeSeparator::Literal(char32_t& c) const { c = SeparatorChar(FormatSettings.TimeSeparator); return true; }

bool TkvRegExprDateSeparator::Accepts(char32_t& ch, bool) const { return ch == SeparatorChar(FormatSettings.DateSeparator); }
std::unique_ptr<TkvRegExprItem> TkvRegExprDateSeparator::Copy() const { return std::make_unique<TkvRegExprDateSeparator>(); }
bool TkvRegExprDateSeparator::Literal(char32_t& c) const { c = SeparatorChar(FormatSettings.DateSeparator); return true; }

// Both ends are included; a range whose low end lies above its high end accepts nothing.
bool TkvRegExprSubrange::Accepts(char32_t& ch, bool) const { return FLow <= ch && ch <= FHigh; }
std::unique_ptr<TkvRegExprItem> TkvRegExprSubrange::Copy() const { return std::make_unique<TkvRegExprSubrange>(FLow, FHigh); }

bool TkvRegExprUserEnumeration::Accepts(char32_t& ch, bool CaseInsensitive) const {
  bool found = false;
  // The first item that accepts ends the scan, so it decides the case left in ch. An empty list
  // finds nothing, which makes the plain form refuse every character and the inverse form accept
  // every one.
  for (const auto& item : FItems)
    if (item->Accepts(ch, CaseInsensitive)) { found = true; break; }
  return found != FInverse;
}
std::unique_ptr<TkvRegExprItem> TkvRegExprUserEnumeration::Copy() const {
  auto copy = std::make_unique<TkvRegExprUserEnumeration>(FInverse);
  for (const auto& item : FItems) copy->Add(item->Copy());
  return copy;
}

// Only the ASCII digits count; digits of other scripts fall to the inverse form.
bool TkvRegExprDigit::Accepts(char32_t& ch, bool) const { return (ch >= '0' && ch <= '9') != FInverse; }
std::unique_ptr<TkvRegExprItem> TkvRegExprDigit::Copy() const { return std::make_unique<TkvRegExprDigit>(FInverse); }

bool TkvRegExprIdLetter::Accepts(char32_t& ch, bool) const {
  // ASCII only, so an accented letter is not an identifier letter.
  const bool id = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  return id != FInverse;
}
std::unique_ptr<TkvRegExprItem> TkvRegExprIdLetter::Copy() const { return std::make_unique<TkvRegExprIdLetter>(FInverse); }

bool TkvRegExprSpace::Accepts(char32_t& ch, bool) const {
  // Character 0 counts as blank, while the vertical tab (11) and the no-break space do not.
  const bool blank = ch == ' ' || ch == 0 || ch == 9 || ch == 10 || ch == 12 || ch == 13;
  return blank != FInverse;
}
std::unique_ptr<TkvRegExprItem> TkvRegExprSpace::Copy() const { return std::make_unique<TkvRegExprSpace>(FInverse); }

bool TkvRegExprAll::Accepts(char32_t&, bool) const { return true; }
std::unique_ptr<TkvRegExprItem> TkvRegExprAll::Copy() const { return std::make_unique<TkvRegExprAll>(); }

// ---- Quantifiers ---------------------------------------------------------------------------

std::unique_ptr<TkvRegExprQuantifier> TkvRegExprSimpleQuantifier::Copy() const { return std::make_unique<TkvRegExprSimpleQuantifier>(); }
std::unique_ptr<TkvRegExprQuantifier> TkvRegExprQuestionQuantifier::Copy() const { return std::make_unique<TkvRegExprQuestionQuantifier>(); }
std::unique_ptr<TkvRegExprQuantifier> TkvRegExprStarQuantifier::Copy() const { return std::make_unique<TkvRegExprStarQuantifier>(); }
std::unique_ptr<TkvRegExprQuantifier> TkvRegExprPlusQuantifier::Copy() const { return std::make_unique<TkvRegExprPlusQuantifier>(); }

// ---- States --------------------------------------------------------------------------------

void TkvRegExprState::AddNexts(const TkvRegExprStates& Set) {
  // Links are appended without a check for duplicates; the walks filter repeated positions.
  for (TkvRegExprState* s : Set.Items()) AddNext(s);
}

TkvRegExprStates TkvRegExprState::Match(char32_t&, bool) { return {}; }

TkvRegExprStates TkvRegExprState::Expand() {
  TkvRegExprStates self;
  self.Add(this);
  return self;
}

TkvRegExprStates TkvRegExprState::NextMatches(char32_t& ch, bool CaseInsensitive) const {
  Integer visits = 0;
  // The visit count is dropped here; only Step hands it on to its caller.
  return TkvRegExprStates::MatchingPositions(FNext, ch, CaseInsensitive, visits);
}

TkvRegExprStates TkvRegExprState::NextExpanded() const { return TkvRegExprStates::ExpandedPositions(FNext); }

TkvRegExprStates TkvRegExprSimpleState::Match(char32_t& ch, bool CaseInsensitive) {
  TkvRegExprStates result;
  if (Accepts(ch, CaseInsensitive)) result.Add(this);
  return result;
}

std::unique_ptr<TkvRegExprState> TkvRegExprSimpleState::Copy() const {
  // The final mark is not copied, because it depends on where the position stands in the mask. The
  // copy has to be linked and marked anew.
  return std::make_unique<TkvRegExprSimpleState>(FItem ? FItem->Copy() : nullptr);
}

bool TkvRegExprStates::Contains(const TkvRegExprState* State) const {
  for (TkvRegExprState* s : FItems)
    if (s == State) return true;
  return false;
}

void TkvRegExprStates::Add(TkvRegExprState* State) {
  // The search is linear; the walks below fill FItems directly and use a hash set to find
  // duplicates instead.
  if (!Contains(State)) FItems.push_back(State);
}

void TkvRegExprStates::AddAll(const TkvRegExprStates& Set) {
  for (TkvRegExprState* s : Set.FItems) Add(s);
}

namespace {

// Walks the roots in order, looking through block states, and hands every position reached to
// Visit with the step's character, which Visit may replace. What a walk below a block finds and
// leaves in ch depends only on the block and the character it starts with, so it is taken once
// per pair and a later arrival with the same character takes over the character that walk left;
// a block reached again with another character is walked again. The characters of one step
// differ only in case, so the work stays bounded, and a loop of block states cannot hold the walk.
template <typename F>
void WalkPositions(const std::vector<TkvRegExprState*>& Roots, char32_t& ch, Integer& Visits, F Visit) {
  struct Frame {
    TkvRegExprState* State;
    bool Leave;     // the walk below State, entered with In, is done
    char32_t In;
  };
  // Per block and entering character: the character its walk left, none while it runs.
  std::map<std::pair<const TkvRegExprState*, char32_t>, std::optional<char32_t>> walked;
  std::vector<Frame> stack;
  auto pushNext = [&](const TkvRegExprState* s) {
    const auto& next = s->Next();
    // Pushed in reverse, so that the stack hands the successors back in link order.
    for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back({*it, false, 0});
  };
  // The roots share ch and the walked table: a replacement made under one root is seen by the
  // next, and a block already walked is not walked again for the same character.
  for (TkvRegExprState* root : Roots) {
    stack.push_back({root, false, 0});
    while (!stack.empty()) {
      const Frame f = stack.back();
      stack.pop_back();
      if (f.Leave) {
        // By now everything below the block has been popped, so ch is what its walk left behind.
        walked[{f.State, f.In}] = ch;
        continue;
      }
      ++Visits;
      if (!f.State->IsBlock()) {
        // The cast relies on each state that is not a block being a TkvRegExprSimpleState; a new
        // kind of state would need its own branch here.
        Visit(static_cast<TkvRegExprSimpleState*>(f.State), ch);
        continue;
      }
      // The new entry stays empty while the walk below the block runs, which is how a loop back to
      // the block is recognised.
      const auto [it, fresh] = walked.try_emplace({f.State, ch});
      if (!fresh) {
        // An empty entry means the block was reached from inside its own walk with the same
        // character, as a repeated block that can match nothing does; ch then stays as it is.
        if (it->second) ch = *it->second;
        continue;
      }
      // The leave frame goes under the successors, so it surfaces only after all of them. It keeps
      // the entering character because ch may change on the way: a block entered with 'A' that
      // holds the symbol 'a' is recorded under 'A' with the result 'a'.
      stack.push_back({f.State, true, ch});
      pushNext(f.State);
    }
  }
}

}  // namespace

TkvRegExprStates TkvRegExprStates::MatchingPositions(const std::vector<TkvRegExprState*>& Roots, char32_t& ch,
                                                     bool CaseInsensitive, Integer& Visits) {
  TkvRegExprStates result;
  std::unordered_set<const TkvRegExprState*> accepted;
  WalkPositions(Roots, ch, Visits, [&](TkvRegExprSimpleState* s, char32_t& c) {
    // Accepts has to come before the insert. It may replace the character even for a position
    // already held, and a position that refuses must stay unrecorded, since a later arrival with
    // the other case may be accepted: the range A-Z refuses 'a' but takes 'A'.
    if (s->Accepts(c, CaseInsensitive) && accepted.insert(s).second) result.FItems.push_back(s);
  });
  return result;
}

TkvRegExprStates TkvRegExprStates::ExpandedPositions(const std::vector<TkvRegExprState*>& Roots) {
  TkvRegExprStates result;
  std::unordered_set<const TkvRegExprState*> added;
  // A placeholder that the visitor never changes, so each block is walked at most once.
  char32_t none = 0;
  Integer visits = 0;
  WalkPositions(Roots, none, visits, [&](TkvRegExprSimpleState* s, char32_t&) {
    if (added.insert(s).second) result.FItems.push_back(s);
  });
  return result;
}

// The members' successors in order: walking them in one pass shares the blocks already walked.
std::vector<TkvRegExprState*> TkvRegExprStates::Successors() const {
  std::vector<TkvRegExprState*> next;
  for (const TkvRegExprState* s : FItems) next.insert(next.end(), s->Next().begin(), s->Next().end());
  return next;
}

TkvRegExprStates TkvRegExprStates::Step(char32_t& ch, bool CaseInsensitive, Integer& Visits) const {
  // The members themselves are not tested, only what follows them. Visits is added to, not reset,
  // so the caller must set it to zero first.
  return MatchingPositions(Successors(), ch, CaseInsensitive, Visits);
}

TkvRegExprStates TkvRegExprStates::PossibleNext() const { return ExpandedPositions(Successors()); }

bool TkvRegExprStates::AnyFinal() const {
  for (TkvRegExprState* s : FItems)
    if (s->IsFinal()) return true;
  return false;
}

bool TkvRegExprStates::SingleLiteral(char32_t& c) const {
  if (FItems.empty()) return false;
  for (size_t i = 0; i < FItems.size(); ++i) {
    // The cast below is valid only for bare states, so a block ends the test.
    if (FItems[i]->IsBlock()) return false;
    TkvRegExprItem* item = static_cast<TkvRegExprSimpleState*>(FItems[i])->Item();
    char32_t lit;
    // The start state has no item and therefore never counts as a literal, which also stops the
    // undoing of forced literals there.
    if (!item || !item->Literal(lit)) return false;
    // Several positions may agree: at the start of "ab|ac" both stand for 'a'. The comparison is
    // exact, so 'a' and 'A' differ even when matching ignores case. On a false result c may
    // already have been overwritten.
    if (i == 0) c = lit;
    else if (lit != c) return false;
  }
  return true;
}
