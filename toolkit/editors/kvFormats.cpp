/*
 * Turns the locale's date, time and currency settings into the edit masks, regular-expression
 * masks and display formats that editors use. TFormatParser breaks a format string into an ordered
 * list of items, and the mask, pattern and width functions each walk that list. The controller
 * runs them all in Reload, which reads the global FormatSettings, so those settings must be
 * current before it is called. While it has listeners it also owns a hidden window, through which
 * a change of regional settings refreshes FormatSettings, reloads and then notifies them. One
 * controller is shared through TheFormatController until kvFormatsEnd.
 */
#include "toolkit/editors/kvFormats.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "rtl/FormatSettings.h"
#include "rtl/Mbcs.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvDateUtils.h"
#include "user/LocaleInfo.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "vcl/AllocateHWnd.h"
#include "vcl/Forms.h"

TAVREN_CLASS_IMPL(TkvFormatController)

namespace {

enum class TMaskKind { Date, Time, DateTime };

// The controller TheFormatController answers: the first one made, by it or by a caller. The unit
// frees the one it made itself; a caller's stays the caller's to free, and takes itself off.
TkvFormatController* gSharedController = nullptr;
// The holder is a local static, so it is constructed on the first call and does not depend on the
// order in which globals are initialized.
std::unique_ptr<TkvFormatController>& UnitController() {
  static std::unique_ptr<TkvFormatController> controller;
  return controller;
}
// Once set, TheFormatController answers null and Reload no longer records a controller as the
// shared one, so nothing is revived during shutdown.
bool gFormatsEnded = false;

// The cast matters: toupper is undefined for negative values, which the bytes of UTF-8 sequences
// are where char is signed.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(const String& text, size_t at, const char* word) {
  for (size_t i = 0; word[i]; ++i) {
    if (at + i >= text.size() || Upper(text[at + i]) != Upper(word[i])) return false;
  }
  return true;
}

// Masked texts count whole characters, not the bytes of their UTF-8 sequences.
Integer CharCount(const String& Text) {
  Integer count = 0;
  for (Integer i = 1; i <= static_cast<Integer>(Text.size()); i += CharLength(Text, i)) ++count;
  return count;
}

// Fills a TkvDateTimeFormatInfo, held by reference, in two steps: Parse adds the items, then
// FixHour settles the 12 or 24 hour clock. FixHour has to come second, because an AM/PM marker
// usually stands after the hour it governs.
class TFormatParser {
 public:
  explicit TFormatParser(TkvDateTimeFormatInfo& Info) : FInfo(Info) {}

