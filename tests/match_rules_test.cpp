// The rules of a versus match as plain functions: the turn-order draw, the countdown clock and
// its ticks, the turn banners.
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"
#include "versus/match_rules.h"

namespace {

using namespace teeter;

// Runs a countdown over `frames` (seconds each) from the accumulator `carried`, as the match
// does: returns the frame index (from 1) of every tick and the number each tick showed.
struct CountdownRun {
  std::vector<int> tickFrames;
  std::vector<std::optional<int>> shown;
  int overAtFrame = -1;
  float dowmcountSimple = 0.0f;
};
CountdownRun runCountdown(const std::vector<float>& frames, float carried = 0.0f) {
  CountdownRun run;
  run.dowmcountSimple = carried;
  int count = kCountdownFrom;
  for (size_t i = 0; i < frames.size() && run.overAtFrame < 0; ++i) {
    const CountdownClock clock = advanceCountdownClock(run.dowmcountSimple, frames[i]);
    run.dowmcountSimple = clock.dowmcountSimple;
    if (!clock.ticks) continue;
    const CountdownTick tick = countdownTick(count);
    count = tick.daojishiCount;
    run.tickFrames.push_back(static_cast<int>(i) + 1);
    run.shown.push_back(tick.shown);
    if (tick.over) run.overAtFrame = static_cast<int>(i) + 1;
  }
  return run;
}

TEST(MatchRules, CountdownShowsTwentyAfterOneSecondThenCountsDownAndEndsAtTheTwentySecondTick) {
  const CountdownRun run = runCountdown(std::vector<float>(60 * 30, 1.0f / 60.0f));
  ASSERT_EQ(run.tickFrames.size(), 22u);
  for (size_t k = 0; k < run.tickFrames.size(); ++k)
    EXPECT_EQ(run.tickFrames[k], 60 * static_cast<int>(k + 1));
  EXPECT_EQ(run.shown.front(), 20);
  EXPECT_EQ(run.shown[20], 0) << "0 at the 21st tick";
  EXPECT_EQ(run.shown[21], std::nullopt) << "the 22nd tick draws nothing";
  EXPECT_EQ(run.overAtFrame, 60 * 22);
  for (size_t k = 0; k + 1 < run.shown.size(); ++k) EXPECT_EQ(run.shown[k], 20 - static_cast<int>(k));
}

TEST(MatchRules, CountdownTicksOnTheFrameThatReachesASecondAndDropsTheExcess) {
  // Uneven frames: 0.3 + 0.3 + 0.3 = 900 ms, the fourth frame brings 1200 and ticks; its 200
  // ms beyond the second are lost, so the next tick needs a whole second again.
  const CountdownRun run = runCountdown({0.3f, 0.3f, 0.3f, 0.3f, 0.5f, 0.4f, 0.1f, 0.25f});
  EXPECT_EQ(run.tickFrames, (std::vector<int>{4, 7}));
  EXPECT_FLOAT_EQ(run.dowmcountSimple, 250.0f);
  // A frame of over a second still ticks once.
  EXPECT_EQ(runCountdown({2.5f}).tickFrames, std::vector<int>{1});
}

TEST(MatchRules, RemainderOfAStoppedCountdownBringsTheNextFirstTickEarlier) {
  struct Case {
    float carriedMs;
    int firstTickFrame;  // at 60 frames per second
  };
  for (const Case c : {Case{0.0f, 60}, Case{400.0f, 36}, Case{600.0f, 24}, Case{990.0f, 1}}) {
    const CountdownRun run = runCountdown(std::vector<float>(120, 1.0f / 60.0f), c.carriedMs);
    ASSERT_FALSE(run.tickFrames.empty());
    EXPECT_EQ(run.tickFrames.front(), c.firstTickFrame) << "carried " << c.carriedMs << " ms";
    EXPECT_EQ(run.shown.front(), 20);
  }
}

TEST(MatchRules, TurnOrderDrawGivesEachSideTheFirstPieceHalfTheTime) {
  for (int r = 0; r < 10; ++r) EXPECT_EQ(oppentOrderForDraw(r), r < 5) << r;
  platform::Random random(7);
  int oppentOrder = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) oppentOrder += drawOppentOrder(random);
  // A bound one off (r <= 5, r < 4) would give 0.6 or 0.4.
  EXPECT_NEAR(oppentOrder / static_cast<double>(draws), 0.5, 0.03);
  EXPECT_TRUE(playerWinsFall(true)) << "the opponent held the current piece";
  EXPECT_FALSE(playerWinsFall(false));
}

TEST(MatchRules, BannersArePlacedInRoundOneAndSlideAcrossLater) {
  const TurnBanners first = turnBanners(1, 7.2f);
  EXPECT_FALSE(first.slides);
  EXPECT_FLOAT_EQ(first.playing.toX, 0.0f);
  EXPECT_FLOAT_EQ(first.other.toX, 7.2f);
  for (int round : {2, 3, 10}) {
    const TurnBanners later = turnBanners(round, 7.2f);
    EXPECT_TRUE(later.slides);
    EXPECT_FLOAT_EQ(later.playing.fromX, 7.2f);
    EXPECT_FLOAT_EQ(later.playing.toX, 0.0f);
    EXPECT_FLOAT_EQ(later.other.fromX, 0.0f);
    EXPECT_FLOAT_EQ(later.other.toX, -7.2f);
  }
  EXPECT_EQ(moveTurnImageType(true), 1);
  EXPECT_EQ(moveTurnImageType(false), 2);
}

}  // namespace
