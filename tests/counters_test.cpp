// The profile's counters: a change stops at the counter's limits instead of wrapping round, in
// the helper and in the rules and visits that change a counter.
#include <gtest/gtest.h>

#include <climits>

#include "app/harness.h"
#include "foundation/counters.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "versus/result_rules.h"

namespace {

namespace k = teeter::keys;

// Checks saturating integer arithmetic first on bare values, partly at compile time, then through
// counters kept in preferences, and last through the score and sign-in rules, where a gain at
// INT_MAX must leave the value there.
TEST(CountersTest, AChangeStopsAtTheLimitsInsteadOfWrapping) {
  struct Case {
    int value;
    int change;
    int after;
  };
  // 2147483567 + 80 lands exactly on INT_MAX, while INT_MAX - 79 + 80 would pass it by one. Falls
  // stop at 0 rather than INT_MIN, so 10 - 20 gives 0.
  const Case cases[] = {
      {0, 80, 80},
      {2147483567, 80, INT_MAX},
      {INT_MAX - 79, 80, INT_MAX},
      {INT_MAX, 80, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX, -5, INT_MAX - 5},
      {10, -5, 5},
      {10, -20, 0},
      {0, INT_MIN, 0},
      {-5, 10, 5},
      {-5, -1, -5},  // below the floor already: a fall leaves it where it is
      {INT_MIN, -1, INT_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(teeter::saturatingAdd(c.value, c.change), c.after) << c.value << " + " << c.change;
  static_assert(teeter::saturatingAdd(INT_MAX, 1) == INT_MAX);
}

TEST(CountersTest, ADifferenceOfStoredValuesStopsAtTheEndsOfInt) {
  // One operand is widened before subtracting, because the difference, 4294967295, does not fit in
  // an int and must reach the clamp intact.
  static_assert(teeter::clampToInt(int64_t{INT_MAX} - INT_MIN) == INT_MAX);
  static_assert(teeter::clampToInt(int64_t{INT_MIN} - INT_MAX) == INT_MIN);
  static_assert(teeter::clampToInt(int64_t{80} - 5) == 75);
}

TEST(CountersTest, AddingToACounterKeyReadsAMissingKeyAsZeroAndSaturates) {
  teeter::Harness h;
  platform::Preferences& prefs = h.prefs();
  teeter::addToCounter(prefs, k::kMoney, 20);
  // The -1 default would show if nothing had been stored.
  EXPECT_EQ(prefs.getInt(k::kMoney, -1), 20);
  prefs.setInt(k::kMoney, INT_MAX - 10);
  teeter::addToCounter(prefs, k::kMoney, 80);
  EXPECT_EQ(prefs.getInt(k::kMoney), INT_MAX);
  // Leaves 1, so the next change of -2 crosses zero and must stop there.
  teeter::addToCounter(prefs, k::kMoney, -(INT_MAX - 1));
  EXPECT_EQ(prefs.getInt(k::kMoney), 1);
  teeter::addToCounter(prefs, k::kMoney, -2);
  EXPECT_EQ(prefs.getInt(k::kMoney), 0);
}

TEST(CountersTest, AWinAtTheHighestScoreKeepsIt) {
  EXPECT_EQ(teeter::scoreAfterResult(INT_MAX, true), INT_MAX);
  EXPECT_EQ(teeter::scoreAfterResult(INT_MAX - 3, true), INT_MAX);
  // A loss still takes its full 5 points at the limit.
  EXPECT_EQ(teeter::scoreAfterResult(INT_MAX, false), INT_MAX - 5);
}

TEST(CountersTest, ANewSignInDayAtTheHighestDayCountKeepsIt) {
  teeter::Harness h;
  platform::Preferences& prefs = h.prefs();
  teeter::initProfileOnMainMenuCreated(prefs, {2027, 3, 3, 9, 5, 41});
  // Set between two calls dated a day apart, so the second one meets the full counter.
  prefs.setInt(k::kSignDay, INT_MAX);
  teeter::initProfileOnMainMenuCreated(prefs, {2027, 3, 4, 9, 5, 41});
  EXPECT_EQ(prefs.getInt(k::kSignDay), INT_MAX);
}

}  // namespace