  // Calls itself for letters that stand for a whole locale format, such as C. Those formats could
  // contain such letters themselves, so text at depth 2 is ignored, which ends the recursion.
  // Returns false only for a format it cannot represent, leaving the items added so far for the
  // caller to discard.
  bool Parse(const String& Text, Integer Depth) {
    if (Depth >= 2 || Text.empty()) return true;
    size_t level = FLevelHasAmPm.size();
    FLevelHasAmPm.push_back(false);
    char previousLetter = 0;
    // The loop has no increment of its own: each path through the body must advance i.
    for (size_t i = 0; i < Text.size();) {
      char c = Text[i];
      if (static_cast<unsigned char>(c) >= 0x80) {
        // CharLength counts positions from 1, hence the + 1. The whole sequence is taken at once
        // so that a literal never holds part of a character.
        size_t n = static_cast<size_t>(CharLength(Text, static_cast<Integer>(i) + 1));
        AddLiteral(Text.substr(i, n));
        i += n;
        continue;
      }
      char upper = Upper(c);
      size_t n = 1;
      // A run of the same letter counts as one item whatever its case, so "Dd" has length 2.
      // Characters that are not letters are handled one at a time.
      if (std::isalpha(static_cast<unsigned char>(c))) {
        while (i + n < Text.size() && Upper(Text[i + n]) == upper) ++n;
      }
      // M means minutes when the last letter seen was an hour: in "hh:mm" the colon leaves
      // previousLetter at H, so mm becomes NN. In "hh:nn mm" the last letter is N, so mm stays the
      // month.
      if (upper == 'M' && previousLetter == 'H') upper = 'N';
      if (std::isalpha(static_cast<unsigned char>(c))) previousLetter = upper;
      switch (upper) {
        case '"':
        case '\'': {
          // A quote that is never closed takes the rest of the text as its literal. An empty pair
          // of quotes adds nothing.
          size_t end = Text.find(c, i + 1);
          if (end == String::npos) end = Text.size();
          if (end > i + 1) AddLiteral(Text.substr(i + 1, end - i - 1));
          i = std::min(end + 1, Text.size());
          continue;
        }
        case '/': AddItem(kvdfDateSeparator, ""); break;
        case ':': AddItem(kvdfTimeSeparator, ""); break;
        case 'C':
          if (!Parse(FormatSettings.ShortDateFormat, Depth + 1)) return false;
          AddLiteral(" ");
          if (!Parse(FormatSettings.LongTimeFormat, Depth + 1)) return false;
          n = 1;
          break;
        case 'D':
          // One to four letters are a day item, five stand for the short date format and six or
          // more for the long one.
          if (n <= 4) AddItem(kvdfDay, String(n, 'D'));
          else if (!Parse(n == 5 ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat, Depth + 1))
            return false;
          break;
        case 'E':
        case 'Y': AddItem(kvdfYear, n > 2 ? "YYYY" : "YY"); break;
        // An era has no item kind here, so the whole format is rejected and BuildFormatInfo leaves
        // the info empty.
        case 'G': return false;
        case 'H':
          // Only the first hour is kept by AddItem, so only its level is remembered.
          if (!FInfo.Defined[kvdfHour]) FHourLevel = level;
          AddItem(kvdfHour, String(std::min<size_t>(n, 2), 'H'));
          break;
        case 'M': AddItem(kvdfMonth, String(std::min<size_t>(n, 4), 'M')); break;
        case 'N': AddItem(kvdfMinute, String(std::min<size_t>(n, 2), 'N')); break;
        case 'S': AddItem(kvdfSecond, String(std::min<size_t>(n, 2), 'S')); break;
        case 'T':
          if (!Parse(n == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat, Depth + 1)) return false;
          break;
        case 'Z': AddItem(kvdfMillisecond, String(std::min<size_t>(n, 3), 'Z')); break;
        case 'A':
          // The markers are tested at the letter's position before the run length is considered,
          // and n is then set to the marker's length so that its slash and remaining letters are
          // skipped too.
          if (StartsWithNoCase(Text, i, "AM/PM")) {
            AddAmPm(level, Text.substr(i, 5));
            n = 5;
          } else if (StartsWithNoCase(Text, i, "A/P")) {
            AddAmPm(level, Text.substr(i, 3));
            n = 3;
          } else if (StartsWithNoCase(Text, i, "AMPM")) {
            AddAmPm(level, "AMPM");
            n = 4;
          } else if (n >= 4) {
            AddItem(kvdfDay, "DDDD");
            n = 4;
          } else if (n == 3) {
            AddItem(kvdfDay, "DDD");
          } else {
            // Just one letter is consumed, because a marker may begin at the next one: "aam/pm"
            // gives the literal "a" and then the marker.
            AddLiteral(String(1, c));
            n = 1;
          }
          break;
        default: AddLiteral(Text.substr(i, n)); break;
      }
      i += n;
    }
    return true;
  }

  // The hour takes its clock from the level it came from; a marker without an hour goes.
  void FixHour() {
    if (FInfo.Defined[kvdfHour]) {
      for (TkvDateTimeFormatItem& item : FInfo.Items) {
        if (item.Kind != kvdfHour) continue;
        item.Text = (FHourLevel < FLevelHasAmPm.size() && FLevelHasAmPm[FHourLevel] ? "12" : "24") + item.Text;
        break;
      }
    } else if (FInfo.Defined[kvdfAmPm]) {
      std::erase_if(FInfo.Items, [](const TkvDateTimeFormatItem& item) { return item.Kind == kvdfAmPm; });
      FInfo.Defined[kvdfAmPm] = false;
    }
  }

