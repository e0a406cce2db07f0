// The regular-expression mask compiler: the parse tree, the lexer and the parser.

#include <algorithm>

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "rtl/UnicodeCase.h"
#include "toolkit/editors/kvRegExpr.h"

// ---- Parse tree ----------------------------------------------------------------------------

TkvRegExprParserItem::TkvRegExprParserItem() : FQuantifier(std::make_unique<TkvRegExprSimpleQuantifier>()) {}

// The constructor installs the simple quantifier, so this type means that no *, +, ? or wrapper
// quantifier has been set yet. Quantify uses the answer to decide between setting a quantifier in
// place and wrapping the item.
bool TkvRegExprParserItem::HasNoQuantifier() const {
  return dynamic_cast<const TkvRegExprSimpleQuantifier*>(FQuantifier.get()) != nullptr;
}

// A null argument leaves the present quantifier alone, so code here can dereference FQuantifier
// without a check.
void TkvRegExprParserItem::ReplaceQuantifier(std::unique_ptr<TkvRegExprQuantifier> Q) {
  if (Q) FQuantifier = std::move(Q);
}

TkvRegExprParserSimpleItem::TkvRegExprParserSimpleItem(std::unique_ptr<TkvRegExprItem> Item)
    : FState(std::make_unique<TkvRegExprSimpleState>(std::move(Item))) {}

// The copy gets a state of its own around a copied item. Repeated items must not share a state,
// because each occurrence stands at a different place in the mask.
std::unique_ptr<TkvRegExprParserItem> TkvRegExprParserSimpleItem::Copy() const {
  auto copy = std::make_unique<TkvRegExprParserSimpleItem>(FState->Item()->Copy());
  copy->ReplaceQuantifier(FQuantifier->Copy());
  return copy;
}

String TkvRegExprParserSimpleItem::DebugText() const { return "item --> " + FQuantifier->DebugText() + "\r\n"; }

TkvRegExprParserBlockItem::TkvRegExprParserBlockItem()
    : FAlts(std::make_unique<TkvRegExprParserAlts>()),
      FEntry(std::make_unique<TkvRegExprBlockState>()),
      FExit(std::make_unique<TkvRegExprBlockState>()) {}

// A block can match nothing for two separate reasons: its quantifier permits zero rounds, or one
// of its alternatives consists only of items that can be empty.
bool TkvRegExprParserBlockItem::MatchesEmpty() const { return AllowsNone() || FAlts->SomeAltMatchesEmpty(); }

// Entry and exit states are not copied: the constructor gives the new block its own pair. The
// quantifier is copied too, so after "(a)+" the reference "\1" adds another "(a)+", not a bare
// "(a)".
std::unique_ptr<TkvRegExprParserItem> TkvRegExprParserBlockItem::Copy() const {
  auto copy = std::make_unique<TkvRegExprParserBlockItem>();
  copy->FAlts = FAlts->Copy();
  copy->ReplaceQuantifier(FQuantifier->Copy());
  return copy;
}

String TkvRegExprParserBlockItem::DebugText() const {
  String s = "<Start_Block>\r\n";
  for (const auto& alt : FAlts->Alts) {
    s += "<Start_Alt>\r\n";
    for (const auto& item : alt->Items) s += item->DebugText();
    s += "<Finish_Alt>\r\n";
  }
  return s + "<Finish_Block> --> " + FQuantifier->DebugText() + "\r\n";
}

// Walks each alternative from its end and marks items until one must consume something, since
// whatever stands before that item cannot be the last one matched. In "ab?" both b and a are
// marked, in "ab" only b.
void TkvRegExprParserBlockItem::MarkFinal() {
  for (const auto& alt : FAlts->Alts)
    for (auto it = alt->Items.rbegin(); it != alt->Items.rend(); ++it) {
      (*it)->MarkFinal();
      if (!(*it)->MatchesEmpty()) break;
    }
}

Integer TkvRegExprParserBlockItem::StateCount() const {
  // The two are the block's own entry and exit states; Count relies on the same figure when it
  // predicts how much a repetition adds.
  Integer n = 2;
  for (const auto& alt : FAlts->Alts)
    for (const auto& item : alt->Items) n += item->StateCount();
  return n;
}

// Counts nested block levels, this one included. The parser adds it to FDepth before it inserts or
// wraps an item, so that no copy passes kvRegExprMaxNesting.
Integer TkvRegExprParserBlockItem::Height() const {
  Integer h = 0;
  for (const auto& alt : FAlts->Alts)
    for (const auto& item : alt->Items) h = std::max(h, item->Height());
  return h + 1;
}

std::unique_ptr<TkvRegExprParserAlts> TkvRegExprParserAlts::Copy() const {
  auto copy = std::make_unique<TkvRegExprParserAlts>();
  for (const auto& alt : Alts) {
    auto a = std::make_unique<TkvRegExprParserAlt>();
    for (const auto& item : alt->Items) a->Items.push_back(item->Copy());
    copy->Alts.push_back(std::move(a));
  }
  return copy;
}

