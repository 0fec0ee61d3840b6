/*
 * Fills in the turn match's hooks for a match against the computer, passing each moment on to the
 * opponent, the emotes or the result. Set-up has two steps: matchCreated binds the scene objects,
 * and matchStarted measures the table and fills the labels from the profile. The match's own flag
 * isOppentOrder tells whose piece is in play.
 */
#include "versus/game_scene.h"

#include <string>

#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "platform/bindings.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace teeter {

using platform::GameObject;

namespace {

constexpr platform::ObjectBinding<gameScene> kObjects[] = {
    {.member = &gameScene::niText, .name = "niText"},
    {.member = &gameScene::myRankImg, .name = "myRankImg"},
    {.member = &gameScene::myscoreText, .name = "myscoreText"},
    {.member = &gameScene::oppentNameText, .name = "oppentNameText"},
    {.member = &gameScene::oppentScoreText, .name = "oppentScoreText"},
    {.member = &gameScene::oppentRankImg, .name = "oppentRankImg"},
};

void showText(const platform::ObjectRef& label, std::string text) {
  // A label that is gone or carries no Text is skipped, so a missing one costs only its own words.
  if (GameObject* o = label.lock().get())
    if (auto* t = o->getComponent<platform::Text>()) t->setText(std::move(text));
}

// The rank icon of a ladder score: tier + 1.
void showRankIcon(const platform::ObjectRef& icon, int ladderScore) {
  if (GameObject* o = icon.lock().get())
    if (auto* image = o->getComponent<platform::Image>())
      image->setSprite(platform::loadSprite(rankIconSprite(judgeRank(ladderScore) + 1)));
}

}  // namespace

void gameScene::matchCreated() {
  result.created();
  emotes.created();
  platform::bindObjects(scene(), *this, kObjects, kVersusPlay.controller);
}

void gameScene::matchStarted() {
  opponent.measureTable();
  auto& prefs = platform::services().prefs();
  showText(niText, prefs.getString(keys::kName, ""));
  showRankIcon(myRankImg, prefs.getInt(keys::kScore, 0));
  refreshInfo();
}

// Reads the profile afresh, so new scores have to be stored before the call. The player's own name
// and rank icon are left alone; matchStarted sets those.
void gameScene::refreshInfo() {
  auto& prefs = platform::services().prefs();
  showText(myscoreText, std::to_string(prefs.getInt(keys::kScore, 0)));
  showText(oppentNameText, prefs.getString(keys::kOppentName, ""));
  const int oppentScore = prefs.getInt(keys::kOppentScore, 0);
  showText(oppentScoreText, std::to_string(oppentScore));
  showRankIcon(oppentRankImg, oppentScore);
}

void gameScene::matchSteps() {
  result.moveResultCamera();
  // A true return from the opponent's step stops the countdown; a false one leaves the flag as it
  // stands.
  if (opponent.oppentTween()) beginCountDown = false;
}

void gameScene::turnChanged() {
  // The flag must already hold the new turn when this runs, since the opponent is reset only for
  // its own piece.
  if (isOppentOrder) opponent.resetForPiece();
}

void gameScene::turnHandedOver() {
  // The order counts: a bubble shown for an earlier trigger can keep the later ones from being
  // judged, through expressAIShowType.
  for (int trigger : {2, 3, 5}) emotes.judgeAIExpressShow(trigger);
}

void gameScene::personDropped() { emotes.judgeAIExpressShow(4); }

// Won when the opponent holds the current piece.
void gameScene::showMatchResult() {
  platform::setActive(emotes.expressionPanel, false);
  result.showResult();
}

void gameScene::beforePieceCreated() { emotes.judgeAIExpressShow(1); }

void gameScene::createFontEffect(GameObject* trans, int money, int type) {
  effects.risingAmount(kGameSceneFontEffect, trans, money, type);
}

void gameScene::zuanshiAnim(int distance) { effects.coinFlight(kGameSceneZuanshiAnim, distance); }

}  // namespace teeter
