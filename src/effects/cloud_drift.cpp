#include "effects/cloud_drift.h"

#include <string>
#include <vector>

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

namespace {

// Puts the cloud at `fromX` (depth 9, its y kept) and moves its x to the row's end, linearly,
// once or again and again from `fromX`.
void drift(platform::Scene& scene, GameObject& cloud, float fromX, const PlayCloudRow& row, bool loops) {
  cloud.setPosition({fromX, cloud.position().y, kPlayCloudDepth});
  auto pass = scene.tweens().sequence(cloud.ref());
  pass->append(Tween::moveX(cloud, row.toX, row.seconds).setEase(platform::Ease::Linear));
  if (loops) pass->setLoops(-1, platform::LoopType::Restart);
}

}  // namespace

void playCloudEffect(platform::Scene& scene, GameObject& owner) {
  std::vector<platform::ObjectRef> restarted;
  for (size_t i = 0; i < kPlayClouds.size(); ++i) {
    GameObject* cloud = scene.find("cloud" + std::to_string(i + 1));
    if (!cloud) continue;
    const PlayCloudRow& row = kPlayClouds[i];
    drift(scene, *cloud, row.fromX, row, !row.restartFromX);
    if (row.restartFromX) restarted.push_back(cloud->ref());
  }
  if (restarted.empty()) return;
  platform::Scene* at = &scene;
  auto restart = scene.tweens().sequence(owner.ref());
  restart->appendInterval(kPlayCloudRestartSeconds);
  restart->appendCallback([at, restarted] {
    for (const platform::ObjectRef& ref : restarted) {
      GameObject* cloud = ref.lock().get();
      if (!cloud) continue;
      const int index = std::stoi(cloud->name().substr(5)) - 1;
      const PlayCloudRow& row = kPlayClouds[static_cast<size_t>(index)];
      // The loop takes the cloud over from its first pass, which would still be under way.
      at->tweens().killFor(*cloud);
      drift(*at, *cloud, *row.restartFromX, row, true);
    }
  });
}

}  // namespace teeter
