// The challenge display's rules as plain functions: the round counter and purse digits, the
// best-round text, the height-record marker and record.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "challenge/challenge_rules.h"

namespace {

using namespace teeter;
using Digits = std::vector<std::optional<int>>;
// The underscore marks a blank place, so the expected lists below read like the display itself,
// highest place on the left.
constexpr std::nullopt_t _ = std::nullopt;

// The result has three entries whatever the round. Only leading places go blank: 305 keeps its
// inner zero, and 0 still shows one digit in the units place.
TEST(ChallengeRules, RoundCounterShowsTensFromTenAndHundredsFromAHundred) {
  const struct {
    int round;
    Digits digits;
  } cases[] = {
      {0, {_, _, 0}},
      {1, {_, _, 1}},
      {9, {_, _, 9}},
      {10, {_, 1, 0}},
      {99, {_, 9, 9}},
      {100, {1, 0, 0}},
      {305, {3, 0, 5}},
      {999, {9, 9, 9}},
      // Beyond three digits the counter stays full rather than asking for a digit 10.
      {1000, {9, 9, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(roundCounterDigits(c.round), c.digits) << c.round;
}

// The purse is held to the range its four places can show: 12000 reads 9999, and -5 reads as a
// single 0.
TEST(ChallengeRules, PurseShowsFourDigitsWithoutLeadingZeros) {
  const struct {
    int gold;
    Digits digits;
  } cases[] = {
      {0, {_, _, _, 0}},     {7, {_, _, _, 7}},    {10, {_, _, 1, 0}},   {100, {_, 1, 0, 0}},
      {999, {_, 9, 9, 9}},   {1000, {1, 0, 0, 0}}, {2045, {2, 0, 4, 5}}, {9999, {9, 9, 9, 9}},
      {12000, {9, 9, 9, 9}}, {-5, {_, _, _, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(purseDigits(c.gold), c.digits) << c.gold;
}

TEST(ChallengeRules, BestRoundText) {
  EXPECT_EQ(platform::textIn("zh", bestRoundText(0)), "最高回合 0");
  EXPECT_EQ(platform::textIn("zh", bestRoundText(137)), "最高回合 137");
  EXPECT_EQ(platform::textIn("en", bestRoundText(137)), "Best 137");
}

// Two limits apply in turn, the record deciding use and the stack height deciding display. Both
// are inclusive: 8.0 with 7.5 shows the marker, while 7.99 or 7.49 on either side hides it.
TEST(ChallengeRules, HeightMarkerNeedsARecordOfEightAndAStackOfSevenAndAHalf) {
  const struct {
    float record, height;
    bool shown;
  } cases[] = {
      {7.99f, 20.0f, false}, {0.0f, 7.5f, false}, {8.0f, 7.49f, false},
      {8.0f, 7.5f, true},    {8.0f, 30.0f, true}, {12.5f, 7.6f, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(heightMarkerShown(heightMarkerInUse(c.record), c.height), c.shown)
        << c.record << " " << c.height;
}

TEST(ChallengeRules, AHigherStackRaisesTheStoredHeightRecord) {
  EXPECT_EQ(raisedHeightRecord(0.0f, 1.6f), 1.6f);
  EXPECT_EQ(raisedHeightRecord(8.0f, 9.25f), 9.25f);
  // An equal height yields no value, so a result means there is a new record to store.
  EXPECT_EQ(raisedHeightRecord(9.25f, 9.25f), std::nullopt);
  EXPECT_EQ(raisedHeightRecord(9.25f, 4.0f), std::nullopt);
}

// A stored record that is no number, or the largest one, as a damaged or edited profile may hold.
TEST(ChallengeRules, ARecordThatIsNoNumberCountsAsNone) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float stored;
    bool markerInUse;
    std::optional<float> afterTower;  // a stack 1.6 above the table
  } cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), false, 1.6f},
      {kInf, false, 1.6f},
      {-kInf, false, 1.6f},
      {std::numeric_limits<float>::max(), true, std::nullopt},
      {std::numeric_limits<float>::lowest(), false, 1.6f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(heightMarkerInUse(c.stored), c.markerInUse) << c.stored;
    EXPECT_EQ(raisedHeightRecord(c.stored, 1.6f), c.afterTower) << c.stored;
  }
}

}  // namespace
