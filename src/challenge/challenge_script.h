// The challenge run controller, on the main camera's object of "ChallengeScene". It is a play
// controller in its challenge row and runs the run around the field: the round counter, the
// purse and best round, the height-record marker, the settings panel and its switches; the
// gold, refresh and wind work (`gold`) and the revive and record screens (`record`) are called
// where the run's order puts them.
//
// Frame order: the video spinner (play controller), then the revive countdown, the revive and
// record requests and the result camera (modeSteps), then the stacking steps of the field, whose
// height check is followed by the record marker.
#pragma once

#include "challenge/challenge_gold.h"
#include "challenge/challenge_record.h"
#include "platform/object.h"
#include "stacking/drop.h"
#include "stacking/play_controller.h"

namespace teeter {

class challengeScript : public PlayController, public SimplePieceReports {
 public:
  challengeScript() : PlayController(kChallengePlay) {}

  // Gold pickups, the piece refresh and the wind.
  ChallengeGold gold{*this};
  // The revive offer and the record screen.
  ChallengeRecord record{*this};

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
  void modeSteps() override;
  void onPieceCreated(platform::GameObject& piece) override;
  void onPieceReleased(platform::GameObject& piece) override;
  bool controlBlocked() const override;
};

}  // namespace teeter
