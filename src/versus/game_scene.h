// The versus match controller, on the main camera's object of "GameScene". It is a play
// controller in its versus row; the match around the field (turns, countdown, opponent,
// result) grows here.
#pragma once

#include "platform/object.h"
#include "stacking/play_controller.h"
#include "versus/computer_opponent.h"
#include "versus/emotes.h"
#include "versus/match_result.h"

namespace teeter {

class gameScene : public PlayController {
 public:
  gameScene() : PlayController(kVersusPlay) {}

  // The computer opponent, which plays the pieces that are not the player's.
  ComputerOpponent opponent{field, *this};

  void createFontEffect(platform::GameObject* trans, int money, int type);
  void zuanshiAnim(int distance);

  // The current piece is the opponent's.
  bool isOppentOrder = true;
  // The result screen and its rewards.
  MatchResult result{*this, field, video, effects, clickNoThanks, isOppentOrder};

  // 1 until the opening animation ran at the first spawn, then 2.
  int beginTime = 1;
  // Opening animation at the first spawn: the table grows in, then the mask lifts.
  void beginEffect();

  // The emote menu, the bubbles and the computer's emotes.
  Emotes emotes{*this, isOppentOrder};

 protected:
  void created() override;
  void started() override;
  void modeSteps() override;
  void beforePieceCreated() override;
  void onPieceCreated(platform::GameObject& piece) override;
  void onPieceReleased(platform::GameObject& piece) override;
};

}  // namespace teeter
