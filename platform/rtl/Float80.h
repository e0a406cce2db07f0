#pragma once

// The 80-bit float and its text: where a computation needs a range beyond a double's (to about
// 1.19E4932) and 19 digits. Formatting and reading follow FloatToStrF and TryStrToFloat.

#include "rtl/SysUtils.h"

using Extended80 = long double;

String Float80ToStrF(Extended80 value, TFloatFormat format, Integer precision, Integer digits,
                     const TFormatSettings& settings);
bool TryStrToFloat80(const String& s, Extended80& value, const TFormatSettings& settings);
// Raises EConvertError for text that is no number or one beyond the range.
Extended80 StrToFloat80(const String& s, const TFormatSettings& settings);