// An alternative without items counts as empty, because all_of is true for an empty range. Count
// builds exactly that for "{0}", so a following "*" is refused.
bool TkvRegExprParserAlts::SomeAltMatchesEmpty() const {
  for (const auto& alt : Alts)
    if (std::all_of(alt->Items.begin(), alt->Items.end(), [](const auto& i) { return i->MatchesEmpty(); })) return true;
  return false;
}

// ---- Compiler ------------------------------------------------------------------------------

namespace {

// Blanks between lexemes are dropped, NUL included. A mask that needs a real space has to quote it
// or write "\x20", as a backslash before a blank is an error.
bool IsBlank(char32_t c) { return c == ' ' || c == 0 || c == 9 || c == 10 || c == 12 || c == 13; }

// Thrown when a mask passes a bound; the compilation ends with the error already recorded.
struct TLimitReached {};

}  // namespace

// Works for one compilation: Tokenize fills the owner's FLexems, then ParseExpression reads them
// once from front to back and returns the tree. Errors gather in the owner's FErrors and mostly do
// not stop the work, so one run can report several; only passing a bound ends parsing at once,
// through TLimitReached.
class TkvRegExprParser {
 public:
  TkvRegExprParser(TkvRegExpr& Owner, const String& Text) : R(Owner) {
    // A byte that is not part of a well-formed sequence is no character of the mask.
    for (size_t pos = 0; pos < Text.size();) {
      const size_t start = pos;
      const char32_t c = Utf8Decode(Text, pos);
      if (pos - start > 1 || c < 0x80) FChars.push_back(c);
    }
  }
  bool OnlyBlanks() const { return std::all_of(FChars.begin(), FChars.end(), IsBlank); }
  void Tokenize();
  std::unique_ptr<TkvRegExprParserAlts> ParseExpression();

 private:
  // Only records the error; the caller decides how to go on. Arg takes the place of the first "%s"
  // and is dropped if the text has none. Line and column 0 are passed when no single position is
  // to blame.
  void Error(Integer Line, Integer Column, Integer Ident, const String& Arg = String()) {
    String text = ResourceStringText(Ident);
    const size_t at = text.find("%s");
    if (at != String::npos) text.replace(at, 2, Arg);
    R.FErrors.push_back({Line, Column, text});
  }
  void Error(const TkvLexem& L, Integer Ident, const String& Arg = String()) { Error(L.Line, L.Column, Ident, Arg); }

  bool ReadChar(char32_t& ch);
  bool PeekChar(char32_t& ch, size_t Offset) const;
  void MakeLexem(Integer Line, Integer Column, Byte Kind, const String& Text) {
    R.FLexems.push_back({Column, Kind, Line, Text});
  }
  bool NextLexem(TkvLexem& L);
  void LexQuoted();
  void LexEscape(Integer Line, Integer Column);
  void LexHex(Integer Line, Integer Column);
  void LexClass();
  void LexCount();
  // The digits of a count, up to the first character that is none.
  void LexInteger();

  bool ParseAlternative(TkvRegExprParserAlt& Alt, bool TopLevel);
  void ParseBlock(TkvRegExprParserAlt& Alt);
  std::unique_ptr<TkvRegExprParserItem> ParseClass();
  bool ParseCount(const TkvLexem& Brace, Integer& N, Integer& M);
  void Quantify(TkvRegExprParserAlt& Alt, TkvRegExprParserItem*& Last, const TkvLexem& L,
                std::unique_ptr<TkvRegExprQuantifier> Q);
  void Count(TkvRegExprParserAlt& Alt, TkvRegExprParserItem*& Last, const TkvLexem& L, Integer N, Integer M);
  TkvRegExprParserItem* Append(TkvRegExprParserAlt& Alt, std::unique_ptr<TkvRegExprParserItem> Item);
  void Replace(TkvRegExprParserAlt& Alt, TkvRegExprParserItem*& Last, std::unique_ptr<TkvRegExprParserItem> Item);
  void Grow(Int64 States, const TkvLexem& L, Integer Ident, const String& Arg = String());

  TkvRegExpr& R;
  std::vector<char32_t> FChars;
  size_t FIndex = 0;
  Integer FLine = 1;
  Integer FColumn = 0;
  size_t FLexemIndex = 0;
  // Numbered blocks in the order their "(" was read, so "\1" is entry 0. In "((a)b)" the outer
  // block is 1 and the inner 2. The pointers do not own: the blocks live in the tree or in
  // FReplaced. Copies and wrapper blocks are not entered, which keeps the numbering tied to the
  // mask's text.
  std::vector<TkvRegExprParserBlockItem*> FBlocks;
  // Items a count replaced in the tree: kept while parsing, as FBlocks may name them (or blocks
  // inside them) for a later reference: freed at once, a later "\1" would read freed memory.
  std::vector<std::unique_ptr<TkvRegExprParserItem>> FReplaced;
  // States the counts and references have added beyond the mask's own positions.
  Integer FGrown = 0;
  // Number of "(" blocks being parsed at this moment. Together with an item's Height it tells how
  // deep the tree would become.
  Integer FDepth = 0;
};

