// The matchmaking screen's rules as plain functions: the shuffles, the slowing candidate cycle,
// the candidates' names and scores, and the older screen's opponent score.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "menu/matchmaking_rules.h"
#include "platform/random.h"

namespace {

using namespace teeter;

// Each list is compared with its source after sorting both, so a lost or doubled element fails
// whatever the order. The one-element and empty lists cover the cases where there is nothing to
// pick.
TEST(MatchmakingRules, ShuffleKeepsEveryElementAndAlwaysLeavesTheLastOneLast) {
  const std::vector<std::vector<int>> sources = {candidateCars(), candidateNameIndices(), {7}, {3, 9}, {}};
  std::set<std::vector<int>> orders;
  for (const std::vector<int>& source : sources) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      platform::Random random(seed);
      const std::vector<int> shuffled = luanXu(source, random);
      std::vector<int> sorted = shuffled;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> expected = source;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(sorted, expected) << "seed " << seed;
      // back() on an empty vector is undefined, so the empty source skips this check.
      if (!source.empty()) {
        EXPECT_EQ(shuffled.back(), source.back()) << "seed " << seed;
      }
      if (source.size() == kCandidateCount) orders.insert(shuffled);
    }
  }
  // Two elements can only come out in their own order: the pick never reaches the last one.
  platform::Random random(5);
  EXPECT_EQ(luanXu({3, 9}, random), (std::vector<int>{3, 9}));
  // Each list gets 40 seeds, so one list alone could give at most 40 orders and both together 80.
  // The bound of 70 leaves room for a few repeats.
  EXPECT_GT(orders.size(), 70u) << "the 27 elements come out in a different order for each seed";
}

TEST(MatchmakingRules, ShufflePicksBelowTheLastRemainingIndex) {
  // The same draws as the shuffle makes, replayed: each pick is range(0, remaining - 1).
  platform::Random random(11);
  // The equal seed makes both generators give the same draws. One extra draw inside the shuffle
  // would put the replay out of step.
  platform::Random replay(11);
  const std::vector<int> shuffled = luanXu({10, 20, 30, 40}, random);
  std::vector<int> source{10, 20, 30, 40}, expected;
  while (source.size() > 1) {
    // The upper bound is left out: with four elements range(0, 3) gives 0 to 2, so 40 can't be
    // picked, and with two it gives only 0.
    const int i = replay.range(0, static_cast<int>(source.size()) - 1);
    expected.push_back(source[static_cast<size_t>(i)]);
    source.erase(source.begin() + i);
  }
  expected.push_back(source.front());
  EXPECT_EQ(shuffled, expected);
}

