// The challenge run controller, on the main camera's object of "ChallengeScene". It carries the
// stacking field in its challenge form; gold, wind, revive and record grow here.
#pragma once

#include "platform/object.h"
#include "services/ad_flow.h"
#include "stacking/drop.h"
#include "stacking/stacking_field.h"

namespace teeter {

class challengeScript : public platform::Component, public SimplePieceController, public StackingHost {
 public:
  challengeScript();

  StackingField field;
  StackingField& stackingField() override { return field; }

  // The rewarded videos of this screen; its entry points are registered by name at creation.
  RewardedVideo video{*this, kChallengeVideos};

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