// After the call FLine and FColumn belong to the character just returned. FColumn starts at 0, so
// the first character is column 1, and code that reports something absent at the end uses FColumn
// + 1. Columns count decoded characters, not bytes.
bool TkvRegExprParser::ReadChar(char32_t& ch) {
  if (FIndex >= FChars.size()) return false;
  ch = FChars[FIndex++];
  if (ch == 13) ++FLine;
  if (ch == 10) FColumn = 0;
  else ++FColumn;
  return true;
}

bool TkvRegExprParser::PeekChar(char32_t& ch, size_t Offset) const {
  if (FIndex + Offset >= FChars.size()) return false;
  ch = FChars[FIndex + Offset];
  return true;
}

// Leaves FLexemIndex one past the lexeme returned. ParseBlock looks back by one to find its "(",
// and ParseCount steps back by one to hand a lexeme over again. At the end L keeps its old value.
bool TkvRegExprParser::NextLexem(TkvLexem& L) {
  if (FLexemIndex >= R.FLexems.size()) return false;
  L = R.FLexems[FLexemIndex++];
  return true;
}

void TkvRegExprParser::Tokenize() {
  Integer depth = 0;
  char32_t ch;
  while (ReadChar(ch)) {
    if (IsBlank(ch)) continue;
    // Taken before a sub-lexer reads on, so a lexeme of several characters, such as an escape,
    // carries the position where it starts.
    const Integer line = FLine, col = FColumn;
    const String text = Utf8Encode(ch);
    switch (ch) {
      case '\'': LexQuoted(); break;
      // Only parentheses that act as operators are counted; quoted or escaped ones and those
      // inside a class are consumed by the other lexer methods and never get here.
      case '(': ++depth; MakeLexem(line, col, lkOperator, text); break;
      case ')': --depth; MakeLexem(line, col, lkOperator, text); break;
      case '*': case '+': case '?': case '|': MakeLexem(line, col, lkOperator, text); break;
      case '.': MakeLexem(line, col, lkAnyChar, text); break;
      case '/': MakeLexem(line, col, lkDateSeparator, text); break;
      case ':': MakeLexem(line, col, lkTimeSeparator, text); break;
      case '[': MakeLexem(line, col, lkOperator, text); LexClass(); break;
      case '{': MakeLexem(line, col, lkOperator, text); LexCount(); break;
      case '\\': LexEscape(line, col); break;
      default: MakeLexem(line, col, lkLiteral, text);
    }
  }
  // This compares totals, not order: ")(" ends at 0 and passes. The parser then reports the stray
  // ")" at top level.
  if (depth > 0) Error(0, 0, skvRegExMissing, ")");
  if (depth < 0) Error(0, 0, skvRegExUnnecessary, ")");
}

// Starts after the opening quote and makes one literal per character, blanks and operators
// included. A doubled quote stands for one quote: 'it''s' gives the literals i, t, ' and s. No
// lexeme marks the quotes themselves, so a following quantifier applies to the last character
// only.
void TkvRegExprParser::LexQuoted() {
  char32_t ch, next;
  while (ReadChar(ch)) {
    if (ch == '\'') {
      if (!PeekChar(next, 0) || next != '\'') return;
      MakeLexem(FLine, FColumn, lkLiteral, "'");
      ReadChar(next);
      continue;
    }
    MakeLexem(FLine, FColumn, lkLiteral, Utf8Encode(ch));
  }
  Error(FLine, FColumn + 1, skvRegExMissing, " ' ");
}

void TkvRegExprParser::LexEscape(Integer Line, Integer Column) {
  char32_t ch;
  if (!ReadChar(ch)) return;
  // A reference is a single digit: "\12" is a reference to block 1 followed by the literal 2. "\0"
  // is no reference and falls through to the literal 0.
  if (ch >= '1' && ch <= '9') return MakeLexem(Line, Column, lkBlockReference, Utf8Encode(ch));
  if (IsBlank(ch)) return Error(FLine, FColumn, skvRegExSpaceAfterBackslash);
  switch (ch) {
    case 'w': return MakeLexem(Line, Column, lkWordChar, "w");
    case 'W': return MakeLexem(Line, Column, lkNonWordChar, "W");
    case 'd': return MakeLexem(Line, Column, lkDigit, "d");
    case 'D': return MakeLexem(Line, Column, lkNonDigit, "D");
    case 's': return MakeLexem(Line, Column, lkBlank, "s");
    case 'S': return MakeLexem(Line, Column, lkNonBlank, "S");
    case 't': return MakeLexem(Line, Column, lkLiteral, "\t");
    case 'n': return MakeLexem(Line, Column, lkLiteral, "\n");
    case 'r': return MakeLexem(Line, Column, lkLiteral, "\r");
    case 'f': return MakeLexem(Line, Column, lkLiteral, "\f");
    case 'a': return MakeLexem(Line, Column, lkLiteral, "\a");
    case 'e': return MakeLexem(Line, Column, lkLiteral, "\x1b");
    // The separator is read while the mask is compiled and stored as a plain literal, unlike "/"
    // and ":", which keep lexeme kinds of their own.
    case 'p': return MakeLexem(Line, Column, lkLiteral, String(1, FormatSettings.DecimalSeparator));
    case 'x': return LexHex(Line, Column);
    default: return MakeLexem(Line, Column, lkLiteral, Utf8Encode(ch));
  }
}

