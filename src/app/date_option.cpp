/*
 * Checks a date text in two stages, first its shape (length, separators, digits) and then the
 * calendar, filling a LocalTime in between. The order matters: the length is settled before a
 * character is indexed, and the month is known to be 1 to 12 before it picks an entry from the
 * table of month lengths.
 */
#include "app/date_option.h"

#include <string>

#include "app/options.h"

namespace teeter {
namespace {

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Needs a month from 1 to 12, because month - 1 is the table index. February 1900 has 28 days
// (divisible by 100 but not by 400), February 2000 has 29.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// The `width` digits at `at`, or -1 when any of them is not a digit.
int digitsAt(std::string_view text, size_t at, size_t width) {
  int value = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

platform::LocalTime parseDateOption(std::string_view text) {
  const auto refuse = [&](const std::string& why) {
    throw UsageError("--date needs YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, not " + inQuotes(text) +
                     (why.empty() ? "" : ": " + why));
  };
  const bool withTime = text.size() == 19;
  if (text.size() != 10 && !withTime) refuse("");
  if (text[4] != '-' || text[7] != '-') refuse("");
  if (withTime && (text[10] != 'T' || text[13] != ':' || text[16] != ':')) refuse("");
  platform::LocalTime t;
  t.year = digitsAt(text, 0, 4);
  t.month = digitsAt(text, 5, 2);
  t.day = digitsAt(text, 8, 2);
  if (withTime) {
    t.hour = digitsAt(text, 11, 2);
    t.minute = digitsAt(text, 14, 2);
    t.second = digitsAt(text, 17, 2);
  }
  // A non-digit came back from digitsAt as -1, so one test for negative fields finds it.
  if (t.year < 0 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0) refuse("");
  if (t.year < 1) refuse("the year must be 1 to 9999");
  if (t.month < 1 || t.month > 12) refuse("there is no month " + std::to_string(t.month));
  if (t.day < 1 || t.day > daysInMonth(t.year, t.month))
    refuse("month " + std::to_string(t.month) + " of " + std::to_string(t.year) + " has no day " +
           std::to_string(t.day));
  if (t.hour > 23 || t.minute > 59 || t.second > 59) refuse("there is no such time of day");
  return t;
}

}  // namespace teeter
