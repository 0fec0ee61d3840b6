// The turn-based match both two-sided modes play on the shared table: the versus match against
// the computer ("GameScene", `gameScene`) and the match of two people passing one device
// ("DuoScene", `duoScene`). It is a play controller in the mode's row and runs the match around
// the field: the turn order and its hand-over at every spawn, the opening, the turn banners,
// the 20-second countdown with its drop at 0, the round counter and the result request. The
// turn, countdown and banner rules are in match_rules.h.
//
// The two sides are the left one (the player in versus, player 1 in duo) and the right one
// (the computer opponent, player 2). What a mode adds (the opponent's step, the emotes, its
// result screen) it hands in through the hooks below.
//
// Frame order: the video spinner (play controller), then the countdown, its drop at 0, the
// result request and the mode's own steps (modeSteps), then the stacking steps of the field.
#pragma once

#include <optional>

#include "platform/object.h"
#include "stacking/play_controller.h"

namespace teeter {

class TurnMatch : public PlayController {
 public:
  explicit TurnMatch(const PlayVariant& variant) : PlayController(variant) {}

  // --- Turn order ---
  // The current piece is the right-hand side's (the computer opponent's in versus, player 2's
  // in duo); drawn before the first frame and flipped at every spawn, so the left side holds
  // the first piece when the draw gives false.
  bool isOppentOrder = true;

  // --- The play screen ---
  platform::ObjectRef gamePanel;
  platform::ObjectRef gameUpPanel;
  platform::ObjectRef myTurnImage;     // the left side's turn banner
  platform::ObjectRef oppenTurnImage;  // the right side's
  platform::ObjectRef round1;          // round counter: tens
  platform::ObjectRef round2;          // units
  // World y (screen pixels) of "rotateBtn" at creation: where the opening slides it back to.
  float roBtnPosY = 0.0f;
  // 1 until the opening animation ran at the first spawn, then 2.
  int beginTime = 1;

  // --- Turn countdown ---
  platform::ObjectRef downCountPanel;  // the left side's, with "downCountImg1" (tens), "downCountImg2"
  platform::ObjectRef downCountImg1;
  platform::ObjectRef downCountImg2;
  platform::ObjectRef downCountPanel1;  // the right side's, with "downCountImg3", "downCountImg4"
  platform::ObjectRef downCountImg3;
  platform::ObjectRef downCountImg4;
  bool beginCountDown = false;
  int daojishiCount = 20;
  // Milliseconds toward the next tick; never reset when a countdown starts.
  float dowmcountSimple = 0.0f;
  // One-frame request: a person's countdown ran out, the piece drops where it hovers.
  bool myDownCountEnd = false;

  // Draws `roundNum` into "round1" and "round2" (the field has already counted the spawn).
  void refreshRound();
  // Slides the turn banners at a spawn from round 2 on: 1 when the right side now plays, 2 when
  // the left side does.
  void moveTurnImage(int type);
  // The opening at the first spawn: top bar and rotate button slide in, the banners and the
  // table grow in, then the mask lifts.
  void beginEffect();

 protected:
  void created() final;
  void started() final;
  void modeSteps() final;
  void onPieceCreated(platform::GameObject& piece) final;
  void onPieceReleased(platform::GameObject& piece) final;
  void onFieldRestarted() override;
  void redrawRound() final { refreshRound(); }

  // --- The mode's hooks ---
  // Creation, before the match's own objects are bound; before the first frame, after the
  // turn order is drawn.
  virtual void matchCreated() {}
  virtual void matchStarted() {}
  // The turn has just passed (the flag is flipped), before the banners move.
  virtual void turnChanged() {}
  // The hand-over is done, before the countdown starts.
  virtual void turnHandedOver() {}
  // A person's piece was dropped: let go, or dropped by the countdown at 0.
  virtual void personDropped() {}
  // A piece fell off: the mode's result opens (the request is cleared after).
  virtual void showMatchResult() = 0;
  // The mode's frame steps after the result request.
  virtual void matchSteps() {}

  // Round 1 places the banners, later rounds slide them.
  void placeTurnBanners();
  platform::GameObject* banner(bool rightSide) const;

 private:
  // The frame steps of the match, in their order.
  void countdownStep();
  void countdownReleaseStep();
  void resultRequestStep();
  void showCountdownNumber(int number);
  // The number the countdown's four slots show; nothing else changes them, so the idle
  // countdown shows its first number once instead of every tick.
  std::optional<int> countdownShown_;
  // The interface's screen x of play-field x (0 is the screen's centre line).
  float bannerScreenX(float fieldX) const;
  // The background sprite's own width: the banners' travel.
  float bannerTravel() const;
};

// A button that cannot be clicked is drawn faded, so that the players see whose turn it is.
void setClickable(const platform::ObjectRef& button, bool clickable);

}  // namespace teeter
