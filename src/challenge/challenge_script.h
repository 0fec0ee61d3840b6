// The challenge run controller, on the main camera's object of "ChallengeScene". It is a play
// controller in its challenge row and runs the run around the field: the round counter, the
// purse and best round, the height-record marker, the settings panel and its switches; the
// gold, refresh and wind work (`gold`) and the revive and record screens (`record`) are called
// where the run's order puts them. The display rules are in challenge_rules.h.
//
// Frame order: the video spinner (play controller), then the revive countdown, the revive and
// record requests and the result camera (modeSteps), then the stacking steps of the field, whose
// height check is followed by the record marker.
#pragma once

#include <array>

#include "challenge/challenge_gold.h"
#include "challenge/challenge_record.h"
#include "challenge/challenge_rules.h"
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

  // --- The play screen ---
  platform::ObjectRef gamePanel;                 // the in-game display, hidden for the record screen
  std::array<platform::ObjectRef, 3> roundImgs;  // "round1" (hundreds) to "round3" (units)
  std::array<platform::ObjectRef, 4> moneyImgs;  // "zst1" (thousands) to "zst4" (units)
  platform::ObjectRef roundRecordText;           // "最高回合 " and the best round
  platform::ObjectRef settingPanel;              // the drop-down with the two switches
  platform::ObjectRef cloudPanel;
  // Scaled down on a wide screen (the record screen's parts).
  platform::ObjectRef resultUpPanel;
  platform::ObjectRef recordButtomPanel;

  // --- The height-record marker ---
  platform::ObjectRef heightestRecordImg;
  // The stored record, world units above the table: the marker's height for this run.
  float heightRecord = 0.0f;
  float heightLimit = kHeightLimit;
  bool isCanShowHeight = false;

  // Draws `roundNum` on the round counter (the field has already counted the spawn).
  void refreshRound();
  // The purse from "money" and the best-round text from "bestScore".
  void refreshInfo();
  // On a screen of height / width 1.5 or less, the record screen's top and bottom parts are
  // scaled to 0.8.
  void adaptScreen();
  // Opens a closed settings panel, closes an open one; a click while it moves is ignored.
  void settingClick();
  // Escape (or a gamepad's B): folds the settings drop-down away when it is open, and otherwise
  // goes back on the revive panel or the record screen.
  void backKey();
  // The vibration and sound-effects switches.
  void changeSoundState();
  void effectClick();
  // The settings' language button: every text of the screen in the next language.
  void languageClick();

  // Rising amount at `trans` (the purse panel): in play, and on the record panel.
  void createFontEffect(platform::GameObject* trans, int money, int type);
  void createFontEffect1(platform::GameObject* trans, int money, int type);
  // Coins from a picked-up gold's screen point into the purse; coins on the record screen.
  void zuanshiAnim(int distance);
  void zuanshiAnim1(int distance);
  // Screen point (pixels) of the last picked-up gold, where zuanshiAnim starts.
  platform::Vec3 goldPickupPoint;

 protected:
  void created() override;
  void started() override;
  void modeSteps() override;
  void onPieceCreated(platform::GameObject& piece) override;
  void onPieceReleased(platform::GameObject& piece) override;
  void afterHeightCheck() override;
  void redrawRound() override { refreshRound(); }
  void onFieldShifted(float dd) override;
  bool controlBlocked() const override;

 private:
  // Frame step 7: the marker follows the stack, and a higher stack is kept as the record.
  void heightMarkerStep();
  // A shown marker at the record's height above the table where it stands now.
  void placeHeightMarker();
};

}  // namespace teeter