TEST(MatchmakingRules, StepSlowsAtTwoAndAHalfAndTwoSecondsAndStopsInTheLastSecond) {
  // The pairs sit on both sides of each threshold. Exactly 2.5 and 2.0 still have the quicker
  // step, while exactly 1.0 has already stopped.
  const struct {
    float secondsLeft;
    std::optional<int> step;
  } cases[] = {{5.0f, 5},
               {2.5f, 5},
               {2.49f, 10},
               {2.0f, 10},
               {1.99f, 15},
               {1.01f, 15},
               {1.0f, std::nullopt},
               {0.2f, std::nullopt},
               {-0.01f, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(candidateStep(c.secondsLeft), c.step) << c.secondsLeft;
}

// Every candidate a cycle of `seconds` at 60 frames a second shows, in order.
std::vector<int> shownOver(float seconds) {
  std::vector<int> shown;
  CandidateCycle cycle{.timer = seconds};
  // The loop ends only through the timer carried over in frame.next.
  while (cycle.timer > 0.0f) {
    const CycleFrame frame = advanceCandidateCycle(cycle, 1.0f / 60.0f);
    // shown is empty on the frames that keep the current candidate.
    if (frame.shown) shown.push_back(*frame.shown);
    cycle = frame.next;
  }
  return shown;
}

TEST(MatchmakingRules, CycleShowsEveryFifthFrameThenSlowsAndWrapsToTheFirstCandidate) {
  CandidateCycle cycle{.timer = 5.0f};
  std::vector<int> frames;
  // Twenty frames take a third of a second, so the timer stays well above 2.5 and the step remains
  // 5.
  for (int f = 1; f <= 20; ++f) {
    const CycleFrame frame = advanceCandidateCycle(cycle, 1.0f / 60.0f);
    if (frame.shown) frames.push_back(f);
    cycle = frame.next;
  }
  EXPECT_EQ(frames, (std::vector<int>{5, 10, 15, 20}));

  // Five seconds show more than one cycle: candidates 0 to 26 in order, then 0 again.
  const std::vector<int> five = shownOver(5.0f);
  // The first 2.5 s are 150 frames, which at a step of 5 already give about 30 candidates, more
  // than the 27 of a cycle.
  ASSERT_GT(five.size(), static_cast<size_t>(kCandidateCount));
  for (size_t i = 0; i < five.size(); ++i) EXPECT_EQ(five[i], static_cast<int>(i % kCandidateCount)) << i;
  // Four seconds stay within one cycle.
  const std::vector<int> four = shownOver(4.0f);
  // From 4 s there are about 90 / 5 + 30 / 10 + 60 / 15 = 25 candidates, so no wrap.
  EXPECT_LT(four.size(), static_cast<size_t>(kCandidateCount));
  EXPECT_EQ(four.back(), static_cast<int>(four.size()) - 1);
}

TEST(MatchmakingRules, NamesAndScoresComeFromTheTablesByIndex) {
  EXPECT_EQ(candidateName(0, 0), "战无不克的地球人");
  EXPECT_EQ(candidateName(26, 26), "得意忘形的呜喵王");
  EXPECT_EQ(candidateName(13, 13), "优柔寡断的召唤师");
  // An index outside the table, on either side and in either argument, gives an empty name.
  EXPECT_EQ(candidateName(27, 0), "");
  EXPECT_EQ(candidateName(0, -1), "");
  EXPECT_EQ(candidateName(0, 0, "en"), "Unbeaten Earthling");
  EXPECT_EQ(candidateName(26, 26, "en"), "Cocky Meow King");
  EXPECT_EQ(candidateName(27, 0, "en"), "");
}

TEST(MatchmakingRules, TheEnglishNamesRepeatWhereTheChineseOnesDo) {
  for (size_t i = 0; i < kCandidateCount; ++i)
    for (size_t j = 0; j < kCandidateCount; ++j) {
      // std::string makes this compare the text and not the pointers.
      EXPECT_EQ(std::string(kOpName1[i]) == kOpName1[j], std::string(kOpName1En[i]) == kOpName1En[j])
          << i << ", " << j;
      EXPECT_EQ(std::string(kOpName2[i]) == kOpName2[j], std::string(kOpName2En[i]) == kOpName2En[j])
          << i << ", " << j;
    }
  // Adjective 0 takes 20 off and 26 adds 20. Sums past the int limits are held there, and index 27
  // leaves the score unchanged.
  const struct {
    int myscorer, adjective, score;
  } cases[] = {
      {50, 0, 30},  {50, 4, 50},  {50, 26, 70},           {10, 0, -10},
      {0, 9, -20},  {-5, 17, 15}, {INT_MAX, 26, INT_MAX}, {INT_MIN, 0, INT_MIN},
      {50, 27, 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(candidateScore(c.myscorer, c.adjective), c.score) << c.myscorer << " + offset " << c.adjective;
  // Each offset comes with three adjective slots.
  for (int offset = -20; offset <= 20; offset += 5)
    EXPECT_EQ(std::count(kOpScores.begin(), kOpScores.end(), offset), 3) << offset;
}

TEST(MatchmakingRules, ThePanelShrinksOnlyToFitAScreenWiderThanTheLayout) {
  // The scale is height / width over 1920 / 1080, at most 1: for 1080 x 1620 it is 1.5 / 1.7778 =
  // 0.84375. A width of 0 gives 1.
  const struct {
    int width, height;
    float scale;
  } cases[] = {{1080, 1920, 1.0f},   {540, 960, 1.0f},          {1080, 2340, 1.0f}, {1080, 1620, 0.84375f},
               {540, 810, 0.84375f}, {1920, 1080, 0.31640625f}, {0, 960, 1.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(matchPanelScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(MatchmakingRules, TimeAndTheOlderScreensOpponentScoreStayInTheirRanges) {
  // Comparing whole sets checks both that no value falls outside the range and that 200 seeds
  // reach each one.
  std::set<int> seconds, low, high;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    platform::Random random(seed);
    seconds.insert(drawMatchSeconds(random));
    // 19 is the highest score that still takes the low branch.
    low.insert(olderOpponentScore(19, random));
    high.insert(olderOpponentScore(100, random));
  }
  EXPECT_EQ(seconds, (std::set<int>{4, 5}));
  EXPECT_EQ(low, (std::set<int>{20, 25, 30, 35})) << "below 20: 5 r for r of 4 to 7";
  EXPECT_EQ(high, (std::set<int>{80, 85, 90, 95, 100, 105, 110, 115}))
      << "the score plus 5 r for r of -4 to 3";
  platform::Random random(3);
  // The lowest r, -4, gives INT_MAX - 20, and a wrapped sum would be negative and fail.
  EXPECT_GE(olderOpponentScore(INT_MAX, random), INT_MAX - 20) << "held, not wrapped";
}

}  // namespace
