// The emotes of a versus match: the player's emote menu and bubbles, and the computer's emotes
// at the five moments of the match the rules in emote_rules.h judge. `gameScene` carries one
// and calls it at its creation, at the spawn check, after a piece is created and after the
// player's release; the buttons of the emote subtree are bound to its handlers.
#pragma once

#include "platform/object.h"

namespace teeter {

class PlayController;

class Emotes {
 public:
  // `isOppentOrder` is the match's flag (the current piece is the computer's) and
  // `myTurnImage` its player's turn banner, whose height the bubbles take.
  Emotes(PlayController& match, const bool& isOppentOrder, const platform::ObjectRef& myTurnImage)
      : match_(match), isOppentOrder_(isOppentOrder), myTurnImage_(myTurnImage) {}

  // --- Scene objects ---
  platform::ObjectRef expressionPanel;    // the emote menu button; shown at height scale 1
  platform::ObjectRef expresDetailPanel;  // the drop-down of the three emotes; open at height 1
  platform::ObjectRef addPanel;           // parent of the bubbles

  // --- State ---
  // The round in which the player's last emote was registered (0: none yet).
  int mySendExpressRound = 0;
  // The computer's once-a-match emote (trigger 3) has been scheduled.
  int triggleAIExpress3 = 0;
  // 1 for the first second of a computer bubble: no computer emote is judged meanwhile.
  int expressAIShowType = 0;

  // At the controller's creation: binds the objects and the handlers, closes the drop-down and
  // allows the once-a-match emote again.
  void created();

  // --- Handlers ---
  // The menu button: opens a closed drop-down, closes an open or half-open one.
  void expreTotalClick();
  // Escape (or a gamepad's B): closes the emote drop-down when it is open.
  void closeDetails();
  void express1Click() { expressEffect(1); }
  void express2Click() { expressEffect(2); }
  void express3Click() { expressEffect(3); }
  // A player's bubble ended: the menu button grows back.
  void showExpressTotalBtn();

  // --- Operations ---
  // The player's emote: the menu folds away and the bubble of `type` appears beside it.
  void expressEffect(int type);
  // The computer's emote of `type`, in the mirror place of the player's.
  void ShowAIExpress(int type);
  // The computer may answer at moment `type` (1 to 5) by the rules, at once or after a delay.
  void judgeAIExpressShow(int type);

 private:
  // The bubble of `templatePath` under "addPanel", beside the drop-down or in its mirror place.
  void createBubble(const char* templatePath, bool mirrored);

  PlayController& match_;
  const bool& isOppentOrder_;
  const platform::ObjectRef& myTurnImage_;
};

}  // namespace teeter