// Takes exactly two hexadecimal digits and builds a code point, not a byte: "\x41" gives 4 * 16 +
// 1 = 65, the letter A, and "\xE9" gives U+00E9, which is encoded as two bytes.
void TkvRegExprParser::LexHex(Integer Line, Integer Column) {
  char32_t code = 0;
  for (int i = 0; i < 2; ++i) {
    char32_t ch;
    if (!ReadChar(ch)) return Error(FLine, FColumn + 1, skvRegExHexExpected);
    int digit;
    if (ch >= '0' && ch <= '9') digit = int(ch - '0');
    else if (ch >= 'A' && ch <= 'F') digit = int(ch - 'A' + 10);
    else if (ch >= 'a' && ch <= 'f') digit = int(ch - 'a' + 10);
    else return Error(FLine, FColumn, skvRegExHexExpectedFound, Utf8Encode(ch));
    code = code * 16 + char32_t(digit);
  }
  MakeLexem(Line, Column, lkLiteral, Utf8Encode(code));
}

// Inside a class the characters ( ) * + ? | . { are plain literals. Only "^" in first place, a "-"
// between two members and the closing "]" become operators. Blanks do not clear the first flag, so
// "[ ^a]" is still an inverse class.
void TkvRegExprParser::LexClass() {
  char32_t ch;
  bool first = true;
  while (ReadChar(ch)) {
    if (IsBlank(ch)) continue;
    const Integer line = FLine, col = FColumn;
    const String text = Utf8Encode(ch);
    if (ch == '\\') LexEscape(line, col);
    else if (ch == '\'') LexQuoted();
    else if (ch == '/') MakeLexem(line, col, lkDateSeparator, text);
    else if (ch == ':') MakeLexem(line, col, lkTimeSeparator, text);
    else if (ch == ']') return MakeLexem(line, col, lkOperator, text);
    else if (first && ch == '^') MakeLexem(line, col, lkOperator, text);
    else if (!first && ch == '-') {
      char32_t next;
      bool more;
      while ((more = PeekChar(next, 0)) && IsBlank(next)) ReadChar(next);
      if (!more) {
        MakeLexem(line, col, lkOperator, text);
        break;
      }
      // Blanks after the hyphen have been skipped, so the character that follows decides: in
      // "[a-]" and "[a- ]" the hyphen is a literal, in "[a-z]" an operator. A hyphen in first
      // place is a literal through the last branch.
      MakeLexem(line, col, next == ']' ? lkLiteral : lkOperator, text);
    } else {
      MakeLexem(line, col, lkLiteral, text);
    }
    first = false;
  }
  Error(FLine, FColumn + 1, skvRegExMissing, "]");
}

void TkvRegExprParser::LexInteger() {
  // The first digit has only been peeked at, not read, hence the + 1.
  const Integer line = FLine, col = FColumn + 1;
  String digits;
  char32_t ch;
  // Peeking leaves the character that ends the number for LexCount, which must still see the ","
  // or "}".
  while (PeekChar(ch, 0) && ch >= '0' && ch <= '9') {
    ReadChar(ch);
    digits += char(ch);
  }
  MakeLexem(line, col, lkInteger, digits);
}

// Reads up to "}" and lets blanks stand anywhere, so "{2 , 4}" is accepted. The form is not
// checked here: "{1 2}" yields two integers, which ParseCount refuses. After an illegal character
// it reads on, so each one is reported.
void TkvRegExprParser::LexCount() {
  char32_t ch;
  while (PeekChar(ch, 0)) {
    if (ch >= '0' && ch <= '9') {
      LexInteger();
      continue;
    }
    ReadChar(ch);
    if (IsBlank(ch)) continue;
    if (ch == ',') MakeLexem(FLine, FColumn, lkOperator, ",");
    else if (ch == '}') return MakeLexem(FLine, FColumn, lkOperator, "}");
    else if (ch == '\'') Error(FLine, FColumn, skvRegExIllegal, " ' ");
    else Error(FLine, FColumn, skvRegExIllegal, Utf8Encode(ch));
  }
  Error(FLine, FColumn + 1, skvRegExMissing, "}");
}

// ---- Parser --------------------------------------------------------------------------------

