/*
 * Turns floating point values into text and back by working on decimal digits instead of binary
 * fractions. A value is split into a TDecimal, rounded there, and then laid out with the
 * separators of the settings. Pattern formatting picks a section, counts its placeholders, rounds
 * to fit them and walks the section again to put the digits in place. Reading goes the other way:
 * the text is checked by hand, copied into a neutral form and given to from_chars. Templates let
 * Extended and Extended80 share the same steps, and overloads without settings use the global
 * FormatSettings.
 */
#include "rtl/SysUtils.h"
#include "rtl/Float80.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// A decimal number 0.d1d2d3... * 10^Exponent; no trailing zeros in Digits, none at all for zero.
struct TDecimal {
  // Also set for -0.0, so a writer must check IsZero before it shows a minus.
  bool Negative = false;
  std::string Digits;
  // Place of the decimal point counted from the first digit: 123.45 is "12345" with 3, 0.00123 is
  // "123" with -2.
  int Exponent = 0;

  bool IsZero() const { return Digits.empty(); }
};

// The shortest text that reads back as the same value: rounding then works on the number as it
// was written, not on the binary fraction beside it.
template <class T>
TDecimal Decompose(T value) {
  TDecimal d;
  d.Negative = std::signbit(value);
  char buffer[64];
  // The value must be finite, since "inf" and "nan" have no exponent part to find below; callers
  // sort those out first. Without a precision argument to_chars gives the shortest text that reads
  // back the same.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') d.Digits += c;
  int exponent = 0;
  // from_chars accepts a minus but no plus, so a '+' is stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // Scientific form has one digit before the point and TDecimal has none: 123.45 prints as
  // 1.2345e+02 and gets Exponent 3.
  d.Exponent = exponent + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  // Zero has one form only, no digits and Exponent 0; the layout routines count on it.
  if (d.Digits.empty()) d.Exponent = 0;
  return d;
}

// Keeps `count` significant digits (count may be <= 0), rounding half away from zero.
void RoundAt(TDecimal& d, int count) {
  if (count >= static_cast<int>(d.Digits.size())) return;
  // The first dropped place lies before the first digit, so it is a zero and nothing can round up.
  // With count 0 the first digit itself still decides: 0.6 without decimals becomes 1.
  if (count < 0) {
    d.Digits.clear();
  } else {
    const bool up = d.Digits[static_cast<size_t>(count)] >= '5';
    d.Digits.resize(static_cast<size_t>(count));
    if (up) {
      // The carry runs left through the nines. 9.996 cut to three digits turns "999" into "000",
      // gets a '1' in front and a higher Exponent, and ends as "1" with Exponent 2, which is 10.
      int i = count - 1;
      while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++d.Digits[static_cast<size_t>(i)];
      } else {
        d.Digits.insert(d.Digits.begin(), '1');
        ++d.Exponent;
      }
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.Exponent = 0;
}

// Places outside the stored digits read as '0'. This gives back the trimmed trailing zeros and,
// for negative indexes, the zeros between the point and the first digit.
char DigitAt(const TDecimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(index)] : '0';
}

// Integer digits of d, grouped by `separator` every three digits when it is not '\0'.
String IntegerText(const TDecimal& d, char separator) {
  // At least one place, so that 0.5 gets its "0" before the point.
  const int count = std::max(d.Exponent, 1);
  String out;
  for (int i = 0; i < count; ++i) {
    out += d.Exponent <= 0 ? '0' : DigitAt(d, i);
    const int left = count - 1 - i;
    // Grouping counts the digits still to come: in 1234567 six remain after the 1 and three after
    // the 4, giving "1,234,567".
    if (separator != '\0' && left > 0 && left % 3 == 0) out += separator;
  }
  return out;
}

// The decimal i sits at index Exponent + i. For 0.05, digits "5" with Exponent -1, index -1 gives
// '0' and index 0 gives '5'.
String FractionText(const TDecimal& d, int decimals) {
  String out;
  for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.Exponent + i);
  return out;
}

// minDigits pads with zeros after the sign: 5 with a plus sign and three digits becomes "+005".
String ExponentText(int exponent, bool plusSign, int minDigits) {
  String digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  return (exponent < 0 ? "-" : plusSign ? "+" : "") + digits;
}