 private:
  // Date and time parts appear at most once and the first one wins, so a second hour is dropped.
  // Literals and separators may repeat. The range test relies on the part kinds being numbered
  // consecutively from kvdfYear to kvdfAmPm.
  void AddItem(Byte Kind, const String& Text) {
    if (Kind >= kvdfYear && Kind <= kvdfAmPm && FInfo.Defined[Kind]) return;
    FInfo.Items.push_back({Kind, Text});
    FInfo.Defined[Kind] = true;
  }
  // Neighbouring literals are joined, so that text gathered piece by piece ends up as one item.
  void AddLiteral(const String& Text) {
    if (!FInfo.Items.empty() && FInfo.Items.back().Kind == kvdfLiteral) FInfo.Items.back().Text += Text;
    else AddItem(kvdfLiteral, Text);
  }
  // The level is marked even if AddItem then drops the marker as a duplicate, since it still
  // decides the clock of an hour in that level.
  void AddAmPm(size_t Level, const String& Text) {
    FLevelHasAmPm[Level] = true;
    AddItem(kvdfAmPm, Text);
  }

  TkvDateTimeFormatInfo& FInfo;
  // One entry for each Parse call that had text to read, in the order the calls began.
  std::vector<bool> FLevelHasAmPm;
  size_t FHourLevel = SIZE_MAX;
};

