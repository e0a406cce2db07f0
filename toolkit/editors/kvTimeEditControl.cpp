// The time edit control: seconds of the day read from the text, the date part kept across stored
// values, steps of the item under the caret, and the typing rules of the digits and designator.

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvTimeEdit.h"

// Turns the masked text into a time and back, steps the item under the caret and corrects typed
// characters. The edit value is a date-time, while the spin logic counts seconds since midnight,
// so GetValue, SetValue and DisplayTextOf convert between the two with SecsPerDay. While the
// control is focused the text is the source of the time, otherwise the stored edit value is.
// StoreEditValue records the date part in FDatePart, and TextToDateTime and SetTime join it to the
// time again. Typing enters through AcceptsCharAt and goes on to the digit or the designator
// rules.
TAVREN_CLASS_IMPL(TkvCustomTimeEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvTimeEdit, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY_AS(EditValue, GetEditValueProp, SetEditValue),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetTimeEditProperties, SetTimeEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(Time).Stored(false), PROPERTY(OnEditing))

namespace {

// The step of each item, in seconds; the designator's toggles the half of the day.
constexpr Integer kItemSteps[] = {3600, 60, 1, SecsPerDay / 2};

String Joined(const std::vector<String>& Chars) {
  String text;
  for (const String& c : Chars) text += c;
  return text;
}

bool IsDigitText(const String& Ch) { return Ch.size() == 1 && Ch[0] >= '0' && Ch[0] <= '9'; }

// The characters from the 1-based position Start on.
String Tail(const std::vector<String>& Chars, Integer Start) {
  // A Start below 1 counts as 1, and one past the end gives an empty text.
  String text;
  for (size_t i = static_cast<size_t>(std::max<Integer>(Start - 1, 0)); i < Chars.size(); ++i) text += Chars[i];
  return text;
}

// An empty suffix answers false, since otherwise every text would end with it. The size test also
// keeps the unsigned subtraction below from wrapping on a text shorter than the suffix.
bool EndsWithText(const String& Text, const String& Suffix) {
  const String text = TrimRight(Text);
  return !Suffix.empty() && text.size() >= Suffix.size() &&
         AnsiSameText(text.substr(text.size() - Suffix.size()), Suffix);
}

}  // namespace

TkvCustomTimeEdit::TkvCustomTimeEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomSpinEdit(AOwner, AInplace, APropertiesClass) {
  SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
  // As a new spin edit shows 0, a new time edit shows midnight; shown again through the time
  // edit's own display now that it is made.
  SetEditValue(Variant(0.0));
}

// ---- Values ----------------------------------------------------------------------------------

Integer TkvCustomTimeEdit::TextNumber(const std::vector<String>& Chars, Integer Start) {
  // Reads at most two characters from the 1-based Start. A character that is no digit is skipped
  // without shifting the number, so a half-filled item "5 " reads as 5, not 50; places past the
  // end of the text add nothing.
  Integer number = 0;
  for (Integer i = Start - 1; i < Start + 1 && i < static_cast<Integer>(Chars.size()); ++i)
    if (IsDigitText(Chars[i])) number = number * 10 + (Chars[i][0] - '0');
  return number;
}

// Works in whole seconds. In a focused 12-hour edit "02:30:15 PM" gives 7200 + 1800 + 15 = 9015,
// and the designator adds 43200 for 52215. The minutes and seconds are read only when the layout
// shows them, so hidden items count as 0.
Variant TkvCustomTimeEdit::GetValue() {
  // Unfocused, the text may be a date-and-time or a locale time text, which read at the mask's
  // fixed places gives another time: the value is read instead.
  if (!Focused()) return Variant(std::round(GetTime() * SecsPerDay));
  TkvCustomTimeEditProperties* properties = TimeProperties();
  const std::vector<String> chars = kvSplitChars(TkvCustomTextEdit::GetText());
  const bool twelve = !properties->GetUse24HourFormat();
  const TkvTimeEditTimeFormat format = properties->GetTimeFormat();
  Integer hours = TextNumber(chars, 1);
  // Hour 12 is the first hour of its half day: "12:15 AM" becomes 900 and "12:15 PM" 43200 + 900 =
  // 44100.
  if (twelve) hours %= 12;
  Integer seconds = 3600 * hours;
  if (format != tfHour) seconds += 60 * TextNumber(chars, 4);
  if (format == tfHourMinSec) seconds += TextNumber(chars, 7);
  if (twelve && EndsWithText(Joined(chars), TimeEditPMString())) seconds += SecsPerDay / 2;
  return Variant(static_cast<Double>(seconds));
}