std::unique_ptr<TkvRegExprParserAlts> TkvRegExprParser::ParseExpression() {
  auto tree = std::make_unique<TkvRegExprParserAlts>();
  try {
    bool more = true;
    while (more) {
      tree->Alts.push_back(std::make_unique<TkvRegExprParserAlt>());
      more = ParseAlternative(*tree->Alts.back(), true);
    }
  } catch (const TLimitReached&) {
  }
  // Covers both ways to fail: errors recorded along the way and the one recorded before
  // TLimitReached was thrown. A tree built in spite of errors is dropped here, which is why the
  // methods below may return half-made items after an error.
  if (!R.FErrors.empty()) return nullptr;
  return tree;
}

// Counts the states a repetition (a count or a reference) adds before it is made, refusing what
// passes the bound. The mask's own positions grow only with its text and are not counted.
void TkvRegExprParser::Grow(Int64 States, const TkvLexem& L, Integer Ident, const String& Arg) {
  // Compares with the room that is left instead of adding first, so a huge count is refused before
  // FGrown changes or a copy is made.
  if (States > kvRegExprMaxStates - FGrown) {
    Error(L, Ident, Arg);
    throw TLimitReached();
  }
  FGrown += Integer(States);
}

// The returned pointer survives later growth of the vector, because the vector moves the owning
// pointers and not the items.
TkvRegExprParserItem* TkvRegExprParser::Append(TkvRegExprParserAlt& Alt, std::unique_ptr<TkvRegExprParserItem> Item) {
  Alt.Items.push_back(std::move(Item));
  return Alt.Items.back().get();
}

void TkvRegExprParser::Replace(TkvRegExprParserAlt& Alt, TkvRegExprParserItem*& Last,
                               std::unique_ptr<TkvRegExprParserItem> Item) {
  for (auto& slot : Alt.Items)
    if (slot.get() == Last) {
      // The old item is parked, not destroyed, since FBlocks may point to it. In "(a){2}\1" block
      // 1 lives here after the count, and "\1" adds one more "(a)", not the doubled block.
      FReplaced.push_back(std::move(slot));
      slot = std::move(Item);
      // Last is the caller's variable. It must follow the new item, so that in "a{2}*" the star
      // repeats the whole pair.
      Last = slot.get();
      return;
    }
}

// Parses items until "|", the block's ")" or the end. True means that a "|" was consumed and the
// caller must start another alternative; false means the expression or block is done. Alt receives
// the items, and last is the item a following quantifier applies to, null until there is one.
bool TkvRegExprParser::ParseAlternative(TkvRegExprParserAlt& Alt, bool TopLevel) {
  TkvRegExprParserItem* last = nullptr;
  TkvLexem L;
  if (!NextLexem(L)) {
    Error(0, 0, skvRegExEmptyAlternative);
    return false;
  }
  if (L.Kind == lkOperator && L.Text == "|") {
    // Returning true lets the alternatives after the "|" still be parsed and their errors
    // reported.
    Error(L, skvRegExEmptyAlternative);
    return true;
  }
  if (!TopLevel && L.Kind == lkOperator && L.Text == ")") {
    Error(L, skvRegExEmptyBlock);
    return false;
  }
  do {
    auto simple = [&](std::unique_ptr<TkvRegExprItem> item) {
      last = Append(Alt, std::make_unique<TkvRegExprParserSimpleItem>(std::move(item)));
    };
    switch (L.Kind) {
      case lkLiteral: {
        size_t pos = 0;
        simple(std::make_unique<TkvRegExprSymbol>(Utf8Decode(L.Text, pos)));
        break;
      }
      case lkAnyChar: simple(std::make_unique<TkvRegExprAll>()); break;
      case lkWordChar: simple(std::make_unique<TkvRegExprIdLetter>(false)); break;
      case lkNonWordChar: simple(std::make_unique<TkvRegExprIdLetter>(true)); break;
      case lkDigit: simple(std::make_unique<TkvRegExprDigit>(false)); break;
      case lkNonDigit: simple(std::make_unique<TkvRegExprDigit>(true)); break;
      case lkBlank: simple(std::make_unique<TkvRegExprSpace>(false)); break;
      case lkNonBlank: simple(std::make_unique<TkvRegExprSpace>(true)); break;
      case lkDateSeparator: simple(std::make_unique<TkvRegExprDateSeparator>()); break;
      case lkTimeSeparator: simple(std::make_unique<TkvRegExprTimeSeparator>()); break;
      // Integers come only from a count, so one is met here only when ParseCount has given up on a
      // malformed form such as "{1 2}" and handed the rest back.
      case lkInteger: Error(L, skvRegExIllegalInteger); break;
      // A reference repeats the block's pattern, not the text it matched: "(a|b)\1" also accepts
      // "ab". Only blocks already opened can be named. Depth and state count are checked before
      // copying, as a chain of references could otherwise multiply the tree.
      case lkBlockReference: {
        const size_t n = size_t(L.Text[0] - '0');
        if (n - 1 < FBlocks.size()) {
          const TkvRegExprParserBlockItem* block = FBlocks[n - 1];
          if (FDepth + block->Height() > kvRegExprMaxNesting) {
            Error(L, skvRegExIllegal, "\\" + L.Text);
            throw TLimitReached();
          }
          Grow(block->StateCount(), L, skvRegExIllegal, "\\" + L.Text);
          last = Append(Alt, block->Copy());
        } else {
          Error(L, skvRegExTooBigReference);
        }
        break;
      }
      case lkOperator: {
        const String& op = L.Text;
        if (op == "(") {
          ParseBlock(Alt);
          // ParseBlock adds its block to Alt before it parses the contents, and those go to the
          // block's own alternatives. The last item of Alt is therefore the whole block, so
          // "(ab)*" repeats both letters.
          last = Alt.Items.back().get();
        } else if (op == "[") {
          last = Append(Alt, ParseClass());
        } else if (op == ")") {
          if (!TopLevel) return false;
          Error(L, skvRegExIllegal, op);
        } else if (op == "|") {
          return true;
        } else if (op == "*" || op == "+" || op == "?") {
          if (!last) Error(L, skvRegExIllegalQuantifier, op);
          else if (op == "*" && last->MatchesEmpty()) Error(L, skvRegExStarNotApplicable);
          else if (op == "+" && last->MatchesEmpty()) Error(L, skvRegExPlusNotApplicable);
          else if (op == "*") Quantify(Alt, last, L, std::make_unique<TkvRegExprStarQuantifier>());
          else if (op == "+") Quantify(Alt, last, L, std::make_unique<TkvRegExprPlusQuantifier>());
          else Quantify(Alt, last, L, std::make_unique<TkvRegExprQuestionQuantifier>());
        } else if (op == "{") {
          Integer n, m;
          if (!last) Error(L, skvRegExIncorrectParameterQuantifier);
          else if (ParseCount(L, n, m)) Count(Alt, last, L, n, m);
        } else if (op == "-" || op == "]" || op == "}") {
          Error(L, skvRegExIllegal, op);
        }
        break;
      }
    }
  } while (NextLexem(L));
  return false;
}

