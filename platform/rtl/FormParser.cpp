/*
 * Turns the text of a form into a tree of TFormObject by recursive descent with one token of
 * lookahead. TFormLexer holds the current token; TFormParser tests it, copies what it needs and
 * calls Next, which overwrites it. Each parse method expects the first token of its construct to
 * be current and leaves the token after the construct current. Binary values bypass the tokens:
 * ReadBinary takes their digits straight from the text. Malformed text raises EParserError with a
 * line number, so the caller gets a complete tree or none.
 */
#include "rtl/FormParser.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "rtl/SysUtils.h"

namespace {

// Keywords such as "object", "item" and "end" arrive as Ident; the parser recognizes them where
// the grammar needs them.
enum class TToken { End, Ident, Integer, Float, String, Symbol };

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Writes one to four bytes by the size of the code: 228 (0xE4) becomes C3 A4. The caller has
// already ruled out surrogates and codes above 0x10FFFF.
void AppendUtf8(String& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class TFormLexer {
 public:
  // Reads the first token at once, so construction itself can raise EParserError.
  explicit TFormLexer(std::string_view text) : FText(text) { Next(); }

  TToken Token() const { return FToken; }
  const String& TokenText() const { return FTokenText; }  // identifier, symbol or decoded string
  Int64 IntValue() const { return FIntValue; }
  Double FloatValue() const { return FFloatValue; }
  Integer TokenLine() const { return FTokenLine; }

  // The kind is tested first: a string token may be empty or hold the same character, while a
  // symbol token has exactly one.
  bool IsSymbol(char c) const { return FToken == TToken::Symbol && FTokenText[0] == c; }
  bool IsKeyword(std::string_view word) const { return FToken == TToken::Ident && SameText(FTokenText, word); }

  [[noreturn]] void Error(const String& what) const {
    throw EParserError(what + " on line " + std::to_string(FTokenLine));
  }

  void Next();
  // Reads the hex digits of a binary value up to its closing brace; the opening brace is the
  // current token. Leaves the token after the brace current.
  String ReadBinary();

 private:
  // Past the end this gives '\0', which is no digit, letter or symbol, so scanning loops stop
  // there without their own bounds check.
  char Peek(size_t ahead = 0) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0'; }
  bool AtEnd() const { return FPos >= FText.size(); }
  void SkipBlanks();
  void ReadNumber();
  void ReadString();

  // A view, not a copy: the text must outlive the lexer.
  std::string_view FText;
  size_t FPos = 0;
  Integer FLine = 1;
  TToken FToken = TToken::End;
  String FTokenText;
  Int64 FIntValue = 0;
  Double FFloatValue = 0;
  // The line where the current token starts; FLine is the line the scan has reached.
  Integer FTokenLine = 1;
};

// The one place that counts lines. That is enough because no other token may contain a line break.
void TFormLexer::SkipBlanks() {
  while (!AtEnd()) {
    char c = FText[FPos];
    if (c == '\n') {
      ++FLine;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return;
    }
    ++FPos;
  }
}

void TFormLexer::Next() {
  SkipBlanks();
  FTokenLine = FLine;
  // ReadString appends to this text, so it must start empty.
  FTokenText.clear();
  if (AtEnd()) {
    FToken = TToken::End;
    return;
  }
  char c = FText[FPos];
  if (IsIdentStart(c)) {
    // Dotted names (Font.Style, Frame1.Panel1) are one token.
    size_t start = FPos;
    while (IsIdentChar(Peek()) || (Peek() == '.' && IsIdentStart(Peek(1)))) ++FPos;
    // A dot was taken only when an identifier start followed it, so a name never ends in a dot.
    FTokenText.assign(FText, start, FPos - start);
    FToken = TToken::Ident;
  } else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
    // A sign belongs to a number only when a digit or '$' follows directly. Any other '+' falls
    // through to the symbols, where it joins strings; a lone '-' is an invalid character.
    ReadNumber();
  } else if (c == '\'' || c == '#') {
    ReadString();
  } else if (std::string_view("=:[](){}<>,+").find(c) != std::string_view::npos) {
    FTokenText.assign(1, c);
    FToken = TToken::Symbol;
    ++FPos;
  } else {
    Error("Invalid character");
  }
}

void TFormLexer::ReadNumber() {
  size_t start = FPos;
  bool negative = false;
  if (Peek() == '-' || Peek() == '+') {
    negative = Peek() == '-';
    ++FPos;
  }
  if (Peek() == '$') {
    ++FPos;
    uint64_t value = 0;
    int digits = 0;
    for (int d; (d = HexDigitValue(Peek())) >= 0; ++FPos, ++digits) {
      // If any of the top four bits is in use, the next shift would lose it.
      if (value >> 60) Error("Invalid numeric value");
      value = value << 4 | static_cast<uint64_t>(d);
    }
    if (digits == 0 || IsIdentChar(Peek())) Error("Invalid numeric value");
    // Hex values stop at the largest Int64, with or without a sign: $FFFFFFFFFFFFFFFF is an error,
    // not -1.
    if (value > static_cast<uint64_t>(std::numeric_limits<Int64>::max())) Error("Invalid numeric value");
    FIntValue = negative ? -static_cast<Int64>(value) : static_cast<Int64>(value);
    FToken = TToken::Integer;
    return;
  }
  bool isFloat = false;
  while (IsDigit(Peek())) ++FPos;
  // The point needs a digit after it; "1." is left at the point and rejected below.
  if (Peek() == '.' && IsDigit(Peek(1))) {
    isFloat = true;
    ++FPos;
    while (IsDigit(Peek())) ++FPos;
  }
  if ((Peek() == 'E' || Peek() == 'e') &&
      (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
    isFloat = true;
    // Skips the E together with the sign or first digit, both already checked.
    FPos += 2;
    while (IsDigit(Peek())) ++FPos;
  }
  // Refuses a number that runs into something else, such as "12ab", "1E" or "1.2.3".
  if (IsIdentChar(Peek()) || Peek() == '.') Error("Invalid numeric value");
  // The C functions need a terminated string, which a view into the text is not.
  String digits(FText, start, FPos - start);
  // strtod and strtoll set errno on a range error but never clear it, so an old value would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  if (isFloat) {
    FFloatValue = std::strtod(digits.c_str(), &end);
    FToken = TToken::Float;
  } else {
    FIntValue = std::strtoll(digits.c_str(), &end, 10);
    FToken = TToken::Integer;
  }
  if (errno == ERANGE || end != digits.c_str() + digits.size()) Error("Invalid numeric value");
}

// A string token is a run of quoted parts and #n character codes with nothing between them:
// 'it''s'#13#10'next'. Codes below 128 are bytes; higher codes are characters, stored as UTF-8.
void TFormLexer::ReadString() {
  FToken = TToken::String;
  for (;;) {
    if (Peek() == '\'') {
      ++FPos;
      for (;;) {
        // A quoted part must close on its own line; longer strings are joined with '+' by the
        // parser.
        if (AtEnd() || Peek() == '\n' || Peek() == '\r') Error("Unterminated string");
        if (Peek() == '\'') {
          // Two quotes in a row stand for one: the first is skipped and the second is appended
          // below.
          if (Peek(1) != '\'') break;
          ++FPos;
        }
        FTokenText += FText[FPos++];
      }
      ++FPos;
    } else if (Peek() == '#') {
      ++FPos;
      uint32_t code = 0;
      int digits = 0;
      if (Peek() == '$') {
        ++FPos;
        // Seven hex or eight decimal digits cannot overflow 32 bits. A further digit stays unread
        // and fails the IsIdentChar test below.
        for (int d; (d = HexDigitValue(Peek())) >= 0 && digits < 7; ++FPos, ++digits) code = code << 4 | static_cast<uint32_t>(d);
      } else {
        for (; IsDigit(Peek()) && digits < 8; ++FPos, ++digits) code = code * 10 + static_cast<uint32_t>(Peek() - '0');
      }
      if (digits == 0 || IsIdentChar(Peek()) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        Error("Invalid string constant");
      }
      AppendUtf8(FTokenText, code);
    } else {
      return;
    }
  }
}

String TFormLexer::ReadBinary() {
  // A picture is hundreds of kilobytes of digits: the bytes are sized once, from the text up to
  // the closing brace, instead of growing copy by copy.
  const size_t close = FText.find('}', FPos);
  String bytes;
  // Two digits make one byte, so half the remaining length is enough; blanks only make it slightly
  // generous.
  bytes.reserve(((close == std::string_view::npos ? FText.size() : close) - FPos) / 2);
  for (;;) {
    // Pairs of digits, the bulk of the text, until a blank (a line's end) or the brace.
    for (; FPos + 1 < FText.size(); FPos += 2) {
      const int high = HexDigitValue(FText[FPos]), low = HexDigitValue(FText[FPos + 1]);
      // A non-digit gives a negative value, and OR keeps the sign bit, so one test covers both
      // halves.
      if ((high | low) < 0) break;
      bytes += static_cast<char>(high << 4 | low);
    }
    SkipBlanks();
    // Keeps the error line at the place reached, since the current token is still the opening
    // brace.
    FTokenLine = FLine;
    if (AtEnd()) Error("Invalid binary value");
    if (Peek() == '}') {
      ++FPos;
      break;
    }
    // Blanks may stand between pairs but not inside one: a digit cut off from its partner by a
    // line end is an error.
    int high = HexDigitValue(Peek());
    int low = HexDigitValue(Peek(1));
    if (high < 0 || low < 0) Error("Invalid binary value");
    bytes += static_cast<char>(high << 4 | low);
    FPos += 2;
  }
  // Restores the lexer's rule that a token is always current.
  Next();
  return bytes;
}

class TFormParser {
 public:
  explicit TFormParser(std::string_view text) : FLexer(text) {}