// Seconds become a fraction of a day, of which SetTime keeps only the part after the point: 86400
// gives 1.0 and so midnight. A value that is not numeric changes nothing.
void TkvCustomTimeEdit::SetValue(const Variant& Value) {
  if (VarIsNumeric(Value)) SetTime(Value.AsDouble() / SecsPerDay);
}

// The spin passes seconds, but the inherited display conversion expects a date-time.
String TkvCustomTimeEdit::DisplayTextOf(const Variant& Value) {
  return TkvCustomSpinEdit::DisplayTextOf(Variant(Value.AsDouble() / SecsPerDay));
}

// Rebuilds the text in a form TryStrToTime reads, then adds the kept date part. In the 12-hour
// hour layout "02 PM" is cut to "02", extended to "02:00" and read as "02:00 PM", which is 14/24
// of a day.
Variant TkvCustomTimeEdit::TextToDateTime(const String& Text) {
  TkvCustomTimeEditProperties* properties = TimeProperties();
  const bool twelve = !properties->GetUse24HourFormat();
  const std::vector<String> chars = kvSplitChars(Text);
  String text = Text;
  if (twelve) {
    // The designator is cut off first, because the minutes below have to go between the hour and
    // the designator.
    const Integer start = properties->ItemStart(tiAmPm);
    String digits;
    for (Integer i = 0; i < start - 1 && i < static_cast<Integer>(chars.size()); ++i) digits += chars[i];
    text = TrimRight(digits);
  }
  // Two characters mean the hour layout; the added minutes make a bare hour read as a time.
  if (kvSplitChars(text).size() == 2) text += ":00";
  if (twelve) {
    // The designator is written again in exactly the spelling of the settings used for reading,
    // whatever case the text has.
    const String designator = Tail(chars, properties->ItemStart(tiAmPm));
    const bool am = AnsiUpperCase(designator).find(AnsiUpperCase(TimeEditAMString())) != String::npos;
    text += " " + (am ? TimeEditAMString() : TimeEditPMString());
  }
  TDateTime time = 0;
  // An unreadable text counts as midnight, and the date part still survives.
  if (!TryStrToTime(text, time, TimeEditFormatSettings())) time = 0;
  // In a negative date-time the time runs away from zero: day -2 at 06:00 is -2.25, not -1.75. The
  // fraction is therefore subtracted when the date part is negative.
  const TDateTime value = FDatePart < 0 ? FDatePart - time : FDatePart + time;
  return value != 0 ? VarFromDateTime(value) : Variant(0.0);
}

void TkvCustomTimeEdit::ConvertDisplayToEditValue(const Variant& Display, Variant& Value, bool) {
  Value = TextToDateTime(VarToStr(Display));
}

// The incoming Value is not read; the inner text alone decides the result.
void TkvCustomTimeEdit::EditingValueToEditValue(Variant& Value) {
  ConvertDisplayToEditValue(Variant(TkvCustomTextEdit::GetText()), Value, true);
}

// Answers a fraction from 0 up to but not including 1. A null or unreadable value gives 0.
TDateTime TkvCustomTimeEdit::GetTime() {
  Variant value;
  if (Focused()) {
    value = TextToDateTime(TkvCustomTextEdit::GetText());
  } else {
    GetEditValue(value);
  }
  TDateTime time = 0;
  if (VarIsStr(value)) {
    if (!TryStrToDateTime(VarToStr(value), time, TimeEditFormatSettings())) time = 0;
  } else if (VarIsNumeric(value) || VarType(value) == varDate) {
    time = VarToDateTime(value);
  }
  // Removes the date and the sign, so both 2.25 and -2.25 give 0.25, which is 06:00.
  return std::fabs(time - std::trunc(time));
}