void TkvRegExprParser::ParseBlock(TkvRegExprParserAlt& Alt) {
  const TkvLexem open = R.FLexems[FLexemIndex - 1];
  // ParseBlock and ParseAlternative call each other, so this bound also limits the recursion on a
  // mask with many opening parentheses.
  if (FDepth >= kvRegExprMaxNesting) {
    Error(open, skvRegExIllegal, "(");
    throw TLimitReached();
  }
  auto owned = std::make_unique<TkvRegExprParserBlockItem>();
  TkvRegExprParserBlockItem* block = owned.get();
  Append(Alt, std::move(owned));
  // Entered before the contents are parsed, so that an outer block gets a lower number than the
  // blocks inside it.
  FBlocks.push_back(block);
  ++FDepth;
  bool more = true;
  while (more) {
    block->Alts().Alts.push_back(std::make_unique<TkvRegExprParserAlt>());
    more = ParseAlternative(*block->Alts().Alts.back(), false);
  }
  --FDepth;
}

// Called with "[" already read; consumes everything through "]". C is the member in hand and N the
// lexeme after it, needed to tell a single member from the start of a range.
std::unique_ptr<TkvRegExprParserItem> TkvRegExprParser::ParseClass() {
  TkvLexem C;
  bool inverse = false;
  bool have = NextLexem(C);
  if (have && C.Kind == lkOperator && C.Text == "^") {
    inverse = true;
    have = NextLexem(C);
  }
  auto set = std::make_unique<TkvRegExprUserEnumeration>(inverse);
  auto isOp = [](const TkvLexem& l, const char* t) { return l.Kind == lkOperator && l.Text == t; };
  auto first = [](const TkvLexem& l) {
    size_t pos = 0;
    return Utf8Decode(l.Text, pos);
  };
  if (have && isOp(C, "]")) {
    Error(C, skvRegExEmptyEnumeration);
    have = false;
  }
  while (have && !isOp(C, "]")) {
    TkvLexem N;
    have = NextLexem(N);
    if (have && isOp(N, "-")) {
      TkvLexem E;
      if (!NextLexem(E)) break;
      // The ends are compared by code point and must differ: "[a-z]" adds one range, while "[z-a]"
      // and "[a-a]" are errors.
      if (first(C) < first(E)) set->Add(std::make_unique<TkvRegExprSubrange>(first(C), first(E)));
      else Error(E, skvRegExSubrangeOrder);
      have = NextLexem(C);
      // A range cannot be extended by a further hyphen: in "[a-c-e]" the second one is reported
      // and parsing resumes at e.
      while (have && isOp(C, "-")) {
        Error(C, skvRegExIllegal, "-");
        have = NextLexem(C);
      }
      continue;
    }
    switch (C.Kind) {
      case lkWordChar: set->Add(std::make_unique<TkvRegExprIdLetter>(false)); break;
      case lkNonWordChar: set->Add(std::make_unique<TkvRegExprIdLetter>(true)); break;
      case lkDigit: set->Add(std::make_unique<TkvRegExprDigit>(false)); break;
      case lkNonDigit: set->Add(std::make_unique<TkvRegExprDigit>(true)); break;
      case lkBlank: set->Add(std::make_unique<TkvRegExprSpace>(false)); break;
      case lkNonBlank: set->Add(std::make_unique<TkvRegExprSpace>(true)); break;
      case lkDateSeparator: set->Add(std::make_unique<TkvRegExprDateSeparator>()); break;
      case lkTimeSeparator: set->Add(std::make_unique<TkvRegExprTimeSeparator>()); break;
      case lkAnyChar: set->Add(std::make_unique<TkvRegExprAll>()); break;
      // Literals end here, and so does a hyphen right after "^": in "[^-a]" the lexer makes it an
      // operator, but with no member before it, it is taken as a character.
      default: set->Add(std::make_unique<TkvRegExprSymbol>(first(C)));
    }
    C = N;
  }
  return std::make_unique<TkvRegExprParserSimpleItem>(std::move(set));
}

