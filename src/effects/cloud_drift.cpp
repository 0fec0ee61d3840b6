#include "effects/cloud_drift.h"

#include <string>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace teeter {

using platform::GameObject;
using platform::Tween;

void CloudDrift::cloudAnim(platform::Scene& scene) {
  found_ = 0;
  for (size_t i = 0; i < clouds.size(); ++i) {
    GameObject* cloud = scene.find("cloud" + std::to_string(i + 1));
    clouds[i] = platform::refTo(cloud);
    if (!cloud) continue;
    ++found_;
    scene.tweens().play(Tween::moveX(*cloud, static_cast<float>(-cloudPosX[i]), kFirstPassSeconds[i])
                            .setEase(platform::Ease::Linear));
  }
}

void CloudDrift::reenter(platform::Scene& scene) {
  if (found_ != kClouds) return;
  const float width = static_cast<float>(platform::screenSize().width);
  for (size_t i = 0; i < clouds.size(); ++i) {
    GameObject* cloud = clouds[i].lock().get();
    if (!cloud || cloudEnterLoop[i]) continue;
    const float leftEnd = static_cast<float>(-cloudPosX[i]);
    if (cloud->position().x > leftEnd) continue;
    const platform::Vec3 at = cloud->position();
    cloud->setPosition({width + static_cast<float>(cloudPosX[i]), at.y, at.z});
    auto pass = scene.tweens().sequence(cloud->ref());
    pass->append(
        Tween::moveX(*cloud, leftEnd, loopSeconds(static_cast<int>(i))).setEase(platform::Ease::Linear));
    pass->setLoops(-1, platform::LoopType::Restart);
    cloudEnterLoop[i] = true;
  }
}

}  // namespace teeter
