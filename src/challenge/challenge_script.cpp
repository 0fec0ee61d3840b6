#include "challenge/challenge_script.h"

#include "foundation/feedback.h"
#include "foundation/resource_paths.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace teeter {

using platform::GameObject;
using platform::refTo;

challengeScript::challengeScript() : field(*this, *this, StackingField::Mode::Challenge) {}

void challengeScript::awake() {
  video.startUp();
  platform::Scene& s = scene();
  field.ranTable();
  field.roundNum = 1;
  field.maskPanel = refTo(s.find("maskPanel"));
  field.resultPanel = refTo(s.findIncludingInactive("resultPanel"));
  recordPanel = refTo(s.findIncludingInactive("recordPanel"));
  field.touchImg = refTo(s.find("touchImg"));
  field.readCarList();
  field.lookUpTableAndPool();
  for (const platform::ObjectRef* panel : {&field.resultPanel, &recordPanel})
    if (GameObject* p = panel->lock().get()) p->setActive(false);
  registerMethod("rotateBtnClick", [this] { field.rotateBtnClick(); });
  registerMethod("moveAllObjectToInitH", [this] { field.moveAllObjectToInitH(); });
  registerMethod("changeSoundState", [this] { toggleSwitch(&scene(), kVibrationSwitch); });
  registerMethod("effectClick", [this] { toggleSwitch(&scene(), kSoundEffectsSwitch); });
}

void challengeScript::start() {
  clickNoThanks = false;
  if (GameObject* bg = scene().find("bg")) bg->setLocalScale({1.2f, 1.2f, 1.0f});
  field.roundNum = 0;
  showSwitch(&scene(), kVibrationSwitch);
  showSwitch(&scene(), kSoundEffectsSwitch);
}

void challengeScript::update() {
  video.spinnerStep();
  field.frameSteps();
}

void challengeScript::createFontEffect(GameObject* trans, int money, int type) {
  effects.risingAmount(kChallengeFontEffect, trans, money, type);
}

void challengeScript::createFontEffect1(GameObject* trans, int money, int type) {
  effects.risingAmount(kChallengeFontEffect1, trans, money, type);
}

void challengeScript::zuanshiAnim(int distance) {
  effects.coinFlight(kChallengeZuanshiAnim, distance, goldPickupPoint);
}

void challengeScript::zuanshiAnim1(int distance) { effects.coinFlight(kChallengeZuanshiAnim1, distance); }

bool challengeScript::controlBlocked() const {
  GameObject* record = recordPanel.lock().get();
  return record && record->activeInHierarchy();
}

void challengeScript::onPieceCreated(GameObject&) { playSound(scene().mainCameraObject(), kMyTurnSound); }

void challengeScript::onPieceReleased(GameObject& piece) {
  if (auto* body = piece.getComponent<platform::Rigidbody2D>())
    body->setSleepMode(platform::RigidbodySleepMode2D::NeverSleep);
}

void challengeScript::onPopInEnd(GameObject&) {
  if (field.roundNum != 1) return;
  if (GameObject* mask = field.maskPanel.lock().get()) mask->setActive(false);
}

}  // namespace teeter
