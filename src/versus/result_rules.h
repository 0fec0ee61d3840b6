// The rules of a versus result, as plain functions of numbers: how the ladder score changes
// and how much gold each way of taking the reward pays. The result screen (match_result.h)
// writes the profile and runs the effects around them.
#pragma once

namespace teeter {

// How the player takes the reward of a result.
enum class ResultReward {
  Back,         // the back button: the plain reward
  Video,        // a rewarded video watched to its end
  FirstResult,  // the no-video button of a profile's very first result
};

inline constexpr int kWinScoreGain = 10;
inline constexpr int kLossScoreLoss = 5;

// The ladder score after one result: a win adds 10; a loss takes 5 and never leaves the score
// below 0 (a score of 0 or less becomes 0).
int scoreAfterResult(int score, bool won);

// The gold a reward pays: back 20 for a win and 1 for a loss, a video or the first result 80
// either way.
int rewardGold(ResultReward reward, bool won);

// Whether a result is the profile's first, read from "enterResult": only 1 means a result has
// been shown before.
bool isFirstResult(int enterResult);

}  // namespace teeter
