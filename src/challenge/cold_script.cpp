#include "challenge/cold_script.h"

#include "challenge/challenge_script.h"
#include "platform/scene.h"

namespace teeter {

void coldScript::onTriggerStay2D(platform::Collider2D&) {
  auto* mine = gameObject().getComponent<platform::Collider2D>();
  if (!mine || !mine->enabled()) return;
  // Off at once: a second piece overlapping in the same step finds nothing to take.
  mine->setEnabled(false);
  platform::GameObject* camera = scene().mainCameraObject();
  challengeScript* controller = camera ? camera->getComponent<challengeScript>() : nullptr;
  if (controller) {
    controller->gold.addCold();
    controller->gold.deleteCold(gameObject());
  }
  scene().destroy(gameObject());
}

}  // namespace teeter