// A text as one literal of the regular-expression mask language: inside single quotes, each
// quote of its own written as \' (left bare, it would end the literal early and leave the mask
// with a quote open, which no mask editor can parse).
String RegexQuote(const String& Text) {
  String out = "'";
  for (char c : Text) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// A text as a literal of a display format: single-quoted runs, a quote itself double-quoted (left
// inside the single quotes, it would end the literal and the rest would be read as format letters).
String DisplayQuote(const String& Text) {
  String out;
  String run;
  auto flush = [&] {
    if (!run.empty()) out += "'" + run + "'";
    run.clear();
  };
  for (char c : Text) {
    if (c == '\'') {
      flush();
      out += "\"'\"";
    } else {
      run += c;
    }
  }
  flush();
  return out;
}

// Gives the regular-expression form of a separator: nothing when the locale has none, a quoted
// space for a space, and otherwise the character escaped with a backslash, so that a dot matches
// only a dot.
String SeparatorPattern(Char Separator) {
  if (Separator == '\0') return "";
  if (Separator == ' ') return "' '";
  return String("\\") + Separator;
}

Integer LongerAmPmLength() {
  return std::max(CharCount(FormatSettings.TimeAMString), CharCount(FormatSettings.TimePMString));
}

// Builds an edit mask whose positions agree with FormatItemWidth: "M/d/yyyy" gives "!99/99/9999;1;
// ", ten positions between the "!" and the first semicolon. Time masks demand their digits (00)
// and use 0 as the blank; the other kinds allow blanks (99) and use a space. A format without
// items gives an empty mask.
String StandardMask(const TkvDateTimeFormatInfo& Info, TMaskKind Kind) {
  if (Info.Items.empty()) return "";
  String mask = Kind == TMaskKind::Time ? "" : "!";
  for (const TkvDateTimeFormatItem& item : Info.Items) {
    switch (item.Kind) {
      case kvdfLiteral:
        // Each character gets its own backslash, so that none is read as a mask code; a multibyte
        // character gets one for its whole sequence.
        for (Integer i = 1; i <= static_cast<Integer>(item.Text.size());) {
          const Integer n = CharLength(item.Text, i);
          (mask += '\\') += item.Text.substr(static_cast<size_t>(i - 1), static_cast<size_t>(n));
          i += n;
        }
        break;
      case kvdfYear: mask += item.Text.size() == 2 ? "99" : "9999"; break;
      case kvdfMonth:
      case kvdfDay: mask += item.Text.size() > 2 ? "lll" : "99"; break;
      case kvdfHour:
      case kvdfMinute:
      case kvdfSecond: mask += Kind == TMaskKind::Time ? "00" : "99"; break;
      case kvdfAmPm: {
        Byte style = AmPmStyle(item.Text);
        mask += style == 0 ? "c" : style == 1 ? "cc" : String(static_cast<size_t>(LongerAmPmLength()), 'c');
        break;
      }
      case kvdfDateSeparator: mask += '/'; break;
      case kvdfTimeSeparator: mask += ':'; break;
      default: break;
    }
  }
  return mask + (Kind == TMaskKind::Time ? ";1;0" : ";1; ");
}

// The month accepts a number or a name, whichever way the format shows it; only "MMMM" selects the
// long names. The day pattern covers 1 to 31 with an optional leading zero, but neither 0 nor 00.
String DatePattern(const TkvDateTimeFormatInfo& Info) {
  String pattern;
  for (const TkvDateTimeFormatItem& item : Info.Items) {
    switch (item.Kind) {
      case kvdfLiteral: pattern += RegexQuote(item.Text); break;
      case kvdfYear: pattern += item.Text.size() == 2 ? "\\d\\d" : "\\d\\d\\d\\d"; break;
      case kvdfMonth: {
        pattern += "((0?[1-9]|1[012])|(";
        const String* names = item.Text == "MMMM" ? FormatSettings.LongMonthNames : FormatSettings.ShortMonthNames;
        for (int m = 0; m < 12; ++m) pattern += (m ? "|" : "") + RegexQuote(names[m]);
        pattern += "))";
        break;
      }
      case kvdfDay: pattern += "([012]?[1-9]|[123]0|31)"; break;
      case kvdfDateSeparator: pattern += SeparatorPattern(FormatSettings.DateSeparator); break;
      default: break;
    }
  }
  return pattern;
}

// The marker is optional in each style. If the locale defines only one of its two marker texts,
// the group holds just that one, and if it defines neither, no group is written, so there is never
// an empty alternative.
String TimePattern(const TkvDateTimeFormatInfo& Info) {
  String pattern;
  for (const TkvDateTimeFormatItem& item : Info.Items) {
    switch (item.Kind) {
      case kvdfLiteral: pattern += RegexQuote(item.Text); break;
      case kvdfHour: pattern += item.Text.starts_with("12") ? "(0?[1-9]|1[012])" : "([01]?\\d|2[0-3])"; break;
      case kvdfMinute:
      case kvdfSecond: pattern += "[0-5]?\\d"; break;
      case kvdfAmPm: {
        Byte style = AmPmStyle(item.Text);
        if (style == 0) {
          pattern += "(A|P)?";
        } else if (style == 1) {
          pattern += "(AM|PM)?";
        } else {
          const String& am = FormatSettings.TimeAMString;
          const String& pm = FormatSettings.TimePMString;
          if (!am.empty() && !pm.empty()) pattern += "(" + RegexQuote(am) + "|" + RegexQuote(pm) + ")?";
          else if (!am.empty() || !pm.empty()) pattern += "(" + RegexQuote(am.empty() ? pm : am) + ")?";
        }
        break;
      }
      case kvdfTimeSeparator: pattern += SeparatorPattern(FormatSettings.TimeSeparator); break;
      default: break;
    }
  }
  return pattern;
}

// Accepts either the mask or a smart word with an optional signed offset of one to four digits, as
// in "+7" or "-1200". The parentheses around the mask keep its alternatives apart from the words.
// Without WithNow the last word is dropped, so this depends on the order SmartDateWords returns.
String WithSmartWords(const String& Mask, bool WithNow) {
  std::vector<String> words = SmartDateWords();
  if (!WithNow) words.pop_back();
  String alternatives;
  for (size_t i = 0; i < words.size(); ++i) alternatives += (i ? "|" : "") + RegexQuote(words[i]);
  return "(" + Mask + ")|(" + alternatives + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

// Pads numbers to two digits and shortens names to three letters, so that displayed text fills the
// same positions as the standard mask: "M/d/yyyy" gives "mm/dd/yyyy". Minutes are written nn,
// which cannot be mistaken for a month.
String MaskDisplayFormat(const TkvDateTimeFormatInfo& Info) {
  String format;
  for (const TkvDateTimeFormatItem& item : Info.Items) {
    switch (item.Kind) {
      case kvdfLiteral: format += DisplayQuote(item.Text); break;
      case kvdfYear:
      case kvdfAmPm: format += LowerCase(item.Text); break;
      case kvdfMonth: format += item.Text.size() > 2 ? "mmm" : "mm"; break;
      case kvdfDay: format += item.Text.size() > 2 ? "ddd" : "dd"; break;
      case kvdfHour: format += "hh"; break;
      case kvdfMinute: format += "nn"; break;
      case kvdfSecond: format += "ss"; break;
      case kvdfDateSeparator: format += '/'; break;
      case kvdfTimeSeparator: format += ':'; break;
      default: break;
    }
  }
  return format;
}

// Builds the positive and negative sections of a display format, joined by a semicolon. With "$",
// two decimals and both format codes 0, the result is "$,0.00;($,0.00)".
String CurrencyFormatOfLocale() {
  const TFormatSettings& fs = FormatSettings;
  String number = ",0." + String(fs.CurrencyDecimals, '0');
  String currency;
  for (char c : fs.CurrencyString) {
    // A comma or dot within the symbol is quoted, because bare it would act as the thousands or
    // decimal mark of the number format.
    if (c == ',' || c == '.') currency += String("'") + c + "'";
    else currency += c;
  }
  String positive;
  if (currency.empty()) {
    positive = number;  // no symbol: the bare number, not an empty section
  } else {
    switch (fs.CurrencyFormat) {
      case 1: positive = number + currency; break;
      case 2: positive = currency + " " + number; break;
      case 3: positive = number + " " + currency; break;
      default: positive = currency + number; break;
    }
  }
  const String& C = currency;
  const String& N = number;
  String negative;
  switch (fs.NegCurrFormat) {
    case 1: negative = "-" + C + N; break;
    case 2: negative = C + "-" + N; break;
    case 3: negative = C + N + "-"; break;
    case 4: negative = "(" + N + C + ")"; break;
    case 5: negative = "-" + N + C; break;
    case 6: negative = N + "-" + C; break;
    case 7: negative = N + C + "-"; break;
    case 8: negative = "-" + N + " " + C; break;
    case 9: negative = "-" + C + " " + N; break;
    case 10: negative = N + " " + C + "-"; break;
    case 11: negative = C + " " + N + "-"; break;
    case 12: negative = C + " -" + N; break;
    case 13: negative = N + "- " + C; break;
    case 14: negative = "(" + C + " " + N + ")"; break;
    case 15: negative = "(" + N + " " + C + ")"; break;
    default: negative = "(" + C + N + ")"; break;
  }
  return positive + ";" + negative;
}

// Every lone d becomes dd and every lone M becomes MM.
String EditFormatOf(const String& ShortDate) {
  String out;
  for (size_t i = 0; i < ShortDate.size(); ++i) {
    char c = ShortDate[i];
    bool lone = (c == 'd' || c == 'M') && (i == 0 || ShortDate[i - 1] != c) &&
                (i + 1 >= ShortDate.size() || ShortDate[i + 1] != c);
    out += c;
    if (lone) out += c;
  }
  return out;
}

}  // namespace

// ---- Parsing ------------------------------------------------------------------------------

void BuildFormatInfo(const String& Format, TkvDateTimeFormatInfo& Info) {
  Info = TkvDateTimeFormatInfo{};
  TFormatParser parser(Info);
  if (parser.Parse(Format.empty() ? String("C") : Format, 0)) parser.FixHour();
  else Info = TkvDateTimeFormatInfo{};
}

// Gives the number of characters an item occupies in masked text, which must stay in step with
// StandardMask. Milliseconds have no place in the mask and so have width 0.
Integer FormatItemWidth(const TkvDateTimeFormatItem& Item) {
  switch (Item.Kind) {
    case kvdfLiteral: return CharCount(Item.Text);
    case kvdfYear: return Item.Text.size() == 2 ? 2 : 4;
    case kvdfMonth:
    case kvdfDay: return Item.Text.size() > 2 ? 3 : 2;
    case kvdfHour:
    case kvdfMinute:
    case kvdfSecond: return 2;
    case kvdfAmPm: {
      Byte style = AmPmStyle(Item.Text);
      return style == 0 ? 1 : style == 1 ? 2 : LongerAmPmLength();
    }
    case kvdfDateSeparator:
    case kvdfTimeSeparator: return 1;
    default: return 0;
  }
}

// Answers 0 for A/P, 1 for AM/PM and 2 for anything else, which means the locale's own marker
// texts.
Byte AmPmStyle(const String& Text) {
  String upper = UpperCase(Text);
  return upper == "A/P" ? 0 : upper == "AM/PM" ? 1 : 2;
}

// Windows numbers the days from Monday as 0 to Sunday as 6, while the result has Sunday as 0 and
// Monday as 1: '6' becomes 7 and then 0. If the setting cannot be read, the answer is Monday.
Byte LocaleStartOfWeek() {
  char buffer[8] = "0";
  if (!GetLocaleInfo(GetThreadLocale(), LOCALE_IFIRSTDAYOFWEEK, buffer, sizeof buffer)) buffer[0] = '0';
  int day = (buffer[0] >= '0' && buffer[0] <= '6' ? buffer[0] - '0' : 0) + 1;
  return static_cast<Byte>(day == 7 ? 0 : day);
}

// The result keeps the Windows numbering from 0 to 2. A failed call or any other value gives 0,
// the week that contains 1 January.
Byte LocaleFirstWeekOfYear() {
  char buffer[8] = "0";
  if (!GetLocaleInfo(GetThreadLocale(), LOCALE_IFIRSTWEEKOFYEAR, buffer, sizeof buffer)) buffer[0] = '0';
  return static_cast<Byte>(buffer[0] >= '0' && buffer[0] <= '2' ? buffer[0] - '0' : 0);
}

// ---- Controller ---------------------------------------------------------------------------

TkvFormatController::TkvFormatController() { Reload(); }

TkvFormatController::~TkvFormatController() {
  if (gSharedController == this) gSharedController = nullptr;
  if (FWindow) DeallocateHWnd(FWindow);
}

// Messages not handled here, including setting changes that fail the tests, go on to
// DefWindowProc.
void TkvFormatController::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SETTINGCHANGE) {
    const char* area = reinterpret_cast<const char*>(Message.LParam);
    bool update = !Application() || Application()->GetUpdateFormatSettings();
    // LParam may be null, so it is tested before being read as text. Only "intl", the name Windows
    // gives to regional settings, matters here, and an application can keep its own formats by
    // turning UpdateFormatSettings off.
    if (Message.WParam == 0 && area && String(area) == "intl" && update) {
      // The order is essential: Reload derives everything from FormatSettings, and listeners may
      // read the controller's new values as soon as they are called.
      GetLocaleFormatSettings("", FormatSettings);
      Reload();
      // The round runs over a copy, because a listener may add or remove listeners while it is
      // called, which would invalidate iterators into FListeners.
      std::vector<IkvFormatListener*> listeners = FListeners;
      for (IkvFormatListener* listener : listeners) listener->FormatChanged();
      Message.Result = 0;
      return;
    }
  } else if (Message.Msg == WM_TIMECHANGE) {
    std::vector<IkvFormatListener*> listeners = FListeners;
    for (IkvFormatListener* listener : listeners) {
      // The list stores the base interface, so listeners that also want time changes are picked
      // out by the cast.
      if (auto* time = dynamic_cast<IkvTimeListener*>(listener)) time->TimeChanged();
    }
    Message.Result = 0;
    return;
  }
  Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