// Accepts three forms after "{": "{3}" gives N = M = 3, "{2,}" gives N = 2 and M = -1 for no upper
// limit, "{2,4}" gives 2 and 4. On false the error is already recorded, and N and M must not be
// used.
bool TkvRegExprParser::ParseCount(const TkvLexem& Brace, Integer& N, Integer& M) {
  auto broken = [&](const TkvLexem& at) {
    Error(at, skvRegExIncorrectParameterQuantifier);
    --FLexemIndex;  // the lexeme that broke the form is parsed normally
    return false;
  };
  TkvLexem L;
  if (!NextLexem(L)) return Error(Brace, skvRegExIncorrectParameterQuantifier), false;
  if (L.Kind != lkInteger) return broken(L);
  // A count beyond the 32-bit range raises EConvertError, which is no entry of the error list.
  N = StrToInt(L.Text);
  if (!NextLexem(L)) return Error(Brace, skvRegExIncorrectParameterQuantifier), false;
  if (L.Kind == lkOperator && L.Text == "}") {
    M = N;
    return true;
  }
  if (!(L.Kind == lkOperator && L.Text == ",")) return broken(L);
  if (!NextLexem(L)) return Error(Brace, skvRegExIncorrectParameterQuantifier), false;
  if (L.Kind == lkOperator && L.Text == "}") {
    M = -1;
    return true;
  }
  if (L.Kind != lkInteger) return broken(L);
  M = StrToInt(L.Text);
  if (M < N) return Error(L, skvRegExIncorrectParameterQuantifier), false;
  if (!NextLexem(L)) return Error(Brace, skvRegExIncorrectParameterQuantifier), false;
  if (!(L.Kind == lkOperator && L.Text == "}")) return broken(L);
  return true;
}

// A second quantifier cannot overwrite the first, so the item is wrapped: "a+?" becomes a block
// holding "a+" with "?" on the block. Grow is not called, because each wrapper costs a character
// of the mask and so grows only with its text.
void TkvRegExprParser::Quantify(TkvRegExprParserAlt& Alt, TkvRegExprParserItem*& Last, const TkvLexem& L,
                                std::unique_ptr<TkvRegExprQuantifier> Q) {
  if (Last->HasNoQuantifier()) return Last->ReplaceQuantifier(std::move(Q));
  if (FDepth + Last->Height() + 1 > kvRegExprMaxNesting) {
    Error(L, skvRegExIllegalQuantifier, L.Text);
    throw TLimitReached();
  }
  auto block = std::make_unique<TkvRegExprParserBlockItem>();
  block->ReplaceQuantifier(std::move(Q));
  for (auto& slot : Alt.Items)
    if (slot.get() == Last) {
      // The item is moved into the wrapper, not copied, so a pointer to it in FBlocks stays good.
      block->Alts().Alts.emplace_back(std::make_unique<TkvRegExprParserAlt>())->Items.push_back(std::move(slot));
      slot = std::move(block);
      Last = slot.get();
      return;
    }
}

