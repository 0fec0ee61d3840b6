/*
 * Drives a play scene's life cycle around one stacking field. Creation binds the scene objects
 * before making the table and reading the car list; the first-frame step then sets the opening
 * state. Each frame runs the mode's hook before the field's steps, so what a mode changes there
 * reaches the field in the same frame.
 */
#include "stacking/play_controller.h"

#include "effects/cloud_drift.h"
#include "foundation/profile_keys.h"
#include "platform/services.h"

namespace teeter {

using platform::GameObject;
using platform::setActive;

PlayController::PlayController(const PlayVariant& variant)
    : field(*this, *this, variant),
      video(*this, variant.videos ? *variant.videos : kNoVideos, &clickNoThanks),
      variant_(variant) {}

void PlayController::awake() {
  if (variant_.videos) video.startUp();
  field.bindSceneObjects();
  field.ranTable();
  field.readCarList();
  setActive(field.maskPanel, true);
  setActive(field.resultPanel, false);
  setActive(field.touchImg, false);
  if (GameObject* bg = field.bg.lock().get()) bg->setLocalScale({1.2f, 1.2f, 1.0f});
  platform::bindHandlers(*this, field, variant_.fieldHandlers);
  created();
}

void PlayController::start() {
  clickNoThanks = false;
  // Has to follow ranTable in awake, which creates the table; without a table nothing is scaled.
  if (variant_.tableGrowsIn)
    if (GameObject* t = field.tableObject()) t->setLocalScale({0.0f, 0.0f, 0.0f});
  if (variant_.guideLine) field.prepareGuideLine(platform::services().prefs().getInt(keys::kScore, 0));
  cloudEffect();
  started();
}

void PlayController::cloudEffect() { playCloudEffect(scene(), gameObject()); }

void PlayController::update() {
  if (variant_.videos) video.spinnerStep();
  modeSteps();
  field.frameSteps();
}

}  // namespace teeter
