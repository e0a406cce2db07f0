#pragma once
// What an earlier version of the program left: it kept the folders its conversions wrote into in a
// record, "output-folders" beside the settings (one absolute folder a line), and its next start
// removed the temporary files a job killed on the way left there: regular files named ".tavren-"
// and six letters or digits that nobody holds. That record is read once, after an upgrade, by the
// same rule, and then removed.

#include <functional>

#include "rtl/Types.h"

// Removes, in each folder the earlier record Record names, what that version's rule allowed; then
// the record. Removed is told each file removed. Nothing when there is no record.
void RemoveEarlierTemporaries(const String& Record, const std::function<void(const String&)>& Removed);
