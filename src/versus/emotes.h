// The emotes of a match on the shared table. A person's emote menu (EmoteMenu) is a button with
// a drop-down of three emotes; choosing one folds the menu away and shows its bubble beside it,
// and the button comes back when the bubble ends. The versus match (`gameScene`) has one menu,
// the player's, and the computer's emotes at the five moments of the match the rules in
// emote_rules.h judge (Emotes); the match of two people (`duoScene`) has one menu on each side.
#pragma once

#include <span>

#include "platform/bindings.h"
#include "platform/object.h"

namespace teeter {

class EmoteMenu;
class PlayController;

// What tells one person's menu from another's.
struct EmoteMenuRow {
  const char* controller = "";  // as named in the reports of what the scene lacks
  const char* menuButton = "";
  const char* dropDown = "";
  // The handlers the menu's buttons are bound to by name.
  std::span<const platform::HandlerBinding<EmoteMenu>> handlers;
  const char* bubbleTemplate = "";
  // The profile key the kind is handed to the bubble through; "" gives it to the bubble itself,
  // so that the profile is left as it is.
  const char* kindKey = "";
  // The bubble stands this side of the drop-down: right of it for the left-hand side, left of
  // it for the right-hand side; this far from it, units.
  bool bubbleOnLeft = false;
  float bubbleOffsetUnits = 2.0f;
};

class EmoteMenu {
 public:
  // `banner` is the side's turn banner, whose height the bubbles take.
  EmoteMenu(PlayController& match, const EmoteMenuRow& row, const platform::ObjectRef& banner)
      : match_(match), row_(row), banner_(banner) {}
  virtual ~EmoteMenu() = default;

  // --- Scene objects ---
  platform::ObjectRef expressionPanel;    // the emote menu button; shown at height scale 1
  platform::ObjectRef expresDetailPanel;  // the drop-down of the three emotes; open at height 1
  platform::ObjectRef addPanel;           // parent of the bubbles

  // The round in which the last emote was registered (0: none yet).
  int mySendExpressRound = 0;

  // At the controller's creation: binds the objects and the handlers and closes the drop-down.
  void created();

  // --- Handlers ---
  // The menu button: opens a closed drop-down, closes an open or half-open one.
  void expreTotalClick();
  // Escape (or a gamepad's B): closes the emote drop-down when it is open.
  void closeDetails();
  bool detailsOpen() const;
  void express1Click() { expressEffect(1); }
  void express2Click() { expressEffect(2); }
  void express3Click() { expressEffect(3); }
  // A bubble of this menu ended: the menu button grows back.
  void showExpressTotalBtn();

  // --- Operations ---
  // The emote of `type`: the menu folds away and the bubble appears beside it.
  void expressEffect(int type);
  // The menu button and its drop-down fold away at once (a result opens).
  void hide();

 protected:
  // The bubble of `templatePath` showing `kind` under "addPanel" at screen x `x`, below the
  // banner; `menu`, when given, gets its button back when the bubble ends.
  void createBubble(const char* templatePath, const char* kindKey, int kind, float x, EmoteMenu* menu);
  PlayController& match_;

 private:
  const EmoteMenuRow& row_;
  const platform::ObjectRef& banner_;
};

// The versus match's emotes: the player's menu and the computer's emotes.
class Emotes : public EmoteMenu {
 public:
  // `isOppentOrder` is the match's flag (the current piece is the computer's) and
  // `myTurnImage` its player's turn banner, whose height the bubbles take.
  Emotes(PlayController& match, const bool& isOppentOrder, const platform::ObjectRef& myTurnImage);

  // --- State ---
  // The computer's once-a-match emote (trigger 3) has been scheduled.
  int triggleAIExpress3 = 0;
  // 1 for the first second of a computer bubble: no computer emote is judged meanwhile.
  int expressAIShowType = 0;

  // At the controller's creation: the player's menu, and the once-a-match emote is allowed again.
  void created();

  // The computer's emote of `type`, in the mirror place of the player's.
  void ShowAIExpress(int type);
  // The computer may answer at moment `type` (1 to 5) by the rules, at once or after a delay.
  void judgeAIExpressShow(int type);

 private:
  const bool& isOppentOrder_;
};

// The rows of the menus: the versus player's, and the two people's of a match on one device.
extern const EmoteMenuRow kVersusEmoteMenu;
extern const EmoteMenuRow kLeftPersonEmoteMenu;
extern const EmoteMenuRow kRightPersonEmoteMenu;

}  // namespace teeter
