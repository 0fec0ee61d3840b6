// The match of two people passing one device, on the main camera's object of "DuoScene". It is
// a turn match (turn_match.h) in the duo row with a person on each side and no computer: player
// 1, the profile's name, plays the left-hand side, player 2 the right-hand one. Before the first
// turn a short card shows both names and lets player 2 type one (the main menu's name rule; an
// empty field stands for "玩家2"). Whoever holds the current piece may drag, turn and drop it,
// and the countdown drops it at 0; each side sends emotes from its own corner. The side holding
// the current piece when a piece falls loses: the result names the winner with the win burst and
// the rounds played, and offers a rematch on the same screen, which the other player starts, or
// the way back to the main menu.
//
// Nothing of it is stored: no ladder score, no gold, no first-result marks, no emote keys. The
// analytics hear of each result.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/tween.h"
#include "versus/duo_words.h"
#include "versus/emotes.h"
#include "versus/turn_match.h"

namespace teeter {

// Reveal of the result, seconds from its start: the screen, its header and buttons.
inline constexpr float kDuoRevealAt = 0.3f;
inline constexpr float kDuoButtonsGrowSeconds = 0.5f;

class duoScene : public TurnMatch {
 public:
  duoScene() : TurnMatch(kDuoPlay) {}

  // --- The two people ---
  std::string firstName;   // player 1: the profile's name, or "玩家1"
  std::string secondName;  // player 2: "玩家2" unless named on the card
  // The right-hand side (player 2) held the first piece of this match.
  bool secondStarted = false;

  // --- The play screen ---
  platform::ObjectRef leftNameText, rightNameText;  // on the top bar
  platform::ObjectRef leftTurnText, rightTurnText;  // on the turn banners

  // --- The name card ---
  platform::ObjectRef nameCard;
  platform::ObjectRef firstNameText;
  platform::ObjectRef secondNameField;
  platform::ObjectRef secondNameRefused;

  // --- The result ---
  platform::ObjectRef duoWinPanel;
  platform::ObjectRef winUpPanel;
  platform::ObjectRef winnerNameText;
  platform::ObjectRef winRays;
  platform::ObjectRef duoRound1, duoRound2;  // the rounds played: tens, units
  platform::ObjectRef rematchBtn, duoBackBtn;
  platform::ObjectRef sahuaPanel2;
  platform::ObjectRef resultCamera;
  // The result camera is not moving.
  bool cameraMoveStop = true;

  // The emote menus of the two sides.
  EmoteMenu leftEmotes{*this, kLeftPersonEmoteMenu, myTurnImage};
  EmoteMenu rightEmotes{*this, kRightPersonEmoteMenu, oppenTurnImage};

  // Both sides are people: whoever holds the piece plays it.
  bool isPlayerTurn() const override { return true; }
  // The name card holds the first piece back until it is closed.
  bool controlBlocked() const override;

  // --- Handlers ---
  // The card's button: a name player 2 typed that the rule refuses shows the refusal and keeps
  // the card; otherwise the match begins.
  void startDuoClick();
  // The end of an edit of player 2's name: the refusal goes.
  void secondNameEdited();
  void hideSecondNameRefused();
  // The result's buttons.
  void rematchClick();
  void backToMenuClick();
  // Escape (or a gamepad's B): closes an open emote drop-down; on the result, back to the menu.
  void backKey();

  // Whether the left-hand side (player 1) won the match that ended.
  bool firstWon() const { return isOppentOrder; }

 protected:
  void matchCreated() override;
  void matchStarted() override;
  void turnHandedOver() override;
  void showMatchResult() override;
  void matchSteps() override;

 private:
  void showNames();
  void revealResult();
  platform::SequenceHandle raysSpin_;
};

}  // namespace teeter