// Writes a count out as copies inside one new block that takes the item's place. For an item x,
// "x{2,4}" becomes (x x (x x?)?) and "x{2,}" becomes (x x x*).
void TkvRegExprParser::Count(TkvRegExprParserAlt& Alt, TkvRegExprParserItem*& Last, const TkvLexem& L,
                             Integer N, Integer M) {
  // Without an upper limit the last copy gets a star, so the rule for "*" applies: an item that
  // can match nothing is refused.
  if (Last->AllowsNone() || (M < 0 && Last->MatchesEmpty())) return Error(L, skvRegExParameterQuantifierNotApplicable);
  const Int64 size = Last->StateCount();
  const Int64 copies = Int64(N) + (M < 0 ? 1 : 0) + (M > N ? Int64(M) - N : 0);
  const Int64 chainBlocks = Int64(M) > Int64(N) + 1 ? Int64(M) - N - 1 : 0;
  // The 2 is for the new block, each further chain block adds 2 more, and the replaced item is
  // taken off. With size 1, "{2,4}" has 4 copies and 1 chain block: 2 + 4 + 2 - 1 = 7. The 64-bit
  // arithmetic matters, since N and M may be near the 32-bit limit before Grow refuses them.
  const Int64 added = 2 + copies * size + 2 * chainBlocks - size;
  // {0} shrinks the tree, but the item it replaces is kept while parsing: it frees no room.
  Grow(std::max<Int64>(added, 0), L, skvRegExIncorrectParameterQuantifier);
  // Each optional copy beyond the first sits one block deeper, so a wide range such as "{0,50}"
  // can fail on nesting even when its state count is within the bound.
  if (FDepth + Last->Height() + 1 + chainBlocks > kvRegExprMaxNesting) {
    Error(L, skvRegExIncorrectParameterQuantifier);
    throw TLimitReached();
  }
  auto block = std::make_unique<TkvRegExprParserBlockItem>();
  auto& items = block->Alts().Alts.emplace_back(std::make_unique<TkvRegExprParserAlt>())->Items;
  for (Integer i = 0; i < N; ++i) items.push_back(Last->Copy());
  if (M < 0) {
    items.push_back(Last->Copy());
    items.back()->ReplaceQuantifier(std::make_unique<TkvRegExprStarQuantifier>());
  }
  // The optional chain, built from its innermost copy outwards.
  std::unique_ptr<TkvRegExprParserItem> chain;
  // For "{2,4}" the first round makes x? and the second wraps it as (x x?)?. The nesting lets the
  // fourth copy be reached only through the third. With M = -1 the loop does not run.
  for (Integer i = 0; i < M - N; ++i) {
    if (!chain) {
      chain = Last->Copy();
      chain->ReplaceQuantifier(std::make_unique<TkvRegExprQuestionQuantifier>());
      continue;
    }
    auto outer = std::make_unique<TkvRegExprParserBlockItem>();
    outer->ReplaceQuantifier(std::make_unique<TkvRegExprQuestionQuantifier>());
    auto& alt = outer->Alts().Alts.emplace_back(std::make_unique<TkvRegExprParserAlt>())->Items;
    alt.push_back(Last->Copy());
    alt.push_back(std::move(chain));
    chain = std::move(outer);
  }
  if (chain) items.push_back(std::move(chain));
  Replace(Alt, Last, std::move(block));
}

// ---- TkvRegExpr: compilation ---------------------------------------------------------------

TkvRegExpr::TkvRegExpr() = default;
TkvRegExpr::~TkvRegExpr() = default;

// A failed compilation keeps only its errors.
void TkvRegExpr::RaiseErrors() {
  FLexems.clear();
  FSource.reset();
  throw EkvRegExprError(FErrors);
}

// The local stream lasts only for this call; the other overload takes its own copy of the text.
void TkvRegExpr::Compile(const String& Mask) {
  TStringStream stream(Mask);
  Compile(&stream);
}

// Drops the previous result before it looks at the new mask, so after a failure the old mask is no
// longer in force. RaiseErrors throws, which is why no return follows its calls.
void TkvRegExpr::Compile(TStream* Stream) {
  if (FFirstCompilation) FFirstCompilation = false;
  else ResetCompilation();
  if (!Stream) {
    FErrors.push_back({0, 0, ResourceStringText(skvEditSourceStreamUnassigned)});
    RaiseErrors();
  }
  FSource = std::make_unique<TStringStream>();
  // The mask is read from its beginning, wherever the caller left the stream. The stream's
  // position is changed, but the stream is not kept.
  Stream->SetPosition(0);
  FSource->CopyFrom(Stream, 0);
  const String text = FSource->GetDataString();
  TkvRegExprParser parser(*this, text);
  if (parser.OnlyBlanks()) {
    FErrors.push_back({0, 0, ResourceStringText(skvEditSourceStreamEmpty)});
    RaiseErrors();
  }
  parser.Tokenize();
  // Errors of the lexer end the compilation before parsing, so the parser sees only complete
  // classes and counts.
  if (!FErrors.empty()) RaiseErrors();
  auto tree = parser.ParseExpression();
  if (!tree) RaiseErrors();
  FAutomat = std::make_unique<TkvRegExprAutomat>(std::move(tree), this);
  // Set only once the automaton exists: if building it throws, CompiledSource keeps returning
  // null.
  FCompiled = true;
  if (FAutoComplete) FAutomat->CompleteForcedLiterals();
}

// The stream stays owned by this object and is valid until the next compilation or reset; the
// caller must not free it. Each call rewinds it, which also affects a pointer obtained earlier.
TStream* TkvRegExpr::CompiledSource() {
  if (!FCompiled) return nullptr;
  FSource->SetPosition(0);
  return FSource.get();
}

void TkvRegExpr::ResetCompilation() {
  FSource.reset();
  FErrors.clear();
  FLexems.clear();
  FAutomat.reset();
  FCompiled = false;
}
