// The versus match controller, on the main camera's object of "GameScene". It is a turn match
// (turn_match.h) in the versus row, with the computer opponent on the right-hand side: the
// opponent plays its pieces, shows emotes at the moments the rules give, and the result pays the
// ladder score and gold. The players' labels show the names, ladder scores and rank icons.
//
// Frame order: the video spinner (play controller), then the countdown, its automatic drop,
// the result request (turn match), the result camera and the opponent's step, then the stacking
// steps of the field.
#pragma once

#include "platform/object.h"
#include "versus/computer_opponent.h"
#include "versus/emotes.h"
#include "versus/match_result.h"
#include "versus/turn_match.h"

namespace teeter {

class gameScene : public TurnMatch {
 public:
  gameScene() : TurnMatch(kVersusPlay) {}

  void createFontEffect(platform::GameObject* trans, int money, int type);
  void zuanshiAnim(int distance);

  // The computer opponent, which plays the pieces that are not the player's.
  ComputerOpponent opponent{field, *this};
  // The result screen and its rewards.
  MatchResult result{*this, field, video, effects, clickNoThanks, isOppentOrder};

  // --- The players' labels ---
  platform::ObjectRef niText;
  platform::ObjectRef myRankImg;
  platform::ObjectRef myscoreText;
  platform::ObjectRef oppentNameText;
  platform::ObjectRef oppentScoreText;
  platform::ObjectRef oppentRankImg;

  // The player's ladder score and the opponent's name, score and rank icon.
  void refreshInfo();

  // The emote menu, the bubbles and the computer's emotes.
  Emotes emotes{*this, isOppentOrder, myTurnImage};

  bool isPlayerTurn() const override { return !isOppentOrder; }

 protected:
  void matchCreated() override;
  void matchStarted() override;
  void turnChanged() override;
  void turnHandedOver() override;
  void personDropped() override;
  void showMatchResult() override;
  void matchSteps() override;
  void beforePieceCreated() override;
};

}  // namespace teeter
