/*
 * Drifts numbered cloud objects across a screen in two ways. CloudDrift sends its clouds to their
 * left ends once and counts those it found; its frame step then watches for arrivals and gives
 * each arrived cloud an endless loop. The table-driven way needs no frame step: it places and
 * starts the clouds at once, and a single delayed callback moves the rows that have a restart
 * position over to their loops.
 */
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
    // The flag keeps a looping cloud, which comes back to its left end on every pass, from being
    // given a second loop.
    if (!cloud || cloudEnterLoop[i]) continue;
    const float leftEnd = static_cast<float>(-cloudPosX[i]);
    if (cloud->position().x > leftEnd) continue;
    const platform::Vec3 at = cloud->position();
    // Placed before the tween is made, as each pass begins here: on a screen 1080 wide the first
    // cloud goes from 1080 + 140 = 1220 to -140 in 21 s.
    cloud->setPosition({width + static_cast<float>(cloudPosX[i]), at.y, at.z});
    auto pass = scene.tweens().sequence(cloud->ref());
    pass->append(
        Tween::moveX(*cloud, leftEnd, loopSeconds(static_cast<int>(i))).setEase(platform::Ease::Linear));
    pass->setLoops(-1, platform::LoopType::Restart);
    cloudEnterLoop[i] = true;
  }
}

namespace {

// Puts the cloud at `fromX` (its y kept) and moves its x to `toX`, linearly, once or again and
// again from `fromX`.
void drift(platform::Scene& scene, GameObject& cloud, float fromX, float toX, float seconds, bool loops,
           std::optional<float> depth) {
  const platform::Vec3 at = cloud.position();
  cloud.setPosition({fromX, at.y, depth.value_or(at.z)});
  auto pass = scene.tweens().sequence(cloud.ref());
  pass->append(Tween::moveX(cloud, toX, seconds).setEase(platform::Ease::Linear));
  if (loops) pass->setLoops(-1, platform::LoopType::Restart);
}

}  // namespace

void driftClouds(platform::Scene& scene, GameObject& owner, const CloudRows& rows, float width,
                 std::optional<float> depth) {
  struct Restart {
    // Locked again when the callback runs, since the object may be gone by then.
    platform::ObjectRef cloud;
    float fromX, toX, seconds;
  };
  std::vector<Restart> restarts;
  for (size_t i = 0; i < rows.size(); ++i) {
    GameObject* cloud = scene.find("cloud" + std::to_string(i + 1));
    if (!cloud) continue;
    const CloudRow& row = rows[i];
    const float toX = row.toX + row.toWidths * width;
    drift(scene, *cloud, row.fromX + row.fromWidths * width, toX, row.seconds, !row.restartFromX, depth);
    if (row.restartFromX)
      restarts.push_back({cloud->ref(), *row.restartFromX + row.restartWidths * width, toX, row.seconds});
  }
  if (restarts.empty()) return;
  platform::Scene* at = &scene;
  auto restart = scene.tweens().sequence(owner.ref());
  // The second row of kPlayClouds covers 17 units in 30 s, so after 25 s it has come from 6 to
  // about -8.2 when it is put at 12.
  restart->appendInterval(kCloudRestartSeconds);
  restart->appendCallback([at, restarts, depth] {
    for (const Restart& r : restarts) {
      GameObject* cloud = r.cloud.lock().get();
      if (!cloud) continue;
      // The loop takes the cloud over from its first pass, which would still be under way.
      at->tweens().killFor(*cloud);
      drift(*at, *cloud, r.fromX, r.toX, r.seconds, true, depth);
    }
  });
}

}  // namespace teeter
