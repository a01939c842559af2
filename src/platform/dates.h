#pragma once
// Dates written as text, and a date's seconds counted from the platform's
// fixed origin, midnight at the start of 1 January 1904. A date before the
// origin has negative seconds.
//
// Accepted forms (blanks around them ignored, month names in English, in
// full or by their first three letters, any letter case):
//   2024-03-05   2024/03/05   5 March 2024   March 5, 2024   Mar 5 2024
// each optionally followed by a time of day, "14:30" or "14:30:15" (after a
// blank, or after "T" in the first two forms). Impossible dates
// (2023-02-29) and times (25:00) are refused.

#include <optional>

#include "platform/types.h"

namespace Platform {

// The seconds from the origin to the date, or nothing when the text is not a
// date in one of the accepted forms.
std::optional<Double> DateSeconds(const String& text);

}  // namespace Platform
