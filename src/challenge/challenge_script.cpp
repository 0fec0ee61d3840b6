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
  platform::bindObjects(scene(), *this, kObjects, kChallengePlay.controller);
  platform::setActive(recordPanel, false);
  platform::bindHandlers(*this, *this, kHandlers);
}

void challengeScript::started() {
  showSwitch(&scene(), kVibrationSwitch);
  showSwitch(&scene(), kSoundEffectsSwitch);
}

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