// Null and already registered listeners are ignored, so one RemoveListener always undoes the
// registration. The window is created with the first listener; without it the controller hears of
// no changes and is refreshed only by calling Reload. Listeners are not owned.
void TkvFormatController::AddListener(IkvFormatListener* Listener) {
  if (!Listener || std::find(FListeners.begin(), FListeners.end(), Listener) != FListeners.end()) return;
  if (FListeners.empty() && !FWindow) FWindow = AllocateHWnd(MakeEvent<&TkvFormatController::WndProc>(this));
  FListeners.push_back(Listener);
}

// Removing an unknown listener leaves the list unchanged. The window goes with the last listener,
// and a later AddListener creates a new one.
void TkvFormatController::RemoveListener(IkvFormatListener* Listener) {
  std::erase(FListeners, Listener);
  if (FListeners.empty() && FWindow) {
    DeallocateHWnd(FWindow);
    FWindow = nullptr;
  }
}

void TkvFormatController::Reload() {
  // Recording happens here rather than in TheFormatController, so a controller made by a caller is
  // shared too when there is none yet.
  if (!gSharedController && !gFormatsEnded) gSharedController = this;
  const TFormatSettings& fs = FormatSettings;
  FCurrencyFormat = CurrencyFormatOfLocale();
  FStartOfWeek = LocaleStartOfWeek();
  BuildFormatInfo(fs.ShortDateFormat, FDateFormatInfo);
  BuildFormatInfo(fs.LongTimeFormat, FTimeFormatInfo);
  // The joined text is parsed as a whole, so if either half cannot be read, the combined info is
  // empty as well.
  BuildFormatInfo(fs.ShortDateFormat + " " + fs.LongTimeFormat, FDateTimeFormatInfo);
  FDateStandardMaskSource = StandardMask(FDateFormatInfo, TMaskKind::Date);
  FDateStandardMask = FDateStandardMaskSource;
  // A format that cannot be read gives no mask, as it gives no standard mask: the smart words
  // alone would make a date edit that takes nothing else.
  String datePattern = DatePattern(FDateFormatInfo);
  FDateRegexMask = FDateFormatInfo.Items.empty() ? String() : WithSmartWords(datePattern, false);
  // The time follows the date as an optional group. "Now" is among the accepted words only here,
  // where a time has meaning.
  FDateTimeRegexMask = FDateTimeFormatInfo.Items.empty()
                           ? String()
                           : WithSmartWords(datePattern + " ' '(" + TimePattern(FTimeFormatInfo) + ")?", true);
  FDateTimeStandardMask = StandardMask(FDateTimeFormatInfo, TMaskKind::DateTime);
  FDateMaskDisplayFormat = MaskDisplayFormat(FDateFormatInfo);
  FDateTimeMaskDisplayFormat = MaskDisplayFormat(FDateTimeFormatInfo);
  FDateEditFormat = EditFormatOf(fs.ShortDateFormat);
}