// Any date in the argument is dropped. Joining follows the sign rule of TextToDateTime, so
// truncating the result gives FDatePart back.
void TkvCustomTimeEdit::SetTime(TDateTime Value) {
  const TDateTime fraction = std::fabs(Value - std::trunc(Value));
  const TDateTime value = FDatePart < 0 ? FDatePart - fraction : FDatePart + fraction;
  SetEditValue(VarFromDateTime(value));
}

// Keeps the date for later edits, as the mask shows none. Null, empty and refused values reset it
// to 0, so a date from an earlier value does not leak into the next one.
void TkvCustomTimeEdit::StoreEditValue(const Variant& Value) {
  TkvCustomTimeEditProperties* properties = TimeProperties();
  TDateTime date = 0;
  // The check works on a copy, because AcceptsEditValue replaces a text by its time alone. The
  // date has to be read from the original, which is also what gets stored.
  Variant accepted = Value;
  if (VarIsNull(Value) || VarIsEmpty(Value) || !properties->AcceptsEditValue(accepted)) {
    date = 0;
  } else if (VarIsStr(Value)) {
    TDateTime read = 0;
    if (TryStrToDateTime(VarToStr(Value), read, TimeEditFormatSettings())) date = std::trunc(read);
  } else {
    date = std::trunc(VarToDateTime(Value));
  }
  // Set before the base class stores, so that code reached from there already finds the new date
  // part.
  FDatePart = date;
  TkvCustomSpinEdit::StoreEditValue(Value);
}

void TkvCustomTimeEdit::SetDisplayValue(const Variant& Value) {
  // Shown unfocused, the text may carry a date the mask has no room for; an empty 12-hour text
  // stays empty.
  if (!Focused() || (!TimeProperties()->GetUse24HourFormat() && VarToStr(Value).empty())) {
    TkvCustomTextEdit::SetDisplayValue(Value);
    return;
  }
  TkvCustomSpinEdit::SetDisplayValue(Value);
}

// A new layout changes the unfocused text, so that text is renewed first and the caret then placed
// at its end. While loading, or without an inner edit, the display is left alone.
void TkvCustomTimeEdit::ApplyPropertiesChange(TObject* Properties) {
  if (!Focused() && !InnerEditMissing() && !GetComponentState().Contains(csLoading))
    GetDataBinding()->UpdateDisplayValue();
  if (!InnerEditMissing()) PlaceCaret(static_cast<Integer>(TkvCustomTextEdit::GetText().size()));
  TkvCustomSpinEdit::ApplyPropertiesChange(Properties);
}

// ---- Steps ---------------------------------------------------------------------------------------

Integer TkvCustomTimeEdit::CaretItem() { return TimeProperties()->TimeItemAt(CharSelStart() + 1); }

// Answers signed seconds. Even kinds step down and odd ones up; kinds 2 and 3 are ten times as
// large, except for hours. On the minutes kind 1 gives 60 and kind 3 gives 600.
Variant TkvCustomTimeEdit::GetIncrement(Integer Kind) {
  const Integer item = CaretItem();
  // The direction is ignored here: 09:00 gets +43200 and 15:00 gets -43200, so the result stays
  // within the day.
  if (item == tiAmPm) {
    // Either way, the other half of the day.
    const bool morning = GetValue().AsDouble() < SecsPerDay / 2;
    return Variant(static_cast<Double>(morning ? SecsPerDay / 2 : -SecsPerDay / 2));
  }
  // The item constants index the step table directly, so their order must match.
  Integer step = kItemSteps[item];
  if (Kind >= 2 && item != tiHour) step *= 10;
  return Variant(static_cast<Double>(Kind % 2 == 0 ? -step : step));
}

