// The rank ladder ("RankScene"): nine tiers up a scrolling ladder, each with its icon, a car box
// and a gold box that open when the ladder score reaches the tier and are claimed once each.
//
// `rankScript` is the screen's controller, on the main camera's object: it binds the ladder's
// objects when created, and before its first frame fills the bar, places the player's marker
// and draws the score, the gold and the nine rows. `rankGetScript` sits on every car and gold
// box and claims the box when it is tapped while open. The rules are in rank_rules.h.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "rank/rank_rules.h"

namespace teeter {

inline constexpr const char* kRankSceneName = "RankScene";

class rankScript : public platform::Component {
 public:
  void awake() override;
  void start() override;

  // Redraws the nine rows from the rank table, the score and "rankReward".
  void refreshInfo();
  // Redraws the player's tier icon, the marker's place, the score digits and the gold digits.
  void refreshColdInfo();
  // Back to the main menu.
  void backClick();

  int curMyScore = 0;                                   // read before the first frame
  std::array<platform::ObjectRef, kRankTiers> rewards;  // "reward1".."reward9"
  std::vector<std::string> rewardInfo;                  // the nine entries of "rankReward"
  std::array<platform::ObjectRef, 4> moneyImgs;         // "money1" (thousands).."money4" (units)
  std::array<platform::ObjectRef, 3> scoreImgs;         // "myScoreImg1" (hundreds).."myScoreImg3"
  platform::ObjectRef progress;                         // the ladder's fill bar
  platform::ObjectRef playerScorePanel;                 // the marker, with the tier icon "icon"
  platform::ObjectRef topposimg;                        // the reference point at the ladder's top
  platform::ObjectRef rankScroll;                       // the scrolling ladder
  float zsPosx = 0.0f;                                  // x of tier 1's gold icon as the scene placed it

 private:
  void refreshRow(int tier);
};

class rankGetScript : public platform::Component {
 public:
  void start() override;
  // A tap on the box: claims it when it is open, else nothing.
  void getRewardClick();

  std::vector<std::string> rewardInfo;  // its own copy of the entries of "rankReward"
};

// Registers "rankScript" and "rankGetScript".
void registerRankComponents();

}  // namespace teeter
