// Development scene "EffectsLab": a small result card with a purse, for trying the reward
// effects by hand and for their scene tests. It stands in for a screen controller: it carries
// RewardEffects and offers every redraw the effect rows may call, each of which redraws the
// purse from the "money" preference and is recorded in `redraws`.
#pragma once

#include <string>
#include <vector>

#include "effects/reward_effects.h"
#include "platform/object.h"

namespace teeter {

class effectsLabScript : public platform::Component {
 public:
  effectsLabScript();

  void awake() override;
  void start() override;

  // The declined-bonus flag the coin flights read as they end.
  bool clickNoThanks = false;
  RewardEffects effects;
  // Names of the redraw methods the effects called, in order.
  std::vector<std::string> redraws;

  // Scene objects, bound at creation: the purse's digit row and the card's reward digits.
  platform::ObjectRef moneyNum0, moneyNum1, moneyNum2, moneyNum3;
  platform::ObjectRef rewardNum0, rewardNum1;

  // Buttons of the card: take 80 gold with a rising amount, or 20 gold straight back to the menu.
  void claimClick();
  void noThanksClick();
  // Shows the "money" preference on the purse's digit row.
  void refreshPurse();

  // The redraws of the screens whose effect rows the lab plays.
  void refreshResultInfo() { redrawn("refreshResultInfo"); }
  void refreshInfo() { redrawn("refreshInfo"); }
  void refreshShow() { redrawn("refreshShow"); }
  void refreshColdInfo() { redrawn("refreshColdInfo"); }
  void changeSelectImg() { redrawn("changeSelectImg"); }
  void qiandaoAnim2() { redrawn("qiandaoAnim2"); }

  static constexpr int kClaimGold = 80;
  static constexpr int kNoThanksGold = 20;

 private:
  void redrawn(const char* method);
};

}  // namespace teeter