Integer TkvFormatController::FormatTextWidth(const TkvDateTimeFormatInfo& Info) {
  Integer width = 0;
  for (const TkvDateTimeFormatItem& item : Info.Items) width += FormatItemWidth(item);
  return width;
}

// Positions count from 1. For "M/d/yyyy", position 4 finds the day, with start 4 and width 2.
// Items of width 0 are never found, and Place is left untouched when the result is false.
bool TkvFormatController::FindFormatItemAt(const TkvDateTimeFormatInfo& Info, Integer Position,
                                           TkvFormatItemPlace& Place) {
  if (Position <= 0 || Info.Items.empty()) return false;
  Integer start = 1;
  for (const TkvDateTimeFormatItem& item : Info.Items) {
    Integer width = FormatItemWidth(item);
    if (Position >= start && Position <= start + width - 1) {
      Place = TkvFormatItemPlace{item.Kind, start, width, 0};
      if (item.Kind == kvdfAmPm) Place.AmPmStyle = AmPmStyle(item.Text);
      return true;
    }
    start += width;
  }
  return false;
}

// Answers null after kvFormatsEnd, so callers that may run during shutdown must test for it. A
// controller already shared is returned as it is; otherwise one is made and owned by
// UnitController.
TkvFormatController* TheFormatController() {
  if (gFormatsEnded) return nullptr;
  if (!gSharedController) UnitController() = std::make_unique<TkvFormatController>();  // its Reload records it
  return gSharedController;
}

void kvFormatsStart() { gFormatsEnded = false; }

void kvFormatsEnd() {
  // Only the unit's own controller is destroyed here. The shared pointer is cleared separately,
  // since it may refer to a controller that belongs to a caller.
  UnitController().reset();
  gSharedController = nullptr;
  gFormatsEnded = true;
}
