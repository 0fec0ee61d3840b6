// The challenge run controller, on the main camera's object of "ChallengeScene". It is a play
// controller in its challenge row; gold, wind, revive and record grow here.
#pragma once

#include "platform/object.h"
#include "stacking/drop.h"
#include "stacking/play_controller.h"

namespace teeter {

class challengeScript : public PlayController, public SimplePieceReports {
 public:
  challengeScript() : PlayController(kChallengePlay) {}

  // Rising amount at `trans` (the purse panel): in play, and on the record panel.
  void createFontEffect(platform::GameObject* trans, int money, int type);
  void createFontEffect1(platform::GameObject* trans, int money, int type);
  // Coins from a picked-up gold's screen point into the purse; coins on the record screen.
  void zuanshiAnim(int distance);
  void zuanshiAnim1(int distance);
  // Screen point (pixels) of the last picked-up gold, where zuanshiAnim starts.
  platform::Vec3 goldPickupPoint;

  // The vibration and sound-effects switches.
  void changeSoundState();
  void effectClick();

 protected:
  void created() override;
  void started() override;
  bool controlBlocked() const override;
};

}  // namespace teeter
