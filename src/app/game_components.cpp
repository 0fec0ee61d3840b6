#include "app/harness.h"
#include "app/showroom.h"
#include "challenge/challenge_script.h"
#include "effects/effect_components.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "services/ad_flow.h"
#include "stacking/aline_script.h"
#include "stacking/drop.h"
#include "versus/game_scene.h"

namespace teeter {

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::registerPlatformComponents();
  registerPieceComponents();
  registerEffectComponents();
  registerAdComponents();
  platform::registerSimpleComponentType<alineScript>("alineScript");
  platform::registerSimpleComponentType<gameScene>("gameScene");
  platform::registerSimpleComponentType<challengeScript>("challengeScript");
  platform::registerSimpleComponentType<showroomScript>("showroomScript");
}

}  // namespace teeter
