/*
 * Maps a result and the chosen reward to a new score or an amount of gold, without reading or
 * storing a profile.
 */
#include "versus/result_rules.h"

#include <algorithm>

#include "foundation/counters.h"
#include "services/analytics_reports.h"

namespace teeter {

int scoreAfterResult(int score, bool won) {
  if (won) return saturatingAdd(score, kWinScoreGain);
  if (score <= 0) return 0;
  // The floor matters for scores 1 to 4: 3 becomes 0, while 12 becomes 7.
  return std::max(0, score - kLossScoreLoss);
}

int rewardGold(ResultReward reward, bool won) {
  switch (reward) {
    case ResultReward::Back:
      return won ? kVersusWinGold : kVersusLossGold;
    case ResultReward::Video:
      return kAdvertRewardGold;
    case ResultReward::FirstResult:
      return kVersusFirstTimeGold;
  }
  return 0;
}

bool isFirstResult(int enterResult) { return enterResult != 1; }

}  // namespace teeter
