#include "effects/halo_effect.h"

#include "platform/graphics.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace teeter {

void quanEffect::start() {
  platform::GameObject& halo = gameObject();
  if (auto* image = halo.getComponent<platform::Image>()) image->setColor({1.0f, 1.0f, 1.0f, 0.0f});
  // The whole pulse runs through one curve that starts slowly, so the ring swells late and fast.
  scene()
      .tweens()
      .sequence(halo.ref())
      ->append(platform::Tween::fade(halo, 1.0f, kHaloLightSeconds))
      .append(platform::Tween::scale(halo, kHaloGrownScale, kHaloGrowSeconds))
      .append(platform::Tween::fade(halo, 0.0f, kHaloFadeSeconds))
      .setEase(platform::Ease::InQuart)
      .setLoops(-1, platform::LoopType::Restart);
}

}  // namespace teeter
