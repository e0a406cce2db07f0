#pragma once
// The stamp that starts every line of the program's log: "YYYY-MM-DD hh:mm:ss.mmm".

#include <cctype>
#include <string>

inline const std::string kLogStampPattern = "0000-00-00 00:00:00.000";

// Whether Text is a log stamp, with digits where the pattern has them.
inline bool IsLogStamp(const std::string& Text) {
  if (Text.size() != kLogStampPattern.size()) return false;
  for (size_t i = 0; i < kLogStampPattern.size(); ++i)
    if (kLogStampPattern[i] == '0' ? !isdigit(static_cast<unsigned char>(Text[i])) : Text[i] != kLogStampPattern[i])
      return false;
  return true;
}