// The item and the selection are worked out before the step, since the step rewrites the text they
// are read from. The selection starts inside the item, so CaretItem finds the same item again for
// the next step.
bool TkvCustomTimeEdit::StepValue(Integer Kind) {
  TkvCustomTimeEditProperties* properties = TimeProperties();
  const Integer item = CaretItem();
  Integer start, length;
  if (item == tiAmPm) {
    // From the designator's first character, as long as the designator the step leads to.
    const std::vector<String> chars = kvSplitChars(TkvCustomTextEdit::GetText());
    start = properties->ItemStart(tiAmPm) - 1;
    while (start < static_cast<Integer>(chars.size()) && chars[start] == " ") ++start;
    // Designators may differ in length, so the one that will stand there after the step is
    // measured: AM from the afternoon, PM from the morning.
    const bool afternoon = GetValue().AsDouble() >= SecsPerDay / 2;
    length = static_cast<Integer>(kvSplitChars(afternoon ? TimeEditAMString() : TimeEditPMString()).size());
  } else {
    start = properties->ItemStart(item);
    length = 1;
  }
  // The step can run handlers that destroy this edit, so it is touched afterwards only if the weak
  // reference still holds.
  TWeakRef<TkvCustomTimeEdit> self(this);
  const bool changed = TkvCustomSpinEdit::StepValue(Kind);
  if (self) SelectItself(start, start + length);
  return changed;
}

// ---- Typing --------------------------------------------------------------------------------------

bool TkvCustomTimeEdit::AcceptsCharAt(String& Ch, Integer Position) {
  // Describes the item at Position for the shared typing rules. In "02:30:15 PM" position 10 gives
  // start 10 and length 11 - 10 + 1 = 2.
  TkvCustomTimeEditProperties* properties = TimeProperties();
  TkvTimeItemPlace place;
  place.Item = properties->TimeItemAt(Position);
  place.Start = properties->ItemStart(place.Item);
  // The designator runs to the end of the text.
  place.Length = place.Item == tiAmPm
                     ? static_cast<Integer>(kvSplitChars(TkvCustomTextEdit::GetText()).size()) - place.Start + 1
                     : 2;
  place.Use24Hour = properties->GetUse24HourFormat();
  return TypeTimeItemChar(this, place, Ch, Position);
}

