// The decimal reader that stands in for std::from_chars where the standard library lacks it (the
// browser build) must read exactly what from_chars reads: each case is read by both.
#include "platform/from_chars.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Reads `text` with the standard reader and with `readDecimal`, then compares the error code, the
// place where reading stopped and the value, so a difference in any of the three fails the case.
template <class T>
void expectSameAsFromChars(std::string_view text) {
  // Both results start at -7, a value no case spells, because a failed read must leave its target
  // alone. For "abc" both stay -7; a reader that wrote 0 on failure would be caught.
  T expected = T(-7), read = T(-7);
  const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
  const auto got = platform::readDecimal(text.data(), text.data() + text.size(), read);
  EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
  EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
  // NaN compares unequal even to itself, so it needs its own check.
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(read)) << '"' << text << '"';
  else
    EXPECT_EQ(read, expected) << '"' << text << '"';
}

TEST(FromCharsTest, DecimalReaderAgreesWithFromChars) {
  const std::string_view cases[] = {"0",
                                    "-0",
                                    "12",
                                    "540",
                                    "-3.25",
                                    "0.1",
                                    ".5",
                                    "5.",
                                    "1e3",
                                    "2.5E-2",
                                    "1e",
                                    "12abc",
                                    "3.5 ",
                                    "",
                                    "-",
                                    "+1",
                                    " 1",
                                    "\t2",
                                    "0x10",
                                    "-0x1p3",
                                    "inf",
                                    "-infinity",
                                    "nan",
                                    "abc",
                                    "1e400",
                                    "-1e400",
                                    "1e-400",
                                    "3.4028235e38",
                                    "1e39",
                                    "1e-50",
                                    "123456789012345678901234567890"};
  // The two widths part on the range cases: "1e39" is too large for a float but an ordinary
  // double, and "1e-50" is too small for a float but not for a double.
  for (std::string_view text : cases) {
    expectSameAsFromChars<float>(text);
    expectSameAsFromChars<double>(text);
  }
}

}  // namespace
