// The rank ladder's rules as plain functions: which reward boxes a score opens, what a claim
// writes to the profile, where the player's marker stands on the ladder and how tall the
// scrolling ladder is. Nothing here touches a scene or the preferences store.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teeter {

inline constexpr int kRankTiers = 9;
// The ladder is drawn from score 0 at its foot to score 900 at its top.
inline constexpr int kLadderTopScore = 900;
// Reference pixels from score 0 to score 900 along the ladder.
inline constexpr float kLadderLength = 4005.0f;
// The marker at score 900 stands this far above the top reference point.
inline constexpr float kLadderTopOffset = 105.0f;
// Reference pixels at the top of the screen kept for the bar above the ladder.
inline constexpr int kRankTopBarHeight = 239;
// Tier k's car box gives car k + 27: tier 1 car 28, tier 9 car 36.
inline constexpr int kRankCarOffset = 27;

enum class RankBox { Car, Gold };

enum class BoxState {
  Locked,     // the score is below the tier: masked, a tap does nothing
  Claimable,  // reached and not taken: shows the receive box and the badge
  Taken,      // claimed: plain box, no mask
};

// The entries of a stored "rankReward", split at every "|", as they stand.
std::vector<std::string> rankRewardEntries(std::string_view rankReward);

// The state of a box whose taken flag is `taken`, for a player at `score` and a tier at `point`.
BoxState boxState(bool taken, int score, int point);

// The tier of a row named "reward" followed by its digit, from the name's last character.
std::optional<int> tierOfRow(std::string_view rowName);
// The kind of box named "kuang2" (car) or "kuang3" (gold), from the name's last character.
std::optional<RankBox> boxOfName(std::string_view boxName);

// What one claim writes: the new "rankReward", and the gold added or the car appended.
struct RankClaim {
  std::string rankReward;
  int goldAdded = 0;            // the tier's gold, for a gold box
  std::optional<int> carAdded;  // tier + 27, for a car box
};
// The claim of `box` of `tier` (1 to 9) on the stored `rankReward`, whose tier pays `gold` from
// its gold box. The tier's flag is set whatever it held; the caller claims only open boxes.
// Nothing for a tier outside 1 to 9.
std::optional<RankClaim> claimRankBox(std::string_view rankReward, int tier, RankBox box, int gold);

// The marker's local y for `score` on a ladder whose top reference point is at `topY`: 105
// above it at 900, 3900 below it at 0, and further up without limit above 900.
float markerLocalY(float topY, int score);

// How much of the ladder's bar is filled at `score`: score / 900, left to the bar to clamp.
float ladderFill(int score);

// The scrolling ladder's height in reference pixels on a screen of `width` x `height`: the
// screen's height at a width of 1080, less the bar above it.
int rankScrollHeight(int width, int height);

}  // namespace teeter