String GeneralText(TDecimal d, int precision, int expDigits, const TFormatSettings& fs) {
  RoundAt(d, precision);
  if (d.IsZero()) return "0";
  String out = d.Negative ? "-" : "";
  // Tested after rounding, because a carry can change the form: 999.9 at precision 3 becomes 1000,
  // has Exponent 4 and shows as "1E3". At the small end 0.00001 is still written out, while
  // 0.000001 becomes "1E-6".
  if (d.Exponent > precision || d.Exponent < -4) {
    out += d.Digits[0];
    if (d.Digits.size() > 1) out += fs.DecimalSeparator + d.Digits.substr(1);
    return out + "E" + ExponentText(d.Exponent - 1, false, expDigits);
  }
  out += IntegerText(d, '\0');
  // Zero or negative for whole numbers: 1200 is "12" with Exponent 4, so no separator is written.
  const int decimals = static_cast<int>(d.Digits.size()) - d.Exponent;
  if (decimals > 0) out += fs.DecimalSeparator + FractionText(d, decimals);
  return out;
}

// Unlike the general form, this keeps trailing zeros up to the precision: 1.5 with precision 3 and
// three exponent digits gives "1.50E+000".
String ExponentFormText(TDecimal d, int precision, int expDigits, const TFormatSettings& fs) {
  RoundAt(d, precision);
  String out = d.Negative && !d.IsZero() ? "-" : "";
  out += DigitAt(d, 0);
  if (precision > 1) {
    out += fs.DecimalSeparator;
    for (int i = 1; i < precision; ++i) out += DigitAt(d, i);
  }
  // Zero has Exponent 0, which would show as -1 after the subtraction, so it is handled apart.
  return out + "E" + ExponentText(d.IsZero() ? 0 : d.Exponent - 1, true, expDigits);
}

// "1,234.50" without sign: the number part of ffFixed, ffNumber and ffCurrency.
String FixedText(TDecimal& d, int precision, int decimals, char separator, const TFormatSettings& fs) {
  // Turns a count of decimals into a count of significant digits: 1234.567 with two decimals keeps
  // 4 + 2 digits and gives 1234.57. The precision caps that count. The rounding is done on the
  // caller's d, which needs the result to decide about the sign.
  RoundAt(d, std::min(precision, d.Exponent + decimals));
  String out = IntegerText(d, separator);
  if (decimals > 0) out += fs.DecimalSeparator + FractionText(d, decimals);
  return out;
}

// The number comes without a sign, because the negative layouts place the minus or the parentheses
// themselves. Format values outside the listed cases use the default layout.
String CurrencyText(const String& number, bool negative, const TFormatSettings& fs) {
  const String& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1: return number + c;
      case 2: return c + " " + number;
      case 3: return number + " " + c;
      default: return c + number;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1: return "-" + c + number;
    case 2: return c + "-" + number;
    case 3: return c + number + "-";
    case 4: return "(" + number + c + ")";
    case 5: return "-" + number + c;
    case 6: return number + "-" + c;
    case 7: return number + c + "-";
    case 8: return "-" + number + " " + c;
    case 9: return "-" + c + " " + number;
    case 10: return number + " " + c + "-";
    case 11: return c + " " + number + "-";
    case 12: return c + " -" + number;
    case 13: return number + "- " + c;
    case 14: return "(" + c + " " + number + ")";
    case 15: return "(" + number + " " + c + ")";
    default: return "(" + c + number + ")";
  }
}

// ---- FormatFloat patterns ----

struct TPattern {
  int IntPlaces = 0;      // '0' and '#' before the decimal point (or the exponent)
  int IntZeros = 0;       // places from the first '0' on: the minimum count of integer digits
  int Decimals = 0;       // '0' and '#' after the point
  int MinDecimals = 0;    // places up to the last '0' after the point
  bool Thousands = false;
  bool Scientific = false;
  bool ExpPlus = false;
  int ExpDigits = 0;
};

// The sections of a pattern split at ';' outside quotes.
std::vector<std::string_view> Sections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Only the same kind of quote closes a literal, so the other kind and ';' may stand inside it.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  // Added even when empty, so there is at least one section and callers may read the first without
  // a check.
  sections.push_back(format.substr(start));
  return sections;
}

// An 'E' without a sign after it is ordinary text. The index must lie inside the section.
bool IsExponentAt(std::string_view section, size_t i) {
  return (section[i] == 'E' || section[i] == 'e') && i + 1 < section.size() &&
         (section[i + 1] == '+' || section[i + 1] == '-');
}