  TFormObject ParseRoot() {
    TFormObject root = ParseObject(0);
    // The text holds exactly one root object; anything after its "end" is an error.
    if (FLexer.Token() != TToken::End) FLexer.Error("End of text expected");
    return root;
  }

 private:
  TFormObject ParseObject(int depth);
  TFormProperty ParseProperty(int valueDepth);
  TFormValue ParseValue(int valueDepth);
  String ExpectIdent();
  String ExpectPlainIdent();
  void ExpectSymbol(char c);
  // Bounds the recursion, so deeply nested text ends in an error, not an exhausted stack. Objects
  // and values are counted separately, and a depth equal to FormMaxNesting still passes.
  void CheckDepth(int depth) const {
    if (depth > FormMaxNesting) FLexer.Error("Nesting too deep");
  }

  bool AtObjectStart() const {
    return FLexer.IsKeyword("object") || FLexer.IsKeyword("inherited") || FLexer.IsKeyword("inline");
  }

  TFormLexer FLexer;
};

String TFormParser::ExpectIdent() {
  if (FLexer.Token() != TToken::Ident) FLexer.Error("Identifier expected");
  // The name is copied before Next clears the token's text.
  String name = FLexer.TokenText();
  FLexer.Next();
  return name;
}

// Component and class names are single identifiers, never dotted paths.
String TFormParser::ExpectPlainIdent() {
  if (FLexer.Token() == TToken::Ident && FLexer.TokenText().find('.') != String::npos) {
    FLexer.Error("Invalid component name");
  }
  return ExpectIdent();
}

void TFormParser::ExpectSymbol(char c) {
  if (!FLexer.IsSymbol(c)) FLexer.Error(String("'") + c + "' expected");
  FLexer.Next();
}

TFormObject TFormParser::ParseObject(int depth) {
  CheckDepth(depth);
  TFormObject object;
  object.Line = FLexer.TokenLine();
  if (FLexer.IsKeyword("object")) {
    object.Kind = TFormObjectKind::Object;
  } else if (FLexer.IsKeyword("inherited")) {
    object.Kind = TFormObjectKind::Inherited;
  } else if (FLexer.IsKeyword("inline")) {
    object.Kind = TFormObjectKind::Inline;
  } else {
    FLexer.Error("'object' expected");
  }
  FLexer.Next();
  // Whether this is the name or the class shows only at the next token: "object Button1: TButton"
  // has both, "object TButton" only a class.
  String first = ExpectPlainIdent();
  if (FLexer.IsSymbol(':')) {
    FLexer.Next();
    object.Name = std::move(first);
    object.ClassName = ExpectPlainIdent();
  } else {
    object.ClassName = std::move(first);
  }
  while (!FLexer.IsKeyword("end")) {
    // Without this test, unfinished text would be reported as a missing identifier.
    if (FLexer.Token() == TToken::End) FLexer.Error("'end' expected");
    if (AtObjectStart()) {
      object.Children.push_back(ParseObject(depth + 1));
    } else if (!object.Children.empty()) {
      FLexer.Error("'end' expected");  // properties come before the children
    } else {
      // Value depth starts again at 0 for each property, however deep the object lies.
      object.Properties.push_back(ParseProperty(0));
    }
  }
  FLexer.Next();
  return object;
}

// Dotted names such as Font.Style are kept whole in Name. A collection item passes a value depth
// one above that of its collection.
TFormProperty TFormParser::ParseProperty(int valueDepth) {
  TFormProperty property;
  property.Line = FLexer.TokenLine();
  property.Name = ExpectIdent();
  ExpectSymbol('=');
  property.Value = ParseValue(valueDepth);
  return property;
}

TFormValue TFormParser::ParseValue(int valueDepth) {
  CheckDepth(valueDepth);
  // Saved now and stored at the end: the value may run over several lines, and each case below
  // replaces the whole of value.
  Integer line = FLexer.TokenLine();
  TFormValue value;
  switch (FLexer.Token()) {
    case TToken::Integer:
      value = TFormValue::OfInteger(FLexer.IntValue());
      FLexer.Next();
      break;
    case TToken::Float:
      value = TFormValue::OfFloat(FLexer.FloatValue());
      FLexer.Next();
      break;
    case TToken::String: {
      String text = FLexer.TokenText();
      FLexer.Next();
      while (FLexer.IsSymbol('+')) {
        FLexer.Next();
        if (FLexer.Token() != TToken::String) FLexer.Error("String expected");
        text += FLexer.TokenText();
        FLexer.Next();
      }
      value = TFormValue::OfString(std::move(text));
      break;
    }
    case TToken::Ident:
      if (FLexer.IsKeyword("end")) FLexer.Error("Invalid property value");  // the value is missing
      value = TFormValue::OfIdent(FLexer.TokenText());
      FLexer.Next();
      break;
    case TToken::Symbol:
      if (FLexer.IsSymbol('[')) {
        FLexer.Next();
        std::vector<String> elements;
        // "[]" is an empty set; after a comma another element is required, so "[a,]" fails.
        if (!FLexer.IsSymbol(']')) {
          elements.push_back(ExpectIdent());
          while (FLexer.IsSymbol(',')) {
            FLexer.Next();
            elements.push_back(ExpectIdent());
          }
        }
        ExpectSymbol(']');
        value = TFormValue::OfSet(std::move(elements));
      } else if (FLexer.IsSymbol('{')) {
        // The opening brace must still be current here, so there is no Next before the call;
        // ReadBinary moves on by itself.
        value = TFormValue::OfBinary(FLexer.ReadBinary());
      } else if (FLexer.IsSymbol('(')) {
        FLexer.Next();
        // List values follow one another without commas. Unfinished text ends the loop through the
        // End case below, which raises.
        value = TFormValue::OfList({});
        while (!FLexer.IsSymbol(')')) value.Items.push_back(ParseValue(valueDepth + 1));
        FLexer.Next();
      } else if (FLexer.IsSymbol('<')) {
        FLexer.Next();
        value = TFormValue::OfCollection();
        // Each pass needs "item", so a collection cut off by the end of the text raises an error
        // and cannot loop.
        while (!FLexer.IsSymbol('>')) {
          TFormCollectionItem item;
          item.Line = FLexer.TokenLine();
          if (!FLexer.IsKeyword("item")) FLexer.Error("'item' expected");
          FLexer.Next();
          while (!FLexer.IsKeyword("end")) item.Properties.push_back(ParseProperty(valueDepth + 1));
          FLexer.Next();
          value.CollectionItems.push_back(std::move(item));
        }
        FLexer.Next();
      } else {
        FLexer.Error("Invalid property value");
      }
      break;
    case TToken::End:
      FLexer.Error("Invalid property value");
  }
  value.Line = line;
  return value;
}

}  // namespace

// The parser lives only for this call, so the view of the text has to stay valid no longer than
// that.
TFormObject ParseFormText(std::string_view text) { return TFormParser(text).ParseRoot(); }