namespace {

bool DigitRules(IkvMaskEditModeHost* Editor, std::vector<String>& Chars, const TkvTimeItemPlace& Place, String& Ch,
                Integer Position) {
  const Integer start = Place.Start;
  // Anything but a digit is left to the mask, as is an item whose second place the text does not
  // have.
  if (!IsDigitText(Ch) || start + 1 > static_cast<Integer>(Chars.size())) return true;
  const bool twelve = !Place.Use24Hour;
  // The ranges are 1 to 12 or 0 to 23 for hours and 0 to 59 for minutes and seconds.
  const Integer low = Place.Item == tiHour && twelve ? 1 : 0;
  const Integer high = Place.Item != tiHour ? 59 : twelve ? 12 : 23;
  String first = Chars[start - 1], second = Chars[start];
  const bool atFirst = Position == start;
  (atFirst ? first : second) = Ch;
  // The item as it would read with Ch typed, a blank counting as 0. If it is in range, ordinary
  // typing goes on.
  const Integer number = (IsDigitText(first) ? first[0] - '0' : 0) * 10 + (IsDigitText(second) ? second[0] - '0' : 0);
  if (number >= low && number <= high) return true;
  // Both digits written, and the caret on to the next item, as typing does.
  auto write = [&](String A, String B) {
    // A and B are taken by value on purpose: B may be the old first digit, which this line
    // overwrites.
    Chars[start - 1] = A;
    Chars[start] = B;
    Editor->SetInnerEditValue(Joined(Chars));
    Editor->PlaceCaretAtChar(start);
    Editor->SetShiftHeld(false);
    Editor->MaskMode()->RightKey();
  };
  // The highest tens digit: 1 for 12, 2 for 23, 5 for 59.
  const char top = static_cast<char>('0' + high / 10);
  if (atFirst) {
    // Only the 12-hour hour, which starts at 1, can fail on a typed 0: over "10" it would give
    // "00", so the result is "01".
    if (Ch == "0") {
      // "0" and then the old first digit.
      write("0", Chars[start - 1]);
    } else if (Ch[0] > top) {
      // The typed digit belongs to the second place.
      write("0", Ch);
    } else {
      // The tens digit is possible but the old units digit is not: 2 typed over the first place of
      // "19" gives "20". A 7 on the minutes takes the branch above and gives "07".
      write(Ch, "0");
    }
    return false;
  }
  // A second 0 would make hour "00" in the 12-hour layout; it is refused with the zero character.
  if (Ch == "0") {
    Ch = String(1, '\0');
    return true;
  }
  // The typed digit stays and the tens digit gives way: 7 typed after 2 in a 24-hour item gives
  // "07". Only the "0" is written here; the caret is put back at the typed place and the mask mode
  // types the digit.
  Chars[start - 1] = "0";
  Editor->SetInnerEditValue(Joined(Chars));
  Editor->PlaceCaretAtChar(Position - 1);
  return true;
}

// Decides by the first character in which the designators differ, ignoring case. With "AM" and
// "PM" that is the first one, so typing p over "AM" switches the whole designator to "PM".
bool DesignatorRules(IkvMaskEditModeHost* Editor, std::vector<String>& Chars, const TkvTimeItemPlace& Place,
                     String& Ch, Integer Position) {
  const std::vector<String> am = kvSplitChars(TimeEditAMString()), pm = kvSplitChars(TimeEditPMString());
  const Integer start = Place.Start;
  Integer k = 0;
  while (k < static_cast<Integer>(std::min(am.size(), pm.size())) && AnsiSameText(am[k], pm[k])) ++k;
  const Integer offset = Position - start;
  // The blank between the digits and the designator also belongs to this item; it is left to the
  // mask.
  if (offset < 0) return true;
  // In front of the differing character both designators agree, so only that shared character
  // passes, in the designator's own case.
  if (offset < k) {
    if (!AnsiSameText(Ch, am[offset])) {
      Ch = String(1, '\0');
      return true;
    }
    Ch = am[offset];
    return true;
  }
  // Behind the differing character the designator is already settled. Only the character standing
  // there may be typed over itself, which prevents a mixture of the two.
  if (offset > k) {
    if (offset < Place.Length && Position <= static_cast<Integer>(Chars.size()) && AnsiSameText(Ch, Chars[Position - 1])) {
      Ch = Chars[Position - 1];
      return true;
    }
    Ch = String(1, '\0');
    return true;
  }
  // Stays null when the character fits neither designator, and the character is then refused.
  const std::vector<String>* chosen = nullptr;
  if (offset < static_cast<Integer>(am.size()) && AnsiSameText(Ch, am[offset])) chosen = &am;
  else if (offset < static_cast<Integer>(pm.size()) && AnsiSameText(Ch, pm[offset])) chosen = &pm;
  if (!chosen) {
    Ch = String(1, '\0');
    return true;
  }
  // The whole designator in the item's place, and the caret at its end.
  const size_t from = static_cast<size_t>(start - 1);
  const size_t to = std::min(Chars.size(), from + static_cast<size_t>(std::max<Integer>(Place.Length, 0)));
  // Must come before the erase: with the item starting past the end of the text, the iterators
  // would be invalid.
  if (from > Chars.size()) return true;
  Chars.erase(Chars.begin() + static_cast<std::ptrdiff_t>(from), Chars.begin() + static_cast<std::ptrdiff_t>(to));
  // Erasing and inserting, rather than overwriting, lets the new designator be longer or shorter
  // than the old one.
  Chars.insert(Chars.begin() + static_cast<std::ptrdiff_t>(from), chosen->begin(), chosen->end());
  Editor->SetInnerEditValue(Joined(Chars));
  Editor->PlaceCaretAtChar(start - 1 + static_cast<Integer>(chosen->size()));
  return false;
}

}  // namespace

// Splits the text into characters, not bytes, so that positions stay right with designators
// outside ASCII. The rules change this list and write it back through Editor.
bool TypeTimeItemChar(IkvMaskEditModeHost* Editor, const TkvTimeItemPlace& Place, String& Ch, Integer Position) {
  std::vector<String> chars = kvSplitChars(Editor->InnerText());
  if (Place.Item == tiAmPm) return DesignatorRules(Editor, chars, Place, Ch, Position);
  return DigitRules(Editor, chars, Place, Ch, Position);
}