// Must read quotes, point and exponent the same way as ApplyPattern, which uses these counts to
// place digits. "#,##0.0#" gives IntPlaces 4, IntZeros 1, Decimals 2, MinDecimals 1 and Thousands.
TPattern ParsePattern(std::string_view section) {
  TPattern p;
  bool afterPoint = false;
  char quote = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      if (!afterPoint) p.Thousands = true;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++p.Decimals;
        if (c == '0') p.MinDecimals = p.Decimals;
      } else {
        ++p.IntPlaces;
        // Once a '0' is seen, a following '#' also counts as a required place: "0##" has IntZeros
        // 3.
        if (c == '0' && p.IntZeros == 0) p.IntZeros = 1;
        else if (p.IntZeros > 0) ++p.IntZeros;
      }
    } else if (IsExponentAt(section, i)) {
      p.Scientific = true;
      p.ExpPlus = section[i + 1] == '+';
      for (i += 2; i < section.size() && section[i] == '0' && p.ExpDigits < 4; ++i) ++p.ExpDigits;
      // Characters after the exponent are plain text, so they must not add to the placeholder
      // counts.
      break;
    }
  }
  return p;
}

// The rounded number for a pattern; for scientific patterns also the exponent it is shown with.
TDecimal RoundForPattern(double value, const TPattern& p, int& exponent) {
  TDecimal d = Decompose(value);
  exponent = 0;
  if (p.Scientific) {
    // Scientific patterns keep as many significant digits as there are placeholders on both sides
    // of the point, with at least one integer digit.
    RoundAt(d, std::max(p.IntPlaces, 1) + p.Decimals);
    if (!d.IsZero()) {
      // Taken after rounding, which may have raised Exponent. 12345 in "0.00E+00" rounds to "123"
      // with Exponent 5; the shown exponent is 4, and d becomes 1.23.
      exponent = d.Exponent - std::max(p.IntPlaces, 1);
      d.Exponent -= exponent;
    }
  } else {
    RoundAt(d, d.Exponent + p.Decimals);
  }
  return d;
}

String ApplyPattern(std::string_view section, const TPattern& p, const TDecimal& d, int exponent, bool minus,
                    const TFormatSettings& fs) {
  // Integer digits, at least as many as the '0' places ask for.
  String digits = d.Exponent > 0 ? IntegerText(d, '\0') : "";
  // A number below 1 has no integer digits here, so 0.5 shows as ".5" in "#.##" and as "0.5" in
  // "0.##".
  if (static_cast<int>(digits.size()) < p.IntZeros) digits.insert(0, static_cast<size_t>(p.IntZeros) - digits.size(), '0');
  int decimals = p.MinDecimals;
  // Looks from the right for the last optional decimal that is not zero: 1.25 in "0.0##" shows two
  // decimals, 1.5 only one.
  for (int i = p.Decimals; i > p.MinDecimals; --i)
    if (DigitAt(d, d.Exponent + i - 1) != '0') {
      decimals = i;
      break;
    }
  const String fraction = FractionText(d, decimals);
  const char separator = p.Thousands ? fs.ThousandSeparator : '\0';

  String out = minus ? "-" : "";
  int intPlace = 0;  // integer placeholders seen so far
  int fracPlace = 0;
  bool afterPoint = false;
  // With "00" and 12345 this is 3, and the first placeholder writes those three digits before its
  // own. With "###" and 7 it is -2, so the first two placeholders stay empty.
  const int extra = static_cast<int>(digits.size()) - p.IntPlaces;  // digits beyond the placeholders
  bool integerShown = false;
  bool afterExponent = false;  // the placeholders end at the exponent: the rest is plain text
  // A pattern without integer placeholders shows the integer digits before the point or exponent.
  const auto putLoneInteger = [&] {
    // 12.5 in ".00" gives "12.50". The flag keeps the digits from appearing again at the exponent.
    if (p.IntPlaces == 0 && !integerShown) out += digits;
    integerShown = true;
  };
  const auto putDigit = [&](int index) {
    if (index >= static_cast<int>(digits.size())) return;
    out += digits[static_cast<size_t>(index)];
    // Groups follow the real digits from the right; where the ',' stands in the pattern does not
    // matter.
    const int left = static_cast<int>(digits.size()) - 1 - index;
    if (separator != '\0' && left > 0 && left % 3 == 0) out += separator;
  };
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"' || c == '\'') {
      // A literal without a closing quote runs to the end of the section.
      const size_t end = section.find(c, i + 1);
      out += section.substr(i + 1, (end == std::string_view::npos ? section.size() : end) - i - 1);
      i = end == std::string_view::npos ? section.size() : end;
    } else if (afterExponent) {
      out += c;
    } else if ((c == '0' || c == '#') && !afterPoint) {
      if (intPlace == 0)
        for (int k = 0; k < extra; ++k) putDigit(k);
      const int index = extra + intPlace;
      if (index >= 0) putDigit(index);
      ++intPlace;
    } else if ((c == '0' || c == '#') && afterPoint) {
      if (fracPlace < decimals) out += fraction[static_cast<size_t>(fracPlace)];
      ++fracPlace;
    } else if (c == '.') {
      if (!afterPoint) putLoneInteger();
      // No separator without decimals after it: 3 in "0.##" is just "3".
      if (!afterPoint && decimals > 0) out += fs.DecimalSeparator;
      afterPoint = true;
    } else if (c == ',') {
      // grouping is placed with the digits
    } else if (IsExponentAt(section, i)) {
      putLoneInteger();
      out += c;
      out += ExponentText(exponent, p.ExpPlus, p.ExpDigits);
      // Steps over the sign and the zeros, which ExponentText has already replaced with the real
      // exponent.
      i += 1;
      while (i + 1 < section.size() && section[i + 1] == '0') ++i;
      afterExponent = true;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
String FloatToTextF(T value, TFloatFormat format, Integer precision, Integer digits, const TFormatSettings& settings) {
  // Must come before Decompose, which needs a finite value.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  precision = std::clamp(precision, 1, 18);
  TDecimal d = Decompose(value);
  switch (format) {
    case ffGeneral:
      return GeneralText(d, precision, std::clamp(digits, 0, 4), settings);
    case ffExponent:
      return ExponentFormText(d, precision, std::clamp(digits, 0, 4), settings);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      // Too many integer digits for the precision: the general form says it without false digits.
      if (d.Exponent > precision) return GeneralText(d, precision, 0, settings);
      digits = std::clamp(digits, 0, 18);
      const String number =
          FixedText(d, precision, digits, format == ffFixed ? '\0' : settings.ThousandSeparator, settings);
      // Read after FixedText has rounded d, so -0.001 with two decimals gives "0.00" without a
      // minus.
      const bool negative = d.Negative && !d.IsZero();
      if (format == ffCurrency) return CurrencyText(number, negative, settings);
      return negative ? "-" + number : number;
    }
  }
  return String();
}

}  // namespace

String FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits,
                   const TFormatSettings& settings) {
  return FloatToTextF(value, format, precision, digits, settings);
}

String Float80ToStrF(Extended80 value, TFloatFormat format, Integer precision, Integer digits,
                     const TFormatSettings& settings) {
  return FloatToTextF(value, format, precision, digits, settings);
}

String FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings);
}

String FloatToStr(Extended value, const TFormatSettings& settings) {
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0.3".
  return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

String FloatToStr(Extended value) { return FloatToStr(value, FormatSettings); }

String FormatFloat(const String& format, Extended value, const TFormatSettings& settings) {
  if (std::isnan(value) || std::isinf(value) || format.empty()) return FloatToStr(value, settings);
  const std::vector<std::string_view> sections = Sections(format);
  std::string_view section = sections[0];
  bool minus = std::signbit(value);
  // Without a negative section, or with an empty one, the first section is used with a minus in
  // front.
  if (minus && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    minus = false;  // the negative section carries its own sign, if any
  }
  TPattern p = ParsePattern(section);
  if (!p.Scientific && std::fabs(value) >= 1e18) return FloatToStr(value, settings);
  int exponent;
  TDecimal d = RoundForPattern(value, p, exponent);
  // Tested on the rounded number, so 0.004 with "0.00" also counts as zero and takes the third
  // section if there is one. That section has its own placeholders, hence the new parse and
  // rounding.
  if (d.IsZero()) {
    minus = false;
    if (sections.size() > 2 && !sections[2].empty()) {
      section = sections[2];
      p = ParsePattern(section);
      d = RoundForPattern(0.0, p, exponent);
    }
  }
  return ApplyPattern(section, p, d, exponent, minus, settings);
}

String FormatFloat(const String& format, Extended value) { return FormatFloat(format, value, FormatSettings); }

String CurrToStr(Currency value, const TFormatSettings& settings) {
  // Exact from the fixed-point integer; unsigned arithmetic keeps the most negative value whole.
  const bool negative = value < 0;
  const UInt64 magnitude = negative ? 0 - static_cast<UInt64>(value) : static_cast<UInt64>(value);
  // The sign is written apart, as the whole part of -0.5 is 0 and would lose it.
  String out = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  // Adding 10000 keeps leading zeros: for 12.05, stored as 120500, the rest 500 becomes "10500",
  // then "0500", and "05" after trimming.
  String fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) out += settings.DecimalSeparator + fraction;
  return out;
}

