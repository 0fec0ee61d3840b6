// std::from_chars for whole and decimal numbers on every standard library the game is built
// with. The browser build's libc++ lacks the floating-point overloads; there readDecimal() reads
// the number with the C library, held to from_chars' rules.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace platform {

// Reads a decimal number the way std::from_chars does in its general format: no leading space
// or '+', no hexadecimal ("0x1" reads as 0), "inf" and "nan" taken; on an error `value` is left
// as it was, and a value out of the type's range is result_out_of_range.
template <class T>
std::from_chars_result readDecimal(const char* first, const char* last, T& value) {
  static_assert(std::is_floating_point_v<T>);
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == '+' || std::isspace(static_cast<unsigned char>(*digits)))
    return {first, std::errc::invalid_argument};
  // "0x10" is the number 0 followed by other text, as from_chars reads it.
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
  const std::string text(first, last);  // strtold reads up to a terminating zero
  char* end = nullptr;
  errno = 0;
  const long double read = std::strtold(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  const T converted = static_cast<T>(read);
  const bool overflows = std::isinf(converted) && !std::isinf(read);
  const bool underflows = read != 0 && converted == 0;
  if (errno == ERANGE || overflows || underflows) return {stop, std::errc::result_out_of_range};
  value = converted;
  return {stop, std::errc{}};
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#ifdef __EMSCRIPTEN__
  if constexpr (std::is_floating_point_v<T>)
    return readDecimal(first, last, value);
  else
    return std::from_chars(first, last, value);
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace platform
