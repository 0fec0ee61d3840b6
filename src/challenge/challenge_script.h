// The challenge run controller, on the main camera's object of "ChallengeScene". It carries the
// stacking field in its challenge form; gold, wind, revive and record grow here.
#pragma once

#include "platform/object.h"
#include "effects/reward_effects.h"
#include "services/ad_flow.h"
#include "stacking/drop.h"
#include "stacking/stacking_field.h"

namespace teeter {

class challengeScript : public platform::Component, public SimplePieceController, public StackingHost {
 public:
  challengeScript();

  StackingField field;
  StackingField& stackingField() override { return field; }

  // The player declined the video bonus on the record screen: the coin flight then returns to
  // the main menu at once.
  bool clickNoThanks = false;
  // The rewarded videos of this screen; its entry points are registered by name at creation.
  RewardedVideo video{*this, kChallengeVideos, &clickNoThanks};
  // The rising amounts and coin flights of this screen.
  RewardEffects effects{*this, &clickNoThanks};

  // Rising amount at `trans` (the purse panel): in play, and on the record panel.
  void createFontEffect(platform::GameObject* trans, int money, int type);
  void createFontEffect1(platform::GameObject* trans, int money, int type);
  // Coins from a picked-up gold's screen point into the purse; coins on the record screen.
  void zuanshiAnim(int distance);
  void zuanshiAnim1(int distance);
  // Screen point (pixels) of the last picked-up gold, where zuanshiAnim starts.
  platform::Vec3 goldPickupPoint;

  void awake() override;
  void start() override;
  void update() override;

  // StackingHost
  bool controlBlocked() const override;
  void onPieceCreated(platform::GameObject& piece) override;
  void onPieceReleased(platform::GameObject& piece) override;
  void onPopInEnd(platform::GameObject& piece) override;
};

}  // namespace teeter