String CurrToStr(Currency value) { return CurrToStr(value, FormatSettings); }

namespace {

template <class T>
bool TryReadFloat(const String& s, T& value, const TFormatSettings& settings) {
  const String text = Trim(s);
  // These are the texts FloatToTextF writes for such values, taken here in either case.
  if (SameText(text, "INF") || SameText(text, "+INF") || SameText(text, "-INF") || SameText(text, "NAN")) {
    value = SameText(text, "NAN") ? std::nan("") : text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  // Checked by hand so that only the settings' decimal separator is taken, then read by
  // from_chars, which does not depend on the C library's locale.
  String plain;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  int mantissaDigits = 0;
  int magnitude = 0;  // decimal position of the first significant digit
  bool seenPoint = false;
  bool significant = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDecimalDigit(c)) {
      ++mantissaDigits;
      if (c != '0') significant = true;
      // Counts like TDecimal's Exponent: "123.4" gives 3 and "0.001" gives -2. It is needed only
      // to tell overflow from underflow below.
      if (!seenPoint && significant) ++magnitude;
      if (seenPoint && !significant) --magnitude;
      plain += c;
    } else if (c == settings.DecimalSeparator && !seenPoint) {
      seenPoint = true;
      plain += '.';
    } else {
      break;
    }
  }
  // Refuses empty text, a lone sign and a lone separator; "5." and ".5" pass.
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    const size_t digitsStart = i;
    int exponent = 0;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i) {
      plain += text[i];
      // The cap keeps the int from overflowing on long exponents; from_chars still gets all the
      // digits through plain.
      exponent = std::min(exponent * 10 + (text[i] - '0'), 100000);
    }
    if (i == digitsStart) return false;
    // Looks at the character just before the exponent digits, which is a sign or the 'e' itself.
    magnitude += plain[plain.size() - (i - digitsStart) - 1] == '-' ? -exponent : exponent;
  }
  // Anything left over, such as a second separator or a thousand separator, makes the text
  // invalid.
  if (i != text.size()) return false;
  // from_chars does not accept a leading plus.
  const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
  T result = 0;
  const auto [end, error] = std::from_chars(begin, plain.data() + plain.size(), result);
  // The same error stands for too large and too small, so magnitude decides: as a double "1e400"
  // has 401 and fails, while "-1e-400" has -399 and reads as -0.0.
  if (error == std::errc::result_out_of_range) {
    if (magnitude > 0) return false;  // too large for the type
    result = plain[0] == '-' ? -0.0 : 0.0;
  } else if (error != std::errc() || end != plain.data() + plain.size()) {
    return false;
  }
  // Assigned only on success, so a failed read leaves the caller's variable as it was.
  value = result;
  return true;
}

}  // namespace

bool TryStrToFloat(const String& s, Extended& value, const TFormatSettings& settings) {
  return TryReadFloat(s, value, settings);
}

bool TryStrToFloat80(const String& s, Extended80& value, const TFormatSettings& settings) {
  return TryReadFloat(s, value, settings);
}

bool TryStrToFloat(const String& s, Extended& value) { return TryStrToFloat(s, value, FormatSettings); }

namespace {

template <class T>
T ReadFloat(const String& s, const TFormatSettings& settings) {
  T value;
  if (!TryReadFloat(s, value, settings)) throw EConvertError(Format("'%s' is not a valid floating point value", s));
  return value;
}

}  // namespace

Extended StrToFloat(const String& s, const TFormatSettings& settings) { return ReadFloat<Extended>(s, settings); }

Extended80 StrToFloat80(const String& s, const TFormatSettings& settings) { return ReadFloat<Extended80>(s, settings); }

Extended StrToFloat(const String& s) { return StrToFloat(s, FormatSettings); }

Extended StrToFloatDef(const String& s, Extended defaultValue, const TFormatSettings& settings) {
  Extended value;
  // The local value is read only after a successful parse; before that it holds nothing defined.
  return TryStrToFloat(s, value, settings) ? value : defaultValue;
}

Extended StrToFloatDef(const String& s, Extended defaultValue) {
  return StrToFloatDef(s, defaultValue, FormatSettings);
}
