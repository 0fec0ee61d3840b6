#include "versus/game_scene.h"

#include "foundation/feedback.h"
#include "foundation/resource_paths.h"
#include "foundation/profile_keys.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"

namespace teeter {

using platform::GameObject;
using platform::refTo;

gameScene::gameScene() : field(*this, *this, StackingField::Mode::Versus) {}

void gameScene::awake() {
  video.startUp();
  field.ranTable();
  field.roundNum = 0;
  platform::Scene& s = scene();
  GameObject* mask = s.findIncludingInactive("maskPanel");
  field.maskPanel = refTo(mask);
  if (mask) mask->setActive(true);
  GameObject* result = s.findIncludingInactive("resultPanel");
  field.resultPanel = refTo(result);
  if (result) result->setActive(false);
  if (GameObject* bg = s.find("bg")) bg->setLocalScale({1.2f, 1.2f, 1.0f});
  GameObject* hint = s.find("touchImg");
  field.touchImg = refTo(hint);
  if (hint) hint->setActive(false);
  field.readCarList();
  registerMethod("rotateBtnClick", [this] { field.rotateBtnClick(); });
  registerMethod("btner", [this] { field.btner(); });
  registerMethod("refreshBtnClick", [this] { field.refreshBtnClick(); });
  registerMethod("moveAllObjectToInitH", [this] { field.moveAllObjectToInitH(); });
}

void gameScene::start() {
  clickNoThanks = false;
  field.lookUpTableAndPool();
  if (GameObject* t = field.tableObject()) t->setLocalScale({0.0f, 0.0f, 0.0f});
  field.prepareGuideLine(platform::services().prefs().getInt(keys::kScore, 0));
}

void gameScene::update() {
  video.spinnerStep();
  field.frameSteps();
}

void gameScene::onPieceCreated(GameObject&) {
  // Every versus piece is the player's until the opponent plays: the player's turn begins.
  playSound(scene().mainCameraObject(), kMyTurnSound);
  if (beginTime == 1) {
    beginEffect();
    beginTime = 2;
  }
}

void gameScene::beginEffect() {
  auto seq = scene().tweens().sequence(gameObject().ref());
  seq->appendInterval(0.75f);
  platform::ObjectRef table = field.table;
  seq->appendCallback([table] {
    if (GameObject* t = table.lock().get()) t->setLocalScale({0.0f, 0.0f, 0.0f});
  });
  if (GameObject* t = field.tableObject()) seq->join(platform::Tween::scale(*t, 1.0f, 0.25f));
  seq->appendInterval(0.25f);
  platform::ObjectRef mask = field.maskPanel;
  seq->appendCallback([mask] {
    if (GameObject* m = mask.lock().get()) m->setActive(false);
  });
}

void gameScene::createFontEffect(GameObject* trans, int money, int type) {
  effects.risingAmount(kGameSceneFontEffect, trans, money, type);
}

void gameScene::zuanshiAnim(int distance) { effects.coinFlight(kGameSceneZuanshiAnim, distance); }

void gameScene::onPopInEnd(GameObject& piece) {
  if (!field.isShowFZ) return;
  if (GameObject* line = field.fzLine.lock().get()) line->setPosition(piece.position());
}

}  // namespace teeter
