#include "challenge/challenge_script.h"

#include "foundation/feedback.h"
#include "platform/bindings.h"
#include "platform/scene.h"

namespace teeter {

using platform::GameObject;

namespace {

constexpr platform::ObjectBinding<challengeScript> kObjects[] = {
    {.member = &challengeScript::recordPanel, .name = "recordPanel", .mayBeInactive = true},
};
constexpr platform::HandlerBinding<challengeScript> kHandlers[] = {
    {.name = "changeSoundState", .method = &challengeScript::changeSoundState},
    {.name = "effectClick", .method = &challengeScript::effectClick},
};

}  // namespace

void challengeScript::created() {
  gold.created();
  record.created();
  platform::bindObjects(scene(), *this, kObjects, kChallengePlay.controller);
  platform::setActive(recordPanel, false);
  platform::bindHandlers(*this, *this, kHandlers);
}

void challengeScript::started() {
  gold.drawWind();
  record.prepareReviveRing();
  showSwitch(&scene(), kVibrationSwitch);
  showSwitch(&scene(), kSoundEffectsSwitch);
  gold.fillRefreshBag();
}

void challengeScript::modeSteps() {
  record.reviveCountdownStep();
  if (isShowContinue) {
    record.showContinueResult();
    isShowContinue = false;
  }
  if (field.isShowResult) {
    field.isShowResult = false;
    record.showContinue = false;
    record.showRecordResult();
  }
  record.moveResultCamera();
}

void challengeScript::onPieceCreated(GameObject& piece) { gold.spawnWork(piece); }

void challengeScript::onPieceReleased(GameObject& piece) { gold.releasePush(piece); }

void challengeScript::changeSoundState() { toggleSwitch(&scene(), kVibrationSwitch); }

void challengeScript::effectClick() { toggleSwitch(&scene(), kSoundEffectsSwitch); }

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

bool challengeScript::controlBlocked() const { return platform::isActive(recordPanel); }

}  // namespace teeter
