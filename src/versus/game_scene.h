// The versus match controller, on the main camera's object of "GameScene". It carries the
// stacking field; the match around it (turns, countdown, opponent, result) grows here.
#pragma once

#include "platform/object.h"
#include "effects/reward_effects.h"
#include "services/ad_flow.h"
#include "stacking/drop.h"
#include "stacking/stacking_field.h"

namespace teeter {

class gameScene : public platform::Component, public PieceController, public StackingHost {
 public:
  gameScene();

  StackingField field;
  StackingField& stackingField() override { return field; }

  // The player declined the video bonus on the result: the coin flight then returns to the
  // main menu at once.
  bool clickNoThanks = false;
  // The rewarded videos of this screen; its entry points are registered by name at creation.
  RewardedVideo video{*this, kGameSceneVideos, &clickNoThanks};
  // The rising amount and coin flight of the result.
  RewardEffects effects{*this, &clickNoThanks};

  void createFontEffect(platform::GameObject* trans, int money, int type);
  void zuanshiAnim(int distance);

  // 1 until the opening animation ran at the first spawn, then 2.
  int beginTime = 1;

  void awake() override;
  void start() override;
  void update() override;

  // Opening animation at the first spawn: the table grows in, then the mask lifts.
  void beginEffect();

  // StackingHost
  void onPieceCreated(platform::GameObject& piece) override;
  void onPopInEnd(platform::GameObject& piece) override;
};

}  // namespace teeter
