// The versus match controller, on the main camera's object of "GameScene". It is a play
// controller in its versus row and runs the match around the field: the turn order and its
// hand-over at every spawn, the opening, the turn banners, the 20-second countdown with its
// automatic drop, the round counter and the players' labels. The turn, countdown and banner
// rules are in match_rules.h.
//
// Frame order: the video spinner (play controller), then the countdown, its automatic drop,
// the result request, the result camera and the opponent's step (modeSteps), then the stacking
// steps of the field.
#pragma once

#include <optional>

#include "platform/object.h"
#include "stacking/play_controller.h"
#include "versus/computer_opponent.h"
#include "versus/emotes.h"
#include "versus/match_result.h"

namespace teeter {

class gameScene : public PlayController {
 public:
  gameScene() : PlayController(kVersusPlay) {}

  void createFontEffect(platform::GameObject* trans, int money, int type);
  void zuanshiAnim(int distance);

  // --- Turn order ---
  // The current piece is the opponent's; drawn before the first frame and flipped at every
  // spawn, so the player holds the first piece when the draw gives false.
  bool isOppentOrder = true;

  // The computer opponent, which plays the pieces that are not the player's.
  ComputerOpponent opponent{field, *this};
  // The result screen and its rewards.
  MatchResult result{*this, field, video, effects, clickNoThanks, isOppentOrder};

  // --- The play screen ---
  platform::ObjectRef gamePanel;
  platform::ObjectRef gameUpPanel;
  platform::ObjectRef myTurnImage;
  platform::ObjectRef oppenTurnImage;
  platform::ObjectRef round1;  // round counter: tens
  platform::ObjectRef round2;  // units
  // World y (screen pixels) of "rotateBtn" at creation: where the opening slides it back to.
  float roBtnPosY = 0.0f;
  // 1 until the opening animation ran at the first spawn, then 2.
  int beginTime = 1;

  // --- Turn countdown ---
  platform::ObjectRef downCountPanel;  // the player's, with "downCountImg1" (tens), "downCountImg2"
  platform::ObjectRef downCountImg1;
  platform::ObjectRef downCountImg2;
  platform::ObjectRef downCountPanel1;  // the opponent's, with "downCountImg3", "downCountImg4"
  platform::ObjectRef downCountImg3;
  platform::ObjectRef downCountImg4;
  bool beginCountDown = false;
  int daojishiCount = 20;
  // Milliseconds toward the next tick; never reset when a countdown starts.
  float dowmcountSimple = 0.0f;
  // One-frame request: the player's countdown ran out, the piece drops where it hovers.
  bool myDownCountEnd = false;

  // --- The players' labels ---
  platform::ObjectRef niText;
  platform::ObjectRef myRankImg;
  platform::ObjectRef myscoreText;
  platform::ObjectRef oppentNameText;
  platform::ObjectRef oppentScoreText;
  platform::ObjectRef oppentRankImg;

  // Draws `roundNum` into "round1" and "round2" (the field has already counted the spawn).
  void refreshRound();
  // The player's ladder score and the opponent's name, score and rank icon.
  void refreshInfo();
  // Slides the turn banners at a spawn from round 2 on: 1 when the opponent now plays, 2 when
  // the player does.
  void moveTurnImage(int type);
  // The opening at the first spawn: top bar and rotate button slide in, the banners and the
  // table grow in, then the mask lifts.
  void beginEffect();

  // The emote menu, the bubbles and the computer's emotes.
  Emotes emotes{*this, isOppentOrder, myTurnImage};

  bool isPlayerTurn() const override { return !isOppentOrder; }

 protected:
  void created() override;
  void started() override;
  void modeSteps() override;
  void beforePieceCreated() override;
  void onPieceCreated(platform::GameObject& piece) override;
  void onPieceReleased(platform::GameObject& piece) override;
  void onFieldRestarted() override;
  void redrawRound() override { refreshRound(); }

 private:
  // The frame steps of the match, in their order.
  void countdownStep();
  void countdownReleaseStep();
  void resultRequestStep();
  // Round 1 places the banners, later rounds slide them.
  void placeTurnBanners();
  void showCountdownNumber(int number);
  // The number the countdown's four slots show; nothing else changes them, so the idle
  // countdown shows its first number once instead of every tick.
  std::optional<int> countdownShown_;
  platform::GameObject* banner(bool opponents) const;
  // The interface's screen x of play-field x (0 is the screen's centre line).
  float bannerScreenX(float fieldX) const;
  // The background sprite's own width: the banners' travel.
  float bannerTravel() const;
};

}  // namespace teeter
