/*
 * Decides rewards and ladder geometry from plain values, without keeping state. Stored claims are
 * split into raw entries for display, while claimRankBox parses them into flags per tier, sets one
 * and rebuilds the whole string, leaving it to the caller to store.
 */
#include "rank/rank_rules.h"

#include "foundation/profile_formats.h"

namespace teeter {

std::vector<std::string> rankRewardEntries(std::string_view rankReward) {
  std::vector<std::string> entries;
  size_t from = 0;
  while (true) {
    const size_t bar = rankReward.find('|', from);
    // With no further bar the count is npos, which takes the rest. An empty string therefore gives
    // one empty entry, and a trailing bar adds an empty last one.
    entries.emplace_back(rankReward.substr(from, bar == std::string_view::npos ? bar : bar - from));
    if (bar == std::string_view::npos) return entries;
    from = bar + 1;
  }
}

BoxState boxState(bool taken, int score, int point) {
  if (taken) return BoxState::Taken;
  return score < point ? BoxState::Locked : BoxState::Claimable;
}

std::optional<int> tierOfRow(std::string_view rowName) {
  if (rowName.empty()) return std::nullopt;
  const char last = rowName.back();
  if (last < '1' || last > '9') return std::nullopt;
  return last - '0';
}

std::optional<RankBox> boxOfName(std::string_view boxName) {
  if (boxName.empty()) return std::nullopt;
  if (boxName.back() == '2') return RankBox::Car;
  if (boxName.back() == '3') return RankBox::Gold;
  return std::nullopt;
}

std::optional<RankClaim> claimRankBox(std::string_view rankReward, int tier, RankBox box, int gold) {
  // Must come before the rewards are indexed with tier - 1.
  if (tier < 1 || tier > kRankTiers) return std::nullopt;
  RankRewards rewards = parseRankReward(rankReward);
  RankTierClaims& claims = rewards[static_cast<size_t>(tier - 1)];
  RankClaim claim;
  if (box == RankBox::Gold) {
    claims.gold = true;
    claim.goldAdded = gold;
  } else {
    claims.car = true;
    claim.carAdded = tier + kRankCarOffset;
  }
  claim.rankReward = buildRankReward(rewards);
  return claim;
}

float markerLocalY(float topY, int score) {
  // In floats: a score far below nothing is further below the foot than an int can count.
  const float below =
      (static_cast<float>(kLadderTopScore) - static_cast<float>(score)) / static_cast<float>(kLadderTopScore);
  // At score 450 half the ladder lies above the marker: topY - 2002.5 + 105 = topY - 1897.5.
  return topY - below * kLadderLength + kLadderTopOffset;
}

float ladderFill(int score) { return static_cast<float>(score) / static_cast<float>(kLadderTopScore); }

int rankScrollHeight(int width, int height) {
  if (width <= 0) return 0;
  // Widened before multiplying so that the product cannot overflow an int; 1080 x 1920 gives 1920
  // - 239 = 1681.
  return static_cast<int>(static_cast<long long>(height) * 1080 / width) - kRankTopBarHeight;
}

}  // namespace teeter
