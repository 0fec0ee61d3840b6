#include "versus/game_scene.h"

#include "platform/scene.h"
#include "platform/tween.h"

namespace teeter {

using platform::GameObject;

void gameScene::created() {
  result.created();
  emotes.created();
}

void gameScene::started() { opponent.measureTable(); }

void gameScene::modeSteps() {
  if (field.isShowResult) {
    platform::setActive(emotes.expressionPanel, false);
    result.showResult();
    field.isShowResult = false;
  }
  result.moveResultCamera();
  opponent.oppentTween();
}

void gameScene::beforePieceCreated() { emotes.judgeAIExpressShow(1); }

void gameScene::onPieceCreated(GameObject&) {
  if (!isPlayerTurn()) opponent.resetForPiece();
  if (beginTime == 1) {
    beginEffect();
    beginTime = 2;
  }
  for (int trigger : {2, 3, 5}) emotes.judgeAIExpressShow(trigger);
}

void gameScene::onPieceReleased(GameObject&) { emotes.judgeAIExpressShow(4); }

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

}  // namespace teeter
