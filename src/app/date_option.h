// The local clock a run can be given from the command line: "YYYY-MM-DD" or
// "YYYY-MM-DDTHH:MM:SS", so that calendar days (the daily sign-in) can be tried from outside.
#pragma once

#include <string_view>

#include "platform/clock.h"

namespace teeter {

// The moment the text names; midnight when it gives the date alone. Throws UsageError naming
// the text for any other form, a month, day or time of day that does not exist, or a year
// outside 1 to 9999.
platform::LocalTime parseDateOption(std::string_view text);

}  // namespace teeter
